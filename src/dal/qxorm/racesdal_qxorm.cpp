#include "racesdal_qxorm.h"

#include "configuration.h"
#include "configurations.h"
#include "athlete.h"
#include "athletes.h"
#include "athletesdal_qxorm.h"
#include "configurationsdal_qxorm.h"
#include "conversions.h"
#include "displayboard.h"
#include "displayboards.h"
#include "displayboardsdal_qxorm.h"
#include "dualtimeritem.h"
#include "dualtimeritems.h"
#include "dualtimeritemsdal_qxorm.h"
#include "event.h"
#include "events.h"
#include "eventsdal_qxorm.h"
#include "group.h"
#include "groups.h"
#include "groupsdal_qxorm.h"
#include "nextto.h"
#include "nexttos.h"
#include "nexttosdal_qxorm.h"
#include "point.h"
#include "points.h"
#include "pointsdal_qxorm.h"
#include "rundefinition.h"
#include "rundefinitions.h"
#include "rundefinitionsdal_qxorm.h"
#include "setting.h"
#include "settings.h"
#include "settingsdal_qxorm.h"
#include "startinglist.h"
#include "startinglists.h"
#include "startinglistsdal_qxorm.h"

namespace Vq::Kov3::Dal_QxORM {

using namespace Entities;

std::shared_ptr<Races> RacesDal::toPersistent(QSharedPointer<Race> entity)
{
    if (!entity)
        return {};
    auto row = std::make_shared<Races>(entity->getIdRace());
    row->setCategory(entity->getCategory());
    row->setRaceName(entity->getRaceName());
    row->setSex(entity->getSex());
    row->setRaceDate(entity->getRaceDate());
    row->setPlace(entity->getPlace());
    row->setSessionId(entity->getSessionId());
    row->setOperator(entity->getOperator());
    row->setidConfiguration(
        Convert::toKeyRow<Configurations>(entity->getIdConfiguration(), &Configuration::getIdConfiguration));
    Convert::toRows<AthletesDal>(entity->getAthletes(), row->list_of_Athletes(), &Athlete::getIdAthlete);
    Convert::toRows<PointsDal>(entity->getPoints(), row->list_of_Points(), &Point::getIdPoint);
    Convert::toRows<GroupsDal>(entity->getGroups(), row->list_of_Groups(), &Group::getIdGroup);
    Convert::toRows<SettingsDal>(entity->getSettings(), row->list_of_Settings(), &Setting::getIdSetting);
    Convert::toRows<NextTosDal>(entity->getNextTos(), row->list_of_NextTos(), &NextTo::getIdNextTo);
    Convert::toRows<RunDefinitionsDal>(entity->getRunDefinitions(), row->list_of_RunDefinitions(),
                                       &RunDefinition::getIdRunDefinition);
    Convert::toRows<DisplayboardsDal>(entity->getDisplayboards(), row->list_of_Displayboards(),
                                      &Displayboard::getIdDisplayboard);
    Convert::toRows<DualTimerItemsDal>(entity->getDualTimerItems(), row->list_of_DualTimerItems(),
                                       &DualTimerItem::getIdDualTimerItem);
    Convert::toRows<StartingListsDal>(entity->getStartingLists(), row->list_of_StartingLists(),
                                      &StartingList::getIdStartingList);
    Convert::toRows<EventsDal>(entity->getEvents(), row->list_of_Events(), &Event::getIdEvent);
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
    Convert::toEntities<AthletesDal>(row->list_of_Athletes(), entity->getAthletesRef());
    Convert::toEntities<PointsDal>(row->list_of_Points(), entity->getPointsRef());
    Convert::toEntities<GroupsDal>(row->list_of_Groups(), entity->getGroupsRef());
    Convert::toEntities<SettingsDal>(row->list_of_Settings(), entity->getSettingsRef());
    Convert::toEntities<NextTosDal>(row->list_of_NextTos(), entity->getNextTosRef());
    Convert::toEntities<RunDefinitionsDal>(row->list_of_RunDefinitions(), entity->getRunDefinitionsRef());
    Convert::toEntities<DisplayboardsDal>(row->list_of_Displayboards(), entity->getDisplayboardsRef());
    Convert::toEntities<DualTimerItemsDal>(row->list_of_DualTimerItems(), entity->getDualTimerItemsRef());
    Convert::toEntities<StartingListsDal>(row->list_of_StartingLists(), entity->getStartingListsRef());
    Convert::toEntities<EventsDal>(row->list_of_Events(), entity->getEventsRef());
    return entity;
}

void RacesDal::applyDefaultOrder(qx::QxSqlQuery &query)
{
    query.orderAsc(QStringLiteral("Races.RaceDate"));
}

} // namespace Vq::Kov3::Dal_QxORM
