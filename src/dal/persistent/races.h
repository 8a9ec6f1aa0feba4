#pragma once

#include "persistentclass.h"

namespace Vq::Kov3::Dal_QxORM {

class Athletes;
class Configurations;
class Displayboards;
class DualTimerItems;
class Events;
class Groups;
class NextTos;
class Points;
class RunDefinitions;
class Settings;
class StartingLists;

// The race, root of every other race table.
#define VQ_RACES_MEMBERS(KEY, COL, OPT, M2O, O2M) \
    KEY(QVariant, idRace) \
    OPT(QString, Category) \
    COL(QString, RaceName) \
    OPT(QString, Sex) \
    OPT(QDateTime, RaceDate) \
    OPT(QString, Place) \
    OPT(QString, SessionId) \
    OPT(QString, Operator) \
    M2O(Configurations, idConfiguration) \
    O2M(QVariant, Athletes, idRace) \
    O2M(QVariant, Points, idRace) \
    O2M(QVariant, Groups, idRace) \
    O2M(QVariant, Settings, idRace) \
    O2M(QVariant, NextTos, idRace) \
    O2M(QVariant, RunDefinitions, idRace) \
    O2M(QVariant, Displayboards, idRace) \
    O2M(QVariant, DualTimerItems, idRace) \
    O2M(QVariant, StartingLists, idRace) \
    O2M(QVariant, Events, idRace)

class Races
{
    VQ_PERSISTENT_CLASS(Races, VQ_RACES_MEMBERS)
};

} // namespace Vq::Kov3::Dal_QxORM
