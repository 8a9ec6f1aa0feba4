#pragma once

#include "persistentclass.h"

namespace Vq::Kov3::Dal_QxORM {

// Every stored state of a point, written by the database's triggers.
#define VQ_HISTORICALPOINTS_MEMBERS(KEY, COL, OPT, M2O, O2M) \
    KEY(qint64, id) \
    COL(QDateTime, Timestamp) \
    COL(QVariant, idPoint) \
    COL(QVariant, idRace) \
    COL(qint64, RowIndex) \
    OPT(qint64, BibNumber) \
    OPT(qint64, Run) \
    OPT(qint64, LogicCh) \
    OPT(qint64, Judge) \
    OPT(qint64, Flag) \
    OPT(double, Value) \
    OPT(QString, Extra)

class HistoricalPoints
{
    VQ_PERSISTENT_CLASS(HistoricalPoints, VQ_HISTORICALPOINTS_MEMBERS)
};

} // namespace Vq::Kov3::Dal_QxORM
