#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace Vq::Kov3::UI {

// The modal text entry box of the main window. Until the QML box lands, a
// script (set by the tests) answers it; without one every entry ends as a box
// that could not be shown: key 0 and the text unchanged.
class InputBox : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int resultKey MEMBER resultKey)
    Q_PROPERTY(QString resultString MEMBER resultString)

public:
    // Answers one box: its title, the text shown (overwritten with the text
    // entered) and the captions; returns the key that closed it.
    using Script = std::function<int(const QString &title, QString &text, const QStringList &captions)>;

    explicit InputBox(QObject *parent = nullptr);

    // The one box of the program, in the GUI thread; the application will
    // own it once the boxes of the main window exist.
    static InputBox *shared();
    void setScript(Script script);

    int show(const QString &title, QString &text, const QString &textF1, const QString &textF2,
             const QString &textF3 = QString(), const QString &textF4 = QString(), const QString &textF5 = QString(),
             int inputMethod = 0, int maxLength = 100, const QVariantMap *map = nullptr,
             const QString &mask = QString());

    int resultKey = 0;
    QString resultString;

Q_SIGNALS:
    void entryAsked(const QString &title, const QString &text);

private:
    Script m_script;
};

} // namespace Vq::Kov3::UI
