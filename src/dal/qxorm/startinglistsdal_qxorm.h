#pragma once

#include "basedal_qxorm.h"
#include "startinglists.h"
#include "startinglistsdal.h"

namespace Vq::Kov3::Dal_QxORM {

// The starting lists over the mapping layer: filtered lists, the next
// automatic start, counts, look-ups and deletions.
class StartingListsDal
    : public BaseDal<Entities::StartingList, QList<QSharedPointer<Entities::StartingList>>, QVariant, StartingLists>
    , public Dal::StartingListsDal
{
public:
    std::shared_ptr<StartingLists> toPersistent(StartingListPtr entity) override;
    StartingListPtr toEntity(std::shared_ptr<StartingLists> row) override;

    StartingListList listFilter(const QVariant &idRace, const boost::optional<int> &run,
                                const boost::optional<int> &heat, bool notStartedOnly) override;
    void copyFromRace(const QVariant &sourceRace, const QVariant &targetRace) override;
    StartingListPtr getNextAutoStart(const QVariant &idRace) override;
    int getMaxRowIndexByRun(const QVariant &idRace, int run) override;
    int count(const QVariant &idRace, int run) override;
    StartingListPtr getElementByAthlete(const QVariant &idRace, const QVariant &idAthlete, int run,
                                        const boost::optional<int> &heat) override;
    StartingListPtr getElement(const QVariant &idRace, int bibNumber, int run,
                               const boost::optional<int> &heat) override;
    void deleteByRun(const QVariant &idRace, int run) override;
    void deleteByRace(const QVariant &idRace) override;
    void removeEmptyValues() override;
    StartingListList getAllBibNumberFromReferenceGundersen(const QVariant &idRace, int reference, int run) override;

protected:
    void applyDefaultOrder(qx::QxSqlQuery &query) override;

private:
    // One aggregate of a run, 0 when it is NULL or there is no row.
    int runAggregate(const QString &sql, const QVariant &idRace, int run);
};

} // namespace Vq::Kov3::Dal_QxORM
