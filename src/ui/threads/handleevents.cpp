#include "handleevents.h"

#include "application.h"
#include "bizfschecker.h"
#include "datetime.h"
#include "event.h"
#include "eventflags.h"
#include "eventgenerator.h"
#include "eventslistmodelex.h"
#include "kov3enum.h"
#include "kovnet.h"
#include "printer.h"
#include "race.h"
#include "raweventsbiz.h"
#include "raweventsdal_qxorm.h"
#include "raweventslistmodel.h"
#include "runningrace.h"
#include "sema.h"
#include "systemhw.h"
#include "utils.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <cmath>

namespace Vq::Kov3::UI {

using Entities::Event;
namespace Flags = Dal::EventFlags;

namespace {

// Program kinds of the open race whose program objects the dispatch asks.
enum IntakeProgramKind {
    IntakeSimpleStopwatch = 2,
    IntakeParallelSlalom = 3,
    IntakeShowJumping = 4,
    IntakeSwimming = 5,
    IntakePcOnline = 7
};

// Swimming configurations CONFIGURAZIONE_CANOTTAGGIO and _SENZA_NUMERI.
constexpr int IntakeRowing = 6;
constexpr int IntakeRowingWithoutBibs = 7;
// Left course on the blue side (QPISTA_B) and the single start of the parallel slalom.
constexpr qint64 IntakeBlueLeftTrack = 0x40000000;
constexpr int IntakeSingleStartMode = 1;
// Logical channels of the false-start codes.
constexpr qint64 IntakeFalseStartRed = 0xFFF7;
constexpr qint64 IntakeFalseStartBlue = 0xFFF8;
constexpr qint64 IntakeFalseStartLane3 = 0xFFF9;
constexpr qint64 IntakeFalseStartLane4 = 0xFFFA;

bool isIntakeKey(qint64 physicalChannel)
{
    return physicalChannel >= Kov3Enum::QSTART_KEY && physicalChannel <= Kov3Enum::QAUX_KEY;
}

bool isIntakeRadio(qint64 physicalChannel)
{
    switch (physicalChannel & 0xFF0) {
    case 176:
    case 224:
    case 240:
    case 256:
    case 272:
    case 544:
        return true;
    default:
        return false;
    }
}

bool intakeHasRace(const HandleEvents::EventPtr &event)
{
    if (!event || !event->getIdRace())
        return false;
    const QVariant id = event->getIdRace()->getIdRace();
    return id.isValid() && !id.isNull() && !id.toString().isEmpty();
}

QString intakeBareUuid(const QVariant &id)
{
    QString text = id.toString();
    if (text.startsWith(QLatin1Char('{')) && text.endsWith(QLatin1Char('}')))
        text = text.mid(1, text.size() - 2);
    return text;
}

bool isIntakeRowing(QObject *swimming)
{
    if (!swimming)
        return false;
    const int configuration = swimming->property("configuration").toInt();
    return configuration == IntakeRowing || configuration == IntakeRowingWithoutBibs;
}

} // namespace

HandleEvents::HandleEvents(QObject *parent)
    : ThreadWorker(parent)
{
    connect(this, &HandleEvents::clearEvents, this, &HandleEvents::clearEventsHandler, Qt::QueuedConnection);
    // Connected as the worker is made, before its thread starts, so that no
    // impulse is lost in between. Queued: the generator returns at once and
    // the impulse, stamped at the press, is taken in the intake's own thread.
    if (application && application->eventGenerator())
        connect(application->eventGenerator(), &EventGenerator::signalEvent, this,
                &HandleEvents::eventInputReceived, Qt::QueuedConnection);
}

HandleEvents::~HandleEvents() = default;

// ---- lifecycle ----

void HandleEvents::process()
{
    ThreadWorker::process();
    openJournal();
    primeHoldoff();
    m_checkpointTimer = new QTimer(this);
    connect(m_checkpointTimer, &QTimer::timeout, this, &HandleEvents::checkpointJournal);
    m_checkpointTimer->start(JournalCheckpointMs);
    if (application) {
        m_connections << connect(application.data(), &Application::raceIsClosed, this, &HandleEvents::onRaceIsClosed);
        m_connections << connect(application.data(), &Application::raceIsOpen, this, &HandleEvents::onRaceIsOpen);
        // A worker started again while a race is open takes it up at once.
        if (application->runningRace() && application->runningRace()->getEventsModel())
            onRaceIsOpen();
    }
    m_ready = true;
}

void HandleEvents::openJournal()
{
    try {
        m_rawEventsBiz = std::make_unique<Biz::RawEventsBiz>();
        return;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    try {
        const QString folder = qApp ? qApp->property("DB_DIR").toString() : QString();
        BizHW::BizFSChecker(QDir(folder), QDir::current()).check();
        // The journal is set aside with a time stamp, never deleted: its
        // unconfirmed impulses stay recoverable by hand.
        m_rawEventsBiz = std::make_unique<Biz::RawEventsBiz>(Dal_QxORM::RawEventsDal::createRecovering());
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void HandleEvents::primeHoldoff()
{
    if (!m_rawEventsBiz)
        return;
    try {
        const qint64 now = DateTime::getDateTime();
        for (const EventPtr &raw : m_rawEventsBiz->list(false)) {
            if (!raw->getTicks() || *raw->getTicks() >= now || !(raw->getFlag() & Flags::RAW_EVENT_CONFIRMED_FLAG))
                continue;
            m_holdoffByChannel[qMakePair(int(raw->getBibNumber()), int(raw->getPhysicalChannel()))] = *raw->getTicks();
            if (raw->getDeviceId())
                m_holdoffByDevice[std::make_tuple(*raw->getDeviceId(), int(raw->getLogicalChannel()), 0)] =
                    *raw->getTicks();
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void HandleEvents::checkpointJournal()
{
    if (!m_rawEventsBiz || m_journalWrites == 0 || m_checkpointRunning->exchange(true))
        return;
    m_journalWrites = 0;
    const QString path = qApp ? qApp->property("DATABASE_NAME_RAW_EVENTS").toString() : QString();
    const auto running = m_checkpointRunning;
    QThreadPool::globalInstance()->start([path, running]() {
        Dal_QxORM::RawEventsDal::checkpointAside(path);
        *running = false;
    });
}

void HandleEvents::quitHandler()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    // A timer can only be stopped in its own thread; the worker itself is
    // deleted from the main thread once this one has ended.
    delete m_checkpointTimer;
    m_checkpointTimer = nullptr;
    // The journal's connection belongs to this thread and goes with it.
    m_rawEventsBiz.reset();
    ThreadWorker::quitHandler();
}

void HandleEvents::clearEventsHandler(const QVariant &idRace)
{
    if (!m_rawEventsBiz || !idRace.isValid())
        return;
    try {
        m_rawEventsBiz->clearConfirmed(idRace);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

// ---- one impulse ----

void HandleEvents::remember(quint32 eventId)
{
    if (eventId == NoMessageId)
        return;
    confirmTUEvent(eventId);
    m_lastId = eventId;
    m_hasLastId = true;
}

void HandleEvents::eventInputReceived(protoTimingd::EventInput eventInput)
{
    m_receivedEventInputs.fetchAndAddRelaxed(1);
    const auto handled = qScopeGuard([this] { m_handledEventInputs.fetchAndAddRelaxed(1); });
    const quint32 eventId = eventInput.eventid();
    const qint64 physicalChannel = qint64(eventInput.type());
    const int edge = int(eventInput.edge());
    auto event = EventPtr::create();
    EventPtr rawCopy;
    {
        QMutexLocker locker(&m_mutex);
        if (!application)
            return;
        if (m_suspended) {
            confirmTUEvent(eventId);
            return;
        }
        if (physicalChannel == Kov3Enum::QC0_CODE) {
            const auto synchroAt = application->synchroAtTicks();
            if (synchroAt && qint64(std::fabs(double(*synchroAt - eventInput.ticks()))) < SynchroPulseWindow) {
                confirmTUEvent(eventId);
                return;
            }
        }
        if (m_hasLastId && eventId != NoMessageId && eventId == m_lastId) {
            confirmTUEvent(eventId);
            return;
        }
        // The type is an open enum: a number below 0 names no input either.
        if (physicalChannel < 0 || physicalChannel >= Kov3Enum::QLAST_CODE) {
            confirmTUEvent(eventId);
            return;
        }
        const QSharedPointer<RunningRace> race = application->runningRace();
        const bool raceOpen = race && race->getEventsModel();
        qint64 ticks = eventInput.ticks();
        qint64 logicalChannel = Flags::QNO_LOGICAL_CHANNEL;
        if (raceOpen) {
            logicalChannel = race->getPhysic2Logic(int(physicalChannel));
            if (race->getRadioEventCorrectionEnabled(int(physicalChannel)))
                ticks -= RadioCorrectionTicks;
        }
        event->setIdEvent(EventsListModelEx::uuidToString(QUuid::createUuid()));
        event->setTicks(ticks);
        event->setPhysicalChannel(physicalChannel);
        event->setLogicalChannel(logicalChannel);

        // The line-test screen follows the inputs' edges.
        const bool definedEdge = edge == protoTimingd::EDGE_FALLING || edge == protoTimingd::EDGE_RISING;
        const bool falling = edge == protoTimingd::EDGE_FALLING;
        if (!application->isInStatusLine()) {
            if (definedEdge && physicalChannel >= Kov3Enum::QC9_CODE)
                Q_EMIT application->statusLineEvent(uint(physicalChannel), falling);
            if (!application->isInStatusLine() && raceOpen && race->programObject(IntakeSwimming)
                && (falling || edge == protoTimingd::EDGE_UNDEFINED))
                Q_EMIT application->statusLineEvent(uint(physicalChannel), true);
        } else {
            if (definedEdge && physicalChannel >= Kov3Enum::QC0_CODE && physicalChannel <= Kov3Enum::QC9_CODE)
                Q_EMIT application->statusLineEvent(uint(physicalChannel), falling);
            if (!raceOpen && falling)
                application->sound1250Hz();
        }

        if (raceOpen) {
            if (!race->acceptsEdge(int(physicalChannel), edge)) {
                remember(eventId);
                return;
            }
            event->setIdRace(race->getRace());
            rawCopy = EventPtr::create(event->getIdEvent());
            rawCopy->setIdRace(race->getRace());
            rawCopy->setTicks(ticks);
            rawCopy->setPhysicalChannel(physicalChannel);
            rawCopy->setLogicalChannel(logicalChannel);
            rawCopy->setFlag(falling ? 1 : 2);
        } else if (edge == protoTimingd::EDGE_RISING) {
            remember(eventId);
            return;
        } else if (application->raceRecovery() && !application->isCheckSynchro()) {
            // The race that was open before the program ended is not back
            // yet: the impulse waits in the journal for it.
            journalForRecovery(event, edge);
            remember(eventId);
            return;
        }
        remember(eventId);
    }
    // Outside the lock: the dispatch calls into the GUI thread and waits for it.
    try {
        if (!putRawEvent(event, rawCopy, false, false, false))
            confirmEvent(rawCopy);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void HandleEvents::eventRadioSignalQualityReceived(protoTimingd::EventRadioSignalQuality eventRadioSignalQuality)
{
    QMutexLocker locker(&m_mutex);
    confirmTUEvent(eventRadioSignalQuality.eventid());
    // A float outside the int range (or not a number) has no integer part to
    // show: the screen gets 0 rather than an undefined conversion.
    const float quality = eventRadioSignalQuality.quality();
    const int wholeQuality = std::isfinite(quality) && std::fabs(quality) < 2147483520.0f ? int(quality) : 0;
    if (application)
        Q_EMIT application->testRadioQuality(wholeQuality);
}

void HandleEvents::eventBTConnectReceived(protoTimingd::EventBTConnect eventBTConnect)
{
    QMutexLocker locker(&m_mutex);
    confirmTUEvent(eventBTConnect.eventid());
}

void HandleEvents::journalForRecovery(const EventPtr &event, int edge)
{
    if (!m_rawEventsBiz)
        return;
    auto raw = EventPtr::create(event->getIdEvent());
    // No race yet: an empty race id marks the row as waiting for one.
    raw->setIdRace(QSharedPointer<Entities::Race>::create(QVariant(QString(QLatin1String("")))));
    raw->setTicks(event->getTicks());
    raw->setPhysicalChannel(event->getPhysicalChannel());
    raw->setLogicalChannel(event->getLogicalChannel());
    raw->setFlag(edge == protoTimingd::EDGE_FALLING ? 1 : 2);
    try {
        m_rawEventsBiz->add(raw);
        journalWritten();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

// ---- confirmation ----

void HandleEvents::confirmEvent(const EventPtr &rawEvent)
{
    if (!rawEvent || !intakeHasRace(rawEvent) || !m_rawEventsBiz)
        return;
    try {
        const qint64 flag = rawEvent->getFlag();
        if (!(flag & Flags::RAW_EVENT_CONFIRMED_FLAG))
            rawEvent->setFlag(flag | Flags::RAW_EVENT_CONFIRMED_FLAG);
        m_rawEventsBiz->update(rawEvent);
        journalWritten();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void HandleEvents::confirmEventById(const QVariant &idEvent)
{
    if (!m_rawEventsBiz)
        return;
    try {
        confirmEvent(m_rawEventsBiz->getSingle(QVariant(intakeBareUuid(idEvent)), false));
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

// ---- race open: the journal's unhandled impulses ----

void HandleEvents::onRaceIsOpen()
{
    const QSharedPointer<RunningRace> race = application ? application->runningRace() : nullptr;
    if (!race || !race->getEventsModel())
        return;
    // A plain queued call: the model's thread never waits for this one, which
    // may itself be waiting for the model's thread.
    connect(race->getEventsModel(), &EventsListModelEx::confirmRawEvent, this, &HandleEvents::confirmEventById,
            Qt::ConnectionType(Qt::UniqueConnection | Qt::QueuedConnection));
    replayJournal(race);
}

void HandleEvents::replayJournal(const QSharedPointer<RunningRace> &race)
{
    if (!m_rawEventsBiz)
        return;
    int replayed = 0;
    int alreadyStored = 0;
    try {
        const QVariant idRace = race->getIdRace();
        EventsListModelEx *model = race->getEventsModel();
        // Every open takes up what the journal still holds for the race:
        // impulses of a run that ended abruptly, impulses still queued when
        // the race was closed, and impulses that came while it was being
        // recovered.
        for (const EventPtr &raw : m_rawEventsBiz->list(false)) {
            if (raw->getFlag() & Flags::RAW_EVENT_CONFIRMED_FLAG)
                continue;
            if (!intakeHasRace(raw)) {
                const int edge = (raw->getFlag() & 1) ? protoTimingd::EDGE_FALLING : protoTimingd::EDGE_RISING;
                raw->setIdRace(race->getRace());
                if (!race->acceptsEdge(int(raw->getPhysicalChannel()), edge)) {
                    confirmEvent(raw);
                    continue;
                }
                raw->setLogicalChannel(race->getPhysic2Logic(int(raw->getPhysicalChannel())));
                if (raw->getTicks() && race->getRadioEventCorrectionEnabled(int(raw->getPhysicalChannel())))
                    raw->setTicks(*raw->getTicks() - RadioCorrectionTicks);
                m_rawEventsBiz->update(raw);
            } else if (raw->getIdRace()->getIdRace() != idRace) {
                continue;
            }
            // Stored before the program ended, confirmed too late: storing it
            // again would count it twice.
            if (model->findById(raw->getIdEvent())) {
                confirmEvent(raw);
                ++alreadyStored;
                continue;
            }
            // The edge kept in the raw copy must not pass for a kind bit.
            raw->setFlag(raw->getFlag() & ~Flags::KIND_MASK);
            const bool wasLocked = raw->getFlag() & Flags::WAS_LOCKED_FLAG;
            if (!putRawEvent(raw, EventPtr(), true, wasLocked, false))
                confirmEvent(raw);
            ++replayed;
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    qDebug().noquote() << QStringLiteral("Raw events replayed: %1, already stored: %2").arg(replayed).arg(alreadyStored);
}

// ---- hold-off ----

bool HandleEvents::needsHoldoffCheck(int logicalChannel, int physicalChannel) const
{
    if ((physicalChannel >= 176 && physicalChannel <= 191) || (physicalChannel >= 224 && physicalChannel <= 287)
        || (physicalChannel >= 544 && physicalChannel <= 559))
        return true;
    const QSharedPointer<RunningRace> race = application ? application->runningRace() : nullptr;
    SystemHw *hw = application ? application->systemHw() : nullptr;
    if (!race || !hw)
        return true;
    const auto maps = race->channelMaps();
    if (maps->lineStatusStart.value(logicalChannel, false) && hw->lineStatusStartHoldoff())
        return false;
    if (maps->lineStatusLap.value(logicalChannel, false) && hw->lineStatusLapHoldoff())
        return false;
    if (maps->lineStatusStop.value(logicalChannel, false) && hw->lineStatusStopHoldoff())
        return false;
    if (maps->lineStatusAux.value(logicalChannel, false) && hw->lineStatusAuxHoldoff())
        return false;
    return true;
}

bool HandleEvents::checkHoldoff(qint64 ticks, int physicalChannel, int logicalChannel, const QVariant &bibVariant,
                                const boost::optional<qint64> &deviceId, boost::optional<qint64> *intervalOut)
{
    if (!application || uint(physicalChannel) > uint(Kov3Enum::QLAST_CODE))
        return false;
    const int bib = bibVariant.isValid() ? bibVariant.toInt() : 0;
    const auto key = qMakePair(bib, physicalChannel);
    const qint64 previous = m_holdoffByChannel.value(key, 0);
    const QSharedPointer<RunningRace> race = application->runningRace();
    qint64 holdoff = NoRaceHoldoffTicks;
    if (race) {
        holdoff = race->holdoffTicks(physicalChannel);
        QObject *pcOnline = race->programObject(IntakePcOnline);
        if (pcOnline && pcOnline->property("isHoldHoffTimeFastTube").toBool() && !(logicalChannel & 1))
            holdoff = pcOnline->property("holdHoffTimeFastTubeTicks").toLongLong();
    }
    if (holdoff != 0) {
        if (ticks >= previous - ClockBackTicks && ticks - previous <= holdoff)
            return false;
        QObject *swimming = race ? race->programObject(IntakeSwimming) : nullptr;
        const bool rowing = swimming && swimming->property("configuration").toInt() == IntakeRowing;
        if (deviceId && !rowing) {
            const auto deviceKey = std::make_tuple(*deviceId, logicalChannel, bib);
            const qint64 previousOfDevice = m_holdoffByDevice.value(deviceKey, 0);
            if (ticks >= previousOfDevice - ClockBackTicks && ticks - previousOfDevice <= holdoff)
                return false;
            m_holdoffByDevice[deviceKey] = ticks;
        }
    }
    m_holdoffByChannel[key] = ticks;
    // The simple stopwatch's minimum interval between two impulses.
    QObject *simpleStopwatch = race ? race->programObject(IntakeSimpleStopwatch) : nullptr;
    const qint64 minimum = simpleStopwatch ? simpleStopwatch->property("holdoffTime").toLongLong() : 0;
    if (minimum == 0)
        return true;
    if (ticks - previous <= minimum)
        return false;
    if (intervalOut)
        *intervalOut = ticks - previous;
    return true;
}

// ---- the dispatcher ----

void HandleEvents::beep(int frequency, bool replay)
{
    if (replay || !application)
        return;
    if (frequency == 750)
        application->sound750Hz();
    else if (frequency == 1250)
        application->sound1250Hz();
    else
        application->sound1000Hz();
}

void HandleEvents::writeRawCopy(const EventPtr &rawCopy)
{
    if (rawCopy && m_rawEventsBiz) {
        m_rawEventsBiz->add(rawCopy);
        journalWritten();
    }
}

bool HandleEvents::judgeImpulse(const QSharedPointer<RunningRace> &race, const EventPtr &event, bool replay)
{
    QObject *showJumping = race->programObject(IntakeShowJumping);
    if (!showJumping || !showJumping->property("isPenaltyFromVantor").toBool() || event->getBibNumber() == 0)
        return false;
    const qint64 ticks = event->getTicks().value();
    if (m_hasLastJudgeTicks && std::llabs(ticks - m_lastJudgeTicks) < JudgeRepeatTicks)
        return true;
    m_lastJudgeTicks = ticks;
    m_hasLastJudgeTicks = true;
    const qint64 physical = event->getPhysicalChannel();
    const uint judge = isIntakeRadio(physical) ? uint(physical & 0xF) : 0;
    if (race->printer)
        race->printer->printText(1, 2, tr("Judge: %1").arg(judge) + QStringLiteral("\r\n"));
    Utils::postMailbox(3, 16, QVariant(qint64(event->getBibNumber())), QVariant());
    beep(1250, replay);
    return true;
}

bool HandleEvents::smartFilter(const QSharedPointer<RunningRace> &race, const EventPtr &event,
                               const EventPtr &rawCopy, bool replay)
{
    if (!race->isTovantiFilterEnabled || event->getBibNumber() != 0 || !isIntakeRadio(event->getPhysicalChannel()))
        return false;
    const qint64 logical = event->getLogicalChannel();
    Kind kind;
    int frequency = 1250;
    if (logical == Flags::QSTOP) {
        kind = StopKind;
    } else if (logical == Flags::QSTART) {
        kind = StartKind;
    } else if (logical <= Flags::QMAX_LAP_NUMBER || logical == Flags::QLAP_GENERIC) {
        kind = LapKind;
        frequency = 1000;
    } else {
        return false;
    }
    // Journaled like every other impulse, so that a crash before the store
    // leaves it to the replay.
    writeRawCopy(rawCopy);
    bool stored = true;
    if (!race->isLogicalChannelActive(int(logical))) {
        event->setFlag(event->getFlag() | Flags::RAW_EVENT_CONFIRMED_FLAG);
        stored = !race->getEventsModel()->skipRawEvent(event, 1, quint64(kind)).isNull();
    }
    beep(frequency, replay);
    if (stored)
        confirmEvent(event);
    return true;
}

bool HandleEvents::putRawEvent(const EventPtr &event, const EventPtr &rawCopy, bool replay, bool wasLocked,
                               bool bibInHoldoff)
{
    try {
        if (!application || !event)
            return false;
        const QSharedPointer<RunningRace> race = application->runningRace();
        const bool raceOpen = race && race->getEventsModel();
        const int physical = int(event->getPhysicalChannel());
        const qint64 logical = raceOpen
            ? qint64(race->getPhysic2Logic(physical))
            : qint64(application->defaultPhysic2Logic().value(physical, int(RunningRace::NotAssigned)));
        if (event->getLogicalChannel() != logical)
            event->setLogicalChannel(logical);

        if (application->isCheckSynchro() || application->isTestSynchro()) {
            beep(1250, replay);
            if (logical == Flags::QSTART)
                Q_EMIT application->synchroEvent(uint(physical), event->getTicks().value());
            if (!application->isCheckSynchro())
                application->clearIsTestSynchroSilently();
            return false;
        }
        if (!raceOpen || application->isInSynchroMenu())
            return false;
        event->setTicks(DateTime::truncateToDmil(event->getTicks()));
        if (race->net && race->net->isActive() && race->net->isLogicalChannelMirrored(int(logical)))
            return true;
        if (judgeImpulse(race, event, replay))
            return false;

        if (needsHoldoffCheck(int(logical), physical)) {
            QObject *swimming = race->programObject(IntakeSwimming);
            const QVariant bib =
                bibInHoldoff || isIntakeRowing(swimming) ? QVariant(qint64(event->getBibNumber())) : QVariant();
            boost::optional<qint64> interval;
            if (!checkHoldoff(event->getTicks().value(), physical, int(logical), bib, event->getDeviceId(),
                              &interval))
                return false;
            event->setTicksAux(interval);
        }

        qint64 channel = logical;
        if (QObject *parallel = race->programObject(IntakeParallelSlalom);
            parallel && parallel->property("leftTrackSide").toLongLong() == IntakeBlueLeftTrack) {
            const bool singleStart = parallel->property("startMode").toInt() == IntakeSingleStartMode;
            if (channel == 0)
                channel = singleStart ? 0 : 1;
            else if (channel == 1)
                channel = singleStart ? 1 : 0;
            else if (channel == 2)
                channel = Flags::QSTOP;
            else if (channel == Flags::QSTOP)
                channel = 2;
            else
                channel = (channel & 1) ? channel + 1 : channel - 1;
            event->setLogicalChannel(channel);
        }
        // The programs that take a start as a stop (simple stopwatch,
        // parallel slalom) and the hippodrome sequences of the simple
        // stopwatch decide here once they run; none of them does yet.

        if (smartFilter(race, event, rawCopy, replay))
            return true;
        writeRawCopy(rawCopy);

        channel = event->getLogicalChannel();
        if (channel == Flags::QSTOP)
            return dispatchStop(race, event, replay, wasLocked);
        if (channel == Flags::QSTART)
            return dispatchStart(race, event, replay, wasLocked);
        if (channel == Flags::QMANUAL)
            return dispatchManual(race, event, replay);
        if (channel <= Flags::QMAX_LAP_NUMBER || channel == Flags::QLAP_GENERIC)
            return dispatchLap(race, event, replay, wasLocked);
        // Auxiliary and unassigned channels: journaled, nothing else.
        return true;
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::HandleEvents::putRawEvent", __FILE__, __LINE__);
    }
    // The raw row stays unconfirmed and comes back with the next replay.
    return true;
}

bool HandleEvents::lockedLine(const QSharedPointer<RunningRace> &race, const EventPtr &event, Kind kind,
                              bool wasLocked)
{
    // The single-start program's edit-menu bib is given here once that program runs.
    if (!wasLocked
        && (!race->isLogicalChannelActive(int(event->getLogicalChannel())) || isIntakeKey(event->getPhysicalChannel())))
        return false;
    if (!(event->getFlag() & Flags::WAS_LOCKED_FLAG)) {
        event->setFlag(event->getFlag() | Flags::WAS_LOCKED_FLAG);
        if (m_rawEventsBiz) {
            m_rawEventsBiz->update(event);
            journalWritten();
        }
    }
    event->setFlag(event->getFlag() | kind);
    RawEventsListModel::putEventToList(3, event);
    return true;
}

bool HandleEvents::storeAsMemo(const QSharedPointer<RunningRace> &race, const EventPtr &event, Kind kind,
                               std::initializer_list<int> sources)
{
    if (!race->getIsInMemo())
        return false;
    const int source = race->getMemoFilterSource();
    if (std::find(sources.begin(), sources.end(), source) == sources.end())
        return false;
    // Set before the store, so that the model does not ask this thread to confirm it.
    event->setFlag(event->getFlag() | Flags::RAW_EVENT_CONFIRMED_FLAG);
    // Confirmed only once stored: an impulse whose event could not be stored
    // stays in the journal for the next replay.
    if (race->getEventsModel()->storeMemoEvent(event, int(race->getCurrentRun()), quint64(kind)))
        confirmEvent(event);
    return true;
}

bool HandleEvents::dispatchStop(const QSharedPointer<RunningRace> &race, const EventPtr &event, bool replay,
                                bool wasLocked)
{
    if (!lockedLine(race, event, StopKind, wasLocked)
        && !storeAsMemo(race, event, StopKind, {int(Flags::QSTOP), int(Flags::QNO_LOGICAL_CHANNEL)})) {
        // The single-start rules store or skip the stop here once that program runs.
        RawEventsListModel::putEventToList(1, event);
        const bool bibShowJumping = race->programObject(IntakeShowJumping) && event->getBibNumber() != 0;
        if (!race->programObject(IntakeSwimming) && !bibShowJumping) {
            race->programFlags[0] = false;
            if (!race->programObject(IntakeSimpleStopwatch) && !race->programObject(IntakePcOnline))
                race->programFlags[1] = false;
        }
    }
    beep(750, replay);
    return true;
}

bool HandleEvents::dispatchStart(const QSharedPointer<RunningRace> &race, const EventPtr &event, bool replay,
                                 bool wasLocked)
{
    if (!lockedLine(race, event, StartKind, wasLocked)
        && !storeAsMemo(race, event, StartKind, {int(Flags::QSTART), int(Flags::QNO_LOGICAL_CHANNEL)}))
        RawEventsListModel::putEventToList(0, event);
    beep(1250, replay);
    return true;
}

bool HandleEvents::dispatchLap(const QSharedPointer<RunningRace> &race, const EventPtr &event, bool replay,
                               bool wasLocked)
{
    const qint64 channel = event->getLogicalChannel();
    if (Sema *sema = race->sema) {
        const int kind = race->programKindAsInt();
        const bool twoCourses = kind == 3 || kind == 6;
        const qint64 red = sema->property("logicalChannelFalseStart").toLongLong();
        const qint64 blue = sema->property("logicalChannelBlueFalseStart").toLongLong();
        const bool armed = sema->property("setTimeFalseStart").toLongLong() != 0
            || sema->property("legalTimeFalseStart").toLongLong() != 0;
        const bool swimmingLane = (channel == 3 || channel == 4) && race->programObject(IntakeSwimming);
        if (armed && (channel == red || (channel == blue && twoCourses) || swimmingLane)) {
            if (twoCourses && channel == red)
                event->setLogicalChannel(IntakeFalseStartRed);
            else if (channel == blue)
                event->setLogicalChannel(IntakeFalseStartBlue);
            else if (channel == 3)
                event->setLogicalChannel(IntakeFalseStartLane3);
            else if (channel == 4)
                event->setLogicalChannel(IntakeFalseStartLane4);
            RawEventsListModel::putEventToList(2, event);
            beep(1000, replay);
            return true;
        }
    }
    if (!lockedLine(race, event, LapKind, wasLocked)) {
        // The single-start and swimming rules take the lap here once those programs run.
        RawEventsListModel::putEventToList(2, event);
        if (!race->programObject(IntakePcOnline) && !race->programObject(IntakeSwimming))
            race->programFlags[1] = false;
    }
    beep(1000, replay);
    return true;
}

bool HandleEvents::dispatchManual(const QSharedPointer<RunningRace> &race, const EventPtr &event, bool replay)
{
    EventsListModelEx *model = race->getEventsModel();
    auto manual = EventPtr::create();
    model->setLastManualNumber(model->lastManualNumber() + 1);
    manual->setBibNumber(model->lastManualNumber());
    manual->setTicks(event->getTicks());
    manual->setPhysicalChannel(event->getPhysicalChannel());
    manual->setLogicalChannel(Flags::QMANUAL);
    if (race->printer)
        race->printer->printEventLine(manual, Printer::EventLineKind(10), 1, false);
    beep(1000, replay);
    return false;
}

} // namespace Vq::Kov3::UI
