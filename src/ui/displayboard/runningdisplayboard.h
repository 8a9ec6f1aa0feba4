#pragma once

#include <QAtomicInt>
#include <QObject>
#include <QVariant>
#include <QRecursiveMutex>

#include <boost/optional.hpp>

namespace Vq::Kov3::UI {

class RunningRace;
struct DisplayboardCommand;

// The displayboard output of the open race. Stands in for the displayboard work: it records the calls the race makes and drives no board yet.
class RunningDisplayboard : public QObject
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

public:
    explicit RunningDisplayboard(RunningRace *race, QObject *parent = nullptr);
    ~RunningDisplayboard() override;

    RunningRace *race() const { return m_race; }
    void clear(bool setCleared, bool isClearNoName);
    void reenable(bool refresh, bool resendLastCommand);
    void recreateBdispFunctions();
    void checkSelectedDisplayboards(bool isNewRace);
    bool isDisplayboardLocked() const { return m_locked; }
    void unlockDisplayboard(int track);
    // The command queue lock of one track (0 or 1).
    QRecursiveMutex &trackMutex(int track) { return track == 0 ? m_track0 : m_track1; }
    // Once set, no further command is queued.
    void setStopped(bool stopped) { m_stopped = stopped; }
    bool isStopped() const { return m_stopped; }
    int clearCount() const { return m_clearCount; }
    // Shows the running competitor's group on the ranking display; until the
    // displayboard work lands the call is only counted.
    void refreshRunningGroup() { m_runningGroupRefreshes.fetchAndAddRelaxed(1); }
    int runningGroupRefreshes() const { return m_runningGroupRefreshes.loadRelaxed(); }
    // Runs the catalogue function of one board row (0 to 15); empty when the
    // row has none. Until the catalogue exists no row has one: the call is noted.
    QVariant callRowFunction(int row, const DisplayboardCommand &command);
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

    int serialSpeed = 9600;
    uint stopPause = 500;
    uint lapPause = 500;
    bool isNationVisible = false;
    bool isTimeWithoutPoint = false;
    bool stopAfterFirstArrival = false;
    bool showLap = false;
    bool isShowLapRank = false;
    qint64 tickDelay = 0;
    uint maxScrollIndex = 0;
    uint pauseScroll = 200;
    uint visualizationMode = 8192;
    bool isRankingTimeInGap = false;
    bool isRotatingRankByPage = false;
    bool isShowUnicodeText = false;
    bool isShowUnicodeTextAccent = false;
    bool isUnicodeTextDefaultDisplayboardFont = false;
    bool isRunningTimeWithDecimal = false;
    int netPort = 0;
    int visualizationTimeMode = 0;

private:
    RunningRace *m_race;
    QRecursiveMutex m_track0;
    QRecursiveMutex m_track1;
    bool m_stopped = false;
    bool m_locked = false;
    bool m_cleared = false;
    int m_clearCount = 0;
    QAtomicInt m_runningGroupRefreshes;
};

} // namespace Vq::Kov3::UI
