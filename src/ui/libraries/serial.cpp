// The serial link: its settings, the text output path and the TCP server
// with its connections.
#include "serial.h"

#include "serverlisten.h"
#include "socketthread.h"
#include "vqexception.h"

#include <QDebug>
#include <QSettings>

#include <cstdarg>

namespace Vq::Kov3::UI {

namespace {

const QString KeyOutputProtocol = QStringLiteral("SerialOutputProtocol");
const QString KeyUsbDataTransferMode = QStringLiteral("USBDataTransferMode");

constexpr uint FirstPort = SerialEnum::SER_PCA;
constexpr uint LastPort = SerialEnum::SER_NONE;

// The printed counter runs 000000 to 999999.
constexpr uint MaxRecordCounter = 999999;

// A stored value that is no number or out of range gives the default, and the log says so.
int settingInt(const QSettings &settings, const QString &key, int defaultValue, int maximum)
{
    if (!settings.contains(key))
        return defaultValue;
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    if (ok && value >= 0 && value <= maximum)
        return value;
    qWarning().noquote() << QStringLiteral("The setting %1 holds %2, not a value from 0 to %3; %4 is used")
                                .arg(key, settings.value(key).toString())
                                .arg(maximum)
                                .arg(defaultValue);
    return defaultValue;
}

QString formatted(const char *format, va_list args)
{
    return QString::vasprintf(format, args);
}

} // namespace

Serial::Serial(QObject *parent)
    : QTcpServer(parent)
{
    qRegisterMetaType<SerialPortInfo>();
    // Every port has its entries from the start, so that no reader ever adds one.
    for (auto &table : m_ports) {
        for (uint port = FirstPort; port <= LastPort; ++port)
            table.insert(port, 0);
    }
    connect(this, &Serial::serialOutDynamicAsync, this, &Serial::onSerialOutDynamicAsync, Qt::QueuedConnection);
    connectApplication();
}

Serial::~Serial()
{
    qDebug() << "********~Serial Init********";
    close();
    {
        std::unique_lock<std::shared_mutex> locker(m_queuesLock);
        m_queues.clear();
    }
    qDebug() << "********~Serial********";
}

// ---- settings and lifecycle ----

void Serial::presetPorts()
{
    std::lock_guard<std::mutex> locker(settingsLock);
    for (uint port = SerialEnum::SER_PCA; port <= SerialEnum::BLUETOOTH; ++port) {
        m_ports[TickType][port] = SerialEnum::SER_TICK_DISABLED;
        m_ports[PcOnlineOn][port] = 1;
        m_ports[PcOfflineOn][port] = 1;
        m_ports[DataType][port] = SerialEnum::STANDARD_DATA_TYPE;
    }
    for (uint port : {SerialEnum::SER_PCA, SerialEnum::SER_PCB, SerialEnum::SER_USB, SerialEnum::SER_USB_1,
                      SerialEnum::SER_USB_2})
        m_ports[Speed][port] = SerialEnum::SER_SPEED_9600;
}

void Serial::loadGlobalSettings()
{
    initChannelCodes();
    presetPorts();
    const QSettings settings;
    outputProtocol = SerialEnum::ProtocolType(settingInt(settings, KeyOutputProtocol, SerialEnum::ZELK_VEDO_PROTOCOL,
                                                         SerialEnum::MAX_PROTOCOL_TYPE - 1));
    usbDataTransferMode = SerialEnum::USBDataTransferMode(
        settingInt(settings, KeyUsbDataTransferMode, 0, SerialEnum::USB_DATA_TRANFER_LOW_SPEED));
    if (!isListening())
        ServerListen::listen(*this, Port, QStringLiteral("serial link"));
}

void Serial::resetToDefault()
{
    setOutputProtocol(SerialEnum::VELTRANO_KOV2_PROTOCOL);
    setUsbDataTransferMode(SerialEnum::USB_DATA_TRANFER_NORMAL);
}

void Serial::resetOutputChoices()
{
    recordCounter = 0;
    isTimeOnline = true;
    isTotalTimeOnline = true;
    isRunTimeOnline = true;
    isLapTimeOnline = false;
    isSkippedOnline = false;
    isSpeedOnline = false;
    {
        std::lock_guard<std::mutex> locker(settingsLock);
        runOffline = boost::none;
        groupOffline = boost::none;
    }
    isTimeOffline = true;
    isTotalTimeOffline = true;
    isRunTimeOffline = true;
    isNpNaSqOffline = true;
    isLapTimeOffline = false;
    isSkippedOffline = false;
    isSpeedOffline = false;
}

void Serial::setCurrentRace(RunningRace *newRace)
{
    race = newRace;
    resetOutputChoices();
    clearDynamicOutput(1);
    clearDynamicOutput(2);
}

void Serial::setOutputProtocol(SerialEnum::ProtocolType protocol)
{
    if (outputProtocol.exchange(protocol) == protocol)
        return;
    Q_EMIT outputProtocolChanged();
    QSettings().setValue(KeyOutputProtocol, QString::number(int(protocol)));
}

void Serial::setUsbDataTransferMode(SerialEnum::USBDataTransferMode mode)
{
    if (usbDataTransferMode.exchange(mode) == mode)
        return;
    Q_EMIT usbDataTransferModeChanged();
    QSettings().setValue(KeyUsbDataTransferMode, QString::number(int(mode)));
}

QString Serial::getOutputProtocolName() const
{
    switch (outputProtocol.load()) {
    case SerialEnum::VELTRANO_PROTOCOL:
        return tr("VELTRANO EXTENDED PROTOCOL");
    case SerialEnum::VELTRANO_KOV2_PROTOCOL:
        return tr("VELTRANO STANDARD PROTOCOL");
    case SerialEnum::ZELK_PROTOCOL:
        return QStringLiteral("ZELK");
    case SerialEnum::RADIO_MODEM_PROTOCOL:
        return QStringLiteral("RADIO MODEM");
    case SerialEnum::FINISHLYNX_PROTOCOL:
        return QStringLiteral("FINISH LYNX");
    case SerialEnum::ZELK_VEDO_PROTOCOL:
        return QStringLiteral("ZELK VEDO");
    case SerialEnum::ZELK_TAVEX_PROTOCOL:
        return QStringLiteral("ZELK TAVEX");
    default:
        return QString();
    }
}

// ---- output choices ----

namespace {
// Null, or a text that is empty, clears the value.
boost::optional<uint> optionalFrom(const QVariant &value)
{
    if (value.isNull() || !value.isValid() || value.toString().isEmpty())
        return boost::none;
    return value.toUInt();
}
} // namespace

QVariant Serial::getRunOffline() const
{
    const auto value = runOfflineValue();
    return value ? QVariant(*value) : QVariant();
}

void Serial::setRunOffline(const QVariant &value)
{
    setRunOfflineValue(optionalFrom(value));
    Q_EMIT runOfflineChanged();
}

QVariant Serial::getGroupOffline() const
{
    const auto value = groupOfflineValue();
    return value ? QVariant(*value) : QVariant();
}

void Serial::setGroupOffline(const QVariant &value)
{
    setGroupOfflineValue(optionalFrom(value));
    Q_EMIT groupOfflineChanged();
}

boost::optional<uint> Serial::runOfflineValue() const
{
    std::lock_guard<std::mutex> locker(settingsLock);
    return runOffline;
}

boost::optional<uint> Serial::groupOfflineValue() const
{
    std::lock_guard<std::mutex> locker(settingsLock);
    return groupOffline;
}

void Serial::setRunOfflineValue(boost::optional<uint> value)
{
    std::lock_guard<std::mutex> locker(settingsLock);
    runOffline = value;
}

void Serial::setGroupOfflineValue(boost::optional<uint> value)
{
    std::lock_guard<std::mutex> locker(settingsLock);
    groupOffline = value;
}

void Serial::setDownloadInProgress(bool value)
{
    if (downloadInProgress.exchange(value) != value)
        Q_EMIT downloadInProgressChanged();
}

uint Serial::takeRecordCounter()
{
    uint current = recordCounter.load();
    uint next;
    do {
        next = current + 1 > MaxRecordCounter ? 0 : current + 1;
    } while (!recordCounter.compare_exchange_weak(current, next));
    return current;
}

// ---- per-port settings ----

int Serial::portValue(PortSetting setting, uint index) const
{
    std::lock_guard<std::mutex> locker(settingsLock);
    return m_ports[setting].value(index, 0);
}

void Serial::setPortValue(PortSetting setting, uint index, int value)
{
    std::lock_guard<std::mutex> locker(settingsLock);
    m_ports[setting].insert(index, value);
}

void Serial::setSerialSpeed(uint index, int value)
{
    std::lock_guard<std::mutex> locker(settingsLock);
    if (m_ports[Speed].value(index, 0) != value)
        m_ports[Speed].insert(index, value);
}

bool Serial::checkSerialSpeedMoreThan9600() const
{
    std::lock_guard<std::mutex> locker(settingsLock);
    bool result = true;
    for (uint port : {SerialEnum::SER_PCA, SerialEnum::SER_PCB, SerialEnum::SER_USB_1, SerialEnum::SER_USB_2}) {
        if (m_ports[TickType].value(port, 0) == SerialEnum::SER_TICK_DEC)
            result = result && m_ports[Speed].value(port, 0) > SerialEnum::SER_SPEED_9600;
    }
    return result;
}

QMap<uint, int> Serial::portSettings(PortSetting setting) const
{
    std::lock_guard<std::mutex> locker(settingsLock);
    return m_ports[setting];
}

void Serial::setPortSettings(PortSetting setting, const QMap<uint, int> &values)
{
    std::lock_guard<std::mutex> locker(settingsLock);
    for (auto it = values.begin(); it != values.end(); ++it)
        m_ports[setting].insert(it.key(), it.value());
}

int Serial::readTimerIndex(uint type)
{
    switch (type) {
    case SerialEnum::SER_VIRTUAL:
        return -1;
    case SerialEnum::SER_PCB:
        return FirstReadTimer + 1;
    case SerialEnum::SER_USB:
        return FirstReadTimer + 2;
    case SerialEnum::SERVER_TCP:
        return FirstReadTimer + 3;
    case SerialEnum::BLUETOOTH:
        return FirstReadTimer + 4;
    case SerialEnum::SER_USB_1:
        return FirstReadTimer + 5;
    case SerialEnum::SER_USB_2:
        return FirstReadTimer + 6;
    case SerialEnum::MODEM:
        return FirstReadTimer + 7;
    default: // the first port, every TCP client and any type not listed
        return FirstReadTimer;
    }
}

// ---- channel masks ----

uint Serial::channelMaskOfPort(uint type)
{
    switch (type) {
    case SerialEnum::SER_PCA:
        return SerialEnum::SERIAL_CHANNEL_PCA;
    case SerialEnum::SER_PCB:
        return SerialEnum::SERIAL_CHANNEL_PCB;
    case SerialEnum::SER_USB:
        return SerialEnum::SERIAL_CHANNEL_USB;
    case SerialEnum::SERVER_TCP:
        return SerialEnum::SERIAL_CHANNEL_SERVER_TCP;
    case SerialEnum::BLUETOOTH:
        return SerialEnum::SERIAL_CHANNEL_BLUETOOTH;
    case SerialEnum::SER_VIRTUAL:
    case SerialEnum::SER_NONE:
        return SerialEnum::SERIAL_CHANNEL_NONE;
    case SerialEnum::MODEM:
        return SerialEnum::SERIAL_CHANNEL_MODEM;
    case SerialEnum::SER_ALL:
        return SerialEnum::SERIAL_CHANNEL_ALL;
    default: // the USB ports 6 and 7, 8 and anything else answer on the first port
        return SerialEnum::SERIAL_CHANNEL_PCA;
    }
}

uint Serial::getOnlineChannels() const
{
    uint mask = 0;
    for (uint port = SerialEnum::SER_PCA; port <= SerialEnum::BLUETOOTH; ++port)
        mask |= onlineBit(port);
    return mask;
}

uint Serial::getOfflineChannels() const
{
    uint mask = 0;
    for (uint port = SerialEnum::SER_PCA; port <= SerialEnum::BLUETOOTH; ++port)
        mask |= offlineBit(port);
    return mask;
}

// ---- text output ----

void Serial::serialOutText(uint channelMask, uint port, const QString &text)
{
    Q_UNUSED(port)
    try {
        // Only the first serial port has a carrier here: the TCP clients.
        if (channelMask & SerialEnum::SERIAL_CHANNEL_PCA)
            Q_EMIT sendSocketData(text.toUtf8(), 0);
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Serial::serialOutText", __FILE__, __LINE__);
    }
}

void Serial::serialOutBytes(uint channelMask, uint port, const QByteArray &bytes)
{
    Q_UNUSED(port)
    if (channelMask & SerialEnum::SERIAL_CHANNEL_PCA)
        Q_EMIT sendSocketData(bytes, 0);
}

void Serial::serial_out(const SerialPortInfo &portInfo, const char *format, ...)
{
    try {
        va_list args;
        va_start(args, format);
        const QString text = formatted(format, args);
        va_end(args);
        serialOutText(channelMaskOfPort(portInfo.type), portInfo.index, text);
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Serial::serial_out", __FILE__, __LINE__);
    }
}

void Serial::serial_out(uint channelMask, uint port, const char *format, ...)
{
    try {
        va_list args;
        va_start(args, format);
        const QString text = formatted(format, args);
        va_end(args);
        serialOutText(channelMask, port, text);
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Serial::serial_out", __FILE__, __LINE__);
    }
}

void Serial::writeSocketData(const QByteArray &data)
{
    const quint32 connection = appConnection.load();
    if (connection != 0)
        Q_EMIT sendSocketData(data, connection);
}

void Serial::sendBTDeviceFrame(const QByteArray &frame, const QString &deviceType, const QString &address)
{
    Q_UNUSED(frame)
    Q_UNUSED(deviceType)
    Q_UNUSED(address)
}

QString Serial::portName(quint32 port) const
{
    Q_UNUSED(port)
    return QString();
}

// ---- connections ----

void Serial::incomingConnection(qintptr socketDescriptor)
{
    auto *wrapper = new SocketThread(socketDescriptor, this, m_bufferCap.load());
    if (!wrapper->isValid()) {
        delete wrapper;
        return;
    }
    quint32 index;
    {
        std::lock_guard<std::mutex> locker(m_clientsLock);
        index = m_nextClientIndex++;
        if (m_nextClientIndex < FirstClientIndex) // wrapped after four billion clients
            m_nextClientIndex = FirstClientIndex;
        m_clients.insert(index, wrapper);
    }
    qInfo().noquote() << QStringLiteral("Serial link: client %1 connected as input %2").arg(wrapper->peerText()).arg(index);

    connect(
        this, &Serial::sendSocketData, wrapper,
        [this, wrapper, index](const QByteArray &data, quint32 connection) {
            const quint32 app = appConnection.load();
            const bool toThis = connection == 0 ? index != app : connection == index;
            if (toThis)
                wrapper->sendData(data);
        },
        Qt::QueuedConnection);
    connect(
        wrapper, &SocketThread::dataReceived, this,
        [this, index](const QByteArray &data) { receiveSocketData(index, data); }, Qt::QueuedConnection);
    connect(
        wrapper, &SocketThread::connectedChanged, this,
        [this, index](bool isConnected) {
            if (!isConnected)
                onClientClosed(index);
        },
        Qt::QueuedConnection);
    appConnected = true;
    Q_EMIT btAppConnectedChanged(true);
}

void Serial::onClientClosed(quint32 connection)
{
    bool last;
    {
        std::lock_guard<std::mutex> locker(m_clientsLock);
        if (!m_clients.remove(connection))
            return;
        last = m_clients.isEmpty();
    }
    qInfo().noquote() << QStringLiteral("Serial link: input %1 disconnected").arg(connection);
    if (auto queue = findQueue(connection)) {
        std::unique_lock<std::mutex> locker(queue->lock);
        queue->closed = true;
    }
    dropQueueIfDone(connection);
    quint32 app = connection;
    const bool wasApp = appConnection.compare_exchange_strong(app, 0);
    if (last)
        appConnected = false;
    // The app link hears of its own connection only, or of the last one.
    if (wasApp || last)
        Q_EMIT btAppConnectedChanged(false);
}

bool Serial::isClientConnected(quint32 connection) const
{
    std::lock_guard<std::mutex> locker(m_clientsLock);
    return m_clients.contains(connection);
}

int Serial::clientCount() const
{
    std::lock_guard<std::mutex> locker(m_clientsLock);
    return int(m_clients.size());
}

void Serial::setAppMode(quint32 connection)
{
    {
        std::lock_guard<std::mutex> locker(m_clientsLock);
        // A connection that has already gone cannot take the link over.
        if (!m_clients.contains(connection))
            return;
        appConnection = connection;
    }
    clearInput(connection);
}

} // namespace Vq::Kov3::UI
