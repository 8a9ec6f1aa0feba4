#include "handleprotobufbtthread.h"

#include "application.h"
#include "athleteslistmodelex.h"
#include "basedal_qxorm_orvix.h"
#include "configuration.h"
#include "eventslistmodelex.h"
#include "groupslistmodelex.h"
#include "runningrace.h"
#include "serial.h"
#include "startinglistslistmodelex.h"
#include "synchronizatione.h"
#include "vqexception.h"

#include "protobuf_envelope.pb.h"

// The app-link handler's ties to the application and its open race.
namespace Vq::Kov3::UI {

// ---- the open race ----

RunningRaceAppLink::RunningRaceAppLink(QSharedPointer<RunningRace> race)
    : m_race(std::move(race))
{
}

int RunningRaceAppLink::getHistoricalEventsCount()
{
    return m_race && m_race->eventsModel ? m_race->eventsModel->getHistoricalEventsCount() : 0;
}

AppLinkRace::EventPtr RunningRaceAppLink::getHistoricalEvent(uint index)
{
    return m_race && m_race->eventsModel ? m_race->eventsModel->getHistoricalEvent(index) : EventPtr();
}

QList<AppLinkRace::EventPtr> RunningRaceAppLink::getHistoricalEvents(uint index, int count)
{
    return m_race && m_race->eventsModel ? m_race->eventsModel->getHistoricalEvents(index, count) : QList<EventPtr>();
}

bool RunningRaceAppLink::isSingleGroupStart()
{
    return m_race && m_race->isSingleGroupStart();
}

bool RunningRaceAppLink::convertEventToProtobuf(const EventPtr &event, protoKov3::EvtRaceEvent &message)
{
    return m_race && m_race->eventsModel && m_race->eventsModel->convertEventToProtobuf(event, message);
}

bool RunningRaceAppLink::convertProtobufToEvent(const protoKov3::EvtRaceEvent &message, bool forcedSendAll)
{
    return m_race && m_race->eventsModel && m_race->eventsModel->convertProtobufToEvent(message, forcedSendAll);
}

bool RunningRaceAppLink::convertProtobufToAthletes(
    const google::protobuf::RepeatedPtrField<protoKov3::Athlete> &items, bool clearData)
{
    return m_race && m_race->athletesModel && m_race->athletesModel->convertProtobufToAthletes(items, clearData);
}

bool RunningRaceAppLink::convertProtobufToStartingLists(
    const google::protobuf::RepeatedPtrField<protoKov3::StartingListItem> &items, bool clearData)
{
    return m_race && m_race->startingListModel
        && m_race->startingListModel->convertProtobufToStartingLists(items, clearData);
}

bool RunningRaceAppLink::convertProtobufToGroups(const google::protobuf::RepeatedPtrField<protoKov3::Group> &groups,
                                                 bool clearData, bool lastPacket)
{
    return m_race && m_race->groupsModel && m_race->groupsModel->convertProtobufToGroups(groups, clearData, lastPacket);
}

void RunningRaceAppLink::fillSynchronizationes(protoKov3::Synchronizationes &message)
{
    if (!m_race)
        return;
    // Each message from its own row only: a wrapper is there exactly when its column is.
    for (const auto &row : m_race->getSynchronizationList()) {
        if (!row)
            continue;
        protoKov3::Synchronization *s = message.add_synchronization();
        s->set_id_synchronization(qint32(quint32(quint64(row->getIdSynchronization()))));
        s->set_origin(qint32(row->getOrigin()));
        s->set_timestamp(row->getTimestamp());
        if (row->getOffset())
            s->mutable_offset()->set_value(*row->getOffset());
        if (row->getSourceOrigin())
            s->mutable_source_origin()->set_value(qint32(quint32(quint64(*row->getSourceOrigin()))));
        if (row->getTimeshift())
            s->mutable_timeshift()->set_value(*row->getTimeshift());
    }
}

QString RunningRaceAppLink::idRace()
{
    return m_race ? m_race->getIdRace().toString() : QString();
}

QString RunningRaceAppLink::idConfiguration()
{
    if (!m_race || !m_race->getRace())
        return QString();
    const auto configuration = m_race->getRace()->getIdConfiguration();
    return configuration ? configuration->getIdConfiguration() : QString();
}

void RunningRaceAppLink::disconnectFrom(QObject *receiver)
{
    if (!m_race)
        return;
    QObject::disconnect(m_race.data(), nullptr, receiver, nullptr);
    if (m_race->eventsModel)
        QObject::disconnect(m_race->eventsModel, nullptr, receiver, nullptr);
}

// ---- the handler and the application ----

HandleProtobufBTThread::HandleProtobufBTThread(QObject *parent)
    : ThreadWorker(parent)
{
    if (application)
        m_serial = application->serial();
}

void HandleProtobufBTThread::connectApplication()
{
    if (!application)
        return;
    connect(application.data(), &Application::raceIsOpen, this, &HandleProtobufBTThread::onRaceIsOpen,
            Qt::QueuedConnection);
    // Direct: the race's models must be let go before its close deletes them.
    connect(application.data(), &Application::raceIsClosing, this, &HandleProtobufBTThread::onRaceIsClosing,
            Qt::DirectConnection);
    // A handler started while a race is open serves it at once.
    if (application->runningRace())
        onRaceIsOpen();
}

void HandleProtobufBTThread::onRaceIsOpen()
{
    try {
        const QSharedPointer<RunningRace> race = application ? application->runningRace() : nullptr;
        if (!race)
            return;
        auto link = std::make_shared<RunningRaceAppLink>(race);
        setRace(link);
        if (race->eventsModel)
            connect(race->eventsModel, &EventsListModelEx::btDataReady, this, &HandleProtobufBTThread::onBTDataReady,
                    Qt::QueuedConnection);
        connect(race.data(), &RunningRace::newSynchronization, this, &HandleProtobufBTThread::sendSynchronizationes,
                Qt::QueuedConnection);
        sendInfo();
        sendSynchronizationes();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void HandleProtobufBTThread::releaseThreadConnection()
{
    try {
        if (application)
            Dal_QxORM::closeThreadConnection();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

bool HandleProtobufBTThread::isApplicationClosing()
{
    return application && application->isClosing();
}

QString HandleProtobufBTThread::deviceSerialNumber()
{
    return application ? application->getSerialNumber() : QString();
}

} // namespace Vq::Kov3::UI
