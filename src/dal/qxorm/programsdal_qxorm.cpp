#include "programsdal_qxorm.h"

#include "configuration.h"
#include "configurations.h"
#include "configurationsdal_qxorm.h"
#include "conversions.h"

namespace Vq::Kov3::Dal_QxORM {

using Entities::Configuration;
using Entities::Program;

std::shared_ptr<Programs> ProgramsDal::toPersistent(QSharedPointer<Program> entity)
{
    if (!entity)
        return {};
    auto row = std::make_shared<Programs>(entity->getIdProgram());
    row->setRowIndex(entity->getRowIndex());
    row->setProgramName(entity->getProgramName());
    Convert::toRows<ConfigurationsDal>(entity->getConfigurations(), row->list_of_Configurations(),
                                       &Configuration::getIdConfiguration);
    return row;
}

QSharedPointer<Program> ProgramsDal::toEntity(std::shared_ptr<Programs> row)
{
    if (!row)
        return {};
    auto entity = QSharedPointer<Program>::create();
    entity->setIdProgram(row->getidProgram());
    entity->setRowIndex(row->getRowIndex_());
    entity->setProgramName(row->getProgramName());
    Convert::toEntities<ConfigurationsDal>(row->list_of_Configurations(), entity->getConfigurationsRef());
    return entity;
}

void ProgramsDal::applyDefaultOrder(qx::QxSqlQuery &query)
{
    query.orderAsc(QStringLiteral("Programs.RowIndex"));
}

} // namespace Vq::Kov3::Dal_QxORM
