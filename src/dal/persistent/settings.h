#pragma once

#include "persistentclass.h"

namespace Vq::Kov3::Dal_QxORM {

class Races;

// The race parameters, one row per name.
#define VQ_SETTINGS_MEMBERS(KEY, COL, OPT, M2O, O2M) \
    KEY(QVariant, idSetting) \
    COL(QString, ParameterName) \
    COL(QString, DataValue) \
    M2O(Races, idRace)

class Settings
{
    VQ_PERSISTENT_CLASS(Settings, VQ_SETTINGS_MEMBERS)
};

} // namespace Vq::Kov3::Dal_QxORM
