#include "availabledisplayboards.h"
#include "datetime.h"
#include "runningrace.h"

#include <QCoreApplication>

namespace Vq::Kov3::UI {

namespace Op = DisplayboardOperation;

namespace {

constexpr uint AvtParallelSlalom = 3;
constexpr uint AvtSwimming = 5;
constexpr uint AvtDualTimer = 6;
constexpr quint32 AvtRunning = 1;
constexpr quint32 AvtStopped = 2;
constexpr quint32 AvtNoCompetitor = 64999;
constexpr int AvtPistaR = 0x20000000;
constexpr int AvtQuadSkating = 2;
constexpr int AvtTotalMode = 1;
constexpr int AvtFirstResultHoldTimer = 10;
// Lane status bits of the swimming heat: present, armed, arrived.
constexpr int AvtLanePresent = 1;
constexpr int AvtLaneArmed = 2;
constexpr int AvtLaneArrived = 16;

constexpr int AvtPistaB = 0x40000000;
constexpr int AvtRallyConfiguration = 3;
constexpr quint32 AvtHighestShownBib = 999;
constexpr unsigned AvtHighestLap = 61440;
// The board fonts draw this character as the narrow blank between a letter and its number.
constexpr QChar AvtNarrowBlank(0xFF);

// A translated board text for the drawing formatter, which reads UTF-8.
QByteArray avtText(const char *source, const char *disambiguation = nullptr)
{
    return AvailableDisplayboards::translated(source, disambiguation).toUtf8();
}

// A letter and its number, three places wide, or three blanks without one.
QByteArray avtNumbered(const QString &letter, const boost::optional<unsigned> &number)
{
    QString text = letter + AvtNarrowBlank;
    text += number ? QString::number(*number).rightJustified(3, QLatin1Char(' ')) : QStringLiteral("   ");
    return text.toUtf8();
}

bool avtShownBib(const std::optional<quint32> &bib)
{
    return bib && *bib != AvtNoCompetitor && *bib <= AvtHighestShownBib;
}

bool avtStatusIs(const std::optional<quint32> &status, quint32 value)
{
    return status && *status == value;
}

bool avtRunningValue(const std::optional<quint32> &status)
{
    return avtStatusIs(status, AvtRunning);
}

bool avtHasCompetitor(const std::optional<quint32> &bib)
{
    return bib && *bib != AvtNoCompetitor;
}

QVariant avtProperty(const QObject *object, const char *name)
{
    return object ? object->property(name) : QVariant();
}

int avtInvokeInt(QObject *object, const char *name, int a, int b = -1, int c = -1)
{
    int answer = 0;
    if (!object)
        return 0;
    if (c >= 0)
        QMetaObject::invokeMethod(object, name, Qt::DirectConnection, Q_RETURN_ARG(int, answer), Q_ARG(int, a),
                                  Q_ARG(int, b), Q_ARG(int, c));
    else if (b >= 0)
        QMetaObject::invokeMethod(object, name, Qt::DirectConnection, Q_RETURN_ARG(int, answer), Q_ARG(int, a),
                                  Q_ARG(int, b));
    else
        QMetaObject::invokeMethod(object, name, Qt::DirectConnection, Q_RETURN_ARG(int, answer), Q_ARG(int, a));
    return answer;
}

} // namespace

int AvailableDisplayboards::lastCommandOperation(int track) const
{
    Q_UNUSED(track)
    return -1;
}

int AvailableDisplayboards::lastCommandDisplayMode(int track) const
{
    Q_UNUSED(track)
    return -1;
}

QVariantList AvailableDisplayboards::dualProgramKinds() const
{
    if (programKind() == AvtDualTimer
        && avtProperty(programObjectOf(int(AvtDualTimer)), "configuration").toInt() == AvtQuadSkating)
        return {};
    return {3, 6};
}

bool AvailableDisplayboards::otherTrackNotRunning(const DisplayboardCommand &command) const
{
    if (command.track == 0)
        return command.value2 && *command.value2 != AvtRunning;
    if (command.track == 1)
        return command.value1 && *command.value1 != AvtRunning;
    return false;
}

void AvailableDisplayboards::stopBothTracks()
{
    stopCyclicDisplay(1);
    stopCyclicDisplay(0);
}

FunctionDisplayboard::OptionalTicks AvailableDisplayboards::trackTime(const DisplayboardCommand &command,
                                                                     const std::optional<quint32> &bib, unsigned row)
{
    DisplayboardCommand copy = command;
    copy.bib = bib;
    OptionalTicks time;
    displayResult(copy, &time, 255, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
    return time;
}

bool AvailableDisplayboards::showsTotalOfEarlierRuns(DisplayboardCommand &command) const
{
    if (command.displayMode == 0 || command.displayMode == 7)
        return false;
    bool found = command.run == 0;
    const RunningRace *race = runningRace();
    for (int k = 1; !found && race && k < command.run; ++k)
        found = race->getRunsForTotal(k);
    if (found)
        command.displayMode = 0;
    return found;
}

bool AvailableDisplayboards::slalomFinished() const
{
    QObject *slalom = programObjectOf(int(AvtParallelSlalom));
    return slalom && avtProperty(slalom, "state").toInt() == 2;
}

void AvailableDisplayboards::addCarriedTotals(const DisplayboardCommand &command, OptionalTicks &t0,
                                              OptionalTicks &t1) const
{
    QObject *dual = dualProgram();
    const RunningRace *race = runningRace();
    if (t0 && t1 && avtProperty(dual, "outTracks").toInt() == 0 && race && race->displayMode == AvtTotalMode
        && command.run != 1 && slalomFinished()) {
        *t0 += avtProperty(dual, "totalOffsetA").toLongLong();
        *t1 += avtProperty(dual, "totalOffsetB").toLongLong();
    }
}

// ---------------------------------------------------------------------------

QVariant AvailableDisplayboards::tabTimeSecondTrack(DisplayboardCommand command, unsigned row)
{
    if (command.track == 0) {
        static const EntryShape shape {"Sanvel", "1", true, 14, {3, 6}};
        QVariant answer;
        if (answerCommon(command, shape, answer))
            return answer;
        switch (command.operation) {
        case Op::Name: return fillCatalogueName(catalogueFormat("Time %c Track"), {trackLetter(1)}, {}, {});
        case Op::FirstSampleRow: return sampleTime(9);
        case Op::SecondSampleRow: return QString();
        default: return QVariant();
        }
    }
    if (command.track != 1)
        return QVariant();
    // The track-1 twin of the running time: it keeps running while track 0 runs.
    const bool stopsTrack1 = command.value1 && *command.value1 != AvtRunning;
    switch (command.operation) {
    case Op::BeforeStart:
    case Op::Result:
        displayResult(command, nullptr, 0, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
        break;
    case Op::Clear:
    case Op::ClearDual:
    case Op::ClearCompetitor:
    case Op::ClearNamesKept:
        if (stopsTrack1)
            stopCyclicDisplay(1);
        clearTabRow(row);
        break;
    case Op::StartRunningTime:
        if (startCyclicDisplay(command, 0, row, boundMember(Refresh::ShowTabRunningTimeB), 1, TrackCyclicIdBase + 1,
                               true)
            == 0) {
            stopCyclicDisplay(1);
            clearTabRow(row);
        }
        break;
    case Op::StopRunningTime:
        if (stopsTrack1)
            stopCyclicDisplay(1);
        break;
    case Op::StopRefresh: stopCyclicDisplay(1); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabTrackNumbers(DisplayboardCommand command, unsigned row)
{
    if (!isDualProgram())
        return command.operation == Op::ProgramKinds ? QVariant(QVariantList {}) : QVariant();
    // Both tracks' commands act: the row shows both bibs.
    QObject *dual = dualProgram();
    const bool redLeft = avtProperty(dual, "leftTrackSideDisplayboard").toInt() == AvtPistaR;
    const int target = int(row << 8);
    QVariant answer;
    if (answerCommon(command, {"Sanvel", "2", true, 28, dualProgramKinds()}, answer, true))
        return answer;
    switch (command.operation) {
    case Op::Name:
        return fillCatalogueName(catalogueFormat("Track N. %c|Track N. %c"), {trackLetter(0), trackLetter(1)}, {}, {});
    case Op::FirstSampleRow: return translated("Number");
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::Result:
    case Op::ResultFollowUp:
    case Op::StartRunningTime:
        for (int track = 0; track < 2; ++track) {
            const std::optional<quint32> &bib = track == 0 ? command.value3 : command.value4;
            const int column = (track == 0) == redLeft ? 0 : 9;
            if (avtHasCompetitor(bib)) {
                QString name;
                if (dual)
                    QMetaObject::invokeMethod(dual, "getTrackColorString", Qt::DirectConnection,
                                              Q_RETURN_ARG(QString, name), Q_ARG(int, track));
                sendText(target + column, "%s%3u", name.toLatin1().constData(), unsigned(*bib));
            } else {
                sendText(target + column, "         ");
            }
        }
        break;
    case Op::Clear:
    case Op::ClearDual:
    case Op::ClearCompetitor:
    case Op::ClearLanePair: clearDoubleTabRow(row); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabGapRunningGap(DisplayboardCommand command, unsigned row)
{
    QVariant answer;
    if (answerCommon(command, {"Sanvel", "1", true, 14, dualProgramKinds()}, answer, true))
        return answer;
    switch (command.operation) {
    case Op::Name: return translated("Gap + Running + Gap");
    case Op::FirstSampleRow: return sampleTime(9);
    case Op::SecondSampleRow: return QString();
    case Op::Clear:
    case Op::ClearCompetitor:
    case Op::StopRunningTime:
        if (command.track == 0 && command.value2 && *command.value2 != AvtRunning) {
            stopCyclicDisplay(0);
        } else if (command.track == 1 && command.value1 && *command.value1 != AvtRunning) {
            stopCyclicDisplay(0);
            stopCyclicDisplay(1);
        }
        if (command.operation != Op::StopRunningTime)
            clearTabRow(row);
        break;
    case Op::BeforeStart:
    case Op::ClearLanePair: clearTabRow(row); break;
    case Op::ClearDual:
        stopCyclicDisplay(0);
        clearTabRow(row);
        break;
    case Op::Result:
    case Op::SecondResultPage:
    case Op::ThirdResultPage:
    case Op::ResultFollowUp: displayGapRunningGap(command, row); break;
    case Op::StartRunningTime: {
        QObject *dual = dualProgram();
        bool gapShown = true;
        if (dual)
            QMetaObject::invokeMethod(dual, "isShowGap", Qt::DirectConnection, Q_RETURN_ARG(bool, gapShown),
                                      Q_ARG(int, command.run));
        const RunningRace *race = runningRace();
        const bool tried = gapShown && race && race->getCurrentRun() != 0;
        if (!tried
            || startCyclicDisplay(command, 255, row, boundMember(Refresh::ShowTabGapRunningGap), 0, TrackCyclicIdBase,
                                  true)
                == 0)
            clearTabRow(row);
        break;
    }
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabTwoTracksTime(DisplayboardCommand command, unsigned row)
{
    if (isDualProgram())
        return tabTwoTracksDual(std::move(command), row);
    if (programKind() == AvtSwimming)
        return tabTwoLanesSwimming(std::move(command), row);
    return command.operation == Op::ProgramKinds ? QVariant(QVariantList {}) : QVariant();
}

QVariant AvailableDisplayboards::tabTwoTracksDual(DisplayboardCommand command, unsigned row)
{
    const bool redLeft = command.value1 && command.value2
        && getTrackFlag(boost::optional<quint32>(*command.value1), boost::optional<quint32>(*command.value2))
            == AvtPistaR;
    const int target = int(row << 8);
    const int column0 = redLeft ? 0 : 9;
    const int column1 = redLeft ? 9 : 0;
    const int ownColumn = command.track == 1 ? column1 : column0;
    const auto blankOwnHalf = [&]() { sendText(target + ownColumn, "         "); };
    QObject *dual = dualProgram();
    const int precision = racePrecision();
    const boost::optional<quint8> onlySeconds(quint8(raceOnlySeconds() ? 1 : 0));
    const auto writeTime = [&](int column, const OptionalTicks &time, char letter) {
        displayTime(target + column, time, 0x900, precision, letter, onlySeconds, boost::none, false);
    };
    const auto winnerAsResult = [&]() { displayWinner(command, row, boost::none, boost::none); };

    QVariant answer;
    if (answerCommon(command, {"Sanvel", "2", true, 28, dualProgramKinds()}, answer, true))
        return answer;
    switch (command.operation) {
    case Op::Name:
        return fillCatalogueName(catalogueFormat("%c Track|%c Track"), {trackLetter(0), trackLetter(1)}, {}, {});
    case Op::FirstSampleRow:
        return fillCatalogueName(catalogueFormat("%s    %s"), {}, {sampleTime(9), sampleTime(9)}, {});
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
        if (avtProperty(dual, "lane1State").toInt() != 0 || avtProperty(dual, "lane2State").toInt() != 0)
            break;
        if (command.track == 1 || (command.track == 0 && command.value4 && *command.value4 == AvtNoCompetitor))
            winnerAsResult();
        break;
    case Op::ThirdResultPage:
        if (showsTotalOfEarlierRuns(command))
            winnerAsResult();
        break;
    case Op::SecondResultPage: winnerAsResult(); break;
    case Op::Result:
    case Op::ResultFollowUp: {
        OptionalTicks t0 = trackTime(command, command.value3, row);
        OptionalTicks t1 = trackTime(command, command.value4, row);
        const bool slalomStopped = slalomFinished();
        if (command.value1 && command.value2 && *command.value1 == AvtStopped && *command.value2 == AvtStopped && t0
            && t1) {
            addCarriedTotals(command, t0, t1);
            displayWinner(command, row, t0, t1);
        } else if (applicationTimerActive(AvtFirstResultHoldTimer) && applicationTimerActive(AvtFirstResultHoldTimer + 1)
                   && t0 && t1) {
            qint64 difference = 0;
            const int compared = DateTime::compareTime(*t0, *t1, &difference);
            if (compared < 0) {
                writeTime(column0, t0, 0);
                writeTime(column1, difference, '+');
            } else if (compared > 0) {
                writeTime(column0, difference, '+');
                writeTime(column1, t1, 0);
            } else {
                clearDoubleTabRow(row);
                writeTime(column0, t0, 0);
                writeTime(column1, t1, 0);
            }
        } else {
            clearDoubleTabRow(row);
            const bool own0 = command.track == 0 && t0;
            const bool own1 = command.track == 1 && t1;
            if (own0 || own1) {
                const OptionalTicks &own = own0 ? t0 : t1;
                const std::optional<quint32> &other = own0 ? command.value2 : command.value1;
                if (!(slalomStopped && avtRunningValue(other))) {
                    if (*own == 0)
                        sendText(target + ownColumn, "%s", translated(" Winner  ").toLatin1().constData());
                    else
                        writeTime(ownColumn, own, 0);
                }
            }
        }
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor:
        if (otherTrackNotRunning(command))
            stopBothTracks();
        blankOwnHalf();
        break;
    case Op::ClearDual:
        stopBothTracks();
        blankOwnHalf();
        break;
    case Op::ClearLanePair: clearDoubleTabRow(row); break;
    case Op::StopRefresh: stopBothTracks(); break;
    case Op::StopRunningTime:
        if (otherTrackNotRunning(command))
            stopBothTracks();
        break;
    case Op::StartRunningTime: {
        const int started = startCyclicDisplay(command, 0, row, boundMember(Refresh::ShowTabTwoLanesTime), 0,
                                               TrackCyclicIdBase, true);
        const int holdTimer = AvtFirstResultHoldTimer + (command.track == 1 ? 1 : 0);
        if (started == 0) {
            stopBothTracks();
            blankOwnHalf();
        } else if (started == 1 || lastCommandOperation(command.track) == Op::Result) {
            if (!applicationTimerActive(holdTimer))
                clearDoubleTabRow(row);
            else
                blankOwnHalf();
        }
        break;
    }
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabTwoLanesSwimming(DisplayboardCommand command, unsigned row)
{
    QObject *swimming = programObjectOf(int(AvtSwimming));
    const int firstLane = int(2 * row + 1);
    const auto laneNumber = [&](int lane) { return unsigned(std::max(0, avtInvokeInt(swimming, "getValueFromLaneNumber", lane))); };
    switch (command.operation) {
    case Op::BoardModel: return QStringLiteral("Sanvel");
    case Op::Number: return QStringLiteral("2");
    case Op::Name:
        return fillCatalogueName(catalogueFormat("Time Lane %u-%u"), {}, {},
                                 {laneNumber(firstLane), laneNumber(firstLane + 1)});
    case Op::FirstSampleRow:
        return fillCatalogueName(catalogueFormat("%s%s"), {}, {sampleTime(9, false), sampleTime(9, false)}, {});
    case Op::Kind: return QStringLiteral("Dynamic");
    case Op::SecondSampleRow:
        return fillCatalogueName(catalogueFormat("Lane%u  - Lane%u"), {}, {},
                                 {laneNumber(firstLane), laneNumber(firstLane + 1)});
    case Op::ProgramKinds: return QVariantList {5};
    default: break;
    }
    // Five rows show the ten lanes.
    if (row > 4)
        return QVariant();
    // A lane's status word on the side that counts for it now.
    const auto laneFlags = [&](int lane) {
        bool otherSide = false;
        if (swimming)
            QMetaObject::invokeMethod(swimming, "isLaneOnOtherSide", Qt::DirectConnection, Q_RETURN_ARG(bool, otherSide),
                                      Q_ARG(int, command.run), Q_ARG(int, lane));
        return avtInvokeInt(swimming, "getLaneFlags", command.run, lane, otherSide ? 1 : 0);
    };
    const auto armed = [](int flags) { return (flags & AvtLanePresent) && (flags & AvtLaneArmed); };
    if (command.track == 0) {
        switch (command.operation) {
        case Op::Clear:
        case Op::ClearCompetitor:
        case Op::ClearNamesKept:
            stopCyclicDisplay(0);
            clearDoubleTabRow(row);
            break;
        case Op::StartRunningTime:
            // Keeps the track-0 refresh alive without drawing on the row.
            startCyclicDisplay(command, 255, row, [](unsigned) {}, 0, TrackCyclicIdBase, true);
            break;
        case Op::StopRunningTime: stopCyclicDisplay(0); break;
        default: break;
        }
        return QVariant();
    }
    if (command.track != 1)
        return QVariant();
    switch (command.operation) {
    case Op::BeforeStart:
    case Op::Clear:
    case Op::ClearCompetitor:
    case Op::ClearNamesKept:
        stopCyclicDisplay(1);
        clearDoubleTabRow(row);
        break;
    case Op::Result:
        for (int half = 0; half < 2; ++half) {
            const int lane = firstLane + half;
            const int laneBib = avtInvokeInt(swimming, "getLaneBib", command.run, lane);
            if (!command.bib || laneBib < 0 || *command.bib != quint32(laneBib)) {
                if (half == 1)
                    break;
                continue;
            }
            const int target = int(row << 8) + half * 9;
            if (armed(laneFlags(lane))) {
                OptionalTicks time;
                displayResult(command, &time, 1, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
                if (time) {
                    displayTime(target, time, 0x900, racePrecision(), 0, boost::none, boost::none, false);
                } else {
                    pauseTimer(1)->setCount(0);
                    sendText(target, "         ");
                }
            } else {
                sendText(target, "         ");
            }
            break;
        }
        break;
    case Op::StartRunningTime:
        for (int lane = firstLane; lane <= firstLane + 1; ++lane) {
            const int flags = laneFlags(lane);
            if (!armed(flags) || (flags & AvtLaneArrived))
                continue;
            if (startCyclicDisplay(command, 0, row, boundMember(Refresh::ShowTabTwoLanesTime), 1,
                                   TrackCyclicIdBase + 1, true)
                == 0) {
                stopCyclicDisplay(1);
                clearDoubleTabRow(row);
            }
            break;
        }
        break;
    case Op::StopRunningTime: stopCyclicDisplay(1); break;
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// Graphic entries of the two-track programs

QVariant AvailableDisplayboards::graphicTwoTracksGap(DisplayboardCommand command, unsigned row)
{
    if (command.displayType == 255)
        command.displayType = 1;
    // Both tracks' commands act and answer: the row shows both tracks.
    QVariant answer;
    if (answerCommon(command, {"Dorgan", "1", true, 113, dualProgramKinds()}, answer, true))
        return answer;
    const int type = command.displayType;
    const int y0 = 24 * int(row);
    const int y1 = y0 + 8;
    const int y2 = y0 + 16;
    const char letter0 = trackLetter(0);
    const char letter1 = trackLetter(1);
    const auto labels = [&]() {
        drawGraphicText(type, 0, y0, 128, 1, "%c", letter0);
        drawGraphicText(type, 0, y1, 128, 1, "%c", letter1);
        drawGraphicText(type, 0, y2, 128, 1, "%s", avtText("G", "Gap").constData());
    };
    // Track 0 stops when the other track is not running; a track-1 command stops both.
    const auto stopFinishedTracks = [&]() {
        if (command.track == 1 && command.value1 && *command.value1 != AvtRunning)
            stopBothTracks();
        else if (command.track == 0 && command.value2 && *command.value2 != AvtRunning)
            stopCyclicDisplay(0);
    };
    switch (command.operation) {
    case Op::Name:
        return fillCatalogueName(catalogueFormat("%c & %c & Gap"), {letter0, letter1}, {}, {});
    case Op::FirstSampleRow:
        return fillCatalogueName(catalogueFormat("T %s", "Tempo"), {}, {sampleTime(11, false)}, {});
    case Op::SecondSampleRow:
        return fillCatalogueName(catalogueFormat("%c&%c&Gap"), {letter0, letter1}, {}, {});
    case Op::BeforeStart:
    case Op::Result: {
        labels();
        const OptionalTicks t0 = trackTime(command, command.value3, row);
        const OptionalTicks t1 = trackTime(command, command.value4, row);
        const int precision = racePrecision();
        if (t0) {
            drawGraphicTime(type, 10, y0, 128, precision, 1, 0, t0, 0, boost::none);
            if (t1) {
                drawGraphicTime(type, 10, y1, 128, precision, 1, 0, t1, 0, boost::none);
                QObject *dual = dualProgram();
                bool gapShown = true;
                if (dual)
                    QMetaObject::invokeMethod(dual, "isShowGap", Qt::DirectConnection, Q_RETURN_ARG(bool, gapShown),
                                              Q_ARG(int, command.run));
                if (gapShown) {
                    OptionalTicks gap;
                    DateTime::compareOptionalTime(t0, t1, &gap);
                    drawGraphicTime(type, 10, y2, 128, precision, 1, 0, gap, '+', boost::none);
                }
            }
        } else if (t1) {
            drawGraphicTime(type, 10, y1, 128, precision, 1, 0, t1, 0, boost::none);
        }
        drawGraphicText(type, 0, 0, 0, 0, "");
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor:
        stopFinishedTracks();
        clearGraphicRect(type, 10, y0, 80, 8, 0);
        break;
    case Op::ClearDual:
        if (command.track == 0 || command.track == 1)
            stopCyclicDisplay(command.track);
        clearGraphicRect(type, command.track == 1 ? 90 : 0, y0, 90, 24, 0);
        break;
    case Op::ClearLanePair: clearGraphicRect(type, 10, y0, 80, 8, 0); break;
    case Op::StartRunningTime:
        if (startCyclicDisplay(command, type, row, boundMember(Refresh::DrawGraphicGapRunningGap), 0,
                               TrackCyclicIdBase, true)
            == 0)
            clearGraphicRect(type, 10, y0, 80, 8, 0);
        labels();
        break;
    case Op::StopRunningTime: stopFinishedTracks(); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::graphicNumNameTimeRedBlue(DisplayboardCommand command, unsigned row)
{
    if (command.displayType == 255)
        command.displayType = 1;
    QObject *dual = dualProgram();
    const RunningRace *race = runningRace();
    // Before the first run, or in the bracket phases, a result shows the plain times.
    if (dual
        && ((avtProperty(dual, "isUsePhaseBracket").toBool() && avtProperty(dual, "baseRun").toInt() == 0)
            || (race && race->getCurrentRun() == 0))
        && (command.operation == Op::Result || command.operation == Op::ThirdResultPage
            || command.operation == Op::ResultFollowUp))
        command.operation = Op::SecondResultPage;
    // In the rally both names are drawn anew on every command.
    if (programKind() == AvtDualTimer
        && avtProperty(programObjectOf(int(AvtDualTimer)), "configuration").toInt() == AvtRallyConfiguration)
        dropRowNames(row, true, true, false);

    QVariant answer;
    if (answerCommon(command, {"Dorgan", "2", true, 180, dualProgramKinds()}, answer, true)) {
        if (command.operation == Op::BoardModel && command.displayType == 13)
            return QStringLiteral("nDorLED");
        return answer;
    }
    const int type = command.displayType;
    const int y = 24 * int(row);
    const int yt = y + 12;
    const bool redLeft = command.value1 && command.value2
        && getTrackFlagOf(qint32(*command.value1), qint32(*command.value2)) == AvtPistaR;
    const int x0 = redLeft ? 0 : 90;
    const int x1 = redLeft ? 90 : 0;
    const bool second = command.track == 1;
    const int x = second ? x1 : x0;
    const int precision = racePrecision();

    const auto trackHalf = [&](const std::optional<quint32> &bib, int left, unsigned subRow) {
        const QByteArray text = avtNumbered(translated("N", "Number"),
                                            avtShownBib(bib) ? boost::optional<unsigned>(*bib) : boost::none);
        drawGraphicText(type, left, y, 128, 2, "%s", text.constData());
        DisplayboardNameField field;
        field.subRow = row * 3 + subRow;
        field.font = 2;
        field.displayType = type;
        field.x = left + 40;
        field.nationX = left + 64;
        field.width = 50;
        field.narrowWidth = 20;
        field.clear = 1;
        field.clearWidth = 50;
        field.op = 128;
        displayName(command.displayMode, bib ? boost::optional<quint32>(*bib) : boost::none, quint32(command.run),
                    field);
    };
    const auto upperHalf = [&]() {
        const int deleted = avtProperty(dual, "isDeletedA").toInt();
        if (deleted != AvtPistaR)
            trackHalf(command.value3, x0, 0);
        if (deleted != AvtPistaB)
            trackHalf(command.value4, x1, 1);
    };
    const auto drawTime = [&](int left, const OptionalTicks &time, uint op, char letter) {
        drawGraphicTime(type, left + 8, yt, op, precision, 2, 0, time, letter, boost::none);
    };
    const auto drawWinner = [&](int left, uint op) {
        drawGraphicText(type, left + 8, yt, op, 2, "%s", avtText(" Winner  ").constData());
    };
    const auto plainTimes = [&]() {
        const OptionalTicks t0 = trackTime(command, command.value3, row);
        const OptionalTicks t1 = trackTime(command, command.value4, row);
        clearGraphicRect(type, 0, yt, 180, 12, 128);
        if (t0)
            drawTime(x0, t0, 128, 0);
        if (t1)
            drawTime(x1, t1, 128, 0);
        drawGraphicText(type, 0, 0, 0, 0, "");
    };
    // The faster track's time (or "Winner") in its half, the difference in the other.
    const auto fasterAndGap = [&](const OptionalTicks &t0, const OptionalTicks &t1, bool winner) {
        OptionalTicks difference;
        const int compared = DateTime::compareOptionalTime(t0, t1, &difference);
        const bool firstFaster = compared < 0;
        const int fasterX = firstFaster ? x0 : x1;
        if (winner)
            drawWinner(fasterX, 128);
        else
            drawTime(fasterX, firstFaster ? t0 : t1, 128, 0);
        drawTime(firstFaster ? x1 : x0, difference, 0, '+');
    };
    const auto clearOwnHalf = [&]() {
        clearGraphicRect(type, x, y, 90, 24, 0);
        dropRowNames(row, !second, second, false);
    };

    switch (command.operation) {
    case Op::Name: return translated("Num Name Time R&B");
    case Op::FirstSampleRow:
        return fillCatalogueName(catalogueFormat("Number Name %c  Number Name %c"), {trackLetter(0), trackLetter(1)},
                                 {}, {});
    case Op::SecondSampleRow:
        return fillCatalogueName(QStringLiteral("%s%s"), {}, {sampleTime(14, false), sampleTime(14, false)}, {});
    case Op::BeforeStart:
        // With both statuses known the row waits until both tracks are reset
        // and, for track 0, track 1 has no competitor.
        if (command.value1 && command.value2
            && !(*command.value1 == 0 && *command.value2 == 0
                 && (second || avtStatusIs(command.value4, AvtNoCompetitor))))
            break;
        upperHalf();
        plainTimes();
        break;
    case Op::ThirdResultPage:
        if (showsTotalOfEarlierRuns(command))
            plainTimes();
        break;
    case Op::SecondResultPage: plainTimes(); break;
    case Op::Result:
    case Op::ResultFollowUp: {
        upperHalf();
        OptionalTicks t0 = trackTime(command, command.value3, row);
        OptionalTicks t1 = trackTime(command, command.value4, row);
        if (avtStatusIs(command.value1, AvtStopped) && avtStatusIs(command.value2, AvtStopped) && t0 && t1) {
            addCarriedTotals(command, t0, t1);
            clearGraphicRect(type, 0, yt, 180, 12, 128);
            if (*t0 == *t1) {
                if (slalomFinished()) {
                    clearGraphicRect(type, 0, yt, 180, 12, 128);
                    drawGraphicText(type, x1 + 8, yt, 0, 2, "%s", avtText("SAMETIME").constData());
                } else {
                    drawTime(x0, t0, 128, 0);
                    drawTime(x1, t1, 0, 0);
                }
            } else {
                fasterAndGap(t0, t1, true);
            }
        } else if (applicationTimerActive(AvtFirstResultHoldTimer) && applicationTimerActive(AvtFirstResultHoldTimer + 1)
                   && t0 && t1) {
            if (*t0 == *t1) {
                clearGraphicRect(type, 0, yt, 90, 12, 128);
                drawTime(x0, t0, 128, 0);
                drawTime(x1, t1, 0, 0);
            } else {
                fasterAndGap(t0, t1, false);
            }
        } else {
            clearGraphicRect(type, 0, yt, 180, 12, 128);
            const bool own0 = command.track == 0 && t0;
            const bool own1 = command.track == 1 && t1;
            if (own0 || own1) {
                const OptionalTicks &own = own0 ? t0 : t1;
                if (*own == 0)
                    drawWinner(x, 0);
                else
                    drawTime(x, own, 0, 0);
            } else {
                drawGraphicText(type, 0, 0, 0, 0, "");
            }
        }
        break;
    }
    case Op::StartRunningTime: {
        const int started = startCyclicDisplay(command, type, row, boundMember(Refresh::ShowDualTimeLayout2), 0,
                                               TrackCyclicIdBase, true);
        if (started == 0) {
            stopBothTracks();
            clearOwnHalf();
        } else if (started == 1 || lastCommandOperation(command.track) == Op::Result) {
            // A result still held on the other half stays there.
            if (!applicationTimerActive(AvtFirstResultHoldTimer + (second ? 1 : 0)))
                clearGraphicRect(type, 0, yt, 180, 12, 128);
            else
                clearGraphicRect(type, x, yt, 90, 12, 128);
        }
        upperHalf();
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor:
        if (otherTrackNotRunning(command))
            stopBothTracks();
        clearOwnHalf();
        break;
    case Op::ClearDual:
        stopBothTracks();
        clearOwnHalf();
        break;
    case Op::ClearLanePair: clearGraphicRect(type, 0, yt, 180, 12, 0); break;
    case Op::StopRefresh: stopBothTracks(); break;
    case Op::StopRunningTime:
        if (otherTrackNotRunning(command))
            stopBothTracks();
        break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::graphicLapTwoTracks(DisplayboardCommand command, unsigned row)
{
    if (command.displayType == 255)
        command.displayType = 1;
    QVariant answer;
    if (answerCommon(command, {"Dorgan", "2", true, 114, dualProgramKinds()}, answer, true))
        return answer;
    QObject *dual = dualProgram();
    const auto colour = [dual](int track) {
        QString name;
        if (dual)
            QMetaObject::invokeMethod(dual, "getTrackColorString", Qt::DirectConnection, Q_RETURN_ARG(QString, name),
                                      Q_ARG(int, track));
        return name;
    };
    const int type = command.displayType;
    const int y = 24 * int(row);
    const int yt = y + 12;
    const bool second = command.track == 1;
    const bool redLeft = command.value1 && command.value2
        && getTrackFlag(boost::optional<quint32>(*command.value1), boost::optional<quint32>(*command.value2))
            == AvtPistaR;
    const int x = (redLeft != second) ? 0 : 90;
    const QByteArray trackName = colour(second ? 1 : 0).toUtf8();
    const QByteArray lapLabelText = (QStringLiteral("L") + AvtNarrowBlank).toUtf8();
    const auto lapLabel = [&]() { drawGraphicText(type, x, y, 128, 2, "%s", lapLabelText.constData()); };
    const auto drawTrackName = [&](uint op) { drawGraphicText(type, x + 40, y, op, 2, "%5.5s", trackName.constData()); };
    const auto numbered = [&](int left, const QString &letter, const boost::optional<unsigned> &number) {
        drawGraphicText(type, left, y, 128, 2, "%s", avtNumbered(letter, number).constData());
    };
    const auto rankText = [&](int left, const boost::optional<unsigned> &rank) {
        numbered(left, translated("R", "Rank"), rank);
    };

    switch (command.operation) {
    case Op::Name:
        return fillCatalogueName(catalogueFormat("Lap %c&%c track"), {trackLetter(0), trackLetter(1)}, {}, {});
    case Op::FirstSampleRow:
        return fillCatalogueName(catalogueFormat("Lap %5.5s Track & Lap %5.5s Track"), {}, {colour(0), colour(1)}, {});
    case Op::SecondSampleRow:
        return fillCatalogueName(QStringLiteral("%s%s"), {}, {sampleTime(14, false), sampleTime(14, false)}, {});
    case Op::BeforeStart:
        clearGraphicRect(type, x + 8, y, 32, 12, 128);
        clearGraphicRect(type, x, yt, 90, 12, 128);
        lapLabel();
        drawTrackName(0);
        break;
    case Op::StartRunningTime:
        lapLabel();
        drawTrackName(0);
        break;
    case Op::Result: {
        OptionalTicks time;
        displayResult(command, &time, type, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
        if (!time) {
            zeroTrack0Pause();
            clearGraphicRect(type, x + 8, y, 32, 12, 128);
            clearGraphicRect(type, x + 48, y, 42, 12, 128);
            clearGraphicRect(type, x, yt, 90, 12, 0);
            break;
        }
        drawTrackName(128);
        drawGraphicTime(type, x + 10, yt, 128, racePrecision(), 2, 0, time, 0, boost::none);
        const QVariant group = command.group ? QVariant(*command.group) : QVariant();
        if (command.bib && *command.bib != 0) {
            boost::optional<unsigned> kind;
            const unsigned position = getRankingPosition(*command.bib, unsigned(command.logicalChannel),
                                                         unsigned(command.run), group, boost::none, &kind, nullptr,
                                                         nullptr, nullptr, nullptr);
            if (kind == 0u && position != 0)
                rankText(x, position);
            else if (kind == 1u && position >= 1 && position <= AvtHighestLap)
                numbered(x, translated("L", "Lap"), position);
            else
                rankText(x, boost::none);
        }
        // With the other track finished its rank shows in the other half.
        if (avtStatusIs(second ? command.value1 : command.value2, AvtStopped)) {
            const std::optional<quint32> &otherBib = second ? command.value3 : command.value4;
            boost::optional<unsigned> rank;
            if (otherBib && *otherBib != AvtNoCompetitor && command.flag != 0) {
                boost::optional<unsigned> kind;
                const unsigned position = getRankingPosition(*otherBib, unsigned(command.logicalChannel),
                                                             unsigned(command.run), group, boost::none, &kind, nullptr,
                                                             nullptr, nullptr, nullptr);
                if (kind == 0u && position != 0)
                    rank = position;
            }
            rankText(90 - x, rank);
        }
        drawGraphicText(type, 0, 0, 0, 0, "");
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor: clearGraphicRect(type, x, y, 90, 24, 0); break;
    case Op::ClearDual:
        if (command.track == 0 || command.track == 1)
            stopCyclicDisplay(command.track);
        clearGraphicRect(type, 0, y, 180, 24, 0);
        break;
    case Op::ClearLanePair: clearGraphicRect(type, 0, yt, 180, 12, 0); break;
    default: break;
    }
    return QVariant();
}

} // namespace Vq::Kov3::UI
