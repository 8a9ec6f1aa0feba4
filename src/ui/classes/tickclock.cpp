#include "tickclock.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>

namespace Vq::Kov3::UI {

namespace {

constexpr qint64 NanosecondsPerTick = 20000;
constexpr qint64 TicksPerMillisecond = 50;

class SystemSource : public TickClock::Source
{
public:
    SystemSource() { m_timer.start(); }
    QDateTime wallClock() const override { return QDateTime::currentDateTime(); }
    qint64 monotonicNanoseconds() const override { return m_timer.nsecsElapsed(); }

private:
    QElapsedTimer m_timer;
};

struct ClockState
{
    QMutex mutex;
    std::shared_ptr<TickClock::Source> source;
    bool anchored = false;
    qint64 anchorTicks = 0;
    qint64 anchorNanoseconds = 0;

    void anchor()
    {
        if (!source)
            source = std::make_shared<SystemSource>();
        anchorTicks = TickClock::localTicks(source->wallClock());
        anchorNanoseconds = source->monotonicNanoseconds();
        anchored = true;
    }
};

ClockState &state()
{
    static ClockState s;
    return s;
}

} // namespace

TickClock::Source::~Source() = default;

qint64 TickClock::now()
{
    ClockState &s = state();
    QMutexLocker locker(&s.mutex);
    if (!s.anchored)
        s.anchor();
    const qint64 elapsed = s.source->monotonicNanoseconds() - s.anchorNanoseconds;
    return s.anchorTicks + elapsed / NanosecondsPerTick;
}

void TickClock::synchronize()
{
    ClockState &s = state();
    QMutexLocker locker(&s.mutex);
    s.anchor();
}

void TickClock::setSource(std::shared_ptr<Source> source)
{
    ClockState &s = state();
    QMutexLocker locker(&s.mutex);
    s.source = std::move(source);
    s.anchor();
}

qint64 TickClock::localTicks(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return 0;
    qint64 localMilliseconds = 0;
    qint64 ticks = 0;
    // Dates far outside any race have no tick value; they read as 0.
    if (__builtin_add_overflow(dateTime.toMSecsSinceEpoch(), qint64(dateTime.offsetFromUtc()) * 1000,
                               &localMilliseconds)
        || __builtin_mul_overflow(localMilliseconds, TicksPerMillisecond, &ticks))
        return 0;
    return ticks;
}

} // namespace Vq::Kov3::UI
