#pragma once

#include "persistentclass.h"

namespace Vq::Kov3::Dal_QxORM {

// Per-column change log of events and points, written by triggers.
#define VQ_CHANGELOGS_MEMBERS(KEY, COL, OPT, M2O, O2M) \
    KEY(qint64, id) \
    COL(QDateTime, Timestamp) \
    COL(QVariant, idEntity) \
    COL(QString, TableName) \
    COL(QString, ColumnName) \
    OPT(QString, OldValue) \
    OPT(QString, NewValue)

class ChangeLogs
{
    VQ_PERSISTENT_CLASS(ChangeLogs, VQ_CHANGELOGS_MEMBERS)
};

} // namespace Vq::Kov3::Dal_QxORM
