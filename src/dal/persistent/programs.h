#pragma once

#include "persistentclass.h"

namespace Vq::Kov3::Dal_QxORM {

class Configurations;

// The timing programs.
#define VQ_PROGRAMS_MEMBERS(KEY, COL, OPT, M2O, O2M) \
    KEY(QString, idProgram) \
    OPT(qint64, RowIndex) \
    COL(QString, ProgramName) \
    O2M(QString, Configurations, idProgram)

class Programs
{
    VQ_PERSISTENT_CLASS(Programs, VQ_PROGRAMS_MEMBERS)
};

} // namespace Vq::Kov3::Dal_QxORM
