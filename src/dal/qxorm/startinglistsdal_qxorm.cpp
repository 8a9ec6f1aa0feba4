#include "startinglistsdal_qxorm.h"

#include "dalqueries.h"
#include "athlete.h"
#include "athletes.h"
#include "athletesdal_qxorm.h"
#include "conversions.h"
#include "eventflags.h"
#include "kov3enum.h"
#include "ownquery.h"
#include "race.h"
#include "races.h"
#include "racesdal_qxorm.h"
#include "startinglistrelay.h"
#include "startinglistrelays.h"
#include "startinglistrelaysdal_qxorm.h"

namespace Vq::Kov3::Dal_QxORM {

using Entities::Athlete;
using Entities::Race;
using Entities::StartingList;
using Entities::StartingListRelay;
namespace Flags = Dal::EventFlags;

namespace {

// A start event counts only on the start channel and without any of these bits.
constexpr qint64 s_startChannel = UI::Kov3Enum::QSTART;
constexpr qint64 s_notAStart =
    Flags::ANN_FLAG | Flags::SKIP_FLAG | Flags::FORERUNNER_FLAG | Flags::USED_FORERUNNER_FLAG;
constexpr qint64 s_ticksPerSecond = 50000;

const QString s_channel = QString::number(s_startChannel);
const QString s_mask = QString::number(s_notAStart);

// The bib's entry (or the athlete's, by key) in a run, of one heat when given.
qx::QxSqlQuery elementQuery(const QVariant &idRace, const QString &column, const QVariant &value, int run,
                            const boost::optional<int> &heat)
{
    qx::QxSqlQuery query = raceQuery(QStringLiteral("StartingLists"), idRace);
    query.and_(column).isEqualTo(value);
    query.and_(QStringLiteral("StartingLists.Run")).isEqualTo(run);
    if (heat)
        query.and_(QStringLiteral("StartingLists.Heat")).isEqualTo(*heat);
    query.limit(1, 0);
    return query;
}

QString nextAutoStartStatement()
{
    return QStringLiteral("SELECT idStartingList, StartingLists.idRace AS idRace, idAthlete, StartingLists.BibNumber AS "
                          "BibNumber, StartingLists.Run AS Run, Heat, Lane, StartingLists.RowIndex AS RowIndex, "
                          "StartingLists.Notes AS Notes, StartingLists.StartTime AS StartTime, StartingLists.Gap AS Gap, ")
        + QStringLiteral(" Events.Ticks + (strftime('%s', StartingLists.Gap) - strftime('%s','1970-01-01 00:00:00')) * ")
        + QString::number(s_ticksPerSecond) + QStringLiteral(" AS Aux,") + QStringLiteral(" Reference")
        + QStringLiteral(" FROM StartingLists") + QStringLiteral(" LEFT JOIN Events ON Events.idRace = StartingLists.idRace")
        + QStringLiteral(" AND Events.BibNumber = StartingLists.Reference")
        + QStringLiteral(" AND Events.Run = StartingLists.Run AND Events.LogicalChannel = ") + s_channel
        + QStringLiteral(" AND (Events.Flag & ") + s_mask + QStringLiteral(") = 0")
        + QStringLiteral(" WHERE StartingLists.idRace = :idRace AND") + QStringLiteral("(")
        + QStringLiteral(" (StartingLists.StartTime IS NOT NULL ")
        + QStringLiteral(" AND NOT EXISTS (SELECT * FROM Events WHERE Events.idRace = StartingLists.idRace ")
        + QStringLiteral(" AND Events.BibNumber = StartingLists.BibNumber ")
        + QStringLiteral(" AND Events.Run = StartingLists.Run AND Events.LogicalChannel = ") + s_channel
        + QStringLiteral(" AND (Events.Flag & ") + s_mask + QStringLiteral(") = 0)) OR")
        + QStringLiteral(" (StartingLists.StartTime IS NULL") + QStringLiteral(" AND StartingLists.Gap IS NOT NULL")
        + QStringLiteral(" AND StartingLists.Reference IS NOT NULL")
        + QStringLiteral(" AND EXISTS (SELECT * FROM Events WHERE Events.idRace = StartingLists.idRace")
        + QStringLiteral(" AND Events.BibNumber = StartingLists.Reference")
        + QStringLiteral(" AND Events.Run = StartingLists.Run AND Events.LogicalChannel = ") + s_channel
        + QStringLiteral(" AND (Events.Flag & ") + s_mask + QStringLiteral(") == 0)")
        + QStringLiteral(" AND NOT EXISTS (SELECT * FROM Events WHERE Events.idRace = StartingLists.idRace")
        + QStringLiteral(" AND Events.BibNumber = StartingLists.BibNumber")
        + QStringLiteral(" AND Events.Run = StartingLists.Run AND Events.LogicalChannel = ") + s_channel
        + QStringLiteral(" AND (Events.Flag & ") + s_mask + QStringLiteral(") == 0))") + QStringLiteral(")")
        + QStringLiteral(" ORDER BY StartingLists.StartTime, Aux, StartingLists.BibNumber");
}

} // namespace

std::shared_ptr<StartingLists> StartingListsDal::toPersistent(StartingListPtr entity)
{
    if (!entity)
        return {};
    auto row = std::make_shared<StartingLists>(entity->getIdStartingList());
    row->setBibNumber(entity->getBibNumber());
    row->setRun(entity->getRun());
    row->setHeat(entity->getHeat());
    row->setLane(entity->getLane());
    row->setRowIndex(entity->getRowIndex());
    row->setNotes(entity->getNotes());
    row->setStartTime(entity->getStartTime());
    row->setGap(entity->getGap());
    row->setAux(entity->getAux());
    row->setReference(entity->getReference());
    Convert::toRows<StartingListRelaysDal>(entity->getStartingListRelays(), row->list_of_StartingListRelays(),
                                           &StartingListRelay::getIdStartingListRelay);
    row->setidRace(Convert::toKeyRow<Races>(entity->getIdRace(), &Race::getIdRace));
    row->setidAthlete(Convert::toKeyRow<Athletes>(entity->getIdAthlete(), &Athlete::getIdAthlete));
    return row;
}

StartingListsDal::StartingListPtr StartingListsDal::toEntity(std::shared_ptr<StartingLists> row)
{
    if (!row)
        return {};
    auto entity = StartingListPtr::create();
    entity->setIdStartingList(row->getidStartingList());
    entity->setBibNumber(row->getBibNumber_());
    entity->setRun(row->getRun_());
    entity->setHeat(row->getHeat_());
    entity->setLane(row->getLane_());
    entity->setRowIndex(row->getRowIndex_());
    entity->setNotes(row->getNotes_());
    entity->setStartTime(row->getStartTime_());
    entity->setGap(row->getGap_());
    entity->setAux(row->getAux_());
    entity->setReference(row->getReference_());
    Convert::toEntities<StartingListRelaysDal>(row->list_of_StartingListRelays(), entity->getStartingListRelaysRef());
    entity->setIdRace(Convert::toEntity<RacesDal>(row->getidRace()));
    entity->setIdAthlete(Convert::toEntity<AthletesDal>(row->getidAthlete()));
    return entity;
}

void StartingListsDal::applyDefaultOrder(qx::QxSqlQuery &query)
{
    query.orderAsc(QStringLiteral("StartingLists.Run"), QStringLiteral("StartingLists.Heat"),
                   QStringLiteral("StartingLists.Lane"), QStringLiteral("StartingLists.RowIndex"));
}

StartingListsDal::StartingListList StartingListsDal::listFilter(const QVariant &idRace,
                                                                const boost::optional<int> &run,
                                                                const boost::optional<int> &heat, bool notStartedOnly)
{
    qx::QxSqlQuery query = raceQuery(QStringLiteral("StartingLists"), idRace);
    if (run)
        query.and_(QStringLiteral("StartingLists.Run")).isEqualTo(*run);
    if (heat)
        query.and_(QStringLiteral("StartingLists.Heat")).isEqualTo(*heat);
    if (notStartedOnly) {
        query.freeText(QStringLiteral(" AND NOT EXISTS (SELECT * FROM Events WHERE Events.idRace = StartingLists.idRace "
                                      "AND Events.BibNumber = StartingLists.BibNumber AND Events.Run = "
                                      "StartingLists.Run AND Events.LogicalChannel = ")
                       + s_channel + QStringLiteral(" AND (Events.Flag & ") + s_mask + QStringLiteral(") == 0)"));
    }
    applyDefaultOrder(query);
    return fetch(query, true);
}

void StartingListsDal::copyFromRace(const QVariant &sourceRace, const QVariant &targetRace)
{
    qx::QxSqlQuery query = raceQuery(QStringLiteral("StartingLists"), sourceRace);
    applyDefaultOrder(query);
    copyToRace<Races>(query, targetRace, &StartingLists::setidStartingList);
}

StartingListsDal::StartingListPtr StartingListsDal::getNextAutoStart(const QVariant &idRace)
{
    return guarded([&] {
        qx::QxSqlQuery query(nextAutoStartStatement());
        query.bind(QStringLiteral(":idRace"), idRace);
        qx::dao::throwable::call_query(query);
        if (query.getSqlResultRowCount() == 0)
            return StartingListPtr();
        // Only what the start needs is taken from the first row.
        auto next = StartingListPtr::create();
        next->setBibNumber(qlonglong(query.getSqlResultAt(0, 3).toInt()));
        next->setRun(qlonglong(query.getSqlResultAt(0, 4).toInt()));
        QDateTime startTime;
        qx::trait::QxValue<QDateTime>::fromVariant(query.getSqlResultAt(0, 9), startTime);
        if (startTime.isValid())
            next->setStartTime(startTime);
        const QVariant aux = query.getSqlResultAt(0, 11);
        if (!aux.isNull() && aux.isValid())
            next->setAux(aux.toLongLong());
        return next;
    });
}

int StartingListsDal::runAggregate(const QString &sql, const QVariant &idRace, int run)
{
    return guarded([&] {
        qx::QxSqlQuery query(sql);
        query.bind(QStringLiteral(":idRace"), idRace);
        query.bind(QStringLiteral(":Run"), run);
        qx::dao::throwable::call_query(query);
        return query.getSqlResultRowCount() == 0 ? 0 : query.getSqlResultAt(0, 0).toInt();
    });
}

int StartingListsDal::getMaxRowIndexByRun(const QVariant &idRace, int run)
{
    return runAggregate(QStringLiteral("SELECT MAX(RowIndex) FROM StartingLists WHERE idRace=:idRace AND Run=:Run"),
                        idRace, run);
}

int StartingListsDal::count(const QVariant &idRace, int run)
{
    return runAggregate(QStringLiteral("SELECT COUNT(RowIndex) FROM StartingLists WHERE idRace=:idRace AND Run=:Run"),
                        idRace, run);
}

StartingListsDal::StartingListPtr StartingListsDal::getElementByAthlete(const QVariant &idRace,
                                                                        const QVariant &idAthlete, int run,
                                                                        const boost::optional<int> &heat)
{
    return fetch(elementQuery(idRace, QStringLiteral("StartingLists.idAthlete"), idAthlete, run, heat), true).value(0);
}

StartingListsDal::StartingListPtr StartingListsDal::getElement(const QVariant &idRace, int bibNumber, int run,
                                                               const boost::optional<int> &heat)
{
    return fetch(elementQuery(idRace, QStringLiteral("StartingLists.BibNumber"), bibNumber, run, heat), true).value(0);
}

void StartingListsDal::deleteByRun(const QVariant &idRace, int run)
{
    guarded([&] {
        qx::QxSqlQuery query = raceQuery(QStringLiteral("StartingLists"), idRace);
        query.and_(QStringLiteral("StartingLists.Run")).isEqualTo(run);
        qx::dao::throwable::delete_by_query<StartingLists>(query);
    });
}

void StartingListsDal::deleteByRace(const QVariant &idRace)
{
    guarded([&] { qx::dao::throwable::delete_by_query<StartingLists>(raceQuery(QStringLiteral("StartingLists"), idRace)); });
}

void StartingListsDal::removeEmptyValues()
{
    guarded([&] {
        qx::QxSqlQuery query;
        query.where(QStringLiteral("StartingLists.BibNumber")).isNull();
        qx::dao::throwable::delete_by_query<StartingLists>(query);
    });
}

StartingListsDal::StartingListList StartingListsDal::getAllBibNumberFromReferenceGundersen(const QVariant &idRace,
                                                                                           int reference, int run)
{
    qx::QxSqlQuery query = raceQuery(QStringLiteral("StartingLists"), idRace);
    query.and_(QStringLiteral("StartingLists.Run")).isEqualTo(run);
    query.and_(QStringLiteral("StartingLists.Reference")).isEqualTo(reference);
    applyDefaultOrder(query);
    return fetch(query, false);
}

} // namespace Vq::Kov3::Dal_QxORM
