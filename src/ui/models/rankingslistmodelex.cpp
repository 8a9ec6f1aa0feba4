#include "rankingslistmodelex.h"

namespace Vq::Kov3::UI {

RankingsListModelEx::RankingsListModelEx(RunningRace *race, const QVariant &rankingSet, bool isRealTime, bool isFiltered, QObject *parent)
    : QObject(parent)
    , m_race(race)
    , m_rankingSet(rankingSet)
{
    Q_UNUSED(isRealTime)
    Q_UNUSED(isFiltered)
}

RankingsListModelEx::~RankingsListModelEx() = default;
} // namespace Vq::Kov3::UI
