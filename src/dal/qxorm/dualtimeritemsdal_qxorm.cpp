#include "dualtimeritemsdal_qxorm.h"

#include "conversions.h"
#include "race.h"
#include "races.h"
#include "racesdal_qxorm.h"

namespace Vq::Kov3::Dal_QxORM {

using Entities::DualTimerItem;
using Entities::Race;

std::shared_ptr<DualTimerItems> DualTimerItemsDal::toPersistent(QSharedPointer<DualTimerItem> entity)
{
    if (!entity)
        return {};
    auto row = std::make_shared<DualTimerItems>(entity->getIdDualTimerItem());
    row->setQueueIndex(entity->getQueueIndex());
    row->setRowIndex(entity->getRowIndex());
    row->setItemIndex(entity->getItemIndex());
    row->setStartTimerValue(entity->getStartTimerValue());
    row->setTimerValue(entity->getTimerValue());
    row->setIsArrived(entity->getIsArrived());
    row->setidRace(Convert::toKeyRow<Races>(entity->getIdRace(), &Race::getIdRace));
    return row;
}

QSharedPointer<DualTimerItem> DualTimerItemsDal::toEntity(std::shared_ptr<DualTimerItems> row)
{
    if (!row)
        return {};
    auto entity = QSharedPointer<DualTimerItem>::create();
    entity->setIdDualTimerItem(row->getidDualTimerItem());
    entity->setQueueIndex(row->getQueueIndex());
    entity->setRowIndex(row->getRowIndex());
    entity->setItemIndex(row->getItemIndex());
    entity->setStartTimerValue(row->getStartTimerValue());
    entity->setTimerValue(row->getTimerValue());
    entity->setIsArrived(row->getIsArrived());
    entity->setIdRace(Convert::toEntity<RacesDal>(row->getidRace()));
    return entity;
}

QList<QSharedPointer<DualTimerItem>> DualTimerItemsDal::listFilter(const QVariant &idRace, int queueIndex)
{
    qx::QxSqlQuery query;
    query.where(QStringLiteral("DualTimerItems.idRace")).isEqualTo(idRace);
    query.and_(QStringLiteral("DualTimerItems.QueueIndex")).isEqualTo(queueIndex);
    return fetch(query, true);
}

// Over all four queues: a new item of any queue gets the next row index.
int DualTimerItemsDal::getMaxRowIndex(const QVariant &idRace)
{
    return guarded([&] {
        qx::QxSqlQuery query(QStringLiteral("SELECT MAX(RowIndex) FROM DualTimerItems WHERE idRace=:idRace"));
        query.bind(QStringLiteral(":idRace"), idRace);
        qx::dao::throwable::call_query(query);
        return query.getSqlResultRowCount() == 0 ? 0 : query.getSqlResultAt(0, 0).toInt();
    });
}

} // namespace Vq::Kov3::Dal_QxORM
