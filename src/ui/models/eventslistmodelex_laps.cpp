// Who starts next, each group's furthest passage and the lap tables of an
// athlete's run.

#include "eventslistmodelex.h"

#include "datetime.h"
#include "eventflags.h"
#include "groupslistmodelex.h"
#include "runningrace.h"
#include "startinglistslistmodelex.h"
#include "vqexception.h"

#include <QDateTime>

namespace Vq::Kov3::UI {

using Entities::Event;
namespace Flags = Dal::EventFlags;

namespace {

constexpr int LapsGroupStartKind = 1;
constexpr int LapsSimpleStopwatchKind = 2;
constexpr int LapsParallelSlalomKind = 3;
constexpr int LapsShowJumpingKind = 4;
constexpr int LapsDualTimerKind = 6;
constexpr int LapsMaxBib = 59999;
constexpr int LapsTwoCourseBib = 64999;
constexpr quint64 LapsGroupExcluded = 0x140B220;      // ANN SQ FG EL SKIP SKIP_LAP MEMO
constexpr quint64 LapsStopwatchRowMask = 0x14080A0;   // ANN NP SKIP SKIP_LAP MEMO
constexpr quint64 LapsGeneralRowMask = 0x14082A0;     // ANN NP SQ SKIP SKIP_LAP MEMO
constexpr quint64 LapsLapEventMask = 0x1408030;       // SPEED ANN SKIP SKIP_LAP MEMO
constexpr quint64 LapsNotStartedNand = 0x1508020;     // ANN SKIP USED_FORERUNNER SKIP_LAP MEMO
constexpr unsigned LapsSplitFormat = 16416;           // QFMT_CRONO_RIGHT_OVERWRITE
constexpr unsigned LapsPenaltyFormat = 8192;

// A list model's role by its name.
int lapsRole(const QAbstractItemModel &model, const QByteArray &name)
{
    return model.roleNames().key(name, -1);
}

struct LapsListRow
{
    int bib = 0;
    int run = 0;
    boost::optional<qint64> startTime;
};

LapsListRow lapsRowAt(const QAbstractItemModel &model, int row)
{
    LapsListRow r;
    const QModelIndex at = model.index(row, 0);
    r.bib = model.data(at, lapsRole(model, "BibNumber")).toInt();
    r.run = model.data(at, lapsRole(model, "Run")).toInt();
    const QVariant start = model.data(at, lapsRole(model, "StartTime"));
    if (start.canConvert<QDateTime>() && start.toDateTime().isValid())
        r.startTime = DateTime::qDateTimeToTicks(start.toDateTime());
    return r;
}

} // namespace

// ---- next starter ----

int EventsListModelEx::nextStart(bool resetList, const boost::optional<int> &bibArg, int backward, bool checkStarted,
                                 boost::optional<qint64> *startTime)
{
    const int kind = programKind();
    uint r = m_race ? m_race->getCurrentRun() : 1;
    if (kind == LapsShowJumpingKind && r > 99)
        r -= 99;
    StartingListsListModelEx *next = m_nextStartingListModel;
    StartingListsListModelEx *all = m_startingListModel;
    if (next) {
        if (!next->getRun().isValid() || next->getRun().toUInt() != r)
            next->setRun(r);
        else if (resetList)
            next->updateList();
    }
    if (startTime)
        *startTime = boost::none;
    const int bib = bibArg.value_or(0);
    int result = bib;

    if (!m_forerunnerMode && next && next->rowCount() > 0) {
        next->lock();
        if (all)
            all->lock();
        try {
            const LapsListRow first = lapsRowAt(*next, 0);
            const auto takeFirst = [&] {
                result = first.bib;
                if (startTime)
                    *startTime = first.startTime;
            };
            // The bib's own row of the run in the full list.
            int own = -1;
            const int rows = all ? all->rowCount() : 0;
            for (int i = 0; bib != 0 && i < rows && own < 0; ++i) {
                const LapsListRow row = lapsRowAt(*all, i);
                if (row.bib == bib && row.run == int(r))
                    own = i;
            }
            if (bib == 0) {
                takeFirst();
            } else if (!checkStarted || existStart(bib, int(r))) {
                bool found = false;
                const int step = backward ? -1 : 1;
                for (int i = own < 0 ? -1 : own + step; own >= 0 && i >= 0 && i < rows; i += step) {
                    const LapsListRow row = lapsRowAt(*all, i);
                    // Only the athletes of this run.
                    if (row.run != int(r) || existStart(row.bib, int(r)))
                        continue;
                    result = row.bib;
                    if (startTime)
                        *startTime = row.startTime;
                    found = true;
                    break;
                }
                if (!found)
                    takeFirst();
            } else {
                result = bib;
                // The start time of the bib's own row.
                if (startTime && own >= 0)
                    *startTime = lapsRowAt(*all, own).startTime;
            }
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
            result = bib;
        }
        if (all)
            all->unlock();
        next->unlock();
    } else if (bib == 0) {
        if (!checkStarted) {
            result = 1;
        } else if (m_race) {
            qint64 nandBits = kind == LapsShowJumpingKind ? Flags::ANN_FLAG : Flags::NOT_VALID_MASK;
            qint64 andBits = 0;
            // Outside forerunner mode the forerunners' starts are not the athletes'.
            if (m_forerunnerMode) {
                andBits = Flags::FORERUNNER_FLAG;
                nandBits |= Flags::USED_FORERUNNER_FLAG;
            } else {
                nandBits |= Flags::FORERUNNER_FLAG | Flags::USED_FORERUNNER_FLAG;
            }
            result = m_biz.getMaxBibNumberStarted(m_race->getIdRace(), int(r), nandBits, andBits);
        }
    } else if (checkStarted) {
        EventSearch search;
        int n = bib;
        for (;;) {
            initEventSearch(search, 1);
            search.LogicalChannel = uint(Flags::QSTART);
            search.Run = r;
            search.BibNumber = uint(n);
            search.nandBits = m_forerunnerMode ? quint64(Flags::NOT_VALID_MASK) : LapsNotStartedNand;
            search.andBits = m_forerunnerMode ? quint64(Flags::FORERUNNER_FLAG) : 0;
            if (!findEventInRun(search, true)) {
                result = n;
                break;
            }
            n += backward ? -1 : 1;
            if (n > LapsMaxBib || n < 1) {
                result = bib;
                break;
            }
        }
    } else {
        result = backward ? bib - 1 : bib + 1;
    }

    if (kind == LapsParallelSlalomKind || kind == LapsDualTimerKind) {
        if (result > LapsMaxBib && result != LapsTwoCourseBib)
            result = 0;
    } else if (result > LapsMaxBib) {
        result = 0;
    }
    return result < 0 ? 0 : result;
}

// ---- group furthest passage ----

QList<QSharedPointer<LapGroup>> EventsListModelEx::searchMaxLogicChForGroup(int run, quint64 andBits,
                                                                          quint64 nandBits)
{
    QList<QSharedPointer<LapGroup>> groups;
    if (run == 0)
        return groups;
    try {
        for (int k = 0; m_groupsModel && m_groupsModel->exist(uint(run), uint(k)); ++k) {
            QSharedPointer<LapGroup> g(new LapGroup, &QObject::deleteLater);
            EventSearch search;
            initEventSearch(search, 0);
            search.Run = uint(run);
            search.andBits = andBits;
            search.nandBits = nandBits | LapsGroupExcluded;
            uint laps = 0;
            const EventPtr furthest = findMaxLogicCh(search, k, nullptr, &laps);
            if (furthest) {
                g->furthestEvent = furthest;
                g->lapCount = laps;
                g->logicalChannel = uint(furthest->getLogicalChannel());
                const EventPtr start = findStart(QVariant(), int(furthest->getBibNumber()), int(furthest->getRun()),
                                                 {}, true, true);
                if (start) {
                    g->startEvent = start;
                    g->startBib = int(start->getBibNumber());
                }
            }
            groups.append(g);
        }
        if (programKind() != LapsGroupStartKind) {
            for (const auto &g : std::as_const(groups)) {
                if (g->furthestEvent)
                    g->referenceTicks = g->furthestEvent->getTicks();
            }
        } else {
            // Groups sent off by one start and as far on the course stand for
            // one another: the earliest passage among them counts for all.
            for (const auto &g : std::as_const(groups)) {
                if (!g->furthestEvent)
                    continue;
                boost::optional<qint64> best = g->furthestEvent->getTicks();
                for (const auto &o : std::as_const(groups)) {
                    if (!o->furthestEvent || !o->startBib || o->startBib != g->startBib || o->lapCount != g->lapCount)
                        continue;
                    const boost::optional<qint64> t = o->furthestEvent->getTicks();
                    if (t && (!best || *t < *best))
                        best = t;
                }
                g->referenceTicks = best;
            }
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    return groups;
}

// ---- lap tables ----

QVariantMap EventsListModelEx::lapRow(const LapTimeEntry &entry, bool withPosition) const
{
    QVariantMap map;
    const bool finish = entry.lap == uint(Flags::QSTOP);
    map.insert(QStringLiteral("Lap"), finish ? tr("F", "Final") : QString::number(entry.lap));
    map.insert(QStringLiteral("LapValue"), int(entry.lap));
    if (withPosition) {
        if (entry.RowIndex)
            map.insert(QStringLiteral("RowIndex"), *entry.RowIndex);
        if (entry.Time) {
            map.insert(QStringLiteral("Time"), DateTime::displayCronoTime(*entry.Time));
            map.insert(QStringLiteral("TimeValue"), *entry.Time);
        }
    }
    if (entry.SplitTime) {
        map.insert(QStringLiteral("SplitTime"), DateTime::displayTimeWithRaceFormat(entry.SplitTime, LapsSplitFormat));
        map.insert(QStringLiteral("SplitTimeValue"), *entry.SplitTime);
    }
    map.insert(QStringLiteral("LapTime"),
               entry.LapTime ? DateTime::displayTimeWithRaceFormat(entry.LapTime, LapsSplitFormat) : QString());
    if (entry.LapTime)
        map.insert(QStringLiteral("LapTimeValue"), *entry.LapTime);
    const QString unit = m_race ? m_race->getSpeedString() : QString();
    const auto speed = [&](const char *key, const boost::optional<double> &value) {
        map.insert(QLatin1String(key), value ? QString::number(*value, 'f', 1) + QLatin1Char(' ') + unit : QString());
        if (value)
            map.insert(QLatin1String(key) + QStringLiteral("Value"), *value);
    };
    speed("RadioSpeed", entry.RadioSpeed);
    speed("AverageSpeed", entry.AverageSpeed);
    speed("LapAverageSpeed", entry.LapAverageSpeed);
    if (m_race && m_race->isVintageCarsRace()) {
        map.insert(QStringLiteral("EventPenalty"), DateTime::displayOptionalPenalty(entry.EventPenalty, LapsPenaltyFormat));
        if (entry.EventPenalty)
            map.insert(QStringLiteral("EventPenaltyValue"), *entry.EventPenalty);
        map.insert(QStringLiteral("ReferenceTime"),
                   DateTime::displayNetTime(getReferenceTime(int(entry.lap)), 0).trimmed());
    }
    return map;
}

QList<QSharedPointer<LapTimeEntry>> EventsListModelEx::collectLapTimes(const EventPtr &end)
{
    QList<QSharedPointer<LapTimeEntry>> entries;
    if (!end)
        return entries;
    const uint bib = uint(end->getBibNumber());
    const uint run = uint(end->getRun());
    const bool vintage = m_race && m_race->isVintageCarsRace();
    EventPtr start;
    boost::optional<qint64> endLapTime;
    boost::optional<double> endLapSpeed;
    const EventPtr previous =
        calcLapTime(QVariant(), bib, run, uint(end->getLogicalChannel()), end, start, endLapTime, &endLapSpeed, false);
    if (!previous || !start)
        return entries;
    const auto passage = [&](LapTimeEntry &entry, const EventPtr &e) {
        entry.SplitTime = elapsedTime(e, start, true);
        Result speeds;
        speeds.RunTime = entry.SplitTime;
        calcEventSpeeds(e, speeds, start);
        entry.RadioSpeed = speeds.RadioSpeed;
        entry.AverageSpeed = speeds.AverageSpeedStSp;
        entry.RowIndex = int(e->getRowIndex());
        entry.Time = e->getTicks();
        if (vintage)
            entry.EventPenalty = calcEventPenalty(e, start, false, true);
    };
    const qint64 n = previous->getLogicalChannel() <= Flags::QMAX_LAP_NUMBER ? previous->getLogicalChannel() : 0;
    for (qint64 i = 1; i <= n; ++i) {
        auto entry = QSharedPointer<LapTimeEntry>::create();
        entry->lap = uint(i);
        EventSearch search;
        initEventSearch(search, 1);
        search.BibNumber = bib;
        search.Run = run;
        search.LogicalChannel = uint(i);
        search.nandBits = LapsLapEventMask;
        if (const EventPtr lap = findEventInRun(search, false); lap && lap->getTicks()) {
            EventPtr lapStart = start;
            boost::optional<qint64> lapTime;
            boost::optional<double> lapSpeed;
            calcLapTime(QVariant(), bib, run, uint(i), {}, lapStart, lapTime, &lapSpeed, false);
            entry->LapTime = lapTime;
            entry->LapAverageSpeed = lapSpeed;
            passage(*entry, lap);
        }
        entries.append(entry);
    }
    const bool na = end->getFlag() & Flags::NA_FLAG;
    if (!na && !(end->getLogicalChannel() == Flags::QSTOP && n == 0)) {
        auto entry = QSharedPointer<LapTimeEntry>::create();
        entry->lap = uint(end->getLogicalChannel());
        passage(*entry, end);
        entry->LapTime = endLapTime;
        entry->LapAverageSpeed = endLapSpeed;
        entries.append(entry);
    }
    return entries;
}

QVariantList EventsListModelEx::lapTable(uint bibNumber, uint run, uint logicCh, bool addStartEvent,
                                         const EventPtr &ptrend, bool mapForm)
{
    QVariantList rows;
    try {
        QObject *simple = programObject(LapsSimpleStopwatchKind);
        const bool bibOnAux = simple && simple->property("isHandleBibNumber").toBool();
        const quint64 mask = (!mapForm && !bibOnAux && m_race && m_race->isOStopwatch()) ? LapsStopwatchRowMask
                                                                                         : LapsGeneralRowMask;
        if (bibOnAux && logicCh != uint(Flags::QSTOP))
            return rows;
        EventPtr end = ptrend;
        if (!end) {
            EventSearch search;
            initEventSearch(search, 0);
            search.Run = run;
            search.nandBits = mask;
            if (bibOnAux) {
                search.LogicalChannel = uint(Flags::QSTOP);
                search.hasAux2 = true;
                search.Aux2 = bibNumber;
                search.overrideBibRequired = true;
                search.bibRequired = false;
            } else {
                search.BibNumber = bibNumber;
                search.LogicalChannel = logicCh;
            }
            end = findEvent(search, true);
        }
        if (!end || !end->getTicks())
            return rows;
        QList<QSharedPointer<LapTimeEntry>> entries;
        if (!bibOnAux)
            entries = collectLapTimes(end);

        if (addStartEvent) {
            QVariantMap startRow;
            startRow.insert(QStringLiteral("Lap"), tr("S", "START"));
            startRow.insert(QStringLiteral("LapValue"), 0);
            EventPtr start;
            if (logicCh == uint(Flags::QSTART)) {
                start = end;
            } else {
                EventSearch search;
                initEventSearch(search, 1);
                search.current = end;
                search.BibNumber = bibNumber;
                search.Run = run;
                search.LogicalChannel = uint(Flags::QSTART);
                search.nandBits = mask;
                start = findEvent(search, true);
            }
            if (start && start->getTicks()) {
                startRow.insert(QStringLiteral("Time"), DateTime::displayCronoTime(*start->getTicks()));
                startRow.insert(QStringLiteral("TimeValue"), *start->getTicks());
                if (!mapForm)
                    startRow.insert(QStringLiteral("RowIndex"), start->getRowIndex());
                const boost::optional<qlonglong> radio = start->getRadioSpeed();
                startRow.insert(QStringLiteral("RadioSpeed"),
                                radio ? QString::number(double(*radio), 'f', 1) + QLatin1Char(' ')
                                        + (m_race ? m_race->getSpeedString() : QString())
                                      : QString());
                if (radio)
                    startRow.insert(QStringLiteral("RadioSpeedValue"), *radio);
            }
            // The map form keeps a start row only when there is a start.
            if (!mapForm || (start && start->getTicks()))
                rows.append(startRow);
        }

        if (entries.isEmpty()) {
            if (const EventPtr start = findStart(QVariant(), int(end->getBibNumber()), int(end->getRun()), end, false,
                                                 true);
                start && start->getTicks()) {
                auto entry = QSharedPointer<LapTimeEntry>::create();
                entry->lap = uint(end->getLogicalChannel());
                const bool na = end->getLogicalChannel() == Flags::QSTOP && (end->getFlag() & Flags::NA_FLAG);
                if (!na)
                    entry->SplitTime = elapsedTime(end, start, true);
                Result speeds;
                speeds.RunTime = entry->SplitTime;
                calcEventSpeeds(end, speeds, start);
                entry->RadioSpeed = speeds.RadioSpeed;
                entry->AverageSpeed = speeds.AverageSpeedStSp;
                entry->RowIndex = int(end->getRowIndex());
                entry->Time = end->getTicks();
                if (m_race && m_race->isVintageCarsRace())
                    entry->EventPenalty = calcEventPenalty(end, start, false, true);
                entries.append(entry);
            }
        }
        for (const auto &entry : std::as_const(entries))
            rows.append(lapRow(*entry, !mapForm));
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    return rows;
}

QVariantList EventsListModelEx::getListLapTimes(uint bibNumber, uint run, uint logicCh, bool addStartEvent)
{
    return lapTable(bibNumber, run, logicCh, addStartEvent, {}, false);
}

QVariantList EventsListModelEx::getListLapTimes(uint bibNumber, uint run, uint logicCh, bool addStartEvent,
                                                const EventPtr &ptrend)
{
    return lapTable(bibNumber, run, logicCh, addStartEvent, ptrend, false);
}

QVariant EventsListModelEx::getAnchorTicks(uint bibNumber, uint run, uint logicCh)
{
    // Course order: the start, the laps, then the finish after every lap.
    const auto place = [](uint channel) { return channel == uint(Flags::QSTOP) ? 0x10000 : int(channel); };
    QVariant start;
    QVariant nearest;
    int nearestDistance = 0;
    for (int i = 0; i < rowCount() && !start.isValid(); ++i) {
        const EventPtr e = get(i);
        if (!e || uint(e->getBibNumber()) != bibNumber || uint(e->getRun()) != run || !e->getTicks())
            continue;
        if (quint64(e->getFlag()) & quint64(Flags::NOT_VALID_MASK))
            continue;
        const uint channel = uint(e->getLogicalChannel());
        if (channel == uint(Flags::QSTART)) {
            start = QVariant(qint64(*e->getTicks()));
        } else if (channel <= uint(Flags::QMAX_LAP_NUMBER) || channel == uint(Flags::QSTOP)) {
            const int distance = std::abs(place(channel) - place(logicCh));
            if (!nearest.isValid() || distance < nearestDistance) {
                nearest = QVariant(qint64(*e->getTicks()));
                nearestDistance = distance;
            }
        }
    }
    return start.isValid() ? start : nearest;
}

QVariantMap EventsListModelEx::getMapLapTimes(uint bibNumber, uint run, uint logicCh)
{
    return getMapLapTimes(bibNumber, run, logicCh, {});
}

QVariantMap EventsListModelEx::getMapLapTimes(uint bibNumber, uint run, uint logicCh, const EventPtr &ptrend)
{
    QVariantMap map;
    for (const QVariant &row : lapTable(bibNumber, run, logicCh, true, ptrend, true)) {
        const QVariantMap r = row.toMap();
        map.insert(QString::number(r.value(QStringLiteral("LapValue")).toInt()), r);
    }
    return map;
}

} // namespace Vq::Kov3::UI
