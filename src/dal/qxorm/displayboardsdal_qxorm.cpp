#include "displayboardsdal_qxorm.h"

#include "dalqueries.h"
#include "conversions.h"
#include "race.h"
#include "races.h"
#include "racesdal_qxorm.h"

namespace Vq::Kov3::Dal_QxORM {

using Entities::Displayboard;
using Entities::Race;

std::shared_ptr<Displayboards> DisplayboardsDal::toPersistent(QSharedPointer<Displayboard> entity)
{
    if (!entity)
        return {};
    auto row = std::make_shared<Displayboards>(entity->getIdDisplayboard());
    row->setRowIndex(entity->getRowIndex());
    row->setDisplayboardIndex(entity->getDisplayboardIndex());
    row->setIPAddress(entity->getIPAddress());
    row->setData(entity->getData());
    row->setidRace(Convert::toKeyRow<Races>(entity->getIdRace(), &Race::getIdRace));
    return row;
}

QSharedPointer<Displayboard> DisplayboardsDal::toEntity(std::shared_ptr<Displayboards> row)
{
    if (!row)
        return {};
    auto entity = QSharedPointer<Displayboard>::create();
    entity->setIdDisplayboard(row->getidDisplayboard());
    entity->setRowIndex(row->getRowIndex());
    entity->setDisplayboardIndex(row->getDisplayboardIndex());
    entity->setIPAddress(row->getIPAddress_());
    entity->setData(row->getData_());
    entity->setIdRace(Convert::toEntity<RacesDal>(row->getidRace()));
    return entity;
}

void DisplayboardsDal::applyDefaultOrder(qx::QxSqlQuery &query)
{
    query.orderAsc(QStringLiteral("Displayboards.RowIndex"));
}

QList<QSharedPointer<Displayboard>> DisplayboardsDal::listFilter(const QVariant &idRace)
{
    qx::QxSqlQuery query = raceQuery(QStringLiteral("Displayboards"), idRace);
    applyDefaultOrder(query);
    return fetch(query, true);
}

void DisplayboardsDal::copyFromRace(const QVariant &sourceRace, const QVariant &targetRace)
{
    qx::QxSqlQuery query = raceQuery(QStringLiteral("Displayboards"), sourceRace);
    applyDefaultOrder(query);
    copyToRace<Races>(query, targetRace, &Displayboards::setidDisplayboard);
}

} // namespace Vq::Kov3::Dal_QxORM
