#pragma once

#include "persistentclass.h"

namespace Vq::Kov3::Dal_QxORM {

class GroupBibs;
class Races;

// Start groups of a race, per run.
#define VQ_GROUPS_MEMBERS(KEY, COL, OPT, M2O, O2M) \
    KEY(QVariant, idGroup) \
    COL(qint64, Run) \
    COL(qint64, GroupIndex) \
    OPT(QString, GroupName) \
    OPT(QDateTime, StartTime) \
    OPT(bool, IsStartGroup) \
    OPT(qint64, TotalLaps) \
    OPT(qint64, Header) \
    O2M(QVariant, GroupBibs, idGroup) \
    M2O(Races, idRace)

class Groups
{
    VQ_PERSISTENT_CLASS(Groups, VQ_GROUPS_MEMBERS)
};

} // namespace Vq::Kov3::Dal_QxORM
