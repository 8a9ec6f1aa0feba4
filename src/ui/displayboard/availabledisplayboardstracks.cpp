#include "availabledisplayboards.h"

#include "datetime.h"
#include "runningrace.h"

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

bool avtRunningValue(const std::optional<quint32> &status)
{
    return status && *status == AvtRunning;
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
    case Op::ThirdResultPage: {
        if (command.displayMode == 0 || command.displayMode == 7)
            break;
        bool found = command.run == 0;
        const RunningRace *race = runningRace();
        for (int k = 1; !found && race && k < command.run; ++k)
            found = race->getRunsForTotal(k);
        if (!found)
            break;
        command.displayMode = 0;
        winnerAsResult();
        break;
    }
    case Op::SecondResultPage: winnerAsResult(); break;
    case Op::Result:
    case Op::ResultFollowUp: {
        OptionalTicks t0 = trackTime(command, command.value3, row);
        OptionalTicks t1 = trackTime(command, command.value4, row);
        QObject *slalom = programObjectOf(int(AvtParallelSlalom));
        const bool slalomStopped = slalom && avtProperty(slalom, "state").toInt() == 2;
        const RunningRace *race = runningRace();
        if (command.value1 && command.value2 && *command.value1 == AvtStopped && *command.value2 == AvtStopped && t0
            && t1) {
            if (avtProperty(dual, "outTracks").toInt() == 0 && race && race->displayMode == AvtTotalMode
                && command.run != 1 && slalomStopped) {
                *t0 += avtProperty(dual, "totalOffsetA").toLongLong();
                *t1 += avtProperty(dual, "totalOffsetB").toLongLong();
            }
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

} // namespace Vq::Kov3::UI
