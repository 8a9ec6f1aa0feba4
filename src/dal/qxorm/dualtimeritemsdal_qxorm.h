#pragma once

#include "basedal_qxorm.h"
#include "dualtimeritems.h"
#include "dualtimeritemsdal.h"

namespace Vq::Kov3::Dal_QxORM {

// The dual-timer queue items over the mapping layer; no default order.
class DualTimerItemsDal
    : public BaseDal<Entities::DualTimerItem, QList<QSharedPointer<Entities::DualTimerItem>>, QVariant, DualTimerItems>
    , public Dal::DualTimerItemsDal
{
public:
    std::shared_ptr<DualTimerItems> toPersistent(QSharedPointer<Entities::DualTimerItem> entity) override;
    QSharedPointer<Entities::DualTimerItem> toEntity(std::shared_ptr<DualTimerItems> row) override;

    QList<QSharedPointer<Entities::DualTimerItem>> listFilter(const QVariant &idRace, int queueIndex) override;
    int getMaxRowIndex(const QVariant &idRace) override;
};

} // namespace Vq::Kov3::Dal_QxORM
