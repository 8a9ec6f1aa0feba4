#pragma once

#include "persistentclass.h"

namespace Vq::Kov3::Dal_QxORM {

class Races;

// Judges' points of a race.
#define VQ_POINTS_MEMBERS(KEY, COL, OPT, M2O, O2M) \
    KEY(QVariant, idPoint) \
    COL(qint64, RowIndex) \
    OPT(qint64, BibNumber) \
    OPT(qint64, Run) \
    OPT(qint64, LogicCh) \
    OPT(qint64, Judge) \
    OPT(qint64, Flag) \
    OPT(double, Value) \
    OPT(QString, Extra) \
    M2O(Races, idRace)

class Points
{
    VQ_PERSISTENT_CLASS(Points, VQ_POINTS_MEMBERS)
};

} // namespace Vq::Kov3::Dal_QxORM
