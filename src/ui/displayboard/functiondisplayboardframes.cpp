// The line-protocol lines, the Speed Track record and the other makers'
// frames, sent through the board device.
#include "functiondisplayboard.h"

#include "datetime.h"
#include "displayboard.h"
#include "displayboardslistmodelex.h"
#include "eventslistmodelex.h"
#include "kov3enum.h"
#include "pendingcalls.h"
#include "ranking.h"
#include "rankingslistmodelex.h"
#include "result.h"
#include "runningrace.h"
#include "serial.h"
#include "utils.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QRegularExpression>

#include <cstdio>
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

// ===========================================================================
// The result engine and the ranking renderers of the displayboard: what a
// result entry and a ranking entry of the catalogue draw on one board row.

namespace Vq::Kov3::UI {

namespace {

using RK = Kov3Enum;

constexpr int RePrecisionDmil = 0;
constexpr int RePrecisionMil = 1;
constexpr int RePrecisionCen = 2;
constexpr int RePrecisionDec = 3;
constexpr int RePrecisionSec = 5;
constexpr unsigned ReNoChannel = 65531;
constexpr unsigned ReStop = 65535;
constexpr unsigned ReMaxLap = 61440;
constexpr quint32 ReNoCompetitor = 64999;
constexpr int RePistaR = 0x20000000;
constexpr unsigned ReGapMode = 0x10000; // QFMT_GAP of the time formatter

constexpr uint ReSimpleStopwatch = 2;
constexpr uint ReParallelSlalom = 3;
constexpr uint ReShowJumping = 4;
constexpr uint ReSwimming = 5;
constexpr uint ReDualTimer = 6;
constexpr uint RePcOnline = 7;
constexpr uint ReBackup = 11;

// The show-jumping program's values the result query reads.
constexpr int ReHorseArrived = 13;
constexpr int ReCountdownStopped = 15;
constexpr int ReTwoPhasesSeparate = 2;
constexpr int ReRankOnTotal = 1;
constexpr int ReRankOnSecondPhase = 0;
constexpr int ReRankOptimalTime = 4;
constexpr int ReRankOptimalTime2 = 5;

QVariant reProperty(const QObject *object, const char *name)
{
    return object ? object->property(name) : QVariant();
}

int reInvokeInt(QObject *object, const char *name, int a)
{
    int answer = 0;
    if (object)
        QMetaObject::invokeMethod(object, name, Qt::DirectConnection, Q_RETURN_ARG(int, answer), Q_ARG(int, a));
    return answer;
}

bool reIsDual(uint kind)
{
    return kind == ReParallelSlalom || kind == ReDualTimer;
}

// printf into a text of the boards (numbers in the C locale, Latin-1).
template<typename... Args>
QByteArray reFormat(const char *format, Args... args)
{
    char buffer[96];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    return QByteArray(buffer, std::clamp(n, 0, int(sizeof buffer) - 1));
}

// Filed by lupdate (alias of tr) under the class it is called in: the board's own.
QByteArray reTr(const char *text, const char *disambiguation)
{
    return FunctionDisplayboard::tr(text, disambiguation).toLatin1();
}

char reFirstOf(const QByteArray &text, char fallback)
{
    return text.isEmpty() ? fallback : text.at(0);
}

boost::optional<int> reGroupOf(const QVariant &group)
{
    if (!group.isValid() || group.isNull())
        return boost::none;
    bool ok = false;
    const int value = group.toInt(&ok);
    return ok ? boost::optional<int>(value) : boost::none;
}

unsigned reRankOf(const FunctionDisplayboard::RankingPtr &entry)
{
    if (!entry)
        return 0;
    const QVariant rank = entry->property("Rank");
    return rank.isValid() ? unsigned(std::max(0, rank.toInt())) : 0u;
}

// The narrow blank of the graphic boards.
constexpr char ReNarrow = char(0xFF);

} // namespace

// ---------------------------------------------------------------------------
// Look-ups of the ranking and events models, answered by tests in their stead

bool FunctionDisplayboard::rankingGetNthRankData(unsigned position, bool showLap, const QVariant &group,
                                                 RankingPtr *nth, RankingPtr *leader)
{
    RankingsListModelEx *model = rankingModel.data();
    RankingPtr row;
    const bool found = model && nth && model->getNthRankData(position, showLap, reGroupOf(group), row, leader);
    if (nth)
        *nth = found ? row : RankingPtr();
    return found;
}

unsigned FunctionDisplayboard::rankingRankingPosition(unsigned bib, unsigned run, unsigned channel,
                                                      const QVariant &group, RankingPtr *row, RankingPtr *leader,
                                                      RankingPtr *previous, RankingPtr *next)
{
    RankingsListModelEx *model = rankingModel.data();
    if (!model) {
        for (RankingPtr *p : {row, leader, previous, next}) {
            if (p)
                p->reset();
        }
        return 0;
    }
    const int position = model->rankingPosition(bib, run, boost::optional<uint>(channel), reGroupOf(group), row,
                                                leader, previous, next);
    return unsigned(std::max(0, position));
}

void FunctionDisplayboard::rankingRankTimes(const RankingPtr &row, const RankingPtr &leader, qint64 *netTime,
                                            qint64 *penaltyTicks, int *penaltyPrecision, int *lapGap,
                                            bool gapToLeader)
{
    if (RankingsListModelEx *model = rankingModel.data())
        model->getRankTimes(row, leader, netTime, penaltyTicks, penaltyPrecision, lapGap, gapToLeader);
}

bool FunctionDisplayboard::rankingLapsMode()
{
    // The single-start program's laps mode, as the ranking itself reads it.
    return reProperty(programObjectOf(0), "lastLapsMode").toInt() != 0;
}

void FunctionDisplayboard::calcRunResultOf(const DisplayboardCommand &command, bool total, quint64 excludeFlags,
                                           Result &result)
{
    EventsListModelEx *events = eventsModel.data();
    if (!events || !command.bib)
        return;
    const RunningRace *race = runningRace();
    events->calcRunResult(QVariant(), *command.bib, uint(std::max(0, command.run)), uint(command.logicalChannel),
                          command.event, total ? int(RK::RANK_TOTAL) : 0, result, nullptr,
                          race ? race->bestTimeOfRuns : 0u, excludeFlags);
}

bool FunctionDisplayboard::isOverTimeLimitOf(quint32 bib, int run)
{
    EventsListModelEx *events = eventsModel.data();
    return events && events->isOverTimeLimit(int(bib), run, {}, nullptr);
}

void FunctionDisplayboard::getShowJumpingResult(const DisplayboardCommand &command, Result &result,
                                                OptionalTicks *time, qint64 *penaltyTicks, int *penaltyPrecision,
                                                double *penaltySum)
{
    EventsListModelEx *events = eventsModel.data();
    if (!events || !command.bib)
        return;
    // The show-jumping program's settings are asked by name: a race without
    // the program (or a program without the setting) answers 0.
    QObject *showJumping = programObjectOf(int(ReShowJumping));
    const int run = command.run;
    const int op = command.operation;
    const int phase = int(command.value1.value_or(ReHorseArrived));
    const bool wholeRun = op == 129 || op == 138;
    // With the correction added after the ride the board shows the ride's
    // time without it; the whole-run result (129, 138) comes after the ride.
    bool correctionAtEnd = false;
    if (showJumping && !wholeRun)
        QMetaObject::invokeMethod(showJumping, "isAddTimeCorrectionAtEnd", Qt::DirectConnection,
                                  Q_RETURN_ARG(bool, correctionAtEnd), Q_ARG(int, run));
    int queryRun = run;
    int status = phase;
    bool addBaseTime = false;
    if (wholeRun || phase == 1 || phase == 3 || phase == 5) {
        // Only a two-phase course ranked on its phases has a result of its own
        // here; a jump-off (run 100 and above) shows the run it follows.
        const int rankType = reInvokeInt(showJumping, "getPhaseRankType", run);
        const bool ownPhases = reInvokeInt(showJumping, "getConcourseType", run) == ReTwoPhasesSeparate
            && rankType != ReRankOnSecondPhase && rankType != ReRankOptimalTime && rankType != ReRankOptimalTime2;
        if (ownPhases) {
            addBaseTime = rankType == ReRankOnTotal;
        } else {
            if (run < 100)
                return;
            queryRun = run - 99;
        }
    } else if (!(op == 134 && (phase == 2 || phase == 4 || phase == 6))) {
        status = ReHorseArrived;
    }
    const int add = reInvokeInt(showJumping, "getAddPreviousRuns", queryRun);
    boost::optional<qint64> total;
    double penalty = 0;
    events->showJumpingGetResult(int(*command.bib), queryRun, command.logicalChannel, command.event, result, true,
                                 &total, &penalty, add, correctionAtEnd, status, false, nullptr, nullptr);
    if (addBaseTime) {
        // Ranked on the total: the earlier part of the run counts. Without
        // it the total would be plainly wrong, so nothing is shown.
        boost::optional<qint64> base;
        const RunningRace *race = runningRace();
        events->calcBaseTime(QVariant(), *command.bib, uint(std::max(0, queryRun)), {},
                             race ? boost::optional<uint>(race->bestTimeOfRuns) : boost::none, base);
        if (!base) {
            qWarning("Displayboard: no base time for bib %u run %d, the total is not shown", *command.bib, queryRun);
            result.reset();
            return;
        }
        if (total)
            *total += *base;
        else if (result.TotalTime)
            *result.TotalTime += *base;
    }
    // Table C counts its faults as time: with table C added at the end, the
    // whole-run result shows no penalty of its own.
    if (op == 129 && reInvokeInt(showJumping, "getAddPenaltyTableC", run) == 0) {
        QString table;
        if (showJumping)
            QMetaObject::invokeMethod(showJumping, run >= 100 ? "getTableFISE2" : "getTableFISE", Qt::DirectConnection,
                                      Q_RETURN_ARG(QString, table), Q_ARG(int, run));
        if (table == QLatin1String("C"))
            penalty = 0;
    }
    OptionalTicks shown = total ? total : result.TotalTime ? result.TotalTime : result.RunTime;
    // A stopped countdown shows no time yet.
    if (shown && *shown > 0 && reProperty(showJumping, "status").toInt() == ReCountdownStopped)
        shown = qint64(0);
    if (time)
        *time = shown;
    if (penaltyTicks)
        *penaltyTicks = Utils::secondsToTicks(penalty);
    if (penaltyPrecision)
        *penaltyPrecision = Utils::getPenaltyPrecision();
    if (penaltySum)
        *penaltySum = penalty;
}

// ---------------------------------------------------------------------------
// The result engine

void FunctionDisplayboard::displayResult(const DisplayboardCommand &command, OptionalTicks *time, int displayType,
                                         const boost::optional<unsigned> &row, int column,
                                         const boost::optional<unsigned> &flags, Result *result, qint64 *penaltyTicks,
                                         int *precision, double *penaltySum)
{
    OptionalTicks localTime;
    Result localResult;
    qint64 localPenalty = 0;
    double localPenaltySum = 0;
    int localPrecision = racePrecision();
    OptionalTicks &outTime = time ? *time : localTime;
    Result &res = result ? *result : localResult;
    qint64 &outPenalty = penaltyTicks ? *penaltyTicks : localPenalty;
    double &outPenaltySum = penaltySum ? *penaltySum : localPenaltySum;
    int &outPrecision = precision ? *precision : localPrecision;
    outTime = boost::none;
    res = Result();
    outPenalty = 0;
    outPrecision = racePrecision();
    outPenaltySum = 0;
    const unsigned format = flags ? *flags : 0x900u;
    const uint kind = programKind();

    if (reIsDual(kind) && (!command.bib || *command.bib == ReNoCompetitor))
        return;

    if (command.operation == DisplayboardOperation::BeforeStart) {
        if (command.displayMode == RK::SHOW_GAP) {
            outTime = qint64(0);
        } else {
            int penaltyPrecision = outPrecision;
            getTimeData(command, row, &outTime, &outPenalty, &penaltyPrecision, &outPenaltySum);
            if (precision)
                outPrecision = penaltyPrecision;
        }
        res.LapTime = qint64(0);
    } else {
        bool chooseTime = true;
        if (kind == ReSimpleStopwatch && command.logicalChannel == 0) {
            outTime = reProperty(programObjectOf(int(ReSimpleStopwatch)), "timeValue").toLongLong();
        } else {
            if (!command.bib)
                return;
            if (kind == ReShowJumping) {
                getShowJumpingResult(command, res, &outTime, &outPenalty, &outPrecision, &outPenaltySum);
                chooseTime = false;
            } else {
                calcRunResultOf(command, command.displayMode == RK::SHOW_TOTAL, kind == ReSwimming ? 0x2000000 : 0,
                                res);
            }
        }
        if (chooseTime) {
            QObject *dual = dualProgram();
            const bool runOnly = reIsDual(kind)
                && (reProperty(dual, "isRunBlocked").toBool()
                    || (kind == ReParallelSlalom && reProperty(dual, "state").toInt() == 2));
            OptionalTicks chosen;
            bool chosenRule = true;
            if (runOnly) {
                chosen = res.RunTime;
            } else {
                switch (command.displayMode) {
                case RK::SHOW_TOTAL: chosen = res.TotalTime ? res.TotalTime : res.RunTime; break;
                case RK::SHOW_MANCHE:
                case RK::SHOW_COUNTDOWN:
                case RK::SHOW_FORERUNNER: chosen = res.RunTime; break;
                case RK::SHOW_LAP:
                case RK::SHOW_GAP: chosen = res.LapTime ? res.LapTime : res.RunTime; break;
                default: chosenRule = false; break;
                }
            }
            if (chosenRule) {
                // No time for the display mode: nothing is written at all.
                if (!chosen)
                    return;
                outTime = chosen;
            }
        }
    }

    if (row) {
        if (displayType != 0)
            return;
        const int target = int(*row) * 256 + column;
        if (outTime) {
            if (kind == ReShowJumping && command.bib && isOverTimeLimitOf(*command.bib, command.run)) {
                const QByteArray text = format == 0x700 ? reTr(" Elim.", "Eliminated, short")
                                                        : reTr("Eliminated", "Eliminated");
                sendText(target, "%s", text.constData());
            } else if (kind == ReShowJumping && command.operation == DisplayboardOperation::PenaltyResult && precision) {
                const char prefix = reFirstOf(QCoreApplication::translate("CyclicDisplayboard", "P", "Penalty").toLatin1(), 'P');
                displayTime(target, OptionalTicks(outPenalty), int(format), Utils::getPenaltyPrecision(), prefix,
                            quint8(1), boost::none, false);
            } else {
                displayTime(target, outTime, int(format), racePrecision(), 0, boost::none, boost::none, false);
            }
        } else {
            pauseTimer(0)->setCount(0);
            clearTabRowAt(target);
        }
        return;
    }
    sendResultToSerial(command, outTime, res, outPenaltySum);
}

void FunctionDisplayboard::clearTabRowAt(int target)
{
    sendText(target, "%s", "         ");
}

void FunctionDisplayboard::sendResultToSerial(const DisplayboardCommand &command, const OptionalTicks &time,
                                              const Result &result, double penaltySum)
{
    if (RankingsListModelEx *ranking = rankingModel.data())
        ranking->setGroupFilter(command.group ? boost::optional<int>(int(*command.group)) : boost::none);
    Serial *link = serial;
    if (!link || !time)
        return;
    bool any = false;
    for (int protocol : {1, 2, 3, 6, 7, 5, 4})
        any = any || link->hasOutputProtocol(protocol);
    if (!any)
        return;
    const uint kind = programKind();
    Result record;
    record.BibNumber = command.bib.value_or(0);
    record.Run = quint32(std::max(0, command.run));
    record.LogicalChannel = unsigned(command.logicalChannel) == ReNoChannel ? 0u : quint32(command.logicalChannel);
    record.LapNumber = result.LogicalChannel >= 1 && result.LogicalChannel <= ReMaxLap ? result.LogicalChannel : 0u;
    if (command.bib) {
        boost::optional<unsigned> rankKind;
        const unsigned rank = getRankingPosition(
            *command.bib, unsigned(command.logicalChannel), unsigned(std::max(0, command.run)),
            command.group ? QVariant(*command.group) : QVariant(),
            command.time ? boost::optional<unsigned>(unsigned(*command.time)) : boost::none, &rankKind, nullptr,
            nullptr, nullptr, nullptr);
        record.Rank = rankKind && *rankKind == 1u ? 0 : qint64(rank);
    }
    record.RunTime = time;
    record.TotalPenalty = penaltySum;
    record.EventPenalty = result.EventPenalty;
    record.TimePenalty = result.TimePenalty;
    record.TimeCorrection = result.TimeCorrection;

    // Modes without a line of their own send no mode letter.
    QString mode;
    switch (command.displayMode) {
    case RK::SHOW_TOTAL: mode = QStringLiteral("b"); break;
    case RK::SHOW_MANCHE:
    case RK::SHOW_COUNTDOWN:
    case RK::SHOW_FORERUNNER: mode = QStringLiteral("a"); break;
    case RK::SHOW_LAP: mode = QStringLiteral("c"); break;
    case RK::SHOW_GAP: mode = QStringLiteral("t"); break;
    default: break;
    }
    const QString second = kind == ReShowJumping ? QStringLiteral("p") : QStringLiteral("0");
    if (!reIsDual(kind)) {
        link->serial_outTime(record, mode, second, 0, 1, false);
        return;
    }
    QObject *dual = dualProgram();
    const quint32 bib = record.BibNumber;
    if (kind == ReDualTimer && reProperty(dual, "configuration").toInt() == 2) {
        char letter = 0;
        if (bib == reProperty(dual, "bibNumber1").toUInt() || bib == reProperty(dual, "bibNumber2").toUInt())
            letter = 'R';
        else if (bib == reProperty(dual, "bibNumber3").toUInt() || bib == reProperty(dual, "bibNumber4").toUInt())
            letter = 'B';
        if (letter)
            link->serial_outTime(record, mode, second, letter, 1, false);
        return;
    }
    char letter = 0;
    if (command.value3 && bib == *command.value3)
        letter = 'R';
    else if (command.value4 && bib == *command.value4)
        letter = 'B';
    if (letter)
        link->serial_outTime(record, mode, second, letter, 1, false);
    // The difference between the tracks follows as a gap line ("t"): the
    // dual programs' own track records are theirs; what they publish is the
    // offset of each track.
    const RunningRace *race = runningRace();
    if (!race || race->getCurrentRun() == 0)
        return;
    if (reProperty(dual, "isEndA").toBool() || reProperty(dual, "isEndB").toBool())
        return;
    if (command.track != 1 && command.value4.value_or(0) != ReNoCompetitor)
        return;
    const qint64 d = reProperty(dual, "offsetA").toLongLong() - reProperty(dual, "offsetB").toLongLong();
    Result gap = record;
    gap.RunTime = d;
    if (d == 0) {
        if (command.value3) {
            gap.BibNumber = *command.value3;
            link->serial_outTime(gap, QStringLiteral("t"), second, 'R', 1, false);
        }
        if (command.value4) {
            gap.BibNumber = *command.value4;
            link->serial_outTime(gap, QStringLiteral("t"), second, 'B', 1, false);
        }
    } else if (d > 0 && command.value3) {
        gap.BibNumber = *command.value3;
        link->serial_outTime(gap, QStringLiteral("t"), second, 'R', 1, false);
    } else if (d < 0 && command.value4) {
        gap.BibNumber = *command.value4;
        link->serial_outTime(gap, QStringLiteral("t"), second, 'B', 1, false);
    }
}

// ---------------------------------------------------------------------------
// Rank, number and lane on text tabs

void FunctionDisplayboard::displayRankNumberLane(const boost::optional<quint32> &bib, unsigned logicalChannel,
                                                 unsigned run, const QVariant &group, unsigned row, int column,
                                                 unsigned rank, bool labels, bool lookUp)
{
    if (!bib)
        return;
    const int target = int(row) * 256 + column;
    unsigned r = rank;
    bool isLap = false;
    if (rank == 0 && lookUp) {
        boost::optional<unsigned> kind;
        r = getRankingPosition(*bib, logicalChannel, run, group, boost::none, &kind, nullptr, nullptr, nullptr,
                               nullptr);
        isLap = kind && *kind == 1u;
    }
    const bool swimming = programKind() == ReSwimming;
    boost::optional<quint32> n = *bib;
    if (swimming)
        n = findSwimmingLaneOf(bib, int(run));
    const QByteArray label = swimming ? reTr("L", "Lane") : reTr("N", "Number");
    const QByteArray rankLabel = reTr("R", "Rank");
    QByteArray text;
    if (!isLap && r >= 1 && (r <= 98 || (r <= 998 && !labels))) {
        if (!labels)
            text = n && *n <= 9999 ? reFormat("%-3.1u %4.1u ", r, *n) : reFormat("%-3.1u ---- ", r);
        else
            text = n && *n <= 999 ? rankLabel + reFormat("%2.1u ", r) + label + reFormat("%3.1u", *n)
                                  : rankLabel + reFormat("%2.1u ", r) + label + "--- ";
    } else if (isLap && labels && r >= 1 && r <= 98) {
        const QByteArray lapLabel = reTr("L", "Lap");
        text = n && *n <= 999 ? lapLabel + reFormat("%2.1u ", r) + label + reFormat("%3.1u", *n)
                              : lapLabel + reFormat("%2.1u ", r) + label + "--- ";
    } else if (!labels) {
        text = n && *n <= 9999 ? reFormat("    %4.1u ", *n) : QByteArray("    ---- ");
    } else if (n && *n <= 999) {
        text = rankLabel + "   " + label + reFormat("%3.1u", *n);
    } else {
        text = swimming ? reTr("R-- L--- ", "Rank & Lane") : reTr("R-- N--- ", "Rank & Number");
    }
    sendText(target, "%s", text.constData());
}

// ---------------------------------------------------------------------------
// Ranking rows by position

bool FunctionDisplayboard::displayRankRow(unsigned position, unsigned row, unsigned fields, const QVariant &group)
{
    RankingPtr entry, leader;
    const bool active = rankingActive();
    if (active && rankingGetNthRankData(position, isShowLapRank, group, &entry, &leader) && entry) {
        qint64 net = 0, penalty = 0;
        int penaltyPrecision = 0, laps = 0;
        rankingRankTimes(entry, leader, &net, &penalty, &penaltyPrecision, &laps, isRankingTimeInGap);
        RankRowOptions options;
        options.prefix = isRankingTimeInGap && position != 1 ? '+' : 0;
        // Tied competitors share the rank the ranking gave them, as on the graphic rows.
        const unsigned rank = reRankOf(entry) != 0 || entry->property("Rank").isValid() ? reRankOf(entry) : position;
        displayGapOrLaps(quint32(entry->getBibNumber()), quint32(entry->getRun()), row, fields, rank,
                         OptionalTicks(net), racePrecision(), OptionalTicks(penalty), laps, options);
        return true;
    }
    const int blanks = active && fields == 2 ? 18 : 36;
    sendText(int(row) * 256, "%s", QByteArray(blanks, ' ').constData());
    dropRowNames(row, true, false, false);
    return false;
}

bool FunctionDisplayboard::displayLineProtocolRank(unsigned position, unsigned row, const QVariant &group)
{
    RankingPtr entry, leader;
    if (rankingActive() && rankingGetNthRankData(position, isShowLapRank, group, &entry, &leader) && entry) {
        qint64 net = 0;
        rankingRankTimes(entry, leader, &net, nullptr, nullptr, nullptr, isRankingTimeInGap);
        sendLineProtocolTime(row, entry->getBibNumber(), net, position, 'D', 7);
        return true;
    }
    clearLineProtocolRow(row);
    return false;
}

bool FunctionDisplayboard::displayRankPositionAs(int kind, int displayType, unsigned position, unsigned row,
                                                 int widthUnits, const QVariant &group, unsigned subRow, uint op,
                                                 unsigned highest)
{
    RankingPtr entry, leader;
    const bool found = rankingActive() && (highest == 0 || position <= highest)
        && rankingGetNthRankData(position, isShowLapRank, group, &entry, &leader) && entry;
    if (found) {
        qint64 net = 0, penalty = 0;
        int penaltyPrecision = 0, laps = 0;
        rankingRankTimes(entry, leader, &net, &penalty, &penaltyPrecision, &laps, isRankingTimeInGap);
        RankRowOptions options;
        options.prefix = isRankingTimeInGap && position != 1 ? '+' : 0;
        options.timeOp = op;
        const auto writer = kind == 1 ? &FunctionDisplayboard::displayLapsBehind
                                      : &FunctionDisplayboard::displayLapsBehindLane;
        (this->*writer)(displayType, quint32(entry->getBibNumber()), quint32(entry->getRun()), row, widthUnits, subRow,
                        reRankOf(entry), OptionalTicks(net), laps, OptionalTicks(penalty), racePrecision(), options);
        return true;
    }
    const int height = kind == 1 ? 8 : 12;
    clearGraphicRect(displayType, 0, int(row) * 24 + height * int(subRow), widthUnits * 90, height, op);
    dropRowNames(row, subRow == 0, subRow == 1, subRow == 2);
    return false;
}

bool FunctionDisplayboard::displayRankPosition(int displayType, unsigned position, unsigned row, int widthUnits,
                                               const QVariant &group, unsigned subRow, uint op, unsigned highest)
{
    return displayRankPositionAs(1, displayType, position, row, widthUnits, group, subRow, op, highest);
}

bool FunctionDisplayboard::displayRankPositionLane(int displayType, unsigned position, unsigned row, int widthUnits,
                                                   const QVariant &group, unsigned subRow, uint op, unsigned highest)
{
    return displayRankPositionAs(2, displayType, position, row, widthUnits, group, subRow, op, highest);
}

void FunctionDisplayboard::clearSwimmingLine(int displayType, unsigned row, unsigned subRow, int lines, bool wide,
                                             uint op)
{
    const int height = lines == 3 ? 8 : 12;
    clearGraphicRect(displayType, 0, int(row) * 24 + height * int(subRow), wide ? 180 : 90, height, op);
    dropRowNames(row, subRow == 0, subRow == 1, subRow == 2);
}

bool FunctionDisplayboard::displaySwimmingLane(DisplayboardCommand command, unsigned, unsigned row, unsigned third,
                                               bool wide, uint op, unsigned)
{
    clearSwimmingLine(command.displayType, row, third, 3, wide, op);
    return false;
}

bool FunctionDisplayboard::displaySwimmingLaneRank(DisplayboardCommand command, unsigned, unsigned row, unsigned half,
                                                   bool wide, uint op, unsigned)
{
    clearSwimmingLine(command.displayType, row, half, 2, wide, op);
    return false;
}

bool FunctionDisplayboard::rankingActive()
{
    return !rankingModel.isNull();
}

// ---------------------------------------------------------------------------
// Ranking rows of one entry

void FunctionDisplayboard::displayRankLine(unsigned row, unsigned subRow, const RankingPtr &entry, int displayType,
                                           int kind, const RankRowOptions &options, uint op)
{
    writeRankEntry(row, subRow, entry, displayType, kind, options, op, true);
}

void FunctionDisplayboard::displayRankLineText(unsigned row, unsigned subRow, const RankingPtr &entry,
                                               int displayType, int kind, const RankRowOptions &options, uint op)
{
    writeRankEntry(row, subRow, entry, displayType, kind, options, op, false);
}

void FunctionDisplayboard::writeRankEntry(unsigned row, unsigned subRow, const RankingPtr &entry, int displayType,
                                          int kind, const RankRowOptions &options, uint op, bool withNumberRows)
{
    const bool graphic = displayType == 1 || displayType == 13;
    if (!entry) {
        if (!graphic) {
            sendText(int(row) * 256, "%s", QByteArray(36, ' ').constData());
            dropRowNames(row, true, false, false);
        } else if (kind == 1 || kind == 2) {
            const int height = kind == 1 ? 8 : 12;
            dropRowNames(row, subRow == 0, subRow == 1, subRow == 2);
            clearGraphicRect(displayType, 0, int(row) * 24 + height * int(subRow), 180, height, op);
        } else if (kind == 4 && withNumberRows) {
            clearGraphicRect(displayType, 0, int(row) * 24, 450, 24, 0);
            dropRowNames(row, true, false, false);
        }
        return;
    }
    qint64 net = 0, penalty = 0;
    int penaltyPrecision = 0, laps = 0;
    rankingRankTimes(entry, RankingPtr(), &net, &penalty, &penaltyPrecision, &laps, false);
    const quint32 bib = quint32(entry->getBibNumber());
    const quint32 run = quint32(entry->getRun());
    const unsigned rank = reRankOf(entry);
    if (!graphic) {
        displayGapOrLaps(bib, run, row, 4, rank, OptionalTicks(net), racePrecision(), OptionalTicks(penalty), laps,
                         options);
    } else if (kind == 1) {
        displayLapsBehind(displayType, bib, run, row, 2, subRow, rank, OptionalTicks(net), laps, OptionalTicks(penalty),
                          racePrecision(), options);
    } else if (kind == 2) {
        displayLapsBehindLane(displayType, bib, run, row, 2, subRow, rank, OptionalTicks(net), laps,
                              OptionalTicks(penalty), racePrecision(), options);
    } else if (kind == 4 && withNumberRows) {
        displayLapsBehindNumber(displayType, bib, run, row, rank, OptionalTicks(net), laps, options);
    }
}

bool FunctionDisplayboard::penaltyInTimeColumn(quint32 run)
{
    return programKind() == ReShowJumping
        && reInvokeInt(programObjectOf(int(ReShowJumping)), "getTableRankMode", int(run)) == 2;
}

QByteArray FunctionDisplayboard::lapsBehindText(int lapsBehind) const
{
    if (lapsBehind == 1 || lapsBehind == -1)
        return reTr("-1 lap  ", "Laps behind");
    return reTr("-%1 laps ", "Laps behind").replace("%1", QByteArray::number(std::abs(lapsBehind) % 10));
}

void FunctionDisplayboard::displayGapOrLaps(quint32 bib, quint32 run, unsigned row, unsigned fields, unsigned rank,
                                            const OptionalTicks &time, int precision, const OptionalTicks &penalty,
                                            int lapsBehind, const RankRowOptions &options)
{
    const int base = int(row) * 256;
    if (!options.timeOnly)
        displayRankNumberLane(bib, ReStop, run, QVariant(), row, 0, rank >= 1 && rank <= 99 ? rank : 0, false, false);
    const bool sj = penaltyInTimeColumn(run);
    if (sj) {
        const int pp = Utils::getPenaltyPrecision();
        if (pp >= RePrecisionDmil && pp <= RePrecisionDec)
            displayTime(base + 9, penalty, 0x400 | 3, RePrecisionDec, 0, quint8(1), boost::none, false);
        else if (pp == RePrecisionSec)
            displayTime(base + 9, penalty, 0x900, RePrecisionSec, 0, quint8(1), boost::none, false);
        else
            clearTabRowAt(base + 9);
        displayTime(base + 18, time, 0x900, precision, options.prefix, boost::none, boost::none, false);
    } else if (rankingLapsMode() && lapsBehind != 0) {
        sendText(base + 9, "%s", (" " + lapsBehindText(lapsBehind)).constData());
    } else if (time) {
        displayTime(base + 9, time, 0x900, precision, options.prefix, boost::none, boost::none, false);
    } else {
        clearTabRowAt(base + 9);
    }
    if (options.timeOnly || fields < 3)
        return;
    DisplayboardNameField field;
    field.subRow = row * 3;
    field.displayType = 0;
    field.x = sj ? 27 : 18;
    field.width = sj ? 9 : 18;
    field.narrowWidth = sj ? 5 : 14;
    field.clearWidth = sj ? 9 : 18;
    displayName(0, bib, run, field);
}

void FunctionDisplayboard::displayLapsBehind(int displayType, quint32 bib, quint32 run, unsigned row, int columns,
                                             unsigned subRow, unsigned rank, const OptionalTicks &time, int lapsBehind,
                                             const OptionalTicks &penalty, int precision,
                                             const RankRowOptions &options)
{
    writeGraphicRankRow(1, displayType, bib, run, row, columns, subRow, rank, time, lapsBehind, penalty, precision,
                        options);
}

void FunctionDisplayboard::displayLapsBehindLane(int displayType, quint32 bib, quint32 run, unsigned row, int columns,
                                                 unsigned subRow, unsigned rank, const OptionalTicks &time,
                                                 int lapsBehind, const OptionalTicks &penalty, int precision,
                                                 const RankRowOptions &options)
{
    writeGraphicRankRow(2, displayType, bib, run, row, columns, subRow, rank, time, lapsBehind, penalty, precision,
                        options);
}

// The two graphic ranking rows differ only in their lines, fonts and places.
void FunctionDisplayboard::writeGraphicRankRow(int kind, int displayType, quint32 bib, quint32 run, unsigned row,
                                               int columns, unsigned subRow, unsigned rank, const OptionalTicks &time,
                                               int lapsBehind, const OptionalTicks &penalty, int precision,
                                               const RankRowOptions &options)
{
    const bool lines3 = kind == 1;
    const int height = lines3 ? 8 : 12;
    const uint font = lines3 ? 1 : 2;
    const int y = int(row) * 24 + height * int(subRow);
    const bool led = isLedBoard(displayType);
    const bool sj = penaltyInTimeColumn(run);
    const int secondX = lines3 ? 73 : 76;
    if (!options.timeOnly) {
        const bool bibFits = lines3 ? (led ? bib < 9999 : bib <= 998) : bib < 999;
        const char *withBib = lines3 && led ? "%-2.1u\xff%4.1u" : "%-2.1u\xff%3.1u";
        const char *noRankBib = lines3 && led ? "  \xff%4.1u" : "  \xff%3.1u";
        QByteArray text;
        if (rank >= 1 && rank <= 99)
            text = bibFits ? reFormat(withBib, rank, bib) : reFormat("%-2.1u\xff   ", rank);
        else
            text = bibFits ? reFormat(noRankBib, bib) : QByteArray("  \xff   ");
        // The drawing formatter reads its texts as UTF-8; the narrow blank is Latin-1 here.
        drawGraphicText(displayType, 0, y, 128, font, "%s", QString::fromLatin1(text).toUtf8().constData());
    }
    const uint op = options.timeOnly ? options.timeOp : 128u;
    const auto timeWriter = lines3 && !sj ? &FunctionDisplayboard::drawGraphicTime
                                          : &FunctionDisplayboard::drawGraphicRunningTime;
    if (sj) {
        drawGraphicTime(displayType, 42, y, op, Utils::getPenaltyPrecision(), font, 32, penalty, 0, quint8(1));
        if (time)
            (this->*timeWriter)(displayType, secondX, y, op, precision, font, 48, time, options.prefix, boost::none);
        else
            clearGraphicRect(displayType, secondX, y, 48, height, op);
    } else if (rankingLapsMode() && lapsBehind != 0) {
        clearGraphicRect(displayType, 42, y, 48, height, op);
        drawGraphicText(displayType, 42, y, op, font, "%s", lapsBehindText(lapsBehind).constData());
    } else if (time) {
        (this->*(lines3 ? &FunctionDisplayboard::drawGraphicTime : &FunctionDisplayboard::drawGraphicRunningTime))(
            displayType, 42, y, op, precision, font, 48, time, options.prefix, boost::none);
    } else {
        clearGraphicRect(displayType, 42, y, 48, height, op);
    }
    if (options.timeOnly)
        return;
    DisplayboardNameField field;
    field.subRow = row * 3 + subRow;
    field.font = qint32(font);
    field.displayType = displayType;
    field.yOffset = height * int(subRow);
    field.op = 128;
    if (lines3) {
        if (!sj && columns < 2)
            return;
        field.x = sj ? 126 : 95;
        field.nationX = 165;
        field.width = sj ? 8 : 14;
        field.narrowWidth = sj ? 4 : 10;
        field.clearWidth = sj ? 54 : 85;
    } else {
        if (columns < 2)
            return;
        field.x = sj ? 129 : 95;
        field.nationX = columns * 90 - 24;
        field.width = columns * 90 - field.x;
        field.narrowWidth = field.width - 27;
        field.clearWidth = field.width;
    }
    displayName(0, bib, run, field);
}

void FunctionDisplayboard::displayLapsBehindNumber(int displayType, quint32 bib, quint32 run, unsigned row,
                                                   unsigned rank, const OptionalTicks &time, int lapsBehind,
                                                   const RankRowOptions &options)
{
    const int y = int(row) * 24;
    if (!options.timeOnly) {
        drawGraphicText(displayType, 0, y, 128, 4, "%s",
                        (rank >= 1 && rank <= 999 ? reFormat("%-3.1ld", long(rank)) : QByteArray("---")).constData());
        drawGraphicText(displayType, 56, y, 128, 4, "%s",
                        (bib < 999 ? reFormat("%3.1u", bib) : QByteArray("---")).constData());
    }
    const uint op = options.timeOnly ? options.timeOp : 128u;
    if (rankingLapsMode() && lapsBehind != 0) {
        clearGraphicRect(displayType, 114, y, 95, 24, op);
        drawGraphicText(displayType, 114, y, op, 4, "%s", lapsBehindText(lapsBehind).constData());
    } else if (time) {
        drawGraphicRunningTime(displayType, 114, y, op, racePrecision(), 4, 95, time, options.prefix, boost::none);
    } else {
        clearGraphicRect(displayType, 114, y, 95, 24, op);
    }
    if (options.timeOnly)
        return;
    DisplayboardNameField field;
    field.subRow = row * 3;
    field.font = 3;
    field.displayType = displayType;
    field.x = 210;
    field.nationX = 390;
    field.width = 240;
    field.narrowWidth = 180;
    field.clearWidth = 240;
    displayName(0, bib, run, field);
}

void FunctionDisplayboard::displayRankTime(unsigned row, unsigned subRow, const RankingPtr &entry, int displayType,
                                           int kind, uint op)
{
    if (!entry) {
        if (displayType == 0) {
            clearTabRowAt(int(row) * 256);
        } else if (displayType == 4) {
            clearLineProtocolRow(row);
        } else if (kind == 2) {
            dropRowNames(row, subRow == 0, subRow == 1, false);
            clearGraphicRect(displayType, 0, int(row) * 24 + 12 * int(subRow), 180, 12, op);
        }
        return;
    }
    qint64 net = 0, penalty = 0;
    int laps = 0;
    rankingRankTimes(entry, RankingPtr(), &net, &penalty, nullptr, &laps, false);
    if (displayType == 0) {
        displayTime(int(row) * 256, OptionalTicks(net), 0x900, racePrecision(), 0, boost::none, boost::none, false);
    } else if (displayType == 4) {
        sendLineProtocolTime(row, entry->getBibNumber(), net, 1, 'D', 7);
    } else if ((displayType == 1 || displayType == 13) && kind == 2) {
        RankRowOptions options;
        options.timeOp = op;
        displayLapsBehindLane(displayType, quint32(entry->getBibNumber()), quint32(entry->getRun()), row, 2, subRow, 1,
                              OptionalTicks(net), laps, OptionalTicks(penalty), racePrecision(), options);
    }
}

// ---------------------------------------------------------------------------
// Two-track rows

bool FunctionDisplayboard::gapTimeMode(int precision, unsigned &mode, bool &leadingBlank) const
{
    leadingBlank = false;
    const uint kind = programKind();
    if (kind == RePcOnline || kind == ReBackup)
        precision = RePrecisionSec;
    switch (precision) {
    case RePrecisionDmil: mode = 4u << 8 | 0; return true;
    case RePrecisionMil: mode = 3u << 8 | 1; return true;
    case RePrecisionCen: mode = 2u << 8 | 2; return true;
    case RePrecisionDec: mode = 1u << 8 | 3; return true;
    case RePrecisionSec:
        mode = 0u << 8 | 5;
        leadingBlank = !isTimeWithoutPoint;
        return true;
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// OSM6 and Ares rank lines

bool FunctionDisplayboard::displayOsm6RankLine(int displayType, unsigned position, unsigned line,
                                               const QVariant &group, unsigned linesPerPosition)
{
    Q_UNUSED(displayType)
    const bool twoLines = linesPerPosition == 2;
    const unsigned rankPosition = twoLines ? (position - 1) / 2 + 1 : position;
    RankingPtr entry, leader;
    if (!rankingActive() || !rankingGetNthRankData(rankPosition, isShowLapRank, group, &entry, &leader) || !entry) {
        displaySwimmingLaneDigit(line);
        return false;
    }
    qint64 net = 0, penalty = 0;
    int penaltyPrecision = 0, laps = 0;
    rankingRankTimes(entry, leader, &net, &penalty, &penaltyPrecision, &laps, isRankingTimeInGap);
    const int precision = racePrecision();
    const bool onlySeconds = raceOnlySeconds();
    const uint kind = programKind();
    const qint64 bib = entry->getBibNumber();
    const quint32 run = quint32(entry->getRun());
    const unsigned rank = reRankOf(entry) ? reRankOf(entry) : rankPosition;
    // The formatter's text from its first character, cut to the form's width.
    const auto timeText = [&](qint64 ticks, unsigned lead, int p, bool seconds, int cut) {
        char buffer[16] = {};
        const unsigned flags = ((lead - 255u * unsigned(p)) | visualizationMode);
        const unsigned start = DateTime::timeFormatter(ticks, buffer, int(sizeof buffer), flags, seconds, false, 0,
                                                       false, nullptr);
        QByteArray text(buffer + std::min<unsigned>(start, sizeof buffer - 1));
        return cut > 0 ? text.left(cut) : text;
    };
    const RunningRace *race = runningRace();
    const bool sjPenalty = kind == ReShowJumping
        && (reInvokeInt(programObjectOf(int(ReShowJumping)), "getTableRankMode", int(run)) & 2);
    const bool unitPoints = sjPenalty && race && race->getPointPrecision() == int(RK::POINT_PRECISION_UNIT)
        && race->penaltyPointVisualizationMode == int(RK::PEN);
    const auto penaltyForm = [&](unsigned lead, int cut) {
        return sjPenalty ? timeText(penalty, lead, Utils::getPenaltyPrecision(), true, cut)
                         : timeText(net, lead, precision, onlySeconds, cut);
    };
    QByteArray text;
    if (kind == ReSwimming) {
        char buffer[16] = {};
        const unsigned start = DateTime::timeFormatter(net, buffer, int(sizeof buffer),
                                                       visualizationMode | unsigned(precision) | 0x300u, onlySeconds,
                                                       false, 0, false, nullptr);
        text = reFormat("%01d %01lld %s", int(rank % 10), (long long)(bib % 10),
                        buffer + std::min<unsigned>(start, sizeof buffer - 1));
    } else if (!twoLines) {
        if (unitPoints)
            text = reFormat("%dN%3lldR%01lldT%3lld", int(rank), (long long)(bib % 1000), (long long)(penalty / 50000),
                            (long long)(net / 50000));
        else if (sjPenalty)
            text = reFormat("%dN%3lld %s", int(rank), (long long)(bib % 1000), penaltyForm(0x700, 6).constData());
        else if (bib < 100)
            text = reFormat("%dN%2lld %s", int(rank), (long long)bib, timeText(net, 0x700, precision, onlySeconds, 6).constData());
        else
            text = reFormat("%dN   %s", int(rank), timeText(net, 0x700, precision, onlySeconds, 6).constData());
    } else if (position % 2 == 1) {
        QString name;
        DisplayboardNameField field;
        field.width = 9;
        field.out = &name;
        displayName(0, quint32(bib), run, field);
        text = reTr("R%u %s", "Ranking").replace("%u", QByteArray::number(rank)).replace("%s", name.toLatin1());
    } else if (unitPoints) {
        text = reFormat("%3lld %01lld %s", (long long)(bib % 1000), (long long)((penalty / 50000) % 10),
                        timeText(penalty, 0x700, precision, onlySeconds, 6).constData());
    } else if (sjPenalty) {
        text = reFormat("%3lld %s", (long long)(bib % 1000), penaltyForm(0x500, 8).constData());
    } else if (bib < 1000) {
        text = reFormat("%3lld %s", (long long)bib, timeText(net, 0x500, precision, onlySeconds, 8).constData());
    } else {
        text = reFormat("    %s", timeText(net, 0x500, precision, onlySeconds, 8).constData());
    }
    sendOsm6Line(line, text);
    return true;
}

// ---------------------------------------------------------------------------
// Graphic headers

bool FunctionDisplayboard::headerGap(const RankHeader &header, qint64 &gap) const
{
    gap = 0;
    if (!header.current)
        return false;
    if (header.previous && header.previous != header.current) {
        gap = header.current->getNetTime() - header.previous->getNetTime();
        return true;
    }
    // The first position: its reference is the third entry given; without
    // one the gap has no reference and stays blank.
    if (header.previous != header.current || !header.third)
        return false;
    const bool laps = reProperty(programObjectOf(0), "lastLapsMode").toInt() != 0 && header.third->getLap() != 0;
    gap = laps ? 0 : header.current->getNetTime() - header.third->getNetTime();
    return true;
}

void FunctionDisplayboard::drawHeaderText(int displayType, int x, int y, uint op, const QByteArray &letter,
                                          const QByteArray &text)
{
    // The drawing formatter reads UTF-8; the narrow blank is Latin-1 in these texts.
    drawGraphicText(displayType, x, y, op, 2, "%s", QString::fromLatin1(letter + text).toUtf8().constData());
}

void FunctionDisplayboard::drawNumberOrLaneHeader(int displayType, quint32 bib, int heat, int y, uint op)
{
    if (programKind() == ReSwimming) {
        const boost::optional<quint32> lane = findSwimmingLaneOf(bib, heat);
        if (!lane || *lane < 1 || *lane > 10)
            return;
        drawHeaderText(displayType, 40, y, op, reTr("L", "Lane"), reFormat("\xff%5.1u\xff", *lane));
        return;
    }
    drawHeaderText(displayType, 40, y, op, reTr("N", "Number"), reFormat("\xff%5.1u\xff", bib));
}

void FunctionDisplayboard::displayColumnHeader(int displayType, quint32 bib, quint32 run, const RankHeader &header)
{
    const int y = int(header.row) * 24;
    clearGraphicRect(displayType, 90, y, 90, 12, header.op);
    if (header.mode == 0 && header.position) {
        drawHeaderText(displayType, 0, y, header.op, reTr("R", "Rank"), reFormat("\xff%3.1u", header.position));
        qint64 gap = 0;
        if (headerGap(header, gap)) {
            drawGraphicTime(displayType, 100, y, header.op, racePrecision(), 2, 0, gap,
                            header.position == 1 ? char(0) : '+', quint8(raceOnlySeconds() ? 1 : 0));
        } else {
            clearGraphicRect(displayType, 90, y, 90, 12, header.op);
            return;
        }
    } else if (header.mode == 1) {
        drawHeaderText(displayType, 0, y, header.op, reTr("L", "Lap"), reFormat("\xff%3.1u", header.position));
    } else {
        drawHeaderText(displayType, 0, y, header.op, reTr("R", "Rank"), QByteArray("\xff   "));
    }
    drawNumberOrLaneHeader(displayType, bib, int(run), y, header.op);
}

void FunctionDisplayboard::displayRankHeaderRow(int displayType, quint32 bib, int heat, const RankHeader &header)
{
    const int y = int(header.row) * 24;
    if (header.mode == 0 && !header.position) {
        drawHeaderText(displayType, 0, y, header.op, reTr("R", "Rank"), QByteArray("\xff   "));
        drawNumberOrLaneHeader(displayType, bib, heat, y, header.op);
        return;
    }
    drawHeaderText(displayType, 0, y, header.op, header.mode == 1 ? reTr("L", "Lap") : reTr("R", "Rank"),
                   reFormat("\xff%3.1u", header.position));
    qint64 gap = 0;
    if (!headerGap(header, gap))
        return;
    const qint64 c = std::abs(gap);
    const int race = racePrecision();
    int precision = race;
    int x = 10;
    if (c > 1800000000) {
        // Ten hours and more: the gap has no room, the number shows instead.
        drawNumberOrLaneHeader(displayType, bib, heat, y, header.op);
        return;
    }
    if (c > 180000000) {
        precision = RePrecisionSec;
        x = 41;
    } else if (c >= 30000000) {
        precision = std::max(RePrecisionDec, race);
        x = 32;
    } else if (c >= 3000000) {
        precision = std::max(RePrecisionCen, race);
        x = 23;
    } else if (c >= 500000) {
        precision = std::max(RePrecisionMil, race);
        x = 18;
    }
    clearGraphicRect(displayType, 40, y, 50, 12, 128);
    const char sign = header.previous == header.current && c != 0 ? '-' : '+';
    int gx = x;
    int gy = y;
    if (isLedBoard(displayType))
        mapLedCoordinates(gx, gy);
    drawGraphicTimeText(displayType, gx, gy, header.op | 3u, precision, 2, 0, c, sign,
                        quint8(raceOnlySeconds() ? 1 : 0));
}

void FunctionDisplayboard::displayGapRunningGap(const DisplayboardCommand &command, unsigned row)
{
    namespace Op = DisplayboardOperation;
    QObject *dual = dualProgram();
    const RunningRace *race = runningRace();
    int op = command.operation;
    const bool remapped = (reProperty(dual, "isUsePhaseBracket").toBool() && reProperty(dual, "baseRun").toInt() == 0)
        || (race && race->getCurrentRun() == 0);
    if (remapped) {
        if (op == Op::Result || op == Op::ThirdResultPage)
            op = Op::SecondResultPage;
        else if (op == Op::SecondResultPage || op == Op::ResultFollowUp)
            op = Op::ThirdResultPage;
    }
    const auto resultOf = [&](const std::optional<quint32> &bib) {
        OptionalTicks time;
        if (!bib || *bib == ReNoCompetitor)
            return time;
        DisplayboardCommand track = command;
        track.bib = bib;
        displayResult(track, &time, 255, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
        return time;
    };
    const OptionalTicks a = resultOf(command.value3);
    const OptionalTicks b = resultOf(command.value4);
    const bool aDone = command.value1 && *command.value1 == 2;
    const bool bDone = command.value2 && *command.value2 == 2;
    const int base = int(row) * 256;
    const auto letterOf = [&](int track) {
        QString colour;
        if (dual)
            QMetaObject::invokeMethod(dual, "getTrackColorString", Qt::DirectConnection, Q_RETURN_ARG(QString, colour),
                                      Q_ARG(int, track));
        return colour.isEmpty() ? char(0) : colour.at(0).toLatin1();
    };
    unsigned mode = 0;
    bool blank = false;
    const bool known = gapTimeMode(racePrecision(), mode, blank);
    const auto writeGapMode = [&](int target, const OptionalTicks &time, char prefix, unsigned extra) {
        if (!known) {
            clearTabRowAt(target);
            return;
        }
        if (blank || (racePrecision() == RePrecisionCen && time && *time >= 0 && !raceOnlySeconds())) {
            sendText(target, " ");
            ++target;
        }
        sendTimeFrame(target, extra | mode, 0, time, nullptr, prefix, boost::none, false);
    };
    if (op == Op::Result || op == Op::ResultFollowUp) {
        const bool states = command.value1 && command.value2;
        if (states && a && b && ((aDone && bDone) || unsigned(command.logicalChannel) != ReStop)) {
            const qint64 difference = std::abs(*a - *b);
            writeGapMode(base, difference, letterOf(*a <= *b ? 0 : 1), ReGapMode);
        } else if (command.value4 && *command.value4 == ReNoCompetitor && aDone && a) {
            displayTime(base, a, 0x900, racePrecision(), 0, boost::none, boost::none, false);
        } else if (command.value3 && *command.value3 == ReNoCompetitor && bDone && b) {
            writeGapMode(base, b, 0, visualizationMode);
        }
        return;
    }
    if ((op == Op::SecondResultPage || op == Op::ThirdResultPage) && aDone && bDone && a && b) {
        const bool smaller = op == Op::SecondResultPage;
        const bool takeA = smaller ? *a <= *b : *a >= *b;
        clearTabRowAt(base);
        displayTime(base, takeA ? a : b, 0x900, racePrecision(), letterOf(takeA ? 0 : 1), boost::none, boost::none,
                    false);
    }
}

void FunctionDisplayboard::displayWinner(const DisplayboardCommand &command, unsigned row, const OptionalTicks &timeA,
                                         const OptionalTicks &timeB)
{
    const int base = int(row) * 256;
    const bool aLeft = command.value1 && command.value2
        && getTrackFlag(boost::optional<quint32>(*command.value1), boost::optional<quint32>(*command.value2))
            == RePistaR;
    const int columnA = aLeft ? 0 : 9;
    const int columnB = aLeft ? 9 : 0;
    QObject *dual = dualProgram();
    const RunningRace *race = runningRace();
    const bool remapped = (reProperty(dual, "isUsePhaseBracket").toBool() && reProperty(dual, "baseRun").toInt() == 0)
        || (race && race->getCurrentRun() == 0);
    const int op = command.operation;
    if (op == DisplayboardOperation::BeforeStart || op == DisplayboardOperation::SecondResultPage
        || op == DisplayboardOperation::ThirdResultPage || remapped) {
        sendText(base, "%s", QByteArray(18, ' ').constData());
        DisplayboardCommand a = command;
        a.bib = command.value3;
        a.displayMode = 255;
        displayResult(a, nullptr, 0, row, columnA, boost::none, nullptr, nullptr, nullptr, nullptr);
        DisplayboardCommand b = command;
        b.bib = command.value4;
        b.displayMode = 255;
        displayResult(b, nullptr, 0, row, columnB, boost::none, nullptr, nullptr, nullptr, nullptr);
        return;
    }
    OptionalTicks difference;
    const int compared = DateTime::compareOptionalTime(timeA, timeB, &difference);
    const QByteArray winner = reTr(" Winner  ", "Winner");
    unsigned gapMode = 0;
    bool blank = false;
    const bool gapShown = gapTimeMode(racePrecision(), gapMode, blank);
    const auto writeGap = [&](int column) {
        if (!gapShown) {
            clearTabRowAt(base + column);
            return;
        }
        int target = base + column;
        if (blank) {
            sendText(target, " ");
            ++target;
        }
        const OptionalTicks gap = difference ? OptionalTicks(std::abs(*difference)) : difference;
        sendTimeFrame(target, visualizationMode | ReGapMode | gapMode, 0, gap, nullptr, '+', boost::none, false);
    };
    if (compared == 0) {
        const bool noStart = programKind() == ReParallelSlalom
            && reProperty(programObjectOf(int(ReParallelSlalom)), "startMode").toInt() == 2;
        if (noStart) {
            sendText(base, "%s", QByteArray(18, ' ').constData());
            sendText(base + 4, "%s", reTr("SAMETIME", "Same time").constData());
        } else {
            displayTime(base + columnA, timeA, 0x900, racePrecision(), 0, boost::none, boost::none, false);
            displayTime(base + columnB, timeB, 0x900, racePrecision(), 0, boost::none, boost::none, false);
        }
    } else if (compared < 0) {
        clearTabRowAt(base + columnA);
        sendText(base + columnA, "%s", winner.constData());
        writeGap(columnB);
    } else {
        writeGap(columnA);
        clearTabRowAt(base + columnB);
        sendText(base + columnB, "%s", winner.constData());
    }
}

// ---------------------------------------------------------------------------
// Rotating ranking pages, the start list and the LED forms

boost::optional<qlonglong> FunctionDisplayboard::rowAskedData(unsigned row)
{
    DisplayboardsListModelEx *model = displayboardsModel.data();
    if (!model)
        return boost::none;
    for (int i = 0; i < model->rowCount(); ++i) {
        const QSharedPointer<Entities::Displayboard> entity = model->at(i);
        if (entity && entity->getRowIndex() == qlonglong(row))
            return entity->getData();
    }
    return boost::none;
}

QAbstractItemModel *FunctionDisplayboard::startListModel()
{
    // The race's next-to-start list model is not an item model of this
    // build yet: the page shows an empty list until it is.
    return nullptr;
}

QVariant FunctionDisplayboard::describeRotatingPage(const DisplayboardCommand &command, unsigned row, int positions,
                                                    unsigned p, bool set, int widthUnits, bool askPosition)
{
    namespace Op = DisplayboardOperation;
    const bool two = positions == 2;
    const bool wide = widthUnits >= 2;
    const bool swimming = programKind() == ReSwimming;
    const QString what = swimming ? QStringLiteral("Lane") : QStringLiteral("Num");
    const QString rankWhat = swimming ? QStringLiteral("Rank Lane") : QStringLiteral("Rank Num");
    const QString tail = wide ? QStringLiteral(" Name") : QString();
    QString name;
    if (!set)
        name = tr(qPrintable((two ? QStringLiteral("n/n+1 ") : QStringLiteral("n/n+1/n+2 ")) + rankWhat
                             + QStringLiteral(" Time") + tail));
    else if (two)
        name = tr(qPrintable(QStringLiteral("%u&%u ") + what + QStringLiteral(" Time") + tail))
                   .replace(QStringLiteral("%u&%u"), QStringLiteral("%1&%2").arg(p).arg(p + 1));
    else
        name = tr(qPrintable(QStringLiteral("%u&%u&%u ") + what + QStringLiteral(" Time") + tail))
                   .replace(QStringLiteral("%u&%u&%u"), QStringLiteral("%1&%2&%3").arg(p).arg(p + 1).arg(p + 2));
    const QString sample = getSampleTime(9, racePrecision(), false);
    QObject *showJumping = programObjectOf(int(ReShowJumping));
    const bool sjWide = showJumping && (reInvokeInt(showJumping, "getTableRankMode", 0) & 2);
    switch (command.operation) {
    case Op::BoardModel:
        return two && DeviceDisplayboard::isLedBoard(command.displayType) ? QStringLiteral("nDorLED")
                                                                            : QStringLiteral("Dorgan");
    case Op::Number: return QString::number(widthUnits);
    case Op::Name: return name;
    case Op::FirstSampleRow:
        if (!two)
            return name;
        return set ? tr(qPrintable(QStringLiteral("%1 123 %2") + tail)).arg(p).arg(sample)
                   : tr(qPrintable(QStringLiteral("nRank 123 %1") + tail)).arg(sample);
    case Op::Kind: return QStringLiteral("Static");
    case Op::SecondSampleRow:
        if (two)
            return set ? tr(qPrintable(QStringLiteral("%1 123 %2") + tail)).arg(p + 1).arg(sample)
                       : tr(qPrintable(QStringLiteral("n+1Rank 123 %1") + tail)).arg(sample);
        // The three-position page shows the number 1 here whatever its position.
        if (wide)
            return set ? tr("%1 123 %2 Name").arg(1).arg(sample) : tr("n 123 %1 Name").arg(sample);
        return set ? QStringLiteral("%1 123 %2").arg(1).arg(sample) : QStringLiteral("n 123 %1").arg(sample);
    case Op::ProgramKinds: {
        QVariantList kinds {0, 10, 1, 3, 5, 6, 8};
        if (wide)
            kinds << 4;
        return kinds;
    }
    case Op::WidthQuery:
        if (two) {
            if (sjWide)
                widthSum += 54;
            widthSum += wide ? 154 : 84;
            widthMax = std::max(widthMax, quint32(sjWide ? 208 : 154));
        } else {
            if (sjWide)
                widthSum += 81;
            widthSum += 126 + (wide ? 105 : 0);
            widthMax = std::max(widthMax, quint32(sjWide ? 312 : 231));
        }
        return QVariant();
    case Op::AskDataPrompt: return askPosition ? QVariant(tr("Enter the position")) : QVariant();
    case Op::Clear:
    case Op::ClearDual:
        clearGraphicRect(command.displayType, 0, int(row) * 24, widthUnits * 90, 24, 0);
        dropRowNames(row, true, true, !two);
        return QVariant();
    default: return QVariant();
    }
}

QVariant FunctionDisplayboard::displayRotatingRankTwo(const DisplayboardCommand &command, unsigned row,
                                                      unsigned position, int widthUnits, unsigned highest,
                                                      bool askPosition)
{
    namespace Op = DisplayboardOperation;
    unsigned p = position;
    bool set = !command.listQuery;
    if (askPosition && !command.listQuery) {
        // Without an entered position the page keeps its own first position.
        const boost::optional<unsigned> asked = askedPosition(row);
        set = bool(asked);
        p = asked.value_or(position);
    }
    if (DisplayboardOperation::isDescribe(command.operation) || command.operation == Op::WidthQuery
        || command.operation == Op::Clear || command.operation == Op::ClearDual)
        return describeRotatingPage(command, row, 2, p, set, widthUnits, askPosition);
    const int op = command.operation;
    if (op != Op::BeforeStart && op != Op::Result && op != Op::ListsRefresh && op != Op::StartRunningTime)
        return QVariant();
    // In swimming the lines come from the heat, elsewhere from the ranking.
    const bool swimming = programKind() == ReSwimming;
    const QVariant group = command.group ? QVariant(*command.group) : QVariant();
    for (unsigned half = 0; half < 2; ++half) {
        if (swimming)
            displaySwimmingLaneRank(command, p + half, row, half, widthUnits >= 2, 128, highest);
        else
            displayRankPositionLane(command.displayType, p + half, row, widthUnits, group, half, 128, highest);
    }
    drawGraphicText(command.displayType, 0, 0, 0, 0, "");
    return QVariant();
}

QVariant FunctionDisplayboard::displayRotatingRankThree(const DisplayboardCommand &command, unsigned row,
                                                        unsigned position, int widthUnits, unsigned highest,
                                                        bool askPosition)
{
    namespace Op = DisplayboardOperation;
    unsigned p = position;
    bool set = !command.listQuery;
    if (askPosition && !command.listQuery) {
        // Without an entered position the page keeps its own first position.
        const boost::optional<unsigned> asked = askedPosition(row);
        set = bool(asked);
        p = asked.value_or(position);
    }
    if (DisplayboardOperation::isDescribe(command.operation) || command.operation == Op::WidthQuery
        || command.operation == Op::Clear || command.operation == Op::ClearDual)
        return describeRotatingPage(command, row, 3, p, set, widthUnits, askPosition);
    const int op = command.operation;
    if (op != Op::BeforeStart && op != Op::Result && op != Op::ListsRefresh && op != Op::StartRunningTime)
        return QVariant();
    const bool swimming = programKind() == ReSwimming;
    const QVariant group = command.group ? QVariant(*command.group) : QVariant();
    for (unsigned i = 0; i < 3; ++i) {
        if (swimming)
            displaySwimmingLane(command, p + i, row, i, widthUnits == 2, 128, highest);
        else
            displayRankPosition(command.displayType, p + i, row, widthUnits, group, i, 128, highest);
    }
    drawGraphicText(command.displayType, 0, 0, 0, 0, "");
    return QVariant();
}

QVariant FunctionDisplayboard::displayStartListThree(const DisplayboardCommand &command, unsigned row, unsigned k)
{
    namespace Op = DisplayboardOperation;
    switch (command.operation) {
    case Op::BoardModel: return QStringLiteral("Dorgan");
    case Op::Number: return QStringLiteral("1");
    case Op::Name: return tr("%1&%2&%3 Start list").arg(k + 1).arg(k + 2).arg(k + 3);
    case Op::FirstSampleRow: return tr("Start list");
    case Op::Kind: return QStringLiteral("Static");
    case Op::SecondSampleRow: return tr("%1&%2&%3 Num Name").arg(k + 1).arg(k + 2).arg(k + 3);
    case Op::ProgramKinds: return QVariantList {0, 10, 1, 3, 5, 6, 4, 8};
    case Op::WidthQuery:
        widthSum += 153;
        widthMax = std::max(widthMax, 153u);
        return QVariant();
    case Op::Clear:
    case Op::ClearDual:
        clearGraphicRect(command.displayType, 0, int(row) * 24, 90, 24, 0);
        dropRowNames(row, true, true, true);
        return QVariant();
    case Op::BeforeStart:
    case Op::Result:
    case Op::ListsRefresh:
    case Op::StartRunningTime: break;
    default: return QVariant();
    }
    QAbstractItemModel *list = startListModel();
    for (unsigned i = 0; i < 3; ++i) {
        const int y = int(row) * 24 + 8 * int(i);
        const int index = int(k + i);
        if (list && index < list->rowCount()) {
            const uint bib = list->data(list->index(index, 0), 258).toUInt();
            if (bib > 999)
                drawGraphicText(command.displayType, 0, y, 128, 1, "   ");
            else
                drawGraphicText(command.displayType, 0, y, 128, 1, "%3u", bib);
            DisplayboardNameField field;
            field.subRow = row * 3 + i;
            field.font = 1;
            field.displayType = command.displayType;
            field.x = 22;
            field.yOffset = 8 * int(i);
            field.width = 13;
            field.clear = 1;
            field.clearWidth = 68;
            field.op = 128;
            displayName(command.displayMode, bib, quint32(std::max(0, command.run)), field);
        } else {
            clearGraphicRect(command.displayType, 0, y, 90, 8, 0);
            dropRowNames(row, i == 0, i == 1, i == 2);
        }
    }
    drawGraphicText(command.displayType, 0, 0, 0, 0, "");
    return QVariant();
}

QVariant FunctionDisplayboard::asNDorLED(DisplayboardCommand command, unsigned row, const DisplayboardFunction &wrapped)
{
    command.displayType = 13;
    if (command.operation == DisplayboardOperation::BoardModel && command.track == 0)
        return QStringLiteral("nDorLED");
    return wrapped ? wrapped(command, row) : QVariant();
}

QVariant FunctionDisplayboard::asNSanLED(DisplayboardCommand command, unsigned row, const DisplayboardFunction &wrapped)
{
    command.displayType = 15;
    if (command.operation == DisplayboardOperation::BoardModel && command.track == 0)
        return QStringLiteral("nSan LED");
    return wrapped ? wrapped(command, row) : QVariant();
}

} // namespace Vq::Kov3::UI
