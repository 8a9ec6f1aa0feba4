#pragma once

#include <QMutex>
#include <QObject>
#include <QWaitCondition>

#include <atomic>
#include <functional>

namespace Vq::Kov3::UI {

// The worker of one cyclic slot: sleeps until the scheduler wakes it, then runs
// the slot's callback under the slot's task mutex, so a stop can wait for a
// running callback and a new callback is never swapped in while one runs.
class CyclicTask : public QObject
{
    Q_OBJECT

public:
    CyclicTask(unsigned slot, QMutex *taskMutex, QMutex *wakeMutex, QWaitCondition *wakeCondition,
               const std::atomic<quint32> *activeMask);

    // Called with the task mutex held.
    void setCallback(const std::function<void(unsigned)> &callback);
    unsigned slot() const { return m_slot; }

public Q_SLOTS:
    void process();
    void quitHandler();

Q_SIGNALS:
    void quit();
    void finished();

private:
    bool isSlotActive() const;

    unsigned m_slot;
    QMutex *m_taskMutex;
    QMutex *m_wakeMutex;
    QWaitCondition *m_wakeCondition;
    const std::atomic<quint32> *m_activeMask;
    std::function<void(unsigned)> m_callback;
    std::atomic_bool m_stop {false};
};

} // namespace Vq::Kov3::UI
