#include "startinglistslistmodelex.h"

namespace Vq::Kov3::UI {

StartingListsListModelEx::StartingListsListModelEx(RunningRace *race, bool isNext, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
    Q_UNUSED(isNext)
}

StartingListsListModelEx::~StartingListsListModelEx() = default;

StartingListsListModelEx::StartingListsListModelEx(RunningRace *race, uint run, bool isNext, QObject *parent)
    : StartingListsListModelEx(race, isNext, parent)
{
    m_run = run;
}
} // namespace Vq::Kov3::UI
