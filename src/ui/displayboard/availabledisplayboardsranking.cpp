#include "availabledisplayboards.h"

#include "event.h"
#include "eventslistmodelex.h"
#include "groupslistmodelex.h"
#include "ranking.h"
#include "rankingslistmodelex.h"
#include "result.h"
#include "runningrace.h"

namespace Vq::Kov3::UI {

namespace Op = DisplayboardOperation;

namespace {

constexpr uint RkSwimming = 5;
constexpr uint RkShowJumping = 4;
constexpr int RkGroupMode = 4;
constexpr int RkLogicalStop = 0xFFFF;
constexpr int RkAnyChannel = 0xFFFB;
constexpr int RkTabText = 0;
constexpr int RkGraphic = 1;

// The rolling pages of the graphic board: what their lines start from, how
// many they draw and which slot of the shown positions is theirs.
struct RkRollingPage
{
    const char *name;
    unsigned offset;
    int positions;
    unsigned sampleNumber;
    size_t slot;
};

// Slots 0 to 3 belong to the swimming pages of time and rolling rank.
constexpr RkRollingPage rkRollingPages[] = {
    {"Rolling rank from 1st (2 Pos)", 0, 2, 1, 4},
    {"Rolling rank from 3th (2 Pos)", 2, 2, 1, 6},
    {"Rolling rank from 5th (2 Pos)", 4, 2, 5, 8},
    {"Rolling rank from 1st (3 Pos)", 0, 3, 1, 5},
    {"Rolling rank from 4th (3 Pos)", 3, 3, 1, 7},
};

// The rolling lines of the text tab: one fixed offset each.
constexpr const char *rkTabRollingNames[] = {
    "Rolling rank from 1st (1 Pos)",
    "Rolling rank from 2nd (1 Pos)",
    "Rolling rank from 3th (1 Pos)",
};

// The text pages act on both tracks, but describe themselves to track 0
// only, as every text page does.
bool rkDescribeOfTrack1(const DisplayboardCommand &command)
{
    return command.track != 0 && DisplayboardOperation::isDescribe(command.operation);
}

QVariant rkGroupOf(const DisplayboardCommand &command)
{
    return command.group ? QVariant(*command.group) : QVariant();
}

// The text-tab name of a ranking line from the given column.
DisplayboardNameField rkTabNameField(unsigned row, int x, int width, int narrowWidth)
{
    DisplayboardNameField field;
    field.subRow = row * 3;
    field.font = 1;
    field.displayType = RkTabText;
    field.x = x;
    field.width = width;
    field.narrowWidth = narrowWidth;
    field.clear = 1;
    field.clearWidth = width;
    field.op = 0;
    return field;
}

DisplayboardNameField rkGraphicNameField(unsigned subRow, const std::array<int, 9> &values, int displayType)
{
    DisplayboardNameField field;
    field.subRow = subRow;
    field.font = values[0];
    field.displayType = displayType;
    field.x = values[1];
    field.yOffset = values[2];
    field.nationX = values[3];
    field.width = values[4];
    field.narrowWidth = values[5];
    field.clear = values[6];
    field.clearWidth = values[7];
    field.op = quint32(values[8]);
    return field;
}

boost::optional<quint32> rkBibOf(const DisplayboardCommand &command)
{
    return command.bib ? boost::optional<quint32>(*command.bib) : boost::none;
}

// The laps a competitor is behind the entry it is measured against; only
// where the race counts laps.
int rkLapsBehind(bool lapsCounted, const FunctionDisplayboard::RankingPtr &reference,
                 const FunctionDisplayboard::RankingPtr &own)
{
    if (!lapsCounted || !reference || !own)
        return 0;
    return int(reference->getLap() - own->getLap());
}

} // namespace

// ---------------------------------------------------------------------------
// Shared parts

bool AvailableDisplayboards::showJumpingWideRank() const
{
    QObject *showJumping = programObjectOf(int(RkShowJumping));
    if (!showJumping)
        return false;
    int mode = 0;
    QMetaObject::invokeMethod(showJumping, "getTableRankMode", Qt::DirectConnection, Q_RETURN_ARG(int, mode),
                              Q_ARG(int, 0));
    return (mode & 2) != 0;
}

DisplayboardCommand AvailableDisplayboards::shownCommand(int track) const
{
    Q_UNUSED(track)
    DisplayboardCommand none;
    none.operation = -1;
    return none;
}

void AvailableDisplayboards::requestToBeatForStart(const DisplayboardCommand &command)
{
    RunningRace *race = runningRace();
    if (!race)
        return;
    const DisplayboardCommand shown = shownCommand(0);
    bool changed = command.bib != shown.bib || command.run != shown.run;
    if (!changed) {
        const RankingsListModelEx *ranking = rankingModel.data();
        const int channel = ranking ? int(ranking->getRankLogicalChannel()) : RkAnyChannel;
        changed = channel != RkAnyChannel && channel != shown.logicalChannel && !rankingLapsMode();
    }
    if (changed)
        race->requestTimeToBeatReset();
}

QVariant AvailableDisplayboards::rankingPositionPage(DisplayboardCommand command, unsigned row, int positions,
                                                     unsigned first, int widthUnits, unsigned highest,
                                                     bool askPosition)
{
    if (command.displayType == 255)
        command.displayType = RkGraphic;
    if (programKind() == RkSwimming) {
        if (command.track == 1)
            return QVariant();
        if (command.displayMode == RkGroupMode)
            command.displayMode = 0;
    }
    return positions == 2 ? displayRotatingRankTwo(command, row, first, widthUnits, highest, askPosition)
                          : displayRotatingRankThree(command, row, first, widthUnits, highest, askPosition);
}

QVariant AvailableDisplayboards::startListPage(DisplayboardCommand command, unsigned row, unsigned first)
{
    if (command.displayType == 255)
        command.displayType = RkGraphic;
    return displayStartListThree(command, row, first);
}

// ---------------------------------------------------------------------------
// Ranking lines of the text tab

QVariant AvailableDisplayboards::rankLinePage(DisplayboardCommand command, unsigned row, unsigned position)
{
    if (rkDescribeOfTrack1(command))
        return QVariant();
    const EntryShape shape {"Sanvel", "4", false, quint32(showJumpingWideRank() ? 61 : 51), {0, 10, 1, 3, 5, 4, 6, 8}};
    QVariant answer;
    if (answerCommon(command, shape, answer, true))
        return answer;
    switch (command.operation) {
    case Op::Name:
        return fillCatalogueName(catalogueFormat(position == 1   ? "1 Num Time Name"
                                                 : position == 2 ? "2 Num Time Name"
                                                                 : "3 Num Time Name"),
                                 {}, {}, {});
    case Op::FirstSampleRow:
        return fillCatalogueName(catalogueFormat("%3u 45678 %s Name"), {}, {sampleTime(9)}, {position});
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::Result:
    case Op::ListsRefresh:
    case Op::StartRunningTime: displayRankRow(position, row, 4, rkGroupOf(command)); break;
    case Op::Clear:
    case Op::ClearDual:
        clearWideTabRow(row);
        dropRowNames(row, true, false, false);
        break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabRankLineFirst(DisplayboardCommand command, unsigned row)
{
    return rankLinePage(std::move(command), row, 1);
}

QVariant AvailableDisplayboards::tabRankLineSecond(DisplayboardCommand command, unsigned row)
{
    return rankLinePage(std::move(command), row, 2);
}

QVariant AvailableDisplayboards::tabRankLineThird(DisplayboardCommand command, unsigned row)
{
    return rankLinePage(std::move(command), row, 3);
}

QVariant AvailableDisplayboards::neighbourInRankPage(DisplayboardCommand command, unsigned row, bool next)
{
    static const EntryShape shape {"Sanvel", "4", false, 51, {0, 10, 1, 8}};
    QVariant answer;
    if (answerCommon(command, shape, answer))
        return answer;
    switch (command.operation) {
    case Op::Name: return translated(next ? "Next in rank" : "Previous in rank");
    case Op::FirstSampleRow:
        return fillCatalogueName(catalogueFormat("%3u 45678 %s Name"), {}, {sampleTime(9)}, {1});
    case Op::SecondSampleRow: return QString();
    case Op::CapabilityQuery: ++timeToBeatPageCount; break;
    case Op::BeforeStart:
    case Op::Result: {
        if (!isShowLapRank)
            command.logicalChannel = RkLogicalStop;
        RankingPtr previous, following, leader;
        if (command.bib && *command.bib != 0)
            getRankingPosition(*command.bib, unsigned(command.logicalChannel), unsigned(std::max(0, command.run)),
                               rkGroupOf(command), boost::none, nullptr, nullptr, &leader, &previous, &following);
        const RankRowOptions options;
        if (next)
            displayRankLine(row, 0, following, RkTabText, 0, options, 0);
        else
            displayRankLineText(row, 0, previous, RkTabText, 0, options, 0);
        break;
    }
    case Op::StartRunningTime:
        requestToBeatForStart(command);
        if (startCyclicDisplay(command, command.displayType, row,
                               boundMember(next ? Refresh::RepeatNextInRank : Refresh::RepeatPreviousInRank), 0,
                               TrackCyclicIdBase, true)
            == 0) {
            stopCyclicDisplay(0);
            clearWideTabRow(row);
            dropRowNames(row, true, false, false);
        }
        break;
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    case Op::Clear:
    case Op::ClearDual:
        if (RunningRace *race = runningRace())
            race->requestTimeToBeatReset();
        clearWideTabRow(row);
        dropRowNames(row, true, false, false);
        break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabPreviousInRank(DisplayboardCommand command, unsigned row)
{
    return neighbourInRankPage(std::move(command), row, false);
}

QVariant AvailableDisplayboards::tabNextInRank(DisplayboardCommand command, unsigned row)
{
    return neighbourInRankPage(std::move(command), row, true);
}

QVariant AvailableDisplayboards::tabRankNumTimeName(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "4", false, 51, {0, 10, 1, 2, 5, 8}};
    QVariant answer;
    if (answerCommon(command, shape, answer))
        return answer;
    const auto name = [this, &command, row]() {
        displayName(command.displayMode, rkBibOf(command), quint32(std::max(0, command.run)),
                    rkTabNameField(row, 18, 18, 14));
    };
    switch (command.operation) {
    case Op::Name: return translated("Rank Num Time Name");
    case Op::FirstSampleRow:
        return fillCatalogueName(catalogueFormat("%3u 45678 %s Name"), {}, {sampleTime(9)}, {123});
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::Result: {
        OptionalTicks time;
        displayResult(command, &time, RkTabText, row, 9, boost::none, nullptr, nullptr, nullptr, nullptr);
        if (!time || !command.bib) {
            zeroTrack0Pause();
            clearWideTabRow(row);
            break;
        }
        displayRankNumberLane(rkBibOf(command), unsigned(command.logicalChannel), unsigned(std::max(0, command.run)),
                              rkGroupOf(command), row, 0, 0, false, command.flag != 0);
        name();
        break;
    }
    case Op::StartRunningTime:
        if (swimmingStopsAtFirstArrival())
            break;
        if (startCyclicDisplay(command, RkTabText, row, boundMember(Refresh::ShowTabTimeAfterName), 0,
                               TrackCyclicIdBase, true)
            == 0) {
            stopCyclicDisplay(0);
            sendText(int(row) * 256 + 9, "%s", "         ");
            dropRowNames(row, true, false, false);
        }
        if (!command.bib || command.displayMode == RkGroupMode)
            sendText(int(row) * 256, "%s", "         ");
        else
            sendText(int(row) * 256, "    %4.1u ", *command.bib);
        name();
        break;
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    case Op::Clear:
    case Op::ClearCompetitor:
        stopCyclicDisplay(0);
        clearWideTabRow(row);
        dropRowNames(row, true, false, false);
        break;
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// Rolling ranks

void AvailableDisplayboards::startRolling()
{
    rotatingPosition = 1;
    rotatingNextStart = 1;
}

void AvailableDisplayboards::restartRolling()
{
    if (rotatingPosition != 0)
        startRolling();
}

void AvailableDisplayboards::rollingPageStep(const DisplayboardCommand &command, unsigned row, unsigned first,
                                             int positions, size_t slot, bool wide)
{
    const QVariant group = rkGroupOf(command);
    const bool step = command.operation == Op::RotationStep;
    const bool two = positions == 2;
    // In swimming the lines come from the heat, elsewhere from the ranking.
    const bool swimming = programKind() == RkSwimming;
    // A step that finds the position this page drew last only checks the end.
    if (!step || rotatingShown[slot].exchange(first) != first) {
        for (int i = 0; i < positions; ++i) {
            const unsigned q = first + unsigned(i);
            const unsigned line = unsigned(i);
            bool drawn = false;
            if (swimming)
                drawn = two ? displaySwimmingLaneRank(command, q, row, line, wide, 128, maxScrollIndex)
                            : displaySwimmingLane(command, q, row, line, wide, 128, maxScrollIndex);
            else
                drawn = two ? displayRankPositionLane(command.displayType, q, row, 2, group, line, 128, maxScrollIndex)
                            : displayRankPosition(command.displayType, q, row, 2, group, line, 128, maxScrollIndex);
            if (step && drawn)
                ++rotatingNextStart;
            else if (step)
                rotatingRestart = true;
        }
        drawGraphicText(command.displayType, 0, 0, 0, 0, "");
    }
    if (!hasRankingPosition(first + unsigned(positions), group))
        rotatingRestart = true;
}

QVariant AvailableDisplayboards::graphicRollingPage(DisplayboardCommand command, unsigned row, int page)
{
    const RkRollingPage &spec = rkRollingPages[page];
    const bool two = spec.positions == 2;
    const bool wide = showJumpingWideRank();
    const quint32 width = two ? (wide ? 208 : 154) : (wide ? 312 : 231);
    const EntryShape shape {"Dorgan", "2", false, width, {0, 10, 1, 5, 4, 8}};
    QVariant answer;
    if (answerCommon(command, shape, answer, true))
        return answer;
    if (command.displayType == 255)
        command.displayType = RkGraphic;
    switch (command.operation) {
    case Op::Name:
    case Op::FirstSampleRow: return translated(spec.name);
    case Op::SecondSampleRow:
        return fillCatalogueName(catalogueFormat("%u 123 %s Name"), {}, {sampleTime(9, false)}, {spec.sampleNumber});
    case Op::RotationReset: startRolling(); break;
    case Op::BeforeStart:
    case Op::Result:
    case Op::RotationStep:
    case Op::ListsRefresh:
    case Op::StartRunningTime:
        rollingPageStep(command, row, rollingFirstPosition() + spec.offset, spec.positions, spec.slot, true);
        break;
    case Op::Clear:
    case Op::ClearDual:
        restartRolling();
        rotatingShown[spec.slot] = 0;
        clearGraphicRect(command.displayType, 0, int(row) * 24, 180, 24, 0);
        dropRowNames(row, true, true, !two);
        break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::graphicRollingFrom1Two(DisplayboardCommand command, unsigned row)
{
    return graphicRollingPage(std::move(command), row, 0);
}

QVariant AvailableDisplayboards::graphicRollingFrom3Two(DisplayboardCommand command, unsigned row)
{
    return graphicRollingPage(std::move(command), row, 1);
}

QVariant AvailableDisplayboards::graphicRollingFrom5Two(DisplayboardCommand command, unsigned row)
{
    return graphicRollingPage(std::move(command), row, 2);
}

QVariant AvailableDisplayboards::graphicRollingFrom1Three(DisplayboardCommand command, unsigned row)
{
    return graphicRollingPage(std::move(command), row, 3);
}

QVariant AvailableDisplayboards::graphicRollingFrom4Three(DisplayboardCommand command, unsigned row)
{
    return graphicRollingPage(std::move(command), row, 4);
}

// page 0 to 2: the fixed offsets; 3 and 4: the entered offset over 36 and 18 characters.
QVariant AvailableDisplayboards::tabRollingPage(DisplayboardCommand command, unsigned row, int page)
{
    if (rkDescribeOfTrack1(command))
        return QVariant();
    const bool entered = page >= 3;
    const bool narrow = page == 4;
    const quint32 width = (narrow ? 33 : 51) + (showJumpingWideRank() ? 10 : 0);
    const EntryShape shape {"Sanvel", narrow ? "2" : "4", false, width, {0, 10, 1, 5, 4, 8}};
    QVariant answer;
    const boost::optional<unsigned> asked = entered ? askedPosition(row) : boost::none;
    if (entered && command.operation == Op::AskDataPrompt && command.track == 0)
        return translated("Enter from position");
    if (entered && command.operation == Op::NameWithData && command.track == 0) {
        if (!asked)
            return translated("Rolling rank from n (1 Pos)");
        return fillCatalogueName(catalogueFormat("Rolling rank from %u (1 Pos)"), {}, {}, {*asked});
    }
    if (answerCommon(command, shape, answer, true))
        return answer;
    switch (command.operation) {
    case Op::Name: return translated(entered ? "Rolling rank from n (1 Pos)" : rkTabRollingNames[page]);
    case Op::FirstSampleRow:
        if (entered)
            return fillCatalogueName(catalogueFormat(narrow ? "Rolling rank from n 23456 %s"
                                                            : "Rolling rank from n 23456 %s Name"),
                                     {}, {sampleTime(9)}, {});
        return fillCatalogueName(catalogueFormat("Rolling rank from %u 23456 %s Name"), {}, {sampleTime(9)},
                                 {unsigned(page + 1)});
    case Op::SecondSampleRow: return QString();
    case Op::RotationReset: startRolling(); break;
    case Op::BeforeStart:
    case Op::Result:
    case Op::RotationStep:
    case Op::ListsRefresh:
    case Op::StartRunningTime: {
        // An entered page without a usable position writes nothing and leaves the roll alone.
        if (entered && !asked)
            break;
        const unsigned offset = entered ? *asked - 1 : unsigned(page);
        const unsigned position = rollingFirstPosition() + offset;
        const bool found = displayRankRow(position, row, narrow ? 2 : 4, rkGroupOf(command));
        if (command.operation == Op::RotationStep) {
            if (found && int(position) < swimRankingCount())
                ++rotatingNextStart;
            else
                rotatingRestart = true;
        }
        break;
    }
    case Op::Clear:
    case Op::ClearDual:
        if (narrow)
            clearDoubleTabRow(row);
        else
            clearWideTabRow(row);
        restartRolling();
        if (!narrow)
            dropRowNames(row, true, false, false);
        break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabRollingFrom1(DisplayboardCommand command, unsigned row)
{
    return tabRollingPage(std::move(command), row, 0);
}

QVariant AvailableDisplayboards::tabRollingFrom2(DisplayboardCommand command, unsigned row)
{
    return tabRollingPage(std::move(command), row, 1);
}

QVariant AvailableDisplayboards::tabRollingFrom3(DisplayboardCommand command, unsigned row)
{
    return tabRollingPage(std::move(command), row, 2);
}

QVariant AvailableDisplayboards::tabRollingFromEntered(DisplayboardCommand command, unsigned row)
{
    return tabRollingPage(std::move(command), row, 3);
}

QVariant AvailableDisplayboards::tabRollingFromEnteredShort(DisplayboardCommand command, unsigned row)
{
    return tabRollingPage(std::move(command), row, 4);
}

// ---------------------------------------------------------------------------
// Entered positions and the last arrivals

QVariant AvailableDisplayboards::enteredPositionPage(DisplayboardCommand command, unsigned row, unsigned id)
{
    if (rkDescribeOfTrack1(command))
        return QVariant();
    const bool narrow = id == 233;
    const quint32 width = (narrow ? 33 : 51) + (showJumpingWideRank() ? 10 : 0);
    const EntryShape shape {"Sanvel", narrow ? "2" : "4", false, width, {0, 10, 1, 3, 5, 4, 6, 8}};
    const boost::optional<unsigned> asked = askedPosition(row);
    const bool swimming = programKind() == RkSwimming;
    const char *plain = !narrow ? "nRank Num Time Name" : swimming ? "nRank Lane Time" : "nRank Num Time";
    if (command.operation == Op::AskDataPrompt && command.track == 0)
        return translated("Enter the position");
    if (command.operation == Op::NameWithData && command.track == 0) {
        if (!asked)
            return translated(plain);
        return fillCatalogueName(catalogueFormat(!narrow ? "%u Num Time Name" : swimming ? "%u Lane Time" : "%u Num Time"),
                                 {}, {}, {*asked});
    }
    QVariant answer;
    if (answerCommon(command, shape, answer, true))
        return answer;
    switch (command.operation) {
    case Op::Name: return translated(plain);
    case Op::FirstSampleRow:
        if (narrow)
            return QStringLiteral("123 12345 %1").arg(sampleTime(9));
        return fillCatalogueName(catalogueFormat("123 12345 %s Name"), {}, {sampleTime(9)}, {});
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::Result:
    case Op::ListsRefresh:
    case Op::StartRunningTime:
        if (asked)
            displayRankRow(*asked, row, narrow ? 2 : 4, rkGroupOf(command));
        break;
    case Op::Clear:
    case Op::ClearDual:
        if (narrow) {
            clearDoubleTabRow(row);
        } else {
            clearWideTabRow(row);
            dropRowNames(row, true, false, false);
        }
        break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabEnteredPosition(DisplayboardCommand command, unsigned row)
{
    return enteredPositionPage(std::move(command), row, 231);
}

QVariant AvailableDisplayboards::tabEnteredPositionShort(DisplayboardCommand command, unsigned row)
{
    return enteredPositionPage(std::move(command), row, 233);
}

QSharedPointer<Entities::Event> AvailableDisplayboards::lastArrival(unsigned n, quint64 excludedFlags)
{
    EventsListModelEx *events = eventsModel.data();
    const RunningRace *race = runningRace();
    if (!events || !race || n == 0)
        return {};
    EventSearch search;
    events->initEventSearch(search, 1);
    search.Run = race->getCurrentRun();
    search.LogicalChannel = RkLogicalStop;
    search.nandBits = excludedFlags;
    unsigned count = 0;
    for (;;) {
        const QSharedPointer<Entities::Event> event = events->findEvent(search, false);
        if (!event)
            return {};
        if (++count >= n)
            return event;
        search.current = events->move(event, -1);
        if (!search.current)
            return {};
    }
}

QVariant AvailableDisplayboards::lastArrivedPage(DisplayboardCommand command, unsigned row, bool wide)
{
    const EntryShape shape {"Sanvel", wide ? "4" : "2", false, wide ? 51u : 33u, {0, 10, 1, 8}};
    const boost::optional<unsigned> asked = askedPosition(row);
    if (command.operation == Op::AskDataPrompt && command.track == 0)
        return translated("Enter the position");
    if (command.operation == Op::NameWithData && command.track == 0) {
        if (!asked)
            return translated("Last n Arrived");
        return translated("Last %1 Arrived").replace(QStringLiteral("%1"), QString::number(*asked));
    }
    if (command.displayType == 255)
        command.displayType = RkTabText;
    QVariant answer;
    if (answerCommon(command, shape, answer))
        return answer;
    const unsigned blanks = wide ? 36 : 18;
    switch (command.operation) {
    case Op::Name:
    case Op::FirstSampleRow: return translated("Last n Arrived");
    case Op::SecondSampleRow:
        if (wide)
            return fillCatalogueName(catalogueFormat("%u 123 %s Name"), {}, {sampleTime(9, false)}, {1});
        return QStringLiteral("1 123 %1").arg(sampleTime(9, false));
    case Op::BeforeStart:
    case Op::Result: {
        if (!asked)
            break;
        const bool showJumping = programKind() == RkShowJumping;
        // The flag masks of the two forms differ in show jumping on purpose:
        // the short form also leaves out skipped stops there.
        const quint64 excluded = !showJumping ? 0x14081A0ull : wide ? 0x320ull : 0x1408330ull;
        const QSharedPointer<Entities::Event> event = lastArrival(*asked, excluded);
        if (!event) {
            if (wide)
                clearWideTabRow(row);
            else
                clearDoubleTabRow(row);
            if (wide)
                dropRowNames(row, false, true, true);
            break;
        }
        DisplayboardCommand shown = command;
        shown.operation = Op::Result;
        shown.bib = quint32(event->getBibNumber());
        shown.logicalChannel = qint32(event->getLogicalChannel());
        shown.run = qint32(event->getRun());
        shown.group.reset();
        if (GroupsListModelEx *groups = groupsModel.data()) {
            const boost::optional<int> group = groups->getGroup(*shown.bib, uint(std::max(0, shown.run)));
            if (group && *group >= 0)
                shown.group = quint32(*group);
        }
        OptionalTicks time;
        qint64 penalty = 0;
        int precision = racePrecision();
        displayResult(shown, &time, command.displayType, row, 0, boost::none, nullptr, &penalty, &precision, nullptr);
        RankingPtr own, leader;
        const unsigned rank = getRankingPosition(*shown.bib, unsigned(shown.logicalChannel), unsigned(shown.run),
                                                 rkGroupOf(shown), boost::none, nullptr, &own, &leader, nullptr,
                                                 nullptr);
        RankRowOptions options;
        options.prefix = isRankingTimeInGap && rank != 1 ? '+' : 0;
        displayGapOrLaps(*shown.bib, quint32(shown.run), row, wide ? 4 : 2, rank, time, precision,
                         OptionalTicks(penalty), rkLapsBehind(rankingLapsMode(), leader, own), options);
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor:
    case Op::ClearNamesKept:
        stopCyclicDisplay(0);
        sendText(int(row) * 256, "%s", QByteArray(int(blanks), ' ').constData());
        if (wide)
            dropRowNames(row, true, true, true);
        break;
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabLastArrived(DisplayboardCommand command, unsigned row)
{
    return lastArrivedPage(std::move(command), row, true);
}

QVariant AvailableDisplayboards::tabLastArrivedShort(DisplayboardCommand command, unsigned row)
{
    return lastArrivedPage(std::move(command), row, false);
}

// ---------------------------------------------------------------------------
// Time to beat on the graphic board

// id 72: the competitor between its neighbours; 91 the time to beat above
// the competitor, 92 the next entry to beat above it, 98 only the next entry.
QVariant AvailableDisplayboards::graphicToBeatPage(DisplayboardCommand command, unsigned row, unsigned id)
{
    const bool wide = showJumpingWideRank();
    quint32 width = 154;
    if (id == 72)
        width = 231;
    else if (id == 91 && wide)
        width = 208;
    else if (id == 98)
        width = 0;
    const EntryShape shape {"Dorgan", id == 98 ? "5" : "2", true, width,
                            id == 91 ? QVariantList {0, 10, 1, 5, 4, 8} : QVariantList {0, 10, 1, 8}};
    QVariant answer;
    if (answerCommon(command, shape, answer))
        return answer;
    if (command.displayType == 255)
        command.displayType = RkGraphic;
    const int type = command.displayType;
    const int top = int(row) * 24;
    const QString sample = sampleTime(9, false);
    switch (command.operation) {
    case Op::Name:
        return translated(id == 72   ? "Time + prev + next"
                          : id == 91 ? "Time + Time To Beat"
                          : id == 92 ? "Time + Next To Beat"
                                     : "Next To Beat BIG");
    case Op::FirstSampleRow:
        if (id == 72)
            return translated("Num Time Name + prev + next");
        return fillCatalogueName(catalogueFormat("%u 123 %s Name"), {}, {sample}, {1});
    case Op::SecondSampleRow:
        if (id == 72)
            return fillCatalogueName(catalogueFormat("%u 123 %s Name"), {}, {sample}, {1});
        if (id == 91)
            return fillCatalogueName(catalogueFormat("R 123 %s Name"), {}, {sample}, {});
        return translated("Next to beat");
    case Op::CapabilityQuery: ++timeToBeatPageCount; break;
    case Op::BeforeStart:
    case Op::Result:
    case Op::SecondResultPage: {
        if (command.operation == Op::SecondResultPage && id != 91)
            break;
        OptionalTicks time;
        qint64 penalty = 0;
        int precision = racePrecision();
        displayResult(command, &time, type, row, 0, boost::none, nullptr, &penalty, &precision, nullptr);
        unsigned channel = unsigned(command.logicalChannel);
        unsigned run = unsigned(std::max(0, command.run));
        if (id == 91) {
            // The time to beat follows the ranking the board shows, whatever the command's channel.
            if (const RankingsListModelEx *ranking = rankingModel.data()) {
                channel = ranking->getRankLogicalChannel();
                run = ranking->getRankRun();
            }
        } else if (!isShowLapRank) {
            command.logicalChannel = RkLogicalStop;
            channel = RkLogicalStop;
        }
        RankingPtr own, leader, previous, next;
        unsigned position = 0;
        if (command.bib && *command.bib != 0)
            position = getRankingPosition(*command.bib, channel, run, rkGroupOf(command), boost::none, nullptr, &own,
                                          &leader, &previous, &next);
        const bool laps = rankingLapsMode();
        const RankRowOptions options;
        if (id == 72) {
            displayRankLineText(row, 0, previous, type, 1, options, 128);
            displayLapsBehind(type, rkBibOf(command).value_or(0), quint32(run), row, 2, 1,
                              command.flag ? position : 0, time, rkLapsBehind(laps, leader, own),
                              OptionalTicks(penalty), precision, options);
            displayRankLine(row, 2, next, type, 1, options, 128);
            drawGraphicText(type, 0, 0, 0, 0, "");
            break;
        }
        if (id == 98) {
            displayRankLine(row, 0, next, type, 4, options, 0);
            break;
        }
        if (id == 91)
            displayRankTime(row, 0, leader, type, 2, 128);
        else
            displayRankLine(row, 0, next, type, 2, options, 128);
        if (time && command.bib) {
            const int behind = id == 91 ? rkLapsBehind(laps, leader, own) : rkLapsBehind(laps, next, own);
            displayLapsBehindLane(type, *command.bib, quint32(run), row, 2, 1, position, time, behind,
                                  OptionalTicks(penalty), precision, options);
        } else {
            zeroTrack0Pause();
            clearGraphicRect(type, 0, top + 12, 180, 12, 0);
            dropRowNames(row, true, true, false);
        }
        break;
    }
    case Op::StartRunningTime: {
        requestToBeatForStart(command);
        const Refresh member = id == 72   ? Refresh::DrawGraphicTimePrevNext
                               : id == 91 ? Refresh::DrawGraphicLapsBehind
                               : id == 92 ? Refresh::DrawGraphicTimeNextToBeat
                                          : Refresh::RepeatNextInRankGraphic;
        if (id == 72) {
            if (command.bib && *command.bib < 9999)
                drawGraphicText(type, 0, top + 8, 128, 1, "  \u00ff%4.1u", *command.bib);
            else
                drawGraphicText(type, 0, top + 8, 128, 1, "%s", "  \u00ff----");
        }
        const int started = startCyclicDisplay(command, type, row, boundMember(member), 0, TrackCyclicIdBase, true);
        if (started == 0 && (id == 72 || id == 98)) {
            stopCyclicDisplay(0);
            clearGraphicRect(type, 0, top, id == 98 ? 450 : 180, 24, id == 98 ? 0 : 128);
            dropRowNames(row, true, id == 72, id == 72);
        }
        if (id == 72) {
            displayName(command.displayMode, rkBibOf(command), quint32(std::max(0, command.run)),
                        rkGraphicNameField(row * 3 + 1, {1, 95, 8, 165, 14, 10, 0, 85, 128}, type));
            break;
        }
        if (id == 98)
            break;
        if (command.displayMode == RkGroupMode)
            clearGraphicRect(type, 0, top + 12, 40, 12, 128);
        else if (command.bib && *command.bib < 999)
            drawGraphicText(type, 0, top + 12, 128, 2, "  \u00ff%3.1u", *command.bib);
        else
            drawGraphicText(type, 0, top + 12, 128, 2, "%s", "  \u00ff   ");
        displayName(command.displayMode, rkBibOf(command), quint32(std::max(0, command.run)),
                    wide ? rkGraphicNameField(row * 3 + 1, {2, 129, 12, 156, 51, 24, 1, 51, 128}, type)
                         : rkGraphicNameField(row * 3 + 1, {2, 95, 12, 156, 85, 58, 1, 85, 128}, type));
        break;
    }
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    case Op::Clear:
    case Op::ClearDual:
    case Op::ClearCompetitor:
    case Op::ClearNamesKept: {
        const int op = command.operation;
        // Page 72 clears on 64, 66 and 68; the others on 64 and 65.
        if (id == 72 ? op == Op::ClearDual : (op == Op::ClearCompetitor || op == Op::ClearNamesKept))
            break;
        if (RunningRace *race = runningRace())
            race->requestTimeToBeatReset();
        stopCyclicDisplay(0);
        clearGraphicRect(type, 0, top, id == 98 ? 450 : 180, 24, 0);
        dropRowNames(row, true, id != 98, id == 72);
        break;
    }
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::graphicTimePrevNext(DisplayboardCommand command, unsigned row)
{
    return graphicToBeatPage(std::move(command), row, 72);
}

QVariant AvailableDisplayboards::graphicTimeToBeat(DisplayboardCommand command, unsigned row)
{
    return graphicToBeatPage(std::move(command), row, 91);
}

QVariant AvailableDisplayboards::graphicNextToBeat(DisplayboardCommand command, unsigned row)
{
    return graphicToBeatPage(std::move(command), row, 92);
}

QVariant AvailableDisplayboards::graphicNextToBeatBig(DisplayboardCommand command, unsigned row)
{
    return graphicToBeatPage(std::move(command), row, 98);
}

} // namespace Vq::Kov3::UI
