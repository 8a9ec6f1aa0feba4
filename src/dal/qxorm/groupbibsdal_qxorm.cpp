#include "groupbibsdal_qxorm.h"

#include "conversions.h"
#include "group.h"
#include "groups.h"
#include "groupsdal_qxorm.h"
#include "ownquery.h"

namespace Vq::Kov3::Dal_QxORM {

using Entities::Group;
using Entities::GroupBib;

std::shared_ptr<GroupBibs> GroupBibsDal::toPersistent(GroupBibPtr entity)
{
    if (!entity)
        return {};
    auto row = std::make_shared<GroupBibs>(entity->getIdGroupBib());
    row->setBibFrom(entity->getBibFrom());
    row->setBibTo(entity->getBibTo());
    row->setidGroup(Convert::toKeyRow<Groups>(entity->getIdGroup(), &Group::getIdGroup));
    return row;
}

GroupBibsDal::GroupBibPtr GroupBibsDal::toEntity(std::shared_ptr<GroupBibs> row)
{
    if (!row)
        return {};
    auto entity = GroupBibPtr::create();
    entity->setIdGroupBib(row->getidGroupBib());
    entity->setBibFrom(row->getBibFrom());
    entity->setBibTo(row->getBibTo());
    if (row->getidGroup())
        entity->setIdGroup(GroupsDal().toEntity(row->getidGroup()));
    return entity;
}

void GroupBibsDal::applyDefaultOrder(qx::QxSqlQuery &query)
{
    query.orderAsc(QStringLiteral("GroupBibs.BibFrom"), QStringLiteral("GroupBibs.BibTo"));
}

// The race is the race of the range's group, in the joined Groups table.
GroupBibsDal::GroupBibList GroupBibsDal::listFilter(const QVariant &idRace)
{
    return OwnQuery::guarded<GroupBib>([&] {
        qx::QxSqlQuery query;
        query.where(QStringLiteral("Groups.idRace")).isEqualTo(idRace);
        applyDefaultOrder(query);
        return OwnQuery::fetchList<GroupBibs>(query, true, [this](const auto &row) { return toEntity(row); });
    });
}

void GroupBibsDal::removeEmptyValues()
{
    OwnQuery::guarded<GroupBib>([] {
        DbSession session;
        qx::QxSqlQuery drop(QStringLiteral("DELETE FROM GroupBibs WHERE BibFrom = -1"));
        session.callQuery(drop);
        qx::QxSqlQuery close(QStringLiteral("UPDATE GroupBibs SET BibTo = BibFrom WHERE BibTo = -1"));
        session.callQuery(close);
        session.commit();
    });
}

} // namespace Vq::Kov3::Dal_QxORM
