#include "runningrace.h"

#include "application.h"

namespace Vq::Kov3::UI {

RunningRace::RunningRace(QObject *parent)
    : QObject(parent)
{
}

void RunningRace::closeThreads()
{
}

void RunningRace::closeRace()
{
    if (application)
        application->setIsRaceClosing(false);
}

} // namespace Vq::Kov3::UI
