#pragma once

#include "persistentclass.h"

namespace Vq::Kov3::Dal_QxORM {

class Programs;
class Races;

// The configurations of each timing program.
#define VQ_CONFIGURATIONS_MEMBERS(KEY, COL, OPT, M2O, O2M) \
    KEY(QString, idConfiguration) \
    COL(qint64, RowIndex) \
    COL(QString, ConfigurationName) \
    COL(qint64, VersionType) \
    M2O(Programs, idProgram) \
    O2M(QVariant, Races, idConfiguration)

class Configurations
{
    VQ_PERSISTENT_CLASS(Configurations, VQ_CONFIGURATIONS_MEMBERS)
};

} // namespace Vq::Kov3::Dal_QxORM
