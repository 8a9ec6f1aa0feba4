#include "timecontext.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace Vq::Kov3::UI {

namespace {
QMutex s_mutex;
TimeContext::RaceReference s_race;
TimeContext::SynchronizationRecorder s_recorder;
std::atomic<int> s_dateFormat{0};
std::atomic<int> s_timeZoneShift{0};
} // namespace

TimeContext::RaceReference TimeContext::runningRace()
{
    QMutexLocker locker(&s_mutex);
    return s_race;
}

void TimeContext::setRunningRace(RaceReference race)
{
    QMutexLocker locker(&s_mutex);
    s_race = std::move(race);
}

int TimeContext::dateFormat()
{
    return s_dateFormat.load();
}

void TimeContext::setDateFormat(int format)
{
    s_dateFormat.store(format);
}

int TimeContext::timeZoneShift()
{
    return s_timeZoneShift.load();
}

void TimeContext::setTimeZoneShift(int minutes)
{
    s_timeZoneShift.store(minutes);
}

void TimeContext::setLastSynchronization(int origin, qint64 timestamp, OptionalTicks offset,
                                         OptionalTicks sourceOrigin)
{
    SynchronizationRecorder recorder;
    {
        QMutexLocker locker(&s_mutex);
        recorder = s_recorder;
    }
    if (recorder) {
        recorder(origin, timestamp, offset, sourceOrigin);
        return;
    }
    qDebug() << "setLastSynchronization" << origin << timestamp << (offset ? *offset : 0);
}

void TimeContext::setSynchronizationRecorder(SynchronizationRecorder recorder)
{
    QMutexLocker locker(&s_mutex);
    s_recorder = std::move(recorder);
}

} // namespace Vq::Kov3::UI
