#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QWaitCondition>

#include <boost/optional.hpp>

#include <array>
#include <atomic>
#include <functional>

namespace Vq::Kov3::BizHW {
class Timer10ms;
}

namespace Vq::Kov3::UI {

class CyclicTask;

// Runs the periodic work of the program on a 10 ms tick: 16 slots, each with a
// thread of its own that runs the slot's callback when the tick wakes it, so a
// slow callback delays nothing else. The same tick counts the application's
// software timers down.
class CyclicHandler : public QObject
{
    Q_OBJECT

public:
    static constexpr unsigned SlotCount = 16;
    static constexpr unsigned TicksPerMs = 50;

    // Fixed use ids of the cyclicEvents table.
    enum CyclicEventId : int {
        RunningTimeEvent = 0,
        StartLightSequenceEvent = 6,
        ProgramRunningTimeEvent = 7,
    };

    explicit CyclicHandler(QObject *parent = nullptr);
    ~CyclicHandler() override;

    // A slot that wakes every period ms, aligned to phase (ticks), from start (ticks)
    // on, beginning only within window ticks after an aligned instant. Empty when no
    // slot is free, period is 0 or the handler is closing. Flags 1 leaves slots 14
    // and 15 to others. Any thread.
    virtual boost::optional<unsigned> allocCyclicEvent(qint64 start, qint64 phase, unsigned period, unsigned flags,
                                               const std::function<void(unsigned)> &callback, qint64 window);
    // The slot kept under a use id (ids 16 and above hold nothing).
    boost::optional<unsigned> cyclicEvent(int id);
    void setCyclicEvent(int id, const boost::optional<unsigned> &slot);
    // Stops the slot kept under id; returns when its callback no longer runs.
    // A callback must not stop its own slot.
    void stopCyclicEvent(int id);
    void stopAllCyclicEvents();
    void stopRunningTime();
    virtual void enableRunningTimeCyclicEvent(int mode, bool keepIfSame);

    int slotState(unsigned slot);
    bool isClosing();

public Q_SLOTS:
    void process();
    void quitHandler();
    void cyclicTimerTick();

Q_SIGNALS:
    void quit();
    void finished();

protected:
    void handleCyclicEvents();
    // Restarts the running-time refresh of id 0 at the given phase (ticks);
    // with keepIfSame a slot already aligned to that phase is kept.
    void restartRunningTime(qint64 phase, const std::function<void(unsigned)> &callback, bool keepIfSame);

private:
    struct SlotRecord
    {
        qint64 start = 0;
        qint64 phase = 0;
        quint32 period = 0;
        quint32 periodTicks = 0;
        qint64 window = 0;
    };

    static quint32 slotBit(unsigned slot) { return 1u << (31 - slot); }

    std::array<qint64, SlotCount> m_nextDue {};
    quint32 m_currentSlot = 0;
    std::array<quint32, SlotCount> m_slotState {};
    // Read by the slot workers without the mutex; written under it.
    std::atomic<quint32> m_activeMask {0};
    quint32 m_pendingMask = 0;
    BizHW::Timer10ms *m_timer = nullptr;
    QList<CyclicTask *> m_tasks;
    std::array<QWaitCondition, SlotCount> m_wakeCondition;
    std::array<QMutex, SlotCount> m_wakeMutex;
    std::array<QMutex, SlotCount> m_taskMutex;
    std::atomic_bool m_closing {false};
    QMutex m_mutex;
    std::array<SlotRecord, SlotCount> m_slots;
    std::array<boost::optional<unsigned>, SlotCount> m_cyclicEvents;
};

} // namespace Vq::Kov3::UI
