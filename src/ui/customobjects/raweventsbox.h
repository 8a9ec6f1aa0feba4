#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace Vq::Kov3::UI {

// The modal box of the locked-events dialogs. The main window offers no QML
// box of this kind yet, so a request is answered at once with its escape key,
// unless a script (the tests set one) plays the operator.
class RawEventsBox : public QObject
{
    Q_OBJECT

public:
    // The answer: the key chosen, the selected row and the extra value (the kind filter).
    struct MessageResult
    {
        int value = 0;
        int index = 0;
        QVariant aux;
    };
    using Script = std::function<MessageResult(const QString &lineName, const QString &title,
                                               const QStringList &captions, int escKey)>;

    explicit RawEventsBox(QObject *parent = nullptr);

    int show(const QString &lineName, const QString &title, const QString &textF1, const QString &textF2,
             const QString &textF3, const QString &textF4, const QString &textF5, int escKey);
    const MessageResult &result() const { return m_result; }

    // The script that answers every box from now on (empty: none).
    static void setScript(Script script);

private:
    MessageResult m_result;
};

} // namespace Vq::Kov3::UI
