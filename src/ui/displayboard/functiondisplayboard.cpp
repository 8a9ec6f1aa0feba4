#include "functiondisplayboard.h"

#include "application.h"
#include "athleteslistmodelex.h"
#include "cyclichandlerex.h"
#include "datetime.h"
#include "displayboardslistmodelex.h"
#include "eventslistmodelex.h"
#include "groupslistmodelex.h"
#include "kov3enum.h"
#include "nexttoslistmodelex.h"
#include "pendingcalls.h"
#include "pointslistmodelex.h"
#include "ranking.h"
#include "rankingslistmodelex.h"
#include "result.h"
#include "runningrace.h"
#include "utils.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <cstring>

namespace Vq::Kov3::UI {

namespace {

using K = Kov3Enum;

constexpr int FnPrecisionDmil = 0;
constexpr int FnPrecisionMil = 1;
constexpr int FnPrecisionCen = 2;
constexpr int FnPrecisionDec = 3;
constexpr int FnPrecisionSec = 5;
constexpr unsigned FnNoChannel = 65531;
constexpr unsigned FnStop = 65535;
constexpr unsigned FnMaxLap = 61440;
constexpr int FnPistaR = 0x20000000;
constexpr int FnPistaB = 0x40000000;

// Program kinds.
constexpr uint FnSimpleStopwatch = 2;
constexpr uint FnParallelSlalom = 3;
constexpr uint FnShowJumping = 4;
constexpr uint FnSwimming = 5;
constexpr uint FnDualTimer = 6;
constexpr uint FnPcOnline = 7;
constexpr uint FnBackup = 11;

// The mode word (leading characters cut, decimals cut) of the time formatter.
unsigned fnMode(int lead, int cut)
{
    return unsigned(std::clamp(lead, 0, 13)) << 8 | unsigned(std::clamp(cut, 0, 31));
}

QVariant fnProperty(const QObject *object, const char *name)
{
    return object ? object->property(name) : QVariant();
}

// An optional number held by a program object: an invalid value is none.
boost::optional<qint64> fnOptionalNumber(const QObject *object, const char *name)
{
    const QVariant value = fnProperty(object, name);
    if (!value.isValid() || value.isNull())
        return boost::none;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? boost::optional<qint64>(number) : boost::none;
}

// An int answered by an invokable of a program object taking ints.
boost::optional<int> fnInvokeInt(QObject *object, const char *name, int a)
{
    int answer = 0;
    if (!object || !QMetaObject::invokeMethod(object, name, Qt::DirectConnection, Q_RETURN_ARG(int, answer), Q_ARG(int, a)))
        return boost::none;
    return answer;
}

boost::optional<int> fnInvokeInt2(QObject *object, const char *name, int a, int b)
{
    int answer = 0;
    if (!object
        || !QMetaObject::invokeMethod(object, name, Qt::DirectConnection, Q_RETURN_ARG(int, answer), Q_ARG(int, a),
                                      Q_ARG(int, b)))
        return boost::none;
    return answer;
}

// Whole seconds: without separators the text has no point to cut, so the
// cut stops at the decimals instead of taking a digit of the seconds.
int fnSecondsCut(bool withoutSeparators)
{
    return withoutSeparators ? 4 : 5;
}

QByteArray fnBlanks(int count)
{
    return QByteArray(std::max(0, count), ' ');
}

QString fnPrintable(QString text)
{
    // Control characters from imported names would split the boards' frames.
    for (QChar &c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace

FunctionDisplayboard::FunctionDisplayboard(RunningRace *race, QObject *parent, bool serve)
    : DeviceDisplayboard(race, parent, serve)
    , m_raceGuard(race)
    , speedTrackLine(BoardFrames::SpeedTrackLength - 1, ' ')
{
    // The record's last byte is its terminator; the rest starts blank, so a
    // board never shows what was never written.
    speedTrackLine += '\0';
    if (race)
        serial = race->serial;
    if (application)
        cyclicHandler = application->cyclicHandler();
    refreshModels();
    if (application)
        connect(application.data(), &Application::resetModels, this, &FunctionDisplayboard::refreshModels);
}

FunctionDisplayboard::~FunctionDisplayboard() = default;

CyclicHandler *FunctionDisplayboard::scheduler() const
{
    // A race opened before the application's workers started has no
    // scheduler yet at construction: the application's is taken once it runs.
    if (CyclicHandler *handler = cyclicHandler.data())
        return handler;
    return application ? application->cyclicHandler() : nullptr;
}

void FunctionDisplayboard::refreshModels()
{
    RunningRace *race = m_raceGuard.data();
    if (!race)
        return;
    athletesModel = race->athletesModel;
    eventsModel = race->eventsModel;
    groupsModel = race->groupsModel;
    rankingModel = race->realTimeRankingModel;
    pointsModel = race->pointsModel;
    displayboardsModel = race->displayboardsModel;
    nextToModel = race->nextTosModel;
}

TimerSoftware *FunctionDisplayboard::pauseTimer(int track) const
{
    const int t = track == 1 ? 1 : 0;
    if (application)
        return application->timer(t);
    return &m_ownTimers[size_t(t)];
}

BoardFrames::TimeOptions FunctionDisplayboard::timeOptions() const
{
    BoardFrames::TimeOptions options;
    options.precision = racePrecision();
    options.onlySeconds = raceOnlySeconds();
    options.visualizationMode = visualizationMode;
    options.timeWithoutPoint = isTimeWithoutPoint;
    options.runningWithDecimal = isRunningTimeWithDecimal;
    return options;
}

int FunctionDisplayboard::racePrecision() const
{
    const RunningRace *race = m_raceGuard.data();
    return race ? int(race->getTimePrecision()) : FnPrecisionCen;
}

bool FunctionDisplayboard::raceOnlySeconds() const
{
    const RunningRace *race = m_raceGuard.data();
    return race && race->getIsOnlySeconds();
}

uint FunctionDisplayboard::programKind() const
{
    const RunningRace *race = m_raceGuard.data();
    return race ? race->getProgramKind() : 255u;
}

QObject *FunctionDisplayboard::programObjectOf(int kind) const
{
    const RunningRace *race = m_raceGuard.data();
    return race ? race->programObject(kind) : nullptr;
}

QObject *FunctionDisplayboard::dualProgram() const
{
    if (QObject *dual = programObjectOf(int(FnDualTimer)))
        return dual;
    return programObjectOf(int(FnParallelSlalom));
}

// ---------------------------------------------------------------------------
// Row clearers

void FunctionDisplayboard::clearTabRow(unsigned row)
{
    sendText(int(row << 8), fnBlanks(9).constData());
}

void FunctionDisplayboard::clearDoubleTabRow(unsigned row)
{
    sendText(int(row << 8), fnBlanks(18).constData());
}

void FunctionDisplayboard::clearWideTabRow(unsigned row)
{
    sendText(int(row << 8), fnBlanks(36).constData());
}

void FunctionDisplayboard::clearRowByType(unsigned row, int displayType, int widthUnits)
{
    switch (displayType) {
    case 0:
        clearTabRow(row);
        break;
    case 1:
    case 13:
        if (widthUnits == 1 || widthUnits == 2)
            clearGraphicRect(displayType, 0, int(row) * 24, widthUnits * 90, 24, 0);
        break;
    case 4:
        clearLineProtocolRow(row);
        break;
    default:
        break;
    }
}

void FunctionDisplayboard::dropRowNames(unsigned row, bool subRow0, bool subRow1, bool subRow2)
{
    if (subRow0)
        nameCache.remove(row * 3);
    if (subRow1)
        nameCache.remove(row * 3 + 1);
    if (subRow2)
        nameCache.remove(row * 3 + 2);
}

QString FunctionDisplayboard::cachedName(unsigned key) const
{
    return nameCache.value(key);
}

// ---------------------------------------------------------------------------
// Cyclic and rotating state

void FunctionDisplayboard::stopCyclicDisplay(int track)
{
    const int t = track == 1 ? 1 : 0;
    // The slot's running refresh takes cyclicMutex: it is not held while the slot stops.
    if (CyclicHandler *handler = scheduler())
        handler->stopCyclicEvent(t + 3);
    std::lock_guard<std::recursive_mutex> locker(cyclicMutex);
    cyclicFunctions[size_t(t)].clear();
}

void FunctionDisplayboard::resetRotatingRank()
{
    for (std::atomic<quint32> &shown : rotatingShown)
        shown = 0;
}

quint32 FunctionDisplayboard::advanceRolling(qint64 count, bool byPage)
{
    const qint64 maxIndex = qint64(maxScrollIndex);
    qint64 position = 0;
    if (rotatingRestart) {
        rotatingRestart = false;
        rotatingNextStart = 1;
        position = 1;
    } else {
        const qint64 p0 = qint64(rotatingPosition.load());
        if (p0 >= count || (maxIndex != 0 && p0 >= maxIndex) || p0 >= 99) {
            rotatingNextStart = 1;
            position = 1;
        } else if (!byPage) {
            position = p0 + 1;
        } else {
            position = rotatingNextStart;
            if (position > count || (maxIndex != 0 && position >= maxIndex) || position >= 96) {
                rotatingNextStart = 1;
                position = 1;
            }
        }
    }
    rotatingPosition = quint32(position);
    return quint32(position);
}

quint32 FunctionDisplayboard::rollingFirstPosition() const
{
    // A board reset that stopped before the rows were told to start again
    // leaves 0: the pages draw from the top rather than from a position 0
    // that no ranking has.
    const quint32 position = rotatingPosition.load();
    return position == 0 ? 1u : position;
}

boost::optional<unsigned> FunctionDisplayboard::askedPosition(unsigned row)
{
    // The entered value is operator input kept in the race file: only a
    // plain ranking position counts, anything else is no position at all.
    const boost::optional<qlonglong> data = rowAskedData(row);
    if (!data || *data < 1 || *data > 999)
        return boost::none;
    return static_cast<unsigned>(*data);
}

// ---------------------------------------------------------------------------
// Look-ups

int FunctionDisplayboard::getTrackFlag(const boost::optional<quint32> &bib, const boost::optional<quint32> &run)
{
    QObject *dual = dualProgram();
    const auto leftSide = [dual]() { return fnProperty(dual, "leftTrackSideDisplayboard").toInt(); };
    const int flag = leftSide();
    QObject *dualTimer = programObjectOf(int(FnDualTimer));
    if (programKind() != FnDualTimer || !dualTimer || !fnProperty(dualTimer, "isReverseTrack").toBool()
        || fnProperty(dualTimer, "isChangeTrackAfterStart").toBool() || fnProperty(dualTimer, "isHandleHalfTurn").toBool()
        || !bib || !run || (*bib == 0 && *run == 0))
        return flag;

    const RunningRace *race = m_raceGuard.data();
    const qint64 lapToBeStop = race ? qint64(race->lapToBeStop) : 0;
    qint64 n = 0xFFFF;
    const int deleted = fnProperty(dualTimer, "isDeletedA").toInt();
    const qint64 channelA = fnOptionalNumber(dualTimer, "currentChannelA").value_or(0xFFFF);
    if (!(deleted & FnPistaR)) {
        if (channelA == 0xFFFF) {
            n = lapToBeStop - 1;
        } else {
            const qint64 c = pauseTimer(0)->isActive() ? channelA - 1 : channelA;
            if (c >= 0 && c < 0xFFFF)
                n = c;
        }
    }
    if (!(deleted & FnPistaB)) {
        const qint64 channelB = fnOptionalNumber(dualTimer, "currentChannelB").value_or(0xFFFF);
        if (channelB == 0xFFFF) {
            if ((deleted & FnPistaR) || channelA == 0xFFFF)
                n = lapToBeStop - 1;
        } else {
            const qint64 c = pauseTimer(1)->isActive() ? channelB - 1 : channelB;
            if (quint32(c) < quint32(n))
                n = c;
        }
    }
    const int side = leftSide();
    if (n & 1)
        return side;
    return side == FnPistaR ? FnPistaB : FnPistaR;
}

int FunctionDisplayboard::getTrackFlagOf(const boost::optional<qint32> &bib, const boost::optional<qint32> &run)
{
    return getTrackFlag(bib ? boost::optional<quint32>(quint32(*bib)) : boost::none,
                        run ? boost::optional<quint32>(quint32(*run)) : boost::none);
}

bool FunctionDisplayboard::resolveCommandChannel(DisplayboardCommand &command)
{
    EventsListModelEx *events = eventsModel.data();
    if (!command.bib || !events)
        return false;
    const auto passage = events->searchLastPassage(int(*command.bib), command.run, 0, 0);
    if (!passage)
        return false;
    command.logicalChannel = qint32(passage->getLogicalChannel());
    return true;
}

boost::optional<quint32> FunctionDisplayboard::findSwimmingLane(const DisplayboardCommand &command)
{
    return findSwimmingLaneOf(command.bib ? boost::optional<quint32>(*command.bib) : boost::none, command.run);
}

boost::optional<quint32> FunctionDisplayboard::findSwimmingLaneOf(const boost::optional<quint32> &bib, int heat)
{
    QObject *swimming = programObjectOf(int(FnSwimming));
    if (!bib || !swimming)
        return boost::none;
    for (int lane = 1; lane <= 10; ++lane) {
        const boost::optional<int> laneBib = fnInvokeInt2(swimming, "getLaneBib", heat, lane);
        if (!laneBib)
            return boost::none; // no heat table
        if (*laneBib >= 0 && quint32(*laneBib) == *bib)
            return quint32(lane);
    }
    return boost::none;
}

bool FunctionDisplayboard::hasRankingPosition(unsigned position, const QVariant &group)
{
    RankingsListModelEx *ranking = rankingModel.data();
    if (!rankingActive() || (ranking && !ranking->isEnabled))
        return false;
    RankingPtr nth;
    RankingPtr leader;
    if (!rankingGetNthRankData(position, isShowLapRank, group, &nth, &leader))
        return false;
    if (programKind() == FnSwimming && (!nth || !leader || nth->getLap() != leader->getLap()))
        return false;
    return !(maxScrollIndex != 0 && position > maxScrollIndex);
}

unsigned FunctionDisplayboard::getRankingPosition(unsigned bib, unsigned logicalChannel, unsigned run,
                                                  const QVariant &group, const boost::optional<unsigned> &preset,
                                                  boost::optional<unsigned> *kind, RankingPtr *row,
                                                  RankingPtr *leader, RankingPtr *previous, RankingPtr *next)
{
    if (kind)
        *kind = boost::none;
    const auto resetNeighbours = [&]() {
        if (leader)
            leader->reset();
        if (previous)
            previous->reset();
        if (next)
            next->reset();
    };
    const uint program = programKind();
    if (program == FnSimpleStopwatch) {
        resetNeighbours();
        if (logicalChannel == FnStop) {
            if (kind)
                *kind = 0u;
            return preset.value_or(1u);
        }
        if (logicalChannel >= 1 && logicalChannel <= FnMaxLap) {
            if (kind)
                *kind = 1u;
            return logicalChannel;
        }
        return 0;
    }

    try {
        RankingsListModelEx *ranking = rankingModel.data();
        const RunningRace *race = m_raceGuard.data();
        QObject *showJumping = programObjectOf(int(FnShowJumping));
        const bool swimming = program == FnSwimming;
        const bool stopped15 = program == FnShowJumping && fnProperty(showJumping, "currentState").toInt() == 15;
        const auto filtersPass = [&]() {
            if (!ranking)
                return false;
            const qint64 rankRun = fnProperty(ranking, "rankRun").toLongLong();
            bool runPasses = rankRun == 0 || rankRun == qint64(run);
            if (!runPasses && program == FnShowJumping)
                runPasses = (run > 99 && qint64(run) == rankRun + 99) || (run <= 99 && rankRun == qint64(run) + 99);
            if (!runPasses)
                return false;
            const QObject *single = race ? race->singleStartProgram() : nullptr;
            return ranking->rankLogicalChannel == int(FnNoChannel) || ranking->rankLogicalChannel == int(logicalChannel)
                || (single && fnProperty(single, "lastLapsMode").toInt() != K::NO_TAKE_LAPS);
        };
        const bool modelUsable = ranking && ranking->isEnabled && !ranking->isEmpty() && !stopped15;

        if (logicalChannel == 0 || (logicalChannel > FnMaxLap && logicalChannel != FnStop)) {
            // A competitor at the start: the leader is what a board shows beside him.
            if (previous)
                previous->reset();
            if (leader || next) {
                RankingPtr found;
                if (ranking && (swimming || (modelUsable && filtersPass()))) {
                    const unsigned target = isShowLapRank ? unsigned(fnProperty(ranking, "maxLogicalChannel").toUInt())
                                                          : FnStop;
                    if (leader) {
                        ranking->lock();
                        const auto unlock = qScopeGuard([ranking]() { ranking->unlock(); });
                        found = rankingFirstValidRow(target, group);
                    }
                }
                if (leader)
                    *leader = found;
                if (next)
                    *next = leader ? found : RankingPtr();
            }
            return 0;
        }

        if (ranking && (swimming || (modelUsable && filtersPass()))) {
            if (kind)
                *kind = 0u;
            return rankingRankingPosition(bib, run, logicalChannel, group, row, leader, previous, next);
        }
        resetNeighbours();
        if (logicalChannel != FnStop) {
            if (kind)
                *kind = 1u;
            return logicalChannel;
        }
        return 0;
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::FunctionDisplayboard::getRankingPosition", __FILE__,
                                           __LINE__);
    }
    return 0;
}

FunctionDisplayboard::RankingPtr FunctionDisplayboard::rankingFirstValidRow(unsigned channel, const QVariant &group)
{
    PendingCalls::record(QStringLiteral("RankingsListModelEx::getRankData first %1 %2")
                             .arg(channel)
                             .arg(group.isValid() ? group.toString() : QStringLiteral("-")));
    return RankingPtr();
}

void FunctionDisplayboard::getTimeData(const DisplayboardCommand &command,
                                       const boost::optional<unsigned> &referenceValue, OptionalTicks *baseTime,
                                       qint64 *penaltyTicks, int *penaltyPrecision, double *penaltySum)
{
    OptionalTicks base = qint64(0);
    const uint program = programKind();
    QObject *showJumping = programObjectOf(int(FnShowJumping));
    const RunningRace *race = m_raceGuard.data();
    if (program == FnShowJumping && showJumping && fnProperty(showJumping, "isFixedTime").toBool()) {
        const qint64 fixed = fnProperty(showJumping, "fixedTime").toLongLong();
        if (fixed != 0)
            base = fixed;
        else if (const OptionalTicks current = fnOptionalNumber(showJumping, "currentTime"))
            base = current;
    } else if (program == FnSimpleStopwatch) {
        QObject *stopwatch = programObjectOf(int(FnSimpleStopwatch));
        if (stopwatch && !(fnProperty(stopwatch, "state").toInt() == 6 && command.displayMode != K::SHOW_COUNTDOWN))
            base = fnProperty(stopwatch, "timeValue").toLongLong();
    } else if (command.displayMode == K::SHOW_TOTAL && command.bib) {
        bool keepZero = false;
        if (!referenceValue && (program == FnDualTimer || program == FnParallelSlalom)) {
            QObject *dual = dualProgram();
            keepZero = fnProperty(dual, "isRunBlocked").toBool()
                || (program == FnParallelSlalom && fnProperty(programObjectOf(int(FnParallelSlalom)), "state").toInt() == 2);
        }
        if (!keepZero && program == FnShowJumping) {
            const int add = fnInvokeInt(showJumping, "getAddPreviousRuns", command.run).value_or(0);
            keepZero = add == 0 || add == 3 || add == 4;
        }
        if (!keepZero) {
            if (race && race->bestTimeOfRuns != 0) {
                base = qint64(0);
            } else if (EventsListModelEx *events = eventsModel.data()) {
                OptionalTicks found;
                events->calcBaseTime(QVariant(), *command.bib, uint(command.run), {}, 0u, found);
                base = found ? found : OptionalTicks(qint64(0));
            }
        }
    }
    if (baseTime)
        *baseTime = base;

    if ((penaltySum || penaltyTicks) && showJumping && program == FnShowJumping) {
        const QVariant p1 = fnProperty(showJumping, "currentPenalty1");
        const QVariant p2 = fnProperty(showJumping, "currentPenalty2");
        if (p1.isValid() || p2.isValid()) {
            const double sum = p1.toDouble() + p2.toDouble();
            if (penaltySum)
                *penaltySum = sum;
            if (penaltyTicks)
                *penaltyTicks = Utils::secondsToTicks(sum);
        }
    }
    if (penaltyPrecision)
        *penaltyPrecision = Utils::getPenaltyPrecision();
}

QString FunctionDisplayboard::getSampleTime(unsigned width, int precision, bool digitsOnly)
{
    QString text = digitsOnly ? QStringLiteral("1234567890") : QStringLiteral("12:34:56.7890");
    text.chop(std::clamp(precision, 0, int(text.size())));
    width = std::min(width, 29u);
    if (width == 0)
        return text;
    if (int(width) < text.size()) {
        text = text.right(int(width));
        if (text.startsWith(QLatin1Char(':')))
            text[0] = QLatin1Char(' ');
        return text;
    }
    while (text.size() < int(width)) {
        if (text.size() % 2)
            text += QLatin1Char(' ');
        else
            text.prepend(QLatin1Char(' '));
    }
    return text;
}

int FunctionDisplayboard::fitName(const QString &name, QString &out, int &width, int displayType, int font,
                                  bool forerunner)
{
    QString text = forerunner ? QCoreApplication::translate("FunctionDisplayboard", "Forerunner") : name;
    // The cut falls inside a word: its last letter becomes a point, or a
    // blank when the word had only that one letter.
    const auto markCut = [&text](int k) {
        if (k > 1 && text.at(k - 1) != QLatin1Char(' '))
            text[k - 1] = QLatin1Char('.');
        if (k > 2 && text.at(k - 2) == QLatin1Char(' '))
            text[k - 1] = QLatin1Char(' ');
    };
    if (displayType == 1 || displayType == 13) {
        const int length = int(text.size());
        const int kept = fitTextToWidth(displayType, text, width, uint(font), false);
        if (kept != length)
            markCut(kept);
        out = text;
        return int(name.size());
    }
    if (width <= 0) {
        out.clear();
        return 0;
    }
    const int shown = std::min(int(text.size()), width);
    if (text.size() > width) {
        text.truncate(width + 1);
        if (text.at(width) != QLatin1Char(' '))
            markCut(width);
        text.truncate(width);
    }
    out = text.leftJustified(width, QLatin1Char(' '));
    return shown;
}

char FunctionDisplayboard::signCharOf(qint64 value)
{
    return value > 0 ? '+' : value < 0 ? '-' : char(0);
}

// ---------------------------------------------------------------------------
// Field writers of a row

void FunctionDisplayboard::displayTimeByType(unsigned row, int displayType, int widthUnits, qint64 time,
                                             int precision, int lineChannel, bool runningStyle)
{
    const char sign = signCharOf(time);
    const boost::optional<quint8> only(quint8(raceOnlySeconds() ? 1 : 0));
    const uint program = programKind();
    const bool pcOnlineOrBackup = program == FnPcOnline || program == FnBackup;
    switch (displayType) {
    case 0: {
        int target = int(row << 8);
        unsigned flags = 0;
        unsigned digits = 0;
        const bool withDecimal = isRunningTimeWithDecimal && serialSpeed != 1200;
        const bool shiftCen = !raceOnlySeconds() && time >= 0;
        if (runningStyle) {
            if (pcOnlineOrBackup)
                precision = FnPrecisionSec;
            const unsigned last = withDecimal ? 3 : 4;
            switch (precision) {
            case FnPrecisionDmil: flags = 0x400 | last; digits = withDecimal ? 3 : 4; break;
            case FnPrecisionMil: flags = 0x300 | last; digits = withDecimal ? 2 : 3; break;
            case FnPrecisionCen:
                flags = (shiftCen ? 0x300 : 0x200) | last;
                digits = withDecimal ? 1 : 2;
                if (shiftCen)
                    ++target;
                break;
            case FnPrecisionDec: flags = 0x100 | last; digits = withDecimal ? 0 : 1; break;
            case FnPrecisionSec:
                flags = unsigned(fnSecondsCut(isTimeWithoutPoint));
                if (!isTimeWithoutPoint)
                    ++target;
                break;
            default:
                sendText(target, fnBlanks(9).constData());
                return;
            }
        } else {
            if (pcOnlineOrBackup)
                precision = FnPrecisionSec;
            switch (precision) {
            case FnPrecisionSec:
                flags = unsigned(fnSecondsCut(isTimeWithoutPoint));
                if (!isTimeWithoutPoint) {
                    sendText(target, " ");
                    ++target;
                }
                break;
            case FnPrecisionDmil: flags = 0x400; break;
            case FnPrecisionMil: flags = 0x301; break;
            case FnPrecisionCen:
                if (shiftCen) {
                    sendText(target, " ");
                    ++target;
                    flags = 0x302;
                } else {
                    flags = 0x202;
                }
                break;
            case FnPrecisionDec: flags = 0x103; break;
            default:
                sendText(target, fnBlanks(9).constData());
                return;
            }
        }
        sendTimeFrame(target, flags | visualizationMode, digits, time, nullptr, sign, only, false);
        break;
    }
    case 4:
        // The row's own line; the line channel is the rank shown beside the time.
        sendLineProtocolTime(row, 0, time, lineChannel,
                             runningStyle ? (isRunningTimeWithDecimal ? '2' : '1') : 'D', 7);
        break;
    case 1:
    case 13:
        if (widthUnits != 1 && widthUnits != 2)
            break;
        if (runningStyle) {
            drawGraphicRunningTime(displayType, 0, int(row) * 24, 128, precision, 4, widthUnits * 90, time, sign, only);
        } else {
            int x = 0;
            int y = int(row) * 24;
            if (isLedBoard(displayType))
                mapLedCoordinates(x, y);
            drawGraphicTimeText(displayType, x, y, 128, precision, 4, widthUnits * 90, time, sign, only);
        }
        break;
    default:
        break;
    }
}

void FunctionDisplayboard::displayNumberField(int displayType, unsigned row, const OptionalTicks &time, unsigned bib,
                                              int precision, bool gapStyle, bool cutDecimals, char fill)
{
    const bool led = displayType == 15;
    if (!time) {
        // Nothing to hold the board for: the track's hold ends at the next tick.
        pauseTimer(0)->setCount(0);
        if (led)
            clearGraphicRectRaw(15, 0, int(row) * 16, 96, 16, 128);
        else
            sendText(int(row << 8), fnBlanks(9).constData());
        return;
    }
    const bool withDecimal = isRunningTimeWithDecimal && serialSpeed != 1200;
    const uint program = programKind();
    if (program == FnPcOnline || program == FnBackup)
        precision = FnPrecisionSec;
    precision = std::clamp(precision, 0, 5);
    char buffer[24] = {};
    const unsigned flags = unsigned(precision) | (gapStyle || fill ? 0x2020u : 0x4020u);
    DateTime::formatOptionalTimeToBuffer(time, buffer, int(sizeof buffer), flags, gapStyle, false, 0, false, nullptr);
    QByteArray text(buffer);
    text = text.leftJustified(13, ' ', true);

    const int s = 6 - precision;
    if (gapStyle) {
        text[s] = char(0xFF);
        if (precision == FnPrecisionSec)
            text[s + 1] = char(0xFF);
    } else if (precision == FnPrecisionDmil || precision == FnPrecisionMil) {
        text[s] = char(0xFF);
    }
    for (int i = 0; i < s; ++i)
        text[i] = ' ';
    for (int i = s; i <= (gapStyle ? 7 : 6); ++i) {
        const char c = text.at(i);
        if (c == ':')
            text[i] = char(0xFF);
        else if (c == '0')
            text[i] = ' ';
        else
            break;
    }
    int point = -1;
    for (int i = s; i <= 12; ++i) {
        if (text.at(i) == ':') {
            text[i] = char(0xFE);
        } else if (text.at(i) == '.') {
            text[i] = char(0xFD);
            if (point < 0)
                point = i;
        }
    }
    if (cutDecimals && point >= 0) {
        for (int i = point + (withDecimal ? 2 : 1); i <= 12; ++i)
            text[i] = ' ';
    }
    if (fill && !cutDecimals) {
        bool seenMark = false;
        for (int i = 12; i >= 0; --i) {
            if (text.at(i) != ' ') {
                seenMark = true;
            } else if (seenMark) {
                text[i] = fill;
                break;
            }
        }
    }

    QByteArray field = bib > 999 ? QByteArray("---") : QByteArray::number(bib).leftJustified(3, ' ');
    if (fill)
        field += char(0xFF);
    else if (led)
        field += QByteArray(" \xFF");
    else
        field += QByteArray("\xFF\xFF");
    field += text.mid(s, 13 - s);
    if (led)
        drawGraphicTextRaw(15, 0, int(row) * 16, 128, 3, field.constData());
    else
        sendText(int(row << 8), field.constData());
}

// ---------------------------------------------------------------------------
// Time and name writers

void FunctionDisplayboard::displayTime(int target, const OptionalTicks &time, const boost::optional<int> &width,
                                       int precision, char prefix, const boost::optional<quint8> &onlySeconds,
                                       const boost::optional<unsigned> &modeOverride, bool centred)
{
    const uint program = programKind();
    if (program == FnPcOnline || program == FnBackup)
        precision = FnPrecisionSec;
    const unsigned base = modeOverride ? *modeOverride : visualizationMode;
    const int w = width ? *width / 256 : 0;
    unsigned mode = 0;
    switch (precision) {
    case FnPrecisionDmil: mode = width ? fnMode(13 - w, 0) : fnMode(0, 0); break;
    case FnPrecisionMil: mode = width ? fnMode(12 - w, 1) : fnMode(0, 1); break;
    case FnPrecisionCen:
        if (!width) {
            mode = fnMode(0, 2);
        } else if (time && *time >= 0 && !resolveOnlySeconds(onlySeconds)) {
            // One blank column keeps the decimals under those of the other precisions.
            sendText(target, " ");
            ++target;
            mode = fnMode(12 - w, 2);
        } else {
            mode = fnMode(11 - w, 2);
        }
        break;
    case FnPrecisionDec: mode = width ? fnMode(10 - w, 3) : fnMode(0, 3); break;
    case FnPrecisionSec:
        if (!width) {
            mode = fnMode(0, fnSecondsCut(isTimeWithoutPoint));
        } else {
            if (!isTimeWithoutPoint) {
                sendText(target, " ");
                ++target;
            }
            mode = fnMode(9 - w, fnSecondsCut(isTimeWithoutPoint));
        }
        break;
    default:
        sendText(target, fnBlanks(9).constData());
        return;
    }
    sendTimeFrame(target, base | mode, 0, time, nullptr, prefix, onlySeconds, centred);
}

void FunctionDisplayboard::displayRunningTime(int target, const OptionalTicks &time, const boost::optional<int> &width,
                                              int precision, char prefix, const boost::optional<quint8> &onlySeconds)
{
    const uint program = programKind();
    if (program == FnPcOnline || program == FnBackup)
        precision = FnPrecisionSec;
    const bool withDecimal = isRunningTimeWithDecimal && serialSpeed != 1200;
    const int n = withDecimal ? 3 : 4;
    const int w = width ? *width / 256 : 0;
    unsigned mode = 0;
    unsigned trailing = 0;
    switch (precision) {
    case FnPrecisionDmil: mode = fnMode(width ? 13 - w : 0, n); trailing = withDecimal ? 3 : 4; break;
    case FnPrecisionMil: mode = fnMode(width ? 12 - w : 0, n); trailing = withDecimal ? 2 : 3; break;
    case FnPrecisionCen:
        trailing = withDecimal ? 1 : 2;
        if (!width) {
            mode = fnMode(0, n);
        } else if (!resolveOnlySeconds(onlySeconds) && time && *time >= 0) {
            mode = fnMode(12 - w, n);
            ++target;
        } else {
            mode = fnMode(11 - w, n);
        }
        break;
    case FnPrecisionDec: mode = fnMode(width ? 10 - w : 0, n); trailing = withDecimal ? 0 : 1; break;
    case FnPrecisionSec:
        if (isTimeWithoutPoint) {
            mode = fnMode(width ? 9 - w : 0, fnSecondsCut(true));
        } else if (width) {
            mode = fnMode(9 - w, 5);
            ++target;
        } else {
            mode = fnMode(0, 5);
        }
        break;
    default:
        sendText(target, fnBlanks(9).constData());
        return;
    }
    sendTimeFrame(target, visualizationMode | mode, trailing, time, nullptr, prefix, onlySeconds, false);
}

namespace {
// Mode and trailing blanks of the graphic time writers.
bool fnGraphicMode(int precision, bool running, bool withDecimal, bool secondsOnlyProgram, unsigned &mode,
                   unsigned &trailing)
{
    trailing = 0;
    if (secondsOnlyProgram)
        precision = FnPrecisionSec;
    const unsigned n = withDecimal ? 3 : 4;
    switch (precision) {
    case FnPrecisionDmil: mode = running ? n : 0; trailing = running ? (withDecimal ? 3 : 4) : 0; return true;
    case FnPrecisionMil: mode = running ? n : 1; trailing = running ? (withDecimal ? 2 : 3) : 0; return true;
    case FnPrecisionCen: mode = running ? n : 2; trailing = running ? (withDecimal ? 1 : 2) : 0; return true;
    case FnPrecisionDec: mode = running ? n : 3; trailing = running ? (withDecimal ? 0 : 1) : 0; return true;
    case FnPrecisionSec: mode = 5; return true;
    default: return false;
    }
}
} // namespace

void FunctionDisplayboard::drawGraphicTime(int displayType, int x, int y, uint op, int precision, uint font, int width,
                                           const OptionalTicks &time, char prefix,
                                           const boost::optional<quint8> &onlySeconds)
{
    if (isLedBoard(displayType))
        mapLedCoordinates(x, y);
    drawGraphicTimeText(displayType, x, y, op, precision, font, width, time, prefix, onlySeconds);
}

void FunctionDisplayboard::drawGraphicTimeText(int displayType, int x, int y, uint op, int precision, uint font,
                                               int width, const OptionalTicks &time, char prefix,
                                               const boost::optional<quint8> &onlySeconds)
{
    if (font == 2 && resolveOnlySeconds(onlySeconds))
        x -= 4;
    const uint program = programKind();
    unsigned mode = 0;
    unsigned trailing = 0;
    if (!fnGraphicMode(precision, false, false, program == FnPcOnline || program == FnBackup, mode, trailing)) {
        drawGraphicTextRaw(displayType, x, y, op, font, "         ");
        return;
    }
    drawFittedTimeText(displayType, x, y, op, font, width, mode | visualizationMode, trailing, time, nullptr, prefix,
                       onlySeconds);
}

void FunctionDisplayboard::drawGraphicRunningTime(int displayType, int x, int y, uint op, int precision, uint font,
                                                  int width, const OptionalTicks &time, char prefix,
                                                  const boost::optional<quint8> &onlySeconds)
{
    if (isLedBoard(displayType))
        mapLedCoordinates(x, y);
    drawGraphicRunningTimeText(displayType, x, y, op, precision, font, width, time, prefix, onlySeconds);
}

void FunctionDisplayboard::drawGraphicRunningTimeText(int displayType, int x, int y, uint op, int precision, uint font,
                                                      int width, const OptionalTicks &time, char prefix,
                                                      const boost::optional<quint8> &onlySeconds)
{
    if (font == 2 && resolveOnlySeconds(onlySeconds))
        x -= 4;
    const uint program = programKind();
    const bool withDecimal = isRunningTimeWithDecimal && serialSpeed != 1200;
    unsigned mode = 0;
    unsigned trailing = 0;
    if (!fnGraphicMode(precision, true, withDecimal, program == FnPcOnline || program == FnBackup, mode, trailing)) {
        drawGraphicTextRaw(displayType, x, y, op, font, "         ");
        return;
    }
    drawFittedTimeText(displayType, x, y, op, font, width, mode | visualizationMode, trailing, time, nullptr, prefix,
                       onlySeconds);
}

void FunctionDisplayboard::displayName(int displayMode, const boost::optional<quint32> &bib, quint32 run,
                                       const DisplayboardNameField &field)
{
    const int type = field.displayType;
    const bool cached = type == 0 || type == 1 || type == 13;
    const bool graphic = type == 1 || type == 13;
    const unsigned row = field.subRow / 3;
    const bool forerunner = !field.groupFlag && displayMode == K::SHOW_FORERUNNER;

    QString name;
    QString nation;
    if (field.groupFlag) {
        GroupsListModelEx *groups = groupsModel.data();
        if (groups && displayMode != K::SHOW_FORERUNNER && bib && *bib != 0) {
            name = displayMode == K::SHOW_GROUP ? groups->getGroupName(run, *bib - 1)
                                                : groups->getGroupNameByBibNumber(*bib, run);
        }
    } else if (forerunner) {
        name = QCoreApplication::translate("FunctionDisplayboard", "Forerunner");
    } else if (bib && displayMode != K::SHOW_GROUP) {
        if (AthletesListModelEx *athletes = athletesModel.data())
            athletes->getNameByBibNumber(*bib, run, name, nation);
    }
    name = fnPrintable(name);
    nation = fnPrintable(nation);

    const bool unchanged =
        cached && !name.isEmpty() && nameCache.contains(field.subRow) && nameCache.value(field.subRow) == name;
    if (unchanged) {
        if (graphic && field.op < 128)
            drawGraphicTextRaw(type, 0, 0, 0, uint(field.font), "");
        return;
    }

    int height = 24;
    int width = field.width;
    int narrowWidth = field.narrowWidth;
    if (graphic) {
        if (field.font == 1) {
            height = 8;
            width *= 6;
            narrowWidth *= 6;
        } else if (field.font == 2 || field.font == 5) {
            height = 12;
        }
    }

    if (field.clear) {
        if (type == 0)
            sendText(int(row << 8) | field.x, fnBlanks(field.clearWidth).constData());
        else if (graphic)
            clearGraphicRect(type, field.x, int(row) * 24 + field.yOffset, field.clearWidth, height, 128);
        else if (field.out)
            *field.out = QString(std::max(0, field.clearWidth), QLatin1Char(' '));
    }

    bool swimmingWithoutBibs = false;
    if (programKind() == FnSwimming) {
        QObject *swimming = programObjectOf(int(FnSwimming));
        swimmingWithoutBibs = swimming && !fnProperty(swimming, "isUsingBibNumbers").toBool();
    }
    if (name.isEmpty() || displayMode == K::SHOW_GROUP || swimmingWithoutBibs) {
        if (cached)
            nameCache.remove(field.subRow);
    } else {
        const bool withNation = isNationVisible && narrowWidth != 0;
        int fitWidth = withNation ? narrowWidth : width;
        QString fitted;
        fitName(name, fitted, fitWidth, type, field.font, forerunner);
        if (cached)
            nameCache.insert(field.subRow, name);
        writeNameText(field, row, height, fitted, nation, withNation ? narrowWidth : width, withNation);
    }
    if (graphic && field.op < 128)
        drawGraphicTextRaw(type, 0, 0, 0, uint(field.font), "");
}

void FunctionDisplayboard::writeNameText(const DisplayboardNameField &field, unsigned row, int height,
                                         const QString &name, const QString &nation, int width, bool withNation)
{
    Q_UNUSED(height)
    const int type = field.displayType;
    const QByteArray nameUtf8 = name.toUtf8();
    const QByteArray nationUtf8 = nation.toUtf8();
    if (type == 1 || type == 13) {
        const int y = int(row) * 24 + field.yOffset;
        const uint font = uint(field.font);
        if (!withNation || field.x != field.nationX) {
            if (!isShowUnicodeText)
                drawGraphicText(type, field.x, y, 128, font, "%s", nameUtf8.constData());
            else if (isUnicodeTextDefaultDisplayboardFont)
                drawGraphicUnicodeText(type, field.x, y, 128, font, name);
            else
                tab_g_unicode(type, field.x, y, 128, font, name, isShowUnicodeTextAccent, width);
        }
        if (withNation)
            drawGraphicText(type, field.nationX, y, 128, font, "%s", nationUtf8.constData());
        return;
    }
    if (type == 0) {
        const int target = int(row << 8) | field.x;
        const int y = int(row) * 16 + field.yOffset;
        if (!isShowUnicodeText) {
            if (withNation)
                sendText(target, "%s %s", nameUtf8.constData(), nationUtf8.constData());
            else
                sendText(target, "%s", nameUtf8.constData());
        } else if (isUnicodeTextDefaultDisplayboardFont) {
            if (withNation)
                sendUnicodeText(target, "%s %s", nameUtf8.constData(), nationUtf8.constData());
            else
                sendUnicodeText(target, "%s", nameUtf8.constData());
        } else {
            tab_g_unicode(0, field.x * 10, y, 128, 2, name, isShowUnicodeTextAccent, width * 10);
            if (withNation)
                drawGraphicUnicodeText(0, (width + field.x) * 10, y, 128, 2, nation);
        }
        return;
    }
    if (field.out)
        *field.out = withNation ? QStringLiteral("%1 %2").arg(name, nation) : name;
}

} // namespace Vq::Kov3::UI
