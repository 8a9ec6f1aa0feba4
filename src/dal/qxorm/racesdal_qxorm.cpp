#include "racesdal_qxorm.h"

#include "configuration.h"
#include "configurations.h"
#include "configurationsdal_qxorm.h"
#include "conversions.h"

namespace Vq::Kov3::Dal_QxORM {

using Entities::Race;

std::shared_ptr<Races> RacesDal::toPersistent(QSharedPointer<Race> entity)
{
    if (!entity)
        return {};
    Convert::CycleGuard guard(entity.data());
    auto row = std::make_shared<Races>(entity->getIdRace());
    if (guard.isRepeat())
        return row;
    row->setCategory(entity->getCategory());
    row->setRaceName(entity->getRaceName());
    row->setSex(entity->getSex());
    row->setRaceDate(entity->getRaceDate());
    row->setPlace(entity->getPlace());
    row->setSessionId(entity->getSessionId());
    row->setOperator(entity->getOperator());
    row->setidConfiguration(Convert::toRow<ConfigurationsDal>(entity->getIdConfiguration()));
    return row;
}

QSharedPointer<Race> RacesDal::toEntity(std::shared_ptr<Races> row)
{
    if (!row)
        return {};
    auto entity = QSharedPointer<Race>::create();
    entity->setIdRace(row->getidRace());
    entity->setCategory(row->getCategory_());
    entity->setRaceName(row->getRaceName());
    entity->setSex(row->getSex_());
    entity->setRaceDate(row->getRaceDate_());
    entity->setPlace(row->getPlace_());
    entity->setSessionId(row->getSessionId_());
    entity->setOperator(row->getOperator_());
    entity->setIdConfiguration(Convert::toEntity<ConfigurationsDal>(row->getidConfiguration()));
    return entity;
}

void RacesDal::applyDefaultOrder(qx::QxSqlQuery &query)
{
    query.orderAsc(QStringLiteral("Races.RaceDate"));
}

} // namespace Vq::Kov3::Dal_QxORM
