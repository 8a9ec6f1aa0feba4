#pragma once

#include "basedal.h"
#include "ranking.h"

#include <QMultiMap>
#include <QVariant>

#include <boost/optional.hpp>

namespace Vq::Kov3::Dal {

// The rows of the ranking sets and their positions, numbered by the database.
// The declaration order of the operations is fixed: callers rely on it.
//
// The ranking options that listRank, listRankAsList, listRankBib and
// getElementAt take, in this order: rankType (Kov3Enum::RankType), the set,
// the channel, group and run filters, penaltyDescending, bibDescending,
// arrivalOrder, limit and offset (listings only), runDescending (unset: runs
// are not compared), heatDescending, lapOrder (more laps first), challenge,
// higherPrecision (no effect on the statements), withoutNetTime and
// netTimeAboveHeat99.
class RankingsDal : public virtual BaseDal<Entities::Ranking, QList<QSharedPointer<Entities::Ranking>>, QVariant>
{
public:
    using RankingPtr = QSharedPointer<Entities::Ranking>;
    using RankingList = QList<RankingPtr>;

    ~RankingsDal() override = default;

    virtual RankingList listRankingSet(const QVariant &idRankingSet) = 0;
    virtual void removeRankingSet(const QVariant &idRankingSet) = 0;
    virtual int count(const QVariant &idRankingSet, const boost::optional<int> &logicalChannel,
                      const boost::optional<int> &rankingGroup) = 0;
    // The first row of the bib that passes the filters, or null.
    virtual RankingPtr getElement(const QVariant &idRankingSet, int bibNumber, const boost::optional<int> &run,
                                  const boost::optional<int> &logicalChannel,
                                  const boost::optional<int> &rankingGroup) = 0;
    virtual void removeElement(const QVariant &idRankingSet, int bibNumber, const boost::optional<int> &run,
                               const boost::optional<int> &logicalChannel) = 0;
    // The page of the listing keyed by position; equal positions keep listing order.
    virtual QMultiMap<int, RankingPtr>
    listRank(int rankType, const QVariant &idRankingSet, const boost::optional<int> &logicalChannel,
             const boost::optional<int> &rankingGroup, const boost::optional<int> &run, bool penaltyDescending,
             bool bibDescending, bool arrivalOrder, const boost::optional<int> &limit,
             const boost::optional<int> &offset, boost::optional<bool> runDescending, bool heatDescending,
             bool lapOrder, bool challenge, bool higherPrecision, bool withoutNetTime, bool netTimeAboveHeat99) = 0;
    // The page of the listing in order, each row with its position in the dynamic property "Rank".
    virtual RankingList listRankAsList(int rankType, const QVariant &idRankingSet,
                                       const boost::optional<int> &logicalChannel,
                                       const boost::optional<int> &rankingGroup, const boost::optional<int> &run,
                                       bool penaltyDescending, bool bibDescending, bool arrivalOrder,
                                       const boost::optional<int> &limit, const boost::optional<int> &offset,
                                       boost::optional<bool> runDescending, bool heatDescending, bool lapOrder,
                                       bool challenge, bool higherPrecision, bool withoutNetTime,
                                       bool netTimeAboveHeat99) = 0;
    // The position of the bib's first row; 0 when it has none.
    virtual int listRankBib(int rankType, const QVariant &idRankingSet, const boost::optional<int> &logicalChannel,
                            const boost::optional<int> &rankingGroup, const boost::optional<int> &run,
                            bool penaltyDescending, bool bibDescending, bool arrivalOrder,
                            boost::optional<bool> runDescending, bool heatDescending, bool lapOrder, bool challenge,
                            bool higherPrecision, bool withoutNetTime, bool netTimeAboveHeat99, int bibNumber) = 0;
    // The row at offset of the filtered set (database order, not ranking order), or null.
    virtual RankingPtr getElementAt(int rankType, const QVariant &idRankingSet,
                                    const boost::optional<int> &logicalChannel,
                                    const boost::optional<int> &rankingGroup, const boost::optional<int> &run,
                                    bool penaltyDescending, bool bibDescending, bool arrivalOrder,
                                    boost::optional<bool> runDescending, bool heatDescending, bool lapOrder,
                                    bool challenge, bool higherPrecision, bool withoutNetTime,
                                    bool netTimeAboveHeat99, int offset) = 0;
    virtual void clearRankingSet(const QVariant &idRankingSet) = 0;
    // 0 when the set (or group) has no row.
    virtual int maxLogicalChannel(const QVariant &idRankingSet, const boost::optional<int> &rankingGroup) = 0;
    virtual int maxRun(const QVariant &idRankingSet, const boost::optional<int> &rankingGroup) = 0;
    // The distinct channels of the set, ascending.
    virtual QList<int> getLogicalChannelList(const QVariant &idRankingSet,
                                             const boost::optional<int> &rankingGroup) = 0;
};

} // namespace Vq::Kov3::Dal
