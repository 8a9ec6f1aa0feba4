#include "startinglistrelaysdal_qxorm.h"

#include "athletes.h"
#include "athletesdal_qxorm.h"
#include "conversions.h"
#include "startinglists.h"
#include "startinglistsdal_qxorm.h"

namespace Vq::Kov3::Dal_QxORM {

using Entities::StartingListRelay;

std::shared_ptr<StartingListRelays> StartingListRelaysDal::toPersistent(QSharedPointer<StartingListRelay> entity)
{
    if (!entity)
        return {};
    Convert::CycleGuard guard(entity.data());
    auto row = std::make_shared<StartingListRelays>(entity->getIdStartingListRelay());
    if (guard.isRepeat())
        return row;
    row->setidStartingList(Convert::toRow<StartingListsDal>(entity->getIdStartingList()));
    row->setidAthlete(Convert::toRow<AthletesDal>(entity->getIdAthlete()));
    return row;
}

QSharedPointer<StartingListRelay> StartingListRelaysDal::toEntity(std::shared_ptr<StartingListRelays> row)
{
    if (!row)
        return {};
    auto entity = QSharedPointer<StartingListRelay>::create();
    entity->setIdStartingListRelay(row->getidStartingListRelay());
    entity->setIdStartingList(Convert::toEntity<StartingListsDal>(row->getidStartingList()));
    entity->setIdAthlete(Convert::toEntity<AthletesDal>(row->getidAthlete()));
    return entity;
}

} // namespace Vq::Kov3::Dal_QxORM
