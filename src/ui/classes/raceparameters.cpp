#include "raceparameters.h"

#include "application.h"
#include "clima.h"
#include "displayboardslistmodelex.h"
#include "gps.h"
#include "modem.h"
#include "prgobackup.h"
#include "prgostopwatch.h"
#include "printer.h"
#include "rankingslistmodelex.h"
#include "runningdisplayboard.h"
#include "runningrace.h"
#include "sema.h"
#include "serial.h"
#include "utils.h"

#include <QJsonDocument>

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
    case ParameterType::OptionalBool:
    case ParameterType::OptionalInt64: {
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
        if (p.type == ParameterType::OptionalInt64)
            return parseNumber<qlonglong>(p, stored, value);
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
    case ParameterType::OptionalInt64:
        return value.isValid() ? QString::number(value.toLongLong()) : QString();
    case ParameterType::OptionalBool:
        return value.isValid() ? (value.toBool() ? QStringLiteral("1") : QStringLiteral("0")) : QString();
    }
    return QString();
}

bool RaceParameters::travels(const RaceParameter &p, bool foreign, const QVariant &value)
{
    switch (p.transfer) {
    case ParameterTransfer::Everywhere:
        return true;
    case ParameterTransfer::OwnStore:
        return !foreign || (p.travelsWhen && value.isValid() && p.travelsWhen(value));
    case ParameterTransfer::FilesOnly:
        return foreign;
    case ParameterTransfer::NotInFiles:
        return !foreign;
    }
    return false;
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


RaceParameter ownStore(RaceParameter p)
{
    p.transfer = ParameterTransfer::OwnStore;
    return p;
}

template<typename Read, typename Write>
RaceParameter ownStore(G group, const char *key, T type, const QVariant &defaultValue, Read read, Write write)
{
    return ownStore(custom(group, key, type, defaultValue, read, write));
}

// A member of a device or program object the race reaches through one of its
// pointers. Without the object the value reads as its default and a write
// has nothing to change.
template<typename D, typename M>
RaceParameter device(G group, const char *key, T type, D *RunningRace::*object, M D::*field,
                     const QVariant &defaultValue, const QVariant &minimum = {}, const QVariant &maximum = {})
{
    RaceParameter p {group, QLatin1String(key), type, defaultValue, minimum, maximum, {}, {}, {}};
    p.read = [object, field, defaultValue](const RunningRace &race) {
        const D *d = race.*object;
        return d ? QVariant::fromValue(d->*field) : defaultValue;
    };
    p.write = [object, field](RunningRace &race, const QVariant &value) {
        if (D *d = race.*object)
            d->*field = value.value<M>();
        return true;
    };
    return p;
}

// A device member whose absent key leaves the member as it is.
template<typename D, typename M>
RaceParameter keptDevice(G group, const char *key, T type, D *RunningRace::*object, M D::*field,
                         const QVariant &initial, const QVariant &minimum = {}, const QVariant &maximum = {})
{
    RaceParameter p = device(group, key, type, object, field, initial, minimum, maximum);
    p.defaultFor = p.read;
    return p;
}

// An optional device member: the empty text when unset.
template<typename D, typename V>
RaceParameter optionalDevice(G group, const char *key, T type, D *RunningRace::*object,
                             boost::optional<V> D::*field, const QVariant &minimum = {}, const QVariant &maximum = {})
{
    RaceParameter p {group, QLatin1String(key), type, QVariant(), minimum, maximum, {}, {}, {}};
    p.read = [object, field](const RunningRace &race) {
        const D *d = race.*object;
        return d && d->*field ? QVariant::fromValue(*(d->*field)) : QVariant();
    };
    p.write = [object, field](RunningRace &race, const QVariant &value) {
        if (D *d = race.*object)
            d->*field = value.isValid() ? boost::optional<V>(value.value<V>()) : boost::none;
        return true;
    };
    return p;
}

// A per-key map of a device.
template<typename D, typename K, typename V>
RaceParameter deviceMap(G group, const char *key, D *RunningRace::*object, QMap<K, V> D::*field,
                        std::function<bool(K, V)> check = {})
{
    return map<K, V>(
        group, key,
        [object, field](const RunningRace &race) {
            const D *d = race.*object;
            return d ? d->*field : QMap<K, V>();
        },
        [object, field](RunningRace &race, const QMap<K, V> &value) {
            if (D *d = race.*object)
                d->*field = value;
        },
        check);
}

// A printout switch of the printer, applied through its setter so that the
// pages showing it follow.
template<typename V>
RaceParameter printerValue(G group, const char *key, T type, const QVariant &defaultValue, V Printer::*field,
                           void (Printer::*set)(V), const QVariant &minimum = {}, const QVariant &maximum = {})
{
    return custom(
        group, key, type, defaultValue,
        [field, defaultValue](const RunningRace &race) {
            return race.printer ? QVariant::fromValue(race.printer->*field) : defaultValue;
        },
        [set](RunningRace &race, const QVariant &value) {
            if (race.printer)
                (race.printer->*set)(value.value<V>());
            return true;
        },
        minimum, maximum);
}

// One of the printer's switches that are also application settings; the
// setter writes the application setting too.
RaceParameter printerFlag(const char *key, bool (Printer::*get)() const, void (Printer::*set)(bool))
{
    return custom(
        G::Application, key, T::Bool, true,
        [get](const RunningRace &race) { return race.printer ? (race.printer->*get)() : true; },
        [set](RunningRace &race, const QVariant &value) {
            if (race.printer)
                (race.printer->*set)(value.toBool());
            return true;
        });
}

// A value of the application object, read through its getter and written
// through its setter (which stores it in the application's settings).
template<typename V>
RaceParameter applicationValue(const char *key, T type, V (Application::*get)() const, void (Application::*set)(V),
                               const QVariant &defaultValue, const QVariant &minimum = {},
                               const QVariant &maximum = {})
{
    return custom(
        G::Application, key, type, defaultValue,
        [get, defaultValue](const RunningRace &) {
            return application ? QVariant::fromValue((application.data()->*get)()) : defaultValue;
        },
        [set](RunningRace &, const QVariant &value) {
            if (application)
                (application.data()->*set)(value.value<V>());
            return true;
        },
        minimum, maximum);
}

RaceParameter applicationText(const char *key, QString (Application::*get)() const,
                              void (Application::*set)(const QString &), const QString &defaultValue)
{
    return custom(
        G::Application, key, T::Text, defaultValue,
        [get, defaultValue](const RunningRace &) {
            return application ? QVariant((application.data()->*get)()) : QVariant(defaultValue);
        },
        [set](RunningRace &, const QVariant &value) {
            if (application)
                (application.data()->*set)(value.toString());
            return true;
        });
}

bool isSerialType(uint type)
{
    return type <= 64u;
}

// The serial link's output choices, kept in atomics.
RaceParameter serialFlag(const char *key, std::atomic<bool> Serial::*field, bool defaultValue)
{
    return custom(
        G::Serial, key, T::Bool, defaultValue,
        [field, defaultValue](const RunningRace &race) {
            return race.serial ? (race.serial->*field).load() : defaultValue;
        },
        [field](RunningRace &race, const QVariant &value) {
            if (race.serial)
                race.serial->*field = value.toBool();
            return true;
        });
}

RaceParameter serialOptional(const char *key, boost::optional<uint> (Serial::*get)() const,
                             void (Serial::*set)(boost::optional<uint>))
{
    return custom(
        G::Serial, key, T::OptionalUInt, QVariant(),
        [get](const RunningRace &race) {
            const boost::optional<uint> value = race.serial ? (race.serial->*get)() : boost::none;
            return value ? QVariant::fromValue(*value) : QVariant();
        },
        [set](RunningRace &race, const QVariant &value) {
            if (race.serial)
                (race.serial->*set)(value.isValid() ? boost::optional<uint>(value.toUInt()) : boost::none);
            return true;
        });
}

// One of the link's per-port tables.
template<typename V>
RaceParameter serialPorts(const char *key, Serial::PortSetting setting, std::function<bool(uint, V)> check)
{
    return map<uint, V>(
        G::Serial, key,
        [setting](const RunningRace &race) {
            QMap<uint, V> result;
            if (race.serial) {
                const QMap<uint, int> values = race.serial->portSettings(setting);
                for (auto it = values.begin(); it != values.end(); ++it)
                    result.insert(it.key(), V(it.value()));
            }
            return result;
        },
        [setting](RunningRace &race, const QMap<uint, V> &value) {
            if (!race.serial)
                return;
            QMap<uint, int> values;
            for (auto it = value.begin(); it != value.end(); ++it)
                values.insert(it.key(), int(it.value()));
            race.serial->setPortSettings(setting, values);
        },
        check);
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
                    race.setRoundingThreshold(v.toLongLong());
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
    t << member(R, "TieMode", T::Int, &RunningRace::tieMode, 2, 0, 3);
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
    t << member(R, "IsEditFromNetEnabled", T::Bool, &RunningRace::isEditFromNetEnabled, false);
    t << member(R, "IsSendConfigurationFromNet", T::Bool, &RunningRace::isSendConfigurationFromNet, true);
    t << member(R, "IsSendStartGroupForAll", T::Bool, &RunningRace::isSendStartGroupForAll, false);
    t << member(R, "IsGroupRunEnabled", T::Bool, &RunningRace::isGroupRunEnabled, false);
    t << member(R, "TimeToRefreshListView", T::Int, &RunningRace::timeToRefreshListView, 0, 0);
    t << member(R, "IsCreateNewEventAfterChanges", T::Bool, &RunningRace::isCreateNewEventAfterChanges, false);
    t << member(R, "IsDisplayEventLockedWithPopup", T::Bool, &RunningRace::isDisplayEventLockedWithPopup, false);
    // Single and group start races show a locked event in a popup unless told otherwise.
    t.last().defaultFor = [](const RunningRace &race) { return QVariant(race.isSingleGroupStart()); };
    t << member(R, "IsReferenceTimeEnabled", T::Bool, &RunningRace::isReferenceTimeEnabled, false);
    t << member(R, "IsReferenceTimeEnabledForFinish", T::Bool, &RunningRace::isReferenceTimeEnabledForFinish, true);
    // Where this race stands: kept in its own file only. A current run of 0
    // is the one run value that settings files and messages carry.
    t << ownStore(custom(R, "IsForerunnerEnabled", T::Bool, false,
                         [](const RunningRace &race) { return race.isForerunnerEnabled; },
                         [](RunningRace &race, const QVariant &v) {
                             race.isForerunnerEnabled = v.toBool();
                             Q_EMIT race.isForerunnerEnabledChanged(race.isForerunnerEnabled);
                             return true;
                         }));
    t << ownStore(custom(R, "CurrentRun", T::UInt, 1u, [](const RunningRace &race) { return race.currentRun; },
                         [](RunningRace &race, const QVariant &v) {
                             race.currentRun = v.toUInt();
                             const int formRun = race.currentRun == 0 ? 1 : int(race.currentRun);
                             race.startingListFormRun = formRun;
                             race.rankingFormRun = formRun;
                             Q_EMIT race.currentRunChanged();
                             return true;
                         },
                         0u, 999999u));
    t.last().travelsWhen = [](const QVariant &v) { return v.toUInt() == 0; };
    t << ownStore(custom(R, "MaxRuns", T::UInt, 1u, [](const RunningRace &race) { return race.maxRuns; },
                         [](RunningRace &race, const QVariant &v) {
                             race.maxRuns = v.toUInt();
                             Q_EMIT race.maxRunsChanged();
                             return true;
                         },
                         1u, 999u));
    t << ownStore(custom(R, "DisplayboardNumber", T::Int, 1,
                         [](const RunningRace &race) { return race.displayboardNumber; },
                         [](RunningRace &race, const QVariant &v) {
                             race.displayboardNumber = v.toInt();
                             Q_EMIT race.displayboardNumberChanged();
                             return true;
                         },
                         0, 255));
    t << member(R, "EmulatorDisplayboardType", T::Int, &RunningRace::emulatorDisplayboardType, 0, 0, 1);
    t << member(R, "EmulatorDisplayboardRows", T::Int, &RunningRace::emulatorDisplayboardRows, 1, 1, 16);
    t << member(R, "EmulatorDisplayboardColumns", T::Int, &RunningRace::emulatorDisplayboardColumns, 1, 1, 4);
    t << member(R, "EmulatorDisplayboardZoom", T::Float, &RunningRace::emulatorDisplayboardZoom, 1.0f, 0.1, 10.0);
    t << custom(R, "MemoFilterSource", T::Int, 0, [](const RunningRace &race) { return race.getMemoFilterSource(); },
                [](RunningRace &race, const QVariant &v) {
                    race.memoFilterSource = v.toInt();
                    return true;
                },
                0, 0xFFFF);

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
    // Older files keep the trigger directions under another name.
    t.last().fallbackKey = QStringLiteral("IsNormallyOpen");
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
    t << ownStore(R, "ReferenceBibNumber", T::OptionalUInt, QVariant(),
                [](const RunningRace &race) { return race.getReferenceBibNumber(); },
                [](RunningRace &race, const QVariant &v) {
                    race.referenceBibNumber = v.isValid() ? boost::optional<uint>(v.toUInt()) : boost::none;
                    return true;
                });
    t << ownStore(R, "ReferenceRun", T::OptionalInt, QVariant(),
                [](const RunningRace &race) { return race.getReferenceRun(); },
                [](RunningRace &race, const QVariant &v) {
                    race.referenceRun = v.isValid() ? boost::optional<int>(v.toInt()) : boost::none;
                    return true;
                });
    t << ownStore(R, "ReferenceIsForerunner", T::OptionalBool, QVariant(),
                [](const RunningRace &race) { return race.getReferenceIsForerunner(); },
                [](RunningRace &race, const QVariant &v) {
                    race.referenceIsForerunner = v.isValid() ? boost::optional<bool>(v.toBool()) : boost::none;
                    return true;
                });
    // ---- Printer ----
    const G P = G::Printer;
    t << printerValue(P, "PrinterIsPrintCrono", T::Bool, true, &Printer::isPrintCrono, &Printer::setIsPrintCrono);
    t << printerValue(P, "PrinterIsNamePrintoutEnabled", T::Bool, false, &Printer::isNamePrintoutEnabled,
                      &Printer::setIsNamePrintoutEnabled);
    t << printerValue(P, "PrinterIsNationPrintoutEnabled", T::Bool, false, &Printer::isNationPrintoutEnabled,
                      &Printer::setIsNationPrintoutEnabled);
    t << printerValue(P, "PrinterIsReducedPrintout", T::Bool, true, &Printer::isReducedPrintout,
                      &Printer::setIsReducedPrintout);
    t << printerValue(P, "PrinterIsTotalPrintingEnabled", T::Bool, true, &Printer::isTotalPrintingEnabled,
                      &Printer::setIsTotalPrintingEnabled);
    t << printerValue(P, "PrinterSendPrintoutToSerial", T::Int, 0, &Printer::sendPrintoutToSerial,
                      &Printer::setSendPrintoutToSerial, 0, 255);
    // Stored as a number: any number but 0 switches the gaps on.
    t << custom(
        P, "PrinterIsPrintGap", T::Int, 1,
        [](const RunningRace &race) { return race.printer ? int(race.printer->isPrintGap) : 1; },
        [](RunningRace &race, const QVariant &v) {
            if (race.printer)
                race.printer->setIsPrintGap(v.toInt() != 0);
            return true;
        });

    // ---- Serial link ----
    const G S = G::Serial;
    t << serialFlag("SerialIsTimeOnline", &Serial::isTimeOnline, true);
    t << serialFlag("SerialIsTotalTimeOnline", &Serial::isTotalTimeOnline, true);
    t << serialFlag("SerialIsRunTimeOnline", &Serial::isRunTimeOnline, true);
    t << serialFlag("SerialIsLapTimeOnline", &Serial::isLapTimeOnline, false);
    t << serialFlag("SerialIsSkippedOnline", &Serial::isSkippedOnline, false);
    t << serialFlag("SerialIsSpeedOnline", &Serial::isSpeedOnline, false);
    t << serialOptional("SerialRunOffline", &Serial::runOfflineValue, &Serial::setRunOfflineValue);
    t << serialOptional("SerialGroupOffline", &Serial::groupOfflineValue, &Serial::setGroupOfflineValue);
    t << serialFlag("SerialIsTimeOffline", &Serial::isTimeOffline, true);
    t << serialFlag("SerialIsTotalTimeOffline", &Serial::isTotalTimeOffline, true);
    t << serialFlag("SerialIsRunTimeOffline", &Serial::isRunTimeOffline, true);
    t << serialFlag("SerialIsLapTimeOffline", &Serial::isLapTimeOffline, false);
    t << serialFlag("SerialIsNpNaSqOffline", &Serial::isNpNaSqOffline, false);
    t << serialFlag("SerialIsSkippedOffline", &Serial::isSkippedOffline, false);
    t << serialFlag("SerialIsSpeedOffline", &Serial::isSpeedOffline, false);
    t << serialPorts<bool>("SerialPcOnlineOn", Serial::PcOnlineOn, [](uint type, bool) { return isSerialType(type); });
    t << serialPorts<bool>("SerialPcOfflineOn", Serial::PcOfflineOn, [](uint type, bool) { return isSerialType(type); });
    t << serialPorts<int>("SerialDataType", Serial::DataType,
                          [](uint type, int value) { return isSerialType(type) && value >= 0 && value <= 255; });
    t << serialPorts<int>("SerialTickType", Serial::TickType,
                          [](uint type, int value) { return isSerialType(type) && value >= 0 && value <= 255; });
    t << serialPorts<int>("SerialSpeed", Serial::Speed,
                          [](uint type, int baud) { return isSerialType(type) && baud >= 0 && baud <= 921600; });
    t << custom(
        S, "SerialCounter", T::UInt, 0u,
        [](const RunningRace &race) { return race.serial ? race.serial->recordCounter.load() : 0u; },
        [](RunningRace &race, const QVariant &v) {
            if (race.serial)
                race.serial->recordCounter = v.toUInt();
            return true;
        },
        0u, 999999u);

    // ---- Running displayboard: a key not stored leaves the board's setting as it is ----
    const G D = G::Displayboard;
    using RD = RunningDisplayboard;
    RD *RunningRace::*const board = &RunningRace::displayboard;
    t << keptDevice(D, "DisplayboardSerialSpeed", T::Int, board, static_cast<int RD::*>(&RD::serialSpeed), 9600, 0, 921600);
    // The pauses travel as the properties show them, in units of 100 of the member.
    for (const auto &pause : {std::make_pair("DisplayboardStopPause", &RD::stopPause),
                              std::make_pair("DisplayboardLapPause", &RD::lapPause)}) {
        const auto field = pause.second;
        RaceParameter p = custom(
            D, pause.first, T::UInt, 9u,
            [field](const RunningRace &race) { return race.displayboard ? race.displayboard->*field / 100 : 9u; },
            [field](RunningRace &race, const QVariant &v) {
                if (race.displayboard)
                    race.displayboard->*field = v.toUInt() * 100;
                return true;
            },
            0u, 42949672u);
        p.defaultFor = p.read;
        t << p;
    }
    t << keptDevice(D, "DisplayboardNationVisible", T::Bool, board, static_cast<bool RD::*>(&RD::isNationVisible), false);
    t << keptDevice(D, "DisplayboardTimeWithoutPoint", T::Bool, board, static_cast<bool RD::*>(&RD::isTimeWithoutPoint), false);
    t << keptDevice(D, "DisplayboardBlockAfterFirstArrival", T::Bool, board, static_cast<bool RD::*>(&RD::stopAfterFirstArrival), false);
    t << keptDevice(D, "DisplayboardShowLapOnDisplayboard", T::Bool, board, &RD::showLap, false);
    t << keptDevice(D, "DisplayboardShowLapRank", T::Bool, board, static_cast<bool RD::*>(&RD::isShowLapRank), false);
    t << keptDevice(D, "DisplayboardTickDelay", T::Int64, board, static_cast<qint64 RD::*>(&RD::tickDelay), qlonglong(5000), qlonglong(0),
                    qlonglong(50000) * 3600);
    t << keptDevice(D, "DisplayboardMaxScroll", T::UInt, board, static_cast<uint RD::*>(&RD::maxScrollIndex), 0u);
    t << keptDevice(D, "DisplayboardPauseScroll", T::UInt, board, &RD::pauseScroll, 300u);
    t << keptDevice(D, "DisplayboardVisualizationMode", T::UInt, board, static_cast<uint RD::*>(&RD::visualizationMode), 8192u);
    t << keptDevice(D, "DisplayboardRankingTimeInGap", T::Bool, board, static_cast<bool RD::*>(&RD::isRankingTimeInGap), false);
    t << keptDevice(D, "DisplayboardRotatingRankByPage", T::Bool, board, &RD::isRotatingRankByPage, false);
    t << keptDevice(D, "DisplayboardIsShowUnicodeText", T::Bool, board, static_cast<bool RD::*>(&RD::isShowUnicodeText), false);
    t << keptDevice(D, "DisplayboardIsShowUnicodeTextAccent", T::Bool, board, static_cast<bool RD::*>(&RD::isShowUnicodeTextAccent), false);
    t << keptDevice(D, "DisplayboardIsUnicodeTextDefaultDisplayboardFont", T::Bool, board,
                    static_cast<bool RD::*>(&RD::isUnicodeTextDefaultDisplayboardFont), false);
    t << keptDevice(D, "DisplayboardIsRunningTimeWithDecimal", T::Bool, board, static_cast<bool RD::*>(&RD::isRunningTimeWithDecimal), false);
    t << keptDevice(D, "DisplayboardNetPort", T::Int, board, &RD::netPort, 21967, 0, 65535);
    t << keptDevice(D, "DisplayboardVisualizationTimeMode", T::Int, board, static_cast<int RD::*>(&RD::visualizationTimeMode), 0, 0, 1);
    // The board rows live in their own table; files and messages carry them as one envelope.
    RaceParameter boards {D, QStringLiteral("Displayboards"), T::Json, QString(), {}, {}, {}, {}, {}};
    boards.transfer = ParameterTransfer::FilesOnly;
    boards.read = [](const RunningRace &race) {
        return race.displayboardsModel ? race.displayboardsModel->convertToJSonString(false) : QString();
    };
    boards.write = [](RunningRace &race, const QVariant &value) {
        if (race.displayboardsModel && !value.toString().isEmpty())
            race.displayboardsModel->parseNetData(value.toString());
        return true;
    };
    boards.checkText = [](const QString &text) {
        QString type, section, id;
        QJsonArray data;
        return Utils::parseJsonData(text, type, section, id, data) && type == QLatin1String("Displayboards");
    };
    t << boards;

    // ---- Weather probe: a key not stored leaves the switch as it is ----
    t << keptDevice(G::Clima, "IsPrintClimaEnabled", T::Bool, &RunningRace::clima, &Clima::isPrintClimaEnabled, false);

    // ---- Start light ----
    const G L = G::Sema;
    t << device(L, "SemaSequenceMode", T::Int, &RunningRace::sema, &Sema::sequenceMode, 0, 0, 2);
    t << device(L, "SemaTabType", T::Int, &RunningRace::sema, &Sema::semaTabType, 1, 0, 4);
    t << device(L, "SemaSetTimeFalseStart", T::Int64, &RunningRace::sema, &Sema::setTimeFalseStart, qlonglong(0),
                qlonglong(0), qlonglong(50000) * 3600);
    t << device(L, "SemaLegalTimeFalseStart", T::Int64, &RunningRace::sema, &Sema::legalTimeFalseStart, qlonglong(0),
                qlonglong(0), qlonglong(50000) * 3600);
    t << device(L, "SemaLogicalFalseStart", T::UInt, &RunningRace::sema, &Sema::logicalChannelFalseStart, 1u, 0u, 65535u);
    t << device(L, "SemaLogicalBlueFalseStart", T::UInt, &RunningRace::sema, &Sema::logicalChannelBlueFalseStart,
                65531u, 0u, 65535u);
    t << device(L, "SemaIsCheckFalseStart", T::Bool, &RunningRace::sema, &Sema::isCheckFalseStart, false);
    t << device(L, "SemaIsGenerateStart", T::Bool, &RunningRace::sema, &Sema::isGenerateStart, false);
    t << device(L, "SemaOffMode", T::Int, &RunningRace::sema, &Sema::offMode, 0, 0, 3);
    t << deviceMap<Sema, int, int>(L, "SemaSequenceType", &RunningRace::sema, &Sema::sequenceTypes,
                                   [](int index, int type) { return index >= 0 && index < 1000 && type >= 0 && type <= 9; });
    RaceParameter intervals {L, QStringLiteral("SemaInterval"), T::Json, QString(), {}, {}, {}, {}, {}};
    intervals.read = [](const RunningRace &race) {
        return race.sema ? RunningRace::convertSemaIntervalsToJSon(race.sema->intervals)
                         : RunningRace::convertSemaIntervalsToJSon({});
    };
    intervals.write = [](RunningRace &race, const QVariant &value) {
        QMap<Sema::IntervalKey, SemaInterval> steps;
        if (!RunningRace::convertJSonToSemaIntervals(value.toString(), steps))
            return false;
        if (race.sema && !value.toString().isEmpty()) {
            race.sema->intervals = steps;
            if (!steps.contains({0, Sema::UpHillNoCountdown}))
                race.sema->configurationUpHillNoCountdown(Sema::UpHillNoCountdown);
            if (!steps.contains({0, Sema::UpHillCountdown}))
                race.sema->configurationUpHillCountdown(Sema::UpHillCountdown);
        }
        return true;
    };
    intervals.checkText = [](const QString &text) {
        QMap<Sema::IntervalKey, SemaInterval> steps;
        return RunningRace::convertJSonToSemaIntervals(text, steps);
    };
    t << intervals;
    t << optionalDevice(L, "SemaStartTime", T::OptionalInt64, &RunningRace::sema, &Sema::startTime, qlonglong(0),
                        qlonglong(50000) * 86400);
    t << optionalDevice(L, "SemaStartDate", T::OptionalInt64, &RunningRace::sema, &Sema::startDate, qlonglong(0));
    t << device(L, "SemaIsSkipOutOfWindow", T::Bool, &RunningRace::sema, &Sema::isSkipOutOfWindow, false);
    t << device(L, "SemaIsRestartWithNextMinute", T::Bool, &RunningRace::sema, &Sema::isRestartWithNextMinute, true);
    t << device(L, "SemaIsInternalSound", T::Bool, &RunningRace::sema, &Sema::isInternalSound, true);
    // The repetition time of the current sequence; the light decides what a change means.
    t << custom(
        L, "SemaRepetitionTime", T::OptionalInt64, QVariant(),
        [](const RunningRace &race) { return race.sema ? race.sema->repetitionTime() : QVariant(); },
        [](RunningRace &race, const QVariant &v) {
            if (race.sema)
                race.sema->changeRepetitionTimeWhenIsOff(v);
            return true;
        },
        qlonglong(0), qlonglong(50000) * 86400);

    // ---- Modem ----
    const G M = G::Modem;
    t << device(M, "PrintNetTimeModem", T::Bool, &RunningRace::modem, &Modem::printNetTimeModem, false);
    t << device(M, "ForceDisplayboardOnStopModem", T::Bool, &RunningRace::modem, &Modem::forceDisplayboardOnStopModem, false);
    t << device(M, "ModemType", T::Int, &RunningRace::modem, &Modem::modemType, 0, 0, 255);
    t << device(M, "ModemSerialType", T::UInt, &RunningRace::modem, &Modem::modemSerialType, 0u, 0u, 255u);
    t << custom(
        M, "PhoneNumbers", T::Text, QString(),
        [](const RunningRace &race) { return race.modem ? race.modem->phoneNumbersText() : QString(); },
        [](RunningRace &race, const QVariant &v) {
            if (race.modem)
                race.modem->setPhoneNumbersText(v.toString());
            return true;
        });

    // ---- Real-time ranking ----
    t << device(G::RealTimeRanking, "IsRealTimeRankingEnabled", T::Bool, &RunningRace::realTimeRankingModel,
                &RankingsListModelEx::isEnabled, false);

    // ---- The stopwatch program's own parameters ----
    const G F = G::Search;
    using SW = PrgOStopwatch;
    SW *RunningRace::*const sw = &RunningRace::prgOStopwatch;
    t << device(F, "StartAutoSearch", T::Int, sw, &SW::startAutoSearch, 1, 0, 2);
    t << device(F, "StopAutoSearch", T::Int, sw, &SW::stopAutoSearch, 1, 0, 3);
    t << device(F, "IsBlockStartEvents", T::Bool, sw, &SW::isBlockStartEvents, false);
    t << device(F, "IsBlockStopEvents", T::Bool, sw, &SW::isBlockStopEvents, false);
    t << device(F, "IsStopAutoStore", T::Bool, sw, &SW::isStopAutoStore, false);
    t << device(F, "ConfirmTimeStop", T::Int, sw, &SW::confirmTimeStop, 300000, 0, 50000 * 999);
    t << device(F, "ConfirmTimeLap", T::Int, sw, &SW::confirmTimeLap, 150000, 0, 50000 * 999);
    t << device(F, "ConfirmTimeStart", T::Int, sw, &SW::confirmTimeStart, 300000, 0, 50000 * 999);
    t << device(F, "IsPrintAllNetTimesAtStop", T::Bool, sw, &SW::isPrintAllNetTimesAtStop, true);
    t << device(F, "IsLapModeAuto", T::Bool, sw, &SW::isLapModeAuto, true);
    t << device(F, "IsSkipIsOutAcceptanceWindow", T::Bool, sw, &SW::isSkipIsOutAcceptanceWindow, false);
    t << device(F, "PrintStartTimeMode", T::Int, sw, &SW::printStartTimeMode, 0, 0, 255);
    t << device(F, "PrintIntermediateTimeMode", T::Int, sw, &SW::printIntermediateTimeMode, 0, 0, 255);
    t << device(F, "isFirstCompetitorForReferenceTime", T::Bool, sw, &SW::isFirstCompetitorForReferenceTime, false);

    // ---- The backup program's own parameters ----
    const G B = G::General;
    PrgOBackup *RunningRace::*const bk = &RunningRace::prgOBackup;
    t << device(B, "CheckEventExist", T::Bool, bk, &PrgOBackup::checkEventExist, false);
    t << device(B, "TimeToConfirm", T::Int, bk, &PrgOBackup::timeToConfirm, 6, 0, 999);
    t << device(B, "IsAlwaysInEdit", T::Bool, bk, &PrgOBackup::isAlwaysInEdit, false);
    t << device(B, "IsPrintTimeImmediately", T::Bool, bk, &PrgOBackup::isPrintTimeImmediately, false);
    t << device(B, "BibMode", T::Int, bk, &PrgOBackup::bibMode, 0, 0, 3);
    t << device(B, "IsSTNEnabled", T::Bool, bk, &PrgOBackup::isSTNEnabled, false);

    // ---- Race-level values of the application and its devices ----
    t << applicationValue<int>("DateFormat", T::Int, &Application::dateFormat, &Application::setDateFormat, 0, 0, 3);
    t << applicationValue<int>("TimeFormat", T::Int, &Application::timeFormat, &Application::setTimeFormat, 0, 0, 1);
    t << applicationText("DisplayboardTypeName", &Application::displayboardTypeName,
                         &Application::setDisplayboardTypeName, QStringLiteral("ZELK"));
    t << applicationValue<uint>("RadioChannel", T::UInt, &Application::radioChannel, &Application::setRadioChannel, 0u);
    t << applicationValue<bool>("IsRadioChannelEnabled", T::Bool, &Application::isRadioChannelEnabled,
                                &Application::setIsRadioChannelEnabled, true);
    t << applicationValue<uint>("RadioFrequency", T::UInt, &Application::radioFrequency,
                                &Application::setRadioFrequency, 47u);
    t << applicationValue<bool>("IsTVMTriggerEnabled", T::Bool, &Application::isTVMTriggerEnabled,
                                &Application::setIsTVMTriggerEnabled, false);
    // The PIN stays on this device: never written into a file or a message,
    // never taken from one, and a race without it keeps the PIN there is.
    t << applicationValue<int>("PIN", T::Int, &Application::pin, &Application::setPin, Application::BuiltInDefaultPin,
                               0, 99999999);
    t.last().transfer = ParameterTransfer::NotInFiles;
    t.last().defaultFor = t.last().read;
    t << applicationValue<bool>("IsHighContrastTimingMenu", T::Bool, &Application::isHighContrastTimingMenu,
                                &Application::setIsHighContrastTimingMenu, false);
    t << applicationValue<bool>("IsTapHandlerEnabled", T::Bool, &Application::isTapHandlerEnabled,
                                &Application::setIsTapHandlerEnabled, false);
    t << applicationValue<int>("SecondsReferenceData", T::Int, &Application::secondsReferenceData,
                               &Application::setSecondsReferenceData, 5, 0, 3600);
    t << applicationValue<bool>("AskToSynchronizeAtBegin", T::Bool, &Application::askToSynchronizeAtBegin,
                                &Application::setAskToSynchronizeAtBegin, true);
    t << applicationValue<int>("PDFResultType", T::Int, &Application::pdfResultType, &Application::setPdfResultType, 0,
                               0, 255);
    // The devices' own race-level keys; a key not stored leaves the device as it is.
    RaceParameter syncMode = custom(
        G::Application, "GPSSyncMode", T::Int, 0,
        [](const RunningRace &race) { return race.gps ? race.gps->syncMode() : 0; },
        [](RunningRace &race, const QVariant &v) {
            if (race.gps)
                race.gps->setSyncMode(v.toInt());
            return true;
        },
        0, 2);
    syncMode.defaultFor = syncMode.read;
    t << syncMode;
    RaceParameter zone = custom(
        G::Application, "GPSTimeZoneShift", T::Int, 0,
        [](const RunningRace &race) { return race.gps ? race.gps->timeZoneShift() : 0; },
        [](RunningRace &race, const QVariant &v) {
            if (race.gps)
                race.gps->setTimeZoneShift(v.toInt());
            return true;
        },
        // UTC-14:00 to UTC+14:00, every value the GPS page offers.
        -840, 840);
    zone.defaultFor = zone.read;
    t << zone;
    // Through the link's setters, which also keep them in the application's settings.
    t << custom(
        G::Application, "SerialOutputProtocol", T::Int, 5,
        [](const RunningRace &race) { return race.serial ? int(race.serial->getOutputProtocol()) : 5; },
        [](RunningRace &race, const QVariant &v) {
            if (race.serial)
                race.serial->setOutputProtocol(SerialEnum::ProtocolType(v.toInt()));
            return true;
        },
        0, 255);
    t << custom(
        G::Application, "USBDataTransferMode", T::Int, 0,
        [](const RunningRace &race) { return race.serial ? int(race.serial->getUsbDataTransferMode()) : 0; },
        [](RunningRace &race, const QVariant &v) {
            if (race.serial)
                race.serial->setUsbDataTransferMode(SerialEnum::USBDataTransferMode(v.toInt()));
            return true;
        },
        0, 255);
    t << printerFlag("IsPrinterEnabled", &Printer::isEnabled, &Printer::setIsEnabled);
    t << printerFlag("IsPrintConfiguration", &Printer::isPrintConfiguration, &Printer::setIsPrintConfiguration);
    t << printerFlag("IsPrintLogo", &Printer::isPrintLogo, &Printer::setIsPrintLogo);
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

// ---- Start-light steps as JSON ----

bool RunningRace::convertJSonToSemaIntervals(const QString &text, QMap<QPair<int, int>, SemaInterval> &target)
{
    if (text.isEmpty())
        return true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return false;
    QMap<QPair<int, int>, SemaInterval> result;
    for (const QJsonValue &element : document.array()) {
        const QJsonObject object = element.toObject();
        const QJsonArray key = object.value(QStringLiteral("key")).toArray();
        int step = 0, sequence = 0;
        SemaInterval interval;
        if (!element.isObject() || key.size() != 2 || !ParameterText::fromJson(key.at(0), step)
            || !ParameterText::fromJson(key.at(1), sequence) || step < 0 || sequence < 0)
            return false;
        // Steps are kept in 64 bits, as they are written.
        const auto number = [&object](const char *name, auto &value) {
            const QJsonValue member = object.value(QLatin1String(name));
            return member.isUndefined() || ParameterText::fromJson(member, value);
        };
        const QJsonValue window = object.value(QStringLiteral("isFalseStartWindow"));
        if (!number("time", interval.time) || !number("sound", interval.sound) || !number("color", interval.color)
            || (!window.isUndefined() && !ParameterText::fromJson(window, interval.isFalseStartWindow)))
            return false;
        result.insert({step, sequence}, interval);
    }
    target = result;
    return true;
}

QString RunningRace::convertSemaIntervalsToJSon(const QMap<QPair<int, int>, SemaInterval> &source)
{
    QJsonArray array;
    for (auto it = source.begin(); it != source.end(); ++it) {
        array.append(QJsonObject {{QStringLiteral("key"), QJsonArray {it.key().first, it.key().second}},
                                  {QStringLiteral("time"), qint64(it.value().time)},
                                  {QStringLiteral("sound"), it.value().sound},
                                  {QStringLiteral("color"), it.value().color},
                                  {QStringLiteral("isFalseStartWindow"), it.value().isFalseStartWindow}});
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace Vq::Kov3::UI
