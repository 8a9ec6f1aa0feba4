#include "configurationsdal_qxorm.h"

#include "conversions.h"
#include "program.h"
#include "programs.h"
#include "programsdal_qxorm.h"
#include "race.h"
#include "races.h"
#include "racesdal_qxorm.h"

namespace Vq::Kov3::Dal_QxORM {

using Entities::Configuration;
using Entities::Program;
using Entities::Race;

std::shared_ptr<Configurations> ConfigurationsDal::toPersistent(QSharedPointer<Configuration> entity)
{
    if (!entity)
        return {};
    auto row = std::make_shared<Configurations>(entity->getIdConfiguration());
    row->setRowIndex(entity->getRowIndex());
    row->setConfigurationName(entity->getConfigurationName());
    row->setVersionType(entity->getVersionType());
    row->setidProgram(Convert::toKeyRow<Programs>(entity->getIdProgram(), &Program::getIdProgram));
    Convert::toRows<RacesDal>(entity->getRaces(), row->list_of_Races(), &Race::getIdRace);
    return row;
}

QSharedPointer<Configuration> ConfigurationsDal::toEntity(std::shared_ptr<Configurations> row)
{
    if (!row)
        return {};
    auto entity = QSharedPointer<Configuration>::create();
    entity->setIdConfiguration(row->getidConfiguration());
    entity->setRowIndex(row->getRowIndex());
    entity->setConfigurationName(row->getConfigurationName());
    entity->setVersionType(row->getVersionType());
    if (auto program = Convert::toEntity<ProgramsDal>(row->getidProgram()))
        entity->setIdProgram(program);
    Convert::toEntities<RacesDal>(row->list_of_Races(), entity->getRacesRef());
    return entity;
}

QList<QSharedPointer<Configuration>> ConfigurationsDal::listByProgram(const QString &idProgram, int versionType)
{
    qx::QxSqlQuery query;
    query.where(QStringLiteral("Configurations.idProgram")).isEqualTo(QVariant(idProgram));
    query.and_(QStringLiteral("Configurations.VersionType")).isEqualTo(QVariant(versionType));
    applyDefaultOrder(query);
    return fetch(query, false);
}

void ConfigurationsDal::applyDefaultOrder(qx::QxSqlQuery &query)
{
    query.orderAsc(QStringLiteral("Configurations.RowIndex"));
}

} // namespace Vq::Kov3::Dal_QxORM
