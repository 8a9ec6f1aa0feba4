// The full ranking computation and the incremental ranking of one result.

#include "rankingslistmodelex.h"

#include "eventflags.h"
#include "groupslistmodelex.h"
#include "handlerankingthread.h"
#include "runningrace.h"
#include "utils.h"
#include "vqexception.h"

#include <QMutexLocker>
#include <QScopeGuard>
#include <QSet>
#include <QThread>
#include <QUuid>

#include <cfloat>
#include <cmath>

namespace Vq::Kov3::UI {

using Entities::Event;
using Entities::Ranking;
namespace Flags = Dal::EventFlags;

namespace {

constexpr uint CalcAllRuns = 1000;
constexpr qint64 CalcTicksPerSecond = 50000;
// Show-jumping concourse and phase-ranking kinds.
constexpr int CalcTwoPhasesCons = 1;
constexpr int CalcTwoPhasesSep = 2;
constexpr int CalcBarrage = 3;
constexpr int CalcBased1stPhase = 2;
constexpr int CalcBasedOptimalOneSide = 4;
constexpr int CalcBasedOptimalDoubleSide = 5;
// Last-laps modes of a mass start.
constexpr int CalcTakeLapsWithout = 2;
constexpr int CalcTakeLapsAll = 3;
constexpr int CalcTakeLapsWithoutAll = 4;
constexpr quint64 CalcFlagsOut =
    quint64(Flags::NP_FLAG | Flags::NA_FLAG | Flags::SQ_FLAG | Flags::EL_FLAG);

// What a result contributes to its ranking row in one ranking mode.
struct CalcValues
{
    boost::optional<qint64> time;
    boost::optional<qint64> higher;
    boost::optional<double> penalty;
};

CalcValues calcValuesFor(const Result &r, int mode, bool averagePenalty, bool penaltiesWithoutTimes)
{
    CalcValues v;
    const boost::optional<double> penalty = averagePenalty ? r.AvgPenalty : r.TotalPenalty;
    bool runOrTotal = false;
    switch (mode) {
    case Kov3Enum::RANK_RUN:
    case Kov3Enum::RANK_CHALLENGE_RUN:
        v.time = r.RunTime;
        v.higher = r.rankingTime ? r.rankingTime : r.RunTime;
        v.penalty = penalty;
        runOrTotal = true;
        break;
    case Kov3Enum::RANK_TOTAL:
    case Kov3Enum::RANK_CHALLENGE_TOTAL:
        if (r.TotalPenaltyTime) {
            v.time = r.TotalPenaltyTime;
        } else {
            v.time = r.TotalTime;
            v.higher = r.rankingTotalTime ? r.rankingTotalTime : r.TotalTime;
            v.penalty = penalty;
        }
        runOrTotal = true;
        break;
    case Kov3Enum::RANK_LAP:
        v.time = r.LapTime;
        break;
    case Kov3Enum::RANK_AVG_SPEED:
        if (r.AverageSpeed)
            v.penalty = r.AverageSpeed;
        else
            v.time = r.LapTime;
        break;
    case Kov3Enum::RANK_AVG_SPEED_ST:
        if (r.AverageSpeedStSp) {
            v.penalty = r.AverageSpeedStSp;
        } else {
            v.time = r.RunTime;
            v.higher = r.rankingTime ? r.rankingTime : r.RunTime;
        }
        break;
    case Kov3Enum::RANK_RADIO_SPEED:
        if (r.RadioSpeed)
            v.penalty = r.RadioSpeed;
        else
            v.time = r.RadioSpeedTime;
        break;
    default:
        break;
    }
    if (runOrTotal && !v.time && !penaltiesWithoutTimes)
        v.penalty = boost::none;
    return v;
}

quint64 calcFlagsOfEvent(quint64 flag)
{
    quint64 rank = 0;
    if (flag & quint64(Flags::EL_FLAG))
        rank |= Kov3Enum::QRANK_EL;
    if (flag & quint64(Flags::SQ_FLAG))
        rank |= Kov3Enum::QRANK_SQ;
    if (flag & quint64(Flags::NA_FLAG))
        rank |= Kov3Enum::QRANK_NA;
    if (flag & quint64(Flags::NP_FLAG))
        rank |= Kov3Enum::QRANK_NP;
    return rank;
}

QString calcRowKey(uint bib, const boost::optional<uint> &run, const boost::optional<uint> &channel,
                   const boost::optional<int> &group)
{
    const auto text = [](const auto &value) {
        return value ? QString::number(*value) : QStringLiteral("*");
    };
    return QString::number(bib) + QLatin1Char('/') + text(run) + QLatin1Char('/') + text(channel)
        + QLatin1Char('/') + text(group);
}

// The furthest passage of one group (or of one athlete) in a mass start.
struct CalcLeader
{
    bool valid = false;
    uint lapValue = 0;
    uint channel = 0;
    boost::optional<qint64> cutOff;
};

} // namespace

// ---- row values shared by the full and the incremental ranking ----

qint64 RankingsListModelEx::rankingNetTimeOf(const boost::optional<qint64> &netTime,
                                             const boost::optional<qint64> &higher, uint run) const
{
    qint64 value = netTime.value_or(0);
    // The unrounded time orders ties only where the race asks for it: the same
    // rule for the first store and every later correction.
    if (m_race && m_race->tieMode == Kov3Enum::TIE_HIGHER_PRECISION && higher)
        value = *higher;
    if (programKind() == 4 && program(4)) {
        const int phase = showJumpingInt("getPhaseRankType", run, 0);
        if (phase == CalcBasedOptimalOneSide || phase == CalcBasedOptimalDoubleSide) {
            qint64 optimal = 0;
            QMetaObject::invokeMethod(program(4), "getOptimalTime", Qt::DirectConnection,
                                      Q_RETURN_ARG(qint64, optimal), Q_ARG(uint, run));
            value = optimal * CalcTicksPerSecond - netTime.value_or(0);
            if (phase == CalcBasedOptimalDoubleSide)
                value = std::llabs(value);
        }
    }
    return value;
}

bool RankingsListModelEx::writesRankingPenalty(uint run, uint heat) const
{
    if (!program(4))
        return true;
    return showJumpingBool("isEqualPenaltyEqualRank", run)
        || (heat < 100 && showJumpingBool("isEqualPenaltyEqualRankFirstPhase", run));
}

bool RankingsListModelEx::writesEventTime() const
{
    return (m_race && m_race->tieMode == Kov3Enum::TIE_ARRIVAL_ORDER) || programFlag(4, "isEqualPenaltyEqualRank");
}

void RankingsListModelEx::setRankingChangedMark()
{
    // The open race keeps no mark of its own yet: its readers ask the model.
}

void RankingsListModelEx::storeRanking(uint bib, uint run, uint logicalChannel, int lap,
                                       const boost::optional<int> &group, uint heat,
                                       const boost::optional<qint64> &challenge,
                                       const boost::optional<qint64> &netTime,
                                       const boost::optional<qint64> &higherPrecisionNetTime,
                                       const boost::optional<double> &penalty, const EventPtr &event,
                                       qint64 rankingFlag, bool notify)
{
    QMutexLocker locker(&m_lock);
    auto row = QSharedPointer<Ranking>::create(QUuid::createUuid().toString().mid(1, 36));
    row->setIdRankingSet(idRankingSet);
    row->setBibNumber(bib);
    row->setRun(programKind() == 4 && run > 99 ? run - 99 : run);
    row->setLogicalChannel(logicalChannel);
    row->setLap(lap);
    if (group)
        row->setRankingGroup(qlonglong(*group));
    row->setHeat(qlonglong(heat));
    if (challenge)
        row->setChallenge(qlonglong(*challenge));
    row->setNetTime(netTime.value_or(0));
    row->setRankingNetTime(rankingNetTimeOf(netTime, higherPrecisionNetTime, run));
    row->setPenalty(penalty.value_or(0));
    if (penalty && writesRankingPenalty(run, heat))
        row->setRankingPenalty(double(std::llround(*penalty * CalcTicksPerSecond)));
    if (event) {
        row->setFlag(event->getFlag());
        if (writesEventTime() && event->getTicks())
            row->setEventTime(*event->getTicks());
        row->setEventIndex(event->getRowIndex());
    }
    row->setRankingFlag(rankingFlag);
    m_biz.add(row);
    locker.unlock();
    if (notify)
        notifyRankingChanged();
}

// ---- the full computation ----

void RankingsListModelEx::calcRanking(bool refreshImmediately, const std::atomic_bool *terminated)
{
    const auto stopped = [terminated] { return terminated && terminated->load(); };
    clearRank();
    if (!isEnabled) {
        if (m_race && !(program(5) && isRealTime) && idRankingSet == m_race->getIdRace())
            afterRefresh();
        return;
    }
    if (isProgramWithoutRanking() || !m_race)
        return;
    EventsListModelEx *ev = events();
    GroupsListModelEx *gr = groups();
    if (!ev || ev->isEmpty()) {
        isRankingReady = true;
        return;
    }

    const int kind = programKind();
    const uint bestOf = m_race->bestTimeOfRuns;
    EventSearch search;
    boost::optional<int> rankGroup;
    int mode = Kov3Enum::RANK_RUN;
    {
        QMutexLocker locker(&m_lock);
        search = m_rankSearch;
        rankGroup = m_rankGroup;
        mode = m_rankResultType;
    }
    if (mode < Kov3Enum::RANK_RUN || mode > Kov3Enum::RANK_CHALLENGE_TOTAL)
        return;
    const bool totals = mode == Kov3Enum::RANK_TOTAL || mode == Kov3Enum::RANK_CHALLENGE_TOTAL;
    const bool massStart = isMassStart();
    const int lapsMode = lastLapsMode();
    const bool auxBibs = simpleStopwatchHandlesBibs();
    if (mode == Kov3Enum::RANK_CHALLENGE_RUN || mode == Kov3Enum::RANK_CHALLENGE_TOTAL)
        search.nandBits &= ~quint64(Flags::NA_FLAG | Flags::SQ_FLAG);
    if (kind == 4 && search.Run < 100 && search.Run != 0) {
        const int concourse = showJumpingInt("getConcourseType", search.Run, 0);
        const int phase = showJumpingInt("getPhaseRankType", search.Run, 0);
        if ((concourse == CalcTwoPhasesCons || concourse == CalcTwoPhasesSep || concourse == CalcBarrage)
            && phase != CalcBased1stPhase)
            search.Run += 99;
    }
    const uint rankChannel = search.LogicalChannel;
    const bool byGroups = rankGroup && *rankGroup == -1;
    boost::optional<int> groupFilter;
    if (byGroups)
        groupFilter = 0;
    else if (!isRealTime)
        groupFilter = rankGroup;
    if (search.Run == CalcAllRuns)
        search.Run = 0;

    // One row per athlete and key: the first event of an athlete decides it.
    // The set was emptied above, so the keys written here are all it holds.
    QSet<QString> written;
    const auto keyOf = [&](uint bib, uint run, uint channel, const boost::optional<int> &group) {
        return calcRowKey(bib, bestOf == 0 && !isTakeOtherRun ? boost::optional<uint>(run) : boost::none,
                          massStart ? boost::none : boost::optional<uint>(channel), group);
    };
    const auto rowGroup = [&](uint bib, uint run) -> boost::optional<int> {
        if (groupFilter)
            return groupFilter;
        if (!gr)
            return boost::none;
        return isRealTime ? gr->getGroup(bib, run) : gr->isOfGroup(bib, run, boost::none);
    };
    const auto passesFilters = [&](uint bib, uint run) {
        const boost::optional<int> of = gr ? gr->isOfGroup(bib, run, groupFilter) : boost::none;
        if (of != groupFilter)
            return false;
        return !totals || m_race->getRunsForTotal(int(run));
    };

    // Each row is written on its own, in no transaction of this computation:
    // a transaction held across the walk would take the database's write
    // lock before the events' lock, while a timing program storing an event
    // takes them the other way round.
    Result result;
    QList<CalcLeader> leaders;
    bool groupsOfRun = false;
    bool firstPass = true;
    boost::optional<uint> setAsidePhase2;
    for (;;) {
        ev->startEventSearch(search, 0);
        if (firstPass && massStart && rankChannel == uint(Flags::QSTOP)) {
            const uint run = search.Run == 0 ? 1u : search.Run;
            groupsOfRun = gr && gr->exist(run);
            if (groupsOfRun) {
                const int n = gr->count(run);
                for (int g = 0; g < n; ++g) {
                    CalcLeader leader;
                    uint laps = 0;
                    const EventPtr furthest =
                        ev->searchMaxLogicCh(QVariant(), 0, int(run), search.andBits,
                                             search.nandBits | quint64(Flags::START_BIT_FLAG | Flags::NP_FLAG
                                                                       | Flags::NA_FLAG),
                                             g, &laps);
                    leader.valid = bool(furthest);
                    leader.lapValue = furthest ? laps : 0xFFFF;
                    leader.channel = furthest ? uint(furthest->getLogicalChannel()) : 0;
                    leaders << leader;
                }
            }
            search.LogicalChannel = uint(Flags::QNO_LOGICAL_CHANNEL);
        }
        firstPass = false;

        // ---- main walk ----
        for (EventPtr E = ev->findEvent(search, false); E && !stopped(); E = ev->findEvent(search, false)) {
            search.current = ev->move(E, 1);
            search.stop = ev->last();
            uint bib = uint(E->getBibNumber());
            if (auxBibs) {
                if (!E->getAux2())
                    goto next;
                bib = uint(*E->getAux2());
            }
            {
                const uint run = uint(E->getRun());
                result.reset();
                int lap = 0;
                quint64 extra = 0;
                if (!passesFilters(bib, run))
                    goto next;
                const uint heat = run;
                const boost::optional<qint64> challenge =
                    isChallengeEvent(E) ? E->getAux() : boost::optional<qint64>();
                EventPtr R = E;
                bool standard = true;
                if (rankChannel == uint(Flags::QSTOP) && kind == 4 && isTakeOtherRun) {
                    int addPrevious = showJumpingInt("getAddPreviousRuns", run, 0);
                    if (addPrevious == 2)
                        addPrevious = 1;
                    else if (addPrevious == 6)
                        addPrevious = 5;
                    boost::optional<qint64> total;
                    boost::optional<double> penalty;
                    ev->showJumpingGetResult(E, result, false, addPrevious, 13, total, penalty);
                    standard = false;
                } else if (rankChannel == uint(Flags::QSTOP) && massStart) {
                    const boost::optional<int> athleteGroup = gr ? gr->getGroup(bib, run) : boost::none;
                    CalcLeader leader;
                    if (leaders.isEmpty() || !athleteGroup) {
                        uint laps = 0;
                        const EventPtr furthest = ev->searchMaxLogicCh(
                            QVariant(), int(bib), int(run), 0,
                            search.nandBits | quint64(Flags::START_BIT_FLAG | Flags::NP_FLAG | Flags::NA_FLAG
                                                      | Flags::SQ_FLAG | Flags::EL_FLAG),
                            boost::none, &laps);
                        leader.valid = true;
                        leader.lapValue = furthest ? laps : 0xFFFF;
                        leader.channel = furthest ? uint(furthest->getLogicalChannel()) : 0;
                    } else if (*athleteGroup < leaders.size()) {
                        leader = leaders.at(*athleteGroup);
                    }
                    if (leader.valid && !(groupsOfRun && leaders.isEmpty()) && leader.channel != 0) {
                        const EventPtr atLeader =
                            ev->findLastEvent(QVariant(), int(bib), int(run), int(leader.channel), {},
                                              quint64(search.andBits), quint64(search.nandBits));
                        if (atLeader) {
                            R = atLeader;
                        } else {
                            R = ev->searchMaxLogicCh(QVariant(), int(bib), int(run), 0,
                                                     search.nandBits
                                                         | quint64(Flags::SQ_FLAG | Flags::EL_FLAG | Flags::NP_FLAG),
                                                     boost::none, nullptr);
                            if (R && (R->getFlag() & Flags::NA_FLAG)) {
                                R = ev->searchMaxLap(QVariant(), int(bib), int(run), 0,
                                                     search.nandBits
                                                         | quint64(Flags::SQ_FLAG | Flags::EL_FLAG | Flags::NA_FLAG
                                                                   | Flags::NP_FLAG));
                                extra = Kov3Enum::QRANK_NA;
                            }
                            if ((R ? R : E)->getFlag() & Flags::NP_FLAG) {
                                extra = Kov3Enum::QRANK_NP;
                                R.clear();
                            }
                            const bool without = lapsMode == CalcTakeLapsWithout || lapsMode == CalcTakeLapsWithoutAll;
                            if (R) {
                                if (kind == 1 && leader.cutOff && (!R->getTicks() || *R->getTicks() < *leader.cutOff)
                                    && lapsMode != CalcTakeLapsAll && lapsMode != CalcTakeLapsWithoutAll)
                                    goto next;
                                if (!without) {
                                    lap = int(leader.lapValue) - int(R->getLogicalChannel())
                                        + (leader.channel == uint(Flags::QSTOP) ? 1 : 0)
                                        - (extra == Kov3Enum::QRANK_NA ? 1 : 0);
                                }
                            } else {
                                R = ev->findDnsDnfEvent(int(bib), int(run), 0, 0);
                                if (!R)
                                    goto next;
                                if (!without)
                                    lap = int(leader.lapValue) + (leader.channel == uint(Flags::QSTOP) ? 1 : 0);
                            }
                        }
                    }
                }
                if (standard) {
                    if (kind == 4) {
                        boost::optional<qint64> total;
                        boost::optional<double> penalty;
                        ev->showJumpingGetResult(R, result, false, 0, 13, total, penalty);
                        const quint64 nand = search.nandBits;
                        if (((result.Flag & Kov3Enum::QRANK_FG) && (nand & quint64(Flags::FG_FLAG)))
                            || ((result.Flag & Kov3Enum::QRANK_EL) && (nand & quint64(Flags::EL_FLAG)))
                            || ((result.Flag & Kov3Enum::QRANK_NA) && (nand & quint64(Flags::NA_FLAG)))
                            || ((result.Flag & Kov3Enum::QRANK_SQ) && (nand & quint64(Flags::SQ_FLAG))))
                            goto next;
                    } else {
                        ev->calcRunResult(QVariant(), 0, 0, 0, R, totals ? int(Kov3Enum::RANK_TOTAL) : 0, result,
                                          nullptr, bestOf, kind == 5 ? quint64(Flags::SWIMMING_MANUAL_FLAG) : 0, true,
                                          true, false);
                    }
                }
                if (kind == 4)
                    showJumpingGetResultForRanking(result, R);
                const CalcValues values =
                    calcValuesFor(result, mode, m_race->useAveragePenalty, m_race->isHandlePenaltiesWithoutTimes);

                qint64 rankingFlag = qint64(extra | result.Flag);
                const quint64 eFlag = quint64(E->getFlag());
                if (!values.time && !values.penalty && !(eFlag & CalcFlagsOut))
                    goto next;
                if (kind == 4) {
                    if (eFlag & quint64(Flags::OVER_TIME_LIMIT_FLAG)) {
                        if (isRealTime)
                            goto next;
                        rankingFlag |= 2;
                    }
                    if (eFlag & quint64(Flags::ROWING_FLAG))
                        rankingFlag |= Kov3Enum::QRANK_OUT_AFTER_PHASE1;
                }
                if (eFlag & quint64(Flags::FG_FLAG))
                    rankingFlag |= Kov3Enum::QRANK_FG;
                if (bestOf == 0) {
                    if (rankChannel != uint(Flags::QSTOP)) {
                        const EventPtr stop = ev->findStop(QVariant(), int(bib), int(run), E);
                        if (stop && (quint64(stop->getFlag()) & CalcFlagsOut))
                            goto next;
                    }
                    rankingFlag |= qint64(calcFlagsOfEvent(eFlag));
                }
                boost::optional<int> group = rowGroup(bib, run);
                const uint rowRun = kind == 4 && run > 99 ? run - 99 : run;
                const uint channel = result.LogicalChannel;
                const QString key = keyOf(bib, rowRun, channel, group);
                if (!written.contains(key)) {
                    written.insert(key);
                    storeRanking(bib, rowRun, channel, lap, group, heat, challenge, values.time, values.higher,
                                 values.penalty, R, rankingFlag, false);
                }
            }
        next:;
        }

        // ---- did not start, and the auxiliary line's marks ----
        const auto markPass = [&](uint channel, quint64 mark, quint64 rankFlag, bool withChallenge) {
            EventSearch marks = search;
            ev->startEventSearch(marks, 0);
            marks.LogicalChannel = channel;
            marks.andBits = mark;
            marks.nandBits &= ~(quint64(Flags::START_BIT_FLAG) | mark);
            for (EventPtr E = ev->findEvent(marks, false); E && !stopped(); E = ev->findEvent(marks, false)) {
                marks.current = ev->move(E, 1);
                marks.stop = ev->last();
                uint bib = uint(E->getBibNumber());
                if (auxBibs && channel == uint(Flags::QAUX)) {
                    if (!E->getAux2())
                        continue;
                    bib = uint(*E->getAux2());
                }
                const uint run = uint(E->getRun());
                if (!passesFilters(bib, run))
                    continue;
                const boost::optional<int> group = rowGroup(bib, run);
                const uint rowRun = kind == 4 && run > 99 ? run - 99 : run;
                const QString key = keyOf(bib, rowRun, uint(Flags::QSTOP), group);
                if (written.contains(key))
                    continue;
                written.insert(key);
                const boost::optional<qint64> challenge =
                    withChallenge && isChallengeEvent(E) ? E->getAux() : boost::optional<qint64>();
                storeRanking(bib, rowRun, uint(Flags::QSTOP), 0, group, run, challenge, boost::none, boost::none,
                             boost::none, E, qint64(rankFlag), false);
            }
        };
        if (rankChannel == uint(Flags::QSTOP) && bestOf == 0 && !(search.nandBits & quint64(Flags::NP_FLAG)))
            markPass(m_race->isGroupMode ? search.LogicalChannel : uint(Flags::QSTART), quint64(Flags::NP_FLAG),
                     Kov3Enum::QRANK_NP, true);
        if (auxBibs && rankChannel == uint(Flags::QSTOP) && bestOf == 0) {
            if (!(search.nandBits & quint64(Flags::NP_FLAG)))
                markPass(uint(Flags::QAUX), quint64(Flags::NP_FLAG), Kov3Enum::QRANK_NP, false);
            if (!(search.nandBits & quint64(Flags::NA_FLAG)))
                markPass(uint(Flags::QAUX), quint64(Flags::NA_FLAG), Kov3Enum::QRANK_NA, false);
        }
        if (stopped())
            break;

        // ---- the next pass ----
        bool another = false;
        if (kind == 4 && isShowJumpingPhases && bestOf == 0) {
            if (setAsidePhase2) {
                search.Run = *setAsidePhase2;
                setAsidePhase2 = boost::none;
            } else if (search.Run > 99) {
                setAsidePhase2 = search.Run;
                search.Run -= 99;
                another = true;
            }
        }
        if (!another && kind == 4 && bestOf == 0 && isTakeOtherRun && search.Run != 0) {
            search.Run -= 1;
            another = search.Run != 0 && search.Run != 99;
            if (another) {
                if (byGroups)
                    groupFilter = 0;
            }
        } else if (!another && bestOf != 0 && totals && search.Run != 0) {
            search.Run -= 1;
            another = search.Run >= bestOf && search.Run != 0;
        }
        if (!another && byGroups && groupFilter && gr && gr->exist(search.Run == 0 ? 1u : search.Run,
                                                                  uint(*groupFilter + 1))) {
            groupFilter = *groupFilter + 1;
            another = true;
        }
        if (!another && isTakeOtherRun && kind != 4 && search.Run != 0) {
            search.Run -= 1;
            another = search.Run != 0;
            if (another && byGroups)
                groupFilter = 0;
        }
        if (!another)
            break;
    }

    if (stopped())
        clearRank();
    if (refreshImmediately)
        refresh();
    else
        notifyRankingChanged();
    isRankingReady = true;
}

// ---- incremental ranking ----

int RankingsListModelEx::rankDisplay(const Result &result, int displayMode)
{
    if (!isEnabled)
        return 0;
    try {
        QMutexLocker locker(&m_lock);
        const EventPtr event = result.ResultEvent;
        if (!event || !m_race)
            return 0;
        const boost::optional<qint64> challenge = isChallengeEvent(event) ? event->getAux() : boost::none;
        if (result.Flag & Kov3Enum::QRANK_FORERUNNER)
            return 0;
        const uint bib = result.BibNumber;
        uint lc = result.LogicalChannel;
        if (m_race->lapToBeStop != 0 && lc != 0 && groups()) {
            const uint totalLaps = groups()->getTotalLaps(bib, result.Run, boost::none, m_race->lapToBeStop);
            if (lc == totalLaps)
                lc = uint(Flags::QSTOP);
        }
        if (m_rankSearch.LogicalChannel != uint(Flags::QNO_LOGICAL_CHANNEL) && lc != m_rankSearch.LogicalChannel)
            return 0;
        if (!isRankingReady.load()) {
            if (!isProgramWithoutRanking() && handleRankingThread)
                handleRankingThread->postRefresh(false);
            return 0;
        }
        if (lc == uint(Flags::QSTOP) && isMassStart() && !m_rows.isEmpty()
            && m_rows.first()->getLogicalChannel() != Flags::QSTOP) {
            locker.unlock();
            redoRanking(false, false);
            return 0;
        }

        const int kind = programKind();
        const uint bestOf = m_race->bestTimeOfRuns;
        CalcValues values;
        if (kind == 4) {
            values.time = result.TotalTime;
            values.higher = result.rankingTotalTime ? result.rankingTotalTime : result.TotalTime;
            values.penalty = result.TotalPenalty;
        } else if (displayMode == Kov3Enum::SHOW_MANCHE && bestOf == 0) {
            values = calcValuesFor(result, Kov3Enum::RANK_RUN, m_race->useAveragePenalty, true);
        } else if (displayMode == Kov3Enum::SHOW_TOTAL || displayMode == Kov3Enum::SHOW_MANCHE) {
            values = calcValuesFor(result, Kov3Enum::RANK_TOTAL, m_race->useAveragePenalty, true);
        } else {
            return 0;
        }
        if (!values.time)
            return 0;

        const uint current = m_race->currentRun;
        if (kind == 4) {
            const uint other = result.Run < 100 ? result.Run + 99 : result.Run - 99;
            if (result.Run != current && other != current && bestOf == 0)
                return 0;
        } else if (bestOf == 0 && result.Run != current && !(current == 0 && (kind == 3 || kind == 6))) {
            return 0;
        }
        const uint heat = result.Run;
        const uint run = kind == 4 && heat > 99 ? heat - 99 : heat;

        int position = 0;
        if (lc != 0) {
            const qint64 rankingFlag = qint64(calcFlagsOfEvent(quint64(event->getFlag())));
            const RankingPtr row = m_biz.getElement(idRankingSet, int(bib),
                                                    bestOf == 0 ? boost::optional<int>(int(run)) : boost::none,
                                                    int(lc), boost::none);
            if (!row) {
                storeRanking(bib, run, lc, 0, result.Group, heat, challenge, values.time, values.higher,
                             values.penalty, event, rankingFlag, true);
            } else {
                const qint64 netTime = *values.time;
                const qint64 rankingNetTime = rankingNetTimeOf(values.time, values.higher, run);
                const double penalty = values.penalty.value_or(0);
                const double rankingPenalty = values.penalty && writesRankingPenalty(run, heat)
                    ? double(std::llround(*values.penalty * CalcTicksPerSecond))
                    : 0;
                const boost::optional<qlonglong> group =
                    result.Group ? boost::optional<qlonglong>(*result.Group) : boost::none;
                const bool eventTime = writesEventTime() && event->getTicks();
                const bool changed = std::fabs(row->getPenalty() - penalty) > DBL_EPSILON
                    || std::fabs(row->getRankingPenalty() - rankingPenalty) > DBL_EPSILON
                    || row->getNetTime() != netTime || row->getRankingNetTime() != rankingNetTime
                    || row->getFlag() != event->getFlag() || row->getRankingFlag() != rankingFlag
                    || row->getRankingGroup() != group || (eventTime && row->getEventTime() != *event->getTicks())
                    || row->getChallenge() != (challenge ? boost::optional<qlonglong>(*challenge) : boost::none)
                    || row->getLap() != 0;
                if (changed) {
                    row->setNetTime(netTime);
                    row->setRankingNetTime(rankingNetTime);
                    row->setPenalty(penalty);
                    row->setRankingPenalty(rankingPenalty);
                    row->setRankingGroup(group);
                    row->setFlag(event->getFlag());
                    row->setRankingFlag(rankingFlag);
                    if (eventTime)
                        row->setEventTime(*event->getTicks());
                    m_biz.update(row);
                    notifyRankingChanged();
                }
            }
            position = rankOfBibInDatabase(int(bib), int(lc), result.Group, boost::none);
            // The boards' rotating ranking starts again with the new order; the
            // boards keep that state themselves.
        }
        setRankingChangedMark();
        return position;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return 0;
    }
}

bool RankingsListModelEx::rankPurge(uint bibNumber, uint run, uint logicalChannel, bool notify, bool pauseWhenQueued)
{
    if (bibNumber == 0 || run == 0)
        return false;
    try {
        if (isRankingReady.load()) {
            if (programKind() == 4 && run > 99)
                run -= 99;
            {
                QMutexLocker locker(&m_lock);
                m_biz.removeElement(idRankingSet, int(bibNumber), int(run), int(logicalChannel));
            }
            if (notify)
                notifyRankingChanged();
            setRankingChangedMark();
            return true;
        }
        isRankingReady = false;
        if (!isProgramWithoutRanking() && handleRankingThread)
            handleRankingThread->postRefresh(false);
        if (pauseWhenQueued)
            QThread::msleep(50);
        return false;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

int RankingsListModelEx::rankingPosition(uint bib, uint run, const boost::optional<uint> &logicalChannel,
                                         const boost::optional<int> &group, RankingPtr *row, RankingPtr *leader,
                                         RankingPtr *previous, RankingPtr *next)
{
    const auto resetOutputs = [&] {
        for (RankingPtr *out : {row, leader, previous, next}) {
            if (out)
                out->clear();
        }
    };
    try {
        resetOutputs();
        const boost::optional<int> channel =
            logicalChannel ? boost::optional<int>(int(*logicalChannel)) : boost::none;
        if (!leader && !previous && !next) {
            QMutexLocker locker(&m_lock);
            RankingPtr found = isRealTime && programKind() == 5
                ? findRankingRow(idRankingSet, int(bib))
                : m_biz.getElement(idRankingSet, int(bib), int(run), channel, group);
            if (row)
                *row = found;
            if (!found)
                return 0;
            const QVariant rank = found->property("Rank");
            if (rank.isValid())
                return rank.toInt();
            return rankOfBibInDatabase(int(bib), channel, group, boost::none);
        }
        GroupsListModelEx *gr = groups();
        RankingPtr own;
        int ownIndex = -1;
        RankingPtr candidateLeader, candidatePrevious;
        // One copy of the rows, taken under one lock: a refresh that holds
        // the lock while it reloads is waited for once, not once per row.
        RankingList shown;
        {
            QMutexLocker locker(&m_lock);
            if (isRankingReady.load())
                shown = m_rows;
        }
        for (int i = 0; i < int(shown.size()); ++i) {
            const RankingPtr &r = shown.at(i);
            if (channel && r->getLogicalChannel() != *channel)
                continue;
            if (group && (!gr || gr->isOfGroup(uint(r->getBibNumber()), uint(r->getRun()), group) != group))
                continue;
            if (ownIndex < 0) {
                if (uint(r->getBibNumber()) == bib && uint(r->getRun()) == run) {
                    own = r;
                    ownIndex = i;
                    if (!next)
                        break;
                    continue;
                }
                if (r->getRankingFlag() < 8) {
                    if (!candidateLeader)
                        candidateLeader = r;
                    candidatePrevious = r;
                }
            } else if (next) {
                if (r->getRankingFlag() <= 7)
                    *next = r;
                break;
            }
        }
        if (!own) {
            resetOutputs();
            return 0;
        }
        if (row)
            *row = own;
        if (leader)
            *leader = candidateLeader ? candidateLeader : (own->getRankingFlag() < 8 ? own : RankingPtr());
        if (previous)
            *previous = candidatePrevious;
        const QVariant rank = own->property("Rank");
        return rank.isValid() ? rank.toInt() : 0;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        resetOutputs();
        return 0;
    }
}

void RankingsListModelEx::getRankTimes(const RankingPtr &row, const RankingPtr &leader, qint64 *netTime,
                                       qint64 *penaltyTicks, int *penaltyPrecision, int *lapGap, bool gapToLeader)
{
    if (!row)
        return;
    if (lapGap) {
        if (leader && isMassStart())
            *lapGap = int(row->getLap()) + *lapGap - int(leader->getLap());
        else
            *lapGap = 0;
    }
    if (netTime) {
        if (gapToLeader && leader && leader != row && programKind() != 4)
            *netTime = row->getNetTime() - leader->getNetTime();
        else
            *netTime = row->getNetTime();
    }
    if (penaltyTicks)
        *penaltyTicks = row->getPenalty() == 0 ? 0 : std::llround(row->getPenalty() * CalcTicksPerSecond);
    if (penaltyPrecision)
        *penaltyPrecision = Utils::getPenaltyPrecision();
}

} // namespace Vq::Kov3::UI
