// The channel configuration, speed lengths, runs for total and reference data
// of the open race.

#include "runningrace.h"

#include "application.h"
#include "datetime.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "systemhw.h"
#include "vqexception.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace Vq::Kov3::UI {

namespace {

constexpr uint QNO_LOGICAL_CHANNEL = 65531;
constexpr int QMAX_LAP_NUMBER = 61440;

bool isKey(int channel)
{
    return channel >= 5 && channel <= 8;
}

SystemHw *systemHw()
{
    return application ? application->systemHw() : nullptr;
}

bool hasTrueKeyIn(const QMap<int, bool> &map, int from, int to)
{
    for (auto it = map.lowerBound(from); it != map.end() && it.key() <= to; ++it) {
        if (it.value())
            return true;
    }
    return false;
}

} // namespace

QVariantList RunningRace::trueKeys(const QMap<int, bool> &map)
{
    QVariantList keys;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.value())
            keys.append(it.key());
    }
    return keys;
}

// ---- Logical channel of each physical channel ----

uint RunningRace::getPhysic2Logic(int index) const
{
    return channelMaps()->physic2Logic.value(index, NotAssigned);
}

void RunningRace::setPhysic2Logic(int index, uint value)
{
    editChannels([index, value](ChannelMaps &maps) { maps.physic2Logic.insert(index, value); });
}

QVariantList RunningRace::getListPhysic2Logic() const
{
    const auto maps = channelMaps();
    QList<uint> others;
    for (int c = 1; c <= LastPhysicalChannel; ++c) {
        if (isKey(c))
            continue;
        const uint v = maps->physic2Logic.value(c, NotAssigned);
        if ((v >= 65527 && v <= 65531) || v == NotAssigned || v == 0 || v == 65535 || others.contains(v))
            continue;
        others.append(v);
    }
    std::sort(others.begin(), others.end());
    QVariantList list {0u, 65535u};
    for (uint v : others)
        list.append(v);
    return list;
}

// ---- Hold-offs ----

qint64 RunningRace::holdoffTicks(int physicalChannel) const
{
    return channelMaps()->holdoffTimes.value(physicalChannel, 0);
}

qlonglong RunningRace::getHoldoffTimes(uint logicalChannel) const
{
    const auto maps = channelMaps();
    for (int c = 1; c <= LastPhysicalChannel; ++c) {
        if (!isKey(c) && maps->physic2Logic.value(c, NotAssigned) == logicalChannel)
            return maps->holdoffTimes.value(c, 0) / 50;
    }
    return 0;
}

qlonglong RunningRace::getHoldoffTimesByPhysicalChannel(uint physicalChannel) const
{
    return holdoffTicks(int(physicalChannel)) / 50;
}

bool RunningRace::isRadioChannel(int physicalChannel)
{
    switch (physicalChannel & ~0xF) {
    case 176:
    case 224:
    case 240:
    case 256:
    case 272:
    case 544:
        return true;
    default:
        return false;
    }
}

void RunningRace::setHoldoffTimes(uint logicalChannel, qlonglong holdoffMillis)
{
    editChannels([logicalChannel, holdoffMillis](ChannelMaps &maps) {
        for (int c = 1; c <= LastPhysicalChannel; ++c) {
            if (isKey(c))
                continue;
            if (logicalChannel == QNO_LOGICAL_CHANNEL || maps.physic2Logic.value(c, NotAssigned) == logicalChannel)
                maps.holdoffTimes.insert(c, holdoffMillis * 50);
            if (isRadioChannel(c) && maps.holdoffTimes.value(c, 0) < 50)
                maps.holdoffTimes.insert(c, 50);
        }
    });
}

void RunningRace::setHoldoffTimesByPhysicalChannel(uint physicalChannel, qlonglong holdoffMillis)
{
    editChannels([physicalChannel, holdoffMillis](ChannelMaps &maps) {
        maps.holdoffTimes.insert(int(physicalChannel), holdoffMillis * 50);
    });
}

void RunningRace::setHoldoffTimesManuals(qlonglong holdoffMillis)
{
    editChannels([holdoffMillis](ChannelMaps &maps) {
        for (int c = 1; c <= 175; ++c) {
            if (!isKey(c) && (maps.physic2Logic.value(c, NotAssigned) & 1u))
                maps.holdoffTimes.insert(c, holdoffMillis * 50);
        }
    });
    saveHoldoffTimes();
}

void RunningRace::setHoldoffTimesTubes(qlonglong holdoffMillis)
{
    editChannels([holdoffMillis](ChannelMaps &maps) {
        for (int c = 1; c <= 175; ++c) {
            if (!isKey(c) && !(maps.physic2Logic.value(c, NotAssigned) & 1u))
                maps.holdoffTimes.insert(c, holdoffMillis * 50);
        }
    });
    saveHoldoffTimes();
}

void RunningRace::resetAllHoldoffTimes()
{
    editChannels([](ChannelMaps &maps) {
        for (int c = 0; c <= LastPhysicalChannel; ++c)
            maps.holdoffTimes.insert(c, 10000);
        for (int c = 5; c <= 8; ++c)
            maps.holdoffTimes.insert(c, 2500);
        maps.holdoffTimes.insert(1, 25000);
        maps.holdoffTimes.insert(560, 25000);
    });
}

void RunningRace::setRadioHoldoffTimes()
{
    editChannels([](ChannelMaps &maps) {
        for (int base : {224, 240, 256, 176, 272, 544}) {
            for (int c = base; c < base + 16; ++c) {
                if (maps.holdoffTimes.value(c, 0) < 50)
                    maps.holdoffTimes.insert(c, 50);
            }
        }
    });
}

// ---- Trigger edge and radio correction ----

int RunningRace::getTriggerDirection(int physicalChannel) const
{
    return channelMaps()->triggerDirection.value(physicalChannel, 0);
}

void RunningRace::setTriggerDirection(int physicalChannel, int value)
{
    bool changed = false;
    editChannels([&](ChannelMaps &maps) {
        changed = maps.triggerDirection.value(physicalChannel, 0) != value;
        maps.triggerDirection.insert(physicalChannel, value);
    });
    if (changed)
        Q_EMIT triggerDirectionChanged(physicalChannel, value);
}

bool RunningRace::acceptsEdge(int physicalChannel, int edge) const
{
    if (edge != 0 && edge != 1)
        return true;
    const int direction = getTriggerDirection(physicalChannel);
    if (direction == 0)
        return edge == 0;
    if (direction == 1)
        return edge == 1;
    return true;
}

bool RunningRace::getRadioEventCorrectionEnabled(int physicalChannel) const
{
    return channelMaps()->radioEventCorrectionEnabled.value(physicalChannel, false);
}

void RunningRace::setRadioEventCorrectionEnabled(int physicalChannel, bool value)
{
    bool changed = false;
    editChannels([&](ChannelMaps &maps) {
        changed = maps.radioEventCorrectionEnabled.value(physicalChannel, false) != value;
        maps.radioEventCorrectionEnabled.insert(physicalChannel, value);
    });
    if (changed)
        Q_EMIT radioEventCorrectionEnabledChanged(physicalChannel, value);
}

// ---- Line controls ----

bool RunningRace::getLineStatusStart(int index) const { return channelMaps()->lineStatusStart.value(index, false); }
bool RunningRace::getLineStatusLap(int index) const { return channelMaps()->lineStatusLap.value(index, false); }
bool RunningRace::getLineStatusStop(int index) const { return channelMaps()->lineStatusStop.value(index, false); }
bool RunningRace::getLineStatusAux(int index) const { return channelMaps()->lineStatusAux.value(index, false); }

void RunningRace::setLineStatusStart(int index, bool value)
{
    editChannels([=](ChannelMaps &maps) { maps.lineStatusStart.insert(index, value); });
}

void RunningRace::setLineStatusLap(int index, bool value)
{
    editChannels([=](ChannelMaps &maps) { maps.lineStatusLap.insert(index, value); });
}

void RunningRace::setLineStatusStop(int index, bool value)
{
    editChannels([=](ChannelMaps &maps) { maps.lineStatusStop.insert(index, value); });
}

void RunningRace::setLineStatusAux(int index, bool value)
{
    editChannels([=](ChannelMaps &maps) { maps.lineStatusAux.insert(index, value); });
}

QVariantList RunningRace::getListLineStatusStart() const { return trueKeys(channelMaps()->lineStatusStart); }
QVariantList RunningRace::getListLineStatusLap() const { return trueKeys(channelMaps()->lineStatusLap); }
QVariantList RunningRace::getListLineStatusStop() const { return trueKeys(channelMaps()->lineStatusStop); }
QVariantList RunningRace::getListLineStatusAux() const { return trueKeys(channelMaps()->lineStatusAux); }

void RunningRace::resetAllLineStatus()
{
    editChannels([](ChannelMaps &maps) {
        maps.lineStatusStart.clear();
        maps.lineStatusLap.clear();
        maps.lineStatusStop.clear();
        maps.lineStatusAux.clear();
    });
}

void RunningRace::resetLineStatusStart() { editChannels([](ChannelMaps &maps) { maps.lineStatusStart.clear(); }); }
void RunningRace::resetLineStatusLap() { editChannels([](ChannelMaps &maps) { maps.lineStatusLap.clear(); }); }
void RunningRace::resetLineStatusStop() { editChannels([](ChannelMaps &maps) { maps.lineStatusStop.clear(); }); }
void RunningRace::resetLineStatusAux() { editChannels([](ChannelMaps &maps) { maps.lineStatusAux.clear(); }); }

bool RunningRace::isOrbeloDefined() const
{
    const auto maps = channelMaps();
    for (int base = 16; base <= 160; base += 16) {
        for (int c = base; c < base + 8; ++c) {
            if (maps->physic2Logic.value(c, NotAssigned) != NotAssigned)
                return true;
        }
    }
    return false;
}

bool RunningRace::isLogicalChannelActive(int logicalChannel) const
{
    SystemHw *hw = systemHw();
    if (!hw)
        return false;
    if (hw->allLineStatusLocked())
        return true;
    const auto maps = channelMaps();
    return (hw->lineStatusStartLocked() && maps->lineStatusStart.value(logicalChannel, false))
        || (hw->lineStatusLapLocked() && maps->lineStatusLap.value(logicalChannel, false))
        || (hw->lineStatusStopLocked() && maps->lineStatusStop.value(logicalChannel, false))
        || (hw->lineStatusAuxLocked() && maps->lineStatusAux.value(logicalChannel, false));
}

bool RunningRace::isAnyLapChannelActive() const
{
    SystemHw *hw = systemHw();
    if (!hw)
        return false;
    if (hw->allLineStatusLocked())
        return true;
    const auto maps = channelMaps();
    return (hw->lineStatusStartLocked() && hasTrueKeyIn(maps->lineStatusStart, 1, QMAX_LAP_NUMBER))
        || (hw->lineStatusLapLocked() && hasTrueKeyIn(maps->lineStatusLap, 1, QMAX_LAP_NUMBER))
        || (hw->lineStatusStopLocked() && hasTrueKeyIn(maps->lineStatusStop, 1, QMAX_LAP_NUMBER))
        || (hw->lineStatusAuxLocked() && hasTrueKeyIn(maps->lineStatusAux, 1, QMAX_LAP_NUMBER));
}

void RunningRace::setLineStatusLockedForChannel(bool locked, int logicalChannel)
{
    SystemHw *hw = systemHw();
    if (!hw)
        return;
    const auto maps = channelMaps();
    if (maps->lineStatusStart.value(logicalChannel, false))
        hw->setLineStatusStartLocked(locked);
    if (maps->lineStatusLap.value(logicalChannel, false))
        hw->setLineStatusLapLocked(locked);
    if (maps->lineStatusStop.value(logicalChannel, false))
        hw->setLineStatusStopLocked(locked);
    if (maps->lineStatusAux.value(logicalChannel, false))
        hw->setLineStatusAuxLocked(locked);
}

void RunningRace::setLineStatusLockedForLaps(bool locked)
{
    SystemHw *hw = systemHw();
    if (!hw)
        return;
    const auto maps = channelMaps();
    if (hasTrueKeyIn(maps->lineStatusStart, 1, QMAX_LAP_NUMBER))
        hw->setLineStatusStartLocked(locked);
    if (hasTrueKeyIn(maps->lineStatusLap, 1, QMAX_LAP_NUMBER))
        hw->setLineStatusLapLocked(locked);
    if (hasTrueKeyIn(maps->lineStatusStop, 1, QMAX_LAP_NUMBER))
        hw->setLineStatusStopLocked(locked);
    if (hasTrueKeyIn(maps->lineStatusAux, 1, QMAX_LAP_NUMBER))
        hw->setLineStatusAuxLocked(locked);
}

// ---- Saving the channel configuration ----

void RunningRace::saveLinesStatus()
{
    saveKeys({QStringLiteral("LineStatusStart"), QStringLiteral("LineStatusLap"), QStringLiteral("LineStatusStop"),
              QStringLiteral("LineStatusAux")});
}

void RunningRace::saveLinesAssignment()
{
    saveKeys({QStringLiteral("Physic2Logic")});
}

void RunningRace::saveHoldoffTimes()
{
    saveKeys({QStringLiteral("HoldoffTimes")});
}

void RunningRace::saveTriggerDirection()
{
    saveKeys({QStringLiteral("TriggerDirection")});
}

void RunningRace::saveRadioEventCorrectionEnabled()
{
    saveKeys({QStringLiteral("RadioEventCorrectionEnabled")});
}

void RunningRace::saveNoiseFilter()
{
    saveKeys({QStringLiteral("IsNoiseFilterStartOn"), QStringLiteral("IsNoiseFilterLapOn"),
              QStringLiteral("IsNoiseFilterStopOn"), QStringLiteral("IsNoiseFilterAuxOn")});
    if (SystemHw *hw = systemHw())
        hw->setNoiseFilter(isNoiseFilterStartOn, isNoiseFilterLapOn, isNoiseFilterStopOn, isNoiseFilterAuxOn);
}

// ---- Speed lengths ----

namespace {

QVariantList nonZeroValues(const QMap<int, uint> &map, bool keys)
{
    QVariantList list;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.value() != 0)
            list.append(keys ? QVariant(it.key()) : QVariant(it.value()));
    }
    return list;
}

bool anyNonZero(const QMap<int, uint> &map)
{
    return std::any_of(map.begin(), map.end(), [](uint v) { return v != 0; });
}

} // namespace

uint RunningRace::getAverageSpeedLength(int index) const
{
    QMutexLocker locker(&m_configMutex);
    return m_averageSpeedLength.value(index, 0);
}

void RunningRace::setAverageSpeedLength(int index, uint value)
{
    QMutexLocker locker(&m_configMutex);
    if (value == 0)
        m_averageSpeedLength.remove(index);
    else
        m_averageSpeedLength.insert(index, value);
}

bool RunningRace::isExistAverageSpeedLength() const
{
    QMutexLocker locker(&m_configMutex);
    return anyNonZero(m_averageSpeedLength);
}

QVariantList RunningRace::getListAverageSpeedLength() const
{
    QMutexLocker locker(&m_configMutex);
    return nonZeroValues(m_averageSpeedLength, false);
}

QVariantList RunningRace::getListAverageSpeedLogicalChannel() const
{
    QMutexLocker locker(&m_configMutex);
    return nonZeroValues(m_averageSpeedLength, true);
}

void RunningRace::resetAverageSpeedLength()
{
    QMutexLocker locker(&m_configMutex);
    m_averageSpeedLength.clear();
}

uint RunningRace::getRadioSpeedLength(int index) const
{
    QMutexLocker locker(&m_configMutex);
    return m_radioSpeedLength.value(index, 0);
}

void RunningRace::setRadioSpeedLength(int index, uint value)
{
    QMutexLocker locker(&m_configMutex);
    if (value == 0)
        m_radioSpeedLength.remove(index);
    else
        m_radioSpeedLength.insert(index, value);
}

bool RunningRace::isExistRadioSpeedLength() const
{
    QMutexLocker locker(&m_configMutex);
    return anyNonZero(m_radioSpeedLength);
}

QVariantList RunningRace::getListRadioSpeedLength() const
{
    QMutexLocker locker(&m_configMutex);
    return nonZeroValues(m_radioSpeedLength, false);
}

QVariantList RunningRace::getListRadioSpeedLogicalChannel() const
{
    QMutexLocker locker(&m_configMutex);
    return nonZeroValues(m_radioSpeedLength, true);
}

void RunningRace::resetRadioSpeedLength()
{
    QMutexLocker locker(&m_configMutex);
    m_radioSpeedLength.clear();
}

QMap<int, uint> RunningRace::averageSpeedLengths() const
{
    QMutexLocker locker(&m_configMutex);
    return m_averageSpeedLength;
}

void RunningRace::setAverageSpeedLengths(const QMap<int, uint> &lengths)
{
    QMutexLocker locker(&m_configMutex);
    m_averageSpeedLength = lengths;
    m_averageSpeedLength.removeIf([](auto it) { return it.value() == 0; });
}

QMap<int, uint> RunningRace::radioSpeedLengths() const
{
    QMutexLocker locker(&m_configMutex);
    return m_radioSpeedLength;
}

void RunningRace::setRadioSpeedLengths(const QMap<int, uint> &lengths)
{
    QMutexLocker locker(&m_configMutex);
    m_radioSpeedLength = lengths;
    m_radioSpeedLength.removeIf([](auto it) { return it.value() == 0; });
}

void RunningRace::saveAverageSpeedLeng()
{
    saveKeys({QStringLiteral("AverageSpeedLeng")});
}

void RunningRace::saveRadioSpeedLeng()
{
    saveKeys({QStringLiteral("RadioSpeedLeng")});
}

// ---- Runs for total ----

bool RunningRace::getRunsForTotal(int index) const
{
    QMutexLocker locker(&runsForTotalMutex);
    return runsForTotal.value(index, false);
}

void RunningRace::setRunsForTotal(int index, bool value)
{
    QMutexLocker locker(&runsForTotalMutex);
    runsForTotal.insert(index, value);
}

void RunningRace::resetRunsForTotal(bool value)
{
    QMutexLocker locker(&runsForTotalMutex);
    for (int run = 0; run < RunsForTotalCount; ++run)
        runsForTotal.insert(run, value);
}

void RunningRace::resetRunForTotal(int run)
{
    QMutexLocker locker(&runsForTotalMutex);
    runsForTotal.clear();
    runsForTotal.insert(run, true);
}

void RunningRace::resetRunForTotal()
{
    QMutexLocker locker(&runsForTotalMutex);
    runsForTotal.clear();
}

QVariantList RunningRace::getListRunsForTotal() const
{
    QMutexLocker locker(&runsForTotalMutex);
    return trueKeys(runsForTotal);
}

void RunningRace::saveRunsForTotal()
{
    saveKeys({QStringLiteral("RunsForTotal")});
}

// ---- Reference times ----

qlonglong RunningRace::getReferenceTimes(int index) const
{
    QMutexLocker locker(&m_configMutex);
    return m_referenceTimes.value(index, 0);
}

void RunningRace::setReferenceTimes(int index, qlonglong value)
{
    QMutexLocker locker(&m_configMutex);
    m_referenceTimes.insert(index, value);
}

QVariantList RunningRace::getListReferenceTimes() const
{
    QMutexLocker locker(&m_configMutex);
    QVariantList list;
    for (qint64 v : m_referenceTimes)
        list.append(qlonglong(v));
    return list;
}

void RunningRace::setListReferenceTimes(const QVariantList &list)
{
    QMutexLocker locker(&m_configMutex);
    m_referenceTimes.clear();
    for (int i = 0; i < list.size(); ++i)
        m_referenceTimes.insert(i + 1, list.at(i).toLongLong());
}

QMap<int, qint64> RunningRace::referenceTimes() const
{
    QMutexLocker locker(&m_configMutex);
    return m_referenceTimes;
}

void RunningRace::setReferenceTimesMap(const QMap<int, qint64> &times)
{
    QMutexLocker locker(&m_configMutex);
    m_referenceTimes = times;
}

void RunningRace::saveReferenceTimes()
{
    saveKeys({QStringLiteral("ReferenceTimes")});
}

// ---- Reference data ----

std::shared_ptr<const QMap<int, ReferenceEntry>> RunningRace::referenceDataSnapshot() const
{
    QMutexLocker locker(&m_referenceMutex);
    return m_referenceData;
}

void RunningRace::setReferenceData(const QMap<int, ReferenceEntry> &data)
{
    auto copy = std::make_shared<const QMap<int, ReferenceEntry>>(data);
    QMutexLocker locker(&m_referenceMutex);
    m_referenceData = std::move(copy);
}

QVariantList RunningRace::getListReferenceData() const
{
    const auto data = referenceDataSnapshot();
    QVariantList list;
    for (auto it = data->begin(); it != data->end(); ++it) {
        list.append(QVariantMap {{QStringLiteral("Time"), qlonglong(it->time)},
                                 {QStringLiteral("LowerGap"), qlonglong(it->lowerGap)},
                                 {QStringLiteral("UpperGap"), qlonglong(it->upperGap)},
                                 {QStringLiteral("LogicalChannel"), it.key()}});
    }
    return list;
}

void RunningRace::setListReferenceData(const QVariantList &list)
{
    QMap<int, ReferenceEntry> data;
    for (const QVariant &element : list) {
        const QVariantList fields = element.toList();
        // An element without its four fields says nothing usable.
        if (fields.size() < 4)
            continue;
        data.insert(fields.at(0).toInt(),
                    ReferenceEntry {fields.at(1).toLongLong(), fields.at(2).toLongLong(), fields.at(3).toLongLong()});
    }
    setReferenceData(data);
}

void RunningRace::clearReferenceData()
{
    setReferenceData({});
    referenceBibNumber = boost::none;
    referenceRun = boost::none;
    referenceIsForerunner = boost::none;
    saveReferenceData();
    Q_EMIT referenceChanged();
}

bool RunningRace::existsReference(int logicalChannel) const
{
    return referenceDataSnapshot()->contains(logicalChannel);
}

QVariant RunningRace::getReferenceTime(int logicalChannel) const
{
    const auto data = referenceDataSnapshot();
    const auto it = data->constFind(logicalChannel);
    return it == data->cend() ? QVariant() : QVariant(qlonglong(it->time));
}

QVariant RunningRace::getReferenceMaxTime(int logicalChannel) const
{
    const auto data = referenceDataSnapshot();
    const auto it = data->constFind(logicalChannel);
    if (it == data->cend() || it->upperGap == 0)
        return QVariant();
    return qlonglong(it->time + it->upperGap * 50000);
}

QVariant RunningRace::getReferenceMinTime(int logicalChannel) const
{
    const auto data = referenceDataSnapshot();
    const auto it = data->constFind(logicalChannel);
    if (it == data->cend() || it->lowerGap == 0)
        return QVariant();
    return qlonglong(it->time - it->lowerGap * 50000);
}

bool RunningRace::checkInReference(int logicalChannel, qlonglong time) const
{
    if (!isReferenceTimeEnabled)
        return true;
    if (!isReferenceTimeEnabledForFinish && logicalChannel == 65535)
        return true;
    const auto data = referenceDataSnapshot();
    const auto it = data->constFind(logicalChannel);
    if (it == data->cend() || it->time == 0)
        return true;
    if (it->lowerGap != 0 && time < it->time - it->lowerGap * 50000)
        return false;
    if (it->upperGap != 0 && time > it->time + it->upperGap * 50000)
        return false;
    return true;
}

bool RunningRace::importReferenceData(int bibNumber, int run, int seconds)
{
    if (!eventsModel)
        return false;
    constexpr qulonglong LapBit = Dal::EventFlags::LAP_BIT_FLAG;
    constexpr qulonglong StopBit = Dal::EventFlags::STOP_BIT_FLAG;
    QMap<int, ReferenceEntry> taken;
    const auto take = [&](uint key, const QSharedPointer<Entities::Event> &event) {
        Result result;
        eventsModel->calcRunResult(QVariant(), 0, 0, 0, event, 0, result, nullptr, 0);
        if (result.RunTime)
            taken.insert(int(key), ReferenceEntry {*result.RunTime, seconds, seconds});
    };
    const boost::optional<int> maxLap = eventsModel->getMaxLogicalChannel(uint(run), bibNumber, Dal::EventFlags::DEFAULT_EXCLUDED_MASK, LapBit);
    EventSearch search;
    eventsModel->initEventSearch(search, 0);
    search.BibNumber = uint(bibNumber);
    search.Run = uint(run);
    search.nandBits = Dal::EventFlags::NOT_VALID_MASK | Dal::EventFlags::SPEED_BIT_FLAG | Dal::EventFlags::SQ_FLAG;
    if (maxLap) {
        search.andBits = LapBit;
        for (int lap = 1; lap <= *maxLap; ++lap) {
            search.LogicalChannel = uint(lap);
            if (const auto event = eventsModel->findEvent(search, true)) {
                take(uint(lap), event);
                search.current = eventsModel->move(event, 1);
                search.stop = eventsModel->last();
            }
        }
    }
    search.andBits = StopBit;
    search.LogicalChannel = 65535;
    if (const auto event = eventsModel->findEvent(search, true))
        take(65535, event);
    if (taken.isEmpty())
        return false;
    setReferenceData(taken);
    referenceBibNumber = uint(bibNumber);
    referenceRun = run;
    referenceIsForerunner = isForerunnerEnabled;
    saveReferenceData();
    Q_EMIT referenceChanged();
    return true;
}

QVariant RunningRace::getReferenceBibNumber() const
{
    return referenceBibNumber ? QVariant(int(*referenceBibNumber)) : QVariant();
}

QVariant RunningRace::getRaceDate() const
{
    if (!race || !race->getRaceDate() || !race->getRaceDate()->isValid())
        return {};
    return QVariant(DateTime::getDay(DateTime::qDateTimeToTicks(*race->getRaceDate()), true));
}

QVariant RunningRace::getReferenceRun() const
{
    return referenceRun ? QVariant(*referenceRun) : QVariant();
}

QVariant RunningRace::getReferenceIsForerunner() const
{
    return referenceIsForerunner ? QVariant(*referenceIsForerunner) : QVariant();
}

void RunningRace::saveReferenceData()
{
    saveKeys({QStringLiteral("ReferenceData"), QStringLiteral("ReferenceBibNumber"), QStringLiteral("ReferenceRun"),
              QStringLiteral("ReferenceIsForerunner")});
}

bool RunningRace::convertJSonToReferenceData(const QString &text, QMap<int, ReferenceEntry> &target)
{
    if (text.isEmpty())
        return true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return false;
    QMap<int, ReferenceEntry> result;
    for (const QJsonValue &element : document.array()) {
        const QJsonObject object = element.toObject();
        const QJsonArray key = object.value(QStringLiteral("key")).toArray();
        int channel = 0;
        ReferenceEntry entry;
        const auto number = [&object](const char *name, qint64 &value) {
            const QJsonValue member = object.value(QLatin1String(name));
            return member.isUndefined() || ParameterText::fromJson(member, value);
        };
        if (!element.isObject() || key.size() != 1 || !ParameterText::fromJson(key.at(0), channel)
            || !number("time", entry.time) || !number("lowerGap", entry.lowerGap)
            || !number("upperGap", entry.upperGap))
            return false;
        result.insert(channel, entry);
    }
    target = result;
    return true;
}

QString RunningRace::convertReferenceDataToJSon(const QMap<int, ReferenceEntry> &source)
{
    QJsonArray array;
    for (auto it = source.begin(); it != source.end(); ++it) {
        QJsonObject object;
        object.insert(QStringLiteral("key"), QJsonArray {it.key()});
        object.insert(QStringLiteral("time"), qint64(it->time));
        object.insert(QStringLiteral("lowerGap"), qint64(it->lowerGap));
        object.insert(QStringLiteral("upperGap"), qint64(it->upperGap));
        array.append(object);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace Vq::Kov3::UI
