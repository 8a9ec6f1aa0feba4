// The result block of the thermal printer: the number line heading a
// competitor's block, a name line, the lines of one result in the full and
// the reduced layout, the whole block of a bib and run, and its event lines.

#include "printer.h"

#include "application.h"
#include "athleteslistmodelex.h"
#include "clima.h"
#include "datetime.h"
#include "event.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "kov3enum.h"
#include "result.h"
#include "runningrace.h"
#include "utils.h"

#include <mutex>

namespace Vq::Kov3::UI {

namespace {

namespace ResultFlags = Dal::EventFlags;

constexpr uint ResultStopChannel = Kov3Enum::QSTOP;
constexpr uint ResultAnyChannel = Kov3Enum::QNO_LOGICAL_CHANNEL;
// A time with its sign in front, at the race's precision.
constexpr uint ResultSignedFormat = 0x2000;
// The seconds' units digit and four decimals of the speed trap's time.
constexpr uint ResultSpeedTrapFormat = 0x2700;
// The events a result block leaves out: speed, annulled, disqualified,
// skipped, skipped-lap and memo events.
constexpr quint64 ResultBlockNand = 0x1408230;
constexpr int ResultSwimmingKind = 5;
constexpr int ResultShowJumpingKind = 4;
constexpr int ResultTrainingLightKind = 8;

} // namespace

QString Printer::fitText(const QString &text, int width)
{
    QString out;
    Utils::getForerunnerString(text, out, width, false);
    return out;
}

QString Printer::nationAndName(const QString &nation, const QString &name, int nameWidth)
{
    // Two-argument arg, so that a "%1" in a name prints as written.
    return QStringLiteral("%1 %2").arg(nation.left(3).rightJustified(3, QLatin1Char(' ')),
                                       fitText(name, nameWidth));
}

QString Printer::athleteName(uint bibNumber, uint run, QString *nation) const
{
    QString name;
    QString nationText;
    RunningRace *race = m_currentRace.load();
    if (race && race->athletesModel)
        race->athletesModel->getNameByBibNumber(bibNumber, run, name, nationText);
    if (nation)
        *nation = nationText;
    return name;
}

QObject *Printer::programObject(int kind) const
{
    const RunningRace *race = m_currentRace.load();
    return race ? race->programObject(kind) : nullptr;
}

bool Printer::printNumber(uint bibNumber, uint run, bool isForerunner, int lineEndMode,
                          const QSharedPointer<Entities::Event> &infoEvent, bool withName)
{
    if (!canPrint() || bibNumber == 0)
        return false;
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    // A second phase is stored as its run + 99.
    if (programKind() == ResultShowJumpingKind && run > 99)
        run -= 99;
    const QString number = isForerunner ? tr("F %-5.1u ", "Forerunner") : tr("N %-5.1u ", "Number");
    printData(0, 0, QString::asprintf(number.toUtf8().constData(), bibNumber));
    const QString runLine = QString::asprintf((tr(" Run   N.%-3u") + QStringLiteral("\r\n")).toUtf8().constData(), run);
    if (isNamePrintoutEnabled && withName) {
        if (isForerunner) {
            printData(1, 2, tr("Forerunner"));
        } else {
            QString nation;
            const QString name = athleteName(bibNumber, run, &nation);
            printData(1, 2, isNationPrintoutEnabled ? nationAndName(nation, name, 11) : fitText(name, 15));
        }
        printData(1, 2, QStringLiteral("\r\n"));
        if (run != 0)
            printData(1, 2, runLine);
    } else if (run != 0) {
        printData(1, 2, runLine);
    } else {
        printData(1, 2, QStringLiteral("\r\n"));
    }
    if (programKind() == ResultTrainingLightKind) {
        const QObject *training = programObject(ResultTrainingLightKind);
        // The info text is printed as it is, never as a format.
        if (training && training->property("isShowInfo").toBool())
            printData(1, 2, tr("Info") + QStringLiteral(": ") + EventsListModelEx::getInfo(infoEvent)
                                + QStringLiteral("\r\n"));
    }
    if (lineEndMode == 1)
        printLineFeed(1);
    else if (lineEndMode == 2)
        printData(1, 2, QStringLiteral("\r\n"));
    return true;
}

bool Printer::printName(uint bibNumber, uint run, int lineEndMode)
{
    if (!canPrint() || !isNamePrintoutEnabled || bibNumber == 0)
        return false;
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    if (programKind() == ResultShowJumpingKind && run > 99)
        run -= 99;
    QString nation;
    const QString name = athleteName(bibNumber, run, &nation);
    const QString text = isNationPrintoutEnabled ? nationAndName(nation, name, 20) : fitText(name, Columns);
    printData(1, 2, text);
    // A full line has already wrapped on paper.
    if (text.size() == Columns) {
        if (lineEndMode == 1)
            printData(1, 2, QStringLiteral("\r\n"));
    } else if (lineEndMode == 1) {
        printLineFeed(1);
    } else if (lineEndMode == 2) {
        printData(1, 2, QStringLiteral("\r\n"));
    }
    return true;
}

bool Printer::printNetTimes(uint bibNumber, bool isStop, const Result &result)
{
    if (!canPrint())
        return false;
    Q_EMIT netTimesPrinted(bibNumber, isStop, result.RunTime ? QVariant(*result.RunTime) : QVariant());
    return printResultLines(bibNumber, isStop, result);
}

bool Printer::printResultLines(uint bibNumber, bool isStop, const Result &result)
{
    if (!result.RunTime && !result.TotalTime && !result.LapTime && !result.RadioSpeedTime && !result.AverageSpeed)
        return false;
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    const RunningRace *race = m_currentRace.load();
    const bool onlySeconds = raceOnlySeconds();
    const int displayMode = race ? race->displayMode : 0;
    const uint precision = racePrecision();
    const QString unit = race ? race->getSpeedString() : QString();
    const uint channel = result.LogicalChannel;
    const bool reduced = isReducedPrintout;

    // Which of the run (R), total (T) and lap (L) lines the result gets.
    bool setR = false;
    bool setT = false;
    bool setL = false;
    const auto usualSets = [&]() {
        setR = reduced || result.Run != 1;
        setT = reduced ? (displayMode == Kov3Enum::SHOW_TOTAL && result.Run != 1)
                       : (displayMode == Kov3Enum::SHOW_TOTAL || result.Run == 1);
        setL = channel != 1;
    };
    if (!onlySeconds && !isStop && channel == 1) {
        setL = true;
        setT = result.Run != 1 && displayMode == Kov3Enum::SHOW_TOTAL;
    } else {
        usualSets();
    }
    const auto speedText = [&unit](double value) {
        return QString::asprintf(" = %6.3f %s\r\n", value, unit.toUtf8().constData());
    };
    const auto signedTime = [&](const boost::optional<qint64> &ticks) {
        return timeText(ticks, precision | ResultSignedFormat, onlySeconds) + QStringLiteral("\r\n");
    };

    if (!reduced) {
        const QString header = isStop ? tr("C1/STOP ") : tr("   SPLT ");
        printNumber(bibNumber, result.Run, (result.Flag & Kov3Enum::QRANK_FORERUNNER) != 0, 0, result.StartEvent,
                    true);
        printInternal(16385, 2, "%s", "");
        if (!onlySeconds && setL && result.LapTime && *result.LapTime != 0 && channel != 0) {
            if (channel == ResultStopChannel)
                printData(0, 0, tr("   LAP  F "));
            else
                printData(0, 0, QString::asprintf("%9.9s ", getChannelName(channel).toUtf8().constData()));
            printTime(1, 2, precision | ResultSignedFormat, result.LapTime, 0, 0, false);
            printDays(result.LapTime, 2);
        }
        if (!onlySeconds && result.RadioSpeedTime) {
            if (result.RadioSpeed) {
                printData(1, 2, QStringLiteral("   ") + tr("RSpe", "RSpe is Radio speed") + speedText(*result.RadioSpeed));
            } else {
                printData(0, 0, QString::asprintf(tr("   Ts%6.6s      ", "Ts is Time speed").toUtf8().constData(),
                                                  getChannelName(channel).toUtf8().constData()));
                printData(0, 0, timeText(result.RadioSpeedTime, ResultSpeedTrapFormat, false) + QStringLiteral("\r\n"));
            }
        }
        if (setL && result.AverageSpeed && channel != 0)
            printData(1, 2, QStringLiteral("   ") + tr("LSpe", "LSpe is lap speed") + speedText(*result.AverageSpeed));
        const auto timeLine = [&](const boost::optional<qint64> &ticks, const QString &stopLabel,
                                  const QString &stopNegative, const QString &splitLabel,
                                  const QString &splitNegative) {
            const bool negative = *ticks < 0;
            QString label;
            if (channel == ResultStopChannel || isStop)
                label = QString::asprintf((negative ? stopNegative : stopLabel).toUtf8().constData(),
                                          header.toUtf8().constData());
            else
                label = (negative ? splitNegative : splitLabel).arg(QString::asprintf("%3u", channel));
            printData(0, 0, label);
            printData(1, 2, timeText(ticks, precision | ResultSignedFormat, onlySeconds));
            printDays(ticks, 2);
        };
        if (setR && result.RunTime)
            timeLine(result.RunTime, tr("%sR ", "R is Run"), tr("%sR-", "R is Run"), tr("   SLR%1 ", "SPLIT RUN"),
                     tr("   SLR%1-", "SPLIT RUN"));
        if (setT && result.TotalTime)
            timeLine(result.TotalTime, tr("%sT ", "T is Total"), tr("%sT-", "T is Total"),
                     tr("   SLT%1 ", "SPLIT TOTAL"), tr("   SLT%1-", "SPLIT TOTAL"));
        if (result.AverageSpeedStSp && channel != 1)
            printData(1, 2,
                      QStringLiteral("   ") + tr("ASpe", "ASpe is Average speed") + speedText(*result.AverageSpeedStSp));
        if (m_clima)
            m_clima->printClimaOfEvent(uint(result.BibNumber), uint(result.Run), uint(channel), result.ResultEvent);
        printInternal(16385, 16, "%s", "");
        if (bibNumber != 0)
            printLineFeed(1);
        return true;
    }

    // Reduced layout: one short line per value, the bib on the first only.
    const QSharedPointer<Entities::Event> &event = result.ResultEvent;
    QString status = QStringLiteral(" ");
    if (result.Flag & Kov3Enum::QRANK_SQ)
        status = tr("d", "Disqualified");
    else if (result.Flag & Kov3Enum::QRANK_FORERUNNER)
        status = tr("f", "Forerunner");
    else if (event && (event->getFlag() & ResultFlags::KEYB_FLAG))
        status = tr("i", "Manual correction");
    const auto bibColumn = [this, &result]() {
        const QString text = m_lastBibValid && m_lastBib == result.BibNumber
            ? QStringLiteral("     ")
            : QString::asprintf("%04u ", result.BibNumber);
        m_lastBib = result.BibNumber;
        m_lastBibValid = true;
        return text;
    };
    const bool manual = event && (event->getPhysicalChannel() == 5 || event->getPhysicalChannel() == 7);
    const QString mark = manual ? tr("M", "Manual time") : QStringLiteral(" ");
    const auto sign = [](const boost::optional<qint64> &ticks) {
        return ticks && *ticks < 0 ? QStringLiteral("-") : QStringLiteral(" ");
    };
    if (!onlySeconds && result.RadioSpeedTime && result.RadioSpeed)
        printData(1, 2, status + bibColumn() + tr("RSpe", "RSpe is Radio speed") + speedText(*result.RadioSpeed));
    if (setL && result.AverageSpeed && channel != 0)
        printData(1, 2,
                  status + bibColumn() + tr("ISpe", "ISpe is intermediate speed") + speedText(*result.AverageSpeed));
    if (channel != ResultStopChannel && !isStop) {
        if (result.TotalTime) {
            QString label;
            if (channel == 1)
                label = QStringLiteral("c3");
            else if (channel == 2)
                label = QStringLiteral("c4");
            else if (channel == 3)
                label = QStringLiteral("c2");
            else if (channel <= 8)
                label = QStringLiteral("c%1").arg(channel + 1);
            else
                return false;
            printData(0, 0, status + bibColumn() + label + mark + sign(result.TotalTime));
            printTime(1, 2, precision | ResultSignedFormat, result.TotalTime, 0, 0, true);
        }
    } else {
        // The run time, the run's time base (the earlier runs) and the total.
        const std::pair<bool, boost::optional<qint64>> lines[] = {
            {setR, result.RunTime}, {setT, result.PreviousTotalTime}, {setT, result.TotalTime}};
        const char *abbreviations[] = {"RT", "MT", "TT"};
        for (int k = 0; k < 3; ++k) {
            if (!lines[k].first || !lines[k].second)
                continue;
            printData(0, 0, status + bibColumn() + Utils::translateTimeAbbreviation(QLatin1String(abbreviations[k]))
                                + mark + sign(lines[k].second));
            printData(1, 2, signedTime(lines[k].second));
        }
    }
    if (result.AverageSpeedStSp && channel != 1)
        printData(1, 2,
                  status + bibColumn() + tr("ASpe", "ASpe is Average speed") + speedText(*result.AverageSpeedStSp));
    return true;
}

void Printer::printAllLaps(uint bibNumber, uint run, bool printNumberLine)
{
    if (!canPrint())
        return;
    Q_EMIT resultBlockPrinted(bibNumber, run, printNumberLine);
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    EventsListModelEx *events = m_eventsModel.data();
    if (!events)
        return;
    const RunningRace *race = m_currentRace.load();
    const uint bestTimeOfRuns = race ? race->bestTimeOfRuns : 0;
    const quint64 extraNand = programKind() == ResultSwimmingKind ? quint64(ResultFlags::SWIMMING_MANUAL_FLAG) : 0;
    bool printed = isReducedPrintout;
    EventSearch search;
    events->initEventSearch(search, 0);
    search.BibNumber = bibNumber;
    search.Run = run;
    search.nandBits = ResultBlockNand | extraNand;

    const auto block = [&](const QSharedPointer<Entities::Event> &event, bool totals, uint bestOf, bool isStop,
                           bool startIsInfo) {
        Result result;
        events->calcRunResult(QVariant(), 0, 0, 0, event, totals ? int(Kov3Enum::RANK_TOTAL) : int(Kov3Enum::RANK_RUN),
                              result, nullptr, bestOf, extraNand, true, true, false);
        if (!printed && printNumberLine)
            printed = printNumber(bibNumber, run, (event->getFlag() & ResultFlags::FORERUNNER_FLAG) != 0, 0,
                                  startIsInfo ? result.StartEvent : event, true);
        if (printResultLines(0, isStop, result))
            printed = true;
    };

    search.LogicalChannel = Kov3Enum::QSTART;
    if (const auto start = events->findEvent(search, false))
        block(start, false, 0, false, false);

    search.andBits = ResultFlags::LAP_BIT_FLAG;
    search.LogicalChannel = ResultAnyChannel;
    const bool lapTotals = isTotalPrintingEnabled && bestTimeOfRuns == 0;
    for (auto lap = events->findEvent(search, false); lap; lap = events->findEvent(search, false)) {
        block(lap, lapTotals, 0, false, true);
        search.current = events->move(lap, 1);
        search.stop = events->last();
    }

    search.andBits = ResultFlags::STOP_BIT_FLAG;
    search.LogicalChannel = ResultStopChannel;
    if (const auto stop = events->findEvent(search, true))
        block(stop, isTotalPrintingEnabled && bestTimeOfRuns == 0, isTotalPrintingEnabled ? bestTimeOfRuns : 0, true,
              true);
    if (printed)
        printSkipLines(1);
}

void Printer::printAllEvents(uint bibNumber, uint run, uint kinds)
{
    if (!canPrint())
        return;
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    EventsListModelEx *events = m_eventsModel.data();
    if (!events)
        return;
    EventSearch search;
    events->initEventSearch(search, 0);
    search.BibNumber = bibNumber;
    search.Run = run;
    search.nandBits = ResultBlockNand
        | (programKind() == ResultSwimmingKind ? quint64(ResultFlags::SWIMMING_MANUAL_FLAG) : 0);
    if (kinds & 1) {
        search.LogicalChannel = Kov3Enum::QSTART;
        if (const auto start = events->findEvent(search, false))
            printEventLine(start, TimeOfDayLine, 0, false);
    }
    if (kinds & 2) {
        search.andBits = ResultFlags::LAP_BIT_FLAG;
        search.LogicalChannel = ResultAnyChannel;
        for (auto lap = events->findEvent(search, false); lap; lap = events->findEvent(search, false)) {
            printEventLine(lap, TimeOfDayLine, 0, false);
            search.current = events->move(lap, 1);
            search.stop = events->last();
        }
    }
    if (kinds & 4) {
        search.andBits = ResultFlags::STOP_BIT_FLAG;
        search.LogicalChannel = ResultStopChannel;
        if (const auto stop = events->findEvent(search, true))
            printEventLine(stop, TimeOfDayLine, 0, false);
    }
}

} // namespace Vq::Kov3::UI
