// Graphic-board entries of one competitor: rank, number and time, the time
// renderers, gaps, penalties, rider and horse names, the leader, the BIG row,
// the last arrivals and speeds.

#include "availabledisplayboards.h"

#include "event.h"
#include "eventslistmodelex.h"
#include "groupslistmodelex.h"
#include "ranking.h"
#include "rankingslistmodelex.h"
#include "result.h"
#include "runningrace.h"

#include <QCoreApplication>

namespace Vq::Kov3::UI {

namespace Op = DisplayboardOperation;

namespace {

constexpr uint CmpSimpleStopwatch = 2;
constexpr uint CmpParallelSlalom = 3;
constexpr uint CmpShowJumping = 4;
constexpr uint CmpSwimming = 5;
constexpr uint CmpDualTimer = 6;
constexpr int CmpMatchConfiguration = 6; // the simple stopwatch scoring matches
constexpr int CmpGroupMode = 4;
constexpr quint32 CmpRunning = 1;
constexpr unsigned CmpHighestLap = 61440;
constexpr int CmpPrecisionSec = 5;
constexpr int CmpPrecisionMil = 1;
constexpr quint32 CmpHorseOffset = 1000;
constexpr qint64 CmpLongestGap = 1800000000; // 10 hours of ticks
const QChar CmpNarrow(0xFF);

boost::optional<quint32> cmpBib(const DisplayboardCommand &command)
{
    return command.bib ? boost::optional<quint32>(*command.bib) : boost::none;
}

bool cmpHasBib(const DisplayboardCommand &command)
{
    return command.bib && *command.bib != 0;
}

QVariant cmpGroup(const DisplayboardCommand &command)
{
    return command.group ? QVariant(*command.group) : QVariant();
}

boost::optional<unsigned> cmpPreset(const DisplayboardCommand &command)
{
    return command.time && *command.time >= 0 ? boost::optional<unsigned>(unsigned(*command.time)) : boost::none;
}

// A label: the translated letter, the narrow blank, then the number in the
// field's format or blanks of its width; a framed field ends with a second
// narrow blank. The drawing formatter reads its texts as UTF-8.
QByteArray cmpLabel(const QString &letter, int width, const boost::optional<unsigned> &number, bool framed = false)
{
    QString text = letter + CmpNarrow;
    text += number ? QString::number(*number).rightJustified(width, QLatin1Char(' ')) : QString(width, QLatin1Char(' '));
    if (framed)
        text += CmpNarrow;
    return text.toUtf8();
}

QString cmpTr(const char *source, const char *disambiguation = nullptr)
{
    return AvailableDisplayboards::translated(source, disambiguation);
}

char cmpPenaltyLetter()
{
    // A free function: lupdate takes the context from the call itself.
    const QString p = QCoreApplication::translate("Vq::Kov3::UI::AvailableDisplayboards", "P", "Penalty");
    return p.isEmpty() ? 'P' : p.at(0).toLatin1();
}

// A bib of the big and penalty fields: three digits, else dashes.
QByteArray cmpShortBib(const DisplayboardCommand &command, const char *format)
{
    if (command.bib && *command.bib <= 999)
        return QString::asprintf(format, unsigned(*command.bib)).toUtf8();
    return QByteArrayLiteral("---");
}

DisplayboardNameField cmpNameField(unsigned key, int font, int displayType, int x, int yOffset, int nationX, int width,
                                   int narrowWidth, int clearWidth, uint op)
{
    DisplayboardNameField field;
    field.subRow = key;
    field.font = font;
    field.displayType = displayType;
    field.x = x;
    field.yOffset = yOffset;
    field.nationX = nationX;
    field.width = width;
    field.narrowWidth = narrowWidth;
    field.clear = 1;
    field.clearWidth = clearWidth;
    field.op = op;
    return field;
}

QVariant cmpProperty(const QObject *object, const char *name)
{
    return object ? object->property(name) : QVariant();
}

} // namespace

// ---------------------------------------------------------------------------
// Pieces the rows of one competitor share

void AvailableDisplayboards::drawCompetitorRank(const DisplayboardCommand &command, int y)
{
    boost::optional<unsigned> rankKind;
    unsigned rank = 0;
    if (command.bib && command.flag != 0)
        rank = getRankingPosition(*command.bib, unsigned(command.logicalChannel), unsigned(command.run),
                                  cmpGroup(command), cmpPreset(command), &rankKind, nullptr, nullptr, nullptr, nullptr);
    QByteArray label;
    if (rankKind == 0u && rank != 0)
        label = cmpLabel(translated("R", "Rank"), 3, rank);
    else if (rankKind == 1u && rank >= 1 && rank <= CmpHighestLap)
        label = cmpLabel(translated("L", "Lap"), 3, rank);
    else
        label = cmpLabel(translated("R", "Rank"), 3, boost::none);
    drawGraphicText(command.displayType, 0, y, 128, 2, "%s", label.constData());
}

void AvailableDisplayboards::drawPenaltyLine(const DisplayboardCommand &command, unsigned row)
{
    const int yl = int(row) * 24 + 12;
    OptionalTicks time;
    Result result;
    qint64 penalty = 0;
    int precision = racePrecision();
    displayResult(command, &time, command.displayType, row, 0, boost::none, &result, &penalty, &precision, nullptr);
    clearGraphicRect(command.displayType, 10, yl, 90, 12, 128);
    drawGraphicTime(command.displayType, 10, yl, 0, precision, 2, 0, OptionalTicks(penalty), cmpPenaltyLetter(),
                    quint8(1));
}

void AvailableDisplayboards::clearLabelDigits(int displayType, int y)
{
    // The letters R and N stay; their values go.
    clearGraphicRect(displayType, 8, y, 32, 12, 128);
    clearGraphicRect(displayType, 48, y, 42, 12, 128);
}

// ---------------------------------------------------------------------------
// Rank, number and time on one element

QVariant AvailableDisplayboards::graphicRankNumTime(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Dorgan", "1", true, 97, {0, 10, 1, 2, 5, 4, 8}, TrackRule::TrackZero, false, 1};
    QVariant answer;
    if (answerEntry(command, shape, answer)) {
        if (command.track == 0 && command.operation == Op::BoardModel && command.displayType == 13)
            return QStringLiteral("nDorLED");
        return answer;
    }
    const uint kind = programKind();
    QObject *stopwatch = programObjectOf(int(CmpSimpleStopwatch));
    const bool points = kind == CmpSimpleStopwatch && cmpProperty(stopwatch, "configuration").toInt() == CmpMatchConfiguration;
    const int type = command.displayType;
    const int y = int(row) * 24;
    const int yl = y + 12;
    const auto pointsDisplay = [&]() {
        // The match counters stay 0 until the stopwatch keeps match scores.
        drawGraphicText(type, 43, y + 1, 128, 3, "%s", "I");
        drawGraphicText(type, 0, y, 128, 6, "%3u", cmpProperty(stopwatch, "matchPointsA").toUInt());
        drawGraphicText(type, 51, y, 0, 6, "%3u", cmpProperty(stopwatch, "matchPointsB").toUInt());
    };
    const auto rankPlaceholder = [&]() {
        drawGraphicText(type, 0, y, 128, 2, "%s", cmpLabel(translated("R", "Rank"), 3, boost::none).constData());
    };
    const auto numberField = [&](uint op) {
        drawGraphicText(type, 40, y, op, 2, "%s",
                        cmpLabel(translated("N", "Number"), 5,
                                 cmpHasBib(command) ? boost::optional<unsigned>(*command.bib) : boost::none, true)
                            .constData());
    };
    switch (command.operation) {
    case Op::Name:
        if (points)
            return translated("Points");
        return translated(kind == CmpSwimming ? "Rank Lane Time" : "Rank Num Time");
    case Op::FirstSampleRow:
        if (points)
            return translated("Points");
        return kind == CmpSwimming ? translated("R 123 L 45678", "Ranking & Lane")
                                   : translated("R 123 N 45678", "Ranking & Number");
    case Op::SecondSampleRow: return points ? QString() : sampleTime(13, false);
    case Op::ResultFollowUp:
        if (points)
            pointsDisplay();
        break;
    case Op::BeforeStart:
    case Op::Result:
    case Op::SecondResultPage:
    case Op::AlternativeResult: {
        if (points) {
            pointsDisplay();
            break;
        }
        OptionalTicks time;
        Result result;
        displayResult(command, &time, type, row, 0, boost::none, &result, nullptr, nullptr, nullptr);
        if (!time) {
            zeroTrack0Pause();
            clearLabelDigits(type, y);
            clearGraphicRect(type, 0, yl, 90, 12, 0);
            break;
        }
        if (kind == CmpShowJumping && command.bib && isOverTimeLimitOf(*command.bib, command.run)) {
            clearGraphicRect(type, 0, yl, 90, 12, 128);
            drawGraphicText(type, 15, yl, 0, 2, "%s", translated("Deleted  ").toUtf8().constData());
            break;
        }
        drawGraphicTime(type, 10, yl, 128, racePrecision(), 2, 0, time, 0, boost::none);
        drawCompetitorRank(command, y);
        numberField(0);
        break;
    }
    case Op::PenaltyResult: {
        drawPenaltyLine(command, row);
        break;
    }
    case Op::StartRunningTime:
        if (points) {
            pointsDisplay();
            break;
        }
        if (startTrack0Running(command, row, Refresh::DrawGraphicRunningTimeRow) == 0) {
            stopCyclicDisplay(0);
            clearGraphicRect(type, 0, y, 90, 24, 128);
        }
        if (command.displayMode == CmpGroupMode) {
            clearGraphicRect(type, 0, y, 90, 12, 128);
        } else {
            rankPlaceholder();
            numberField(128);
        }
        break;
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    case Op::Clear:
    case Op::ClearCompetitor:
        stopCyclicDisplay(0);
        clearGraphicRect(type, 0, y, 90, 24, 0);
        break;
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// The time renderer and the rank-name renderer

QVariant AvailableDisplayboards::displayGraphicTime(DisplayboardCommand command, unsigned row, int font,
                                                    bool secondTrack)
{
    if (command.displayType == 255)
        command.displayType = 1;
    const uint kind = programKind();
    const bool dual = kind == CmpParallelSlalom || kind == CmpDualTimer;
    // The second track's pages exist in the two-track programs only.
    if (secondTrack && !dual)
        return QVariant();
    static const EntryShape shape {"Dorgan", "1", true, 25, {0, 10, 1, 2, 5, 4, 3, 6, 8}};
    const int track = secondTrack ? 1 : 0;
    QVariant answer;
    if (command.track == 0 && answerCommon(command, shape, answer))
        return answer;
    // Describe operations come on track 0; the actions on the page's own track.
    const bool describe = command.track == 0 && Op::isDescribe(command.operation);
    if (!describe && command.track != track)
        return QVariant();
    const int type = command.displayType;
    const int y = int(row) * 24;
    switch (command.operation) {
    case Op::Name: return translated(font == 6 ? "Time G2" : "Time G");
    case Op::FirstSampleRow:
        if (dual)
            return fillCatalogueName(catalogueFormat("Time %c Track"), {trackLetter(track)}, {}, {});
        return sampleTime(13, false);
    case Op::SecondSampleRow: return translated(font == 6 ? "Time G2" : "Time G");
    case Op::BeforeStart:
    case Op::Result: {
        OptionalTicks time;
        Result result;
        displayResult(command, &time, type, row, 0, boost::none, &result, nullptr, nullptr, nullptr);
        if (time) {
            drawGraphicTime(type, 0, y, 0, racePrecision(), uint(font), 90, time, 0, boost::none);
        } else {
            pauseTimer(track)->setCount(0);
            clearGraphicRect(type, 0, y, 90, 24, 0);
        }
        break;
    }
    case Op::PenaltyResult: {
        OptionalTicks time;
        Result result;
        qint64 penalty = 0;
        int precision = racePrecision();
        displayResult(command, &time, type, row, 0, boost::none, &result, &penalty, &precision, nullptr);
        clearGraphicRect(type, 0, y, 90, 24, 128);
        drawGraphicTime(type, 0, y, 128, precision, uint(font), 80, OptionalTicks(penalty), 0, quint8(1));
        drawGraphicText(type, 0, y, 0, 3, "%s", translated("P", "Penalty").toUtf8().constData());
        break;
    }
    case Op::Clear:
    case Op::ClearDual:
    case Op::ClearCompetitor:
    case Op::ClearNamesKept: {
        // In the two-track programs the time keeps running while the other
        // track's competitor is under way.
        const std::optional<quint32> &other = secondTrack ? command.value1 : command.value2;
        if (!(dual && other && *other == CmpRunning))
            stopCyclicDisplay(track);
        clearGraphicRect(type, 0, y, 90, 24, 0);
        break;
    }
    case Op::StartRunningTime:
        if (startCyclicDisplay(command, type, row,
                               boundMember(font == 6 ? Refresh::DrawGraphicTimeOrPenaltyBig
                                                     : Refresh::DrawGraphicTimeOrPenalty),
                               track, TrackCyclicIdBase + track, true)
            == 0) {
            stopCyclicDisplay(track);
            clearGraphicRect(type, 0, y, 90, 24, 0);
        }
        break;
    case Op::StopRefresh:
    case Op::StopRunningTime: stopCyclicDisplay(track); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::displayGraphicRankName(DisplayboardCommand command, unsigned row, int font)
{
    // Both fonts take a plain graphic board for an unset type, so the name shows.
    static const EntryShape shape {"Dorgan", "2", true, 99, {0, 10, 1, 2, 5, 8}, TrackRule::TrackZero, false, 1};
    QVariant answer;
    if (answerEntry(command, shape, answer)) {
        if (command.track == 0 && command.operation == Op::BoardModel
            && (command.displayType == 13 || command.displayType == 15))
            return QStringLiteral("nDorLED");
        return answer;
    }
    const bool swimming = programKind() == CmpSwimming;
    const bool large = font == 6;
    const int type = command.displayType;
    const int y = int(row) * 24;
    const auto numberOrLane = [&](uint op) {
        if (swimming) {
            const boost::optional<quint32> lane = findSwimmingLane(command);
            drawGraphicText(type, 40, y, 128, 2, "%s",
                            cmpLabel(translated("L", "Lane"), 5,
                                     lane ? boost::optional<unsigned>(*lane) : boost::none, true)
                                .constData());
        } else {
            drawGraphicText(type, 40, y, op, 2, "%s",
                            cmpLabel(translated("N", "Number"), 5,
                                     cmpHasBib(command) ? boost::optional<unsigned>(*command.bib) : boost::none, true)
                                .constData());
        }
    };
    const auto name = [&]() {
        displayName(command.displayMode, cmpBib(command), quint32(command.run),
                    cmpNameField(row * 3, 2, type, 0, 12, 64, 90, 60, 90, 0));
    };
    const auto rankPlaceholder = [&]() {
        drawGraphicText(type, 0, y, 128, 2, "%s", cmpLabel(translated("R", "Rank"), 3, boost::none).constData());
    };
    switch (command.operation) {
    case Op::Name:
        if (swimming)
            return translated(large ? "Rank Lane Name TimeG2" : "Rank Lane Name TimeG");
        return translated(large ? "Rank Num Name TimeG2" : "Rank Num Name TimeG");
    case Op::FirstSampleRow:
        return fillCatalogueName(catalogueFormat(swimming ? "R 123 L 45678 %s" : "R 123 N 45678 %s"), {},
                                 {sampleTime(13, false)}, {});
    case Op::SecondSampleRow: return translated(large ? "Name   (Graphic2)" : "Name   (Graphic)");
    case Op::BeforeStart:
    case Op::Result: {
        OptionalTicks time;
        Result result;
        displayResult(command, &time, type, row, 0, boost::none, &result, nullptr, nullptr, nullptr);
        if (!time) {
            zeroTrack0Pause();
            if (type == 13 || type == 15) {
                clearGraphicRect(type, 0, y, 180, 24, 0);
            } else {
                clearGraphicRect(type, 8, y, 32, 12, 128);
                clearGraphicRect(type, 48, y, 42, 12, 128);
                clearGraphicRect(type, 0, y + 12, 90, 12, 128);
                clearGraphicRect(type, 90, y, 90, 24, 0);
            }
            dropRowNames(row, true, false, false);
            break;
        }
        drawGraphicTime(type, 90, y, 128, racePrecision(), uint(font), 90, time, 0, boost::none);
        drawCompetitorRank(command, y);
        numberOrLane(0);
        name();
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor:
        stopCyclicDisplay(0);
        clearGraphicRect(type, 0, y, 180, 24, 0);
        dropRowNames(row, true, false, false);
        break;
    case Op::StartRunningTime:
        if (startTrack0Running(command, row, large ? Refresh::DrawGraphicTimeFont6 : Refresh::DrawGraphicTimeRight)
            == 0) {
            stopCyclicDisplay(0);
            clearGraphicRect(type, 0, y, 180, 24, 128);
            dropRowNames(row, true, false, false);
        }
        if (command.displayMode == CmpGroupMode) {
            clearGraphicRect(type, 0, y, 90, 24, 128);
        } else {
            rankPlaceholder();
            numberOrLane(128);
        }
        name();
        break;
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// Rank and gap lines

void AvailableDisplayboards::displayRankGapRow(int displayType, quint32 bib, quint32 run, unsigned row,
                                               const boost::optional<unsigned> &kind, const OptionalTicks &time,
                                               unsigned rank, const RankingPtr &own, const RankingPtr &leader,
                                               const RankingPtr &next, uint op)
{
    Q_UNUSED(run)
    const int y = int(row) * 24;
    const auto bibLabel = [&]() {
        if (programKind() == CmpSwimming) {
            const boost::optional<quint32> lane = findSwimmingLaneOf(bib, 0);
            if (lane && *lane >= 1 && *lane <= 10)
                drawGraphicText(displayType, 40, y, op, 2, "%s",
                                cmpLabel(translated("L", "Lane"), 5, unsigned(*lane), true).constData());
            return;
        }
        drawGraphicText(displayType, 40, y, op, 2, "%s", cmpLabel(translated("N", "Number"), 5, bib, true).constData());
    };
    if (!kind || (*kind != 0 && *kind != 1) || (*kind == 0 && rank == 0)) {
        drawGraphicText(displayType, 0, y, 128, 2, "%s", cmpLabel(translated("R", "Rank"), 3, boost::none).constData());
        drawGraphicText(displayType, 40, y, op, 2, "%s", cmpLabel(translated("N", "Number"), 5, bib, true).constData());
        return;
    }
    if (*kind == 1) {
        drawGraphicText(displayType, 0, y, 128, 2, "%s", cmpLabel(translated("L", "Lap"), 3, rank).constData());
        drawGraphicText(displayType, 40, y, op, 2, "%s", cmpLabel(translated("N", "Number"), 5, bib, true).constData());
        return;
    }
    const QByteArray rankLabel = cmpLabel(translated("R", "Rank"), 3, rank);
    const bool isLeader = !leader || (own && leader->getBibNumber() == own->getBibNumber())
        || leader->getBibNumber() == qlonglong(bib);
    if (isLeader && !next) {
        drawGraphicText(displayType, 0, y, op, 2, "%s", rankLabel.constData());
        return;
    }
    drawGraphicText(displayType, 0, y, 128, 2, "%s", rankLabel.constData());
    qint64 gap = 0;
    char sign = '+';
    if (isLeader && countsLaps() && next->getFlag() != 0) {
        // Counting laps, the flagged record behind is no time gap: the
        // leader shows a plain zero.
        gap = 0;
    } else if (isLeader) {
        gap = next->getNetTime() - (leader ? leader->getNetTime() : (own ? own->getNetTime() : time.value_or(0)));
        sign = '-';
    } else {
        gap = (own ? own->getNetTime() : time.value_or(0)) - leader->getNetTime();
    }
    if (gap > CmpLongestGap || gap < -CmpLongestGap) {
        bibLabel();
        return;
    }
    int precision = racePrecision();
    int offset = 0;
    const qint64 size = gap < 0 ? -gap : gap;
    if (size > 180000000) {
        if (precision <= 3)
            precision = CmpPrecisionSec;
        offset = 31;
    } else if (size >= 30000000) {
        if (precision <= 2)
            precision = 3;
        offset = 22;
    } else if (size >= 3000000) {
        if (precision <= 1)
            precision = 2;
        offset = 13;
    } else if (size >= 500000) {
        if (precision == 0)
            precision = 1;
        offset = 8;
    }
    clearGraphicRect(displayType, 40, y, 50, 12, 128);
    drawGraphicTimeText(displayType, 10 + offset, y, op | 3, precision, 2, 0, OptionalTicks(size), sign,
                        quint8(raceOnlySeconds() ? 1 : 0));
}

void AvailableDisplayboards::displayRankGapRowSimple(int displayType, quint32 bib, quint32 run, unsigned row,
                                                     const boost::optional<unsigned> &kind, const OptionalTicks &time,
                                                     unsigned rank, const RankingPtr &own, const RankingPtr &leader,
                                                     const RankingPtr &next, uint op)
{
    Q_UNUSED(run)
    const int y = int(row) * 24;
    clearGraphicRect(displayType, 90, y, 90, 12, op);
    if (kind == 0u && rank != 0) {
        drawGraphicText(displayType, 0, y, 128, 2, "%s", cmpLabel(translated("R", "Rank"), 3, rank).constData());
        const qint64 ownTime = own ? own->getNetTime() : time.value_or(0);
        const bool isLeader = !leader || leader->getBibNumber() == qlonglong(bib);
        if (isLeader && !next) {
            clearGraphicRect(displayType, 90, y, 90, 12, op);
        } else {
            const qint64 gap = isLeader ? ownTime - next->getNetTime() : ownTime - leader->getNetTime();
            drawGraphicTimeText(displayType, 100, y, 128, racePrecision(), 2, 0, OptionalTicks(gap),
                                rank == 1 ? char(0) : '+', boost::none);
        }
    } else if (kind == 1u) {
        drawGraphicText(displayType, 0, y, 128, 2, "%s", cmpLabel(translated("L", "Lap"), 3, rank).constData());
    } else {
        drawGraphicText(displayType, 0, y, 128, 2, "%s", cmpLabel(translated("R", "Rank"), 3, boost::none).constData());
    }
    if (programKind() == CmpSwimming) {
        const boost::optional<quint32> lane = findSwimmingLaneOf(bib, 0);
        if (lane && *lane >= 1 && *lane <= 10) {
            drawGraphicText(displayType, 40, y, op, 2, "%s",
                            cmpLabel(translated("L", "Lane"), 5, unsigned(*lane), true).constData());
            return;
        }
    }
    if (op == 0)
        drawGraphicText(displayType, 0, 0, 0, 0, "%s", "");
}

namespace {
// What distinguishes the three gap pages.
struct CmpGapPage
{
    int id;
    int timeX;
    int timeDy;
    uint timeFont;
    int timeWidth;
    int areaWidth; // the page's width in pixels
};
constexpr CmpGapPage cmpGap76 {76, 90, 0, 4, 90, 180};
constexpr CmpGapPage cmpGap77 {77, 10, 12, 2, 0, 90};
constexpr CmpGapPage cmpGap112 {112, 180, 0, 6, 90, 270};
} // namespace

QVariant AvailableDisplayboards::gapRankPage(DisplayboardCommand command, unsigned row, int id)
{
    if (command.displayType == 255)
        command.displayType = 1;
    const CmpGapPage &page = id == 76 ? cmpGap76 : id == 77 ? cmpGap77 : cmpGap112;
    const uint kind = programKind();
    QObject *stopwatch = programObjectOf(int(CmpSimpleStopwatch));
    const bool points = id == 76 && kind == CmpSimpleStopwatch
        && cmpProperty(stopwatch, "configuration").toInt() == CmpMatchConfiguration;
    static const EntryShape shape76 {"Dorgan", "2", true, 133, {0, 10, 1, 2, 5, 8}};
    static const EntryShape shape77 {"Dorgan", "1", true, 84, {0, 10, 1, 2, 5, 4, 8}};
    static const EntryShape shape112 {"Dorgan", "3", true, 133, {0, 10, 1, 2, 5, 8}};
    QVariant answer;
    if (answerCommon(command, id == 76 ? shape76 : id == 77 ? shape77 : shape112, answer))
        return answer;
    const bool swimming = kind == CmpSwimming;
    const int type = command.displayType;
    const int y = int(row) * 24;
    const int yl = y + 12;
    const auto matchCounters = [&]() {
        // Font 4: the counters share the time's size (the publish bit is no font).
        drawGraphicText(type, 90, y, 128, 4, "%u", cmpProperty(stopwatch, "matchPointsA").toUInt());
        drawGraphicText(type, 180, y, 0, 4, "%u", cmpProperty(stopwatch, "matchPointsB").toUInt());
    };
    const auto name = [&](uint op) {
        if (id == 76)
            displayName(command.displayMode, cmpBib(command), quint32(command.run),
                        cmpNameField(row * 3, 2, type, 0, 12, 64, 90, 60, 90, op));
        else if (id == 112)
            displayName(command.displayMode, cmpBib(command), quint32(command.run),
                        cmpNameField(row * 3, 2, type, 0, 12, 154, 180, 150, 180, op));
    };
    const auto rankPlaceholder = [&]() {
        drawGraphicText(type, 0, y, 128, 2, "%s", cmpLabel(translated("R", "Rank"), 3, boost::none).constData());
    };
    const auto bibLabel = [&]() {
        drawGraphicText(type, 40, y, 128, 2, "%s",
                        cmpLabel(translated("N", "Number"), 5, unsigned(command.bib.value_or(0)), true).constData());
    };
    switch (command.operation) {
    case Op::Name:
        if (points)
            return translated("Points");
        if (id == 77)
            return translated(swimming ? "Rank Lane Gap Time" : "Rank Num Gap Time");
        return translated(swimming ? "Rank Lane Name Gap Time" : "Rank Num Name Gap Time");
    case Op::FirstSampleRow:
        if (id == 76)
            return points ? QStringLiteral("Points") : translated("R 123 Num/Gap") + sampleTime(13, false);
        if (id == 77)
            return translated(swimming ? "R 123 Lane/Gap" : "R 123 Num/Gap");
        return fillCatalogueName(catalogueFormat(swimming ? "R 123 Lane/Gap %s" : "R 123 Num/Gap %s"), {},
                                 {sampleTime(13, false)}, {});
    case Op::SecondSampleRow:
        if (id == 76)
            return points ? QString() : translated("Name (Graphic)");
        if (id == 77)
            return sampleTime(13, false);
        return translated("Name  (Graphic) ");
    case Op::ResultFollowUp:
        if (points)
            matchCounters();
        break;
    case Op::SecondResultPage:
    case Op::AlternativeResult:
        if (id != 77)
            break;
        [[fallthrough]];
    case Op::BeforeStart:
    case Op::Result: {
        if (points) {
            matchCounters();
            break;
        }
        OptionalTicks time;
        Result result;
        displayResult(command, &time, type, row, 0, boost::none, &result, nullptr, nullptr, nullptr);
        if (!time) {
            zeroTrack0Pause();
            clearLabelDigits(type, y);
            if (id == 77) {
                clearGraphicRect(type, 0, yl, 90, 12, 0);
                break;
            }
            clearGraphicRect(type, 0, yl, 90, 12, 128);
            if (id == 112) {
                clearGraphicRect(type, 90, y, 90, 12, 128);
                clearGraphicRect(type, 180, y, 90, 24, 0);
            } else {
                clearGraphicRect(type, 90, y, 90, 24, 0);
            }
            dropRowNames(row, true, false, false);
            break;
        }
        drawGraphicTime(type, page.timeX, y + page.timeDy, 128, racePrecision(), page.timeFont, page.timeWidth, time,
                        0, boost::none);
        if (cmpHasBib(command)) {
            boost::optional<unsigned> rankKind;
            RankingPtr own, leader, next;
            unsigned rank = getRankingPosition(*command.bib, unsigned(command.logicalChannel), unsigned(command.run),
                                               cmpGroup(command), cmpPreset(command), &rankKind, &own, &leader,
                                               nullptr, &next);
            if (command.flag == 0)
                rank = 0;
            if (id == 112)
                displayRankGapRowSimple(type, *command.bib, quint32(command.run), row, rankKind, time, rank, own,
                                        leader, next, 128);
            else
                displayRankGapRow(type, *command.bib, quint32(command.run), row, rankKind, time, rank, own, leader,
                                  next, id == 77 ? 0 : 128);
        } else if (id == 77) {
            drawGraphicText(type, 0, 0, 0, 0, "%s", "");
        }
        name(0);
        break;
    }
    case Op::PenaltyResult: {
        if (id != 77)
            break;
        drawPenaltyLine(command, row);
        break;
    }
    case Op::StartRunningTime: {
        if (points) {
            matchCounters();
            break;
        }
        const Refresh member = id == 76 ? Refresh::DrawGraphicTimeRight
            : id == 77                  ? Refresh::DrawGraphicRunningTimeRow
                                        : Refresh::DrawGraphicTimeFont6Right;
        if (startTrack0Running(command, row, member) == 0) {
            stopCyclicDisplay(0);
            clearGraphicRect(type, 0, y, page.areaWidth, 24, 128);
            if (id != 77)
                dropRowNames(row, true, false, false);
        }
        const bool resultShown = Op::isResult(lastCommandOperation(0)) && lastCommandOperation(0) >= 0;
        if (id == 112) {
            if (command.bib && command.displayMode != CmpGroupMode) {
                rankPlaceholder();
                clearGraphicRect(type, 48, y, 42, 12, 128);
                clearGraphicRect(type, 90, y, 90, 12, 128);
                bibLabel();
            } else {
                clearGraphicRect(type, 0, y, 180, 24, 128);
            }
        } else if (command.displayMode == CmpGroupMode) {
            clearGraphicRect(type, 0, y, 90, id == 76 ? 24 : 12, 128);
        } else {
            rankPlaceholder();
            if (resultShown && command.bib)
                clearGraphicRect(type, 48, y, 42, 12, 128);
            if (swimming) {
                const boost::optional<quint32> lane = findSwimmingLane(command);
                if (lane)
                    drawGraphicText(type, 40, y, 128, 2, "%s",
                                    cmpLabel(translated("L", "Lane"), 5, unsigned(*lane), true).constData());
            } else if (cmpHasBib(command)) {
                bibLabel();
            }
        }
        name(128);
        break;
    }
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    case Op::Clear:
    case Op::ClearCompetitor:
        stopCyclicDisplay(0);
        clearGraphicRect(type, 0, y, page.areaWidth, 24, 0);
        if (id != 77)
            dropRowNames(row, true, false, false);
        break;
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// Show-jumping penalties

namespace {
// How the penalty pages differ: where bib, time, label and penalty go.
struct CmpPenaltyPage
{
    int id;
    bool bib;
    int timeX;
    uint timeFont;
    int timeWidth;
    int elimWidth;
    int penaltyX;
    int penaltyDy;
    uint penaltyFont;
    int penaltyWidth;
    bool penaltyInSeconds;
    int failClearWidth;
    uint failClearOp;
    CyclicDisplayboard::Refresh refresh;
};
constexpr CmpPenaltyPage cmpPenalty38 {38, true, 50, 4, 90, 90, 150, 0, 4, 30, true, 180, 0,
                                      CyclicDisplayboard::Refresh::DrawGraphicPenaltyAndTime};
constexpr CmpPenaltyPage cmpPenalty40 {40, true, 54, 4, 90, 90, 147, 12, 2, 40, false, 180, 0,
                                      CyclicDisplayboard::Refresh::DrawGraphicTimePenaltyPoints};
constexpr CmpPenaltyPage cmpPenalty100 {100, false, 0, 6, 88, 88, 108, 0, 6, 72, false, 180, 128,
                                       CyclicDisplayboard::Refresh::DrawGraphicTimePenaltyTag};
constexpr CmpPenaltyPage cmpPenalty220 {220, false, -1, 4, 0, 0, 0, 0, 4, 90, true, 90, 128,
                                       CyclicDisplayboard::Refresh::DrawGraphicTimePenaltyTag};
} // namespace

QVariant AvailableDisplayboards::penaltyPage(DisplayboardCommand command, unsigned row, int id)
{
    if (command.displayType == 255)
        command.displayType = 1;
    const CmpPenaltyPage &page = id == 38 ? cmpPenalty38 : id == 40 ? cmpPenalty40 : id == 100 ? cmpPenalty100
                                                                                                  : cmpPenalty220;
    static const EntryShape shape38 {"Dorgan", "2", true, 75, {4}};
    static const EntryShape shape40 {"Dorgan", "2", true, 61, {4}};
    static const EntryShape shape220 {"Dorgan", "1", false, 31, {4}};
    QVariant answer;
    if (answerCommon(command, id == 38 || id == 100 ? shape38 : id == 40 ? shape40 : shape220, answer)) {
        if (id == 220 && command.track == 0 && command.operation == Op::BoardModel
            && (command.displayType == 13 || command.displayType == 15))
            return QStringLiteral("nDorLED");
        return answer;
    }
    const int type = command.displayType;
    const int y = int(row) * 24;
    const int yl = y + 12;
    const RunningRace *race = runningRace();
    const auto bibField = [&]() { drawGraphicText(type, 0, y, 128, 4, "%s", cmpShortBib(command, "%-3u").constData()); };
    const auto label = [&]() {
        if (id == 38) {
            drawGraphicText(type, 141, yl, 128, 2, "%s", translated("P", "Penalty").toUtf8().constData());
        } else if (id == 40) {
            const bool pointsShown = race && race->penaltyPointVisualizationMode == 1;
            drawGraphicText(type, 153, y, 128, 2, "%s",
                            (pointsShown ? translated("Pts", "Points") : translated("Pen", "Penalties")).toUtf8().constData());
        } else if (id == 100) {
            // Thousandths of a point leave room for the short label only.
            const bool thousandths = race && race->pointPrecision == 50;
            drawGraphicText(type, 88, yl, 128, 2, "%s", thousandths ? "P." : "Pen.");
        }
    };
    switch (command.operation) {
    case Op::Name:
        switch (id) {
        case 38: return translated("Num Time Penalty G");
        case 40: return translated("Num Time G Penalty");
        case 100: return translated("Time Penalty G");
        default: return translated("Penalty");
        }
    case Op::FirstSampleRow:
        switch (id) {
        case 38: return translated("Number Time Pen. (Graphic)");
        case 40: return translated("Number Time(Graphic) Pen.");
        case 100: return translated("Time Pen. (Graphic)");
        default: return translated("Penalty");
        }
    case Op::SecondSampleRow:
        if (id == 38 || id == 40)
            return QStringLiteral("678     %1      56.78").arg(sampleTime(7, false));
        if (id == 100) {
            switch (racePrecision()) {
            case 0: return QStringLiteral("    56.7890          56.78");
            case 1: return QStringLiteral("    56.789           56.78");
            case 2: return QStringLiteral("    56.78            56.78");
            case 3: return QStringLiteral("    56.7             56.78");
            case 5: return QStringLiteral("    56               56.78");
            default: return QString();
            }
        }
        return QVariant();
    case Op::VisualVariant:
        if (id == 220)
            return QStringLiteral("_bd_visual7C");
        break;
    case Op::PenaltyResult:
        if (id != 220)
            break;
        [[fallthrough]];
    case Op::BeforeStart:
    case Op::Result:
    case Op::SecondResultPage: {
        OptionalTicks time;
        Result result;
        qint64 penalty = 0;
        int precision = racePrecision();
        // These pages hold on to the shown result when the new one has no time.
        displayResult(command, &time, 255, row, 0, boost::none, &result, &penalty, &precision, nullptr);
        if (!time)
            break;
        if (id == 220) {
            drawGraphicTime(type, 0, y, 0, CmpPrecisionSec, 4, 90, OptionalTicks(penalty), 0, boost::none);
            break;
        }
        if (page.bib)
            bibField();
        if (command.bib && isOverTimeLimitOf(*command.bib, command.run)) {
            clearGraphicRect(type, page.timeX, y, page.elimWidth, 24, 128);
            drawGraphicText(type, page.timeX, y, 128, 3, "%s", translated(" Elim.").toUtf8().constData());
        } else {
            drawGraphicTime(type, page.timeX, y, 128, racePrecision(), page.timeFont, page.timeWidth, time, 0,
                            boost::none);
        }
        label();
        drawGraphicTime(type, page.penaltyX, y + page.penaltyDy, 0, page.penaltyInSeconds ? CmpPrecisionSec : precision,
                        page.penaltyFont, page.penaltyWidth, OptionalTicks(penalty), 0, boost::none);
        break;
    }
    case Op::StartRunningTime:
        if (startTrack0Running(command, row, page.refresh) == 0) {
            stopCyclicDisplay(0);
            clearGraphicRect(type, 0, y, page.failClearWidth, 24, page.failClearOp);
        }
        if (id == 38) {
            bibField();
            label();
        } else if (id == 40) {
            label();
            bibField();
        } else if (id == 100) {
            label();
        }
        break;
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    case Op::Clear:
    case Op::ClearCompetitor:
        stopCyclicDisplay(0);
        clearGraphicRect(type, 0, y, id == 220 ? 90 : 180, 24, 0);
        break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::graphicPenaltyNumTime(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Dorgan", "1", true, 97, {4}, TrackRule::TrackZero, false, 1};
    QVariant answer;
    if (answerEntry(command, shape, answer)) {
        if (command.track == 0 && command.operation == Op::BoardModel && command.displayType == 13)
            return QStringLiteral("nDorLED");
        return answer;
    }
    const int type = command.displayType;
    const int y = int(row) * 24;
    const int yl = y + 12;
    const auto pLabel = [&]() {
        drawGraphicText(type, 44, y, 128, 2, "%s", translated("P", "Penalty").toUtf8().constData());
    };
    const auto bibLabel = [&]() {
        drawGraphicText(type, 0, y, 128, 2, "%s",
                        cmpLabel(translated("N", "Number"), 3,
                                 cmpHasBib(command) ? boost::optional<unsigned>(*command.bib) : boost::none)
                            .constData());
    };
    switch (command.operation) {
    case Op::Name: return translated("Pen Num Time");
    case Op::FirstSampleRow: return translated("P 123 N 45678", "Penalty & Number");
    case Op::SecondSampleRow: return sampleTime(13, false);
    case Op::BeforeStart:
    case Op::Result:
    case Op::AlternativeResult: {
        OptionalTicks time;
        Result result;
        qint64 penalty = 0;
        int precision = racePrecision();
        displayResult(command, &time, type, row, 0, boost::none, &result, &penalty, &precision, nullptr);
        if (!time) {
            zeroTrack0Pause();
            clearGraphicRect(type, 8, y, 22, 12, 128);
            clearGraphicRect(type, 38, y, 42, 12, 128);
            clearGraphicRect(type, 0, yl, 90, 12, 0);
            break;
        }
        pLabel();
        drawGraphicTime(type, 54, y, 128, precision, 2, 40, OptionalTicks(penalty), 0, quint8(1));
        if (cmpHasBib(command))
            bibLabel();
        if (command.bib && isOverTimeLimitOf(*command.bib, command.run)) {
            clearGraphicRect(type, 0, yl, 90, 12, 128);
            drawGraphicText(type, 15, yl, 0, 2, "%s", translated("Deleted  ").toUtf8().constData());
        } else {
            drawGraphicTime(type, 10, yl, 0, racePrecision(), 2, 0, time, 0, boost::none);
        }
        break;
    }
    case Op::StartRunningTime:
        if (startTrack0Running(command, row, Refresh::DrawGraphicTimePenalty) == 0) {
            stopCyclicDisplay(0);
            clearGraphicRect(type, 0, y, 90, 24, 128);
        }
        pLabel();
        bibLabel();
        break;
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    case Op::Clear:
    case Op::ClearCompetitor:
        stopCyclicDisplay(0);
        clearGraphicRect(type, 0, y, 90, 24, 0);
        break;
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// Rider and horse names

QVariant AvailableDisplayboards::nameRowPage(DisplayboardCommand command, unsigned row, int id)
{
    if (command.displayType == 255)
        command.displayType = 1;
    const uint kind = programKind();
    EntryShape shape {"Dorgan", id == 79 ? "1" : "2", true, 90, {4}};
    if (id == 118) {
        const bool quad = kind == CmpDualTimer
            && cmpProperty(programObjectOf(int(CmpDualTimer)), "configuration").toInt() == 2;
        shape.programs = quad ? QVariantList() : QVariantList {0, 10, 1, 2, 4, 3, 6, 7, 11, 8};
    }
    QVariant answer;
    if (answerCommon(command, shape, answer))
        return answer;
    const int type = command.displayType;
    const int y = int(row) * 24;
    const int yl = y + 12;
    const boost::optional<quint32> rider = cmpBib(command);
    const boost::optional<quint32> horse = rider ? boost::optional<quint32>(*rider + CmpHorseOffset) : boost::none;
    const quint32 run = quint32(command.run);
    const auto nameOf = [&](const boost::optional<quint32> &bib, const DisplayboardNameField &field) {
        displayName(command.displayMode, bib, run, field);
    };
    switch (command.operation) {
    case Op::Name:
        if (id == 79 || id == 80)
            return translated("Rider/Horse Name");
        if (id == 99)
            return translated("Num Rider/Horse ");
        if (id == 118)
            return translated(kind == CmpShowJumping ? "Rider Name" : "Athlete Name");
        return translated("Horse Name");
    case Op::FirstSampleRow:
        if (id == 79 || id == 80)
            return translated("Rider Name");
        if (id == 99)
            return translated("Horse Name            Rank");
        if (id == 118)
            return translated(kind == CmpShowJumping ? "Rider Name" : "Athlete Name");
        return translated("Horse Name");
    case Op::SecondSampleRow:
        if (id == 79)
            return translated("Horse Name");
        if (id == 80)
            return translated("Horse Name Rank");
        if (id == 99)
            return translated("Number Rider Name");
        return QString();
    case Op::BeforeStart:
    case Op::Result:
    case Op::StartRunningTime:
    case Op::StopRunningTime: {
        if (id == 79) {
            nameOf(rider, cmpNameField(row * 3, 2, type, 0, 0, 64, 90, 60, 90, 128));
            nameOf(horse, cmpNameField(row * 3 + 1, 2, type, 0, 12, 64, 90, 60, 90, 0));
            break;
        }
        if (id == 118 || id == 119) {
            nameOf(id == 118 ? rider : horse, cmpNameField(row * 3, 3, type, 0, 0, 0, 180, 180, 180, 0));
            break;
        }
        boost::optional<unsigned> rankKind;
        unsigned rank = 0;
        if (command.operation == Op::Result && cmpHasBib(command))
            rank = getRankingPosition(*command.bib, unsigned(command.logicalChannel), unsigned(command.run),
                                      cmpGroup(command), cmpPreset(command), &rankKind, nullptr, nullptr, nullptr,
                                      nullptr);
        const bool ranked = rankKind == 0u && rank != 0;
        if (id == 80) {
            nameOf(rider, cmpNameField(row * 3, 2, type, 0, 0, 154, 180, 150, 180, 128));
            if (ranked) {
                nameOf(horse, cmpNameField(row * 3 + 1, 2, type, 0, 12, 0, 130, 130, 130, 128));
                // The rank's own lower line only, not the next board row.
                clearGraphicRect(type, 140, yl, 40, 12, 128);
                drawGraphicText(type, 140, yl, 0, 2, "%s", cmpLabel(translated("R", "Rank"), 3, rank).constData());
            } else {
                const int width = rankingActive() ? 130 : 180;
                nameOf(horse, cmpNameField(row * 3 + 1, 2, type, 0, 12, 0, width, width, width, 0));
            }
            break;
        }
        // 99: the number, the horse above the rider.
        drawGraphicText(type, 0, y, 128, 4, "%s", cmpShortBib(command, "%-3u").constData());
        if (ranked) {
            nameOf(horse, cmpNameField(row * 3, 2, type, 46, 0, 0, 84, 84, 84, 128));
            clearGraphicRect(type, 140, y, 40, 12, 128);
            drawGraphicText(type, 140, y, 128, 2, "%s", cmpLabel(translated("Rn", "Ranking"), 3, rank).constData());
        } else {
            const int width = rankingActive() ? 84 : 134;
            nameOf(horse, cmpNameField(row * 3, 2, type, 46, 0, 0, width, width, width, 128));
        }
        nameOf(rider, cmpNameField(row * 3 + 1, 2, type, 46, 12, 154, 134, 104, 134, 0));
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor:
        stopCyclicDisplay(0);
        clearGraphicRect(type, 0, y, id == 79 ? 90 : 180, 24, 0);
        dropRowNames(row, true, true, false);
        break;
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// The leader, the BIG row and the last arrivals

QVariant AvailableDisplayboards::graphicLeaderNameTime(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Dorgan", "1", false, 90, {0, 10, 1, 2, 5, 3, 6, 8},
                                   TrackRule::TrackZero, false, 1};
    QVariant answer;
    if (answerEntry(command, shape, answer))
        return answer;
    const int type = command.displayType;
    const int y = int(row) * 24;
    const auto clearBlock = [&]() {
        clearGraphicRect(type, 0, y, 90, 24, 0);
        dropRowNames(row, true, false, false);
    };
    switch (command.operation) {
    case Op::Name:
    case Op::FirstSampleRow: return translated("Name Best time");
    case Op::SecondSampleRow: return sampleTime(13, false);
    case Op::BeforeStart:
    case Op::Result:
    case Op::AlternativeResult:
    case Op::StartRunningTime: {
        if (command.logicalChannel == DisplayboardChannel::NoChannel && rankingModel)
            command.logicalChannel = rankingModel->property("rankLogicalChannel").toInt();
        if (!isShowLapRank)
            command.logicalChannel = DisplayboardChannel::Stop;
        RankingPtr leader;
        if (cmpHasBib(command))
            getRankingPosition(*command.bib, unsigned(command.logicalChannel), unsigned(command.run),
                               cmpGroup(command), cmpPreset(command), nullptr, nullptr, &leader, nullptr, nullptr);
        if (!leader) {
            clearBlock();
            break;
        }
        displayName(command.displayMode, boost::optional<quint32>(quint32(leader->getBibNumber())),
                    quint32(command.run), cmpNameField(row * 3, 2, type, 0, 0, 64, 90, 60, 90, 128));
        drawGraphicTime(type, 10, y + 12, 0, racePrecision(), 2, 0, OptionalTicks(leader->getNetTime()), 0,
                        boost::none);
        break;
    }
    case Op::Clear:
    case Op::ClearDual:
    case Op::ClearCompetitor:
    case Op::ClearLanePair: clearBlock(); break;
    default: break;
    }
    return QVariant();
}

bool AvailableDisplayboards::countsLaps()
{
    QObject *single = programObjectOf(0);
    return single && cmpProperty(single, "lastLapsMode").toInt() != 0;
}

int AvailableDisplayboards::lapsBehindLeader(const RankingPtr &own, const RankingPtr &leader)
{
    if (!countsLaps() || !own || !leader)
        return 0;
    return int(leader->getLap() - own->getLap());
}

QVariant AvailableDisplayboards::graphicRankNumTimeNameBig(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Dorgan", "5", true, 0, {0, 10, 1, 8}, TrackRule::TrackZero, false, 1};
    if (command.track == 0 && command.operation == Op::WidthQuery)
        return QVariant(); // the BIG row takes no part in the width accounting
    QVariant answer;
    if (answerEntry(command, shape, answer))
        return answer;
    const int type = command.displayType;
    const int y = int(row) * 24;
    const auto clearRow = [&]() {
        clearGraphicRect(type, 0, y, 450, 24, 0);
        dropRowNames(row, true, false, false);
    };
    switch (command.operation) {
    case Op::Name: return translated("Rank Num Time Name BIG");
    case Op::FirstSampleRow:
        return fillCatalogueName(catalogueFormat("%u 123 %s Name"), {}, {sampleTime(9, false)}, {1});
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::Result: {
        OptionalTicks time;
        Result result;
        displayResult(command, &time, type, row, 0, boost::none, &result, nullptr, nullptr, nullptr);
        if (!time || !command.bib) {
            zeroTrack0Pause();
            clearRow();
            break;
        }
        RankingPtr own, leader;
        boost::optional<unsigned> rankKind;
        const unsigned rank = getRankingPosition(*command.bib, unsigned(command.logicalChannel), unsigned(command.run),
                                                 cmpGroup(command), cmpPreset(command), &rankKind, &own, &leader,
                                                 nullptr, nullptr);
        displayLapsBehindNumber(type, *command.bib, quint32(command.run), row, rank, time,
                                lapsBehindLeader(own, leader), RankRowOptions());
        // The row writer leaves its pass open; the result is complete here.
        drawGraphicText(type, 0, 0, 0, 0, "%s", "");
        break;
    }
    case Op::Clear:
    case Op::ClearDual:
        stopCyclicDisplay(0);
        clearRow();
        break;
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    case Op::StartRunningTime:
        if (startTrack0Running(command, row, Refresh::DrawGraphicTimeX114) == 0) {
            stopCyclicDisplay(0);
            clearRow();
        } else {
            clearGraphicRect(type, 0, y, 56, 24, 128);
        }
        if (command.displayMode == CmpGroupMode)
            clearGraphicRect(type, 56, y, 58, 24, 128);
        else
            drawGraphicText(type, 56, y, 128, 4, "%s",
                            command.bib && *command.bib < 999
                                ? QString::asprintf("%3.1u", unsigned(*command.bib)).toUtf8().constData()
                                : "---");
        displayName(command.displayMode, cmpBib(command), quint32(command.run),
                    cmpNameField(row * 3, 3, type, 210, 0, 390, 240, 180, 240, 128));
        break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::graphicTimeLastArrived(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Dorgan", "2", true, 231, {0, 10, 1, 8}, TrackRule::TrackZero, false, 1};
    QVariant answer;
    if (answerEntry(command, shape, answer))
        return answer;
    const int type = command.displayType;
    const int y = int(row) * 24;
    const uint kind = programKind();
    switch (command.operation) {
    case Op::Name: return translated("Time + Last Arrived");
    case Op::FirstSampleRow: return translated("R N Time Name + Last Arrived");
    case Op::SecondSampleRow:
        return fillCatalogueName(catalogueFormat("%u 123 %s Name"), {}, {sampleTime(9, false)}, {1});
    case Op::BeforeStart:
    case Op::Result:
    case Op::StartRunningTime:
        break;
    case Op::Clear:
    case Op::ClearCompetitor:
    case Op::ClearNamesKept:
        stopCyclicDisplay(0);
        clearGraphicRect(type, 0, y, 180, 24, 0);
        dropRowNames(row, true, true, true);
        return QVariant();
    case Op::StopRunningTime: stopCyclicDisplay(0); return QVariant();
    default: return QVariant();
    }
    const int operation = command.operation;
    // One line of the row: a competitor's rank, number, time and name.
    const auto arrivalLine = [&](const DisplayboardCommand &arrival, unsigned line) {
        OptionalTicks time;
        Result result;
        displayResult(arrival, &time, type, row, 0, boost::none, &result, nullptr, nullptr, nullptr);
        unsigned rank = 0;
        int laps = 0;
        if (arrival.bib && *arrival.bib != 0) {
            RankingPtr own, leader;
            boost::optional<unsigned> rankKind;
            rank = getRankingPosition(*arrival.bib, unsigned(arrival.logicalChannel), unsigned(arrival.run),
                                      cmpGroup(arrival), cmpPreset(arrival), &rankKind, &own, &leader, nullptr,
                                      nullptr);
            laps = lapsBehindLeader(own, leader);
        }
        displayLapsBehind(type, arrival.bib.value_or(0), quint32(arrival.run), row, 2, line, rank, time, laps,
                          boost::none, racePrecision(), RankRowOptions());
    };
    if (operation == Op::StartRunningTime) {
        const QByteArray bib = command.bib && *command.bib < 9999
            ? (QStringLiteral("  ") + CmpNarrow + QString::asprintf("%4.1u", unsigned(*command.bib))).toUtf8()
            : (QStringLiteral("  ") + CmpNarrow + QStringLiteral("----")).toUtf8();
        drawGraphicText(type, 0, y, 128, 1, "%s", bib.constData());
        if (startTrack0Running(command, row, Refresh::DrawGraphicTimeLastArrived) == 0) {
            stopCyclicDisplay(0);
            clearGraphicRect(type, 0, y, 180, 8, 128);
            dropRowNames(row, true, false, false);
        }
        DisplayboardNameField field = cmpNameField(row * 3, 1, type, 95, 0, 165, 14, 10, 85, 128);
        field.clear = 0;
        displayName(command.displayMode, cmpBib(command), quint32(command.run), field);
    } else {
        arrivalLine(command, 0);
    }
    // The two arrivals before this competitor's own, from the events as they stand.
    const auto endPass = [&]() { drawGraphicText(type, 0, 0, 0, 0, "%s", ""); };
    const auto clearLines = [&](unsigned from) {
        clearGraphicRect(type, 0, y + 8 * int(from), 180, 8 * (3 - int(from)), 128);
        dropRowNames(row, false, from <= 1, true);
    };
    EventsListModelEx *events = eventsModel.data();
    if (!events) {
        clearLines(1);
        endPass();
        return QVariant();
    }
    const quint64 mask = kind == CmpShowJumping ? 0x320u
        : (kind == CmpParallelSlalom || kind == CmpDualTimer) ? 0x14081A0u
                                                              : 0x14083A0u;
    EventSearch search;
    events->initEventSearch(search, 1);
    search.LogicalChannel = DisplayboardChannel::Stop;
    search.Run = uint(command.run);
    search.nandBits = mask;
    bool fromOwn = operation == Op::BeforeStart;
    if (!fromOwn && cmpHasBib(command)) {
        search.BibNumber = *command.bib;
        const QSharedPointer<Entities::Event> own = events->findEvent(search, false);
        search.BibNumber = 0;
        if (own) {
            search.current = events->move(own, -1);
            fromOwn = true;
        }
    }
    if (!fromOwn) {
        if (operation == Op::Result) {
            clearLines(1);
            endPass();
            return QVariant();
        }
        events->initEventSearch(search, 1);
        search.LogicalChannel = DisplayboardChannel::Stop;
        search.Run = uint(command.run);
        search.nandBits = mask;
    }
    for (unsigned line = 1; line <= 2; ++line) {
        const QSharedPointer<Entities::Event> arrival = search.current ? events->findEvent(search, false)
                                                                       : QSharedPointer<Entities::Event>();
        if (!arrival) {
            clearLines(line);
            break;
        }
        DisplayboardCommand shown = command;
        shown.operation = Op::Result;
        shown.bib = quint32(arrival->getBibNumber());
        shown.run = qint32(arrival->getRun());
        shown.logicalChannel = qint32(arrival->getLogicalChannel());
        shown.group.reset();
        if (groupsModel) {
            const boost::optional<int> group = groupsModel->getGroup(*shown.bib, uint(shown.run));
            if (group)
                shown.group = quint32(*group);
        }
        arrivalLine(shown, line);
        search.current = events->move(arrival, -1);
    }
    endPass();
    return QVariant();
}

// ---------------------------------------------------------------------------
// Speeds

QVariant AvailableDisplayboards::speedPage(DisplayboardCommand command, unsigned row, int id)
{
    static const EntryShape shape133 {"Dorgan", "1", true, 80, {0, 10, 1, 8}, TrackRule::TrackZero, false, 1};
    static const EntryShape shape134 {"Dorgan", "1", true, 40, {0, 10, 1, 8}, TrackRule::TrackZero, false, 1};
    QVariant answer;
    if (answerEntry(command, id == 133 ? shape133 : shape134, answer))
        return answer;
    const int type = command.displayType;
    const int y = int(row) * 24;
    const RunningRace *race = runningRace();
    const QString unit = race ? race->getSpeedString() : QString();
    const auto bibAndNames = [&](int nationClear) {
        drawGraphicText(type, 0, y, 128, 1, "%s",
                        command.bib && *command.bib < 999
                            ? QString::asprintf("%3.1u", unsigned(*command.bib)).toUtf8().constData()
                            : "---");
        displayName(command.displayMode, cmpBib(command), quint32(command.run),
                    cmpNameField(row * 3, 1, type, 24, 0, 0, 66, 0, 66, 128));
        if (isNationVisible)
            displayName(command.displayMode, cmpBib(command), quint32(command.run),
                        cmpNameField(row * 3 + 1, 1, type, 0, 8, 0, 90, 90, nationClear, 128));
    };
    switch (command.operation) {
    case Op::Name: return translated(id == 133 ? "Num Name Speed" : "Speed");
    case Op::FirstSampleRow: return translated(id == 133 ? "Num Name" : "Average Speed");
    case Op::SecondSampleRow: return id == 133 ? translated("Average Speed") : QString();
    case Op::BeforeStart:
    case Op::Result:
    case Op::SecondResultPage:
    case Op::AlternativeResult: {
        OptionalTicks time;
        Result result;
        displayResult(command, &time, type, row, 0, boost::none, &result, nullptr, nullptr, nullptr);
        const boost::optional<double> speed = time ? result.AverageSpeedStSp : boost::none;
        if (id == 133) {
            bibAndNames(90);
            if (speed)
                drawGraphicText(type, 0, y + 16, 0, 1, "%s",
                                (QStringLiteral("Speed") + QString::asprintf("%6.3f", *speed) + unit).toUtf8().constData());
            else
                drawGraphicText(type, 0, y + 16, 0, 1, "%s", "               ");
            break;
        }
        if (!speed) {
            clearGraphicRect(type, 0, y + 12, 90, 12, 0);
            break;
        }
        clearGraphicRect(type, 0, y, 90, 24, 128);
        drawGraphicText(type, 0, y, 128, 6, "%s", QString::asprintf("%6.3f", *speed).toUtf8().constData());
        const QString upper = unit.toUpper();
        for (int i = 0; i < 3; ++i)
            drawGraphicText(type, 83, y + 8 * i, i == 2 ? 0 : 128, 1, "%s",
                            QString(i < upper.size() ? upper.at(i) : QLatin1Char(' ')).toUtf8().constData());
        break;
    }
    case Op::StopRefresh:
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    case Op::StartRunningTime:
        if (id == 133) {
            bibAndNames(85);
            drawGraphicText(type, 0, y + 16, 0, 1, "%s", "               ");
            break;
        }
        stopCyclicDisplay(0);
        clearGraphicRect(type, 0, y, 90, 24, 0);
        break;
    case Op::Clear:
    case Op::ClearDual:
    case Op::ClearCompetitor:
        stopCyclicDisplay(0);
        clearGraphicRect(type, 0, y, 90, 24, 0);
        if (id == 133)
            dropRowNames(row, true, true, false);
        break;
    default: break;
    }
    return QVariant();
}

} // namespace Vq::Kov3::UI
