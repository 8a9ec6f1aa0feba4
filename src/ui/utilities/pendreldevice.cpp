#include "pendreldevice.h"

#include "utils.h"
#include "vqexception.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStringEncoder>
#include <QUrl>

#include <cmath>
#include <limits>

namespace Vq::Kov3::UI {

namespace {

constexpr qint64 PendrelTicksPerSecond = 50000;

// The JSON type a key of a clock message must have when it is present.
enum class PendrelKind { Text, Integer, Flag, List };

struct PendrelKey
{
    const char *name;
    PendrelKind kind;
};

using PendrelKeys = std::initializer_list<PendrelKey>;

const PendrelKeys &pendrelStatusKeys()
{
    static const PendrelKeys keys = {
        {"IsActive", PendrelKind::Flag},        {"TimeOfDay", PendrelKind::Text},
        {"IsRunning", PendrelKind::Flag},       {"Color", PendrelKind::Text},
        {"YellowPixelCount", PendrelKind::Text}, {"Time", PendrelKind::Text},
        {"DisplayboardMode", PendrelKind::Integer}, {"BibNumber", PendrelKind::Text},
        {"IsSynchronized", PendrelKind::Flag},  {"IsGPSEnabled", PendrelKind::Flag},
        {"IsGPSValid", PendrelKind::Flag},      {"GPSSynchedStatus", PendrelKind::Integer},
        {"IsGPSSynchedByCountinuos", PendrelKind::Flag}, {"GPSNumSatellites", PendrelKind::Integer},
        {"IsWifiEnabled", PendrelKind::Flag},   {"WifiSignalLevel", PendrelKind::Text},
        {"BatteryPerc", PendrelKind::Integer},  {"IsExtSupplyValid", PendrelKind::Flag},
        {"IsLowBattery", PendrelKind::Flag}};
    return keys;
}

// The settings keys in the order of the three settings signals.
const PendrelKeys &pendrelSettingsKeys()
{
    static const PendrelKeys keys = {
        {"Language", PendrelKind::Integer},          {"DateFormat", PendrelKind::Integer},
        {"TimeFormat", PendrelKind::Integer},        {"VisualizationMode", PendrelKind::Integer},
        {"IsHighContrast", PendrelKind::Flag},       {"IsTapHandlerEnabled", PendrelKind::Flag},
        {"IsShowTimeOfDay", PendrelKind::Flag},      {"IsCheckFalseStart", PendrelKind::Flag},
        {"IsGenerateStart", PendrelKind::Flag},      {"OffMode", PendrelKind::Integer},
        {"IsSkipOutOfWindow", PendrelKind::Flag},    {"IsRestartWithNextMinute", PendrelKind::Flag},
        {"DelayFalseStart", PendrelKind::Integer},   {"OutputSoundVolume", PendrelKind::Integer},
        {"DisplayboardMode", PendrelKind::Integer},  {"PowerSaveTime", PendrelKind::Integer},
        {"BrightnessMode", PendrelKind::Integer},    {"Brightness", PendrelKind::Integer},
        {"DisplayboardTimeColor", PendrelKind::Integer}};
    return keys;
}

const PendrelKeys &pendrelNetworkKeys()
{
    static const PendrelKeys keys = {{"SSID", PendrelKind::Text},        {"BSSID", PendrelKind::Text},
                                     {"SignalLevel", PendrelKind::Integer}, {"Quality", PendrelKind::Text},
                                     {"Selected", PendrelKind::Flag},    {"Password", PendrelKind::Text}};
    return keys;
}

// The keys each decoded Section reads; a Section not listed is ignored.
const PendrelKeys *pendrelSectionKeys(const QString &section)
{
    static const PendrelKeys sequenceName = {{"SequenceName", PendrelKind::Text}};
    static const PendrelKeys sequenceId = {{"SequenceId", PendrelKind::Text}};
    static const PendrelKeys isEnabled = {{"IsEnabled", PendrelKind::Flag}};
    static const PendrelKeys networkList = {{"NetworkList", PendrelKind::List}};
    static const PendrelKeys version = {{"VersionNumber", PendrelKind::Text}};
    static const PendrelKeys serialNumber = {{"SerialNumber", PendrelKind::Text}};
    static const PendrelKeys syncMode = {{"GPSSyncMode", PendrelKind::Integer}};
    static const PendrelKeys zoneShift = {{"GPSTimeZoneShift", PendrelKind::Integer}};
    static const PendrelKeys event = {{"PhysicalChannel", PendrelKind::Integer}, {"Time", PendrelKind::Text},
                                      {"Date", PendrelKind::Text},              {"IsAuto", PendrelKind::Flag},
                                      {"BibNumber", PendrelKind::Integer}};
    static const PendrelKeys calibration = {{"Message", PendrelKind::Text}, {"Duration", PendrelKind::Integer},
                                            {"Remaining", PendrelKind::Integer}};
    static const PendrelKeys sequences = {{"Sequences", PendrelKind::List}};
    static const PendrelKeys repetition = {{"RepetitionTime1", PendrelKind::Text},
                                           {"RepetitionTime2", PendrelKind::Text},
                                           {"RepetitionTime3", PendrelKind::Text},
                                           {"RepetitionTimeIndex", PendrelKind::Integer}};
    static const PendrelKeys network = {{"Address", PendrelKind::Text}, {"NetMask", PendrelKind::Text},
                                        {"Mode", PendrelKind::Text}};
    static const QHash<QString, const PendrelKeys *> sections = {
        {QStringLiteral("Status"), &pendrelStatusKeys()},
        {QStringLiteral("GetCurrentSequenceName"), &sequenceName},
        {QStringLiteral("GetCurrentSequenceId"), &sequenceId},
        {QStringLiteral("GetWifiEnabled"), &isEnabled},
        {QStringLiteral("GetNetworkList"), &networkList},
        {QStringLiteral("GetSettings"), &pendrelSettingsKeys()},
        {QStringLiteral("Settings"), &pendrelSettingsKeys()},
        {QStringLiteral("GetVersionNumber"), &version},
        {QStringLiteral("GetSerialNumber"), &serialNumber},
        {QStringLiteral("GetGPSEnabled"), &isEnabled},
        {QStringLiteral("GetGPSSyncMode"), &syncMode},
        {QStringLiteral("GetGPSTimeZoneShift"), &zoneShift},
        {QStringLiteral("Event"), &event},
        {QStringLiteral("Calibration"), &calibration},
        {QStringLiteral("GetAllSequences"), &sequences},
        {QStringLiteral("GetRepetitionTimes"), &repetition},
        {QStringLiteral("GetEthernetSettings"), &network},
        {QStringLiteral("GetWifiSettings"), &network}};
    return sections.value(section, nullptr);
}

bool pendrelIsInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    return std::isfinite(number) && std::trunc(number) == number
        && number >= double(std::numeric_limits<qint32>::min()) && number <= double(std::numeric_limits<qint32>::max());
}

bool pendrelHasKind(const QJsonValue &value, PendrelKind kind)
{
    switch (kind) {
    case PendrelKind::Text: return value.isString();
    case PendrelKind::Integer: return pendrelIsInteger(value);
    case PendrelKind::Flag: return value.isBool();
    case PendrelKind::List: return value.isArray();
    }
    return false;
}

// Why an object breaks its key table; empty when every present key has its type.
QString pendrelCheckObject(const QJsonValue &element, const PendrelKeys &keys)
{
    if (!element.isObject())
        return QStringLiteral("an element is not an object");
    const QJsonObject object = element.toObject();
    for (const PendrelKey &key : keys) {
        const QJsonValue value = object.value(QLatin1String(key.name));
        if (PendrelDevice::hasValue(value) && !pendrelHasKind(value, key.kind))
            return QStringLiteral("\"%1\" has the wrong type or is out of range").arg(QLatin1String(key.name));
    }
    return QString();
}

QString pendrelText(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

int pendrelInt(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return pendrelIsInteger(value) ? int(value.toDouble()) : 0;
}

bool pendrelFlag(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toBool();
}

bool pendrelPresent(const QJsonObject &object, const char *key)
{
    return PendrelDevice::hasValue(object.value(QLatin1String(key)));
}

// A present key as a decimal text, an empty text otherwise.
QString pendrelNumberText(const QJsonObject &object, const char *key)
{
    return pendrelPresent(object, key) ? QString::number(pendrelInt(object, key)) : QString();
}

QJsonObject pendrelStartingListRow(const QVariant &element)
{
    const QVariantMap map = element.toMap();
    QJsonObject row;
    row.insert(QStringLiteral("BibNumber"), map.value(QStringLiteral("bibNumber")).toInt());
    row.insert(QStringLiteral("Time"), map.value(QStringLiteral("time")).toString());
    const QString date = map.value(QStringLiteral("date")).toString();
    if (!date.isEmpty())
        row.insert(QStringLiteral("Date"), date);
    return row;
}

} // namespace

PendrelDevice::PendrelDevice(QObject *parent)
    : QObject(parent)
    , m_routes(applicationRoutes())
{
    m_replyTimer.setSingleShot(true);
    m_replyTimer.setInterval(m_replyTimeoutMs);
    connect(&m_replyTimer, &QTimer::timeout, this, &PendrelDevice::replyTimedOut);
    connect(
        this, &PendrelDevice::startTimer, this,
        [this]() {
            if (!m_replyTimer.isActive())
                m_replyTimer.start();
        },
        Qt::QueuedConnection);
    connect(this, &PendrelDevice::stopTimer, &m_replyTimer, &QTimer::stop, Qt::QueuedConnection);
}

QString PendrelDevice::getSelectedDeviceAddress() const
{
    QMutexLocker locker(&m_addressLock);
    return m_selectedDeviceAddress;
}

void PendrelDevice::setSelectedDeviceAddress(const QString &address)
{
    {
        QMutexLocker locker(&m_addressLock);
        if (m_selectedDeviceAddress == address)
            return;
        m_selectedDeviceAddress = address;
    }
    Q_EMIT selectedDeviceAddressChanged();
}

void PendrelDevice::setReplyTimeoutMs(int ms)
{
    m_replyTimeoutMs = ms;
    QMetaObject::invokeMethod(
        this, [this, ms]() { m_replyTimer.setInterval(ms); }, Qt::QueuedConnection);
}

int PendrelDevice::queuedCommands() const
{
    QMutexLocker locker(&m_sendLock);
    return int(m_commandQueue.size());
}

bool PendrelDevice::hasValue(const QJsonValue &value)
{
    return !value.isNull() && !value.isUndefined();
}

// ---- the link ----

QString PendrelDevice::convertToJSonString(const QString &section, const QJsonObject &params, bool framed)
{
    try {
        return Utils::createJsonData(QStringLiteral("Sema"), section, QString(), QJsonArray{params}, framed);
    } catch (std::exception &e) {
        qDebug() << "display clock frame not built:" << e.what();
    }
    return QString();
}

bool PendrelDevice::gateOpen() const
{
    return !m_routes.gateOpen || m_routes.gateOpen();
}

void PendrelDevice::deliver(const QByteArray &bytes, const QString &address, bool bothPaths)
{
    if (m_routes.deviceLink && m_routes.deviceLink() && m_routes.sendToDevice)
        m_routes.sendToDevice(bytes, address);
    if ((address.isEmpty() || bothPaths) && m_routes.sendToBoards)
        m_routes.sendToBoards(bytes);
}

void PendrelDevice::armTimer()
{
    // The timer lives in this object's thread; a send from another thread posts the re-arm.
    QMetaObject::invokeMethod(
        this, [this]() { m_replyTimer.start(m_replyTimeoutMs); }, Qt::QueuedConnection);
}

void PendrelDevice::sendCommand(const QString &message, const QString &deviceAddress)
{
    QMutexLocker locker(&m_sendLock);
    if (!gateOpen())
        return;
    QString text = message;
    QString address = deviceAddress;
    if (message.isNull()) {
        if (m_commandQueue.isEmpty()) {
            Q_EMIT stopTimer();
            return;
        }
        text = m_commandQueue.first().message;
        address = m_commandQueue.first().deviceAddress;
    } else if (!m_commandQueue.isEmpty()) {
        m_commandQueue.append({message, deviceAddress});
        if (!m_replyTimer.isActive())
            Q_EMIT startTimer();
        return;
    } else {
        m_commandQueue.append({message, deviceAddress});
    }
    QString type, section, id;
    QJsonArray data;
    if (Utils::parseJsonData(text.mid(1, text.size() - 2), type, section, id, data))
        m_inFlightId = id;
    deliver(text.toUtf8(), address, false);
    armTimer();
}

void PendrelDevice::acknowledgeCommand(const QString &id, const QString &section, const QJsonArray &data)
{
    Q_UNUSED(section)
    Q_UNUSED(data)
    bool more = false;
    {
        QMutexLocker locker(&m_sendLock);
        if (id != m_inFlightId)
            return;
        if (!m_commandQueue.isEmpty())
            m_commandQueue.removeFirst();
        more = !m_commandQueue.isEmpty();
    }
    if (more)
        sendCommand(QString(), QString());
    else
        Q_EMIT stopTimer();
}

void PendrelDevice::checkError(const QString &section, const QJsonArray &data)
{
    Q_UNUSED(section)
    if (data.isEmpty())
        return;
    const QJsonValue error = data.first().toObject().value(QStringLiteral("Error"));
    if (hasValue(error))
        Q_EMIT someError(error.toString());
}

void PendrelDevice::replyTimedOut()
{
    Q_EMIT someError(tr("Error sending data to Pendrel"));
    QMutexLocker locker(&m_sendLock);
    m_commandQueue.clear();
}

QJsonArray PendrelDevice::sequenceToJsonArray(const QList<SemaInterval> &sequence)
{
    QJsonArray array;
    for (const SemaInterval &interval : sequence) {
        QJsonObject object;
        object.insert(QStringLiteral("Time"), qint64(interval.time / PendrelTicksPerSecond));
        object.insert(QStringLiteral("Sound"), interval.sound);
        object.insert(QStringLiteral("Color"), interval.color);
        object.insert(QStringLiteral("IsFalseStartWindow"), interval.isFalseStartWindow);
        array.append(object);
    }
    return array;
}

void PendrelDevice::sendText(const QString &text)
{
    if (!gateOpen())
        return;
    QStringEncoder encoder(QStringConverter::System);
    const QByteArray bytes = encoder.encode(text);
    deliver(bytes, QString(), true);
}

// ---- the clock's data messages ----

QString PendrelDevice::validateMessage(const QString &section, const QJsonArray &data)
{
    const PendrelKeys *keys = pendrelSectionKeys(section);
    if (!keys)
        return QString();
    for (const QJsonValue &element : data) {
        QString problem = pendrelCheckObject(element, *keys);
        if (!problem.isEmpty())
            return problem;
        const QJsonObject object = element.toObject();
        if (section == QLatin1String("GetNetworkList")) {
            for (const QJsonValue &network : object.value(QStringLiteral("NetworkList")).toArray()) {
                problem = pendrelCheckObject(network, pendrelNetworkKeys());
                if (!problem.isEmpty())
                    return QStringLiteral("network list: ") + problem;
            }
        } else if (section == QLatin1String("GetAllSequences")) {
            for (const QJsonValue &sequence : object.value(QStringLiteral("Sequences")).toArray()) {
                if (!sequence.isString())
                    return QStringLiteral("a sequence is not a text");
                const QJsonDocument document = QJsonDocument::fromJson(sequence.toString().toUtf8());
                if (!document.isObject())
                    return QStringLiteral("a sequence is not a JSON object");
                problem = pendrelCheckObject(document.object(),
                                             {{"SequenceName", PendrelKind::Text}, {"SequenceId", PendrelKind::Text}});
                if (!problem.isEmpty())
                    return QStringLiteral("sequence: ") + problem;
            }
        }
    }
    return QString();
}

void PendrelDevice::applyStatus(const QJsonObject &element)
{
    const auto yesNo = [&](const char *key, const char *yes, const char *no, QString &target) {
        if (pendrelPresent(element, key))
            target = pendrelFlag(element, key) ? tr(yes) : tr(no);
    };
    const auto text = [&](const char *key, QString &target) {
        if (pendrelPresent(element, key))
            target = pendrelText(element, key);
    };
    StatusCache &s = m_status;
    yesNo("IsActive", "Enabled", "Disabled", s.isActive);
    text("TimeOfDay", s.timeOfDay);
    yesNo("IsRunning", "Running", "Stopped", s.isRunning);
    text("Color", s.color);
    text("YellowPixelCount", s.pixels);
    text("Time", s.time);
    if (pendrelPresent(element, "DisplayboardMode"))
        s.displayboardMode = pendrelInt(element, "DisplayboardMode") == PENDREL_DISPLAYBOARD_MODE ? tr("Displayboard")
                                                                                                  : tr("Countdown");
    text("BibNumber", s.bibNumber);
    yesNo("IsSynchronized", "Synch", "No Synch", s.isSynchronized);
    if (pendrelPresent(element, "IsGPSEnabled"))
        s.isGPSEnabled = pendrelFlag(element, "IsGPSEnabled");
    yesNo("IsGPSValid", "Valid", "Not valid", s.isGPSValid);
    if (pendrelPresent(element, "GPSSynchedStatus")) {
        switch (pendrelInt(element, "GPSSynchedStatus")) {
        case 0: s.gpsSynchedStatus = tr("Disabled"); break;
        case 1:
        case 3: s.gpsSynchedStatus = tr("Waiting for GPS signal"); break;
        case 2: s.gpsSynchedStatus = tr("Synchronized"); break;
        default: s.gpsSynchedStatus.clear(); break;
        }
    }
    yesNo("IsGPSSynchedByCountinuos", "Yes", "No", s.isGPSSynchedByCountinuos);
    if (pendrelPresent(element, "GPSNumSatellites"))
        s.gpsNumSatellites = QString::number(pendrelInt(element, "GPSNumSatellites"));
    if (pendrelPresent(element, "IsWifiEnabled"))
        s.isWifiEnabled = pendrelFlag(element, "IsWifiEnabled");
    text("WifiSignalLevel", s.wifiSignalLevel);
    if (pendrelPresent(element, "BatteryPerc"))
        s.batteryPerc = QString::number(pendrelInt(element, "BatteryPerc"));
    yesNo("IsExtSupplyValid", "Valid", "Not valid", s.isExtSupplyValid);
    yesNo("IsLowBattery", "Yes", "No", s.isLowBattery);
}

void PendrelDevice::emitSettings(const QJsonArray &data)
{
    const PendrelKeys &keys = pendrelSettingsKeys();
    QVariantList values(int(keys.size()));
    for (const QJsonValue &element : data) {
        const QJsonObject object = element.toObject();
        int index = 0;
        for (const PendrelKey &key : keys) {
            if (pendrelPresent(object, key.name))
                values[index] = key.kind == PendrelKind::Flag ? QVariant(pendrelFlag(object, key.name))
                                                              : QVariant(pendrelInt(object, key.name));
            ++index;
        }
    }
    for (qsizetype n = 0; n < data.size(); ++n) {
        Q_EMIT settings1Received(values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                                 values[7]);
        Q_EMIT settings2Received(values[8], values[9], values[10], values[11], values[12]);
        Q_EMIT settings3Received(values[13], values[14], values[15], values[16], values[17], values[18]);
    }
}

void PendrelDevice::convertJSonArray(const QString &section, const QJsonArray &data, const QString &address)
{
    // A message is checked whole first, so a malformed one changes nothing.
    const QString problem = validateMessage(section, data);
    if (!problem.isEmpty()) {
        qWarning().noquote() << "display clock message" << section << "refused:" << problem;
        return;
    }
    try {
        if (section == QLatin1String("GetSettings") || section == QLatin1String("Settings")) {
            emitSettings(data);
            return;
        }
        for (const QJsonValue &value : data) {
            const QJsonObject e = value.toObject();
            if (section == QLatin1String("Status")) {
                applyStatus(e);
                const StatusCache &s = m_status;
                Q_EMIT semaStatus1(s.isActive, s.timeOfDay, s.isRunning, s.color, s.pixels, s.time,
                                   s.displayboardMode, s.bibNumber);
                Q_EMIT semaStatus2(s.isSynchronized, s.isGPSEnabled, s.isGPSValid, s.gpsSynchedStatus,
                                   s.isGPSSynchedByCountinuos, s.gpsNumSatellites);
                Q_EMIT semaStatus3(address, s.isWifiEnabled, s.wifiSignalLevel, s.batteryPerc, s.isExtSupplyValid,
                                   s.isLowBattery);
            } else if (section == QLatin1String("GetCurrentSequenceName")) {
                if (pendrelPresent(e, "SequenceName"))
                    Q_EMIT currentSequenceName(pendrelText(e, "SequenceName"));
            } else if (section == QLatin1String("GetCurrentSequenceId")) {
                if (pendrelPresent(e, "SequenceId"))
                    Q_EMIT currentSequenceId(pendrelText(e, "SequenceId"));
            } else if (section == QLatin1String("GetWifiEnabled")) {
                if (pendrelPresent(e, "IsEnabled"))
                    Q_EMIT wifiEnabled(pendrelFlag(e, "IsEnabled"));
                else
                    Q_EMIT someError(tr("Failed to get wifi enabled"));
            } else if (section == QLatin1String("GetNetworkList")) {
                if (!pendrelPresent(e, "NetworkList"))
                    continue;
                QVariantList list;
                for (const QJsonValue &item : e.value(QStringLiteral("NetworkList")).toArray()) {
                    const QJsonObject n = item.toObject();
                    list.append(QVariantMap{{QStringLiteral("SSID"), pendrelText(n, "SSID")},
                                            {QStringLiteral("BSSID"), pendrelText(n, "BSSID")},
                                            {QStringLiteral("SignalLevel"), pendrelInt(n, "SignalLevel")},
                                            {QStringLiteral("Quality"), pendrelText(n, "Quality")},
                                            {QStringLiteral("Selected"), pendrelFlag(n, "Selected")},
                                            {QStringLiteral("Password"), pendrelText(n, "Password")}});
                }
                Q_EMIT wifiScanResultsDone(list);
            } else if (section == QLatin1String("GetVersionNumber")) {
                if (pendrelPresent(e, "VersionNumber"))
                    Q_EMIT versionNumber(pendrelText(e, "VersionNumber"));
                else
                    Q_EMIT someError(tr("Failed to get Version number"));
            } else if (section == QLatin1String("GetSerialNumber")) {
                if (pendrelPresent(e, "SerialNumber"))
                    Q_EMIT serialNumber(pendrelText(e, "SerialNumber"));
                else
                    Q_EMIT someError(tr("Failed to get Serial number"));
            } else if (section == QLatin1String("GetGPSEnabled")) {
                if (pendrelPresent(e, "IsEnabled"))
                    Q_EMIT gpsIsEnabled(pendrelFlag(e, "IsEnabled"));
                else
                    Q_EMIT someError(tr("Failed to get GPS IsEnabled"));
            } else if (section == QLatin1String("GetGPSSyncMode")) {
                if (pendrelPresent(e, "GPSSyncMode"))
                    Q_EMIT gpsSyncMode(pendrelInt(e, "GPSSyncMode"));
                else
                    Q_EMIT someError(tr("Failed to get GPS Synch Mode"));
            } else if (section == QLatin1String("GetGPSTimeZoneShift")) {
                if (pendrelPresent(e, "GPSTimeZoneShift"))
                    Q_EMIT gpsTimeZoneShift(pendrelInt(e, "GPSTimeZoneShift"));
                else
                    Q_EMIT someError(tr("Failed to get GPS Time Zone Shift"));
            } else if (section == QLatin1String("Event")) {
                Q_EMIT eventReceived(QString::number(pendrelInt(e, "PhysicalChannel")), pendrelText(e, "Time"),
                                     pendrelText(e, "Date"), pendrelFlag(e, "IsAuto"), pendrelInt(e, "BibNumber"));
            } else if (section == QLatin1String("Calibration")) {
                Q_EMIT calibrationReceived(pendrelText(e, "Message"), pendrelNumberText(e, "Duration"),
                                           pendrelNumberText(e, "Remaining"));
            } else if (section == QLatin1String("GetAllSequences")) {
                QVariantList list;
                for (const QJsonValue &item : e.value(QStringLiteral("Sequences")).toArray()) {
                    const QJsonObject sequence = QJsonDocument::fromJson(item.toString().toUtf8()).object();
                    list.append(QVariantMap{{QStringLiteral("SequenceName"), pendrelText(sequence, "SequenceName")},
                                            {QStringLiteral("SequenceId"), pendrelText(sequence, "SequenceId")}});
                }
                Q_EMIT sequencesResultsDone(list);
            } else if (section == QLatin1String("GetRepetitionTimes")) {
                Q_EMIT repetitionTimesReceived(pendrelText(e, "RepetitionTime1"), pendrelText(e, "RepetitionTime2"),
                                               pendrelText(e, "RepetitionTime3"),
                                               pendrelNumberText(e, "RepetitionTimeIndex"));
            } else if (section == QLatin1String("GetEthernetSettings")) {
                Q_EMIT ethernetSettings(pendrelText(e, "Address"), pendrelText(e, "NetMask"), pendrelText(e, "Mode"));
            } else if (section == QLatin1String("GetWifiSettings")) {
                Q_EMIT wifiSettings(pendrelText(e, "Address"), pendrelText(e, "NetMask"), pendrelText(e, "Mode"));
            }
        }
    } catch (std::exception &e) {
        qDebug() << "display clock message not decoded:" << e.what();
        VQ_REPORT_EXCEPTION(e);
    }
}

// ---- commands ----

QString PendrelDevice::deviceAddress() const
{
    return getSelectedDeviceAddress();
}

void PendrelDevice::send(const QString &section, const QJsonObject &params, const QString &deviceAddress)
{
    sendCommand(convertToJSonString(section, params, true), deviceAddress);
}

void PendrelDevice::getStatus(const QString &address) { send(QStringLiteral("GetStatus"), {}, address); }

void PendrelDevice::setCurrentSequenceId(const QString &sequenceId)
{
    send(QStringLiteral("SetCurrentSequenceId"), {{QStringLiteral("SequenceId"), sequenceId}}, QString());
}

void PendrelDevice::getCurrentSequenceId() { send(QStringLiteral("GetCurrentSequenceId"), {}, QString()); }

void PendrelDevice::setCurrentSequenceName(const QString &sequenceName)
{
    send(QStringLiteral("SetCurrentSequenceName"), {{QStringLiteral("SequenceName"), sequenceName}}, QString());
}

void PendrelDevice::getCurrentSequenceName() { send(QStringLiteral("GetCurrentSequenceName"), {}, QString()); }
void PendrelDevice::stopSequence() { send(QStringLiteral("SetStopSequence"), {}, QString()); }
void PendrelDevice::pauseSequence() { send(QStringLiteral("SetPauseSequence"), {}, QString()); }
void PendrelDevice::restartSequence() { send(QStringLiteral("SetRestartSequence"), {}, QString()); }
void PendrelDevice::getWifiEnabled() { send(QStringLiteral("GetWifiEnabled"), {}, deviceAddress()); }

void PendrelDevice::setNetwork(const QString &networkName, const QString &password)
{
    // The pass phrase must reach one clock only, never every client of the board channel.
    const QString address = deviceAddress();
    if (address.isEmpty()) {
        Q_EMIT someError(tr("Select the display clock before setting its network"));
        return;
    }
    send(QStringLiteral("SetNetwork"), {{QStringLiteral("SSID"), networkName}, {QStringLiteral("Password"), password}},
         address);
}

void PendrelDevice::getNetworkList() { send(QStringLiteral("GetNetworkList"), {}, deviceAddress()); }

void PendrelDevice::enableWifi(bool enable)
{
    send(enable ? QStringLiteral("SetEnableWifi") : QStringLiteral("SetDisableWifi"), {}, deviceAddress());
}

void PendrelDevice::setSettings(int language, int dateFormat, int timeFormat, int visualizationMode,
                                bool isHighContrast, bool isTapHandlerEnabled, bool isShowTimeOfDay,
                                bool isCheckFalseStart, bool isGenerateStart, int offMode, bool isSkipOutOfWindow,
                                bool isRestartWithNextMinute, int delayFalseStart, int outputSoundVolume,
                                int displayboardMode, int powerSaveTime, int brightnessMode, int brightness,
                                int displayboardTimeColor)
{
    const QVariantList values = {language,          dateFormat,        timeFormat,
                                 visualizationMode, isHighContrast,    isTapHandlerEnabled,
                                 isShowTimeOfDay,   isCheckFalseStart, isGenerateStart,
                                 offMode,           isSkipOutOfWindow, isRestartWithNextMinute,
                                 delayFalseStart,   outputSoundVolume, displayboardMode,
                                 powerSaveTime,     brightnessMode,    brightness,
                                 displayboardTimeColor};
    QJsonObject params;
    int index = 0;
    for (const PendrelKey &key : pendrelSettingsKeys()) {
        const QVariant &value = values.at(index++);
        if (key.kind == PendrelKind::Flag)
            params.insert(QLatin1String(key.name), value.toBool());
        else
            params.insert(QLatin1String(key.name), value.toInt());
    }
    send(QStringLiteral("SetSettings"), params, deviceAddress());
}

void PendrelDevice::getSettings() { send(QStringLiteral("GetSettings"), {}, deviceAddress()); }
void PendrelDevice::getVersionNumber() { send(QStringLiteral("GetVersionNumber"), {}, deviceAddress()); }
void PendrelDevice::getSerialNumber() { send(QStringLiteral("GetSerialNumber"), {}, deviceAddress()); }

void PendrelDevice::setGPSEnabled(bool isEnabled)
{
    send(QStringLiteral("SetGPSEnabled"), {{QStringLiteral("IsEnabled"), isEnabled}}, deviceAddress());
}

void PendrelDevice::getGPSEnabled() { send(QStringLiteral("GetGPSEnabled"), {}, deviceAddress()); }

void PendrelDevice::setGPSSyncMode(int gpsSyncMode)
{
    send(QStringLiteral("SetGPSSyncMode"), {{QStringLiteral("GPSSyncMode"), gpsSyncMode}}, deviceAddress());
}

void PendrelDevice::getGPSSyncMode() { send(QStringLiteral("GetGPSSyncMode"), {}, deviceAddress()); }

void PendrelDevice::setGPSTimeZoneShift(int gpsTimeZoneShift)
{
    send(QStringLiteral("SetGPSTimeZoneShift"), {{QStringLiteral("GPSTimeZoneShift"), gpsTimeZoneShift}},
         deviceAddress());
}

void PendrelDevice::getGPSTimeZoneShift() { send(QStringLiteral("GetGPSTimeZoneShift"), {}, deviceAddress()); }
void PendrelDevice::getAllSequences() { send(QStringLiteral("GetAllSequences"), {}, deviceAddress()); }
void PendrelDevice::getEthernetSettings() { send(QStringLiteral("GetEthernetSettings"), {}, deviceAddress()); }

void PendrelDevice::setEthernetSettings(const QString &address, const QString &netMask, const QString &mode)
{
    send(QStringLiteral("SetEthernetSettings"),
         {{QStringLiteral("Address"), address}, {QStringLiteral("NetMask"), netMask}, {QStringLiteral("Mode"), mode}},
         deviceAddress());
}

void PendrelDevice::getWifiSettings() { send(QStringLiteral("GetWifiSettings"), {}, deviceAddress()); }

void PendrelDevice::setWifiSettings(const QString &address, const QString &netMask, const QString &mode)
{
    send(QStringLiteral("SetWifiSettings"),
         {{QStringLiteral("Address"), address}, {QStringLiteral("NetMask"), netMask}, {QStringLiteral("Mode"), mode}},
         deviceAddress());
}

void PendrelDevice::clearOldStatus() { send(QStringLiteral("ClearOldStatus"), {}, QString()); }

void PendrelDevice::setRepetitionTimes(const QString &repetitionTime1, const QString &repetitionTime2,
                                       const QString &repetitionTime3, const QString &repetitionTimeIndex)
{
    QJsonObject params;
    if (!repetitionTime1.isEmpty())
        params.insert(QStringLiteral("RepetitionTime1"), repetitionTime1);
    if (!repetitionTime2.isEmpty())
        params.insert(QStringLiteral("RepetitionTime2"), repetitionTime2);
    if (!repetitionTime3.isEmpty())
        params.insert(QStringLiteral("RepetitionTime3"), repetitionTime3);
    if (!repetitionTimeIndex.isEmpty())
        params.insert(QStringLiteral("RepetitionTimeIndex"), repetitionTimeIndex.toInt());
    send(QStringLiteral("SetRepetitionTimes"), params, deviceAddress());
}

void PendrelDevice::getRepetitionTimes() { send(QStringLiteral("GetRepetitionTimes"), {}, deviceAddress()); }

void PendrelDevice::deleteSequenceById(const QString &sequenceId)
{
    send(QStringLiteral("DeleteSequenceById"), {{QStringLiteral("SequenceId"), sequenceId}}, QString());
}

void PendrelDevice::deleteSequenceByName(const QString &sequenceName)
{
    send(QStringLiteral("DeleteSequenceByName"), {{QStringLiteral("SequenceName"), sequenceName}}, QString());
}

void PendrelDevice::setSema(int semaColor, int semaSound, const QString &semaText, const QString &showTime,
                            const QString &showDate)
{
    send(QStringLiteral("SetSema"),
         {{QStringLiteral("Color"), semaColor},
          {QStringLiteral("Sound"), semaSound},
          {QStringLiteral("Text"), semaText},
          {QStringLiteral("ShowTime"), showTime},
          {QStringLiteral("ShowDate"), showDate}},
         QString());
}

void PendrelDevice::setBibNumber(std::optional<uint> bibNumber)
{
    setBibNumber(bibNumber ? QString::number(*bibNumber) : QString(QLatin1String("")));
}

void PendrelDevice::setBibNumber(const QString &bibNumber)
{
    send(QStringLiteral("SetBibNumber"), {{QStringLiteral("BibNumber"), bibNumber}}, QString());
}

void PendrelDevice::setMessage(const QString &text)
{
    send(QStringLiteral("SetMessage"), {{QStringLiteral("Message"), text}}, QString());
}

void PendrelDevice::deleteStartingListById(const QString &startingListId)
{
    send(QStringLiteral("DeleteStartingListById"), {{QStringLiteral("StartingListId"), startingListId}}, QString());
}

void PendrelDevice::deleteStartingListByName(const QString &startingListName)
{
    send(QStringLiteral("DeleteStartingListByName"), {{QStringLiteral("StartingListName"), startingListName}},
         QString());
}

void PendrelDevice::setCurrentStartingListId(const QString &startingListId)
{
    send(QStringLiteral("SetCurrentStartingListId"), {{QStringLiteral("StartingListId"), startingListId}}, QString());
}

void PendrelDevice::getCurrentStartingListId() { send(QStringLiteral("GetCurrentStartingListId"), {}, QString()); }

void PendrelDevice::setCurrentStartingListName(const QString &startingListName)
{
    send(QStringLiteral("SetCurrentStartingListName"), {{QStringLiteral("StartingListName"), startingListName}},
         QString());
}

void PendrelDevice::getCurrentStartingListName()
{
    send(QStringLiteral("GetCurrentStartingListName"), {}, QString());
}

void PendrelDevice::sendSetEnabledOutputStatus() { send(QStringLiteral("SetEnableOutputStatus"), {}, deviceAddress()); }
void PendrelDevice::sendSetDisableOutputStatus()
{
    send(QStringLiteral("SetDisableOutputStatus"), {}, deviceAddress());
}

// ---- sequences and starting lists ----

QList<SemaInterval> PendrelDevice::intervalsFromQml(const QVariantList &list)
{
    QList<SemaInterval> intervals;
    for (const QVariant &element : list) {
        const QVariantMap map = element.toMap();
        SemaInterval interval;
        interval.color = map.value(QStringLiteral("color")).toInt();
        interval.sound = map.value(QStringLiteral("sound")).toInt();
        interval.time = qint64(map.value(QStringLiteral("time")).toInt()) * PendrelTicksPerSecond;
        interval.isFalseStartWindow = map.value(QStringLiteral("isFalseStartWindow")).toBool();
        intervals.append(interval);
    }
    return intervals;
}

QJsonArray PendrelDevice::startingListFromQml(const QVariantList &list)
{
    QJsonArray rows;
    for (const QVariant &element : list)
        rows.append(pendrelStartingListRow(element));
    return rows;
}

void PendrelDevice::setSequence(const QString &sequenceId, const QString &sequenceName,
                                const QList<SemaInterval> &sequence)
{
    send(QStringLiteral("SetSequence"),
         {{QStringLiteral("SequenceId"), sequenceId},
          {QStringLiteral("SequenceName"), sequenceName},
          {QStringLiteral("Sequence"), sequenceToJsonArray(sequence)}},
         QString());
}

void PendrelDevice::setSequenceQML(const QString &sequenceId, const QString &sequenceName, const QVariantList &list)
{
    setSequence(sequenceId, sequenceName, intervalsFromQml(list));
}

void PendrelDevice::setTestSequence(const QString &sequenceId, const QString &sequenceName)
{
    setSequence(sequenceId, sequenceName, {});
}

void PendrelDevice::setStartSequence(int sequenceMode, const QString &startTime, const QString &startDate,
                                     const QString &repetitionTime, const QString &sequenceId,
                                     const QString &sequenceName, const QList<SemaInterval> &sequence,
                                     bool withSequence, const QString &bibNumber, bool withBibNumber)
{
    QJsonObject params{{QStringLiteral("SequenceMode"), sequenceMode},
                       {QStringLiteral("StartTime"), startTime},
                       {QStringLiteral("StartDate"), startDate},
                       {QStringLiteral("RepetitionTime"), repetitionTime}};
    if (!sequenceId.isEmpty())
        params.insert(QStringLiteral("SequenceId"), sequenceId);
    if (!sequenceName.isEmpty())
        params.insert(QStringLiteral("SequenceName"), sequenceName);
    if (withSequence)
        params.insert(QStringLiteral("Sequence"), sequenceToJsonArray(sequence));
    if (withBibNumber)
        params.insert(QStringLiteral("BibNumber"), bibNumber);
    send(QStringLiteral("SetStartSequence"), params, QString());
}

void PendrelDevice::setStartingList(const QString &startingListId, const QString &startingListName,
                                    const QVariantList &listStartingList, bool selectStartList)
{
    send(QStringLiteral("SetStartingList"),
         {{QStringLiteral("StartingListId"), startingListId},
          {QStringLiteral("StartingListName"), startingListName},
          {QStringLiteral("StartingList"), startingListFromQml(listStartingList)}},
         QString());
    if (selectStartList)
        setCurrentStartingListId(startingListId);
}

bool PendrelDevice::writeDocument(const QString &fileName, const QJsonObject &document)
{
    // A file URL of a file dialog or a plain path; written whole or not at all.
    const QUrl url(fileName);
    const QString path = url.isLocalFile() ? url.toLocalFile() : fileName;
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = QJsonDocument(document).toJson(QJsonDocument::Indented);
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool PendrelDevice::saveSequence(const QString &sequenceId, const QString &sequenceName, const QVariantList &list,
                                 const QString &fileName)
{
    try {
        return writeDocument(fileName, {{QStringLiteral("Sequence"), sequenceToJsonArray(intervalsFromQml(list))},
                                        {QStringLiteral("SequenceId"), sequenceId},
                                        {QStringLiteral("SequenceName"), sequenceName}});
    } catch (std::exception &e) {
        qDebug() << "sequence file not written:" << e.what();
        VQ_REPORT_EXCEPTION(e);
    }
    return false;
}

void PendrelDevice::saveStartingList(const QString &startingListId, const QString &startingListName,
                                     const QVariantList &list, const QString &fileName)
{
    writeDocument(fileName, {{QStringLiteral("StartingList"), startingListFromQml(list)},
                             {QStringLiteral("StartingListId"), startingListId},
                             {QStringLiteral("StartingListName"), startingListName}});
}

} // namespace Vq::Kov3::UI
