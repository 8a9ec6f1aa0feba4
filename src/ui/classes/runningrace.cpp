#include "runningrace.h"

#include "application.h"
#include "race.h"
#include "synchronizatione.h"

#include <QDebug>

namespace Vq::Kov3::UI {

RunningRace::RunningRace(QObject *parent)
    : QObject(parent)
{
}

RunningRace::RunningRace(QQmlContext *context, const QSharedPointer<Entities::Race> &race, bool newRace,
                         QObject *parent)
    : QObject(parent)
    , m_race(race)
    , m_isNewRace(newRace)
{
    Q_UNUSED(context)
}

void RunningRace::init(const QString &configFile, bool printData, bool isLoadApplicationParameters)
{
    qDebug() << "RunningRace::init" << configFile << printData << isLoadApplicationParameters;
}

void RunningRace::closeThreads()
{
}

void RunningRace::closeRace()
{
    if (application)
        application->setIsRaceClosing(false);
}

int RunningRace::getPhysic2Logic(int physicalChannel)
{
    QMutexLocker locker(&m_mutex);
    return m_physic2Logic[physicalChannel];
}

void RunningRace::setPhysic2Logic(int physicalChannel, int logicalChannel)
{
    QMutexLocker locker(&m_mutex);
    m_physic2Logic[physicalChannel] = logicalChannel;
}

void RunningRace::addSynchronization(const QSharedPointer<Entities::Synchronizatione> &synchronization)
{
    if (!synchronization)
        return;
    {
        QMutexLocker locker(&m_mutex);
        m_synchronizations.append(synchronization);
    }
    Q_EMIT newSynchronization();
}

QList<QSharedPointer<Entities::Synchronizatione>> RunningRace::synchronizations() const
{
    QMutexLocker locker(&m_mutex);
    return m_synchronizations;
}

bool RunningRace::saveRaceParameters(const QString &fileName, bool isSaveApplicationParameters)
{
    qDebug() << "RunningRace::saveRaceParameters" << fileName << isSaveApplicationParameters;
    return false;
}

} // namespace Vq::Kov3::UI
