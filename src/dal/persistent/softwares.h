#pragma once

#include "persistentclass.h"

namespace Vq::Kov3::Dal_QxORM {

// Named four-part versions: the schema version row "OrvixDB" and others.
#define VQ_SOFTWARES_MEMBERS(KEY, COL, OPT, M2O, O2M)                                                                  \
    KEY(QVariant, idSoftware)                                                                                          \
    COL(QString, SoftwareName)                                                                                         \
    COL(qint64, MajorVersion)                                                                                          \
    COL(qint64, MinorVersion)                                                                                          \
    COL(qint64, RevisionVersion)                                                                                       \
    COL(qint64, BuildVersion)

class Softwares
{
    VQ_PERSISTENT_CLASS(Softwares, VQ_SOFTWARES_MEMBERS)
};

} // namespace Vq::Kov3::Dal_QxORM
