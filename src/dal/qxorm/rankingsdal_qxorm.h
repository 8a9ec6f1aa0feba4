#pragma once

#include "basedal_qxorm.h"
#include "rankings.h"
#include "rankingsdal.h"
#include "rankingstatement.h"

namespace Vq::Kov3::Dal_QxORM {

// The ranking sets over the mapping layer: filters, counts, deletions and the
// positions that the database computes.
class RankingsDal
    : public BaseDal<Entities::Ranking, QList<QSharedPointer<Entities::Ranking>>, QVariant, Rankings>
    , public Dal::RankingsDal
{
public:
    std::shared_ptr<Rankings> toPersistent(RankingPtr entity) override;
    RankingPtr toEntity(std::shared_ptr<Rankings> row) override;

    RankingList listRankingSet(const QVariant &idRankingSet) override;
    void removeRankingSet(const QVariant &idRankingSet) override;
    int count(const QVariant &idRankingSet, const boost::optional<int> &logicalChannel,
              const boost::optional<int> &rankingGroup) override;
    RankingPtr getElement(const QVariant &idRankingSet, int bibNumber, const boost::optional<int> &run,
                          const boost::optional<int> &logicalChannel,
                          const boost::optional<int> &rankingGroup) override;
    void removeElement(const QVariant &idRankingSet, int bibNumber, const boost::optional<int> &run,
                       const boost::optional<int> &logicalChannel) override;
    QMultiMap<int, RankingPtr> listRank(int rankType, const QVariant &idRankingSet,
                                        const boost::optional<int> &logicalChannel,
                                        const boost::optional<int> &rankingGroup, const boost::optional<int> &run,
                                        bool penaltyDescending, bool bibDescending, bool arrivalOrder,
                                        const boost::optional<int> &limit, const boost::optional<int> &offset,
                                        boost::optional<bool> runDescending, bool heatDescending, bool lapOrder,
                                        bool challenge, bool higherPrecision, bool withoutNetTime,
                                        bool netTimeAboveHeat99) override;
    RankingList listRankAsList(int rankType, const QVariant &idRankingSet, const boost::optional<int> &logicalChannel,
                               const boost::optional<int> &rankingGroup, const boost::optional<int> &run,
                               bool penaltyDescending, bool bibDescending, bool arrivalOrder,
                               const boost::optional<int> &limit, const boost::optional<int> &offset,
                               boost::optional<bool> runDescending, bool heatDescending, bool lapOrder, bool challenge,
                               bool higherPrecision, bool withoutNetTime, bool netTimeAboveHeat99) override;
    int listRankBib(int rankType, const QVariant &idRankingSet, const boost::optional<int> &logicalChannel,
                    const boost::optional<int> &rankingGroup, const boost::optional<int> &run, bool penaltyDescending,
                    bool bibDescending, bool arrivalOrder, boost::optional<bool> runDescending, bool heatDescending,
                    bool lapOrder, bool challenge, bool higherPrecision, bool withoutNetTime, bool netTimeAboveHeat99,
                    int bibNumber) override;
    RankingPtr getElementAt(int rankType, const QVariant &idRankingSet, const boost::optional<int> &logicalChannel,
                            const boost::optional<int> &rankingGroup, const boost::optional<int> &run,
                            bool penaltyDescending, bool bibDescending, bool arrivalOrder,
                            boost::optional<bool> runDescending, bool heatDescending, bool lapOrder, bool challenge,
                            bool higherPrecision, bool withoutNetTime, bool netTimeAboveHeat99, int offset) override;
    void clearRankingSet(const QVariant &idRankingSet) override;
    int maxLogicalChannel(const QVariant &idRankingSet, const boost::optional<int> &rankingGroup) override;
    int maxRun(const QVariant &idRankingSet, const boost::optional<int> &rankingGroup) override;
    QList<int> getLogicalChannelList(const QVariant &idRankingSet, const boost::optional<int> &rankingGroup) override;

    // The same operations on gathered options.
    QMultiMap<int, RankingPtr> listRank(const RankingOptions &options);
    RankingList listRankAsList(const RankingOptions &options);
    int listRankBib(const RankingOptions &options, int bibNumber);
    RankingPtr getElementAt(const RankingOptions &options, int offset);

protected:
    void applyDefaultOrder(qx::QxSqlQuery &query) override;

private:
    // The listing of the options, run: the rows in listing order, and their positions.
    qx::QxSqlQuery runListing(const RankingOptions &options, QVector<int> &ranks);
    // The positions the statements leave to memory, by row address.
    QHash<qint64, int> countedPositions(const RankingOptions &options);
    // One row of a listing result, read by column name.
    static RankingPtr readRow(const qx::QxSqlQuery &result, int row);
    // The first row of the set (or group) in descending order of column, or null.
    RankingPtr highest(const QVariant &idRankingSet, const boost::optional<int> &rankingGroup, const QString &column);
};

} // namespace Vq::Kov3::Dal_QxORM
