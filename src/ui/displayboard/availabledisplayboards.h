#pragma once

#include "cyclicdisplayboard.h"

#include <QMap>
#include <array>
#include <functional>
#include <optional>
#include <QString>
#include <QVariant>

namespace Vq::Kov3::UI {

// The catalogue of display functions: every persistent id 0 to 328 bound to
// one entry, and the entries themselves. An id is stored data (board rows,
// presets), so the table below never renumbers. Entries whose boards are not
// drawn yet still answer their name, model and kind, so stored rows keep
// their label, but the settings list does not offer them.
class AvailableDisplayboards : public CyclicDisplayboard
{
    Q_OBJECT

public:
    using Entry = QVariant (AvailableDisplayboards::*)(DisplayboardCommand, unsigned);
    static constexpr unsigned CatalogueSize = 329;

    explicit AvailableDisplayboards(RunningRace *race, QObject *parent = nullptr, bool serve = true);
    ~AvailableDisplayboards() override;

    // Every display function by catalogue id, filled once by buildFunctionTable
    // at construction and only read after (the race's board rows bind to these).
    QMap<unsigned, DisplayboardFunction> catalogue;
    void buildFunctionTable();

    // Whether the id draws something on its board; the catalogue list offers
    // only these (the empty ids and the stand-ins are not offered).
    static bool isCatalogueIdBuilt(unsigned id);
    // One row per catalogue id (row n is id n): its entry or renderer form,
    // and the name, model and kind a stored board row reads.
    struct CatalogueRow;
    static const CatalogueRow catalogueRows[CatalogueSize];

    // A name of the catalogue as a printf format: the translation when its
    // conversions are those of the source (checked once per text), else the
    // source, with a warning.
    static QString catalogueFormat(const char *source, const char *disambiguation = nullptr);
    // A catalogue text in the language of the device. The context is the
    // class's qualified name, the one lupdate gives the marked texts.
    static constexpr const char *TranslationContext = "Vq::Kov3::UI::AvailableDisplayboards";
    static QString translated(const char *source, const char *disambiguation = nullptr);
    // Fills a name's conversions one by one: %c from the letters, %s from the
    // texts, the number conversions from the numbers (blank, empty or 0 once
    // they run out), so no value ever meets a conversion of another type.
    static QString fillCatalogueName(const QString &format, const QList<char> &letters, const QStringList &texts,
                                     const QList<unsigned> &numbers);

    // ---- text-tab entries on one competitor of track 0 ----
    QVariant tabRunningTime(DisplayboardCommand command, unsigned row);
    QVariant tabRankNum(DisplayboardCommand command, unsigned row);
    QVariant tabRankNumTime(DisplayboardCommand command, unsigned row);
    QVariant tabAthleteName(DisplayboardCommand command, unsigned row);
    QVariant tabTimeSplitLap(DisplayboardCommand command, unsigned row);
    QVariant tabNameTime(DisplayboardCommand command, unsigned row);
    QVariant tabPointTime(DisplayboardCommand command, unsigned row);
    QVariant tabNumTime(DisplayboardCommand command, unsigned row);

    // ---- text-tab entries of the two-track programs ----
    QVariant tabTimeSecondTrack(DisplayboardCommand command, unsigned row);
    QVariant tabTrackNumbers(DisplayboardCommand command, unsigned row);
    QVariant tabGapRunningGap(DisplayboardCommand command, unsigned row);
    QVariant tabTwoTracksTime(DisplayboardCommand command, unsigned row);

    // ---- text-tab pages of one competitor: rank and number, static times,
    // speeds, laps, numbers with times, horse, penalty, best time, group ----
    QVariant tabRankNumLabels(DisplayboardCommand command, unsigned row);
    QVariant tabRankNumTimeLabels(DisplayboardCommand command, unsigned row);
    QVariant tabStaticSplitTime(DisplayboardCommand command, unsigned row);
    QVariant tabStaticLapTime(DisplayboardCommand command, unsigned row);
    QVariant tabSpeedLap(DisplayboardCommand command, unsigned row);
    QVariant tabRadioSpeed(DisplayboardCommand command, unsigned row);
    QVariant tabLapNumber(DisplayboardCommand command, unsigned row);
    QVariant tabDynamicLapTime(DisplayboardCommand command, unsigned row);
    QVariant tabLapCounter(DisplayboardCommand command, unsigned row);
    QVariant tabNumTimePoint(DisplayboardCommand command, unsigned row);
    QVariant tabNumTimeRank(DisplayboardCommand command, unsigned row);
    QVariant tabNumTimeWide(DisplayboardCommand command, unsigned row);
    QVariant pixNumTime(DisplayboardCommand command, unsigned row);
    QVariant pixNumSpeed(DisplayboardCommand command, unsigned row);
    QVariant ledNumTime(DisplayboardCommand command, unsigned row);
    QVariant ledNumTimeRank(DisplayboardCommand command, unsigned row);
    QVariant tabHorseName(DisplayboardCommand command, unsigned row);
    QVariant tabPenalty(DisplayboardCommand command, unsigned row);
    QVariant tabBestTime(DisplayboardCommand command, unsigned row);
    QVariant tabGroupName(DisplayboardCommand command, unsigned row);
    // The average speed of a result on the text tab (display type 0) or as a
    // line of the line protocol (4).
    QVariant displayAverageSpeed(DisplayboardCommand command, unsigned row, int displayType);
    // The serial link's share of every command: the running-time tick and the
    // result lines. No board row; called before the rows.
    QVariant displayTick(DisplayboardCommand command);
    // The 20-byte line-protocol speed line (unit code, hundreds and the rest);
    // empty when the speed does not fit its field.
    static QByteArray lineProtocolSpeedLine(int unitCode, double speed);
    // The actions of the number pages of the nSan Pix (10) and nSan LED (15)
    // tabs; withRank: the result is followed by rank and number (131).
    QVariant numberTabAction(DisplayboardCommand &command, unsigned row, int displayType, bool withRank);

    // ---- line-protocol, gap, OSM6/Ares and other makers' entries ----
    // Rows whose page shows time-to-beat data, counted by the board scan.
    std::atomic<int> timeToBeatPageCount {0};
    // The gap of a result to the leader (the leader's lead over the second)
    // and the running gap to the time to beat, by display type (0 text tab,
    // 1 or 13 graphic, 4 line protocol) over one or two elements.
    void displayGraphicGap(const DisplayboardCommand &command, unsigned row, int displayType, int elements);
    QVariant graphicGapWide(DisplayboardCommand command, unsigned row);
    QVariant graphicGapNarrow(DisplayboardCommand command, unsigned row);
    QVariant tabGap(DisplayboardCommand command, unsigned row);
    // The line-protocol renderers (layout 1 or 2; the running page's track).
    QVariant displayLineProtocolRunning(DisplayboardCommand command, unsigned row, int layout, int refreshKind,
                                        int pageTrack);
    QVariant displayLineProtocolTime(DisplayboardCommand command, unsigned row, int layout);
    QVariant displayBestTimeLine(DisplayboardCommand command, unsigned row, int layout);
    QVariant displayLineProtocolRanking(DisplayboardCommand command, unsigned row);
    QVariant lineNumTimePoint(DisplayboardCommand command, unsigned row);
    QVariant lineNumRankPenTime(DisplayboardCommand command, unsigned row);
    QVariant lineSpeedTrack(DisplayboardCommand command, unsigned row);
    QVariant lineGapRunningGap(DisplayboardCommand command, unsigned row);
    QVariant lineRankPosition(DisplayboardCommand command, unsigned row);
    QVariant lineRollingRank(DisplayboardCommand command, unsigned row);
    // The OSM6 (osm6 set) and Ares tabs: the whole tab of ten lines.
    QVariant displayOsm6Ares(DisplayboardCommand command, unsigned row, int layout, bool osm6);
    // The one-line time displays of the other makers and the display clock
    // (ids 300, 301 and 323 to 326).
    QVariant makerRunningTime(DisplayboardCommand command, unsigned row, int id);
    // The ranking of the OSM6 and Ares tabs: positions 1 to 6 on lines 4 to 9.
    void displayOsm6RankingRows(const QVariant &group, const QVariant &rankRowData) override;

private:
    QVariant gapPage(DisplayboardCommand command, unsigned row, int page);
    QVariant describeLine(const DisplayboardCommand &command, int layout, const QString &name, bool dynamic,
                          const QString &secondSample, const QVariantList &kinds);
    QVariant showJumpingLine(DisplayboardCommand command, unsigned row, bool withRank);
    QString showJumpingSample(bool withRank) const;
    QVariant positionLine(DisplayboardCommand command, unsigned row, bool rolling);
    // The position a row's operator entered, 1 to 999; none otherwise.
    boost::optional<unsigned> rowPosition(unsigned row);
    void stopDualLineTracks(const DisplayboardCommand &command);
    unsigned osm6TabLineOfBib(const DisplayboardCommand &command) const;
    void osm6Swimming(const DisplayboardCommand &command, unsigned row);
    void sendMakerClear(int maker);
    void sendMakerTime(int maker, qint64 bib, qint64 time, int precision);
    void addLineWidth(quint32 width);
    bool rankingHoldsRows();
    // The rankings model's row count (0 without one).
    virtual unsigned rankingRowCount();
    void restartTimeToBeat();
    bool hasStopEvent(const DisplayboardCommand &command);

public:
    // ---- graphic entries of one competitor ----
    QVariant graphicTimeSplitLap(DisplayboardCommand command, unsigned row);
    QVariant graphicAverageLapSpeed(DisplayboardCommand command, unsigned row);
    QVariant graphicNameTime(DisplayboardCommand command, unsigned row);
    QVariant graphicNameTimeSecondTrack(DisplayboardCommand command, unsigned row);
    // Fixed positions of the rotating ranking on a graphic row.
    QVariant graphicRankPositions12(DisplayboardCommand command, unsigned row);
    QVariant graphicRankPositions34(DisplayboardCommand command, unsigned row);
    QVariant graphicRankPositions123(DisplayboardCommand command, unsigned row);
    QVariant graphicRankPositions456(DisplayboardCommand command, unsigned row);

    // ---- graphic entries of one competitor: rank, time, names, penalties, speed ----
    QVariant graphicRankNumTime(DisplayboardCommand command, unsigned row);
    // The time of one track filling a 90-pixel element (font 4 or 6).
    QVariant displayGraphicTime(DisplayboardCommand command, unsigned row, int font, bool secondTrack);
    // Rank, number (or lane) and name in the first element, the time in the second.
    QVariant displayGraphicRankName(DisplayboardCommand command, unsigned row, int font);
    QVariant graphicPenaltyNumTime(DisplayboardCommand command, unsigned row);
    QVariant graphicLeaderNameTime(DisplayboardCommand command, unsigned row);
    QVariant graphicRankNumTimeNameBig(DisplayboardCommand command, unsigned row);
    QVariant graphicTimeLastArrived(DisplayboardCommand command, unsigned row);
    // The rank and, beside it, the number or the gap to the leader on a row's top line.
    void displayRankGapRow(int displayType, quint32 bib, quint32 run, unsigned row,
                           const boost::optional<unsigned> &kind, const OptionalTicks &time, unsigned rank,
                           const RankingPtr &own, const RankingPtr &leader, const RankingPtr &next, uint op);
    // The same with the gap in the second element and no number.
    void displayRankGapRowSimple(int displayType, quint32 bib, quint32 run, unsigned row,
                                 const boost::optional<unsigned> &kind, const OptionalTicks &time, unsigned rank,
                                 const RankingPtr &own, const RankingPtr &leader, const RankingPtr &next, uint op);
    // One entry of a family of pages told apart by catalogue id (rank and
    // gap 76, 77, 112; penalties 38, 40, 100, 220; names 79, 80, 99, 118,
    // 119; speeds 133, 134; two-track winners 104 to 106 and track names 237
    // to 240; the other makers' time displays).
    template<QVariant (AvailableDisplayboards::*Family)(DisplayboardCommand, unsigned, int), int Id>
    QVariant familyEntry(DisplayboardCommand command, unsigned row)
    {
        return (this->*Family)(std::move(command), row, Id);
    }
    QVariant gapRankPage(DisplayboardCommand command, unsigned row, int id);
    QVariant penaltyPage(DisplayboardCommand command, unsigned row, int id);
    QVariant nameRowPage(DisplayboardCommand command, unsigned row, int id);
    QVariant speedPage(DisplayboardCommand command, unsigned row, int id);
    // Whether the race's single start counts laps (its lastLapsMode is set).
    bool countsLaps();
    // Laps the competitor is behind the leader where the single start counts laps; else 0.
    int lapsBehindLeader(const RankingPtr &own, const RankingPtr &leader);
    // The rank field at x 0 (rank, lap or its placeholder) for the command's competitor.
    void drawCompetitorRank(const DisplayboardCommand &command, int y);
    // A result's penalty in place of the time on the lower half of one element.
    void drawPenaltyLine(const DisplayboardCommand &command, unsigned row);
    void clearLabelDigits(int displayType, int y);

    // ---- graphic entries of the two-track programs ----
    QVariant graphicTwoTracksGap(DisplayboardCommand command, unsigned row);
    QVariant graphicNumNameTimeRedBlue(DisplayboardCommand command, unsigned row);
    QVariant graphicLapTwoTracks(DisplayboardCommand command, unsigned row);

    // ---- two-track pages: track times, numbers, laps, winner and names ----
    QVariant graphicTrackZeroTime(DisplayboardCommand command, unsigned row);
    QVariant graphicTrackOneTime(DisplayboardCommand command, unsigned row);
    QVariant graphicNumTimeTrackZero(DisplayboardCommand command, unsigned row);
    QVariant graphicNumTimeTrackOne(DisplayboardCommand command, unsigned row);
    QVariant graphicSplitAndLap(DisplayboardCommand command, unsigned row);
    QVariant graphicBothTrackTimes(DisplayboardCommand command, unsigned row);
    QVariant graphicBothTrackLaps(DisplayboardCommand command, unsigned row);
    // The names and results of both tracks (ids 104, 105 and 106).
    QVariant graphicWinnerPage(DisplayboardCommand command, unsigned row, int layout);
    // The track names of text tabs (ids 237 to 240).
    QVariant tabTrackNames(DisplayboardCommand command, unsigned row, int id);
    QVariant tabNumTimeTrackOne(DisplayboardCommand command, unsigned row);

private:
    // The large time block of one track (0: catalogue id 14, 1: id 107).
    QVariant graphicTrackTimeBlock(DisplayboardCommand command, unsigned row, int served);
    // The number and time row of one track (ids 311 and 313).
    QVariant graphicNumTimeOfTrack(DisplayboardCommand command, unsigned row, int served);
    // The times and lap numbers of both tracks stacked on one row (ids 225 and 226).
    QVariant graphicStackedTracks(DisplayboardCommand command, unsigned row, bool laps);
    // Whether one row shows the two tracks of a pair (not the quad skating).
    bool isTwoTrackPair() const;
    // The parallel slalom runs without start impulse.
    bool isStartNotPresent() const;
    // The carried times of the earlier runs, added only where the race runs without start impulse.
    void addCarriedTimesWithoutStart(const DisplayboardCommand &command, OptionalTicks &t0, OptionalTicks &t1) const;
    // The track bit of the track without a competitor in the pair; 0 when both have one.
    int deletedTrack() const;
    QString trackColour(int track) const;

public:

    // ---- ranking pages: ranking lines, rolling ranks, entered positions, time to beat ----
    QVariant tabRankLineFirst(DisplayboardCommand command, unsigned row);
    QVariant tabRankLineSecond(DisplayboardCommand command, unsigned row);
    QVariant tabRankLineThird(DisplayboardCommand command, unsigned row);
    QVariant tabPreviousInRank(DisplayboardCommand command, unsigned row);
    QVariant tabNextInRank(DisplayboardCommand command, unsigned row);
    QVariant tabRankNumTimeName(DisplayboardCommand command, unsigned row);
    QVariant graphicRollingFrom1Two(DisplayboardCommand command, unsigned row);
    QVariant graphicRollingFrom3Two(DisplayboardCommand command, unsigned row);
    QVariant graphicRollingFrom5Two(DisplayboardCommand command, unsigned row);
    QVariant graphicRollingFrom1Three(DisplayboardCommand command, unsigned row);
    QVariant graphicRollingFrom4Three(DisplayboardCommand command, unsigned row);
    QVariant tabRollingFrom1(DisplayboardCommand command, unsigned row);
    QVariant tabRollingFrom2(DisplayboardCommand command, unsigned row);
    QVariant tabRollingFrom3(DisplayboardCommand command, unsigned row);
    QVariant graphicTimePrevNext(DisplayboardCommand command, unsigned row);
    QVariant graphicTimeToBeat(DisplayboardCommand command, unsigned row);
    QVariant graphicNextToBeat(DisplayboardCommand command, unsigned row);
    QVariant graphicNextToBeatBig(DisplayboardCommand command, unsigned row);
    QVariant tabEnteredPosition(DisplayboardCommand command, unsigned row);
    QVariant tabEnteredPositionShort(DisplayboardCommand command, unsigned row);
    QVariant tabRollingFromEntered(DisplayboardCommand command, unsigned row);
    QVariant tabRollingFromEnteredShort(DisplayboardCommand command, unsigned row);
    QVariant tabLastArrived(DisplayboardCommand command, unsigned row);
    QVariant tabLastArrivedShort(DisplayboardCommand command, unsigned row);
    // The ranking-position and start-list forms of the table in front of
    // their renderers (display type, swimming's track and group rules).
    QVariant rankingPositionPage(DisplayboardCommand command, unsigned row, int positions, unsigned first,
                                 int widthUnits, unsigned highest, bool askPosition);
    QVariant startListPage(DisplayboardCommand command, unsigned row, unsigned first);
    // The last command a track showed (operation -1 without command tracks).
    virtual DisplayboardCommand shownCommand(int track) const;

protected:
    // The n-th most recent stop of the current run that none of the flags
    // marks; null when fewer than n exist.
    virtual QSharedPointer<Entities::Event> lastArrival(unsigned n, quint64 excludedFlags);

private:
    QVariant rankLinePage(DisplayboardCommand command, unsigned row, unsigned position);
    QVariant neighbourInRankPage(DisplayboardCommand command, unsigned row, bool next);
    QVariant graphicRollingPage(DisplayboardCommand command, unsigned row, int page);
    QVariant tabRollingPage(DisplayboardCommand command, unsigned row, int page);
    QVariant graphicToBeatPage(DisplayboardCommand command, unsigned row, unsigned id);
    QVariant enteredPositionPage(DisplayboardCommand command, unsigned row, unsigned id);
    QVariant lastArrivedPage(DisplayboardCommand command, unsigned row, bool wide);
    // A new competitor (or another ranking channel) at the start asks the
    // time-to-beat worker for new data.
    void requestToBeatForStart(const DisplayboardCommand &command);
    // The show-jumping table rank mode that widens the ranking rows.
    bool showJumpingWideRank() const;

public:
    // The LED forms: the command marked for the LED graphic board (13) or the
    // LED tab (15) and handed to the wrapped entry; only the model is theirs.
    static QVariant asNDorLED(DisplayboardCommand command, unsigned row, const DisplayboardFunction &wrapped)
    {
        return FunctionDisplayboard::asNDorLED(std::move(command), row, wrapped);
    }
    static QVariant asNSanLED(DisplayboardCommand command, unsigned row, const DisplayboardFunction &wrapped)
    {
        return FunctionDisplayboard::asNSanLED(std::move(command), row, wrapped);
    }

    // What one configured row of the catalogue describes of itself.
    struct Describe
    {
        const char *name = nullptr;
        const char *model = nullptr;
        const char *kind = nullptr;
    };

    // The parts of an entry that its table row sets; the common frame reads them.
    // Which tracks an entry serves: only track 0; both; describe on track 0
    // and act on track 1; or track 0 and, in swimming races, the results and
    // lap resets of track 1.
    enum class TrackRule : quint8 { TrackZero, BothTracks, DescribeZeroActOne, SwimmingTrackOne };

    // The parts of an entry that its table row sets; the common frame reads them.
    struct EntryShape
    {
        const char *model = "Sanvel";
        const char *elements = "1";
        bool dynamic = false;
        quint32 width = 14;
        QVariantList programs;
        // The departures from the common rules (read by answerEntry):
        TrackRule tracks = TrackRule::TrackZero;
        // A group result after a competitor's one clears the page instead.
        bool groupClears = false;
        // The display type that replaces an unset one (255); -1 keeps it.
        int defaultDisplayType = -1;
        // A result without a time lets the next queued command of track 0
        // show at once; false: the row keeps its hold.
        bool releasesHoldWithoutTime = true;
    };
    // The hold release of a page whose result has no time, by its shape.
    void releaseHoldWithoutTime(const EntryShape &shape);

protected:
    // ---- swimming lanes and places (text tabs and graphic boards) ----
public:
    // One lane of a heat as the swimming program hands it out; side 0 and
    // side 1 keep their own laps and status bits.
    struct SwimmingLane
    {
        quint32 place = 0;
        quint32 rankPosition = 0;
        quint32 bib = 0;
        std::array<quint32, 2> laps {0xFFFF, 0xFFFF};
        std::array<quint32, 2> flags {0, 0};
    };
    // One copy of the heat of a run, taken once per call so that a page never
    // mixes two states of the swimming worker; with the program's settings
    // and the ranking's values read at the same time.
    struct SwimmingHeat
    {
        bool present = false; // false outside a swimming race: nothing is drawn
        quint32 leaderLaps = 0;
        quint32 totalLaps = 0;
        bool oneSided = false;
        bool runningDisplayHeld = false;
        std::array<SwimmingLane, 11> lanes {}; // lanes 1 to 10; 0 unused
        bool staticRanking = false;
        bool fromZero = false;
        int totalLanes = 10;
        int rankCount = 0;
        bool rankEmpty = true;
        bool rankComputed = false;
        int laneOfFirst = 0;
        std::optional<qlonglong> leaderLap;

        static bool validLane(int lane) { return lane >= 1 && lane <= 10; }
        const SwimmingLane &record(int lane) const { return lanes[size_t(validLane(lane) ? lane : 0)]; }
        int side(int lane) const;
        quint32 flagsOf(int lane) const { return record(lane).flags[size_t(side(lane))]; }
        quint32 lapsOf(int lane) const { return record(lane).laps[size_t(side(lane))]; }
        bool shown(int lane) const;
        bool running(int lane) const;
        unsigned laneValue(int lane) const;
        bool firstArmed() const;
        bool passesResultGate(int lane, qint32 logicalChannel) const;
        // Whether a result command belongs to a lane row (the lane's own bib
        // or none); it then carries the lane's bib.
        bool takesLaneResult(DisplayboardCommand &command, int lane) const;
        static unsigned shownPlace(quint32 place);
    };
    // The ranking values the swimming pages read.
    struct SwimmingRanking
    {
        int count = 0;
        bool empty = true;
        bool computed = false;
        int laneOfFirst = 0;
        // The laps of the leading ranking row; none without one.
        std::optional<qlonglong> leaderLap;
    };
    SwimmingHeat swimmingHeat(int run);
    // The rotating pages' swimming lines (a third or a half of a graphic row).
    bool displaySwimmingLane(DisplayboardCommand command, unsigned position, unsigned row, unsigned third, bool wide,
                             uint op, unsigned highest) override;
    bool displaySwimmingLaneRank(DisplayboardCommand command, unsigned position, unsigned row, unsigned half,
                                 bool wide, uint op, unsigned highest) override;
    // The heat's winner (the lane ranked 1): its time, read as the result
    // pages read a lane's time.
    void getSwimmingWinnerResult(DisplayboardCommand command, unsigned row, OptionalTicks *time);

    // Text tabs: the arrival row, one row per lane, one row per place.
    QVariant displayLaneRank(DisplayboardCommand command, unsigned row, unsigned elements);
    QVariant displayStaticLaneRank(DisplayboardCommand command, unsigned row, unsigned elements);
    QVariant displayRankLane(DisplayboardCommand command, unsigned row, unsigned elements);
    // Graphic boards: lanes per row, one lane with the heat's time, places per row.
    QVariant displayGraphicLaneRankStatic(DisplayboardCommand command, unsigned row, unsigned names, unsigned lanes);
    QVariant displayGraphicLaneRankDynamic(DisplayboardCommand command, unsigned row, unsigned names, unsigned lanes);
    QVariant displayGraphicRankingLane(DisplayboardCommand command, unsigned row, unsigned names, unsigned lanes);
    QVariant graphicLaneRow(DisplayboardCommand command, unsigned row);
    QVariant graphicPlaceRow(DisplayboardCommand command, unsigned row);
    QVariant timeRollingTwo(DisplayboardCommand command, unsigned row);
    QVariant timeRollingThree(DisplayboardCommand command, unsigned row);
    QVariant timeRollingTwoNames(DisplayboardCommand command, unsigned row);
    QVariant timeRollingThreeNames(DisplayboardCommand command, unsigned row);

protected:
    virtual SwimmingRanking swimmingRanking();

private:
    QVariant timeAndRolling(DisplayboardCommand command, unsigned row, int page);
    QVariant tabStaticPassTime(DisplayboardCommand command, unsigned row, bool lap);
    // The one-lane and one-place rows: their shared describe answers (true
    // when answered) and the clear of a lane without a time.
    bool answerLargeSwimRow(const DisplayboardCommand &command, bool place, QVariant &answer);
    void clearLargeSwimRowTime(int displayType, int y);
    QVariant numberTabPage(DisplayboardCommand command, unsigned row, int displayType, bool withRank);
    // The rolling cycle starts again at position 1; restartRolling only when it runs.
    void startRolling();
    void restartRolling();
    // One draw of a rolling page from position first (a rolling step draws
    // only a position the page has not drawn yet): the lanes of the heat in
    // swimming, the ranking rows elsewhere; a step moves the next start on
    // per line drawn and ends the roll at the first missing line.
    void rollingPageStep(const DisplayboardCommand &command, unsigned row, unsigned first, int positions, size_t slot,
                         bool wide);
    bool drawSwimmingRankedLane(DisplayboardCommand command, unsigned position, unsigned row, unsigned subRow,
                                int lines, bool wide, uint op, unsigned highest);
    // Points the command at a lane's counted side: its bib, and the lap it
    // reached as the logical channel; false when that side has no passage.
    static bool aimAtSwimmingLane(DisplayboardCommand &command, const SwimmingHeat &heat, int lane);
    OptionalTicks swimmingWinnerTime(DisplayboardCommand command, unsigned row, const SwimmingHeat &heat);
    QVariant describeSwimmingText(const DisplayboardCommand &command, unsigned row, int kind, unsigned elements);
    void sendSwimLabel(unsigned row, int column, const QString &text);
    std::function<void(unsigned)> swimPlaceRunning(unsigned lanes);
    std::function<void(unsigned)> swimTimeRunning(uint font, int width);

protected:
    // The common frame of the track-0 entries: an empty answer for track 1,
    // the describe answers and the width sum. True when the operation was
    // answered here (answer set); the entry acts on the others.
    // anyTrack: the entry serves both tracks and answers for either.
    bool answerCommon(const DisplayboardCommand &command, const EntryShape &shape, QVariant &answer,
                      bool anyTrack = false);
    // The whole common frame in order: the display-type default, the group
    // rule and the track rule of the shape, then answerCommon. The command is
    // changed in place (display type, operation) as the rules say.
    bool answerEntry(DisplayboardCommand &command, const EntryShape &shape, QVariant &answer);
    // The speed sample of the race's unit ("123.45kmh"); empty for an unknown unit.
    QVariant speedSample() const;
    // A text-tab text at row x 256 + column, sent as Latin-1 (the tab's own
    // bytes 0xFD to 0xFF included).
    void sendTabText(unsigned row, int column, const QString &text);
    // Starts the running time of track 0 on the row with the refresh member;
    // 0 when there is nothing to show (see startCyclicDisplay).
    int startTrack0Running(const DisplayboardCommand &command, unsigned row, Refresh member);
    // The same; with nothing to show, track 0 stops and the row is cleared.
    void startTrack0RunningOrClear(const DisplayboardCommand &command, unsigned row, Refresh member);
    // Stops track 0 unless, in a dual program, the other track still runs.
    void stopTrack0UnlessOtherRuns(const DisplayboardCommand &command);
    bool isDualProgram() const;
    // The letter of a track of the dual programs (a blank without one).
    char trackLetter(int track) const;
    QString sampleTime(unsigned width) const;
    QString sampleTime(unsigned width, bool digitsOnly) const;
    // The swimming heat already holds its first arrival and the board stops there.
    bool swimmingStopsAtFirstArrival() const;
    void zeroTrack0Pause();
    // The operation of the last command a track showed; -1 without command tracks.
    virtual int lastCommandOperation(int track) const;
    virtual int lastCommandDisplayMode(int track) const;
    // The two-track entries' offer: none for the quad-skating dual timer.
    QVariantList dualProgramKinds() const;
    // Both tracks of the dual programs stop when the other one is not running.
    bool otherTrackNotRunning(const DisplayboardCommand &command) const;
    void stopBothTracks();
    // A run result of the competitor whose bib is given, outputs only.
    OptionalTicks trackTime(const DisplayboardCommand &command, const std::optional<quint32> &bib, unsigned row);
    // A later run's page of totals: not for the run's own display modes (0, 7)
    // nor before a run that counts for the total; the command then shows the run.
    bool showsTotalOfEarlierRuns(DisplayboardCommand &command) const;
    // Both tracks' times of a finished heat become totals when the race shows
    // totals and the slalom has finished both runs.
    void addCarriedTotals(const DisplayboardCommand &command, OptionalTicks &t0, OptionalTicks &t1) const;
    // Whether the parallel slalom reports both tracks finished (its state 2).
    bool slalomFinished() const;

private:
    QVariant fixedRankPositions(DisplayboardCommand command, unsigned row, int positions, unsigned first);
    // The name and time row of one track of the graphic board.
    QVariant graphicNameTimeOfTrack(DisplayboardCommand command, unsigned row, int track);
    QVariant tabTwoTracksDual(DisplayboardCommand command, unsigned row);
    QVariant tabTwoLanesSwimming(DisplayboardCommand command, unsigned row);
    QVariant describeOnly(const Describe &describe, const DisplayboardCommand &command,
                          const QList<unsigned> &numbers) const;
    static QVariant emptyEntry(const DisplayboardCommand &, unsigned) { return QVariant(); }
    QVariant rendererForm(unsigned id, const DisplayboardCommand &command, unsigned row);
};

} // namespace Vq::Kov3::UI
