// The pages of the two-track programs (dual timer, parallel slalom): the
// large time block of each track with the winner word or the margin, the
// number and time row of each track, both tracks' times and laps stacked on
// one row, the names and results of a pair, and the text-tab track names.

#include "availabledisplayboards.h"

#include "datetime.h"
#include "result.h"
#include "runningrace.h"

namespace Vq::Kov3::UI {

namespace Op = DisplayboardOperation;

namespace {

constexpr uint AvdParallelSlalom = 3;
constexpr uint AvdDualTimer = 6;
constexpr quint32 AvdRunning = 1;
constexpr quint32 AvdStopped = 2;
constexpr quint32 AvdNoCompetitor = 64999;
constexpr int AvdPistaR = 0x20000000;
constexpr int AvdPistaB = 0x40000000;
constexpr int AvdQuadSkating = 2;
constexpr int AvdRallyConfiguration = 3;
constexpr int AvdStartNotPresent = 2;
constexpr int AvdTotalMode = 1;
constexpr int AvdGroupMode = 4;
constexpr int AvdPrecisionCen = 2;
constexpr quint32 AvdStopChannel = 0xFFFF;
// The application's timers that the two-track workers run per track.
constexpr int AvdTrackTimer0 = 10;
constexpr int AvdTrackTimer1 = 11;
// The board fonts draw this character as the narrow blank inside a label.
constexpr QChar AvdNarrowBlank(0xFF);

QVariant avdProperty(const QObject *object, const char *name)
{
    return object ? object->property(name) : QVariant();
}

bool avdIs(const std::optional<quint32> &value, quint32 expected)
{
    return value && *value == expected;
}

// A status that is known and is not "running".
bool avdKnownNotRunning(const std::optional<quint32> &status)
{
    return status && *status != AvdRunning;
}

bool avdHasCompetitor(const std::optional<quint32> &bib)
{
    return bib && *bib != AvdNoCompetitor;
}

boost::optional<quint32> avdBoost(const std::optional<quint32> &value)
{
    return value ? boost::optional<quint32>(*value) : boost::none;
}

} // namespace

// ---------------------------------------------------------------------------
// What the two-track pages read of the race and of its two-track program

bool AvailableDisplayboards::isTwoTrackPair() const
{
    const uint kind = programKind();
    if (kind == AvdParallelSlalom)
        return true;
    return kind == AvdDualTimer
        && avdProperty(programObjectOf(int(AvdDualTimer)), "configuration").toInt() != AvdQuadSkating;
}

bool AvailableDisplayboards::isStartNotPresent() const
{
    // Without the slalom's object its start mode does not count as "not present".
    return programKind() == AvdParallelSlalom
        && avdProperty(programObjectOf(int(AvdParallelSlalom)), "startMode").toInt() == AvdStartNotPresent;
}

void AvailableDisplayboards::addCarriedTimesWithoutStart(const DisplayboardCommand &command, OptionalTicks &t0,
                                                         OptionalTicks &t1) const
{
    QObject *dual = dualProgram();
    const RunningRace *race = runningRace();
    if (!t0 || !t1 || !dual || !race || avdProperty(dual, "outTracks").toInt() != 0
        || race->displayMode != AvdTotalMode || command.run == 1 || !isStartNotPresent())
        return;
    *t0 += avdProperty(dual, "totalOffsetA").toLongLong();
    *t1 += avdProperty(dual, "totalOffsetB").toLongLong();
}

int AvailableDisplayboards::deletedTrack() const
{
    // The slalom names the empty track "isDeleted", the dual timer "isDeletedA".
    QObject *dual = dualProgram();
    return avdProperty(dual, programKind() == AvdParallelSlalom ? "isDeleted" : "isDeletedA").toInt();
}

QString AvailableDisplayboards::trackColour(int track) const
{
    QString name;
    if (QObject *dual = dualProgram())
        QMetaObject::invokeMethod(dual, "getTrackColorString", Qt::DirectConnection, Q_RETURN_ARG(QString, name),
                                  Q_ARG(int, track));
    return name;
}

// ---------------------------------------------------------------------------
// The large time block of one track: 180 x 24 pixels in font 4

QVariant AvailableDisplayboards::graphicTrackZeroTime(DisplayboardCommand command, unsigned row)
{
    return graphicTrackTimeBlock(std::move(command), row, 0);
}

QVariant AvailableDisplayboards::graphicTrackOneTime(DisplayboardCommand command, unsigned row)
{
    return graphicTrackTimeBlock(std::move(command), row, 1);
}

QVariant AvailableDisplayboards::graphicTrackTimeBlock(DisplayboardCommand command, unsigned row, int served)
{
    if (command.displayType == 255)
        command.displayType = 1;
    const bool second = served == 1;
    const bool pair = isTwoTrackPair();
    const int op = command.operation;
    // The describe answers come with track-0 commands; the served track acts
    // on everything, the other track only on the plain result pages.
    if (command.track == 0) {
        const uint kind = programKind();
        const bool dualKind = kind == AvdParallelSlalom || kind == AvdDualTimer;
        static const EntryShape first {"Dorgan", "2", true, 25, {0, 10, 1, 2, 5, 3, 6, 8}};
        static const EntryShape other {"Dorgan", "2", true, 25, {3, 6}};
        QVariant answer;
        if (answerCommon(command, second ? other : first, answer))
            return answer;
        switch (op) {
        case Op::Name:
            if (dualKind)
                return fillCatalogueName(catalogueFormat("Name TimeG %c Track"), {trackLetter(served)}, {}, {});
            return translated("Graphic Time");
        case Op::FirstSampleRow: return sampleTime(27, false);
        case Op::SecondSampleRow:
            if (dualKind || second)
                return fillCatalogueName(catalogueFormat("(Graphic %s Track)"), {}, {trackColour(served)}, {});
            return translated("(Graphic)");
        default: break;
        }
    }
    const bool plainResultPage = op == Op::SecondResultPage || op == Op::ThirdResultPage;
    if (command.track != served && !(command.track == 1 - served && plainResultPage))
        return QVariant();

    const int type = command.displayType;
    const int y = 24 * int(row);
    const int precision = racePrecision();
    const auto clearBlock = [&]() { clearGraphicRect(type, 0, y, 180, 24, 0); };
    const auto drawTime = [&](const OptionalTicks &time, char prefix) {
        drawGraphicTime(type, 0, y, 0, precision, 4, 0, time, prefix, boost::none);
    };
    const auto drawWinner = [&]() {
        drawGraphicText(type, 60, y, 0, 3, "%s", translated("WINNER").toUtf8().constData());
    };
    // The served track's competitor against the other one's.
    const std::optional<quint32> &ownBib = second ? command.value4 : command.value3;
    const std::optional<quint32> &otherBib = second ? command.value3 : command.value4;
    const auto ownResult = [&]() {
        OptionalTicks time;
        displayResult(command, &time, type, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
        if (time) {
            drawTime(time, 0);
        } else {
            zeroTrack0Pause();
            clearBlock();
        }
    };
    const auto bibResult = [&]() {
        const OptionalTicks time = trackTime(command, command.bib, row);
        if (time)
            drawTime(time, 0);
    };
    const auto pairResult = [&]() {
        OptionalTicks own = trackTime(command, ownBib, row);
        OptionalTicks other = trackTime(command, otherBib, row);
        if (second)
            clearGraphicRect(type, 0, y, 180, 24, 128);
        else
            clearBlock();
        qint64 difference = 0;
        if (avdIs(command.value1, AvdStopped) && avdIs(command.value2, AvdStopped) && own && other) {
            // Track 1's block counts the earlier runs; track 0's shows the run.
            if (second)
                addCarriedTimesWithoutStart(command, other, own);
            const int compared = DateTime::compareTime(*own, *other, &difference);
            if (compared < 0)
                drawWinner();
            else if (compared > 0)
                drawTime(std::abs(difference), '+');
            else if (isStartNotPresent())
                clearBlock();
            else
                drawTime(own, 0);
        } else if (applicationTimerActive(AvdTrackTimer0) && applicationTimerActive(AvdTrackTimer1) && own && other) {
            const int compared = DateTime::compareTime(*own, *other, &difference);
            if (compared > 0) {
                drawTime(std::abs(difference), '+');
            } else if (compared < 0) {
                drawTime(own, 0);
            } else {
                clearBlock();
                drawTime(own, 0);
            }
        } else {
            if (!second)
                clearBlock();
            if (command.track == served && own) {
                if (*own == 0)
                    drawWinner();
                else
                    drawTime(own, 0);
            } else if (second) {
                drawGraphicText(type, 0, 0, 0, 0, "");
            }
        }
    };

    switch (op) {
    case Op::Result:
    case Op::ResultFollowUp:
        if (!second && op == Op::ResultFollowUp)
            break;
        if (pair)
            pairResult();
        else
            ownResult();
        break;
    case Op::ThirdResultPage:
        if (second) {
            if (!pair)
                break;
            command.displayMode = 0;
            command.bib = command.value4;
            bibResult();
        } else if (pair) {
            pairResult();
        } else {
            ownResult();
        }
        break;
    case Op::SecondResultPage:
        if (!pair)
            break;
        if (second) {
            command.bib = command.value4;
            bibResult();
        } else {
            const OptionalTicks own = trackTime(command, command.value3, row);
            if (own)
                drawTime(own, 0);
        }
        break;
    case Op::BeforeStart:
        if (pair || second)
            bibResult();
        else
            ownResult();
        break;
    case Op::StartRunningTime: {
        const int track = pair && second ? 1 : 0;
        Refresh member = Refresh::DrawGraphicTimeBig;
        if (pair)
            member = second ? Refresh::ShowDualTimeBlue : Refresh::ShowDualTimeRed;
        if (startCyclicDisplay(command, type, row, boundMember(member), track, TrackCyclicIdBase + track, true) == 0) {
            stopCyclicDisplay(track);
            clearBlock();
        }
        break;
    }
    case Op::StopRefresh:
    case Op::StopRunningTime: stopCyclicDisplay(served); break;
    case Op::Clear:
    case Op::ClearDual:
    case Op::ClearCompetitor: {
        // A competitor still under way on the other track keeps the block's refresh.
        const std::optional<quint32> &otherStatus = second ? command.value1 : command.value2;
        if (!(isDualProgram() && avdIs(otherStatus, AvdRunning)))
            stopCyclicDisplay(served);
        clearBlock();
        break;
    }
    case Op::ClearLanePair: clearBlock(); break;
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// The number and time row of one track: the bib above, the time below

QVariant AvailableDisplayboards::graphicNumTimeTrackZero(DisplayboardCommand command, unsigned row)
{
    return graphicNumTimeOfTrack(std::move(command), row, 0);
}

QVariant AvailableDisplayboards::graphicNumTimeTrackOne(DisplayboardCommand command, unsigned row)
{
    return graphicNumTimeOfTrack(std::move(command), row, 1);
}

QVariant AvailableDisplayboards::graphicNumTimeOfTrack(DisplayboardCommand command, unsigned row, int served)
{
    if (command.displayType == 255)
        command.displayType = 1;
    if (command.track == 0) {
        static const EntryShape shape {"Dorgan", "1", true, 90, {3, 6}};
        QVariant answer;
        if (answerCommon(command, shape, answer))
            return answer;
        switch (command.operation) {
        case Op::Name:
            return fillCatalogueName(catalogueFormat("Num TimeG %c Track"), {trackLetter(served)}, {}, {});
        case Op::FirstSampleRow: return fillCatalogueName(catalogueFormat("Num %c"), {trackLetter(served)}, {}, {});
        case Op::SecondSampleRow: return sampleTime(13, false);
        default: break;
        }
    }
    if (command.track != served)
        return QVariant();
    const int type = command.displayType;
    const int y = 24 * int(row);
    const int yt = y + 12;
    const auto bibLabel = [&]() {
        const bool hasBib = command.bib && *command.bib != 0;
        const QString number = hasBib ? QString::number(*command.bib).rightJustified(5, QLatin1Char(' '))
                                      : QStringLiteral("     ");
        const QString text = translated("N", "Number") + AvdNarrowBlank + number + AvdNarrowBlank;
        drawGraphicText(type, 0, y, 128, 2, "%s", text.toUtf8().constData());
    };
    switch (command.operation) {
    case Op::BeforeStart:
    case Op::Result:
    case Op::SecondResultPage:
    case Op::AlternativeResult: {
        bibLabel();
        OptionalTicks time;
        displayResult(command, &time, type, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
        if (time) {
            drawGraphicTime(type, 10, yt, 0, racePrecision(), 2, 0, time, 0, boost::none);
        } else {
            // Nothing to hold: the track's next command need not wait.
            pauseTimer(served)->setCount(0);
            clearGraphicRect(type, 0, yt, 90, 12, 0);
        }
        break;
    }
    case Op::StartRunningTime: {
        const Refresh member = served == 1 ? Refresh::DrawGraphicRunningTimeRowB : Refresh::DrawGraphicRunningTimeRow;
        if (startCyclicDisplay(command, type, row, boundMember(member), served, TrackCyclicIdBase + served, true)
            == 0) {
            stopCyclicDisplay(served);
            clearGraphicRect(type, 0, y, 90, 24, 0);
            dropRowNames(row, true, false, false);
        }
        bibLabel();
        break;
    }
    case Op::StopRefresh:
    case Op::StopRunningTime: stopCyclicDisplay(served); break;
    case Op::Clear:
    case Op::ClearDual:
    case Op::ClearCompetitor:
        // Both rows keep running while track 0's competitor is under way.
        if (!(isDualProgram() && avdIs(command.value1, AvdRunning)))
            stopCyclicDisplay(served);
        clearGraphicRect(type, 0, y, 90, 24, 0);
        break;
    case Op::ClearLanePair: clearGraphicRect(type, 0, yt, 90, 12, 0); break;
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// Split and lap of one competitor

QVariant AvailableDisplayboards::graphicSplitAndLap(DisplayboardCommand command, unsigned row)
{
    if (command.displayType == 255)
        command.displayType = 1;
    static const EntryShape shape {"Dorgan", "1", true, 84, {0, 10, 1, 2, 8}};
    QVariant answer;
    if (answerCommon(command, shape, answer))
        return answer;
    const int type = command.displayType;
    const int y = 24 * int(row);
    const int yt = y + 12;
    const int precision = racePrecision();
    const auto labels = [&]() {
        drawGraphicText(type, 0, y, 128, 2, "Split");
        drawGraphicText(type, 0, yt, 128, 2, "Lap");
    };
    // The split above and the lap below; a missing lap clears from lapClearX.
    const auto splitAndLap = [&](const DisplayboardCommand &passage, int lapClearX, int lapClearWidth) {
        Result result;
        OptionalTicks split;
        displayResult(passage, &split, type, row, 0, boost::none, &result, nullptr, nullptr, nullptr);
        drawGraphicText(type, 0, y, 128, 2, "Split");
        if (split)
            drawGraphicTime(type, 42, y, 128, precision, 2, 48, split, 0, boost::none);
        else
            clearGraphicRect(type, 42, y, 48, 12, 128);
        drawGraphicText(type, 0, yt, 128, 2, "Lap");
        if (result.LapTime)
            drawGraphicTime(type, 42, yt, 128, precision, 2, 48, result.LapTime, 0, boost::none);
        else
            clearGraphicRect(type, lapClearX, yt, lapClearWidth, 12, 128);
    };
    switch (command.operation) {
    case Op::Name:
    case Op::SecondSampleRow: return translated("Split and Lap");
    case Op::FirstSampleRow: return fillCatalogueName(QStringLiteral("T %s"), {}, {sampleTime(11, false)}, {});
    case Op::BeforeStart:
    case Op::Result:
        splitAndLap(command, 42, 48);
        drawGraphicText(type, 0, 0, 0, 0, "");
        break;
    case Op::StartRunningTime: {
        if (startCyclicDisplay(command, type, row, boundMember(Refresh::DrawGraphicTimeBeside), 0, TrackCyclicIdBase,
                               true)
            == 0) {
            stopCyclicDisplay(0);
            clearGraphicRect(type, 0, y, 90, 24, 0);
        }
        if (command.displayMode == AvdGroupMode) {
            clearGraphicRect(type, 0, yt, 90, 12, 128);
            break;
        }
        DisplayboardCommand passage = command;
        if (resolveCommandChannel(passage)) {
            splitAndLap(passage, 10, 80);
        } else {
            labels();
            clearGraphicRect(type, 42, yt, 48, 12, 128);
        }
        break;
    }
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
// Both tracks stacked on one row: the times (225) or the laps (226)

QVariant AvailableDisplayboards::graphicBothTrackTimes(DisplayboardCommand command, unsigned row)
{
    return graphicStackedTracks(std::move(command), row, false);
}

QVariant AvailableDisplayboards::graphicBothTrackLaps(DisplayboardCommand command, unsigned row)
{
    return graphicStackedTracks(std::move(command), row, true);
}

QVariant AvailableDisplayboards::graphicStackedTracks(DisplayboardCommand command, unsigned row, bool laps)
{
    if (command.displayType == 255)
        command.displayType = 1;
    QVariant answer;
    if (answerCommon(command, {"Dorgan", "1", true, 75, dualProgramKinds()}, answer, true))
        return answer;
    const char letter0 = trackLetter(0);
    const char letter1 = trackLetter(1);
    const auto name = [&]() {
        return laps ? fillCatalogueName(catalogueFormat("LAP %c & %c"), {letter0, letter1}, {}, {})
                    : fillCatalogueName(QStringLiteral("%c & %c"), {letter0, letter1}, {}, {});
    };
    const int type = command.displayType;
    const int y = 24 * int(row);
    const int yt = y + 12;
    const int fieldX = laps ? 12 : 35;
    const int fieldWidth = laps ? 78 : 55;
    const int precision = racePrecision();
    const auto letters = [&]() {
        drawGraphicText(type, 0, y, 128, 2, "%c", letter0);
        drawGraphicText(type, 0, yt, 128, 2, "%c", letter1);
    };
    const auto trackResult = [&](const std::optional<quint32> &bib, OptionalTicks &time, Result &result) {
        // A track without its bib in the command shows no time.
        if (!bib)
            return;
        DisplayboardCommand copy = command;
        copy.bib = bib;
        displayResult(copy, &time, 255, row, 0, boost::none, &result, nullptr, nullptr, nullptr);
    };

    switch (command.operation) {
    case Op::Name:
    case Op::SecondSampleRow: return name();
    case Op::FirstSampleRow:
        return laps ? fillCatalogueName(catalogueFormat("T %s", "Time"), {}, {sampleTime(11, false)}, {})
                    : fillCatalogueName(QStringLiteral("T %s"), {}, {sampleTime(11, false)}, {});
    case Op::BeforeStart:
    case Op::Result: {
        letters();
        for (int track = 0; track < 2; ++track) {
            Result result;
            OptionalTicks time;
            trackResult(track == 0 ? command.value3 : command.value4, time, result);
            const int line = track == 0 ? y : yt;
            if (!laps) {
                if (time)
                    drawGraphicTime(type, 35, line, 128, precision, 2, 55, time, 0, boost::none);
                continue;
            }
            if (!result.LapTime)
                continue;
            unsigned lap = command.operation == Op::BeforeStart ? 0u : unsigned(result.LapNumber);
            if (result.LogicalChannel == AvdStopChannel) {
                const RunningRace *race = runningRace();
                lap = race ? race->lapToBeStop : 0u;
            }
            const QString label = fillCatalogueName(catalogueFormat("L%-2u", "Lap"), {}, {}, {lap});
            drawGraphicText(type, 12, line, 128, 2, "%s", label.toUtf8().constData());
            drawGraphicTime(type, 35, line, 128, precision, 2, 55, result.LapTime, 0, boost::none);
        }
        drawGraphicText(type, 0, 0, 0, 0, "");
        break;
    }
    case Op::StartRunningTime:
        if (laps)
            break;
        if (startCyclicDisplay(command, type, row, boundMember(Refresh::DrawGraphicTwoTracks), 0, TrackCyclicIdBase,
                               true)
            == 0)
            clearGraphicRect(type, 35, y, 55, 24, 0);
        letters();
        break;
    case Op::StopRefresh:
        if (!laps)
            stopBothTracks();
        break;
    case Op::StopRunningTime:
        if (laps)
            break;
        if (command.track == 0 && avdKnownNotRunning(command.value2))
            stopCyclicDisplay(0);
        else if (command.track == 1 && avdKnownNotRunning(command.value1))
            stopBothTracks();
        break;
    case Op::Clear:
    case Op::ClearCompetitor:
        if (command.track == 0) {
            if (avdKnownNotRunning(command.value2))
                stopCyclicDisplay(0);
            clearGraphicRect(type, fieldX, y, fieldWidth, 12, 0);
        } else if (command.track == 1) {
            if (avdKnownNotRunning(command.value1))
                stopBothTracks();
            // The times' lower line is cleared to the row's end.
            clearGraphicRect(type, fieldX, yt, laps ? fieldWidth : 80, 12, 0);
        }
        break;
    case Op::ClearDual:
        if (command.track == 0 || command.track == 1)
            stopCyclicDisplay(command.track);
        clearGraphicRect(type, 0, y, 90, 24, 0);
        break;
    case Op::ClearLanePair:
        if (command.track == 0)
            clearGraphicRect(type, fieldX, y, fieldWidth, 12, 0);
        else if (command.track == 1)
            clearGraphicRect(type, fieldX, yt, fieldWidth, 12, 0);
        break;
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// Names and results of a pair: 104 names and times, 105 names, 106 times

QVariant AvailableDisplayboards::graphicWinnerPage(DisplayboardCommand command, unsigned row, int layout)
{
    if (command.displayType == 255)
        command.displayType = 1;
    const bool small = layout == 104;
    const bool namesOnly = layout == 105;
    const bool large = layout == 106;
    QObject *dual = dualProgram();
    // In the rally both names are drawn anew on every command.
    if (!large && programKind() == AvdDualTimer
        && avdProperty(programObjectOf(int(AvdDualTimer)), "configuration").toInt() == AvdRallyConfiguration)
        dropRowNames(row, true, true, false);
    // A stop result in a run without gaps shows the plain times.
    if (small && dual && command.logicalChannel == int(AvdStopChannel)
        && (command.operation == Op::Result || command.operation == Op::ThirdResultPage)) {
        bool gapShown = true;
        QMetaObject::invokeMethod(dual, "isShowGap", Qt::DirectConnection, Q_RETURN_ARG(bool, gapShown),
                                  Q_ARG(int, command.run));
        if (!gapShown)
            command.operation = Op::SecondResultPage;
    }

    static const EntryShape shapes[3] = {{"Dorgan", "2", true, 180, {}}, {"Dorgan", "4", true, 70, {}},
                                         {"Dorgan", "4", true, 110, {}}};
    EntryShape shape = shapes[layout - 104];
    shape.programs = dualProgramKinds();
    QVariant answer;
    if (answerCommon(command, shape, answer, true))
        return answer;
    const char letter0 = trackLetter(0);
    const char letter1 = trackLetter(1);
    const QString twoSamples = sampleTime(14, false) + sampleTime(14, false);
    switch (command.operation) {
    case Op::Name:
        if (small)
            return fillCatalogueName(catalogueFormat("Name Time G %c&%c"), {letter0, letter1}, {}, {});
        if (namesOnly)
            return fillCatalogueName(catalogueFormat("Name %s & %s"), {}, {trackColour(0), trackColour(1)}, {});
        if (!dual)
            return QString();
        return fillCatalogueName(catalogueFormat("Time G %c & %c"), {letter0, letter1}, {}, {});
    case Op::FirstSampleRow:
        if (large)
            return twoSamples;
        return fillCatalogueName(catalogueFormat("Name %c & Name %c"), {letter0, letter1}, {}, {});
    case Op::SecondSampleRow: return small ? twoSamples : translated("(Graphic)");
    default: break;
    }

    const int type = command.displayType;
    const int y = 24 * int(row);
    const int yt = y + 12;
    const int precision = racePrecision();
    const bool second = command.track == 1;
    // The halves of the tracks: the program's left side, or track 0 at x 0 on the large times.
    const bool track0Left = large
        || getTrackFlag(avdBoost(command.value1), avdBoost(command.value2)) == AvdPistaR;
    const int halfWidth = small ? 90 : 180;
    const int x0 = track0Left ? 0 : halfWidth;
    const int x1 = track0Left ? halfWidth : 0;
    const int ownX = second ? x1 : x0;
    // Where the times go: the lower line in font 2 (104), the whole row in font 4 (106).
    const int timeY = small ? yt : y;
    const int timeDx = small ? 8 : 0;
    const uint timeFont = small ? 2 : 4;
    const int bandWidth = small ? 180 : 360;
    const int bandHeight = small ? 12 : 24;
    const auto endUpdate = [&]() { drawGraphicText(type, 0, 0, 0, 0, ""); };
    const auto drawTime = [&](int halfX, const OptionalTicks &time, uint op, char prefix) {
        drawGraphicTime(type, halfX + timeDx, timeY, op, precision, timeFont, 0, time, prefix, boost::none);
    };
    const auto drawWinner = [&](int halfX, uint op) {
        if (small)
            drawGraphicText(type, halfX + 8, yt, op, 2, "%s", translated(" Winner  ").toUtf8().constData());
        else
            drawGraphicText(type, halfX + 60, y, op, 3, "%s", translated("WINNER").toUtf8().constData());
    };
    const auto clearBand = [&](uint op) { clearGraphicRect(type, 0, timeY, bandWidth, bandHeight, op); };
    const auto names = [&]() {
        const int deleted = deletedTrack();
        for (int track = 0; track < 2; ++track) {
            if (deleted == (track == 0 ? AvdPistaR : AvdPistaB))
                continue;
            const std::optional<quint32> &bib = track == 0 ? command.value3 : command.value4;
            const int halfX = track == 0 ? x0 : x1;
            DisplayboardNameField field;
            field.subRow = row * 3 + unsigned(track);
            field.displayType = type;
            field.x = halfX;
            field.clear = 1;
            field.op = 128;
            field.font = small ? 2 : 3;
            field.nationX = halfX + (small ? 64 : 105);
            field.width = small ? 90 : 150;
            field.narrowWidth = small ? 60 : 100;
            field.clearWidth = small ? 90 : 180;
            displayName(command.displayMode, avdBoost(bib), quint32(command.run), field);
        }
    };
    const auto clearOwnHalf = [&](uint op) {
        clearGraphicRect(type, ownX, y, halfWidth, 24, op);
        if (!large)
            dropRowNames(row, !second, second, false);
    };
    const auto stopBothUnlessOtherRuns = [&]() {
        if (otherTrackNotRunning(command))
            stopBothTracks();
    };
    const auto bothResults = [&](OptionalTicks &t0, OptionalTicks &t1) {
        t0 = trackTime(command, command.value3, row);
        t1 = trackTime(command, command.value4, row);
    };
    const auto plainTimes = [&]() {
        OptionalTicks t0, t1;
        bothResults(t0, t1);
        if (small)
            clearBand(128);
        const uint op = small ? 0 : 128;
        if (t0)
            drawTime(x0, t0, op, 0);
        if (t1)
            drawTime(x1, t1, op, 0);
        if (large || (!t0 && !t1))
            endUpdate();
    };
    // Before the start: both tracks reset, and track 0 alone only without a competitor on track 1.
    const bool pairReset = avdIs(command.value1, 0) && avdIs(command.value2, 0)
        && (second || (command.track == 0 && avdIs(command.value4, AvdNoCompetitor)));

    switch (command.operation) {
    case Op::BeforeStart:
        if (namesOnly) {
            if (second && !avdIs(command.value3, AvdNoCompetitor))
                break;
            names();
            endUpdate();
            break;
        }
        if (!pairReset)
            break;
        if (small)
            names();
        plainTimes();
        break;
    case Op::ThirdResultPage:
        if (namesOnly) {
            names();
            endUpdate();
            break;
        }
        if (showsTotalOfEarlierRuns(command))
            plainTimes();
        break;
    case Op::SecondResultPage:
        if (!namesOnly)
            plainTimes();
        break;
    case Op::Result:
    case Op::ResultFollowUp: {
        if (namesOnly) {
            if (command.operation == Op::Result) {
                names();
                endUpdate();
            }
            break;
        }
        if (small)
            names();
        OptionalTicks t0, t1;
        bothResults(t0, t1);
        qint64 difference = 0;
        if (avdIs(command.value1, AvdStopped) && avdIs(command.value2, AvdStopped) && t0 && t1) {
            addCarriedTimesWithoutStart(command, t0, t1);
            clearBand(128);
            const int compared = DateTime::compareTime(*t0, *t1, &difference);
            if (compared != 0) {
                drawWinner(compared < 0 ? x0 : x1, 128);
                drawTime(compared < 0 ? x1 : x0, std::abs(difference), 0, '+');
            } else if (isStartNotPresent()) {
                clearBand(128);
                if (small)
                    drawGraphicText(type, x1 + 8, yt, 0, 2, "%s", translated("SAMETIME").toUtf8().constData());
                else
                    drawGraphicText(type, 180, y, 0, 3, "%s", translated("SAMETIME").toUtf8().constData());
            } else {
                drawTime(x0, t0, 128, 0);
                drawTime(x1, t1, 0, 0);
            }
        } else if (applicationTimerActive(AvdTrackTimer0) && applicationTimerActive(AvdTrackTimer1) && t0 && t1) {
            const int compared = DateTime::compareTime(*t0, *t1, &difference);
            if (compared < 0) {
                drawTime(x0, t0, 128, 0);
                drawTime(x1, std::abs(difference), 0, '+');
            } else if (compared > 0) {
                drawTime(x1, t1, 128, 0);
                drawTime(x0, std::abs(difference), 0, '+');
            } else {
                clearGraphicRect(type, 0, timeY, small ? 90 : 180, bandHeight, 128);
                drawTime(x0, t0, 128, 0);
                drawTime(x1, t1, 0, 0);
            }
        } else {
            clearBand(128);
            const OptionalTicks &own = second ? t1 : t0;
            const std::optional<quint32> &otherStatus = second ? command.value1 : command.value2;
            // The large times wait for the other track's status, and without a
            // start impulse for the other competitor to be no longer under way.
            const bool shown = (command.track == 0 || second) && own
                && (small || (otherStatus && !(isStartNotPresent() && *otherStatus == AvdRunning)));
            if (shown) {
                if (*own == 0)
                    drawWinner(ownX, 0);
                else
                    drawTime(ownX, own, 0, 0);
            } else if (large) {
                endUpdate();
            }
        }
        break;
    }
    case Op::ClearLanePair:
        if (!namesOnly)
            clearBand(0);
        break;
    case Op::Clear:
    case Op::ClearCompetitor:
        stopBothUnlessOtherRuns();
        clearOwnHalf(0);
        break;
    case Op::ClearDual:
        stopBothTracks();
        clearOwnHalf(0);
        break;
    case Op::StopRefresh: stopBothTracks(); break;
    case Op::StopRunningTime: stopBothUnlessOtherRuns(); break;
    case Op::StartRunningTime: {
        std::function<void(unsigned)> refresh = [](unsigned) {};
        if (small)
            refresh = boundMember(Refresh::ShowDualTimeLayout2);
        else if (large)
            refresh = boundMember(Refresh::ShowDualTimeLayout4);
        const int started = startCyclicDisplay(command, type, row, refresh, 0, TrackCyclicIdBase, true);
        const bool ownTimerActive = applicationTimerActive(second ? AvdTrackTimer1 : AvdTrackTimer0);
        // A result still held on the other track stays on its half.
        const auto clearForStart = [&]() {
            if (small)
                clearGraphicRect(type, ownTimerActive ? ownX : 0, yt, ownTimerActive ? 90 : 180, 12, 128);
            else
                clearGraphicRect(type, ownTimerActive ? ownX : 0, y, ownTimerActive ? 180 : 360, 24, 128);
        };
        if (started == 0) {
            stopBothTracks();
            clearOwnHalf(0);
        } else if (started == 1 || (!large && started == 2 && lastCommandOperation(command.track) == Op::Result)) {
            clearForStart();
        }
        if (!large)
            names();
        break;
    }
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// Text-tab track names and the number and time of track 1

QVariant AvailableDisplayboards::tabTrackNames(DisplayboardCommand command, unsigned row, int id)
{
    if (!isDualProgram())
        return command.operation == Op::ProgramKinds ? QVariant(QVariantList {}) : QVariant();
    const bool both = id == 237 || id == 238;
    const bool wide = id == 238;
    QVariant answer;
    if (answerCommon(command, {"Sanvel", wide ? "4" : "2", false, wide ? 46u : 28u, dualProgramKinds()}, answer, true))
        return answer;
    switch (command.operation) {
    case Op::Name:
    case Op::FirstSampleRow:
        if (both)
            return fillCatalogueName(catalogueFormat("Track Name %c|Track Name %c"), {trackLetter(0), trackLetter(1)},
                                     {}, {});
        return fillCatalogueName(catalogueFormat("Track Name %c"), {trackLetter(id == 239 ? 0 : 1)}, {}, {});
    case Op::SecondSampleRow: return QString();
    default: break;
    }
    const int width = both && !wide ? 9 : 18;
    switch (command.operation) {
    case Op::BeforeStart:
    case Op::Result:
    case Op::ResultFollowUp:
    case Op::StartRunningTime: {
        const bool track0Left = avdProperty(dualProgram(), "leftTrackSideDisplayboard").toInt() == AvdPistaR;
        for (int line = 0; line < (both ? 2 : 1); ++line) {
            const bool trackOne = both ? line == 1 : id == 240;
            const std::optional<quint32> &bib = trackOne ? command.value4 : command.value3;
            const int column = both && (trackOne == track0Left) ? width : 0;
            if (avdHasCompetitor(bib)) {
                DisplayboardNameField field;
                field.subRow = row * 3 + unsigned(line);
                field.font = 1;
                field.displayType = 0;
                field.x = column;
                field.width = width;
                field.narrowWidth = width - 4;
                field.clear = 1;
                field.clearWidth = width;
                field.op = 0;
                displayName(command.displayMode, avdBoost(bib), quint32(command.run), field);
            } else {
                sendText(int(row << 8) + column, "%s", QByteArray(width, ' ').constData());
                if (both)
                    dropRowNames(row, line == 0, line == 1, false);
            }
        }
        break;
    }
    case Op::Clear:
    case Op::ClearDual:
    case Op::ClearCompetitor:
    case Op::ClearLanePair:
        if (wide)
            clearWideTabRow(row);
        else
            clearDoubleTabRow(row);
        dropRowNames(row, true, both, false);
        break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabNumTimeTrackOne(DisplayboardCommand command, unsigned row)
{
    if (command.track == 0) {
        static const EntryShape shape {"Sanvel", "1", true, 14, {3, 6}};
        QVariant answer;
        if (answerCommon(command, shape, answer))
            return answer;
        switch (command.operation) {
        case Op::Name: return fillCatalogueName(catalogueFormat("Num Time %c Track"), {trackLetter(1)}, {}, {});
        case Op::FirstSampleRow: return fillCatalogueName(QStringLiteral("123 %s"), {}, {sampleTime(5, false)}, {});
        case Op::SecondSampleRow: return QString();
        default: return QVariant();
        }
    }
    if (command.track != 1)
        return QVariant();
    const int precision = racePrecision();
    const bool hundredths = precision == AvdPrecisionCen;
    const int column = hundredths ? 3 : 4;
    const int format = hundredths ? 0x600 : 0x500;
    const unsigned number = command.bib && *command.bib != 0 ? unsigned(*command.bib) : 1000u;
    const int target = int(row << 8);
    const auto writeNumber = [&]() {
        if (number < 1000)
            sendText(target, "%3u", number);
        else
            sendText(target, "---");
    };
    switch (command.operation) {
    case Op::BeforeStart:
    case Op::Result: {
        OptionalTicks time;
        displayResult(command, &time, 255, row, column, unsigned(format), nullptr, nullptr, nullptr, nullptr);
        // Only this track's hold ends: a result held on track 0 stays its time.
        if (time) {
            writeNumber();
        } else {
            pauseTimer(1)->setCount(0);
            clearTabRow(row);
        }
        if (isOverTimeLimitOf(number, command.run)) {
            sendText(target + 3, "%s", translated(" Elim.").toLatin1().constData());
        } else if (time) {
            displayTime(target + column, time, format, precision, 0, quint8(raceOnlySeconds() ? 1 : 0), boost::none,
                        false);
        } else {
            pauseTimer(1)->setCount(0);
            sendText(target + 3, "         ");
        }
        break;
    }
    case Op::StartRunningTime:
        if (startCyclicDisplay(command, 0, row, boundMember(Refresh::ShowTabNumTimeB), 1, TrackCyclicIdBase + 1, true)
            == 0) {
            stopCyclicDisplay(1);
            clearTabRow(row);
        }
        if (command.displayMode == AvdGroupMode)
            sendText(target, "   ");
        else
            writeNumber();
        break;
    case Op::Clear:
    case Op::ClearDual:
    case Op::ClearCompetitor:
    case Op::ClearNamesKept:
        if (avdKnownNotRunning(command.value2))
            stopCyclicDisplay(1);
        clearTabRow(row);
        break;
    case Op::StopRunningTime:
        if (avdKnownNotRunning(command.value1))
            stopCyclicDisplay(1);
        break;
    case Op::StopRefresh: stopCyclicDisplay(1); break;
    default: break;
    }
    return QVariant();
}

} // namespace Vq::Kov3::UI
