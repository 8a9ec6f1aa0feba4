#pragma once

// Race rows for the DAO tests, written through the DAOs themselves.

#include "configuration.h"
#include "race.h"
#include "racesdal_qxorm.h"

#include <QUuid>

namespace daofixture {

inline QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

inline QSharedPointer<Vq::Kov3::Entities::Race> raceRef(const QVariant &id)
{
    return QSharedPointer<Vq::Kov3::Entities::Race>::create(id);
}

// Stores a race of configuration "ST_ST" and returns its id.
inline QVariant addRace(const QString &name = QStringLiteral("Race"))
{
    auto race = raceRef(newId());
    race->setRaceName(name);
    race->setIdConfiguration(QSharedPointer<Vq::Kov3::Entities::Configuration>::create(QStringLiteral("ST_ST")));
    Vq::Kov3::Dal_QxORM::RacesDal().add(race);
    return race->getIdRace();
}

} // namespace daofixture
