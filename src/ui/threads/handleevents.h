#pragma once

#include "prototimingd.h"
#include "threadworker.h"

#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QMutex>
#include <QPair>
#include <QSharedPointer>
#include <QVariant>

#include <boost/optional.hpp>

#include <atomic>
#include <memory>
#include <tuple>

class QTimer;

namespace Vq::Kov3::Entities {
class Event;
}

namespace Vq::Kov3::Biz {
class RawEventsBiz;
}

namespace Vq::Kov3::UI {

class RunningRace;

// The event intake, "HandleEvents thread": every impulse of the device
// arrives here, is filtered, mapped to the open race's logical channel,
// journaled in the raw-events database and then either stored at once through
// the events model or queued in the raw-event list of its kind for the running
// program's worker (putRawEvent). Impulses of the journal that were never
// handled are dispatched again when their race opens.
//
// Threads: the impulse slots run in the worker's thread. The worker calls into
// the GUI thread (raw-event lists, events model) by blocking queued calls and
// holds no lock of its own while it does; the GUI thread reaches the worker
// only by plain queued calls and by the atomic suspend flag, so neither ever
// waits for the other in a circle.
class HandleEvents : public ThreadWorker
{
    Q_OBJECT

public:
    using EventPtr = QSharedPointer<Entities::Event>;

    // How often the journal's log is moved into its file, away from the impulses' path.
    static constexpr int JournalCheckpointMs = 1000;

    // Message id of an impulse the timing unit did not number.
    static constexpr quint32 NoMessageId = 0x7FFFFFFF;
    // The synchronisation pulse on C0 is recognised within this many ticks of the planned time.
    static constexpr qint64 SynchroPulseWindow = 5;
    // Radio impulses come this late (0.1 s) where the radio correction is on.
    static constexpr qint64 RadioCorrectionTicks = 5000;
    // Hold-off without an open race (0.05 s).
    static constexpr qint64 NoRaceHoldoffTicks = 2500;
    // An impulse this much (1 s) before the last one of its key means the
    // clock went back: the hold-off does not block it.
    static constexpr qint64 ClockBackTicks = 50000;
    // A judge impulse within this of the previous one is its repeat.
    static constexpr qint64 JudgeRepeatTicks = 5000;

    explicit HandleEvents(QObject *parent = nullptr);
    ~HandleEvents() override;

    // How many impulses have arrived, and how many of them the intake has finished with.
    int receivedEventInputs() const { return m_receivedEventInputs.loadRelaxed(); }
    int handledEventInputs() const { return m_handledEventInputs.loadRelaxed(); }
    // The journal is open and the worker follows the races.
    bool isReady() const { return m_ready; }

    // Called from the GUI thread (the application's suspendThreads and
    // resumeThreads): while suspended, impulses are acknowledged and dropped.
    void suspend() { m_suspended = true; }
    void resume() { m_suspended = false; }
    bool isSuspended() const { return m_suspended; }

    // The dispatcher of one event; see the source. True when the dispatcher
    // took care of the raw event itself, false when the caller confirms it.
    bool putRawEvent(const EventPtr &event, const EventPtr &rawCopy, bool replay, bool wasLocked, bool bibInHoldoff);
    // True: the impulse is not a repeat inside the hold-off of its channel.
    bool checkHoldoff(qint64 ticks, int physicalChannel, int logicalChannel, const QVariant &bibVariant,
                      const boost::optional<qint64> &deviceId, boost::optional<qint64> *intervalOut);
    bool needsHoldoffCheck(int logicalChannel, int physicalChannel) const;
    // Marks a journaled impulse as handled.
    void confirmEvent(const EventPtr &rawEvent);
    // Acknowledges a message id to the timing unit; the emulator has no unit to tell.
    void confirmTUEvent(quint32 eventId) { Q_UNUSED(eventId) }

Q_SIGNALS:
    // Drops the handled journal rows of that race, in the worker's own thread.
    void clearEvents(const QVariant &idRace);

public Q_SLOTS:
    void process() override;
    void quitHandler() override;
    // One impulse of the event generator, queued into this thread.
    void eventInputReceived(protoTimingd::EventInput eventInput);
    // The other carriers of the timing unit; nothing in this program sends them.
    void eventStavikReceived(protoTimingd::EventStavik eventStavik);
    void eventRadioSignalQualityReceived(protoTimingd::EventRadioSignalQuality eventRadioSignalQuality);
    void eventBTConnectReceived(protoTimingd::EventBTConnect eventBTConnect);
    void clearEventsHandler(const QVariant &idRace);
    void onRaceIsOpen();
    void onRaceIsClosed() {}
    void confirmEventById(const QVariant &idEvent);

private:
    enum Kind { StartKind = 1, LapKind = 2, StopKind = 4 };

    void openJournal();
    void primeHoldoff();
    // Remembers the message id of a handled impulse and acknowledges it.
    void remember(quint32 eventId);
    // Writes an impulse that came while the race is still being recovered;
    // it is dispatched when a race opens.
    void journalForRecovery(const EventPtr &event, int edge);
    void replayJournal(const QSharedPointer<RunningRace> &race);
    bool dispatchStop(const QSharedPointer<RunningRace> &race, const EventPtr &event, bool replay, bool wasLocked);
    bool dispatchStart(const QSharedPointer<RunningRace> &race, const EventPtr &event, bool replay, bool wasLocked);
    bool dispatchLap(const QSharedPointer<RunningRace> &race, const EventPtr &event, bool replay, bool wasLocked);
    bool dispatchManual(const QSharedPointer<RunningRace> &race, const EventPtr &event, bool replay);
    // The common first steps of a stop, start or lap: true when the event
    // went to the locked list.
    bool lockedLine(const QSharedPointer<RunningRace> &race, const EventPtr &event, Kind kind, bool wasLocked);
    // Stores a memo event when the memo mode takes impulses of that source.
    bool storeAsMemo(const QSharedPointer<RunningRace> &race, const EventPtr &event, Kind kind,
                     std::initializer_list<int> sources);
    bool judgeImpulse(const QSharedPointer<RunningRace> &race, const EventPtr &event, bool replay);
    bool smartFilter(const QSharedPointer<RunningRace> &race, const EventPtr &event, const EventPtr &rawCopy,
                     bool replay);
    void writeRawCopy(const EventPtr &rawCopy);
    static void beep(int frequency, bool replay);
    // Counts a write of the journal for the next checkpoint.
    void journalWritten() { ++m_journalWrites; }
    void checkpointJournal();

    QMap<QPair<int, int>, qint64> m_holdoffByChannel;
    QMap<std::tuple<qint64, int, int>, qint64> m_holdoffByDevice;
    std::unique_ptr<Biz::RawEventsBiz> m_rawEventsBiz;
    bool m_hasLastId = false;
    quint32 m_lastId = 0;
    bool m_hasLastJudgeTicks = false;
    qint64 m_lastJudgeTicks = 0;
    // Serialises the impulse slots; never held across a call into another thread.
    QMutex m_mutex;
    QList<QMetaObject::Connection> m_connections;
    std::atomic<bool> m_suspended {false};
    std::atomic<bool> m_ready {false};
    int m_journalWrites = 0;
    // Lives in the worker's thread: made in process(), ended in quitHandler().
    QTimer *m_checkpointTimer = nullptr;
    std::shared_ptr<std::atomic<bool>> m_checkpointRunning = std::make_shared<std::atomic<bool>>(false);
    QAtomicInt m_receivedEventInputs;
    QAtomicInt m_handledEventInputs;
};

} // namespace Vq::Kov3::UI
