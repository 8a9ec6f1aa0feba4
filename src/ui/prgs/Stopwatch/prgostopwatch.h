#pragma once

#include <QObject>
#include <QList>
#include <QPair>
#include <QVariant>

namespace Vq::Kov3::UI {

class RunningRace;

// The stopwatch program object. Stands in for the stopwatch program: it answers the calls the open race makes and runs no worker yet.
class PrgOStopwatch : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int startAutoSearch MEMBER startAutoSearch)
    Q_PROPERTY(int stopAutoSearch MEMBER stopAutoSearch)
    Q_PROPERTY(bool isBlockStartEvents MEMBER isBlockStartEvents)
    Q_PROPERTY(bool isBlockStopEvents MEMBER isBlockStopEvents)
    Q_PROPERTY(bool isStopAutoStore MEMBER isStopAutoStore)
    Q_PROPERTY(qint64 confirmTimeStop READ getConfirmTimeStop WRITE setConfirmTimeStop)
    Q_PROPERTY(qint64 confirmTimeLap READ getConfirmTimeLap WRITE setConfirmTimeLap)
    Q_PROPERTY(qint64 confirmTimeStart READ getConfirmTimeStart WRITE setConfirmTimeStart)
    Q_PROPERTY(bool isPrintAllNetTimesAtStop MEMBER isPrintAllNetTimesAtStop)
    Q_PROPERTY(bool isLapModeAuto MEMBER isLapModeAuto)
    Q_PROPERTY(bool isSkipIsOutAcceptanceWindow MEMBER isSkipIsOutAcceptanceWindow)
    Q_PROPERTY(int printStartTimeMode MEMBER printStartTimeMode)
    Q_PROPERTY(int printIntermediateTimeMode MEMBER printIntermediateTimeMode)
    Q_PROPERTY(bool isFirstCompetitorForReferenceTime MEMBER isFirstCompetitorForReferenceTime)

public:
    explicit PrgOStopwatch(RunningRace *race, QObject *parent = nullptr);
    ~PrgOStopwatch() override;

    RunningRace *race() const { return m_race; }
    void setConfiguration();
    void printRaceHeader(bool isNewRace);
    void closeThreads();
    void suspendThread() { m_suspended = true; }
    void resumeThread() { m_suspended = false; }
    bool isSuspended() const { return m_suspended; }
    void saveCategory();
    // ---- placeholder until the stopwatch worker lands: the worker adds an
    // automatically started bib to its category group; records the call ----
    void addBibToCategoryGroup(qint64 bibNumber, qint64 run) { m_autoStarted.append({bibNumber, run}); }
    QList<QPair<qint64, qint64>> autoStartedBibs() const { return m_autoStarted; }

    qint64 getConfirmTimeStop() const { return confirmTimeStop; }
    void setConfirmTimeStop(qint64 ticks) { confirmTimeStop = int(ticks); }
    qint64 getConfirmTimeLap() const { return confirmTimeLap; }
    void setConfirmTimeLap(qint64 ticks) { confirmTimeLap = int(ticks); }
    qint64 getConfirmTimeStart() const { return confirmTimeStart; }
    void setConfirmTimeStart(qint64 ticks) { confirmTimeStart = int(ticks); }

    // The program's own race parameters (bib search, blocking, confirmation, printouts).
    int startAutoSearch = 1;
    int stopAutoSearch = 1;
    bool isBlockStartEvents = false;
    bool isBlockStopEvents = false;
    bool isStopAutoStore = false;
    int confirmTimeStop = 300000;
    int confirmTimeLap = 150000;
    int confirmTimeStart = 300000;
    bool isPrintAllNetTimesAtStop = true;
    bool isLapModeAuto = true;
    bool isSkipIsOutAcceptanceWindow = false;
    int printStartTimeMode = 0;
    int printIntermediateTimeMode = 0;
    bool isFirstCompetitorForReferenceTime = false;

private:
    RunningRace *m_race;
    bool m_suspended = false;
    QList<QPair<qint64, qint64>> m_autoStarted;
};

} // namespace Vq::Kov3::UI
