#pragma once
// The application object as the boxes, the keypad entry and the thread helpers
// reach it, for the sanitizer build of their soak: no application exists
// there (the pointer stays null), only what those sources name.
#include "mailbox.h"

#include <QObject>
#include <QSharedPointer>

class QQuickWindow;

namespace Vq::Kov3::UI {

class KeyEmitter;

class Application : public QObject
{
    Q_OBJECT

public:
    bool isClosing() const { return false; }
    KeyEmitter *keyEmitter() const { return nullptr; }
    QQuickWindow *mainWindow() const { return nullptr; }
    Mailbox<MailboxCommand> *mailbox(int) const { return nullptr; }
    Mailbox<SignalToken> *semaphore(SignalSema) { return nullptr; }
    QString physicalChannelString(int) const { return QString(); }

Q_SIGNALS:
    void isClosingChanged();
    void raceIsClosing();
};

extern QSharedPointer<Application> application;

} // namespace Vq::Kov3::UI
