#include "handleprotobufbtthread.h"

#include "applinkframereader.h"
#include "datetime.h"
#include "event.h"
#include "eventflags.h"
#include "serial.h"
#include "utils.h"
#include "vqexception.h"

#include "protobuf_envelope.pb.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

namespace Vq::Kov3::UI {

namespace Flags = Dal::EventFlags;

namespace {

constexpr char AppLinkDeviceType[] = "ORVIX";
constexpr char AppLinkVersion[] = "0.8.0";
constexpr int AppLinkDefaultMtu = 20;
// Each call reads the journal to its end anyway: a few large reads cost less than many small ones.
constexpr int JournalRowsPerRead = 500;

// The last four characters of the serial number as a decimal number, 0 when
// they are not one.
quint32 appLinkSerialNumber(const QString &serialNumber)
{
    bool ok = false;
    const quint32 value = serialNumber.right(4).toUInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

AppLinkRace::~AppLinkRace() = default;

QList<AppLinkRace::EventPtr> AppLinkRace::getHistoricalEvents(uint index, int count)
{
    QList<EventPtr> rows;
    for (int i = 0; i < count; ++i) {
        EventPtr row = getHistoricalEvent(index + uint(i));
        if (!row)
            break;
        rows.append(row);
    }
    return rows;
}

// ---- the handler ----

HandleProtobufBTThread::HandleProtobufBTThread(Serial *serial, QObject *parent)
    : ThreadWorker(parent)
    , m_serial(serial)
{
}

HandleProtobufBTThread::~HandleProtobufBTThread() = default;

void HandleProtobufBTThread::setWriter(Writer writer)
{
    m_writer = std::move(writer);
}

void HandleProtobufBTThread::setRace(std::shared_ptr<AppLinkRace> race)
{
    QMutexLocker locker(&m_raceMutex);
    m_race = std::move(race);
    m_raceClosing = false;
}

std::shared_ptr<AppLinkRace> HandleProtobufBTThread::currentRace() const
{
    QMutexLocker locker(&m_raceMutex);
    return m_raceClosing ? nullptr : m_race;
}

int HandleProtobufBTThread::nextIndex() const
{
    QMutexLocker locker(&m_stateMutex);
    return m_nextIndex;
}

int HandleProtobufBTThread::queuedPackets() const
{
    QMutexLocker locker(&m_stateMutex);
    return int(m_sendQueue.size());
}

bool HandleProtobufBTThread::isSending() const
{
    QMutexLocker locker(&m_stateMutex);
    return m_sending;
}

bool HandleProtobufBTThread::isResendTimerActive() const
{
    return m_resendTimer && m_resendTimer->isActive();
}

qsizetype HandleProtobufBTThread::pendingBytes() const
{
    qsizetype total = 0;
    for (const auto &reader : m_readers)
        total += reader->pendingBytes();
    return total;
}

void HandleProtobufBTThread::process()
{
    ThreadWorker::process();
    try {
        if (m_serial)
            m_connected = m_serial->isAppConnected();
        m_resendTimer = new QTimer(this);
        m_resendTimer->setInterval(ResendIntervalMs);
        m_resendTimer->setSingleShot(false);
        // A coarse timer may fire up to 5 % early.
        m_resendTimer->setTimerType(Qt::PreciseTimer);
        connect(m_resendTimer, &QTimer::timeout, this, &HandleProtobufBTThread::resend);
        if (m_serial) {
            connect(m_serial, &Serial::receiveBTProtobufData, this, &HandleProtobufBTThread::onDataReceived,
                    Qt::QueuedConnection);
            connect(m_serial, &Serial::btAppConnectedChanged, this, &HandleProtobufBTThread::onConnectedChanged,
                    Qt::QueuedConnection);
        }
        connectApplication();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void HandleProtobufBTThread::quitHandler()
{
    releaseThreadConnection();
    if (m_resendTimer)
        m_resendTimer->stop();
    {
        QMutexLocker locker(&m_stateMutex);
        m_sendQueue.clear();
    }
    dropRace();
    sendInfo();
    ThreadWorker::quitHandler();
}

void HandleProtobufBTThread::onRaceIsClosing()
{
    // From the thread that closes the race: from now on the handler behaves as
    // with no race open, and the race object goes with the handler's next turn.
    m_raceClosing = true;
    QMetaObject::invokeMethod(this, &HandleProtobufBTThread::dropRace, Qt::QueuedConnection);
}

void HandleProtobufBTThread::dropRace()
{
    std::shared_ptr<AppLinkRace> old;
    {
        QMutexLocker locker(&m_raceMutex);
        old = std::move(m_race);
        m_race.reset();
    }
    if (old)
        old->disconnectFrom(this);
}

void HandleProtobufBTThread::onConnectedChanged(bool isConnected)
{
    if (isConnected == m_connected)
        return;
    m_connected = isConnected;
    if (isConnected)
        return;
    // The app's connection has gone: its stream ends there.
    {
        QMutexLocker locker(&m_stateMutex);
        m_sending = false;
    }
    if (m_resendTimer)
        m_resendTimer->stop();
    // Readers of connections that are gone.
    for (auto it = m_readers.begin(); it != m_readers.end();) {
        if (!m_serial || !m_serial->isClientConnected(it.key()))
            it = m_readers.erase(it);
        else
            ++it;
    }
}

void HandleProtobufBTThread::onDataReceived(const QByteArray &data, quint32 connection)
{
    if (isSuspended() || isApplicationClosing())
        return;
    std::shared_ptr<AppLinkFrameReader> &reader = m_readers[connection];
    if (!reader) {
        reader = std::make_shared<AppLinkFrameReader>(
            [this, connection](int msgId, const protoKov3::Envelope &envelope) {
                handleData(quint32(msgId), envelope, connection);
            });
    }
    // A scan already under way (a dispatch that let the event loop run)
    // reaches these bytes itself.
    std::shared_ptr<AppLinkFrameReader> keep = reader;
    if (!m_receiveMutex.tryLock())
        return;
    try {
        keep->append(data);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        keep->reset();
    }
    m_receiveMutex.unlock();
}

void HandleProtobufBTThread::handleData(quint32 msgId, const protoKov3::Envelope &envelope, quint32 connection)
{
    try {
        const std::shared_ptr<AppLinkRace> race = currentRace();
        switch (envelope.msg_case()) {
        case protoKov3::Envelope::kAck:
            handleAck(envelope.ack().msg_id());
            break;
        case protoKov3::Envelope::kEvents: {
            if (!race)
                break;
            const protoKov3::Events &events = envelope.events();
            bool applied = true;
            for (const protoKov3::EvtRaceEvent &event : events.race_event()) {
                if (!race->convertProtobufToEvent(event, events.forced_send_all()))
                    applied = false;
                // The journal row the app's own event has just added does not go back to it.
                QMutexLocker locker(&m_stateMutex);
                if (m_sendQueue.isEmpty() && m_nextIndex == race->getHistoricalEventsCount())
                    ++m_nextIndex;
            }
            // Only what was stored is acknowledged; the app sends the rest again.
            if (applied)
                sendAck(msgId);
            break;
        }
        case protoKov3::Envelope::kAthletes:
            if (race && race->convertProtobufToAthletes(envelope.athletes().athletes(), envelope.athletes().clear_data()))
                sendAck(msgId);
            break;
        case protoKov3::Envelope::kStartingList:
            if (race
                && race->convertProtobufToStartingLists(envelope.starting_list().starting_list_items(),
                                                        envelope.starting_list().clear_data()))
                sendAck(msgId);
            break;
        case protoKov3::Envelope::kGroups:
            if (race
                && race->convertProtobufToGroups(envelope.groups().groups(), envelope.groups().clear_data(),
                                                 envelope.groups().last_packet()))
                sendAck(msgId);
            break;
        case protoKov3::Envelope::kRequest:
            handleRequest(envelope, connection);
            break;
        default:
            break;
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void HandleProtobufBTThread::handleRequest(const protoKov3::Envelope &envelope, quint32 connection)
{
    if (m_serial)
        m_serial->setAppMode(connection);
    const protoKov3::Request &request = envelope.request();
    switch (request.msg_case()) {
    case protoKov3::Request::kRequestAllEvents: {
        const std::shared_ptr<AppLinkRace> race = currentRace();
        if (!race)
            return;
        QMutexLocker locker(&m_stateMutex);
        const int count = race->getHistoricalEventsCount();
        const qint32 from = request.request_all_events().from();
        // -1 asks for new rows only; 0 and other negatives name no row and
        // are read as the first, so that the stream never stalls.
        if (from == -1)
            m_nextIndex = count + 1;
        else if (from <= 0)
            m_nextIndex = 1;
        else
            m_nextIndex = qMin(qint64(from), qint64(count) + 1);
        m_sending = true;
        sendEvents(request.request_all_events().force_send_all());
        break;
    }
    case protoKov3::Request::kRequestStopSending: {
        QMutexLocker locker(&m_stateMutex);
        m_sending = false;
        break;
    }
    case protoKov3::Request::kRequestInfo:
        sendInfo();
        sendSynchronizationes();
        break;
    default:
        break;
    }
}

void HandleProtobufBTThread::onBTDataReady()
{
    sendEvents(false);
}

void HandleProtobufBTThread::sendEventsPacket(int lastIndex, bool force, std::unique_ptr<protoKov3::Envelope> &pending)
{
    auto *events = pending->release_events();
    events->set_last_index(lastIndex);
    const quint32 msgId = takeMsgId();
    const QByteArray frame = Utils::createProtobufData(int(msgId), events);
    pending->mutable_events()->set_forced_send_all(force);
    if (!frame.isEmpty())
        sendPacket(msgId, frame);
}

void HandleProtobufBTThread::sendEvents(bool force)
{
    try {
        QMutexLocker locker(&m_stateMutex);
        const std::shared_ptr<AppLinkRace> race = currentRace();
        if (!m_sending || !m_connected || !race)
            return;
        int lastSent = m_nextIndex - 1;
        const bool skipBibZero = race->isSingleGroupStart();
        // The events message is built inside an envelope, so that handing it
        // to the frame writer and beginning the next one stay cheap.
        auto pending = std::make_unique<protoKov3::Envelope>();
        pending->mutable_events()->set_forced_send_all(force);
        QList<AppLinkRace::EventPtr> rows;
        qsizetype taken = 0;
        while (true) {
            if (taken == rows.size()) {
                rows = race->getHistoricalEvents(uint(m_nextIndex), JournalRowsPerRead);
                taken = 0;
                if (rows.isEmpty())
                    break;
            }
            const AppLinkRace::EventPtr event = rows.at(taken++);
            if (!event)
                break;
            ++m_nextIndex;
            if (skipBibZero && event->getBibNumber() == 0)
                continue;
            if (!force && (event->getFlag() & (Flags::AUX_BIT_FLAG | Flags::FROM_APP_LINK_FLAG)))
                continue;
            protoKov3::EvtRaceEvent converted;
            if (!race->convertEventToProtobuf(event, converted)) {
                qDebug().noquote() << "Error to convert event To protobuf " + QString::number(m_nextIndex);
                continue;
            }
            pending->mutable_events()->add_race_event()->Swap(&converted);
            if (pending->events().race_event_size() >= EventsPerPacket) {
                lastSent = m_nextIndex - 1;
                sendEventsPacket(lastSent, force, pending);
            }
        }
        // Rows read since the last packet go out too, even when all of them
        // were skipped: the app then knows how far the read got.
        if (m_nextIndex - 1 > lastSent)
            sendEventsPacket(m_nextIndex - 1, force, pending);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void HandleProtobufBTThread::startTimerIfConnected()
{
    if (m_connected && m_resendTimer && !m_resendTimer->isActive())
        m_resendTimer->start();
}

void HandleProtobufBTThread::sendPacket(quint32 msgId, const QByteArray &frame)
{
    QMutexLocker locker(&m_stateMutex);
    if (frame.isEmpty()) {
        if (m_sendQueue.isEmpty()) {
            if (m_resendTimer)
                m_resendTimer->stop();
            return;
        }
        write(m_sendQueue.first().frame);
        startTimerIfConnected();
        return;
    }
    const bool writeNow = m_connected && m_sendQueue.isEmpty();
    m_sendQueue.append({msgId, frame});
    if (writeNow)
        write(frame);
    startTimerIfConnected();
}

void HandleProtobufBTThread::handleAck(quint32 msgId)
{
    QMutexLocker locker(&m_stateMutex);
    if (m_sendQueue.isEmpty() || m_sendQueue.first().msgId != msgId)
        return;
    m_sendQueue.removeFirst();
    if (m_sendQueue.isEmpty()) {
        if (m_resendTimer)
            m_resendTimer->stop();
    } else if (m_connected) {
        sendPacket(0, QByteArray());
    }
}

void HandleProtobufBTThread::resend()
{
    if (m_connected)
        sendPacket(0, QByteArray());
}

void HandleProtobufBTThread::sendAck(quint32 msgId)
{
    auto *ack = new protoKov3::Ack;
    ack->set_msg_id(msgId);
    write(Utils::createProtobufData(int(takeMsgId()), ack));
}

void HandleProtobufBTThread::sendInfo()
{
    try {
        if (!m_connected)
            return;
        const std::shared_ptr<AppLinkRace> race = currentRace();
        auto *response = new protoKov3::Response;
        protoKov3::ResponseInfo *info = response->mutable_response_info();
        info->set_device_type(AppLinkDeviceType);
        info->set_serial_number(appLinkSerialNumber(deviceSerialNumber()));
        info->set_version_number(AppLinkVersion);
        info->set_events_count(race ? race->getHistoricalEventsCount() : 0);
        info->set_current_date_time(DateTime::displayDateTime(DateTime::getDateTime(), false).toStdString());
        if (race) {
            info->set_current_id_race(race->idRace().toStdString());
            info->set_current_race_config(race->idConfiguration().toStdString());
        }
        const int mtu = m_serial ? m_serial->btMtu() : 0;
        info->set_bt_mtu(mtu > 0 ? mtu : AppLinkDefaultMtu);
        write(Utils::createProtobufData(int(takeMsgId()), response));
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void HandleProtobufBTThread::sendSynchronizationes()
{
    try {
        const std::shared_ptr<AppLinkRace> race = currentRace();
        if (!m_connected || !race)
            return;
        auto message = std::make_unique<protoKov3::Synchronizationes>();
        race->fillSynchronizationes(*message);
        write(Utils::createProtobufData(int(takeMsgId()), message.release()));
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void HandleProtobufBTThread::write(const QByteArray &frame)
{
    if (frame.isEmpty())
        return;
    if (m_writer)
        m_writer(frame);
    else if (m_serial)
        m_serial->writeSocketData(frame);
}

} // namespace Vq::Kov3::UI
