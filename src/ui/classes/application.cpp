#include "application.h"

#include "bizhw.h"
#include "btdevices.h"
#include "clima.h"
#include "cyclichandlerex.h"
#include "datetime.h"
#include "eventgenerator.h"
#include "imageprovider.h"
#include "entitymetatypes.h"
#include "gps.h"
#include "infobarmessage.h"
#include "keyemitter.h"
#include "kov3enum.h"
#include "inputbox.h"
#include "inputcombobox.h"
#include "msgbox.h"
#include "pendreldevice.h"
#include "qmltypes.h"
#include "printer.h"
#include "qmltypes.h"
#include "race.h"
#include "serial.h"
#include "synchronizatione.h"
#include "systemhw.h"
#include "timecontext.h"
#include "handleevents.h"
#include "handleprotobufbtthread.h"
#include "logfile.h"
#include "racesfilesystemlistmodel.h"
#include "raweventslistmodel.h"
#include "runningrace.h"
#include "serialpathfinder.h"
#include "serialscheduler.h"
#include "servicethread.h"
#include "utils.h"
#include "vqexception.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QThread>
#include <QUuid>
#include <QVersionNumber>

namespace Vq::Kov3::UI {

QSharedPointer<Application> application;

namespace {
const QString CorrectlyClosedKey = QStringLiteral("ApplicationCorrectlyClosed");

const char *const RawEventsListNames[Application::RawEventsListCount] = {
    "StartRawEventsList",       "StopRawEventsList",       "LapRawEventsList",
    "LockedStartRawEventsList", "LockedStopRawEventsList", "LockedLapRawEventsList",
};
} // namespace

Application::Application(QGuiApplication *guiApplication, QQmlApplicationEngine *engine,
                         const QString &dataDirectory, QQmlContext *rootContext, QObject *parent)
    : QObject(parent)
    , m_guiApplication(guiApplication)
    , m_engine(engine)
    , m_rootContext(rootContext)
    , m_databaseDirectory(dataDirectory)
    , m_quickStartFileName(QuickStartFileName)
    , m_infoBarMessage(new InfoBarMessage(this))
    , m_messageBox(std::make_unique<MsgBox>())
    , m_inputBox(std::make_unique<InputBox>())
    , m_inputComboBox(std::make_unique<InputComboBox>())
    , m_keyEmitter(std::make_unique<KeyEmitter>())
    , m_eventGenerator(std::make_unique<EventGenerator>())
{
    Utils::setCurrentThreadName(QStringLiteral("Main thread"));
    m_synchroTimer.setInterval(100);
    connect(&m_synchroTimer, &QTimer::timeout, this, &Application::synchroTimerTick);
    // The time code records its synchronisations here from now on.
    // A worker that synchronises the clock hands the record to this thread:
    // settings, signals and the open race's store belong here.
    TimeContext::setSynchronizationRecorder(
        [this](int origin, qint64 timestamp, OptionalTicks offset, OptionalTicks sourceOrigin) {
            if (QThread::currentThread() == thread()) {
                setLastSynchronization(origin, timestamp, offset, sourceOrigin);
                return;
            }
            QMetaObject::invokeMethod(
                this,
                [this, origin, timestamp, offset, sourceOrigin]() {
                    try {
                        setLastSynchronization(origin, timestamp, offset, sourceOrigin);
                    } catch (const std::exception &e) {
                        VQ_REPORT_EXCEPTION(e);
                    }
                },
                Qt::QueuedConnection);
        });
    try {
        if (m_settings.contains(CorrectlyClosedKey))
            m_applicationCorrectlyClosed = m_settings.value(CorrectlyClosedKey).toBool();
        // False for the whole run; only the ordered shutdown writes true, so the
        // next start knows whether this one ended cleanly.
        storeSetting(CorrectlyClosedKey, false);
    } catch (std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Application::Application", __FILE__, __LINE__);
    }
    try {
        const QString current = QCoreApplication::applicationVersion();
        const QVersionNumber currentVersion = QVersionNumber::fromString(current);
        const QVersionNumber storedVersion = m_settings.contains(QStringLiteral("Version"))
            ? QVersionNumber::fromString(m_settings.value(QStringLiteral("Version")).toString())
            : QVersionNumber();
        storeSetting(QStringLiteral("Version"), currentVersion.toString());
        // A new version starts a new log ("0.8" and "0.8.0" count as different).
        const bool sameVersion = storedVersion.segments() == currentVersion.segments();
        const QString logFile = QCoreApplication::instance()
            ? QCoreApplication::instance()->property("LOGFILE").toString()
            : QString();
        if (!sameVersion && !logFile.isEmpty())
            QFile::remove(logFile);
    } catch (std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Application::Application", __FILE__, __LINE__);
    }
    saveSettings();
}

Application::~Application()
{
    TimeContext::setSynchronizationRecorder(nullptr);
}

void Application::setContextProperty(const QString &name, QObject *object)
{
    if (m_rootContext)
        m_rootContext->setContextProperty(name, object);
}

bool Application::init()
{
    Common::LogFile::install();
    qDebug() << "Version: " + BizHW::getVersion();
    try {
        // A clean end leaves no time base worth keeping; after a crash the last
        // record still holds, unless the clock moved meanwhile.
        const qint64 now = DateTime::qDateTimeToTicks(QDateTime::currentDateTime());
        if (m_applicationCorrectlyClosed || qAbs(now - DateTime::getDateTime()) > 3000000)
            DateTime::setSynchronization(Kov3Enum::NO_SYNCH_ORIGIN, now);
        else
            loadLastSynchronization(now);
        saveSettings();
        createDeviceObjects();
        registerInitQmlTypes();
        Utils::processEvents(10);
        // Filled when a race opens.
        for (const char *name : {"displayboard", "net", "sema", "currentRace"})
            setContextProperty(QString::fromLatin1(name), nullptr);
        setContextProperty(QStringLiteral("infoBarMessage"), m_infoBarMessage);
        setContextProperty(QStringLiteral("messageBox"), m_messageBox.get());
        setContextProperty(QStringLiteral("inputBox"), m_inputBox.get());
        setContextProperty(QStringLiteral("inputComboBox"), m_inputComboBox.get());
        setContextProperty(QStringLiteral("keyEmitter"), m_keyEmitter.get());
        setContextProperty(QStringLiteral("eventGenerator"), m_eventGenerator.get());
        registerInitQmlTypes();
        if (m_engine && !m_imageProvider) {
            // The engine owns the provider; the pointer stays valid as long as the engine.
            m_imageProvider = new ImageProvider;
            m_engine->addImageProvider(QStringLiteral("images"), m_imageProvider);
        }
        setContextProperty(QStringLiteral("systemHw"), m_systemHw);
        setContextProperty(QStringLiteral("gps"), m_gps);
        setContextProperty(QStringLiteral("pendrelDevice"), m_pendrelDevice);
        connectNotifications();
        Utils::processEvents(10);
        m_printer = new Printer(this);
        m_serial = new Serial(this);
        m_clima = new Clima(this);
        m_btDevices = new BTDevices(this);
        setContextProperty(QStringLiteral("printer"), m_printer);
        setContextProperty(QStringLiteral("serial"), m_serial);
        setContextProperty(QStringLiteral("btDevices"), m_btDevices);
        setContextProperty(QStringLiteral("prgOStopwatch"), nullptr);
        setContextProperty(QStringLiteral("prgOBackup"), nullptr);
        createRawEventsLists();
        loadSettings();
        loadLanguage();
        Utils::processEvents(10);
        setContextProperty(QStringLiteral("RacesFileSystemListModel"), racesFileSystemListModel());
        setContextProperty(QStringLiteral("application"), this);
        Entities::registerMetaTypes();

        if (m_engine) {
            QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/main.qml")));
            QObject *root = component.create();
            if (component.isError())
                qWarning() << component.errors();
            if (root) {
                m_componentObject = root;
                m_mainWindow = qobject_cast<QQuickWindow *>(root);
                if (!m_mainWindow || root->objectName() != QLatin1String("MainForm"))
                    m_mainWindow = root->findChild<QQuickWindow *>(QStringLiteral("MainForm"));
                QQmlEngine::setObjectOwnership(root, QQmlEngine::CppOwnership);
                root->setParent(m_engine);
            }
            if (!m_mainWindow) {
                qCritical() << "The window MainForm was not created";
                return false;
            }
            m_mainWindow->setTitle(QCoreApplication::applicationName() + QStringLiteral(" - ")
                                   + QCoreApplication::applicationVersion());
        }
        Utils::processEvents(10);
        // Runs once the event loop turns, after the workers have started.
        if (qEnvironmentVariableIsSet("ORVIX_TEST_ACTION"))
            QTimer::singleShot(0, this, &Application::runTestAction);
        // Before any worker connects to it: the settings are in place when
        // the intake takes up the opened race.
        if (qEnvironmentVariableIsSet("ORVIX_TEST_RACE"))
            connect(this, &Application::raceIsOpen, this, &Application::applyTestRaceSettings, Qt::DirectConnection);
        return true;
    } catch (std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    return false;
}

void Application::createDeviceObjects()
{
    if (!m_systemHw)
        m_systemHw = new SystemHw(this);
    if (!m_gps)
        m_gps = new GPS(this);
    if (!m_pendrelDevice)
        m_pendrelDevice = new PendrelDevice(this);
}

template<typename T>
T *Application::createWorkerThread(const QString &name)
{
    auto *thread = new QThread;
    if (!name.isEmpty())
        thread->setObjectName(name);
    auto *worker = new T;
    worker->moveToThread(thread);
    connect(thread, &QThread::started, worker, &T::process);
    // The finishing worker ends its thread from inside it.
    connect(worker, &T::finished, thread, &QThread::quit, Qt::DirectConnection);
    return worker;
}

void Application::startAllThreads()
{
    m_cyclicHandler = createWorkerThread<CyclicHandlerEx>(QStringLiteral("CyclicHandler thread"));
    m_cyclicHandler->thread()->start(QThread::InheritPriority);
    m_handleEventsThread = createWorkerThread<HandleEvents>(QStringLiteral("HandleEvents thread"));
    m_handleEventsThread->thread()->start(QThread::InheritPriority);
    m_serialPathFinder = createWorkerThread<SerialPathFinder>(QStringLiteral("SerialPathFinder thread"));
    setContextProperty(QStringLiteral("serialPathFinder"), m_serialPathFinder);
    m_serialPathFinder->thread()->start(QThread::InheritPriority);
    m_serialSchedulerFinder = createWorkerThread<SerialScheduler>(QStringLiteral("SerialScheduler thread"));
    m_serialSchedulerFinder->thread()->start(QThread::InheritPriority);
    m_serviceThread = createWorkerThread<ServiceThread>(QStringLiteral("Service thread"));
    m_serviceThread->thread()->start(QThread::InheritPriority);
    m_handleProtobufBTThread = createWorkerThread<HandleProtobufBTThread>(QStringLiteral("Handle Protobuf BT Thread"));
    m_handleProtobufBTThread->thread()->start(QThread::InheritPriority);
}

void Application::startThreads()
{
    // The cyclic handler runs from start-up to shutdown and is never recreated.
    const auto start = [this](auto *&slot, const QString &name) {
        using Worker = std::remove_pointer_t<std::remove_reference_t<decltype(slot)>>;
        if (slot)
            return;
        slot = createWorkerThread<Worker>(name);
        slot->thread()->start(QThread::InheritPriority);
    };
    start(m_handleEventsThread, QStringLiteral("HandleEvents thread"));
    start(m_serialPathFinder, QStringLiteral("SerialPathFinder thread"));
    setContextProperty(QStringLiteral("serialPathFinder"), m_serialPathFinder);
    start(m_serialSchedulerFinder, QStringLiteral("SerialScheduler thread"));
    start(m_serviceThread, QStringLiteral("Service thread"));
    start(m_handleProtobufBTThread, QStringLiteral("Handle Bt Protobuf Thread"));
}

void Application::suspendThreads()
{
    if (m_handleEventsThread)
        m_handleEventsThread->suspend();
    if (m_serialPathFinder)
        m_serialPathFinder->suspendThread();
    if (m_serialSchedulerFinder)
        m_serialSchedulerFinder->suspendThread();
    if (m_serviceThread)
        m_serviceThread->suspend();
    if (m_handleProtobufBTThread)
        m_handleProtobufBTThread->suspendThread();
}

void Application::resumeThreads()
{
    if (m_handleEventsThread)
        m_handleEventsThread->resume();
    if (m_serialPathFinder)
        m_serialPathFinder->resumeThread();
    if (m_serialSchedulerFinder)
        m_serialSchedulerFinder->resumeThread();
    if (m_serviceThread)
        m_serviceThread->resume();
    if (m_handleProtobufBTThread)
        m_handleProtobufBTThread->resumeThread();
}

void Application::closeThreads()
{
    // All of them start ending at once, then each is waited for.
    if (m_handleEventsThread) {
        Q_EMIT m_handleEventsThread->quit();
        qDebug() << "emit handleEventsThread->quit()";
    }
    if (m_serialPathFinder) {
        Q_EMIT m_serialPathFinder->quit();
        qDebug() << "emit serialPathFinder->quit()";
    }
    if (m_serialSchedulerFinder) {
        Q_EMIT m_serialSchedulerFinder->quit();
        qDebug() << "emit serialSchedulerFinder->quit()";
    }
    if (m_handleProtobufBTThread) {
        Q_EMIT m_handleProtobufBTThread->quit();
        qDebug() << "emit handleProtobufBTThread->quit()";
    }
    if (m_serviceThread) {
        Q_EMIT m_serviceThread->quit();
        qDebug() << "emit serviceThread->quit()";
    }
    const auto stop = [](auto **slot, const boost::optional<SignalSema> &semaphore) {
        if (!*slot)
            return;
        Utils::stopThread(slot, false, semaphore, true);
        QCoreApplication::processEvents();
    };
    stop(&m_handleEventsThread, boost::none);
    stop(&m_serialPathFinder, boost::none);
    stop(&m_serialSchedulerFinder, SIGNAL_SERIAL_SCHEDULER);
    stop(&m_serviceThread, boost::none);
    stop(&m_handleProtobufBTThread, boost::none);
}

void Application::closeRaceThreads()
{
    if (m_runningRace)
        m_runningRace->closeThreads();
}

void Application::closeRace()
{
    closeRace(false);
}

void Application::closeRace(bool deleteFile)
{
    // Stopping the race's threads serves this thread's events, which may call
    // closeRace again; that call must not wait for the lock this thread holds.
    if (m_closeRaceThread.load() == QThread::currentThread()) {
        qDebug() << "closeRace already running";
        return;
    }
    // A race being opened serves events from its init, which may bring this
    // call; that race stays as it is and can be closed once it is open.
    if (m_isRaceOpening) {
        qWarning() << "closeRace: a race is opening; not closed";
        return;
    }
    QMutexLocker locker(&m_raceMutex);
    m_closeRaceThread = QThread::currentThread();
    auto done = qScopeGuard([this]() {
        m_closeRaceThread = nullptr;
        setIsRaceClosing(false);
    });
    qDebug() << "********Init closeRace********";
    if (!m_runningRace)
        return;
    Q_EMIT raceIsClosing();
    setIsRaceClosing(true);
    setRaceCorrectlyClosed(true);
    // A race whose threads fail to stop is still closed: its objects are taken
    // back from QML and deleted, and the flag comes down.
    try {
        m_runningRace->closeThreads();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    const QVariant closedRace = idRace();
    m_runningRace->closeRace();
    m_runningRace.reset();
    const QDeadlineTimer deadline(RaceClosingWaitMs);
    while (m_isRaceClosing && !deadline.hasExpired())
        QThread::msleep(100);
    if (m_isRaceClosing)
        qCritical() << "The race did not report its end in time; closing goes on";
    setContextProperty(QStringLiteral("currentRace"), nullptr);
    qDebug() << "********RunningRace closeRace clearAllEvents********";
    clearRawEvents(closedRace);
    releaseDatabase(deleteFile);
    qDebug() << "********closeRace********";
    Q_EMIT raceIsClosed();
    qDebug() << "********emit raceIsClosed()********";
}

void Application::aboutToQuit()
{
    if (m_quitDone)
        return;
    m_quitDone = true;
    setIsClosing(true);
    qDebug() << "********Init Application::aboutToQuit********";
    try {
        closeThreads();
        qDebug() << "********delete componentObject********";
        delete m_componentObject.data();
        m_mainWindow = nullptr;
        qDebug() << "********closeRace********";
        closeRace(false);
        qDebug() << "********stopThread cyclicHandler********";
        Utils::stopThread(&m_cyclicHandler, true, boost::none, true);
        storeSetting(CorrectlyClosedKey, true);
        qDebug() << "********saveSettings********";
        saveSettings();
        qDebug() << "********Application::deleteVars********";
        deleteVars();
    } catch (std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    qDebug() << "********Application::aboutToQuit********";
}

void Application::deleteVars()
{
    for (auto &mailbox : m_mailboxes)
        mailbox.reset();
}

void Application::createRawEventsLists()
{
    for (int i = 0; i < RawEventsListCount; ++i)
        m_rawEventsLists[size_t(i)] = new RawEventsListModel(this, i);
    for (auto &mailbox : m_mailboxes)
        mailbox = std::make_unique<Mailbox<MailboxCommand>>();
    for (int i = 0; i < RawEventsListCount; ++i)
        setContextProperty(QString::fromLatin1(RawEventsListNames[i]), m_rawEventsLists[size_t(i)]);
    buildPhysicalChannelStrings();
}

RawEventsListModel *Application::getRawEventsList(int index) const
{
    return m_rawEventsLists[size_t(index)];
}

void Application::buildPhysicalChannelStrings()
{
    QMap<int, QString> &names = m_physicalChannelStrings;
    const auto block = [&names](int first, const QString &prefix) {
        names.insert(first, prefix + QStringLiteral("Start"));
        for (int o = 1; o <= 14; ++o)
            names.insert(first + o, prefix + QStringLiteral("Lap ") + QString::number(o, 16).toUpper());
        names.insert(first + 15, prefix + QStringLiteral("Stop "));
    };
    names.insert(0, QString());
    names.insert(1, tr("Line  Start"));
    names.insert(2, tr("Line  Lap  "));
    names.insert(3, tr("Line  Stop "));
    names.insert(4, tr("Line  Aux  "));
    names.insert(5, tr("Key   Start"));
    names.insert(6, tr("Key   Lap  "));
    names.insert(7, tr("Key   Stop "));
    names.insert(8, tr("Key   Aux  "));
    names.insert(9, tr("Auto  Start"));
    names.insert(10, tr("Keyb. Start"));
    names.insert(11, tr("Keyb. Lap  "));
    names.insert(12, tr("Keyb. Stop "));
    for (int p = 0; p <= 9; ++p) {
        for (int i = 0; i <= 7; ++i)
            names.insert(16 * (p + 1) + i, QStringLiteral("POD %1 In %2 ").arg(p).arg(i + 1));
    }
    block(176, QStringLiteral("Rad 1 "));
    block(192, QStringLiteral("VNT   "));
    for (int n = 0; n <= 7; ++n)
        names.insert(208 + n, QStringLiteral("NET   N %1  ").arg(n));
    names.insert(216, QStringLiteral("Radio Modem"));
    names.insert(217, QStringLiteral("PC "));
    names.insert(218, QStringLiteral("SMS"));
    names.insert(219, QStringLiteral("GPS"));
    for (int c = 220; c <= 223; ++c)
        names.insert(c, QString());
    block(224, QStringLiteral("Rad A "));
    block(240, QStringLiteral("Rad B "));
    block(256, QStringLiteral("Rad C "));
    block(272, QStringLiteral("Rad 2 "));
    for (int p = 1; p <= 16; ++p) {
        for (int i = 1; i <= 12; ++i)
            names.insert(288 + 16 * (p - 1) + (i - 1), QStringLiteral("PODR%1 In%2").arg(p, -2).arg(i, -2));
    }
    block(544, QStringLiteral("BT    "));
    for (int c = 0; c <= 9; ++c)
        names.insert(560 + c, QStringLiteral("C%1         ").arg(c));
}

QString Application::physicalChannelString(int physicalChannel) const
{
    // Read from many threads; the table never changes after init.
    return m_physicalChannelStrings.value(physicalChannel);
}

QVariantList Application::getPhysicalChannelStrings() const
{
    QVariantList result;
    for (auto it = m_physicalChannelStrings.cbegin(); it != m_physicalChannelStrings.cend(); ++it) {
        const int channel = it.key();
        const bool offered = (channel >= 1 && channel <= 8) || (channel >= 16 && channel <= 23)
            || (channel >= 176 && channel <= 191) || (channel >= 272 && channel <= 544);
        if (it.value().isEmpty() || !offered)
            continue;
        result.append(QVariantMap {{QStringLiteral("Key"), QString::number(channel)},
                                   {QStringLiteral("Value"), it.value()}});
    }
    return result;
}

int Application::getRadioChannelBit(uint index) const
{
    return int((m_radioChannel >> (index % 32)) & 1u);
}

bool Application::isBufferedEvent(bool resendAllMessage, bool askToDelete)
{
    return RawEventsListModel::isBufferedEvent(resendAllMessage, askToDelete);
}

QString Application::generateGUID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

Mailbox<MailboxCommand> *Application::mailbox(int index) const
{
    if (index < 0 || index >= MailboxCount)
        return nullptr;
    return m_mailboxes[size_t(index)].get();
}

Mailbox<SignalToken> *Application::semaphore(SignalSema sema)
{
    if (int(sema) < 0 || int(sema) >= SIGNAL_SEMA_COUNT)
        return nullptr;
    return &m_semaphores[size_t(sema)];
}

TimerSoftware *Application::timer(int index)
{
    if (index < 0 || index >= SoftwareTimerCount)
        return nullptr;
    return &m_timers[size_t(index)];
}

bool Application::isLogEnabled() const
{
    return QCoreApplication::instance()->property("LOGFILE_ENABLED").toBool();
}

void Application::setIsLogEnabled(bool value)
{
    const QVariant current = QCoreApplication::instance()->property("LOGFILE_ENABLED");
    if (current.isValid() && current.toBool() == value)
        return;
    QCoreApplication::instance()->setProperty("LOGFILE_ENABLED", value);
    Q_EMIT isLogEnabledChanged();
}

void Application::setIsClosingBySigterm(bool value)
{
    if (m_isClosingBySigterm == value)
        return;
    m_isClosingBySigterm = value;
    Q_EMIT isClosingBySigtermChanged();
}

void Application::setIsClosing(bool value)
{
    if (m_isClosing == value)
        return;
    m_isClosing = value;
    Q_EMIT isClosingChanged();
}

void Application::setIsRaceClosing(bool value)
{
    if (m_isRaceClosing == value)
        return;
    m_isRaceClosing = value;
    Q_EMIT isRaceClosingChanged();
}

void Application::resetLogFile()
{
    try {
        const QString path = QCoreApplication::instance()->property("LOGFILE").toString();
        if (!path.isEmpty() && QFile::exists(path))
            QFile::remove(path);
    } catch (...) {
    }
}

} // namespace Vq::Kov3::UI
