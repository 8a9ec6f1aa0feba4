#include "entitymetatypes.h"

#include "athlete.h"
#include "changelog.h"
#include "configuration.h"
#include "displayboard.h"
#include "dualtimeritem.h"
#include "event.h"
#include "group.h"
#include "groupbib.h"
#include "historicalevent.h"
#include "historicalpoint.h"
#include "kov3enum.h"
#include "log.h"
#include "nextto.h"
#include "point.h"
#include "program.h"
#include "race.h"
#include "ranking.h"
#include "rundefinition.h"
#include "setting.h"
#include "software.h"
#include "startinglist.h"
#include "startinglistrelay.h"
#include "synchronizatione.h"

#include <mutex>

namespace Vq::Kov3::Entities {

namespace {

template<typename T>
void registerOptional()
{
    qRegisterMetaType<boost::optional<T>>();
    // An empty optional converts to the type's default, as its plain view reads.
    QMetaType::registerConverter<boost::optional<T>, T>([](const boost::optional<T> &value) { return value.value_or(T()); });
    QMetaType::registerConverter<T, boost::optional<T>>([](const T &value) { return boost::optional<T>(value); });
}

template<typename E>
void registerEntity(const char *name)
{
    qRegisterMetaType<E *>();
    qRegisterMetaType<EntityPtr<E>>(QByteArray("EntityPtr<").append(name).append('>'));
    qRegisterMetaType<EntityList<E>>(QByteArray("EntityList<").append(name).append('>'));
}

template<typename Enum>
void registerShortName(const char *name)
{
    qRegisterMetaType<Enum>(QByteArray("Kov3Enum::").append(name));
}

void registerAll()
{
    registerOptional<qlonglong>();
    registerOptional<double>();
    registerOptional<QString>();
    registerOptional<QDateTime>();
    registerOptional<bool>();

    registerEntity<Athlete>("Athlete");
    registerEntity<ChangeLog>("ChangeLog");
    registerEntity<Configuration>("Configuration");
    registerEntity<Displayboard>("Displayboard");
    registerEntity<DualTimerItem>("DualTimerItem");
    registerEntity<Event>("Event");
    registerEntity<Group>("Group");
    registerEntity<GroupBib>("GroupBib");
    registerEntity<HistoricalEvent>("HistoricalEvent");
    registerEntity<HistoricalPoint>("HistoricalPoint");
    registerEntity<Log>("Log");
    registerEntity<NextTo>("NextTo");
    registerEntity<Point>("Point");
    registerEntity<Program>("Program");
    registerEntity<Race>("Race");
    registerEntity<Ranking>("Ranking");
    registerEntity<RunDefinition>("RunDefinition");
    registerEntity<Setting>("Setting");
    registerEntity<Software>("Software");
    registerEntity<StartingList>("StartingList");
    registerEntity<StartingListRelay>("StartingListRelay");
    registerEntity<Synchronizatione>("Synchronizatione");

    using UI::Kov3Enum;
    registerShortName<Kov3Enum::VersionType>("VersionType");
    registerShortName<Kov3Enum::RaceStatus>("RaceStatus");
    registerShortName<Kov3Enum::Kov3Limits>("Kov3Limits");
    registerShortName<Kov3Enum::QPhysicalChannel>("QPhysicalChannel");
    registerShortName<Kov3Enum::QLogicalChannel>("QLogicalChannel");
    registerShortName<Kov3Enum::PenaltyMode>("PenaltyMode");
    registerShortName<Kov3Enum::RankDisplayMode>("RankDisplayMode");
    registerShortName<Kov3Enum::SpeedUnit>("SpeedUnit");
    registerShortName<Kov3Enum::SpeedMaxRange>("SpeedMaxRange");
    registerShortName<Kov3Enum::RankingType>("RankingType");
    registerShortName<Kov3Enum::RankingSubTypeTime>("RankingSubTypeTime");
    registerShortName<Kov3Enum::RankingSubTypeIntermediate>("RankingSubTypeIntermediate");
    registerShortName<Kov3Enum::RankingSubTypeSpeed>("RankingSubTypeSpeed");
    registerShortName<Kov3Enum::RankingColor>("RankingColor");
    registerShortName<Kov3Enum::DateFormat>("DateFormat");
    registerShortName<Kov3Enum::TimeFormat>("TimeFormat");
    registerShortName<Kov3Enum::RankType>("RankType");
    registerShortName<Kov3Enum::TieMode>("TieMode");
    registerShortName<Kov3Enum::TimePrecision>("TimePrecision");
    registerShortName<Kov3Enum::PointPrecision>("PointPrecision");
    registerShortName<Kov3Enum::ReferenceTimeType>("ReferenceTimeType");
    registerShortName<Kov3Enum::DisplayMode>("DisplayMode");
    registerShortName<Kov3Enum::LastLapsMode>("LastLapsMode");
    registerShortName<Kov3Enum::PenaltyPointVisualizationMode>("PenaltyPointVisualizationMode");
    registerShortName<Kov3Enum::QKeys>("QKeys");
    registerShortName<Kov3Enum::EventFlag>("EventFlag");
    registerShortName<Kov3Enum::RankFlag>("RankFlag");
    registerShortName<Kov3Enum::RadioType>("RadioType");
    registerShortName<Kov3Enum::TovantiTrigger>("TovantiTrigger");
    registerShortName<Kov3Enum::PendrelDisplayboardMode>("PendrelDisplayboardMode");
    registerShortName<Kov3Enum::EmulatorDisplayboardType>("EmulatorDisplayboardType");
    registerShortName<Kov3Enum::EmulatorOrbeloType>("EmulatorOrbeloType");
}

} // namespace

void registerMetaTypes()
{
    static std::once_flag once;
    std::call_once(once, registerAll);
}

} // namespace Vq::Kov3::Entities
