#include "kovnet.h"

#include "athleteslistmodelex.h"
#include "basedal_qxorm_orvix.h"
#include "eventslistmodelex.h"
#include "exchangerecords.h"
#include "groupbibslistmodelex.h"
#include "groupslistmodelex.h"
#include "runningrace.h"
#include "startinglistslistmodelex.h"
#include "vqexception.h"

#include <QPointer>

namespace Vq::Kov3::UI {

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
    m_jobs.waitForDone();
}

KovNet::Done KovNet::runJob(std::function<void()> job)
{
    if (!m_active || !job)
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

void KovNet::sendLists()
{
    if (!m_race)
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
}

bool KovNet::receiveList(const QByteArray &message)
{
    try {
        if (!m_race)
            return false;
        QString type;
        const QJsonArray data = Exchange::readListMessage(message, type);
        if (type == QLatin1String("Athletes") && m_race->athletesModel)
            return m_race->athletesModel->convertJSonArray(data);
        if (type == QLatin1String("StartingLists") && m_race->startingListModel)
            return m_race->startingListModel->convertJSonArray(data);
        if (type == QLatin1String("Groups") && m_race->groupsModel)
            return m_race->groupsModel->convertJSonArray(data);
        // Events received from the other device are never its to send back.
        if (type == QLatin1String("Events") && m_race->eventsModel)
            return m_race->eventsModel->convertJSonArray(data, false, true);
        if (type == QLatin1String("GroupBibs") && m_race->groupBibsModel)
            return m_race->groupBibsModel->convertJSonArray(data, Entities::EntityPtr<Entities::Group>());
        qWarning().noquote() << QStringLiteral("A list message of type \"%1\" is not a list of the race").arg(type.left(40));
        return false;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

void KovNet::onNetDataReady(const QString &netData)
{
    QMutexLocker locker(&m_sentLock);
    m_sent.append(netData);
}

QStringList KovNet::sentData() const
{
    QMutexLocker locker(&m_sentLock);
    return m_sent;
}

} // namespace Vq::Kov3::UI
