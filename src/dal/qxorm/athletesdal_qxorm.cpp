#include "athletesdal_qxorm.h"

#include "dalqueries.h"
#include "conversions.h"
#include "race.h"
#include "races.h"
#include "racesdal_qxorm.h"
#include "startinglist.h"
#include "startinglistrelay.h"
#include "startinglistrelays.h"
#include "startinglistrelaysdal_qxorm.h"
#include "startinglists.h"
#include "startinglistsdal_qxorm.h"

namespace Vq::Kov3::Dal_QxORM {

using Entities::Athlete;
using Entities::Race;
using Entities::StartingList;
using Entities::StartingListRelay;

std::shared_ptr<Athletes> AthletesDal::toPersistent(QSharedPointer<Athlete> entity)
{
    if (!entity)
        return {};
    auto row = std::make_shared<Athletes>(entity->getIdAthlete());
    row->setBibNumber(entity->getBibNumber());
    row->setSurname(entity->getSurname());
    row->setName(entity->getName());
    row->setAuxiliaryName(entity->getAuxiliaryName());
    row->setNation(entity->getNation());
    row->setSex(entity->getSex());
    row->setBirthDate(entity->getBirthDate());
    row->setCategory(entity->getCategory());
    row->setGroupName(entity->getGroupName());
    row->setClub(entity->getClub());
    row->setCode(entity->getCode());
    row->setNotes(entity->getNotes());
    Convert::toRows<StartingListRelaysDal>(entity->getStartingListRelays(), row->list_of_StartingListRelays(),
                                           &StartingListRelay::getIdStartingListRelay);
    row->setidRace(Convert::toKeyRow<Races>(entity->getIdRace(), &Race::getIdRace));
    Convert::toRows<StartingListsDal>(entity->getStartingLists(), row->list_of_StartingLists(),
                                      &StartingList::getIdStartingList);
    return row;
}

QSharedPointer<Athlete> AthletesDal::toEntity(std::shared_ptr<Athletes> row)
{
    if (!row)
        return {};
    auto entity = QSharedPointer<Athlete>::create();
    entity->setIdAthlete(row->getidAthlete());
    entity->setBibNumber(row->getBibNumber_());
    entity->setSurname(row->getSurname_());
    entity->setName(row->getName_());
    entity->setAuxiliaryName(row->getAuxiliaryName_());
    entity->setNation(row->getNation_());
    entity->setSex(row->getSex_());
    entity->setBirthDate(row->getBirthDate_());
    entity->setCategory(row->getCategory_());
    entity->setGroupName(row->getGroupName_());
    entity->setClub(row->getClub_());
    entity->setCode(row->getCode_());
    entity->setNotes(row->getNotes_());
    Convert::toEntities<StartingListRelaysDal>(row->list_of_StartingListRelays(), entity->getStartingListRelaysRef());
    entity->setIdRace(Convert::toEntity<RacesDal>(row->getidRace()));
    Convert::toEntities<StartingListsDal>(row->list_of_StartingLists(), entity->getStartingListsRef());
    return entity;
}

void AthletesDal::applyDefaultOrder(qx::QxSqlQuery &query)
{
    query.orderAsc(QStringLiteral("Athletes.BibNumber"), QStringLiteral("Athletes.Surname"),
                   QStringLiteral("Athletes.Name"));
}

// A bib given twice in the race names no one: the caller gets no athlete.
QSharedPointer<Athlete> AthletesDal::getSingleByBib(const QVariant &idRace, int bibNumber, bool withRelations)
{
    qx::QxSqlQuery query = raceQuery(QStringLiteral("Athletes"), idRace);
    query.and_(QStringLiteral("Athletes.BibNumber")).isEqualTo(bibNumber);
    applyDefaultOrder(query);
    const auto athletes = fetch(query, withRelations);
    return athletes.size() == 1 ? athletes.first() : QSharedPointer<Athlete>();
}

QList<QSharedPointer<Athlete>> AthletesDal::listFilter(const QVariant &idRace)
{
    qx::QxSqlQuery query = raceQuery(QStringLiteral("Athletes"), idRace);
    applyDefaultOrder(query);
    return fetch(query, true);
}

void AthletesDal::copyFromRace(const QVariant &sourceRace, const QVariant &targetRace)
{
    qx::QxSqlQuery query = raceQuery(QStringLiteral("Athletes"), sourceRace);
    applyDefaultOrder(query);
    copyToRace<Races>(query, targetRace, &Athletes::setidAthlete);
}

void AthletesDal::removeEmptyValues()
{
    guarded([&] {
        qx::QxSqlQuery query;
        query.where(QStringLiteral("Athletes.BibNumber")).isNull();
        query.or_(QStringLiteral("Athletes.BibNumber")).isEqualTo(0);
        qx::dao::throwable::delete_by_query<Athletes>(query);
    });
}

bool AthletesDal::isEmpty(const QVariant &idRace)
{
    return guarded([&] {
        long n = 0;
        qx::dao::throwable::count<Athletes>(n, raceQuery(QStringLiteral("Athletes"), idRace));
        return n == 0;
    });
}

} // namespace Vq::Kov3::Dal_QxORM
