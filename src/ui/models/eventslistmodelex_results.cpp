// The result of one athlete's run at one logical channel: net time, totals
// over earlier runs, penalties, speeds and the result marks.

#include "eventslistmodelex.h"

#include "datetime.h"
#include "eventflags.h"
#include "groupslistmodelex.h"
#include "kov3enum.h"
#include "runningrace.h"

#include <cmath>

namespace Vq::Kov3::UI {

using Entities::Event;
namespace Flags = Dal::EventFlags;

namespace {

constexpr int ResultsSimpleStopwatchKind = 2;
constexpr int ResultsParallelSlalomKind = 3;
constexpr int ResultsShowJumpingKind = 4;
constexpr int ResultsSwimmingKind = 5;
constexpr int ResultsDualTimerKind = 6;
constexpr int ResultsStopwatchKind = 10;
constexpr int ResultsGroupStartKind = 1;
constexpr int ResultsSingleStartKind = 0;
constexpr qint64 ResultsTenDays = 43200000000LL;
constexpr qint64 ResultsHundredDays = 432000000000LL;
constexpr quint64 SwimmingExclusion = 0x14081A0;
constexpr quint64 ResultMarks = 0x3380;        // NP, NA, SQ, FG, EL
constexpr quint64 ResultMarksWithoutNp = 0x3300;
constexpr quint64 HardMarks = 0x3200;          // SQ, FG, EL
constexpr quint64 NpNaSq = 0x380;
constexpr quint64 PenaltiesWithoutTimesExcluded = 0x14082A0;
constexpr int SimpleStopwatchCountdown = 1;
constexpr int ConcoursePointsWithEliminated = 5;
constexpr int ConcourseTwoPhases = 1;
constexpr int ConcourseBarrage = 3;

// The optional sum the totals use: absent stays absent.
void addTo(boost::optional<qint64> &value, qint64 amount)
{
    if (value)
        *value += amount;
}

} // namespace

quint64 EventsListModelEx::toRankingFlag(quint64 flag)
{
    if (flag & quint64(Flags::FG_FLAG))
        return Kov3Enum::QRANK_FG;
    if (flag & quint64(Flags::EL_FLAG))
        return Kov3Enum::QRANK_EL;
    if (flag & quint64(Flags::SQ_FLAG))
        return Kov3Enum::QRANK_SQ;
    if (flag & quint64(Flags::NP_FLAG))
        return Kov3Enum::QRANK_NP;
    if (flag & quint64(Flags::NA_FLAG))
        return Kov3Enum::QRANK_NA;
    return 0;
}

EventsListModelEx::EventPtr EventsListModelEx::calcRunResult(const QVariant &idEvent, uint bibNumber, uint run,
                                                             uint logicalChannel, EventPtr event, int rankMode,
                                                             Result &result, EventPtr *foundEvent,
                                                             uint bestTimeOfRuns, quint64 excludeFlags,
                                                             bool useGundersenReference, bool reset,
                                                             bool includeDisqualified)
{
    if (reset)
        result.reset();
    if (foundEvent)
        foundEvent->clear();
    if (event && (event->getFlag() & (Flags::SKIP_LAP_FLAG | Flags::MEMO_FLAG)))
        return {};
    if (!m_race)
        return {};
    const int kind = programKind();
    const bool showJumping = kind == ResultsShowJumpingKind;
    const bool swimming = kind == ResultsSwimmingKind;

    const auto fillFrom = [&result](const EventPtr &e) {
        result.ResultEvent = e;
        result.BibNumber = quint32(e->getBibNumber());
        result.idEvent = e->getIdEvent();
        result.Run = quint32(e->getRun());
        result.PhysicalChannel = quint32(e->getPhysicalChannel());
    };

    // ---- penalties without times: the event's own time is the athlete's ----
    if (m_race->isHandlePenaltiesWithoutTimes) {
        if (!event) {
            EventSearch search;
            initEventSearch(search, 0);
            search.idEvent = idEvent;
            search.BibNumber = bibNumber;
            search.Run = run;
            search.LogicalChannel = logicalChannel;
            search.nandBits = includeDisqualified ? (PenaltiesWithoutTimesExcluded & ~quint64(Flags::SQ_FLAG))
                                                  : PenaltiesWithoutTimesExcluded;
            event = findEventInRun(search, true);
            if (!event)
                return {};
        }
        const bool hasLaps = calcTotalPenalty(event, {}, &result.EventPenalty, result.TotalPenalty, &result.AvgPenalty);
        result.RunTime = event->getTicks();
        result.TotalTime = event->getTicks();
        if (!event->getTicks() && hasLaps) {
            result.RunTime = qint64(0);
            result.TotalTime = qint64(0);
        }
        fillFrom(event);
        result.LogicalChannel = quint32(event->getLogicalChannel());
        if (m_groupsModel)
            result.Group = m_groupsModel->getGroup(uint(event->getBibNumber()), uint(event->getRun()));
        const quint64 marks = includeDisqualified ? quint64(Flags::NP_FLAG | Flags::NA_FLAG) : ResultMarks;
        if (quint64(event->getFlag()) & marks) {
            result.Flag |= toRankingFlag(quint64(event->getFlag()));
            return {};
        }
        if (foundEvent)
            *foundEvent = event;
        return {};
    }

    // ---- timed results ----
    uint bib = bibNumber;
    uint channel = logicalChannel;
    if (event) {
        bib = uint(event->getBibNumber());
        run = uint(event->getRun());
        channel = uint(event->getLogicalChannel());
    }
    if (bib == 0 || run == 0 || channel == uint(Flags::QNO_LOGICAL_CHANNEL))
        return {};
    boost::optional<int> group;
    EventPtr start = findStart(idEvent, int(bib), int(run), event, true, false, &group, 0);
    result.StartEvent = start;
    if (start && useGundersenReference && isGundersenReferenceCase(int(start->getRun()))) {
        result.ReferenceStartEvent = findStart(idEvent, int(bib), int(run), event, true, true, nullptr, 0);
    }
    if (start && (start->getFlag() & Flags::FORERUNNER_FLAG))
        result.Flag |= Kov3Enum::QRANK_FORERUNNER;

    quint64 mask = quint64(Flags::NOT_VALID_MASK) | excludeFlags;
    if (swimming) {
        mask = SwimmingExclusion | excludeFlags;
    } else if (!showJumping && bestTimeOfRuns == 0) {
        mask |= kind == ResultsStopwatchKind ? quint64(Flags::NP_FLAG | Flags::NA_FLAG) : NpNaSq;
    }
    if (bestTimeOfRuns != 0)
        mask &= ~NpNaSq;
    if (includeDisqualified)
        mask &= ~quint64(Flags::SQ_FLAG);

    const auto setGroup = [&result, &group] {
        if (group)
            result.Group = *group;
    };

    EventPtr E;
    if (event) {
        if (quint64(event->getFlag()) & mask) {
            result.LogicalChannel = quint32(event->getLogicalChannel());
            const quint64 marks = (kind == ResultsSingleStartKind || kind == ResultsStopwatchKind)
                ? ResultMarks
                : ResultMarksWithoutNp;
            const quint64 flag = quint64(event->getFlag());
            if (flag & marks) {
                fillFrom(event);
                if (flag & quint64(Flags::FG_FLAG))
                    result.Flag |= Kov3Enum::QRANK_FG;
                else if (flag & quint64(Flags::EL_FLAG))
                    result.Flag |= Kov3Enum::QRANK_EL;
                else if (flag & quint64(Flags::NA_FLAG))
                    result.Flag |= Kov3Enum::QRANK_NA;
                else if (flag & quint64(Flags::NP_FLAG))
                    result.Flag |= Kov3Enum::QRANK_NP;
                else
                    result.Flag |= Kov3Enum::QRANK_SQ;
                result.LogicalChannel = quint32(Flags::QSTOP);
                setGroup();
            }
            if ((kind == ResultsDualTimerKind || kind == ResultsParallelSlalomKind)
                && (result.Flag & (Kov3Enum::QRANK_SQ | Kov3Enum::QRANK_NA))) {
                result.RunTime = (flag & quint64(Flags::ROWING_FLAG)) ? ResultsHundredDays : ResultsTenDays;
                if (rankMode == Kov3Enum::RANK_TOTAL) {
                    boost::optional<qint64> base;
                    const quint64 code = calcBaseTime(QVariant(), bib, run, {}, bestTimeOfRuns, base, nullptr,
                                                      nullptr, includeDisqualified);
                    if (code != 0 && m_race->getRunsForTotal(int(run)) && base) {
                        result.PreviousTotalTime = base;
                        result.TotalTime = *base + *result.RunTime;
                        if (code == 8192)
                            result.Flag |= Kov3Enum::QRANK_EL;
                        else if (code == 512)
                            result.Flag |= Kov3Enum::QRANK_SQ;
                        else if (code == 256)
                            result.Flag |= Kov3Enum::QRANK_NA;
                    }
                }
            }
            return start;
        }
        E = event;
    } else {
        EventSearch search;
        initEventSearch(search, 0);
        if (start)
            search.current = start;
        search.idEvent = idEvent;
        search.BibNumber = bib;
        search.Run = run;
        search.LogicalChannel = channel;
        search.nandBits = mask;
        E = findEventInRun(search, true);
    }

    const bool runCondition = showJumping
        ? (bestTimeOfRuns != 0 || (run > 99 && showJumpingConcourseType(run) == ConcourseTwoPhases))
        : (run > 1 || bestTimeOfRuns != 0);
    const auto applyBase = [&](const boost::optional<qint64> &found, quint64 code, uint forRun) {
        boost::optional<qint64> base = found;
        applyGundersenRounding(base, forRun);
        result.PreviousTotalTime = base;
        if (code == 8192)
            result.Flag |= Kov3Enum::QRANK_EL;
        else if (code == 512)
            result.Flag |= Kov3Enum::QRANK_SQ;
    };

    if (bestTimeOfRuns == 0) {
        const quint64 startFlag = start ? quint64(start->getFlag()) : 0;
        const quint64 eFlag = E ? quint64(E->getFlag()) : 0;
        if ((startFlag | eFlag) & quint64(Flags::NP_FLAG)) {
            fillFrom(start ? start : E);
            result.LogicalChannel = quint32(Flags::QSTOP);
            setGroup();
            result.Flag |= Kov3Enum::QRANK_NP;
            return start;
        }
        if (!includeDisqualified && ((startFlag | eFlag) & HardMarks)) {
            fillFrom((eFlag & HardMarks) ? E : start);
            const quint64 marks = (eFlag & HardMarks) ? eFlag : startFlag;
            if (marks & quint64(Flags::FG_FLAG))
                result.Flag |= Kov3Enum::QRANK_FG;
            else if (marks & quint64(Flags::EL_FLAG))
                result.Flag |= Kov3Enum::QRANK_EL;
            else
                result.Flag |= Kov3Enum::QRANK_SQ;
            result.LogicalChannel = quint32(Flags::QSTOP);
            setGroup();
            if (showJumping && E && showJumpingConcourseType(E->getRun()) == ConcoursePointsWithEliminated) {
                result.TotalPenalty = E->getPenalty();
                result.EventPenalty = E->getPenalty();
            }
            return start;
        }
    }

    if (!E) {
        if (rankMode == Kov3Enum::RANK_TOTAL && !swimming && runCondition) {
            boost::optional<qint64> base;
            const quint64 code =
                calcBaseTime(QVariant(), bib, run, {}, bestTimeOfRuns, base, nullptr, nullptr, includeDisqualified);
            if (code != 0 && m_race->getRunsForTotal(int(run)) && base
                && !(bestTimeOfRuns != 0 && channel == uint(Flags::QSTOP)))
                applyBase(base, code, run);
        }
        return start;
    }

    if (foundEvent)
        *foundEvent = E;
    if ((E->getFlag() & Flags::NA_FLAG) && bestTimeOfRuns == 0) {
        fillFrom(E);
        result.LogicalChannel = quint32(E->getLogicalChannel());
        setGroup();
        result.Flag |= Kov3Enum::QRANK_NA;
        if (showJumping && start && showJumpingConcourseType(E->getRun()) == ConcoursePointsWithEliminated)
            calcTotalPenalty(E, start, nullptr, result.TotalPenalty, nullptr);
        return start;
    }

    // ---- the normal result ----
    const EventPtr previous = calcLapTime(idEvent, bib, run, uint(E->getLogicalChannel()), E, start, result.LapTime,
                                          &result.AverageSpeed, bestTimeOfRuns != 0);
    if (previous)
        result.PreviousLogicalChannel = quint32(previous->getLogicalChannel());
    fillFrom(E);
    result.LogicalChannel = quint32(E->getLogicalChannel());
    if (start)
        calcTotalPenalty(E, start, &result.EventPenalty, result.TotalPenalty, &result.AvgPenalty);
    result.AuxTime = E->getTicksAux();
    if (showJumping)
        result.TimeCorrection = start ? start->getTimeCorrection() : boost::none;
    else
        result.TimeCorrection = E->getTimeCorrection();
    setGroup();
    result.RadioSpeedTime = E->getRadioSpeed();
    result.Aux = E->getAux();
    result.Aux2 = E->getAux2();
    const quint64 eFlag = quint64(E->getFlag());
    if (eFlag & quint64(Flags::FG_FLAG))
        result.Flag |= Kov3Enum::QRANK_FG;
    if (eFlag & quint64(Flags::EL_FLAG))
        result.Flag |= Kov3Enum::QRANK_EL;
    const bool simpleStopwatch = programObject(ResultsSimpleStopwatchKind) != nullptr;
    if (simpleStopwatch && (eFlag & quint64(Flags::PISTA_R_FLAG)))
        result.Flag |= Kov3Enum::QRANK_SPLIT;

    const qint64 eChannel = E->getLogicalChannel();
    const bool isFinish = eChannel == Flags::QSTOP;
    bool closing = false;
    if (bestTimeOfRuns != 0 && start) {
        const quint64 sFlag = quint64(start->getFlag());
        const bool invalid = (sFlag & 0x2280) || (isFinish && (eFlag & 0x2300))
            || (eChannel == Flags::QSTART && (eFlag & 0x2280));
        if (invalid) {
            boost::optional<qint64> base;
            double penalty = 0;
            const quint64 code =
                calcBaseTime(QVariant(), 0, 0, E, bestTimeOfRuns, base, &penalty, nullptr, includeDisqualified);
            if (code != 0 && m_race->getRunsForTotal(int(E->getRun()))) {
                if (base) {
                    result.RunTime = elapsedTime(E, start, true);
                    result.TotalTime = result.RunTime;
                    result.rankingTime = elapsedTime(E, start, false);
                } else {
                    result.TotalTime = boost::none;
                }
                result.TotalPenalty = penalty;
                result.Flag |= Kov3Enum::QRANK_SQ;
                if (showJumping && showJumpingConcourseType(E->getRun()) == ConcoursePointsWithEliminated) {
                    result.TotalPenalty = E->getPenalty();
                    result.EventPenalty = E->getPenalty();
                }
            }
            closing = true;
        }
    }
    if (!closing && !start)
        closing = true;
    if (!closing && eChannel == Flags::QSTART) {
        if (rankMode == Kov3Enum::RANK_TOTAL && !swimming && runCondition) {
            boost::optional<qint64> base;
            double penalty = 0;
            const quint64 code =
                calcBaseTime(QVariant(), 0, 0, E, bestTimeOfRuns, base, &penalty, nullptr, includeDisqualified);
            if (code != 0 && m_race->getRunsForTotal(int(E->getRun())) && base
                && !(bestTimeOfRuns != 0 && result.LogicalChannel == uint(Flags::QSTOP)))
                applyBase(base, code, run);
        }
        closing = true;
    }
    bool penaltiesIntoTotal = false;
    if (!closing) {
        result.RunTime = elapsedTime(E, start, true);
        result.rankingTime = elapsedTime(E, start, false);
        const bool totals = !(bestTimeOfRuns == 1 && !isFinish) && rankMode == Kov3Enum::RANK_TOTAL && !swimming
            && runCondition;
        if (totals) {
            boost::optional<qint64> base;
            double penalty = 0;
            const quint64 code =
                calcBaseTime(QVariant(), 0, 0, E, bestTimeOfRuns, base, &penalty, nullptr, includeDisqualified);
            const bool counted = code != 0 && m_race->getRunsForTotal(int(E->getRun())) && base;
            if (counted && bestTimeOfRuns != 0 && isFinish) {
                // The best-of sum already holds this run.
                result.TotalPenalty = penalty;
                result.TotalTime = base;
                result.rankingTotalTime = base;
            } else if (counted) {
                applyGundersenRounding(base, run);
                result.PreviousTotalTime = base;
                *base += *result.RunTime;
                const bool barrage = showJumping && showJumpingConcourseType(E->getRun()) == ConcourseBarrage;
                if (!barrage)
                    result.TotalPenalty = result.TotalPenalty.value_or(0.0) + penalty;
                DateTime::roundOptionalTimeToRacePrecision(base);
                if (code == 8192)
                    result.Flag |= Kov3Enum::QRANK_EL;
                else if (code == 512)
                    result.Flag |= Kov3Enum::QRANK_SQ;
                result.TotalTime = base;
                if (result.rankingTime)
                    result.rankingTotalTime = *result.PreviousTotalTime + *result.rankingTime;
                penaltiesIntoTotal = bestTimeOfRuns == 0;
            } else {
                // An earlier run is missing: no total can be formed.
                if (bestTimeOfRuns == 0 && code == 0
                    && (kind == ResultsSingleStartKind || kind == ResultsGroupStartKind) && result.RunTime)
                    result.Flag |= Kov3Enum::QRANK_SQ;
                penaltiesIntoTotal = bestTimeOfRuns == 0;
            }
        } else {
            result.TotalTime = result.RunTime;
            result.rankingTotalTime = result.rankingTime;
            penaltiesIntoTotal = bestTimeOfRuns == 0;
        }
    }
    if (penaltiesIntoTotal && result.TotalTime) {
        if (showJumping) {
            if (E->getPenalty()) {
                QString table;
                if (QObject *program = programObject(ResultsShowJumpingKind)) {
                    const char *getter = E->getRun() > 99 ? "getTableFISE2" : "getTableFISE";
                    QMetaObject::invokeMethod(program, getter, Qt::DirectConnection, Q_RETURN_ARG(QString, table),
                                              Q_ARG(int, int(E->getRun())));
                }
                if (table == QLatin1String("C")) {
                    const qint64 ticks = qint64(std::round(*E->getPenalty() * 50000.0));
                    addTo(result.TotalTime, ticks);
                    addTo(result.rankingTotalTime, ticks);
                }
            }
        } else {
            const qint64 correction = result.TimeCorrection.value_or(0);
            addTo(result.TotalTime, correction);
            addTo(result.rankingTotalTime, correction);
        }
        if (m_race->penaltyMode == Kov3Enum::PENALTY_MODE_TIME) {
            const double points = judgesPoints(E->getBibNumber(), E->getRun(), E->getLogicalChannel());
            const double factor = double(m_race->penaltyFactorInTime);
            result.TotalTime = qint64(factor * points + double(*result.TotalTime));
            if (result.rankingTotalTime)
                result.rankingTotalTime = qint64(factor * points + double(*result.rankingTotalTime));
        }
    }

    // ---- closing steps ----
    if (showJumping && result.TotalTime) {
        int limit = 0;
        if (QObject *program = programObject(ResultsShowJumpingKind)) {
            const char *getter = result.Run > 99 ? "getTimeLimit2" : "getTimeLimit";
            QMetaObject::invokeMethod(program, getter, Qt::DirectConnection, Q_RETURN_ARG(int, limit),
                                      Q_ARG(int, int(result.Run)));
        }
        if (limit != 0 && *result.TotalTime > qint64(limit) * 50000)
            result.Flag |= Kov3Enum::QRANK_EL;
    }
    if (bestTimeOfRuns == 0 && m_race->penaltyMode == Kov3Enum::PENALTY_MODE_TIME && result.TotalTime
        && result.TotalPenalty)
        result.TotalPenaltyTime = *result.TotalTime + qint64(std::round(*result.TotalPenalty * 50000.0));
    calcEventSpeeds(E, result, previous);
    if (!simpleStopwatch) {
        if (result.ReferenceStartEvent)
            result.RunTime = elapsedTime(E, result.ReferenceStartEvent, true);
    } else {
        QObject *program = programObject(ResultsSimpleStopwatchKind);
        if (result.LogicalChannel == uint(Flags::QSTOP) && result.Aux) {
            result.Index = qint32(*result.Aux);
            if (*result.Aux > 1) {
                result.LapTime = boost::none;
                result.SpareSpeed = boost::none;
                result.AverageSpeed = boost::none;
                const EventPtr first = findStop(QVariant(), 0, 0, result.ResultEvent, qint64(1));
                if (first && result.ResultEvent && start)
                    result.Gap = elapsedTime(result.ResultEvent, start, true) - elapsedTime(first, start, true);
            }
        }
        const qint64 countdown = program->property("countdownTime").toLongLong();
        if (program->property("configuration").toInt() == SimpleStopwatchCountdown && result.RunTime
            && *result.RunTime > 0 && countdown < 0) {
            while (*result.RunTime > 0)
                *result.RunTime += countdown;
        }
    }
    return start;
}

} // namespace Vq::Kov3::UI
