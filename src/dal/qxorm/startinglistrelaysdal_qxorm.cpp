#include "startinglistrelaysdal_qxorm.h"

#include "athlete.h"
#include "athletes.h"
#include "athletesdal_qxorm.h"
#include "conversions.h"
#include "startinglist.h"
#include "startinglists.h"
#include "startinglistsdal_qxorm.h"

namespace Vq::Kov3::Dal_QxORM {

using Entities::Athlete;
using Entities::StartingList;
using Entities::StartingListRelay;

std::shared_ptr<StartingListRelays> StartingListRelaysDal::toPersistent(QSharedPointer<StartingListRelay> entity)
{
    if (!entity)
        return {};
    auto row = std::make_shared<StartingListRelays>(entity->getIdStartingListRelay());
    row->setidStartingList(
        Convert::toKeyRow<StartingLists>(entity->getIdStartingList(), &StartingList::getIdStartingList));
    row->setidAthlete(Convert::toKeyRow<Athletes>(entity->getIdAthlete(), &Athlete::getIdAthlete));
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
