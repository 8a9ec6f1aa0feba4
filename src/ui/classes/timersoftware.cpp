#include "timersoftware.h"


namespace Vq::Kov3::UI {

TimerSoftware::TimerSoftware(QObject *parent)
    : QObject(parent)
    , m_value(std::make_unique<PropertyWrapper<unsigned int>>([this]() { return count(); },
                                                              [this](unsigned int v) { setCount(v); }))
{
}

unsigned int TimerSoftware::count() const
{
    std::lock_guard<std::recursive_mutex> locker(m_lock);
    return m_count;
}

unsigned int TimerSoftware::startValue() const
{
    std::lock_guard<std::recursive_mutex> locker(m_lock);
    return m_startValue;
}

void TimerSoftware::setCount(unsigned int count)
{
    std::lock_guard<std::recursive_mutex> locker(m_lock);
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
    std::lock_guard<std::recursive_mutex> locker(m_lock);
    if (m_count != 0)
        return false;
    setCount(Stopped);
    return true;
}

void TimerSoftware::halveIfCounting()
{
    std::lock_guard<std::recursive_mutex> locker(m_lock);
    if (m_count != 0 && m_count != Stopped)
        setCount(m_count >> 1);
}

bool TimerSoftware::signalAtExpiry() const
{
    std::lock_guard<std::recursive_mutex> locker(m_lock);
    return m_signalAtExpiry;
}

void TimerSoftware::setSignalAtExpiry(bool value)
{
    std::lock_guard<std::recursive_mutex> locker(m_lock);
    m_signalAtExpiry = value;
}

void TimerSoftware::tick()
{
    bool ended = false;
    {
        std::lock_guard<std::recursive_mutex> locker(m_lock);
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
