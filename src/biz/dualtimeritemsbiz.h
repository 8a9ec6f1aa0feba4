#pragma once

#include "basebiz.h"
#include "dualtimeritem.h"
#include "dualtimeritemsdal.h"

namespace Vq::Kov3::Biz {

// The dual-timer queues of the open race.
class DualTimerItemsBiz : public BaseBiz<Entities::DualTimerItem, QList<QSharedPointer<Entities::DualTimerItem>>,
                                         QVariant, Dal::DualTimerItemsDal>
{
public:
    DualTimerItemsBiz();

    // The race's items of one queue.
    QList<QSharedPointer<Entities::DualTimerItem>> listFilter(const QVariant &idRace, int queueIndex);
    int getMaxRowIndex(const QVariant &idRace);
};

} // namespace Vq::Kov3::Biz
