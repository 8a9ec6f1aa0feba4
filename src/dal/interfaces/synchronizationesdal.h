#pragma once

#include "basedal.h"
#include "synchronizatione.h"

namespace Vq::Kov3::Dal {

// The synchronisations of the time base; the database numbers them.
class SynchronizationesDal
    : public virtual BaseDal<Entities::Synchronizatione, QList<QSharedPointer<Entities::Synchronizatione>>, qint64>
{
public:
    ~SynchronizationesDal() override = default;
};

} // namespace Vq::Kov3::Dal
