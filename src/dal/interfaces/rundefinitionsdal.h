#pragma once

#include "basedal.h"
#include "rundefinition.h"

#include <QVariant>

namespace Vq::Kov3::Dal {

// The run definitions of a race, one per run and heat.
class RunDefinitionsDal
    : public virtual BaseDal<Entities::RunDefinition, QList<QSharedPointer<Entities::RunDefinition>>, QVariant>
{
public:
    ~RunDefinitionsDal() override = default;

    // The run's definition of the lowest heat, or null.
    virtual QSharedPointer<Entities::RunDefinition> getSingleByRun(const QVariant &idRace, int run,
                                                                   bool withRelations) = 0;
    // The definition with this key in any race, or null.
    virtual QSharedPointer<Entities::RunDefinition> findRunDefinition(const QVariant &idRunDefinition,
                                                                      bool withRelations) = 0;
    virtual QList<QSharedPointer<Entities::RunDefinition>> listFilter(const QVariant &idRace) = 0;
    virtual void copyFromRace(const QVariant &sourceRace, const QVariant &targetRace) = 0;
};

} // namespace Vq::Kov3::Dal
