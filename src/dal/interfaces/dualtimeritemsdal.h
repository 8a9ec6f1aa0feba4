#pragma once

#include "basedal.h"
#include "dualtimeritem.h"

#include <QVariant>

namespace Vq::Kov3::Dal {

// The items of the four dual-timer queues of a race.
class DualTimerItemsDal
    : public virtual BaseDal<Entities::DualTimerItem, QList<QSharedPointer<Entities::DualTimerItem>>, QVariant>
{
public:
    ~DualTimerItemsDal() override = default;

    virtual QList<QSharedPointer<Entities::DualTimerItem>> listFilter(const QVariant &idRace, int queueIndex) = 0;
    // Highest RowIndex over all queues of the race; 0 when there is no item.
    virtual int getMaxRowIndex(const QVariant &idRace) = 0;
};

} // namespace Vq::Kov3::Dal
