#pragma once

#include "persistentclass.h"

namespace Vq::Kov3::Dal_QxORM {

class Races;

// The displayboards configured for a race.
#define VQ_DISPLAYBOARDS_MEMBERS(KEY, COL, OPT, M2O, O2M) \
    KEY(QVariant, idDisplayboard) \
    COL(qint64, RowIndex) \
    COL(qint64, DisplayboardIndex) \
    OPT(QString, IPAddress) \
    OPT(qint64, Data) \
    M2O(Races, idRace)

class Displayboards
{
    VQ_PERSISTENT_CLASS(Displayboards, VQ_DISPLAYBOARDS_MEMBERS)
};

} // namespace Vq::Kov3::Dal_QxORM
