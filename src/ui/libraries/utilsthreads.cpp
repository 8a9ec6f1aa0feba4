// Threads, mailboxes and waits of Utils.
#include "utils.h"

#include "application.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>

#include <pthread.h>

namespace Vq::Kov3::UI {

namespace {

// Per thread: whether it runs inside one of our local event loops.
QMutex localLoopMutex;
QHash<Qt::HANDLE, bool> localLoops;

bool setLocalLoop(bool value)
{
    QMutexLocker locker(&localLoopMutex);
    const Qt::HANDLE id = QThread::currentThreadId();
    const bool previous = localLoops.value(id, false);
    localLoops.insert(id, value);
    return previous;
}

Mailbox<MailboxCommand> *applicationMailbox(int index)
{
    Mailbox<MailboxCommand> *mailbox = application ? application->mailbox(index) : nullptr;
    if (!mailbox)
        qWarning() << "No mailbox" << index;
    return mailbox;
}

Mailbox<SignalToken> *applicationSemaphore(SignalSema sema)
{
    Mailbox<SignalToken> *semaphore = application ? application->semaphore(sema) : nullptr;
    if (!semaphore)
        qWarning() << "No semaphore" << int(sema);
    return semaphore;
}

} // namespace

// The constructor lives here, not beside the time and framing functions, so
// that those build alone (without the meta-object) for the sanitizer and fuzz
// builds.
Utils::Utils(QObject *parent)
    : QObject(parent)
{
}

void Utils::processEvents(unsigned mSec, unsigned every)
{
    // A nested call leaves the mark as the outer call set it.
    const bool wasInLoop = setLocalLoop(true);
    if (every == 0) {
        QThread::msleep(mSec);
        QCoreApplication::processEvents();
    } else {
        const unsigned rounds = qMax(1u, mSec / every);
        for (unsigned i = 0; i < rounds; ++i) {
            QThread::msleep(every);
            QCoreApplication::processEvents();
        }
    }
    if (!wasInLoop)
        setLocalLoop(false);
}

void Utils::execEventLoop(QEventLoop &loop, QEventLoop::ProcessEventsFlags flags)
{
    setLocalLoop(true);
    loop.exec(flags);
    setLocalLoop(false);
}

bool Utils::isInLocalEventLoop()
{
    QMutexLocker locker(&localLoopMutex);
    return localLoops.value(QThread::currentThreadId(), false);
}

bool Utils::isApplicationThread()
{
    return application && QThread::currentThread() == application->thread();
}

void Utils::setCurrentThreadName(const QString &name)
{
    QThread *thread = QThread::currentThread();
    thread->setObjectName(name);
    // Renaming the main thread would rename the process in ps and pgrep.
    if (QCoreApplication::instance() && thread == QCoreApplication::instance()->thread())
        return;
    // The system keeps at most 15 bytes of a thread name.
    QByteArray native = name.toUtf8();
    while (native.size() > 15) {
        native.chop(1);
        while (!native.isEmpty() && (uchar(native.back()) & 0xC0) == 0x80)
            native.chop(1);
    }
    pthread_setname_np(pthread_self(), native.constData());
}

void Utils::postMailbox(int mailbox, int command, const QVariant &value1, const QVariant &value2)
{
    if (auto *box = applicationMailbox(mailbox)) {
        MailboxCommand item;
        item.command = command;
        item.value1 = value1;
        item.value2 = value2;
        box->post(item);
    }
}

boost::optional<MailboxCommand> Utils::takeMailbox(int mailbox, int timeoutMs)
{
    auto *box = applicationMailbox(mailbox);
    return box ? box->take(timeoutMs) : boost::none;
}

boost::optional<MailboxCommand> Utils::takeMailboxBlocking(int mailbox, int timeoutMs)
{
    auto *box = applicationMailbox(mailbox);
    return box ? box->takeProcessingEvents(timeoutMs) : boost::none;
}

bool Utils::findMailbox(int mailbox, int command, QVariant &value1, QVariant &value2, bool remove)
{
    auto *box = applicationMailbox(mailbox);
    return box && box->find(command, value1, value2, remove);
}

void Utils::signalSemaphore(SignalSema sema)
{
    if (auto *semaphore = applicationSemaphore(sema))
        semaphore->post(SignalToken());
}

bool Utils::waitSemaphore(SignalSema sema, int timeoutMs)
{
    auto *semaphore = applicationSemaphore(sema);
    return semaphore && semaphore->waitSignal(timeoutMs);
}

bool Utils::semaphoreCount(SignalSema sema)
{
    auto *semaphore = applicationSemaphore(sema);
    return semaphore && semaphore->hasItems();
}

QString Utils::getPhysicalChannelString(int physicalChannel)
{
    return application ? application->physicalChannelString(physicalChannel) : QString();
}

void Utils::logStopStep(const char *text, const QString &threadName)
{
    qDebug().noquote() << QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral(": ")
            + QString::fromLatin1(text) + threadName;
}

void Utils::releaseWhenFinished(QObject *worker, QThread *thread)
{
    // Whoever sees the end first releases: the thread's own finished signal or
    // the check below, for a thread that ended while we connected.
    auto released = std::make_shared<std::atomic_bool>(false);
    auto release = [released, worker, thread](bool inEndingThread) {
        if (released->exchange(true))
            return;
        delete worker;
        if (!inEndingThread) {
            delete thread;
            return;
        }
        // A QThread is deleted only after it has fully ended, and not by itself.
        if (QCoreApplication *app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                app,
                [thread]() {
                    thread->wait();
                    delete thread;
                },
                Qt::QueuedConnection);
        }
    };
    QObject::connect(thread, &QThread::finished, thread, [release]() { release(true); }, Qt::DirectConnection);
    if (thread->isFinished())
        release(false);
}

} // namespace Vq::Kov3::UI
