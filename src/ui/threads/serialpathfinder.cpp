#include "serialpathfinder.h"

#include "application.h"
#include "basedal_qxorm_orvix.h"
#include "btdevices.h"
#include "clima.h"
#include "cyclichandlerex.h"
#include "athleteslistmodelex.h"
#include "eventslistmodelex.h"
#include "groupslistmodelex.h"
#include "kov3enum.h"
#include "kovnet.h"
#include "kovnetframes.h"
#include "printer.h"
#include "startinglistslistmodelex.h"
#include "modem.h"
#include "pendreldevice.h"
#include "runningdisplayboard.h"
#include "runningrace.h"
#include "serial.h"
#include "systemhw.h"
#include "utils.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>

#include <cstdio>

namespace Vq::Kov3::UI {

namespace {

constexpr int PathFinderInputWaitMs = 300;
constexpr uint PathFinderTickBib = 60000;
constexpr int PathFinderLastChannel = 575;
constexpr uint PathFinderStopChannel = 0xFFFF;
constexpr quint64 PathFinderAnnulled = 0x20;
// Annulled, speed, skipped, skipped-lap and memorised stops are no finish.
constexpr quint64 PathFinderRestartNand = 0x1408030;
constexpr int PathFinderBoardStop = 513;
constexpr int PathFinderBoardBeforeStart = 37;

} // namespace

SerialPathFinder::SerialPathFinder(QObject *parent)
    : SerialPathFinder(application ? application->serial() : nullptr, parent)
{
}

SerialPathFinder::SerialPathFinder(Serial *serial, QObject *parent)
    : ThreadWorker(parent)
    , m_serial(serial)
{
    // The loop never returns to its thread's event loop: the stop must run in the caller's thread.
    connect(this, &ThreadWorker::quit, this, &SerialPathFinder::quitHandler, Qt::DirectConnection);
    if (m_serial)
        m_interpreter = std::make_unique<SerialInterpreter>(*m_serial, *this);
}

SerialPathFinder::~SerialPathFinder() = default;

void SerialPathFinder::quitHandler()
{
    m_quit = true;
    QMutexLocker locker(&m_suspendMutex);
    m_suspend = false;
    m_suspendCondition.wakeAll();
}

void SerialPathFinder::suspendThread()
{
    {
        QMutexLocker locker(&m_suspendMutex);
        if (m_quit)
            return;
        m_suspend = true;
    }
    // The worker parks only between passes.
    QThread *own = thread();
    while (!isParked() && !m_quit && own && own->isRunning() && QThread::currentThread() != own)
        Utils::processEvents(100);
}

void SerialPathFinder::resumeThread()
{
    QMutexLocker locker(&m_suspendMutex);
    m_suspend = false;
    m_suspendCondition.wakeAll();
}

bool SerialPathFinder::isParked() const
{
    QMutexLocker locker(&m_suspendMutex);
    return m_parked;
}

void SerialPathFinder::releaseRace(const RunningRace *race)
{
    QThread *own = thread();
    while (race && m_raceInUse.load() == race && QThread::currentThread() != own && own && own->isRunning())
        Utils::processEvents(10);
}

QSharedPointer<RunningRace> SerialPathFinder::currentRace() const
{
    QMutexLocker locker(&m_raceMutex);
    return m_race;
}

void SerialPathFinder::process()
{
    qDebug().noquote() << QStringLiteral("Started %1").arg(QThread::currentThread()->objectName());
    while (!m_quit) {
        m_busy = false;
        {
            QMutexLocker locker(&m_suspendMutex);
            if (m_suspend && !m_quit) {
                m_parked = true;
                while (m_suspend && !m_quit)
                    m_suspendCondition.wait(&m_suspendMutex);
                m_parked = false;
            }
        }
        if (m_quit || !m_interpreter)
            break;
        const auto item = m_serial->inputMailbox().take(PathFinderInputWaitMs);
        if (!item || !*item)
            continue;
        m_busy = true;
        try {
            const QSharedPointer<RunningRace> race = application ? application->runningRace() : nullptr;
            // Marked in use before the closing flag is read: a close either
            // sees the mark and waits, or this pass sees the flag.
            m_raceInUse = race.data();
            {
                QMutexLocker locker(&m_raceMutex);
                m_race = race && !application->isRaceClosing() ? race : nullptr;
            }
            m_interpreter->servePort(**item);
        } catch (const std::exception &e) {
            Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::SerialPathFinder::process", __FILE__, __LINE__);
        }
        {
            QMutexLocker locker(&m_raceMutex);
            m_race.reset();
        }
        m_raceInUse = nullptr;
    }
    m_busy = false;
    Dal_QxORM::closeThreadConnection();
    ThreadWorker::quitHandler();
}

bool SerialPathFinder::stopRequested()
{
    return m_quit || (application && (application->isClosing() || application->isRaceClosing()));
}

bool SerialPathFinder::hasRace()
{
    return !currentRace().isNull();
}

void SerialPathFinder::clockMessage(const QString &type, const QString &section, const QString &id,
                                    const QJsonArray &data, const SerialPortInfo &port)
{
    Q_UNUSED(port)
    PendrelDevice *clock = application ? application->pendrelDevice() : nullptr;
    if (!clock)
        return;
    // This desktop has no radio link, so no device address belongs to a port.
    if (type == QLatin1String("Sema"))
        clock->convertJSonArray(section, data, QString());
    else if (type == QLatin1String("SemaACK"))
        clock->acknowledgeCommand(id, section, data);
    else if (type == QLatin1String("SemaError"))
        clock->checkError(section, data);
}

bool SerialPathFinder::jsonFrame(const QString &type, const QString &section, const QString &id,
                                 const QJsonArray &data, const SerialPortInfo &port)
{
    Q_UNUSED(port)
    const auto race = currentRace();
    KovNet *net = race ? race->getNet() : nullptr;
    if (!net)
        return false;
    // The same receivers as the mirroring link's, each applying a list in one transaction.
    const KovNet::Applied applied = net->applyMessage(KovNetMessage {type, section, id, data});
    return applied == KovNet::Applied::Stored || applied == KovNet::Applied::Ignored;
}

int SerialPathFinder::programKind()
{
    const auto race = currentRace();
    return race ? int(race->getProgramKind()) : 0;
}

QList<QSharedPointer<Entities::Athlete>> SerialPathFinder::athletesOf(const QList<SerialUploadedAthlete> &athletes)
{
    QList<QSharedPointer<Entities::Athlete>> list;
    list.reserve(athletes.size());
    for (const SerialUploadedAthlete &uploaded : athletes) {
        auto athlete = QSharedPointer<Entities::Athlete>::create(QVariant());
        athlete->setBibNumber(qlonglong(uploaded.bib));
        athlete->setNation(uploaded.nation);
        athlete->setSurname(uploaded.surname);
        athlete->setName(uploaded.name);
        list.append(athlete);
    }
    return list;
}

bool SerialPathFinder::applyAthleteList(const QList<SerialUploadedAthlete> &athletes)
{
    const auto race = currentRace();
    return race && race->athletesModel && race->athletesModel->replaceByBib(athletesOf(athletes));
}

bool SerialPathFinder::applyGroupList(const QList<SerialUploadedRange> &ranges)
{
    const auto race = currentRace();
    if (!race || !race->groupsModel)
        return false;
    QList<Exchange::GroupRecord> records;
    for (const SerialUploadedRange &range : ranges) {
        if (records.isEmpty() || records.last().groupIndex != qlonglong(range.groupIndex)) {
            Exchange::GroupRecord record;
            record.run = 1;
            record.groupIndex = range.groupIndex;
            record.groupName = range.name;
            record.isStartGroup = false;
            records.append(record);
        }
        Exchange::GroupBibRecord bibs;
        bibs.bibFrom = range.from;
        bibs.bibTo = range.to;
        records.last().bibs.append(bibs);
    }
    return race->groupsModel->replaceUploaded(records);
}

bool SerialPathFinder::applyStartList(const SerialStartListUpload &upload)
{
    const auto race = currentRace();
    if (!race || !race->startingListModel)
        return false;
    StartingListsListModelEx::ListType entries;
    entries.reserve(upload.entries.size());
    for (const SerialUploadedStart &start : upload.entries) {
        auto entry = QSharedPointer<Entities::StartingList>::create(QVariant());
        entry->setBibNumber(qlonglong(start.bib));
        entry->setRun(qlonglong(start.run));
        entry->setStartTime(start.startTime);
        entries.append(entry);
    }
    if (!race->startingListModel->mergeUploaded(entries, upload.replacedRuns))
        return false;
    // The running program takes the new order of start.
    if (race->getProgramKind() <= 1)
        Utils::postMailbox(0, 9);
    else
        Utils::postMailbox(3, 2);
    return true;
}

void SerialPathFinder::clearStartLists(uint run)
{
    const auto race = currentRace();
    StartingListsListModelEx *model = race ? race->startingListModel : nullptr;
    if (!model)
        return;
    runInGuiThread([model, run] {
        if (run != 0)
            model->clearStartingLists(run);
        else
            model->clearStartingLists();
        model->sendNetData();
    });
    if (race->nextStartingListModel) {
        StartingListsListModelEx *next = race->nextStartingListModel;
        runInGuiThread([next] { next->refresh(); });
    }
    // The single-start program rereads its list once for the run and once for the lists.
    if (run != 0)
        Utils::postMailbox(0, 9);
    Utils::postMailbox(0, 9);
}

bool SerialPathFinder::applySwimmingHeat(const SerialSwimmingHeat &heat)
{
    // The swimming program takes its heats once it is built; until then the heat is only logged.
    qInfo().noquote() << QStringLiteral("Serial input: swimming heat %1 of run %2 received").arg(heat.heat).arg(heat.run);
    return true;
}

void SerialPathFinder::printLine(const QByteArray &line)
{
    if (Printer *printer = application ? application->printer() : nullptr)
        printer->print(0, 0, "%s\r\n", line.constData());
}

void SerialPathFinder::formMessage(const QString &text)
{
    if (application)
        Q_EMIT application->showFormMessage(text);
}

void SerialPathFinder::infoMessage(const QString &text, int ms, const QString &color)
{
    Utils::showInfoMessage(text, ms, color);
}

bool SerialPathFinder::weatherProbeInUse()
{
    return application && application->clima() && application->clima()->isUsingClimaProbe();
}

bool SerialPathFinder::btDeviceFrame(const QByteArray &frame, const QString &address)
{
    BTDevices *devices = application ? application->btDevices() : nullptr;
    return devices && devices->parseData(frame, address);
}

int SerialPathFinder::modemTypeOn(const SerialPortInfo &port)
{
    const auto race = currentRace();
    Modem *modem = race ? race->modem : nullptr;
    if (!modem || port.type == SerialEnum::SER_VIRTUAL
        || int(port.type) != Modem::toSerialType(modem->getModemSerialType()))
        return ModemEnum::MODEM_TYPE_DISABLED;
    return modem->getModemType();
}

void SerialPathFinder::modemReply(const QByteArray &line, ModemReplySource &source)
{
    const auto race = currentRace();
    if (race && race->modem)
        race->modem->handleReply(line, source);
}

void SerialPathFinder::climaSample(const ClimaSample &sample)
{
    if (application && application->clima())
        application->clima()->addClimaSample(sample);
}

void SerialPathFinder::snowTemperatureSample(double value)
{
    if (application && application->clima())
        application->clima()->addSnowTemperatureSample(value);
}

void SerialPathFinder::importEvent(const SerialImportedEvent &event)
{
    const auto race = currentRace();
    if (!race || !race->eventsModel)
        return;
    const uint run = event.useCurrentRun ? race->getCurrentRun() : event.run;
    // The model stores in its own thread; this one waits for it.
    const auto stored = race->eventsModel->importEvent(event.selector, event.bib, run, event.logicalChannel,
                                                       event.ticks, event.physicalChannel, 0, true, event.row);
    if (!stored)
        qInfo().noquote() << QStringLiteral("Serial input: event record '%1' bib %2 run %3 not applied")
                                 .arg(QLatin1Char(event.selector ? event.selector : ' '))
                                 .arg(event.bib)
                                 .arg(run);
}

void SerialPathFinder::runInGuiThread(const std::function<void()> &f)
{
    QObject *gui = QCoreApplication::instance();
    if (!gui || QThread::currentThread() == gui->thread()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(gui, f, Qt::BlockingQueuedConnection);
}

void SerialPathFinder::applySettings(const SerialSettingsCommand &command)
{
    Serial *serial = m_serial;
    runInGuiThread([command, serial] {
        // The race may have closed while the record was on its way.
        const auto race = application ? application->runningRace() : nullptr;
        if (race && !application->isRaceClosing())
            applySettingsToRace(*race, serial, command);
    });
}

void SerialPathFinder::applySettingsToRace(RunningRace &race, Serial *serial, const SerialSettingsCommand &command)
{
    if (command.command.size() < 4 || command.value.size() < 10)
        return;
    const QByteArray v = command.value;
    const auto digit = [&v](int i) { return v.at(i) >= '0' && v.at(i) <= '9'; };
    switch (command.command.at(0)) {
    case '0':
        if (v.at(0) == '0')
            race.displayMode = 1;
        else if (v.at(0) == '1')
            race.displayMode = 0;
        else if (v.at(0) == '2')
            race.displayMode = 2;
        break;
    case '1': {
        static constexpr int Precisions[5] = {5, 3, 2, 1, 0};
        if (v.at(0) >= '0' && v.at(0) <= '4')
            race.setTimePrecision(uint(Precisions[v.at(0) - '0']));
        if (digit(1))
            race.setRoundingThreshold(qint64(v.at(1) - '0') * race.getPrecisionUnit() / 10);
        if (digit(2)) {
            race.isCronoCut = v.at(2) != '0';
            race.publishTimeParametersFor();
        }
        if (digit(3))
            race.setIsIaafRule(v.at(3) != '0');
        break;
    }
    case '2': {
        unsigned logical = 0;
        const QString code = QString::fromLatin1(v.left(3));
        if (serial && std::sscanf(v.mid(3, 3).constData(), "%u", &logical) == 1 && logical <= 255) {
            for (int channel = 0; channel <= PathFinderLastChannel; ++channel) {
                if (serial->channelCode(uint(channel)) == code) {
                    race.setPhysic2Logic(channel, logical);
                    break;
                }
            }
        }
        if (application && application->systemHw())
            application->systemHw()->checkToActivateOrbelo();
        break;
    }
    case '4': {
        unsigned run = 0;
        const int d = v.at(3) - '0';
        if (std::sscanf(v.left(3).constData(), "%u", &run) == 1 && run <= 999 && (d == 0 || d == 1))
            race.setRunsForTotal(int(run), d == 1);
        break;
    }
    case '5': {
        unsigned logical = 0;
        unsigned millis = 0;
        if (std::sscanf(v.left(9).constData(), "%3u%5u", &logical, &millis) == 2)
            race.setHoldoffTimes(logical, qlonglong(millis));
        break;
    }
    case '6':
        for (int k = 1; k <= 4; ++k) {
            const int value = v.at(k - 1) - '0';
            if (value >= 0 && value <= 2)
                race.setTriggerDirection(k, value);
        }
        break;
    case '8':
        // The shell asks the operator; nothing here powers the host off.
        if (command.command.at(3) == '1' && application && application->systemHw())
            Q_EMIT application->systemHw()->isShutDownRequiredChanged(true);
        break;
    default:
        break;
    }
}

bool SerialPathFinder::outputCommand(const SerialOutputCommand &command, const SerialPortInfo &source,
                                     const std::function<void(char tag)> &reply)
{
    Q_UNUSED(source)
    Serial *serial = m_serial;
    bool endPass = false;
    if (!serial)
        return false;
    runInGuiThread([&] {
        const auto race = application ? application->runningRace() : nullptr;
        if (race && !application->isRaceClosing())
            endPass = applyOutputCommand(*race, *serial, command, reply);
    });
    return endPass;
}

bool SerialPathFinder::applyOutputCommand(RunningRace &race, Serial &serial, const SerialOutputCommand &command,
                                          const std::function<void(char tag)> &reply)
{
    CyclicHandlerEx *cyclic = application ? application->cyclicHandler() : nullptr;
    RunningDisplayboard *board = race.getDisplayboard();
    // The error tags of the two tracks also stop their cyclic output.
    const auto trackReply = [&](int track) {
        if (cyclic)
            cyclic->stopCyclicEvent(track);
        reply(track == 1 ? 'H' : 'I');
    };
    switch (command.mode) {
    case 'T': {
        if (application && application->versionType() == Kov3Enum::HERMIL_VERSION) {
            applyHandheldCompetitor(race, command);
            return false;
        }
        const int run = command.firstRun == 0 ? int(race.getCurrentRun()) : int(command.firstRun);
        if (board) {
            if (command.firstNumber != 0)
                board->lockDisplayboard(0, command.firstNumber, run, int(command.firstChannel));
            else
                board->unlockDisplayboard(0);
        }
        race.saveSerialParameters();
        return false;
    }
    case 't':
        if (board && board->isDisplayboardLocked())
            board->unlockDisplayboard(0);
        race.saveSerialParameters();
        return false;
    case 'A':
    case 'B': {
        const int track = command.mode == 'A' ? 1 : 2;
        if (command.firstNumber == PathFinderTickBib) {
            const int tick = command.interval >= 1000 ? SerialEnum::SER_TICK_SEC
                : command.interval >= 100             ? SerialEnum::SER_TICK_DEC
                                                      : SerialEnum::SER_TICK_DISABLED;
            if (tick == SerialEnum::SER_TICK_DISABLED)
                trackReply(track);
            const auto type = command.outputPort.type;
            if (type == SerialEnum::SER_PCA || type == SerialEnum::SER_ALL)
                serial.setSerialTickType(1, tick);
            if (type == SerialEnum::SER_PCB || type == SerialEnum::SER_ALL)
                serial.setSerialTickType(2, tick);
            if (type == SerialEnum::SER_PCA || type == SerialEnum::SER_PCB || type == SerialEnum::SER_ALL)
                race.saveSerialParameters();
            if (board)
                board->reenable(true, true);
            return true;
        }
        if (cyclic)
            cyclic->stopCyclicEvent(track);
        const uint run = command.firstRun == 0 ? race.getCurrentRun() : command.firstRun;
        serial.withDynamicOutput(track, [&](SerialRunning &record) {
            record = SerialRunning();
            record.kind = command.id;
            record.bib = command.firstNumber;
            record.logicalChannel = command.firstChannel;
            record.run = run;
            record.stopBib = command.secondNumber;
            record.stopLogicalChannel = command.secondChannel;
            record.stopRun = command.secondRun;
            record.secondNumber = 0u;
            record.rank = 0u;
            record.period = command.interval;
            record.offset = command.offset;
            record.port = uint(track);
            record.portInfo = command.outputPort;
        });
        if (!serial.startTrackOutput(track))
            trackReply(track);
        return false;
    }
    case 'a':
    case 'b':
    case 'c':
    case 'd': {
        const int port = command.mode - 'a' + 1;
        if (command.firstNumber == PathFinderTickBib)
            serial.setSerialTickType(uint(port), SerialEnum::SER_TICK_DISABLED);
        else if (port <= 2)
            serial.stopTrackOutput(port);
        race.saveSerialParameters();
        return false;
    }
    default:
        return false;
    }
}

void SerialPathFinder::applyHandheldCompetitor(RunningRace &race, const SerialOutputCommand &command)
{
    Printer *printer = application ? application->printer() : nullptr;
    const uint bib = command.firstNumber;
    // Without a run the record means the race's current one, as for the board lock:
    // a search over every run would annul the competitor's other runs too.
    const int run = command.firstRun == 0 ? int(race.getCurrentRun()) : int(command.firstRun);
    if (printer)
        printer->print(0, 0, "Number from PDA: %u\r\n", bib);
    EventsListModelEx *events = race.eventsModel;
    // A stopped competitor sent again runs again: the stored run is annulled.
    // Bib 0 names nobody (the search would take every bib).
    if (events && bib != 0
        && events->findLastEvent(QVariant(), int(bib), run, int(PathFinderStopChannel), {}, 0,
                                 PathFinderRestartNand)) {
        if (printer)
            printer->print(0, 0, "%s", "Restart!!!\r\n");
        EventSearch search;
        events->initEventSearch(search, 0);
        search.BibNumber = bib;
        search.Run = uint(run);
        search.nandBits = PathFinderAnnulled;
        events->setBits(search, PathFinderAnnulled, 0, 'a');
    }
    // The program objects are reached by name: their programs hold the
    // competitor records ("nextBib", "currentBib", "currentRun") and the
    // show-jumping state ("state"). A program without them is left alone.
    const auto offers = [](QObject *program, std::initializer_list<const char *> names) {
        if (!program)
            return false;
        for (const char *name : names) {
            if (program->metaObject()->indexOfProperty(name) < 0) {
                qInfo().noquote() << QStringLiteral("Serial input: the program has no \"%1\"; next competitor not set")
                                         .arg(QLatin1String(name));
                return false;
            }
        }
        return true;
    };
    const uint kind = race.getProgramKind();
    if (kind == 0) {
        QObject *program = race.programObject(0);
        if (offers(program, {"nextBib", "currentBib", "currentRun"})) {
            program->setProperty("nextBib", bib);
            Utils::postMailbox(0, 9);
            const QVariant current = program->property("currentBib");
            const uint next = program->property("nextBib").toUInt();
            if (current.toUInt() == 0 && next != 0) {
                program->setProperty("currentBib", next);
                program->setProperty("currentRun", run);
                if (RunningDisplayboard *board = race.getDisplayboard()) {
                    board->sendCommand(0, PathFinderBoardStop, next, run, 0, race.displayMode, std::nullopt,
                                       std::nullopt);
                    board->sendCommand(0, PathFinderBoardBeforeStart, next, run, 0, race.displayMode,
                                       std::nullopt, std::nullopt);
                }
                Utils::postMailbox(2, 5);
            }
        }
    } else if (kind == 4) {
        QObject *program = race.programObject(4);
        const int state = offers(program, {"state", "nextBib"}) ? program->property("state").toInt() : -1;
        if (state == 0 || state == 2 || state == 3) {
            program->setProperty("nextBib", bib);
            Utils::postMailbox(3, 13);
        }
    }
    race.saveSerialParameters();
}

void SerialPathFinder::queueRequest(const QSharedPointer<SerialRequest> &request)
{
    m_requests.push(request);
    Utils::signalSemaphore(SIGNAL_SERIAL_SCHEDULER);
}

void SerialPathFinder::waitWhileBusy()
{
    while (m_busy && !stopRequested())
        QThread::msleep(50);
}

void SerialPathFinder::sendRequestStatusIppica()
{
    waitWhileBusy();
    auto request = QSharedPointer<SerialRequest>::create();
    request->syn.id = ' ';
    request->syn.number = 0;
    std::memcpy(request->syn.code, "8000", 5);
    request->syn.replyPort = {0, SerialEnum::SER_ALL};
    request->syn.pending = true;
    queueRequest(request);
}

void SerialPathFinder::sendRequestGroup()
{
    waitWhileBusy();
    auto request = QSharedPointer<SerialRequest>::create();
    request->sub.id = ' ';
    request->sub.replyPort = {0, SerialEnum::SER_ALL};
    request->sub.pending = true;
    queueRequest(request);
}

} // namespace Vq::Kov3::UI
