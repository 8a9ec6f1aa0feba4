#pragma once

#include "cyclicdisplayboard.h"

#include <QMap>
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

    // A name of the catalogue as a printf format: the translation when its
    // conversions are those of the source (checked once per text), else the
    // source, with a warning.
    static QString catalogueFormat(const char *source, const char *disambiguation = nullptr);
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
    // The one-line time displays of the other makers and the display clock.
    QVariant geminiRunningTime(DisplayboardCommand command, unsigned row);
    QVariant pendrelRunningTime(DisplayboardCommand command, unsigned row);
    QVariant vr975RunningTime(DisplayboardCommand command, unsigned row);
    QVariant longinesRunningTime(DisplayboardCommand command, unsigned row);
    QVariant omegaRunningTime(DisplayboardCommand command, unsigned row);
    QVariant telecronRunningTime(DisplayboardCommand command, unsigned row);
    // The command a track showed last (operation -1 without command tracks).
    virtual DisplayboardCommand lastTrackCommand(int track) const;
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
    QVariant makerRunningTime(DisplayboardCommand command, unsigned row, int maker);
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

    // ---- graphic entries of the two-track programs ----
    QVariant graphicTwoTracksGap(DisplayboardCommand command, unsigned row);
    QVariant graphicNumNameTimeRedBlue(DisplayboardCommand command, unsigned row);
    QVariant graphicLapTwoTracks(DisplayboardCommand command, unsigned row);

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
    struct EntryShape
    {
        const char *model = "Sanvel";
        const char *elements = "1";
        bool dynamic = false;
        quint32 width = 14;
        QVariantList programs;
    };

protected:
    // The common frame of the track-0 entries: an empty answer for track 1,
    // the describe answers and the width sum. True when the operation was
    // answered here (answer set); the entry acts on the others.
    // anyTrack: the entry serves both tracks and answers for either.
    bool answerCommon(const DisplayboardCommand &command, const EntryShape &shape, QVariant &answer,
                      bool anyTrack = false);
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
    static QString translated(const char *source, const char *disambiguation = nullptr);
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
