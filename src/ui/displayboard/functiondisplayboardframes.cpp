// The line-protocol lines, the Speed Track record and the other makers'
// frames, sent through the board device.
#include "functiondisplayboard.h"

#include "datetime.h"
#include "kov3enum.h"
#include "pendingcalls.h"
#include "result.h"
#include "runningrace.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cstring>

namespace Vq::Kov3::UI {

namespace {



constexpr uint FrDualTimer = 6;
constexpr uint FrParallelSlalom = 3;
constexpr uint FrSwimming = 5;
constexpr uint FrShowJumping = 4;
constexpr qint32 FrStop = 65535;

// The conversions of a printf pattern, in order: a translation that changes
// them would read arguments that are not there.
QString frSafeTranslation(const char *context, const char *source)
{
    static const QRegularExpression conversion(QStringLiteral("%[-+ 0#]*[0-9]*(?:\\.[0-9]+)?(?:ll|l|h)?[a-zA-Z%]"));
    const QString original = QString::fromLatin1(source);
    const QString translated = QCoreApplication::translate(context, source);
    const auto specs = [](const QString &text) {
        QStringList found;
        auto it = conversion.globalMatch(text);
        while (it.hasNext()) {
            const QString spec = it.next().captured();
            found << spec.right(spec.endsWith(QLatin1String("lld")) ? 3 : 1);
        }
        return found;
    };
    return specs(translated) == specs(original) ? translated : original;
}

} // namespace

// ---------------------------------------------------------------------------
// Line protocol

QByteArray FunctionDisplayboard::formatLineProtocolDigits(char state, qint64 time, int blankLimit) const
{
    return BoardFrames::lineProtocolDigits(timeOptions(), state, time, blankLimit);
}

namespace {
void frSend(FunctionDisplayboard &board, const QByteArray &bytes)
{
    if (!bytes.isEmpty())
        board.sendRaw(int(bytes.size()), bytes.constData());
}
} // namespace

void FunctionDisplayboard::sendLineProtocolTime(unsigned row, qint64 bib, qint64 time, qint64 rank, char state,
                                                int blankLimit)
{
    frSend(*this, BoardFrames::lineProtocolTimeLine(timeOptions(), row, bib, time, rank, state, blankLimit));
}

void FunctionDisplayboard::clearLineProtocolRow(unsigned row)
{
    frSend(*this, BoardFrames::lineProtocolBlankLine(row));
}

void FunctionDisplayboard::sendLineProtocolClear(const boost::optional<unsigned> &index)
{
    frSend(*this, BoardFrames::lineProtocolClearLine(index));
}

void FunctionDisplayboard::sendLineProtocolCount(unsigned index, unsigned count, qint64 time)
{
    frSend(*this, BoardFrames::lineProtocolCountLine(timeOptions(), index, count, time));
}

void FunctionDisplayboard::sendLineProtocolLaneTime(unsigned lane, qint64 time)
{
    frSend(*this, BoardFrames::lineProtocolLaneLine(timeOptions(), lane, time));
}

void FunctionDisplayboard::sendLineProtocolSpeed(qint64 bib, qint64 time, double value, char state)
{
    frSend(*this, BoardFrames::lineProtocolValueLine(timeOptions(), bib, time, value, state));
}

void FunctionDisplayboard::sendLineProtocolRank(qint64 bib, qint64 time, const OptionalTicks &penalty, char state,
                                                qint64 rank, int showJumpingStatus)
{
    frSend(*this, BoardFrames::lineProtocolRankLines(timeOptions(), bib, time, penalty, state, rank, showJumpingStatus));
}

void FunctionDisplayboard::sendLineProtocolResult(const DisplayboardCommand &command, unsigned row)
{
    const int op = command.operation;
    if (op < DisplayboardOperation::Result || op > DisplayboardOperation::ResultFollowUp)
        return;
    const char letter = BoardFrames::lineProtocolChannelLetter(command.logicalChannel, command.displayMode);
    const auto resultOf = [this, &command](const std::optional<quint32> &bib) {
        DisplayboardCommand c = command;
        c.bib = bib;
        OptionalTicks time;
        displayResult(c, &time, c.displayType, boost::none, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
        return time;
    };
    const OptionalTicks a = resultOf(command.value3);
    const OptionalTicks b = resultOf(command.value4);
    const qint64 bibA = command.value3 ? qint64(*command.value3) : 0;
    const qint64 bibB = command.value4 ? qint64(*command.value4) : 0;
    const bool finishedA = command.value1 == 2u;
    const bool finishedB = command.value2 == 2u;

    if (op == DisplayboardOperation::Result || op == DisplayboardOperation::ResultFollowUp) {
        if (command.value1 && command.value2 && a && b && ((finishedA && finishedB) || command.logicalChannel != FrStop)) {
            OptionalTicks difference;
            const int compared = DateTime::compareOptionalTime(a, b, &difference);
            sendLineProtocolTime(row, compared > 0 ? bibA : bibB, difference.value_or(0), 0, letter, 7);
        } else if (bibB == BoardFrames::NoCompetitor && finishedA && a) {
            sendLineProtocolTime(row, bibA, *a, 0, letter, 7);
        } else if (bibA == BoardFrames::NoCompetitor && finishedB && b) {
            sendLineProtocolTime(row, bibB, *b, 0, letter, 7);
        }
        return;
    }
    if (!finishedA || !finishedB || !a || !b)
        return;
    // 129 shows the better time, 130 the other one; equal times show track A.
    const bool best = op == DisplayboardOperation::SecondResultPage;
    const bool takeA = best ? *a <= *b : *a >= *b;
    clearLineProtocolRow(row);
    sendLineProtocolTime(row, takeA ? bibA : bibB, takeA ? *a : *b, 0, letter, 7);
}

void FunctionDisplayboard::sendSpeedTrackRecord(const SpeedTrackHalf *trackA, const SpeedTrackHalf *trackB)
{
    int track = 0;
    for (const SpeedTrackHalf *half : {trackA, trackB}) {
        if (half) {
            if (half->bib)
                BoardFrames::writeSpeedTrackHalf(speedTrackLine, track, half->hideHundredths, *half->bib, half->runTime,
                                                 half->lapTime, half->finalTime, half->rank);
            else
                qWarning() << "Speed Track: a track without its bib is left as it shows";
        }
        ++track;
    }
    const QByteArray thrice = speedTrackLine + speedTrackLine + speedTrackLine;
    sendRaw(int(thrice.size()), thrice.constData());
}

void FunctionDisplayboard::clearLineBuffer()
{
    speedTrackLine = QByteArray(BoardFrames::SpeedTrackLength - 1, ' ') + QByteArray(1, '\0');
    sendRaw(int(speedTrackLine.size()), speedTrackLine.constData());
}

QByteArray FunctionDisplayboard::speedTrackRecord() const
{
    return speedTrackLine;
}

void FunctionDisplayboard::displayResultLine(const DisplayboardCommand &command, unsigned row)
{
    Q_UNUSED(row)
    const auto bibOf = [](const std::optional<quint32> &bib) {
        return bib ? boost::optional<quint32>(*bib) : boost::none;
    };
    SpeedTrackHalf a;
    SpeedTrackHalf b;
    a.bib = bibOf(command.value3);
    b.bib = bibOf(command.value4);
    if (command.operation == DisplayboardOperation::BeforeStart) {
        a.runTime = qint64(0);
        b.runTime = qint64(0);
        sendSpeedTrackRecord(a.bib ? &a : nullptr, b.bib ? &b : nullptr);
        return;
    }
    if (command.operation < DisplayboardOperation::Result || command.operation > DisplayboardOperation::ResultFollowUp)
        return;
    OptionalTicks time;
    Result result;
    displayResult(command, &time, command.displayType, boost::none, 0, boost::none, &result, nullptr, nullptr, nullptr);
    if (!time)
        return;
    SpeedTrackHalf &shown = command.value3 == command.bib ? a : b;
    if (command.value3 == command.bib || command.value4 == command.bib) {
        shown.runTime = result.RunTime;
        if (result.LapNumber != 0 && result.LapNumber != 65531 && result.LapTime)
            shown.lapTime = result.LapTime;
        if (command.logicalChannel == FrStop) {
            shown.finalTime = time;
            shown.rank = getRankingPosition(result.BibNumber, result.LogicalChannel, result.Run, QVariant(), boost::none,
                                            nullptr, nullptr, nullptr, nullptr, nullptr);
        }
    }
    sendSpeedTrackRecord(a.bib ? &a : nullptr, b.bib ? &b : nullptr);
}

void FunctionDisplayboard::displayResult(const DisplayboardCommand &command, OptionalTicks *time, int displayType,
                                         const boost::optional<unsigned> &row, int column,
                                         const boost::optional<unsigned> &flags, Result *result, qint64 *penaltyTicks,
                                         int *precision, double *penaltySum)
{
    Q_UNUSED(flags)
    PendingCalls::record(QStringLiteral("FunctionDisplayboard::displayResult %1 %2 %3 %4 %5")
                             .arg(command.operation)
                             .arg(command.bib ? QString::number(*command.bib) : QStringLiteral("-"))
                             .arg(displayType)
                             .arg(row ? QString::number(*row) : QStringLiteral("-"))
                             .arg(column));
    if (time)
        *time = boost::none;
    if (result)
        *result = Result();
    if (penaltyTicks)
        *penaltyTicks = 0;
    if (precision)
        *precision = 0;
    if (penaltySum)
        *penaltySum = 0;
}

void FunctionDisplayboard::displayOsm6RankingRows(const QVariant &group, const QVariant &rankRowData)
{
    PendingCalls::record(QStringLiteral("FunctionDisplayboard::displayOsm6RankingRows %1 %2")
                             .arg(group.toString(), rankRowData.toString()));
}

// ---------------------------------------------------------------------------
// Other makers' boards

void FunctionDisplayboard::sendOsm6Line(unsigned row, const QByteArray &text)
{
    frSend(*this, BoardFrames::osm6Line(row, text));
}

void FunctionDisplayboard::displaySwimmingLaneDigit(unsigned row)
{
    QByteArray text(12, ' ');
    QObject *swimming = programObjectOf(int(FrSwimming));
    if (programKind() == FrSwimming && swimming && row < swimming->property("totalLanes").toUInt()) {
        int shown = 0;
        if (QMetaObject::invokeMethod(swimming, "getValueFromLaneNumber", Qt::DirectConnection,
                                      Q_RETURN_ARG(int, shown), Q_ARG(int, int(row + 1))))
            text[0] = char('0' + std::abs(shown % 10));
    }
    sendOsm6Line(row, text);
}

void FunctionDisplayboard::displayNumberRankPenalty(int displayMode, quint32 bib, quint32 run, unsigned rank,
                                                    const OptionalTicks &time, const OptionalTicks &penalty, int kind,
                                                    const QVariant &group, const QVariant &rankRowData, bool hideRank)
{
    const uint program = programKind();
    const int precision = racePrecision();
    const bool onlySeconds = raceOnlySeconds();
    // The formatter's text, 13 characters wide.
    const auto formatted = [&](unsigned mode) {
        char buffer[32] = {};
        unsigned start = 0;
        if (time)
            start = DateTime::timeFormatter(*time, buffer, int(sizeof buffer), mode, onlySeconds, false, 0, false,
                                            nullptr);
        QByteArray text = QByteArray(buffer).leftJustified(13, ' ', true);
        return std::make_pair(text, std::min(start, 13u));
    };

    if (program == FrDualTimer || program == FrParallelSlalom) {
        if (kind != 0 && kind != 1)
            return;
        QObject *dual = dualProgram();
        QObject *dualTimer = programObjectOf(int(FrDualTimer));
        const auto holds = [bib](QObject *object, const char *name) {
            const QVariant value = object ? object->property(name) : QVariant();
            return value.isValid() && !value.isNull() && value.toUInt() == bib;
        };
        unsigned lane = 0;
        if (holds(dual, "lane1Bib"))
            lane = 0;
        else if (holds(dual, "lane2Bib"))
            lane = 1;
        else if (holds(dualTimer, "bib3"))
            lane = 2;
        else if (holds(dualTimer, "bib4"))
            lane = 3;
        auto [text, start] = formatted(visualizationMode | unsigned(std::max(precision, 2)));
        Q_UNUSED(start)
        if (kind == 1)
            text.replace(9, 4, "    ", 4);
        // Without a swimming program a lane shows its own number.
        unsigned label = lane + 1;
        if (QObject *swimming = programObjectOf(int(FrSwimming))) {
            int mapped = 0;
            if (QMetaObject::invokeMethod(swimming, "getValueFromLaneNumber", Qt::DirectConnection,
                                          Q_RETURN_ARG(int, mapped), Q_ARG(int, int(lane + 1))))
                label = unsigned(std::max(mapped, 0));
        }
        QByteArray line = QByteArray::number(label).leftJustified(2, ' ');
        if (rank == 0 || hideRank || !BoardFrames::isShownRank(rank))
            line += "  ";
        else
            line += QByteArray::number(rank).leftJustified(2, ' ');
        line += text.mid(3, 8);
        sendOsm6Line(lane, line);
        return;
    }
    if (program == FrSwimming)
        return;

    if (kind == 0 || kind == 3) {
        const QString pattern = rank == 0 ? frSafeTranslation("Number & Ranking", "N %4u R    ")
                                          : frSafeTranslation("Number & Ranking", "N %4u R %3u");
        const QString line = rank == 0 ? QString::asprintf(pattern.toUtf8().constData(), bib)
                                       : QString::asprintf(pattern.toUtf8().constData(), bib, rank % 1000);
        sendOsm6Line(0, line.toLatin1());
    }
    if (kind == 0 || kind == 1) {
        QByteArray line;
        if (program == FrShowJumping && penalty) {
            auto [text, start] = formatted(unsigned(precision) | visualizationMode | (5u << 8));
            QByteArray shown = text.mid(int(start), 6).leftJustified(6, ' ', true);
            if (kind == 1)
                shown.replace(4, 2, "  ", 2);
            const QString pattern = frSafeTranslation("Penalty", "%s P%c%3lld");
            const long long seconds = (*penalty < 0 ? -*penalty : *penalty) / 50000 % 1000;
            line = QString::asprintf(pattern.toUtf8().constData(), shown.constData(), *penalty < 0 ? '-' : ' ', seconds)
                       .toLatin1();
        } else {
            auto [text, start] = formatted(unsigned(precision) | visualizationMode);
            Q_UNUSED(start)
            if (kind == 1)
                text.replace(9, 4, "    ", 4);
            line = text;
        }
        sendOsm6Line(1, line);
    }
    if (kind == 1)
        return;
    if (kind == 0 || kind == 3) {
        QString name;
        DisplayboardNameField field;
        field.displayType = 12;
        field.subRow = 2 * 3;
        field.width = 12;
        field.out = &name;
        displayName(displayMode, bib, run, field);
        sendOsm6Line(2, name.toLatin1());
        if (program == FrShowJumping) {
            QString horse;
            field.subRow = 3 * 3;
            field.out = &horse;
            displayName(displayMode, bib + 1000, run, field);
            sendOsm6Line(3, horse.toLatin1());
        }
    }
    if (kind == 0)
        displayOsm6RankingRows(group, rankRowData);
}

void FunctionDisplayboard::sendClearGemini()
{
    frSend(*this, BoardFrames::geminiClear());
}

void FunctionDisplayboard::sendTimeGemini(qint64 bib, qint64 time, int precision, char state)
{
    frSend(*this, BoardFrames::geminiTime(bib, time, precision, state));
}

void FunctionDisplayboard::sendClearTelecron()
{
    frSend(*this, BoardFrames::telecronClear());
}

void FunctionDisplayboard::sendTimeTelecron(qint64 bib, qint64 time, char state)
{
    frSend(*this, BoardFrames::telecronTime(timeOptions(), bib, time, state));
}

void FunctionDisplayboard::sendClearVR975()
{
    sendRawText(BoardFrames::vr975Clear().constData());
}

void FunctionDisplayboard::sendTimeVR975(qint64 time, int precision, bool running, bool onlySeconds)
{
    sendRawText(BoardFrames::vr975Time(time, precision, running, onlySeconds).constData());
}

void FunctionDisplayboard::sendClearPendrel()
{
    sendSemaDisplayText(BoardFrames::pendrelClear());
}

void FunctionDisplayboard::sendTimePendrel(qint64 time, int precision, bool running, bool onlySeconds)
{
    sendSemaDisplayText(BoardFrames::pendrelTime(time, precision, running, onlySeconds));
}

void FunctionDisplayboard::sendClearLongines()
{
    const QByteArray data = BoardFrames::longinesClear();
    sendFrame(QByteArray(), int(data.size()), data.constData(), true);
}

void FunctionDisplayboard::sendTimeLongines(qint64 time, int precision, bool running, bool onlySeconds)
{
    const QByteArray data = BoardFrames::longinesTime(time, precision, running, isRunningTimeWithDecimal, onlySeconds);
    sendFrame(QByteArray(), int(data.size()), data.constData(), false);
}

void FunctionDisplayboard::sendClearOmega()
{
    const QByteArray data = BoardFrames::omegaClear();
    sendFrame(QByteArray(), int(data.size()), data.constData(), true);
}

void FunctionDisplayboard::sendTimeOmega(qint64 time, int precision, bool running, bool onlySeconds)
{
    const QByteArray data = BoardFrames::omegaTime(time, precision, running, isRunningTimeWithDecimal, onlySeconds);
    sendFrame(QByteArray(), int(data.size()), data.constData(), false);
}

} // namespace Vq::Kov3::UI
