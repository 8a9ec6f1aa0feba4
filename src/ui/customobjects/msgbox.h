#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace Vq::Kov3::UI {

// The message box of the main window: notices, questions with up to four
// function-key buttons and yes/no confirmations, asked from any thread. Each
// call shows its own box on the main window and waits for it in a local event
// loop of the caller's thread (see BoxCall).
//
// A script, when set, answers in place of the operator (tests use it); it
// runs in the GUI thread.
class MsgBox : public QObject
{
    Q_OBJECT

public:
    // Answers one box: its title, the five captions of the function keys, the
    // keys reported for Escape and for Enter; returns the key pressed.
    using Script = std::function<int(const QString &title, const QStringList &captions, int escKey, int confirmKey)>;

    explicit MsgBox(QObject *parent = nullptr);

    void setScript(Script script);

public Q_SLOTS:
    // A notice without buttons that closes itself after timeout ms (0: when a
    // key closes it); returns when it has closed.
    void show(const QString &title, int timeout);
    void show(const QString &title);
    // The function-key box: returns the key of the button chosen, escKey for
    // Escape and Delete, confirmKey for Enter (0: the pressed key itself); 0
    // when the box closed without an answer, escKey when none could be shown.
    int show(const QString &title, const QString &textF1, const QString &textF2 = QString(),
             const QString &textF3 = QString(), const QString &textF4 = QString(), const QString &textF5 = QString(),
             int escKey = 0, int confirmKey = 0);
    // A yes/no question: true on yes.
    bool sure(const QString &title = QString());
    // Change the text of an open box (as mainItem.getLastMessageBox() gives
    // it) without waiting; true when the call could be queued.
    bool setTitle(QObject *messageBox, const QVariant &value);
    bool setSubTitle(QObject *messageBox, const QVariant &value);

Q_SIGNALS:
    void messageShown(const QString &title, int timeout);
    void questionAsked(const QString &title);

private:
    int ask(const QString &title, const QStringList &captions, int escKey, int confirmKey);
    int scripted(const QString &title, const QStringList &captions, int escKey, int confirmKey);

    QPointer<QObject> m_mainItem;
    Script m_script;
};

} // namespace Vq::Kov3::UI
