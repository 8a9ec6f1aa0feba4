#include "groupbibslistmodelex.h"

namespace Vq::Kov3::UI {

GroupBibsListModelEx::GroupBibsListModelEx(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
}

GroupBibsListModelEx::~GroupBibsListModelEx() = default;
} // namespace Vq::Kov3::UI
