#pragma once

#include "basedal_qxorm.h"
#include "events.h"
#include "eventsdal.h"

namespace Vq::Kov3::Dal_QxORM {

// The timing events over the mapping layer: conversions, lookups, filtered
// lists, aggregates and the competitors on course.
class EventsDal
    : public BaseDal<Entities::Event, QList<QSharedPointer<Entities::Event>>, QVariant, Events>
    , public Dal::EventsDal
{
public:
    std::shared_ptr<Events> toPersistent(QSharedPointer<Entities::Event> entity) override;
    QSharedPointer<Entities::Event> toEntity(std::shared_ptr<Events> row) override;

    EventList listFilter(const QVariant &idRace, const boost::optional<int> &rowsCount,
                         const boost::optional<int> &startRow) override;
    int count(const QVariant &idRace, bool onlyValid, boost::optional<int> run) override;
    void copyFromRace(const QVariant &sourceRace, const QVariant &targetRace) override;
    EventList findEvents(const Dal::EventCriteria &criteria, const QStringList &orderBy, bool ascending,
                         boost::optional<int> limit) override;
    QSharedPointer<Entities::Event> findFirstEvent(const Dal::EventCriteria &criteria, const QStringList &orderBy,
                                                   bool ascending) override;
    QSharedPointer<Entities::Event> findEvent(const QVariant &idEvent, bool withRelations) override;
    EventList listRunningEvents(const QVariant &idRace, bool groupMode, bool listMembers, bool groupsPerRun,
                                bool forerunnerMode, const boost::optional<int> &run,
                                const boost::optional<int> &channel, const boost::optional<int> &step) override;
    bool isRunning(const QVariant &idRace, int bibNumber, int run, const boost::optional<int> &eventChannel,
                   bool groupMode, bool forerunnerMode, bool groupsPerRun) override;
    QSharedPointer<Entities::Event> getSingleByRowIndex(int rowIndex, bool withRelations) override;
    void deleteByRace(const QVariant &idRace) override;
    int getChallengeNumber(const QVariant &idRace, int run, qint64 nandBits, qint64 andBits) override;
    int getMaxAuxValue(const QVariant &idRace, int run, int bibNumber, qint64 nandBits, qint64 andBits) override;
    boost::optional<int> getMaxLogicalChannel(const QVariant &idRace, int run, int bibNumber, qint64 nandBits,
                                              qint64 andBits) override;
    int getMaxBibNumberStarted(const QVariant &idRace, int run, qint64 nandBits, qint64 andBits) override;
    int getNumberOfPassages(const QVariant &idRace, int run, int logicalChannel, qint64 nandBits,
                            qint64 andBits) override;
    QList<EventKey> listKeys() override;
    bool existsEvent(const Dal::EventCriteria &criteria) override;

protected:
    void applyDefaultOrder(qx::QxSqlQuery &query) override;

private:
    // The rows of the query, with or without their relations; Buffer keeps
    // the result order.
    Buffer fetchRows(const qx::QxSqlQuery &query, bool withRelations);
    // Runs one aggregate statement and returns its first cell; none when the
    // statement returns no row.
    boost::optional<QVariant> aggregate(qx::QxSqlQuery &query);
};

} // namespace Vq::Kov3::Dal_QxORM
