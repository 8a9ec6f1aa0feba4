#pragma once

// The program objects of the timing programs this build cannot open yet
// (single and group start, simple stopwatch, parallel slalom, show jumping,
// dual timer, PC online, training light). Each holds only the settings that
// other parts of the program read from it today (the configuration
// printouts), under the names the full programs keep; an open race points to
// none of them until their programs are built, so those readers see null and
// print nothing for them.

#include <QObject>
#include <QString>

namespace Vq::Kov3::UI {

class PrgSingleStart : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isStartAutoSearch MEMBER isStartAutoSearch)
    Q_PROPERTY(bool isStopAutoSearch MEMBER isStopAutoSearch)
    Q_PROPERTY(bool isStopAutoStore MEMBER isStopAutoStore)
    Q_PROPERTY(bool isLockKeyDeleteEvent MEMBER isLockKeyDeleteEvent)
    Q_PROPERTY(bool isPrintAllNetTimesAtStop MEMBER isPrintAllNetTimesAtStop)
    Q_PROPERTY(bool isBreakLineAfterEvent MEMBER isBreakLineAfterEvent)
    Q_PROPERTY(int lastLapsMode MEMBER lastLapsMode)
public:
    using QObject::QObject;
    bool isStartAutoSearch = true;
    bool isStopAutoSearch = true;
    bool isStopAutoStore = true;
    bool isLockKeyDeleteEvent = false;
    bool isPrintAllNetTimesAtStop = false;
    bool isBreakLineAfterEvent = false;
    int lastLapsMode = 0;
};

class PrgDualTimer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isHandleHalfTurn MEMBER isHandleHalfTurn)
    Q_PROPERTY(int timeLapBlocked MEMBER timeLapBlocked)
public:
    using QObject::QObject;
    bool isHandleHalfTurn = false;
    int timeLapBlocked = 0; // seconds
};

class PrgParallelSlalom : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isPrintAllNetTimesAtStop MEMBER isPrintAllNetTimesAtStop)
    Q_PROPERTY(bool isAutoMaxGap MEMBER isAutoMaxGap)
    Q_PROPERTY(bool isBreakLineAfterEvent MEMBER isBreakLineAfterEvent)
    Q_PROPERTY(bool isStartLikeStop MEMBER isStartLikeStop)
    Q_PROPERTY(qint64 maxGap MEMBER maxGap)
    Q_PROPERTY(int startMode MEMBER startMode)
public:
    using QObject::QObject;
    bool isPrintAllNetTimesAtStop = false;
    bool isAutoMaxGap = false;
    bool isBreakLineAfterEvent = false;
    bool isStartLikeStop = false;
    qint64 maxGap = 0; // ticks
    int startMode = 0; // 0 divided, 1 unique, 2 not present
};

class PrgPcOnline : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int timeToConfirm MEMBER timeToConfirm)
public:
    using QObject::QObject;
    int timeToConfirm = 0; // seconds
};

class PrgSimpleStopwatch : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int configuration MEMBER configuration)
    Q_PROPERTY(qint64 startTime MEMBER startTime)
    Q_PROPERTY(int timeLapBlocked MEMBER timeLapBlocked)
    Q_PROPERTY(int stopTimeAfterArrival MEMBER stopTimeAfterArrival)
    Q_PROPERTY(bool isPrintOnlySplit MEMBER isPrintOnlySplit)
    Q_PROPERTY(bool isStartLikeStop MEMBER isStartLikeStop)
    Q_PROPERTY(bool isNewRaceAfterStop MEMBER isNewRaceAfterStop)
    Q_PROPERTY(bool isPrintAllNetTimesAtStop MEMBER isPrintAllNetTimesAtStop)
public:
    using QObject::QObject;
    // Countdown (1), stop countdown (2) and the match clock (6) have no holdoff or arrival limit.
    enum Configuration { COUNTDOWN = 1, STOPCOUNTDOWN = 2, CRONO_BASE_PARTITA = 6 };
    int configuration = 0;
    qint64 startTime = 0;      // ticks
    int timeLapBlocked = 0;    // hundredths of a second
    int stopTimeAfterArrival = 0;
    bool isPrintOnlySplit = false;
    bool isStartLikeStop = false;
    bool isNewRaceAfterStop = false;
    bool isPrintAllNetTimesAtStop = false;
};

class PrgTrainingLight : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isPrintAllNetTimesAtStop MEMBER isPrintAllNetTimesAtStop)
    Q_PROPERTY(qint64 confirmTimeStart MEMBER confirmTimeStart)
    Q_PROPERTY(qint64 confirmTimeLap MEMBER confirmTimeLap)
    Q_PROPERTY(qint64 confirmTimeStop MEMBER confirmTimeStop)
public:
    using QObject::QObject;
    bool isPrintAllNetTimesAtStop = false;
    qint64 confirmTimeStart = 0; // ticks
    qint64 confirmTimeLap = 0;
    qint64 confirmTimeStop = 0;
};

class PrgShowJumping : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int concourseType MEMBER concourseType)
    Q_PROPERTY(QString tableFISE MEMBER tableFISE)
    Q_PROPERTY(QString tableFISE2 MEMBER tableFISE2)
public:
    using QObject::QObject;
    // One phase (0), two consecutive (1), two separate (2), barrage (3), points races (4, 5).
    Q_INVOKABLE bool isTwoPhases(int run) const
    {
        Q_UNUSED(run)
        return concourseType == 1 || concourseType == 2 || concourseType == 3;
    }

    int concourseType = 0;
    QString tableFISE;
    QString tableFISE2;
    qint64 startTime = 0, startTime2 = 0; // seconds
    qint64 maxTime = 0, maxTime2 = 0;
    qint64 timeLimit = 0, timeLimit2 = 0;
    double coeffMaxTime = 0, coeffMaxTime2 = 0;
    qint64 secondsForPoint = 0, secondsForPoint2 = 0; // ticks
    bool isSubtractPenaltyIfMaxTime = false;
    int typeOfStop = 0;
    int typeOfStop1 = 0;
    int typeOfStart2 = 0;
    bool isTakeDisqualified = false;
    bool isShowPenaltyOnDisplayboard = false;
    bool isDeletedAfterPhase1 = false;
    bool isBreakLineAfterEvent = false;
    bool isTakePointForPhase2 = false;
    bool isEqualPenaltyEqualRank = false;
    bool isEqualPenaltyEqualRankFirstPhase = false;
    bool isNoWaitCountdown = false;
    bool isTakeDelayAfterCountdown = false;
    int phaseRankType = 0;
    int addPreviousRuns = 0;
};

} // namespace Vq::Kov3::UI
