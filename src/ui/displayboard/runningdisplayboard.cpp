#include "runningdisplayboard.h"

namespace Vq::Kov3::UI {

RunningDisplayboard::RunningDisplayboard(RunningRace *race, QObject *parent)
    : DeviceDisplayboard(race, parent)
    , m_race(race)
{
}

RunningDisplayboard::~RunningDisplayboard() = default;

void RunningDisplayboard::clear(bool setCleared, bool isClearNoName)
{
    Q_UNUSED(isClearNoName)
    ++m_clearCount;
    m_cleared = setCleared;
}

void RunningDisplayboard::reenable(bool refresh, bool resendLastCommand)
{
    Q_UNUSED(refresh)
    Q_UNUSED(resendLastCommand)
    m_cleared = false;
}

void RunningDisplayboard::recreateBdispFunctions()
{
}

void RunningDisplayboard::checkSelectedDisplayboards(bool isNewRace)
{
    Q_UNUSED(isNewRace)
}

void RunningDisplayboard::unlockDisplayboard(int track)
{
    Q_UNUSED(track)
    m_locked = false;
}
} // namespace Vq::Kov3::UI
