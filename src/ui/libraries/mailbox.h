#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QVariant>
#include <QWaitCondition>

#include <boost/optional.hpp>

namespace Vq::Kov3::UI {

// One short command for a worker: a code of the worker's own vocabulary and two arguments.
struct MailboxCommand
{
    int command = -1;
    QVariant value1;
    QVariant value2;
};

// The item of a semaphore: it carries nothing, only its count matters.
struct SignalToken
{
};

// Slots of the application's semaphores.
enum SignalSema {
    SIGNAL_SERIAL_SCHEDULER = 6,
    SIGNAL_NEXT_TOS = 19,
    SIGNAL_ONLINE_RANKING = 20,
    SIGNAL_RANKING = 21,
    SIGNAL_SEMA_COUNT = 26
};

// A first-in first-out queue between threads. Every post wakes all takers;
// every take looks at the queue again after its wait, so each item goes to
// exactly one taker. The acknowledgement condition lets a poster learn that
// something was taken.
template<typename T>
class Mailbox
{
public:
    Mailbox() = default;
    Mailbox(const Mailbox &) = delete;
    Mailbox &operator=(const Mailbox &) = delete;

    void post(const T &item)
    {
        QMutexLocker locker(&mutex);
        items.append(item);
        condition.wakeAll();
    }

    // The first item, waiting at most timeoutMs (-1: without limit); nothing on time-out.
    boost::optional<T> take(int timeoutMs)
    {
        QMutexLocker locker(&mutex);
        const QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                    : QDeadlineTimer(timeoutMs));
        // Spurious wake-ups and takers that were faster go back to waiting
        // until the deadline.
        while (items.isEmpty()) {
            if (!condition.wait(&mutex, deadline))
                break;
        }
        if (items.isEmpty())
            return boost::none;
        boost::optional<T> item(items.takeFirst());
        acknowledge(true);
        return item;
    }

    // As take, but the calling thread serves its own events between waits of
    // timeoutMs, so queued calls to its objects run while it waits.
    boost::optional<T> takeProcessingEvents(int timeoutMs)
    {
        QMutexLocker locker(&mutex);
        while (items.isEmpty()) {
            const bool woken = timeoutMs < 0 ? condition.wait(&mutex)
                                             : condition.wait(&mutex, QDeadlineTimer(timeoutMs));
            if (woken)
                break;
            locker.unlock();
            QCoreApplication::processEvents();
            locker.relock();
        }
        boost::optional<T> item;
        if (!items.isEmpty())
            item = items.takeFirst();
        acknowledge(bool(item));
        return item;
    }

    bool hasItems()
    {
        QMutexLocker locker(&mutex);
        return !items.isEmpty();
    }

    int count()
    {
        QMutexLocker locker(&mutex);
        return int(items.size());
    }

    // Drops every queued item.
    void clear()
    {
        QMutexLocker locker(&mutex);
        items.clear();
    }

    // Semaphore wait: true when a token was pending or a post woke the wait.
    bool waitSignal(int timeoutMs)
    {
        QMutexLocker locker(&mutex);
        bool result = !items.isEmpty();
        if (!result)
            result = timeoutMs < 0 ? condition.wait(&mutex) : condition.wait(&mutex, QDeadlineTimer(timeoutMs));
        const bool taken = !items.isEmpty();
        if (taken)
            items.removeFirst();
        acknowledge(taken);
        return result;
    }

    // Posts and waits until a taker has removed an item since the post, at most
    // timeoutMs (-1: without limit). False on time-out. The take count is read
    // before the post, so a take that is faster than this wait is not missed.
    bool postAndWaitTaken(const T &item, int timeoutMs)
    {
        quint64 before;
        {
            QMutexLocker ackLocker(&ackMutex);
            before = takenCount;
        }
        post(item);
        const QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                    : QDeadlineTimer(timeoutMs));
        QMutexLocker ackLocker(&ackMutex);
        while (takenCount == before) {
            if (!ackCondition.wait(&ackMutex, deadline))
                return takenCount != before;
        }
        return true;
    }

    // Looks for a command (-1: any item) whose set values match, copies its values
    // out and optionally removes it.
    template<typename U = T>
    std::enable_if_t<std::is_same_v<U, MailboxCommand>, bool> find(int command, QVariant &value1, QVariant &value2,
                                                                    bool remove)
    {
        QMutexLocker locker(&mutex);
        if (command == -1)
            return !items.isEmpty();
        for (qsizetype i = 0; i < items.size(); ++i) {
            const MailboxCommand &item = items.at(i);
            if (item.command != command)
                continue;
            if (value1.isValid() && item.value1 != value1)
                continue;
            if (value2.isValid() && item.value2 != value2)
                continue;
            value1 = item.value1;
            value2 = item.value2;
            if (remove)
                items.removeAt(i);
            return true;
        }
        return false;
    }

private:
    // Called with mutex held; mutex before ackMutex everywhere.
    void acknowledge(bool taken)
    {
        QMutexLocker ackLocker(&ackMutex);
        if (taken)
            ++takenCount;
        ackCondition.wakeAll();
    }

    QMutex mutex;
    QWaitCondition condition;
    QMutex ackMutex;
    QWaitCondition ackCondition;
    QList<T> items;
    quint64 takenCount = 0; // guarded by ackMutex
};

} // namespace Vq::Kov3::UI
