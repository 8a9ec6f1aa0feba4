#pragma once

#include "functiondisplayboard.h"

#include <QSharedPointer>

#include <array>
#include <functional>
#include <mutex>

#include <boost/optional.hpp>

namespace Vq::Kov3::Entities {
class Event;
}

namespace Vq::Kov3::UI {

// The running record of one board row (rows 0 to 15) or of the serial
// running-time feed and the time-to-beat worker (row 16).
struct RunningRowInfo
{
    quint32 bib = 0;
    boost::optional<qint64> start;
    boost::optional<qint64> previousTotal;
    QSharedPointer<Entities::Event> startEvent;
    qint32 run = 0;
    qint32 displayMode = 0;
    qint32 displayType = 255;
    qint32 track = 2; // 2: never started
};

// Keeps a running time moving on the boards: a start of a competitor puts the
// row's refresh function into its track's table and registers the track's
// periodic refresh with the cyclic handler (ids 3 and 4); the serial link's
// running-time feed runs under id 5 on the pseudo row 16.
//
// cyclicMutex guards the row tables and the running records; it is never held
// while a cyclic id is stopped, since the stop waits for the running callback,
// which takes it.
class CyclicDisplayboard : public FunctionDisplayboard
{
    Q_OBJECT

public:
    // The refresh members; those before PlanCount follow the common plan.
    enum class Refresh : quint8 {
        ShowTabRunningTime,
        ShowTabRunningTimeB,
        ShowTabNumTime,
        ShowTabNumTimeB,
        ShowTabTimeAfterName,
        ShowTabNumTimeWide,
        ShowTabTimePenalty,
        ShowPixNumTime,
        ShowLedNumTime,
        SendLineRunningTime,
        SendLineRunningTimeB,
        SendLineNumTimePoint,
        SendLineRankTime,
        DrawGraphicRunningTimeRow,
        DrawGraphicRunningTimeRowB,
        DrawGraphicRunningTimeTop,
        DrawGraphicTimeBeside,
        DrawGraphicTimeRight,
        DrawGraphicTimeBig,
        DrawGraphicTimeX114,
        DrawGraphicTimeFont6Right,
        DrawGraphicTimeFont6,
        DrawGraphicTimeSmall,
        DrawGraphicTimeLastArrived,
        DrawGraphicTimeOrPenalty,
        DrawGraphicTimeOrPenaltyBig,
        DrawGraphicTimePenalty,
        DrawGraphicTimePenaltyPoints,
        DrawGraphicPenaltyAndTime,
        DrawGraphicTimePenaltyTag,
        SendGeminiRunningTime,
        SendPendrelRunningTime,
        SendVR975RunningTime,
        SendLonginesRunningTime,
        SendOmegaRunningTime,
        SendTelecronRunningTime,
        RepeatPreviousInRank,
        RepeatNextInRank,
        RepeatNextInRankGraphic,
        DrawGraphicTimeNextToBeat,
        DrawGraphicTimePrevNext,
        DrawGraphicLapsBehind,
        DrawGraphicGapTime,
        DrawGraphicGapTimeWide,
        ShowTabRankNumTime,
        ShowTabRankLaneTime,
        ShowSwimRunningRow,
        ShowSwimRunningRowNarrow,
        SendLineSwimRunningRow,
        DrawGraphicSwimRunningRow,
        ShowTabLapRunningTime,
        ShowTabPointTime,
        SendOsm6RunningTime,
        PlanCount,
        ShowTabTwoLanesTime = PlanCount,
        ShowDualTimeLayout2,
        ShowDualTimeLayout4,
        ShowDualTimeRed,
        ShowDualTimeBlue,
        ShowTabGapRunningGap,
        SendLineGapRunningGap,
        DrawGraphicGapRunningGap,
        SendLineSpeedTrack,
        DrawGraphicTwoTracks,
        Count,
    };

    static constexpr unsigned RunningRowCount = 17;
    static constexpr unsigned SerialFeedRow = 16;
    static constexpr int TrackCyclicIdBase = 3;
    static constexpr int SerialFeedCyclicId = 5;

    explicit CyclicDisplayboard(RunningRace *race, QObject *parent = nullptr, bool serve = true);
    ~CyclicDisplayboard() override;

    // 0: nothing to show (the caller stops the track and clears the row);
    // 1: registered, the row's function is new or replaced; 2: the same
    // function was already registered for the row.
    int startCyclicDisplay(DisplayboardCommand command, int displayType, unsigned row,
                           std::function<void(unsigned)> fn, int track, int cyclicId, bool markRunning);
    // The time a row shows now. Only time is required; the other outs may be
    // null. False when the row's reference event holds no time: nothing is to
    // be drawn for this refresh.
    bool getRunningTime(unsigned row, qint64 *time, double *penalty, qint64 *penaltyAsTime, int *precision,
                        char *letter, bool *isRunning, bool subtractTickDelay, bool *showOnlySeconds = nullptr,
                        double *runPenalty = nullptr, double *penaltyPoints = nullptr);
    // The periodic refresh of ids 3 and 4 (the handler passes its slot).
    void refreshCyclicRows(unsigned slot);
    // The periodic feed of id 5; the row argument is not used (row 16 is read).
    void feedSerialRunningTime(unsigned row);

    // A copy of a row's running record, taken under cyclicMutex.
    RunningRowInfo runningRow(unsigned row);
    void setRunningRow(unsigned row, const RunningRowInfo &info);
    // Whether a track's table holds a function for the row.
    bool hasCyclicFunction(int track, unsigned row);

    // ---- the refresh members, bound into the running-time registration ----
    // The member bound with this board, for startCyclicDisplay.
    std::function<void(unsigned)> boundMember(Refresh member);
    void refreshMember(Refresh member, unsigned row);
    void showTabRunningTime(unsigned row) { refreshMember(Refresh::ShowTabRunningTime, row); }
    void showTabRunningTimeB(unsigned row) { refreshMember(Refresh::ShowTabRunningTimeB, row); }
    void showTabNumTime(unsigned row) { refreshMember(Refresh::ShowTabNumTime, row); }
    void showTabNumTimeB(unsigned row) { refreshMember(Refresh::ShowTabNumTimeB, row); }
    void showTabTimeAfterName(unsigned row) { refreshMember(Refresh::ShowTabTimeAfterName, row); }
    void showTabNumTimeWide(unsigned row) { refreshMember(Refresh::ShowTabNumTimeWide, row); }
    void showTabTimePenalty(unsigned row) { refreshMember(Refresh::ShowTabTimePenalty, row); }
    void showPixNumTime(unsigned row) { refreshMember(Refresh::ShowPixNumTime, row); }
    void showLedNumTime(unsigned row) { refreshMember(Refresh::ShowLedNumTime, row); }
    void sendLineRunningTime(unsigned row) { refreshMember(Refresh::SendLineRunningTime, row); }
    void sendLineRunningTimeB(unsigned row) { refreshMember(Refresh::SendLineRunningTimeB, row); }
    void sendLineNumTimePoint(unsigned row) { refreshMember(Refresh::SendLineNumTimePoint, row); }
    void sendLineRankTime(unsigned row) { refreshMember(Refresh::SendLineRankTime, row); }
    void drawGraphicRunningTimeRow(unsigned row) { refreshMember(Refresh::DrawGraphicRunningTimeRow, row); }
    void drawGraphicRunningTimeRowB(unsigned row) { refreshMember(Refresh::DrawGraphicRunningTimeRowB, row); }
    void drawGraphicRunningTimeTop(unsigned row) { refreshMember(Refresh::DrawGraphicRunningTimeTop, row); }
    void drawGraphicTimeBeside(unsigned row) { refreshMember(Refresh::DrawGraphicTimeBeside, row); }
    void drawGraphicTimeRight(unsigned row) { refreshMember(Refresh::DrawGraphicTimeRight, row); }
    void drawGraphicTimeBig(unsigned row) { refreshMember(Refresh::DrawGraphicTimeBig, row); }
    void drawGraphicTimeX114(unsigned row) { refreshMember(Refresh::DrawGraphicTimeX114, row); }
    void drawGraphicTimeFont6Right(unsigned row) { refreshMember(Refresh::DrawGraphicTimeFont6Right, row); }
    void drawGraphicTimeFont6(unsigned row) { refreshMember(Refresh::DrawGraphicTimeFont6, row); }
    void drawGraphicTimeSmall(unsigned row) { refreshMember(Refresh::DrawGraphicTimeSmall, row); }
    void drawGraphicTimeLastArrived(unsigned row) { refreshMember(Refresh::DrawGraphicTimeLastArrived, row); }
    void drawGraphicTimeOrPenalty(unsigned row) { refreshMember(Refresh::DrawGraphicTimeOrPenalty, row); }
    void drawGraphicTimeOrPenaltyBig(unsigned row) { refreshMember(Refresh::DrawGraphicTimeOrPenaltyBig, row); }
    void drawGraphicTimePenalty(unsigned row) { refreshMember(Refresh::DrawGraphicTimePenalty, row); }
    void drawGraphicTimePenaltyPoints(unsigned row) { refreshMember(Refresh::DrawGraphicTimePenaltyPoints, row); }
    void drawGraphicPenaltyAndTime(unsigned row) { refreshMember(Refresh::DrawGraphicPenaltyAndTime, row); }
    void drawGraphicTimePenaltyTag(unsigned row) { refreshMember(Refresh::DrawGraphicTimePenaltyTag, row); }
    void sendGeminiRunningTime(unsigned row) { refreshMember(Refresh::SendGeminiRunningTime, row); }
    void sendPendrelRunningTime(unsigned row) { refreshMember(Refresh::SendPendrelRunningTime, row); }
    void sendVR975RunningTime(unsigned row) { refreshMember(Refresh::SendVR975RunningTime, row); }
    void sendLonginesRunningTime(unsigned row) { refreshMember(Refresh::SendLonginesRunningTime, row); }
    void sendOmegaRunningTime(unsigned row) { refreshMember(Refresh::SendOmegaRunningTime, row); }
    void sendTelecronRunningTime(unsigned row) { refreshMember(Refresh::SendTelecronRunningTime, row); }
    void repeatPreviousInRank(unsigned row) { refreshMember(Refresh::RepeatPreviousInRank, row); }
    void repeatNextInRank(unsigned row) { refreshMember(Refresh::RepeatNextInRank, row); }
    void repeatNextInRankGraphic(unsigned row) { refreshMember(Refresh::RepeatNextInRankGraphic, row); }
    void drawGraphicTimeNextToBeat(unsigned row) { refreshMember(Refresh::DrawGraphicTimeNextToBeat, row); }
    void drawGraphicTimePrevNext(unsigned row) { refreshMember(Refresh::DrawGraphicTimePrevNext, row); }
    void drawGraphicLapsBehind(unsigned row) { refreshMember(Refresh::DrawGraphicLapsBehind, row); }
    void drawGraphicGapTime(unsigned row) { refreshMember(Refresh::DrawGraphicGapTime, row); }
    void drawGraphicGapTimeWide(unsigned row) { refreshMember(Refresh::DrawGraphicGapTimeWide, row); }
    void showTabTwoLanesTime(unsigned row) { refreshMember(Refresh::ShowTabTwoLanesTime, row); }
    void showDualTimeLayout2(unsigned row) { refreshMember(Refresh::ShowDualTimeLayout2, row); }
    void showDualTimeLayout4(unsigned row) { refreshMember(Refresh::ShowDualTimeLayout4, row); }
    void showDualTimeRed(unsigned row) { refreshMember(Refresh::ShowDualTimeRed, row); }
    void showDualTimeBlue(unsigned row) { refreshMember(Refresh::ShowDualTimeBlue, row); }
    void showTabGapRunningGap(unsigned row) { refreshMember(Refresh::ShowTabGapRunningGap, row); }
    void sendLineGapRunningGap(unsigned row) { refreshMember(Refresh::SendLineGapRunningGap, row); }
    void drawGraphicGapRunningGap(unsigned row) { refreshMember(Refresh::DrawGraphicGapRunningGap, row); }
    void sendLineSpeedTrack(unsigned row) { refreshMember(Refresh::SendLineSpeedTrack, row); }
    void showTabRankNumTime(unsigned row) { refreshMember(Refresh::ShowTabRankNumTime, row); }
    void showTabRankLaneTime(unsigned row) { refreshMember(Refresh::ShowTabRankLaneTime, row); }
    void showSwimRunningRow(unsigned row) { refreshMember(Refresh::ShowSwimRunningRow, row); }
    void showSwimRunningRowNarrow(unsigned row) { refreshMember(Refresh::ShowSwimRunningRowNarrow, row); }
    void sendLineSwimRunningRow(unsigned row) { refreshMember(Refresh::SendLineSwimRunningRow, row); }
    void drawGraphicSwimRunningRow(unsigned row) { refreshMember(Refresh::DrawGraphicSwimRunningRow, row); }
    void showTabLapRunningTime(unsigned row) { refreshMember(Refresh::ShowTabLapRunningTime, row); }
    void showTabPointTime(unsigned row) { refreshMember(Refresh::ShowTabPointTime, row); }
    void sendOsm6RunningTime(unsigned row) { refreshMember(Refresh::SendOsm6RunningTime, row); }
    void drawGraphicTwoTracks(unsigned row) { refreshMember(Refresh::DrawGraphicTwoTracks, row); }
    // Both tracks' running times of the dual programs (trackFilter 0, QPISTA_R
    // or QPISTA_B), and one track's time (or two) drawn by board type; 255 is
    // the serial link.
    void gatherDualRunningTimes(unsigned row, int displayType, int layout, int trackFilter);
    void renderDualRunningTime(unsigned row, int trackFlag, int displayType, int layout, const qint64 *time,
                               const qint64 *secondTime, int comparison);

    bool stopAfterFirstArrival = false;
    // Every shown running time lags the real one by this many ticks.
    qint64 tickDelay = 5000;

protected:
    // The visual tag of the catalogue entry configured for a row (empty here).
    virtual QVariant rowVisualTag(unsigned row);
    bool applicationTimerActive(int index) const;
    bool guardPasses(unsigned guard, unsigned row);
    void refreshByPlan(Refresh member, unsigned row);
    // Re-sends the rank lines of the time to beat while its repeat counter runs.
    void repeatRankLines(int repeat, unsigned row);
    // The gap between the two tracks of the dual programs; family 0 text
    // tab, 1 graphic board, 4 the line protocol.
    void refreshGapDisplay(unsigned row, int family);
    void refreshSpeedTrack();
    void refreshTwoTracks(unsigned row);
    void writeRankPrefix(bool lane, unsigned row);
    // The swimming running row: the board row (counted from 1, or from 0 for
    // the line protocol) that shows the running lane's time now; -1: none.
    int swimmingRunningRow(int firstRow);
    // The ranking's row count and its current lane (the rankings model's).
    virtual int swimRankingCount();
    virtual int swimCurrentLane();
    // The two registrations, each entered without cyclicMutex held.
    int registerSerialFeed(const DisplayboardCommand &command, qint64 startAt, qint64 now, bool markRunning);
    int registerTrackRefresh(const DisplayboardCommand &command, int displayType, unsigned row,
                             const std::function<void(unsigned)> &fn, int track, int cyclicId, qint64 startAt,
                             qint64 now, bool markRunning);
    // Any serial port sends time ticks (ports tried 1, 2, 3, 6, 7, 5, 4).
    bool hasSerialTickPort() const;
    void setRunningTimeShownA(bool shown);
    bool runningTimeShownA() const;
    // The dual program's current track flag, from the command's bib and its third value.
    void setDualCurrentTrack(const DisplayboardCommand &command);

    std::array<RunningRowInfo, RunningRowCount> rowRuns;

private:
    // Serialises the registrations of the serial feed; never taken by the feed
    // itself, so its id may be stopped while this is held.
    std::mutex m_serialFeedMutex;
};

} // namespace Vq::Kov3::UI
