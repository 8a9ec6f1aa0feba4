#include "basedal_qxorm_orvix.h"

#include "athletes.h"
#include "changelogs.h"
#include "configurations.h"
#include "displayboards.h"
#include "dualtimeritems.h"
#include "events.h"
#include "groupbibs.h"
#include "groups.h"
#include "historicalevents.h"
#include "historicalpoints.h"
#include "logs.h"
#include "nexttos.h"
#include "points.h"
#include "programs.h"
#include "races.h"
#include "rankings.h"
#include "rundefinitions.h"
#include "settings.h"
#include "softwares.h"
#include "startinglistrelays.h"
#include "startinglists.h"
#include "synchronizationes.h"

namespace Vq::Kov3::Dal_QxORM {

// Referencing every class here keeps its registration and factory entry in
// the program even when no other code of it uses the class.
int persistentClassCount()
{
    const Athletes aAthletes;
    const ChangeLogs aChangeLogs;
    const Configurations aConfigurations;
    const Displayboards aDisplayboards;
    const DualTimerItems aDualTimerItems;
    const Events aEvents;
    const GroupBibs aGroupBibs;
    const Groups aGroups;
    const HistoricalEvents aHistoricalEvents;
    const HistoricalPoints aHistoricalPoints;
    const Logs aLogs;
    const NextTos aNextTos;
    const Points aPoints;
    const Programs aPrograms;
    const Races aRaces;
    const Rankings aRankings;
    const RunDefinitions aRunDefinitions;
    const Settings aSettings;
    const Softwares aSoftwares;
    const StartingListRelays aStartingListRelays;
    const StartingLists aStartingLists;
    const Synchronizationes aSynchronizationes;
    return int(qx::factoryKeys().size());
}

} // namespace Vq::Kov3::Dal_QxORM
