#pragma once

#include "basebiz.h"
#include "rundefinition.h"
#include "rundefinitionsdal.h"

namespace Vq::Kov3::Biz {

// The run definitions of the open race.
class RunDefinitionsBiz : public BaseBiz<Entities::RunDefinition, QList<QSharedPointer<Entities::RunDefinition>>,
                                         QVariant, Dal::RunDefinitionsDal>
{
public:
    RunDefinitionsBiz();

    QSharedPointer<Entities::RunDefinition> findRunDefinition(const QVariant &idRunDefinition, bool withRelations);
    QSharedPointer<Entities::RunDefinition> getSingleByRun(const QVariant &idRace, int run, bool withRelations);
    QList<QSharedPointer<Entities::RunDefinition>> listFilter(const QVariant &idRace);
};

} // namespace Vq::Kov3::Biz
