#pragma once

#include "basedal.h"
#include "software.h"

#include <QVariant>

namespace Vq::Kov3::Dal {

// The software rows of a race database: schema version, firmware, signature.
class SoftwaresDal : public virtual BaseDal<Entities::Software, QList<QSharedPointer<Entities::Software>>, QVariant>
{
public:
    ~SoftwaresDal() override = default;
};

} // namespace Vq::Kov3::Dal
