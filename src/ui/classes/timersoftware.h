#pragma once

#include "propertywrapper.h"

#include <QObject>

#include <memory>
#include <mutex>

namespace Vq::Kov3::UI {

// A countdown in 10 ms ticks, counted by the cyclic handler. Stopped reads as
// 0xFFFFFFFF (-1); an expired timer reads 0 unless it signals its end.
class TimerSoftware : public QObject
{
    Q_OBJECT

public:
    static constexpr quint32 Stopped = 0xFFFFFFFFu;

    explicit TimerSoftware(QObject *parent = nullptr);

    // Access to the count; a write sets count and start value together.
    PropertyWrapperBase<unsigned int> &value() { return *m_value; }
    unsigned int count() const;
    unsigned int startValue() const;
    void setCount(unsigned int count);

    bool isActive() const;
    void stop();
    // Stops an expired timer (count 0) in one step, so that a count loaded
    // meanwhile by another thread is never lost; true when it was expired.
    bool stopIfExpired();
    // Halves a count that is still running, in one step: a timer that ran out
    // or was stopped meanwhile stays as it is (halving "stopped" would hold
    // for ever).
    void halveIfCounting();

    // When set, expiry emits timerEnd and stops the timer.
    bool signalAtExpiry() const;
    void setSignalAtExpiry(bool value);

    // One 10 ms tick of the scheduler.
    void tick();

Q_SIGNALS:
    void timerEnd();

private:
    quint32 m_count = Stopped;
    quint32 m_startValue = Stopped;
    // A standard lock, so that the thread sanitizer sees it.
    mutable std::recursive_mutex m_lock;
    bool m_signalAtExpiry = false;
    std::unique_ptr<PropertyWrapperBase<unsigned int>> m_value;
};

} // namespace Vq::Kov3::UI
