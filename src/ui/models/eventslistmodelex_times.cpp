// Net times, the time base of earlier runs, laps, speeds and penalties.

#include "eventslistmodelex.h"

#include "datetime.h"
#include "eventflags.h"
#include "kov3enum.h"
#include "runningrace.h"
#include "startinglistslistmodelex.h"
#include "timecontext.h"
#include "utils.h"
#include "vqexception.h"

#include <algorithm>
#include <cmath>

namespace Vq::Kov3::UI {

using Entities::Event;

namespace Flags = Dal::EventFlags;

namespace {

constexpr int TimesSimpleStopwatchKind = 2;
constexpr int TimesShowJumpingKind = 4;
constexpr int TimesSwimmingKind = 5;
constexpr int TimesParallelSlalomKind = 3;
constexpr int TimesDualTimerKind = 6;
constexpr int TimesPcOnlineKind = 7;
constexpr int TimesVintageTrainingKind = 9;
constexpr int TimesStopwatchKind = 10;
constexpr int TimesBackupKind = 11;
constexpr qint64 TicksPerSecond = 50000;
// Two-course programs: an earlier run without a valid time counts as this
// long, so that it sorts after every real total.
constexpr qint64 TenDays = 43200000000LL;
constexpr qint64 HundredDays = 432000000000LL;

constexpr quint64 ResultFlags = quint64(Flags::NP_FLAG | Flags::NA_FLAG | Flags::SQ_FLAG | Flags::FG_FLAG
                                        | Flags::EL_FLAG); // 0x3380
constexpr quint64 InvalidStartFlags = quint64(Flags::EL_FLAG | Flags::FG_FLAG | Flags::SQ_FLAG | Flags::NP_FLAG);
constexpr quint64 TwoCourseOutFlags = quint64(Flags::EL_FLAG | Flags::SQ_FLAG | Flags::NA_FLAG | Flags::NP_FLAG);
constexpr quint64 LapTimeExcluded = 0x140B3A0;
constexpr quint64 LapTimeExcludedSwimming = 0x14081A0;
constexpr quint64 LapTimeExcludedPcOnline = 0x14082A0;
constexpr quint64 TotalPenaltyExcluded = 0x1408120;

// One valid run of a best-of total.
struct BestOfEntry
{
    qint64 time = 0;
    uint run = 0;
    boost::optional<double> penalty;
};

qint64 penaltyTicks(double seconds)
{
    return qint64(std::round(seconds * double(TicksPerSecond)));
}

double speedFactor(int unit)
{
    switch (unit) {
    case Kov3Enum::SPEED_UNIT_KMH:
        return 3.6;
    case Kov3Enum::SPEED_UNIT_MPH:
        return 2.236936;
    case Kov3Enum::SPEED_UNIT_KNT:
        return 1.943845;
    default:
        return 1.0;
    }
}

} // namespace

// ---- net time ----

qint64 EventsListModelEx::elapsedTime(const EventPtr &a, const EventPtr &b, bool round)
{
    if (!a || !b)
        throw Exceptions::VqException(QStringLiteral("elapsed time between a missing event"));
    const qint64 bTicks = b->getTicks().value();
    const qint64 aTicks = a->getTicks().value();
    qint64 result = aTicks - bTicks;
    const auto race = TimeContext::runningRace();
    if (race && (race->programKind == TimesSimpleStopwatchKind || race->programKind == TimesShowJumpingKind)) {
        // The auxiliary ticks hold a pause that does not count.
        if (a->getTicksAux())
            result -= *a->getTicksAux();
        if (b->getTicksAux())
            result += *b->getTicksAux();
    }
    if (round)
        DateTime::roundTimeToRacePrecision(result);
    return result;
}

void EventsListModelEx::applyGundersenRounding(boost::optional<qint64> &base, uint run) const
{
    const QObject *single = m_race ? m_race->singleStartProgram() : nullptr;
    if (single && single->property("isGundersen").toBool() && run != 1)
        DateTime::roundOptionalTime(base, TicksPerSecond, 0);
}

int EventsListModelEx::showJumpingConcourseType(qint64 run) const
{
    QObject *program = programObject(TimesShowJumpingKind);
    if (!program)
        return -1;
    int type = -1;
    QMetaObject::invokeMethod(program, "getConcourseType", Qt::DirectConnection, Q_RETURN_ARG(int, type),
                              Q_ARG(int, int(run)));
    return type;
}

// ---- time base of earlier runs ----

quint64 EventsListModelEx::calcBaseTime(const QVariant &identity, uint bibNumber, uint run, const EventPtr &event,
                                        const boost::optional<uint> &bestOf, boost::optional<qint64> &base,
                                        double *penalty, int *bestRun, bool includeDisqualified)
{
    Q_UNUSED(identity)
    try {
        uint bib = bibNumber;
        if (event) {
            bib = uint(event->getBibNumber());
            run = uint(event->getRun());
        }
        if (bib == 0 || run == 0 || !m_race) {
            base = boost::none;
            return 0;
        }
        if (m_startingListModel)
            bib = m_startingListModel->getOldBibNumberGundersen(bib, run);
        if (bib == 0) {
            base = boost::none;
            return 0;
        }
        const int kind = programKind();
        const bool bestOfMode = bestOf && *bestOf != 0;
        const bool showJumping = kind == TimesShowJumpingKind;
        const bool twoCourse = kind == TimesDualTimerKind || kind == TimesParallelSlalomKind;
        const QObject *single = m_race->singleStartProgram();
        const bool takeLaps = single && single->property("lastLapsMode").toInt() != Kov3Enum::NO_TAKE_LAPS;
        const bool pointsInTime = single && m_race->penaltyMode == Kov3Enum::PENALTY_MODE_TIME;

        quint64 mask = showJumping ? 0x8020 : twoCourse ? 0x80A0 : LapTimeExcluded;
        if (bestOfMode)
            mask &= ~ResultFlags;
        if (includeDisqualified)
            mask &= ~quint64(Flags::SQ_FLAG);

        EventSearch search;
        initEventSearch(search, 0);
        search.BibNumber = bib;
        search.nandBits = mask;
        const auto resetCursor = [&] { startEventSearch(search, 0); };

        if (bestOfMode) {
            // The highest run among the athlete's valid events.
            qint64 highest = 0;
            QMutexLocker locker(&m_lock);
            for (const EventPtr &e : std::as_const(m_rows)) {
                if (e->getBibNumber() == qint64(bib) && Flags::isValidTiming(e->getFlag()))
                    highest = std::max(highest, e->getRun());
            }
            if (highest > 0)
                run = uint(highest);
        }
        if (penalty)
            *penalty = 0;
        qint64 total = 0;
        quint64 noted = 0;
        QVector<BestOfEntry> entries;
        const auto note = [&noted](const EventPtr &e) {
            const qint64 f = e->getFlag();
            if (f & Flags::NP_FLAG)
                noted = 128;
            if (f & Flags::NA_FLAG)
                noted = 256;
            if (f & Flags::SQ_FLAG)
                noted = 512;
            if (f & Flags::EL_FLAG)
                noted = 8192;
        };
        const auto findEnd = [&](uint index) -> EventPtr {
            EventPtr end;
            if (takeLaps) {
                EventSearch furthest = search;
                furthest.Run = index;
                furthest.LogicalChannel = uint(Flags::QNO_LOGICAL_CHANNEL);
                end = findMaxLogicCh(furthest, boost::none, nullptr, nullptr);
            } else {
                search.Run = index;
                search.LogicalChannel = uint(Flags::QSTOP);
                end = findEventInRun(search, true);
            }
            if (end)
                search.current = end;
            return end;
        };
        const auto pointsTicks = [&](const EventPtr &end) -> qint64 {
            if (!pointsInTime)
                return 0;
            return qint64(double(m_race->penaltyFactorInTime)
                          * judgesPoints(end->getBibNumber(), end->getRun(), end->getLogicalChannel()));
        };

        if (kind == 1) {
            // Group start: each run's start is its group's start.
            for (uint index = 1; index < run || (bestOfMode && index == run); ++index) {
                if (!m_race->getRunsForTotal(int(index)))
                    continue;
                const EventPtr start = findStart(QVariant(), int(bib), int(index), {}, true, true, nullptr, 0);
                if (start)
                    search.current = start;
                const bool invalidStart = start && bestOfMode && (quint64(start->getFlag()) & InvalidStartFlags);
                const EventPtr end = start && !invalidStart ? findEnd(index) : EventPtr();
                if (!end) {
                    if (!bestOfMode) {
                        base = boost::none;
                        return 0;
                    }
                    resetCursor();
                    continue;
                }
                qint64 t = elapsedTime(end, start, true) + pointsTicks(end);
                if (end->getTimeCorrection())
                    total += *end->getTimeCorrection();
                boost::optional<double> runPenalty;
                calcTotalPenalty(end, start, nullptr, runPenalty, nullptr);
                if (bestOfMode) {
                    if (!(quint64(end->getFlag()) & ResultFlags)) {
                        if (pointsInTime && runPenalty)
                            t += penaltyTicks(*runPenalty);
                        entries.append({t, index, runPenalty});
                    }
                } else {
                    if (penalty && runPenalty)
                        *penalty += *runPenalty;
                    total += t;
                }
                note(end);
            }
        } else if (showJumping && !bestOfMode && run > 99) {
            // Second phase: the base is the first phase of the same run.
            search.Run = run - 99;
            search.LogicalChannel = uint(Flags::QSTART);
            const EventPtr start = findEventInRun(search, true);
            if (!start) {
                base = qint64(0);
                return 1;
            }
            search.current = start;
            search.LogicalChannel = uint(Flags::QSTOP);
            search.stop = last();
            const EventPtr finish = findEventInRun(search, false);
            if (!finish) {
                base = boost::none;
                return 0;
            }
            total = elapsedTime(finish, start, true) + start->getTimeCorrection().value_or(0);
            boost::optional<double> runPenalty;
            calcTotalPenalty(finish, start, nullptr, runPenalty, nullptr);
            if (hasRunPhaseFlag(start) && runPenalty)
                total += Utils::secondsToTicks(runPenalty);
            if (penalty && runPenalty)
                *penalty += *runPenalty;
            if ((start->getFlag() | finish->getFlag()) & Flags::NP_FLAG)
                noted = 128;
            note(finish);
        } else {
            if (penalty)
                *penalty = 0;
            if (bestOfMode) {
                if (const EventPtr lastOfBib = findLastMatchingEvent(search))
                    run = uint(lastOfBib->getRun());
            }
            uint first = showJumping && run > 1 ? run - 1 : 1;
            for (uint index = first; index < run || (bestOfMode && index == run); ++index) {
                if (!m_race->getRunsForTotal(int(index)))
                    continue;
                search.Run = index;
                search.LogicalChannel = uint(Flags::QSTART);
                const EventPtr start = findEventInRun(search, true);
                if (start)
                    search.current = start;
                const bool invalidStart = start && bestOfMode && (quint64(start->getFlag()) & InvalidStartFlags);
                const EventPtr end = start && !invalidStart ? findEnd(index) : EventPtr();
                if (!end) {
                    if (!bestOfMode) {
                        base = boost::none;
                        return 0;
                    }
                    resetCursor();
                    continue;
                }
                qint64 t = elapsedTime(end, start, true) + pointsTicks(end);
                const EventPtr corrected = showJumping ? start : end;
                if (corrected->getTimeCorrection())
                    t += *corrected->getTimeCorrection();
                if (showJumping && end->getPenalty() && index <= 99) {
                    QString table;
                    if (QObject *program = programObject(TimesShowJumpingKind))
                        QMetaObject::invokeMethod(program, "getTableFISE", Qt::DirectConnection,
                                                  Q_RETURN_ARG(QString, table), Q_ARG(int, int(index)));
                    if (table == QLatin1String("C"))
                        t += penaltyTicks(*end->getPenalty());
                }
                if (bestOfMode) {
                    if (!(quint64(end->getFlag()) & ResultFlags)) {
                        if (showJumping) {
                            Result scratch;
                            boost::optional<qint64> T;
                            boost::optional<double> P;
                            showJumpingGetResult(end, scratch, false, 0, 13, T, P);
                            if (T) {
                                if (hasRunPhaseFlag(start))
                                    *T += Utils::secondsToTicks(P);
                                entries.append({*T, index, P});
                            }
                        } else {
                            boost::optional<double> runPenalty;
                            calcTotalPenalty(end, start, nullptr, runPenalty, nullptr);
                            if (pointsInTime && runPenalty)
                                t += penaltyTicks(*runPenalty);
                            entries.append({t, index, runPenalty});
                        }
                    }
                } else if (showJumping) {
                    Result scratch;
                    boost::optional<qint64> T;
                    boost::optional<double> P;
                    showJumpingGetResult(end, scratch, false, 0, 13, T, P);
                    if (T) {
                        if (hasRunPhaseFlag(start))
                            *T += Utils::secondsToTicks(P);
                        total += *T;
                        if (penalty && P)
                            *penalty += *P;
                    }
                } else {
                    if (twoCourse && (quint64(end->getFlag()) & TwoCourseOutFlags))
                        total += (end->getFlag() & Flags::ROWING_FLAG) ? HundredDays : TenDays;
                    else
                        total += t;
                    boost::optional<double> runPenalty;
                    calcTotalPenalty(end, start, nullptr, runPenalty, nullptr);
                    if (penalty && runPenalty)
                        *penalty += *runPenalty;
                }
                note(end);
            }
        }

        if (bestOfMode) {
            const bool ascending = m_race->penaltyOrder == Kov3Enum::PENALTY_ASC;
            std::stable_sort(entries.begin(), entries.end(), [ascending](const BestOfEntry &a, const BestOfEntry &b) {
                const double pa = a.penalty ? *a.penalty : -1.0;
                const double pb = b.penalty ? *b.penalty : -1.0;
                if (bool(a.penalty) != bool(b.penalty))
                    return !a.penalty; // without a penalty counts as the lower one
                if (a.penalty && pa != pb)
                    return ascending ? pa < pb : pa > pb;
                return a.time < b.time;
            });
            if (entries.isEmpty()) {
                base = boost::none;
                return 0;
            }
            if (*bestOf > uint(entries.size())) {
                base = boost::none;
            } else {
                if (bestRun)
                    *bestRun = int(entries.first().run);
                for (uint i = 0; i < *bestOf; ++i) {
                    total += entries.at(int(i)).time;
                    if (penalty && entries.at(int(i)).penalty)
                        *penalty += *entries.at(int(i)).penalty;
                }
                base = total;
            }
        } else {
            base = total;
        }
        if (twoCourse && noted != 0)
            return noted;
        return 1;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return 0;
    }
}

// ---- laps and speeds ----

EventsListModelEx::EventPtr EventsListModelEx::calcLapTime(const QVariant &idEvent, uint bibNumber, uint run,
                                                           uint logicalChannel, EventPtr event, EventPtr &start,
                                                           boost::optional<qint64> &lapTime,
                                                           boost::optional<double> *lapSpeed, bool bestOf)
{
    lapTime = boost::none;
    const int kind = programKind();
    if (!event) {
        EventSearch search;
        initEventSearch(search, 1);
        search.idEvent = idEvent;
        search.BibNumber = bibNumber;
        search.Run = run;
        search.LogicalChannel = logicalChannel;
        search.nandBits = quint64(Flags::NOT_VALID_MASK);
        event = findEventInRun(search, true);
        if (!event)
            return {};
    }
    if (kind == TimesPcOnlineKind || kind == TimesBackupKind) {
        EventSearch search;
        initEventSearch(search, 1);
        search.BibNumber = uint(event->getBibNumber());
        search.Run = uint(event->getRun());
        search.LogicalChannel = uint(event->getLogicalChannel());
        search.nandBits = LapTimeExcludedPcOnline;
        // Walking back from the event itself, without it.
        search.current = move(event, -1);
        if (!search.current)
            return {};
        const EventPtr previous = findEventInRun(search, false);
        if (previous)
            lapTime = event->getTicks().value() - previous->getTicks().value();
        return previous;
    }
    quint64 mask = kind == TimesSwimmingKind ? LapTimeExcludedSwimming
        : kind == TimesShowJumpingKind        ? quint64(Flags::NOT_VALID_MASK)
                                              : LapTimeExcluded;
    if (kind == TimesStopwatchKind)
        mask &= ~quint64(Flags::SQ_FLAG | Flags::FG_FLAG | Flags::EL_FLAG);
    if (bestOf)
        mask &= ~ResultFlags;
    if (!start)
        start = findStart(QVariant(), 0, 0, event, true, true, nullptr, 0);

    const qint64 channel = event->getLogicalChannel();
    EventPtr previous;
    if (kind == TimesShowJumpingKind) {
        previous.clear();
    } else if (channel == Flags::QSTOP) {
        previous = searchMaxLap(QVariant(), int(event->getBibNumber()), int(event->getRun()), 0, mask);
        if (!previous && kind == TimesVintageTrainingKind)
            previous = start;
    } else if (channel >= 2 && channel <= Flags::QMAX_LAP_NUMBER) {
        EventSearch search;
        initEventSearch(search, 1);
        search.BibNumber = uint(event->getBibNumber());
        search.Run = uint(event->getRun());
        search.LogicalChannel = uint(channel - 1);
        search.nandBits = mask;
        search.current = event;
        previous = findEventCached(search, event);
    } else if (channel == 1) {
        previous = start;
    }
    if (start && !(start->getFlag() & Flags::NP_FLAG) && previous && !(previous->getFlag() & Flags::NA_FLAG))
        lapTime = elapsedTime(event, start, true) - elapsedTime(previous, start, true);

    if (lapSpeed && lapTime && m_race) {
        uint distance = 0;
        if (!m_race->isMultibase) {
            distance = m_race->getAverageSpeedLength(int(Flags::QLAP_GENERIC));
        } else {
            const uint next = m_race->getAverageSpeedLength(int(previous->getLogicalChannel() + 1));
            distance = kind == TimesVintageTrainingKind && next != 0
                ? next
                : m_race->getAverageSpeedLength(int(channel));
        }
        if (distance != 0)
            calcSpeed(distance, *lapTime, *lapSpeed);
    }
    return previous;
}

uint EventsListModelEx::getAvgSpeedBase(const EventPtr &event, const EventPtr &previous) const
{
    if (!event || !m_race)
        return 0;
    const qint64 c = event->getLogicalChannel();
    if (m_race->isMultibase) {
        if (c == Flags::QSTOP)
            return m_race->getAverageSpeedLength(0);
        if (c < 1 || c > Flags::QMAX_LAP_NUMBER || m_race->getAverageSpeedLength(int(c)) == 0)
            return 0;
        quint64 sum = 0;
        for (qint64 k = 1; k <= c; ++k) {
            const uint length = m_race->getAverageSpeedLength(int(k));
            if (length == 0)
                return 0;
            sum += length;
        }
        return uint(std::min<quint64>(sum, std::numeric_limits<uint>::max()));
    }
    const quint64 L = m_race->getAverageSpeedLength(int(Flags::QLAP_GENERIC));
    if (c == Flags::QSTOP) {
        if (!previous || previous->getLogicalChannel() > Flags::QMAX_LAP_NUMBER)
            return uint(L);
        // The finish closes the lap after the last one passed.
        return uint(std::min<quint64>(L + quint64(previous->getLogicalChannel()) * L, std::numeric_limits<uint>::max()));
    }
    if (c >= 0 && c <= Flags::QMAX_LAP_NUMBER)
        return uint(std::min<quint64>(quint64(c) * L, std::numeric_limits<uint>::max()));
    return 0;
}

void EventsListModelEx::calcEventSpeeds(const EventPtr &event, Result &result, const EventPtr &previous) const
{
    if (!event || !m_race)
        return;
    const uint distance = getAvgSpeedBase(event, previous);
    if (distance != 0 && result.RunTime)
        calcSpeed(distance, *result.RunTime, result.AverageSpeedStSp);
    const qint64 radio = event->getRadioSpeed().value_or(0);
    if (radio == 0)
        return;
    const qint64 c = event->getLogicalChannel();
    int key = 0;
    if (c >= 0 && c <= 14)
        key = (!m_race->isMultibase && c != 0) ? 1 : int(c);
    else if (c == Flags::QSTOP)
        key = int(Flags::QSTOP);
    else
        return;
    const uint length = m_race->getRadioSpeedLength(key);
    if (length != 0)
        calcSpeed(length, radio, result.RadioSpeed);
}

void EventsListModelEx::calcSpeed(uint distance, qint64 time, boost::optional<double> &speed) const
{
    if (time < 1)
        return;
    const double factor = speedFactor(m_race ? m_race->speedUnit : Kov3Enum::SPEED_UNIT_MS);
    const double metresPerSecond = double(distance) / (double(time) * 100.0 / double(TicksPerSecond));
    speed = Utils::round(metresPerSecond * factor, 3);
}

// ---- penalties ----

bool EventsListModelEx::existsReferenceTime(int lap) const
{
    if (!m_race)
        return false;
    const QMap<int, qint64> times = m_race->referenceTimes();
    if (m_race->isVintageCarsRace() && lap == Flags::QSTOP)
        return !times.isEmpty();
    return times.contains(lap);
}

qint64 EventsListModelEx::getReferenceTime(int lap) const
{
    if (!m_race)
        return 0;
    const QMap<int, qint64> times = m_race->referenceTimes();
    if (m_race->isVintageCarsRace() && lap == Flags::QSTOP)
        return times.isEmpty() ? 0 : times.last();
    return times.value(lap, 0);
}

double EventsListModelEx::calcEventPenalty(const EventPtr &event, const EventPtr &start, bool absolute, bool capped)
{
    if (!event || (event->getFlag() & (Flags::NP_FLAG | Flags::NA_FLAG)) || !m_race)
        return 0.0;
    double sum = 0.0;
    const int lap = int(event->getLogicalChannel());
    const int type = m_race->referenceTimeType;
    const bool athleteReference = m_race->isUseAthleteReferenceTime;
    if (!m_race->referenceTimes().isEmpty()) {
        const bool hasReference = existsReferenceTime(lap);
        if ((type == Kov3Enum::TEMPO_DI_RIFERIMENTO_SPLIT && hasReference) || athleteReference) {
            sum += start ? calcReferenceDifference(lap, elapsedTime(event, start, true), absolute, capped) : 0.0;
        } else if (type == Kov3Enum::TEMPO_DI_RIFERIMENTO_LAP && hasReference) {
            const quint64 mask = programKind() == TimesShowJumpingKind ? quint64(Flags::NOT_VALID_MASK)
                                                                       : LapTimeExcludedSwimming;
            EventPtr previous;
            if (lap == Flags::QSTOP) {
                previous = searchMaxLap(QVariant(), int(event->getBibNumber()), int(event->getRun()), 0, mask);
            } else {
                EventSearch search;
                initEventSearch(search, 0);
                search.BibNumber = uint(event->getBibNumber());
                search.Run = uint(event->getRun());
                search.LogicalChannel = uint(lap - 1);
                search.nandBits = mask;
                previous = findEventInRun(search, false);
            }
            qint64 time = 0;
            if (start && previous)
                time = elapsedTime(event, start, true) - elapsedTime(previous, start, true);
            else if (start && lap == Flags::QSTOP)
                time = elapsedTime(event, start, true);
            sum += calcReferenceDifference(lap, time, absolute, capped);
        } else if (type == Kov3Enum::TEMPO_DI_RIFERIMENTO_ORA && hasReference) {
            sum += calcReferenceDifference(lap, event->getTicks().value_or(0), absolute, capped);
        }
    }
    sum += roundToPointPrecision(event->getPenalty()).value_or(0.0);
    if (m_race->penaltyMode == Kov3Enum::PENALTY_MODE_POINT)
        sum += judgesPoints(event->getBibNumber(), event->getRun(), event->getLogicalChannel());
    return sum;
}

bool EventsListModelEx::calcTotalPenalty(const EventPtr &event, const EventPtr &start,
                                         boost::optional<double> *eventPenalty, boost::optional<double> &totalPenalty,
                                         boost::optional<double> *averagePenalty)
{
    if (eventPenalty)
        *eventPenalty = boost::none;
    totalPenalty = boost::none;
    if (averagePenalty)
        *averagePenalty = boost::none;
    if (!event || !m_race)
        return false;
    double total = calcEventPenalty(event, start, true, true);
    if (eventPenalty)
        *eventPenalty = m_race->isVintageCarsRace() ? calcEventPenalty(event, start, false, true) : total;
    const bool pointMode = m_race->penaltyMode == Kov3Enum::PENALTY_MODE_POINT;
    if (start && !isSameRow(start, event)) {
        total += roundToPointPrecision(start->getPenalty()).value_or(0.0);
        if (pointMode)
            total += judgesPoints(start->getBibNumber(), start->getRun(), start->getLogicalChannel());
    }
    bool hasLaps = false;
    int count = 1;
    if (event->getBibNumber() != 0 && event->getRun() != 0) {
        const bool references = !m_race->referenceTimes().isEmpty();
        const int type = m_race->referenceTimeType;
        const bool athleteReference = m_race->isUseAthleteReferenceTime;
        EventSearch search;
        initEventSearch(search, 0);
        search.BibNumber = uint(event->getBibNumber());
        search.Run = uint(event->getRun());
        search.andBits = quint64(Flags::LAP_BIT_FLAG);
        search.nandBits = TotalPenaltyExcluded;
        for (EventPtr g = findEventInRun(search, false); g; g = findEventInRun(search, false)) {
            hasLaps = true;
            const int lap = int(g->getLogicalChannel());
            if (lap < event->getLogicalChannel()) {
                bool added = false;
                if (references) {
                    const bool hasReference = existsReferenceTime(lap);
                    double part = 0.0;
                    bool computed = false;
                    if ((type == Kov3Enum::TEMPO_DI_RIFERIMENTO_SPLIT && hasReference) || athleteReference) {
                        part = start ? calcReferenceDifference(lap, elapsedTime(g, start, true), true, true) : 0.0;
                        computed = true;
                    } else if (type == Kov3Enum::TEMPO_DI_RIFERIMENTO_LAP && hasReference) {
                        EventSearch before;
                        initEventSearch(before, 0);
                        before.BibNumber = search.BibNumber;
                        before.Run = search.Run;
                        before.LogicalChannel = uint(lap - 1);
                        before.nandBits = TotalPenaltyExcluded;
                        if (const EventPtr p = findEventInRun(before, true)) {
                            const qint64 time =
                                start ? elapsedTime(g, start, true) - elapsedTime(p, start, true) : 0;
                            part = calcReferenceDifference(lap, time, true, true);
                            computed = true;
                        }
                    } else if (type == Kov3Enum::TEMPO_DI_RIFERIMENTO_ORA && hasReference) {
                        part = calcReferenceDifference(lap, g->getTicks().value_or(0), true, true);
                        computed = true;
                    }
                    if (computed) {
                        total += part;
                        added = true;
                    }
                }
                if (g->getPenalty()) {
                    total += roundToPointPrecision(g->getPenalty()).value_or(0.0);
                    added = true;
                }
                if (pointMode) {
                    total += judgesPoints(g->getBibNumber(), g->getRun(), g->getLogicalChannel());
                    ++count;
                } else if (added) {
                    ++count;
                }
            }
            search.current = move(g, 1);
            if (!search.current)
                break;
        }
    }
    totalPenalty = total;
    if (averagePenalty)
        *averagePenalty = total / count;
    return hasLaps;
}

} // namespace Vq::Kov3::UI
