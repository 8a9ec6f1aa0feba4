// The keypad entry on a row's own number field. It runs in the bib-entry
// worker's thread and blocks there while the operator types; the rows lock
// is held only around the row changes, never while the entry waits, so the
// stopwatch worker keeps taking impulses meanwhile.
#include "ostopwatchthread.h"

#include "cyclichandlerex.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "keycontrol.h"
#include "prgostopwatch.h"
#include "runningrace.h"
#include "stenum.h"
#include "utils.h"
#include "vqexception.h"

namespace Vq::Kov3::UI {

namespace {

const char *const SwbWarnColour = "#d29730";
constexpr quint32 SwbMaxBib = 59999;
// Escape, F1, F2, F3, F4 and Menu (the controller's stand-in for Escape).
constexpr quint64 SwbEndKeys = 0x1ULL | 0x80ULL | 0x100ULL | 0x200ULL | 0x10000ULL | 0x200000000ULL;

bool swbHas(const StopwatchRowPtr &row, int bits)
{
    return row && (row->status & bits) != 0;
}

int swbEditStatus(int index)
{
    return index == 0 ? STEnum::STATUS_EDIT_START_BIB_NUMBER
        : index == OStopwatchThread::StopRow ? STEnum::STATUS_EDIT_STOP_BIB_NUMBER
                                             : STEnum::STATUS_EDIT_ROW_BIB_NUMBER;
}

int swbSelectedStatus(int index)
{
    return index == 0 ? STEnum::STATUS_SELECTED_START_BIB_NUMBER
        : index == OStopwatchThread::StopRow ? STEnum::STATUS_SELECTED_STOP_BIB_NUMBER
                                             : STEnum::STATUS_SELECTED_ROW_BIB_NUMBER;
}

void swbWarn(const QString &text, int ms)
{
    Utils::showInfoMessage(text, ms, QLatin1String(SwbWarnColour));
}

} // namespace

void OStopwatchThread::setUiStatus(int status)
{
    // The worker reads the state under the rows lock at once; the form hears
    // of it in its own thread.
    {
        QMutexLocker locker(&prg->rowsMutex);
        if (prg->currentUiStatus == status)
            return;
        prg->currentUiStatus = status;
    }
    QMetaObject::invokeMethod(prg, [p = prg]() { Q_EMIT p->currentUIStatusChanged(); }, Qt::QueuedConnection);
}

void OStopwatchThread::setBibNumber(int index, QObject *inputItem, KeyControl *keyControl)
{
    if (!prg || !eventsModel || !keyControl || !inputItem)
        return;
    const bool isStart = index == 0;
    const bool isStop = index == StopRow;
    const bool isList = !isStart && !isStop;
    boost::optional<quint32> initial;
    uint run = 0;
    bool canLoseFocus = true;
    {
        QMutexLocker locker(&prg->rowsMutex);
        const auto row = getRow(index);
        if (!row || !(prg->currentUiStatus & STEnum::STATUS_SELECTED))
            return;
        setUiStatus(swbEditStatus(index));
        // The confirm window closes while the bib is being edited.
        row->assignTime.reset();
        initial = row->bibNumber;
        run = currentRun();
        // A timed start or stop row keeps the entry until it is answered.
        canLoseFocus = !((isStop && swbHas(row, STEnum::ROW_STATUS_SHOW_LAP | STEnum::ROW_STATUS_SHOW_STOP))
                         || (isStart && swbHas(row, STEnum::ROW_STATUS_STARTED)));
    }
    const auto restoreField = [&]() { Q_EMIT bibNumberChanged(index, int(initial.value_or(0))); };
    const auto row = getRow(index);
    int endStatus = swbSelectedStatus(index);

    for (;;) {
        int key = 0;
        bool shift = false;
        const boost::optional<quint32> typed = keyControl->getInt(
            inputItem, true, canLoseFocus, initial, isList ? boost::optional<quint32>(1) : boost::none,
            boost::optional<quint32>(SwbMaxBib), SwbEndKeys, &key, &shift);
        if (isQuit || m_releaseWait) {
            // The race closes under the entry: nothing is changed.
            restoreField();
            return;
        }
        // An entry ended from outside without a key cancels like Escape.
        if (key == 0 || key == Qt::Key_Menu)
            key = Qt::Key_Escape;
        const bool confirm = key == Qt::Key_Return || key == Qt::Key_Enter;
        const quint32 bib = typed.value_or(0);

        if (key == Qt::Key_Escape || key == Qt::Key_F1) {
            restoreField();
            if (isStop && swbHas(row, STEnum::ROW_STATUS_SHOW_STOP))
                advanceStopRow();
            else if (isStart && swbHas(row, STEnum::ROW_STATUS_STARTED) && row->startEvent)
                advanceStartRow(true, boost::none);
            break;
        }

        const bool changed = !initial || bib != *initial;
        if (changed && bib != 0) {
            if (confirm) {
                if (!applyBibNumber(index, int(bib), int(run)))
                    continue;
                break;
            }
            if (key == Qt::Key_F2) {
                bool annulled = false;
                if (isList) {
                    annulled = declareRowAnnul(index, true, false);
                } else if (isStop) {
                    if (!eventsModel->existStop(int(bib), int(run))) {
                        restoreField();
                        swbWarn(tr("C1 bib number %1 doesn't exist").arg(bib), 1500);
                        break;
                    }
                    const int holder = rowIndexOf(int(bib), int(run));
                    annulled = holder >= 0 && declareRowAnnul(holder, true, false);
                } else {
                    // The start of the bib typed, not whatever the start row shows.
                    const EventPtr start = eventsModel->existStart(int(bib), int(run))
                        ? eventsModel->findFirstStoredEvent(int(bib), int(run), 0, {})
                        : EventPtr();
                    if (!start) {
                        restoreField();
                        swbWarn(tr("C0 bib number %1 doesn't exist").arg(bib), 1500);
                        break;
                    }
                    if (eventsModel->askAnnulEvent(start)) {
                        QMutexLocker locker(&prg->rowsMutex);
                        lastAnnulledStartEvent = start;
                        const int holder = rowIndexOf(int(bib), int(run));
                        if (holder >= 0)
                            clearRow(holder, true, false);
                    } else {
                        restoreField();
                    }
                    break;
                }
                if (annulled)
                    endStatus = STEnum::STATUS_SELECTED_BIB_NUMBER;
                else
                    restoreField();
                break;
            }
            if (key == Qt::Key_F3) {
                bool declared = false;
                if (isList) {
                    declared = declareDNF(int(bib), int(run));
                } else if (isStop) {
                    // No DNF for a competitor whose stop the row shows.
                    if (swbHas(row, STEnum::ROW_STATUS_SHOW_STOP))
                        continue;
                    declared = declareDNF(int(bib), int(run));
                } else {
                    if (swbHas(row, STEnum::ROW_STATUS_STARTED))
                        continue;
                    declareDNS(int(bib), int(run));
                    declared = true;
                }
                if (declared)
                    endStatus = STEnum::STATUS_SELECTED_BIB_NUMBER;
                else
                    restoreField();
                break;
            }
            break;
        }

        if (changed) {
            // The field was emptied (or 0 typed).
            if (isList) {
                swbWarn(tr("ATTENTION: can't set number to 0"), 3000);
                continue;
            }
            if (!confirm)
                break;
            if (clearTimedStartStopRow(index, initial, run))
                return;
            break;
        }

        // The bib did not change.
        if (confirm) {
            if (isStop && swbHas(row, STEnum::ROW_STATUS_SHOW_STOP))
                advanceStopRow();
            else if (isStart && swbHas(row, STEnum::ROW_STATUS_STARTED) && row->startEvent)
                advanceStartRow(true, boost::none);
            break;
        }
        if (key == Qt::Key_F2) {
            if (!declareRowAnnul(index, true, false))
                continue;
            endStatus = STEnum::STATUS_SELECTED_BIB_NUMBER;
            break;
        }
        if (key == Qt::Key_F3) {
            if (isStart) {
                declareDNS(int(bib), int(run));
            } else {
                declareRowDNF(index, false);
            }
            endStatus = STEnum::STATUS_SELECTED_BIB_NUMBER;
            break;
        }
        break;
    }

    if (cyclicHandler && race)
        cyclicHandler->enableRunningTimeCyclicEvent(race->displayMode, true);
    if (race)
        race->displayFlag = true;
    setUiStatus(endStatus);
}

bool OStopwatchThread::clearTimedStartStopRow(int index, const boost::optional<quint32> &initial, uint run)
{
    const bool isStart = index == 0;
    QMutexLocker locker(&prg->rowsMutex);
    try {
        const auto row = getRow(index);
        if (!row)
            return false;
        const bool timed = isStart ? swbHas(row, STEnum::ROW_STATUS_STARTED)
                                   : swbHas(row, STEnum::ROW_STATUS_SHOW_LAP | STEnum::ROW_STATUS_SHOW_STOP);
        if (timed) {
            // The timed impulse is taken back: annulled for the competitor,
            // then kept as a skipped impulse without bib.
            const EventPtr impulse = isStart ? row->startEvent : row->lastEvent;
            declareRowAnnul(index, false, false);
            if (impulse)
                eventsModel->skipEvent(impulse);
            if (isStart && swbHas(row, STEnum::ROW_STATUS_STARTED) && row->startEvent) {
                setRowStatus(0, STEnum::ROW_STATUS_CLEARED);
                row->bibNumber = initial;
                row->prevBibNumber.reset();
                row->run = run;
                row->baseTime.reset();
                row->startEvent.reset();
                row->lastEvent.reset();
                row->assignTime.reset();
                saveRowBibKeys(0);
                publishRow(0, true);
                if (stopRow->sameCompetitor(*row))
                    showRowResult(StopRow, false);
            }
            setUiStatus(swbSelectedStatus(index));
            return true;
        }
        // Not timed: the row's bib is emptied.
        row->prevBibNumber = row->bibNumber;
        row->bibNumber.reset();
        row->run = run;
        row->baseTime.reset();
        setRowStatus(index, STEnum::ROW_STATUS_CLEARED);
        publishRow(index, true);
        saveRowBibKeys(index);
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::OStopwatchThread::setBibNumber", __FILE__,
                                           __LINE__);
    }
    return false;
}

} // namespace Vq::Kov3::UI
