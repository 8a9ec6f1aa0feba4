#include "rankingslistmodelex.h"

#include "pendingcalls.h"
#include "result.h"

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
int RankingsListModelEx::rankDisplay(const Result &result, int displayMode)
{
    PendingCalls::record(QStringLiteral("RankingsListModelEx::rankDisplay %1 %2 %3 %4")
                             .arg(result.BibNumber)
                             .arg(result.Run)
                             .arg(result.LogicalChannel)
                             .arg(displayMode));
    return isEnabled ? 1 : 0;
}

bool RankingsListModelEx::rankPurge(uint bibNumber, uint run, uint logicalChannel, bool refresh, bool wait)
{
    PendingCalls::record(QStringLiteral("RankingsListModelEx::rankPurge %1 %2 %3 %4 %5")
                             .arg(bibNumber)
                             .arg(run)
                             .arg(logicalChannel)
                             .arg(int(refresh))
                             .arg(int(wait)));
    return isEnabled;
}

} // namespace Vq::Kov3::UI
