// The stopwatch worker's rows: row operations, row results and their
// outputs, restore and next competitor, declarations and bib entry.
#include "ostopwatchthread.h"

#include "application.h"
#include "cyclichandlerex.h"
#include "datetime.h"
#include "dbsession.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "groupslistmodelex.h"
#include "kov3enum.h"
#include "printer.h"
#include "prgostopwatch.h"
#include "rankingslistmodelex.h"
#include "result.h"
#include "runningdisplayboard.h"
#include "runningrace.h"
#include "serial.h"
#include "stenum.h"
#include "utils.h"
#include "vqexception.h"

#include <QDebug>
#include <QThread>

namespace Vq::Kov3::UI {

namespace Flags = Dal::EventFlags;

namespace {

constexpr uint SwrStop = 65535;
const char *const SwrWarnColour = "#d29730";

bool swrIsStop(const EventPtr &e)
{
    return e && uint(e->getLogicalChannel()) == SwrStop;
}

qint64 swrNowTicks()
{
    qint64 now = 0;
    DateTime::getCurrentTicks(now);
    return now;
}

// A bib no competitor carries, held for a moment while two rows exchange bibs.
constexpr int SwrSwapBib = 1048560;

} // namespace

// ---- rows ----

StopwatchRowPtr OStopwatchThread::getRow(int index) const
{
    QMutexLocker locker(&prg->rowsMutex);
    if (index == StopRow)
        return stopRow;
    if (index < 0 || index >= rows.size())
        return {};
    return rows.at(index);
}

int OStopwatchThread::rowCount() const
{
    QMutexLocker locker(&prg->rowsMutex);
    return int(rows.size());
}

int OStopwatchThread::rowIndexOf(int bib, int run) const
{
    QMutexLocker locker(&prg->rowsMutex);
    for (int i = rows.size() - 1; i >= 0; --i) {
        const auto &row = rows.at(i);
        if (row->bibNumber && int(*row->bibNumber) == bib && row->run && int(*row->run) == run)
            return i;
    }
    return -1;
}

StopwatchRowPtr OStopwatchThread::insertRow(int index)
{
    QMutexLocker locker(&prg->rowsMutex);
    const auto row = StopwatchRowPtr::create();
    const int at = rows.isEmpty() ? 0 : qBound(0, index, int(rows.size()));
    rows.insert(at, row);
    if (at == 0)
        startRow = row;
    if (rows.size() > 1)
        Q_EMIT prg->addRow(at == 0 ? 0 : at - 1);
    return row;
}

void OStopwatchThread::addRows(int n)
{
    if (n <= 0)
        return;
    QMutexLocker locker(&prg->rowsMutex);
    if (rows.isEmpty()) {
        rows.append(StopwatchRowPtr::create());
        --n;
    }
    for (int i = 0; i < n; ++i)
        rows.prepend(StopwatchRowPtr::create());
    startRow = rows.first();
    Q_EMIT prg->addRows(n);
}

void OStopwatchThread::clearAllRows()
{
    QMutexLocker locker(&prg->rowsMutex);
    rows.clear();
    Q_EMIT prg->clearRows();
}

void OStopwatchThread::setRowStatus(int index, int status)
{
    const auto row = getRow(index);
    if (!row)
        return;
    {
        QMutexLocker locker(&prg->rowsMutex);
        row->status = status;
    }
    Q_EMIT statusChanged(index, status);
}

void OStopwatchThread::resetRowData(StopwatchRow &row)
{
    row.status = STEnum::ROW_STATUS_CLEARED;
    row.run.reset();
    row.bibNumber.reset();
    row.prevBibNumber.reset();
    row.baseTime.reset();
    row.assignTime.reset();
    row.lastEvent.reset();
    row.startEvent.reset();
}

void OStopwatchThread::saveRowBibKeys(int index)
{
    if ((index != 0 && index != StopRow) || !race)
        return;
    const auto row = getRow(index);
    if (!row || (row->status & STEnum::ROW_STATUS_SHOW_RESULT))
        return;
    const QString suffix = race->getIsForerunnerEnabled() ? QStringLiteral("F") : QString();
    const QString keys = QStringLiteral("Run%1Row%2").arg(race->getCurrentRun()).arg(index) + suffix;
    // A row's keys are written when they change, not at every turn of the
    // row: the race file is written once per change only.
    const QString values =
        QString::number(row->bibNumber.value_or(0)) + QLatin1Char('/') + QString::number(row->prevBibNumber.value_or(0));
    if (m_savedBibKeys.value(keys) == values)
        return;
    // Both keys in one transaction: the stop row turns at every finish, and
    // one commit costs as much as the two writes.
    const auto write = [&] {
        race->saveValue(QStringLiteral("BibNumber") + keys, QString::number(row->bibNumber.value_or(0)));
        race->saveValue(QStringLiteral("PrevBibNumber") + keys, QString::number(row->prevBibNumber.value_or(0)));
    };
    try {
        Dal_QxORM::DbSession session;
        write();
        session.commit();
    } catch (const std::exception &e) {
        // No transaction to be had (the file busy): each key on its own, as ever.
        VQ_REPORT_EXCEPTION(e);
        write();
    }
    m_savedBibKeys.insert(keys, values);
}

void OStopwatchThread::publishCategory()
{
    const bool show = race && !race->getIsForerunnerEnabled() && category != 0;
    Q_EMIT categoryChanged(show ? QString::number(category) : QString());
}

bool OStopwatchThread::anyRowRunning() const
{
    QMutexLocker locker(&prg->rowsMutex);
    for (const auto &row : rows)
        if (row->status & (STEnum::ROW_STATUS_RUNNING | STEnum::ROW_STATUS_SHOW_LAP))
            return true;
    return false;
}

// ---- output helpers ----

void OStopwatchThread::sendBoard(int track, int operation, const boost::optional<quint32> &bib, int run,
                                 int logicalChannel)
{
    if (!displayboard)
        return;
    std::optional<quint32> b;
    if (bib)
        b = *bib;
    displayboard->sendCommand(track, operation, b, run, logicalChannel, displayMode(), std::nullopt, std::nullopt);
}

void OStopwatchThread::sendSerialLine(char prefix, quint32 bib)
{
    if (!serial)
        return;
    // The number goes to the ports with online output, four digits at least.
    serial->serialOutText(serial->getOnlineChannels(), 0,
                          QLatin1Char(prefix) + QStringLiteral("%1").arg(bib, 4, 10, QLatin1Char('0')) + QLatin1Char('\r'));
}

// ---- row output ----

void OStopwatchThread::publishRow(int index, bool force)
{
    const auto row = getRow(index);
    if (!row)
        return;
    const quint32 b = row->bibNumber.value_or(0);
    if (index == 0 && (!startSerialMemory || *startSerialMemory != b)) {
        sendSerialLine('s', b);
        startSerialMemory = b;
    } else if (index == StopRow && (row->bibNumber || force) && (!stopSerialMemory || *stopSerialMemory != b)) {
        sendSerialLine('n', b);
        stopSerialMemory = b;
    }
    const uint format = race ? uint(race->timePrecision) : 2;
    if (row->bibNumber) {
        Q_EMIT bibNumberChanged(index, int(*row->bibNumber));
        Q_EMIT runChanged(index, int(row->run.value_or(0)));
        if (race && race->displayMode == Kov3Enum::SHOW_TOTAL && row->run && *row->run > 1) {
            if (!row->baseTime) {
                boost::optional<qint64> base;
                eventsModel->calcBaseTime(QVariant(), *row->bibNumber, *row->run, {}, race->bestTimeOfRuns, base);
                QMutexLocker locker(&prg->rowsMutex);
                row->baseTime = base;
            }
        } else {
            QMutexLocker locker(&prg->rowsMutex);
            row->baseTime.reset();
        }
        if (row->status == STEnum::ROW_STATUS_SHOW_STOP_TIME) {
            Q_EMIT timeChanged(StopRow, 0, row->lastEvent && row->lastEvent->getTicks()
                                               ? DateTime::displayCronoTime(*row->lastEvent->getTicks())
                                               : DateTime::emptyTimeString(format | 0x4000));
        } else if (row->status == STEnum::ROW_STATUS_SHOW_START_TIME) {
            Q_EMIT timeChanged(0, 0, row->startEvent && row->startEvent->getTicks()
                                         ? DateTime::displayCronoTime(*row->startEvent->getTicks())
                                         : DateTime::emptyTimeString(format | 0x4000));
        } else if (row->status == STEnum::ROW_STATUS_CLEARED) {
            if (index == 0)
                Q_EMIT timeChanged(0, 0, DateTime::emptyTimeString(format | 0x4000));
            else if (index == StopRow)
                Q_EMIT timeChanged(StopRow, row->baseTime ? QVariant(*row->baseTime) : QVariant(),
                                   DateTime::displayNetTime(row->baseTime.value_or(0)));
            else
                Q_EMIT timeChanged(index, QVariant(), QString());
            Q_EMIT lapDataChanged(index, 0, 0, QVariant(), QString());
            Q_EMIT speedDataChanged(index, QString());
            Q_EMIT stopRankChanged(index, 0, QString());
            if (index == StopRow)
                showRowOnDisplayboard(row->bibNumber, row->run);
        } else {
            showRowResult(index, false);
        }
        return;
    }
    Q_EMIT bibNumberChanged(index, 0);
    Q_EMIT runChanged(index, 0);
    Q_EMIT timeChanged(index, 0,
                       index == 0        ? DateTime::emptyTimeString(format | 0x4000)
                           : index == StopRow ? DateTime::emptyTimeString(format | 0x2000)
                                              : QString());
    Q_EMIT lapDataChanged(index, 0, 0, QVariant(), QString());
    Q_EMIT speedDataChanged(index, QString());
    Q_EMIT stopRankChanged(index, 0, QString());
    if (index == StopRow && (force || (displayboard && displayboard->visualizationTimeMode == 0))) {
        sendBoard(0, 66, quint32(0), 0, 0xFFFB);
        sendBoard(1, 66, quint32(0), 0, 0xFFFB);
    }
}

void OStopwatchThread::showRowResult(int index, bool output)
{
    const auto row = getRow(index);
    if (!row || !race)
        return;
    EventPtr last, start;
    boost::optional<quint32> bib, run;
    int status = 0;
    {
        QMutexLocker locker(&prg->rowsMutex);
        last = row->lastEvent;
        start = row->startEvent;
        bib = row->bibNumber;
        run = row->run;
        status = row->status;
    }
    const uint format = uint(race->timePrecision);
    if (!bib) {
        Q_EMIT bibNumberChanged(index, 0);
        Q_EMIT runChanged(index, 0);
        Q_EMIT lapDataChanged(index, 0, 0, QVariant(), QString());
        Q_EMIT speedDataChanged(index, QString());
        Q_EMIT stopRankChanged(index, 0, QString());
        Q_EMIT timeChanged(index, QVariant(), DateTime::emptyTimeString(format | (index == 0 ? 0x4000 : 0x2000)));
        if (index == StopRow)
            showResultOnDisplayboard(boost::none, boost::none, 0);
        return;
    }
    Q_EMIT bibNumberChanged(index, int(*bib));
    Q_EMIT runChanged(index, int(run.value_or(0)));
    if (last && start && !(quint64(start->getFlag()) & quint64(Flags::ANN_FLAG))) {
        Result r;
        // The list row of the competitor the stop row has just shown shows
        // the same result: taken over instead of computed and ranked again.
        // (The bib entry runs row operations in its own thread: the copy is
        // taken only by the thread that armed it, under the rows lock.)
        ShownResult shownByStop;
        if (index != StopRow && m_reuseStopResultIn.load() == QThread::currentThread()) {
            QMutexLocker locker(&prg->rowsMutex);
            if (m_stopShown.last == last)
                shownByStop = m_stopShown;
        }
        const bool reuse = bool(shownByStop.last);
        if (reuse) {
            r = shownByStop.result;
        } else {
            const bool totals = race->displayMode == Kov3Enum::SHOW_TOTAL;
            eventsModel->calcRunResult(QVariant(), 0, 0, 0, last, totals ? int(Kov3Enum::RANK_TOTAL) : 0, r,
                                       nullptr, race->bestTimeOfRuns);
        }
        const quint64 lastFlag = quint64(last->getFlag());
        if (lastFlag & quint64(Flags::NA_FLAG)) {
            Q_EMIT timeChanged(index, QVariant(), tr("DNF"));
            Q_EMIT lapDataChanged(index, int(SwrStop), 0, QVariant(), QString());
            Q_EMIT speedDataChanged(index, QString());
            Q_EMIT stopRankChanged(index, 0, QString());
            if (output) {
                if (index == StopRow && displayboard)
                    QMetaObject::invokeMethod(displayboard, "removeCommands", Qt::DirectConnection,
                                              Q_ARG(uint, *bib), Q_ARG(uint, run.value_or(0)));
                outputEvent(last, 'A');
                if (printer)
                    printer->printEventLine(last, Printer::NotFinishedLine);
            }
            return;
        }
        Q_EMIT lapDataChanged(index, int(r.LogicalChannel), int(r.Flag),
                              r.RunTime ? QVariant(*r.RunTime) : QVariant(),
                              r.RunTime ? DateTime::displayTimeWithRaceFormat(r.RunTime, 0x2300) : QString());
        const uint channel = r.LogicalChannel;
        const bool shows = status & (STEnum::ROW_STATUS_SHOW_LAP | STEnum::ROW_STATUS_SHOW_STOP
                                     | STEnum::ROW_STATUS_SHOW_RESULT);
        if (lastFlag & quint64(Flags::SQ_FLAG)) {
            Q_EMIT timeChanged(index, QVariant(), tr("DSQ"));
            if (rankings)
                rankings->rankPurge(*bib, run.value_or(0), channel, true, false);
            Q_EMIT stopRankChanged(index, 0, QString());
        } else if (!shows) {
            Q_EMIT stopRankChanged(index, 0, QString());
            if (index == StopRow)
                race->displayFlag = true;
        } else {
            boost::optional<qint64> shown;
            if (race->displayMode == Kov3Enum::SHOW_TOTAL)
                shown = r.TotalTime;
            else if (race->displayMode == Kov3Enum::SHOW_LAP)
                shown = r.LapTime;
            else
                shown = r.RunTime;
            const QString text = !shown && race->displayMode == Kov3Enum::SHOW_TOTAL
                ? tr("No Total Time")
                : DateTime::displayTimeWithRaceFormat(shown, 0);
            Q_EMIT timeChanged(index, shown ? QVariant(*shown) : QVariant(), text);
            int rank = 0;
            QString gap;
            const bool recallOnly = (status & STEnum::ROW_STATUS_SHOW_RESULT)
                && !(status & (STEnum::ROW_STATUS_SHOW_LAP | STEnum::ROW_STATUS_SHOW_STOP));
            if (reuse && shownByStop.rank != 0) {
                rank = shownByStop.rank;
                gap = shownByStop.gap;
            } else if (rankings) {
                if (index == StopRow && !recallOnly) {
                    rank = rankings->rankDisplay(r, race->displayMode);
                } else {
                    rank = rankings->getRank(*bib, run.value_or(0), channel);
                    if (rank == 0)
                        rank = rankings->rankDisplay(r, race->displayMode);
                }
                if (rank != 0)
                    gap = rankings->getGap(*bib, run.value_or(0), channel);
            }
            if (index == StopRow) {
                QMutexLocker locker(&prg->rowsMutex);
                m_stopShown = {last, r, rank, gap};
            }
            Q_EMIT stopRankChanged(index, rank, gap);
        }
        QString speeds;
        const QString unit = race->getSpeedString();
        if (r.RadioSpeed)
            speeds += tr("SR", "Radio Speed") + QLatin1Char(' ') + QString::number(*r.RadioSpeed, 'f', 1) + unit + ' ';
        if (r.AverageSpeed)
            speeds += tr("SA", "Average Speed") + QLatin1Char(' ') + QString::number(*r.AverageSpeed, 'f', 1) + unit
                + ' ';
        if (r.SpareSpeed)
            speeds += tr("SL", "Lap Speed") + QLatin1Char(' ') + QString::number(*r.SpareSpeed, 'f', 1) + unit + ' ';
        Q_EMIT speedDataChanged(index, speeds);
        if (!output) {
            if (index == StopRow || (displayboard && displayboard->isDisplayboardLocked() && isShownOnDisplayboard(bib, run)))
                showRowOnDisplayboard(bib, run);
            return;
        }
        const bool finish = channel == SwrStop;
        if ((finish || prg->confirmTimeLap != 0)
            && (index == StopRow || (displayboard && displayboard->isDisplayboardLocked() && isShownOnDisplayboard(bib, run))))
            showResultOnDisplayboard(bib, run, int(channel));
        outputEvent(last, '0');
        if (printer) {
            if (finish) {
                uint flags = 0;
                if (prg->printIntermediateTimeMode == STEnum::PRINT_TOD_AT_FINISH)
                    flags |= 2;
                if (prg->printStartTimeMode == STEnum::PRINT_TOD_AT_FINISH)
                    flags |= 1;
                if (flags)
                    QMetaObject::invokeMethod(printer, "printAllEvents", Qt::DirectConnection, Q_ARG(uint, *bib),
                                              Q_ARG(uint, run.value_or(0)), Q_ARG(uint, flags));
                printer->printEventLine(last);
                if (prg->isPrintAllNetTimesAtStop)
                    printer->printAllLaps(*bib, run.value_or(0), true);
                else
                    printer->printNetTimes(*bib, true, r);
            } else {
                if (prg->printIntermediateTimeMode == STEnum::PRINT_TOD_AT_EVENT)
                    printer->printEventLine(last);
                if (!prg->isPrintAllNetTimesAtStop)
                    printer->printNetTimes(*bib, false, r);
            }
        }
        return;
    }
    Q_EMIT lapDataChanged(index, 0, 0, QVariant(), QString());
    Q_EMIT speedDataChanged(index, QString());
    Q_EMIT stopRankChanged(index, 0, QString());
    if (race->displayMode == Kov3Enum::SHOW_TOTAL && run && *run >= 2) {
        if (!row->baseTime) {
            boost::optional<qint64> base;
            eventsModel->calcBaseTime(QVariant(), *bib, *run, {}, race->bestTimeOfRuns, base);
            QMutexLocker locker(&prg->rowsMutex);
            row->baseTime = base;
        }
    } else {
        QMutexLocker locker(&prg->rowsMutex);
        row->baseTime.reset();
    }
    if (index == StopRow) {
        Q_EMIT timeChanged(StopRow, row->baseTime ? QVariant(*row->baseTime) : QVariant(),
                           DateTime::displayNetTime(row->baseTime.value_or(0)));
        showRowOnDisplayboard(bib, run);
    } else {
        Q_EMIT timeChanged(index, QVariant(), index == 0 ? DateTime::emptyTimeString(format | 0x4000) : QString());
        if (displayboard && displayboard->isDisplayboardLocked() && isShownOnDisplayboard(bib, run))
            showRowOnDisplayboard(bib, run);
    }
}

void OStopwatchThread::clearRow(int index, bool cascade, bool full)
{
    QMutexLocker locker(&prg->rowsMutex);
    const auto row = getRow(index);
    if (!row)
        return;
    if (index == 0) {
        if (full) {
            resetRowData(*row);
        } else {
            row->lastEvent.reset();
            row->startEvent.reset();
            row->assignTime.reset();
        }
        setRowStatus(0, STEnum::ROW_STATUS_CLEARED);
        saveRowBibKeys(0);
        publishRow(0);
        return;
    }
    if (index == StopRow) {
        if (full) {
            resetRowData(*row);
        } else {
            row->lastEvent.reset();
            row->startEvent.reset();
            row->baseTime.reset();
            row->assignTime.reset();
        }
        setRowStatus(StopRow, STEnum::ROW_STATUS_CLEARED);
        saveRowBibKeys(StopRow);
        publishRow(StopRow);
        if (cascade) {
            for (int i = rows.size() - 1; i >= 0; --i) {
                if (rows.at(i)->sameCompetitor(*stopRow) && rows.at(i)->bibNumber) {
                    clearRow(i, false, false);
                    break;
                }
            }
        }
        return;
    }
    if (cascade && row->sameCompetitor(*stopRow))
        clearRow(StopRow, false, false);
    rows.removeAt(index);
    Q_EMIT prg->removeRow(index - 1);
}

void OStopwatchThread::copyStopRowToRow(int index)
{
    if (index == 0)
        return;
    int target = -1;
    {
        QMutexLocker locker(&prg->rowsMutex);
        if (index == StopRow) {
            for (int i = rows.size() - 1; i >= 1 && target < 0; --i)
                if (stopRow->bibNumber && rows.at(i)->sameCompetitor(*stopRow))
                    target = i;
        } else if (index > 0 && index < rows.size() && stopRow->bibNumber && rows.at(index)->sameCompetitor(*stopRow)) {
            target = index;
        }
        if (target < 0)
            return;
        const auto row = rows.at(target);
        row->startEvent = stopRow->startEvent;
        row->lastEvent = stopRow->lastEvent;
        row->baseTime = stopRow->baseTime;
        row->status = stopRow->status;
    }
    Q_EMIT statusChanged(target, rows.at(target)->status);
    m_reuseStopResultIn = QThread::currentThread();
    showRowResult(target, false);
    m_reuseStopResultIn = nullptr;
}

void OStopwatchThread::loadStopRowFromRow(int index)
{
    int source = -1;
    int status = 0;
    {
        QMutexLocker locker(&prg->rowsMutex);
        if (index == StopRow) {
            for (int i = rows.size() - 1; i >= 0 && source < 0; --i)
                if (stopRow->bibNumber && rows.at(i)->sameCompetitor(*stopRow) && (i > 0 || rows.at(i)->startEvent))
                    source = i;
        } else if (index >= 0 && index < rows.size()) {
            source = index;
        }
        if (source >= 0) {
            const auto row = rows.at(source);
            if (index != StopRow) {
                stopRow->bibNumber = row->bibNumber;
                stopRow->run = row->run;
            }
            stopRow->startEvent = row->startEvent;
            stopRow->lastEvent = row->lastEvent;
            stopRow->baseTime = row->baseTime;
            stopRow->status = row->status & ~STEnum::ROW_STATUS_STARTED;
        } else {
            stopRow->startEvent.reset();
            stopRow->lastEvent.reset();
            stopRow->baseTime.reset();
            stopRow->assignTime.reset();
            stopRow->status = STEnum::ROW_STATUS_CLEARED;
        }
        status = stopRow->status;
    }
    Q_EMIT statusChanged(StopRow, status);
    // The board follows the stop row.
    if (isShownOnDisplayboard(stopRow->bibNumber, stopRow->run)) {
        if ((status & (STEnum::ROW_STATUS_DNF | STEnum::ROW_STATUS_DNS))
            || (!stopRow->bibNumber && displayboard && displayboard->visualizationTimeMode != 1)) {
            sendBoard(0, 66, quint32(0), 0, 0xFFFB);
            sendBoard(1, 66, quint32(0), 0, 0xFFFB);
        } else if (status & STEnum::ROW_STATUS_RUNNING) {
            race->displayFlag = true;
            sendBoard(0, 512, stopRow->bibNumber, int(currentRun()), 0);
        } else if (status & STEnum::ROW_STATUS_CLEARED) {
            sendBoard(0, 513, stopRow->bibNumber, int(currentRun()), 0);
            sendBoard(0, 37, stopRow->bibNumber, int(currentRun()), 0xFFFB);
        } else if ((status & (STEnum::ROW_STATUS_SHOW_LAP | STEnum::ROW_STATUS_SHOW_STOP)) && stopRow->lastEvent) {
            showResultOnDisplayboard(stopRow->bibNumber, stopRow->run, int(stopRow->lastEvent->getLogicalChannel()));
        }
    }
    if (index != StopRow) {
        if (!(status & (STEnum::ROW_STATUS_SHOW_STOP | STEnum::ROW_STATUS_DNF | STEnum::ROW_STATUS_DNS))) {
            showRowResult(StopRow, false);
        } else {
            {
                QMutexLocker locker(&prg->rowsMutex);
                stopRow->startEvent.reset();
                stopRow->lastEvent.reset();
                stopRow->baseTime.reset();
                stopRow->assignTime.reset();
                stopRow->status = STEnum::ROW_STATUS_CLEARED;
            }
            Q_EMIT statusChanged(StopRow, STEnum::ROW_STATUS_CLEARED);
            saveRowBibKeys(StopRow);
            publishRow(StopRow);
        }
    } else if (source >= 0) {
        showRowResult(StopRow, false);
    } else {
        publishRow(StopRow);
    }
}

bool OStopwatchThread::isShownOnDisplayboard(const boost::optional<quint32> &bib,
                                             const boost::optional<quint32> &run) const
{
    if (!displayboard || !displayboard->isDisplayboardLocked())
        return true;
    return bib && run && dispBibNumber && *bib == *dispBibNumber && *run == currentRun();
}

void OStopwatchThread::showRowOnDisplayboard(const boost::optional<quint32> &bib, const boost::optional<quint32> &run)
{
    if (!displayboard)
        return;
    if (!bib || !run) {
        displayboard->unlockDisplayboard(0);
        sendBoard(0, 66, quint32(0), 0, 0xFFFB);
        sendBoard(1, 66, quint32(0), 0, 0xFFFB);
        return;
    }
    if (*bib == 0 || *run == 0) {
        sendBoard(0, 66, quint32(0), 0, 0xFFFB);
        sendBoard(1, 66, quint32(0), 0, 0xFFFB);
        return;
    }
    if (eventsModel->existStop(int(*bib), int(*run))) {
        showResultOnDisplayboard(bib, run, int(SwrStop));
    } else if (!eventsModel->existStart(int(*bib), int(*run))) {
        sendBoard(0, 513, bib, int(*run), 0);
        sendBoard(0, 37, bib, int(*run), 0xFFFB);
    } else {
        race->displayFlag = true;
        sendBoard(0, 512, bib, int(*run), 0);
    }
}

void OStopwatchThread::showResultOnDisplayboard(const boost::optional<quint32> &bib,
                                                const boost::optional<quint32> &run, int logicalChannel)
{
    if (!displayboard)
        return;
    if (displayboard->isDisplayboardLocked() && !isShownOnDisplayboard(bib, run))
        return;
    if (!bib || !run) {
        displayboard->unlockDisplayboard(0);
        sendBoard(0, 66, quint32(0), 0, 0xFFFB);
        sendBoard(1, 66, quint32(0), 0, 0xFFFB);
        return;
    }
    std::lock_guard<std::recursive_mutex> track(displayboard->trackMutex(0));
    sendBoard(0, 513, bib, int(*run), logicalChannel);
    // The result itself; the pause and layout variants come with the board's running displays.
    sendBoard(0, 128, bib, int(*run), logicalChannel);
}

void OStopwatchThread::refreshBoard()
{
    showRowOnDisplayboard(stopRow->bibNumber, stopRow->run);
}

// ---- the next stop competitor ----

QList<quint32> OStopwatchThread::finishQueue() const
{
    // Competitors still running, the one who started first at the head.
    QMutexLocker locker(&prg->rowsMutex);
    QList<quint32> queue;
    for (int i = rows.size() - 1; i >= 0; --i) {
        const auto &row = rows.at(i);
        if (row->bibNumber && row->startEvent
            && (row->status & (STEnum::ROW_STATUS_RUNNING | STEnum::ROW_STATUS_SHOW_LAP))
            && !(stopRow->bibNumber == row->bibNumber && (stopRow->status & STEnum::ROW_STATUS_SHOW_STOP)))
            queue << *row->bibNumber;
    }
    return queue;
}

boost::optional<quint32> OStopwatchThread::nextStopCompetitor(bool *found)
{
    *found = false;
    QMutexLocker locker(&prg->rowsMutex);
    switch (prg->stopAutoSearch) {
    case STEnum::SEARCH_STOP_AUTO_FINISH: {
        const auto queue = finishQueue();
        if (!queue.isEmpty()) {
            *found = true;
            return queue.first();
        }
        return boost::none;
    }
    case STEnum::SEARCH_STOP_LAST_ARRIVED: {
        if (!stopRow->bibNumber) {
            const auto queue = finishQueue();
            if (!queue.isEmpty()) {
                *found = true;
                return queue.last();
            }
            return boost::none;
        }
        int own = -1;
        for (int i = rows.size() - 1; i >= 1 && own < 0; --i)
            if (rows.at(i)->sameCompetitor(*stopRow))
                own = i;
        for (int i = own - 1; own >= 0 && i >= 0; --i) {
            const auto &row = rows.at(i);
            if (row->bibNumber && (row->status & STEnum::ROW_STATUS_RUNNING)) {
                *found = true;
                return row->bibNumber;
            }
        }
        return boost::none;
    }
    default:
        return boost::none;
    }
}

bool OStopwatchThread::hasNextArrival()
{
    if (prg->stopAutoSearch == STEnum::SEARCH_STOP_MANUAL)
        return false;
    if (prg->stopAutoSearch == STEnum::SEARCH_STOP_AUTO_START)
        return bool(startRow->bibNumber);
    bool found = false;
    nextStopCompetitor(&found);
    return found;
}

// ---- restore and next competitor ----

void OStopwatchThread::resetRows()
{
    // The race may have dropped the stored keys with its events.
    m_savedBibKeys.clear();
    race->isRestartPending = false;
    if (cyclicHandler)
        cyclicHandler->stopRunningTime();
    race->displayFlag = false;
    sendBoard(0, 64, quint32(0), 0, 0xFFFB);
    sendBoard(1, 64, quint32(0), 0, 0xFFFB);
    clearAllRows();
    insertRow(0);
    loadFinishTimeLimit();
    const uint format = uint(race->timePrecision);
    Q_EMIT timeChanged(0, QVariant(), DateTime::emptyTimeString(format | 0x4000));
    Q_EMIT timeChanged(StopRow, QVariant(), DateTime::emptyTimeString(format | 0x2000));
    Q_EMIT prg->isEmptyRows(true);
    race->setCurrentRun(1);
    saveRowBibKeys(0);
    if (stopRow->bibNumber) {
        {
            QMutexLocker locker(&prg->rowsMutex);
            resetRowData(*stopRow);
        }
        publishRow(StopRow);
    }
    if (prg->startAutoSearch != STEnum::SEARCH_START_MANUAL) {
        const int next = eventsModel->nextStart(true, boost::none,
                                                prg->startAutoSearch == STEnum::SEARCH_START_AUTO_DOWN, false);
        {
            QMutexLocker locker(&prg->rowsMutex);
            startRow->bibNumber = next != 0 ? boost::optional<quint32>(quint32(next)) : boost::none;
            startRow->run = currentRun();
        }
        saveRowBibKeys(0);
        publishRow(0);
    }
}

void OStopwatchThread::rebuildRows()
{
    m_savedBibKeys.clear();
    race->isExitProgram = false;
    loadFinishTimeLimit();
    Q_EMIT prg->isEmptyRows(eventsModel->isEmpty());
    const uint run = currentRun();
    const auto starts = eventsModel->listStoredEvents(run, 0u, true);
    QList<EventPtr> valid;
    for (const auto &e : starts)
        if (!(quint64(e->getFlag()) & quint64(Flags::ANN_FLAG | Flags::SKIP_FLAG)) && e->getBibNumber() != 0)
            valid << e;
    {
        QMutexLocker locker(&prg->rowsMutex);
        clearAllRows();
        if (valid.isEmpty()) {
            insertRow(0);
        } else {
            addRows(int(valid.size()) + 1);
            const qint64 now = swrNowTicks();
            const int count = int(valid.size());
            for (int k = 1; k <= count; ++k) {
                const EventPtr &start = valid.at(k - 1);
                const int index = count - k + 1;
                const auto row = rows.at(index);
                row->bibNumber = quint32(start->getBibNumber());
                row->run = quint32(start->getRun());
                boost::optional<qint64> base;
                const EventPtr s = eventsModel->findStartTime(int(*row->bibNumber), int(*row->run), {},
                                                              race->displayMode == Kov3Enum::SHOW_TOTAL ? &base : nullptr,
                                                              false, false);
                row->startEvent = s ? s : start;
                row->baseTime = base;
                uint laps = 0;
                const EventPtr last = eventsModel->searchMaxLogicCh(QVariant(), int(*row->bibNumber), int(*row->run),
                                                                    0, quint64(Flags::DEFAULT_EXCLUDED_MASK),
                                                                    boost::none, &laps);
                row->lastEvent = last ? last : row->startEvent;
                const quint64 flag = quint64(row->lastEvent->getFlag());
                const uint channel = uint(row->lastEvent->getLogicalChannel());
                if (channel == 0)
                    row->status = (flag & quint64(Flags::NP_FLAG)) ? STEnum::ROW_STATUS_DNS : STEnum::ROW_STATUS_RUNNING;
                else if (channel == SwrStop)
                    row->status = (flag & quint64(Flags::NA_FLAG)) ? STEnum::ROW_STATUS_DNF
                                                                    : STEnum::ROW_STATUS_SHOW_STOP;
                else if (prg->confirmTimeLap != 0 && row->lastEvent->getTicks()
                         && now - *row->lastEvent->getTicks() <= prg->confirmTimeLap)
                    row->status = STEnum::ROW_STATUS_SHOW_LAP;
                else
                    row->status = STEnum::ROW_STATUS_RUNNING;
                if (flag & quint64(Flags::SQ_FLAG))
                    row->status |= STEnum::ROW_STATUS_DSQ;
                Q_EMIT statusChanged(index, row->status);
                publishRow(index);
            }
        }
    }
    loadRowBibNumbers(0);
    if (startRow->bibNumber && eventsModel->existStart(int(*startRow->bibNumber), int(startRow->run.value_or(run)))) {
        if (startRow->status != STEnum::ROW_STATUS_SHOW_START_TIME)
            advanceStartRow(false, boost::none);
    } else if (startRow->status == STEnum::ROW_STATUS_SHOW_START_TIME) {
        setRowStatus(0, STEnum::ROW_STATUS_CLEARED);
    }
    publishRow(0);
    loadRowBibNumbers(StopRow);
    const QString disp = race->loadValue(race->getRace() ? race->getRace()->getIdRace() : QVariant(),
                                         QStringLiteral("DispBibNumber"), QString());
    bool ok = false;
    const uint d = disp.toUInt(&ok);
    const boost::optional<quint32> stored = ok && d != 0 ? boost::optional<quint32>(d) : boost::none;
    if (stored != dispBibNumber)
        dispBibNumber = stored;
    loadStopRowFromRow(StopRow);
    if (cyclicHandler)
        cyclicHandler->enableRunningTimeCyclicEvent(race->displayMode, true);
    race->setNumberOfLaps(int(eventsModel->getMaxLapNumber(run)));
}

void OStopwatchThread::loadRowBibNumbers(int index)
{
    if ((index != 0 && index != StopRow) || race->getIsForerunnerEnabled())
        return;
    const QString keys = QStringLiteral("Run%1Row%2").arg(race->getCurrentRun()).arg(index);
    const QVariant idRace = race->getRace() ? race->getRace()->getIdRace() : QVariant();
    const uint bib = race->loadValue(idRace, QStringLiteral("BibNumber") + keys, QStringLiteral("0")).toUInt();
    const uint prev = race->loadValue(idRace, QStringLiteral("PrevBibNumber") + keys, QStringLiteral("0")).toUInt();
    QMutexLocker locker(&prg->rowsMutex);
    const auto row = getRow(index);
    if (!row)
        return;
    row->bibNumber = bib != 0 ? boost::optional<quint32>(bib) : boost::none;
    row->run = currentRun();
    row->prevBibNumber = prev != 0 ? boost::optional<quint32>(prev) : boost::none;
}

void OStopwatchThread::advanceStartRow(bool push, const boost::optional<bool> &up)
{
    int nextOrigin = 0;
    int nextBackward = 0;
    bool searchNext = false;
    {
        QMutexLocker locker(&prg->rowsMutex);
        if (!startRow)
            return;
        const quint32 old = startRow->bibNumber.value_or(0);
        if (!push) {
            startRow->status = STEnum::ROW_STATUS_CLEARED;
        } else {
            const auto pushed = startRow;
            insertRow(0);
            startRow->status = STEnum::ROW_STATUS_CLEARED;
            startRow->run = pushed->run;
            startRow->bibNumber = pushed->bibNumber;
            if (stopRow->bibNumber && pushed->sameCompetitor(*stopRow)) {
                copyStopRowToRow(1);
            } else {
                pushed->status = swrIsStop(pushed->lastEvent) ? STEnum::ROW_STATUS_SHOW_STOP
                                                              : STEnum::ROW_STATUS_RUNNING;
                Q_EMIT statusChanged(1, pushed->status);
            }
            publishRow(1);
        }
        Q_EMIT statusChanged(0, startRow->status);
        // The next bib of the start row.
        int origin = int(old);
        int backward = 0;
        bool search = true;
        if (!up) {
            if (prg->startAutoSearch == STEnum::SEARCH_START_MANUAL) {
                startRow->prevBibNumber = old != 0 ? boost::optional<quint32>(old) : boost::none;
                startRow->bibNumber.reset();
                search = false;
            } else {
                backward = prg->startAutoSearch == STEnum::SEARCH_START_AUTO_DOWN ? 1 : 0;
            }
        } else if (*up) {
            origin = old >= 59999 ? int(old) : int(old) + 1;
        } else {
            origin = old == 0 ? 0 : int(old) - 1;
            backward = 1;
        }
        startRow->run = currentRun();
        startRow->lastEvent.reset();
        startRow->startEvent.reset();
        startRow->baseTime.reset();
        startRow->assignTime.reset();
        nextOrigin = origin;
        nextBackward = backward;
        searchNext = search;
    }
    if (searchNext) {
        // The starting list answers from the GUI thread: asked with the rows
        // unlocked, so that the GUI never waits for them meanwhile.
        const int candidate = eventsModel->nextStart(true, nextOrigin, nextBackward, true);
        const bool taken = candidate != 0 && candidate == nextOrigin
            && eventsModel->existStart(candidate, int(currentRun()));
        QMutexLocker locker(&prg->rowsMutex);
        if (taken) {
            startRow->prevBibNumber = quint32(candidate);
            startRow->bibNumber.reset();
        } else {
            startRow->bibNumber = candidate != 0 ? boost::optional<quint32>(quint32(candidate)) : boost::none;
            startRow->prevBibNumber.reset();
        }
    }
    saveRowBibKeys(0);
    publishRow(0);
    Utils::postMailbox(Mailbox, CmdEvents);
}

void OStopwatchThread::advanceStopRow()
{
    {
        QMutexLocker locker(&prg->rowsMutex);
        if (!stopRow)
            return;
        const boost::optional<quint32> old = stopRow->bibNumber;
        switch (prg->stopAutoSearch) {
        case STEnum::SEARCH_STOP_MANUAL:
            stopRow->prevBibNumber = old;
            stopRow->bibNumber.reset();
            break;
        case STEnum::SEARCH_STOP_AUTO_START:
            if (startRow->bibNumber) {
                stopRow->bibNumber = startRow->bibNumber;
                stopRow->prevBibNumber.reset();
            }
            break;
        default: {
            bool found = false;
            const auto next = nextStopCompetitor(&found);
            if (found && next && *next != 0) {
                stopRow->bibNumber = next;
                stopRow->prevBibNumber.reset();
            } else {
                stopRow->prevBibNumber = old && *old != 0 ? old : boost::none;
                stopRow->bibNumber.reset();
            }
            break;
        }
        }
        stopRow->run = currentRun();
        stopRow->baseTime.reset();
    }
    saveRowBibKeys(StopRow);
    loadStopRowFromRow(StopRow);
    Utils::postMailbox(Mailbox, CmdEvents);
    if (cyclicHandler)
        cyclicHandler->enableRunningTimeCyclicEvent(race->displayMode, true);
    race->displayFlag = true;
}

void OStopwatchThread::stepStopRow(bool backward)
{
    {
        QMutexLocker locker(&prg->rowsMutex);
        const auto queue = finishQueue();
        const boost::optional<quint32> old = stopRow->bibNumber;
        boost::optional<quint32> next;
        if (!old || *old == 0) {
            if (!queue.isEmpty())
                next = backward ? queue.last() : queue.first();
        } else {
            const int at = int(queue.indexOf(*old));
            const int to = at < 0 ? -1 : at + (backward ? -1 : 1);
            if (to >= 0 && to < queue.size())
                next = queue.at(to);
        }
        if (next && *next != 0) {
            stopRow->bibNumber = next;
            stopRow->prevBibNumber.reset();
        } else {
            stopRow->prevBibNumber = old && *old != 0 ? old : boost::none;
            stopRow->bibNumber.reset();
        }
        stopRow->run = currentRun();
        stopRow->baseTime.reset();
    }
    saveRowBibKeys(StopRow);
    loadStopRowFromRow(StopRow);
    Utils::postMailbox(Mailbox, CmdEvents);
    race->displayFlag = true;
}

void OStopwatchThread::onForerunnerChanged(bool enabled)
{
    if (displayboard)
        displayboard->clear(true, false);
    publishCategory();
    if (enabled) {
        QMutexLocker locker(&prg->rowsMutex);
        if (prg->startAutoSearch == STEnum::SEARCH_START_MANUAL) {
            startRow->bibNumber.reset();
        } else {
            const int next = eventsModel->nextStart(true, boost::none,
                                                    prg->startAutoSearch == STEnum::SEARCH_START_AUTO_DOWN, false);
            startRow->bibNumber = next != 0 ? boost::optional<quint32>(quint32(next)) : boost::none;
            startRow->run = currentRun();
        }
    }
    saveRowBibKeys(0);
    {
        QMutexLocker locker(&prg->rowsMutex);
        resetRowData(*stopRow);
    }
    Q_EMIT statusChanged(StopRow, STEnum::ROW_STATUS_CLEARED);
    saveRowBibKeys(StopRow);
    publishRow(StopRow, true);
    Utils::postMailbox(Mailbox, CmdRefresh);
}

void OStopwatchThread::onCurrentRunChanged()
{
    if (displayboard)
        displayboard->clear(true, false);
    if (prg->startAutoSearch != STEnum::SEARCH_START_MANUAL && eventsModel->count(true, int(currentRun())) == 0) {
        const int next = eventsModel->nextStart(true, boost::none,
                                                prg->startAutoSearch == STEnum::SEARCH_START_AUTO_DOWN, false);
        {
            QMutexLocker locker(&prg->rowsMutex);
            startRow->bibNumber = next != 0 ? boost::optional<quint32>(quint32(next)) : boost::none;
        }
        saveRowBibKeys(0);
    }
    Utils::postMailbox(Mailbox, CmdRefresh);
}

void OStopwatchThread::loadCategory()
{
    if (!race)
        return;
    const QVariant idRace = race->getRace() ? race->getRace()->getIdRace() : QVariant();
    category = race->loadValue(idRace, QStringLiteral("Category"), QStringLiteral("0")).toInt();
}

void OStopwatchThread::saveCategory()
{
    if (race)
        race->saveValue(QStringLiteral("Category"), QString::number(category));
}

void OStopwatchThread::addBibToCategoryGroup(uint bib, uint run)
{
    if (!race || race->getIsForerunnerEnabled() || category <= 0 || bib == 0 || !race->groupsModel)
        return;
    race->groupsModel->addToGroup(run, uint(category - 1), bib);
}

// ---- declarations ----

void OStopwatchThread::declareDNS(int bib, int run)
{
    if (eventsModel->existStart(bib, run)) {
        Utils::showInfoMessage(tr("Athlete is running"), 1500, QLatin1String(SwrWarnColour));
        return;
    }
    if (!askOperator(tr("Declare %1 DNS").arg(bib)))
        return;
    const EventPtr stored = eventsModel->storeTime(boost::none, bib, uint(run), 0, 0, DateTime::getDateTime(),
                                                   quint64(Flags::NP_FLAG | Flags::START_BIT_FLAG));
    if (!stored)
        return;
    {
        QMutexLocker locker(&prg->rowsMutex);
        insertRow(0);
        const auto row = rows.at(1);
        row->bibNumber = quint32(bib);
        row->run = quint32(run);
        row->startEvent = stored;
        row->lastEvent = stored;
        row->status = STEnum::ROW_STATUS_DNS;
        startRow->bibNumber = row->bibNumber;
        startRow->run = row->run;
    }
    publishRow(1);
    setRowStatus(1, STEnum::ROW_STATUS_DNS);
    outputEvent(stored, 'P');
    if (printer)
        printer->printEventLine(stored, Printer::NotStartedLine);
    advanceStartRow(false, boost::none);
}

bool OStopwatchThread::declareDNF(int bib, int run)
{
    const int row = rowIndexOf(bib, run);
    if (row < 0) {
        Utils::showInfoMessage(tr("Athlete is not started"), 1500, QLatin1String(SwrWarnColour));
        return false;
    }
    return declareRowDNF(row, false);
}

bool OStopwatchThread::declareRowDNF(int index, bool automatic)
{
    const auto row = getRow(index);
    if (!row || !row->bibNumber || !row->run)
        return false;
    if (!row->startEvent) {
        Utils::showInfoMessage(tr("Athlete is not started"), 1500, QLatin1String(SwrWarnColour));
        return false;
    }
    const int bib = int(*row->bibNumber);
    const int run = int(*row->run);
    if (swrIsStop(row->lastEvent)) {
        if (!declareRowAnnul(rowIndexOf(bib, run), false, false))
            return false;
    }
    bool isStopCompetitor = false;
    {
        QMutexLocker locker(&prg->rowsMutex);
        isStopCompetitor = index == StopRow || (stopRow->bibNumber && *stopRow->bibNumber == quint32(bib));
    }
    declareRowDnfAtTime(index, automatic);
    if (index == 0)
        advanceStartRow(true, boost::none);
    else if (isStopCompetitor)
        advanceStopRow();
    else
        Q_EMIT bibNumberChanged(index, bib);
    return true;
}

bool OStopwatchThread::declareDSQ(int bib, int run)
{
    const int row = rowIndexOf(bib, run);
    if (row < 0) {
        Utils::showInfoMessage(tr("Athlete is not started"), 1500, QLatin1String(SwrWarnColour));
        return false;
    }
    return declareRowDSQ(row);
}

bool OStopwatchThread::declareRowDSQ(int index)
{
    const auto row = getRow(index);
    if (!row || !row->bibNumber || !row->run)
        return false;
    const int bib = int(*row->bibNumber);
    const int run = int(*row->run);
    if (!eventsModel->existStart(bib, run)) {
        Utils::showInfoMessage(tr("Athlete is not started"), 1500, QLatin1String(SwrWarnColour));
        return false;
    }
    if (!eventsModel->existStop(bib, run)) {
        Utils::showInfoMessage(tr("Athlete is not arrived"), 1500, QLatin1String(SwrWarnColour));
        return false;
    }
    const bool qualify = row->lastEvent && (quint64(row->lastEvent->getFlag()) & quint64(Flags::SQ_FLAG));
    if (!askOperator(qualify ? tr("Declare %1 QLF").arg(bib) : tr("Declare %1 DSQ").arg(bib)))
        return false;
    eventsModel->setQualifiedDisqualified(bib, run);
    {
        QMutexLocker locker(&prg->rowsMutex);
        if (qualify)
            row->status &= ~STEnum::ROW_STATUS_DSQ;
        else
            row->status |= STEnum::ROW_STATUS_DSQ;
    }
    Q_EMIT statusChanged(index, row->status);
    showRowResult(index, false);
    if (index == StopRow)
        copyStopRowToRow(StopRow);
    else
        loadStopRowFromRow(index);
    if (rankings)
        rankings->redoRanking(false, false);
    return true;
}

bool OStopwatchThread::declareAnnul(int bib, int run, bool ask, bool moveToStop)
{
    const int row = rowIndexOf(bib, run);
    return row >= 0 && declareRowAnnul(row, ask, moveToStop);
}

bool OStopwatchThread::declareRowAnnul(int index, bool ask, bool moveToStop)
{
    const auto row = getRow(index);
    if (!row || !row->lastEvent || (index != StopRow && !row->startEvent))
        return false;
    const EventPtr last = row->lastEvent;
    if (ask) {
        if (!askOperator(tr("Annul event of %1?").arg(last->getBibNumber())))
            return false;
        eventsModel->annulEvent(last, false, true, true);
    } else {
        eventsModel->annulEvent(last, false, true, true);
    }
    const uint bib = uint(last->getBibNumber());
    const uint run = uint(last->getRun());
    const uint channel = uint(last->getLogicalChannel());
    QMutexLocker locker(&prg->rowsMutex);
    if (channel == 0) {
        if (rankings)
            rankings->rankPurge(bib, run, 0, true, false);
        lastAnnulledStartEvent = last;
        if (index == 1)
            setBibNumberToRow(0, int(bib), int(run));
        clearRow(index, true, false);
        return true;
    }
    if (channel == SwrStop) {
        lastAnnulledStopEvent = last;
        if (rankings)
            rankings->rankPurge(bib, run, SwrStop, true, false);
    }
    if (stopRow->bibNumber == row->bibNumber && stopRow->run == row->run) {
        stopRow->assignTime.reset();
    } else if (index != StopRow && moveToStop) {
        stopRow->bibNumber = row->bibNumber;
        stopRow->run = row->run;
        stopRow->prevBibNumber.reset();
        saveRowBibKeys(StopRow);
    }
    Q_EMIT lapDataChanged(index, 0, 0, QVariant(), QString());
    Q_EMIT speedDataChanged(index, QString());
    row->status = STEnum::ROW_STATUS_RUNNING;
    Q_EMIT statusChanged(index, row->status);
    const EventPtr lap = eventsModel->searchMaxLap(QVariant(), int(bib), int(run), 0,
                                                   quint64(Flags::DEFAULT_EXCLUDED_MASK));
    row->lastEvent = lap ? lap : row->startEvent;
    showRowResult(index, false);
    if (index == StopRow)
        copyStopRowToRow(StopRow);
    else
        loadStopRowFromRow(index);
    return true;
}

// ---- bib entry and row editing ----

void OStopwatchThread::setBibNumberToRow(int index, int bib, int run)
{
    {
        QMutexLocker locker(&prg->rowsMutex);
        const auto row = getRow(index);
        if (!row)
            return;
        row->bibNumber = bib != 0 ? boost::optional<quint32>(quint32(bib)) : boost::none;
        row->run = quint32(run);
        row->prevBibNumber.reset();
    }
    saveRowBibKeys(index);
    publishRow(index, true);
}

void OStopwatchThread::renumberRow(int index, int bib, int run)
{
    const auto row = getRow(index);
    if (!row)
        return;
    // The competitor's stored events of the run take the new bib.
    if (row->bibNumber && row->run && *row->bibNumber != quint32(bib)) {
        const uint newBib = uint(bib);
        const uint oldBib = *row->bibNumber;
        const auto events = eventsModel->listStoredEvents(*row->run, boost::none, true);
        for (EventPtr e : events) {
            if (uint(e->getBibNumber()) != oldBib || (quint64(e->getFlag()) & quint64(Flags::NOT_VALID_MASK)))
                continue;
            eventsModel->modifyEvent(e, &newBib, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, ~quint64(0), 0);
            outputEvent(e, 'a');
        }
    }
    bool stopFollows = false;
    {
        QMutexLocker locker(&prg->rowsMutex);
        // The stop row expecting this competitor keeps expecting him under his new bib.
        stopFollows = index != StopRow && row->bibNumber && stopRow->sameCompetitor(*row);
        row->bibNumber = bib != 0 ? boost::optional<quint32>(quint32(bib)) : boost::none;
        row->run = quint32(run);
        row->prevBibNumber.reset();
        // A changed event is stored anew under the new bib: the row takes the new ones.
        if (row->startEvent && bib != 0) {
            row->startEvent = eventsModel->findFirstStoredEvent(bib, run, 0, {});
            uint laps = 0;
            const EventPtr last = eventsModel->searchMaxLogicCh(QVariant(), bib, run, 0,
                                                                quint64(Flags::DEFAULT_EXCLUDED_MASK), boost::none,
                                                                &laps);
            row->lastEvent = last ? last : row->startEvent;
        }
        if (stopFollows) {
            stopRow->bibNumber = row->bibNumber;
            stopRow->run = row->run;
            stopRow->startEvent = row->startEvent;
            stopRow->lastEvent = row->lastEvent;
        }
    }
    saveRowBibKeys(index);
    publishRow(index, true);
    if (stopFollows) {
        saveRowBibKeys(StopRow);
        publishRow(StopRow, true);
    }
    if (index == StopRow)
        copyStopRowToRow(StopRow);
}

void OStopwatchThread::swapRows(int a, int b)
{
    const auto ra = getRow(a);
    const auto rb = getRow(b);
    if (!ra || !rb || !ra->bibNumber || !rb->bibNumber)
        return;
    const int bibA = int(*ra->bibNumber);
    const int bibB = int(*rb->bibNumber);
    const int run = int(ra->run.value_or(currentRun()));
    // Through a free bib, so that the two competitors' events never mix.
    renumberRow(b, SwrSwapBib, run);
    renumberRow(a, bibB, run);
    renumberRow(b, bibA, run);
}

bool OStopwatchThread::applyBibNumber(int index, int bib, int run, int *accepted)
{
    const auto row = getRow(index);
    if (!row || bib < 0)
        return false;
    if (index != 0 && bib != 0) {
        if (eventsModel->findDnsDnfEvent(bib, run, quint64(Flags::NP_FLAG), quint64(Flags::ANN_FLAG))) {
            Utils::showInfoMessage(tr("ATTENTION: competitor n.%1 run %2 is DNS").arg(bib).arg(run), 3000,
                                   QLatin1String(SwrWarnColour));
            return false;
        }
    }
    if (index == 0) {
        const EventPtr start = eventsModel->findFirstStoredEvent(bib, run, 0, {});
        const bool started = row->status & STEnum::ROW_STATUS_STARTED;
        if (start && !started) {
            {
                QMutexLocker locker(&prg->rowsMutex);
                row->startEvent = start;
                row->bibNumber = quint32(bib);
                row->run = quint32(run);
                row->prevBibNumber.reset();
                row->status = STEnum::ROW_STATUS_SHOW_START_TIME;
                lastStartEvent = start;
            }
            Q_EMIT statusChanged(0, row->status);
            saveRowBibKeys(0);
            publishRow(0);
            return true;
        }
        if (start && started)
            return false;
        if (!started && (row->status & STEnum::ROW_STATUS_SHOW_START_TIME)) {
            QMutexLocker locker(&prg->rowsMutex);
            resetRowData(*row);
        }
        if (accepted)
            *accepted = bib;
        if (!started) {
            setBibNumberToRow(0, bib, run);
        } else {
            renumberRow(0, bib, run);
            if (row->startEvent)
                advanceStartRow(true, boost::none);
        }
        return true;
    }
    if (index == StopRow) {
        const EventPtr stop = eventsModel->findFirstStoredEvent(bib, run, int(SwrStop), {});
        const bool busy = (row->status & STEnum::ROW_STATUS_SHOW_STOP)
            || ((row->status & STEnum::ROW_STATUS_SHOW_LAP) && prg->confirmTimeLap != 0);
        if (stop && !busy) {
            // Recalls the stored result without storing anything.
            {
                QMutexLocker locker(&prg->rowsMutex);
                row->bibNumber = quint32(bib);
                row->run = quint32(run);
                row->prevBibNumber.reset();
                const int own = rowIndexOf(bib, run);
                const auto source = own > 0 || (own == 0 && rows.at(0)->startEvent) ? rows.at(own) : StopwatchRowPtr();
                if (source) {
                    row->startEvent = source->startEvent;
                    row->lastEvent = source->lastEvent;
                    row->baseTime = source->baseTime;
                    row->status = source->status & (STEnum::ROW_STATUS_DSQ | STEnum::ROW_STATUS_DNS | STEnum::ROW_STATUS_DNF);
                } else {
                    row->lastEvent = stop;
                    row->startEvent = eventsModel->findStartTime(bib, run, {}, nullptr, false, false);
                    row->status = 0;
                }
                row->status |= row->startEvent ? STEnum::ROW_STATUS_SHOW_RESULT : STEnum::ROW_STATUS_SHOW_STOP_TIME;
                lastStopEvent = stop;
            }
            Q_EMIT statusChanged(StopRow, row->status);
            saveRowBibKeys(StopRow);
            if (row->startEvent)
                showRowResult(StopRow, false);
            else
                publishRow(StopRow);
            return true;
        }
        if (stop && busy)
            return false;
        if (!busy) {
            QMutexLocker locker(&prg->rowsMutex);
            resetRowData(*row);
        }
        if (accepted)
            *accepted = bib;
        if (busy)
            renumberRow(StopRow, bib, run);
        else
            setBibNumberToRow(StopRow, bib, run);
        loadStopRowFromRow(StopRow);
        return true;
    }
    // A list row: a competitor elsewhere with that bib exchanges events with it.
    int other = -1;
    {
        QMutexLocker locker(&prg->rowsMutex);
        for (int i = rows.size() - 1; i >= 0 && other < 0; --i)
            if (i != index && rows.at(i)->bibNumber && int(*rows.at(i)->bibNumber) == bib && rows.at(i)->run
                && int(*rows.at(i)->run) == run && rows.at(i)->startEvent)
                other = i;
    }
    if (other >= 0)
        swapRows(index, other);
    else
        renumberRow(index, bib, run);
    if (accepted)
        *accepted = bib;
    if (startRow->bibNumber == boost::optional<quint32>(quint32(bib)) && startRow->status != STEnum::ROW_STATUS_SHOW_START_TIME)
        advanceStartRow(false, boost::none);
    return true;
}

// ---- slots of the form ----

void OStopwatchThread::onDeclareRowDNF(int row)
{
    declareRowDNF(row, false);
}

void OStopwatchThread::onDeclareRowAnnul(int row, bool ask)
{
    if (!declareRowAnnul(row, ask, false) || row != StopRow)
        return;
    // The stop row runs again from its start: its running time follows it.
    if (cyclicHandler && race)
        cyclicHandler->enableRunningTimeCyclicEvent(race->displayMode, true);
    if (race)
        race->displayFlag = true;
}

void OStopwatchThread::onRecoverLastAnnulledEvent(int row)
{
    // Recovery goes through the events model's own restore of an annulled event.
    const EventPtr event = row == 0 ? lastAnnulledStartEvent : lastAnnulledStopEvent;
    if (!event)
        return;
    if (eventsModel->metaObject()->indexOfMethod("recoverEvent(QString)") < 0)
        return;
    QMetaObject::invokeMethod(eventsModel, "recoverEvent", Qt::DirectConnection,
                              Q_ARG(QString, EventsListModelEx::uuidToString(event->getIdEvent().toUuid())));
    Utils::postMailbox(Mailbox, CmdRefresh);
}

void OStopwatchThread::onAnnullLastEvent(int row)
{
    const EventPtr event = row == 0 ? lastStartEvent : row == StopRow ? lastStopEvent : EventPtr();
    if (!event || (quint64(event->getFlag()) & quint64(Flags::ANN_FLAG)))
        return;
    const int bib = int(event->getBibNumber());
    const int run = int(event->getRun());
    if (row == StopRow) {
        const int i = rowIndexOf(bib, run);
        if (i >= 0)
            declareRowAnnul(i, false, true);
        return;
    }
    if (eventsModel->existStop(bib, run)) {
        Utils::showInfoMessage(tr("Please annul STOP before continuing"), 3000, QLatin1String(SwrWarnColour));
        return;
    }
    eventsModel->annulEvent(event, false, true, true);
    lastAnnulledStartEvent = event;
    if (rankings)
        rankings->rankPurge(uint(bib), uint(run), 0, true, false);
    while (const EventPtr lap = eventsModel->searchMaxLap(QVariant(), bib, run, 0,
                                                          quint64(Flags::DEFAULT_EXCLUDED_MASK))) {
        if (!eventsModel->annulEvent(lap, false, true, true))
            break;
        if (rankings)
            rankings->rankPurge(uint(bib), uint(run), uint(lap->getLogicalChannel()), true, false);
    }
    QMutexLocker locker(&prg->rowsMutex);
    const int i = rowIndexOf(bib, run);
    if (i == 0) {
        startRow->assignTime.reset();
    } else if (i == 1) {
        resetRowData(*startRow);
        setRowStatus(0, STEnum::ROW_STATUS_CLEARED);
        setBibNumberToRow(0, bib, run);
    }
    if (i >= 0)
        clearRow(i, true, false);
}

void OStopwatchThread::onDeclareDNS(int bibNumber, int run)
{
    declareDNS(bibNumber, run);
}

void OStopwatchThread::onDeclareRowDSQ(int row)
{
    declareRowDSQ(row);
}

void OStopwatchThread::onSetCategory()
{
    // The next category in turn; 0 leaves the category off.
    category = category >= 99 ? 0 : category + 1;
    saveCategory();
    publishCategory();
}

void OStopwatchThread::onKeyPressed(int key, int modifiers)
{
    Q_UNUSED(modifiers)
    // RETURN confirms the stop row's arrival.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (stopRow->status & STEnum::ROW_STATUS_SHOW_STOP)
            advanceStopRow();
    }
}

void OStopwatchThread::onSetDispBibNumber(const QString &bibNumberString)
{
    bool ok = false;
    const uint bib = bibNumberString.trimmed().toUInt(&ok);
    dispBibNumber = ok && bib != 0 ? boost::optional<quint32>(bib) : boost::none;
    race->saveValue(QStringLiteral("DispBibNumber"), dispBibNumber ? QString::number(*dispBibNumber) : QString());
    if (!dispBibNumber && displayboard)
        displayboard->unlockDisplayboard(0);
    showRowOnDisplayboard(dispBibNumber ? dispBibNumber : stopRow->bibNumber, quint32(currentRun()));
}

void OStopwatchThread::onEnableConfirmGauge()
{
    QMutexLocker locker(&prg->rowsMutex);
    prg->isConfirmGaugeDisabled = false;
}

} // namespace Vq::Kov3::UI
