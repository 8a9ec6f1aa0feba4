// The stopwatch worker: construction, the loop, the mailbox, the impulse
// handling and the event storage.
#include "ostopwatchthread.h"

#include "application.h"
#include "cyclichandlerex.h"
#include "datetime.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "kov3enum.h"
#include "msgbox.h"
#include "nexttoslistmodelex.h"
#include "printer.h"
#include "prgostopwatch.h"
#include "rankingslistmodelex.h"
#include "raweventslistmodel.h"
#include "result.h"
#include "runningdisplayboard.h"
#include "runningrace.h"
#include "serial.h"
#include "stenum.h"
#include "utils.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>
#include <QUuid>

namespace Vq::Kov3::UI {

namespace Flags = Dal::EventFlags;

namespace {

constexpr uint SwqStop = 65535;
constexpr uint SwqLapGeneric = 65526;
constexpr quint64 SwqConfirmed = quint64(Flags::RAW_EVENT_CONFIRMED_FLAG);
const char *const SwqWarnColour = "#d29730";
const char *const SwqLapColour = "#007743";

bool swqHas(const StopwatchRowPtr &row, int bits)
{
    return row && (row->status & bits);
}

qint64 swqNow()
{
    qint64 now = 0;
    DateTime::getCurrentTicks(now);
    return now;
}

// The impulse's own id for its event, so that a replay of the journal
// recognises an impulse already stored.
boost::optional<QUuid> swqImpulseId(const EventPtr &impulse)
{
    const QUuid id = QUuid::fromString(impulse->getIdEvent().toString());
    return id.isNull() ? boost::none : boost::optional<QUuid>(id);
}

bool swqIsStop(const EventPtr &e)
{
    return e && uint(e->getLogicalChannel()) == SwqStop;
}

} // namespace

OStopwatchThread::OStopwatchThread(PrgOStopwatch *program, QObject *form, QObject *parent)
    : QObject(parent)
    , prg(program)
    , form(form)
{
    if (application)
        connections << connect(application.data(), &Application::eventReceived, this,
                               &OStopwatchThread::eventReceived, Qt::DirectConnection);
    connections << connect(this, &OStopwatchThread::quit, this, &OStopwatchThread::quitHandler, Qt::DirectConnection);
    connectSignals(program, form);
}

OStopwatchThread::~OStopwatchThread()
{
    qDebug() << "********~OStopwatchThread********";
    for (const auto &c : std::as_const(connections))
        disconnect(c);
}

void OStopwatchThread::connectSignals(PrgOStopwatch *program, QObject *formObject)
{
    race = program ? program->race() : nullptr;
    if (race) {
        eventsModel = race->getEventsModel();
        rankings = race->getRealTimeRankingModel();
        displayboard = race->getDisplayboard();
        nextTos = race->nextTosModel;
    }
    if (application) {
        serial = application->serial();
        printer = application->printer();
    }
    cyclicHandler = program ? program->cyclicHandler() : nullptr;
    if (race && race->isNewRace == 2)
        loadCategory();

    if (formObject) {
        const QMetaObject *mo = formObject->metaObject();
        const struct
        {
            const char *signal;
            const char *slot;
        } links[] = {{SIGNAL(declareRowDNF(int)), SLOT(onDeclareRowDNF(int))},
                     {SIGNAL(declareRowAnnul(int, bool)), SLOT(onDeclareRowAnnul(int, bool))},
                     {SIGNAL(annullLastEvent(int)), SLOT(onAnnullLastEvent(int))},
                     {SIGNAL(recoverLastAnnulledEvent(int)), SLOT(onRecoverLastAnnulledEvent(int))},
                     {SIGNAL(declareDNS(int, int)), SLOT(onDeclareDNS(int, int))},
                     {SIGNAL(declareRowDSQ(int)), SLOT(onDeclareRowDSQ(int))},
                     {SIGNAL(setCategory()), SLOT(onSetCategory())},
                     {SIGNAL(setDispBibNumber(QString)), SLOT(onSetDispBibNumber(QString))},
                     {SIGNAL(enableConfirmGauge()), SLOT(onEnableConfirmGauge())}};
        // A form that lacks one of them simply offers that command nowhere.
        for (const auto &link : links) {
            const QByteArray sig = QMetaObject::normalizedSignature(link.signal + 1);
            if (mo->indexOfSignal(sig.constData()) >= 0)
                connections << connect(formObject, link.signal, this, link.slot, Qt::QueuedConnection);
        }
        if (mo->indexOfSignal("keyPressed(int,int)") >= 0)
            connections << connect(formObject, SIGNAL(keyPressed(int, int)), this, SLOT(onKeyPressed(int, int)));
    }
    if (program) {
        connections << connect(this, &OStopwatchThread::statusChanged, program, &PrgOStopwatch::statusChanged);
        connections << connect(this, &OStopwatchThread::bibNumberChanged, program, &PrgOStopwatch::bibNumberChanged);
        connections << connect(this, &OStopwatchThread::runChanged, program, &PrgOStopwatch::runChanged);
        connections << connect(this, &OStopwatchThread::timeChanged, program, &PrgOStopwatch::timeChanged);
        connections << connect(this, &OStopwatchThread::lapDataChanged, program, &PrgOStopwatch::lapDataChanged);
        connections << connect(this, &OStopwatchThread::speedDataChanged, program, &PrgOStopwatch::speedDataChanged);
        connections << connect(this, &OStopwatchThread::stopRankChanged, program, &PrgOStopwatch::stopRankChanged);
        connections << connect(this, &OStopwatchThread::categoryChanged, program, &PrgOStopwatch::categoryChanged);
    }
    if (race) {
        connections << connect(race, &RunningRace::isForerunnerEnabledChanged, this,
                               &OStopwatchThread::onForerunnerChanged);
        connections << connect(race, &RunningRace::currentRunChanged, this, &OStopwatchThread::onCurrentRunChanged);
        connections << connect(race, &RunningRace::isReferenceTimeEnabledChanged, this,
                               &OStopwatchThread::loadFinishTimeLimit);
        connections << connect(race, &RunningRace::isReferenceTimeEnabledForFinishChanged, this,
                               &OStopwatchThread::loadFinishTimeLimit);
    }
    stopRow = StopwatchRowPtr::create();
    startRow = insertRow(0);
    if (race && race->isNewRace == 2)
        loadCategory();
}

uint OStopwatchThread::currentRun() const
{
    return race ? race->getCurrentRun() : 1;
}

int OStopwatchThread::displayMode() const
{
    return prg ? prg->getDisplayMode() : Kov3Enum::NO_DISPLAY_MODE;
}

// ---- control ----

void OStopwatchThread::process()
{
    crnOStopwatch();
    Q_EMIT finished();
}

void OStopwatchThread::quitHandler()
{
    isQuit = true;
    {
        QMutexLocker locker(&mutex);
        isSuspended = false;
        condition.wakeAll();
    }
    Utils::postMailbox(Mailbox, CmdQuit);
}

void OStopwatchThread::eventReceived()
{
    Utils::postMailbox(Mailbox, CmdEvents);
}

void OStopwatchThread::suspend()
{
    QMutexLocker locker(&mutex);
    isSuspended = true;
}

void OStopwatchThread::resume()
{
    QMutexLocker locker(&mutex);
    isSuspended = false;
    condition.wakeAll();
}

void OStopwatchThread::releaseOperatorWait()
{
    m_releaseWait = true;
}

bool OStopwatchThread::askOperator(const QString &question)
{
    // A closing race answers no for the operator: nothing is changed unasked.
    if (isQuit || m_releaseWait || !application || !application->messageBox())
        return false;
    MsgBox *box = application->messageBox();
    if (QThread::currentThread() == box->thread())
        return box->sure(question);
    bool answer = false;
    QMetaObject::invokeMethod(box, [box, question, &answer]() { answer = box->sure(question); },
                              Qt::BlockingQueuedConnection);
    return answer && !isQuit;
}

// ---- the loop ----

void OStopwatchThread::crnOStopwatch()
{
    try {
        if (race && race->isRestartPending)
            resetRows();
        if (race && race->isExitProgram)
            rebuildRows();
        publishCategory();
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::OStopwatchThread::crnOStopwatch", __FILE__,
                                           __LINE__);
    }
    EventPtr impulse;
    boost::optional<int> kind;
    while (!isQuit) {
        int line = __LINE__;
        try {
            QCoreApplication::processEvents();
            {
                QMutexLocker locker(&mutex);
                if (isSuspended) {
                    isParked = true;
                    while (isSuspended && !isQuit)
                        condition.wait(&mutex);
                    isParked = false;
                }
            }
            if (isQuit)
                break;
            line = __LINE__;
            confirmHandled(impulse);
            impulse.reset();
            kind.reset();

            line = __LINE__;
            if (const auto command = Utils::takeMailbox(Mailbox, 50)) {
                switch (command->command) {
                case CmdEvents:
                case CmdQuit:
                    if (!isQuit)
                        kind = takeNextImpulse(impulse);
                    break;
                case CmdRefresh:
                    if (race && race->isRestartPending)
                        resetRows();
                    else
                        rebuildRows();
                    break;
                case CmdStartListChanged:
                    if (prg && prg->startAutoSearch != STEnum::SEARCH_START_MANUAL && eventsModel
                        && eventsModel->count(true, int(currentRun())) == 0) {
                        // Asked with the rows unlocked: the starting list answers from the GUI thread.
                        const int next = eventsModel->nextStart(
                            true, boost::none, prg->startAutoSearch == STEnum::SEARCH_START_AUTO_DOWN, false);
                        {
                            QMutexLocker rows(&prg->rowsMutex);
                            startRow->bibNumber = next != 0 ? boost::optional<quint32>(quint32(next)) : boost::none;
                        }
                        saveRowBibKeys(0);
                    }
                    rebuildRows();
                    break;
                case CmdAutoStart:
                    handleAutoStart(command->value1, command->value2);
                    break;
                default:
                    break;
                }
            }
            if (isQuit) {
                // Taken but not handled: back to the head of its list; the
                // journal keeps it for the next opening.
                if (kind && impulse)
                    RawEventsListModel::pushEventToList(*kind, impulse);
                impulse.reset();
                kind.reset();
                break;
            }
            line = __LINE__;
            if (kind && impulse) {
                switch (*kind) {
                case StartImpulse:
                    handleStart(impulse);
                    break;
                case StopImpulse:
                    handleStop(impulse);
                    break;
                default:
                    handleLap(impulse);
                    break;
                }
            }
            line = __LINE__;
            closeConfirmWindows();
            ++m_iterations;
        } catch (const std::exception &e) {
            Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::OStopwatchThread::crnOStopwatch", __FILE__,
                                               quint64(line));
        }
    }
    // An impulse handled in the last turn is confirmed before the worker ends.
    confirmHandled(impulse);
}

void OStopwatchThread::confirmHandled(const EventPtr &impulse)
{
    // Only an impulse whose event is stored leaves the journal; one whose
    // storing failed (the race closing under it) waits for the next opening.
    if (impulse && eventsModel && eventsModel->findById(impulse->getIdEvent()))
        eventsModel->setConfirmed(impulse);
}

void OStopwatchThread::closeConfirmWindows()
{
    if (!prg || prg->isConfirmGaugeDisabled)
        return;
    const qint64 now = swqNow();
    if (prg->currentUiStatus != STEnum::STATUS_EDIT_START_BIB_NUMBER) {
        bool close = false;
        {
            QMutexLocker locker(&prg->rowsMutex);
            close = swqHas(startRow, STEnum::ROW_STATUS_STARTED) && startRow->startEvent && startRow->assignTime
                && now > *startRow->assignTime + prg->confirmTimeStart;
        }
        if (close)
            advanceStartRow(true, boost::none);
    }
    if (prg->currentUiStatus == STEnum::STATUS_EDIT_STOP_BIB_NUMBER)
        return;
    int action = 0;
    {
        QMutexLocker locker(&prg->rowsMutex);
        if (swqHas(stopRow, STEnum::ROW_STATUS_SHOW_STOP) && stopRow->lastEvent && prg->isStopAutoStore
            && (!stopRow->assignTime || now > *stopRow->assignTime + prg->confirmTimeStop))
            action = 1;
        else if (swqHas(stopRow, STEnum::ROW_STATUS_SHOW_LAP) && stopRow->lastEvent
                 && (!stopRow->assignTime || now > *stopRow->assignTime + prg->confirmTimeLap))
            action = 2;
    }
    if (action == 1) {
        advanceStopRow();
    } else if (action == 2) {
        setRowStatus(StopRow, STEnum::ROW_STATUS_RUNNING);
        copyStopRowToRow(StopRow);
    }
    QList<int> toDnf;
    {
        QMutexLocker locker(&prg->rowsMutex);
        for (int i = rows.size() - 1; i >= 0; --i) {
            const auto row = rows.at(i);
            if ((row->status & STEnum::ROW_STATUS_SHOW_LAP) && row->lastEvent && row->lastEvent->getTicks()
                && *row->lastEvent->getTicks() < now - prg->confirmTimeLap) {
                row->status = (row->status & ~STEnum::ROW_STATUS_SHOW_LAP) | STEnum::ROW_STATUS_RUNNING;
                row->status = STEnum::ROW_STATUS_RUNNING | (row->status & STEnum::ROW_STATUS_DSQ);
                Q_EMIT statusChanged(i, row->status);
            }
            if (finishTimeLimit != 0 && prg->isSkipIsOutAcceptanceWindow
                && (row->status & (STEnum::ROW_STATUS_RUNNING | STEnum::ROW_STATUS_SHOW_LAP)) && row->startEvent
                && row->startEvent->getTicks() && now - *row->startEvent->getTicks() >= finishTimeLimit)
                toDnf << i;
        }
    }
    for (int i : std::as_const(toDnf))
        declareRowDNF(i, true);
}

void OStopwatchThread::handleAutoStart(const QVariant &bibValue, const QVariant &runValue)
{
    bool okBib = false, okRun = false;
    const uint bib = bibValue.toUInt(&okBib);
    const uint run = runValue.toUInt(&okRun);
    if (!okBib || !okRun || !bibValue.isValid() || !runValue.isValid() || run != currentRun() || !eventsModel)
        return;
    const EventPtr start = eventsModel->findFirstStoredEvent(int(bib), int(run), 0, {});
    const EventPtr stop = eventsModel->findFirstStoredEvent(int(bib), int(run), int(SwqStop), {});
    if (startRow->bibNumber != boost::optional<quint32>(bib)) {
        if (rowIndexOf(int(bib), int(run)) > 0) {
            rebuildRows();
            return;
        }
        {
            QMutexLocker locker(&prg->rowsMutex);
            const auto row = insertRow(1);
            row->bibNumber = bib;
            row->run = run;
            row->assignTime = DateTime::getDateTime();
            row->startEvent = start;
            row->lastEvent = start;
        }
        publishRow(1);
        if (!stop) {
            setRowStatus(1, STEnum::ROW_STATUS_RUNNING);
        } else {
            {
                QMutexLocker locker(&prg->rowsMutex);
                rows.at(1)->lastEvent = stop;
            }
            setRowStatus(1, STEnum::ROW_STATUS_SHOW_STOP);
            showRowResult(1, false);
            if (stopRow->bibNumber == boost::optional<quint32>(bib))
                advanceStopRow();
            return;
        }
    } else {
        if (!start)
            return;
        {
            QMutexLocker locker(&prg->rowsMutex);
            startRow->startEvent = start;
            startRow->lastEvent = start;
            startRow->assignTime = DateTime::getDateTime();
        }
        if (stop) {
            {
                QMutexLocker locker(&prg->rowsMutex);
                startRow->lastEvent = stop;
            }
            advanceStartRow(true, boost::none);
            showRowResult(1, false);
            if (stopRow->bibNumber == boost::optional<quint32>(bib))
                advanceStopRow();
            return;
        }
        setRowStatus(0, STEnum::ROW_STATUS_STARTED | STEnum::ROW_STATUS_RUNNING);
        Q_EMIT timeChanged(0, QVariant(), start && start->getTicks() ? DateTime::displayCronoTime(*start->getTicks())
                                                                      : QString());
    }
    stopRowFollowsStart(bib, start);
}

void OStopwatchThread::stopRowFollowsStart(uint bib, const EventPtr &start)
{
    if (!stopRow->bibNumber || *stopRow->bibNumber == 0 || prg->stopAutoSearch == STEnum::SEARCH_STOP_AUTO_START)
        advanceStopRow();
    bool follows = false;
    {
        QMutexLocker locker(&prg->rowsMutex);
        if (stopRow->bibNumber == boost::optional<quint32>(bib) && stopRow->run == startRow->run) {
            stopRow->startEvent = start;
            stopRow->lastEvent = start;
            stopRow->status = STEnum::ROW_STATUS_RUNNING;
            follows = true;
        }
    }
    if (follows) {
        Q_EMIT statusChanged(StopRow, STEnum::ROW_STATUS_RUNNING);
        if (cyclicHandler)
            cyclicHandler->enableRunningTimeCyclicEvent(race->displayMode, true);
        race->displayFlag = true;
        if (isShownOnDisplayboard(stopRow->bibNumber, stopRow->run))
            sendBoard(0, 512, bib, int(currentRun()), 0);
    } else if (dispBibNumber && *dispBibNumber == bib) {
        sendBoard(0, 512, bib, int(currentRun()), 0);
    }
}

// ---- impulses ----

boost::optional<int> OStopwatchThread::takeNextImpulse(EventPtr &impulse)
{
    if (!RawEventsListModel::hasLiveEvents() || !prg)
        return boost::none;
    const qint64 now = swqNow();
    EventPtr held;
    boost::optional<int> heldKind;
    auto offer = [&](int kind) {
        EventPtr taken;
        if (!RawEventsListModel::getEventFromList(kind, taken) || !taken)
            return;
        if (!held) {
            held = taken;
            heldKind = kind;
            return;
        }
        // The earliest impulse first; at equal times the later list wins.
        const bool keepHeld = taken->getTicks() && (!held->getTicks() || *held->getTicks() < *taken->getTicks());
        if (keepHeld) {
            RawEventsListModel::pushEventToList(kind, taken);
        } else {
            RawEventsListModel::pushEventToList(*heldKind, held);
            held = taken;
            heldKind = kind;
        }
    };

    QMutexLocker locker(&prg->rowsMutex);
    if (prg->currentUiStatus & STEnum::STATUS_EDIT_START_BIB_NUMBER) {
        if (RawEventsListModel::hasEvents(StartImpulse))
            Utils::postMailbox(Mailbox, CmdEvents);
    } else if (prg->isBlockStartEvents && startRow->startEvent && swqHas(startRow, STEnum::ROW_STATUS_STARTED)
               && startRow->assignTime && prg->confirmTimeStart != 0
               && now < *startRow->assignTime + prg->confirmTimeStart) {
        EventPtr blocked;
        while (RawEventsListModel::getEventFromList(StartImpulse, blocked) && blocked) {
            storeSkippedEvent(blocked, quint64(Flags::START_BIT_FLAG), startRow->bibNumber);
            confirmHandled(blocked);
            blocked.reset();
        }
    } else if (RawEventsListModel::hasEvents(StartImpulse)) {
        if (swqHas(startRow, STEnum::ROW_STATUS_CLEARED | STEnum::ROW_STATUS_SHOW_START_TIME))
            offer(StartImpulse);
        else
            Utils::postMailbox(Mailbox, CmdEvents);
    }

    if (prg->currentUiStatus & STEnum::STATUS_EDIT_STOP_BIB_NUMBER) {
        if (RawEventsListModel::hasEvents(StopImpulse) || RawEventsListModel::hasEvents(LapImpulse))
            Utils::postMailbox(Mailbox, CmdEvents);
    } else {
        const int accepting = STEnum::ROW_STATUS_CLEARED | STEnum::ROW_STATUS_RUNNING | STEnum::ROW_STATUS_SHOW_LAP
            | STEnum::ROW_STATUS_SHOW_RESULT;
        if (prg->isBlockStopEvents && swqIsStop(stopRow->lastEvent) && swqHas(stopRow, STEnum::ROW_STATUS_SHOW_STOP)
            && stopRow->assignTime && prg->confirmTimeStop != 0 && now < *stopRow->assignTime + prg->confirmTimeStop) {
            EventPtr blocked;
            while (RawEventsListModel::getEventFromList(StopImpulse, blocked) && blocked) {
                storeSkippedEvent(blocked, quint64(Flags::STOP_BIT_FLAG), stopRow->bibNumber);
                confirmHandled(blocked);
                blocked.reset();
            }
        } else if (RawEventsListModel::hasEvents(StopImpulse)) {
            if (swqHas(stopRow, accepting))
                offer(StopImpulse);
            else
                Utils::postMailbox(Mailbox, CmdEvents);
        }
        if (RawEventsListModel::hasEvents(LapImpulse)) {
            if (prg->isLapModeAuto || swqHas(stopRow, accepting))
                offer(LapImpulse);
            else
                Utils::postMailbox(Mailbox, CmdEvents);
        }
    }
    // More may wait behind the one taken now.
    if (held && RawEventsListModel::hasLiveEvents())
        Utils::postMailbox(Mailbox, CmdEvents);
    impulse = held;
    return heldKind;
}

bool OStopwatchThread::isOutOfReference(int index, const EventPtr &event)
{
    const auto row = getRow(index);
    if (!row || !race || !event || !row->startEvent || !event->getTicks() || !row->startEvent->getTicks())
        return false;
    return !race->checkInReference(int(event->getLogicalChannel()), *event->getTicks() - *row->startEvent->getTicks());
}

void OStopwatchThread::handleStart(const EventPtr &impulse)
{
    {
        QMutexLocker locker(&prg->rowsMutex);
        if (!swqHas(startRow, STEnum::ROW_STATUS_CLEARED | STEnum::ROW_STATUS_SHOW_START_TIME))
            advanceStartRow(true, boost::none);
    }
    if (!swqHas(startRow, STEnum::ROW_STATUS_CLEARED)) {
        storeUnassignedEvent(0, 0, impulse, quint64(Flags::START_BIT_FLAG));
        return;
    }
    const quint32 carried = quint32(impulse->getBibNumber());
    if (carried != 0 && startRow->bibNumber != boost::optional<quint32>(carried)) {
        if (eventsModel->existStart(int(carried), int(currentRun()))) {
            impulse->setLogicalChannel(0);
            storeSkippedEvent(impulse, quint64(Flags::START_BIT_FLAG), boost::none);
            Utils::showInfoMessage(tr("This athlete is already running"), 3000, QLatin1String(SwqWarnColour));
            return;
        }
        {
            QMutexLocker locker(&prg->rowsMutex);
            startRow->bibNumber = carried;
            startRow->run = currentRun();
        }
        saveRowBibKeys(0);
        publishRow(0);
    }
    if (!startRow->bibNumber || *startRow->bibNumber == 0) {
        storeUnassignedEvent(0, 0, impulse, quint64(Flags::START_BIT_FLAG));
        return;
    }
    {
        QMutexLocker locker(&prg->rowsMutex);
        startRow->assignTime = DateTime::getDateTime();
    }
    const EventPtr stored = storeRowEvent(0, 0, impulse, quint64(Flags::START_BIT_FLAG));
    if (!stored)
        return;
    lastStartEvent = stored;
    outputEvent(stored, '0');
    if (printer && prg->printStartTimeMode == STEnum::PRINT_TOD_AT_EVENT)
        printer->printEventLine(stored);
    startRowStarted(stored);
}

void OStopwatchThread::startRowStarted(const EventPtr &stored)
{
    const uint bib = *startRow->bibNumber;
    const uint run = startRow->run.value_or(currentRun());
    const EventPtr stop = eventsModel->findFirstStoredEvent(int(bib), int(run), int(SwqStop), {});
    if (!stop) {
        setRowStatus(0, STEnum::ROW_STATUS_STARTED | STEnum::ROW_STATUS_RUNNING);
        Q_EMIT timeChanged(0, QVariant(), stored->getTicks() ? DateTime::displayCronoTime(*stored->getTicks())
                                                            : QString());
        stopRowFollowsStart(bib, stored);
        addBibToCategoryGroup(bib, run);
        return;
    }
    bool stopRowHolds = false;
    {
        QMutexLocker locker(&prg->rowsMutex);
        startRow->lastEvent = stop;
        stopRowHolds = stopRow->sameCompetitor(*startRow);
        if (stopRowHolds) {
            stopRow->startEvent = stored;
            stopRow->lastEvent = stop;
            stopRow->status = STEnum::ROW_STATUS_SHOW_STOP;
        }
    }
    addBibToCategoryGroup(bib, run);
    if (stopRowHolds)
        showRowResult(StopRow, false);
    advanceStartRow(true, boost::none);
    showRowResult(1, false);
    if (stopRowHolds)
        advanceStopRow();
}

void OStopwatchThread::handleStop(const EventPtr &impulse)
{
    const quint64 flag = quint64(impulse->getFlag());
    if (flag & quint64(Flags::RADIO_GATEWAY_FLAG)) {
        // A radio stop that comes late may belong to an automatic DNF.
        EventSearch search;
        eventsModel->initEventSearch(search, 1);
        search.Run = currentRun();
        search.LogicalChannel = SwqStop;
        search.andBits = quint64(Flags::AUTO_FLAG | Flags::NA_FLAG | Flags::STOP_BIT_FLAG);
        search.nandBits = quint64(Flags::ANN_FLAG | Flags::SKIP_FLAG);
        const EventPtr dnf = eventsModel->findEvent(search, false);
        if (dnf && (!impulse->getTicks() || (dnf->getTicks() && *dnf->getTicks() > *impulse->getTicks()))) {
            const int bib = int(dnf->getBibNumber());
            const int run = int(dnf->getRun());
            const EventPtr start = eventsModel->findStart(QVariant(), bib, run, {}, false, false);
            if (start && start->getTicks() && impulse->getTicks()
                && race->checkInReference(int(impulse->getLogicalChannel()), *impulse->getTicks() - *start->getTicks())) {
                eventsModel->annulEvent(dnf, false, false, false);
                impulse->setLogicalChannel(SwqStop);
                const EventPtr stored = eventsModel->storeEvent(bib, impulse, run, quint64(Flags::STOP_BIT_FLAG), swqImpulseId(impulse));
                lastStopEvent = stored;
                const int index = rowIndexOf(bib, run);
                if (index >= 0) {
                    {
                        QMutexLocker locker(&prg->rowsMutex);
                        const auto row = getRow(index);
                        row->lastEvent = stored;
                        row->status = STEnum::ROW_STATUS_SHOW_STOP;
                    }
                    showRowResult(index, true);
                } else if (stored) {
                    outputEvent(stored, '0');
                    if (printer) {
                        printer->printEventLine(stored);
                        Result r;
                        eventsModel->calcRunResult(QVariant(), 0, 0, 0, stored, 0, r, nullptr, race->bestTimeOfRuns);
                        if (prg->isPrintAllNetTimesAtStop)
                            printer->printAllLaps(uint(bib), uint(run), true);
                        else
                            printer->printNetTimes(uint(bib), true, r);
                    }
                }
                return;
            }
        }
    }
    bool accepted = false;
    {
        QMutexLocker locker(&prg->rowsMutex);
        const quint32 carried = quint32(impulse->getBibNumber());
        accepted = stopRow->bibNumber && *stopRow->bibNumber != 0 && (carried == 0 || carried == *stopRow->bibNumber)
            && swqHas(stopRow, STEnum::ROW_STATUS_RUNNING | STEnum::ROW_STATUS_SHOW_LAP);
        if (accepted && prg->isSkipIsOutAcceptanceWindow && isOutOfReference(StopRow, impulse)) {
            race->displayFlag = true;
            accepted = false;
        }
        if (accepted) {
            stopRow->assignTime = DateTime::getDateTime();
            stopRow->status = STEnum::ROW_STATUS_SHOW_STOP | (stopRow->status & STEnum::ROW_STATUS_DSQ);
        }
    }
    if (accepted) {
        Q_EMIT statusChanged(StopRow, stopRow->status);
        const EventPtr stored = storeRowEvent(StopRow, SwqStop, impulse, quint64(Flags::STOP_BIT_FLAG));
        lastStopEvent = stored;
        showRowResult(StopRow, true);
        bool sameAsStart = false;
        {
            QMutexLocker locker(&prg->rowsMutex);
            sameAsStart = startRow->sameCompetitor(*stopRow);
        }
        if (sameAsStart)
            advanceStartRow(true, boost::none);
        if (dispBibNumber && stopRow->bibNumber == dispBibNumber) {
            dispBibNumber.reset();
            race->saveValue(QStringLiteral("DispBibNumber"), QString());
            if (displayboard)
                displayboard->unlockDisplayboard(0);
        }
        copyStopRowToRow(StopRow);
        if (prg->isFirstCompetitorForReferenceTime && stored && application)
            race->importReferenceData(int(stored->getBibNumber()), int(stored->getRun()),
                                      application->property("referenceWindow").toInt());
    }
    if (!(quint64(impulse->getFlag()) & SwqConfirmed) && !accepted)
        storeUnassignedEvent(StopRow, SwqStop, impulse, quint64(Flags::STOP_BIT_FLAG));
}

void OStopwatchThread::handleLap(const EventPtr &impulse)
{
    uint channel = uint(impulse->getLogicalChannel());
    bool assigned = false;
    bool candidate = false;
    {
        QMutexLocker locker(&prg->rowsMutex);
        candidate = stopRow->bibNumber && *stopRow->bibNumber != 0
            && swqHas(stopRow, STEnum::ROW_STATUS_RUNNING | STEnum::ROW_STATUS_SHOW_LAP)
            && (channel == SwqLapGeneric || !stopRow->lastEvent || uint(stopRow->lastEvent->getLogicalChannel()) <= channel);
    }
    if (candidate) {
        const int bib = int(*stopRow->bibNumber);
        const int run = int(stopRow->run.value_or(currentRun()));
        const bool free = channel == SwqLapGeneric
            || !eventsModel->findLastEvent(QVariant(), bib, run, int(channel), {}, quint64(Flags::LAP_BIT_FLAG),
                                           quint64(Flags::ANN_FLAG | Flags::SKIP_FLAG));
        bool usable = free && !(prg->isSkipIsOutAcceptanceWindow && isOutOfReference(StopRow, impulse));
        if (usable && channel == SwqLapGeneric) {
            const uint number = eventsModel->searchLapNumber(uint(bib), uint(run));
            if (number == 61441) {
                Utils::showInfoMessage(tr("Lap number overflow !!!!"), 3000, QLatin1String(SwqLapColour));
                usable = false;
            } else if (number == 61442) {
                Utils::showInfoMessage(tr("N.%1 not running!").arg(bib), 3000, QLatin1String(SwqLapColour));
                usable = false;
            } else if (number == 61443) {
                usable = false;
            } else {
                channel = number;
            }
        }
        if (usable) {
            bool startHolds = false;
            {
                QMutexLocker locker(&prg->rowsMutex);
                startHolds = startRow->sameCompetitor(*stopRow)
                    && swqHas(startRow, STEnum::ROW_STATUS_RUNNING | STEnum::ROW_STATUS_SHOW_LAP);
            }
            if (startHolds)
                advanceStartRow(true, boost::none);
            {
                QMutexLocker locker(&prg->rowsMutex);
                stopRow->assignTime = DateTime::getDateTime();
                if (prg->confirmTimeLap != 0)
                    stopRow->status = STEnum::ROW_STATUS_SHOW_LAP | (stopRow->status & STEnum::ROW_STATUS_DSQ);
            }
            Q_EMIT statusChanged(StopRow, stopRow->status);
            storeRowEvent(StopRow, channel, impulse, quint64(Flags::LAP_BIT_FLAG));
            showRowResult(StopRow, true);
            copyStopRowToRow(StopRow);
            race->displayFlag = true;
            assigned = true;
        }
    }
    if (!assigned && channel != SwqLapGeneric && prg->isLapModeAuto) {
        race->displayFlag = true;
        int found = -1;
        {
            QMutexLocker locker(&prg->rowsMutex);
            const quint32 carried = quint32(impulse->getBibNumber());
            for (int i = rows.size() - 1; i >= 0 && found < 0; --i) {
                const auto row = rows.at(i);
                if (!row->bibNumber || (carried != 0 && *row->bibNumber != carried)
                    || !(row->status & (STEnum::ROW_STATUS_RUNNING | STEnum::ROW_STATUS_SHOW_LAP)))
                    continue;
                if (eventsModel->findLastEvent(QVariant(), int(*row->bibNumber), int(row->run.value_or(currentRun())),
                                               int(channel), {}, quint64(Flags::LAP_BIT_FLAG),
                                               quint64(Flags::ANN_FLAG | Flags::SKIP_FLAG)))
                    continue;
                if (prg->isSkipIsOutAcceptanceWindow && isOutOfReference(i, impulse))
                    continue;
                found = i;
            }
        }
        if (found >= 0) {
            if (found == 0) {
                advanceStartRow(true, boost::none);
                found = 1;
            }
            if (prg->confirmTimeLap != 0)
                setRowStatus(found, STEnum::ROW_STATUS_SHOW_LAP);
            storeRowEvent(found, channel, impulse, quint64(Flags::LAP_BIT_FLAG));
            showRowResult(found, true);
            assigned = true;
        }
    }
    if (!assigned && !(quint64(impulse->getFlag()) & SwqConfirmed))
        storeUnassignedEvent(StopRow, channel, impulse, quint64(Flags::LAP_BIT_FLAG));
}

// ---- storage ----

void OStopwatchThread::loadFinishTimeLimit()
{
    finishTimeLimit = 0;
    if (!race)
        return;
    if (!race->isReferenceTimeEnabled || !race->isReferenceTimeEnabledForFinish)
        return;
    // The finish reference plus its window after it; both must be set.
    const QVariant reference = race->getReferenceTime(int(SwqStop));
    const QVariant latest = race->getReferenceMaxTime(int(SwqStop));
    if (reference.isValid() && reference.toLongLong() != 0 && latest.isValid())
        finishTimeLimit = latest.toLongLong();
}

EventPtr OStopwatchThread::storeRowEvent(int index, uint logicalChannel, const EventPtr &impulse, quint64 flags)
{
    const auto row = getRow(index);
    if (!row || !row->bibNumber || !row->run || !impulse)
        return {};
    impulse->setLogicalChannel(qlonglong(logicalChannel));
    const EventPtr stored = eventsModel->storeEvent(int(*row->bibNumber), impulse, int(*row->run), flags, swqImpulseId(impulse));
    if (!stored)
        return {};
    {
        QMutexLocker locker(&prg->rowsMutex);
        if (logicalChannel == 0)
            row->startEvent = stored;
        row->lastEvent = stored;
    }
    if (logicalChannel >= 1 && logicalChannel <= 61440 && int(logicalChannel) > race->numberOfLaps)
        race->setNumberOfLaps(int(logicalChannel));
    return stored;
}

EventPtr OStopwatchThread::storeManualRowEvent(int index, uint logicalChannel, const boost::optional<qint64> &time,
                                               quint64 flags)
{
    const auto row = getRow(index);
    if (!row || !row->bibNumber || !row->run)
        return {};
    const EventPtr stored = eventsModel->store(boost::none, int(*row->bibNumber), *row->run, logicalChannel, 0, time,
                                               boost::none, boost::none, boost::none, boost::none, boost::none, flags);
    if (!stored)
        return {};
    QMutexLocker locker(&prg->rowsMutex);
    if (logicalChannel == 0)
        row->startEvent = stored;
    row->lastEvent = stored;
    return stored;
}

void OStopwatchThread::declareRowDnfAtTime(int index, bool automatic)
{
    const auto row = getRow(index);
    if (!row)
        return;
    setRowStatus(index, STEnum::ROW_STATUS_DNF);
    const qint64 now = swqNow();
    qint64 time = now;
    if (finishTimeLimit != 0 && row->startEvent && row->startEvent->getTicks()) {
        const qint64 start = *row->startEvent->getTicks();
        if (now - start >= finishTimeLimit)
            time = start + finishTimeLimit;
    }
    if (swqIsStop(row->lastEvent)) {
        eventsModel->annulEvent(row->lastEvent, true, true, true);
        if (rankings)
            rankings->rankPurge(uint(row->lastEvent->getBibNumber()), uint(row->lastEvent->getRun()), SwqStop, true,
                                false);
    }
    storeManualRowEvent(index, SwqStop, time,
                        quint64(Flags::STOP_BIT_FLAG | Flags::NA_FLAG) | (automatic ? quint64(Flags::AUTO_FLAG) : 0));
    showRowResult(index, true);
    if (index == StopRow) {
        bool same = false;
        {
            QMutexLocker locker(&prg->rowsMutex);
            same = startRow->sameCompetitor(*stopRow);
        }
        if (same)
            advanceStartRow(true, boost::none);
        copyStopRowToRow(StopRow);
    } else {
        loadStopRowFromRow(index);
    }
}

void OStopwatchThread::storeSkippedEvent(const EventPtr &impulse, quint64 flags, const boost::optional<quint32> &bib)
{
    if (!impulse || !eventsModel)
        return;
    const int number = bib ? int(*bib) : int(impulse->getBibNumber());
    const EventPtr stored =
        eventsModel->storeEvent(number, impulse, int(currentRun()), flags | quint64(Flags::SKIP_FLAG),
                                swqImpulseId(impulse));
    if (!stored)
        return;
    outputEvent(stored, 'S');
    if (printer)
        printer->printEventLine(stored, Printer::SkippedLine, Printer::PrintEvenWhenOff, false);
}

EventPtr OStopwatchThread::storeUnassignedEvent(int index, uint logicalChannel, const EventPtr &impulse, quint64 flags)
{
    const auto row = getRow(index);
    if (!row || !impulse)
        return {};
    impulse->setLogicalChannel(qlonglong(logicalChannel));
    boost::optional<quint32> bib = row->bibNumber;
    if (!bib && logicalChannel != SwqLapGeneric) {
        const EventPtr found = eventsModel->findStoredEvent(boost::none, int(currentRun()), int(logicalChannel), {});
        bib = found ? quint32(found->getBibNumber()) : 0;
    }
    storeSkippedEvent(impulse, flags, bib.value_or(0));
    return {};
}

void OStopwatchThread::outputEvent(const EventPtr &event, char kind)
{
    if (serial && event)
        serial->serial_outEvent(true, true, event, kind, false);
}

} // namespace Vq::Kov3::UI
