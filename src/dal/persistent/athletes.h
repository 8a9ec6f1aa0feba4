#pragma once

#include "persistentclass.h"

namespace Vq::Kov3::Dal_QxORM {

class Races;
class StartingListRelays;
class StartingLists;

// The athletes of a race.
#define VQ_ATHLETES_MEMBERS(KEY, COL, OPT, M2O, O2M) \
    KEY(QVariant, idAthlete) \
    OPT(qint64, BibNumber) \
    OPT(QString, Surname) \
    OPT(QString, Name) \
    OPT(QString, AuxiliaryName) \
    OPT(QString, Nation) \
    OPT(QString, Sex) \
    OPT(QString, BirthDate) \
    OPT(QString, Category) \
    OPT(QString, GroupName) \
    OPT(QString, Club) \
    OPT(QString, Code) \
    OPT(QString, Notes) \
    O2M(QVariant, StartingListRelays, idAthlete) \
    M2O(Races, idRace) \
    O2M(QVariant, StartingLists, idAthlete)

class Athletes
{
    VQ_PERSISTENT_CLASS(Athletes, VQ_ATHLETES_MEMBERS)
};

} // namespace Vq::Kov3::Dal_QxORM
