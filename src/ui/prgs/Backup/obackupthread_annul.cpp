// The backup worker's annulling, skipping and declarations: of the time
// shown, of every impulse still waiting, and did-not-finish or did-not-start
// events.
#include "obackupthread.h"

#include "application.h"
#include "datetime.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "msgbox.h"
#include "printer.h"
#include "prgobackup.h"
#include "raweventslistmodel.h"
#include "runningrace.h"
#include "utils.h"
#include "vqexception.h"

#include <QUuid>

namespace Vq::Kov3::UI {

namespace Flags = Dal::EventFlags;

namespace {

// A valid start or stop: none of these.
constexpr quint64 BkaInvalidBits = quint64(Flags::DEFAULT_EXCLUDED_MASK);
constexpr quint64 BkaNotFinished = quint64(Flags::NA_FLAG | Flags::STOP_BIT_FLAG);
constexpr quint64 BkaNotStarted = quint64(Flags::NP_FLAG | Flags::START_BIT_FLAG);

boost::optional<QUuid> bkaImpulseId(const EventsListModelEx::EventPtr &impulse)
{
    const QUuid id = QUuid::fromString(impulse->getIdEvent().toString());
    return id.isNull() ? boost::none : boost::optional<QUuid>(id);
}

} // namespace

bool OBackupThread::canAnnul() const
{
    const EventPtr last = lastEvent();
    return isTimeShown() && last && !(last->getFlag() & Flags::ANN_FLAG);
}

bool OBackupThread::canSkip() const
{
    const EventPtr last = lastEvent();
    return isTimeShown() && last && !(last->getFlag() & Flags::SKIP_FLAG);
}

// The box of the "all" operations: the key of the answer, 0 without one.
int OBackupThread::askAll(bool annul)
{
    MsgBox *box = application ? application->messageBox() : nullptr;
    if (!box || isQuit)
        return 0;
    const int answer = annul ? box->show(tr("Attention"), tr("Annul all events"), tr("ANNUL"), tr("Cancel"))
                             : box->show(tr("Attention"), tr("Skip all events"), tr("SKIP"), tr("Cancel"));
    return isQuit ? 0 : answer;
}

// The first two buttons name the operation; the third cancels, and so do
// Escape, Enter and a box closed without an answer.
bool OBackupThread::isConfirming(int answer) const
{
    return answer == Qt::Key_F1 || answer == Qt::Key_F2;
}

// ---- slots of the form ----

void OBackupThread::onAnnulEvent()
{
    if (canAnnul())
        Utils::postMailbox(Mailbox, CmdAnnul);
}

void OBackupThread::onSkipEvent()
{
    if (canSkip())
        Utils::postMailbox(Mailbox, CmdSkip);
}

void OBackupThread::onAnnulAllEvents()
{
    if (!canAnnul())
        return;
    stopEditTimer();
    // Done here, in the worker's thread, and not queued behind the impulses
    // that wait in the mailbox: with the window stopped, they would be stored
    // first and the shown time would no longer be the last one.
    if (isConfirming(askAll(true)))
        annulShown(true);
    else
        startEditTimer();
}

void OBackupThread::onSkipAllEvents()
{
    if (!canSkip())
        return;
    stopEditTimer();
    if (isConfirming(askAll(false)))
        skipShown(true);
    else
        startEditTimer();
}

// ---- commands 18, 23, 24 and 25 ----

void OBackupThread::annulShown(bool all)
{
    if (!canAnnul() || !eventsModel)
        return;
    eventsModel->annulEvent(lastEvent(), true, true, true);
    if (all)
        annulWaitingImpulses();
    stopEditTimer();
    endShownTime();
}

void OBackupThread::skipShown(bool all)
{
    EventPtr last = lastEvent();
    if (!isTimeShown() || !last || !eventsModel)
        return;
    if (last->getBibNumber() != 0) {
        EventModification change;
        change.BibNumber = 0;
        eventsModel->modifyEvent(last, change);
    }
    outputEvent(last, '0');
    if (all)
        skipWaitingImpulses(false);
    stopEditTimer();
    endShownTime();
}

void OBackupThread::annulWaitingImpulses()
{
    EventPtr impulse;
    while (const auto list = RawEventsListModel::getOldestEvent(impulse)) {
        if (!impulse || isQuit)
            break;
        const int bib = prg && prg->configuration != 0 ? int(impulse->getBibNumber()) : 0;
        const EventPtr stored = eventsModel->storeEvent(bib, impulse, 1, listFlag(*list) | quint64(Flags::ANN_FLAG),
                                                        bkaImpulseId(impulse));
        if (stored) {
            outputEvent(stored, 'a');
            printEvent(stored, uint(Printer::AnnulledLine));
        }
        impulse.reset();
    }
}

void OBackupThread::skipWaitingImpulses(bool print)
{
    EventPtr impulse;
    while (const auto list = RawEventsListModel::getOldestEvent(impulse)) {
        if (!impulse || isQuit)
            break;
        const EventPtr stored = eventsModel->storeEvent(0, impulse, 1, listFlag(*list), bkaImpulseId(impulse));
        if (stored) {
            outputEvent(stored, '0');
            if (print) {
                printEvent(stored);
                printClima(stored);
            }
        }
        impulse.reset();
    }
}

// ---- F1 to F4 ending a bib entry ----

bool OBackupThread::skipShownFromEntry(bool all)
{
    if (!isTimeShown())
        return false;
    if (all && !isConfirming(askAll(false)))
        return false;
    if (EventPtr last = lastEvent(); last && eventsModel) {
        if (last->getBibNumber() != 0) {
            EventModification change;
            change.BibNumber = 0;
            eventsModel->modifyEvent(last, change);
        }
        shownEvent = last;
        outputEvent(last, '0');
    }
    if (all)
        skipWaitingImpulses(true);
    stopEditTimer();
    endShownTime();
    return true;
}

bool OBackupThread::annulShownFromEntry(bool all)
{
    if (!isTimeShown())
        return false;
    if (all && !isConfirming(askAll(true)))
        return false;
    bool annulled = false;
    if (const EventPtr last = lastEvent(); last && eventsModel && !(last->getFlag() & Flags::ANN_FLAG)) {
        shownEvent = last;
        eventsModel->annulEvent(last, true, true, true);
        const EventPtr after = lastEvent();
        annulled = after && (after->getFlag() & Flags::ANN_FLAG);
    }
    if (all && annulled)
        annulWaitingImpulses();
    stopEditTimer();
    endShownTime();
    return true;
}

// ---- declarations ----

void OBackupThread::onDeclareDNF(int bibNumber, int run)
{
    try {
        MsgBox *box = application ? application->messageBox() : nullptr;
        if (!eventsModel || !box)
            return;
        if (eventsModel->findLastEvent(QVariant(), bibNumber, run, int(Flags::QSTOP), {}, 0, BkaInvalidBits)) {
            box->show(tr("!!!ATTENTION EVENT ALREADY EXIST!!!"), 1500);
            return;
        }
        if (!box->sure(tr("Declare %1 DNF").arg(bibNumber)) || isQuit)
            return;
        const EventPtr stored = eventsModel->storeTime(boost::none, bibNumber, uint(run), uint(Flags::QSTOP), 0,
                                                       DateTime::getDateTime(), BkaNotFinished);
        if (stored) {
            outputEvent(stored, 'A');
            printEvent(stored, uint(Printer::NotFinishedLine));
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void OBackupThread::onDeclareDNS()
{
    try {
        const auto bib = currentBib();
        MsgBox *box = application ? application->messageBox() : nullptr;
        if (!bib || !eventsModel || !box)
            return;
        const int run = int(race ? race->getCurrentRun() : 1u);
        if (eventsModel->findLastEvent(QVariant(), *bib, run, int(Flags::QSTART), {}, 0, BkaInvalidBits)) {
            box->show(tr("!!!ATTENTION EVENT ALREADY EXIST!!!"), 1500);
            return;
        }
        if (!box->sure(tr("Declare %1 DNS").arg(*bib)) || isQuit)
            return;
        const EventPtr stored = eventsModel->storeTime(boost::none, *bib, uint(run), uint(Flags::QSTART), 0,
                                                       DateTime::getDateTime(), BkaNotStarted);
        if (stored) {
            outputEvent(stored, 'P');
            printEvent(stored, uint(Printer::NotStartedLine));
            printSeparator();
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

} // namespace Vq::Kov3::UI
