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

    bool stopAfterFirstArrival = false;
    // Every shown running time lags the real one by this many ticks.
    qint64 tickDelay = 5000;

protected:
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
