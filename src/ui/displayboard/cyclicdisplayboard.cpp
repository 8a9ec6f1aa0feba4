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
#include "serial.h"
#include "utils.h"
#include "vqexception.h"

#include <QCoreApplication>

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
    CyclicHandler *handler = cyclicHandler.data();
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
    CyclicHandler *handler = cyclicHandler.data();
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
    CyclicHandler *handler = cyclicHandler.data();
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
            // The two-track running line comes with the cyclic display functions.
            PendingCalls::record(QStringLiteral("CyclicDisplayboard::displayDualTrackRunning 255 0"));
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
