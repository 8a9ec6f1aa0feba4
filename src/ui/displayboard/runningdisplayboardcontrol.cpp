// Board control (clear, re-enable, queue removals, queries) and the displays
// of one competitor on one track (locks, a shown event, re-sent commands).

#include "runningdisplayboard.h"

#include "application.h"
#include "cyclichandler.h"
#include "event.h"
#include "eventslistmodelex.h"
#include "groupslistmodelex.h"
#include "kov3enum.h"
#include "nexttoslistmodelex.h"
#include "rankingslistmodelex.h"
#include "result.h"
#include "runningrace.h"
#include "serial.h"
#include "systemhw.h"

namespace Vq::Kov3::UI {

namespace {

namespace CtOp = DisplayboardOperation;

constexpr int CtNoLap = 0xFFFB;
constexpr int CtStop = 0xFFFF;
constexpr quint64 CtShownMask = 0x1488130;
constexpr quint64 CtRefreshMask = 0x1488030;
constexpr quint32 CtNoCompetitor = 64999;
constexpr int CtNoDisplayMode = 8;

QVariant ctProperty(const QObject *object, const char *name)
{
    return object ? object->property(name) : QVariant();
}

QObject *ctWorkerOf(const QObject *program)
{
    return program ? ctProperty(program, "worker").value<QObject *>() : nullptr;
}

std::optional<quint32> ctOptional(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const uint number = value.toUInt(&ok);
    return ok ? std::optional<quint32>(number) : std::nullopt;
}

bool ctMatches(const DisplayboardCommand &c, const std::optional<quint32> &bib, const std::optional<quint32> &run,
               const std::optional<quint32> &logicalChannel)
{
    if (bib && (!c.bib || *c.bib != *bib))
        return false;
    if (run && quint32(c.run) != *run)
        return false;
    return !(logicalChannel && quint32(c.logicalChannel) != *logicalChannel);
}

bool ctPauseCounting(const TimerSoftware *timer)
{
    const quint32 count = timer->count();
    return count != 0 && count != TimerSoftware::Stopped;
}

} // namespace

// ---- helpers ----

int RunningDisplayboard::raceDisplayMode() const
{
    return m_race ? m_race->displayMode : 0;
}

int RunningDisplayboard::raceCurrentRun() const
{
    return m_race ? int(m_race->getCurrentRun()) : 0;
}

bool RunningDisplayboard::isRunningTimeEventActive() const
{
    CyclicHandler *handler = cyclicHandler.data();
    return handler && handler->cyclicEvent(CyclicHandler::RunningTimeEvent);
}

void RunningDisplayboard::setDisplayboardHold(bool hold)
{
    if (application && application->systemHw())
        application->systemHw()->setDisplayboardHold(hold);
}

void RunningDisplayboard::queueCommand(int track, int operation, OptionalValue bib, int run, int logicalChannel,
                                       int displayMode, Pauses pauses, OptionalValue value1, OptionalValue value2,
                                       OptionalValue value3, OptionalValue value4)
{
    OptionalValue stop, lap;
    switch (pauses) {
    case Pauses::None:
        break;
    case Pauses::Full:
        stop = stopPause;
        lap = lapPause;
        break;
    case Pauses::Zero:
        stop = 0u;
        lap = 0u;
        break;
    case Pauses::Half:
        stop = stopPause / 2;
        lap = lapPause / 2;
        break;
    case Pauses::Third:
        stop = stopPause / 3;
        lap = lapPause / 3;
        break;
    }
    pushCommand(track, operation, bib, run, logicalChannel, displayMode, stop, lap, value1, value2, value3, value4,
                std::nullopt, 1);
}

// ---- clear and re-enable ----

void RunningDisplayboard::clear(bool setCleared, bool isClearNoName)
{
    const uint kind = programKind();
    DisplayboardCommand command;
    command.operation = kind == 3 || kind == 6 ? CtOp::ClearDual : isClearNoName ? CtOp::ClearNamesKept : CtOp::Clear;
    std::lock_guard<std::recursive_mutex> track0(trackMutex(0));
    std::lock_guard<std::recursive_mutex> track1(trackMutex(1));
    if (isClosing)
        return;
    if (setCleared) {
        if (isCleared)
            return;
        isCleared = true;
        Q_EMIT isClearedChanged();
        setDisplayboardHold(true);
    }
    ++m_clearCount;
    if (CyclicHandler *handler = cyclicHandler.data())
        handler->stopCyclicEvent(SerialFeedCyclicId);
    for (int track = 0; track < TrackCount; ++track) {
        setLockedBib(track, std::nullopt);
        stopCyclicDisplay(track);
        pauseTimer(track)->stop();
        clearCommandQueue(track);
        command.track = track;
        callTick(command, "Vq::Kov3::UI::RunningDisplayboard::clear");
        callRows(command, "Vq::Kov3::UI::RunningDisplayboard::clear");
        setLastCommand(track, command);
    }
}

void RunningDisplayboard::reenable(bool refresh, bool resendLastCommand)
{
    if (isClosing || (!refresh && !isCleared) || (refresh && isCleared))
        return;
    isCleared = false;
    Q_EMIT isClearedChanged();
    setDisplayboardHold(false);
    rotatingPosition = 0;
    rotatingNextStart = 0;
    rotatingRestart = true;
    if (!resendLastCommand || (m_race && m_race->isForerunnerEnabled))
        return;

    DisplayboardCommand reset;
    reset.operation = CtOp::RotationReset;
    reset.track = 0;
    reset.displayType = 255;
    reset.logicalChannel = CtNoLap;
    reset.flag = 1;
    callRows(reset, "Vq::Kov3::UI::RunningDisplayboard::reenable");
    redrawProgram();
}

void RunningDisplayboard::redrawProgram()
{
    const uint kind = programKind();
    const int run = raceCurrentRun();
    const int mode = raceDisplayMode();
    EventsListModelEx *events = eventsModel.data();

    if (kind == 5) {
        QObject *swimming = programObjectOf(5);
        QVariantMap status;
        if (!swimming
            || !QMetaObject::invokeMethod(swimming, "getHeatStatus", Qt::DirectConnection,
                                          Q_RETURN_ARG(QVariantMap, status)))
            return;
        const int flags = status.value(QStringLiteral("flags")).toInt();
        const QVariantList bibs = status.value(QStringLiteral("bibs")).toList();
        const auto laneBib = [&bibs](int lane) { return lane < bibs.size() ? bibs.at(lane).toUInt() : 0u; };
        const quint32 heat = laneBib(0);
        constexpr int Ready = 1, Started = 2, FinishOne = 4, FinishAll = 8;
        if (flags & FinishAll) {
            queueCommand(0, CtOp::Result, heat, run, CtStop, mode, Pauses::Full);
            queueCommand(1, CtOp::Result, heat, run, CtStop, mode, Pauses::Full);
            queueCommand(1, CtOp::ThirdResultPage, heat, run, CtStop, mode, Pauses::None);
        } else if (flags & Started) {
            if (!(flags & FinishOne))
                queueCommand(1, CtOp::Clear, 0u, run, CtNoLap, mode, Pauses::None);
            std::optional<quint32> running;
            for (int lane = 1; lane <= 10 && !running && events; ++lane) {
                const quint32 bib = laneBib(lane);
                if (bib != 0 && events->isRunning(int(bib), run))
                    running = bib;
            }
            const bool arrived = ctProperty(swimming, "firstArrival").toLongLong() != 0;
            if (running && (!arrived || !stopAfterFirstArrival))
                queueCommand(0, CtOp::StartRunningTime, running, run, CtNoLap, 4, Pauses::None);
            if (flags & FinishOne) {
                queueCommand(0, CtOp::Result, heat, run, CtStop, mode, Pauses::None);
                queueCommand(1, CtOp::Result, heat, run, CtStop, mode, Pauses::None);
                queueCommand(1, CtOp::ThirdResultPage, heat, run, CtStop, mode, Pauses::None);
            }
            if (running)
                queueCommand(1, CtOp::StartRunningTime, running, run, CtNoLap, 4, Pauses::None);
        } else if (flags & Ready) {
            if (serial) {
                for (int protocol : {1, 2, 3, 6, 7, 5, 4}) {
                    if (!serial->hasOutputProtocol(protocol))
                        continue;
                    Result record;
                    record.Run = quint32(run);
                    record.RunTime = 0;
                    record.LapTime = 0;
                    record.TotalTime = 0;
                    serial->serial_outTime(record, QStringLiteral("a"), QStringLiteral("0"), 0, 1, false);
                    break;
                }
            }
            queueCommand(0, CtOp::ClearNamesKept, 0u, run, CtNoLap, mode, Pauses::None);
            queueCommand(1, CtOp::ClearNamesKept, 0u, run, CtNoLap, mode, Pauses::None);
            queueCommand(0, CtOp::BeforeStart, 0u, run, CtNoLap, mode, Pauses::None);
            queueCommand(1, CtOp::BeforeStart, 0u, run, CtNoLap, mode, Pauses::None);
        }
        return;
    }
    if (kind == 7 || kind == 11) {
        queueCommand(0, CtOp::StartRunningTime, 1u, 1, CtNoLap, 0, Pauses::None);
        return;
    }
    if (kind == 8 || kind == 9 || kind == 255)
        return;

    for (int pass = 0; pass < TrackCount; ++pass) {
        if (kind == 2) {
            QObject *worker = ctWorkerOf(programObjectOf(2));
            if (!worker)
                continue;
            const quint32 bib = ctProperty(worker, "currentBib").toUInt();
            const int state = ctProperty(worker, "state").toInt();
            const int configuration = ctProperty(programObjectOf(2), "configuration").toInt();
            const auto passage = [&]() -> std::optional<int> {
                const auto found = events ? events->searchLastPassage(int(bib), run, 0, 0) : nullptr;
                return found ? std::optional<int>(int(found->getLogicalChannel())) : std::nullopt;
            };
            const auto pausedResult = [&](int track) {
                if (const auto channel = passage())
                    queueCommand(track, CtOp::Result, bib, run, *channel, mode, Pauses::None);
            };
            constexpr int Reset = 0, Running = 1, Stopped = 2, Pause = 3;
            if (pass == 0) {
                const bool countdown = configuration == 1 || configuration == 2 || configuration == 6;
                if (state == Reset)
                    queueCommand(0, CtOp::BeforeStart, bib, run, CtNoLap, mode, Pauses::None);
                else if (state == Running)
                    queueCommand(0, CtOp::StartRunningTime, bib, run, CtNoLap, mode, Pauses::None);
                else if ((state == Stopped && countdown) || state == Pause)
                    pausedResult(0);
                else if (state == Stopped && stopAfterFirstArrival)
                    queueCommand(0, CtOp::Result, bib, run, CtStop, mode, Pauses::None);
                else if (state == Stopped)
                    queueCommand(0, CtOp::StartRunningTime, bib, run, CtNoLap, mode, Pauses::None);
            } else {
                if (state == Reset || state == Running)
                    queueCommand(1, CtOp::BeforeStart, bib, run, CtNoLap, mode, Pauses::None);
                else if (state == Stopped)
                    queueCommand(1, CtOp::StartRunningTime, bib, run, CtNoLap, mode, Pauses::None);
                else if (state == Pause)
                    pausedResult(1);
            }
            executeCommands(pass);
        } else if (kind == 0 || kind == 1) {
            QObject *stopWorker = ctProperty(programObjectOf(0), "stopWorker").value<QObject *>();
            const quint32 bib = ctProperty(stopWorker, "currentBib").toUInt();
            if (!stopWorker || bib == 0)
                continue;
            const int bibRun = ctProperty(stopWorker, "currentRun").toInt();
            if (isRunningTimeEventActive()) {
                queueCommand(pass, CtOp::StartRunningTime, bib, bibRun, CtNoLap, mode, Pauses::None);
            } else if (events && events->findLastEvent(QVariant(), int(bib), bibRun, CtStop, {}, 0, CtShownMask)) {
                queueCommand(pass, CtOp::Result, bib, bibRun, CtStop, mode, Pauses::Full);
            } else {
                queueCommand(pass, CtOp::BeforeStart, bib, bibRun, CtNoLap, mode, Pauses::None);
            }
            executeCommands(pass);
        } else if (kind == 3 || kind == 6) {
            QObject *dual = dualProgram();
            if (!dual)
                continue;
            const OptionalValue a = ctOptional(ctProperty(dual, "lane1Bib"));
            const OptionalValue b = ctOptional(ctProperty(dual, "lane2Bib"));
            const int runA = ctProperty(dual, "lane1Run").toInt();
            const int runB = ctProperty(dual, "lane2Run").toInt();
            const quint32 stateA = ctProperty(dual, "lane1State").toUInt();
            const quint32 stateB = ctProperty(dual, "lane2State").toUInt();
            const auto onTrack = [&](int track, int operation, OptionalValue bib, int channel) {
                queueCommand(track, operation, bib, track == 0 ? runA : runB, channel, mode, Pauses::None, stateA,
                             stateB, a, b);
            };
            const auto waiting = [&](const OptionalValue &bib) {
                CyclicHandler *handler = cyclicHandler.data();
                return bib && *bib != CtNoCompetitor && !(handler && handler->cyclicEvent(TrackCyclicIdBase));
            };
            if (pass == 0) {
                if (stateA == 0) {
                    if (waiting(a))
                        onTrack(0, CtOp::BeforeStart, a, CtNoLap);
                } else if (stateA == 1 && stateB == 1) {
                    Result resultA, resultB;
                    if (events && a)
                        events->calcRunResult(QVariant(), *a, uint(runA), CtStop, {}, 0, resultA, nullptr,
                                              m_race ? m_race->bestTimeOfRuns : 0);
                    if (events && b)
                        events->calcRunResult(QVariant(), *b, uint(runB), CtStop, {}, 0, resultB, nullptr,
                                              m_race ? m_race->bestTimeOfRuns : 0);
                    const bool aFirst = !resultA.RunTime || (resultB.RunTime && *resultB.RunTime >= *resultA.RunTime);
                    if (aFirst) {
                        onTrack(0, CtOp::StartRunningTime, a, CtNoLap);
                        onTrack(1, CtOp::StartRunningTime, b, CtNoLap);
                    } else {
                        onTrack(1, CtOp::StartRunningTime, b, CtNoLap);
                        onTrack(0, CtOp::StartRunningTime, a, CtNoLap);
                    }
                } else if (stateA == 1) {
                    onTrack(0, CtOp::StartRunningTime, a, CtNoLap);
                } else if (stateA == 2) {
                    if (stateB == 1)
                        onTrack(1, CtOp::StartRunningTime, b, CtNoLap);
                    onTrack(0, CtOp::Result, a, CtStop);
                }
            } else {
                if (stateB == 0) {
                    if (waiting(b))
                        onTrack(1, CtOp::BeforeStart, b, CtNoLap);
                } else if (stateB == 1) {
                    if (stateA != 1)
                        onTrack(1, CtOp::StartRunningTime, b, CtNoLap);
                } else if (stateB == 2) {
                    onTrack(1, CtOp::Result, b, CtStop);
                }
            }
            executeCommands(pass);
        } else if (kind == 4) {
            QObject *program = programObjectOf(4);
            QObject *worker = ctWorkerOf(program);
            if (!worker)
                continue;
            const quint32 bib = ctProperty(worker, "currentBib").toUInt();
            const int state = ctProperty(worker, "state").toInt();
            if (state == 2 || state == 3) {
                queueCommand(0, CtOp::BeforeStart, bib, run, CtNoLap, mode, Pauses::None);
            } else if (state == 7) {
                queueCommand(0, CtOp::Result, bib, run - 99, CtStop, mode, Pauses::Full);
            } else if ((state == 8 || state == 9) && ctProperty(program, "isShowCountdownOnDisplayboard").toBool()) {
                queueCommand(0, CtOp::StartRunningTime, bib, run, CtNoLap, mode, Pauses::None);
                setRunningTimeShownA(true);
            } else if (state >= 10 && state <= 12) {
                queueCommand(0, CtOp::StartRunningTime, bib, run, CtNoLap, mode, Pauses::None);
                setRunningTimeShownA(true);
            } else if (state >= 13 && state <= 15) {
                queueCommand(0, CtOp::Result, bib, run, CtStop, mode, Pauses::Zero);
            }
            executeCommands(pass);
        } else if (kind == 10) {
            if (QObject *worker = ctWorkerOf(programObjectOf(10)))
                QMetaObject::invokeMethod(worker, "refreshDisplayboard", Qt::DirectConnection);
        }
    }
}

// ---- queue removals ----

void RunningDisplayboard::removeCommands(OptionalValue bib, OptionalValue run, OptionalValue logicalChannel,
                                         bool stopPauseTimer)
{
    for (int track = 0; track < TrackCount; ++track) {
        std::lock_guard<std::recursive_mutex> locker(trackMutex(track));
        CommandQueue &queue = commandQueues[size_t(track)];
        CommandPtr c;
        for (std::size_t i = 0; queue.at(i, c);) {
            if (ctMatches(*c, bib, run, logicalChannel))
                queue.eraseAt(i);
            else
                ++i;
        }
        if (stopPauseTimer && ctMatches(lastCommand(track), bib, run, logicalChannel))
            pauseTimer(track)->stop();
    }
}

void RunningDisplayboard::removeResultCommands(int bib, int run, int logicalChannel)
{
    if (bib == 0)
        return;
    // Both tracks are examined; a track's hold ends only when it holds this
    // competitor's result, so nobody else's result is cut short.
    const OptionalValue b = quint32(bib), r = quint32(run), ch = quint32(logicalChannel);
    for (int track = 0; track < TrackCount; ++track) {
        std::lock_guard<std::recursive_mutex> locker(trackMutex(track));
        CommandQueue &queue = commandQueues[size_t(track)];
        CommandPtr c;
        for (std::size_t i = 0; queue.at(i, c);) {
            if (CtOp::isResult(c->operation) && ctMatches(*c, b, r, ch))
                queue.eraseAt(i);
            else
                ++i;
        }
        if (ctMatches(lastCommand(track), b, r, ch))
            pauseTimer(track)->stop();
    }
}

void RunningDisplayboard::removeStartCommands()
{
    std::lock_guard<std::recursive_mutex> locker(trackMutex(0));
    CommandQueue &queue = commandQueues[0];
    CommandPtr c;
    for (std::size_t i = 0; queue.at(i, c);) {
        if (c->operation == CtOp::BeforeStart)
            queue.eraseAt(i);
        else
            ++i;
    }
}

void RunningDisplayboard::clearCommandQueue(int track)
{
    if (track != 0 && track != 1)
        return;
    std::lock_guard<std::recursive_mutex> locker(trackMutex(track));
    commandQueues[size_t(track)].clear();
}

// ---- queries ----

bool RunningDisplayboard::isCommandQueueEmpty(int track)
{
    if (track != 0 && track != 1)
        return true;
    std::lock_guard<std::recursive_mutex> locker(trackMutex(track));
    return commandQueues[size_t(track)].isEmpty();
}

bool RunningDisplayboard::isShowingRunningTime(int bib, int run) const
{
    const DisplayboardCommand last = lastCommand(0);
    return last.operation == CtOp::StartRunningTime && last.bib && *last.bib == quint32(bib) && last.run == run;
}

bool RunningDisplayboard::hasRowFunction(int row) const
{
    std::lock_guard<std::mutex> locker(m_rowFunctionsMutex);
    return bool(rowFunctions.value(row));
}

bool RunningDisplayboard::isDisplayboardLocked() const
{
    // Read without the track lock: QML asks from the GUI thread, which a
    // dispatching track may be waiting for.
    return m_lockedFlags[0].load();
}

bool RunningDisplayboard::canScroll() const
{
    if (isCleared || rotatingPosition == 0)
        return false;
    if (programKind() == 5 && m_race && m_race->isNewRace != Kov3Enum::NEW_RACE) {
        QObject *swimming = m_race->programObject(5);
        QVariantMap status;
        if (!swimming || !ctProperty(swimming, "hasRunData").toBool()
            || !QMetaObject::invokeMethod(swimming, "getHeatStatus", Qt::DirectConnection,
                                          Q_RETURN_ARG(QVariantMap, status))
            || !(status.value(QStringLiteral("flags")).toInt() & 4))
            return false;
    }
    const RankingsListModelEx *ranking = rankingModel.data();
    if (!ranking || ranking->isEmpty())
        return false;
    return !pauseTimer(1)->isActive();
}

// ---- locks ----

void RunningDisplayboard::setLockedBib(int track, OptionalValue bib)
{
    const size_t t = track == 1 ? 1 : 0;
    std::lock_guard<std::recursive_mutex> locker(*trackLocks[t]);
    lockedCompetitors[t].bib = bib;
    m_lockedFlags[t] = bib.has_value();
}

DisplayboardCommand RunningDisplayboard::lockRequest(int track) const
{
    const int t = track == 1 ? 1 : 0;
    std::lock_guard<std::recursive_mutex> locker(*trackLocks[size_t(t)]);
    return lockRequests[size_t(t)];
}

void RunningDisplayboard::setLockRequest(int track, OptionalValue bib, int run, int logicalChannel)
{
    const int t = track == 1 ? 1 : 0;
    std::lock_guard<std::recursive_mutex> locker(trackMutex(t));
    lockRequests[size_t(t)].bib = bib;
    lockRequests[size_t(t)].run = run;
    lockRequests[size_t(t)].logicalChannel = logicalChannel;
}

DisplayboardCommand RunningDisplayboard::lockedCompetitor(int track) const
{
    const int t = track == 1 ? 1 : 0;
    std::lock_guard<std::recursive_mutex> locker(*trackLocks[size_t(t)]);
    return lockedCompetitors[size_t(t)];
}

void RunningDisplayboard::redrawTrack(int track, OptionalValue bib, int run, int logicalChannel, OptionalValue value1,
                                      OptionalValue value2, OptionalValue value3, OptionalValue value4,
                                      bool searchEvents)
{
    const uint kind = programKind();
    const int mode = raceDisplayMode();
    EventsListModelEx *events = eventsModel.data();
    const DisplayboardCommand last = lastCommand(track);
    setLockedBib(track, std::nullopt);
    if (last.bib == bib && last.run == run && kind != 2)
        return;
    stopCyclicDisplay(track);
    if (CyclicHandler *handler = cyclicHandler.data())
        handler->stopCyclicEvent(SerialFeedCyclicId);
    pauseTimer(track)->stop();
    clearCommandQueue(track);
    const auto queue = [&](int operation, int channel, Pauses pauses) {
        queueCommand(track, operation, bib, run, channel, mode, pauses, value1, value2, value3, value4);
    };
    if (searchEvents) {
        const auto find = [&](int channel) -> QSharedPointer<Entities::Event> {
            if (!events)
                return {};
            EventSearch search;
            events->initEventSearch(search, 1);
            search.BibNumber = *bib;
            search.Run = uint(run);
            search.LogicalChannel = uint(channel);
            search.nandBits = kind == 4 ? 0x320 : 0x1408020;
            return events->findEvent(search, false);
        };
        if (find(logicalChannel))
            queue(logicalChannel != 0 ? CtOp::Result : CtOp::StartRunningTime, logicalChannel != 0 ? logicalChannel : CtNoLap,
                  Pauses::None);
        else if (logicalChannel != 0 && find(0))
            queue(CtOp::StartRunningTime, CtNoLap, Pauses::None);
        else
            queue(CtOp::BeforeStart, CtNoLap, Pauses::None);
    } else if (isRunningTimeEventActive() && kind != 2) {
        queue(CtOp::StartRunningTime, CtNoLap, Pauses::None);
    } else {
        int channel = logicalChannel;
        if (kind == 2) {
            channel = last.logicalChannel;
            std::lock_guard<std::recursive_mutex> locker(trackMutex(track));
            lockedCompetitors[size_t(track)].logicalChannel = channel;
        }
        if (events && events->findLastEvent(QVariant(), int(*bib), run, channel, {}, 0, CtShownMask))
            queue(CtOp::Result, channel, Pauses::Full);
        else
            queue(CtOp::BeforeStart, CtNoLap, Pauses::None);
    }
    executeCommands(track);
}

void RunningDisplayboard::lockDisplayboard(int track, OptionalValue bib, int run, int logicalChannel,
                                           OptionalValue value1, OptionalValue value2, OptionalValue value3,
                                           OptionalValue value4)
{
    if (track != 0 && track != 1)
        return;
    if (bib && *bib != 0)
        redrawTrack(track, bib, run, logicalChannel, value1, value2, value3, value4, false);
    {
        std::lock_guard<std::recursive_mutex> locker(trackMutex(track));
        setLockedBib(track, bib);
        lockedCompetitors[size_t(track)].run = run;
    }
    if (!isCleared) {
        setDisplayboardHold(true);
        Q_EMIT isDisplayboardLockedChanged();
    }
}

void RunningDisplayboard::refreshLockedCompetitor(int track, OptionalValue bib, int run, int logicalChannel,
                                                  OptionalValue value1, OptionalValue value2, OptionalValue value3,
                                                  OptionalValue value4)
{
    if (track != 0 && track != 1)
        return;
    if (bib && *bib != 0)
        redrawTrack(track, bib, run, logicalChannel, value1, value2, value3, value4, true);
    {
        std::lock_guard<std::recursive_mutex> locker(trackMutex(track));
        setLockedBib(track, bib);
        lockedCompetitors[size_t(track)].run = run;
    }
    if (!isCleared)
        Q_EMIT isDisplayboardLockedChanged();
}

void RunningDisplayboard::refreshLockedCompetitor()
{
    ++m_lockedCompetitorRefreshes;
    for (int track = 0; track < int(TrackCount); ++track) {
        DisplayboardCommand locked;
        {
            std::lock_guard<std::recursive_mutex> locker(trackMutex(track));
            locked = lockedCompetitors[size_t(track)];
        }
        if (locked.bib && *locked.bib != 0)
            refreshLockedCompetitor(track, locked.bib, locked.run, locked.logicalChannel, locked.value1,
                                    locked.value2, locked.value3, locked.value4);
    }
}

void RunningDisplayboard::unlockDisplayboard(int track, OptionalValue bib, int run, int logicalChannel,
                                             OptionalValue value1, OptionalValue value2, OptionalValue value3,
                                             OptionalValue value4)
{
    if (track != 0 && track != 1)
        return;
    {
        std::lock_guard<std::recursive_mutex> locker(trackMutex(track));
        setLockedBib(track, std::nullopt);
        lockRequests[size_t(track)].bib.reset();
    }
    if (bib && *bib != 0) {
        const int mode = raceDisplayMode();
        // The running time stops on track 0 whichever track was locked.
        queueCommand(0, CtOp::StopRunningTime, 0u, 0, CtNoLap, CtNoDisplayMode, Pauses::None);
        EventsListModelEx *events = eventsModel.data();
        if (isRunningTimeEventActive()) {
            setRunningTimeShownA(true);
            queueCommand(track, CtOp::StartRunningTime, bib, run, CtNoLap, mode, Pauses::None, value1, value2, value3,
                         value4);
        } else if (events && events->findLastEvent(QVariant(), int(*bib), run, logicalChannel, {}, 0, CtShownMask)) {
            queueCommand(track, CtOp::Result, bib, run, logicalChannel, mode, Pauses::Full, value1, value2, value3,
                         value4);
        } else {
            queueCommand(track, CtOp::BeforeStart, bib, run, CtNoLap, mode, Pauses::None, value1, value2, value3,
                         value4);
        }
        executeCommands(track);
    }
    if (!isCleared) {
        setDisplayboardHold(false);
        Q_EMIT isDisplayboardLockedChanged();
    }
}

// ---- one event, rankings, groups, re-sends ----

void RunningDisplayboard::displayEvent(const QSharedPointer<Entities::Event> &event)
{
    if (!event)
        return;
    const quint32 bib = quint32(event->getBibNumber());
    const int run = int(event->getRun());
    const int channel = int(event->getLogicalChannel());
    {
        const DisplayboardCommand locked = lockedCompetitor(0);
        if (locked.bib && *locked.bib != bib)
            return;
    }
    stopCyclicDisplay(0);
    clearCommandQueue(0);
    const uint kind = programKind();
    if (kind != 0 && kind != 1) {
        queueCommand(0, CtOp::Result, bib, run, channel, raceDisplayMode(), Pauses::Full);
        return;
    }
    std::lock_guard<std::recursive_mutex> locker(trackMutex(0));
    int m = raceDisplayMode();
    if (QObject *single = programObjectOf(0)) {
        int answer = 0;
        if (QMetaObject::invokeMethod(single, "getDisplayMode", Qt::DirectConnection, Q_RETURN_ARG(int, answer)))
            m = answer;
    }
    const auto result = [&](int ch, int mode, Pauses pauses) {
        queueCommand(0, CtOp::Result, bib, run, ch, mode, pauses);
    };
    if (run > 1 && m == Kov3Enum::SHOW_TOTAL) {
        if (m_race && m_race->bestTimeOfRuns != 0) {
            result(channel, m, Pauses::Full);
            result(channel, m, Pauses::Full);
            result(CtStop, 0, Pauses::Half);
            result(CtStop, 1, Pauses::Half);
        } else {
            result(CtStop, 1, Pauses::Half);
            result(CtStop, 0, Pauses::Half);
        }
        NextTosListModelEx *nextTo = nextToModel.data();
        if (!nextTo || !nextTo->getNextTo(uint(CtStop), boost::none, boost::none))
            result(CtStop, 1, Pauses::Zero);
    } else if (showLap && m != Kov3Enum::SHOW_LAP) {
        result(CtStop, 0, Pauses::Third);
        result(CtStop, 2, Pauses::Third);
        result(CtStop, 0, Pauses::Third);
    } else {
        result(CtStop, 0, Pauses::Full);
    }
}

void RunningDisplayboard::refreshRankings()
{
    std::lock_guard<std::recursive_mutex> track0(trackMutex(0));
    std::lock_guard<std::recursive_mutex> track1(trackMutex(1));
    RankingsListModelEx *ranking = rankingModel.data();
    if (rotatingPosition != 0) {
        if (ranking && ranking->isGroupFilterChanged) {
            rotatingPosition = 1;
            rotatingNextStart = 1;
        }
        resetRotatingRank();
    }
    if (ranking)
        ranking->isGroupFilterChanged = false;
    EventsListModelEx *events = eventsModel.data();
    static const char *const function = "Vq::Kov3::UI::RunningDisplayboard::refreshRankings";
    for (int track = 0; track < TrackCount; ++track) {
        const DisplayboardCommand last = lastCommand(track);
        if (CtOp::isResult(last.operation) && last.bib && events
            && events->findLastEvent(QVariant(), int(*last.bib), last.run, last.logicalChannel, {}, 0, CtShownMask)) {
            callTick(last, function);
            callRows(last, function);
        }
        DisplayboardCommand lists = lastCommand(0);
        lists.operation = CtOp::ListsRefresh;
        callRows(lists, function);
    }
}

void RunningDisplayboard::refreshRunningGroup()
{
    m_runningGroupRefreshes.fetchAndAddRelaxed(1);
    const DisplayboardCommand last = lastCommand(0);
    GroupsListModelEx *groups = groupsModel.data();
    RankingsListModelEx *ranking = rankingModel.data();
    if (last.operation != CtOp::StartRunningTime || !last.bib || last.displayMode == Kov3Enum::SHOW_GROUP || !groups
        || !ranking || !groups->exist(uint(last.run)))
        return;
    const boost::optional<int> group = groups->getGroup(*last.bib, uint(last.run));
    ranking->setGroupFilter(group && *group >= 0 ? group : boost::none);
}

void RunningDisplayboard::refreshLastCommand(int track, int bib, int run)
{
    if (track != 0 && track != 1)
        return;
    std::lock_guard<std::recursive_mutex> locker(trackMutex(track));
    const DisplayboardCommand last = lastCommand(track);
    if (last.operation == CtOp::StopRunningTime || last.operation == CtOp::Clear || !last.bib
        || *last.bib != quint32(bib) || last.run != run)
        return;
    std::optional<quint32> remaining;
    if (CtOp::isResult(last.operation)) {
        TimerSoftware *timer = pauseTimer(track);
        if (ctPauseCounting(timer))
            remaining = timer->count();
        timer->stop();
    }
    auto copy = std::make_shared<DisplayboardCommand>(last);
    if (last.operation == CtOp::Result) {
        EventsListModelEx *events = eventsModel.data();
        const bool found =
            events && events->findLastEvent(QVariant(), bib, run, last.logicalChannel, {}, 0, CtRefreshMask);
        if (!found) {
            copy->operation = CtOp::Clear;
            copy->tick.reset();
        } else if (remaining) {
            copy->tick = remaining;
        }
    }
    commandQueues[size_t(track)].prepend(&copy, 1);
    executeCommands(track);
}

void RunningDisplayboard::refreshLastCommands(int bib, int run)
{
    refreshLastCommand(0, bib, run);
    refreshLastCommand(1, bib, run);
}

} // namespace Vq::Kov3::UI
