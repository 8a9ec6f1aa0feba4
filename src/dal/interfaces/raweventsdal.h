#pragma once

#include "basedal.h"
#include "event.h"

namespace Vq::Kov3::Dal {

// The journal of impulses as received, in a database of its own.
class RawEventsDal : public virtual BaseDal<Entities::Event, QList<QSharedPointer<Entities::Event>>, QVariant>
{
public:
    ~RawEventsDal() override = default;

    // Deletes the rows of that race whose impulses were handled (confirmed bit set).
    virtual void clearConfirmed(const QVariant &idRace) = 0;
};

} // namespace Vq::Kov3::Dal
