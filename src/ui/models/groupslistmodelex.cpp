#include "groupslistmodelex.h"

namespace Vq::Kov3::UI {

GroupsListModelEx::GroupsListModelEx(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
}

GroupsListModelEx::~GroupsListModelEx() = default;
} // namespace Vq::Kov3::UI
