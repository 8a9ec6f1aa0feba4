// The entries of the firm's line-protocol boards ("ZELK"), the gap rows, the
// OSM6 and Ares tabs and the one-line time displays of the other makers'
// boards (and of the display clock).
#include "availabledisplayboards.h"

#include "boardframes.h"
#include "displayboardslistmodelex.h"
#include "eventslistmodelex.h"
#include "rankingslistmodelex.h"
#include "result.h"
#include "runningrace.h"

#include <algorithm>

namespace Vq::Kov3::UI {

namespace Op = DisplayboardOperation;

namespace {

constexpr uint AlSimpleStopwatch = 2;
constexpr uint AlParallelSlalom = 3;
constexpr uint AlShowJumping = 4;
constexpr uint AlSwimming = 5;
constexpr uint AlDualTimer = 6;
constexpr unsigned AlStopChannel = 0xFFFF;
constexpr unsigned AlNoChannel = 0xFFFB;
constexpr int AlLineType = 4;
constexpr int AlPrecisionCen = 2;
constexpr int AlQuadSkating = 2;
constexpr unsigned AlLastLapChannel = 61440;
constexpr quint32 AlLineWidth = 24;
constexpr quint32 AlLaneArrived = 0x10;
// The display modes whose stop result shows 'C' on the running page.
constexpr int AlShowManche = 0;
constexpr int AlShowForerunner = 7;

bool alHasBib(const DisplayboardCommand &command)
{
    return command.bib && *command.bib != 0;
}

QVariant alGroup(const DisplayboardCommand &command)
{
    return command.group ? QVariant(*command.group) : QVariant();
}

// The channel letter of a result on the running-time page: lap channels past
// the seventh all read 'I' there (the two-track result line has its own map).
char alRunningChannelLetter(qint64 channel, int displayMode)
{
    if (channel >= 1 && channel <= 7)
        return BoardFrames::lineProtocolChannelLetter(channel, displayMode);
    if (channel <= qint64(AlLastLapChannel))
        return 'I';
    return displayMode == AlShowManche || displayMode == AlShowForerunner ? 'C' : 'D';
}

// Whether the swimming program's worker runs: it keeps each lane's own laps
// and running state, which then decide a place's result channel.
bool alSwimmingWorker(const QObject *swimming)
{
    return swimming && swimming->property("hasWorker").toBool();
}

bool alSwimBibMatches(const DisplayboardCommand &command, quint32 laneBib)
{
    return !alHasBib(command) || *command.bib == laneBib;
}

// A lane shown at `place` (by its ranking position) that has finished: the
// names-kept clear blanks only these.
bool alFinishedAtPlace(const AvailableDisplayboards::SwimmingHeat &heat, int lane, unsigned place,
                       const DisplayboardCommand &command)
{
    const AvailableDisplayboards::SwimmingLane &l = heat.record(lane);
    return l.place <= 20 && AvailableDisplayboards::SwimmingHeat::shownPlace(l.rankPosition) == place
        && alSwimBibMatches(command, l.bib) && !heat.running(lane);
}

// The lane holding `place` of the heat (of the command's bib, when it has
// one); 0 for none.
int alLaneAtPlace(const AvailableDisplayboards::SwimmingHeat &heat, unsigned place, const DisplayboardCommand &command)
{
    for (int lane = 1; lane <= 10; ++lane) {
        const AvailableDisplayboards::SwimmingLane &l = heat.record(lane);
        if (l.place == place && alSwimBibMatches(command, l.bib))
            return lane;
    }
    return 0;
}

// The lane holding `place` of the heat, with the command's bib and channel
// set to that lane's result: 0 when the place shows nothing, the negated lane
// when the lane's last lap result is over (its line is blanked instead).
int alSwimmingPlaceLane(const AvailableDisplayboards::SwimmingHeat &heat, bool worker, unsigned place,
                        DisplayboardCommand &command)
{
    // Without a worker a lap result waits while the first lane is armed.
    if (!worker && heat.firstArmed() && command.logicalChannel != qint32(AlStopChannel))
        return 0;
    const int found = alLaneAtPlace(heat, place, command);
    if (found == 0)
        return 0;
    command.bib = heat.record(found).bib;
    const quint32 laps = worker ? heat.lapsOf(found) : heat.leaderLaps;
    command.logicalChannel = laps == heat.totalLaps ? qint32(AlStopChannel) : qint32(laps);
    if (worker && command.logicalChannel != qint32(AlStopChannel) && !heat.running(found))
        return -found;
    return found;
}

QVariantList alKinds(std::initializer_list<int> kinds)
{
    QVariantList list;
    for (int kind : kinds)
        list << kind;
    return list;
}

} // namespace

// ---------------------------------------------------------------------------
// Shared pieces

void AvailableDisplayboards::addLineWidth(quint32 width)
{
    widthSum += int(width);
    widthMax = std::max(widthMax, width);
}

bool AvailableDisplayboards::rankingHoldsRows()
{
    if (!rankingActive())
        return false;
    RankingsListModelEx *model = rankingModel.data();
    return !model || !model->isEmpty();
}

unsigned AvailableDisplayboards::rankingRowCount()
{
    RankingsListModelEx *model = rankingModel.data();
    return model ? model->countAll() : 0u;
}

void AvailableDisplayboards::restartTimeToBeat()
{
    if (RunningRace *race = runningRace())
        race->requestTimeToBeatReset();
}

// ---------------------------------------------------------------------------
// The gap renderer

void AvailableDisplayboards::displayGraphicGap(const DisplayboardCommand &command, unsigned row, int displayType,
                                               int elements)
{
    if (Op::isDescribe(command.operation))
        return;
    const bool simple = programKind() == AlSimpleStopwatch;
    // The simple stopwatch shows its gaps on its second track only.
    const int track = simple ? 1 : 0;
    if (command.track != track)
        return;
    const int precision = racePrecision();
    const auto startRunning = [&]() {
        const bool wide = (displayType == 1 || displayType == 13) && elements == 2;
        const Refresh member = wide ? Refresh::DrawGraphicGapTimeWide : Refresh::DrawGraphicGapTime;
        const int started = startCyclicDisplay(command, wide ? displayType : 255, row, boundMember(member), track,
                                               TrackCyclicIdBase + track, true);
        if (started == 0) {
            stopCyclicDisplay(track);
            clearRowByType(row, displayType, elements);
            return;
        }
        // The refresh draws in the row's own form.
        RunningRowInfo info = runningRow(row);
        info.displayType = displayType;
        setRunningRow(row, info);
    };

    if (simple) {
        const bool stopped = alHasBib(command) && hasStopEvent(command);
        switch (command.operation) {
        case Op::Result:
            if (stopped) {
                Result result;
                displayResult(command, nullptr, displayType, row, 0, boost::none, &result, nullptr, nullptr, nullptr);
                if (result.LapTime)
                    displayTimeByType(row, displayType, elements, *result.LapTime, precision, 0, false);
                else
                    clearRowByType(row, displayType, elements);
            }
            break;
        case Op::BeforeStart: displayTimeByType(row, displayType, elements, 0, precision, 0, false); break;
        case Op::Clear:
        case Op::ClearCompetitor:
            stopCyclicDisplay(1);
            clearRowByType(row, displayType, elements);
            break;
        case Op::StartRunningTime:
            if (stopped)
                startRunning();
            break;
        case Op::StopRunningTime: stopCyclicDisplay(1); break;
        default: break;
        }
        return;
    }

    switch (command.operation) {
    case Op::Result: {
        RankingPtr self, leader, next;
        unsigned rank = 0;
        if (alHasBib(command))
            rank = getRankingPosition(*command.bib, AlStopChannel, unsigned(command.run), alGroup(command),
                                      boost::none, nullptr, &self, &leader, nullptr, &next);
        const bool isLeader = self && (!leader || leader == self
                                       || leader->getBibNumber() == self->getBibNumber());
        if (!self || (isLeader && !next) || !rankingHoldsRows()) {
            clearRowByType(row, displayType, elements);
            break;
        }
        displayResult(command, nullptr, displayType, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
        qint64 gap = 0;
        if (isLeader) {
            // The leader's lead over the second: zero or negative.
            gap = self->getNetTime() - next->getNetTime();
        } else if (leader) {
            gap = self->getNetTime() - leader->getNetTime();
        } else {
            clearRowByType(row, displayType, elements);
            break;
        }
        displayTimeByType(row, displayType, elements, gap, precision, int(rank), false);
        break;
    }
    case Op::BeforeStart:
    case Op::Clear:
    case Op::ClearCompetitor:
        restartTimeToBeat();
        stopCyclicDisplay(0);
        clearRowByType(row, displayType, elements);
        break;
    case Op::StartRunningTime: {
        const DisplayboardCommand last = shownCommand(0);
        bool changed = last.operation >= 0
            && (command.bib != last.bib || command.run != last.run);
        if (!changed && last.operation >= 0) {
            const unsigned rankChannel = rankingModel ? rankingModel->property("rankLogicalChannel").toUInt()
                                                      : AlStopChannel;
            QObject *single = programObjectOf(0);
            const bool lapsKept = single && single->property("lastLapsMode").toInt() != 0;
            changed = rankChannel != AlNoChannel && rankChannel != unsigned(last.logicalChannel) && !lapsKept;
        }
        if (changed) {
            // Another competitor: the time to beat is looked for anew.
            restartTimeToBeat();
            clearRowByType(row, displayType, elements);
        }
        startRunning();
        break;
    }
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    default: break;
    }
}

bool AvailableDisplayboards::hasStopEvent(const DisplayboardCommand &command)
{
    EventsListModelEx *events = eventsModel.data();
    if (!events || !command.bib)
        return false;
    return !events->findStop(QVariant(), int(*command.bib), command.run, {}).isNull();
}

QVariant AvailableDisplayboards::gapPage(DisplayboardCommand command, unsigned row, int page)
{
    // 36 and 94: graphic bands of two and one elements; 101: the text tab.
    const bool tab = page == 101;
    const int elements = page == 36 ? 2 : 1;
    int type = tab ? 0 : command.displayType;
    if (type == 255)
        type = 1;
    displayGraphicGap(command, row, type, elements);
    if (page == 94 && command.track != 0)
        return QVariant();
    switch (command.operation) {
    case Op::BoardModel: return tab ? QStringLiteral("Sanvel") : QStringLiteral("Dorgan");
    case Op::Number: return elements == 2 ? QStringLiteral("2") : QStringLiteral("1");
    case Op::Name: return tab ? translated("Gap") : translated("Graphic Gap");
    case Op::FirstSampleRow: return sampleTime(page == 36 ? 27 : page == 94 ? 13 : 9);
    case Op::SecondSampleRow: return page == 94 ? translated("Graphic Gap") : translated("(Graphic Gap)");
    case Op::Kind: return QStringLiteral("Dynamic");
    case Op::ProgramKinds: return alKinds({0, 10, 1, 2, 8});
    case Op::CapabilityQuery: ++timeToBeatPageCount; break;
    case Op::WidthQuery:
        if (!tab)
            addLineWidth(25);
        break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::graphicGapWide(DisplayboardCommand command, unsigned row)
{
    return gapPage(std::move(command), row, 36);
}

QVariant AvailableDisplayboards::graphicGapNarrow(DisplayboardCommand command, unsigned row)
{
    return gapPage(std::move(command), row, 94);
}

QVariant AvailableDisplayboards::tabGap(DisplayboardCommand command, unsigned row)
{
    return gapPage(std::move(command), row, 101);
}

// ---------------------------------------------------------------------------
// The line-protocol renderers

QVariant AvailableDisplayboards::describeLine(const DisplayboardCommand &command, int layout, const QString &name,
                                              bool dynamic, const QString &secondSample, const QVariantList &kinds)
{
    switch (command.operation) {
    case Op::BoardModel: return QStringLiteral("ZELK");
    case Op::Number:
        if (layout != 1 && layout != 2)
            return QVariant();
        return QString::number(layout);
    case Op::Name: return name;
    case Op::FirstSampleRow:
        if (layout == 1)
            return sampleTime(9, false);
        if (layout == 2)
            return fillCatalogueName(catalogueFormat("%3d 4567 %s"), {}, {sampleTime(9, false)}, {123});
        return QVariant();
    case Op::Kind: return dynamic ? QStringLiteral("Dynamic") : QStringLiteral("Static");
    case Op::SecondSampleRow: return secondSample;
    case Op::ProgramKinds: return kinds;
    case Op::WidthQuery: addLineWidth(AlLineWidth); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::displayLineProtocolRunning(DisplayboardCommand command, unsigned row, int layout,
                                                            int refreshKind, int pageTrack)
{
    Q_UNUSED(refreshKind)
    const uint kind = programKind();
    const bool dual = kind == AlDualTimer || kind == AlParallelSlalom;
    if (Op::isDescribe(command.operation) || command.operation == Op::WidthQuery) {
        QString name;
        if (layout == 1) {
            name = dual ? fillCatalogueName(catalogueFormat("Running time %c"), {trackLetter(pageTrack)}, {}, {})
                        : translated("Running Time");
        } else if (layout == 2) {
            if (kind == AlSwimming)
                name = translated("Rank Lane Time");
            else if (dual)
                name = fillCatalogueName(catalogueFormat("Rank Num Time %c"), {trackLetter(pageTrack)}, {}, {});
            else
                name = translated("Rank Num Time");
        }
        QVariantList kinds;
        QObject *dualTimer = programObjectOf(int(AlDualTimer));
        const bool quad = kind == AlDualTimer && dualTimer
            && dualTimer->property("configuration").toInt() == AlQuadSkating;
        if (!quad && (pageTrack == 0 || dual))
            kinds = alKinds({0, 10, 1, 2, 5, 3, 6, 8});
        return describeLine(command, layout, name, true, QString(), kinds);
    }
    if (command.track != pageTrack || (pageTrack != 0 && pageTrack != 1))
        return QVariant();
    const int track = pageTrack;
    // The bib of the line: the swimming lane takes its place in a pool.
    const auto lineBib = [&]() -> qint64 {
        if (kind == AlSwimming) {
            const boost::optional<quint32> lane = findSwimmingLane(command);
            return lane ? qint64(*lane) : 0;
        }
        return alHasBib(command) ? qint64(*command.bib) : 0;
    };
    switch (command.operation) {
    case Op::BeforeStart: {
        OptionalTicks time;
        getTimeData(command, row, &time, nullptr, nullptr, nullptr);
        const qint64 bib = lineBib();
        if (time && bib != 0)
            sendLineProtocolTime(row, bib, *time, 0, 'A', 7);
        else
            clearLineProtocolRow(row);
        break;
    }
    case Op::Result: {
        OptionalTicks time;
        displayResult(command, &time, AlLineType, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
        if (!time) {
            pauseTimer(track)->setCount(0);
            clearLineProtocolRow(row);
            break;
        }
        unsigned rank = 0;
        if (alHasBib(command) && command.flag) {
            boost::optional<unsigned> lapMark;
            rank = getRankingPosition(*command.bib, unsigned(command.logicalChannel), unsigned(command.run),
                                      alGroup(command), boost::none, &lapMark, nullptr, nullptr, nullptr, nullptr);
            if (lapMark && *lapMark != 0)
                rank = 0;
        }
        const qint64 bib = lineBib();
        if (bib == 0) {
            clearLineProtocolRow(row);
            break;
        }
        sendLineProtocolTime(row, bib, *time, rank, alRunningChannelLetter(command.logicalChannel, command.displayMode),
                             7);
        break;
    }
    case Op::StartRunningTime: {
        const Refresh member = track == 0 ? Refresh::SendLineRunningTime : Refresh::SendLineRunningTimeB;
        if (startCyclicDisplay(command, AlLineType, row, boundMember(member), track, TrackCyclicIdBase + track, true)
            == 0) {
            stopCyclicDisplay(track);
            clearLineProtocolRow(row);
        }
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor:
        stopCyclicDisplay(track);
        clearLineProtocolRow(row);
        break;
    case Op::StopRunningTime: stopCyclicDisplay(track); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::displayLineProtocolTime(DisplayboardCommand command, unsigned row, int layout)
{
    // The gap renderer draws, refreshes and clears this page's row.
    displayGraphicGap(command, row, AlLineType, 1);
    if (command.track != 0)
        return QVariant();
    if (command.operation == Op::CapabilityQuery) {
        ++timeToBeatPageCount;
        return QVariant();
    }
    return describeLine(command, layout, translated("Gap"), false, QString(), alKinds({0, 10, 1, 2, 8}));
}

QVariant AvailableDisplayboards::displayBestTimeLine(DisplayboardCommand command, unsigned row, int layout)
{
    if (command.track != 0)
        return QVariant();
    switch (command.operation) {
    case Op::BeforeStart:
    case Op::Result:
    case Op::StartRunningTime: {
        RankingsListModelEx *model = rankingModel.data();
        if (unsigned(command.logicalChannel) == AlNoChannel)
            command.logicalChannel = model ? qint32(model->property("rankLogicalChannel").toUInt())
                                           : qint32(AlStopChannel);
        if (!isShowLapRank)
            command.logicalChannel = qint32(AlStopChannel);
        RankingPtr best;
        if (alHasBib(command)) {
            const unsigned run = model ? model->property("rankRun").toUInt() : unsigned(command.run);
            getRankingPosition(*command.bib, unsigned(command.logicalChannel), run, alGroup(command), boost::none,
                               nullptr, nullptr, &best, nullptr, nullptr);
        }
        displayRankTime(row, 0, best, AlLineType, 0, 128);
        return QVariant();
    }
    case Op::Clear:
    case Op::ClearCompetitor: clearLineProtocolRow(row); return QVariant();
    default: break;
    }
    return describeLine(command, layout, translated("Best time"), false, QString(15, QLatin1Char(' ')),
                        alKinds({0, 10, 1, 2, 5, 3, 6, 8}));
}

QVariant AvailableDisplayboards::displayLineProtocolRanking(DisplayboardCommand command, unsigned row)
{
    if (row >= 10)
        return QVariant();
    const unsigned place = row + 1;
    switch (command.operation) {
    case Op::BoardModel: return QStringLiteral("ZELK");
    case Op::Number: return QStringLiteral("1");
    case Op::Name:
        return fillCatalogueName(catalogueFormat("R%2.1u LLane Time", "Ranking"), {}, {}, {place});
    case Op::FirstSampleRow:
        return fillCatalogueName(catalogueFormat(command.track == 1 ? "R%2.1u L34 %s" : "R%2.1u L34  %s",
                                                 "Ranking & Lane"),
                                 {}, {sampleTime(9)}, {place});
    case Op::Kind: return QStringLiteral("Dynamic");
    case Op::SecondSampleRow: return QString();
    case Op::ProgramKinds: return alKinds({5});
    case Op::WidthQuery:
        if (command.track == 0)
            addLineWidth(28);
        return QVariant();
    default: break;
    }
    if (command.track == 0) {
        if (command.operation == Op::Clear || command.operation == Op::ClearNamesKept
            || command.operation == Op::StopRunningTime)
            stopCyclicDisplay(0);
        return QVariant();
    }
    if (command.track != 1)
        return QVariant();
    QObject *swimming = programObjectOf(int(AlSwimming));
    const unsigned lanes = swimming ? swimming->property("totalLanes").toUInt() : 0u;
    const bool worker = alSwimmingWorker(swimming);
    switch (command.operation) {
    case Op::BeforeStart:
        if (lanes >= row) {
            if (row == 0)
                sendLineProtocolCount(0, 0, 0);
            else
                sendLineProtocolClear(row);
        }
        break;
    case Op::ClearNamesKept:
        if (lanes >= row && worker) {
            // Only the lanes of this place that have finished lose their line.
            const SwimmingHeat heat = swimmingHeat(command.run);
            for (int lane = 1; lane <= 10; ++lane) {
                if (alFinishedAtPlace(heat, lane, place, command))
                    sendLineProtocolClear(row);
            }
            break;
        }
        sendLineProtocolClear(row);
        break;
    case Op::Clear:
    case Op::ClearCompetitor: sendLineProtocolClear(row); break;
    case Op::Result: {
        if (!swimming || rankingRowCount() < row)
            break;
        const SwimmingHeat heat = swimmingHeat(command.run);
        const int found = alSwimmingPlaceLane(heat, worker, place, command);
        if (found == 0)
            break;
        if (found < 0) {
            sendLineProtocolClear(row);
            break;
        }
        OptionalTicks time;
        displayResult(command, &time, AlLineType, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
        if (time)
            sendLineProtocolCount(row, heat.laneValue(found), *time);
        else
            sendLineProtocolClear(row);
        break;
    }
    case Op::StartRunningTime:
        startCyclicDisplay(command, command.displayType, row, boundMember(Refresh::SendLineSwimRunningRow), 1,
                           TrackCyclicIdBase + 1, true);
        break;
    case Op::StopRunningTime: stopCyclicDisplay(1); break;
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// The line-protocol pages of their own

QVariant AvailableDisplayboards::lineNumTimePoint(DisplayboardCommand command, unsigned row)
{
    return showJumpingLine(std::move(command), row, false);
}

QVariant AvailableDisplayboards::lineNumRankPenTime(DisplayboardCommand command, unsigned row)
{
    return showJumpingLine(std::move(command), row, true);
}

QString AvailableDisplayboards::showJumpingSample(bool withRank) const
{
    static const char *const times[] = {"4.5678", "34.567", "345.67", "2345.6", nullptr, "123456"};
    const int precision = racePrecision();
    if (precision < 0 || precision > 5 || !times[precision])
        return QString();
    const QString time = QString::fromLatin1(times[precision]);
    return withRank ? fillCatalogueName(catalogueFormat("N123 R12 P45.67 %s"), {}, {time}, {})
                    : fillCatalogueName(catalogueFormat("N123 %s P45.67"), {}, {time}, {});
}

QVariant AvailableDisplayboards::showJumpingLine(DisplayboardCommand command, unsigned row, bool withRank)
{
    if (command.track != 0)
        return QVariant();
    static const char unlettered[] = "                       \r";
    static const char letteredBlank[] = "A                      \r";
    switch (command.operation) {
    case Op::BoardModel: return QStringLiteral("ZELK");
    case Op::Number: return withRank ? QStringLiteral("3") : QStringLiteral("2");
    case Op::Name: return withRank ? translated("Num Rank Pen Time") : translated("Num Time Point");
    case Op::FirstSampleRow: return showJumpingSample(withRank);
    case Op::Kind: return QStringLiteral("Dynamic");
    case Op::SecondSampleRow: return QString();
    case Op::ProgramKinds: return alKinds({4});
    case Op::WidthQuery: addLineWidth(48); return QVariant();
    case Op::BeforeStart:
    case Op::Result:
    case Op::SecondResultPage: {
        OptionalTicks time;
        qint64 penalty = 0;
        double points = 0;
        displayResult(command, &time, AlLineType, row, 0, boost::none, nullptr, &penalty, nullptr, &points);
        if (!withRank) {
            if (time && alHasBib(command))
                sendLineProtocolSpeed(*command.bib, *time, points, 'A');
            break;
        }
        unsigned rank = 0;
        if (alHasBib(command)) {
            boost::optional<unsigned> lapMark;
            rank = getRankingPosition(*command.bib, unsigned(command.logicalChannel), unsigned(command.run),
                                      alGroup(command), boost::none, &lapMark, nullptr, nullptr, nullptr, nullptr);
            if (lapMark && *lapMark != 0)
                rank = 0;
        }
        if (time && command.bib && command.value1)
            sendLineProtocolRank(*command.bib, *time, OptionalTicks(penalty), 'A', rank, int(*command.value1));
        break;
    }
    case Op::StartRunningTime: {
        const Refresh member = withRank ? Refresh::SendLineRankTime : Refresh::SendLineNumTimePoint;
        const bool started = startCyclicDisplay(command, AlLineType, row, boundMember(member), 0, TrackCyclicIdBase,
                                                true) != 0;
        if (!started) {
            stopCyclicDisplay(0);
            sendRaw(24, unlettered);
        }
        if (withRank) {
            // The competitor's bib stays on the first line while the time runs.
            if (command.bib && *command.bib < 1000) {
                const QByteArray line = QByteArray("A") + QByteArray::number(*command.bib).rightJustified(3, '0')
                    + QByteArray(19, ' ') + '\r';
                sendRaw(int(line.size()), line.constData());
            } else {
                sendRaw(24, letteredBlank);
            }
        }
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor:
        stopCyclicDisplay(0);
        sendRaw(24, unlettered);
        if (withRank)
            sendRaw(24, letteredBlank);
        break;
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    default: break;
    }
    return QVariant();
}

void AvailableDisplayboards::stopDualLineTracks(const DisplayboardCommand &command)
{
    if (command.track == 0 && command.value2 && *command.value2 != 1) {
        stopCyclicDisplay(0);
    } else if (command.track == 1 && command.value1 && *command.value1 != 1) {
        stopCyclicDisplay(0);
        stopCyclicDisplay(1);
    }
}

QVariant AvailableDisplayboards::lineSpeedTrack(DisplayboardCommand command, unsigned row)
{
    switch (command.operation) {
    case Op::BoardModel: return QStringLiteral("ZELK");
    case Op::Number: return QStringLiteral("1");
    case Op::Name:
    case Op::FirstSampleRow: return QStringLiteral("Speed Track");
    case Op::Kind: return QStringLiteral("Dynamic");
    case Op::SecondSampleRow: return QString();
    case Op::ProgramKinds: return alKinds({3, 6});
    case Op::WidthQuery: addLineWidth(AlLineWidth); break;
    case Op::BeforeStart:
    case Op::Result:
    case Op::SecondResultPage:
    case Op::ThirdResultPage:
    case Op::ResultFollowUp: displayResultLine(command, row); break;
    case Op::StartRunningTime:
        if (startCyclicDisplay(command, 255, row, boundMember(Refresh::SendLineSpeedTrack), 0, TrackCyclicIdBase,
                               true)
            == 0)
            clearLineBuffer();
        break;
    case Op::Clear:
    case Op::ClearCompetitor:
    case Op::StopRunningTime:
        stopDualLineTracks(command);
        if (command.operation != Op::StopRunningTime)
            clearLineBuffer();
        break;
    case Op::ClearLanePair: clearLineBuffer(); break;
    case Op::ClearDual:
        stopCyclicDisplay(0);
        clearLineBuffer();
        break;
    case Op::StopRefresh: stopBothTracks(); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::lineGapRunningGap(DisplayboardCommand command, unsigned row)
{
    switch (command.operation) {
    case Op::BoardModel: return QStringLiteral("ZELK");
    case Op::Number: return QStringLiteral("1");
    case Op::Name: return translated("Gap + Running + Gap");
    case Op::FirstSampleRow: return sampleTime(9);
    case Op::Kind: return QStringLiteral("Dynamic");
    case Op::SecondSampleRow: return QString();
    case Op::ProgramKinds: return dualProgramKinds();
    case Op::WidthQuery: addLineWidth(AlLineWidth); break;
    case Op::Result:
    case Op::SecondResultPage:
    case Op::ThirdResultPage:
    case Op::ResultFollowUp: sendLineProtocolResult(command, row); break;
    case Op::StartRunningTime:
        if (startCyclicDisplay(command, 255, row, boundMember(Refresh::SendLineGapRunningGap), 0, TrackCyclicIdBase,
                               true)
            == 0)
            clearLineProtocolRow(row);
        break;
    case Op::Clear:
    case Op::ClearCompetitor:
    case Op::StopRunningTime:
        stopDualLineTracks(command);
        if (command.operation != Op::StopRunningTime)
            clearLineProtocolRow(row);
        break;
    case Op::BeforeStart:
    case Op::ClearLanePair: clearLineProtocolRow(row); break;
    case Op::ClearDual:
        stopCyclicDisplay(0);
        clearLineProtocolRow(row);
        break;
    default: break;
    }
    return QVariant();
}

boost::optional<unsigned> AvailableDisplayboards::rowPosition(unsigned row)
{
    // A position is a ranking place of 1 to 999; anything else stored in the
    // row shows nothing.
    const boost::optional<qlonglong> data = rowAskedData(row);
    if (!data || *data < 1 || *data > 999)
        return boost::none;
    return unsigned(*data);
}

QVariant AvailableDisplayboards::lineRankPosition(DisplayboardCommand command, unsigned row)
{
    return positionLine(std::move(command), row, false);
}

QVariant AvailableDisplayboards::lineRollingRank(DisplayboardCommand command, unsigned row)
{
    return positionLine(std::move(command), row, true);
}

QVariant AvailableDisplayboards::positionLine(DisplayboardCommand command, unsigned row, bool rolling)
{
    const boost::optional<unsigned> position = rowPosition(row);
    switch (command.operation) {
    case Op::BoardModel: return QStringLiteral("ZELK");
    case Op::Number: return QStringLiteral("1");
    case Op::Name: return rolling ? translated("Rolling rank from n") : translated("nRank Num Time");
    case Op::FirstSampleRow: return fillCatalogueName(catalogueFormat("123 12345 %s"), {}, {sampleTime(9)}, {});
    case Op::Kind: return QStringLiteral("Static");
    case Op::SecondSampleRow: return QString();
    case Op::ProgramKinds: return rolling ? alKinds({0, 10, 1, 5, 4, 8}) : alKinds({0, 10, 1, 3, 5, 4, 6, 8});
    case Op::WidthQuery: addLineWidth(48); return QVariant();
    case Op::AskDataPrompt: return rolling ? translated("Enter from position") : translated("Enter the position");
    case Op::NameWithData:
        if (!position)
            return rolling ? translated("Rolling rank from n") : translated("nRank Num Time");
        return fillCatalogueName(catalogueFormat(rolling ? "Rolling rank from %u" : "%u Num Time"), {}, {},
                                 {*position});
    case Op::RotationReset:
        if (rolling) {
            rotatingPosition = 1;
            rotatingNextStart = 1;
        }
        return QVariant();
    case Op::Clear:
    case Op::ClearDual:
        clearLineProtocolRow(row);
        if (rolling && rotatingPosition != 0) {
            rotatingPosition = 1;
            rotatingNextStart = 1;
        }
        return QVariant();
    case Op::BeforeStart:
    case Op::Result:
    case Op::ListsRefresh:
    case Op::StartRunningTime:
    case Op::RotationStep: break;
    default: return QVariant();
    }
    if (!position || (!rolling && command.operation == Op::RotationStep))
        return QVariant();
    // A rolling page that has not started rolling shows its first position.
    const unsigned shown = rolling ? *position + std::max(1u, quint32(rotatingPosition)) - 1 : *position;
    const bool drawn = displayLineProtocolRank(shown, row, alGroup(command));
    if (rolling && command.operation == Op::RotationStep) {
        if (drawn && shown < rankingRowCount())
            ++rotatingNextStart;
        else
            rotatingRestart = true;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// The OSM6 and Ares tabs

unsigned AvailableDisplayboards::osm6TabLineOfBib(const DisplayboardCommand &command) const
{
    if (!command.bib)
        return 0;
    const quint32 bib = *command.bib;
    QObject *dual = dualProgram();
    QObject *dualTimer = programObjectOf(int(AlDualTimer));
    const auto holds = [bib](QObject *object, const char *name) {
        const QVariant value = object ? object->property(name) : QVariant();
        return value.isValid() && !value.isNull() && value.toUInt() == bib;
    };
    if (holds(dual, "lane2Bib"))
        return 1;
    if (holds(dualTimer, "bib3"))
        return 2;
    if (holds(dualTimer, "bib4"))
        return 3;
    return 0;
}

QVariant AvailableDisplayboards::displayOsm6Ares(DisplayboardCommand command, unsigned row, int layout, bool osm6)
{
    const uint kind = programKind();
    const bool dual = kind == AlDualTimer || kind == AlParallelSlalom;
    const bool swimming = kind == AlSwimming;
    switch (command.operation) {
    case Op::BoardModel: return osm6 ? QStringLiteral("OSM6") : QStringLiteral("ARES");
    case Op::Number: return QStringLiteral("1");
    case Op::Name:
    case Op::FirstSampleRow:
        if (osm6)
            return QStringLiteral("TAB OSM6");
        return layout == 1 && !swimming ? QStringLiteral("TAB Ares2") : QStringLiteral("TAB Ares");
    case Op::Kind: return QStringLiteral("Dynamic");
    case Op::SecondSampleRow: return QString();
    case Op::ProgramKinds:
        // The tab takes the whole board: only the first row offers it.
        if (row != 0)
            return QVariantList();
        return layout == 1 ? alKinds({0, 10, 1, 2, 4, 6, 3, 8, 5}) : alKinds({0, 10, 1, 2, 4, 6, 3, 8});
    case Op::WidthQuery: addLineWidth(AlLineWidth); return QVariant();
    default: break;
    }
    const bool general = command.track == 0 || (command.track == 1 && dual);
    if (!general) {
        if (command.track == 1 && swimming)
            osm6Swimming(command, row);
        return QVariant();
    }
    const int track = command.track;
    unsigned line = row;
    if (dual)
        line = osm6TabLineOfBib(command);
    if (swimming)
        return QVariant();
    switch (command.operation) {
    case Op::BeforeStart:
    case Op::Result:
    case Op::AlternativeResult: {
        OptionalTicks time;
        qint64 penalty = 0;
        displayResult(command, &time, 12, line, 0, boost::none, nullptr, &penalty, nullptr, nullptr);
        unsigned rank = 0;
        if (alHasBib(command)) {
            boost::optional<unsigned> lapMark;
            rank = getRankingPosition(*command.bib, unsigned(command.logicalChannel), unsigned(command.run),
                                      alGroup(command), boost::none, &lapMark, nullptr, nullptr, nullptr, nullptr);
            if (dual && lapMark && *lapMark == 1)
                rank = 0;
        }
        if (time && command.bib)
            displayNumberRankPenalty(command.displayMode, *command.bib, quint32(std::max(0, command.run)), rank, time,
                                     OptionalTicks(penalty), 0, alGroup(command), QVariant(), osm6);
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor:
        stopCyclicDisplay(track);
        displaySwimmingLaneDigit(line);
        break;
    case Op::StartRunningTime:
        if (startCyclicDisplay(command, osm6 ? 14 : 12, line, boundMember(Refresh::SendOsm6RunningTime), track,
                               TrackCyclicIdBase + track, true)
            == 0) {
            stopCyclicDisplay(track);
            displaySwimmingLaneDigit(line);
        }
        break;
    case Op::StopRunningTime: stopCyclicDisplay(track); break;
    default: break;
    }
    return QVariant();
}

void AvailableDisplayboards::displayOsm6RankingRows(const QVariant &group, const QVariant &rankRowData)
{
    Q_UNUSED(rankRowData)
    // Lines 4 to 9 of the tab: ranking positions 1 to 6, one line each.
    for (unsigned position = 1; position <= 6; ++position)
        displayOsm6RankLine(12, position, position + 3, group, 1);
}

void AvailableDisplayboards::osm6Swimming(const DisplayboardCommand &command, unsigned row)
{
    QObject *swimming = programObjectOf(int(AlSwimming));
    const SwimmingHeat heat = swimmingHeat(command.run);
    if (!heat.present)
        return;
    const bool worker = alSwimmingWorker(swimming);
    // Place p of the heat stands on tab line p - 1.
    switch (command.operation) {
    case Op::Clear:
    case Op::ClearCompetitor:
        for (unsigned line = 0; line < 10; ++line)
            displaySwimmingLaneDigit(line);
        break;
    case Op::ClearNamesKept:
        for (unsigned place = 1; place <= 10; ++place) {
            if (!worker || place > unsigned(std::max(heat.totalLanes, 0))) {
                displaySwimmingLaneDigit(place - 1);
                continue;
            }
            for (int lane = 1; lane <= 10; ++lane) {
                if (alFinishedAtPlace(heat, lane, place, command))
                    displaySwimmingLaneDigit(place - 1);
            }
        }
        break;
    case Op::BeforeStart: {
        char buffer[32] = {};
        const unsigned format = unsigned(racePrecision()) | visualizationMode | 0x300u;
        const unsigned start = DateTime::timeFormatter(0, buffer, int(sizeof buffer), format, raceOnlySeconds(), false,
                                                       0, false, nullptr);
        sendOsm6Line(0, "1   " + QByteArray(buffer + std::min<unsigned>(start, sizeof buffer - 1)));
        for (unsigned line = 1; line < 10; ++line)
            displaySwimmingLaneDigit(line);
        break;
    }
    case Op::Result:
    case Op::ThirdResultPage:
        for (unsigned place = 1; place <= 10; ++place) {
            if (rankingRowCount() < place)
                continue;
            DisplayboardCommand c = command;
            const int found = alSwimmingPlaceLane(heat, worker, place, c);
            if (found == 0)
                continue;
            if (found < 0) {
                displaySwimmingLaneDigit(place - 1);
                continue;
            }
            OptionalTicks time;
            displayResult(c, &time, 1, place - 1, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
            if (!time) {
                displaySwimmingLaneDigit(place - 1);
                continue;
            }
            char buffer[32] = {};
            const unsigned format = unsigned(racePrecision()) | visualizationMode | 0x300u;
            const unsigned start = DateTime::formatOptionalTimeToBuffer(time, buffer, int(sizeof buffer), format,
                                                                        raceOnlySeconds());
            const QByteArray text = QByteArray(buffer + std::min<unsigned>(start, sizeof buffer - 1));
            sendOsm6Line(place - 1, QByteArray::number(heat.record(found).place % 10) + ' '
                                        + QByteArray::number(heat.laneValue(found) % 10) + ' ' + text);
        }
        break;
    case Op::StartRunningTime: {
        // The running time goes with the first place still swimming (with a
        // worker: the first place only); before any ranking, with no bib.
        DisplayboardCommand c = command;
        if (rankingRowCount() != 0) {
            int found = 0;
            for (unsigned place = 1; place <= (worker ? 1u : 10u) && found == 0; ++place) {
                const int lane = alLaneAtPlace(heat, place, command);
                if (lane != 0 && (worker || !(heat.flagsOf(lane) & AlLaneArrived)))
                    found = lane;
            }
            if (found == 0)
                break;
            c.bib = heat.record(found).bib;
        }
        startCyclicDisplay(c, command.displayType, row, boundMember(Refresh::SendOsm6RunningTime), 1,
                           TrackCyclicIdBase + 1, true);
        break;
    }
    case Op::StopRunningTime: stopCyclicDisplay(1); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// The other makers' one-line time displays

namespace {

enum class AlMaker : quint8 { Gemini, Pendrel, VR975, Longines, Omega, Telecron };

struct AlMakerShape
{
    const char *model;
    int displayType;
    unsigned sampleWidth;
    quint32 width;
    AvailableDisplayboards::Refresh refresh;
};

const AlMakerShape &alMakerShape(AlMaker maker)
{
    using Refresh = AvailableDisplayboards::Refresh;
    static const AlMakerShape shapes[] = {
        {"Gemini", 11, 12, 24, Refresh::SendGeminiRunningTime},
        {"Pendrel", 16, 9, 14, Refresh::SendPendrelRunningTime},
        {"VR975", 17, 9, 14, Refresh::SendVR975RunningTime},
        {"Longines", 18, 6, 14, Refresh::SendLonginesRunningTime},
        {"Omega Tl5005", 19, 12, 14, Refresh::SendOmegaRunningTime},
        {"Telecron", 2, 12, 7, Refresh::SendTelecronRunningTime},
    };
    return shapes[int(maker)];
}

// The maker whose board a catalogue id drives.
AlMaker alMakerOfId(int id)
{
    switch (id) {
    case 300: return AlMaker::Pendrel;
    case 301: return AlMaker::VR975;
    case 323: return AlMaker::Longines;
    case 324: return AlMaker::Omega;
    case 326: return AlMaker::Telecron;
    default: return AlMaker::Gemini;
    }
}

} // namespace

void AvailableDisplayboards::sendMakerClear(int maker)
{
    switch (AlMaker(maker)) {
    case AlMaker::Gemini: sendClearGemini(); break;
    case AlMaker::Pendrel: sendClearPendrel(); break;
    case AlMaker::VR975: sendClearVR975(); break;
    case AlMaker::Longines: sendClearLongines(); break;
    case AlMaker::Omega: sendClearOmega(); break;
    case AlMaker::Telecron: sendClearTelecron(); break;
    }
}

void AvailableDisplayboards::sendMakerTime(int maker, qint64 bib, qint64 time, int precision)
{
    const bool onlySeconds = raceOnlySeconds();
    switch (AlMaker(maker)) {
    case AlMaker::Gemini: sendTimeGemini(bib, time, precision, 'S'); break;
    case AlMaker::Pendrel: sendTimePendrel(time, precision, false, onlySeconds); break;
    case AlMaker::VR975: sendTimeVR975(time, precision, false, onlySeconds); break;
    case AlMaker::Longines: sendTimeLongines(time, precision, false, onlySeconds); break;
    case AlMaker::Omega: sendTimeOmega(time, precision, false, onlySeconds); break;
    case AlMaker::Telecron: sendTimeTelecron(bib, time, 'S'); break;
    }
}

QVariant AvailableDisplayboards::makerRunningTime(DisplayboardCommand command, unsigned row, int id)
{
    const AlMaker which = alMakerOfId(id);
    const int maker = int(which);
    const AlMakerShape &shape = alMakerShape(which);
    const QVariantList kinds = which == AlMaker::Telecron ? alKinds({0, 10, 1, 2, 5, 4, 8})
                                                          : alKinds({0, 10, 1, 2, 4, 7, 11, 8});
    const EntryShape common {shape.model, "1", true, shape.width, kinds};
    QVariant answer;
    if (answerCommon(command, common, answer))
        return answer;
    const uint kind = programKind();
    const bool bibNeeded = which == AlMaker::Gemini || which == AlMaker::Telecron;
    // Pendrel, VR975, Longines and Omega keep their time through the
    // lane-pair and the names-kept clears and stop on the refresh stop.
    const bool holdsLonger = which != AlMaker::Gemini && which != AlMaker::Telecron;
    const bool twoTrackOrSimple = kind == AlSimpleStopwatch || kind == AlParallelSlalom || kind == AlDualTimer;
    const auto showResult = [&](bool penaltyShown) {
        OptionalTicks time;
        qint64 penalty = 0;
        int precision = racePrecision();
        displayResult(command, &time, shape.displayType, row, 0, boost::none, nullptr, &penalty, &precision, nullptr);
        const bool bibOk = !bibNeeded || alHasBib(command);
        const qint64 bib = alHasBib(command) ? qint64(*command.bib) : 0;
        if (penaltyShown && bibOk)
            sendMakerTime(maker, bib, penalty, precision);
        else if (time && bibOk)
            sendMakerTime(maker, bib, *time, racePrecision());
        else
            sendMakerClear(maker);
    };
    switch (command.operation) {
    case Op::Name: return translated("Running Time");
    case Op::FirstSampleRow: {
        const int precision = which == AlMaker::Longines ? std::max(racePrecision(), AlPrecisionCen) : racePrecision();
        return getSampleTime(shape.sampleWidth, precision, isTimeWithoutPoint);
    }
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::Result:
    case Op::AlternativeResult: showResult(false); break;
    case Op::SecondResultPage:
        if (which == AlMaker::Telecron) {
            if (kind != AlShowJumping)
                break;
            sendText(int(row << 8), " ");
            if (command.bib && isOverTimeLimitOf(*command.bib, command.run)) {
                OptionalTicks time;
                displayResult(command, &time, 255, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
                if (time) {
                    sendMakerTime(maker, *command.bib, *time, racePrecision());
                    break;
                }
            }
            sendMakerClear(maker);
            break;
        }
        if (which != AlMaker::Pendrel && which != AlMaker::VR975 && twoTrackOrSimple)
            break;
        showResult(false);
        break;
    case Op::PenaltyResult:
        if (which == AlMaker::Gemini || which == AlMaker::Telecron)
            showResult(true);
        else
            showResult(false);
        break;
    case Op::StartRunningTime:
        if (startCyclicDisplay(command, shape.displayType, row, boundMember(shape.refresh), 0, TrackCyclicIdBase, true)
            != 0)
            break;
        Q_FALLTHROUGH();
    case Op::Clear:
    case Op::ClearCompetitor:
        stopCyclicDisplay(0);
        sendMakerClear(maker);
        break;
    case Op::ClearDual:
    case Op::ClearNamesKept:
        if (holdsLonger) {
            stopCyclicDisplay(0);
            sendMakerClear(maker);
        }
        break;
    case Op::StopRefresh:
        if (holdsLonger)
            stopCyclicDisplay(0);
        break;
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    default: break;
    }
    return QVariant();
}

} // namespace Vq::Kov3::UI
