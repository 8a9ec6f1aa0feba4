#include "pointslistmodelex.h"

#include "runningrace.h"

namespace Vq::Kov3::UI {

PointsListModelEx::PointsListModelEx(RunningRace *race, QObject *parent)
    : Biz::PointsListModel(parent, Loader(), false)
    , m_race(race)
{
    // The race's id is read on every load: the loader outlives no race.
    m_loader = [this] { return m_biz.listFilter(m_race ? m_race->getIdRace() : QVariant()); };
    refresh();
}

PointsListModelEx::~PointsListModelEx() = default;

} // namespace Vq::Kov3::UI
