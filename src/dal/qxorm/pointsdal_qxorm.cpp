#include "pointsdal_qxorm.h"

#include "conversions.h"
#include "ownquery.h"
#include "race.h"
#include "races.h"
#include "racesdal_qxorm.h"

namespace Vq::Kov3::Dal_QxORM {

using Entities::Point;
using Entities::Race;

std::shared_ptr<Points> PointsDal::toPersistent(PointPtr entity)
{
    if (!entity)
        return {};
    auto row = std::make_shared<Points>(entity->getIdPoint());
    row->setRowIndex(entity->getRowIndex());
    row->setBibNumber(entity->getBibNumber());
    row->setRun(entity->getRun());
    row->setLogicCh(entity->getLogicCh());
    row->setJudge(entity->getJudge());
    row->setFlag(entity->getFlag());
    row->setValue(entity->getValue());
    row->setExtra(entity->getExtra());
    row->setidRace(Convert::toKeyRow<Races>(entity->getIdRace(), &Race::getIdRace));
    return row;
}

PointsDal::PointPtr PointsDal::toEntity(std::shared_ptr<Points> row)
{
    if (!row)
        return {};
    auto entity = PointPtr::create();
    entity->setIdPoint(row->getidPoint());
    entity->setRowIndex(row->getRowIndex());
    entity->setBibNumber(row->getBibNumber_());
    entity->setRun(row->getRun_());
    entity->setLogicCh(row->getLogicCh_());
    entity->setJudge(row->getJudge_());
    entity->setFlag(row->getFlag_());
    entity->setValue(row->getValue_());
    entity->setExtra(row->getExtra_());
    if (row->getidRace())
        entity->setIdRace(RacesDal().toEntity(row->getidRace()));
    return entity;
}

void PointsDal::applyDefaultOrder(qx::QxSqlQuery &query)
{
    query.orderAsc(QStringLiteral("Points.RowIndex"));
}

PointsDal::PointList PointsDal::listFilter(const QVariant &idRace)
{
    return OwnQuery::guarded<Point>([&] {
        qx::QxSqlQuery query;
        query.where(QStringLiteral("Points.idRace")).isEqualTo(idRace);
        applyDefaultOrder(query);
        return OwnQuery::fetchList<Points>(query, true, [this](const auto &row) { return toEntity(row); });
    });
}

void PointsDal::copyFromRace(const QVariant &from, const QVariant &to)
{
    OwnQuery::guarded<Point>([&] {
        qx::QxSqlQuery query;
        query.where(QStringLiteral("Points.idRace")).isEqualTo(from);
        applyDefaultOrder(query);
        OwnQuery::copyToRace<Points>(query, to, [](Points &row, const QVariant &id) { row.setidPoint(id); });
    });
}

} // namespace Vq::Kov3::Dal_QxORM
