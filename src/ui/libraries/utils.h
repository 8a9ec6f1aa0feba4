#pragma once

#include "eventchange.h"
#include "mailbox.h"
#include "vqexception.h"

#include <QDebug>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QThread>
#include <QTime>
#include <QVariant>

#include <boost/optional.hpp>

#include <atomic>
#include <memory>

namespace Vq::Kov3::UI {

// The shared helper class: static functions only; QML creates it to reach them.
class Utils : public QObject
{
    Q_OBJECT

public:
    explicit Utils(QObject *parent = nullptr);

    // Threads, mailboxes and waits

    // Sleeps and serves the calling thread's events: once after mSec when every is 0,
    // else mSec / every rounds (at least one) of a sleep of every ms and one pass.
    Q_INVOKABLE static void processEvents(unsigned mSec = 50, unsigned every = 0);
    static void execEventLoop(QEventLoop &loop, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
    // Whether the calling thread is currently inside a local event loop of ours.
    static bool isInLocalEventLoop();
    static bool isApplicationThread();
    // Names the calling thread for the log and, except the GUI thread, for the system.
    static void setCurrentThreadName(const QString &name);

    // The application's six mailboxes (index 0 to 5).
    static void postMailbox(int mailbox, int command, const QVariant &value1 = QVariant(),
                            const QVariant &value2 = QVariant());
    static boost::optional<MailboxCommand> takeMailbox(int mailbox, int timeoutMs);
    static boost::optional<MailboxCommand> takeMailboxBlocking(int mailbox, int timeoutMs);
    static bool findMailbox(int mailbox, int command, QVariant &value1, QVariant &value2, bool remove);

    // The application's 26 semaphores.
    static void signalSemaphore(SignalSema sema);
    static bool waitSemaphore(SignalSema sema, int timeoutMs);
    static bool semaphoreCount(SignalSema sema);

    // The printable name of a physical channel (empty when it has none).
    static QString getPhysicalChannelString(int physicalChannel);

    // How long stopThread waits: 100 steps of a 100 ms wait each.
    static constexpr int StopThreadWaits = 100;

    // Stops a worker that lives in a thread of its own and releases it and its
    // thread; clears the owner's pointer. A worker that does not end within
    // maxWaits waits is never deleted while it runs: both objects go once the
    // thread finishes.
    template<typename T>
    static void stopThread(T **worker, bool emitQuit, const boost::optional<SignalSema> &semaphore,
                           bool processEvents, int maxWaits = StopThreadWaits);

    // Tells the worker of the running program that an event changed outside it.
    static void notifyEventChanged(const EventChange *event, bool keepBoardResults, bool notifyOtherPrograms);
    // End of threads, mailboxes and waits

private:
    // Deletes a worker and its thread once the thread has finished, whenever that is.
    static void releaseWhenFinished(QObject *worker, QThread *thread);
    static void logStopStep(const char *text, const QString &threadName);
};

template<typename T>
void Utils::stopThread(T **worker, bool emitQuit, const boost::optional<SignalSema> &semaphore, bool processEvents,
                       int maxWaits)
{
    try {
        if (!worker || !*worker)
            return;
        QThread *thread = (*worker)->thread();
        if (!thread || thread->isFinished()) {
            delete *worker;
            delete thread;
            *worker = nullptr;
            return;
        }
        const QString threadName = thread->objectName();
        qDebug().noquote() << QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral(": ")
                + QStringLiteral("Stop thread ") + threadName + QStringLiteral(" id ")
                + QString::number(quintptr(QThread::currentThreadId()));
        if (emitQuit) {
            Q_EMIT(*worker)->quit();
            logStopStep("emit (*worker)->quit() ", threadName);
        }
        if (semaphore)
            signalSemaphore(*semaphore);

        int i = 0;
        bool finished = false;
        for (;;) {
            finished = thread->wait(100);
            if (finished || i >= maxWaits)
                break;
            if (processEvents)
                Utils::processEvents(50, 0);
            ++i;
            if (i % 10 == 0 && i < maxWaits) {
                Q_EMIT(*worker)->quit();
                qDebug().noquote() << QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"))
                        + QStringLiteral(": ") + QString::number(i / 10) + QStringLiteral(" sec thread->wait ")
                        + threadName;
            }
        }
        if (finished) {
            delete *worker;
            if (emitQuit)
                delete thread;
            else
                thread->deleteLater();
        } else {
            qCritical().noquote() << QStringLiteral("Thread %1 did not stop in time; released once it ends")
                                         .arg(threadName);
            releaseWhenFinished(*worker, thread);
        }
        *worker = nullptr;
    } catch (std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Utils::stopThread", __FILE__, __LINE__);
    }
}

} // namespace Vq::Kov3::UI
