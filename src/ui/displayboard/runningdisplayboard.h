#pragma once

#include "displayboardcommand.h"
#include "availabledisplayboards.h"
#include "lockeddeque.h"
#include "timersoftware.h"

#include <QAtomicInt>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <boost/optional.hpp>

namespace Vq::Kov3::UI {

class DisplayboardsListModelEx;
class GroupsListModelEx;
class RankingsListModelEx;
class RunningRace;
struct DisplayboardCommand;

// The displayboard output of the open race: two tracks, each with a command
// queue, a track lock, a pause timer (application timers 0 and 1) and a worker.
// A command is dispatched in the sender's thread as soon as it is queued; the
// worker only runs what a pause timer held back, woken by the cyclic tick.
//
// Lock order: track 0, track 1, then the ranking model's rows lock. The queue
// locks, the pause timers' locks, the wake mutexes and the row-map and
// last-command mutexes are leaves, held for single accesses only.
class RunningDisplayboard : public AvailableDisplayboards
{
    Q_OBJECT
    Q_PROPERTY(int serialSpeed MEMBER serialSpeed)
    Q_PROPERTY(uint stopPause READ getStopPause WRITE setStopPause)
    Q_PROPERTY(uint lapPause READ getLapPause WRITE setLapPause)
    Q_PROPERTY(bool isNationVisible MEMBER isNationVisible)
    Q_PROPERTY(bool isTimeWithoutPoint MEMBER isTimeWithoutPoint)
    Q_PROPERTY(bool stopAfterFirstArrival MEMBER stopAfterFirstArrival)
    Q_PROPERTY(bool showLap MEMBER showLap)
    Q_PROPERTY(bool isShowLapRank MEMBER isShowLapRank)
    Q_PROPERTY(qint64 tickDelay READ getTickDelay WRITE setTickDelay)
    Q_PROPERTY(uint maxScrollIndex MEMBER maxScrollIndex)
    Q_PROPERTY(uint pauseScroll READ getPauseScroll WRITE setPauseScroll)
    Q_PROPERTY(uint visualizationMode MEMBER visualizationMode)
    Q_PROPERTY(bool isRankingTimeInGap MEMBER isRankingTimeInGap)
    Q_PROPERTY(bool isRotatingRankByPage MEMBER isRotatingRankByPage)
    Q_PROPERTY(bool isShowUnicodeText MEMBER isShowUnicodeText)
    Q_PROPERTY(bool isShowUnicodeTextAccent MEMBER isShowUnicodeTextAccent)
    Q_PROPERTY(bool isUnicodeTextDefaultDisplayboardFont MEMBER isUnicodeTextDefaultDisplayboardFont)
    Q_PROPERTY(bool isRunningTimeWithDecimal MEMBER isRunningTimeWithDecimal)
    Q_PROPERTY(int netPort MEMBER netPort)
    Q_PROPERTY(int visualizationTimeMode MEMBER visualizationTimeMode)
    Q_PROPERTY(bool isCleared READ isDisplayboardCleared NOTIFY isClearedChanged)
    Q_PROPERTY(bool isLocked READ isDisplayboardLocked NOTIFY isDisplayboardLockedChanged)
    Q_PROPERTY(bool hasPendrelBoard MEMBER hasPendrelBoard)

public:
    using CommandPtr = std::shared_ptr<DisplayboardCommand>;
    using CommandQueue = LockedDeque<CommandPtr>;
    static constexpr int TrackCount = 2;
    static constexpr int BoardRowCount = 16;

    explicit RunningDisplayboard(RunningRace *race, QObject *parent = nullptr);
    ~RunningDisplayboard() override;

    using OptionalValue = std::optional<quint32>;

    RunningRace *race() const { return m_race; }
    Q_INVOKABLE void recreateBdispFunctions();
    void checkSelectedDisplayboards(bool isNewRace);

    // ---- board control ----
    // Blanks every board row on both tracks; with setCleared the boards stay
    // cleared (new commands refused) until reenable.
    void clear(bool setCleared, bool isClearNoName);
    Q_INVOKABLE void clear(bool setCleared) { clear(setCleared, false); }
    // Brings cleared boards back (refresh false) or redraws active ones
    // (refresh true), with the running program's current state.
    void reenable(bool refresh, bool resendLastCommand);
    Q_INVOKABLE void reenable(bool refresh) { reenable(refresh, true); }
    // Queued commands removed by what they match (an unset argument matches all).
    void removeCommands(OptionalValue bib, OptionalValue run, OptionalValue logicalChannel, bool stopPauseTimer);
    void removeResultCommands(int bib, int run, int logicalChannel);
    void removeStartCommands();
    bool isShowingRunningTime(int bib, int run) const;
    Q_INVOKABLE bool isDisplayboardLocked() const;

    // ---- one competitor on one track ----
    void lockDisplayboard(int track, OptionalValue bib, int run, int logicalChannel, OptionalValue value1 = {},
                          OptionalValue value2 = {}, OptionalValue value3 = {}, OptionalValue value4 = {});
    void refreshLockedCompetitor(int track, OptionalValue bib, int run, int logicalChannel, OptionalValue value1 = {},
                                 OptionalValue value2 = {}, OptionalValue value3 = {}, OptionalValue value4 = {});
    void unlockDisplayboard(int track, OptionalValue bib, int run, int logicalChannel, OptionalValue value1 = {},
                            OptionalValue value2 = {}, OptionalValue value3 = {}, OptionalValue value4 = {});
    // Unlocks without a redraw (the race closing).
    void unlockDisplayboard(int track) { unlockDisplayboard(track, 0u, 0, DisplayboardChannel::NoChannel); }
    void displayEvent(const QSharedPointer<Entities::Event> &event);
    void refreshRankings();
    void refreshLastCommand(int track, int bib, int run);
    void refreshLastCommands(int bib, int run);
    // The pending lock request of a track, applied by the service thread.
    DisplayboardCommand lockRequest(int track) const;
    void setLockRequest(int track, OptionalValue bib, int run, int logicalChannel);
    DisplayboardCommand lockedCompetitor(int track) const;
    // The track lock of one track (0 or 1); track 0's before track 1's.
    std::recursive_mutex &trackMutex(int track) { return *trackLocks[track == 1 ? 1 : 0]; }
    // Set once by the open race when it closes its threads: no command is queued after.
    void setIsClosing(bool closing) { isClosing = closing; }
    bool getIsClosing() const { return isClosing; }
    Q_INVOKABLE bool isDisplayboardCleared() const { return isCleared; }
    int clearCount() const { return m_clearCount; }

    // ---- the command tracks ----
    // Queues a command on the track and dispatches it at once unless the
    // track's pause timer holds it back. Refused while the boards are cleared
    // or the race closes, and for a competitor other than the track's locked one.
    void pushCommand(int track, int operation, std::optional<quint32> bib, int run, int logicalChannel,
                     int displayMode, std::optional<quint32> stopPause, std::optional<quint32> lapPause,
                     std::optional<quint32> value1, std::optional<quint32> value2, std::optional<quint32> value3,
                     std::optional<quint32> value4, std::optional<qint64> time, quint8 flag);
    // pushCommand without the four program values.
    void sendCommand(int track, int operation, std::optional<quint32> bib, int run, int logicalChannel,
                     int displayMode, std::optional<quint32> stopPause, std::optional<quint32> lapPause,
                     std::optional<qint64> time = std::nullopt, quint8 flag = 1);
    // Runs the track's queue through the board rows until a hold time stops it.
    void executeCommands(int track);
    // Called when the track's pause timer has expired: the worker dispatches again.
    void wakeExecuteCommandsThread(int track);
    // The cyclic tick's part: every expired pause timer is stopped and its
    // track's worker woken.
    void wakeExpiredTracks();
    // The same for the displayboard of the open race, if any (the cyclic handler's thread).
    static void wakeExpiredTracksOfOpenRace();
    // The function of one board row called directly (no track lock taken);
    // empty when the row has none.
    QVariant callRowFunction(int row, const DisplayboardCommand &command);
    // One step of the rotating ranking on track 1.
    void executeScroll();
    // ---- placeholder until the running displays land: the service loop's
    // refresh of a locked competitor whose value changed; records the call ----
    // The service worker's pass: each locked track drawn again with its competitor.
    void refreshLockedCompetitor();
    int lockedCompetitorRefreshes() const { return m_lockedCompetitorRefreshes; }
    bool canScroll() const;
    bool isCommandQueueEmpty(int track);
    bool hasRowFunction(int row) const;
    void clearCommandQueue(int track);

    // What a track shows and holds (copies, taken under the leaf locks).
    DisplayboardCommand lastCommand(int track) const;
    QList<DisplayboardCommand> queuedCommands(int track) const;
    // How many dispatch passes the worker of a track has made.
    int workerPasses(int track) const;

    // The catalogue entry that feeds the serial running-time output; it comes
    // with the catalogue and does nothing until then.
    QVariant displayTick(DisplayboardCommand command);

    // Narrows the ranking display to the running competitor's group.
    void refreshRunningGroup();
    int runningGroupRefreshes() const { return m_runningGroupRefreshes.loadRelaxed(); }
    // Which results the board shows: mode 4 selects by group; the selected
    // value and run narrow the board to one group of a run.
    int mode = 0;
    boost::optional<int> selectedValue;
    int run = 0;

    // Hands the settings just read to the boards; nothing to do on the desktop.
    void applySettings() {}

    // The pauses are kept in hundredths of what the properties show; the tick
    // delay in ticks (the property in milliseconds).
    uint getStopPause() const { return stopPause / 100; }
    void setStopPause(uint value) { stopPause = value * 100; }
    uint getLapPause() const { return lapPause / 100; }
    void setLapPause(uint value) { lapPause = value * 100; }
    qint64 getTickDelay() const { return tickDelay / 50; }
    void setTickDelay(qint64 millis) { tickDelay = millis * 50; }
    uint getPauseScroll() const { return pauseScroll / 100; }
    void setPauseScroll(uint value) { pauseScroll = value * 100; }

    uint stopPause = 500;
    uint lapPause = 500;
    bool showLap = false;
    uint pauseScroll = 200;
    bool isRotatingRankByPage = false;
    // A display clock is among the configured boards: its commands may use the board channel.
    bool hasPendrelBoard = false;
    int netPort = 0;

    // The competitor each track is locked on (the track is locked while its
    // bib is set), and the lock each track is asked for; written under the
    // track's lock.
    std::array<DisplayboardCommand, TrackCount> lockedCompetitors;
    std::array<DisplayboardCommand, TrackCount> lockRequests;
    std::array<std::atomic_bool, TrackCount> m_lockedFlags {};
    std::atomic<int> m_lockedCompetitorRefreshes {0};

protected:
    int lastCommandOperation(int track) const override { return lastCommand(track).operation; }
    int lastCommandDisplayMode(int track) const override { return lastCommand(track).displayMode; }
    // Asks the row's catalogue entry for its visual tag (operation 47).
    QVariant rowVisualTag(unsigned row) override;

private:
    enum class Pauses { None, Full, Zero, Half, Third };
    // One command queued with the race's run and display mode unless given.
    void queueCommand(int track, int operation, OptionalValue bib, int run, int logicalChannel, int displayMode,
                      Pauses pauses, OptionalValue value1 = {}, OptionalValue value2 = {}, OptionalValue value3 = {},
                      OptionalValue value4 = {});
    // Every configured row 0 to 15 called with the command, each on its own guard.
    void callRows(const DisplayboardCommand &command, const char *function);
    void callTick(const DisplayboardCommand &command, const char *function);
    void redrawProgram();
    void redrawTrack(int track, OptionalValue bib, int run, int logicalChannel, OptionalValue value1,
                     OptionalValue value2, OptionalValue value3, OptionalValue value4, bool searchEvents);
    void setDisplayboardHold(bool hold);
    // Sets a track's locked bib under the track's lock and the flag QML reads.
    void setLockedBib(int track, OptionalValue bib);
    bool isRunningTimeEventActive() const;
    int raceDisplayMode() const;
    int raceCurrentRun() const;
    void startExecuteCommandsThread(int track);
    // Queue rules of one command; false when it is not to be queued.
    bool applyQueueRules(int track, int operation, const std::optional<quint32> &bib, int run, int logicalChannel);
    // Runs the command at index through the rows and takes it, with every
    // command skipped before it, off the queue.
    void runCommand(int track, std::size_t index, const DisplayboardCommand &command);
    void setLastCommand(int track, const DisplayboardCommand &command);
    QMap<int, DisplayboardFunction> rowFunctionsCopy() const;

    RunningRace *m_race;
    // Tells the reset of the models whether the race is still there: a race
    // dropped without closing leaves its board behind.
    QPointer<RunningRace> m_raceGuard;
    std::array<CommandQueue, TrackCount> commandQueues;
    std::array<DisplayboardCommand, TrackCount> lastCommands;
    mutable std::mutex m_lastCommandsMutex;
    QMap<int, DisplayboardFunction> rowFunctions;
    mutable std::mutex m_rowFunctionsMutex;
    // Standard locks throughout, so that the thread sanitizer sees every one of them.
    std::array<std::shared_ptr<std::recursive_mutex>, TrackCount> trackLocks;
    std::array<std::mutex, TrackCount> wakeMutexes;
    std::array<std::condition_variable, TrackCount> wakeConditions;
    // A wake that comes while the worker dispatches is kept for its next wait.
    std::array<bool, TrackCount> m_wakePending {};
    bool stopWorkers = false;
    // Standard threads, named "ExecuteCommandsByThread" and the track for Qt
    // and the log; joined by the destructor.
    std::array<std::thread, TrackCount> m_workers;
    std::array<std::atomic_bool, TrackCount> m_workerEnded {};
    std::array<std::atomic<int>, TrackCount> m_workerPasses {};
    int m_clearCount = 0;
    QAtomicInt m_runningGroupRefreshes;
};

} // namespace Vq::Kov3::UI
