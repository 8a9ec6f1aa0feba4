#include "pointslistmodelex.h"

namespace Vq::Kov3::UI {

PointsListModelEx::PointsListModelEx(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
}

PointsListModelEx::~PointsListModelEx() = default;
} // namespace Vq::Kov3::UI
