#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace Vq::Kov3::UI {

// The modal message box of the main window. Until the QML box lands this
// object announces what it was asked to show and lets a script answer the
// questions (the tests set one); without a script every question is answered
// as a box that could not be shown: "no" from sure, the escape key from show,
// so that nothing is overwritten or removed without an operator.
class MsgBox : public QObject
{
    Q_OBJECT

public:
    // Answers one box: its title, the five captions of the function keys, the
    // keys reported for Escape and for Enter; returns the key pressed.
    using Script = std::function<int(const QString &title, const QStringList &captions, int escKey, int confirmKey)>;

    explicit MsgBox(QObject *parent = nullptr);

    // The script that answers the boxes from now on (empty: none). It always
    // runs in this object's (the GUI) thread; a caller in another thread
    // waits for the answer.
    void setScript(Script script);

public Q_SLOTS:
    void show(const QString &title, int timeout);
    // The function-key box: returns the key of the button chosen, escKey for
    // Escape and confirmKey (or Enter itself when 0) for Enter.
    int show(const QString &title, const QString &textF1, const QString &textF2, const QString &textF3,
             const QString &textF4, const QString &textF5, int escKey, int confirmKey);
    // A yes/no question: true on yes.
    bool sure(const QString &title);

Q_SIGNALS:
    void messageShown(const QString &title, int timeout);
    void questionAsked(const QString &title);

private:
    int answer(const QString &title, const QStringList &captions, int escKey, int confirmKey);

    Script m_script;
};

} // namespace Vq::Kov3::UI
