#pragma once

#include "basedal.h"
#include "race.h"

namespace Vq::Kov3::Dal {

// The races of a race database. The race's own queries come with the races
// DAO of the remaining tables.
class RacesDal : public virtual BaseDal<Entities::Race, QList<QSharedPointer<Entities::Race>>, QVariant>
{
public:
    ~RacesDal() override = default;
};

} // namespace Vq::Kov3::Dal
