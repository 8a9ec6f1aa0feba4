#include "runningrace.h"

#include "raweventslistmodel.h"

#include "application.h"
#include "athleteslistmodelex.h"
#include "availabledisplayboardslistmodel.h"
#include "basedal_qxorm_orvix.h"
#include "configuration.h"
#include "configurationsbiz.h"
#include "cyclichandlerex.h"
#include "dbsession.h"
#include "displayboardslistmodelex.h"
#include "eventslistmodelex.h"
#include "groupbibslistmodelex.h"
#include "groupslistmodelex.h"
#include "kovnet.h"
#include "kovnetlistmodel.h"
#include "modem.h"
#include "nexttoslistmodelex.h"
#include "pointslistmodelex.h"
#include "prgobackup.h"
#include "qxsqldatabase.h"
#include "servicethread.h"
#include "prgostopwatch.h"
#include "printer.h"
#include "program.h"
#include "race.h"
#include "raceparameters.h"
#include "racesbiz.h"
#include "rankingslistmodelex.h"
#include "resultslistmodel.h"
#include "rundefinitionslistmodelex.h"
#include "runningdisplayboard.h"
#include "sema.h"
#include "serial.h"
#include "serialpathfinder.h"
#include "serialscheduler.h"
#include "startinglistslistmodelex.h"
#include "synchronizatione.h"
#include "synchronizationesbiz.h"
#include "systemhw.h"
#include "timecontext.h"
#include "timetobeatthread.h"
#include "utils.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QJSEngine>
#include <QQmlContext>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QThreadPool>
#include <QUuid>

#include <atomic>

namespace Vq::Kov3::UI {

using Exceptions::VqException;

namespace {

std::atomic<unsigned> s_pumpMs {10};

const QString RaceSource = QStringLiteral("classes\\RunningRace");

QString newUuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Runs one statement with bound values on the session's connection; a
// failure throws, so that the session rolls back.
void execBound(qx::QxSession &session, const QString &sql, const QVariantMap &binds)
{
    QSqlQuery query(*session.database());
    if (!query.prepare(sql))
        throw VqException(sql + QStringLiteral(": ") + query.lastError().text());
    for (auto it = binds.begin(); it != binds.end(); ++it)
        query.bindValue(it.key(), it.value());
    if (!query.exec())
        throw VqException(sql + QStringLiteral(": ") + query.lastError().text());
}

} // namespace

RunningRace::RunningRace(QQmlContext *context, const RacePtr &race, bool isNew, QObject *parent)
    : QObject(parent)
    , race(race)
    , isNewRace(isNew ? 1 : 2)
    , context(context)
    , m_referenceData(std::make_shared<const QMap<int, ReferenceEntry>>())
{
    QMap<int, int> source;
    if (application) {
        printer = application->printer();
        serial = application->serial();
        clima = application->clima();
        gps = application->gps();
        source = application->defaultPhysic2Logic();
    }
    // Before start-up has filled the application's default there is still one.
    if (source.isEmpty())
        Utils::setDefaultPhysic2Logic(&source);
    QMap<int, uint> defaults;
    for (auto it = source.begin(); it != source.end(); ++it)
        defaults.insert(it.key(), uint(it.value()));
    editChannels([&defaults](ChannelMaps &maps) { maps.physic2Logic = defaults; });
}

RunningRace::~RunningRace()
{
    // The ranking computations read this race: they end before any part of it goes.
    for (RankingsListModelEx *model : {rankingModel, realTimeRankingModel}) {
        if (model) {
            model->stopRanking();
            model->stopRankingThreads();
        }
    }
    finishPoolJobs();
}

void RunningRace::setPumpInterval(unsigned mSec)
{
    s_pumpMs = mSec;
}

void RunningRace::pump() const
{
    Utils::processEvents(s_pumpMs.load(), 0);
}

void RunningRace::publish(const char *name, QObject *object)
{
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    if (context)
        context->setContextProperty(QLatin1String(name), object);
}

const QStringList &RunningRace::contextPropertyNames()
{
    static const QStringList names {
        QStringLiteral("displayboard"), QStringLiteral("net"), QStringLiteral("sema"), QStringLiteral("modem"),
        QStringLiteral("StartingListModel"), QStringLiteral("NextStartingListModel"), QStringLiteral("AthletesModel"),
        QStringLiteral("EventsModel"), QStringLiteral("GroupsModel"), QStringLiteral("GroupBibsModel"),
        QStringLiteral("PointModel"), QStringLiteral("DisplayboardModel"), QStringLiteral("AvailableDisplayboardModel"),
        QStringLiteral("NextToModel"), QStringLiteral("KovNetListModel"), QStringLiteral("ResultsListModel"),
        QStringLiteral("RealTimeRankingModel"), QStringLiteral("RankingModel"), QStringLiteral("RunDefinitionsListModel"),
        QStringLiteral("prgOStopwatch"), QStringLiteral("prgOBackup")};
    return names;
}

// ---- Race entity and program kind ----

bool RunningRace::isGundersen() const
{
    const QObject *program = singleStartProgram();
    return program && program->property("isGundersen").toBool();
}

QVariant RunningRace::getIdRace() const
{
    return race ? race->getIdRace() : QVariant();
}

QString RunningRace::programCode() const
{
    if (!race || !race->getIdConfiguration() || !race->getIdConfiguration()->getIdProgram())
        return QString();
    return race->getIdConfiguration()->getIdProgram()->getIdProgram();
}

QString RunningRace::configurationId() const
{
    return race && race->getIdConfiguration() ? race->getIdConfiguration()->getIdConfiguration() : QString();
}

bool RunningRace::showPenaltyInRanking(int run) const
{
    Q_UNUSED(run)
    return false;
}

void RunningRace::setDefaultRankingValues()
{
    rankingFormGroup = -1;
    rankingType = rankingSubTypeTime = rankingSubTypeIntermediate = rankingSubTypeSpeed = rankingColor = 0;
    rankingFormRun = int(currentRun);
    rankingFormLapNumber = rankingFormSpeedBase = rankingFormBibNumber = 1;
    rankingFormIsPrintAllRun = false;
    rankingFormNandbit = programKind == 5 ? 0x348A3A9 : 0x148A3A9;
}

// ---- Precision and rounding ----

qint64 RunningRace::precisionUnitOf(int precision)
{
    switch (precision) {
    case 0:
        return 5;
    case 1:
        return 50;
    case 2:
        return 500;
    case 3:
        return 5000;
    case 5:
        return 50000;
    default:
        return 0;
    }
}

bool RunningRace::setTimePrecision(uint precision)
{
    const qint64 unit = precisionUnitOf(int(precision));
    if (unit == 0) {
        qWarning() << "Time precision" << precision << "refused";
        return false;
    }
    const int oldPrecision = timePrecision;
    const qint64 tenths = getTimeRounding();
    timePrecision = int(precision);
    precisionUnit = unit;
    roundingThreshold = tenths * precisionUnit / 10;
    publishTimeParameters();
    if (timePrecision != oldPrecision)
        Q_EMIT setTimePrecisionChanged();
    // A coarser unit can truncate the tenths.
    if (getTimeRounding() != tenths)
        Q_EMIT setTimeRoundingChanged();
    return true;
}

qint64 RunningRace::getTimeRounding() const
{
    return roundingThreshold * 10 / precisionUnit;
}

void RunningRace::setTimeRounding(qint64 value)
{
    setRoundingThreshold(value * precisionUnit / 10);
}

void RunningRace::setRoundingThreshold(qint64 value)
{
    const qint64 before = getTimeRounding();
    roundingThreshold = value;
    publishTimeParameters();
    if (getTimeRounding() != before)
        Q_EMIT setTimeRoundingChanged();
}

void RunningRace::setIsIaafRule(bool value)
{
    isIaafRule = value;
    publishTimeParameters();
}

void RunningRace::setIsOnlySeconds(bool value)
{
    isOnlySeconds = value;
    publishTimeParameters();
}

void RunningRace::setPointPrecision(int value)
{
    if (pointPrecision == value)
        return;
    pointPrecision = value;
    publishTimeParameters();
    Q_EMIT pointPrecisionChanged();
}

void RunningRace::publishTimeParameters()
{
    if (!initialized && programKind == 255)
        return;
    if (m_closed)
        return;
    RaceTimeParameters parameters;
    parameters.timePrecision = timePrecision;
    parameters.isOnlySeconds = isOnlySeconds;
    parameters.programKind = int(programKind);
    parameters.roundingUnit = precisionUnit;
    parameters.roundingThreshold = roundingThreshold;
    parameters.isIaafRule = isIaafRule;
    parameters.pointPrecision = pointPrecision;
    TimeContext::setRunningRace(std::make_shared<const RaceTimeParameters>(parameters));
}

// ---- Runs and persisted setters ----

void RunningRace::setCurrentRun(uint value)
{
    if (value == currentRun)
        return;
    const bool redo = realTimeRankingModel && !(otherProgramObjects[1] && (value + 99 == currentRun || currentRun + 99 == value));
    if (value > maxRuns && value < 1000) {
        maxRuns = value;
        Q_EMIT maxRunsChanged();
        saveValue(QStringLiteral("MaxRuns"), QString::number(maxRuns));
    }
    currentRun = value;
    Q_EMIT currentRunChanged();
    saveValue(QStringLiteral("CurrentRun"), QString::number(currentRun));
    if (currentRun != 0)
        startingListFormRun = rankingFormRun = int(currentRun);
    if (redo)
        realTimeRankingModel->redoRanking(false, false);
    // Single start (slot 8) and PC online (slot 3) filter the next starters themselves.
    if (nextStartingListModel && !otherProgramObjects[8] && !otherProgramObjects[3])
        nextStartingListModel->setRun(currentRun);
}

void RunningRace::setMaxRuns(uint value)
{
    if (value == maxRuns || value >= 1000)
        return;
    maxRuns = value;
    Q_EMIT maxRunsChanged();
    saveValue(QStringLiteral("MaxRuns"), QString::number(maxRuns));
}

void RunningRace::setDisplayboardNumber(int value)
{
    if (value == displayboardNumber)
        return;
    displayboardNumber = value;
    saveValue(QStringLiteral("DisplayboardNumber"), QString::number(value));
    Q_EMIT displayboardNumberChanged();
}

void RunningRace::setEmulatorDisplayboardType(int value)
{
    if (value == emulatorDisplayboardType)
        return;
    emulatorDisplayboardType = value;
    saveValue(QStringLiteral("EmulatorDisplayboardType"), QString::number(value));
    Q_EMIT emulatorDisplayboardTypeChanged();
}

namespace {

// The emulator window takes from QML only the shapes it could be stored with.
bool isStorable(const QString &key, int value)
{
    const RaceParameter *p = RaceParameters::find(key);
    QVariant parsed;
    if (p && RaceParameters::parse(*p, value, parsed))
        return true;
    qWarning().noquote() << QStringLiteral("%1: value %2 refused").arg(key).arg(value);
    return false;
}

} // namespace

void RunningRace::setEmulatorDisplayboardRows(int value)
{
    if (value == emulatorDisplayboardRows || !isStorable(QStringLiteral("EmulatorDisplayboardRows"), value))
        return;
    emulatorDisplayboardRows = value;
    saveValue(QStringLiteral("EmulatorDisplayboardRows"), QString::number(value));
    Q_EMIT emulatorDisplayboardRowsChanged();
}

void RunningRace::setEmulatorDisplayboardColumns(int value)
{
    if (value == emulatorDisplayboardColumns || !isStorable(QStringLiteral("EmulatorDisplayboardColumns"), value))
        return;
    emulatorDisplayboardColumns = value;
    saveValue(QStringLiteral("EmulatorDisplayboardColumns"), QString::number(value));
    Q_EMIT emulatorDisplayboardColumnsChanged();
}

void RunningRace::setEmulatorDisplayboardZoom(float value)
{
    if (!(value != emulatorDisplayboardZoom))
        return;
    emulatorDisplayboardZoom = value;
    saveValue(QStringLiteral("EmulatorDisplayboardZoom"), QString::number(double(value), 'g', 6));
    Q_EMIT emulatorDisplayboardZoomChanged();
}

void RunningRace::setIsInMemo(bool value)
{
    if (isInMemo.exchange(value) == value)
        return;
    Q_EMIT isInMemoChanged();
}

void RunningRace::setMemoFilterSource(int value)
{
    if (memoFilterSource.exchange(value) == value)
        return;
    Q_EMIT memoFilterSourceChanged();
    saveValue(QStringLiteral("MemoFilterSource"), QString::number(value));
}

void RunningRace::setNumberOfLaps(int value)
{
    if (value == numberOfLaps)
        return;
    numberOfLaps = value;
    Q_EMIT numberOfLapsChanged();
}

void RunningRace::setIsForerunnerEnabled(bool enabled)
{
    if (enabled == isForerunnerEnabled)
        return;
    isForerunnerEnabled = enabled;
    saveValue(QStringLiteral("IsForerunnerEnabled"), enabled ? QStringLiteral("1") : QStringLiteral("0"));
    Q_EMIT isForerunnerEnabledChanged(enabled);
    if (application && application->raceRecovery())
        return;
    if (displayboard) {
        displayboard->clear(true, false);
        if (!enabled)
            displayboard->reenable(false, false);
    }
    printForerunnerBanner(enabled);
}

// ---- Opening ----

void RunningRace::emptyMailboxes()
{
    if (!application)
        return;
    for (int i = 0; i < Application::MailboxCount; ++i) {
        if (Mailbox<MailboxCommand> *mailbox = application->mailbox(i))
            mailbox->clear();
    }
}

void RunningRace::init(const QString &fileName, bool printHeader, bool isLoadApplicationParameters)
{
    // Without its program a race would open with no program object and none
    // of the program's models: refused before anything is built.
    if (programCode().isEmpty()) {
        const QString configuration = configurationId();
        throw VqException(configuration.isEmpty()
                              ? QStringLiteral("The race has no configuration")
                              : QStringLiteral("The configuration %1 of the race comes without its program")
                                    .arg(configuration));
    }
    try {
        m_closed = false;
        const bool recovery = application && application->raceRecovery();
        emptyMailboxes();
        if (serial)
            serial->setCurrentRace(this);
        if (printer)
            printer->setCurrentRace(this);

        displayboard = new RunningDisplayboard(this);
        publish("displayboard", displayboard);
        net = new KovNet(this);
        publish("net", net);
        sema = new Sema(this);
        publish("sema", sema);
        modem = new Modem(this);
        publish("modem", modem);
        pump();
        pump();

        resetAllHoldoffTimes();
        QMap<int, int> defaults;
        Utils::setDefaultPhysic2Logic(&defaults);
        editChannels([&defaults](ChannelMaps &maps) {
            maps.physic2Logic.clear();
            for (auto it = defaults.begin(); it != defaults.end(); ++it)
                maps.physic2Logic.insert(it.key(), uint(it.value()));
        });
        resetRunsForTotal(true);
        speedUnitText = {{0, QStringLiteral("m/s")}, {1, QStringLiteral("kmh")}, {2, QStringLiteral("mph")},
                         {3, QStringLiteral("knt")}};
        if (application && application->systemHw())
            application->systemHw()->setNoiseFilter(isNoiseFilterStartOn, isNoiseFilterLapOn, isNoiseFilterStopOn,
                                                    isNoiseFilterAuxOn);

        publish("prgOStopwatch", nullptr);
        publish("prgOBackup", nullptr);
        const QString code = programCode();
        if (code == QLatin1String("ST")) {
            programKind = 10;
            isGroupMode = false;
            prgOStopwatch = new PrgOStopwatch(this);
            publish("prgOStopwatch", prgOStopwatch);
        } else if (code == QLatin1String("BK")) {
            programKind = 11;
            isGroupMode = false;
            prgOBackup = new PrgOBackup(this);
            publish("prgOBackup", prgOBackup);
        }
        publishTimeParameters();

        if (!recovery && printHeader)
            printHeaderLines(true);

        pump();
        startingListModel = new StartingListsListModelEx(this, false);
        publish("StartingListModel", startingListModel);
        const QVariant id = getIdRace();
        currentRun = loadValue<uint>(id, QStringLiteral("CurrentRun"), 1u);
        maxRuns = loadValue<uint>(id, QStringLiteral("MaxRuns"), 1u);

        pump();
        if (programKind == 7 || programKind == 11)
            nextStartingListModel = new StartingListsListModelEx(this, true);
        else
            nextStartingListModel = new StartingListsListModelEx(this, currentRun, true);
        pump();
        publish("NextStartingListModel", nextStartingListModel);
        const auto make = [this](auto *&slot, const char *name, auto *object) {
            slot = object;
            pump();
            publish(name, object);
        };
        make(athletesModel, "AthletesModel", new AthletesListModelEx(this));
        make(eventsModel, "EventsModel", new EventsListModelEx(this));
        make(groupsModel, "GroupsModel", new GroupsListModelEx(this));
        make(groupBibsModel, "GroupBibsModel", new GroupBibsListModelEx(this));
        make(pointsModel, "PointModel", new PointsListModelEx(this));
        make(displayboardsModel, "DisplayboardModel", new DisplayboardsListModelEx(this, displayboard));
        make(availableDisplayboardsModel, "AvailableDisplayboardModel",
             new AvailableDisplayboardsListModel(this, displayboard));
        make(runDefinitionsModel, "RunDefinitionsListModel", new RunDefinitionsListModelEx(this));
        if (otherProgramObjects[8] || otherProgramObjects[3] || prgOStopwatch || prgOBackup)
            make(nextTosModel, "NextToModel", new NextTosListModelEx(this));
        make(kovNetModel, "KovNetListModel", new KovNetListModel(this));
        make(resultsModel, "ResultsListModel", new ResultsListModel(this));
        make(realTimeRankingModel, "RealTimeRankingModel", new RankingsListModelEx(this, id, true, false));
        make(rankingModel, "RankingModel", new RankingsListModelEx(this, newUuidText(), false, false));
        // What the lists and the race publish goes straight to the mirroring
        // link's send queue, in the order it is emitted (the link is thread-safe).
        if (net) {
            const auto direct = Qt::DirectConnection;
            connect(athletesModel, &AthletesListModelEx::netDataReady, net, &KovNet::onNetDataReady, direct);
            connect(groupsModel, &GroupsListModelEx::netDataReady, net, &KovNet::onNetDataReady, direct);
            connect(groupBibsModel, &GroupBibsListModelEx::netDataReady, net, &KovNet::onNetDataReady, direct);
            connect(eventsModel, &EventsListModelEx::netDataReady, net, &KovNet::onNetDataReady, direct);
            connect(runDefinitionsModel, &RunDefinitionsListModelEx::netDataReady, net, &KovNet::onNetDataReady,
                    direct);
            connect(displayboardsModel, &DisplayboardsListModelEx::netDataReady, net, &KovNet::onNetDataReady,
                    direct);
            connect(this, &RunningRace::netDataReady, net, &KovNet::onNetDataReady, direct);
            if (startingListModel)
                connect(startingListModel, &StartingListsListModelEx::netDataReady, net, &KovNet::onNetDataReady,
                        direct);
        }

        if (application)
            Q_EMIT application->resetModels();

        if (prgOStopwatch)
            prgOStopwatch->setConfiguration();
        else if (prgOBackup)
            prgOBackup->setConfiguration();
        pump();

        QString configurationName;
        if (!fileName.isEmpty()) {
            if (!loadRaceParameters(fileName, isLoadApplicationParameters))
                throw VqException(QStringLiteral("unable to load the configuration ") + fileName);
            const QFileInfo info(fileName);
            if (info.suffix() == QLatin1String("qvi"))
                configurationName = info.completeBaseName();
        }
        pump();

        if (!recovery && printHeader && (prgOStopwatch || prgOBackup)) {
            bool flag = false;
            if (configurationName.isEmpty()) {
                flag = isNewRace == 1;
            } else if (printer) {
                printer->printText(0, 0, configurationName + QStringLiteral("\r\n"));
            }
            if (prgOStopwatch)
                prgOStopwatch->printRaceHeader(flag);
            else
                prgOBackup->printRaceHeader(flag);
        }
        pump();

        updateRaceRow();
        if (isNewRace == 2 && isForerunnerEnabled) {
            if (displayboard)
                displayboard->clear(true, false);
            Q_EMIT isForerunnerEnabledChanged(true);
            if (!recovery && printHeader)
                printForerunnerBanner(true);
        }

        if (application && application->systemHw())
            application->systemHw()->checkToActivateOrbelo();
        pump();
        if (programKind == 5) {
            resultsModel->refresh();
            pump();
        }
        if (nextTosModel)
            nextTosModel->refresh();
        pump();
        displayboard->recreateBdispFunctions();
        displayboard->checkSelectedDisplayboards(isNewRace == 1);
        pump();
        if (programKind == 0 || programKind == 1 || programKind == 4)
            startTimeToBeatThread();
        if (programKind == 6 || programKind == 3)
            rankingType = 6;
        if (programKind != 5)
            realTimeRankingModel->redoRanking(true, true);
        if (recovery && loadValue<bool>(id, QStringLiteral("SemaIsActive"), false))
            sema->setSequenceActive(true, loadValue<bool>(id, QStringLiteral("SemaIsOff"), true));
        initialized = true;
        publishTimeParameters();
        if (application && application->serviceThread())
            application->serviceThread()->allowRace();
        // The link starts once everything it sends and applies exists.
        if (net)
            net->loadApplicationSettings();
    } catch (...) {
        // Undo what was built, so that nothing half made stays published and the
        // application's workers run again; the failure goes on to the caller.
        try {
            threadsClosed = false;
            closeThreads();
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
        }
        deleteOwnedObjects();
        programKind = 255;
        initialized = false;
        m_closed = true;
        TimeContext::setRunningRace(nullptr);
        if (application)
            application->resumeThreads();
        throw;
    }
}

TimeToBeatState RunningRace::getTimeToBeat() const
{
    return timeToBeat.state();
}

void RunningRace::publishTimeToBeat(const TimeToBeatState &state)
{
    // Every row that waits for the time to beat redraws once per change.
    const int pages = displayboard ? displayboard->timeToBeatPageCount.load() : 0;
    timeToBeat.publish(state, pages > 0 ? pages : TimeToBeatRepeats);
}

bool RunningRace::takeTimeToBeatRepeat(TimeToBeatState &copy)
{
    return timeToBeat.takeRepeat(copy);
}

void RunningRace::requestTimeToBeatReset()
{
    timeToBeat.requestReset();
}

int RunningRace::timeToBeatCounter() const
{
    return timeToBeat.changes();
}

void RunningRace::startTimeToBeatThread()
{
    auto *thread = new QThread();
    thread->setObjectName(QStringLiteral("Time to beat thread"));
    timeToBeatWorker = new TimeToBeatThread(this);
    timeToBeatWorker->moveToThread(thread);
    connect(thread, &QThread::started, timeToBeatWorker, &TimeToBeatThread::process);
    connect(timeToBeatWorker, &ThreadWorker::finished, timeToBeatWorker, []() { Dal_QxORM::closeThreadConnection(); },
            Qt::DirectConnection);
    connect(timeToBeatWorker, &ThreadWorker::finished, thread, &QThread::quit, Qt::DirectConnection);
    thread->start(QThread::InheritPriority);
}

void RunningRace::updateRaceRow()
{
    // A new race is already stored as created. A reopened race keeps its row:
    // the date, session and operator stay; only what the open race holds of
    // its names is written back, and only when it differs.
    if (!race || isNewRace != 2 || !race->getIdRace().isValid())
        return;
    Biz::RacesBiz races;
    const RacePtr stored = races.getSingle(race->getIdRace(), false);
    if (!stored)
        return;
    if (stored->getCategory() == race->getCategory() && stored->getRaceName() == race->getRaceName()
        && stored->getSex() == race->getSex() && stored->getPlace() == race->getPlace())
        return;
    stored->setCategory(race->getCategory());
    stored->setRaceName(race->getRaceName());
    stored->setSex(race->getSex());
    stored->setPlace(race->getPlace());
    if (!stored->getIdConfiguration())
        stored->setIdConfiguration(race->getIdConfiguration());
    races.update(stored);
}

void RunningRace::setPrgForm(QObject *object)
{
    if (prgForm && prgForm != object)
        prgForm->deleteLater();
    prgForm = object;
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
}

std::shared_ptr<void> RunningRace::getNextAutoStart() const
{
    QMutexLocker locker(&nextAutoStartMutex);
    return nextAutoStart;
}

void RunningRace::setNextAutoStart(const std::shared_ptr<void> &entry)
{
    QMutexLocker locker(&nextAutoStartMutex);
    nextAutoStart = entry;
}

// ---- Closing ----

void RunningRace::closeThreads()
{
    if (threadsClosed)
        return;
    try {
        qDebug().noquote() << "********Init RunningRace closeThreads********";
        // The service loop leaves this race before anything of it is taken down.
        if (application && application->serviceThread())
            application->serviceThread()->releaseRace(this);
        // The serial input and its answers leave this race too.
        if (application && application->serialPathFinder())
            application->serialPathFinder()->releaseRace(this);
        if (application && application->serialScheduler())
            application->serialScheduler()->releaseRace(this);
        if (sema)
            sema->setSequenceStatus(0);
        if (displayboard) {
            std::lock_guard<std::recursive_mutex> track0(displayboard->trackMutex(0));
            std::lock_guard<std::recursive_mutex> track1(displayboard->trackMutex(1));
            if (displayboard->isDisplayboardLocked())
                displayboard->unlockDisplayboard(0);
            displayboard->clear(false, false);
            if (sema)
                sema->setSequenceStatus(0);
            displayboard->setIsClosing(true);
        }
        if (timeToBeatWorker) {
            Q_EMIT timeToBeatWorker->quit();
            qDebug().noquote() << "emit timeToBeatThread->quit()";
        }
        if (application && application->cyclicHandler())
            application->cyclicHandler()->stopAllCyclicEvents();
        if (timeToBeatWorker)
            Utils::stopThread(&timeToBeatWorker, false, boost::none, true);
        qDebug().noquote() << "resultsListModel->closeThread()";
        if (resultsModel)
            resultsModel->closeThread();
        qDebug().noquote() << "resultsListModel->closeThread() done";
        if (rankingModel) {
            rankingModel->stopRanking();
            rankingModel->stopRankingThreads();
            qDebug().noquote() << "rankingsListModel->closeThread()";
        }
        if (realTimeRankingModel) {
            realTimeRankingModel->stopRanking();
            realTimeRankingModel->stopRankingThreads();
            qDebug().noquote() << "realTimeRankingsListModel->closeThread()";
        }
        if (nextTosModel) {
            nextTosModel->closeThread();
            qDebug().noquote() << "nextTosListModel->closeThread()";
        }
        if (prgOStopwatch)
            prgOStopwatch->closeThreads();
        else if (prgOBackup)
            prgOBackup->closeThreads();
        qDebug().noquote() << "program->closeThread()";
        // The queues go with the program thread; the journal keeps their
        // impulses unconfirmed, so a later start still finds them.
        for (int kind = 0; kind < RawEventsListModel::ListCount; ++kind)
            RawEventsListModel::clearList(kind);
        threadsClosed = true;
        qDebug().noquote() << "********RunningRace closeThreads********";
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        throw;
    }
}

void RunningRace::deleteOwnedObjects()
{
    delete prgForm.data();
    prgForm = nullptr;
    for (const QString &name : contextPropertyNames()) {
        if (context)
            context->setContextProperty(name, nullptr);
    }
    delete prgOStopwatch;
    prgOStopwatch = nullptr;
    delete prgOBackup;
    prgOBackup = nullptr;
    if (timeToBeatWorker)
        Utils::stopThread(&timeToBeatWorker, true, boost::none, true);
    delete displayboard;
    displayboard = nullptr;
    delete net;
    net = nullptr;
    delete sema;
    sema = nullptr;
    delete modem;
    modem = nullptr;
    delete resultsModel;
    delete nextTosModel;
    delete rankingModel;
    delete realTimeRankingModel;
    delete kovNetModel;
    delete startingListModel;
    delete nextStartingListModel;
    delete athletesModel;
    delete groupsModel;
    delete groupBibsModel;
    delete eventsModel;
    delete pointsModel;
    delete displayboardsModel;
    delete availableDisplayboardsModel;
    delete runDefinitionsModel;
    resultsModel = nullptr;
    nextTosModel = nullptr;
    rankingModel = realTimeRankingModel = nullptr;
    kovNetModel = nullptr;
    startingListModel = nextStartingListModel = nullptr;
    athletesModel = nullptr;
    groupsModel = nullptr;
    groupBibsModel = nullptr;
    eventsModel = nullptr;
    pointsModel = nullptr;
    displayboardsModel = nullptr;
    availableDisplayboardsModel = nullptr;
    runDefinitionsModel = nullptr;
    if (application)
        Q_EMIT application->resetModels();
    if (serial)
        serial->setCurrentRace(nullptr);
    if (printer)
        printer->setCurrentRace(nullptr);
}

void RunningRace::closeRace()
{
    // Nothing arrives from the other device while the race closes.
    if (net)
        net->stopThreads();
    finishPoolJobs();
    // Whatever fails on the way, the published objects are taken back, the
    // race's objects deleted and the application told that closing is over.
    auto done = qScopeGuard([this]() {
        try {
            deleteOwnedObjects();
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
        }
        programKind = 255;
        initialized = false;
        m_closed = true;
        TimeContext::setRunningRace(nullptr);
        qDebug().noquote() << "********RunningRace closeRace********";
        if (application)
            application->setIsRaceClosing(false);
    });
    try {
        const bool wasOpen = programKind != 255 || initialized;
        programKind = 255;
        qDebug().noquote() << "********Init RunningRace closeRace********";
        // The form's own key handler is what usually closes the race: it is
        // deleted once that handler has returned, never under it.
        if (prgForm)
            prgForm->deleteLater();
        prgForm = nullptr;
        qDebug().noquote() << "********RunningRace closeRace saveRaceParameters********";
        if (wasOpen && race && !saveRaceParameters())
            qWarning() << "The race parameters could not all be written on closing";
        qDebug().noquote() << "********RunningRace closeRace delete app********";
        qDebug().noquote() << "********RunningRace closeRace reset timerSoftware********";
        if (application) {
            for (int i = 0; i < Application::SoftwareTimerCount; ++i) {
                if (TimerSoftware *timer = application->timer(i))
                    timer->stop();
            }
        }
        qDebug().noquote() << "********RunningRace closeRace delete classes********";
        qDebug().noquote() << "********RunningRace closeRace delete models********";
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

QList<QObject *> RunningRace::ownedObjects() const
{
    QList<QObject *> objects {displayboard, net, sema, modem, prgOStopwatch, prgOBackup, athletesModel, eventsModel,
                              groupsModel, groupBibsModel, startingListModel, nextStartingListModel,
                              runDefinitionsModel, realTimeRankingModel, rankingModel, pointsModel,
                              displayboardsModel, availableDisplayboardsModel, kovNetModel, resultsModel,
                              nextTosModel, prgForm.data()};
    objects.removeAll(nullptr);
    return objects;
}

// ---- Header printout ----

void RunningRace::printHeaderLines(bool forInit)
{
    if (!printer)
        return;
    const QString stars = QString(24, QLatin1Char('*')) + QStringLiteral("\r\n");
    const QString name = race ? race->getRaceName() : QString();
    printer->printText(1, 2, stars);
    if (name.size() < 24)
        printer->printText(1, 2, QString((24 - name.size()) / 2, QLatin1Char(' ')));
    printer->printText(1, 2, name + QStringLiteral("\r\n"));
    const QString format = application ? application->dateFormatString() : QStringLiteral("dd/MM/yyyy");
    // A race without a date prints an empty date line rather than nothing.
    const QString date = race && race->getRaceDate() ? race->getRaceDate()->toString(format) : QString();
    printer->printText(1, 2, QString(7, QLatin1Char(' ')) + date + QStringLiteral("\r\n"));
    printer->printText(0, 0, stars);
    printer->printText(0, 0, (isNewRace == 1 ? tr("New Race") : tr("Race Recalled")) + QStringLiteral("\r\n"));
    printer->printText(0, 0, Utils::getProgramName(programCode()));
    printer->printLineFeed(forInit ? 1 : (printer->isPrintConfiguration() ? 2 : 1));
}

void RunningRace::printForerunnerBanner(bool enabled)
{
    if (!printer)
        return;
    const QString line = QStringLiteral("\r\n") + QString(22, QLatin1Char('*')) + QStringLiteral("\r\n");
    printer->printText(0, 0, line);
    if (enabled) {
        printer->printText(0, 0, tr("*** FORERUNNER MODE **"));
    } else {
        printer->printText(0, 0, tr("*** FORERUNNER MODE **") + QStringLiteral("\r\n"));
        printer->printText(0, 0, tr("**** DISABLED !!! ****"));
    }
    printer->printText(0, 0, line + QStringLiteral("\r\n"));
}

void RunningRace::printRaceHeaderData()
{
    printHeaderLines(false);
    if (prgOStopwatch)
        prgOStopwatch->printRaceHeader(true);
    else if (prgOBackup)
        prgOBackup->printRaceHeader(true);
    if (isForerunnerEnabled)
        printForerunnerBanner(true);
}

QString RunningRace::getSpeedString() const
{
    return speedUnitText.value(speedUnit);
}

// ---- Deleting all times ----

bool RunningRace::clearRaceEvents()
{
    bool ok = false;
    try {
        if (application)
            application->suspendThreads();
        if (prgOStopwatch)
            prgOStopwatch->suspendThread();
        // The workers run again on every path.
        auto resume = qScopeGuard([this]() {
            if (prgOStopwatch)
                prgOStopwatch->resumeThread();
            if (application)
                application->resumeThreads();
        });
        const QVariant id = getIdRace();
        if (!id.isValid())
            throw VqException(QStringLiteral("no race is open"));
        // Only the timing rows of this race go; the starting lists stay.
        {
            Dal_QxORM::DbSession session;
            const QVariantMap byRace {{QStringLiteral(":idRace"), id}};
            execBound(session, QStringLiteral("DELETE FROM DualTimerItems WHERE idRace = :idRace"), byRace);
            execBound(session, QStringLiteral("DELETE FROM NextTos WHERE idRace = :idRace"), byRace);
            QVariantMap sets = byRace;
            sets.insert(QStringLiteral(":idSet"), rankingModel ? rankingModel->rankingSet() : id);
            execBound(session, QStringLiteral("DELETE FROM Rankings WHERE idRankingSet = :idRace OR idRankingSet = :idSet"),
                      sets);
            execBound(session, QStringLiteral("DELETE FROM Points WHERE idRace = :idRace"), byRace);
            execBound(session, QStringLiteral("DELETE FROM Events WHERE idRace = :idRace"), byRace);
            execBound(session, QStringLiteral("DELETE FROM HistoricalEvents WHERE idRace = :idRace"), byRace);
            execBound(session, QStringLiteral("DELETE FROM HistoricalPoints WHERE idRace = :idRace"), byRace);
            session.commit();
            if (!session.isValid())
                throw VqException(session.firstError().text());
        }
        if (resultsModel)
            resultsModel->clear();
        if (rankingModel)
            rankingModel->redoRanking(false, false);
        if (realTimeRankingModel)
            realTimeRankingModel->redoRanking(false, false);
        if (nextStartingListModel)
            nextStartingListModel->refresh();
        if (pointsModel)
            pointsModel->refresh();
        if (eventsModel)
            eventsModel->refresh();
        isRestartPending = true;
        if (prgOStopwatch) {
            QSqlQuery query(qx::QxSqlDatabase::getDatabase());
            query.prepare(QStringLiteral("SELECT ParameterName FROM Settings WHERE idRace = :idRace AND "
                                         "(ParameterName GLOB 'BibNumberRun*' OR ParameterName GLOB 'PrevBibNumberRun*')"));
            query.bindValue(QStringLiteral(":idRace"), id);
            if (!query.exec())
                throw VqException(query.lastError().text());
            QStringList names;
            while (query.next())
                names.append(query.value(0).toString());
            for (const QString &name : names)
                saveValue(name, QString());
        }
        ok = true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    Utils::postMailbox(3, 13, QVariant(), QVariant());
    return ok;
}

// ---- Net data ----

void RunningRace::sendNetData(bool completeParameters, bool force)
{
    if (!force && !completeParameters && !isSettingChanged)
        return;
    // Changes made while the link is down stay marked for the next send.
    if (!net || !net->isActive())
        return;
    KovNet *link = net;
    const bool started = startPoolJob([this, link, completeParameters]() {
        QMutexLocker locker(&link->mutex());
        const QString text = getJsonRaceParameters(completeParameters, true);
        Q_EMIT netDataReady(text);
    });
    if (started)
        isSettingChanged = false;
}

bool RunningRace::startPoolJob(std::function<void()> job)
{
    {
        QMutexLocker locker(&m_poolJobsMutex);
        if (m_poolJobsClosed)
            return false;
        ++m_poolJobs;
    }
    QThreadPool::globalInstance()->start([this, job = std::move(job)]() {
        try {
            job();
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
        }
        try {
            Dal_QxORM::closeThreadConnection();
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
        }
        QMutexLocker locker(&m_poolJobsMutex);
        --m_poolJobs;
    });
    return true;
}

// A job may wait for this thread (a queued call, a lock taken here while
// events are served): the wait serves events instead of blocking.
void RunningRace::finishPoolJobs()
{
    QMutexLocker locker(&m_poolJobsMutex);
    m_poolJobsClosed = true;
    while (m_poolJobs > 0) {
        locker.unlock();
        if (QThread::currentThread() == thread())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
        locker.relock();
    }
}

// ---- Synchronisation rows ----

void RunningRace::addSynchronization(const SynchronizationPtr &synchronization)
{
    if (!synchronization)
        return;
    // A race object that stands for no stored race (tools, checks) keeps the
    // rows it is given in memory only.
    if (race && race->getIdRace().isValid()) {
        Biz::SynchronizationesBiz service;
        // The row gets its key from the file; the record held keeps it, so
        // that what is stamped with it names the stored row.
        if (const SynchronizationPtr stored = service.add(synchronization))
            synchronization->setIdSynchronization(stored->getIdSynchronization());
    }
    {
        QMutexLocker locker(&m_configMutex);
        m_sessionSynchronizations.append(synchronization);
    }
    Q_EMIT newSynchronization();
}

QList<RunningRace::SynchronizationPtr> RunningRace::getSynchronizationList()
{
    if (!race || !race->getIdRace().isValid()) {
        QMutexLocker locker(&m_configMutex);
        return m_sessionSynchronizations;
    }
    Biz::SynchronizationesBiz service;
    return service.list(false);
}

QList<RunningRace::SynchronizationPtr> RunningRace::synchronizations() const
{
    QMutexLocker locker(&m_configMutex);
    return m_sessionSynchronizations;
}

} // namespace Vq::Kov3::UI
