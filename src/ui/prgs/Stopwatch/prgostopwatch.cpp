#include "prgostopwatch.h"

namespace Vq::Kov3::UI {

PrgOStopwatch::PrgOStopwatch(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
}

PrgOStopwatch::~PrgOStopwatch() = default;

void PrgOStopwatch::setConfiguration()
{
}

void PrgOStopwatch::printRaceHeader(bool isNewRace)
{
    Q_UNUSED(isNewRace)
}

void PrgOStopwatch::closeThreads()
{
}

void PrgOStopwatch::saveCategory()
{
}
} // namespace Vq::Kov3::UI
