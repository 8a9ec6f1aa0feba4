#include "rankingsbiz.h"

#include "rankingsdal_qxorm.h"

namespace Vq::Kov3::Biz {

RankingsBiz::RankingsBiz()
    : BaseBiz(QSharedPointer<Dal_QxORM::RankingsDal>::create())
{
}

int RankingsBiz::count(const QVariant &idRankingSet, const OptionalInt &logicalChannel,
                       const OptionalInt &rankingGroup)
{
    VQ_BIZ_FORWARD(dal->count(idRankingSet, logicalChannel, rankingGroup))
}

RankingsBiz::RankingPtr RankingsBiz::getElement(const QVariant &idRankingSet, int bibNumber, const OptionalInt &run,
                                                const OptionalInt &logicalChannel, const OptionalInt &rankingGroup)
{
    VQ_BIZ_FORWARD(dal->getElement(idRankingSet, bibNumber, run, logicalChannel, rankingGroup))
}

void RankingsBiz::removeElement(const QVariant &idRankingSet, int bibNumber, const OptionalInt &run,
                                const OptionalInt &logicalChannel)
{
    VQ_BIZ_FORWARD(dal->removeElement(idRankingSet, bibNumber, run, logicalChannel))
}

QMultiMap<int, RankingsBiz::RankingPtr>
RankingsBiz::listRank(int rankType, const QVariant &idRankingSet, const OptionalInt &logicalChannel,
                      const OptionalInt &rankingGroup, const OptionalInt &run, bool penaltyDescending,
                      bool bibDescending, bool arrivalOrder, const OptionalInt &limit, const OptionalInt &offset,
                      const boost::optional<bool> &runDescending, bool heatDescending, bool lapOrder, bool challenge,
                      bool higherPrecision, bool withoutNetTime, bool netTimeAboveHeat99)
{
    VQ_BIZ_FORWARD(dal->listRank(rankType, idRankingSet, logicalChannel, rankingGroup, run, penaltyDescending,
                                 bibDescending, arrivalOrder, limit, offset, runDescending, heatDescending, lapOrder,
                                 challenge, higherPrecision, withoutNetTime, netTimeAboveHeat99))
}

RankingsBiz::RankingList
RankingsBiz::listRankAsList(int rankType, const QVariant &idRankingSet, const OptionalInt &logicalChannel,
                            const OptionalInt &rankingGroup, const OptionalInt &run, bool penaltyDescending,
                            bool bibDescending, bool arrivalOrder, const OptionalInt &limit,
                            const OptionalInt &offset, const boost::optional<bool> &runDescending,
                            bool heatDescending, bool lapOrder, bool challenge, bool higherPrecision,
                            bool withoutNetTime, bool netTimeAboveHeat99)
{
    VQ_BIZ_FORWARD(dal->listRankAsList(rankType, idRankingSet, logicalChannel, rankingGroup, run, penaltyDescending,
                                       bibDescending, arrivalOrder, limit, offset, runDescending, heatDescending,
                                       lapOrder, challenge, higherPrecision, withoutNetTime, netTimeAboveHeat99))
}

int RankingsBiz::listRankBib(int rankType, const QVariant &idRankingSet, const OptionalInt &logicalChannel,
                             const OptionalInt &rankingGroup, const OptionalInt &run, bool penaltyDescending,
                             bool bibDescending, bool arrivalOrder, const boost::optional<bool> &runDescending,
                             bool heatDescending, bool lapOrder, bool challenge, bool higherPrecision,
                             bool withoutNetTime, bool netTimeAboveHeat99, int bibNumber)
{
    VQ_BIZ_FORWARD(dal->listRankBib(rankType, idRankingSet, logicalChannel, rankingGroup, run, penaltyDescending,
                                    bibDescending, arrivalOrder, runDescending, heatDescending, lapOrder, challenge,
                                    higherPrecision, withoutNetTime, netTimeAboveHeat99, bibNumber))
}

void RankingsBiz::clearRankingSet(const QVariant &idRankingSet)
{
    VQ_BIZ_FORWARD(dal->clearRankingSet(idRankingSet))
}

int RankingsBiz::maxLogicalChannel(const QVariant &idRankingSet, const OptionalInt &rankingGroup)
{
    VQ_BIZ_FORWARD(dal->maxLogicalChannel(idRankingSet, rankingGroup))
}

int RankingsBiz::maxRun(const QVariant &idRankingSet, const OptionalInt &rankingGroup)
{
    VQ_BIZ_FORWARD(dal->maxRun(idRankingSet, rankingGroup))
}

QList<int> RankingsBiz::getLogicalChannelList(const QVariant &idRankingSet, const OptionalInt &rankingGroup)
{
    VQ_BIZ_FORWARD(dal->getLogicalChannelList(idRankingSet, rankingGroup))
}

} // namespace Vq::Kov3::Biz
