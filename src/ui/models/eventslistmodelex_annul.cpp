// Annulling and skipping events. The operator never deletes a time: an event
// that must not count is annulled or skipped and stays in the list and the
// database; each change leaves the device as a serial letter and a printer
// line, and the running program's worker is told.

#include "eventslistmodelex.h"

#include "application.h"
#include "datetime.h"
#include "eventflags.h"
#include "msgbox.h"
#include "printer.h"
#include "rankingslistmodelex.h"
#include "raweventslistmodel.h"
#include "runningrace.h"
#include "serial.h"
#include "servicethread.h"
#include "startinglist.h"
#include "startinglistslistmodelex.h"
#include "utils.h"
#include "vqexception.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QThread>

namespace Vq::Kov3::UI {

using Entities::Event;
namespace Flags = Dal::EventFlags;

namespace {

constexpr int AnnulPcOnlineKind = 7;
constexpr int AnnulShowJumpingKind = 4;
constexpr int AnnulSwimmingKind = 5;
constexpr int AnnulBackupKind = 11;
constexpr int AnnulProgramMailbox = 3;
constexpr int AnnulLapWorkerMailbox = 2;
constexpr int AnnulRowRefreshCommand = 17;
constexpr int AnnulRefreshCommand = 13;
constexpr int AnnulLapWorkerCommand = 5;
// Marks of events that are no timing records and annulled skip marks.
constexpr qint64 AnnulSkipMarks = Flags::SKIP_FLAG | Flags::SKIP_LAP_FLAG;
// Titles without the bib: auxiliary, skipped and memo events.
constexpr qint64 AnnulNoBibTitleMask = Flags::AUX_BIT_FLAG | Flags::SILENT_ANNULLED_MASK;
// Starts of a Gundersen group that can be annulled together.
constexpr quint64 AnnulGroupExcluded = 0x14880B0;
// Exchange mark: both events carry it while their data are swapped.
constexpr qint64 AnnulExchangeMark = Flags::SWAPPING_FLAG;

// "ST: 10:00:00.00", "C3: ...", or "with time ..." for the other channels.
QString annulChannelTimeText(const Event &event)
{
    const qint64 channel = event.getLogicalChannel();
    const QString time = DateTime::displayCronoTime(event.getTicks() ? *event.getTicks() : 0, 32, false);
    QString name;
    if (channel == Flags::QSTART)
        name = Utils::translateTimeAbbreviation(QStringLiteral("ST"));
    else if (channel == Flags::QSTOP)
        name = Utils::translateTimeAbbreviation(QStringLiteral("FT"));
    else if (channel == 1)
        name = QStringLiteral("C3");
    else if (channel == 2)
        name = QStringLiteral("C4");
    else if (channel == 3)
        name = QStringLiteral("C2");
    else if (channel >= 4 && channel <= 8)
        name = QStringLiteral("C%1").arg(channel + 1);
    else
        return EventsListModelEx::tr("with time %1").arg(time);
    return name + QStringLiteral(": ") + time;
}

} // namespace

// ---- shared helpers of the operator actions ----

void EventsListModelEx::outputEvent(const EventPtr &event, char letter, bool marked)
{
    if (event && m_serial)
        m_serial->serial_outEvent(true, true, event, letter, marked);
}

void EventsListModelEx::printLine(const EventPtr &event, int printMode, uint options)
{
    if (event && m_printer)
        m_printer->printEventLine(event, Printer::EventLineKind(printMode), options, false);
}

void EventsListModelEx::applicationHook()
{
    if (application && Utils::isApplicationThread())
        application->eventHook();
}

EventsListModelEx::EventPtr EventsListModelEx::eventOfRow(int row) const
{
    return get(row);
}

bool EventsListModelEx::askOperator(const QString &title) const
{
    MsgBox *box = application ? application->messageBox() : nullptr;
    return box && box->sure(title);
}

bool EventsListModelEx::typedNumber(const QString &text, int minimum, int maximum, int &value)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < minimum || n > maximum) {
        qWarning().noquote() << "Refused entry" << text << "- expected a number from" << minimum << "to" << maximum;
        return false;
    }
    value = n;
    return true;
}

// After an edit of a STOP the ranking follows: the athlete's rows are purged
// from the real-time ranking, or the whole ranking is redone when that is off.
void EventsListModelEx::stopRankingRefresh(const EventPtr &event, uint run)
{
    if (!event || event->getLogicalChannel() != Flags::QSTOP || !m_realTimeRankingModel || !m_race)
        return;
    if (!m_realTimeRankingModel->isEnabled) {
        m_realTimeRankingModel->redoRanking(false, false);
        return;
    }
    const uint currentRun = m_race->getCurrentRun();
    if (currentRun == 0 || currentRun == uint(event->getRun()))
        m_realTimeRankingModel->rankPurge(uint(event->getBibNumber()), run, uint(Flags::QSTOP), true, false);
}

void EventsListModelEx::listViewFollowUp(const EventPtr &event)
{
    if (!m_race)
        return;
    if (m_race->singleStartProgram()) {
        stopRankingRefresh(event, uint(event->getRun()));
        Utils::postMailbox(AnnulLapWorkerMailbox, AnnulLapWorkerCommand);
    }
    if (m_race->getPrgOStopwatch()) {
        stopRankingRefresh(event, uint(event->getRun()));
        Utils::postMailbox(AnnulProgramMailbox, AnnulRefreshCommand);
    }
}

// ---- annulling ----

bool EventsListModelEx::annulEvent(const EventPtr &event, bool askGroup, bool print, bool notify)
{
    if (!event || (event->getFlag() & Flags::ANN_FLAG))
        return true;
    if (askGroup && askAnnulAllEventsGundersen(event))
        return true;
    const int kind = programKind();
    const qint64 before = event->getFlag();
    // These two protocols want the annulment before the event changes; for a
    // start it is the athlete's finish that the receiver withdraws.
    bool early = false;
    if (kind != AnnulPcOnlineKind && kind != AnnulBackupKind && m_serial && !(before & Flags::SILENT_ANNULLED_MASK)) {
        const SerialEnum::ProtocolType protocol = m_serial->getOutputProtocol();
        if (protocol == SerialEnum::ZELK_VEDO_PROTOCOL || protocol == SerialEnum::ZELK_TAVEX_PROTOCOL) {
            EventPtr target = event;
            if (event->getLogicalChannel() == Flags::QSTART) {
                if (const EventPtr stop = findStop(QVariant(), 0, 0, event))
                    target = stop;
            }
            outputEvent(target, 'a');
            early = true;
        }
    }
    EventPtr annulled = event;
    EventModification change;
    change.orMask = quint64(Flags::ANN_FLAG);
    if (!modifyEvent(annulled, change))
        return false;
    const qint64 flag = annulled->getFlag();
    if (flag & Flags::SILENT_ANNULLED_MASK) {
        if (print && (flag & AnnulSkipMarks))
            printLine(annulled, Printer::AnnulledSkippedLine);
    } else {
        if (!early)
            outputEvent(annulled, 'a');
        if (print)
            printLine(annulled, Printer::AnnulledLine);
    }
    if (notify)
        Utils::postMailbox(AnnulProgramMailbox, AnnulRowRefreshCommand, QVariant(qint64(annulled->getRowIndex())),
                           QVariant());
    return true;
}

bool EventsListModelEx::askAnnulAllEventsGundersen(const EventPtr &event)
{
    if (!event || event->getLogicalChannel() != Flags::QSTART || event->getRun() <= 1 || !m_race
        || !m_race->isGundersen() || !m_startingListModel)
        return false;
    const int bib = int(event->getBibNumber());
    const int run = int(event->getRun());
    const auto group = m_startingListModel->getAllBibNumberFromReferenceGundersen(bib, run);
    if (group.isEmpty())
        return false;
    if (!askOperator(EventsListModelEx::tr("Annul all start events of this group")))
        return false;
    // No automatic start is taken while the group's starts are annulled.
    ServiceThread *service = application ? application->serviceThread() : nullptr;
    if (service) {
        service->suspend();
        while (!service->isSuspended())
            QThread::msleep(1);
    }
    const auto resume = qScopeGuard([service] {
        if (service)
            service->resume();
    });
    try {
        for (const auto &entry : group) {
            if (!entry || !entry->getBibNumber())
                continue;
            const EventPtr start = findLastEvent(QVariant(), int(*entry->getBibNumber()), run, int(Flags::QSTART), {}, 0,
                                                 AnnulGroupExcluded);
            if (start)
                annulEvent(start, false, true, true);
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    return true;
}

bool EventsListModelEx::askAnnulEvent(const EventPtr &event)
{
    if (!event)
        return true;
    const qint64 flag = event->getFlag();
    const QString channel = Utils::getLogicalChannelString(uint(event->getLogicalChannel()));
    QString title = (event->getBibNumber() == 0 || (flag & AnnulNoBibTitleMask))
        ? EventsListModelEx::tr("Annul %1").arg(channel)
        : EventsListModelEx::tr("Annul N.%1 %2").arg(event->getBibNumber()).arg(channel);
    if (flag & Flags::NA_FLAG)
        title += QStringLiteral(" (") + EventsListModelEx::tr("DNF") + QLatin1Char(')');
    else if (flag & Flags::NP_FLAG)
        title += QStringLiteral(" (") + EventsListModelEx::tr("DNS") + QLatin1Char(')');
    else
        title += QLatin1Char('\n') + annulChannelTimeText(*event);
    if (!askOperator(title))
        return false;
    return annulEvent(event, true, true, true);
}

bool EventsListModelEx::askAnnulEvent(const QString &idEvent)
{
    const EventPtr event = findById(idEvent);
    return event && askAnnulEvent(event);
}

bool EventsListModelEx::askAnnulEvent(int bibNumber, int run, int logicalChannel)
{
    const EventPtr stored = findFirstStoredEvent(bibNumber, run, logicalChannel, {});
    if (!stored)
        return false;
    // The list's own instance, so that the views see the change.
    const EventPtr listed = findById(stored->getIdEvent());
    return askAnnulEvent(listed ? listed : stored);
}

bool EventsListModelEx::askAnnulPrevious(const EventPtr &event)
{
    if (!event)
        return false;
    const EventPtr start =
        event->getLogicalChannel() == Flags::QSTART ? EventPtr() : findStart(QVariant(), 0, 0, event, false, false);
    QString title = EventsListModelEx::tr("Annul previous %1").arg(Utils::getLogicalChannelString(uint(event->getLogicalChannel())))
        + QLatin1Char('\n') + annulChannelTimeText(*event);
    if (start && start->getTicks() && event->getTicks()) {
        qint64 difference = *event->getTicks() - *start->getTicks();
        if (difference > 0) {
            DateTime::roundTimeToRacePrecision(difference);
            title += QLatin1Char('\n') + Utils::translateTimeAbbreviation(QStringLiteral("RT")) + QStringLiteral(": ")
                + DateTime::displayNetTime(difference).trimmed();
        }
    }
    if (!askOperator(title))
        return false;
    if (!annulEvent(event, true, true, true))
        return false;
    if (m_nextStartingListModel)
        m_nextStartingListModel->refresh();
    return true;
}

bool EventsListModelEx::askAnnulPreviousLane(const EventPtr &event)
{
    if (!event)
        return false;
    // The start of the heat is the swimming program's.
    EventPtr reference;
    if (QObject *swimming = programObject(AnnulSwimmingKind)) {
        QVariant held;
        if (QMetaObject::invokeMethod(swimming, "getStartEvent", Qt::DirectConnection, Q_RETURN_ARG(QVariant, held),
                                      Q_ARG(QVariant, QVariant(m_race ? m_race->getCurrentRun() : 0u))))
            reference = held.value<EventPtr>();
    }
    const qint64 ticks = event->getTicks() ? *event->getTicks() : 0;
    QString value = DateTime::displayCronoTime(ticks, 32, false);
    if (reference && !(reference->getFlag() & Flags::ANN_FLAG) && reference->getTicks()) {
        qint64 difference = ticks - *reference->getTicks();
        constexpr qint64 SwimmingBalance = 65517;
        if (difference > 0 || event->getLogicalChannel() == SwimmingBalance) {
            DateTime::roundTimeToRacePrecision(difference);
            value = DateTime::displayNetTime(difference);
        }
    }
    const QString title = EventsListModelEx::tr("Annul previous %1 (%2)")
                              .arg(Utils::getLogicalChannelString(uint(event->getLogicalChannel())), value.trimmed());
    if (!askOperator(title))
        return false;
    return annulEvent(event, true, true, true);
}

bool EventsListModelEx::askAnnulAllEvents(uint bibNumber, uint run, const EventPtr &event)
{
    const QString title = EventsListModelEx::tr("Annul all events of %1 run %2").arg(bibNumber).arg(run);
    if (event) {
        bibNumber = uint(event->getBibNumber());
        run = uint(event->getRun());
    }
    // Bib 0 and run 0 would match every athlete or every run.
    if (bibNumber == 0 || run == 0)
        return false;
    if (!askOperator(title))
        return false;
    EventSearch search;
    initEventSearch(search, 0);
    search.BibNumber = bibNumber;
    search.Run = run;
    search.PhysicalChannel = 0xFFFF;
    search.LogicalChannel = uint(Flags::QNO_LOGICAL_CHANNEL);
    search.nandBits = quint64(Flags::NOT_VALID_MASK);
    const bool done = setBits(search, quint64(Flags::ANN_FLAG), 0, boost::none);
    if (m_nextStartingListModel)
        m_nextStartingListModel->refresh();
    return done;
}

bool EventsListModelEx::annEventFromListView(int row, bool ask)
{
    const EventPtr event = eventOfRow(row);
    if (!event)
        return false;
    try {
        if (ask ? !askAnnulEvent(event) : !annulEvent(event, true, true, true))
            return false;
        listViewFollowUp(event);
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

int EventsListModelEx::askAlreadyExists(EventPtr &editedEvent, EventPtr &existingEvent)
{
    if (!editedEvent || !existingEvent)
        return 0;
    const qint64 editedBib = editedEvent->getBibNumber();
    const qint64 existingBib = existingEvent->getBibNumber();
    MsgBox *box = application ? application->messageBox() : nullptr;
    // Escape leaves both events as they are: CONTINUE.
    const int key = box ? box->show(EventsListModelEx::tr("%u exists!").replace(QLatin1String("%u"), QString::number(existingBib)),
                                    EventsListModelEx::tr("ANNUL"), QStringLiteral("%1<>%2").arg(editedBib).arg(existingBib),
                                    EventsListModelEx::tr("CONTINUE"), QString(), QString(), Qt::Key_F3, 0)
                        : int(Qt::Key_F3);
    if (key == Qt::Key_F1) {
        qint64 bib, run, channel, flag;
        {
            QMutexLocker locker(&m_lock);
            bib = existingEvent->getBibNumber();
            run = existingEvent->getRun();
            channel = existingEvent->getLogicalChannel();
            flag = existingEvent->getFlag();
        }
        EventPtr &existing = existingEvent;
        EventModification annul;
        annul.orMask = quint64(Flags::ANN_FLAG);
        if (!modifyEvent(existing, annul))
            return 0;
        outputEvent(editedEvent, 'a');
        printLine(editedEvent, Printer::AnnulledLine);
        EventModification take;
        take.BibNumber = bib;
        take.Run = run;
        take.LogicalChannel = channel;
        take.flags = flag;
        if (!modifyEvent(editedEvent, take))
            return 0;
        outputEvent(editedEvent, 'C', true);
        printLine(editedEvent, Printer::SubstituteLine);
        return 1;
    }
    if (key == Qt::Key_F2 || key == Qt::Key_F4) {
        qint64 aBib, aRun, aChannel, aFlag, bBib, bRun, bChannel, bFlag;
        {
            QMutexLocker locker(&m_lock);
            aBib = editedEvent->getBibNumber();
            aRun = editedEvent->getRun();
            aChannel = editedEvent->getLogicalChannel();
            aFlag = editedEvent->getFlag() | AnnulExchangeMark;
            bBib = existingEvent->getBibNumber();
            bRun = existingEvent->getRun();
            bChannel = existingEvent->getLogicalChannel();
            bFlag = existingEvent->getFlag() | AnnulExchangeMark;
        }
        EventPtr &existing = existingEvent;
        const EventPtr existingBefore = existing;
        const EventPtr editedBefore = editedEvent;
        // Through bib 0 and the exchange mark, so that no step shows two
        // events with one bib and their final flags.
        EventModification first;
        first.BibNumber = 0;
        first.Run = aRun;
        first.LogicalChannel = aChannel;
        first.flags = aFlag;
        EventModification second;
        second.BibNumber = 0;
        second.Run = bRun;
        second.LogicalChannel = bChannel;
        second.flags = bFlag;
        EventModification third;
        third.BibNumber = aBib;
        third.flags = aFlag & ~AnnulExchangeMark;
        EventModification fourth;
        fourth.BibNumber = bBib;
        fourth.flags = bFlag & ~AnnulExchangeMark;
        if (!modifyEvent(existing, first) || !modifyEvent(editedEvent, second) || !modifyEvent(existing, third)
            || !modifyEvent(editedEvent, fourth))
            return 0;
        // A history copy that took an event's place: the old record is withdrawn.
        if (existing != existingBefore)
            outputEvent(existingBefore, 'a');
        if (editedEvent != editedBefore)
            outputEvent(editedBefore, 'a');
        outputEvent(existing, 'C', true);
        outputEvent(editedEvent, 'C', true);
        printLine(existing, Printer::SubstituteLine);
        printLine(editedEvent, Printer::SubstituteLine);
        return 2;
    }
    return 0;
}

// ---- skipping ----

bool EventsListModelEx::skipEvent(const EventPtr &event)
{
    if (!event)
        return true;
    if (!event->getTicks()) {
        const Exceptions::VqException error(QStringLiteral("an event without a time cannot be skipped"));
        VQ_REPORT_EXCEPTION(error);
        return false;
    }
    if (m_serial)
        m_serial->clearDynamicOutput(false, uint(event->getBibNumber()), uint(event->getLogicalChannel()),
                                     uint(event->getRun()), 'a', *event->getTicks());
    EventPtr skipped = event;
    EventModification change;
    change.BibNumber = 0;
    change.andMask = ~quint64(Flags::ANN_FLAG);
    change.orMask = quint64(Flags::SKIP_FLAG);
    if (!modifyEvent(skipped, change))
        return false;
    outputEvent(skipped, 'S');
    QObject *swimming = programKind() == AnnulSwimmingKind ? programObject(AnnulSwimmingKind) : nullptr;
    if (swimming && swimming->property("hasWorker").toBool() && skipped->getLogicalChannel() != Flags::QSTART
        && skipped->getAux())
        QMetaObject::invokeMethod(swimming, "printResults", Qt::DirectConnection,
                                  Q_ARG(QVariant, QVariant(qint64(*skipped->getAux()))));
    else
        printLine(skipped, Printer::SkippedLine);
    return true;
}

bool EventsListModelEx::skipEventFromListView(int row)
{
    EventPtr event = eventOfRow(row);
    if (!event)
        return false;
    try {
        outputEvent(event, 'a');
        printLine(event, Printer::AnnulledLine);
        EventModification change;
        change.orMask = quint64(Flags::SKIP_FLAG);
        if (!modifyEvent(event, change))
            return false;
        outputEvent(event, 'S');
        printLine(event, Printer::SkippedLine);
        listViewFollowUp(event);
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool EventsListModelEx::skipLap(const EventPtr &event)
{
    if (!event || (event->getFlag() & Flags::SKIP_LAP_FLAG))
        return true;
    EventPtr skipped = event;
    EventModification change;
    change.orMask = quint64(Flags::SKIP_LAP_FLAG);
    if (!modifyEvent(skipped, change))
        return false;
    outputEvent(skipped, 'a');
    printLine(skipped, Printer::AnnulledLine);
    printLine(skipped, Printer::MemoLapLine);
    return true;
}

int EventsListModelEx::skipAllRawEvents(int listKind, int run, quint64 flags)
{
    int taken = 0;
    EventPtr impulse;
    while (RawEventsListModel::getEventFromList(listKind, impulse)) {
        ++taken;
        skipRawEvent(impulse, run, flags);
        impulse.clear();
    }
    return taken;
}

bool EventsListModelEx::newSkip(int run, uint logicalChannel)
{
    quint64 flags = quint64(Flags::SKIP_FLAG);
    if (logicalChannel == Flags::QSTART)
        flags |= quint64(Flags::START_BIT_FLAG);
    else if (logicalChannel == Flags::QSTOP)
        flags |= quint64(Flags::STOP_BIT_FLAG);
    else if (logicalChannel <= Flags::QMAX_LAP_NUMBER)
        flags |= quint64(Flags::LAP_BIT_FLAG);
    const bool showJumping = programKind() == AnnulShowJumpingKind;
    const EventPtr stored =
        store(boost::none, 0, uint(run), logicalChannel, 0, DateTime::roundTimeLowPrecision(DateTime::getDateTime()),
              boost::none, boost::none, showJumping ? boost::optional<double>(0.0) : boost::none,
              showJumping ? boost::optional<qint64>(0) : boost::none, boost::none, flags);
    if (!stored)
        return false;
    outputEvent(stored, 'S');
    printLine(stored, Printer::SkippedLine);
    return true;
}

// ---- bulk flag edits ----

bool EventsListModelEx::setBits(EventSearch search, quint64 setMask, quint64 clearMask,
                                const boost::optional<char> &letter)
{
    const int kind = programKind();
    bool done = true;
    for (;;) {
        const EventPtr found = findEvent(search, false);
        if (!found)
            break;
        search.current = move(found, +1);
        EventPtr event = found;
        EventModification change;
        if (clearMask != 0)
            change.andMask = ~clearMask;
        change.orMask = setMask;
        if (!modifyEvent(event, change)) {
            done = false;
        } else if (letter) {
            const qint64 flag = event->getFlag();
            const bool silent = (kind == AnnulSwimmingKind && (flag & Flags::SWIMMING_MANUAL_FLAG))
                || (kind == AnnulShowJumpingKind && (flag & Flags::AUX_BIT_FLAG));
            if (!silent)
                outputEvent(event, *letter);
        }
        applicationHook();
        if (!search.current)
            break;
    }
    return done;
}

} // namespace Vq::Kov3::UI
