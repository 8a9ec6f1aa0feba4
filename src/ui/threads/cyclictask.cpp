#include "cyclictask.h"

#include "vqexception.h"

#include <QMutexLocker>

namespace Vq::Kov3::UI {

CyclicTask::CyclicTask(unsigned slot, QMutex *taskMutex, QMutex *wakeMutex, QWaitCondition *wakeCondition,
                       const std::atomic<quint32> *activeMask)
    : QObject(nullptr)
    , m_slot(slot)
    , m_taskMutex(taskMutex)
    , m_wakeMutex(wakeMutex)
    , m_wakeCondition(wakeCondition)
    , m_activeMask(activeMask)
{
    // The loop never returns to the thread's event loop, so the stop request
    // runs in the thread that asks for it.
    connect(this, &CyclicTask::quit, this, &CyclicTask::quitHandler, Qt::DirectConnection);
}

void CyclicTask::setCallback(const std::function<void(unsigned)> &callback)
{
    m_callback = callback;
}

bool CyclicTask::isSlotActive() const
{
    return (m_activeMask->load() & (1u << (31 - m_slot))) != 0;
}

void CyclicTask::process()
{
    while (!m_stop) {
        {
            QMutexLocker wakeLocker(m_wakeMutex);
            // Checked under the wake mutex: a stop that comes before the wait is not lost.
            if (!m_stop)
                m_wakeCondition->wait(m_wakeMutex);
        }
        QMutexLocker taskLocker(m_taskMutex);
        // A wake delivered just before the slot was stopped must not run the callback.
        if (!m_stop && m_callback && isSlotActive()) {
            try {
                m_callback(m_slot);
            } catch (std::exception &e) {
                VQ_REPORT_EXCEPTION(e);
            }
        }
    }
    Q_EMIT finished();
}

void CyclicTask::quitHandler()
{
    QMutexLocker wakeLocker(m_wakeMutex);
    m_stop = true;
    m_wakeCondition->wakeAll();
}

} // namespace Vq::Kov3::UI
