#include "timetobeatthread.h"

namespace Vq::Kov3::UI {

TimeToBeatThread::TimeToBeatThread(RunningRace *race, QObject *parent)
    : ThreadWorker(parent)
    , m_race(race)
{
}

void TimeToBeatThread::process()
{
}

} // namespace Vq::Kov3::UI
