#pragma once

#include "basedal.h"
#include "race.h"

namespace Vq::Kov3::Dal {

// The races of a race database: only the generic operations.
class RacesDal : public virtual BaseDal<Entities::Race, QList<QSharedPointer<Entities::Race>>, QVariant>
{
public:
    ~RacesDal() override = default;
};

} // namespace Vq::Kov3::Dal
