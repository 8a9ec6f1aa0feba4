#include "eventsdal_qxorm.h"

#include "conversions.h"
#include "eventcolumnconversions.h"
#include "eventflags.h"
#include "kov3enum.h"
#include "nextto.h"
#include "nexttos.h"
#include "nexttosdal_qxorm.h"
#include "race.h"
#include "races.h"
#include "racesdal_qxorm.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace Vq::Kov3::Dal_QxORM {

using Entities::Event;
using Entities::NextTo;
using Entities::Race;
using UI::Kov3Enum;
namespace Flags = Dal::EventFlags;

namespace {

constexpr qint64 s_maxLap = Kov3Enum::QMAX_LAP_NUMBER;
constexpr qint64 s_stop = Kov3Enum::QSTOP;
// Events left out of a count of valid events.
constexpr qint64 s_invalidMask =
    Flags::ANN_FLAG | Flags::SKIP_FLAG | Flags::FORERUNNER_FLAG | Flags::USED_FORERUNNER_FLAG;
// A start (or passage) with any of these bits does not put a competitor on course.
constexpr qint64 s_flagMaskStart = Flags::ANN_FLAG | Flags::NP_FLAG | Flags::SKIP_FLAG | Flags::USED_FORERUNNER_FLAG;
// A stop (or later passage) with any of these bits does not end the running state.
constexpr qint64 s_flagMaskStop = Flags::ANN_FLAG | Flags::SKIP_FLAG | Flags::USED_FORERUNNER_FLAG;

// Conditions shared by findEvents and findFirstEvent.
qx::QxSqlQuery criteriaQuery(const Dal::EventCriteria &criteria, bool withAux)
{
    qx::QxSqlQuery query;
    query.where(QStringLiteral("Events.idRace")).isEqualTo(criteria.idRace);
    if (criteria.BibNumber)
        query.and_(QStringLiteral("Events.BibNumber")).isEqualTo(*criteria.BibNumber);
    else
        query.and_(QStringLiteral("Events.BibNumber")).isNotEqualTo(0);
    if (criteria.LogicalChannel)
        query.and_(QStringLiteral("Events.LogicalChannel")).isEqualTo(*criteria.LogicalChannel);
    if (criteria.PhysicalChannel)
        query.and_(QStringLiteral("Events.PhysicalChannel")).isEqualTo(*criteria.PhysicalChannel);
    if (criteria.Run)
        query.and_(QStringLiteral("Events.Run")).isEqualTo(*criteria.Run);
    if (withAux && criteria.Aux)
        query.and_(QStringLiteral("Events.Aux")).isEqualTo(qint64(*criteria.Aux));
    if (withAux && criteria.Aux2)
        query.and_(QStringLiteral("Events.Aux2")).isEqualTo(qint64(*criteria.Aux2));
    // The masked flag is compared: in SQLite '&' binds tighter than '==' and '<>'.
    auto mask = [&query](const boost::optional<qint64> &bits, const QString &comparison) {
        if (!bits)
            return;
        query.and_(QStringLiteral("Events.Flag")).isCustomOperator(QStringLiteral("&"), qint64(*bits));
        query.freeText(comparison);
    };
    mask(criteria.nandBits, QStringLiteral("== 0"));
    mask(criteria.andBits, criteria.andBits ? QStringLiteral("== %1").arg(*criteria.andBits) : QString());
    mask(criteria.orBits, QStringLiteral("<> 0"));
    mask(criteria.notAllBits, criteria.notAllBits ? QStringLiteral("<> %1").arg(*criteria.notAllBits) : QString());
    return query;
}

// One direction for every column; the caller's columns are checked against
// the table by the mapping layer before the statement runs.
void orderBy(qx::QxSqlQuery &query, const QStringList &columns, bool ascending)
{
    const QStringList order = columns.isEmpty() ? QStringList{QStringLiteral("Events.RowIndex")} : columns;
    if (ascending)
        query.orderAsc(order);
    else
        query.orderDesc(order);
}

// The flag pieces every aggregate carries.
const QString s_exclusionPiece = QStringLiteral("(Flag & :nandbit) = 0 AND ");
const QString s_requirementPiece = QStringLiteral("(:andbit == 0 OR ((Flag & :andbit) = :andbit)) AND ");

} // namespace

std::shared_ptr<Events> EventsDal::toPersistent(QSharedPointer<Event> entity)
{
    if (!entity)
        return {};
    auto row = std::make_shared<Events>();
    row->setidEvent(entity->getIdEvent());
    Convert::eventColumnsToRow(*entity, *row);
    Convert::toRows<NextTosDal>(entity->getNextTos(), row->list_of_NextTos(), &NextTo::getIdNextTo);
    row->setidRace(Convert::toKeyRow<Races>(entity->getIdRace(), &Race::getIdRace));
    return row;
}

QSharedPointer<Event> EventsDal::toEntity(std::shared_ptr<Events> row)
{
    if (!row)
        return {};
    auto entity = QSharedPointer<Event>::create();
    entity->setIdEvent(row->getidEvent());
    Convert::eventColumnsToEntity(*row, *entity);
    Convert::toEntities<NextTosDal>(row->list_of_NextTos(), entity->getNextTosRef());
    if (row->getidRace())
        entity->setIdRace(Convert::toEntity<RacesDal>(row->getidRace()));
    return entity;
}

void EventsDal::applyDefaultOrder(qx::QxSqlQuery &query)
{
    query.orderAsc(QStringLiteral("Events.RowIndex"));
}

EventsDal::Buffer EventsDal::fetchRows(const qx::QxSqlQuery &query, bool withRelations)
{
    Buffer rows;
    if (withRelations)
        qx::dao::throwable::fetch_by_query_with_relation(QStringLiteral("*"), query, rows);
    else
        qx::dao::throwable::fetch_by_query(query, rows);
    return rows;
}

EventsDal::EventList EventsDal::listFilter(const QVariant &idRace, const boost::optional<int> &rowsCount,
                                           const boost::optional<int> &startRow)
{
    qx::QxSqlQuery query;
    query.where(QStringLiteral("Events.idRace")).isEqualTo(idRace);
    applyDefaultOrder(query);
    if (rowsCount)
        query.limit(*rowsCount, startRow.value(), false);
    return fetch(query, false);
}

int EventsDal::count(const QVariant &idRace, bool onlyValid, boost::optional<int> run)
{
    return guarded([&] {
        QString sql = QStringLiteral("SELECT COUNT(RowIndex) FROM Events WHERE idRace=:idRace");
        if (onlyValid)
            sql += QStringLiteral(" AND Flag & %1 = 0").arg(s_invalidMask);
        if (run)
            sql += QStringLiteral(" AND Run=:Run");
        qx::QxSqlQuery query(sql, QVariantList());
        query.bind(QStringLiteral(":idRace"), idRace);
        if (run)
            query.bind(QStringLiteral(":Run"), *run);
        qx::dao::throwable::call_query(query);
        return query.getSqlResultRowCount() > 0 ? query.getSqlResultAt(0, 0).toInt() : 0;
    });
}

void EventsDal::copyFromRace(const QVariant &sourceRace, const QVariant &targetRace)
{
    qx::QxSqlQuery query;
    query.where(QStringLiteral("Events.idRace")).isEqualTo(sourceRace);
    applyDefaultOrder(query);
    copyToRace<Races>(query, targetRace, &Events::setidEvent);
}

EventsDal::EventList EventsDal::findEvents(const Dal::EventCriteria &criteria, const QStringList &orderColumns,
                                           bool ascending, boost::optional<int> limit)
{
    qx::QxSqlQuery query = criteriaQuery(criteria, false);
    // Start, laps and stop only: never the auxiliary, manual and other special channels.
    query.and_OpenParenthesis(QStringLiteral("Events.LogicalChannel")).isLessThanOrEqualTo(s_maxLap);
    query.or_(QStringLiteral("Events.LogicalChannel")).isEqualTo(s_stop);
    query.closeParenthesis();
    orderBy(query, orderColumns, ascending);
    if (limit)
        query.limit(*limit, 0, false);
    return fetch(query, false);
}

QSharedPointer<Event> EventsDal::findFirstEvent(const Dal::EventCriteria &criteria, const QStringList &orderColumns,
                                                bool ascending)
{
    qx::QxSqlQuery query = criteriaQuery(criteria, true);
    orderBy(query, orderColumns, ascending);
    query.limit(1, 0, false);
    return guarded([&] {
        const Buffer rows = fetchRows(query, false);
        return rows.empty() ? QSharedPointer<Event>() : toEntity(rows.getByIndex(0));
    });
}

QSharedPointer<Event> EventsDal::findEvent(const QVariant &idEvent, bool withRelations)
{
    qx::QxSqlQuery query;
    query.where(QStringLiteral("Events.idEvent")).isEqualTo(idEvent);
    applyDefaultOrder(query);
    return guarded([&] {
        const Buffer rows = fetchRows(query, withRelations);
        return rows.count() == 1 ? toEntity(rows.getByIndex(0)) : QSharedPointer<Event>();
    });
}

QSharedPointer<Event> EventsDal::getSingleByRowIndex(int rowIndex, bool withRelations)
{
    qx::QxSqlQuery query;
    query.where(QStringLiteral("Events.RowIndex")).isEqualTo(rowIndex);
    applyDefaultOrder(query);
    const Buffer rows = guarded([&] { return fetchRows(query, withRelations); });
    if (rows.count() != 1)
        throw Exception(QStringLiteral("Entity not found"), nullptr, QSharedPointer<Event>());
    return toEntity(rows.getByIndex(0));
}

void EventsDal::deleteByRace(const QVariant &idRace)
{
    guarded([&] {
        qx::QxSqlQuery query;
        query.where(QStringLiteral("Events.idRace")).isEqualTo(idRace);
        qx::dao::throwable::delete_by_query<Events>(query);
    });
}

bool EventsDal::isRunning(const QVariant &idRace, int bibNumber, int run, const boost::optional<int> &eventChannel,
                          bool groupMode, bool forerunnerMode, bool groupsPerRun)
{
    QString sql = QStringLiteral("SELECT 1 FROM Events ev ");
    if (!groupMode) {
        sql += QStringLiteral("LEFT OUTER JOIN Events ev2 ON ev.BibNumber = ev2.BibNumber AND ev.idRace = "
                              "ev2.idRace AND ev.Run = ev2.Run AND ev2.LogicalChannel = :logicalChannelStop ");
        sql += QStringLiteral(" AND (ev2.Flag & :flagMaskStop) == 0 ");
        sql += forerunnerMode ? QStringLiteral(" AND (ev2.Flag & :forerunnerMask) == :forerunnerMask ")
                              : QStringLiteral(" AND (ev2.Flag & :forerunnerMask) == 0 ");
        sql += QStringLiteral(" WHERE ev.idRace = :idRace AND ev.Run = :run AND ev.BibNumber = :bibNumber");
        sql += QStringLiteral(" AND ev.LogicalChannel = :logicalChannelStart AND (ev.Flag & :flagMaskStart) == 0 "
                              "AND ev2.BibNumber IS NULL ");
        sql += forerunnerMode ? QStringLiteral(" AND (ev.Flag & :forerunnerMask) == :forerunnerMask ")
                              : QStringLiteral(" AND (ev.Flag & :forerunnerMask) == 0 ");
    } else {
        sql += QStringLiteral(" JOIN Groups gr ON gr.idRace = :idRace AND (gr.GroupIndex + 1) = ev.BibNumber ");
        if (groupsPerRun)
            sql += QStringLiteral(" AND gr.Run = ev.Run ");
        sql += QStringLiteral(" JOIN vwGroupBibs vgb ON vgb.idGroup = gr.idGroup ");
        sql += QStringLiteral(" LEFT OUTER JOIN Events ev2 ON vgb.BibNumber = ev2.BibNumber AND ev.idRace = "
                              "ev2.idRace AND ev.Run = ev2.Run AND ev2.LogicalChannel = :logicalChannelStop ");
        sql += QStringLiteral(" AND (ev2.Flag & :flagMaskStop) == 0 ");
        // Asked from a start event, the bib is the group number; otherwise a member's bib.
        sql += eventChannel && *eventChannel == 0
            ? QStringLiteral(" WHERE ev.idRace = :idRace AND ev.Run = :run AND ev.BibNumber = :bibNumber")
            : QStringLiteral(" WHERE ev.idRace = :idRace AND ev.Run = :run AND vgb.BibNumber = :bibNumber");
        sql += QStringLiteral(" AND ev.LogicalChannel = :logicalChannelStart AND (ev.Flag & :flagMaskStart) == 0 ");
        sql += QStringLiteral(" AND ev2.BibNumber IS NULL ");
    }
    sql += QStringLiteral(" LIMIT 1");

    qx::QxSqlQuery query(sql, QVariantList());
    query.bind(QStringLiteral(":idRace"), idRace);
    query.bind(QStringLiteral(":bibNumber"), bibNumber);
    query.bind(QStringLiteral(":run"), run);
    query.bind(QStringLiteral(":logicalChannelStart"), qint64(Kov3Enum::QSTART));
    query.bind(QStringLiteral(":logicalChannelStop"), s_stop);
    query.bind(QStringLiteral(":flagMaskStart"), s_flagMaskStart);
    query.bind(QStringLiteral(":flagMaskStop"), s_flagMaskStop);
    if (!groupMode)
        query.bind(QStringLiteral(":forerunnerMask"), Flags::FORERUNNER_FLAG);
    return guarded([&] {
        qx::dao::throwable::call_query(query);
        return query.getSqlResultRowCount() > 0;
    });
}

EventsDal::EventList EventsDal::listRunningEvents(const QVariant &idRace, bool groupMode, bool listMembers,
                                                  bool groupsPerRun, bool forerunnerMode,
                                                  const boost::optional<int> &run,
                                                  const boost::optional<int> &channel,
                                                  const boost::optional<int> &step)
{
    const bool individual = !groupMode || (channel && *channel > 1);
    const bool byRun = run && *run != 0;
    // With a channel, a later passage ends the wait for it as well as the stop.
    const QString channelPiece = channel
        ? QStringLiteral(" (ev2.LogicalChannel = :logicalChannelStop OR ev2.LogicalChannel >= :logicalChannel) ")
        : QStringLiteral(" ev2.LogicalChannel = :logicalChannelStop ");

    QString sql;
    if (individual) {
        sql += QStringLiteral("SELECT ev.idEvent AS evIdEvent, ev.BibNumber AS evBibNumber, ev.Run AS evRun, "
                              "ev.idRace AS evIdRace, ev.RowIndex AS evRowIndex, ev.Flag AS evFlag, ev.Ticks AS "
                              "evTicks ");
        sql += QStringLiteral("FROM Events ev ");
        sql += QStringLiteral("LEFT OUTER JOIN Events ev2 ON ev.BibNumber = ev2.BibNumber AND ev.idRace = "
                              "ev2.idRace AND ev.Run = ev2.Run AND ");
        sql += channelPiece;
        sql += QStringLiteral(" AND (ev2.Flag & :flagMaskStop) == 0 ");
        sql += forerunnerMode ? QStringLiteral(" AND (ev2.Flag & :forerunnerMask) == :forerunnerMask ")
                              : QStringLiteral(" AND (ev2.Flag & :forerunnerMask) == 0 ");
        sql += QStringLiteral("WHERE ev.idRace = :idRace AND ");
        if (byRun)
            sql += QStringLiteral("ev.Run = :run AND ");
        sql += QStringLiteral("ev.LogicalChannel = :logicalChannelStart AND (ev.Flag & :flagMaskStart) == 0 AND "
                              "ev2.BibNumber IS NULL ");
        sql += forerunnerMode ? QStringLiteral(" AND (ev.Flag & :forerunnerMask) == :forerunnerMask ")
                              : QStringLiteral(" AND (ev.Flag & :forerunnerMask) == 0 ");
    } else {
        // The group texts name the start's race, run and flag by their result
        // names (evidRace, evRun, evFlag), which SQLite resolves in ON and WHERE.
        sql += listMembers
            ? QStringLiteral("SELECT ev.idEvent AS evIdEvent, vgb.BibNumber AS evBibNumber, ev.Run AS evRun, "
                             "ev.idRace AS evIdRace, ev.RowIndex AS evRowIndex, ev.Flag AS evFlag, ev.Ticks AS "
                             "evTicks FROM Events ev ")
            : QStringLiteral("SELECT DISTINCT ev.idEvent AS evIdEvent, (gr.GroupIndex + 1) AS evBibNumber, ev.Run "
                             "AS evRun, ev.idRace AS evIdRace, ev.RowIndex AS evRowIndex, ev.Flag AS evFlag, "
                             "ev.Ticks AS evTicks FROM Events ev ");
        sql += QStringLiteral("JOIN Groups gr ON gr.idRace = evidRace AND (gr.GroupIndex + 1) = ev.BibNumber ");
        if (groupsPerRun)
            sql += QStringLiteral(" AND gr.Run = ev.Run ");
        sql += QStringLiteral("JOIN vwGroupBibs vgb ON vgb.idGroup = gr.idGroup ");
        sql += QStringLiteral("LEFT OUTER JOIN Events ev2 ON vgb.BibNumber = ev2.BibNumber AND ev.idRace = "
                              "ev2.idRace AND ev.Run = ev2.Run AND ");
        sql += channelPiece;
        sql += QStringLiteral(" AND (ev2.Flag & :flagMaskStop) == 0 ");
        sql += QStringLiteral("WHERE evidRace = :idRace AND ");
        if (byRun)
            sql += QStringLiteral("evRun = :run AND ");
        sql += QStringLiteral("ev.LogicalChannel = :logicalChannelStart AND (evFlag & :flagMaskStart) == 0 ");
        sql += QStringLiteral("AND ev2.BibNumber IS NULL ");
    }
    sql += QStringLiteral("ORDER BY evTicks ");

    qx::QxSqlQuery query(sql, QVariantList());
    query.bind(QStringLiteral(":idRace"), idRace);
    if (byRun)
        query.bind(QStringLiteral(":run"), *run);
    QVariant startChannel = qint64(Kov3Enum::QSTART);
    if (channel && step && *channel > *step)
        startChannel = *channel - *step;
    else if (channel && !step && *channel >= 2)
        startChannel = *channel - 1;
    query.bind(QStringLiteral(":logicalChannelStart"), startChannel);
    query.bind(QStringLiteral(":logicalChannelStop"), s_stop);
    if (channel)
        query.bind(QStringLiteral(":logicalChannel"), *channel);
    query.bind(QStringLiteral(":flagMaskStart"), s_flagMaskStart);
    query.bind(QStringLiteral(":flagMaskStop"), s_flagMaskStop);
    if (individual)
        query.bind(QStringLiteral(":forerunnerMask"), Flags::FORERUNNER_FLAG);

    return guarded([&] {
        qx::dao::throwable::call_query(query);
        EventList events;
        events.reserve(query.getSqlResultRowCount());
        for (int i = 0; i < query.getSqlResultRowCount(); ++i) {
            auto event = QSharedPointer<Event>::create();
            event->setIdEvent(query.getSqlResultAt(i, QStringLiteral("evIdEvent")));
            event->setBibNumber(query.getSqlResultAt(i, QStringLiteral("evBibNumber")).toLongLong());
            event->setRun(query.getSqlResultAt(i, QStringLiteral("evRun")).toLongLong());
            event->setRowIndex(query.getSqlResultAt(i, QStringLiteral("evRowIndex")).toLongLong());
            event->setFlag(query.getSqlResultAt(i, QStringLiteral("evFlag")).toLongLong());
            event->setTicks(query.getSqlResultAt(i, QStringLiteral("evTicks")).toLongLong());
            events.append(event);
        }
        return events;
    });
}

boost::optional<QVariant> EventsDal::aggregate(qx::QxSqlQuery &query)
{
    return guarded([&]() -> boost::optional<QVariant> {
        qx::dao::throwable::call_query(query);
        if (query.getSqlResultRowCount() <= 0)
            return boost::none;
        return query.getSqlResultAt(0, 0);
    });
}

namespace {

// The pieces of an aggregate in their order: head, run, bib, before, the two
// flag pieces, after, the race and the tail. A run or bib of 0 means all.
qx::QxSqlQuery aggregateQuery(const QString &head, int run, int bibNumber, const QString &before,
                              const QString &after, const QString &tail, const QVariant &idRace, qint64 nandBits,
                              qint64 andBits)
{
    QString sql = head;
    if (run != 0)
        sql += QStringLiteral("Run = :run AND ");
    if (bibNumber != 0)
        sql += QStringLiteral("BibNumber = :bibNumber AND ");
    sql += before + s_exclusionPiece + s_requirementPiece + after + QStringLiteral("idRace = :idRace") + tail;
    qx::QxSqlQuery query(sql, QVariantList());
    if (run != 0)
        query.bind(QStringLiteral(":run"), run);
    if (bibNumber != 0)
        query.bind(QStringLiteral(":bibNumber"), bibNumber);
    query.bind(QStringLiteral(":idRace"), idRace);
    query.bind(QStringLiteral(":nandbit"), nandBits);
    query.bind(QStringLiteral(":andbit"), andBits);
    return query;
}

// A "maximum plus one": no row, a NULL maximum and 0 all give 1.
int nextNumber(const boost::optional<QVariant> &value)
{
    const int n = value ? value->toInt() : 0;
    return n == 0 ? 1 : n;
}

const QString s_maxAuxPlusOne = QStringLiteral("SELECT MAX(Aux) + 1 FROM Events WHERE ");

} // namespace

int EventsDal::getChallengeNumber(const QVariant &idRace, int run, qint64 nandBits, qint64 andBits)
{
    auto query = aggregateQuery(s_maxAuxPlusOne, run, 0, {}, {}, {}, idRace, nandBits, andBits);
    return nextNumber(aggregate(query));
}

int EventsDal::getMaxAuxValue(const QVariant &idRace, int run, int bibNumber, qint64 nandBits, qint64 andBits)
{
    auto query = aggregateQuery(s_maxAuxPlusOne, run, bibNumber, {}, {}, {}, idRace, nandBits, andBits);
    return nextNumber(aggregate(query));
}

boost::optional<int> EventsDal::getMaxLogicalChannel(const QVariant &idRace, int run, int bibNumber,
                                                     qint64 nandBits, qint64 andBits)
{
    auto query = aggregateQuery(QStringLiteral("SELECT MAX(LogicalChannel) FROM Events WHERE "), run, bibNumber, {},
                                QStringLiteral("(LogicalChannel <= %1) AND ").arg(s_maxLap), {}, idRace, nandBits,
                                andBits);
    const boost::optional<QVariant> value = aggregate(query);
    if (!value)
        return boost::none;
    return value->toInt();
}

int EventsDal::getMaxBibNumberStarted(const QVariant &idRace, int run, qint64 nandBits, qint64 andBits)
{
    auto query = aggregateQuery(QStringLiteral("SELECT MAX(BibNumber) + 1 FROM Events WHERE "), run, 0,
                                QStringLiteral("LogicalChannel = 0 AND "), {}, {}, idRace, nandBits, andBits);
    return nextNumber(aggregate(query));
}

int EventsDal::getNumberOfPassages(const QVariant &idRace, int run, int logicalChannel, qint64 nandBits,
                                   qint64 andBits)
{
    const QString channelPiece = logicalChannel == Kov3Enum::QNO_LOGICAL_CHANNEL
        ? QString()
        : QStringLiteral("LogicalChannel = %1 AND ").arg(logicalChannel);
    auto query = aggregateQuery(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT BibNumber, Run FROM Events "
                                               "WHERE "),
                                run, 0, channelPiece, QStringLiteral("BibNumber <> 0 AND "), QStringLiteral(")"),
                                idRace, nandBits, andBits);
    const boost::optional<QVariant> value = aggregate(query);
    return value ? value->toInt() : 0;
}

bool EventsDal::existsEvent(const Dal::EventCriteria &criteria)
{
    // The conditions of findFirstEvent, counted on the index instead of one
    // whole row read and converted.
    const qx::QxSqlQuery query = criteriaQuery(criteria, true);
    return guarded([&] {
        long n = 0;
        qx::dao::throwable::count<Events>(n, query);
        return n > 0;
    });
}

QList<Dal::EventsDal::EventKey> EventsDal::listKeys()
{
    // Four plain columns read forward only: a whole race file in one pass,
    // without building an entity per row.
    QSqlQuery query(qx::QxSqlDatabase::getDatabase());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT idEvent, BibNumber, Run, LogicalChannel FROM Events")))
        throw Exception(query.lastError().text(), nullptr, {});
    QList<EventKey> keys;
    while (query.next()) {
        EventKey key;
        key.idEvent = query.value(0).toString();
        key.bibNumber = query.value(1).toLongLong();
        key.run = query.value(2).toLongLong();
        key.logicalChannel = query.value(3).toLongLong();
        keys.append(key);
    }
    return keys;
}

} // namespace Vq::Kov3::Dal_QxORM
