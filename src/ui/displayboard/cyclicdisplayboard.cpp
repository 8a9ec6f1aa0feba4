#include "cyclicdisplayboard.h"

#include "application.h"
#include "cyclichandler.h"
#include "datetime.h"
#include "event.h"
#include "eventslistmodelex.h"
#include "kov3enum.h"
#include "pendingcalls.h"
#include "rankingslistmodelex.h"
#include "result.h"
#include "runningrace.h"
#include "ranking.h"
#include "serial.h"
#include "timersoftware.h"
#include "timetobeatthread.h"
#include "utils.h"
#include "vqexception.h"

#include <QCoreApplication>

#include <utility>

namespace Vq::Kov3::UI {

namespace {

using CyK = Kov3Enum;
using CyEventPtr = QSharedPointer<Entities::Event>;

constexpr uint CySingleStart = 0;
constexpr uint CyGroupStart = 1;
constexpr uint CySimpleStopwatch = 2;
constexpr uint CyParallelSlalom = 3;
constexpr uint CyShowJumping = 4;
constexpr uint CySwimming = 5;
constexpr uint CyDualTimer = 6;
constexpr uint CyPcOnline = 7;
constexpr uint CyBackup = 11;

constexpr int CyQStart = 0;
constexpr int CyQAux = 0xFFFE;
constexpr int CyQStop = 0xFFFF;
constexpr quint64 CyAuxFlag = 0x8;
constexpr int CyPistaR = 0x20000000;
constexpr int CyPistaB = 0x40000000;
constexpr qint64 CyTicksPerSecond = 50000;

// Simple stopwatch configurations and show-jumping states read here.
constexpr int CyConfCountdown = 1;
constexpr int CyConfStopCountdown = 2;
constexpr int CyConfCronoBasePartita = 6;
constexpr int CySjBarragePause = 7;
constexpr int CySjCountdown = 8;
constexpr int CySjCountdown2 = 9;
constexpr int CySjTwoPhasesCons = 2;

const int cySerialPortOrder[] = {1, 2, 3, 6, 7, 5, 4};

QVariant cyProperty(const QObject *object, const char *name)
{
    return object ? object->property(name) : QVariant();
}

CyEventPtr cyEventProperty(const QObject *object, const char *name)
{
    return cyProperty(object, name).value<CyEventPtr>();
}

bool cyIsDual(uint kind)
{
    return kind == CyParallelSlalom || kind == CyDualTimer;
}

// A program's worker, when the program has one (its "worker" object).
QObject *cyWorkerOf(const QObject *program)
{
    return program ? cyProperty(program, "worker").value<QObject *>() : nullptr;
}

double cyInvokeDouble(QObject *object, const char *name)
{
    double answer = 0;
    if (object)
        QMetaObject::invokeMethod(object, name, Qt::DirectConnection, Q_RETURN_ARG(double, answer));
    return answer;
}

double cyInvokeDoubleBool(QObject *object, const char *name, bool a)
{
    double answer = 0;
    if (object)
        QMetaObject::invokeMethod(object, name, Qt::DirectConnection, Q_RETURN_ARG(double, answer), Q_ARG(bool, a));
    return answer;
}

double cyInvokeDoubleTime(QObject *object, const char *name, qint64 time, int run)
{
    double answer = 0;
    if (object)
        QMetaObject::invokeMethod(object, name, Qt::DirectConnection, Q_RETURN_ARG(double, answer),
                                  Q_ARG(qint64, time), Q_ARG(int, run));
    return answer;
}

int cyInvokeInt(QObject *object, const char *name, int a)
{
    int answer = 0;
    if (object)
        QMetaObject::invokeMethod(object, name, Qt::DirectConnection, Q_RETURN_ARG(int, answer), Q_ARG(int, a));
    return answer;
}

// Two bound display functions are the same when they are of the same type:
// each display function is bound through a lambda of its own.
bool cySameTarget(const std::function<void(unsigned)> &a, const std::function<void(unsigned)> &b)
{
    return a && b && a.target_type() == b.target_type();
}

// A cyclic callback reports its failure and returns; its slot goes on.
template<typename F>
void cyGuarded(const char *function, F &&call)
{
    try {
        call();
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), function, __FILE__, __LINE__);
    } catch (...) {
        Exceptions::inlineExceptionHandler("unknown exception", function, __FILE__, __LINE__);
    }
}

} // namespace

CyclicDisplayboard::CyclicDisplayboard(RunningRace *race, QObject *parent, bool serve)
    : FunctionDisplayboard(race, parent, serve)
{
}

CyclicDisplayboard::~CyclicDisplayboard() = default;

RunningRowInfo CyclicDisplayboard::runningRow(unsigned row)
{
    std::lock_guard<std::recursive_mutex> locker(cyclicMutex);
    return row < RunningRowCount ? rowRuns[row] : RunningRowInfo();
}

void CyclicDisplayboard::setRunningRow(unsigned row, const RunningRowInfo &info)
{
    std::lock_guard<std::recursive_mutex> locker(cyclicMutex);
    if (row < RunningRowCount)
        rowRuns[row] = info;
}

bool CyclicDisplayboard::hasCyclicFunction(int track, unsigned row)
{
    std::lock_guard<std::recursive_mutex> locker(cyclicMutex);
    return cyclicFunctions[track == 1 ? 1 : 0].contains(row);
}

bool CyclicDisplayboard::hasSerialTickPort() const
{
    if (!serial)
        return false;
    for (int port : cySerialPortOrder) {
        if (serial->getSerialTickType(uint(port)) != 0)
            return true;
    }
    return false;
}

void CyclicDisplayboard::setRunningTimeShownA(bool shown)
{
    if (RunningRace *r = runningRace())
        r->isRunningTimeShownA = shown;
}

bool CyclicDisplayboard::runningTimeShownA() const
{
    const RunningRace *r = runningRace();
    return r && r->isRunningTimeShownA;
}

void CyclicDisplayboard::setDualCurrentTrack(const DisplayboardCommand &command)
{
    QObject *dual = dualProgram();
    if (!dual)
        return;
    const bool same = (!command.bib && !command.value3) || (command.bib && command.value3 && *command.bib == *command.value3);
    dual->setProperty("currentTrackFlag", same ? CyPistaR : CyPistaB);
}

int CyclicDisplayboard::startCyclicDisplay(DisplayboardCommand command, int displayType, unsigned row,
                                           std::function<void(unsigned)> fn, int track, int cyclicId,
                                           bool markRunning)
{
    if (row >= RunningRowCount || (cyclicId != SerialFeedCyclicId && (row >= SerialFeedRow || !fn)))
        return 0;
    const int t = track == 1 ? 1 : 0;
    const uint kind = programKind();
    qint64 now = 0;
    boost::optional<qint64> startAt;
    {
        std::lock_guard<std::recursive_mutex> locker(cyclicMutex);
        if (displayType == 254) {
            startAt = 0;
        } else {
            DateTime::getCurrentTicks(now);
            EventsListModelEx *events = eventsModel.data();
            const bool hasBib = command.bib && *command.bib != 0;
            const bool bibZero = command.bib && *command.bib == 0;
            const int bib = hasBib ? int(*command.bib) : 0;
            RunningRowInfo &record = rowRuns[row];
            CyEventPtr gundersenStart, reference, startFound;
            bool gundersen = false;

            // The competitor's reference event.
            if (hasBib && events && kind != CyPcOnline && kind != CyBackup) {
                if (command.displayMode == CyK::SHOW_GROUP) {
                    reference = startFound = events->findLastEvent(QVariant(), bib, command.run, CyQStart, {}, 0, 0x14880b0);
                    if (reference)
                        command.group = quint32(reference->getBibNumber() - 1);
                } else {
                    QObject *single = programObjectOf(int(CySingleStart));
                    if (cyProperty(single, "isGundersen").toBool() && cyProperty(single, "isReferenceTimeGundersen").toBool()) {
                        gundersen = true;
                        EventSearch search;
                        events->initEventSearch(search, 0);
                        search.BibNumber = uint(bib);
                        search.Run = uint(command.run);
                        search.LogicalChannel = uint(CyQStart);
                        search.nandBits = 0x14083a0;
                        gundersenStart = events->findEvent(search, false);
                    }
                    boost::optional<qint64> *earlier = &record.previousTotal;
                    if (kind == CyShowJumping) {
                        QObject *sj = programObjectOf(int(CyShowJumping));
                        const int add = cyInvokeInt(sj, "getAddPreviousRuns", command.run);
                        const bool wanted = (command.run > 99 && cyProperty(sj, "concourseType").toInt() == CySjTwoPhasesCons)
                            || add == 1 || add == 5;
                        if (!wanted) {
                            record.previousTotal = boost::none;
                            earlier = nullptr;
                        }
                    }
                    reference = startFound = events->findStartTime(bib, command.run, {}, earlier, false, true);
                }
            }

            // Only a competitor under way is shown.
            const bool running = (reference && events
                                  && events->isRunning(int(reference->getBibNumber()), int(reference->getRun()),
                                                       int(reference->getLogicalChannel())))
                || bibZero || kind == CySimpleStopwatch || kind == CyParallelSlalom || kind == CyShowJumping
                || kind == CyDualTimer || kind == CyPcOnline || kind == CyBackup
                || (gundersenStart && events
                    && events->isRunning(int(gundersenStart->getBibNumber()), int(gundersenStart->getRun()),
                                         int(gundersenStart->getLogicalChannel())));
            if (!running)
                return 0;

            bool lapFound = false;
            if (command.displayMode == CyK::SHOW_LAP && hasBib && events) {
                if (CyEventPtr lap = events->searchLastLap(bib, command.run, 0, CyAuxFlag)) {
                    reference = lap;
                    lapFound = true;
                }
            }

            // The instant the running time counts from. A reference event
            // without a time gives nothing to show.
            const auto ticksOf = [](const CyEventPtr &e) { return e ? e->getTicks() : boost::optional<qlonglong>(); };
            QObject *sj = programObjectOf(int(CyShowJumping));
            QObject *stopwatch = programObjectOf(int(CySimpleStopwatch));
            if (kind == CyShowJumping && cyWorkerOf(sj)) {
                if (!reference || !ticksOf(reference))
                    return 0;
                record.startEvent = reference;
                record.start = *reference->getTicks();
                if (startFound && (quint64(startFound->getFlag()) & CyAuxFlag)) {
                    const double seconds = cyProperty(sj, command.run > 99 ? "startTime2" : "startTime").toDouble();
                    startAt = *reference->getTicks() - qint64(seconds * CyTicksPerSecond);
                } else {
                    startAt = *reference->getTicks();
                }
                if (reference->getTicksAux().value_or(0) != 0 && hasBib && events) {
                    const CyEventPtr aux = events->findLastEvent(QVariant(), bib, command.run, CyQAux, {}, CyAuxFlag, 0x1408330);
                    if (aux && aux->getTicks()) {
                        const bool startLater = startFound && !(quint64(startFound->getFlag()) & CyAuxFlag)
                            && ticksOf(startFound) && *startFound->getTicks() >= *aux->getTicks();
                        if (!startLater) {
                            reference = aux;
                            startAt = *aux->getTicks();
                        }
                    }
                }
            } else if (kind == CySimpleStopwatch && t == 1) {
                if (cyclicId == SerialFeedCyclicId && !stopAfterFirstArrival) {
                    const auto found = cyclicFunctions[1].constFind(row);
                    return found != cyclicFunctions[1].constEnd() && cySameTarget(found.value(), fn) ? 2 : 1;
                }
                if (hasBib && events) {
                    if (CyEventPtr stop = events->findStop(QVariant(), bib, command.run, {})) {
                        reference = stop;
                    } else if (!lapFound) {
                        if (CyEventPtr lap = events->searchLastLap(bib, command.run, 0, CyAuxFlag))
                            reference = lap;
                    }
                }
                if (!reference)
                    return 0;
                record.startEvent = reference;
                record.start = ticksOf(reference);
            } else if (kind == CySimpleStopwatch) {
                if (!reference || !ticksOf(reference))
                    return 0;
                record.startEvent = reference;
                record.start = *reference->getTicks() + cyProperty(stopwatch, "countdownValue").toLongLong();
                startAt = *record.start;
                if (const auto aux = reference->getTicksAux())
                    startAt = *record.start + *aux;
            } else if (kind == CyPcOnline || kind == CyBackup) {
                record.start = 0;
            } else if (bibZero) {
                record.start = 0;
            } else {
                if (hasBib && events && command.displayMode != CyK::SHOW_GROUP && t == 1
                    && cyclicId != SerialFeedCyclicId && (kind == CySingleStart || kind == CyGroupStart) && !lapFound) {
                    if (CyEventPtr lap = events->searchLastLap(bib, command.run, 0, 0))
                        reference = lap;
                }
                if (!reference)
                    return 0;
                record.startEvent = reference;
                record.start = ticksOf(reference);
            }
            if (!startAt)
                startAt = record.start;

            if (gundersen && gundersenStart)
                record.bib = quint32(gundersenStart->getBibNumber());
            else if (command.displayMode == CyK::SHOW_GROUP && reference)
                record.bib = quint32(reference->getBibNumber());
            else
                record.bib = hasBib ? *command.bib : 0;
            record.run = reference ? qint32(reference->getRun()) : command.run;
            record.displayMode = command.displayMode;
            record.track = t;
            record.displayType = displayType;
        }
    }
    if (cyclicId == SerialFeedCyclicId)
        return registerSerialFeed(command, startAt.value_or(0), now, markRunning);
    return registerTrackRefresh(command, displayType, row, fn, t, cyclicId, startAt.value_or(0), now, markRunning);
}

int CyclicDisplayboard::registerSerialFeed(const DisplayboardCommand &command, qint64 startAt, qint64 now,
                                           bool markRunning)
{
    std::lock_guard<std::mutex> feedLocker(m_serialFeedMutex);
    const uint kind = programKind();
    if (RankingsListModelEx *ranking = rankingModel.data())
        ranking->setGroupFilter(command.group ? boost::optional<int>(int(*command.group)) : boost::none);
    CyclicHandler *handler = scheduler();
    const qint64 delay = tickDelay;
    if (handler && handler->cyclicEvent(SerialFeedCyclicId) && kind != CySwimming) {
        if (cyIsDual(kind) && delay == 0)
            feedSerialRunningTime(0);
        return 2;
    }
    qint64 reference = startAt + delay;
    const RunningRowInfo feedRow = runningRow(SerialFeedRow);
    if (command.displayMode == CyK::SHOW_TOTAL && feedRow.previousTotal && *feedRow.previousTotal != 0)
        reference -= *feedRow.previousTotal;
    if (delay >= 5000)
        reference -= 5000;
    if (serial)
        serial->setRunningTimeState(2);
    // Stopped without cyclicMutex: the stop waits for a running feed.
    if (handler)
        handler->stopCyclicEvent(SerialFeedCyclicId);
    if (markRunning) {
        QObject *dual = dualProgram();
        const bool quad = kind == CyDualTimer && cyProperty(dual, "configuration").toInt() == 2;
        const bool noStart = kind == CyParallelSlalom && cyProperty(dual, "startMode").toInt() == 2;
        if (!quad && !noStart)
            setRunningTimeShownA(true);
    }
    if (delay == 0 && now >= reference)
        feedSerialRunningTime(0);
    if (handler) {
        handler->setCyclicEvent(SerialFeedCyclicId,
                                handler->allocCyclicEvent(reference, reference, 100, 1,
                                                          [this](unsigned slot) { feedSerialRunningTime(slot); }, 500));
    }
    if (cyIsDual(kind))
        setDualCurrentTrack(command);
    return 1;
}

int CyclicDisplayboard::registerTrackRefresh(const DisplayboardCommand &command, int displayType, unsigned row,
                                             const std::function<void(unsigned)> &fn, int track, int cyclicId,
                                             qint64 startAt, qint64 now, bool markRunning)
{
    std::lock_guard<std::recursive_mutex> locker(cyclicMutex);
    const uint kind = programKind();
    auto &table = cyclicFunctions[size_t(track)];
    const auto found = table.constFind(row);
    const int result = found != table.constEnd() && cySameTarget(found.value(), fn) ? 2 : 1;
    table.insert(row, fn);
    const qint64 delay = tickDelay;
    qint64 reference = startAt + delay;
    if (command.displayMode == CyK::SHOW_TOTAL && rowRuns[row].previousTotal)
        reference -= *rowRuns[row].previousTotal;
    if (delay == 0 && now >= reference)
        cyGuarded("Vq::Kov3::UI::CyclicDisplayboard::startCyclicDisplay", [&]() { fn(row); });
    bool allocated = false;
    CyclicHandler *handler = scheduler();
    if (handler && !handler->cyclicEvent(cyclicId)) {
        const unsigned period = (displayType == 16 || !isRunningTimeWithDecimal || serialSpeed == 1200) ? 1000 : 100;
        // Activation at the delay itself, an instant long past: the phase
        // search starts at once.
        const boost::optional<unsigned> slot = handler->allocCyclicEvent(
            delay, reference, period, 0, [this](unsigned s) { refreshCyclicRows(s); }, 5000);
        handler->setCyclicEvent(cyclicId, slot);
        allocated = bool(slot);
        const int otherId = cyclicId == TrackCyclicIdBase ? TrackCyclicIdBase + 1 : TrackCyclicIdBase;
        if (!hasSerialTickPort() && cyIsDual(kind) && !handler->cyclicEvent(otherId))
            setDualCurrentTrack(command);
    }
    if (markRunning && allocated && !cyIsDual(kind))
        setRunningTimeShownA(true);
    return result;
}

void CyclicDisplayboard::refreshCyclicRows(unsigned slot)
{
    std::lock_guard<std::recursive_mutex> locker(cyclicMutex);
    Q_EMIT lockEmulatorDisplayboardImage(true);
    CyclicHandler *handler = scheduler();
    int track = -1;
    if (handler) {
        if (const auto s = handler->cyclicEvent(TrackCyclicIdBase); s && *s == slot)
            track = 0;
        else if (const auto s1 = handler->cyclicEvent(TrackCyclicIdBase + 1); s1 && *s1 == slot)
            track = 1;
    }
    if (track >= 0) {
        for (unsigned row = 0; row < SerialFeedRow; ++row) {
            // Looked up afresh for each row: a row function may change the table.
            const auto &table = cyclicFunctions[size_t(track)];
            const auto found = table.constFind(row);
            if (found == table.constEnd() || !found.value())
                continue;
            const std::function<void(unsigned)> fn = found.value();
            cyGuarded("Vq::Kov3::UI::CyclicDisplayboard::refreshCyclicRows", [&]() { fn(row); });
        }
    }
    Q_EMIT lockEmulatorDisplayboardImage(false);
}

bool CyclicDisplayboard::getRunningTime(unsigned row, qint64 *time, double *penalty, qint64 *penaltyAsTime,
                                        int *precision, char *letter, bool *isRunning, bool subtractTickDelay,
                                        bool *showOnlySeconds, double *runPenalty, double *penaltyPoints)
{
    if (!time)
        return false;
    // A copy: the time-to-beat worker reads row 16 while starts rewrite it.
    const RunningRowInfo record = runningRow(row);
    const uint kind = programKind();
    qint64 now = 0;
    DateTime::getCurrentTicks(now);
    *time = now;
    if (isRunning)
        *isRunning = true;
    if (letter)
        *letter = 0;
    if (precision)
        *precision = record.bib != 0 && kind != CyPcOnline && kind != CyBackup ? racePrecision() : int(CyK::TIME_PRECISION_SEC);
    for (double *out : {penalty, runPenalty, penaltyPoints}) {
        if (out)
            *out = 0;
    }
    if (penaltyAsTime)
        *penaltyAsTime = 0;
    if (showOnlySeconds)
        *showOnlySeconds = raceOnlySeconds();
    const qint64 delay = tickDelay;
    const RunningRace *r = runningRace();
    const int raceDisplayMode = r ? r->displayMode : 0;
    bool subtract = subtractTickDelay;

    QObject *stopwatch = programObjectOf(int(CySimpleStopwatch));
    QObject *sj = programObjectOf(int(CyShowJumping));
    QObject *sjWorker = cyWorkerOf(sj);
    if (kind == CySimpleStopwatch && cyWorkerOf(stopwatch)) {
        const CyEventPtr startEvent = cyEventProperty(stopwatch, "startEvent");
        const CyEventPtr pauseEvent = cyEventProperty(stopwatch, "pauseEvent");
        const qint64 pauseOffset = cyProperty(stopwatch, "pauseOffset").toLongLong();
        const bool pausedAtStop = pauseEvent && pauseEvent->getLogicalChannel() == CyQStop;
        if (pausedAtStop && row == SerialFeedRow && stopAfterFirstArrival) {
            if (!pauseEvent->getTicks())
                return false;
            *time += pauseEvent->getTicksAux().value_or(0) - *pauseEvent->getTicks() - pauseOffset;
            return true;
        }
        CyEventPtr e = startEvent;
        if ((record.track == 1 && pausedAtStop) || (raceDisplayMode == CyK::SHOW_LAP && pauseEvent))
            e = pauseEvent;
        if (!e)
            return true;
        if (!e->getTicks())
            return false;
        *time += e->getTicksAux().value_or(0) - *e->getTicks() - pauseOffset;
        if (cyProperty(stopwatch, "configuration").toInt() == CyConfCronoBasePartita
            && raceDisplayMode == CyK::SHOW_TOTAL && record.previousTotal)
            *time += *record.previousTotal;
    } else if (kind == CyShowJumping && sjWorker) {
        const int run = record.run;
        const bool phase2 = run > 99;
        const double currentRunPenalty = cyInvokeDoubleBool(sjWorker, "getPenalty", phase2);
        if (runPenalty)
            *runPenalty = currentRunPenalty;
        const int state = cyProperty(sjWorker, "state").toInt();
        const double phase1Points =
            phase2 && cyProperty(sj, "isTakePointForPhase2").toBool() ? cyProperty(sjWorker, "phase1TimePenalty").toDouble() : 0;
        double p = 0;
        if (state == CySjBarragePause) {
            const QVariant stored = cyProperty(sjWorker, "storedTime");
            if (!stored.isValid() || stored.isNull())
                return true;
            *time = stored.toLongLong();
            p = cyProperty(sjWorker, "storedPenalty").toDouble();
            if (penaltyPoints)
                *penaltyPoints = cyInvokeDoubleTime(sj, "getTimePenalty", *time, run) + phase1Points;
            if (isRunning)
                *isRunning = false;
        } else {
            p = cyInvokeDouble(sjWorker, "calcRunningTime");
            *time = cyProperty(sjWorker, "runningTime").toLongLong();
            if (penaltyPoints)
                *penaltyPoints = cyInvokeDoubleTime(sj, "getTimePenalty", *time - delay, run) + phase1Points;
            if (*time >= 0 && (state == CySjCountdown || state == CySjCountdown2)) {
                if (isRunning)
                    *isRunning = false;
                if (!(subtractTickDelay && *time < delay)) {
                    *time = 0;
                    subtract = false;
                }
                if (!penaltyAsTime)
                    return true;
            }
        }
        if (penalty)
            *penalty = p;
        const bool timer8 = application && application->timer(8)->isActive();
        if (timer8) {
            if (penaltyAsTime) {
                *penaltyAsTime = Utils::secondsToTicks(p);
            } else {
                if (showOnlySeconds)
                    *showOnlySeconds = true;
                *time = Utils::secondsToTicks(p);
            }
        } else if (!penaltyAsTime) {
            if (subtract)
                *time -= delay;
            return true;
        } else {
            *penaltyAsTime = Utils::secondsToTicks(p);
        }
        if (letter) {
            const QString p1 = QCoreApplication::translate("CyclicDisplayboard", "P", "Penalty");
            *letter = p1.isEmpty() ? 'P' : p1.at(0).toLatin1();
        }
        if (precision)
            *precision = Utils::getPenaltyPrecision();
        if (!penaltyAsTime) {
            if (isRunning)
                *isRunning = false;
            return true;
        }
    } else {
        if (!record.start)
            return !record.startEvent; // an event without a time: nothing to show
        *time -= *record.start;
        if (raceDisplayMode == CyK::SHOW_TOTAL && record.previousTotal)
            *time += *record.previousTotal;
    }
    if (subtract)
        *time -= delay;
    return true;
}

void CyclicDisplayboard::feedSerialRunningTime(unsigned row)
{
    Q_UNUSED(row)
    cyGuarded("Vq::Kov3::UI::CyclicDisplayboard::feedSerialRunningTime", [this]() {
        if (!hasSerialTickPort())
            return;
        const uint kind = programKind();
        if (cyIsDual(kind)) {
            gatherDualRunningTimes(SerialFeedRow, 255, 0, 0);
            return;
        }
        if (!runningTimeShownA() && kind != CyPcOnline && kind != CyBackup)
            return;
        const RunningRowInfo feedRow = runningRow(SerialFeedRow);
        const RunningRace *r = runningRace();
        const int raceDisplayMode = r ? r->displayMode : 0;
        QString letter;
        switch (raceDisplayMode) {
        case 0:
        case 3:
            letter = QStringLiteral("A");
            break;
        case 1:
            letter = QStringLiteral("B");
            break;
        case 2:
            letter = QStringLiteral("C");
            break;
        default:
            break;
        }
        QObject *stopwatch = programObjectOf(int(CySimpleStopwatch));
        if (kind == CySimpleStopwatch && stopAfterFirstArrival) {
            const CyEventPtr stop = cyEventProperty(stopwatch, "stopEvent");
            if (cyWorkerOf(stopwatch) && stop && stop->getLogicalChannel() == CyQStop)
                letter = QStringLiteral("T");
        }
        QString second = QStringLiteral("0");

        qint64 time = 0;
        double penalty = 0, runPenalty = 0, penaltyPoints = 0;
        qint64 penaltyAsTime = 0;
        if (!getRunningTime(SerialFeedRow, &time, &penalty, &penaltyAsTime, nullptr, nullptr, nullptr, true, nullptr,
                            &runPenalty, &penaltyPoints))
            return;
        Result record;
        record.BibNumber = feedRow.bib;
        record.Run = quint32(std::max(0, feedRow.run));
        record.RunTime = time;
        const int configuration = cyProperty(stopwatch, "configuration").toInt();
        if (kind == CySimpleStopwatch && (configuration == CyConfCountdown || configuration == CyConfStopCountdown)
            && time >= 0) {
            const qint64 countdown = cyProperty(stopwatch, "countdownValue").toLongLong();
            if (countdown < 0) {
                setRunningTimeShownA(false);
                record.RunTime = 0;
                letter = letter.toLower();
            } else if (DateTime::compareTime(countdown, time) <= 0) {
                setRunningTimeShownA(false);
                record.RunTime = countdown;
                letter = letter.toLower();
            }
        }
        record.TotalPenalty = penalty;
        record.EventPenalty = runPenalty;
        record.TimePenalty = penaltyPoints;
        if (kind == CyShowJumping) {
            if (const CyEventPtr current = cyEventProperty(cyWorkerOf(programObjectOf(int(CyShowJumping))), "currentRunEvent"))
                record.TimeCorrection = current->getTimeCorrection();
            second = QStringLiteral("P");
        }
        const bool groupFlag = kind == CyGroupStart && feedRow.displayMode == CyK::SHOW_GROUP;
        if (serial) {
            serial->serial_outTime(record, letter, second, 0, 0, groupFlag);
        }
    });
}

} // namespace Vq::Kov3::UI

// ===========================================================================
// The refresh members of the running displays: one template that every board
// family shares, told by a table of what each member does differently (its
// guard, the data it shows, the writer and the place), and the two-track
// gatherer and renderer of the dual programs, which are code of their own.

namespace Vq::Kov3::UI {

namespace {

using MeEventPtr = QSharedPointer<Entities::Event>;
using Refresh = CyclicDisplayboard::Refresh;

constexpr uint MeSimpleStopwatch = 2;
constexpr uint MeParallelSlalom = 3;
constexpr uint MeShowJumping = 4;
constexpr uint MeSwimming = 5;
constexpr uint MeDualTimer = 6;
constexpr int MePistaR = 0x20000000;
constexpr int MePistaB = 0x40000000;
constexpr unsigned MeStop = 0xFFFF;
constexpr int MePrecisionCen = 2;
constexpr int MePrecisionSec = 5;

// Guard bits: whose running-time flag must be set, and which timers hold a
// result (the member stays silent while they run).
enum MeGuard : unsigned {
    GuardA = 1,        // isRunningTimeShownA
    GuardB = 2,        // isRunningTimeShownB
    GuardTrack = 4,    // A or B by the row's track
    GuardT0 = 8,       // timer 0 active: silent
    GuardT0Dual = 16,  // timer 0 active in the dual programs: silent
    GuardT10 = 32,     // timer 10 active: silent
    GuardSwim = 64,    // swimming after the first arrival: silent
};

enum class MeWriter : quint8 {
    TabRunFin,         // displayRunningTime while running, displayTime otherwise
    TabRunOnly,        // displayRunningTime only
    TabByPrecision,    // the template: (row, 4) 0x500, or (row, 3) 0x600 with hundredths
    NumberField,       // displayNumberField of the pixel and LED tabs
    GraphicRunFin,     // drawGraphicRunningTime while running, drawGraphicTime otherwise
    GraphicRunOnly,    // drawGraphicRunningTime only
    GraphicPenaltyVariant, // penalty letter over the final time
    GraphicTimeAndPenalty, // the time and, beside it, the penalty as a time
    TabPenaltyTag,     // visual tag: the penalty alone, else time and penalty
    GraphicPenaltyTag,
    Line,              // sendLineProtocolTime, channel '2'/'1'
    LineB,             // as Line, 'A' once the competitor stopped
    LineSpeed,         // sendLineProtocolSpeed with the penalty
    LineRank,          // sendLineProtocolRank with the penalty as time
    Gemini,
    Pendrel,
    VR975,
    Longines,
    Omega,
    Telecron,
    None,              // the rank-line repetition only
    GapByType,         // the gap to the entry to beat; place.font is the width mode
    LapsBehindLane,    // the running competitor's row with laps behind
    LineLane,          // sendLineProtocolLaneTime on the swimming running row
    TabPointTime,      // the penalty's seconds, then the running time
    Osm6,              // the OSM6 and Ares tabs
};

// What a member writes before its time, whatever its guard.
enum MePrefix : quint8 { PrefixNone, PrefixRankNumber, PrefixRankLane };
// Which rows a member draws on: all, or only the swimming running row.
enum MeRows : quint8 { RowsAll, RowsSwimFrom1, RowsSwimFrom0 };

// The rank lines a member re-sends while the time to beat's repeat counter runs.
enum MeRepeat : quint8 {
    RepeatNone,
    RepeatPreviousText,   // the previous-in-rank line on the text tab
    RepeatNextText,       // the next-in-rank line on the text tab
    RepeatNextKind4,      // the next-in-rank line, one line of fonts 3 and 4
    RepeatNextKind2,      // the next-in-rank line, two lines of font 2
    RepeatPrevNextKind1,  // previous on sub-row 0 and next on sub-row 2, font 1
    RepeatToBeatTime,     // the entry to beat's time, two lines of font 2
};

struct MePlace
{
    int x = 0;       // text: column; graphic: x
    int dy = 0;      // graphic: y within the row
    int font = 0;    // text: format word; graphic: font
    int width = 0;   // graphic: right limit
    uint op = 0;     // graphic: attribute
};

struct MePlan
{
    Refresh member;
    unsigned guard;
    MeWriter writer;
    MePlace place;
    MePlace second {}; // the penalty's place, for the writers that draw it
    bool letter = false;
    MeRepeat repeat = RepeatNone;
    MePrefix prefix = PrefixNone;
    MeRows rows = RowsAll;
    bool lapSinceIntermediate = false; // the simple stopwatch's time since its last intermediate
};

// What each member does differently from the common template.
// clang-format off
constexpr MePlan mePlans[] = {
    // text tabs: place = column, format word
    {Refresh::ShowTabRunningTime,   GuardA | GuardT0Dual,  MeWriter::TabRunFin,      {0, 0, 0x900}},
    {Refresh::ShowTabRunningTimeB,  GuardB | GuardT10,     MeWriter::TabRunFin,      {0, 0, 0x900}},
    {Refresh::ShowTabNumTime,       GuardA | GuardT0Dual,  MeWriter::TabByPrecision, {}},
    {Refresh::ShowTabNumTimeB,      GuardB | GuardT10,     MeWriter::TabByPrecision, {}},
    {Refresh::ShowTabTimeAfterName, GuardA | GuardSwim,    MeWriter::TabRunFin,      {9, 0, 0x900}},
    {Refresh::ShowTabNumTimeWide,   GuardA | GuardSwim,    MeWriter::TabRunFin,      {3, 0, 0}},
    {Refresh::ShowTabTimePenalty,   GuardA,                MeWriter::TabPenaltyTag,  {4, 0, 0x800}, {12, 0, 0x600}},
    // pixel and LED tabs: place.font is the display type
    {Refresh::ShowPixNumTime,       GuardA | GuardT0,      MeWriter::NumberField,    {0, 0, 10}},
    {Refresh::ShowLedNumTime,       GuardA | GuardT0,      MeWriter::NumberField,    {0, 0, 15}},
    // the line protocol
    {Refresh::SendLineRunningTime,  GuardA,                MeWriter::Line,           {}},
    {Refresh::SendLineRunningTimeB, GuardB | GuardT10,     MeWriter::LineB,          {}},
    {Refresh::SendLineNumTimePoint, GuardA,                MeWriter::LineSpeed,      {}},
    {Refresh::SendLineRankTime,     GuardA,                MeWriter::LineRank,       {}},
    // graphic boards: place = x, dy, font, right limit, attribute
    {Refresh::DrawGraphicRunningTimeRow,  GuardA | GuardSwim | GuardT0Dual, MeWriter::GraphicRunFin, {10, 12, 2, 0}},
    {Refresh::DrawGraphicRunningTimeRowB, GuardB | GuardT10,  MeWriter::GraphicRunFin,  {10, 12, 2, 0}},
    {Refresh::DrawGraphicRunningTimeTop,  GuardA,             MeWriter::GraphicRunOnly, {10, 3, 2, 0}},
    {Refresh::DrawGraphicTimeBeside,      GuardA,             MeWriter::GraphicRunFin,  {42, 0, 2, 48}},
    {Refresh::DrawGraphicTimeRight,       GuardA,             MeWriter::GraphicRunFin,  {90, 0, 4, 90}, {}, true},
    {Refresh::DrawGraphicTimeBig,         GuardA,             MeWriter::GraphicRunFin,  {0, 0, 4, 0}},
    {Refresh::DrawGraphicTimeX114,        GuardA,             MeWriter::GraphicRunFin,  {114, 0, 4, 95}},
    {Refresh::DrawGraphicTimeFont6Right,  GuardA,             MeWriter::GraphicRunFin,  {180, 0, 6, 90}, {}, true},
    {Refresh::DrawGraphicTimeFont6,       GuardA,             MeWriter::GraphicRunFin,  {90, 0, 6, 90}, {}, true},
    {Refresh::DrawGraphicTimeSmall,       GuardA,             MeWriter::GraphicRunFin,  {12, 0, 1, 0}},
    {Refresh::DrawGraphicTimeLastArrived, GuardA,             MeWriter::GraphicRunFin,  {42, 0, 1, 48}},
    {Refresh::DrawGraphicTimeOrPenalty,   GuardTrack,         MeWriter::GraphicPenaltyVariant, {0, 0, 4, 90}, {0, 0, 4, 80}},
    {Refresh::DrawGraphicTimeOrPenaltyBig, GuardTrack,        MeWriter::GraphicPenaltyVariant, {0, 0, 6, 90}, {0, 0, 4, 80}},
    {Refresh::DrawGraphicTimePenalty,     GuardA,             MeWriter::GraphicTimeAndPenalty, {10, 12, 2, 0, 128}, {54, 0, 2, 40, 0}},
    {Refresh::DrawGraphicTimePenaltyPoints, GuardA,           MeWriter::GraphicTimeAndPenalty, {54, 0, 4, 90, 0}, {147, 12, 2, 40, 128}},
    {Refresh::DrawGraphicPenaltyAndTime,  GuardA,             MeWriter::GraphicTimeAndPenalty, {50, 0, 4, 90, 0}, {150, 0, 4, 30, 128}},
    {Refresh::DrawGraphicTimePenaltyTag,  GuardA,             MeWriter::GraphicPenaltyTag, {0, 0, 4, 88}, {108, 0, 4, 72, 128}},
    // other makers' boards
    {Refresh::SendGeminiRunningTime,   GuardA,            MeWriter::Gemini,   {}},
    {Refresh::SendPendrelRunningTime,  GuardA | GuardT0,  MeWriter::Pendrel,  {}},
    {Refresh::SendVR975RunningTime,    GuardA | GuardT0,  MeWriter::VR975,    {}},
    {Refresh::SendLonginesRunningTime, GuardA | GuardT0,  MeWriter::Longines, {}},
    {Refresh::SendOmegaRunningTime,    GuardA | GuardT0,  MeWriter::Omega,    {}},
    {Refresh::SendTelecronRunningTime, GuardA,            MeWriter::Telecron, {}},
    // the time to beat: the rank lines while the repeat counter runs, then the time
    {Refresh::RepeatPreviousInRank,      0,      MeWriter::None,           {}, {}, false, RepeatPreviousText},
    {Refresh::RepeatNextInRank,          0,      MeWriter::None,           {}, {}, false, RepeatNextText},
    {Refresh::RepeatNextInRankGraphic,   0,      MeWriter::None,           {}, {}, false, RepeatNextKind4},
    {Refresh::DrawGraphicTimeNextToBeat, GuardA, MeWriter::GraphicRunFin,  {42, 12, 2, 48}, {}, false, RepeatNextKind2},
    {Refresh::DrawGraphicTimePrevNext,   GuardA, MeWriter::GraphicRunFin,  {42, 8, 1, 48}, {}, false, RepeatPrevNextKind1},
    {Refresh::DrawGraphicLapsBehind,     GuardA, MeWriter::LapsBehindLane, {}, {}, false, RepeatToBeatTime},
    {Refresh::DrawGraphicGapTime,        GuardA, MeWriter::GapByType,      {0, 0, 2}},
    {Refresh::DrawGraphicGapTimeWide,    GuardA, MeWriter::GapByType,      {0, 0, 1}},
    // a number or rank field before the time after the name
    {Refresh::ShowTabRankNumTime,  GuardA | GuardSwim, MeWriter::TabRunFin, {9, 0, 0x900}, {}, false, RepeatNone, PrefixRankNumber},
    {Refresh::ShowTabRankLaneTime, GuardA | GuardSwim, MeWriter::TabRunFin, {9, 0, 0x900}, {}, false, RepeatNone, PrefixRankLane},
    // the swimming running row
    {Refresh::ShowSwimRunningRow,        GuardA, MeWriter::TabRunFin,     {9, 0, 0x900}, {}, false, RepeatNone, PrefixNone, RowsSwimFrom1},
    {Refresh::ShowSwimRunningRowNarrow,  GuardA, MeWriter::TabRunFin,     {3, 0, 0x600}, {}, false, RepeatNone, PrefixNone, RowsSwimFrom1},
    {Refresh::SendLineSwimRunningRow,    GuardA, MeWriter::LineLane,      {}, {}, false, RepeatNone, PrefixNone, RowsSwimFrom0},
    {Refresh::DrawGraphicSwimRunningRow, GuardA, MeWriter::GraphicRunFin, {10, 12, 2, 0}, {}, false, RepeatNone, PrefixNone, RowsSwimFrom1},
    // the simple stopwatch's laps, the penalty points, the OSM6 tabs
    {Refresh::ShowTabLapRunningTime, GuardA, MeWriter::TabRunOnly,   {0, 0, 0x900}, {}, false, RepeatNone, PrefixNone, RowsAll, true},
    {Refresh::ShowTabPointTime,      GuardA, MeWriter::TabPointTime, {3, 0, 0x600}},
    {Refresh::SendOsm6RunningTime,   GuardA, MeWriter::Osm6,         {}},
};
// clang-format on

static_assert(std::size(mePlans) == size_t(Refresh::PlanCount), "one plan per member of the table");

constexpr bool mePlansInOrder()
{
    for (size_t i = 0; i < std::size(mePlans); ++i) {
        if (size_t(mePlans[i].member) != i)
            return false;
    }
    return true;
}

QVariant meProperty(const QObject *object, const char *name)
{
    return object ? object->property(name) : QVariant();
}

MeEventPtr meEvent(const QObject *object, const char *name)
{
    return meProperty(object, name).value<MeEventPtr>();
}

char mePenaltyLetter()
{
    const QString p = QCoreApplication::translate("CyclicDisplayboard", "P", "Penalty");
    return p.isEmpty() ? 'P' : p.at(0).toLatin1();
}

// Each member is bound through a closure type of its own, so that a second
// start of the same member on a row is known as such.
template<size_t I>
std::function<void(unsigned)> meBind(CyclicDisplayboard *board)
{
    return [board](unsigned row) { board->refreshMember(Refresh(I), row); };
}

template<size_t... I>
std::function<void(unsigned)> meBindAt(CyclicDisplayboard *board, size_t index, std::index_sequence<I...>)
{
    using Binder = std::function<void(unsigned)> (*)(CyclicDisplayboard *);
    static constexpr Binder binders[] = {&meBind<I>...};
    return index < sizeof...(I) ? binders[index](board) : std::function<void(unsigned)>();
}

} // namespace

std::function<void(unsigned)> CyclicDisplayboard::boundMember(Refresh member)
{
    return meBindAt(this, size_t(member), std::make_index_sequence<size_t(Refresh::Count)>());
}

bool CyclicDisplayboard::applicationTimerActive(int index) const
{
    if (index == 0 || index == 1)
        return pauseTimer(index)->isActive();
    return application && application->timer(index)->isActive();
}

bool CyclicDisplayboard::guardPasses(unsigned guard, unsigned row)
{
    const RunningRace *race = runningRace();
    if (!race)
        return false;
    const uint kind = programKind();
    const bool dual = kind == MeParallelSlalom || kind == MeDualTimer;
    bool useB = (guard & GuardB) != 0;
    if (guard & GuardTrack)
        useB = runningRow(row).track == 1;
    if ((guard & (GuardA | GuardB | GuardTrack)) && !(useB ? race->isRunningTimeShownB : race->isRunningTimeShownA))
        return false;
    if ((guard & GuardT0) && applicationTimerActive(0))
        return false;
    if ((guard & GuardT0Dual) && dual && applicationTimerActive(0))
        return false;
    if ((guard & GuardT10) && applicationTimerActive(10))
        return false;
    if ((guard & GuardSwim) && kind == MeSwimming && stopAfterFirstArrival
        && meProperty(programObjectOf(int(MeSwimming)), "firstArrival").toLongLong() != 0)
        return false;
    return true;
}

QVariant CyclicDisplayboard::rowVisualTag(unsigned row)
{
    Q_UNUSED(row)
    return QVariant();
}

void CyclicDisplayboard::refreshMember(Refresh member, unsigned row)
{
    static_assert(mePlansInOrder(), "the plans are listed in the order of the members");
    if (size_t(member) < size_t(Refresh::PlanCount)) {
        refreshByPlan(member, row);
        return;
    }
    switch (member) {
    case Refresh::ShowTabTwoLanesTime:
        if (programKind() == MeParallelSlalom || programKind() == MeDualTimer)
            gatherDualRunningTimes(row, 0, 2, 0);
        break;
    case Refresh::ShowDualTimeLayout2: gatherDualRunningTimes(row, runningRow(row).displayType, 2, 0); break;
    case Refresh::ShowDualTimeLayout4: gatherDualRunningTimes(row, runningRow(row).displayType, 4, 0); break;
    case Refresh::ShowDualTimeRed: gatherDualRunningTimes(row, runningRow(row).displayType, 1, MePistaR); break;
    case Refresh::ShowDualTimeBlue: gatherDualRunningTimes(row, runningRow(row).displayType, 1, MePistaB); break;
    case Refresh::ShowTabGapRunningGap: refreshGapDisplay(row, 0); break;
    case Refresh::DrawGraphicGapRunningGap: refreshGapDisplay(row, 1); break;
    case Refresh::SendLineGapRunningGap: refreshGapDisplay(row, 4); break;
    case Refresh::SendLineSpeedTrack: refreshSpeedTrack(); break;
    case Refresh::DrawGraphicTwoTracks: refreshTwoTracks(row); break;
    default: break;
    }
}

void CyclicDisplayboard::refreshByPlan(Refresh member, unsigned row)
{
    const MePlan &plan = mePlans[size_t(member)];
    if (plan.repeat != RepeatNone)
        repeatRankLines(plan.repeat, row);
    if (plan.prefix != PrefixNone)
        writeRankPrefix(plan.prefix == PrefixRankLane, row);
    if (plan.rows != RowsAll) {
        const int first = plan.rows == RowsSwimFrom1 ? 1 : 0;
        if (programKind() != MeSwimming || swimmingRunningRow(first) != int(row))
            return;
    }
    if (plan.writer == MeWriter::None || !guardPasses(plan.guard, row))
        return;
    qint64 time = 0, penaltyAsTime = 0;
    double penalty = 0;
    int precision = racePrecision();
    char letter = 0;
    bool running = true, onlySeconds = false;
    // A reference event without a time: nothing to show this time round.
    if (!getRunningTime(row, &time, &penalty, &penaltyAsTime, &precision, &letter, &running, true, &onlySeconds))
        return;
    const RunningRowInfo info = runningRow(row);
    if (plan.lapSinceIntermediate && programKind() == MeSimpleStopwatch) {
        QObject *worker = meProperty(programObjectOf(int(MeSimpleStopwatch)), "worker").value<QObject *>();
        const MeEventPtr intermediate = meEvent(worker, "intermediateEvent");
        if (intermediate && !intermediate->getTicks())
            return;
        qint64 now = 0;
        DateTime::getCurrentTicks(now);
        if (intermediate)
            time = now - *intermediate->getTicks() - tickDelay;
    }
    const int displayType = info.displayType == 13 ? 13 : 1;
    const boost::optional<quint8> seconds = quint8(onlySeconds ? 1 : 0);
    const int tab = int(row) * 256;
    const uint kind = programKind();
    const char channel = isRunningTimeWithDecimal ? '2' : '1';
    const char shownLetter = plan.letter ? letter : char(0);
    const auto tabTime = [&](int column, int format, bool runningWriter) {
        const boost::optional<int> width = format ? boost::optional<int>(format) : boost::none;
        if (runningWriter)
            displayRunningTime(tab + column, time, width, precision, letter, seconds);
        else
            displayTime(tab + column, time, width, precision, letter, seconds, boost::none, false);
    };
    const auto graphicTime = [&](const MePlace &place, bool runningWriter, char prefix) {
        if (runningWriter)
            drawGraphicRunningTime(displayType, place.x, int(row) * 24 + place.dy, place.op, precision, uint(place.font),
                                   place.width, time, prefix, seconds);
        else
            drawGraphicTime(displayType, place.x, int(row) * 24 + place.dy, place.op, precision, uint(place.font),
                            place.width, time, prefix, seconds);
    };
    const auto graphicPenalty = [&](const MePlace &place, int penaltyPrecision) {
        drawGraphicTime(displayType, place.x, int(row) * 24 + place.dy, place.op, penaltyPrecision, uint(place.font),
                        place.width, penaltyAsTime, 0, quint8(1));
    };

    switch (plan.writer) {
    case MeWriter::TabRunFin: tabTime(plan.place.x, plan.place.font, running); break;
    case MeWriter::TabRunOnly: tabTime(plan.place.x, plan.place.font, true); break;
    case MeWriter::TabByPrecision: {
        const bool hundredths = racePrecision() == MePrecisionCen;
        const int column = hundredths ? 3 : 4;
        const int format = hundredths ? 0x600 : 0x500;
        if (running)
            tabTime(column, format, true);
        else
            displayTime(tab + column, time, format, precision, letter, seconds, boost::none, false);
        break;
    }
    case MeWriter::NumberField:
        displayNumberField(plan.place.font, row, time, info.bib, precision, false, !running, letter);
        break;
    case MeWriter::GraphicRunFin: graphicTime(plan.place, running, shownLetter); break;
    case MeWriter::GraphicRunOnly: graphicTime(plan.place, true, 0); break;
    case MeWriter::GraphicPenaltyVariant:
        if (running) {
            graphicTime(plan.place, true, 0);
        } else {
            MePlace final = plan.second;
            final.op = letter == mePenaltyLetter() ? 128u : 0u;
            graphicTime(final, false, 0);
            if (final.op)
                drawGraphicText(displayType, 0, int(row) * 24, 0, 3, "%s",
                                QCoreApplication::translate("CyclicDisplayboard", "P", "Penalty").toLatin1().constData());
        }
        break;
    case MeWriter::GraphicTimeAndPenalty:
        graphicTime(plan.place, running, 0);
        graphicPenalty(plan.second, plan.second.x == 150 ? MePrecisionSec : Utils::getPenaltyPrecision());
        break;
    case MeWriter::TabPenaltyTag:
        if (rowVisualTag(row).toString() == QLatin1String("_bd_visual7D")) {
            displayTime(tab, penaltyAsTime, 0x900, Utils::getPenaltyPrecision(), 0, quint8(1), boost::none, false);
        } else {
            tabTime(plan.place.x, plan.place.font, running);
            displayTime(tab + plan.second.x, penaltyAsTime, plan.second.font, Utils::getPenaltyPrecision(), 0, quint8(1),
                        boost::none, false);
        }
        break;
    case MeWriter::GraphicPenaltyTag:
        if (rowVisualTag(row).toString() == QLatin1String("_bd_visual7C")) {
            MePlace alone {0, 0, 4, 90, 0};
            graphicPenalty(alone, MePrecisionSec);
        } else {
            graphicPenalty(plan.second, Utils::getPenaltyPrecision());
            graphicTime(plan.place, running, 0);
        }
        break;
    case MeWriter::Line: sendLineProtocolTime(row, info.bib, time, 0, channel, 7); break;
    case MeWriter::LineB: sendLineProtocolTime(row, info.bib, time, 0, running ? channel : 'A', 7); break;
    case MeWriter::LineSpeed: sendLineProtocolSpeed(info.bib, time, penalty, channel); break;
    case MeWriter::LineRank: {
        QObject *worker = kind == MeShowJumping ? meProperty(programObjectOf(int(MeShowJumping)), "worker").value<QObject *>()
                                                : nullptr;
        sendLineProtocolRank(info.bib, time, OptionalTicks(penaltyAsTime), channel, 0,
                             worker ? meProperty(worker, "state").toInt() : 0);
        break;
    }
    case MeWriter::Gemini: {
        const int code = racePrecision() == MePrecisionSec ? 5 : (isRunningTimeWithDecimal ? 3 : 4);
        sendTimeGemini(info.bib, time, code, running ? 'R' : 'S');
        break;
    }
    case MeWriter::Pendrel: sendTimePendrel(time, precision, running, onlySeconds); break;
    case MeWriter::VR975: sendTimeVR975(time, precision, running, onlySeconds); break;
    case MeWriter::Longines: sendTimeLongines(time, precision, running, onlySeconds); break;
    case MeWriter::Omega: sendTimeOmega(time, precision, running, onlySeconds); break;
    case MeWriter::None: break;
    case MeWriter::LineLane: sendLineProtocolLaneTime(row, time); break;
    case MeWriter::TabPointTime:
        sendText(tab, "%2d", int((penaltyAsTime / 50000) % 100));
        displayRunningTime(tab + plan.place.x, time, plan.place.font, precision, 0, seconds);
        break;
    case MeWriter::Osm6: {
        const bool ares = info.displayType == 14;
        if (kind == MeSwimming) {
            const int target = swimmingRunningRow(1);
            if (target < 1)
                break;
            char buffer[32] = {};
            const unsigned format = (racePrecision() == MePrecisionSec ? 5u : (isRunningTimeWithDecimal ? 3u : 4u))
                | visualizationMode | 0x300u;
            const unsigned start = DateTime::timeFormatter(time, buffer, int(sizeof buffer), format, onlySeconds, false,
                                                           0, false, nullptr);
            const QByteArray text = QByteArray(buffer + std::min<unsigned>(start, sizeof buffer - 1));
            sendOsm6Line(unsigned(target - 1), "1   " + text);
            break;
        }
        displayNumberRankPenalty(info.displayMode, info.bib, quint32(std::max(0, info.run)), 0, time,
                                 OptionalTicks(penaltyAsTime), ares ? 1 : 0, QVariant(), QVariant(), false);
        break;
    }
    case MeWriter::GapByType: {
        if (kind == MeSimpleStopwatch)
            break;
        const RunningRace *race = runningRace();
        const TimeToBeatState state = race ? race->getTimeToBeat() : TimeToBeatState();
        if (!state.toBeat)
            break;
        displayTimeByType(row, info.displayType, plan.place.font, time - state.toBeat->getNetTime(), precision, 0,
                          true);
        break;
    }
    case MeWriter::LapsBehindLane:
        displayLapsBehindLane(info.displayType, info.bib, quint32(std::max(0, info.run)), row, 2, 0, 0, time, 0,
                              OptionalTicks(penaltyAsTime), precision, {});
        break;
    case MeWriter::Telecron: sendTimeTelecron(info.bib, time, running ? '0' : '1'); break;
    }
}

void CyclicDisplayboard::repeatRankLines(int repeat, unsigned row)
{
    RunningRace *race = runningRace();
    TimeToBeatState state;
    // One snapshot: the counter's step and the entries under the one lock.
    if (!race || !race->takeTimeToBeatRepeat(state))
        return;
    // A lap entry is shown only when the laps are ranked; a missing one clears the line.
    const auto shown = [this](const RankingPtr &entry) {
        return !entry || unsigned(entry->getLogicalChannel()) == MeStop || isShowLapRank;
    };
    const int displayType = runningRow(row).displayType == 13 ? 13 : 1;
    const RankRowOptions options;
    switch (repeat) {
    case RepeatPreviousText:
        if (shown(state.ahead))
            displayRankLineText(row, 0, state.ahead, 0, 0, options, 0);
        break;
    case RepeatNextText:
        if (shown(state.toBeat))
            displayRankLine(row, 0, state.toBeat, 0, 0, options, 0);
        break;
    case RepeatNextKind4:
        if (shown(state.toBeat))
            displayRankLine(row, 0, state.toBeat, displayType, 4, options, 0);
        break;
    case RepeatNextKind2:
        if (shown(state.toBeat))
            displayRankLine(row, 0, state.toBeat, displayType, 2, options, 128);
        break;
    case RepeatPrevNextKind1:
        if (shown(state.ahead))
            displayRankLineText(row, 0, state.ahead, displayType, 1, options, 128);
        if (shown(state.toBeat))
            displayRankLine(row, 2, state.toBeat, displayType, 1, options, 128);
        break;
    case RepeatToBeatTime:
        displayRankTime(row, 0, state.toBeat, displayType, 2, 128);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// The two tracks of the dual programs

void CyclicDisplayboard::gatherDualRunningTimes(unsigned row, int displayType, int layout, int trackFilter)
{
    const uint kind = programKind();
    QObject *dual = dualProgram();
    const RunningRace *race = runningRace();
    if (!dual || !race)
        return;
    const MeEventPtr a = meEvent(dual, "startEventA");
    const MeEventPtr b = meEvent(dual, "startEventB");
    if (!a && !b)
        return;
    // A start without a time gives no running time this time round.
    if ((a && !a->getTicks()) || (b && !b->getTicks()))
        return;
    qint64 now = 0;
    DateTime::getCurrentTicks(now);
    now -= tickDelay;
    qint64 tA = a ? now - *a->getTicks() : 0;
    qint64 tB = b ? now - *b->getTicks() : 0;
    const bool startNotPresent = kind == MeParallelSlalom && meProperty(dual, "startMode").toInt() == 2;
    if (!meProperty(dual, "isRunBlocked").toBool() && race->displayMode == Kov3Enum::SHOW_TOTAL
        && race->getCurrentRun() != 1) {
        tA += meProperty(dual, "totalOffsetA").toLongLong();
        tB += meProperty(dual, "totalOffsetB").toLongLong();
    }
    const bool ra = a && race->isRunningTimeShownA;
    const bool rb = b && race->isRunningTimeShownB;
    const int stA = meProperty(dual, "lane1State").toInt();
    const int stB = meProperty(dual, "lane2State").toInt();
    const MeEventPtr recA = meEvent(dual, "recordA");
    const MeEventPtr recB = meEvent(dual, "recordB");
    const int current = meProperty(dual, "currentTrackFlag").toInt();
    const bool t0 = applicationTimerActive(0);
    const bool t10 = applicationTimerActive(10);
    const bool fR = (trackFilter & MePistaR) != 0;
    const bool fB = (trackFilter & MePistaB) != 0;
    const auto isStop = [](const MeEventPtr &e) { return e && unsigned(e->getLogicalChannel()) == MeStop; };

    const auto show = [&](int flag, qint64 t) { renderDualRunningTime(row, flag, displayType, layout, &t, nullptr, 0); };
    const auto gap = [&](int flag, qint64 t, const MeEventPtr &rec, bool recIsA) {
        qint64 recTime = rec->getTicks().value_or(0);
        if (startNotPresent)
            recTime += meProperty(dual, recIsA ? "totalOffsetA" : "totalOffsetB").toLongLong();
        qint64 difference = 0;
        const int comparison = DateTime::compareTime(t, recTime, &difference);
        qint64 shown = std::abs(difference);
        qint64 second = t;
        renderDualRunningTime(row, flag, displayType, layout, &shown, &second, comparison);
    };
    const auto branchA = [&]() {
        if (recA)
            gap(MePistaB, tB, recA, true);
        else
            show(MePistaB, tB);
    };
    const auto branchB = [&]() {
        if (recB)
            gap(MePistaR, tA, recB, false);
        else
            show(MePistaR, tA);
    };

    if (kind == MeDualTimer && meProperty(dual, "configuration").toInt() == 2) {
        if (ra)
            show(MePistaR, tA);
        if (rb)
            show(MePistaB, tB);
        return;
    }
    if (ra) {
        bool toStep6 = false;
        if (stB == 2) {
            if (isStop(recB) && stA != 2) {
                if (!fB)
                    gap(MePistaR, tA, recB, false);
                return;
            }
            toStep6 = true;
        } else if (current != MePistaR) {
            toStep6 = true;
        }
        if (!toStep6) {
            if (t0 && t10)
                return;
            if (t0 && !fR) {
                branchA();
                return;
            }
            if (!t10) {
                if (fB) {
                    show(0, tB);
                } else if (displayType == 255) {
                    show(MePistaR, tA);
                    if (stB == 1)
                        show(MePistaB, tB);
                } else {
                    show(0, tA);
                }
                return;
            }
            if (fB)
                show(0, tB);
            else
                branchB();
            return;
        }
    }
    if (!rb)
        return;
    if (stA == 2) {
        if (isStop(recA) && stB != 2 && !fR)
            gap(MePistaB, tB, recA, true);
        return;
    }
    if (current != MePistaB || (t0 && t10))
        return;
    if (t0 && !fR) {
        branchA();
        return;
    }
    if (!t10 || fB) {
        if (fR) {
            show(0, tA);
        } else if (displayType == 255) {
            if (stA == 1)
                show(MePistaR, tA);
            show(MePistaB, tB);
        } else {
            show(0, tB);
        }
        return;
    }
    branchB();
}

void CyclicDisplayboard::refreshGapDisplay(unsigned row, int family)
{
    const uint kind = programKind();
    QObject *dual = dualProgram();
    const RunningRace *race = runningRace();
    if (!dual || !race || (kind != MeDualTimer && kind != MeParallelSlalom))
        return;
    const MeEventPtr a = meEvent(dual, "startEventA");
    const MeEventPtr b = meEvent(dual, "startEventB");
    if (!a || !b || !a->getTicks() || !b->getTicks())
        return;
    qint64 now = 0;
    DateTime::getCurrentTicks(now);
    now -= tickDelay;
    qint64 tA = now - *a->getTicks();
    qint64 tB = now - *b->getTicks();
    if (kind == MeParallelSlalom && meProperty(dual, "startMode").toInt() != 2
        && !meProperty(dual, "isRunBlocked").toBool() && race->displayMode == Kov3Enum::SHOW_TOTAL
        && race->getCurrentRun() != 1) {
        tA += meProperty(dual, "totalOffsetA").toLongLong();
        tB += meProperty(dual, "totalOffsetB").toLongLong();
    }
    const int stA = meProperty(dual, "lane1State").toInt();
    const int stB = meProperty(dual, "lane2State").toInt();
    const MeEventPtr recA = meEvent(dual, "recordA");
    const MeEventPtr recB = meEvent(dual, "recordB");
    const bool t0 = applicationTimerActive(0);
    const bool t1 = applicationTimerActive(1);
    const bool t10 = applicationTimerActive(10);
    const int displayType = runningRow(row).displayType == 13 ? 13 : 1;
    const int y = int(row) * 24;
    const int precision = racePrecision();
    const char channel = isRunningTimeWithDecimal ? '2' : '1';
    const quint32 bibA = meProperty(dual, "lane1Bib").toUInt();
    const quint32 bibB = meProperty(dual, "lane2Bib").toUInt();
    const auto isStop = [](const MeEventPtr &e) { return e && unsigned(e->getLogicalChannel()) == MeStop; };

    if (stA != 2 && stB != 2 && !t10 && !t0 && !t1) {
        if (family == 0)
            clearTabRow(row);
        else if (family == 4)
            clearLineProtocolRow(row);
        else
            drawGraphicRunningTime(displayType, 10, y + 16, 0, precision, 1, 0, qint64(0), 0, boost::none);
        return;
    }
    const auto showGap = [&](qint64 later, qint64 earlier, quint32 bib) {
        qint64 difference = 0;
        DateTime::compareTime(later, earlier, &difference);
        const qint64 gap = std::abs(difference);
        const char sign = gap != 0 ? '+' : char(0);
        if (family == 0)
            displayRunningTime(int(row) * 256, gap, 0x900, precision, sign, boost::none);
        else if (family == 4)
            sendLineProtocolTime(row, bib, gap, 0, channel, 7);
        else
            drawGraphicRunningTime(displayType, 10, y + 16, 0, precision, 1, 0, gap, '+', boost::none);
    };
    // Each side: while its timer holds the other track's result, the gap to
    // that result; otherwise its own time (graphic) and the gap to the other
    // track's finish.
    const auto side = [&](bool shown, bool timerHeld, const MeEventPtr &ownRecord, const char *sideQuery, qint64 own,
                          qint64 other, int otherState, const MeEventPtr &otherRecord, quint32 ownBib,
                          quint32 otherBib, int graphicDy) {
        if (!shown)
            return;
        if (timerHeld) {
            if (ownRecord && ownRecord->getTicks() && meProperty(dual, sideQuery).toBool() && other > *ownRecord->getTicks())
                showGap(other, *ownRecord->getTicks(), otherBib);
            return;
        }
        if (family == 1)
            drawGraphicRunningTime(displayType, 10, y + graphicDy, 0, precision, 1, 0, own, 0, boost::none);
        if (otherState == 2 && isStop(otherRecord) && otherRecord->getTicks()
            && (family != 1 || own > *otherRecord->getTicks()))
            showGap(own, *otherRecord->getTicks(), ownBib);
    };
    side(race->isRunningTimeShownA, t0, recA, "isSideA", tA, tB, stB, recB, bibA, bibB, 0);
    side(race->isRunningTimeShownB, t10, recB, "isSideB", tB, tA, stA, recA, bibB, bibA, 8);
}

void CyclicDisplayboard::refreshSpeedTrack()
{
    QObject *dual = dualProgram();
    const RunningRace *race = runningRace();
    if (!dual || !race)
        return;
    qint64 now = 0;
    DateTime::getCurrentTicks(now);
    now -= tickDelay;
    const bool quad = programKind() == MeDualTimer && meProperty(dual, "configuration").toInt() == 2;
    const auto half = [&](bool shown, bool held, const char *startName, const char *bibName, SpeedTrackHalf &out) {
        const MeEventPtr start = meEvent(dual, startName);
        if (!shown || held || !start || !start->getTicks())
            return false;
        out.runTime = now - *start->getTicks();
        out.bib = quad ? 0xFFFDu : meProperty(dual, bibName).toUInt();
        return true;
    };
    SpeedTrackHalf red, blue;
    const bool withRed = half(race->isRunningTimeShownA, applicationTimerActive(11), "startEventA", "lane1Bib", red);
    const bool withBlue = half(race->isRunningTimeShownB, applicationTimerActive(10), "startEventB", "lane2Bib", blue);
    if (withRed || withBlue)
        sendSpeedTrackRecord(withRed ? &red : nullptr, withBlue ? &blue : nullptr);
}

void CyclicDisplayboard::writeRankPrefix(bool lane, unsigned row)
{
    const RunningRowInfo info = runningRow(row);
    const bool group = info.displayMode == Kov3Enum::SHOW_GROUP;
    const int tab = int(row) * 256;
    if (!lane) {
        if (group || info.bib > 9999)
            sendText(tab, "%s", "         ");
        else
            sendText(tab, "    %4.1u ", info.bib);
        return;
    }
    const bool swimming = programKind() == MeSwimming;
    const QString full = swimming ? QCoreApplication::translate("CyclicDisplayboard", "R   L%3.1u", "Rank, Lane")
                                  : QCoreApplication::translate("CyclicDisplayboard", "R   N%3.1u", "Rank, Number");
    const QString none = swimming ? QCoreApplication::translate("CyclicDisplayboard", "R   L--- ", "Rank, Lane")
                                  : QCoreApplication::translate("CyclicDisplayboard", "R   N--- ", "Rank, Number");
    if (group || info.bib >= 1000)
        sendText(tab, "%s", none.toLatin1().constData());
    else
        sendText(tab, full.toLatin1().constData(), info.bib);
}

int CyclicDisplayboard::swimRankingCount()
{
    RankingsListModelEx *ranking = rankingModel.data();
    return ranking ? int(ranking->countAll()) : 0;
}

int CyclicDisplayboard::swimCurrentLane()
{
    RankingsListModelEx *ranking = rankingModel.data();
    return ranking ? ranking->property("currentLane").toInt() : 0;
}

int CyclicDisplayboard::swimmingRunningRow(int firstRow)
{
    QObject *swimming = programObjectOf(int(MeSwimming));
    if (!swimming)
        return -1;
    // The heat status is a copy the program hands out.
    QVariantMap status;
    QMetaObject::invokeMethod(swimming, "getHeatStatus", Qt::DirectConnection, Q_RETURN_ARG(QVariantMap, status));
    const int count = swimRankingCount();
    const int lane = swimCurrentLane();
    const QVariantList lanes = status.value(QStringLiteral("lanes")).toList();
    const bool armed = lane >= 0 && lane < lanes.size()
        && (lanes.at(lane).toMap().value(QStringLiteral("flags")).toUInt() & 0x2000u);
    const bool staticRanking = meProperty(swimming, "isStaticRankingOnDisplayboard").toBool();
    if (count == 0 || armed)
        return firstRow;
    if (staticRanking)
        return -1;
    const int next = count + 1;
    return meProperty(swimming, "totalLanes").toInt() >= next ? next - 1 + firstRow : -1;
}

void CyclicDisplayboard::refreshTwoTracks(unsigned row)
{
    QObject *dual = dualProgram();
    const RunningRace *race = runningRace();
    if (!dual || !race)
        return;
    const MeEventPtr a = meEvent(dual, "startEventA");
    const MeEventPtr b = meEvent(dual, "startEventB");
    if (!a || !b || !a->getTicks() || !b->getTicks())
        return;
    qint64 now = 0;
    DateTime::getCurrentTicks(now);
    now -= tickDelay;
    qint64 tA = now - *a->getTicks();
    qint64 tB = now - *b->getTicks();
    // Runs without gaps show totals: each track counts its earlier runs, unless
    // the slalom runs without start impulse (its results carry them instead).
    bool gapShown = true;
    QMetaObject::invokeMethod(dual, "isShowGap", Qt::DirectConnection, Q_RETURN_ARG(bool, gapShown),
                              Q_ARG(int, int(race->getCurrentRun())));
    if (!(programKind() == MeParallelSlalom && meProperty(dual, "startMode").toInt() == 2) && !gapShown
        && race->displayMode == Kov3Enum::SHOW_TOTAL) {
        tA += meProperty(dual, "totalOffsetA").toLongLong();
        tB += meProperty(dual, "totalOffsetB").toLongLong();
    }
    const int displayType = runningRow(row).displayType == 13 ? 13 : 1;
    const int y = int(row) * 24;
    if (race->isRunningTimeShownA && !applicationTimerActive(0))
        drawGraphicRunningTime(displayType, 35, y, 0, racePrecision(), 2, 55, tA, 0, boost::none);
    if (race->isRunningTimeShownB && !applicationTimerActive(10))
        drawGraphicRunningTime(displayType, 35, y + 12, 0, racePrecision(), 2, 55, tB, 0, boost::none);
}

void CyclicDisplayboard::renderDualRunningTime(unsigned row, int trackFlag, int displayType, int layout,
                                               const qint64 *time, const qint64 *secondTime, int comparison)
{
    if (!time)
        return;
    const char sign = signCharOf(comparison);
    const RunningRace *race = runningRace();
    const int leftSide = getTrackFlagOf(boost::none, boost::none);
    const bool leftRed = leftSide != MePistaB;
    if (displayType == 0) {
        int column = 4;
        if (trackFlag == MePistaR)
            column = leftRed ? 0 : 9;
        else if (trackFlag == MePistaB)
            column = leftRed ? 9 : 0;
        displayRunningTime(int(row) * 256 + column, *time, 0x900, racePrecision(), sign, boost::none);
        return;
    }
    if (displayType == 1 || displayType == 13) {
        const int y = int(row) * 24;
        int x = 0, dy = 0;
        uint font = 1;
        if (layout == 2) {
            dy = 12;
            font = 2;
            x = trackFlag == 0 ? 45 : ((trackFlag == MePistaR) == leftRed ? 8 : 98);
        } else if (layout == 4) {
            font = 4;
            x = trackFlag == 0 ? 135 : ((trackFlag == MePistaR) == leftRed ? 0 : 180);
        } else if (layout == 1) {
            font = 4;
        }
        drawGraphicRunningTime(displayType, x, layout == 1 || layout == 2 || layout == 4 ? y + dy : 0, 0,
                               racePrecision(), font, 0, *time, sign, boost::none);
        return;
    }
    if (displayType != 255 || !serial || !race)
        return;
    QObject *dual = dualProgram();
    const uint kind = programKind();
    const bool red = trackFlag != MePistaB;
    Result record;
    record.Run = race->getCurrentRun();
    if (kind == MeParallelSlalom && record.Run == 0)
        record.Run = meProperty(dual, red ? "lane1Run" : "lane2Run").toUInt();
    record.BibNumber = meProperty(dual, red ? "lane1Bib" : "lane2Bib").toUInt();
    if (kind == MeDualTimer && meProperty(dual, "configuration").toInt() == 2) {
        const quint32 first = meProperty(dual, red ? "bibNumber1" : "bibNumber3").toUInt();
        const quint32 second = meProperty(dual, red ? "bibNumber2" : "bibNumber4").toUInt();
        const MeEventPtr firstRecord = meEvent(dual, red ? "recordLane1" : "recordLane3");
        const MeEventPtr secondRecord = meEvent(dual, red ? "recordLane2" : "recordLane4");
        const bool firstStopped = firstRecord && unsigned(firstRecord->getLogicalChannel()) == MeStop;
        const bool secondOpen = second == 64999 || !secondRecord || unsigned(secondRecord->getLogicalChannel()) != MeStop;
        record.BibNumber = first == 64999 || (firstStopped && secondOpen) ? second : first;
    }
    QString mode;
    switch (race->displayMode) {
    case 1: mode = QStringLiteral("B"); break;
    case 0:
    case 3:
    case 7: mode = QStringLiteral("A"); break;
    case 2: mode = QStringLiteral("C"); break;
    default: break;
    }
    const char track = red ? 'R' : 'B';
    if (secondTime) {
        record.RunTime = *secondTime;
        serial->serial_outTime(record, mode, QStringLiteral("0"), track, 0, false);
        const bool pairOnlyFirst = meProperty(dual, "isFirstPair").toBool() && !meProperty(dual, "isSecondPair").toBool();
        if (race->getCurrentRun() != 0 && !pairOnlyFirst) {
            record.RunTime = comparison < 0 ? -*time : *time;
            serial->serial_outTime(record, QStringLiteral("T"), QStringLiteral("0"), track, 0, false);
        }
        return;
    }
    record.RunTime = *time;
    serial->serial_outTime(record, mode, QStringLiteral("0"), track, 0, false);
}

} // namespace Vq::Kov3::UI
