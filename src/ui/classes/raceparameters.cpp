#include "raceparameters.h"

#include "runningrace.h"
#include "utils.h"

#include <QHash>

#include <cmath>

namespace Vq::Kov3::UI {

// ---- Value texts ----

bool ParameterText::isBlank(const QVariant &value)
{
    return value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
}

bool ParameterText::toInt64(const QVariant &value, qint64 &result)
{
    switch (value.typeId()) {
    case QMetaType::QString: {
        bool ok = false;
        const qlonglong number = value.toString().trimmed().toLongLong(&ok, 10);
        if (!ok)
            return false;
        result = number;
        return true;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
        result = value.toLongLong();
        return true;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return false;
        result = qint64(value.toULongLong());
        return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 9.0e15)
            return false;
        result = qint64(number);
        return true;
    }
    default:
        return false;
    }
}

bool ParameterText::toBool(const QVariant &value, bool &result)
{
    if (value.typeId() == QMetaType::Bool) {
        result = value.toBool();
        return true;
    }
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("1") || text == QLatin1String("true")) {
            result = true;
            return true;
        }
        if (text == QLatin1String("0") || text == QLatin1String("false")) {
            result = false;
            return true;
        }
        return false;
    }
    qint64 number = 0;
    if (!toInt64(value, number))
        return false;
    result = number != 0;
    return true;
}

namespace {

bool inRange(const RaceParameter &p, double number)
{
    if (p.minimum.isValid() && number < p.minimum.toDouble())
        return false;
    if (p.maximum.isValid() && number > p.maximum.toDouble())
        return false;
    return true;
}

template<typename T>
bool parseNumber(const RaceParameter &p, const QVariant &stored, QVariant &value)
{
    T number {};
    if (!ParameterText::toNumber(stored, number) || !inRange(p, double(number)))
        return false;
    value = QVariant::fromValue(number);
    return true;
}

} // namespace

bool RaceParameters::parse(const RaceParameter &p, const QVariant &stored, QVariant &value)
{
    if (!stored.isValid())
        return false;
    switch (p.type) {
    case ParameterType::Bool: {
        bool flag = false;
        if (!ParameterText::toBool(stored, flag))
            return false;
        value = flag;
        return true;
    }
    case ParameterType::Int:
        return parseNumber<int>(p, stored, value);
    case ParameterType::UInt:
        return parseNumber<uint>(p, stored, value);
    case ParameterType::Int64:
        return parseNumber<qlonglong>(p, stored, value);
    case ParameterType::Float: {
        bool ok = false;
        const double number = stored.typeId() == QMetaType::QString ? stored.toString().trimmed().toDouble(&ok)
                                                                    : stored.toDouble(&ok);
        if (stored.typeId() == QMetaType::Bool || !ok || !std::isfinite(number) || !inRange(p, number))
            return false;
        value = float(number);
        return true;
    }
    case ParameterType::Text:
        if (stored.typeId() != QMetaType::QString)
            return false;
        value = stored.toString();
        return true;
    case ParameterType::OptionalInt:
    case ParameterType::OptionalUInt:
    case ParameterType::OptionalBool: {
        if (ParameterText::isBlank(stored)) {
            value = QVariant();
            return true;
        }
        if (p.type == ParameterType::OptionalBool) {
            bool flag = false;
            if (!ParameterText::toBool(stored, flag))
                return false;
            value = flag;
            return true;
        }
        return p.type == ParameterType::OptionalInt ? parseNumber<int>(p, stored, value)
                                                    : parseNumber<uint>(p, stored, value);
    }
    case ParameterType::Json: {
        if (stored.typeId() != QMetaType::QString)
            return false;
        const QString text = stored.toString();
        if (!text.isEmpty() && p.checkText && !p.checkText(text))
            return false;
        value = text;
        return true;
    }
    }
    return false;
}

QString RaceParameters::format(const RaceParameter &p, const QVariant &value)
{
    switch (p.type) {
    case ParameterType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case ParameterType::Int:
    case ParameterType::Int64:
        return QString::number(value.toLongLong());
    case ParameterType::UInt:
        return QString::number(value.toULongLong());
    case ParameterType::Float:
        return QString::number(value.toDouble(), 'g', 6);
    case ParameterType::Text:
    case ParameterType::Json:
        return value.toString();
    case ParameterType::OptionalInt:
    case ParameterType::OptionalUInt:
        return value.isValid() ? QString::number(value.toLongLong()) : QString();
    case ParameterType::OptionalBool:
        return value.isValid() ? (value.toBool() ? QStringLiteral("1") : QStringLiteral("0")) : QString();
    }
    return QString();
}

// ---- The table ----

namespace {

using G = ParameterGroup;
using T = ParameterType;

template<typename M>
RaceParameter member(G group, const char *key, T type, M RunningRace::*field, const QVariant &defaultValue,
                     const QVariant &minimum = {}, const QVariant &maximum = {})
{
    RaceParameter p {group, QLatin1String(key), type, defaultValue, minimum, maximum, {}, {}, {}};
    p.read = [field](const RunningRace &race) { return QVariant::fromValue(race.*field); };
    p.write = [field](RunningRace &race, const QVariant &value) {
        race.*field = value.value<M>();
        return true;
    };
    return p;
}

RaceParameter custom(G group, const char *key, T type, const QVariant &defaultValue,
                     std::function<QVariant(const RunningRace &)> read,
                     std::function<bool(RunningRace &, const QVariant &)> write, const QVariant &minimum = {},
                     const QVariant &maximum = {})
{
    return RaceParameter {group, QLatin1String(key), type, defaultValue, minimum, maximum, std::move(read),
                          std::move(write), {}};
}

// A map kept as compact JSON text. Values are checked by check before anything
// is kept; an empty text leaves the map as it is.
template<typename K, typename V>
RaceParameter map(G group, const char *key, std::function<QMap<K, V>(const RunningRace &)> get,
                  std::function<void(RunningRace &, const QMap<K, V> &)> set,
                  std::function<bool(K, V)> check = {}, boost::optional<V> skip = boost::none)
{
    const auto parse = [check](const QString &text, QMap<K, V> &result) {
        if (!RunningRace::convertJSonToMap(text, result))
            return false;
        if (check) {
            for (auto it = result.begin(); it != result.end(); ++it) {
                if (!check(it.key(), it.value()))
                    return false;
            }
        }
        return true;
    };
    RaceParameter p {group, QLatin1String(key), T::Json, QString(), {}, {}, {}, {}, {}};
    p.read = [get, skip](const RunningRace &race) { return RunningRace::convertMapToJSon(get(race), skip); };
    p.write = [parse, set](RunningRace &race, const QVariant &value) {
        const QString text = value.toString();
        if (text.isEmpty())
            return true;
        QMap<K, V> result;
        if (!parse(text, result))
            return false;
        set(race, result);
        return true;
    };
    p.checkText = [parse](const QString &text) {
        QMap<K, V> result;
        return parse(text, result);
    };
    return p;
}

using LineMap = QMap<int, bool> ChannelMaps::*;

RaceParameter lineStatus(const char *key, LineMap line)
{
    return map<int, bool>(
        G::RunningRace, key, [line](const RunningRace &race) { return (*race.channelMaps()).*line; },
        [line](RunningRace &race, const QMap<int, bool> &value) {
            race.editChannelsFor([&](ChannelMaps &maps) { maps.*line = value; });
        });
}

bool isChannel(int channel)
{
    return channel >= 0 && channel <= RunningRace::LastPhysicalChannel;
}

QVector<RaceParameter> buildTable()
{
    QVector<RaceParameter> t;
    const G R = G::RunningRace;
    t << custom(R, "IdConfiguration", T::Text, QString(),
                [](const RunningRace &race) { return race.configurationId(); },
                // Which configuration a race runs is decided when it is created.
                [](RunningRace &, const QVariant &) { return true; });
    t << custom(R, "TimePrecision", T::Int, 2, [](const RunningRace &race) { return int(race.timePrecision); },
                [](RunningRace &race, const QVariant &v) { return race.setTimePrecision(v.toUInt()); }, 0, 5);
    // The unit follows the precision; a stored unit is only checked, so that
    // no value of it can leave the race without a valid divisor.
    t << custom(R, "TimeRounding1", T::Int64, qlonglong(500),
                [](const RunningRace &race) { return qlonglong(race.precisionUnit); },
                [](RunningRace &, const QVariant &) { return true; }, qlonglong(1));
    t << custom(R, "TimeRounding2", T::Int64, qlonglong(0),
                [](const RunningRace &race) { return qlonglong(race.roundingThreshold); },
                [](RunningRace &race, const QVariant &v) {
                    race.roundingThreshold = v.toLongLong();
                    race.publishTimeParametersFor();
                    return true;
                },
                qlonglong(0), qlonglong(50000));
    t << member(R, "IsCronoCut", T::Bool, &RunningRace::isCronoCut, false);
    t << custom(R, "IsIaafRule", T::Bool, false, [](const RunningRace &race) { return race.isIaafRule; },
                [](RunningRace &race, const QVariant &v) {
                    race.setIsIaafRule(v.toBool());
                    return true;
                });
    t << member(R, "IsGapEnabled", T::Bool, &RunningRace::isGapEnabled, true);
    t << member(R, "IsMultibase", T::Bool, &RunningRace::isMultibase, true);
    t << member(R, "SpeedUnit", T::Int, &RunningRace::speedUnit, 1, 0, 3);
    t << member(R, "SpeedMaxRange", T::Int, &RunningRace::speedMaxRange, 0, 0, 1);
    t << member(R, "DisplayMode", T::Int, &RunningRace::displayMode, 0, 0, 255);
    t << custom(R, "IsOnlySeconds", T::Bool, false, [](const RunningRace &race) { return race.isOnlySeconds; },
                [](RunningRace &race, const QVariant &v) {
                    race.setIsOnlySeconds(v.toBool());
                    return true;
                });
    t << member(R, "RankType", T::Int, &RunningRace::rankType, 1, 0, 2);
    t << member(R, "TieMode", T::Int, &RunningRace::tieMode, 0, 0, 3);
    t << member(R, "BestTimeOfRuns", T::UInt, &RunningRace::bestTimeOfRuns, 0u, 0u, 999u);
    t << member(R, "IsHandlePenaltiesWithoutTimes", T::Bool, &RunningRace::isHandlePenaltiesWithoutTimes, false);
    t << member(R, "PenaltyMode", T::Int, &RunningRace::penaltyMode, 1, 0, 2);
    t << member(R, "PenaltyOrder", T::Int, &RunningRace::penaltyOrder, 0, 0, 1);
    t << member(R, "ReferenceTimeType", T::Int, &RunningRace::referenceTimeType, 0, 0, 255);
    t << member(R, "PenaltyFactorInTime", T::Int64, &RunningRace::penaltyFactorInTime, qlonglong(0));
    t << member(R, "MaxReferenceTime", T::Int64, &RunningRace::maxReferenceTime, qlonglong(0), qlonglong(0));
    t << member(R, "PrecisionReferenceTime", T::Int, &RunningRace::precisionReferenceTime, 50000, 1, 50000);
    t << member(R, "IsTovantiFilterEnabled", T::Bool, &RunningRace::isTovantiFilterEnabled, false);
    t << member(R, "UseAveragePenalty", T::Bool, &RunningRace::useAveragePenalty, false);
    t << member(R, "IsUseAthleteReferenceTime", T::Bool, &RunningRace::isUseAthleteReferenceTime, false);
    t << custom(R, "PointPrecision", T::Int, 50000, [](const RunningRace &race) { return race.pointPrecision; },
                [](RunningRace &race, const QVariant &v) {
                    race.pointPrecision = v.toInt();
                    race.publishTimeParametersFor();
                    return true;
                },
                1, 50000);
    t << member(R, "PenaltyPointVisualizationMode", T::Int, &RunningRace::penaltyPointVisualizationMode, 0, 0, 1);
    t << member(R, "LockKeyDeleteEvents", T::Bool, &RunningRace::lockKeyDeleteEvents, false);
    t << member(R, "IsPrintDataFromNet", T::Bool, &RunningRace::isPrintDataFromNet, true);
    t << member(R, "IsSendConfigurationFromNet", T::Bool, &RunningRace::isSendConfigurationFromNet, true);
    t << member(R, "IsSendStartGroupForAll", T::Bool, &RunningRace::isSendStartGroupForAll, false);
    t << member(R, "IsGroupRunEnabled", T::Bool, &RunningRace::isGroupRunEnabled, false);
    t << member(R, "TimeToRefreshListView", T::Int, &RunningRace::timeToRefreshListView, 0, 0);
    t << member(R, "IsCreateNewEventAfterChanges", T::Bool, &RunningRace::isCreateNewEventAfterChanges, true);
    t << member(R, "IsDisplayEventLockedWithPopup", T::Bool, &RunningRace::isDisplayEventLockedWithPopup, false);
    t << member(R, "IsReferenceTimeEnabled", T::Bool, &RunningRace::isReferenceTimeEnabled, false);
    t << member(R, "IsReferenceTimeEnabledForFinish", T::Bool, &RunningRace::isReferenceTimeEnabledForFinish, true);
    t << member(R, "IsForerunnerEnabled", T::Bool, &RunningRace::isForerunnerEnabled, false);
    t << member(R, "CurrentRun", T::UInt, &RunningRace::currentRun, 1u, 0u, 999999u);
    t << member(R, "MaxRuns", T::UInt, &RunningRace::maxRuns, 1u, 1u, 999u);
    t << member(R, "DisplayboardNumber", T::Int, &RunningRace::displayboardNumber, 1, 0, 255);
    t << member(R, "EmulatorDisplayboardType", T::Int, &RunningRace::emulatorDisplayboardType, 0, 0, 1);
    t << member(R, "EmulatorDisplayboardRows", T::Int, &RunningRace::emulatorDisplayboardRows, 1, 1, 16);
    t << member(R, "EmulatorDisplayboardColumns", T::Int, &RunningRace::emulatorDisplayboardColumns, 1, 1, 4);
    t << member(R, "EmulatorDisplayboardZoom", T::Float, &RunningRace::emulatorDisplayboardZoom, 1.0f, 0.1, 10.0);
    t << member(R, "MemoFilterSource", T::Int, &RunningRace::memoFilterSource, 0xFFFF, 0, 0xFFFF);

    // Channel configuration.
    t << map<int, uint>(
        R, "Physic2Logic", [](const RunningRace &race) { return race.channelMaps()->physic2Logic; },
        [](RunningRace &race, const QMap<int, uint> &stored) {
            // Laid over the default assignment: a channel the text leaves out
            // keeps its default rather than becoming a start channel.
            QMap<int, int> defaults;
            Utils::setDefaultPhysic2Logic(&defaults);
            race.editChannelsFor([&](ChannelMaps &maps) {
                maps.physic2Logic.clear();
                for (auto it = defaults.begin(); it != defaults.end(); ++it)
                    maps.physic2Logic.insert(it.key(), uint(it.value()));
                for (auto it = stored.begin(); it != stored.end(); ++it)
                    maps.physic2Logic.insert(it.key(), it.value());
            });
        },
        [](int channel, uint logical) { return isChannel(channel) && logical <= 65535u; });
    t << map<int, qint64>(
        R, "HoldoffTimes", [](const RunningRace &race) { return race.channelMaps()->holdoffTimes; },
        [](RunningRace &race, const QMap<int, qint64> &value) {
            race.editChannelsFor([&](ChannelMaps &maps) { maps.holdoffTimes = value; });
        },
        [](int channel, qint64 ticks) { return isChannel(channel) && ticks >= 0 && ticks <= 50000LL * 3600; },
        qint64(0));
    t << map<int, int>(
        R, "TriggerDirection", [](const RunningRace &race) { return race.channelMaps()->triggerDirection; },
        [](RunningRace &race, const QMap<int, int> &value) {
            race.editChannelsFor([&](ChannelMaps &maps) { maps.triggerDirection = value; });
        },
        [](int channel, int direction) { return isChannel(channel) && direction >= 0 && direction <= 2; });
    t << map<int, bool>(
        R, "RadioEventCorrectionEnabled",
        [](const RunningRace &race) { return race.channelMaps()->radioEventCorrectionEnabled; },
        [](RunningRace &race, const QMap<int, bool> &value) {
            race.editChannelsFor([&](ChannelMaps &maps) { maps.radioEventCorrectionEnabled = value; });
        },
        [](int channel, bool) { return isChannel(channel); });
    t << lineStatus("LineStatusStart", &ChannelMaps::lineStatusStart);
    t << lineStatus("LineStatusLap", &ChannelMaps::lineStatusLap);
    t << lineStatus("LineStatusStop", &ChannelMaps::lineStatusStop);
    t << lineStatus("LineStatusAux", &ChannelMaps::lineStatusAux);
    t << member(R, "IsNoiseFilterStartOn", T::Bool, &RunningRace::isNoiseFilterStartOn, true);
    t << member(R, "IsNoiseFilterLapOn", T::Bool, &RunningRace::isNoiseFilterLapOn, false);
    t << member(R, "IsNoiseFilterStopOn", T::Bool, &RunningRace::isNoiseFilterStopOn, false);
    t << member(R, "IsNoiseFilterAuxOn", T::Bool, &RunningRace::isNoiseFilterAuxOn, false);

    // Speed lengths, runs for total and reference data.
    t << map<int, bool>(
        R, "RunsForTotal",
        [](const RunningRace &race) {
            QMutexLocker locker(&race.runsForTotalMutex);
            return race.runsForTotal;
        },
        [](RunningRace &race, const QMap<int, bool> &value) {
            QMutexLocker locker(&race.runsForTotalMutex);
            race.runsForTotal = value;
        },
        [](int run, bool) { return run >= 0 && run < 100000; });
    t << map<int, uint>(
        R, "AverageSpeedLeng", [](const RunningRace &race) { return race.averageSpeedLengths(); },
        [](RunningRace &race, const QMap<int, uint> &value) { race.setAverageSpeedLengths(value); }, {}, 0u);
    t << map<int, uint>(
        R, "RadioSpeedLeng", [](const RunningRace &race) { return race.radioSpeedLengths(); },
        [](RunningRace &race, const QMap<int, uint> &value) { race.setRadioSpeedLengths(value); }, {}, 0u);
    t << map<int, qint64>(
        R, "ReferenceTimes", [](const RunningRace &race) { return race.referenceTimes(); },
        [](RunningRace &race, const QMap<int, qint64> &value) { race.setReferenceTimesMap(value); }, {}, qint64(0));
    RaceParameter reference {R, QStringLiteral("ReferenceData"), T::Json, QString(), {}, {}, {}, {}, {}};
    reference.read = [](const RunningRace &race) {
        return RunningRace::convertReferenceDataToJSon(*race.referenceDataSnapshot());
    };
    reference.write = [](RunningRace &race, const QVariant &value) {
        QMap<int, ReferenceEntry> data = *race.referenceDataSnapshot();
        if (!RunningRace::convertJSonToReferenceData(value.toString(), data))
            return false;
        race.setReferenceData(data);
        return true;
    };
    reference.checkText = [](const QString &text) {
        QMap<int, ReferenceEntry> data;
        return RunningRace::convertJSonToReferenceData(text, data);
    };
    t << reference;
    t << custom(R, "ReferenceBibNumber", T::OptionalUInt, QVariant(),
                [](const RunningRace &race) { return race.getReferenceBibNumber(); },
                [](RunningRace &race, const QVariant &v) {
                    race.referenceBibNumber = v.isValid() ? boost::optional<uint>(v.toUInt()) : boost::none;
                    return true;
                });
    t << custom(R, "ReferenceRun", T::OptionalInt, QVariant(),
                [](const RunningRace &race) { return race.getReferenceRun(); },
                [](RunningRace &race, const QVariant &v) {
                    race.referenceRun = v.isValid() ? boost::optional<int>(v.toInt()) : boost::none;
                    return true;
                });
    t << custom(R, "ReferenceIsForerunner", T::OptionalBool, QVariant(),
                [](const RunningRace &race) { return race.getReferenceIsForerunner(); },
                [](RunningRace &race, const QVariant &v) {
                    race.referenceIsForerunner = v.isValid() ? boost::optional<bool>(v.toBool()) : boost::none;
                    return true;
                });
    return t;
}

} // namespace

const QVector<RaceParameter> &RaceParameters::table()
{
    static const QVector<RaceParameter> rows = buildTable();
    return rows;
}

const RaceParameter *RaceParameters::find(const QString &key)
{
    static const QHash<QString, int> index = []() {
        QHash<QString, int> result;
        const QVector<RaceParameter> &rows = table();
        for (int i = 0; i < rows.size(); ++i)
            result.insert(rows.at(i).key, i);
        return result;
    }();
    const auto it = index.constFind(key);
    return it == index.cend() ? nullptr : &table().at(*it);
}

QVector<const RaceParameter *> RaceParameters::group(ParameterGroup group)
{
    QVector<const RaceParameter *> rows;
    for (const RaceParameter &p : table()) {
        if (p.group == group)
            rows.append(&p);
    }
    return rows;
}

} // namespace Vq::Kov3::UI
