#pragma once

#include "baseentity.h"
#include "entityshape.h"

namespace Vq::Kov3::Entities {

class Race;

// A row of DualTimerItems: one item of the dual-timer program's four item lists.
class DualTimerItem : public BaseEntity
{
    Q_OBJECT
    Q_MOC_INCLUDE("race.h")
    VQ_KEY(QVariant, idDualTimerItem, IdDualTimerItem)
    VQ_COLUMN(qlonglong, QueueIndex, QueueIndex)
    VQ_COLUMN(qlonglong, RowIndex, RowIndex)
    VQ_COLUMN(qlonglong, ItemIndex, ItemIndex)
    VQ_COLUMN(qlonglong, StartTimerValue, StartTimerValue)
    VQ_COLUMN(qlonglong, TimerValue, TimerValue)
    VQ_COLUMN(bool, IsArrived, IsArrived)
    VQ_RELATION(Race, idRace, IdRace)

public:
    explicit DualTimerItem(QObject *parent = nullptr);
    explicit DualTimerItem(const QVariant &idDualTimerItem, QObject *parent = nullptr);
    ~DualTimerItem() override;
};

} // namespace Vq::Kov3::Entities
