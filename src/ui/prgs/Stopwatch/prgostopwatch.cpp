#include "prgostopwatch.h"

#include "runningrace.h"

namespace Vq::Kov3::UI {

PrgOStopwatch::PrgOStopwatch(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
}

PrgOStopwatch::~PrgOStopwatch() = default;

void PrgOStopwatch::setConfiguration()
{
    // The preset of the configuration code comes with the program; what the
    // race needs now is its parameters: a new race stores its defaults, a
    // reopened one reads back what it stored.
    if (!m_race)
        return;
    if (m_race->isNewRace == 1)
        m_race->saveRaceParameters();
    else
        m_race->loadRaceParameters();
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
