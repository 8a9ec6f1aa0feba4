#include "availabledisplayboards.h"

#include "runningrace.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>

#include <mutex>

namespace Vq::Kov3::UI {

namespace Op = DisplayboardOperation;

namespace {

constexpr uint AvDualTimer = 6;
constexpr uint AvParallelSlalom = 3;
constexpr uint AvSwimming = 5;
constexpr int AvGroupDisplayMode = 4;
constexpr int AvLapDisplayMode = 2;
constexpr quint32 AvRunningState = 1;
constexpr qint64 AvTicksPerSecond = 50000;

// The conversions of a printf format in order, each as its length modifier and
// conversion letter ("%%" is none): a translation must keep them so.
QStringList avConversions(const QString &format)
{
    QStringList result;
    for (int i = 0; i < format.size(); ++i) {
        if (format.at(i) != QLatin1Char('%'))
            continue;
        int j = i + 1;
        if (j < format.size() && format.at(j) == QLatin1Char('%')) {
            i = j;
            continue;
        }
        while (j < format.size() && QStringLiteral("-+ #0").contains(format.at(j)))
            ++j;
        while (j < format.size() && (format.at(j).isDigit() || format.at(j) == QLatin1Char('.')
                                     || format.at(j) == QLatin1Char('*')))
            ++j;
        QString conversion;
        while (j < format.size() && QStringLiteral("hlLqjzt").contains(format.at(j)))
            conversion += format.at(j++);
        if (j < format.size())
            conversion += format.at(j);
        result << conversion;
        i = j;
    }
    return result;
}

QByteArray avLatin1(const QString &text)
{
    return text.toLatin1();
}

} // namespace

AvailableDisplayboards::AvailableDisplayboards(RunningRace *race, QObject *parent, bool serve)
    : CyclicDisplayboard(race, parent, serve)
{
}

AvailableDisplayboards::~AvailableDisplayboards() = default;

QString AvailableDisplayboards::translated(const char *source, const char *disambiguation)
{
    return QCoreApplication::translate(TranslationContext, source, disambiguation);
}

QString AvailableDisplayboards::catalogueFormat(const char *source, const char *disambiguation)
{
    const QString original = QString::fromUtf8(source);
    const QString translation = translated(source, disambiguation);
    if (translation == original)
        return original;
    // A translation is handed to a printf-style formatter only when it takes
    // the same arguments as its source: checked once per text and language.
    static std::mutex checkedMutex;
    static QHash<QString, bool> checked;
    const QString key = original + QChar(0x1F) + QString::fromUtf8(disambiguation ? disambiguation : "") + QChar(0x1F)
        + translation;
    std::lock_guard<std::mutex> locker(checkedMutex);
    auto found = checked.constFind(key);
    if (found == checked.constEnd()) {
        const bool same = avConversions(original) == avConversions(translation);
        if (!same)
            qWarning().noquote() << QStringLiteral("The translation \"%1\" of the displayboard text \"%2\" takes other "
                                                   "values than its source; the source is used")
                                        .arg(translation, original);
        found = checked.insert(key, same);
    }
    return found.value() ? translation : original;
}

QString AvailableDisplayboards::fillCatalogueName(const QString &format, const QList<char> &letters,
                                                 const QStringList &texts, const QList<unsigned> &numbers)
{
    QString result;
    int letter = 0, text = 0, number = 0;
    for (int i = 0; i < format.size(); ++i) {
        if (format.at(i) != QLatin1Char('%')) {
            result += format.at(i);
            continue;
        }
        if (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('%')) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < format.size() && QStringLiteral("-+ #0123456789.").contains(format.at(j)))
            ++j;
        if (j >= format.size())
            break;
        // Only the flags, width and precision are kept; the conversion letter
        // is set here by the value's own type.
        const QByteArray spec = format.mid(i, j - i).toLatin1();
        const QChar conversion = format.at(j);
        if (conversion == QLatin1Char('c')) {
            const char c = letter < letters.size() ? letters.at(letter++) : ' ';
            result += QString::asprintf((spec + 'c').constData(), int(c));
        } else if (conversion == QLatin1Char('s')) {
            const QString t = text < texts.size() ? texts.at(text++) : QString();
            result += QString::asprintf((spec + 's').constData(), t.toUtf8().constData());
        } else {
            const unsigned n = number < numbers.size() ? numbers.at(number++) : 0u;
            result += QString::asprintf((spec + 'u').constData(), n);
        }
        i = j;
    }
    return result;
}

bool AvailableDisplayboards::isDualProgram() const
{
    const uint kind = programKind();
    return kind == AvDualTimer || kind == AvParallelSlalom;
}

char AvailableDisplayboards::trackLetter(int track) const
{
    QObject *dual = dualProgram();
    if (!dual)
        return ' ';
    char letter = ' ';
    if (QMetaObject::invokeMethod(dual, "getTrackLetter", Qt::DirectConnection, Q_RETURN_ARG(char, letter),
                                  Q_ARG(int, track)))
        return letter ? letter : ' ';
    // Without its own letter the track is named by its colour's first letter.
    QString colour;
    QMetaObject::invokeMethod(dual, "getTrackColorString", Qt::DirectConnection, Q_RETURN_ARG(QString, colour),
                              Q_ARG(int, track));
    const QByteArray bytes = colour.toLatin1();
    return bytes.isEmpty() ? ' ' : bytes.at(0);
}

QString AvailableDisplayboards::sampleTime(unsigned width) const
{
    return sampleTime(width, isTimeWithoutPoint);
}

QString AvailableDisplayboards::sampleTime(unsigned width, bool digitsOnly) const
{
    return getSampleTime(width, racePrecision(), digitsOnly);
}

bool AvailableDisplayboards::swimmingStopsAtFirstArrival() const
{
    if (programKind() != AvSwimming || !stopAfterFirstArrival)
        return false;
    const QObject *swimming = programObjectOf(int(AvSwimming));
    return swimming && swimming->property("firstArrival").toLongLong() != 0;
}

void AvailableDisplayboards::zeroTrack0Pause()
{
    // Nothing shows on the row: the next queued command need not wait.
    pauseTimer(0)->setCount(0);
}

bool AvailableDisplayboards::answerCommon(const DisplayboardCommand &command, const EntryShape &shape,
                                          QVariant &answer, bool anyTrack)
{
    answer = QVariant();
    if (command.track != 0 && !anyTrack)
        return true;
    switch (command.operation) {
    case Op::BoardModel: answer = QString::fromLatin1(shape.model); return true;
    case Op::Number: answer = QString::fromLatin1(shape.elements); return true;
    case Op::Kind: answer = shape.dynamic ? QStringLiteral("Dynamic") : QStringLiteral("Static"); return true;
    case Op::ProgramKinds: answer = shape.programs; return true;
    case Op::WidthQuery:
        widthSum += int(shape.width);
        widthMax = std::max(widthMax, shape.width);
        return true;
    case Op::AskDataPrompt:
    case Op::NameWithData: return true;
    default: return false;
    }
}

int AvailableDisplayboards::startTrack0Running(const DisplayboardCommand &command, unsigned row, Refresh member)
{
    return startCyclicDisplay(command, 0, row, boundMember(member), 0, TrackCyclicIdBase, true);
}

void AvailableDisplayboards::startTrack0RunningOrClear(const DisplayboardCommand &command, unsigned row,
                                                       Refresh member)
{
    if (startTrack0Running(command, row, member) == 0) {
        stopCyclicDisplay(0);
        clearTabRow(row);
    }
}

void AvailableDisplayboards::stopTrack0UnlessOtherRuns(const DisplayboardCommand &command)
{
    // In the dual programs one row follows both tracks: it keeps running
    // while the other track's competitor is under way.
    if (isDualProgram() && command.value2 && *command.value2 == AvRunningState)
        return;
    stopCyclicDisplay(0);
}

// ---------------------------------------------------------------------------
// Text-tab entries

QVariant AvailableDisplayboards::tabRunningTime(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "1", true, 14, {0, 10, 1, 2, 4, 3, 6, 7, 11, 8}};
    QVariant answer;
    if (answerCommon(command, shape, answer))
        return answer;
    switch (command.operation) {
    case Op::Name:
        if (isDualProgram())
            return fillCatalogueName(catalogueFormat("Time %c Track"), {trackLetter(0)}, {}, {});
        return translated("Running Time");
    case Op::FirstSampleRow: return sampleTime(9);
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::Result:
    case Op::SecondResultPage:
    case Op::PenaltyResult:
    case Op::AlternativeResult:
        displayResult(command, nullptr, 0, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
        break;
    case Op::StartRunningTime:
        startTrack0RunningOrClear(command, row, Refresh::ShowTabRunningTime);
        break;
    case Op::StopRunningTime: stopTrack0UnlessOtherRuns(command); break;
    case Op::StopRefresh: stopCyclicDisplay(0); break;
    case Op::Clear:
    case Op::ClearDual:
    case Op::ClearCompetitor:
    case Op::ClearNamesKept:
        stopTrack0UnlessOtherRuns(command);
        clearTabRow(row);
        break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabRankNum(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "1", false, 14, {0, 10, 1, 2, 8}};
    QVariant answer;
    if (answerCommon(command, shape, answer))
        return answer;
    const bool hasBib = command.bib && *command.bib != 0;
    switch (command.operation) {
    case Op::Name: return translated("Rank Num");
    case Op::FirstSampleRow: return translated("123 4567");
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::StartRunningTime:
        if (hasBib && (command.operation == Op::BeforeStart || command.displayMode != AvGroupDisplayMode))
            sendText(int(row << 8), "    %4.1u ", unsigned(*command.bib));
        else
            clearTabRow(row);
        break;
    case Op::Result:
        displayRankNumberLane(command.bib ? boost::optional<quint32>(*command.bib) : boost::none,
                              unsigned(command.logicalChannel), unsigned(command.run),
                              command.group ? QVariant(*command.group) : QVariant(), row, 0, 0, false,
                              command.flag != 0);
        break;
    case Op::Clear:
    case Op::ClearCompetitor: clearTabRow(row); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabRankNumTime(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "2", true, 28, {0, 10, 1, 2, 4, 8}};
    QVariant answer;
    if (answerCommon(command, shape, answer))
        return answer;
    switch (command.operation) {
    case Op::Name: return translated("Rank Num Time");
    case Op::FirstSampleRow:
        return fillCatalogueName(catalogueFormat("%3d 4567 %s"), {}, {sampleTime(9)}, {123});
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::Result: {
        OptionalTicks time;
        displayResult(command, &time, 0, row, 9, boost::none, nullptr, nullptr, nullptr, nullptr);
        if (time) {
            displayRankNumberLane(command.bib ? boost::optional<quint32>(*command.bib) : boost::none,
                                  unsigned(command.logicalChannel), unsigned(command.run),
                                  command.group ? QVariant(*command.group) : QVariant(), row, 0, 0, false,
                                  command.flag != 0);
        } else {
            zeroTrack0Pause();
            clearDoubleTabRow(row);
        }
        break;
    }
    case Op::PenaltyResult:
    case Op::AlternativeResult:
        displayResult(command, nullptr, 0, row, 9, boost::none, nullptr, nullptr, nullptr, nullptr);
        break;
    case Op::StartRunningTime:
        if (swimmingStopsAtFirstArrival())
            break;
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

namespace {
// The name of a text-tab row from column 0 over the given characters.
DisplayboardNameField avTabNameField(unsigned row, int width, int narrowWidth)
{
    DisplayboardNameField field;
    field.subRow = row * 3;
    field.font = 1;
    field.displayType = 0;
    field.width = width;
    field.narrowWidth = narrowWidth;
    field.clear = 1;
    field.clearWidth = width;
    field.op = 0;
    return field;
}
} // namespace

QVariant AvailableDisplayboards::tabAthleteName(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "2", false, 23, {0, 10, 1, 5, 4, 8}};
    QVariant answer;
    if (answerCommon(command, shape, answer))
        return answer;
    switch (command.operation) {
    case Op::Name: return translated("Athlete Name");
    case Op::FirstSampleRow: return translated("Name");
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::Result:
    case Op::StartRunningTime:
        displayName(command.displayMode, command.bib ? boost::optional<quint32>(*command.bib) : boost::none,
                    quint32(command.run), avTabNameField(row, 18, 14));
        break;
    case Op::Clear:
    case Op::ClearCompetitor:
        clearDoubleTabRow(row);
        dropRowNames(row, true, false, false);
        break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabTimeSplitLap(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "1", true, 14, {2}};
    QVariant answer;
    if (answerCommon(command, shape, answer))
        return answer;
    switch (command.operation) {
    case Op::Name: return translated("Time + Split + Lap");
    case Op::FirstSampleRow: return sampleTime(9);
    case Op::SecondSampleRow: return QString();
    case Op::SecondResultPage:
        command.displayMode = AvLapDisplayMode;
        Q_FALLTHROUGH();
    case Op::BeforeStart:
    case Op::Result:
    case Op::ThirdResultPage:
        displayResult(command, nullptr, 0, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
        break;
    case Op::StartRunningTime:
        startTrack0RunningOrClear(command, row, Refresh::ShowTabRunningTime);
        break;
    case Op::Clear:
    case Op::ClearCompetitor:
        stopCyclicDisplay(0);
        clearTabRow(row);
        break;
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabNameTime(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "2", true, 28, {0, 10, 1, 2, 5, 8}};
    QVariant answer;
    if (answerCommon(command, shape, answer))
        return answer;
    const auto writeName = [&]() {
        displayName(command.displayMode, command.bib ? boost::optional<quint32>(*command.bib) : boost::none,
                    quint32(command.run), avTabNameField(row, 9, 0));
    };
    const auto clearNamed = [&]() {
        stopCyclicDisplay(0);
        clearDoubleTabRow(row);
        dropRowNames(row, true, false, false);
    };
    switch (command.operation) {
    case Op::Name: return translated("Name Time");
    case Op::FirstSampleRow:
        return fillCatalogueName(catalogueFormat("Name %s"), {}, {sampleTime(9)}, {});
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::Result:
        displayResult(command, nullptr, 0, row, 9, boost::none, nullptr, nullptr, nullptr, nullptr);
        writeName();
        break;
    case Op::StartRunningTime:
        if (swimmingStopsAtFirstArrival())
            break;
        if (startTrack0Running(command, row, Refresh::ShowTabTimeAfterName) == 0)
            clearNamed();
        writeName();
        break;
    case Op::Clear:
    case Op::ClearCompetitor: clearNamed(); break;
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabPointTime(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "1", true, 14, {4}};
    QVariant answer;
    if (answerCommon(command, shape, answer))
        return answer;
    switch (command.operation) {
    case Op::Name: return translated("Point Time");
    case Op::FirstSampleRow:
        return fillCatalogueName(catalogueFormat("12 %s"), {}, {sampleTime(6)}, {});
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::Result: {
        OptionalTicks time;
        qint64 penaltyTicks = 0;
        displayResult(command, &time, 255, row, 0, boost::none, nullptr, &penaltyTicks, nullptr, nullptr);
        // Whole penalty points in two digits.
        sendText(int(row << 8), "%2d", int((penaltyTicks / AvTicksPerSecond) % 100));
        displayTime(int(row << 8) + 3, time, 0x600, racePrecision(), 0, quint8(raceOnlySeconds() ? 1 : 0),
                    boost::none, false);
        break;
    }
    case Op::StartRunningTime:
        startTrack0RunningOrClear(command, row, Refresh::ShowTabPointTime);
        break;
    case Op::Clear:
    case Op::ClearDual:
    case Op::ClearCompetitor:
        stopCyclicDisplay(0);
        clearTabRow(row);
        break;
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::tabNumTime(DisplayboardCommand command, unsigned row)
{
    static const EntryShape shape {"Sanvel", "1", true, 19, {0, 10, 1, 2, 4, 3, 6, 8}};
    QVariant answer;
    if (answerCommon(command, shape, answer))
        return answer;
    const int precision = racePrecision();
    const bool hundredths = precision == 2;
    const int column = hundredths ? 3 : 4;
    const int format = hundredths ? 0x600 : 0x500;
    const unsigned bib = command.bib && *command.bib != 0 ? unsigned(*command.bib) : 1000u;
    const int rowTarget = int(row << 8);
    const auto writeBib = [&]() {
        if (bib < 1000)
            sendText(rowTarget, "%3u", bib);
        else
            sendText(rowTarget, "---");
    };
    switch (command.operation) {
    case Op::Name:
        if (isDualProgram())
            return fillCatalogueName(catalogueFormat("Num Time %c Track"), {trackLetter(0)}, {}, {});
        return translated("Num Time");
    case Op::FirstSampleRow:
        return fillCatalogueName(catalogueFormat("123 %s"), {}, {sampleTime(5, false)}, {});
    case Op::SecondSampleRow: return QString();
    case Op::BeforeStart:
    case Op::Result:
    case Op::SecondResultPage:
    case Op::AlternativeResult: {
        OptionalTicks time;
        displayResult(command, &time, 255, row, column, unsigned(format), nullptr, nullptr, nullptr, nullptr);
        if (time) {
            writeBib();
        } else {
            zeroTrack0Pause();
            clearTabRow(row);
        }
        if (isOverTimeLimitOf(command.bib ? *command.bib : 0u, command.run)) {
            sendText(rowTarget + 3, "%s", avLatin1(translated(" Elim.")).constData());
        } else if (time) {
            displayTime(rowTarget + column, time, format, precision, 0, quint8(raceOnlySeconds() ? 1 : 0),
                        boost::none, false);
        } else {
            zeroTrack0Pause();
            sendText(rowTarget + 3, "         ");
        }
        break;
    }
    case Op::PenaltyResult: {
        qint64 penaltyTicks = 0;
        int penaltyPrecision = precision;
        displayResult(command, nullptr, 1, row, column, unsigned(format), nullptr, &penaltyTicks, &penaltyPrecision,
                      nullptr);
        const QByteArray letter = avLatin1(translated("P", "Penalty"));
        displayTime(rowTarget + column, penaltyTicks, format, penaltyPrecision, letter.isEmpty() ? 'P' : letter.at(0),
                    quint8(1), boost::none, true);
        break;
    }
    case Op::StartRunningTime:
        startTrack0RunningOrClear(command, row, Refresh::ShowTabNumTime);
        if (command.displayMode == AvGroupDisplayMode)
            sendText(rowTarget, "   ");
        else
            writeBib();
        break;
    case Op::Clear:
    case Op::ClearCompetitor:
        stopTrack0UnlessOtherRuns(command);
        clearTabRow(row);
        break;
    case Op::StopRunningTime: stopTrack0UnlessOtherRuns(command); break;
    default: break;
    }
    return QVariant();
}

} // namespace Vq::Kov3::UI
