#include "groupsdal_qxorm.h"

#include "dalqueries.h"
#include "conversions.h"
#include "groupbibs.h"
#include "groupbibsdal_qxorm.h"
#include "ownquery.h"
#include "race.h"
#include "races.h"
#include "racesdal_qxorm.h"

namespace Vq::Kov3::Dal_QxORM {

using Entities::Group;
using Entities::Race;

namespace {

qx::QxSqlQuery runQuery(const QVariant &idRace, int run)
{
    qx::QxSqlQuery query;
    query.where(QStringLiteral("Groups.idRace")).isEqualTo(idRace);
    query.and_(QStringLiteral("Groups.Run")).isEqualTo(run);
    return query;
}

} // namespace

std::shared_ptr<Groups> GroupsDal::toPersistent(GroupPtr entity)
{
    if (!entity)
        return {};
    auto row = std::make_shared<Groups>(entity->getIdGroup());
    row->setRun(entity->getRun());
    row->setGroupIndex(entity->getGroupIndex());
    row->setGroupName(entity->getGroupName());
    row->setStartTime(entity->getStartTime());
    row->setIsStartGroup(entity->getIsStartGroup());
    row->setTotalLaps(entity->getTotalLaps());
    row->setHeader(entity->getHeader());
    row->setidRace(Convert::toKeyRow<Races>(entity->getIdRace(), &Race::getIdRace));
    const auto &bibs = entity->getGroupBibsRef();
    if (!bibs.isEmpty()) {
        GroupBibsDal bibsDal;
        row->list_of_GroupBibs().reserve(int(bibs.size()));
        for (const auto &bib : bibs)
            row->list_of_GroupBibs().insert(bib->getIdGroupBib(), bibsDal.toPersistent(bib));
    }
    return row;
}

GroupsDal::GroupPtr GroupsDal::toEntity(std::shared_ptr<Groups> row)
{
    if (!row)
        return {};
    auto entity = GroupPtr::create();
    entity->setIdGroup(row->getidGroup());
    entity->setRun(row->getRun());
    entity->setGroupIndex(row->getGroupIndex());
    entity->setGroupName(row->getGroupName_());
    entity->setStartTime(row->getStartTime_());
    entity->setIsStartGroup(row->getIsStartGroup_());
    entity->setTotalLaps(row->getTotalLaps_());
    entity->setHeader(row->getHeader_());
    if (row->getidRace())
        entity->setIdRace(RacesDal().toEntity(row->getidRace()));
    const auto &bibs = row->list_of_GroupBibs();
    if (!bibs.empty()) {
        GroupBibsDal bibsDal;
        auto &list = entity->getGroupBibsRef();
        list.reserve(bibs.size());
        for (const auto &entry : bibs)
            list.append(bibsDal.toEntity(entry.second));
    }
    return entity;
}

void GroupsDal::applyDefaultOrder(qx::QxSqlQuery &query)
{
    query.orderAsc(QStringLiteral("Groups.Run"), QStringLiteral("Groups.GroupIndex"));
}

GroupsDal::GroupList GroupsDal::listFilter(const QVariant &idRace, const boost::optional<int> &run)
{
    return OwnQuery::guarded<Group>([&] {
        qx::QxSqlQuery query = run ? runQuery(idRace, *run) : raceQuery(QStringLiteral("Groups"), idRace);
        applyDefaultOrder(query);
        return OwnQuery::fetchList<Groups>(query, true, [this](const auto &row) { return toEntity(row); });
    });
}

void GroupsDal::copyFromRace(const QVariant &from, const QVariant &to)
{
    OwnQuery::guarded<Group>([&] {
        qx::QxSqlQuery query = raceQuery(QStringLiteral("Groups"), from);
        applyDefaultOrder(query);
        OwnQuery::copyToRace<Groups>(query, to, [](Groups &row, const QVariant &id) { row.setidGroup(id); });
    });
}

// Copying a run onto itself would delete it before reading it: nothing to do.
void GroupsDal::copyFromRun(const QVariant &idRace, int fromRun, int toRun)
{
    if (fromRun == toRun)
        return;
    OwnQuery::guarded<Group>([&] {
        DbSession session;
        session += qx::dao::delete_by_query<Groups>(runQuery(idRace, toRun), session.database());
        qx::QxSqlQuery query = runQuery(idRace, fromRun);
        applyDefaultOrder(query);
        qx::QxCollection<QVariant, std::shared_ptr<Groups>> groups;
        session.fetchByQuery(query, groups);
        for (const auto &entry : groups) {
            std::shared_ptr<Groups> group = entry.second;
            const QVariant sourceId = group->getidGroup();
            group->setidGroup(OwnQuery::newId());
            group->setRun(toRun);
            session.insert(group);

            qx::QxSqlQuery bibsQuery;
            bibsQuery.where(QStringLiteral("GroupBibs.idGroup")).isEqualTo(sourceId);
            bibsQuery.orderAsc(QStringLiteral("GroupBibs.BibFrom"), QStringLiteral("GroupBibs.BibTo"));
            qx::QxCollection<QVariant, std::shared_ptr<GroupBibs>> bibs;
            session.fetchByQuery(bibsQuery, bibs);
            for (const auto &bibEntry : bibs) {
                std::shared_ptr<GroupBibs> bib = bibEntry.second;
                bib->setidGroupBib(OwnQuery::newId());
                bib->setidGroup(group);
                session.insert(bib);
            }
        }
        session.commit();
    });
}

void GroupsDal::deleteByRun(const QVariant &idRace, int run)
{
    OwnQuery::guarded<Group>([&] { qx::dao::throwable::delete_by_query<Groups>(runQuery(idRace, run)); });
}

void GroupsDal::deleteByRace(const QVariant &idRace)
{
    OwnQuery::guarded<Group>([&] { qx::dao::throwable::delete_by_query<Groups>(raceQuery(QStringLiteral("Groups"), idRace)); });
}

int GroupsDal::getMaxGroupIndexByRun(const QVariant &idRace, int run)
{
    return OwnQuery::guarded<Group>([&] {
        qx::QxSqlQuery query(QStringLiteral("SELECT MAX(GroupIndex) FROM Groups WHERE idRace=:idRace AND Run=:Run"));
        query.bind(QStringLiteral(":idRace"), idRace);
        query.bind(QStringLiteral(":Run"), run);
        qx::dao::throwable::call_query(query);
        const QVariant max = query.getSqlResultAt(0, 0);
        return query.getSqlResultRowCount() == 0 || max.isNull() ? -1 : max.toInt();
    });
}

// The second group steps aside to -1 first, so the unique index on race, run
// and group index never sees two groups on one index.
void GroupsDal::swapGroupIndex(int firstIndex, const QVariant &firstId, int secondIndex, const QVariant &secondId)
{
    OwnQuery::guarded<Group>([&] {
        DbSession session;
        const QList<QPair<int, QVariant>> steps{{-1, secondId}, {secondIndex, firstId}, {firstIndex, secondId}};
        for (const auto &step : steps) {
            qx::QxSqlQuery query(QStringLiteral("UPDATE Groups SET GroupIndex = :GroupIndex WHERE idGroup = :idGroup"));
            query.bind(QStringLiteral(":GroupIndex"), step.first);
            query.bind(QStringLiteral(":idGroup"), step.second);
            session.callQuery(query);
        }
        session.commit();
    });
}

bool GroupsDal::isEmpty(const QVariant &idRace)
{
    return OwnQuery::guarded<Group>([&] {
        long n = 0;
        qx::dao::throwable::count<Groups>(n, raceQuery(QStringLiteral("Groups"), idRace));
        return n == 0;
    });
}

// Numbers the groups of each run in their present order (index, then row
// id), so the operator's order survives. The unique index is checked row by
// row, so the new numbers go in through negative stand-ins that no stored
// index uses, then flip to their final values. The numbering is taken once,
// before any row changes.
void GroupsDal::resetGroupIndex(const QVariant &idRace)
{
    OwnQuery::guarded<Group>([&] {
        DbSession session;
        qx::QxSqlQuery number(QStringLiteral(
            "WITH ranked AS MATERIALIZED (SELECT rowid AS rid, ROW_NUMBER() OVER (PARTITION BY Run ORDER BY GroupIndex, rowid) - 1 "
            "AS new_index FROM Groups WHERE idRace = :idRace) "
            "UPDATE Groups SET GroupIndex = -1 - (SELECT new_index FROM ranked WHERE ranked.rid = Groups.rowid) "
            "WHERE idRace = :idRace"));
        number.bind(QStringLiteral(":idRace"), idRace);
        session.callQuery(number);
        qx::QxSqlQuery flip(QStringLiteral("UPDATE Groups SET GroupIndex = -1 - GroupIndex WHERE idRace = :idRace"));
        flip.bind(QStringLiteral(":idRace"), idRace);
        session.callQuery(flip);
        session.commit();
    });
}

} // namespace Vq::Kov3::Dal_QxORM
