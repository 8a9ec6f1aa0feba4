#include "timersoftware.h"

#include <QMutexLocker>

namespace Vq::Kov3::UI {

TimerSoftware::TimerSoftware(QObject *parent)
    : QObject(parent)
    , m_value(std::make_unique<PropertyWrapper<unsigned int>>([this]() { return count(); },
                                                              [this](unsigned int v) { setCount(v); }))
{
}

unsigned int TimerSoftware::count() const
{
    QMutexLocker locker(&m_lock);
    return m_count;
}

unsigned int TimerSoftware::startValue() const
{
    QMutexLocker locker(&m_lock);
    return m_startValue;
}

void TimerSoftware::setCount(unsigned int count)
{
    QMutexLocker locker(&m_lock);
    m_count = count;
    m_startValue = count;
}

bool TimerSoftware::isActive() const
{
    return count() != Stopped;
}

void TimerSoftware::stop()
{
    setCount(Stopped);
}

bool TimerSoftware::stopIfExpired()
{
    QMutexLocker locker(&m_lock);
    if (m_count != 0)
        return false;
    setCount(Stopped);
    return true;
}

bool TimerSoftware::signalAtExpiry() const
{
    QMutexLocker locker(&m_lock);
    return m_signalAtExpiry;
}

void TimerSoftware::setSignalAtExpiry(bool value)
{
    QMutexLocker locker(&m_lock);
    m_signalAtExpiry = value;
}

void TimerSoftware::tick()
{
    bool ended = false;
    {
        QMutexLocker locker(&m_lock);
        if (m_count == Stopped)
            return;
        if (m_count > 1) {
            --m_count;
        } else if (m_signalAtExpiry) {
            // Counts 1 and 0 both end here: the timer stops before its end is
            // signalled, so a receiver may start it again at once.
            setCount(Stopped);
            ended = true;
        } else if (m_count == 1) {
            setCount(0);
        }
    }
    // Outside the lock: a receiver in another thread may read or set the timer.
    if (ended)
        Q_EMIT timerEnd();
}

} // namespace Vq::Kov3::UI
