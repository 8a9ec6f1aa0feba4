#include "rundefinitionsdal_qxorm.h"

#include "dalqueries.h"
#include "conversions.h"
#include "race.h"
#include "races.h"
#include "racesdal_qxorm.h"

namespace Vq::Kov3::Dal_QxORM {

using Entities::Race;
using Entities::RunDefinition;

std::shared_ptr<RunDefinitions> RunDefinitionsDal::toPersistent(QSharedPointer<RunDefinition> entity)
{
    if (!entity)
        return {};
    auto row = std::make_shared<RunDefinitions>(entity->getIdRunDefinition());
    row->setRun(entity->getRun());
    row->setHeat(entity->getHeat());
    row->setRaceLength(entity->getRaceLength());
    row->setEventName(entity->getEventName());
    row->setSex(entity->getSex());
    row->setStyle(entity->getStyle());
    row->setCategory(entity->getCategory());
    row->setIsRelay(entity->getIsRelay());
    row->setLane1(entity->getLane1());
    row->setLane2(entity->getLane2());
    row->setLane3(entity->getLane3());
    row->setLane4(entity->getLane4());
    row->setLane5(entity->getLane5());
    row->setLane6(entity->getLane6());
    row->setLane7(entity->getLane7());
    row->setLane8(entity->getLane8());
    row->setLane9(entity->getLane9());
    row->setLane10(entity->getLane10());
    row->setStartTime(entity->getStartTime());
    row->setNote(entity->getNote());
    row->setExtra(entity->getExtra());
    row->setidRace(Convert::toKeyRow<Races>(entity->getIdRace(), &Race::getIdRace));
    return row;
}

QSharedPointer<RunDefinition> RunDefinitionsDal::toEntity(std::shared_ptr<RunDefinitions> row)
{
    if (!row)
        return {};
    auto entity = QSharedPointer<RunDefinition>::create();
    entity->setIdRunDefinition(row->getidRunDefinition());
    entity->setRun(row->getRun());
    entity->setHeat(row->getHeat_());
    entity->setRaceLength(row->getRaceLength_());
    entity->setEventName(row->getEventName_());
    entity->setSex(row->getSex_());
    entity->setStyle(row->getStyle_());
    entity->setCategory(row->getCategory_());
    entity->setIsRelay(row->getIsRelay_());
    entity->setLane1(row->getLane1_());
    entity->setLane2(row->getLane2_());
    entity->setLane3(row->getLane3_());
    entity->setLane4(row->getLane4_());
    entity->setLane5(row->getLane5_());
    entity->setLane6(row->getLane6_());
    entity->setLane7(row->getLane7_());
    entity->setLane8(row->getLane8_());
    entity->setLane9(row->getLane9_());
    entity->setLane10(row->getLane10_());
    entity->setStartTime(row->getStartTime_());
    entity->setNote(row->getNote_());
    entity->setExtra(row->getExtra_());
    entity->setIdRace(Convert::toEntity<RacesDal>(row->getidRace()));
    return entity;
}

void RunDefinitionsDal::applyDefaultOrder(qx::QxSqlQuery &query)
{
    query.orderAsc(QStringLiteral("RunDefinitions.Run"), QStringLiteral("RunDefinitions.Heat"));
}

// With several heats the lowest one answers (a NULL heat before any number).
QSharedPointer<RunDefinition> RunDefinitionsDal::getSingleByRun(const QVariant &idRace, int run, bool withRelations)
{
    qx::QxSqlQuery query = raceQuery(QStringLiteral("RunDefinitions"), idRace);
    query.and_(QStringLiteral("RunDefinitions.Run")).isEqualTo(run);
    applyDefaultOrder(query);
    query.limit(1, 0);
    return fetch(query, withRelations).value(0);
}

QSharedPointer<RunDefinition> RunDefinitionsDal::findRunDefinition(const QVariant &idRunDefinition,
                                                                   bool withRelations)
{
    qx::QxSqlQuery query;
    query.where(QStringLiteral("RunDefinitions.idRunDefinition")).isEqualTo(idRunDefinition);
    applyDefaultOrder(query);
    query.limit(1, 0);
    return fetch(query, withRelations).value(0);
}

QList<QSharedPointer<RunDefinition>> RunDefinitionsDal::listFilter(const QVariant &idRace)
{
    qx::QxSqlQuery query = raceQuery(QStringLiteral("RunDefinitions"), idRace);
    applyDefaultOrder(query);
    return fetch(query, true);
}

void RunDefinitionsDal::copyFromRace(const QVariant &sourceRace, const QVariant &targetRace)
{
    qx::QxSqlQuery query = raceQuery(QStringLiteral("RunDefinitions"), sourceRace);
    applyDefaultOrder(query);
    copyToRace<Races>(query, targetRace, &RunDefinitions::setidRunDefinition);
}

} // namespace Vq::Kov3::Dal_QxORM
