// Configuration printouts: speed bases, time precision, the program blocks,
// displayboard rows, names, runs for the total, the release version and the
// whole configuration report. Lines that carry a translated label with a
// number are filled by substitution, never by using a translation as a printf
// format, so a catalogue can not make the printer read arguments it was not
// given.

#include "printer.h"

#include "application.h"
#include "datetime.h"
#include "displayboardcommand.h"
#include "kov3enum.h"
#include "pendingprograms.h"
#include "runningdisplayboard.h"
#include "runningrace.h"
#include "serial.h"
#include "serialenum.h"
#include "utils.h"

#include <QRegularExpression>

namespace Vq::Kov3::UI {

namespace {

const QString pcCrLf = QStringLiteral("\r\n");
const QString pcBanner = QStringLiteral("************************");

// "%W.Pu" of a label as printf would fill it with one unsigned value.
QString pcFillUnsigned(QString text, const QString &conversion, quint64 value, int width)
{
    return text.replace(conversion, QString::number(value).rightJustified(width, QLatin1Char(' ')));
}

// A length in centimetres as "km m" or "m cm"; the metre form keeps its thousands.
struct PcLength
{
    quint32 major;
    quint32 minor;
};

PcLength pcLength(quint32 centimetres, bool kilometres)
{
    if (kilometres)
        return {centimetres / 100000u, (centimetres / 100u) % 1000u};
    return {centimetres / 100u, centimetres % 100u};
}

} // namespace

QString Printer::getYesNoString(bool flag) const
{
    return (flag ? tr("Yes") : tr("No")) + pcCrLf;
}

void Printer::clearLastBib()
{
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    m_lastBibValid = false;
}

void Printer::printClosingFeed()
{
    printInternal(0, 0, "\r");
    printInternal(0, 0, "\n");
}

// ---- speed bases ----

void Printer::printSpeedBases(bool printRadioSpeed)
{
    RunningRace *race = currentRace();
    clearLastBib();
    if (!race)
        return;
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    const bool kilometres = !printRadioSpeed && race->speedMaxRange == Kov3Enum::KM_M;
    const bool trials = race->programKind == 9;
    const auto lengthOf = [race, printRadioSpeed](int key) {
        return printRadioSpeed ? race->getRadioSpeedLength(key) : race->getAverageSpeedLength(key);
    };
    const auto formText = [kilometres](quint32 centimetres) {
        const PcLength l = pcLength(centimetres, kilometres);
        return kilometres ? QStringLiteral(":%1km %2m").arg(l.major).arg(l.minor)
                          : QStringLiteral(":%1m %2cm").arg(l.major).arg(l.minor);
    };
    // Runs of consecutive laps with one length: one line each.
    const auto printLapRuns = [&](int lastLap) {
        bool printed = false;
        const QString label = trials ? tr("L.Tr", "Length Trial") : tr("L.Lap", "Length Lap");
        int first = 1;
        quint32 length = lengthOf(1);
        for (int lap = 2; lap <= lastLap + 1; ++lap) {
            const quint32 next = lap <= lastLap ? lengthOf(lap) : ~0u;
            if (lap <= lastLap && next == length)
                continue;
            if (length != 0) {
                const PcLength l = pcLength(length, kilometres);
                const QString laps = first == lap - 1 ? QString::number(first)
                                                      : QStringLiteral("%1..%2").arg(first).arg(lap - 1);
                const QString unit = kilometres ? QStringLiteral("km %1m") : QStringLiteral("m %1cm");
                printData(1, 2, label + laps + QLatin1Char(':') + QString::number(l.major) + unit.arg(l.minor) + pcCrLf);
                printed = true;
            }
            first = lap;
            length = next;
        }
        return printed;
    };

    if (!printRadioSpeed) {
        printData(1, 2, tr("AVERAGE SPEED BASE") + pcCrLf);
        if (race->isMultibase) {
            bool printed = false;
            if (const quint32 l = lengthOf(Kov3Enum::QSTART)) {
                printData(1, 2, tr("L.Start-Stop", "Length") + formText(l) + pcCrLf);
                printed = true;
            }
            printed = printLapRuns(Kov3Enum::QMAX_LAP_NUMBER) || printed;
            if (const quint32 l = lengthOf(Kov3Enum::QSTOP)) {
                const QString label = trials ? tr("L.TrF-Stop", "Length Final Trial")
                                             : tr("L.LapF-Stop", "Length Final Lap");
                printData(1, 2, label + formText(l) + pcCrLf);
            } else if (!printed) {
                printData(0, 0, tr("Nothing definited Base"));
            }
        } else {
            const quint32 lap = lengthOf(Kov3Enum::QLAP_GENERIC);
            const quint32 split = lengthOf(Kov3Enum::QAUX);
            if (lap != 0)
                printData(1, 2, tr("L.Lap", "Length Lap") + formText(lap) + pcCrLf);
            if (split != 0)
                printData(1, 2, tr("L.Split", "Length Split") + formText(split) + pcCrLf);
            if (lap == 0 && split == 0)
                printData(0, 0, tr("Nothing definited Base"));
        }
        printLineFeed(1);
        return;
    }

    printData(1, 2, tr("RADIO SPEED BASE") + pcCrLf);
    bool printed = false;
    const auto metreLine = [this](const QString &format, quint32 centimetres) {
        const PcLength l = pcLength(centimetres, false);
        QString text = format;
        text.replace(QRegularExpression(QStringLiteral("%l?u")), QStringLiteral("\x01"));
        text.replace(text.indexOf(QLatin1Char('\x01')), 1, QString::number(l.major));
        text.replace(text.indexOf(QLatin1Char('\x01')), 1, QString::number(l.minor));
        printData(1, 2, text + pcCrLf);
    };
    if (const quint32 l = lengthOf(Kov3Enum::QSTART)) {
        metreLine(tr("L.Start:%um %ucm"), l);
        printed = true;
    }
    if (race->isMultibase) {
        printed = printLapRuns(Kov3Enum::QMAX_LAP_RADIO) || printed;
    } else if (const quint32 l = lengthOf(1)) {
        metreLine(tr("L.Lap:%lum %lucm"), l);
        printed = true;
    }
    if (const quint32 l = lengthOf(Kov3Enum::QSTOP))
        metreLine(tr("Stop:%um %ucm"), l);
    else if (!printed)
        printData(0, 0, tr("No defined basis"));
    printLineFeed(1);
}

void Printer::printAllSpeedBases()
{
    RunningRace *race = currentRace();
    clearLastBib();
    if (!race)
        return;
    printData(0, 0, tr("SPEED BASE") + pcCrLf);
    printData(1, 2, tr("Speed base range") + QStringLiteral(":\r\n"));
    printData(0, 0, (race->speedMaxRange == Kov3Enum::KM_M ? tr("Kilometer/Meter") : tr("Meter/Centimeter")) + pcCrLf);
    printSpeedBases(false);
    printSpeedBases(true);
    printLineFeed(1);
}

// ---- precision and display mode ----

QString Printer::precisionText(int timePrecision)
{
    switch (timePrecision) {
    case 0:
        return QStringLiteral("1/10000s");
    case 1:
        return QStringLiteral("1/1000s");
    case 2:
        return QStringLiteral("1/100s");
    case 3:
        return QStringLiteral("1/10s");
    case 5:
        return QStringLiteral("1s");
    default:
        // A stored or received value outside the table prints no value.
        return QString();
    }
}

QString Printer::displayModeText(int displayMode, bool withLap) const
{
    switch (displayMode) {
    case Kov3Enum::SHOW_MANCHE:
        return tr("Run") + pcCrLf;
    case Kov3Enum::SHOW_TOTAL:
        return tr("Total") + pcCrLf;
    case Kov3Enum::SHOW_LAP:
        return withLap ? tr("Lap") + pcCrLf : QString();
    default:
        return QString();
    }
}

void Printer::printDisplayModeLine(int displayMode, bool withLap)
{
    printData(1, 2, tr("Show net Times") + QLatin1Char(':'));
    const QString value = displayModeText(displayMode, withLap);
    if (!value.isEmpty())
        printData(0, 0, value);
}

void Printer::printTimePrecision()
{
    clearLastBib();
    if (!isEnabled() || isBatteryTooLow())
        return;
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    RunningRace *race = currentRace();
    if (!race)
        return;
    printText(0, 0, tr("Net Time Accu.") + QLatin1Char(':'));
    printText(0, 0, precisionText(race->timePrecision));
    print(0, 0, "\r");
    print(0, 0, "\n");
    const qint64 digit = race->getTimeRounding();
    if (race->isIaafRule)
        printData(0, 0, tr("IAAF Rule"));
    else if (digit != 0)
        printData(0, 0, pcFillUnsigned(tr("Round up method>=.%1.1u"), QStringLiteral("%1.1u"), quint64(digit), 1));
    else
        printData(0, 0, tr("Round off method"));
    print(0, 0, "\r");
    print(0, 0, "\n");
    printData(0, 0, tr("Round off Chrono: "));
    printData(0, 0, getYesNoString(race->isCronoCut));
    print(0, 0, "\r");
    print(0, 0, "\n");
}

void Printer::printTotalTimesShowMode()
{
    RunningRace *race = currentRace();
    if (!race)
        return;
    printDisplayModeLine(race->displayMode, true);
}

// ---- program blocks ----

void Printer::printConfigSoftwarePseg()
{
    RunningRace *race = currentRace();
    clearLastBib();
    PrgSingleStart *program = race ? race->prgSingleStart : nullptr;
    if (!program)
        return;
    printData(1, 2, tr("Auto Research mode") + pcCrLf);
    printData(0, 0, tr("next start") + QLatin1Char(':'));
    printData(0, 0, getYesNoString(program->isStartAutoSearch));
    printData(0, 0, tr("Auto Research arriv.") + QLatin1Char(':'));
    printData(0, 0, getYesNoString(program->isStopAutoSearch));
    printData(0, 0, tr("Auto Assign arrivals") + QLatin1Char(':'));
    printData(0, 0, getYesNoString(program->isStopAutoStore));
    printData(1, 2, tr("Last lap Relay") + QStringLiteral(":\r\n"));
    if (race->lapToBeStop != 0)
        printInternal(0, 0, "%u\r\n", uint(race->lapToBeStop));
    else
        printData(0, 0, tr("Disabled") + pcCrLf);
    printData(1, 2, tr("'LCK' Keys activity") + QStringLiteral(":\r\n"));
    printData(0, 0, (program->isLockKeyDeleteEvent ? tr("Delete event") : tr("Keep events")) + pcCrLf);
    printDisplayModeLine(race->displayMode, true);
    printData(0, 0, tr("Times of Day printout") + QLatin1Char(':') + getYesNoString(isPrintCrono));
    printData(1, 2, tr("Print intermed.") + QStringLiteral(":\r\n")
                        + (program->isPrintAllNetTimesAtStop ? tr("at arrival") : tr("every event")) + pcCrLf);
    if (program->lastLapsMode == 1)
        printData(0, 0, tr("Take previous laps:Yes") + pcCrLf);
    printData(0, 0, tr("Auto lines block after every event") + QStringLiteral(": ")
                        + getYesNoString(program->isBreakLineAfterEvent));
}

void Printer::printConfigSoftwareDualTimer()
{
    RunningRace *race = currentRace();
    PrgDualTimer *program = race ? race->prgDualTimer : nullptr;
    if (!program)
        return;
    printTotalTimesShowMode();
    printData(0, 0, tr("Times of Day printout") + QLatin1Char(':') + getYesNoString(isPrintCrono));
    printData(0, 0, tr("Discard half turn") + QLatin1Char(':') + getYesNoString(program->isHandleHalfTurn));
    printData(1, 2, tr("Holdoff time") + QStringLiteral(":\r\n"));
    printInternal(0, 0, "%ds\r\n", program->timeLapBlocked);
    printData(1, 2, tr("Number of events (Lap>>Stop)")
                        + QString::asprintf(":%3.1u\r\n", uint(race->lapToBeStop)));
}

void Printer::printConfigSoftwareParallelSlalom()
{
    RunningRace *race = currentRace();
    clearLastBib();
    PrgParallelSlalom *program = race ? race->prgParallelSlalom : nullptr;
    if (!program)
        return;
    printData(0, 0, tr("Times of Day printout") + QLatin1Char(':') + getYesNoString(isPrintCrono));
    printData(1, 2, tr("Print intermed.") + QStringLiteral(":\r\n")
                        + (program->isPrintAllNetTimesAtStop ? tr("at arrival") : tr("every event")) + pcCrLf);
    printInternal(1, 2, "\r\n");
    printData(0, 0, tr("Set auto max gap") + QLatin1Char(':') + getYesNoString(program->isAutoMaxGap));
    printData(0, 0, tr("Max gap") + QStringLiteral("[1/10s]:") + QString::number(program->maxGap / 5000) + pcCrLf);
    printData(0, 0, tr("Auto lines block after every event") + QStringLiteral(": ")
                        + getYesNoString(program->isBreakLineAfterEvent));
    if (program->startMode == 0)
        printData(1, 2, tr("START like STOP event") + QStringLiteral(":\r\n") + getYesNoString(program->isStartLikeStop));
    printData(1, 2, tr("START Setup") + QStringLiteral(":\r\n"));
    if (program->startMode == 0)
        printData(0, 0, tr("Divided"));
    else if (program->startMode == 1)
        printData(0, 0, tr("Unique"));
    else if (program->startMode == 2)
        printData(0, 0, tr("Not present"));
    printClosingFeed();
}

void Printer::printConfigSoftwarePcOnline()
{
    RunningRace *race = currentRace();
    clearLastBib();
    PrgPcOnline *program = race ? race->prgPcOnline : nullptr;
    if (!program)
        return;
    printData(1, 2, tr("Confirm time") + QStringLiteral(":%1s").arg(program->timeToConfirm) + pcCrLf);
}

void Printer::printConfigSoftwareSimpleStopwatch()
{
    RunningRace *race = currentRace();
    clearLastBib();
    PrgSimpleStopwatch *program = race ? race->prgSimpleStopwatch : nullptr;
    if (!program)
        return;
    const int configuration = program->configuration;
    const bool withHoldoff = configuration != PrgSimpleStopwatch::COUNTDOWN
        && configuration != PrgSimpleStopwatch::STOPCOUNTDOWN && configuration != PrgSimpleStopwatch::CRONO_BASE_PARTITA;
    const bool notMatchClock = configuration != PrgSimpleStopwatch::CRONO_BASE_PARTITA;
    if (program->startTime >= 1) {
        printData(1, 2, tr("Start time") + QStringLiteral(":\r\n"));
        printTime(0, 0, uint(race->timePrecision) | Kov3Enum::QFMT_RUNNING, program->startTime, 0, 0, true,
                  race->isOnlySeconds);
    }
    if (withHoldoff) {
        printData(1, 2, tr("Holdoff time") + QStringLiteral(":\r\n"));
        printInternal(0, 0, "%ds\r\n", program->timeLapBlocked / 100);
        printData(1, 2, tr("Stop chrono after arrival number") + QStringLiteral(":\r\n"));
        if (program->stopTimeAfterArrival != 0)
            printInternal(0, 0, "%u", uint(program->stopTimeAfterArrival));
        else
            printData(0, 0, tr("Disabled"));
        printClosingFeed();
        printData(1, 2, tr("Stop Displayboard after first") + QLatin1Char(':'));
        const bool stopsBoard = race->displayboard && race->displayboard->stopAfterFirstArrival;
        printData(0, 0, stopsBoard ? tr("Enabled") : tr("Disabled"));
        printClosingFeed();
    }
    printData(1, 2, tr("Print only split time") + QLatin1Char(':') + getYesNoString(program->isPrintOnlySplit));
    if (notMatchClock) {
        printData(1, 2, tr("START like STOP event") + QLatin1Char(':') + getYesNoString(program->isStartLikeStop));
        printData(1, 2, tr("Auto confirm after STOP") + QLatin1Char(':') + getYesNoString(program->isNewRaceAfterStop));
    }
    printDisplayModeLine(race->displayMode, true);
    if (notMatchClock)
        printData(1, 2, tr("Print net times") + QStringLiteral(":\r\n")
                            + (program->isPrintAllNetTimesAtStop ? tr("at new race") : tr("every event")) + pcCrLf);
}

void Printer::printConfigSoftwareTrainingLight()
{
    RunningRace *race = currentRace();
    clearLastBib();
    PrgTrainingLight *program = race ? race->prgTrainingLight : nullptr;
    if (!program)
        return;
    printDisplayModeLine(race->displayMode, false);
    printData(0, 0, tr("Times of Day printout") + QLatin1Char(':') + getYesNoString(isPrintCrono));
    printData(1, 2, tr("Print intermed.") + QStringLiteral(":\r\n")
                        + (program->isPrintAllNetTimesAtStop ? tr("at arrival") : tr("every event")) + pcCrLf);
    // The confirm times are held in 32 bits.
    const auto seconds = [](qint64 ticks) { return QString::number(qint32(ticks) / 50000); };
    printData(1, 2, tr("Start Confirm Time") + QStringLiteral("[s]:") + seconds(program->confirmTimeStart) + pcCrLf);
    printData(1, 2, tr("Lap Confirm Time") + QStringLiteral("[s]:") + seconds(program->confirmTimeLap) + pcCrLf);
    printData(1, 2, tr("Stop Confirm Time") + QStringLiteral("[s]:") + seconds(program->confirmTimeStop) + pcCrLf);
}

void Printer::printConfigSoftwareShowJumping()
{
    RunningRace *race = currentRace();
    clearLastBib();
    PrgShowJumping *sj = race ? race->prgShowJumping : nullptr;
    if (!sj)
        return;
    const bool points = race->penaltyPointVisualizationMode != 0;
    const bool twoPhases = sj->isTwoPhases(0);
    QString concourse;
    switch (sj->concourseType) {
    case 0:
    case 4:
    case 5:
        concourse = tr("Single");
        break;
    case 1:
        concourse = tr("2, single score");
        break;
    case 2:
        concourse = tr("2, two scores");
        break;
    default:
        concourse = tr("Consecutive Barrage");
        break;
    }
    printData(1, 2, tr("Concourse") + QStringLiteral(":\r\n") + concourse);
    printClosingFeed();

    const bool raceToPoint = sj->tableFISE == QLatin1String("A") && race->penaltyPointVisualizationMode == 1;
    if (raceToPoint && sj->isTakeDisqualified)
        printData(1, 2, tr("Race to point") + pcCrLf + tr("Disqualified included") + pcCrLf);
    else if (raceToPoint)
        printData(0, 0, tr("Race to point") + pcCrLf);
    else if (twoPhases) {
        printData(0, 0, tr("Table Phase 1") + QStringLiteral(": ") + sj->tableFISE + pcCrLf);
        printData(0, 0, tr("Table Phase 2") + QStringLiteral(": ") + sj->tableFISE2 + pcCrLf);
    } else {
        printData(0, 0, tr("Table") + QStringLiteral(": ") + sj->tableFISE + pcCrLf);
    }

    const auto phaseTimes = [this, sj, points](qint64 start, qint64 max, qint64 limit, double coefficient,
                                                  qint64 interval) {
        printInternal(0, 0, "StartT.: %3lld s\r\n", static_cast<long long>(start));
        printInternal(0, 0, "TMax   : %3lld s\r\n", static_cast<long long>(max));
        printInternal(0, 0, "LimitT.: %3lld s\r\n", static_cast<long long>(limit));
        const double value = sj->isSubtractPenaltyIfMaxTime ? -coefficient : coefficient;
        const QString penalty = DateTime::displayPenalty(value, Kov3Enum::QFMT_RUNNING);
        printData(0, 0, QString::asprintf(points ? "Pts T>Tmax %s every %lld.%02lld sec.\r\n"
                                                 : "Pen. T>Tmax %s every %lld.%02lld sec.\r\n",
                                          penalty.toUtf8().constData(), static_cast<long long>(interval / 50000),
                                          static_cast<long long>((interval % 50000) / 500)));
    };
    phaseTimes(sj->startTime, sj->maxTime, sj->timeLimit, sj->coeffMaxTime, sj->secondsForPoint);
    if (twoPhases) {
        printData(0, 0, tr("Phase 2") + QStringLiteral(":\r\n"));
        phaseTimes(sj->startTime2, sj->maxTime2, sj->timeLimit2, sj->coeffMaxTime2, sj->secondsForPoint2);
    }
    const auto signal = [](int value, bool withStop, bool withRadio) {
        if (value == 0)
            return QStringLiteral("START");
        if (!withStop)
            return QStringLiteral("STOP");
        if (value == 0xFFFF)
            return QStringLiteral("STOP");
        if (withRadio && value == 2)
            return QStringLiteral("RADIO LAP 2");
        return QStringLiteral("AUX");
    };
    printData(0, 0, tr("Finish signal") + QStringLiteral(": ") + signal(sj->typeOfStop, false, false) + pcCrLf);
    if (twoPhases)
        printData(0, 0, tr("Ph1 finish sig.") + QStringLiteral(": ") + signal(sj->typeOfStop1, true, false) + pcCrLf);
    if (sj->concourseType == 3)
        printData(0, 0, tr("Ph2 start sig.") + QStringLiteral(": ") + signal(sj->typeOfStart2, true, true) + pcCrLf);
    const auto yesNoLine = [this](const QString &label, bool value) {
        printData(0, 0, label + QStringLiteral(": ") + getYesNoString(value));
    };
    yesNoLine(tr("Visualize penalty on displayboard"), sj->isShowPenaltyOnDisplayboard);
    yesNoLine(tr("Delete after first phase"), sj->isDeletedAfterPhase1);
    yesNoLine(tr("Auto lines block after every event"), sj->isBreakLineAfterEvent);
    yesNoLine(race->penaltyPointVisualizationMode == 1 ? tr("Take point for 2nd phase") : tr("Take penalty for 2nd phase"),
              sj->isTakePointForPhase2);
    printData(0, 0, (race->penaltyPointVisualizationMode == 1 ? tr("Points Ranking") : tr("Penalty Ranking"))
                        + QStringLiteral(": ") + (sj->isSubtractPenaltyIfMaxTime ? tr("Descending") : tr("Ascending"))
                        + pcCrLf);
    yesNoLine(tr("Equal penalty - equal rank"), sj->isEqualPenaltyEqualRank);
    if (twoPhases)
        yesNoLine(tr("Equal penalty - equal rank (First Phase)"), sj->isEqualPenaltyEqualRankFirstPhase);
    yesNoLine(tr("Start without countdown"), sj->isNoWaitCountdown);
    printData(0, 0, tr("Point accuracy") + QStringLiteral(": "));
    switch (race->getPointPrecision()) {
    case 50:
        printData(0, 0, tr("Thousandths"));
        break;
    case 500:
        printData(0, 0, tr("Cents"));
        break;
    case 5000:
        printData(0, 0, tr("Hundreds"));
        break;
    case 50000:
        printData(0, 0, tr("Units"));
        break;
    default:
        break;
    }
    printData(0, 0, pcCrLf);
    yesNoLine(tr("Take delay after countdown"), sj->isTakeDelayAfterCountdown);
    if (sj->concourseType == 2) {
        const QStringList ranks {tr("Second phase"), tr("Total"), tr("First phase"), tr("Point 2nd/Time 1st phase"),
                                 tr("Optimal time one side"), tr("Optimal time two sides")};
        printData(0, 0, tr("Ranking based on") + QStringLiteral(": ") + ranks.value(sj->phaseRankType) + pcCrLf);
    }
    if (sj->concourseType == 0) {
        const QStringList adds {tr("No"),
                                tr("Time & penalties at the begin"),
                                tr("Time & penalties at the end"),
                                tr("Only penalties at the begin"),
                                tr("Only penalties at the end"),
                                tr("Only time at the begin"),
                                tr("Only time at the end")};
        printData(0, 0, tr("Add previous run") + QStringLiteral(": ") + adds.value(sj->addPreviousRuns) + pcCrLf);
    }
}

// ---- displayboard, names, runs, version ----

void Printer::printConfigDisplayboard()
{
    RunningRace *race = currentRace();
    clearLastBib();
    if (!race)
        return;
    RunningDisplayboard *board = race->displayboard;
    printData(1, 2, tr("DISPLAYB. CONFIGURATION") + QStringLiteral("\r\n\r\n"));
    printData(1, 2, tr("Visualization pause") + pcCrLf);
    printData(1, 2, QStringLiteral("STOP  "));
    printInternal(1, 2, "  %2.1u s\r\n", board ? board->getStopPause() : 0u);
    printData(1, 2, QStringLiteral("LAP   "));
    printInternal(1, 2, "  %2.1u s\r\n", board ? board->getLapPause() : 0u);
    printData(1, 2, tr("Virtual Scoreboard") + QStringLiteral(":\r\n"));
    for (int row = 0; board && row < 16; ++row) {
        if (!board->hasRowFunction(row))
            continue;
        DisplayboardCommand command;
        const auto reply = [board, row, &command](int operation) {
            command.operation = operation;
            return board->callRowFunction(row, command).toString();
        };
        printData(1, 2, pcFillUnsigned(tr("ADDRESS: %2u"), QStringLiteral("%2u"), quint64(row), 2) + pcCrLf);
        // The leading number of the reply, as the C library reads it.
        const QRegularExpressionMatch number =
            QRegularExpression(QStringLiteral("^\\s*([+-]?\\d+)")).match(reply(33));
        printInternal(0, 0, "%4d", number.hasMatch() ? number.captured(1).toInt() : 0);
        printData(1, 2, QLatin1Char(' ') + reply(32) + pcCrLf);
        printData(0, 0, reply(34) + pcCrLf);
    }
    printClosingFeed();
}

void Printer::printEnableNamePrintout()
{
    printData(1, 2, tr("Names printout") + QLatin1Char(':'));
    if (!isNamePrintoutEnabled) {
        printData(0, 0, QLatin1Char(' ') + tr("No") + pcCrLf);
        return;
    }
    printData(1, 2, QLatin1Char(' ') + tr("Yes") + pcCrLf);
    printData(1, 2, tr("Nation printout") + QStringLiteral(":\r\n"));
    printData(0, 0, QLatin1Char(' ') + (isNationPrintoutEnabled ? tr("Yes") : tr("No")) + pcCrLf);
}

void Printer::printRunForTotalTime()
{
    RunningRace *race = currentRace();
    clearLastBib();
    if (!race)
        return;
    printData(1, 2, tr("Runs excluded for") + pcCrLf);
    printData(1, 2, tr("Total time calculation") + pcCrLf);
    bool any = false;
    int first = 0;
    for (int run = 1; run <= 1000; ++run) {
        const bool excluded = run <= 999 && !race->getRunsForTotal(run);
        if (excluded && first == 0)
            first = run;
        if (excluded || first == 0)
            continue;
        const int last = run - 1;
        if (first == last)
            printData(1, 2, tr("Run") + QLatin1Char(' ') + QString::number(first) + pcCrLf);
        else
            printData(1, 2, tr("Runs") + QLatin1Char(' ') + QString::number(first) + QStringLiteral("..")
                                + QString::number(last) + pcCrLf);
        any = true;
        first = 0;
    }
    if (!any)
        printData(1, 2, tr("No runs excluded") + pcCrLf);
    printClosingFeed();
}

void Printer::printReleaseVersion()
{
    qDebug() << "Printer::printReleaseVersion";
    clearLastBib();
    if (!isEnabled() || isBatteryTooLow()) {
        // The notice reports that very state, so it goes out whatever the switch says.
        emitFragment(1, QStringLiteral("PRINTER OFF\r\n\r\n"));
        return;
    }
    printData(1, 2, tr("Version") + QLatin1Char(' ') + Utils::getVersionNumber(true) + pcCrLf);
    printData(1, 2, QStringLiteral("of ") + (application ? application->getAppBuildDate() : QString()) + pcCrLf);
    printClosingFeed();
    const uint channel = application ? application->radioChannel() : 0u;
    QString pattern;
    for (uint bit = 0; bit < 7; ++bit)
        pattern += ((channel >> bit) & 1u) ? QLatin1Char('1') : QLatin1Char('0');
    printData(1, 2, tr("Stavik Ch.") + QLatin1Char('/') + tr("Group Id")
                        + QStringLiteral(":\r\n%1 (%2)").arg(int(channel)).arg(pattern));
    printInternal(0, 0, "\r");
    printInternal(0, 0, "\r");
    printInternal(0, 0, "\n");
}

// ---- the whole configuration ----

void Printer::printGlobalConfiguration()
{
    RunningRace *race = currentRace();
    clearLastBib();
    if (!race)
        return;
    printData(1, 2, pcBanner + pcCrLf);
    printData(1, 2, tr("KOVPRO CONFIGURATION") + pcCrLf);
    printData(0, 0, pcBanner + pcCrLf);
    printData(0, 0, tr("SOFTWARE CONFIGURATION") + pcCrLf);
    printData(1, 2, tr("Times of day printout") + QLatin1Char(':') + getYesNoString(isPrintCrono));
    printData(1, 2, tr("Net times accuracy") + QStringLiteral(":\r\n"));
    const qint64 unit = race->getPrecisionUnit();
    if (race->timePrecision == Kov3Enum::TIME_PRECISION_SEC)
        printInternal(1, 2, "1s\r\n");
    else if (unit == 5)
        printInternal(1, 2, "1/10000s\r\n");
    else if (unit > 0)
        printInternal(1, 2, "1/%us\r\n", uint(50000 / unit));
    const qint64 digit = race->getTimeRounding();
    if (!race->isIaafRule) {
        if (digit != 0)
            printData(1, 2, pcFillUnsigned(tr("Round up >=.%1.1u"), QStringLiteral("%1.1u"), quint64(digit), 1) + pcCrLf);
        else
            printData(1, 2, tr("Cut off approximation") + pcCrLf);
        if (race->isCronoCut)
            printData(0, 0, tr("Round off chrono.=Yes") + pcCrLf);
    } else if (race->isCronoCut) {
        printData(1, 2, tr("IAAF Rule") + pcCrLf);
    }
    switch (race->programKind) {
    case 0:
    case 1:
        printConfigSoftwarePseg();
        printEnableNamePrintout();
        printRunForTotalTime();
        printAllSpeedBases();
        printConfigDisplayboard();
        break;
    case 2:
        printConfigSoftwareSimpleStopwatch();
        printAllSpeedBases();
        printConfigDisplayboard();
        break;
    case 3:
        printConfigSoftwareParallelSlalom();
        printAllSpeedBases();
        printConfigDisplayboard();
        break;
    case 4:
        printConfigSoftwareShowJumping();
        printConfigDisplayboard();
        break;
    case 5:
        printConfigDisplayboard();
        break;
    case 6:
        printConfigSoftwareDualTimer();
        printAllSpeedBases();
        printConfigDisplayboard();
        break;
    case 7:
        printConfigSoftwarePcOnline();
        break;
    case 8:
        printConfigSoftwareTrainingLight();
        printAllSpeedBases();
        printConfigDisplayboard();
        break;
    default:
        // Vintage cars training, the stopwatch, the backup and no program have no block.
        break;
    }

    printData(1, 2, tr("HARDWARE CONFIGURATION") + QStringLiteral("\r\n\r\n"));
    printInternal(1, 2, "Stavik Ch./Group Id: %d\r\n", int(application ? application->radioChannel() : 0u));

    printData(1, 2, tr("SERIAL PORT CONFIG.") + QStringLiteral("\r\n\r\n"));
    struct PortRow
    {
        uint port;
        const char *label;
        bool speed;
    };
    static const PortRow ports[] = {
        {SerialEnum::SER_PCA, QT_TR_NOOP("Computer A Serial"), true},
        {SerialEnum::SER_PCB, QT_TR_NOOP("Computer B Serial"), true},
        {SerialEnum::SER_USB, QT_TR_NOOP("Computer USB Serial"), false},
        {SerialEnum::BLUETOOTH, QT_TR_NOOP("Bluetooth"), false},
        {SerialEnum::SERVER_TCP, QT_TR_NOOP("Server TCP"), false},
    };
    Serial *serial = application ? application->serial() : nullptr;
    for (const PortRow &row : ports) {
        printData(1, 2, tr(row.label) + QStringLiteral(":\r\n"));
        if (row.speed) {
            printData(1, 2, tr("Speed="));
            printInternal(1, 2, "%d\r\n", serial ? serial->getSerialSpeed(row.port) : 0);
        }
        printData(1, 2, tr("On-Line Data") + QStringLiteral(": "));
        printData(1, 2, QLatin1Char(' ') + (serial && serial->getPcOnlineOn(row.port) ? tr("Yes") : tr("No")) + pcCrLf);
        printData(1, 2, tr("Off-Line Data") + QStringLiteral(": "));
        printData(1, 2, QLatin1Char(' ') + (serial && serial->getPcOfflineOn(row.port) ? tr("Yes") : tr("No")) + pcCrLf);
        printData(1, 2, tr("Tick out") + QStringLiteral(": "));
        const int tick = serial ? serial->getSerialTickType(row.port) : 0;
        if (tick == SerialEnum::SER_TICK_DISABLED)
            printData(1, 2, tr("Disabled") + pcCrLf);
        else if (tick == SerialEnum::SER_TICK_SEC)
            printInternal(1, 2, "1s\r\n");
        else if (tick == SerialEnum::SER_TICK_DEC)
            printInternal(1, 2, "1/10s\r\n");
    }

    printData(1, 2, tr("LINES CONFIGURATION") + QStringLiteral("\r\n\r\n"));
    printMainLines();
    printData(1, 2, tr("KEYS ") + QStringLiteral(":\r\n"));
    printData(1, 2, tr("Line  | Logic ") + QStringLiteral("\r\n\r\n"));
    struct KeyRow
    {
        int key;
        const char *label;
        const char *title;
    };
    static const KeyRow keys[] = {
        {Kov3Enum::QSTART_KEY, QT_TR_NOOP("Start |"), QT_TR_NOOP("'START' control")},
        {Kov3Enum::QLAP_KEY, QT_TR_NOOP("Lap   |"), QT_TR_NOOP("'LAP' control")},
        {Kov3Enum::QSTOP_KEY, QT_TR_NOOP("Stop  |"), QT_TR_NOOP("'STOP' control")},
        {Kov3Enum::QAUX_KEY, QT_TR_NOOP("Aux   |"), QT_TR_NOOP("'AUX' control")},
    };
    for (const KeyRow &row : keys) {
        printData(1, 2, tr(row.label));
        const uint channel = race->getPhysic2Logic(row.key);
        switch (channel) {
        case Kov3Enum::QSTART:
            printData(1, 2, tr(" START  |") + pcCrLf);
            break;
        case Kov3Enum::QMANUAL:
            printData(1, 2, tr(" MANUAL |") + pcCrLf);
            break;
        case Kov3Enum::QLAP_GENERIC:
            printData(1, 2, tr(" LAP  0 |") + pcCrLf);
            break;
        case Kov3Enum::QNOT_ASSIGNED:
            printData(1, 2, tr(" N.ASS  |") + pcCrLf);
            break;
        case Kov3Enum::QSTOP:
            printData(1, 2, tr(" STOP   |") + pcCrLf);
            break;
        default:
            printData(1, 2, pcFillUnsigned(tr(" LAP%3.1u |"), QStringLiteral("%3.1u"), channel, 3) + pcCrLf);
            break;
        }
    }
    printLineFeed(1);
    const QVariantList lists[] = {race->getListLineStatusStart(), race->getListLineStatusLap(),
                                  race->getListLineStatusStop(), race->getListLineStatusAux()};
    for (int i = 0; i < 4; ++i) {
        printData(1, 2, tr("Keys activity") + pcCrLf);
        printData(1, 2, tr(keys[i].title) + pcCrLf);
        for (const QVariant &channel : lists[i])
            printData(1, 2, Utils::getLogicalChannelString(channel.toUInt()) + pcCrLf);
        if (lists[i].isEmpty())
            printData(0, 0, tr("No lines associated") + pcCrLf);
    }
    printData(1, 2, tr("Config. Lines N/O N/C") + QStringLiteral("\r\n\r\n"));
    struct LineRow
    {
        int line;
        const char *name;
    };
    static const LineRow lines[] = {{Kov3Enum::QSTART_LINE, "START"},
                                    {Kov3Enum::QLAP_LINE, "LAP  "},
                                    {Kov3Enum::QSTOP_LINE, "STOP "},
                                    {Kov3Enum::QAUX_LINE, "AUX  "}};
    for (const LineRow &row : lines) {
        printData(1, 2, QString::fromLatin1(row.name) + QStringLiteral("= "));
        const QString state = race->getTriggerDirection(row.line) != 0 ? tr(" Norm.Closed") : tr(" Norm.Open");
        if (row.line == Kov3Enum::QAUX_LINE)
            printData(0, 0, state + pcCrLf);
        else
            printData(1, 2, state + pcCrLf);
    }
    printData(1, 2, pcBanner + pcCrLf);
    printData(1, 2, tr("END KOVPRO CONFIG.") + pcCrLf);
    printData(1, 2, pcBanner + pcCrLf);
}

} // namespace Vq::Kov3::UI
