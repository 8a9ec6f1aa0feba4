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
    QMutexLocker locker(&m_lock);
    if (m_count == Stopped)
        return;
    if (m_count > 1) {
        --m_count;
    } else if (m_signalAtExpiry) {
        // Counts 1 and 0 both end here: the end is signalled once and the timer stops.
        Q_EMIT timerEnd();
        setCount(Stopped);
    } else if (m_count == 1) {
        setCount(0);
    }
}

} // namespace Vq::Kov3::UI
