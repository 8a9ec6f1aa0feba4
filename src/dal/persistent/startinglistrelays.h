#pragma once

#include "persistentclass.h"

namespace Vq::Kov3::Dal_QxORM {

class Athletes;
class StartingLists;

// The athletes of a relay entry.
#define VQ_STARTINGLISTRELAYS_MEMBERS(KEY, COL, OPT, M2O, O2M) \
    KEY(QVariant, idStartingListRelay) \
    M2O(StartingLists, idStartingList) \
    M2O(Athletes, idAthlete)

class StartingListRelays
{
    VQ_PERSISTENT_CLASS(StartingListRelays, VQ_STARTINGLISTRELAYS_MEMBERS)
};

} // namespace Vq::Kov3::Dal_QxORM
