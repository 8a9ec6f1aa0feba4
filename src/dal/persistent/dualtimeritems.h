#pragma once

#include "persistentclass.h"

namespace Vq::Kov3::Dal_QxORM {

class Races;

// The items of the dual-timer queues of a race.
#define VQ_DUALTIMERITEMS_MEMBERS(KEY, COL, OPT, M2O, O2M) \
    KEY(QVariant, idDualTimerItem) \
    COL(qint64, QueueIndex) \
    COL(qint64, RowIndex) \
    COL(qint64, ItemIndex) \
    COL(qint64, StartTimerValue) \
    COL(qint64, TimerValue) \
    COL(bool, IsArrived) \
    M2O(Races, idRace)

class DualTimerItems
{
    VQ_PERSISTENT_CLASS(DualTimerItems, VQ_DUALTIMERITEMS_MEMBERS)
};

} // namespace Vq::Kov3::Dal_QxORM
