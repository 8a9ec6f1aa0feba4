#include "kovnet.h"

#include "application.h"
#include "athleteslistmodelex.h"
#include "basedal_qxorm_orvix.h"
#include "displayboardslistmodelex.h"
#include "eventslistmodelex.h"
#include "exchangerecords.h"
#include "groupbibslistmodelex.h"
#include "groupslistmodelex.h"
#include "kovnetframes.h"
#include "kovnetthread.h"
#include "modelthreadcall.h"
#include "rundefinitionslistmodelex.h"
#include "runningrace.h"
#include "startinglistslistmodelex.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QSettings>
#include <QThread>
#include <QTime>

namespace Vq::Kov3::UI {

const QString KovNet::Address = QStringLiteral("127.0.0.1");
const QString KovNet::ActiveSettingKey = QStringLiteral("MirroringLinkActive");
const QString KovNet::MasterSettingKey = QStringLiteral("MirroringLinkMaster");

namespace {

QString netLinkNow()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral(": ");
}

bool netSettingOn(const QSettings &settings, const QString &key)
{
    const QString text = settings.value(key).toString().trimmed().toLower();
    return text == QLatin1String("true") || text == QLatin1String("1");
}

constexpr int NetStopWaits = 100;
constexpr int NetStopStepMs = 100;

} // namespace

KovNet::KovNet(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
    m_jobs.setMaxThreadCount(1);
    m_jobs.setObjectName(QStringLiteral("KovNet jobs"));
}

// The pool waits for a job still running: it reads the lists of the race.
KovNet::~KovNet()
{
    m_active = false;
    m_recording = false;
    stopThreads();
    m_jobs.waitForDone();
}

// ---- properties ----

void KovNet::setIsActive(bool active)
{
    try {
        if (m_active.load() == active && !m_recording.load())
            return;
        m_recording = false;
        m_active = active;
        showWait(true);
        restart();
        Q_EMIT isActiveChanged();
        showWait(false);
    } catch (const std::exception &e) {
        showWait(false);
        VQ_REPORT_EXCEPTION(e);
    }
}

void KovNet::setIsMaster(bool master)
{
    try {
        if (m_master.load() == master)
            return;
        m_master = master;
        showWait(true);
        restart();
        Q_EMIT isMasterChanged();
        showWait(false);
    } catch (const std::exception &e) {
        showWait(false);
        VQ_REPORT_EXCEPTION(e);
    }
}

void KovNet::setGrandmasterSN(const QString &serialNumber)
{
    if (m_grandmasterSN == serialNumber)
        return;
    m_grandmasterSN = serialNumber;
    Q_EMIT grandmasterSNChanged();
}

void KovNet::setIsSynchronized(bool synchronized)
{
    if (m_isSynchronized == synchronized)
        return;
    m_isSynchronized = synchronized;
    Q_EMIT isSynchronizedChanged();
}

bool KovNet::isConnected() const
{
    QMutexLocker locker(&m_mapLock);
    return !m_workers.isEmpty();
}

void KovNet::loadApplicationSettings()
{
    const QSettings settings;
    setIsMaster(netSettingOn(settings, MasterSettingKey));
    setIsActive(netSettingOn(settings, ActiveSettingKey));
}

void KovNet::showWait(bool show)
{
    if (!application || QThread::currentThread() != application->thread())
        return;
    if (show)
        application->showWaitPlease(false, true);
    else
        application->hideWaitPlease();
}

void KovNet::setActive(bool active)
{
    if (active && !m_workers.isEmpty())
        return;
    m_recording = active;
    m_active = active;
}

QStringList KovNet::sentData() const
{
    QMutexLocker locker(&m_sentLock);
    return m_sent;
}

// ---- workers ----

void KovNet::restart()
{
    stopThreads();
    if (m_active.load())
        startThread();
}

void KovNet::startThread()
{
    QMutexLocker locker(&m_mapLock);
    auto *thread = new QThread();
    thread->setObjectName(QStringLiteral("NetThread-") + Address);
    auto *worker = new KovNetThread(this, m_race, Address, m_master.load());
    worker->moveToThread(thread);
    connect(thread, &QThread::started, worker, &KovNetThread::process);
    connect(worker, &KovNetThread::finished, worker, [] { Dal_QxORM::closeThreadConnection(); },
            Qt::DirectConnection);
    connect(worker, &KovNetThread::finished, thread, &QThread::quit, Qt::DirectConnection);
    m_workers.insert(Address, worker);
    m_sentMessages = 0;
    m_appliedMessages = 0;
    thread->start(QThread::InheritPriority);
}

int KovNet::threadCount()
{
    QMutexLocker locker(&m_mapLock);
    return int(m_workers.size());
}

void KovNet::stopThreads()
{
    QMutexLocker locker(&m_mapLock);
    if (m_workers.isEmpty())
        return;
    for (KovNetThread *worker : std::as_const(m_workers)) {
        Q_EMIT worker->quit();
        qDebug().noquote() << netLinkNow() + QStringLiteral("emit iterThread->quit()");
    }
    const QList<KovNetThread *> workers = m_workers.values();
    m_workers.clear();
    locker.unlock();
    m_stopping = true;
    auto resume = qScopeGuard([this] { m_stopping = false; });
    for (KovNetThread *worker : workers)
        stopThread(worker, false);
}

void KovNet::stopThread(KovNetThread *worker, bool emitQuit)
{
    try {
        if (!worker)
            return;
        QThread *thread = worker->thread();
        if (emitQuit) {
            Q_EMIT worker->quit();
            qDebug().noquote() << netLinkNow() + QStringLiteral("emit worker->quit()");
        }
        qDebug().noquote() << netLinkNow() + QStringLiteral(" Stop net thread ") + thread->objectName();
        // The worker may wait for this thread (a list it applies hands its
        // rows over here): events run between the waits.
        for (int step = 1; step <= NetStopWaits && !thread->wait(NetStopStepMs); ++step) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (step % 10 == 0) {
                Q_EMIT worker->quit();
                qDebug().noquote() << netLinkNow()
                        + QStringLiteral("%1 sec thread->wait %2").arg(step / 10).arg(thread->objectName());
            }
        }
        if (thread->isFinished()) {
            delete worker;
            delete thread;
        } else {
            // Left to end by itself; both go once it has.
            connect(thread, &QThread::finished, worker, &QObject::deleteLater);
            connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

QVariantList KovNet::getKovNetList()
{
    QMutexLocker locker(&m_mapLock);
    KovNetThread *worker = m_workers.value(Address);
    if (!worker || !worker->isPeerConnected())
        return {};
    return {QVariantMap {{QStringLiteral("Name"), Address},
                         {QStringLiteral("IsConnected"), true},
                         {QStringLiteral("EndPoint"), Address},
                         {QStringLiteral("BytesReceived"), 0}}};
}

// ---- sending ----

KovNet::Done KovNet::runJob(std::function<void()> job)
{
    if (!m_active.load() || !job)
        return Done();
    Done done = std::make_shared<std::atomic_bool>(false);
    m_jobs.start([this, job = std::move(job), done] {
        try {
            QMutexLocker locker(&m_mutex);
            job();
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
        }
        Dal_QxORM::closeThreadConnection();
        done->store(true);
    });
    return done;
}

void KovNet::onNetDataReady(const QString &netData)
{
    if (netData.isEmpty())
        return;
    if (m_recording.load()) {
        QMutexLocker locker(&m_sentLock);
        m_sent.append(netData);
        return;
    }
    QMutexLocker locker(&m_mapLock);
    KovNetThread *worker = m_workers.value(Address);
    if (!worker)
        return;
    ++m_sentMessages;
    QMetaObject::invokeMethod(worker, [worker, netData] { worker->onNetDataReady(netData); }, Qt::QueuedConnection);
}

void KovNet::sendLists()
{
    if (!m_race || !m_active.load())
        return;
    const QPointer<AthletesListModelEx> athletes(m_race->athletesModel);
    const QPointer<StartingListsListModelEx> startingList(m_race->startingListModel);
    const QPointer<GroupsListModelEx> groups(m_race->groupsModel);
    const QPointer<GroupBibsListModelEx> groupBibs(m_race->groupBibsModel);
    runJob([athletes, startingList, groups, groupBibs] {
        if (athletes)
            Q_EMIT athletes->netDataReady(athletes->convertToJSonString(true));
        if (startingList)
            Q_EMIT startingList->netDataReady(startingList->convertToJSonString(true));
        if (groups)
            Q_EMIT groups->netDataReady(groups->convertToJSonString(true));
        if (groupBibs)
            Q_EMIT groupBibs->netDataReady(groupBibs->convertToJSonString(QVariant(), true));
    });
    // The events after the lists they refer to: a job of their own, queued behind.
    if (m_race->eventsModel)
        m_race->eventsModel->sendNetData();
    if (m_race->runDefinitionsModel)
        m_race->runDefinitionsModel->sendNetData();
    const QPointer<DisplayboardsListModelEx> boards(m_race->displayboardsModel);
    if (boards && m_race->isSendDisplayboardConfigFromNet) {
        runJob([this, boards] {
            if (boards && boards->rowCount() > 0)
                onNetDataReady(boards->convertToJSonString(true));
        });
    }
    if (m_race->isSendConfigurationFromNet) {
        // Behind the lists, in the same order of jobs.
        const QPointer<RunningRace> race(m_race);
        runJob([this, race] {
            if (race)
                onNetDataReady(race->getJsonRaceParameters(true, true));
        });
    }
}

// ---- receiving ----

bool KovNet::receiveList(const QByteArray &message)
{
    try {
        if (!m_race)
            return false;
        KovNetMessage received;
        received.data = Exchange::readListMessage(message, received.type);
        received.id = QStringLiteral("local");
        if (!KovNetMessages::isAppliedKind(received.type) || received.type == QLatin1String("Commands")) {
            qWarning().noquote()
                << QStringLiteral("A list message of type \"%1\" is not a list of the race").arg(received.type.left(40));
            return false;
        }
        const Applied applied = applyMessage(received);
        // An empty list is taken and changes nothing.
        return applied == Applied::Stored || (applied == Applied::Ignored && received.data.isEmpty());
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

KovNet::Applied KovNet::applyMessage(const KovNetMessage &message)
{
    const QString &type = message.type;
    if (!KovNetMessages::isAppliedKind(type)) {
        qDebug().noquote() << netLinkNow()
                + QStringLiteral("Mirroring link: a message of type \"%1\" is not applied").arg(type.left(40));
        return Applied::Ignored;
    }
    try {
        KovNetMessages::check(message);
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("Mirroring link: message %1 (%2) refused, nothing stored: %3")
                                    .arg(message.id, type, QString::fromUtf8(e.what()));
        return Applied::Refused;
    }
    if (message.data.isEmpty())
        return Applied::Ignored;
    RunningRace *race = m_race;
    if (!race)
        return Applied::Refused;
    bool stored = true;
    bool known = true;
    if (type == QLatin1String("Events")) {
        if ((known = race->eventsModel != nullptr))
            stored = race->eventsModel->convertJSonArray(message.data, false, true);
    } else if (type == QLatin1String("Athletes")) {
        if ((known = race->athletesModel != nullptr))
            stored = race->athletesModel->convertJSonArray(message.data);
    } else if (type == QLatin1String("StartingLists")) {
        if ((known = race->startingListModel != nullptr)) {
            stored = race->startingListModel->convertJSonArray(message.data);
            if (stored && race->nextStartingListModel) {
                StartingListsListModelEx *next = race->nextStartingListModel;
                runInOwnerThread(next, [next] { next->refresh(); });
            }
        }
    } else if (type == QLatin1String("Groups")) {
        if ((known = race->groupsModel != nullptr))
            stored = race->groupsModel->convertJSonArray(message.data);
    } else if (type == QLatin1String("GroupBibs")) {
        if ((known = race->groupBibsModel != nullptr))
            stored = race->groupBibsModel->convertJSonArray(message.data, Entities::EntityPtr<Entities::Group>());
    } else if (type == QLatin1String("RunDefinitions")) {
        if ((known = race->runDefinitionsModel != nullptr))
            stored = race->runDefinitionsModel->convertJSonArray(message.data);
    } else if (type == QLatin1String("Displayboards")) {
        if ((known = race->displayboardsModel != nullptr)) {
            // A malformed row list is refused for good; only a failed store is worth another try.
            const auto applied = race->displayboardsModel->applyRows(message.data);
            if (applied == DisplayboardsListModelEx::Applied::Refused)
                return Applied::Refused;
            stored = applied == DisplayboardsListModelEx::Applied::Stored;
        }
    } else if (type == QLatin1String("Commands")) {
        // The race's parameters change where the race lives, and are kept at once.
        runInOwnerThread(race, [race, &message, &stored] {
            race->convertJSonArray(message.section, message.data);
            if (race->isSendConfigurationFromNet)
                stored = race->saveRaceParameters();
        });
    }
    if (!known) {
        qWarning().noquote() << QStringLiteral("Mirroring link: the race has no list for message %1 (%2)")
                                    .arg(message.id, type);
        return Applied::Ignored;
    }
    if (!stored)
        return Applied::Retry;
    ++m_appliedMessages;
    return Applied::Stored;
}

} // namespace Vq::Kov3::UI
