#pragma once

#include "persistentclass.h"

namespace Vq::Kov3::Dal_QxORM {

// Clock synchronisation records.
#define VQ_SYNCHRONIZATIONES_MEMBERS(KEY, COL, OPT, M2O, O2M) \
    KEY(qint64, idSynchronization) \
    COL(qint64, Origin) \
    COL(qint64, Timestamp) \
    OPT(qint64, Offset) \
    OPT(qint64, SourceOrigin) \
    OPT(qint64, Timeshift)

class Synchronizationes
{
    VQ_PERSISTENT_CLASS(Synchronizationes, VQ_SYNCHRONIZATIONES_MEMBERS)
};

} // namespace Vq::Kov3::Dal_QxORM
