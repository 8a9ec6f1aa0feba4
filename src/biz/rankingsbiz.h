#pragma once

#include "basebiz.h"
#include "ranking.h"
#include "rankingsdal.h"

#include <QMultiMap>

#include <boost/optional.hpp>

namespace Vq::Kov3::Biz {

// The ranking rows, with the positions the database computes.
class RankingsBiz
    : public BaseBiz<Entities::Ranking, QList<QSharedPointer<Entities::Ranking>>, QVariant, Dal::RankingsDal>
{
public:
    using RankingPtr = QSharedPointer<Entities::Ranking>;
    using RankingList = QList<RankingPtr>;
    using OptionalInt = boost::optional<int>;

    RankingsBiz();

    int count(const QVariant &idRankingSet, const OptionalInt &logicalChannel, const OptionalInt &rankingGroup);
    RankingPtr getElement(const QVariant &idRankingSet, int bibNumber, const OptionalInt &run,
                          const OptionalInt &logicalChannel, const OptionalInt &rankingGroup);
    void removeElement(const QVariant &idRankingSet, int bibNumber, const OptionalInt &run,
                       const OptionalInt &logicalChannel);
    QMultiMap<int, RankingPtr> listRank(int rankType, const QVariant &idRankingSet, const OptionalInt &logicalChannel,
                                        const OptionalInt &rankingGroup, const OptionalInt &run,
                                        bool penaltyDescending, bool bibDescending, bool arrivalOrder,
                                        const OptionalInt &limit, const OptionalInt &offset,
                                        const boost::optional<bool> &runDescending, bool heatDescending,
                                        bool lapOrder, bool challenge, bool higherPrecision, bool withoutNetTime,
                                        bool netTimeAboveHeat99);
    RankingList listRankAsList(int rankType, const QVariant &idRankingSet, const OptionalInt &logicalChannel,
                               const OptionalInt &rankingGroup, const OptionalInt &run, bool penaltyDescending,
                               bool bibDescending, bool arrivalOrder, const OptionalInt &limit,
                               const OptionalInt &offset, const boost::optional<bool> &runDescending,
                               bool heatDescending, bool lapOrder, bool challenge, bool higherPrecision,
                               bool withoutNetTime, bool netTimeAboveHeat99);
    int listRankBib(int rankType, const QVariant &idRankingSet, const OptionalInt &logicalChannel,
                    const OptionalInt &rankingGroup, const OptionalInt &run, bool penaltyDescending,
                    bool bibDescending, bool arrivalOrder, const boost::optional<bool> &runDescending,
                    bool heatDescending, bool lapOrder, bool challenge, bool higherPrecision, bool withoutNetTime,
                    bool netTimeAboveHeat99, int bibNumber);
    void clearRankingSet(const QVariant &idRankingSet);
    int maxLogicalChannel(const QVariant &idRankingSet, const OptionalInt &rankingGroup);
    int maxRun(const QVariant &idRankingSet, const OptionalInt &rankingGroup);
    QList<int> getLogicalChannelList(const QVariant &idRankingSet, const OptionalInt &rankingGroup);
};

} // namespace Vq::Kov3::Biz
