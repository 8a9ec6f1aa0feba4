#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace Vq::Kov3::UI {

class MessageResult;

// The modal box of the locked-events dialogs: it lists the held-back impulses
// of a line (the dialog publishes them as the context property
// "LockedRawEventsModelAll" or "LockedRawEventsModel" + line name before the
// call) and asks what to do with them. Like the other boxes (see BoxCall) one
// call from any thread shows the QML box and waits for it; the answer stays in
// the object's record for the caller to read after the call, and is not reset
// between calls on the same object.
//
// A script, when set, answers every box in place of the operator (tests).
class RawEventsBox : public QObject
{
    Q_OBJECT

public:
    // What a script answers: the key, the selected row and the kind filter.
    struct Answer
    {
        int value = 0;
        int index = 0;
        QVariant aux;
    };
    using Script = std::function<Answer(const QString &lineName, const QString &title, const QStringList &captions,
                                        int escKey)>;

    explicit RawEventsBox(QObject *parent = nullptr);
    ~RawEventsBox() override;

    // The answer record: value (the key), index (the selected row), aux (the
    // kind filter: 0 all kinds, 1 start, 2 lap, 3 stop).
    const MessageResult &result() const { return *m_result; }

    // The script that answers every box from now on (empty: none).
    static void setScript(Script script);

public Q_SLOTS:
    // Returns the key that closed the box; escKey when no box could be shown;
    // the record's value (0 for a new object) when the box closed without an
    // answer or the application started closing.
    int show(const QString &lineName, const QString &title, const QString &textF1 = QString(),
             const QString &textF2 = QString(), const QString &textF3 = QString(), const QString &textF4 = QString(),
             const QString &textF5 = QString(), int escKey = 0);

private:
    QPointer<QObject> m_mainItem;
    std::shared_ptr<MessageResult> m_result;
};

} // namespace Vq::Kov3::UI
