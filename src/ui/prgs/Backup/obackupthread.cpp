// The backup worker: the loop and its mailbox, the storing of impulses, the
// confirmation window, the bib entry and the current bib.
#include "obackupthread.h"

#include "application.h"
#include "datetime.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "keycontrol.h"
#include "keyemitter.h"
#include "printer.h"
#include "prgobackup.h"
#include "raweventslistmodel.h"
#include "runningrace.h"
#include "serial.h"
#include "utils.h"
#include "vqexception.h"
#include "vqtimer.h"
#include "clima.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>
#include <QUuid>

namespace Vq::Kov3::UI {

namespace Flags = Dal::EventFlags;

namespace {

constexpr qint64 BkqLapGeneric = Flags::QLAP_GENERIC;
// Lap numbers a generic lap may become.
constexpr uint BkqMaxLapNumber = 61444;
constexpr qint64 BkqStnMark = 0x4000000;
const char *const BkqWarnColour = "#d29730";

// The impulse's own id for its event, so that a replay of the journal
// recognises an impulse already stored.
boost::optional<QUuid> bkqImpulseId(const EventsListModelEx::EventPtr &impulse)
{
    const QUuid id = QUuid::fromString(impulse->getIdEvent().toString());
    return id.isNull() ? boost::none : boost::optional<QUuid>(id);
}

} // namespace

OBackupThread::OBackupThread(PrgOBackup *program, QObject *formObject, QObject *parent)
    : QObject(parent)
{
    // Not a child: the controller stays in the GUI thread with the field it
    // serves, while the entry itself runs in the worker's thread.
    keyControl = new KeyControl(nullptr, nullptr);
    connectSignals(program, formObject);
    if (application)
        connections << connect(application.data(), &Application::eventReceived, this, &OBackupThread::eventReceived,
                               Qt::DirectConnection);
    connections << connect(this, &OBackupThread::quit, this, &OBackupThread::quitHandler, Qt::DirectConnection);
}

OBackupThread::~OBackupThread()
{
    qDebug() << "********~OBackupThread********";
    for (const auto &c : std::as_const(connections))
        disconnect(c);
    delete keyControl;
}

void OBackupThread::connectSignals(PrgOBackup *program, QObject *formObject)
{
    prg = program;
    form = formObject;
    race = program ? program->race() : nullptr;
    eventsModel = race ? race->getEventsModel() : nullptr;
    // The race's own devices: the application's, unless the race was given others.
    if (race) {
        serial = race->serial;
        printer = race->printer;
    }
    if (formObject) {
        inputNumber = formObject->findChild<QObject *>(QStringLiteral("inputNumber"));
        txtTime = formObject->findChild<QObject *>(QStringLiteral("txtTime"));
        if (inputNumber && inputNumber->metaObject()->indexOfSignal("checkFocus()") >= 0)
            connections << connect(inputNumber, SIGNAL(checkFocus()), this, SLOT(onBibNumberCheckFocus()),
                                   Qt::QueuedConnection);
        const struct
        {
            const char *signal;
            const char *slot;
        } links[] = {{SIGNAL(annulEvent()), SLOT(onAnnulEvent())},
                     {SIGNAL(skipEvent()), SLOT(onSkipEvent())},
                     {SIGNAL(annulAllEvents()), SLOT(onAnnulAllEvents())},
                     {SIGNAL(skipAllEvents()), SLOT(onSkipAllEvents())},
                     {SIGNAL(keyPressed(int, int)), SLOT(onKeyPressed(int, int))}};
        // A form that lacks one of them simply offers that command nowhere.
        const QMetaObject *mo = formObject->metaObject();
        for (const auto &link : links) {
            const QByteArray sig = QMetaObject::normalizedSignature(link.signal + 1);
            if (mo->indexOfSignal(sig.constData()) >= 0)
                connections << connect(formObject, link.signal, this, link.slot);
        }
    }
    if (program) {
        if (VqTimer *timer = program->editTimer())
            connections << connect(timer, &VqTimer::timeout, this, &OBackupThread::timeOutEditTimer,
                                   Qt::QueuedConnection);
        connections << connect(this, &OBackupThread::timeChanged, program, &PrgOBackup::timeChanged);
        connections << connect(this, &OBackupThread::runChanged, program, &PrgOBackup::runChanged);
        connections << connect(this, &OBackupThread::timeWithTimerChanged, program, &PrgOBackup::timeWithTimerChanged);
        connections << connect(this, &OBackupThread::bibNumberChanged, program, &PrgOBackup::bibNumberChanged);
        connections << connect(this, &OBackupThread::logicalChannelChanged, program,
                               &PrgOBackup::logicalChannelChanged);
    }

    boost::optional<int> bib;
    if (race && race->isNewRace == 2) {
        const auto stored = race->loadValue<boost::optional<unsigned>>(race->getIdRace(),
                                                                       QStringLiteral("CurrentBibNumber"), boost::none);
        if (stored)
            bib = int(qMin<unsigned>(*stored, unsigned(std::numeric_limits<int>::max())));
    } else if (prg && prg->bibMode == BKEnum::BIB_MODE_INCREASE_BIB) {
        bib = 1;
    }
    Q_EMIT timeChanged(QString());
    setCurrentBib(bib);
}

// ---- control ----

void OBackupThread::resume()
{
    QMutexLocker locker(&mutex);
    isSuspended = false;
    condition.wakeAll();
}

void OBackupThread::quitHandler()
{
    isQuit = true;
    // An operator typing a bib is let go: the entry ends without a value.
    if (keyControl && keyControl->isEntryActive())
        keyControl->setQuit(boost::none, true, false);
    {
        QMutexLocker locker(&mutex);
        isSuspended = false;
        condition.wakeAll();
    }
    Utils::postMailbox(Mailbox, CmdQuit);
}

void OBackupThread::eventReceived()
{
    Utils::postMailbox(Mailbox, CmdEvents);
}

void OBackupThread::postUnlessQueued(int command)
{
    QVariant value1, value2;
    if (!Utils::findMailbox(Mailbox, command, value1, value2, false))
        Utils::postMailbox(Mailbox, command);
}

void OBackupThread::onBibNumberCheckFocus()
{
    postUnlessQueued(CmdBibEntry);
}

void OBackupThread::onTimeCheckFocus()
{
    if (!txtTime || !prg || prg->configuration != 0)
        return;
    // The field belongs to the GUI thread: its text is read there.
    QString text;
    QObject *field = txtTime.data();
    if (QThread::currentThread() == field->thread())
        text = field->property("displayText").toString();
    else
        QMetaObject::invokeMethod(
            field, [field, &text] { text = field->property("displayText").toString(); }, Qt::BlockingQueuedConnection);
    if (!text.isEmpty())
        Utils::postMailbox(Mailbox, CmdCloseWindow);
}

void OBackupThread::timeOutEditTimer()
{
    Utils::postMailbox(Mailbox, CmdCloseWindow);
}

void OBackupThread::saveCurrentBib()
{
    if (!race)
        return;
    const auto bib = currentBib();
    race->saveValue(QStringLiteral("CurrentBibNumber"), bib ? QString::number(*bib) : QString());
}

// ---- the current bib ----

boost::optional<int> OBackupThread::currentBib() const
{
    const int bib = m_currentBib.load();
    return bib != 0 ? boost::optional<int>(bib) : boost::none;
}

void OBackupThread::showCurrentBib()
{
    const auto bib = currentBib();
    Q_EMIT bibNumberChanged(bib ? QString::number(*bib) : QString());
    if (serial)
        serial->sendSetBibNumber(bib ? uint(*bib) : 0u);
}

void OBackupThread::setCurrentBib(const boost::optional<int> &bib)
{
    m_currentBib = bib && *bib > 0 ? *bib : 0;
    showCurrentBib();
}

void OBackupThread::applyBibMode()
{
    const auto bib = currentBib();
    int next = 0;
    if (prg && prg->configuration == 0 && bib) {
        switch (prg->bibMode) {
        case BKEnum::BIB_MODE_MAINTAIN_BIB:
            next = *bib;
            break;
        case BKEnum::BIB_MODE_INCREASE_BIB:
            // Bibs end at 59999: the current bib stays there.
            next = *bib < MaxBib ? *bib + 1 : *bib;
            break;
        case BKEnum::BIB_MODE_DECREASE_BIB:
            next = *bib >= 2 ? *bib - 1 : 0;
            break;
        default:
            break;
        }
    }
    m_currentBib = next;
    showCurrentBib();
}

// ---- the edit timer ----

bool OBackupThread::editTimerRunning() const
{
    return prg && prg->editTimer() && prg->editTimer()->isRunning();
}

void OBackupThread::startEditTimer()
{
    if (prg && prg->editTimer())
        prg->editTimer()->start(qint64(prg->timeToConfirm) * 100);
}

void OBackupThread::stopEditTimer()
{
    if (prg && prg->editTimer())
        prg->editTimer()->stop();
}

// ---- output ----

void OBackupThread::outputEvent(const EventPtr &event, char kind)
{
    if (serial && event)
        serial->serial_outEvent(true, true, event, kind, false);
}

void OBackupThread::printEvent(const EventPtr &event, const boost::optional<uint> &forcedKind)
{
    if (!printer || !event)
        return;
    boost::optional<Printer::EventLineKind> kind;
    if (forcedKind)
        kind = Printer::EventLineKind(*forcedKind);
    printer->printEventLine(event, kind, 1);
}

void OBackupThread::printClima(const EventPtr &event)
{
    Clima *clima = race ? race->clima : nullptr;
    if (clima && event)
        clima->printClimaOfEvent(event->getBibNumber(), event->getRun(), event->getLogicalChannel(), event);
}

void OBackupThread::printSeparator()
{
    if (!printer)
        return;
    const bool reduced = printer->isReducedPrintout;
    printer->printText(reduced ? 1 : 0, reduced ? 2 : 0, QStringLiteral("________________________\r\n"));
}

void OBackupThread::warnEventExists()
{
    if (printer)
        printer->printText(1, 2, tr("!!EVENT ALREADY EXIST!!") + QStringLiteral("\r\n"));
    printSeparator();
    Utils::showInfoMessage(tr("!!!ATTENTION EVENT ALREADY EXIST!!!"), 3000, QLatin1String(BkqWarnColour));
}

OBackupThread::EventPtr OBackupThread::lastEvent() const
{
    return eventsModel && !eventsModel->isEmpty() ? eventsModel->last() : EventPtr();
}

quint64 OBackupThread::listFlag(int list)
{
    switch (list) {
    case StartList:
        return quint64(Flags::START_BIT_FLAG);
    case StopList:
        return quint64(Flags::STOP_BIT_FLAG);
    default:
        return quint64(Flags::LAP_BIT_FLAG);
    }
}

// ---- the loop ----

void OBackupThread::process()
{
    try {
        if (race) {
            race->isRestartPending = false;
            race->isExitProgram = false;
        }
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::OBackupThread::process", __FILE__, __LINE__);
    }
    while (!isQuit) {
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
            const auto command = Utils::takeMailbox(Mailbox, 50);
            if (command && !isQuit)
                runCommand(command->command);
        } catch (const std::exception &e) {
            Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::OBackupThread::process", __FILE__, __LINE__);
        }
        ++m_iterations;
    }
    Q_EMIT finished();
}

void OBackupThread::runCommand(int command)
{
    switch (command) {
    case CmdEvents:
        // While the window runs, impulses wait in their lists.
        if (editTimerRunning()) {
            QThread::msleep(10);
            Utils::postMailbox(Mailbox, CmdEvents);
            pendingImpulse = true;
        } else {
            takeAndStore();
        }
        break;
    case CmdQuit:
        if (!isQuit)
            takeAndStore();
        break;
    case CmdCloseWindow:
        closeWindow();
        break;
    case CmdBibEntry:
        bibEntry();
        break;
    case CmdAnnul:
        annulShown(false);
        break;
    case CmdAnnulAll:
        annulShown(true);
        break;
    case CmdSkip:
        skipShown(false);
        break;
    case CmdSkipAll:
        skipShown(true);
        break;
    default:
        break;
    }
}

void OBackupThread::takeAndStore()
{
    EventPtr impulse;
    const auto list = RawEventsListModel::getOldestEvent(impulse);
    if (list && impulse)
        storeImpulse(impulse, *list);
}

bool OBackupThread::storeImpulse(const EventPtr &impulse, int list)
{
    if (!prg || !eventsModel)
        return false;
    // A window that expired while this impulse waited: its time goes out now.
    if (pendingImpulse) {
        pendingImpulse = false;
        if (isTimeShown() && !editTimerRunning() && prg->configuration == 0 && !prg->isPrintTimeImmediately) {
            if (const EventPtr previous = eventsModel->findLastOwnerEvent()) {
                outputEvent(previous, '0');
                printEvent(previous);
            }
        }
        applyBibMode();
    }

    int bib = 0;
    bool hasBib = false;
    if (impulse->getBibNumber() != 0) {
        bib = int(impulse->getBibNumber());
        hasBib = true;
    } else if (const auto current = currentBib()) {
        bib = *current;
        hasBib = true;
    }
    qint64 logicalChannel = impulse->getLogicalChannel();
    int run = 1;
    if (hasBib) {
        run = eventsModel->searchNextRun(bib, 1, {}, int(logicalChannel));
        if (run == 0)
            run = 1;
    }

    if (bib != 0 && prg->checkEventExist
        && eventsModel->findLastEvent(QVariant(), bib, 1, int(logicalChannel), {}, 0, quint64(Flags::ANN_FLAG))) {
        warnEventExists();
        setCurrentBib(boost::none);
        if (impulse->getBibNumber() != 0)
            impulse->setBibNumber(0);
        // Back to the head of its own list, without a bib: the next pass
        // stores it as the kind of time it is.
        RawEventsListModel::pushEventToList(list, impulse);
        return false;
    }

    shownEvent.reset();
    if (!prg->isSTNEnabled)
        stnMark = false;
    if (list == LapList) {
        if (logicalChannel > Flags::QMAX_LAP_NUMBER && logicalChannel != BkqLapGeneric) {
            // Not a lap this program keeps.
            eventsModel->setConfirmed(impulse);
            return true;
        }
        if (logicalChannel == BkqLapGeneric && bib != 0) {
            const uint lap = eventsModel->searchLapNumber(uint(bib), uint(run));
            if (lap < BkqMaxLapNumber && qint64(lap) != logicalChannel) {
                impulse->setLogicalChannel(lap);
                logicalChannel = lap;
            }
        }
    }
    quint64 flag = listFlag(list);
    if (stnMark)
        flag |= quint64(BkqStnMark);
    const EventPtr stored = eventsModel->storeEvent(bib, impulse, run, flag, bkqImpulseId(impulse));
    // Not stored (the race closing under it): the journal keeps the impulse.
    if (!stored)
        return false;
    shownEvent = stored;
    stnMark = false;
    setCurrentBib(bib);

    const bool outputNow = prg->configuration != 0 || prg->isPrintTimeImmediately || prg->timeToConfirm == 0;
    if (outputNow) {
        outputEvent(stored, '0');
        printEvent(stored);
        printClima(stored);
    }
    if (prg->configuration == 0 && prg->timeToConfirm == 0) {
        endShownTime();
    } else {
        Q_EMIT logicalChannelChanged(int(stored->getLogicalChannel()));
        const uint format = 0x4000 | (race ? race->getTimePrecision() : 0u);
        Q_EMIT timeChanged(impulse->getTicks() ? DateTime::displayTime(*impulse->getTicks(), format) : QString());
        if (prg->configuration == 0)
            startEditTimer();
        m_isTimeShown = true;
    }
    return true;
}

void OBackupThread::endShownTime()
{
    m_isTimeShown = false;
    Q_EMIT timeChanged(QString());
    applyBibMode();
}

void OBackupThread::closeWindow()
{
    if (!isTimeShown() || editTimerRunning() || !prg)
        return;
    if (prg->configuration == 0 && !prg->isPrintTimeImmediately && eventsModel) {
        if (const EventPtr last = eventsModel->findLastOwnerEvent()) {
            outputEvent(last, '0');
            printEvent(last);
            if (shownEvent)
                printClima(shownEvent);
        }
    }
    endShownTime();
}

// ---- keys of the form ----

void OBackupThread::onKeyPressed(int key, int modifiers)
{
    Q_UNUSED(modifiers)
    try {
        if (!prg)
            return;
        KeyEmitter *keys = application ? application->keyEmitter() : nullptr;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            VqTimer *timer = prg->editTimer();
            if (!timer)
                return;
            QMutexLocker locker(&timer->mutex());
            if (timer->isRunning()) {
                timer->stop();
                Utils::postMailbox(Mailbox, CmdCloseWindow);
            } else if (prg->configuration == 0) {
                Utils::postMailbox(Mailbox, CmdCloseWindow);
            } else if (keys && keys->isKeyHoldoffElapsed(100)) {
                keys->addKey(key);
                postUnlessQueued(CmdBibEntry);
            }
        } else if (key == Qt::Key_Right) {
            if (const auto bib = currentBib()) {
                m_currentBib = *bib < MaxBib ? *bib + 1 : *bib;
                showCurrentBib();
            }
        } else if (key == Qt::Key_Left) {
            if (const auto bib = currentBib(); bib && *bib > 1) {
                m_currentBib = *bib - 1;
                showCurrentBib();
            }
        } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
            // Faster digits are dropped: the entry picks up the queued ones.
            if (keys && keys->isKeyHoldoffElapsed(100)) {
                keys->addKey(key);
                postUnlessQueued(CmdBibEntry);
            }
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

// ---- bib entry ----

void OBackupThread::bibEntry()
{
    stopEditTimer();
    if (KeyEmitter *keys = application ? application->keyEmitter() : nullptr) {
        // The digit that opened the entry is its first character.
        const int first = keys->takeKey();
        if (first != 0 && first != Qt::Key_Return && first != Qt::Key_Enter)
            keys->insertKeyFirst(first);
    }
    prg->setCurrentUiStatus(BKEnum::STATUS_EDIT_BIB_NUMBER);
    // Escape (or Menu), Up, Down and F1 to F4 end the entry besides Return
    // and Enter; F1 to F4 keep the bib the entry started with.
    constexpr quint64 functionKeys = 0x80ULL | 0x100ULL | 0x200ULL | 0x10000ULL;
    constexpr quint64 endKeys = 0x1ULL | 0x200000000ULL | 0x8ULL | 0x10ULL | functionKeys;
    constexpr int keepPendingKeys = 2;
    for (;;) {
        int key = 0;
        bool shift = false;
        const auto start = currentBib();
        const auto entered = keyControl->getInt(
            inputNumber, true, !isTimeShown(), start ? boost::optional<quint32>(quint32(*start)) : boost::none,
            boost::none, boost::optional<quint32>(MaxBib), endKeys, &key, &shift, keepPendingKeys, boost::none, 0,
            nullptr, false, functionKeys);
        prg->setCurrentUiStatus(BKEnum::STATUS_SELECTED_BIB_NUMBER);
        setCurrentBib(entered ? boost::optional<int>(int(*entered)) : boost::none);

        bool again = false;
        switch (key) {
        case Qt::Key_Up:
            if (const auto bib = currentBib())
                setCurrentBib(*bib <= 1 ? MaxBib : *bib - 1);
            again = true;
            break;
        case Qt::Key_Down:
            if (const auto bib = currentBib())
                setCurrentBib(*bib >= MaxBib ? MaxBib : *bib + 1);
            again = true;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            again = !confirmEnteredBib();
            break;
        case Qt::Key_F1:
            again = !skipShownFromEntry(false);
            break;
        case Qt::Key_F2:
            again = !annulShownFromEntry(false);
            break;
        case Qt::Key_F3:
            again = !skipShownFromEntry(true);
            break;
        case Qt::Key_F4:
            again = !annulShownFromEntry(true);
            break;
        case Qt::Key_Escape:
        case Qt::Key_Menu:
        case 0: // no field to type into, or the program closing
            break;
        default:
            again = true;
            break;
        }
        if (!again || isQuit)
            break;
        prg->setCurrentUiStatus(BKEnum::STATUS_EDIT_BIB_NUMBER);
    }
    if (currentBib())
        pendingImpulse = false;
}

bool OBackupThread::confirmEnteredBib()
{
    const auto bib = currentBib();
    if (!isTimeShown()) {
        if (prg->isSTNEnabled)
            stnMark = bib.has_value();
        stopEditTimer();
        return true;
    }
    EventPtr shown = shownEvent;
    if (!bib) {
        printEvent(shown);
        outputEvent(shown, '0');
    } else if (shown && eventsModel) {
        const int b = *bib;
        bool lapNumbered = false;
        if (shown->getLogicalChannel() == BkqLapGeneric) {
            const uint lap = eventsModel->searchLapNumber(uint(b), uint(shown->getRun()));
            if (lap < BkqMaxLapNumber) {
                if (shown->getBibNumber() != 0) {
                    outputEvent(shown, 'a');
                    printEvent(shown, uint(Printer::AnnulledLine));
                }
                EventModification change;
                change.BibNumber = b;
                change.LogicalChannel = qint64(lap);
                eventsModel->modifyEvent(shown, change);
                // The time under its new bib and lap goes out like any other.
                printEvent(shown);
                outputEvent(shown, '0');
                lapNumbered = true;
            }
        }
        if (!lapNumbered) {
            if (prg->checkEventExist) {
                const EventPtr found = eventsModel->findLastEvent(QVariant(), b, 1, int(shown->getLogicalChannel()),
                                                                  {}, 0, quint64(Flags::ANN_FLAG));
                if (found && !EventsListModelEx::isSameRow(found, eventsModel->last())) {
                    // Refused: the time stays shown and the window stays stopped.
                    warnEventExists();
                    return false;
                }
            }
            if (shown->getBibNumber() != 0 && shown->getBibNumber() != b) {
                outputEvent(shown, 'a');
                printEvent(shown, uint(Printer::AnnulledLine));
            }
            EventModification change;
            change.BibNumber = b;
            change.Run = qint64(race ? race->getCurrentRun() : 1u);
            eventsModel->modifyEvent(shown, change);
            printEvent(shown);
            outputEvent(shown, '0');
            printClima(shown);
        }
        shownEvent = shown;
    }
    stopEditTimer();
    endShownTime();
    return true;
}

} // namespace Vq::Kov3::UI
