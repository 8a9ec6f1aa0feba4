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
    Q_PROPERTY(int serialSpeed READ getSerialSpeed WRITE setSerialSpeed NOTIFY serialSpeedChanged)
    Q_PROPERTY(uint stopPause READ getStopPause WRITE setStopPause NOTIFY stopPauseChanged)
    Q_PROPERTY(uint lapPause READ getLapPause WRITE setLapPause NOTIFY lapPauseChanged)
    Q_PROPERTY(bool isNationVisible MEMBER isNationVisible NOTIFY nationVisibleChanged)
    Q_PROPERTY(bool isTimeWithoutPoint MEMBER isTimeWithoutPoint NOTIFY timeWithoutPointChanged)
    Q_PROPERTY(bool stopAfterFirstArrival MEMBER stopAfterFirstArrival NOTIFY blockAfterFirstArrivalChanged)
    Q_PROPERTY(bool showLap MEMBER showLap NOTIFY showLapOnDisplayboardChanged)
    Q_PROPERTY(bool isShowLapRank MEMBER isShowLapRank NOTIFY showLapRankChanged)
    Q_PROPERTY(qint64 tickDelay READ getTickDelay WRITE setTickDelay NOTIFY tickDelayChanged)
    Q_PROPERTY(uint maxScrollIndex MEMBER maxScrollIndex NOTIFY maxScrollChanged)
    Q_PROPERTY(uint pauseScroll READ getPauseScroll WRITE setPauseScroll NOTIFY pauseScrollChanged)
    Q_PROPERTY(uint visualizationMode MEMBER visualizationMode NOTIFY visualizationModeChanged)
    Q_PROPERTY(bool isRankingTimeInGap MEMBER isRankingTimeInGap NOTIFY isRankingTimeInGapChanged)
    Q_PROPERTY(bool isRotatingRankByPage MEMBER isRotatingRankByPage NOTIFY isRotatingRankByPageChanged)
    Q_PROPERTY(bool spotOnOff READ getSpotOnOff WRITE setSpotOnOff NOTIFY spotOnOffChanged)
    Q_PROPERTY(bool isRunningTimeWithDecimal MEMBER isRunningTimeWithDecimal NOTIFY isRunningTimeWithDecimalChanged)
    Q_PROPERTY(int netPort MEMBER netPort NOTIFY netPortChanged)
    Q_PROPERTY(bool isCleared READ isDisplayboardCleared WRITE setIsCleared NOTIFY isClearedChanged)
    Q_PROPERTY(bool isLocked READ isDisplayboardLocked NOTIFY isDisplayboardLockedChanged)
    Q_PROPERTY(bool isShowUnicodeText MEMBER isShowUnicodeText NOTIFY isShowUnicodeTextChanged)
    Q_PROPERTY(bool isShowUnicodeTextAccent MEMBER isShowUnicodeTextAccent NOTIFY isShowUnicodeTextAccentChanged)
    Q_PROPERTY(bool isUnicodeTextDefaultDisplayboardFont MEMBER isUnicodeTextDefaultDisplayboardFont NOTIFY
                   isUnicodeTextDefaultDisplayboardFontChanged)
    Q_PROPERTY(int visualizationTimeMode MEMBER visualizationTimeMode NOTIFY visualizationTimeModeChanged)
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

    // ---- settings and board detection ----
    // Resets, measures and inspects the configured rows; with resetSpeed the
    // serial speed follows a line-protocol (2400) or OSM6/Ares (9600) board.
    Q_INVOKABLE void checkSelectedDisplayboards(bool resetSpeed);
    Q_INVOKABLE bool hasZelk();
    Q_INVOKABLE bool hasOSM6();
    // The LED-tab auto configuration: mode 0, then the serial speed (blocks 600 ms).
    Q_INVOKABLE void autoConfig();
    int getSerialSpeed() const { return serialSpeed; }
    void setSerialSpeed(int value) { serialSpeed = value; }
    bool getSpotOnOff() const { return spotOnOff; }
    void setSpotOnOff(bool on);
    void setIsCleared(bool value);

    // ---- presets ----
    // Makes the open race's rows the ids of the list (position i is board row
    // i, -1 leaves a row out), with Data counting from dataStart by dataStep
    // when given; without replace only the row functions are rebuilt.
    void applyPreset(const QList<int> &ids, bool replace, std::optional<qint32> dataStart = std::nullopt,
                     std::optional<qint32> dataStep = std::nullopt);
    Q_INVOKABLE void applyPreset(const QVariantList &ids, bool replace);
    Q_INVOKABLE void presetSwimming4SanvelForLane();
    Q_INVOKABLE void presetSwimming4SanvelForRank();
    Q_INVOKABLE void presetSwimming2SanvelForLane();
    Q_INVOKABLE void presetSwimming2SanvelForRank();
    Q_INVOKABLE void presetSwimming1SanvelForLane();
    Q_INVOKABLE void presetSwimming1SanvelForRank();
    Q_INVOKABLE void presetSwimming2DorganLEDSmallForLane();
    Q_INVOKABLE void presetSwimming2DorganLEDSmallForRank();
    Q_INVOKABLE void presetSwimming2DorganLEDMediumForLane();
    Q_INVOKABLE void presetSwimming2DorganLEDMediumForRank();
    Q_INVOKABLE void presetSwimming1DorganLEDForLane1Lane();
    Q_INVOKABLE void presetSwimming1DorganLEDForRank1Lane();
    Q_INVOKABLE void presetSwimming1DorganLEDSmallForLane();
    Q_INVOKABLE void presetSwimming1DorganLEDSmallForRank();
    Q_INVOKABLE void presetSwimming1DorganLEDMediumForLane();
    Q_INVOKABLE void presetSwimming1DorganLEDMediumForRank();
    Q_INVOKABLE void presetSwimming2DorganSmallForLane();
    Q_INVOKABLE void presetSwimming2DorganSmallForRank();
    Q_INVOKABLE void presetSwimming2DorganMediumForLane();
    Q_INVOKABLE void presetSwimming2DorganMediumForRank();
    Q_INVOKABLE void presetSwimming1DorganForLane1Lane();
    Q_INVOKABLE void presetSwimming1DorganForRank1Lane();
    Q_INVOKABLE void presetSwimming1DorganSmallForLane();
    Q_INVOKABLE void presetSwimming1DorganSmallForRank();
    Q_INVOKABLE void presetSwimming1DorganMediumForLane();
    Q_INVOKABLE void presetSwimming1DorganMediumForRank();
    Q_INVOKABLE void presetSwimmingZelkForRank();
    Q_INVOKABLE void presetSwimming2DorganLEDSmallForRankFixed();
    Q_INVOKABLE void presetSwimming2DorganLEDMediumForRankFixed();
    Q_INVOKABLE void presetSwimming1DorganLEDSmallForRankFixed();
    Q_INVOKABLE void presetSwimming1DorganLEDMediumForRankFixed();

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

    uint stopPause = 900;
    uint lapPause = 900;
    bool showLap = false;
    uint pauseScroll = 300;
    bool isRotatingRankByPage = false;
    // Not stored: every race starts with the spot off.
    bool spotOnOff = false;
    // A display clock is among the configured boards (set with hasClockRow):
    // its commands may use the board channel.
    bool hasPendrelBoard = false;
    int netPort = 21967;

Q_SIGNALS:
    void serialSpeedChanged();
    void stopPauseChanged();
    void lapPauseChanged();
    void nationVisibleChanged();
    void timeWithoutPointChanged();
    void blockAfterFirstArrivalChanged();
    void showLapOnDisplayboardChanged();
    void showLapRankChanged();
    void tickDelayChanged();
    void maxScrollChanged();
    void pauseScrollChanged();
    void visualizationModeChanged();
    void visualizationTimeModeChanged();
    void isRankingTimeInGapChanged();
    void isRotatingRankByPageChanged();
    void spotOnOffChanged();
    void isRunningTimeWithDecimalChanged();
    void netPortChanged();
    void isShowUnicodeTextChanged();
    void isShowUnicodeTextAccentChanged();
    void isUnicodeTextDefaultDisplayboardFontChanged();

public:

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
    DisplayboardCommand lastTrackCommand(int track) const override { return lastCommand(track); }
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
    // The board model text of every configured row, row by row.
    QList<QString> rowModels();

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
