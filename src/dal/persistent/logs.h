#pragma once

#include "persistentclass.h"

namespace Vq::Kov3::Dal_QxORM {

// Operation log rows.
#define VQ_LOGS_MEMBERS(KEY, COL, OPT, M2O, O2M) \
    KEY(QVariant, idLog) \
    OPT(qint64, Severity) \
    COL(QString, Username) \
    COL(QString, Operation) \
    COL(QDateTime, LogDate) \
    OPT(QString, EntityType) \
    OPT(QString, Message)

class Logs
{
    VQ_PERSISTENT_CLASS(Logs, VQ_LOGS_MEMBERS)
};

} // namespace Vq::Kov3::Dal_QxORM
