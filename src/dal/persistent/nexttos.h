#pragma once

#include "persistentclass.h"

namespace Vq::Kov3::Dal_QxORM {

class Events;
class Races;

// The next-to-start rows of a race.
#define VQ_NEXTTOS_MEMBERS(KEY, COL, OPT, M2O, O2M) \
    KEY(QVariant, idNextTo) \
    COL(qint64, RowIndex) \
    COL(qint64, BibNumber) \
    COL(qint64, Run) \
    COL(qint64, LogicalChannel) \
    OPT(qint64, Flag) \
    OPT(qint64, Ticks) \
    M2O(Races, idRace) \
    M2O(Events, idEvent)

class NextTos
{
    VQ_PERSISTENT_CLASS(NextTos, VQ_NEXTTOS_MEMBERS)
};

} // namespace Vq::Kov3::Dal_QxORM
