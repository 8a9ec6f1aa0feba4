#include "eventslistmodelex.h"

#include "eventflags.h"
#include "kov3enum.h"
#include "result.h"
#include "runningrace.h"
#include "utils.h"

#include <QMetaObject>

namespace Vq::Kov3::UI {

namespace Flags = Dal::EventFlags;

namespace {

constexpr int JumpingKind = 4;
constexpr quint64 JumpingFinishExcluded = 0x1408030; // SPEED, ANN, SKIP, SKIP_LAP, MEMO
constexpr quint64 JumpingOverMax1 = 0x20000000;
constexpr quint64 JumpingOverMax2 = 0x40000000;
constexpr quint64 JumpingOverLimit = 0x80000000;
constexpr qint64 JumpingTicksPerSecond = 50000;
constexpr int JumpingSecondPhase = 99;

// The program's status values that change the computation.
constexpr int JumpingIdle = 0;
constexpr int JumpingRunningStopped = 14;
constexpr int JumpingCountdownStopped = 15;
constexpr int JumpingHorseArrived = 13;

// When table C penalties become time.
constexpr int JumpingTableCAtEnd = 0;
constexpr int JumpingTableCImmediately = 1;
constexpr int JumpingTableCAsCorrection = 2;

int jumpingInt(QObject *program, const char *method, int run)
{
    int value = 0;
    if (program)
        QMetaObject::invokeMethod(program, method, Qt::DirectConnection, Q_RETURN_ARG(int, value), Q_ARG(int, run));
    return value;
}

double jumpingTimePenalty(QObject *program, qint64 ticks, int run)
{
    double value = 0.0;
    if (program)
        QMetaObject::invokeMethod(program, "getTimePenalty", Qt::DirectConnection, Q_RETURN_ARG(double, value),
                                  Q_ARG(qint64, ticks), Q_ARG(int, run));
    return value;
}

// The fault points stored on a start, 0 when it has none.
double jumpingEventPenalty(const EventsListModelEx::EventPtr &event)
{
    return event && event->getPenalty() ? *event->getPenalty() : 0.0;
}

} // namespace

void EventsListModelEx::showJumpingGetResult(const EventPtr &end, Result &result, bool markOverTime,
                                             int addPreviousRuns, int status, boost::optional<qint64> &total,
                                             boost::optional<double> &penalty)
{
    double p = 0.0;
    const EventPtr found = showJumpingGetResult(0, 0, 0, end, result, markOverTime, &total, &p, addPreviousRuns,
                                                false, status, false, nullptr, nullptr);
    penalty = found ? boost::optional<double>(p) : boost::none;
    if (!found)
        total = boost::none;
}

void EventsListModelEx::showJumpingGetRunResult(int bibNumber, int run, Result &result)
{
    const int baseRun = run > JumpingSecondPhase ? run - JumpingSecondPhase : run;
    EventSearch search;
    initEventSearch(search, 1);
    startEventSearch(search, 1);
    search.BibNumber = uint(bibNumber);
    search.Run = uint(baseRun);
    search.LogicalChannel = uint(Flags::QSTOP);
    search.nandBits = JumpingFinishExcluded;
    const EventPtr finish = findEvent(search, false);
    if (!finish)
        return;
    const EventPtr start = calcRunResult(QVariant(), 0, 0, 0, finish, int(Kov3Enum::RANK_TOTAL), result, nullptr, 0, 0,
                                         true, true, false);
    if (!start)
        return;
    if (result.RunTime && result.TimeCorrection)
        *result.RunTime += *result.TimeCorrection;
    QObject *program = programObject(JumpingKind);
    const double fault = jumpingEventPenalty(start);
    const double timePenalty = result.RunTime ? jumpingTimePenalty(program, *result.RunTime, baseRun) : 0.0;
    result.Phase1Time = result.RunTime;
    result.Phase1Penalty = fault + timePenalty;
    result.Phase1FaultPenalty = fault;
    result.Phase1TimePenalty = timePenalty;
    result.Phase1TimeCorrection = result.TimeCorrection;
}

EventsListModelEx::EventPtr EventsListModelEx::showJumpingGetResult(
    int bibNumber, int run, int logicalChannel, const EventPtr &event, Result &result, bool markOverTime,
    boost::optional<qint64> *totalOut, double *penaltyOut, int addPreviousRuns, bool withoutStartCorrection,
    int status, bool liveStatus, qint64 *timeCorrectionOut, EventPtr *startOut)
{
    result.reset();
    if (startOut)
        startOut->clear();
    if (penaltyOut)
        *penaltyOut = 0.0;
    if (event) {
        bibNumber = int(event->getBibNumber());
        run = int(event->getRun());
        logicalChannel = int(event->getLogicalChannel());
    }
    EventSearch search;
    initEventSearch(search, 1);
    startEventSearch(search, 1);
    search.BibNumber = uint(bibNumber);
    search.Run = uint(run);
    search.LogicalChannel = uint(logicalChannel);
    search.nandBits = JumpingFinishExcluded;
    EventPtr E = findEvent(search, false);
    if (!E)
        return {};
    EventPtr start = findStart(QVariant(), int(E->getBibNumber()), int(E->getRun()), {}, true, true);
    if (!start)
        return {};

    QObject *program = programObject(JumpingKind);
    const int eRun = int(E->getRun());
    const bool secondPhase = eRun > JumpingSecondPhase;
    double F = 0.0;
    if (secondPhase && program && program->property("isTakePointForPhase2").toBool()) {
        showJumpingGetRunResult(int(E->getBibNumber()), eRun, result);
        F = result.Phase1Penalty.value_or(0.0);
    }
    if (timeCorrectionOut)
        *timeCorrectionOut = start->getTimeCorrection().value_or(0);

    calcRunResult(QVariant(), 0, 0, 0, E, secondPhase ? int(Kov3Enum::RANK_TOTAL) : int(Kov3Enum::RANK_RUN), result,
                  nullptr, 0, 0, true, false, false);

    if (!result.TotalTime)
        result.TotalTime = result.RunTime;
    if (result.TotalTime && start->getTimeCorrection() && !withoutStartCorrection)
        *result.TotalTime += *start->getTimeCorrection();

    const int tableC = jumpingInt(program, "getAddPenaltyTableC", eRun);
    const bool startPhaseMark = hasRunPhaseFlag(start);
    const bool totalLater = tableC == JumpingTableCAsCorrection && startPhaseMark;
    if (totalOut && !totalLater)
        *totalOut = result.TotalTime;

    double H = 0.0;
    double I = 0.0;
    double J = 0.0;
    if (status == JumpingCountdownStopped) {
        H = jumpingEventPenalty(start);
        I = H + F;
    } else {
        if (totalLater && result.TotalTime)
            *result.TotalTime += Utils::secondsToTicks(jumpingEventPenalty(start));
        J = result.TotalTime ? jumpingTimePenalty(program, *result.TotalTime, eRun) : 0.0;
        H = jumpingEventPenalty(start);

        if (markOverTime && (E->getFlag() & Flags::OWNER_FLAG)) {
            const auto mark = [this](EventPtr target, quint64 bit, bool on) {
                EventModification change;
                // The model ORs before it masks: a set must not carry the clearing mask.
                if (on)
                    change.orMask = bit;
                else
                    change.andMask = ~bit;
                modifyEvent(target, change);
            };
            if (result.TotalTime) {
                const qint64 total = *result.TotalTime;
                const int maxT = jumpingInt(program, secondPhase ? "getMaxTime2" : "getMaxTime", eRun);
                const int limit = jumpingInt(program, secondPhase ? "getTimeLimit2" : "getTimeLimit", eRun);
                mark(start, secondPhase ? JumpingOverMax2 : JumpingOverMax1,
                     maxT != 0 && total > qint64(maxT) * JumpingTicksPerSecond);
                const bool over = limit != 0 && total > qint64(limit) * JumpingTicksPerSecond;
                mark(start, JumpingOverLimit, over);
                mark(E, JumpingOverLimit, over);
            } else {
                mark(start, JumpingOverMax1 | JumpingOverMax2 | JumpingOverLimit, false);
                mark(E, JumpingOverLimit, false);
            }
        }

        I = J + F + H;
        const bool atEndDue = status == JumpingIdle || !liveStatus;
        if (hasRunPhaseFlag(E) && result.TotalTime
            && (tableC == JumpingTableCImmediately || (tableC == JumpingTableCAtEnd && atEndDue)))
            *result.TotalTime += Utils::secondsToTicks(I);

        const bool always = addPreviousRuns == 1 || addPreviousRuns == 3 || addPreviousRuns == 5;
        const bool atEnd = (addPreviousRuns == 2 || addPreviousRuns == 4 || addPreviousRuns == 6)
            && status != JumpingRunningStopped && atEndDue;
        if (always || atEnd) {
            boost::optional<qint64> base;
            double basePenalty = 0.0;
            calcBaseTime(QVariant(), 0, 0, E, m_race ? boost::optional<uint>(m_race->bestTimeOfRuns) : boost::none,
                         base, &basePenalty, nullptr, false);
            if (base) {
                const bool onlyTime = addPreviousRuns == 5 || addPreviousRuns == 6;
                const bool onlyPenalty = addPreviousRuns == 3 || addPreviousRuns == 4;
                if (result.TotalTime && !onlyPenalty)
                    *result.TotalTime += *base;
                if (!onlyTime)
                    I += basePenalty;
            }
        }
    }

    if (penaltyOut)
        *penaltyOut = I;
    result.TotalPenalty = I;
    result.FaultPenalty = H;
    result.FaultPenaltyTotal = result.Phase1FaultPenalty.value_or(0.0) + H;
    result.TimePenalty = J;
    result.TimePenaltyTotal = result.Phase1TimePenalty.value_or(0.0) + J;
    if (totalLater && totalOut)
        *totalOut = result.TotalTime;
    if (startOut)
        *startOut = start;
    Q_UNUSED(JumpingHorseArrived)
    return E;
}

bool EventsListModelEx::isOverTimeLimit(int bibNumber, int run, const EventPtr &reference, EventPtr *startOut)
{
    if (programKind() != JumpingKind) {
        if (startOut)
            startOut->clear();
        return false;
    }
    const EventPtr start = findStart(QVariant(), bibNumber, run, reference, true, true);
    if (startOut)
        *startOut = start;
    return start && (quint64(start->getFlag()) & JumpingOverLimit);
}

} // namespace Vq::Kov3::UI
