#pragma once

#include "persistentclass.h"

namespace Vq::Kov3::Dal_QxORM {

class Athletes;
class Races;
class StartingListRelays;

// The starting-list entries of a race.
#define VQ_STARTINGLISTS_MEMBERS(KEY, COL, OPT, M2O, O2M) \
    KEY(QVariant, idStartingList) \
    OPT(qint64, BibNumber) \
    OPT(qint64, Run) \
    OPT(qint64, Heat) \
    OPT(qint64, Lane) \
    OPT(qint64, RowIndex) \
    OPT(QString, Notes) \
    OPT(QDateTime, StartTime) \
    OPT(QDateTime, Gap) \
    OPT(qint64, Aux) \
    OPT(qint64, Reference) \
    O2M(QVariant, StartingListRelays, idStartingList) \
    M2O(Races, idRace) \
    M2O(Athletes, idAthlete)

class StartingLists
{
    VQ_PERSISTENT_CLASS(StartingLists, VQ_STARTINGLISTS_MEMBERS)
};

} // namespace Vq::Kov3::Dal_QxORM
