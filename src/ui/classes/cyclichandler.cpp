#include "cyclichandler.h"

#include "application.h"
#include "cyclictask.h"
#include "datetime.h"
#include "runningdisplayboard.h"
#include "timer10ms.h"
#include "timersoftware.h"
#include "utils.h"

#include <QMutexLocker>
#include <QThread>

namespace Vq::Kov3::UI {

CyclicHandler::CyclicHandler(QObject *parent)
    : QObject(parent)
{
    m_slotState.fill(3);
    // The stop request runs in the handler's own thread.
    connect(this, &CyclicHandler::quit, this, &CyclicHandler::quitHandler, Qt::QueuedConnection);
}

CyclicHandler::~CyclicHandler() = default;

void CyclicHandler::process()
{
    m_timer = new BizHW::Timer10ms(this);
    QMutexLocker locker(&m_mutex);
    m_activeMask = 0;
    m_pendingMask = 0;
    m_currentSlot = 0;
    for (unsigned s = 0; s < SlotCount; ++s) {
        m_slotState[s] = 3;
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("CyclicTask %1").arg(s));
        auto *task = new CyclicTask(s, &m_taskMutex[s], &m_wakeMutex[s], &m_wakeCondition[s], &m_activeMask);
        task->moveToThread(thread);
        connect(thread, &QThread::started, task, &CyclicTask::process);
        connect(task, &CyclicTask::finished, thread, &QThread::quit, Qt::DirectConnection);
        thread->start(QThread::HighPriority);
        m_tasks.append(task);
    }
    locker.unlock();
    connect(m_timer, &BizHW::Timer10ms::timeout, this, &CyclicHandler::cyclicTimerTick, Qt::DirectConnection);
    m_timer->start();
}

boost::optional<unsigned> CyclicHandler::allocCyclicEvent(qint64 start, qint64 phase, unsigned period,
                                                          unsigned flags,
                                                          const std::function<void(unsigned)> &callback,
                                                          qint64 window)
{
    if (m_closing || period == 0)
        return boost::none;
    QMutexLocker locker(&m_mutex);
    if (m_closing || m_tasks.size() != int(SlotCount))
        return boost::none;
    const unsigned firstBit = (flags & 1u) ? 18 : 16;
    for (unsigned bit = firstBit; bit < 32; ++bit) {
        const unsigned s = 31 - bit;
        if (m_activeMask & slotBit(s))
            continue;
        // A callback of this slot still finishing after its stop keeps the slot
        // busy; never wait for it here, where the scheduler lock is held.
        if (!m_taskMutex[s].tryLock())
            continue;
        m_tasks.at(int(s))->setCallback(callback);
        m_taskMutex[s].unlock();
        SlotRecord &record = m_slots[s];
        record.start = start;
        record.phase = phase;
        record.period = period;
        record.periodTicks = period * TicksPerMs;
        record.window = window;
        m_slotState[s] = 0;
        m_activeMask |= slotBit(s);
        return s;
    }
    return boost::none;
}

boost::optional<unsigned> CyclicHandler::cyclicEvent(int id)
{
    if (id < 0 || id >= int(SlotCount))
        return boost::none;
    QMutexLocker locker(&m_mutex);
    return m_cyclicEvents[id];
}

void CyclicHandler::setCyclicEvent(int id, const boost::optional<unsigned> &slot)
{
    if (id < 0 || id >= int(SlotCount))
        return;
    QMutexLocker locker(&m_mutex);
    m_cyclicEvents[id] = slot;
}

void CyclicHandler::stopCyclicEvent(int id)
{
    if (id < 0 || id >= int(SlotCount))
        return;
    QMutexLocker locker(&m_mutex);
    const boost::optional<unsigned> slot = m_cyclicEvents[id];
    if (!slot)
        return;
    const unsigned s = *slot;
    m_activeMask &= ~slotBit(s);
    m_cyclicEvents[id] = boost::none;
    // A callback that stops its own slot would wait for itself; it is the
    // running callback, and the slot, now inactive, never calls it again.
    const bool fromOwnCallback = s < unsigned(m_tasks.size()) && m_tasks.at(int(s))->thread() == QThread::currentThread();
    locker.unlock();
    if (fromOwnCallback)
        return;
    // The callback may itself allocate or stop other slots, so the wait pumps events.
    while (!m_taskMutex[s].tryLock())
        Utils::processEvents(1, 0);
    m_taskMutex[s].unlock();
}

void CyclicHandler::stopAllCyclicEvents()
{
    for (int id = 0; id < int(SlotCount); ++id)
        stopCyclicEvent(id);
}

void CyclicHandler::stopRunningTime()
{
    stopCyclicEvent(RunningTimeEvent);
}

void CyclicHandler::enableRunningTimeCyclicEvent(int mode, bool keepIfSame)
{
    Q_UNUSED(mode)
    Q_UNUSED(keepIfSame)
    try {
        // The reference time comes from the running program of the open race;
        // without an open race there is nothing to show.
        if (!application || !application->runningRace())
            return;
    } catch (std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::CyclicHandler::enableRunningTimeCyclicEvent",
                                           __FILE__, __LINE__);
    }
}

void CyclicHandler::restartRunningTime(qint64 phase, const std::function<void(unsigned)> &callback,
                                       bool keepIfSame)
{
    if (keepIfSame) {
        QMutexLocker locker(&m_mutex);
        const boost::optional<unsigned> slot = m_cyclicEvents[RunningTimeEvent];
        if (slot && (m_activeMask & slotBit(*slot)) && m_slots[*slot].phase == phase)
            return;
    }
    stopCyclicEvent(RunningTimeEvent);
    setCyclicEvent(RunningTimeEvent, allocCyclicEvent(0, phase, 100, 0, callback, 5000));
}

int CyclicHandler::slotState(unsigned slot)
{
    QMutexLocker locker(&m_mutex);
    return slot < SlotCount ? int(m_slotState[slot]) : -1;
}

bool CyclicHandler::isClosing()
{
    return m_closing;
}

void CyclicHandler::cyclicTimerTick()
{
    handleCyclicEvents();
}

void CyclicHandler::handleCyclicEvents()
{
    if (!application || m_closing)
        return;
    QMutexLocker locker(&m_mutex);
    if (!application || m_closing)
        return;
    if (m_activeMask != 0) {
        const qint64 now = DateTime::getDateTime();
        m_pendingMask = m_activeMask;
        for (int bit = 31; bit >= 16; --bit) {
            if (!(m_pendingMask & (1u << bit)))
                continue;
            m_pendingMask &= ~(1u << bit);
            const unsigned s = 31 - unsigned(bit);
            m_currentSlot = s;
            SlotRecord &record = m_slots[s];
            switch (m_slotState[s]) {
            case 0:
                if (now >= record.start)
                    m_slotState[s] = 1;
                break;
            case 1: {
                const qint64 d = (now - record.phase) % qint64(record.periodTicks);
                if (d >= 0 && d < record.window) {
                    m_slotState[s] = 2;
                    m_nextDue[s] = now + TicksPerMs;
                }
                break;
            }
            case 2:
                if (now >= m_nextDue[s]) {
                    // From the previous due time, so the wakes stay on the phase grid.
                    m_nextDue[s] += qint64(record.period) * TicksPerMs;
                    QMutexLocker wakeLocker(&m_wakeMutex[s]);
                    m_wakeCondition[s].wakeAll();
                }
                break;
            default:
                break;
            }
        }
    }
    // A timer's end reaches its receivers without the scheduler lock, so they
    // may allocate or stop slots.
    locker.unlock();
    for (int i = 0; i < Application::SoftwareTimerCount; ++i)
        application->timer(i)->tick();
    // An expired pause timer of a displayboard track lets its next command through.
    RunningDisplayboard::wakeExpiredTracksOfOpenRace();
}

void CyclicHandler::quitHandler()
{
    {
        QMutexLocker locker(&m_mutex);
        m_closing = true;
        qDebug() << "CyclicHandler::quitHandler";
    }
    for (CyclicTask *task : std::as_const(m_tasks)) {
        const unsigned s = task->slot();
        Q_EMIT task->quit();
        qDebug() << "emit cyclicTask->quit()";
        QMutexLocker wakeLocker(&m_wakeMutex[s]);
        m_wakeCondition[s].wakeAll();
    }
    // Stopped without the scheduler lock, so a callback that still allocates or
    // stops a slot can finish.
    QList<CyclicTask *> tasks;
    {
        QMutexLocker locker(&m_mutex);
        tasks.swap(m_tasks);
    }
    for (CyclicTask *task : std::as_const(tasks))
        Utils::stopThread(&task, false, boost::none, true);
    if (m_timer)
        m_timer->stop();
    Q_EMIT finished();
}

} // namespace Vq::Kov3::UI
