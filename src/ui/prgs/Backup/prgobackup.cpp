#include "prgobackup.h"

namespace Vq::Kov3::UI {

PrgOBackup::PrgOBackup(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
}

PrgOBackup::~PrgOBackup() = default;

void PrgOBackup::setConfiguration()
{
}

void PrgOBackup::printRaceHeader(bool isNewRace)
{
    Q_UNUSED(isNewRace)
}

void PrgOBackup::closeThreads()
{
}

void PrgOBackup::onQuitFromSettings()
{
}
} // namespace Vq::Kov3::UI
