// The text-tab pages of one competitor (rank and number labels, static split
// and lap times, speeds, laps, number and time on the Sanvel, nSan Pix and
// nSan LED tabs, horse, penalty, best time and group), the average-speed
// renderer of the text tab and the line protocol, and the serial tick.

#include "availabledisplayboards.h"

#include "cyclichandler.h"
#include "rankingslistmodelex.h"
#include "result.h"
#include "runningrace.h"
#include "serial.h"

#include <QLoggingCategory>
#include <QMetaMethod>

#include <cmath>
#include <cstdarg>

namespace Vq::Kov3::UI {

namespace Op = DisplayboardOperation;

namespace {

constexpr uint TxSimpleStopwatch = 2;
constexpr uint TxParallelSlalom = 3;
constexpr uint TxShowJumping = 4;
constexpr uint TxSwimming = 5;
constexpr uint TxDualTimer = 6;
constexpr int TxRunMode = 0;
constexpr int TxLapMode = 2;
constexpr int TxGroupMode = 4;
constexpr int TxGapMode = 6;
constexpr int TxStopChannel = 0xFFFF;
constexpr int TxNoChannel = 0xFFFB;
constexpr int TxNineChars = 2304;
constexpr quint32 TxNoBib = 1000;
constexpr int TxLedRowHeight = 16;
constexpr int TxLedRowWidth = 96;
constexpr int TxLedFont = 3;

// A translated printf format filled with its values. The translation is used
// only when it takes the values of its source (catalogueFormat), so the
// values given here always meet the conversions the source has. C locale.
QString txChecked(const char *source, const char *disambiguation, ...)
{
    const QByteArray format = AvailableDisplayboards::catalogueFormat(source, disambiguation).toUtf8();
    va_list ap;
    va_start(ap, disambiguation);
    const QString text = QString::vasprintf(format.constData(), ap);
    va_end(ap);
    return text;
}

// The bib a number page shows: 1000 ("---") without one or for bib 0.
quint32 txShownBib(const DisplayboardCommand &command)
{
    return command.bib && *command.bib != 0 ? quint32(*command.bib) : TxNoBib;
}

boost::optional<quint32> txBib(const DisplayboardCommand &command)
{
    return command.bib ? boost::optional<quint32>(quint32(*command.bib)) : boost::none;
}

QVariant txGroup(const DisplayboardCommand &command)
{
    return command.group ? QVariant(quint32(*command.group)) : QVariant();
}

// The first letter of a translated label ("P" of a penalty, ...).
char txLetter(const QString &translation, char fallback)
{
    const QByteArray bytes = translation.toLatin1();
    return bytes.isEmpty() ? fallback : bytes.at(0);
}

// The name field of a text-tab row: row x 3 as its cache key, font 1, 18
// characters, cleared first.
DisplayboardNameField txNameField(unsigned row, int narrowWidth, bool group)
{
    DisplayboardNameField field;
    field.subRow = row * 3;
    field.font = 1;
    field.displayType = 0;
    field.width = 18;
    field.narrowWidth = narrowWidth;
    field.clear = 1;
    field.clearWidth = 18;
    field.op = 0;
    field.groupFlag = group;
    return field;
}

QObject *txInvokeTarget(QObject *object, const char *name)
{
    if (!object)
        return nullptr;
    const QByteArray signaturePrefix = QByteArray(name) + '(';
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        if (meta->method(i).methodSignature().startsWith(signaturePrefix))
            return object;
    }
    return nullptr;
}

int txProperty(const QObject *object, const char *name)
{
    return object ? object->property(name).toInt() : 0;
}

int txInvokeInt(QObject *object, const char *name, int argument, int fallback)
{
    int answer = fallback;
    if (QObject *target = txInvokeTarget(object, name))
        QMetaObject::invokeMethod(target, name, Qt::DirectConnection, Q_RETURN_ARG(int, answer), Q_ARG(int, argument));
    return answer;
}

} // namespace

// ---------------------------------------------------------------------------
// The common frame's share of these pages

void AvailableDisplayboards::releaseHoldWithoutTime(const EntryShape &shape)
{
    if (shape.releasesHoldWithoutTime)
        zeroTrack0Pause();
}

bool AvailableDisplayboards::answerEntry(DisplayboardCommand &command, const EntryShape &shape, QVariant &answer)
{
    answer = QVariant();
    if (shape.defaultDisplayType >= 0 && command.displayType == 255)
        command.displayType = shape.defaultDisplayType;
    // A group result ends a competitor's page unless the board already shows groups.
    if (shape.groupClears && command.displayMode == TxGroupMode && lastCommandOperation(0) >= 0
        && lastCommandDisplayMode(0) != TxGroupMode)
        command.operation = Op::Clear;
    const bool describe = Op::isDescribe(command.operation) || command.operation == Op::WidthQuery;
    switch (shape.tracks) {
    case TrackRule::TrackZero:
        if (command.track != 0)
            return true;
        break;
    case TrackRule::BothTracks: break;
    case TrackRule::DescribeZeroActOne:
        if (describe ? command.track != 0 : command.track != 1)
            return true;
        break;
    case TrackRule::SwimmingTrackOne:
        if (command.track == 1) {
            const bool taken = programKind() == TxSwimming
                && (command.operation == Op::BeforeStart || command.operation == Op::ClearNamesKept
                    || command.operation == Op::Result);
            if (!taken)
                return true;
        } else if (command.track != 0) {
            return true;
        }
        break;
    }
    return answerCommon(command, shape, answer, true);
}

QVariant AvailableDisplayboards::speedSample() const
{
    const RunningRace *race = runningRace();
    const int unit = race ? race->speedUnit : -1;
    static const char *const samples[] = {"123.45m/s", "123.45kmh", "123.45mph", "123.45knt"};
    if (unit < 0 || unit > 3)
        return QVariant();
    return QString::fromLatin1(samples[unit]);
}

void AvailableDisplayboards::sendTabText(unsigned row, int column, const QString &text)
{
    // The board formatter reads "%s" as UTF-8 and sends the characters as
    // Latin-1, so the tab's own bytes 0xFD to 0xFF arrive as themselves.
    sendText(int(row << 8) + column, "%s", text.toUtf8().constData());
}

QByteArray AvailableDisplayboards::lineProtocolSpeedLine(int unitCode, double speed)
{
    if (!std::isfinite(speed) || speed < 0 || speed >= 1000)
        return QByteArray();
    const unsigned hundreds = unsigned(speed / 100);
    const double rest = speed - double(hundreds) * 100;
    const QByteArray line =
        QString::asprintf("    S  %01.1d    %1.1u %05.2f\r", unitCode, hundreds, rest).toLatin1();
    // A rest that rounds up to 100.00 would push the CR out of the 20 bytes.
    return line.size() == 20 ? line : QByteArray();
}

// ---------------------------------------------------------------------------
// Rank and number

QVariant AvailableDisplayboards::tabRankNumLabels(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "1", false, 14, {0, 10, 1, 2, 8}};
    QVariant answer;
    if (answerEntry(command, shape, answer))
        return answer;
    switch (command.operation) {
    case Op::Name: return translated("R Rank N Num");
    case Op::FirstSampleRow: return QStringLiteral("R12 N345");
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::StartRunningTime:
        if (command.bib && *command.bib <= 999
            && !(command.operation == Op::StartRunningTime && command.displayMode == TxGroupMode))
            sendTabText(row, 0,
                        translated("R", "Rank") + QStringLiteral("   ") + translated("N", "Number")
                            + QString::asprintf("%3.1u", unsigned(*command.bib)));
        else
            sendTabText(row, 0, translated("R   N--- ", "Ranking & Number"));
        break;
    case Op::Result:
        displayRankNumberLane(txBib(command), unsigned(command.logicalChannel), unsigned(command.run), txGroup(command),
                              row, 0, 0, true, command.flag != 0);
        break;
    case Op::Clear:
    case Op::ClearCompetitor: clearTabRow(row); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabRankNumTimeLabels(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "2", true, 28, {0, 10, 1, 2, 5, 8}};
    QVariant answer;
    if (answerEntry(command, shape, answer))
        return answer;
    const bool swimming = programKind() == TxSwimming;
    switch (command.operation) {
    case Op::Name: return translated(swimming ? "RRank LLane Time" : "RRank NNum Time");
    case Op::FirstSampleRow:
        return fillCatalogueName(catalogueFormat(swimming ? "R12 L345 %s" : "R12 N345 %s"), {}, {sampleTime(9)}, {});
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::Result: {
        OptionalTicks time;
        Result result;
        displayResult(command, &time, 0, row, 9, boost::none, &result, nullptr, nullptr, nullptr);
        if (time) {
            displayRankNumberLane(txBib(command), unsigned(command.logicalChannel), unsigned(command.run),
                                  txGroup(command), row, 0, 0, true, command.flag != 0);
        } else {
            releaseHoldWithoutTime(shape);
            sendTabText(row, 0,
                        swimming ? translated("R   L             ", "Ranking & Lane")
                                 : translated("R   N             ", "Ranking & Number"));
        }
        break;
    }
    case Op::PenaltyResult:
    case Op::AlternativeResult: {
        Result result;
        displayResult(command, nullptr, 0, row, 9, boost::none, &result, nullptr, nullptr, nullptr);
        break;
    }
    case Op::StartRunningTime:
        if (startTrack0Running(command, row, Refresh::ShowTabRankNumTime) != 0)
            break;
        Q_FALLTHROUGH();
    case Op::Clear:
    case Op::ClearCompetitor:
        stopCyclicDisplay(0);
        clearDoubleTabRow(row);
        break;
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// Static split and lap times, speeds

QVariant AvailableDisplayboards::tabStaticSplitTime(DisplayboardCommand command, unsigned row)
{
    return tabStaticPassTime(std::move(command), row, false);
}

QVariant AvailableDisplayboards::tabStaticLapTime(DisplayboardCommand command, unsigned row)
{
    return tabStaticPassTime(std::move(command), row, true);
}

// The run time (split page) or the lap time (lap page) of a passage, whatever
// the board's mode; before a time the split page is blank, the lap page 0.
QVariant AvailableDisplayboards::tabStaticPassTime(DisplayboardCommand command, unsigned row, bool lap)
{
    static const EntryShape splitShape {"Sanvel", "1", false, 28, {0, 10, 1, 2, 8}, TrackRule::TrackZero, true};
    static const EntryShape lapShape {"Sanvel", "1", false, 14, {0, 10, 1, 2, 8}, TrackRule::TrackZero, true};
    QVariant answer;
    if (answerEntry(command, lap ? lapShape : splitShape, answer))
        return answer;
    const auto empty = [&]() {
        if (lap)
            displayTime(int(row << 8), OptionalTicks(0), TxNineChars, racePrecision(), 0, boost::none, boost::none,
                        false);
        else
            clearTabRow(row);
    };
    switch (command.operation) {
    case Op::Name: return lap ? translated("Static LAP Time") : translated("Static Split Time");
    case Op::FirstSampleRow: return sampleTime(9);
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart: empty(); break;
    case Op::StartRunningTime:
        if (!resolveCommandChannel(command)) {
            empty();
            break;
        }
        Q_FALLTHROUGH();
    case Op::SecondResultPage:
    case Op::ThirdResultPage:
        if (lap && command.operation != Op::StartRunningTime)
            break;
        Q_FALLTHROUGH();
    case Op::SplitResult:
    case Op::Result: {
        command.displayMode = lap ? TxLapMode : TxRunMode;
        Result result;
        displayResult(command, nullptr, 0, row, 0, boost::none, &result, nullptr, nullptr, nullptr);
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor: clearTabRow(row); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabSpeedLap(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "1", false, 23, {0, 10, 1, 2, 8}, TrackRule::TrackZero, true};
    QVariant answer;
    if (answerEntry(command, shape, answer))
        return answer;
    const RunningRace *race = runningRace();
    const QByteArray unit = race ? race->getSpeedString().toLatin1() : QByteArray();
    const bool hasBib = command.bib && *command.bib != 0;
    const QString label = translated("N", "Number");
    const auto numberPart = [&]() {
        return hasBib ? label + QString::asprintf(".%5u", unsigned(*command.bib)) : label + QStringLiteral(".     ");
    };
    const auto dashed = [&]() {
        sendTabText(row, 0, QString::asprintf("---.--%s ", unit.constData()) + numberPart());
    };
    switch (command.operation) {
    case Op::Name: return translated("Speed lap");
    case Op::FirstSampleRow: return speedSample();
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart: dashed(); break;
    case Op::StartRunningTime:
        if (!resolveCommandChannel(command)) {
            dashed();
            break;
        }
        Q_FALLTHROUGH();
    case Op::Result: {
        Result result;
        displayResult(command, nullptr, 255, row, 0, boost::none, &result, nullptr, nullptr, nullptr);
        if (result.AverageSpeed && hasBib)
            sendTabText(row, 0, QString::asprintf("%6.2f%s ", *result.AverageSpeed, unit.constData()) + numberPart());
        else
            dashed();
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor: clearDoubleTabRow(row); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::displayAverageSpeed(DisplayboardCommand command, unsigned row, int displayType)
{
    const bool line = displayType == 4;
    static const EntryShape tabShape {"Sanvel", "1", false, 28, {0, 10, 1, 2, 8}, TrackRule::TrackZero, true};
    static const EntryShape lineShape {"ZELK", "1", false, 28, {0, 10, 1, 2, 8}, TrackRule::TrackZero, true};
    QVariant answer;
    if (answerEntry(command, line ? lineShape : tabShape, answer))
        return answer;
    const RunningRace *race = runningRace();
    const int unit = race ? race->speedUnit : 1;
    const auto noSpeed = [&]() {
        if (line)
            clearLineProtocolRow(row);
        else
            sendTabText(row, 0, QStringLiteral("---.--   "));
    };
    switch (command.operation) {
    case Op::Name: return translated("Average Speed");
    case Op::FirstSampleRow: return speedSample();
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart: noSpeed(); break;
    case Op::StartRunningTime:
        if (!resolveCommandChannel(command)) {
            noSpeed();
            break;
        }
        Q_FALLTHROUGH();
    case Op::Result: {
        Result result;
        displayResult(command, nullptr, 255, row, 0, boost::none, &result, nullptr, nullptr, nullptr);
        if (!result.AverageSpeed) {
            noSpeed();
        } else if (line) {
            const int code = unit == 1 ? 1 : unit == 0 ? 2 : 3;
            const QByteArray bytes = lineProtocolSpeedLine(code, *result.AverageSpeed);
            // A speed that does not fit its field shows as the row's blank line.
            if (bytes.isEmpty())
                clearLineProtocolRow(row);
            else
                sendRaw(int(bytes.size()), bytes.constData());
        } else {
            const QByteArray unitText = race ? race->getSpeedString().toLatin1() : QByteArray();
            sendTabText(row, 0, QString::asprintf("%6.2f%s", *result.AverageSpeed, unitText.constData()));
        }
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor:
        if (line)
            clearLineProtocolRow(row);
        else
            clearDoubleTabRow(row);
        break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabRadioSpeed(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "1", false, 23, {0, 10, 1, 2, 8}, TrackRule::TrackZero, true};
    QVariant answer;
    if (answerEntry(command, shape, answer))
        return answer;
    const RunningRace *race = runningRace();
    const QByteArray unit = race ? race->getSpeedString().toLatin1() : QByteArray();
    const bool hasBib = command.bib && *command.bib != 0;
    const unsigned bib = hasBib ? unsigned(*command.bib) : 0u;
    const auto noSpeed = [&]() {
        sendTabText(row, 0,
                    hasBib ? txChecked("---.--%s N.%5u", "Number", unit.constData(), bib)
                           : txChecked("---.--%s N.     ", "Number", unit.constData()));
    };
    switch (command.operation) {
    case Op::Name: return translated("Radio Speed");
    case Op::FirstSampleRow: return speedSample();
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart: noSpeed(); break;
    case Op::StartRunningTime:
        if (!resolveCommandChannel(command) && hasBib) {
            noSpeed();
            break;
        }
        Q_FALLTHROUGH();
    case Op::Result: {
        Result result;
        displayResult(command, nullptr, 255, row, 0, boost::none, &result, nullptr, nullptr, nullptr);
        if (!result.RadioSpeed)
            noSpeed();
        else if (hasBib)
            sendTabText(row, 0, txChecked("%6.2f%s N.%5u", "Number", *result.RadioSpeed, unit.constData(), bib));
        else
            sendTabText(row, 0, txChecked("%6.2f%s N.     ", "Number", *result.RadioSpeed, unit.constData()));
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor: clearTabRow(row); break;
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// Laps

QVariant AvailableDisplayboards::tabLapNumber(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "1", false, 14, {0, 10, 1, 2, 8}, TrackRule::TrackZero, true};
    QVariant answer;
    if (answerEntry(command, shape, answer))
        return answer;
    switch (command.operation) {
    case Op::Name: return translated("L Lap N Num");
    case Op::FirstSampleRow: return translated("L123 N345");
    case Op::SecondSampleRow: return QString();
    case Op::StartRunningTime: resolveCommandChannel(command); Q_FALLTHROUGH();
    case Op::BeforeStart:
    case Op::Result: {
        command.displayMode = TxLapMode;
        OptionalTicks time;
        Result result;
        displayResult(command, &time, 255, row, 0, boost::none, &result, nullptr, nullptr, nullptr);
        const bool known = command.bib && *command.bib <= 999;
        const unsigned bib = known ? unsigned(*command.bib) : 0u;
        const unsigned channel = unsigned(command.logicalChannel);
        const char *const lap = "Lap & Number";
        QString text;
        if (!time)
            text = known ? txChecked("L   N%3.1u", lap, bib) : txChecked("L   N---", lap);
        else if (command.logicalChannel == TxStopChannel)
            text = known ? txChecked("L F N%3.1u", "Finals Lap & Number", bib)
                         : txChecked("L F N---", "Finals Lap & Number");
        else if (channel < 99)
            text = known ? txChecked("L%2.1u N%3.1u", lap, channel, bib) : txChecked("L%2.1u N--- ", lap, channel);
        else
            text = known ? txChecked("L-- N%3.1u", lap, bib) : txChecked("L-- N---", lap);
        sendTabText(row, 0, text);
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor: clearTabRow(row); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabDynamicLapTime(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "1", true, 14, {0, 10, 1, 2, 8}};
    QVariant answer;
    if (answerEntry(command, shape, answer))
        return answer;
    const auto stopAndClear = [&]() {
        stopCyclicDisplay(1);
        clearTabRow(row);
    };
    switch (command.operation) {
    case Op::Name: return translated("Dynamic Lap Time");
    case Op::FirstSampleRow: return sampleTime(9);
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::Result: {
        command.displayMode = TxLapMode;
        Result result;
        displayResult(command, nullptr, 0, row, 0, boost::none, &result, nullptr, nullptr, nullptr);
        break;
    }
    case Op::StartRunningTime:
        if (command.displayMode == TxGroupMode) {
            stopAndClear();
            break;
        }
        command.displayMode = TxLapMode;
        // The lap time runs on the refresh of track 1; track 0 keeps an empty
        // entry for the row so that its own refresh leaves the element alone.
        if (startCyclicDisplay(command, 0, row, boundMember(Refresh::ShowTabLapRunningTime), 1, TrackCyclicIdBase + 1,
                               true)
            == 0) {
            stopAndClear();
            break;
        }
        startCyclicDisplay(command, 255, row, [](unsigned) {}, 0, TrackCyclicIdBase, true);
        break;
    case Op::StopRunningTime: stopCyclicDisplay(1); break;
    case Op::Clear:
    case Op::ClearCompetitor: stopAndClear(); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabLapCounter(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "1", false, 14, {2, 5}, TrackRule::SwimmingTrackOne};
    QVariant answer;
    if (answerEntry(command, shape, answer))
        return answer;
    switch (command.operation) {
    case Op::Name: return translated("Lap counter");
    case Op::FirstSampleRow: return translated("Lap 1234");
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::ClearNamesKept: command.logicalChannel = 0; Q_FALLTHROUGH();
    case Op::SplitResult:
    case Op::Result: {
        const unsigned lap = unsigned(command.logicalChannel);
        const RunningRace *race = runningRace();
        const unsigned lapsOfRace = race ? race->lapToBeStop : 0u;
        const bool swimming = programKind() == TxSwimming;
        bool toGo = swimming || lapsOfRace != 0;
        unsigned value = 0;
        if (command.logicalChannel == TxStopChannel) {
            value = 0;
        } else if (swimming) {
            QObject *program = programObjectOf(int(TxSwimming));
            const int total = txInvokeInt(program, "getTotalLaps", command.run, 0);
            const int current = txInvokeInt(program, "getCurrentLaps", command.run, 0);
            // Never fewer than 0 laps to go, even after an extra touch.
            const qint64 done = std::max<qint64>(qint64(lap), qint64(current));
            value = unsigned(std::max<qint64>(0, qint64(total) - done));
        } else if (lapsOfRace != 0) {
            value = lap < lapsOfRace ? lapsOfRace - lap : 0u;
        } else {
            value = lap;
            toGo = false;
        }
        sendTabText(row, 0, QString::asprintf(toGo ? "TO GO %-4u" : "LAP  %-4u", value));
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor: clearTabRow(row); break;
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// Number and time

QVariant AvailableDisplayboards::tabNumTimePoint(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "2", true, 33, {4}};
    QVariant answer;
    if (answerEntry(command, shape, answer))
        return answer;
    const int target = int(row << 8);
    const quint32 bib = txShownBib(command);
    const auto writeBib = [&]() {
        if (bib < 1000)
            sendText(target, "%3u", unsigned(bib));
        else
            sendText(target, "---");
    };
    switch (command.operation) {
    case Op::Name: return translated("Num Time Point");
    case Op::FirstSampleRow: {
        static const char *const samples[] = {"N123 4.5678 P45.67", "N123 34.567 P45.67", "N123 345.67 P45.67",
                                              "N123 2345.6 P45.67", nullptr, "N123 123456 P45.67"};
        const int precision = racePrecision();
        if (precision < 0 || precision > 5 || !samples[precision])
            return QVariant();
        return translated(samples[precision]);
    }
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::Result:
    case Op::SecondResultPage: {
        OptionalTicks time;
        qint64 penaltyTicks = 0;
        int penaltyPrecision = racePrecision();
        Result result;
        displayResult(command, &time, 255, row, 4, 0x800u, &result, &penaltyTicks, &penaltyPrecision, nullptr);
        displayTime(target + 4, time, 0x800, racePrecision(), 0, quint8(raceOnlySeconds() ? 1 : 0), boost::none,
                    false);
        writeBib();
        if (time)
            displayTime(target + 12, penaltyTicks, 0x600, penaltyPrecision,
                        txLetter(translated("P", "Penalty"), 'P'), quint8(1), boost::none, false);
        break;
    }
    case Op::StartRunningTime:
        if (startTrack0Running(command, row, Refresh::ShowTabTimePenalty) == 0) {
            stopCyclicDisplay(0);
            clearDoubleTabRow(row);
        }
        writeBib();
        break;
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    case Op::Clear:
    case Op::ClearCompetitor:
        stopCyclicDisplay(0);
        clearDoubleTabRow(row);
        break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabNumTimeRank(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "1", true, 19, {0, 10, 1, 2, 4, 8}};
    QVariant answer;
    if (answerEntry(command, shape, answer))
        return answer;
    const int precision = racePrecision();
    const bool hundredths = precision == 2;
    const int column = hundredths ? 3 : 4;
    const int format = hundredths ? 0x600 : 0x500;
    const quint32 bib = txShownBib(command);
    const int target = int(row << 8);
    const auto writeBib = [&]() {
        if (command.displayMode == TxGroupMode && command.operation == Op::StartRunningTime)
            sendText(target, "   ");
        else if (bib <= 999)
            sendText(target, "%3u", unsigned(bib));
        else
            sendText(target, "---");
    };
    switch (command.operation) {
    case Op::Name: return translated("Num Time + Rank");
    case Op::FirstSampleRow:
        return fillCatalogueName(catalogueFormat("123 %s"), {}, {sampleTime(5)}, {});
    case Op::SecondSampleRow: return QString();
    case Op::CapabilityQuery: isResultFollowUpWanted = true; break;
    case Op::BeforeStart:
    case Op::Result:
    case Op::SecondResultPage:
    case Op::AlternativeResult: {
        OptionalTicks time;
        Result result;
        displayResult(command, &time, 255, row, column, unsigned(format), &result, nullptr, nullptr, nullptr);
        if (time) {
            writeBib();
        } else {
            releaseHoldWithoutTime(shape);
            clearTabRow(row);
        }
        if (isOverTimeLimitOf(command.bib ? quint32(*command.bib) : 0u, command.run)) {
            sendTabText(row, 3, translated(" Elim."));
        } else if (time) {
            displayTime(target + column, time, format, precision, 0, quint8(raceOnlySeconds() ? 1 : 0), boost::none,
                        false);
        } else {
            // Nine blanks from column 3 reach into the next element, as the
            // board has always shown it.
            releaseHoldWithoutTime(shape);
            sendText(target + 3, "         ");
        }
        break;
    }
    case Op::PenaltyResult: {
        qint64 penaltyTicks = 0;
        int penaltyPrecision = precision;
        Result result;
        displayResult(command, nullptr, 1, row, column, unsigned(format), &result, &penaltyTicks, &penaltyPrecision,
                      nullptr);
        displayTime(target + column, penaltyTicks, format, penaltyPrecision,
                    txLetter(translated("P", "Penalty"), 'P'), quint8(1), boost::none, false);
        break;
    }
    case Op::ResultFollowUp:
        clearTabRow(row);
        displayRankNumberLane(txBib(command), unsigned(command.logicalChannel), unsigned(command.run), txGroup(command),
                              row, 0, 0, true, command.flag != 0);
        break;
    case Op::StartRunningTime:
        startTrack0RunningOrClear(command, row, Refresh::ShowTabNumTime);
        writeBib();
        break;
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    case Op::Clear:
    case Op::ClearCompetitor:
        stopCyclicDisplay(0);
        clearTabRow(row);
        break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabNumTimeWide(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "2", true, 28, {0, 10, 1, 2, 8}};
    QVariant answer;
    if (answerEntry(command, shape, answer))
        return answer;
    const int target = int(row << 8);
    const QByteArray blanks27(27, ' ');
    switch (command.operation) {
    case Op::Name: return translated("Num Time");
    case Op::FirstSampleRow:
        return fillCatalogueName(catalogueFormat("%3d %s"), {}, {sampleTime(0)}, {123});
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::Result: {
        OptionalTicks time;
        Result result;
        displayResult(command, &time, 255, row, 3, boost::none, &result, nullptr, nullptr, nullptr);
        if (time && command.bib) {
            sendText(target, "%-3.1u", unsigned(*command.bib));
            displayTime(target + 3, time, TxNineChars, racePrecision(), 0, quint8(raceOnlySeconds() ? 1 : 0),
                        boost::none, false);
        } else {
            releaseHoldWithoutTime(shape);
            // Three elements' width, as the board has always cleared it.
            sendText(target, "%s", blanks27.constData());
        }
        break;
    }
    case Op::StartRunningTime:
        if (swimmingStopsAtFirstArrival())
            break;
        if (command.bib && command.displayMode != TxGroupMode && *command.bib <= 9999)
            sendText(target, "%-3.1u", unsigned(*command.bib));
        else
            sendText(target, "   ");
        if (startTrack0Running(command, row, Refresh::ShowTabNumTimeWide) == 0) {
            stopCyclicDisplay(0);
            sendText(target, "%s", blanks27.constData());
        }
        break;
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    case Op::Clear:
    case Op::ClearCompetitor:
        stopCyclicDisplay(0);
        sendText(target, "%s", blanks27.constData());
        break;
    default: break;
    }
    return QVariant();
}

// The number pages of the nSan Pix (10) and nSan LED (15) tabs; the second
// LED one follows each result with the rank.
QVariant AvailableDisplayboards::pixNumTime(DisplayboardCommand command, unsigned row)
{
    return numberTabPage(std::move(command), row, 10, false);
}

QVariant AvailableDisplayboards::ledNumTime(DisplayboardCommand command, unsigned row)
{
    return numberTabPage(std::move(command), row, 15, false);
}

QVariant AvailableDisplayboards::ledNumTimeRank(DisplayboardCommand command, unsigned row)
{
    return numberTabPage(std::move(command), row, 15, true);
}

QVariant AvailableDisplayboards::numberTabPage(DisplayboardCommand command, unsigned row, int displayType,
                                               bool withRank)
{
    static const EntryShape pixShape {"nSan Pix", "1", true, 19, {0, 10, 1, 2, 4, 8}};
    static const EntryShape ledShape {"nSan LED", "1", true, 19, {0, 10, 1, 2, 4, 8}};
    QVariant answer;
    if (answerEntry(command, displayType == 10 ? pixShape : ledShape, answer))
        return answer;
    if (command.operation == Op::Name)
        return displayType == 10 ? translated("Num Time")
            : withRank           ? translated("Num Time (Narrow) + Rank")
                                 : translated("Num Time (Narrow)");
    return numberTabAction(command, row, displayType, withRank);
}

QVariant AvailableDisplayboards::numberTabAction(DisplayboardCommand &command, unsigned row, int displayType,
                                                 bool withRank)
{
    const bool led = displayType == 15;
    const quint32 bib = txShownBib(command);
    const int ledY = int(row) * TxLedRowHeight;
    const auto clearRow = [&](uint op) {
        if (led)
            clearGraphicRectRaw(15, 0, ledY, TxLedRowWidth, TxLedRowHeight, op);
        else
            clearDoubleTabRow(row);
    };
    const auto writeText = [&](int x, int column, const QString &text) {
        if (led)
            drawGraphicTextRaw(15, x, ledY, 0, TxLedFont, "%s", text.toUtf8().constData());
        else
            sendTabText(row, column, text);
    };
    switch (command.operation) {
    case Op::FirstSampleRow: return fillCatalogueName(catalogueFormat("123 %s"), {}, {sampleTime(5, false)}, {});
    case Op::SecondSampleRow: return QString();
    case Op::CapabilityQuery:
        if (withRank)
            isResultFollowUpWanted = true;
        break;
    case Op::BeforeStart:
    case Op::Result:
    case Op::SecondResultPage:
    case Op::AlternativeResult: {
        OptionalTicks time;
        Result result;
        displayResult(command, &time, 255, row, 0, boost::none, &result, nullptr, nullptr, nullptr);
        if (command.bib && isOverTimeLimitOf(quint32(*command.bib), command.run))
            writeText(30, 3, translated(" Elim."));
        else
            // A result is a final time: all its decimals (no running-time cut).
            displayNumberField(displayType, row, time, bib, racePrecision(), false, false, 0);
        break;
    }
    case Op::PenaltyResult: {
        qint64 penaltyTicks = 0;
        int penaltyPrecision = racePrecision();
        Result result;
        displayResult(command, nullptr, command.displayType, row, 0, boost::none, &result, &penaltyTicks,
                      &penaltyPrecision, nullptr);
        displayNumberField(displayType, row, OptionalTicks(penaltyTicks), bib, penaltyPrecision, false, false,
                           txLetter(translated("P", "Penalty"), 'P'));
        break;
    }
    case Op::ResultFollowUp:
        if (!withRank)
            break;
        clearGraphicRectRaw(15, 0, ledY, TxLedRowWidth, TxLedRowHeight, 128);
        displayRankNumberLane(txBib(command), unsigned(command.logicalChannel), unsigned(command.run), txGroup(command),
                              row, 0, 0, true, command.flag != 0);
        break;
    case Op::StartRunningTime:
        if (startCyclicDisplay(command, displayType, row,
                               boundMember(led ? Refresh::ShowLedNumTime : Refresh::ShowPixNumTime), 0,
                               TrackCyclicIdBase, true)
            == 0) {
            stopCyclicDisplay(0);
            if (led)
                clearRow(0);
            else
                clearTabRow(row);
        }
        if (command.displayMode == TxGroupMode)
            writeText(0, 0, QStringLiteral("   "));
        else if (bib <= 999)
            writeText(0, 0, QString::number(bib).leftJustified(3, QLatin1Char(' ')));
        else
            writeText(0, 0, QStringLiteral("---"));
        break;
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    case Op::Clear:
    case Op::ClearCompetitor:
        stopCyclicDisplay(0);
        clearRow(0);
        break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::pixNumSpeed(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"nSan Pix", "1", true, 19, {0, 10, 1, 2, 8}, TrackRule::TrackZero, true};
    QVariant answer;
    if (answerEntry(command, shape, answer))
        return answer;
    const quint32 bib = txShownBib(command);
    const QString number = bib < 1000 ? QString::asprintf("%-3u", unsigned(bib)) : QStringLiteral("---");
    const auto noSpeed = [&]() { sendTabText(row, 0, number + QString(10, QLatin1Char(' '))); };
    switch (command.operation) {
    case Op::Name: return translated("Num Speed");
    case Op::FirstSampleRow: return QStringLiteral("123 123.4");
    case Op::SecondSampleRow: return QString();
    case Op::StartRunningTime:
        if (!resolveCommandChannel(command)) {
            noSpeed();
            break;
        }
        Q_FALLTHROUGH();
    case Op::BeforeStart:
    case Op::Result:
    case Op::SecondResultPage:
    case Op::AlternativeResult: {
        Result result;
        displayResult(command, nullptr, 255, row, 0, boost::none, &result, nullptr, nullptr, nullptr);
        if (!result.AverageSpeed || !std::isfinite(*result.AverageSpeed) || *result.AverageSpeed < 0) {
            noSpeed();
            break;
        }
        const double speed = *result.AverageSpeed;
        const RunningRace *race = runningRace();
        const QString unit = race ? race->getSpeedString() : QString();
        const unsigned whole = unsigned(speed);
        const unsigned hundredths = unsigned(speed * 100) % 100;
        // 0xFD is the tab's decimal point: a character, sent as Latin-1.
        sendTabText(row, 0,
                    number + QString::asprintf(" %3u", whole) + QChar(0xFD)
                        + QString::asprintf("%02.2u", hundredths) + unit);
        break;
    }
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    case Op::Clear:
    case Op::ClearCompetitor:
        stopCyclicDisplay(0);
        clearDoubleTabRow(row);
        break;
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// Horse, penalty, best time, group

QVariant AvailableDisplayboards::tabHorseName(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "2", false, 23, {4}};
    QVariant answer;
    if (answerEntry(command, shape, answer))
        return answer;
    switch (command.operation) {
    case Op::Name: return translated("Horse Name");
    case Op::FirstSampleRow: return translated("Name");
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::Result:
    case Op::StartRunningTime: {
        // The horse is the athlete registered under the rider's bib plus 1000.
        const boost::optional<quint32> horse =
            command.bib ? boost::optional<quint32>(quint32(*command.bib) + 1000u) : boost::none;
        displayName(command.displayMode, horse, quint32(command.run), txNameField(row, 0, false));
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor:
        clearDoubleTabRow(row);
        dropRowNames(row, true, false, false);
        break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabPenalty(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "1", false, 33, {4}, TrackRule::TrackZero, false, -1, false};
    QVariant answer;
    if (answerEntry(command, shape, answer))
        return answer;
    switch (command.operation) {
    case Op::Name: return translated("Penalty");
    case Op::FirstSampleRow: return translated("Penalty");
    case Op::SecondSampleRow: return QVariant();
    // The shared penalty refresh shows the penalty alone on this page.
    case Op::VisualVariant: return QStringLiteral("_bd_visual7D");
    case Op::BeforeStart:
    case Op::Result:
    case Op::SecondResultPage:
    case Op::PenaltyResult: {
        OptionalTicks time;
        qint64 penaltyTicks = 0;
        int penaltyPrecision = racePrecision();
        Result result;
        displayResult(command, &time, 255, row, 0, boost::none, &result, &penaltyTicks, &penaltyPrecision, nullptr);
        // Without a time the row keeps what it shows (and its hold, by its shape).
        if (time)
            displayTime(int(row << 8), OptionalTicks(penaltyTicks), TxNineChars, penaltyPrecision,
                        txLetter(translated("P", "Penalty"), 'P'), boost::none, boost::none, false);
        else
            releaseHoldWithoutTime(shape);
        break;
    }
    case Op::StartRunningTime:
        if (startTrack0Running(command, row, Refresh::ShowTabTimePenalty) == 0) {
            stopCyclicDisplay(0);
            clearTabRow(row);
        }
        break;
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    case Op::Clear:
    case Op::ClearCompetitor:
        stopCyclicDisplay(0);
        clearTabRow(row);
        break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabBestTime(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "1", false, 24, {0, 10, 1, 2, 5, 3, 6, 8}};
    QVariant answer;
    if (answerEntry(command, shape, answer))
        return answer;
    switch (command.operation) {
    case Op::Name: return translated("Best time");
    case Op::FirstSampleRow: return sampleTime(9, false);
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::Result:
    case Op::StartRunningTime: {
        RankingsListModelEx *ranking = rankingModel.data();
        unsigned channel = unsigned(command.logicalChannel);
        if (command.logicalChannel == TxNoChannel && ranking)
            channel = ranking->getRankLogicalChannel();
        if (!isShowLapRank)
            channel = TxStopChannel;
        RankingPtr leader;
        if (command.bib && *command.bib != 0) {
            const unsigned run = ranking ? ranking->getRankRun() : unsigned(command.run);
            getRankingPosition(unsigned(*command.bib), channel, run, txGroup(command),
                               command.time ? boost::optional<unsigned>(unsigned(*command.time)) : boost::none,
                               nullptr, nullptr, &leader, nullptr, nullptr);
        }
        displayRankTime(row, 0, leader, 0, 0, 0);
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor: clearTabRow(row); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabGroupName(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "2", false, 23, {0, 10, 1, 4, 8}};
    QVariant answer;
    if (answerEntry(command, shape, answer))
        return answer;
    switch (command.operation) {
    case Op::Name: return translated("Group Name");
    case Op::FirstSampleRow: return translated("Group");
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::Result:
    case Op::StartRunningTime:
        displayName(command.displayMode, txBib(command), quint32(command.run), txNameField(row, 14, true));
        break;
    case Op::Clear:
    case Op::ClearDual:
        clearDoubleTabRow(row);
        dropRowNames(row, true, false, false);
        break;
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// The serial tick

QVariant AvailableDisplayboards::displayTick(DisplayboardCommand command)
{
    const uint kind = programKind();
    const bool dual = kind == TxDualTimer || kind == TxParallelSlalom;
    if (command.track == 0 && kind == TxSwimming)
        return QVariant();
    if (command.track == 1 && kind != TxSimpleStopwatch && !dual && kind != TxSwimming)
        return QVariant();
    if (command.track != 0 && command.track != 1)
        return QVariant();
    switch (command.operation) {
    case Op::BoardModel:
    case Op::Name:
    case Op::FirstSampleRow:
    case Op::SecondSampleRow: return QStringLiteral("Tick");
    case Op::Number: return QStringLiteral("1");
    case Op::Kind: return QStringLiteral("Dynamic");
    default: break;
    }
    const auto stopTick = [this]() {
        if (serial)
            serial->setRunningTimeState(0);
        if (CyclicHandler *handler = cyclicHandler.data())
            handler->stopCyclicEvent(SerialFeedCyclicId);
    };
    const auto sendResult = [&]() {
        Result result;
        displayResult(command, nullptr, 255, boost::none, 0, boost::none, &result, nullptr, nullptr, nullptr);
    };
    // The running state of the other track decides for the two-track programs.
    const auto stopUnlessRunning = [&](const std::optional<quint32> &state) {
        if (state && *state != 1)
            stopTick();
    };
    const bool trackOne = command.track == 1;
    switch (command.operation) {
    case Op::BeforeStart:
        if (trackOne) {
            if (kind == TxSimpleStopwatch)
                command.displayMode = TxGapMode;
            if (dual) {
                QObject *program = dualProgram();
                if (txProperty(program, "lane1State") != 0 || txProperty(program, "lane2State") != 0)
                    break;
            }
        }
        sendResult();
        break;
    case Op::Result: sendResult(); break;
    case Op::SecondResultPage:
        if (!trackOne && kind != TxSimpleStopwatch && !dual)
            sendResult();
        break;
    case Op::StopRefresh: stopTick(); break;
    case Op::Clear:
    case Op::ClearCompetitor:
    case Op::StopRunningTime:
        if (dual) {
            stopUnlessRunning(trackOne ? command.value1 : command.value2);
        } else if (trackOne && kind == TxSwimming) {
            QObject *swimming = programObjectOf(int(TxSwimming));
            if (!swimming) {
                if (isCleared)
                    stopTick();
                break;
            }
            QVariantMap status;
            QMetaObject::invokeMethod(swimming, "getHeatStatus", Qt::DirectConnection,
                                      Q_RETURN_ARG(QVariantMap, status));
            const int flags = status.value(QStringLiteral("flags")).toInt();
            constexpr int Ready = 1, FinishAll = 8;
            if ((flags & Ready) || (flags & FinishAll) || isCleared)
                stopTick();
        } else {
            stopTick();
        }
        break;
    case Op::StartRunningTime:
        if (startCyclicDisplay(command, 255, SerialFeedRow, nullptr, command.track, SerialFeedCyclicId, true) == 0)
            stopTick();
        break;
    default: break;
    }
    return QVariant();
}

} // namespace Vq::Kov3::UI
