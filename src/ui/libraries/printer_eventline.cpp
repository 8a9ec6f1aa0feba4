// The event line of the thermal printer: what an event is (its kind), where
// it came from (its channel) and the line itself, in the reduced one-line and
// the full two-line layout; and the reprint of the last events.

#include "printer.h"

#include "application.h"
#include "datetime.h"
#include "event.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "kov3enum.h"
#include "runningrace.h"
#include "utils.h"
#include "vqexception.h"

#include <mutex>

namespace Vq::Kov3::UI {

namespace {

namespace PrinterFlags = Dal::EventFlags;

constexpr uint PrinterStartChannel = Kov3Enum::QSTART;
constexpr uint PrinterStopChannel = Kov3Enum::QSTOP;
constexpr uint PrinterAuxChannel = Kov3Enum::QAUX;
constexpr uint PrinterNotAssignedChannel = Kov3Enum::QNOT_ASSIGNED;
constexpr uint PrinterNoLogicalChannel = Kov3Enum::QNO_LOGICAL_CHANNEL;
constexpr uint PrinterGenericLapChannel = Kov3Enum::QLAP_GENERIC;
constexpr uint PrinterManualChannel = Kov3Enum::QMANUAL;
constexpr uint PrinterCountdownChannel = 65524;
constexpr uint PrinterMissedGateChannel = 65521;
constexpr uint PrinterSwimmingLapAdded = Kov3Enum::QSWIMMING_LAP_ADDED;
constexpr uint PrinterSwimmingLapRemoved = Kov3Enum::QSWIMMING_LAP_REMOVED;
constexpr uint PrinterSwimmingBalance = Kov3Enum::QSWIMMING_BALANCE;
constexpr uint PrinterLastLap = Kov3Enum::QMAX_LAP_NUMBER;
constexpr uint PrinterLastSplit = 65280;
constexpr qint64 PrinterAutoTubeFlag = PrinterFlags::PC_ONLINE_AUTO_TUBE_FLAG;

// The time forms of the event line.
constexpr uint PrinterReducedTimeFormat = 0x4020;
constexpr uint PrinterFullTimeFormat = 0x4000;

// The device's name of a lap's input: lap 1 is C3, lap 2 C4, lap 3 C2 and
// lap n from 4 on C(n+1).
QString printerLapInput(uint lap)
{
    const QString name = Utils::getLogicalChannelString(lap);
    return name.isEmpty() ? QStringLiteral("C%1").arg(qulonglong(lap) + 1) : name;
}

} // namespace

// ---------------------------------------------------------------------------
// Kinds and abbreviations

Printer::EventLineKind Printer::getEventLineKind(const Entities::Event &event) const
{
    const qint64 flags = event.getFlag();
    const bool skipped = flags & (PrinterFlags::SKIP_FLAG | PrinterFlags::SKIP_LAP_FLAG);
    if (flags & PrinterFlags::ANN_FLAG) {
        if (skipped)
            return AnnulledSkippedLine;
        return (flags & PrinterFlags::MEMO_FLAG) ? AnnulledMemoLine : AnnulledLine;
    }
    if (skipped)
        return SkippedLine;
    if (flags & PrinterFlags::MEMO_FLAG)
        return MemoLine;
    if (flags & PrinterAutoTubeFlag)
        return AutoTubeLine;
    if (flags & PrinterFlags::SQ_FLAG)
        return DisqualifiedLine;
    if (flags & PrinterFlags::NP_FLAG)
        return NotStartedLine;
    if (flags & PrinterFlags::NA_FLAG)
        return NotFinishedLine;
    const uint channel = uint(event.getLogicalChannel());
    if (channel == PrinterMissedGateChannel)
        return MissedGateLine;
    if (event.getBibNumber() == 0)
        return WithoutNumberLine;
    if (flags & PrinterFlags::FORERUNNER_FLAG)
        return ForerunnerLine;
    if (flags & PrinterFlags::KEYB_FLAG)
        return CorrectionLine;
    if (flags & PrinterFlags::AUTO_FLAG)
        return AutoStartLine;
    if (channel != PrinterStartChannel)
        return TimeOfDayLine;
    const RunningRace *race = m_currentRace.load();
    if (race && race->isGroupMode)
        return GroupStartLine;
    if (programKind() == 5)
        return SwimmingStartLine;
    return TimeOfDayLine;
}

QString Printer::getEventAbbreviation(uint kind) const
{
    const bool reduced = isReducedPrintout;
    switch (kind) {
    case TimeOfDayLine: return reduced ? QStringLiteral("C") : tr("TD", "2 LETTERS Time of day");
    case AnnulledLine: return reduced ? QStringLiteral("A") : tr("AN", "2 LETTERS Annulled");
    case NotStartedLine: return reduced ? QStringLiteral("P") : tr("NS", "2 LETTERS Not started");
    case NotFinishedLine: return reduced ? QStringLiteral("F") : tr("NF", "2 LETTERS Not finish");
    case SubstituteLine: return reduced ? QStringLiteral("O") : tr("SU", "2 LETTERS Substitute");
    case CorrectionLine: return reduced ? QStringLiteral("I") : tr("CC", "2 LETTERS Chrono correction");
    case SkippedLine: return reduced ? QStringLiteral("?") : QStringLiteral("? ");
    case MemoLine: return reduced ? QStringLiteral("c") : tr("ME", "2 LETTERS Memo");
    case MemoLapLine: return reduced ? QStringLiteral("M") : tr("ML", "2 LETTERS Memo Lap");
    case DisqualifiedLine: return reduced ? QStringLiteral("Q") : tr("DQ", "2 LETTERS Disqualified");
    case WithoutNumberLine: return reduced ? QStringLiteral("N") : tr("CN", "2 LETTERS Chrono without number");
    case AutoStartLine: return reduced ? QStringLiteral("U") : tr("AS", "2 LETTERS Autostart");
    case GroupStartLine: return reduced ? QStringLiteral("G") : tr("TG", "2 LETTERS Group start");
    case ForerunnerLine: return reduced ? QStringLiteral("F") : tr("FO", "2 LETTERS Forerunner");
    case SwimmingStartLine: return reduced ? QStringLiteral("S") : tr("St", "2 LETTERS Swimming start");
    case MissedGateLine: return reduced ? QStringLiteral("M") : tr("MG", "2 LETTERS Missed gate");
    case AnnulledSkippedLine: return reduced ? QStringLiteral("A") : QStringLiteral("A?");
    case AnnulledMemoLine: return reduced ? QStringLiteral("A") : tr("MA", "2 LETTERS Memo Annulled");
    default: return QString();
    }
}

QString Printer::getChannelAbbreviation(uint logicalChannel, uint physicalChannel, qint64 flags) const
{
    const bool reduced = isReducedPrintout;
    const int kind = programKind();
    const QString mark = (physicalChannel == Kov3Enum::QSTART_KEY || physicalChannel == Kov3Enum::QSTOP_KEY)
        ? tr("M", "Manual time")
        : QStringLiteral(" ");
    if ((flags & PrinterFlags::NA_FLAG) && kind != 4)
        return reduced ? tr("DNF") : tr("DNF     ", "8 LETTERS DID NOT FINISH");
    if ((flags & PrinterFlags::NP_FLAG) && kind != 4)
        return reduced ? tr("DNS") : tr("DNS     ", "8 LETTERS DID NOT STARTED");
    const QString blank(8, QLatin1Char(' '));
    switch (logicalChannel) {
    case PrinterStartChannel:
        if (!reduced)
            return QStringLiteral("C0/START");
        return (kind == 11 ? QStringLiteral("C0") : Utils::translateTimeAbbreviation(QStringLiteral("ST"))) + mark;
    case PrinterStopChannel:
        if (!reduced)
            return QStringLiteral(" C1/STOP");
        return (kind == 11 ? QStringLiteral("C1") : Utils::translateTimeAbbreviation(QStringLiteral("FT"))) + mark;
    case PrinterMissedGateChannel: return reduced ? tr("MG", "2 LETTERS MISSED GATE") + mark : blank;
    case PrinterManualChannel: return reduced ? tr("MAN", "3 LETTERS MANUAL") : blank;
    case PrinterGenericLapChannel: return reduced ? tr("LG", "2 LETTERS LAP GENERIC") + mark : blank;
    case PrinterNoLogicalChannel:
    case PrinterNotAssignedChannel: return reduced ? QStringLiteral("  ") + mark : blank;
    default: break;
    }
    if (logicalChannel > PrinterLastLap)
        return reduced ? QStringLiteral("   ") : blank;
    if (!reduced)
        return QStringLiteral("%1/L%2").arg(printerLapInput(logicalChannel)).arg(logicalChannel);
    // Two characters on the reduced line: the device's inputs of laps 1 to 8.
    const QString input = Utils::getLogicalChannelString(logicalChannel);
    return (input.isEmpty() ? QStringLiteral("  ") : input) + mark;
}

QString Printer::getChannelName(uint logicalChannel) const
{
    switch (logicalChannel) {
    case PrinterStartChannel: return QStringLiteral("C0/") + tr("START");
    case PrinterStopChannel: return QStringLiteral("C1/") + tr("STOP");
    case PrinterAuxChannel: return tr("AUX");
    case PrinterGenericLapChannel: return tr("LAP G");
    case PrinterManualChannel: return tr("MANUAL");
    case PrinterCountdownChannel: return tr("COUNTD", "Countdown");
    case PrinterMissedGateChannel: return tr("MISS G");
    case PrinterSwimmingLapAdded: return QStringLiteral("+");
    case PrinterSwimmingLapRemoved: return QStringLiteral("-");
    case PrinterSwimmingBalance: return tr("SPD", "StartPad");
    default: break;
    }
    if (logicalChannel > PrinterLastLap && logicalChannel <= PrinterLastSplit)
        return tr("SPLIT") + QString::asprintf("%3u", logicalChannel - PrinterLastLap);
    if (logicalChannel == 0 || logicalChannel > PrinterLastLap)
        return QString();
    const QString number = QString::asprintf("%3u", logicalChannel);
    if (programKind() == 9)
        return tr("TR", "Trial") + number;
    // Laps 1 to 7 carry their input in front; from lap 8 on there is no room.
    const QString prefix = logicalChannel <= 7 ? printerLapInput(logicalChannel) + QLatin1Char('/') : QString();
    return prefix + tr("LAP") + number;
}

// ---------------------------------------------------------------------------
// The event line

void Printer::printEventLine(const QSharedPointer<Entities::Event> &event, const boost::optional<EventLineKind> &kind,
                             uint options, bool forcePrintout)
{
    try {
        if ((!m_isEnabled.load() && !forcePrintout) || isBatteryTooLow() || !event)
            return;
        std::lock_guard<std::recursive_mutex> locker(m_mutex);
        ForcedScope forced(*this, forcePrintout);
        const EventLineKind lineKind = kind ? *kind : getEventLineKind(*event);
        const QString abbreviation = getEventAbbreviation(lineKind);
        if (!isPrintCrono && !(options & PrintEvenWhenOff))
            return;
        Q_EMIT eventLinePrinted(event->getBibNumber(), event->getLogicalChannel(), int(lineKind));
        if (isReducedPrintout)
            printReducedEventLine(*event, lineKind);
        else
            printFullEventLine(*event, abbreviation, options);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void Printer::printReducedEventLine(const Entities::Event &event, EventLineKind kind)
{
    QString mark;
    switch (kind) {
    case AnnulledLine:
    case AnnulledSkippedLine: mark = tr("c", "Cleared"); break;
    case AnnulledMemoLine: mark = tr("C", "Memo Cleared"); break;
    case DisqualifiedLine: mark = tr("d", "Disqualified"); break;
    case CorrectionLine: mark = tr("i", "Manual correction"); break;
    case ForerunnerLine: mark = tr("f", "Forerunner"); break;
    case AutoTubeLine: mark = QStringLiteral("*"); break;
    case MemoLine: mark = QStringLiteral("m"); break;
    case SkippedLine: mark = QStringLiteral("?"); break;
    default: mark = QStringLiteral(" "); break;
    }
    const qint64 bib = event.getBibNumber();
    const bool alwaysBib = kind == AnnulledLine || kind == NotStartedLine || kind == NotFinishedLine
        || kind == SkippedLine || kind == AnnulledSkippedLine || kind == AnnulledMemoLine;
    const bool repeated = m_lastBibValid && bib == qint64(m_lastBib);
    QString bibField;
    if (!alwaysBib && (bib == 0 || repeated))
        bibField = QString(5, QLatin1Char(' '));
    else
        bibField = QString::asprintf(bib <= 9999 ? "%04lld " : "%05lld", static_cast<long long>(bib));
    // A skipped impulse belongs to nobody: the next line still compares with the last athlete.
    if (kind != SkippedLine) {
        m_lastBib = quint32(bib);
        m_lastBibValid = true;
    }
    printData(1, 2,
              mark + bibField
                  + getChannelAbbreviation(uint(event.getLogicalChannel()), uint(event.getPhysicalChannel()),
                                           event.getFlag())
                  + QLatin1Char(' '));
    // An event without a time ends its line all the same.
    printData(1, 2, timeText(event.getTicks(), PrinterReducedTimeFormat, raceOnlySeconds()) + QStringLiteral("\r\n"));
}

void Printer::printFullEventLine(const Entities::Event &event, const QString &abbreviation, uint options)
{
    const qint64 bib = event.getBibNumber();
    const qint64 flags = event.getFlag();
    const int kind = programKind();
    if (bib == 0 && !(flags & (PrinterFlags::ANN_FLAG | PrinterFlags::SKIP_FLAG)) && kind != 7 && kind != 11)
        return;
    const uint logical = uint(event.getLogicalChannel());
    const uint physical = uint(event.getPhysicalChannel());
    const QString channelText = getChannelAbbreviation(logical, physical, flags);
    const uint timeFormat = racePrecision() | PrinterFullTimeFormat;
    const QByteArray abbreviationText = abbreviation.toUtf8();
    if (logical == PrinterManualChannel) {
        printInternal(1, 2, "%2.2s %-5.1lld %11.11s\r\n", abbreviationText.constData(), static_cast<long long>(bib),
                      physicalChannelLabel(physical).toUtf8().constData());
        printInternal(1, 2, "   %6.6s ", channelText.toUtf8().constData());
        printData(1, 2, timeText(event.getTicks(), timeFormat, raceOnlySeconds()) + QStringLiteral("\r\n"));
        printLineFeed(1);
        return;
    }
    const bool keyboard = flags & PrinterFlags::KEYB_FLAG;
    const QString manual = keyboard ? tr("*M", "Manual") : QStringLiteral("  ");
    const QSharedPointer<Application> app = application;
    const bool secondRadio = app && app->versionType() == Kov3Enum::HERMIL_VERSION && (physical & 0xFF0) == 0x110;
    const QString input = secondRadio ? QStringLiteral("RAD.B ") : physicalChannelLabel(physical);
    const QByteArray first =
        (tr("#%-5.1lldR%1lld", "Run") + QLatin1String(keyboard ? " %8.8s %3.3s %2.2s" : " %8.8s %6.6s")).toUtf8();
    printInternal(1, 2, first.constData(), static_cast<long long>(event.getRowIndex() + 1),
                  static_cast<long long>(event.getRun()), channelText.toUtf8().constData(),
                  input.toUtf8().constData(), manual.toUtf8().constData());
    QString number;
    if (bib != 0) {
        number = QString::asprintf("%2.2s %-5.1lld ", abbreviationText.constData(), static_cast<long long>(bib));
        if (flags & PrinterFlags::SKIP_FLAG) {
            int at = 2;
            while (at < number.size() && number.at(at) == QLatin1Char(' '))
                ++at;
            if (at < number.size())
                number[at - 1] = QLatin1Char('?');
        }
    } else {
        number = QString::asprintf("%2.2s       ", abbreviationText.constData());
    }
    printData(1, 2, number);
    const boost::optional<qint64> ticks = event.getTicks();
    if (ticks)
        printData(1, 2, timeText(ticks, timeFormat, raceOnlySeconds()));
    if ((options & PrintWithDate) && ticks) {
        printData(0, 0, QString(10, QLatin1Char(' ')));
        printDate(0, 0, *ticks, false);
    }
    printData(0, 0, QStringLiteral("\r"));
    printData(0, 0, QStringLiteral("\n"));
}

// ---------------------------------------------------------------------------
// Reprint of the last events

void Printer::printLastEventsWithTimeLimits(int count, const QString &fromTimeString, const QString &fromDateString,
                                            const QString &toTimeString, const QString &toDateString)
{
    try {
        {
            std::lock_guard<std::recursive_mutex> locker(m_mutex);
            m_lastBibValid = false;
        }
        const auto limit = [](const QString &timeText, const QString &dateText) -> boost::optional<qint64> {
            qint64 time = 0;
            qint64 date = 0;
            if (timeText.isEmpty() || !DateTime::stringToTimeWithPoint(timeText, time, false, QLatin1Char(':'),
                                                                       QLatin1Char('.'))
                || !DateTime::stringToDateWithPoint(dateText, date))
                return boost::none;
            return date + time;
        };
        const boost::optional<qint64> from = limit(fromTimeString, fromDateString);
        const boost::optional<qint64> to = limit(toTimeString, toDateString);
        RunningRace *race = m_currentRace.load();
        EventsListModelEx *model = m_eventsModel.data();
        if (!from || !to || !race || !model)
            return;
        // A job of the race: closing the race waits for it before the model goes.
        const bool started = race->startPoolJob([this, model, count, from, to]() {
            const int n = model->count(false, boost::none);
            // The last count events, the newest included.
            const int begin = count <= 0 ? 0 : qMax(0, n - count);
            for (int index = begin; index < n; ++index) {
                QSharedPointer<Entities::Event> event;
                if (!model->getEventAtIndex(index, event) || !event)
                    continue;
                const boost::optional<qint64> ticks = event->getTicks();
                if (ticks && *ticks >= *from && *ticks <= *to)
                    printEventLine(event, boost::none, PrintEvenWhenOff, true);
            }
        });
        if (!started)
            qWarning() << "The race is closing: no reprint of its events";
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

} // namespace Vq::Kov3::UI
