#include "availabledisplayboards.h"

#include "result.h"
#include "runningrace.h"

#include <QCoreApplication>
#include <mutex>

namespace Vq::Kov3::UI {

namespace Op = DisplayboardOperation;

namespace {

constexpr uint AvgSimpleStopwatch = 2;
constexpr uint AvgSwimming = 5;
constexpr int AvgGroupMode = 4;
constexpr quint32 AvgRunning = 1;

// The speeds entry 16 drew last, for every row and board of the process: a
// change clears the value field before the new value is drawn.
struct AvgShownSpeeds
{
    std::mutex mutex;
    boost::optional<double> average;
    boost::optional<double> lap;
};

AvgShownSpeeds &avgShownSpeeds()
{
    static AvgShownSpeeds speeds;
    return speeds;
}

QByteArray avgLabel(const char *source, const char *disambiguation)
{
    return AvailableDisplayboards::translated(source, disambiguation).toLatin1();
}

} // namespace

QVariant AvailableDisplayboards::graphicTimeSplitLap(DisplayboardCommand command, unsigned row)
{
    if (command.displayType == 255)
        command.displayType = 1;
    static const EntryShape shape {"Dorgan", "1", true, 113, {0, 10, 1, 2, 8}};
    QVariant answer;
    if (answerCommon(command, shape, answer)) {
        if (command.track == 0 && command.operation == Op::BoardModel && command.displayType == 13)
            return QStringLiteral("nDorLED");
        return answer;
    }
    const int type = command.displayType;
    const int y0 = 24 * int(row);
    const int y1 = y0 + 8;
    const int y2 = y0 + 16;
    const int precision = racePrecision();
    const boost::optional<quint8> onlySeconds(quint8(raceOnlySeconds() ? 1 : 0));
    const QByteArray timeLabel = avgLabel("T ", "Time");
    const QByteArray splitLabel = avgLabel("S", "Split");
    const QByteArray lapLabel = avgLabel("L", "Lap");
    const auto lapLine = [&](const Result &result) {
        if (!result.LapTime) {
            drawGraphicText(type, 0, y2, 0, 1, "%s", "               ");
            return;
        }
        const bool gap = programKind() == AvgSimpleStopwatch && command.value1 && *command.value1 == 2;
        drawGraphicText(type, 0, y2, 128, 1, "%s", (gap ? avgLabel("G", "Gap") : lapLabel).constData());
        drawGraphicTime(type, 12, y2, 0, precision, 1, 0, result.LapTime, 0, onlySeconds);
    };
    switch (command.operation) {
    case Op::Name: return translated("Time Split Lap");
    case Op::FirstSampleRow:
        return fillCatalogueName(catalogueFormat("T %s", "Time"), {}, {sampleTime(11, false)}, {});
    case Op::SecondSampleRow: return translated("Split and Lap");
    case Op::BeforeStart:
    case Op::Result: {
        OptionalTicks time;
        Result result;
        displayResult(command, &time, type, row, 0, boost::none, &result, nullptr, nullptr, nullptr);
        if (time) {
            drawGraphicText(type, 0, y0, 128, 1, "%s", timeLabel.constData());
            drawGraphicText(type, 0, y1, 128, 1, "%s", splitLabel.constData());
            drawGraphicTime(type, 12, y0, 128, precision, 1, 0, time, 0, onlySeconds);
            drawGraphicTime(type, 12, y1, 128, precision, 1, 0, time, 0, onlySeconds);
        } else {
            zeroTrack0Pause();
            clearGraphicRect(type, 0, y0, 90, 24, 128);
        }
        lapLine(result);
        break;
    }
    case Op::StartRunningTime: {
        if (startCyclicDisplay(command, type, row, boundMember(Refresh::DrawGraphicTimeSmall), 0, TrackCyclicIdBase,
                               true)
            == 0) {
            stopCyclicDisplay(0);
            clearGraphicRect(type, 0, y0, 90, 24, 0);
        }
        if (command.displayMode == AvgGroupMode) {
            clearGraphicRect(type, 0, y1, 90, 16, 0);
            break;
        }
        drawGraphicText(type, 0, y0, 128, 1, "%s", timeLabel.constData());
        drawGraphicText(type, 0, y1, 128, 1, "%s", splitLabel.constData());
        drawGraphicText(type, 0, y2, 128, 1, "%s", lapLabel.constData());
        DisplayboardCommand passage = command;
        if (resolveCommandChannel(passage)) {
            OptionalTicks time;
            Result result;
            displayResult(passage, &time, type, row, 0, boost::none, &result, nullptr, nullptr, nullptr);
            if (time)
                drawGraphicTime(type, 12, y1, 128, precision, 1, 0, time, 0, onlySeconds);
            else
                drawGraphicText(type, 0, y1, 128, 1, "%s", splitLabel.constData());
            lapLine(result);
        } else {
            drawGraphicText(type, 0, y1, 128, 1, "%s", splitLabel.constData());
            drawGraphicText(type, 0, y2, 128, 1, "%s", lapLabel.constData());
            drawGraphicTime(type, 12, y1, 128, precision, 1, 0, qint64(0), 0, onlySeconds);
            drawGraphicTime(type, 12, y2, 0, precision, 1, 0, qint64(0), 0, onlySeconds);
        }
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor:
        stopCyclicDisplay(0);
        clearGraphicRect(type, 0, y0, 90, 24, 0);
        break;
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::graphicAverageLapSpeed(DisplayboardCommand command, unsigned row)
{
    if (command.displayType == 255)
        command.displayType = 1;
    // A group page ends a competitor's speeds unless the board already shows groups.
    if (command.displayMode == AvgGroupMode && command.track == 0 && lastCommandOperation(0) >= 0
        && lastCommandDisplayMode(0) != AvgGroupMode)
        command.operation = Op::Clear;
    static const EntryShape shape {"Dorgan", "1", false, 120, {0, 10, 1, 2, 8}};
    QVariant answer;
    if (answerCommon(command, shape, answer)) {
        if (command.track == 0 && command.operation == Op::BoardModel
            && (command.displayType == 13 || command.displayType == 15))
            return QStringLiteral("nDorLED");
        return answer;
    }
    const int type = command.displayType;
    const int ya = 24 * int(row);
    const int yl = ya + 12;
    const RunningRace *race = runningRace();
    const int unit = race ? race->speedUnit : 1;
    static const char *const units[] = {"m/s", "kmh", "mph", "knt"};
    const QByteArray unitText = race ? race->getSpeedString().toLatin1() : QByteArray();
    const QByteArray averageLabel = avgLabel("SAv", "Average speed");
    const QByteArray lapLabel = avgLabel("SLap", "Lap speed");
    switch (command.operation) {
    case Op::Name: return translated("Average Speed & Lap Speed");
    case Op::FirstSampleRow:
    case Op::SecondSampleRow:
        if (unit < 0 || unit > 3)
            return QVariant();
        return QStringLiteral("%1 123.45%2")
            .arg(QString::fromLatin1(command.operation == Op::FirstSampleRow ? "SAv" : "SLap"),
                 QString::fromLatin1(units[unit]));
    case Op::BeforeStart:
    case Op::Result: {
        OptionalTicks time;
        Result result;
        displayResult(command, &time, type, row, 0, boost::none, &result, nullptr, nullptr, nullptr);
        AvgShownSpeeds &shown = avgShownSpeeds();
        std::lock_guard<std::mutex> locker(shown.mutex);
        const auto line = [&](const boost::optional<double> &value, boost::optional<double> &remembered, int y,
                              const QByteArray &label, uint unitOp) {
            if (value != remembered)
                clearGraphicRect(type, 28, y, 38, 12, 128);
            remembered = value;
            drawGraphicText(type, 0, y, 128, 2, "%s", label.constData());
            if (value)
                drawGraphicText(type, 28, y, 128, 2, "%6.2f", *value);
            else
                clearGraphicRect(type, 28, y, 38, 12, 128);
            drawGraphicText(type, 66, y, unitOp, 2, "%s", unitText.constData());
        };
        line(result.AverageSpeedStSp, shown.average, ya, averageLabel, 128);
        line(result.AverageSpeed, shown.lap, yl, lapLabel, 0);
        break;
    }
    case Op::StartRunningTime: {
        DisplayboardCommand passage = command;
        if (resolveCommandChannel(passage))
            break;
        drawGraphicText(type, 0, ya, 128, 2, "%s", averageLabel.constData());
        clearGraphicRect(type, 28, ya, 38, 12, 128);
        drawGraphicText(type, 66, ya, 128, 2, "%s", unitText.constData());
        drawGraphicText(type, 0, yl, 128, 2, "%s", lapLabel.constData());
        clearGraphicRect(type, 28, yl, 38, 12, 128);
        drawGraphicText(type, 66, yl, 0, 2, "%s", unitText.constData());
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor: clearGraphicRect(type, 0, ya, 90, 24, 0); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::graphicNameTime(DisplayboardCommand command, unsigned row)
{
    return graphicNameTimeOfTrack(std::move(command), row, 0);
}

QVariant AvailableDisplayboards::graphicNameTimeSecondTrack(DisplayboardCommand command, unsigned row)
{
    return graphicNameTimeOfTrack(std::move(command), row, 1);
}

QVariant AvailableDisplayboards::graphicNameTimeOfTrack(DisplayboardCommand command, unsigned row, int track)
{
    if (command.displayType == 255)
        command.displayType = 1;
    const bool dual = isDualProgram();
    const bool second = track == 1;
    // The describe answers come with track-0 commands, for both entries.
    if (command.track == 0) {
        static const EntryShape first {"Dorgan", "1", true, 90, {0, 10, 1, 2, 5, 3, 4, 6, 8}};
        static const EntryShape other {"Dorgan", "1", true, 90, {3, 6}};
        QVariant answer;
        if (answerCommon(command, second ? other : first, answer))
            return answer;
        switch (command.operation) {
        case Op::Name:
            if (second || dual)
                return fillCatalogueName(catalogueFormat("Name TimeG %c Track"), {trackLetter(track)}, {}, {});
            return translated("Name Time");
        case Op::FirstSampleRow:
            if (second || dual)
                return fillCatalogueName(catalogueFormat("Name %c"), {trackLetter(track)}, {}, {});
            return translated("Name");
        case Op::SecondSampleRow: return sampleTime(13, false);
        default: break;
        }
        if (second)
            return QVariant();
    } else if (command.track != 1 || !second) {
        return QVariant();
    }
    const int type = command.displayType;
    const int y = 24 * int(row);
    const int yt = y + 12;
    const int precision = racePrecision();
    const boost::optional<quint8> onlySeconds(quint8(raceOnlySeconds() ? 1 : 0));
    const auto writeName = [&]() {
        DisplayboardNameField field;
        field.subRow = row * 3;
        field.font = 2;
        field.displayType = type;
        field.nationX = 64;
        field.width = 90;
        field.narrowWidth = 60;
        field.clear = 1;
        field.clearWidth = 90;
        field.op = 128;
        displayName(command.displayMode, command.bib ? boost::optional<quint32>(*command.bib) : boost::none,
                    quint32(command.run), field);
    };
    const auto clearRow = [&]() {
        clearGraphicRect(type, 0, y, 90, 24, 0);
        dropRowNames(row, true, false, false);
    };
    // The other track's status: a row of the dual programs keeps running
    // while the other track's competitor is under way.
    const std::optional<quint32> &otherStatus = second ? command.value1 : command.value2;
    switch (command.operation) {
    case Op::BeforeStart:
    case Op::Result:
    case Op::SecondResultPage:
    case Op::AlternativeResult: {
        writeName();
        OptionalTicks time;
        displayResult(command, &time, type, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
        if (time && !second && command.bib && isOverTimeLimitOf(*command.bib, command.run)) {
            clearGraphicRect(type, 0, yt, 90, 12, 128);
            drawGraphicText(type, 15, yt, 0, 2, "%s", avgLabel("Deleted  ", nullptr).constData());
        } else if (time) {
            drawGraphicTime(type, 10, yt, 0, precision, 2, 0, time, 0, onlySeconds);
        } else {
            pauseTimer(second ? 1 : 0)->setCount(0);
            clearGraphicRect(type, 0, yt, 90, 12, 0);
        }
        break;
    }
    case Op::PenaltyResult: {
        if (second)
            break;
        qint64 penaltyTicks = 0;
        int penaltyPrecision = precision;
        displayResult(command, nullptr, type, row, 0, boost::none, nullptr, &penaltyTicks, &penaltyPrecision, nullptr);
        clearGraphicRect(type, 10, yt, 90, 12, 128);
        const QByteArray letter = avgLabel("P", "Penalty");
        drawGraphicTime(type, 10, yt, 0, penaltyPrecision, 2, 0, penaltyTicks, letter.isEmpty() ? 'P' : letter.at(0),
                        quint8(1));
        break;
    }
    case Op::StartRunningTime:
        if (startCyclicDisplay(command, type, row,
                               boundMember(second ? Refresh::DrawGraphicRunningTimeRowB
                                                  : Refresh::DrawGraphicRunningTimeRow),
                               track, TrackCyclicIdBase + track, true)
            == 0) {
            stopCyclicDisplay(track);
            clearRow();
        }
        writeName();
        break;
    case Op::Clear:
    case Op::ClearDual:
    case Op::ClearCompetitor:
        if (!(dual && otherStatus && *otherStatus == AvgRunning))
            stopCyclicDisplay(track);
        clearRow();
        break;
    case Op::ClearLanePair: clearGraphicRect(type, 0, yt, 90, 12, 0); break;
    case Op::StopRefresh:
    case Op::StopRunningTime: stopCyclicDisplay(track); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::fixedRankPositions(DisplayboardCommand command, unsigned row, int positions,
                                                    unsigned first)
{
    if (command.displayType == 255)
        command.displayType = 1;
    if (programKind() == AvgSwimming) {
        if (command.track == 1)
            return QVariant();
        if (command.displayMode == AvgGroupMode)
            command.displayMode = 0;
    }
    return positions == 2 ? displayRotatingRankTwo(command, row, first, 2, 0, false)
                          : displayRotatingRankThree(command, row, first, 2, 0, false);
}

QVariant AvailableDisplayboards::graphicRankPositions12(DisplayboardCommand command, unsigned row)
{
    return fixedRankPositions(std::move(command), row, 2, 1);
}

QVariant AvailableDisplayboards::graphicRankPositions34(DisplayboardCommand command, unsigned row)
{
    return fixedRankPositions(std::move(command), row, 2, 3);
}

QVariant AvailableDisplayboards::graphicRankPositions123(DisplayboardCommand command, unsigned row)
{
    return fixedRankPositions(std::move(command), row, 3, 1);
}

QVariant AvailableDisplayboards::graphicRankPositions456(DisplayboardCommand command, unsigned row)
{
    return fixedRankPositions(std::move(command), row, 3, 4);
}

} // namespace Vq::Kov3::UI
