#pragma once

#include "boardframes.h"
#include "devicedisplayboard.h"
#include "displayboardcommand.h"
#include "timersoftware.h"

#include <QMap>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

class QAbstractItemModel;

#include <array>
#include <atomic>
#include <functional>
#include <mutex>

#include <boost/optional.hpp>

namespace Vq::Kov3::Entities {
class Ranking;
}

namespace Vq::Kov3::UI {

class AthletesListModelEx;
class CyclicHandler;
class DisplayboardsListModelEx;
class EventsListModelEx;
class GroupsListModelEx;
class NextTosListModelEx;
class PointsListModelEx;
class RankingsListModelEx;
class Serial;
struct Result;

// Where displayName writes a name and how (one board row has up to three sub-rows).
struct DisplayboardNameField
{
    quint32 subRow = 0; // board row x 3 + sub-row; the key of the name cache
    qint32 font = 2;
    qint32 displayType = 0;
    qint32 x = 0;
    qint32 yOffset = 0;
    qint32 nationX = 0;
    qint32 width = 0;
    qint32 narrowWidth = 0;
    qint32 clear = 0;
    qint32 clearWidth = 0;
    qint32 op = 128;
    QString *out = nullptr;
    bool groupFlag = false;
};

// One track's half of the Speed Track record; a field left empty keeps what
// the board shows there.
struct SpeedTrackHalf
{
    bool hideHundredths = false;
    boost::optional<quint32> bib;
    boost::optional<quint32> lap;
    boost::optional<qint64> runTime;
    boost::optional<qint64> lapTime;
    boost::optional<qint64> finalTime;
    boost::optional<quint32> rank;
};

// The formatting layer of the displayboard: the state every display function
// reads or changes, the row primitives and the field writers, and the frames
// of the line-protocol boards and of the other makers' boards. Everything it
// writes leaves through the board device below it, so through the
// displayboard port and the emulator.
class FunctionDisplayboard : public DeviceDisplayboard
{
    Q_OBJECT

public:
    using RankingPtr = QSharedPointer<Entities::Ranking>;
    using OptionalTicks = boost::optional<qint64>;

    explicit FunctionDisplayboard(RunningRace *race, QObject *parent = nullptr, bool serve = true);
    ~FunctionDisplayboard() override;

    // The application's display pause timer of a track (a timer of its own
    // when no application holds them).
    TimerSoftware *pauseTimer(int track) const;

    // ---- row clearers ----
    void clearTabRow(unsigned row);
    void clearDoubleTabRow(unsigned row);
    void clearWideTabRow(unsigned row);
    void clearRowByType(unsigned row, int displayType, int widthUnits);
    void dropRowNames(unsigned row, bool subRow0, bool subRow1, bool subRow2);
    // The cached name of a sub-row key (row x 3 + sub-row); empty when none.
    QString cachedName(unsigned key) const;

    // ---- cyclic and rotating state ----
    void stopCyclicDisplay(int track);
    void resetRotatingRank();
    // One rolling step over a ranking of count rows, by position or by page:
    // the new first position
    // (the caller holds track 1 and sends the step to the rows).
    quint32 advanceRolling(qint64 count, bool byPage);
    // The first position the rolling pages draw (0 is drawn as 1).
    quint32 rollingFirstPosition() const;
    // The row's entered position: its Data within 1 to 999, else none.
    boost::optional<unsigned> askedPosition(unsigned row);

    // ---- look-ups ----
    int getTrackFlag(const boost::optional<quint32> &bib, const boost::optional<quint32> &run);
    int getTrackFlagOf(const boost::optional<qint32> &bib, const boost::optional<qint32> &run);
    bool resolveCommandChannel(DisplayboardCommand &command);
    boost::optional<quint32> findSwimmingLane(const DisplayboardCommand &command);
    boost::optional<quint32> findSwimmingLaneOf(const boost::optional<quint32> &bib, int heat);
    bool hasRankingPosition(unsigned position, const QVariant &group);
    unsigned getRankingPosition(unsigned bib, unsigned logicalChannel, unsigned run, const QVariant &group,
                                const boost::optional<unsigned> &preset, boost::optional<unsigned> *kind,
                                RankingPtr *row, RankingPtr *leader, RankingPtr *previous, RankingPtr *next);
    void getTimeData(const DisplayboardCommand &command, const boost::optional<unsigned> &referenceValue,
                     OptionalTicks *baseTime, qint64 *penaltyTicks, int *penaltyPrecision, double *penaltySum);
    static QString getSampleTime(unsigned width, int precision, bool digitsOnly);
    int fitName(const QString &name, QString &out, int &width, int displayType, int font, bool forerunner);
    static char signCharOf(qint64 value);

    // ---- field writers ----
    void displayTimeByType(unsigned row, int displayType, int widthUnits, qint64 time, int precision,
                           int lineChannel, bool runningStyle);
    void displayNumberField(int displayType, unsigned row, const OptionalTicks &time, unsigned bib, int precision,
                            bool gapStyle, bool cutDecimals, char fill);
    void displayTime(int target, const OptionalTicks &time, const boost::optional<int> &width, int precision,
                     char prefix, const boost::optional<quint8> &onlySeconds,
                     const boost::optional<unsigned> &modeOverride, bool centred);
    void displayRunningTime(int target, const OptionalTicks &time, const boost::optional<int> &width, int precision,
                            char prefix, const boost::optional<quint8> &onlySeconds);
    void drawGraphicTime(int displayType, int x, int y, uint op, int precision, uint font, int width,
                         const OptionalTicks &time, char prefix, const boost::optional<quint8> &onlySeconds);
    void drawGraphicTimeText(int displayType, int x, int y, uint op, int precision, uint font, int width,
                             const OptionalTicks &time, char prefix, const boost::optional<quint8> &onlySeconds);
    void drawGraphicRunningTime(int displayType, int x, int y, uint op, int precision, uint font, int width,
                                const OptionalTicks &time, char prefix, const boost::optional<quint8> &onlySeconds);
    void drawGraphicRunningTimeText(int displayType, int x, int y, uint op, int precision, uint font, int width,
                                    const OptionalTicks &time, char prefix,
                                    const boost::optional<quint8> &onlySeconds);
    void displayName(int displayMode, const boost::optional<quint32> &bib, quint32 run,
                     const DisplayboardNameField &field);

    // ---- the line protocol ----
    QByteArray formatLineProtocolDigits(char state, qint64 time, int blankLimit) const;
    void sendLineProtocolTime(unsigned row, qint64 bib, qint64 time, qint64 rank, char state, int blankLimit = 7);
    void clearLineProtocolRow(unsigned row);
    void sendLineProtocolClear(const boost::optional<unsigned> &index);
    void sendLineProtocolCount(unsigned index, unsigned count, qint64 time);
    void sendLineProtocolLaneTime(unsigned lane, qint64 time);
    void sendLineProtocolSpeed(qint64 bib, qint64 time, double value, char state);
    void sendLineProtocolRank(qint64 bib, qint64 time, const OptionalTicks &penalty, char state, qint64 rank,
                              int showJumpingStatus);
    void sendLineProtocolResult(const DisplayboardCommand &command, unsigned row);
    // Each track's values, given or not (null: that half keeps what it shows).
    void sendSpeedTrackRecord(const SpeedTrackHalf *trackA, const SpeedTrackHalf *trackB);
    void clearLineBuffer();
    void displayResultLine(const DisplayboardCommand &command, unsigned row);
    QByteArray speedTrackRecord() const;

    // ---- other makers' boards ----
    void sendOsm6Line(unsigned row, const QByteArray &text);
    void displaySwimmingLaneDigit(unsigned row);
    void displayNumberRankPenalty(int displayMode, quint32 bib, quint32 run, unsigned rank, const OptionalTicks &time,
                                  const OptionalTicks &penalty, int kind, const QVariant &group,
                                  const QVariant &rankRowData, bool hideRank);
    void sendClearGemini();
    void sendTimeGemini(qint64 bib, qint64 time, int precision, char state);
    void sendClearTelecron();
    void sendTimeTelecron(qint64 bib, qint64 time, char state);
    void sendClearVR975();
    void sendTimeVR975(qint64 time, int precision, bool running, bool onlySeconds);
    void sendClearPendrel();
    void sendTimePendrel(qint64 time, int precision, bool running, bool onlySeconds);
    void sendClearLongines();
    void sendTimeLongines(qint64 time, int precision, bool running, bool onlySeconds);
    void sendClearOmega();
    void sendTimeOmega(qint64 time, int precision, bool running, bool onlySeconds);

    // ---- result and ranking renderers ----
    // The options a caller hands to the ranking row writers: a time-only
    // redraw (the cyclic refresh), the op of such redraws and clears, and
    // the prefix of the time.
    struct RankRowOptions
    {
        bool timeOnly = false;
        uint timeOp = 128;
        char prefix = 0;
    };
    // A text-tab field of 9 characters: rank, then number (or lane).
    void displayRankNumberLane(const boost::optional<quint32> &bib, unsigned logicalChannel, unsigned run,
                               const QVariant &group, unsigned row, int column, unsigned rank, bool labels,
                               bool lookUp);
    bool displayRankRow(unsigned position, unsigned row, unsigned fields, const QVariant &group);
    bool displayLineProtocolRank(unsigned position, unsigned row, const QVariant &group);
    bool displayRankPosition(int displayType, unsigned position, unsigned row, int widthUnits, const QVariant &group,
                             unsigned subRow, uint op, unsigned highest);
    bool displayRankPositionLane(int displayType, unsigned position, unsigned row, int widthUnits,
                                 const QVariant &group, unsigned subRow, uint op, unsigned highest);
    // The swimming lines of the rotating pages: the lane that holds a ranking
    // position in the heat, on a third (8 pixels, font 1) or a half (12
    // pixels, font 2) of a graphic row; false when the line was cleared
    // because no lane may show the position. A board without the swimming
    // pages has no heat to read: it clears the line.
    virtual bool displaySwimmingLane(DisplayboardCommand command, unsigned position, unsigned row, unsigned third,
                                     bool wide, uint op, unsigned highest);
    virtual bool displaySwimmingLaneRank(DisplayboardCommand command, unsigned position, unsigned row, unsigned half,
                                         bool wide, uint op, unsigned highest);
    // One ranking entry on a board row by display type and row kind (1: three
    // lines of font 1, 2: two lines of font 2, 4: one line of fonts 3 and 4);
    // a null entry clears the row.
    void displayRankLine(unsigned row, unsigned subRow, const RankingPtr &entry, int displayType, int kind,
                         const RankRowOptions &options, uint op);
    void displayRankLineText(unsigned row, unsigned subRow, const RankingPtr &entry, int displayType, int kind,
                             const RankRowOptions &options, uint op);
    void displayGapOrLaps(quint32 bib, quint32 run, unsigned row, unsigned fields, unsigned rank,
                          const OptionalTicks &time, int precision, const OptionalTicks &penalty, int lapsBehind,
                          const RankRowOptions &options);
    void displayLapsBehind(int displayType, quint32 bib, quint32 run, unsigned row, int columns, unsigned subRow,
                           unsigned rank, const OptionalTicks &time, int lapsBehind, const OptionalTicks &penalty,
                           int precision, const RankRowOptions &options);
    void displayLapsBehindLane(int displayType, quint32 bib, quint32 run, unsigned row, int columns, unsigned subRow,
                               unsigned rank, const OptionalTicks &time, int lapsBehind, const OptionalTicks &penalty,
                               int precision, const RankRowOptions &options);
    void displayLapsBehindNumber(int displayType, quint32 bib, quint32 run, unsigned row, unsigned rank,
                                 const OptionalTicks &time, int lapsBehind, const RankRowOptions &options);
    void displayRankTime(unsigned row, unsigned subRow, const RankingPtr &entry, int displayType, int kind, uint op);
    // What a graphic header shows: the mode (0 rank, 1 lap, other: rank
    // without a position), the position, and the entries its gap is taken
    // from (the current one, the one before it, a third as the reference of
    // the first position).
    struct RankHeader
    {
        unsigned row = 0;
        int mode = 0;
        unsigned position = 0;
        RankingPtr current;
        RankingPtr previous;
        RankingPtr third;
        uint op = 128;
    };
    void displayColumnHeader(int displayType, quint32 bib, quint32 run, const RankHeader &header);
    void displayRankHeaderRow(int displayType, quint32 bib, int heat, const RankHeader &header);
    // A 12-character line of the OSM6 and Ares tabs for a ranking position
    // (two lines a position: the name, then the number and time).
    bool displayOsm6RankLine(int displayType, unsigned position, unsigned line, const QVariant &group,
                             unsigned linesPerPosition);
    // Two-track text rows: the difference, the best or the second time.
    void displayGapRunningGap(const DisplayboardCommand &command, unsigned row);
    // Two-track text rows: the winner and the other track's difference.
    void displayWinner(const DisplayboardCommand &command, unsigned row, const OptionalTicks &timeA,
                       const OptionalTicks &timeB);
    // Ranking pages of two and three positions on one graphic row, and the
    // next three of the start list; they answer the describe operations too.
    QVariant displayRotatingRankTwo(const DisplayboardCommand &command, unsigned row, unsigned position,
                                    int widthUnits, unsigned highest, bool askPosition);
    QVariant displayRotatingRankThree(const DisplayboardCommand &command, unsigned row, unsigned position,
                                      int widthUnits, unsigned highest, bool askPosition);
    QVariant displayStartListThree(const DisplayboardCommand &command, unsigned row, unsigned first);
    // The LED forms of a catalogue entry: the graphic LED board (13) and the LED tab (15).
    static QVariant asNDorLED(DisplayboardCommand command, unsigned row, const DisplayboardFunction &wrapped);
    static QVariant asNSanLED(DisplayboardCommand command, unsigned row, const DisplayboardFunction &wrapped);
    // The precision table of the two-track differences; false: nine blanks.
    bool gapTimeMode(int precision, unsigned &mode, bool &leadingBlank) const;

    // The result of a competitor: the time, the result record and the
    // penalties; a text-tab row is written when a row is given, else the
    // result goes to the serial link.
    virtual void displayResult(const DisplayboardCommand &command, OptionalTicks *time, int displayType,
                               const boost::optional<unsigned> &row, int column,
                               const boost::optional<unsigned> &flags, Result *result, qint64 *penaltyTicks,
                               int *precision, double *penaltySum);
    // The OSM6 ranking rows of positions 1 to 6 on rows 4 to 9; until the
    // ranking renderers come the call is only recorded.
    virtual void displayOsm6RankingRows(const QVariant &group, const QVariant &rankRowData);

    // What the time frames read of the race and of the board settings.
    BoardFrames::TimeOptions timeOptions() const;
    int racePrecision() const;
    bool raceOnlySeconds() const;
    uint programKind() const;

Q_SIGNALS:
    void isClearedChanged();
    void isDisplayboardLockedChanged();

public Q_SLOTS:
    // Takes the open race's models again.
    void refreshModels();
    Q_INVOKABLE void refreshEthernetConnections() {}

public:
    // ---- display options (properties of the QML object "displayboard") ----
    std::atomic_bool isResultFollowUpWanted {false};
    bool isRankingTimeInGap = false;
    std::atomic_bool isCleared {false};
    std::atomic_bool isClosing {false};
    uint visualizationMode = 8192;
    int visualizationTimeMode = 0;
    uint maxScrollIndex = 0;
    bool isNationVisible = false;
    bool isShowUnicodeText = false;
    bool isShowUnicodeTextAccent = false;
    bool isUnicodeTextDefaultDisplayboardFont = false;
    bool isRunningTimeWithDecimal = false;
    bool isShowLapRank = false;
    // Rows that use the line protocol, counted by the configuration pass.
    int lineProtocolRowCount = 0;
    bool hasClockRow = false;
    int widthSum = 0;
    quint32 widthMax = 0;

    // ---- rotating ranking; 0 in rotatingPosition means no rotation ----
    std::atomic<quint32> rotatingPosition {0};
    // One slot a rolling page: the position it drew on its last rolling step.
    std::array<std::atomic<quint32>, 9> rotatingShown {};
    std::atomic<qint32> rotatingNextStart {0};
    std::atomic_bool rotatingRestart {false};
    // The rows whose pages wait for the time to beat (they answered operation 45).
    std::atomic<int> timeToBeatPageCount {0};

    // ---- cyclic refresh functions of each track, guarded by cyclicMutex ----
    std::array<QMap<unsigned, std::function<void(unsigned)>>, 2> cyclicFunctions;
    std::recursive_mutex cyclicMutex;
    // The application's scheduler of the running displays (ids 3, 4 and 5).
    QPointer<CyclicHandler> cyclicHandler;
    // The scheduler above, or the application's when none was set.
    CyclicHandler *scheduler() const;

    // ---- the open race's models (not owned) ----
    QPointer<AthletesListModelEx> athletesModel;
    QPointer<EventsListModelEx> eventsModel;
    QPointer<GroupsListModelEx> groupsModel;
    QPointer<RankingsListModelEx> rankingModel;
    QPointer<PointsListModelEx> pointsModel;
    QPointer<DisplayboardsListModelEx> displayboardsModel;
    QPointer<NextTosListModelEx> nextToModel;
    Serial *serial = nullptr;

protected:
    // A program object of the open race by program kind; null when absent.
    QObject *programObjectOf(int kind) const;
    // The object shared by the dual timer and the parallel slalom.
    QObject *dualProgram() const;
    void writeNameText(const DisplayboardNameField &field, unsigned row, int height, const QString &name,
                       const QString &nation, int width, bool withNation);
    // Clears one line of a swimming rotating page (lines: 3 thirds or 2
    // halves) and forgets its cached name.
    void clearSwimmingLine(int displayType, unsigned row, unsigned subRow, int lines, bool wide, uint op);

    // Placeholders for the rankings model's look-ups (recorded until it has them).
    virtual bool rankingGetNthRankData(unsigned position, bool showLap, const QVariant &group, RankingPtr *nth,
                                       RankingPtr *leader);
    virtual unsigned rankingRankingPosition(unsigned bib, unsigned run, unsigned channel, const QVariant &group,
                                            RankingPtr *row, RankingPtr *leader, RankingPtr *previous,
                                            RankingPtr *next);
    virtual RankingPtr rankingFirstValidRow(unsigned channel, const QVariant &group);
    // The display values of a ranking row (time or gap, penalty, laps behind).
    virtual void rankingRankTimes(const RankingPtr &row, const RankingPtr &leader, qint64 *netTime,
                                  qint64 *penaltyTicks, int *penaltyPrecision, int *lapGap, bool gapToLeader);
    // Whether the real-time ranking counts laps (mass start).
    virtual bool rankingLapsMode();
    // The events model's result of a run, and its over-time-limit test.
    virtual void calcRunResultOf(const DisplayboardCommand &command, bool total, quint64 excludeFlags,
                                 Result &result);
    virtual bool isOverTimeLimitOf(quint32 bib, int run);
    // Show jumping: the run's result, its time and its penalty.
    virtual void getShowJumpingResult(const DisplayboardCommand &command, Result &result, OptionalTicks *time,
                                      qint64 *penaltyTicks, int *penaltyPrecision, double *penaltySum);

    // Whether a ranking model answers the look-ups.
    virtual bool rankingActive();
    // The asked value (Data) of the configured board row; none without one.
    virtual boost::optional<qlonglong> rowAskedData(unsigned row);
    // The race's next-to-start list (bibs in role 258); null without one.
    virtual QAbstractItemModel *startListModel();

private:
    void clearTabRowAt(int target);
    void sendResultToSerial(const DisplayboardCommand &command, const OptionalTicks &time, const Result &result,
                            double penaltySum);
    bool displayRankPositionAs(int kind, int displayType, unsigned position, unsigned row, int widthUnits,
                               const QVariant &group, unsigned subRow, uint op, unsigned highest);
    void writeRankEntry(unsigned row, unsigned subRow, const RankingPtr &entry, int displayType, int kind,
                        const RankRowOptions &options, uint op, bool withNumberRows);
    void writeGraphicRankRow(int kind, int displayType, quint32 bib, quint32 run, unsigned row, int columns,
                             unsigned subRow, unsigned rank, const OptionalTicks &time, int lapsBehind,
                             const OptionalTicks &penalty, int precision, const RankRowOptions &options);
    // Show-jumping tables other than "C" show the penalty where the time goes.
    bool penaltyInTimeColumn(quint32 run);
    QByteArray lapsBehindText(int lapsBehind) const;
    // The gap of a header and whether it has a reference entry.
    bool headerGap(const RankHeader &header, qint64 &gap) const;
    void drawHeaderText(int displayType, int x, int y, uint op, const QByteArray &letter, const QByteArray &text);
    void drawNumberOrLaneHeader(int displayType, quint32 bib, int heat, int y, uint op);
    QVariant describeRotatingPage(const DisplayboardCommand &command, unsigned row, int positions, unsigned position,
                                  bool positionSet, int widthUnits, bool askPosition);

    QPointer<RunningRace> m_raceGuard;
    // Used when no application holds the timers (a board made on its own).
    mutable std::array<TimerSoftware, 2> m_ownTimers;
    QMap<unsigned, QString> nameCache;
    QByteArray speedTrackLine;
};

} // namespace Vq::Kov3::UI
