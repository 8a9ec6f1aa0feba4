#pragma once

#include "basedal_qxorm.h"
#include "rundefinitions.h"
#include "rundefinitionsdal.h"

namespace Vq::Kov3::Dal_QxORM {

// The run definitions over the mapping layer; Extra (the run's settings as
// JSON) travels as text, never parsed here.
class RunDefinitionsDal
    : public BaseDal<Entities::RunDefinition, QList<QSharedPointer<Entities::RunDefinition>>, QVariant, RunDefinitions>
    , public Dal::RunDefinitionsDal
{
public:
    std::shared_ptr<RunDefinitions> toPersistent(QSharedPointer<Entities::RunDefinition> entity) override;
    QSharedPointer<Entities::RunDefinition> toEntity(std::shared_ptr<RunDefinitions> row) override;

    QSharedPointer<Entities::RunDefinition> getSingleByRun(const QVariant &idRace, int run,
                                                           bool withRelations) override;
    QSharedPointer<Entities::RunDefinition> findRunDefinition(const QVariant &idRunDefinition,
                                                              bool withRelations) override;
    QList<QSharedPointer<Entities::RunDefinition>> listFilter(const QVariant &idRace) override;
    void copyFromRace(const QVariant &sourceRace, const QVariant &targetRace) override;

protected:
    void applyDefaultOrder(qx::QxSqlQuery &query) override;
};

} // namespace Vq::Kov3::Dal_QxORM
