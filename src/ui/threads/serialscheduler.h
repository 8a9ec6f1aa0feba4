#pragma once

#include "serialrequest.h"
#include "threadworker.h"

#include <QByteArray>
#include <QMutex>
#include <QSharedPointer>
#include <QWaitCondition>

#include <atomic>

namespace Vq::Kov3::UI {

class RunningRace;
class Serial;
class SerialPathFinder;

// The serial output scheduler of the "SerialScheduler thread": it answers
// the requests that the serial input worker queues (event data, status
// codes, the group table) and cancels them on a peer's NAK. It waits on the
// application's semaphore 6 while the queue is empty and serves one
// request per pass, 10 ms apart.
class SerialScheduler : public ThreadWorker
{
    Q_OBJECT

public:
    explicit SerialScheduler(QObject *parent = nullptr);

    void suspendThread();
    void resumeThread();
    // The race's close: returns once no request is served on that race.
    void releaseRace(const RunningRace *race);

    // One request, on the race (null: none open) and the queue it came from.
    void serve(const QSharedPointer<SerialRequest> &request, RunningRace *race, SerialPathFinder &finder,
               Serial &serial);
    // false when a queued NAK cancels the request being served, or when the
    // request is a NAK that has cancelled a queued one.
    static bool checkForBreak(char kind, const QSharedPointer<SerialRequest> &request, SerialPathFinder &finder);

    // The status records of a SYN code; empty when the code gets no answer.
    static QByteArray statusReply(const SerialRequest::Status &slot, RunningRace *race, Serial &serial);

public Q_SLOTS:
    void process() override;
    void quitHandler() override;

private:
    void serveEventData(SerialRequest::EventData &slot, const QSharedPointer<SerialRequest> &request,
                        RunningRace &race, SerialPathFinder &finder, Serial &serial);
    void serveGroups(const SerialRequest::Groups &slot, RunningRace &race, Serial &serial);

    std::atomic<bool> m_quit {false};
    QMutex m_mutex;
    QWaitCondition m_condition;
    bool m_suspend = false;
    bool m_parked = false;
    std::atomic<const RunningRace *> m_raceInUse {nullptr};
};

} // namespace Vq::Kov3::UI
