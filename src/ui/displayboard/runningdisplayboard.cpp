#include "runningdisplayboard.h"

#include "application.h"
#include "basedal_qxorm_orvix.h"
#include "displayboard.h"
#include "displayboardslistmodelex.h"
#include "groupslistmodelex.h"
#include "pendingcalls.h"
#include "rankingslistmodelex.h"
#include "runningrace.h"
#include "utils.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopeGuard>
#include <QThread>

#include <chrono>
#include <mutex>
#include <thread>

namespace Vq::Kov3::UI {

namespace {

namespace Op = DisplayboardOperation;

// The displayboard of the open race, for the cyclic handler's tick.
std::mutex openDisplayboardMutex;
RunningDisplayboard *openDisplayboard = nullptr;

// The board models the settings check looks for (the catalogue's answers to operation 32).
const QString boardCheckZelkModel = QStringLiteral("ZELK");
const QString boardCheckOsm6Model = QStringLiteral("OSM6");
const QString boardCheckAresModel = QStringLiteral("ARES");
const QString boardCheckClockModel = QStringLiteral("Pendrel");

bool isBoardTrack(int track)
{
    return track == 0 || track == 1;
}

// A pause timer holds its track while it counts (neither expired nor idle).
bool isPauseCounting(const TimerSoftware *timer)
{
    const quint32 count = timer->count();
    return count != 0 && count != TimerSoftware::Stopped;
}

DisplayboardCommand boardCommandWithOperation(int operation)
{
    DisplayboardCommand command;
    command.operation = operation;
    return command;
}

// One display function run under its own guard: a failure is reported and
// the caller carries on with the next row.
bool runBoardFunctionGuarded(const char *function, const std::function<void()> &call)
{
    try {
        call();
        return true;
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), function, __FILE__, __LINE__);
    } catch (...) {
        Exceptions::inlineExceptionHandler("unknown exception", function, __FILE__, __LINE__);
    }
    return false;
}

} // namespace

RunningDisplayboard::RunningDisplayboard(RunningRace *race, QObject *parent)
    : AvailableDisplayboards(race, parent)
    , m_race(race)
    , m_raceGuard(race)
{
    for (auto &lock : trackLocks)
        lock = std::make_shared<std::recursive_mutex>();
    buildFunctionTable();
    for (int track = 0; track < TrackCount; ++track) {
        commandQueues[size_t(track)].clear();
        setLastCommand(track, boardCommandWithOperation(Op::Clear));
        // A hold left over from a race closed before does not hold this one.
        pauseTimer(track)->stop();
    }
    startExecuteCommandsThread(0);
    startExecuteCommandsThread(1);
    if (m_race) {
        std::lock_guard<std::mutex> locker(openDisplayboardMutex);
        openDisplayboard = this;
    }
}

RunningDisplayboard::~RunningDisplayboard()
{
    {
        std::lock_guard<std::mutex> locker(openDisplayboardMutex);
        if (openDisplayboard == this)
            openDisplayboard = nullptr;
    }
    {
        // One flag read by both workers, each under its own wake mutex: it is
        // set with both held, so neither worker reads it while it changes.
        std::scoped_lock locker(wakeMutexes[0], wakeMutexes[1]);
        stopWorkers = true;
        wakeConditions[0].notify_all();
        wakeConditions[1].notify_all();
    }
    // A row function may ask this thread for something by a blocking queued
    // call: when a worker is not done at once, events keep flowing while it
    // finishes. An idle worker ends without that, so closing a race seldom
    // runs other events in the middle of its teardown.
    for (int track = 0; track < TrackCount; ++track) {
        std::thread &worker = m_workers[size_t(track)];
        if (!worker.joinable())
            continue;
        const std::atomic_bool &ended = m_workerEnded[size_t(track)];
        for (int i = 0; i < 100 && !ended; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        while (!ended) {
            if (QCoreApplication::instance())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        worker.join();
    }
    for (int track = 0; track < TrackCount; ++track)
        pauseTimer(track)->stop();
}

QVariant RunningDisplayboard::displayTick(DisplayboardCommand command)
{
    Q_UNUSED(command)
    return QVariant();
}

// ---- board rows ----

void RunningDisplayboard::checkSelectedDisplayboards(bool resetSpeed)
{
    rotatingRestart = false;
    rotatingPosition = 0;
    rotatingNextStart = 0;
    DisplayboardCommand command;
    command.operation = Op::RotationReset;
    callRows(command, "Vq::Kov3::UI::RunningDisplayboard::checkSelectedDisplayboards");
    widthSum = 10;
    widthMax = 0;
    command.operation = Op::WidthQuery;
    callRows(command, "Vq::Kov3::UI::RunningDisplayboard::checkSelectedDisplayboards");
    isResultFollowUpWanted = false;
    lineProtocolRowCount = 0;
    timeToBeatPageCount = 0;
    command.operation = Op::CapabilityQuery;
    callRows(command, "Vq::Kov3::UI::RunningDisplayboard::checkSelectedDisplayboards");
    bool clock = false;
    // Rows in ascending order: when several boards ask for a speed, the last one's stays.
    for (const QString &model : rowModels()) {
        if (resetSpeed && model == boardCheckZelkModel)
            serialSpeed = 2400;
        else if (resetSpeed && (model == boardCheckOsm6Model || model == boardCheckAresModel))
            serialSpeed = 9600;
        else if (model == boardCheckClockModel)
            clock = true;
    }
    hasClockRow = clock;
    hasPendrelBoard = clock;
}

QList<QString> RunningDisplayboard::rowModels()
{
    QList<QString> models;
    const QMap<int, DisplayboardFunction> rows = rowFunctionsCopy();
    DisplayboardCommand query;
    query.operation = Op::BoardModel;
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (it.key() < 0 || it.key() >= BoardRowCount || !it.value())
            continue;
        QVariant answer;
        runBoardFunctionGuarded("Vq::Kov3::UI::RunningDisplayboard::rowModels",
                                [&]() { answer = it.value()(query, unsigned(it.key())); });
        // An answer that is no text matches no model.
        models.append(answer.typeId() == QMetaType::QString ? answer.toString() : QString());
    }
    return models;
}

bool RunningDisplayboard::hasZelk()
{
    return rowModels().contains(boardCheckZelkModel);
}

bool RunningDisplayboard::hasOSM6()
{
    const QList<QString> models = rowModels();
    return models.contains(boardCheckOsm6Model) || models.contains(boardCheckAresModel);
}

void RunningDisplayboard::autoConfig()
{
    sendAutoConfigMode(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sendAutoConfigSpeed();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

void RunningDisplayboard::setSpotOnOff(bool on)
{
    if (on == spotOnOff)
        return;
    spotOnOff = on;
    const char command[] = {BoardControl::ESC, ' ', 'P', '0', on ? '1' : '0', 0};
    sendCommandText(command);
    Q_EMIT spotOnOffChanged();
}

void RunningDisplayboard::setIsCleared(bool value)
{
    if (value == isCleared)
        return;
    isCleared = value;
    Q_EMIT isClearedChanged();
}

void RunningDisplayboard::callRows(const DisplayboardCommand &command, const char *function)
{
    const QMap<int, DisplayboardFunction> rows = rowFunctionsCopy();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (it.key() >= 0 && it.key() < BoardRowCount && it.value())
            runBoardFunctionGuarded(function, [&]() { it.value()(command, unsigned(it.key())); });
    }
}

void RunningDisplayboard::callTick(const DisplayboardCommand &command, const char *function)
{
    runBoardFunctionGuarded(function, [&]() { displayTick(command); });
}

// ---- queues ----

void RunningDisplayboard::sendCommand(int track, int operation, std::optional<quint32> bib, int run, int logicalChannel,
                                      int displayMode, std::optional<quint32> stopPause,
                                      std::optional<quint32> lapPause, std::optional<qint64> time, quint8 flag)
{
    pushCommand(track, operation, bib, run, logicalChannel, displayMode, stopPause, lapPause, std::nullopt,
                std::nullopt, std::nullopt, std::nullopt, time, flag);
}

void RunningDisplayboard::pushCommand(int track, int operation, std::optional<quint32> bib, int run,
                                      int logicalChannel, int displayMode, std::optional<quint32> stopPause,
                                      std::optional<quint32> lapPause, std::optional<quint32> value1,
                                      std::optional<quint32> value2, std::optional<quint32> value3,
                                      std::optional<quint32> value4, std::optional<qint64> time, quint8 flag)
{
    if (!isBoardTrack(track)) {
        qWarning() << "displayboard command" << operation << "for track" << track << "ignored: no such track";
        return;
    }
    auto command = std::make_shared<DisplayboardCommand>();
    std::lock_guard<std::recursive_mutex> locker(trackMutex(track));
    if (isCleared || isClosing)
        return;

    std::optional<quint32> tick;
    if (track != 0 || visualizationTimeMode == 0)
        tick = logicalChannel == DisplayboardChannel::Stop ? stopPause : lapPause;

    const DisplayboardCommand &locked = lockedCompetitors[size_t(track)];
    if (locked.bib && (locked.bib != bib || locked.run != run))
        return;
    if (programKind() == 2 && locked.bib)
        return;

    if (!applyQueueRules(track, operation, bib, run, logicalChannel))
        return;

    std::optional<quint32> group;
    if (bib && *bib != 0 && (Op::isResult(operation) || operation == Op::BeforeStart || operation == Op::StartRunningTime)) {
        if (GroupsListModelEx *groups = groupsModel.data(); groups && groups->exist(uint(run))) {
            if (displayMode == 4) {
                group = *bib - 1;
            } else if (const boost::optional<int> found = groups->getGroup(*bib, uint(run)); found && *found >= 0) {
                group = quint32(*found);
            }
        }
    }

    const auto fill = [&](DisplayboardCommand &c, int op, std::optional<quint32> holdTime) {
        c.operation = op;
        c.bib = bib;
        c.run = run;
        c.logicalChannel = logicalChannel;
        c.displayMode = displayMode;
        c.tick = holdTime;
        c.track = track;
        c.group = group;
        c.value1 = value1;
        c.value2 = value2;
        c.value3 = value3;
        c.value4 = value4;
        c.time = time;
        c.flag = flag;
        c.displayType = 255;
        c.listQuery = 0;
    };
    CommandQueue &queue = commandQueues[size_t(track)];
    fill(*command, operation, tick);
    queue.push(command);

    // A result that holds the track is followed by its rank for half the time.
    if (isResultFollowUpWanted && operation == Op::Result && tick) {
        if (applyQueueRules(track, Op::ResultFollowUp, bib, run, logicalChannel)) {
            auto followUp = std::make_shared<DisplayboardCommand>();
            fill(*followUp, Op::ResultFollowUp, *tick >> 1);
            queue.push(followUp);
        }
    }
    executeCommands(track);
}

bool RunningDisplayboard::applyQueueRules(int track, int operation, const std::optional<quint32> &bib, int run,
                                          int logicalChannel)
{
    CommandQueue &queue = commandQueues[size_t(track)];
    const DisplayboardCommand last = lastCommand(track);
    if (Op::isResult(operation) && logicalChannel == DisplayboardChannel::Stop) {
        // Waiting lap results give way to the stop result.
        std::size_t i = 0;
        CommandPtr waiting;
        while (queue.at(i, waiting)) {
            if (Op::isResult(waiting->operation) && waiting->logicalChannel != DisplayboardChannel::Stop)
                queue.eraseAt(i);
            else
                ++i;
        }
        // A lap result being held is cut short.
        if (Op::isResult(last.operation) && last.logicalChannel != DisplayboardChannel::Stop) {
            setLastCommand(track, boardCommandWithOperation(Op::Clear));
            pauseTimer(track)->stop();
        }
        return true;
    }
    const uint kind = programKind();
    // That running time already shows.
    if ((kind == 0 || kind == 1) && operation == Op::StartRunningTime && last.operation == Op::StartRunningTime
        && queue.isEmpty() && last.bib == bib && last.run == run)
        return false;
    return true;
}

void RunningDisplayboard::executeCommands(int track)
{
    if (!isBoardTrack(track))
        return;
    std::lock_guard<std::recursive_mutex> locker(trackMutex(track));
    CommandQueue &queue = commandQueues[size_t(track)];
    const std::size_t n = queue.size();
    if (n == 0)
        return;

    // Under a backlog the boards stay current instead of showing every step.
    std::size_t first = 0;
    CommandPtr head, second;
    queue.at(0, head);
    if (n >= 3) {
        queue.at(1, second);
        if (Op::isRunningTime(head->operation)) {
            first = 1;
            if (head->operation == Op::StartRunningTime && second->operation == Op::StopRunningTime)
                first = 2;
        }
    } else if (n == 2) {
        queue.at(1, second);
        if (head->operation == Op::StartRunningTime && second->operation == Op::StopRunningTime)
            first = 2;
        else if (head->operation == Op::StopRunningTime && lastCommand(track).operation == Op::StartRunningTime)
            first = 1;
    }

    std::size_t results = 0;
    const uint kind = programKind();
    if (kind != 3 && kind != 4 && kind != 5 && kind != 6) {
        CommandPtr c;
        for (std::size_t i = first; queue.at(i, c); ++i) {
            if (Op::isResult(c->operation))
                ++results;
        }
    }

    TimerSoftware *timer = pauseTimer(track);
    std::size_t current = first;
    CommandPtr c;
    while (current < queue.size()) {
        if (isPauseCounting(timer) || !queue.at(current, c))
            break;
        if (c->tick && *c->tick != 0) {
            timer->setCount(*c->tick);
            runCommand(track, current, *c);
            // The tick may have run the hold out (and stopped it) while the
            // rows were drawn: only a hold still counting is halved.
            if (results >= 4)
                timer->halveIfCounting();
            break;
        }
        runCommand(track, current, *c);
        current = 0;
    }
}

void RunningDisplayboard::runCommand(int track, std::size_t index, const DisplayboardCommand &command)
{
    static const char *const function = "Vq::Kov3::UI::RunningDisplayboard::executeCommands";
    // Each row runs on its own guard: a failing function neither keeps the
    // other rows dark nor holds the track; its command is not retried.
    bool failed = !runBoardFunctionGuarded(function, [&]() { displayTick(command); });
    const QMap<int, DisplayboardFunction> rows = rowFunctionsCopy();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (it.key() < 0 || it.key() >= BoardRowCount || !it.value())
            continue;
        if (!runBoardFunctionGuarded(function, [&]() { it.value()(command, unsigned(it.key())); }))
            failed = true;
    }
    if (!failed && !Op::keepsLastCommand(command.operation))
        setLastCommand(track, command);
    commandQueues[size_t(track)].eraseRange(0, index + 1);
}

DisplayboardCommand RunningDisplayboard::lastCommand(int track) const
{
    std::lock_guard<std::mutex> locker(m_lastCommandsMutex);
    return lastCommands[track == 1 ? 1 : 0];
}

void RunningDisplayboard::setLastCommand(int track, const DisplayboardCommand &command)
{
    std::lock_guard<std::mutex> locker(m_lastCommandsMutex);
    lastCommands[track == 1 ? 1 : 0] = command;
}

QList<DisplayboardCommand> RunningDisplayboard::queuedCommands(int track) const
{
    QList<DisplayboardCommand> commands;
    if (!isBoardTrack(track))
        return commands;
    CommandPtr c;
    for (std::size_t i = 0; commandQueues[size_t(track)].at(i, c); ++i)
        commands << *c;
    return commands;
}

// ---- workers ----

void RunningDisplayboard::startExecuteCommandsThread(int track)
{
    const QString name = QStringLiteral("ExecuteCommandsByThread%1").arg(track);
    // A thread of its own rather than one of the capped pool for the whole race.
    m_workers[size_t(track)] = std::thread([this, track, name]() {
        Utils::setCurrentThreadName(name);
        const size_t t = size_t(track);
        for (;;) {
            {
                std::unique_lock<std::mutex> locker(wakeMutexes[t]);
                wakeConditions[t].wait(locker, [this, t]() { return stopWorkers || m_wakePending[t]; });
                if (stopWorkers)
                    break;
                m_wakePending[t] = false;
            }
            try {
                executeCommands(track);
            } catch (const std::exception &e) {
                Exceptions::inlineExceptionHandler(e.what(), "RunningDisplayboard::startExecuteCommandsThread",
                                                   "displayboard/RunningDisplayboard", __LINE__);
            }
            ++m_workerPasses[t];
        }
        Dal_QxORM::closeThreadConnection();
        m_workerEnded[t] = true;
    });
}

void RunningDisplayboard::wakeExecuteCommandsThread(int track)
{
    if (!isBoardTrack(track))
        return;
    std::lock_guard<std::mutex> locker(wakeMutexes[size_t(track)]);
    m_wakePending[size_t(track)] = true;
    wakeConditions[size_t(track)].notify_all();
}

void RunningDisplayboard::wakeExpiredTracks()
{
    for (int track = 0; track < TrackCount; ++track) {
        if (pauseTimer(track)->stopIfExpired())
            wakeExecuteCommandsThread(track);
    }
    // The simple stopwatch shows its running time again once track 0 has
    // nothing left to show.
    if (programKind() == 2 && isCommandQueueEmpty(0))
        setRunningTimeShownA(true);
}

void RunningDisplayboard::wakeExpiredTracksOfOpenRace()
{
    std::lock_guard<std::mutex> locker(openDisplayboardMutex);
    if (openDisplayboard)
        openDisplayboard->wakeExpiredTracks();
}

int RunningDisplayboard::workerPasses(int track) const
{
    return isBoardTrack(track) ? m_workerPasses[size_t(track)].load() : 0;
}

// ---- rows ----

QMap<int, DisplayboardFunction> RunningDisplayboard::rowFunctionsCopy() const
{
    std::lock_guard<std::mutex> locker(m_rowFunctionsMutex);
    return rowFunctions;
}

QVariant RunningDisplayboard::callRowFunction(int row, const DisplayboardCommand &command)
{
    DisplayboardFunction function;
    {
        std::lock_guard<std::mutex> locker(m_rowFunctionsMutex);
        function = rowFunctions.value(row);
    }
    if (!function) {
        // No catalogue entry is bound yet: the call is noted for the checks
        // of what the programs and the events model ask of the boards.
        PendingCalls::record(QStringLiteral("RunningDisplayboard::callRowFunction %1 %2 %3 %4")
                                 .arg(command.track)
                                 .arg(row)
                                 .arg(command.operation)
                                 .arg(command.bib ? QString::number(*command.bib) : QStringLiteral("-")));
        return QVariant();
    }
    return function(command, unsigned(row));
}

QVariant RunningDisplayboard::rowVisualTag(unsigned row)
{
    DisplayboardFunction function;
    {
        std::lock_guard<std::mutex> locker(m_rowFunctionsMutex);
        function = rowFunctions.value(int(row));
    }
    if (!function)
        return QVariant();
    DisplayboardCommand query;
    query.operation = DisplayboardOperation::VisualVariant;
    query.displayType = 255;
    query.logicalChannel = 0xFFFB;
    query.flag = 1;
    return function(query, 0);
}

void RunningDisplayboard::recreateBdispFunctions()
{
    // Built aside and swapped whole: the dispatchers read copies of the map.
    QMap<int, DisplayboardFunction> rows;
    if (DisplayboardsListModelEx *model = displayboardsModel.data()) {
        for (int i = 0; i < model->rowCount(); ++i) {
            const QSharedPointer<Entities::Displayboard> entity = model->at(i);
            if (!entity)
                continue;
            const qlonglong id = entity->getDisplayboardIndex();
            const auto found = id >= 0 ? catalogue.constFind(unsigned(id)) : catalogue.constEnd();
            if (found == catalogue.constEnd() || !found.value()) {
                qWarning().noquote() << QStringLiteral("displayboard row %1 names display function %2, which does not "
                                                       "exist; the row is left out")
                                            .arg(entity->getRowIndex())
                                            .arg(id);
                continue;
            }
            rows.insert(int(entity->getRowIndex()), found.value());
        }
    }
    std::lock_guard<std::mutex> locker(m_rowFunctionsMutex);
    rowFunctions.swap(rows);
}

void RunningDisplayboard::executeScroll()
{
    if (!canScroll())
        return;
    std::lock_guard<std::recursive_mutex> locker(trackMutex(1));
    if (!canScroll())
        return;
    RankingsListModelEx *ranking = rankingModel.data();
    if (!ranking)
        return;
    qint64 count = 0;
    {
        ranking->lock();
        const auto unlock = qScopeGuard([ranking]() { ranking->unlock(); });
        count = ranking->countAll();
    }
    const qint64 maxIndex = qint64(maxScrollIndex);
    qint64 position = 0;
    if (rotatingRestart) {
        rotatingRestart = false;
        rotatingNextStart = 1;
        position = 1;
    } else {
        const qint64 p0 = qint64(rotatingPosition.load());
        if (p0 >= count || (maxIndex != 0 && p0 >= maxIndex) || p0 >= 99) {
            rotatingNextStart = 1;
            position = 1;
        } else if (!isRotatingRankByPage) {
            position = p0 + 1;
        } else {
            position = rotatingNextStart;
            if (position > count || (maxIndex != 0 && position >= maxIndex) || position >= 96) {
                rotatingNextStart = 1;
                position = 1;
            }
        }
    }
    rotatingPosition = quint32(position);
    // Track 0's last command is read under its own leaf lock: this thread
    // holds track 1's lock and must not take track 0's after it.
    const DisplayboardCommand shown = lastCommand(0);
    pushCommand(1, Op::RotationStep, shown.bib, shown.run, DisplayboardChannel::Stop, shown.displayMode, pauseScroll,
                pauseScroll, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1);
}

} // namespace Vq::Kov3::UI
