// The network, drive and radio-device services of SystemHw.
#include "systemhw.h"

#include "credentialstore.h"
#include "keychaincredentialstore.h"
#include "application.h"
#include "runningrace.h"
#include "volumesource.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Vq::Kov3::UI {

namespace {

const QString WifiPasswordKind = QStringLiteral("password");
const QString WifiIsStaticKind = QStringLiteral("isStatic");
const QString WifiIpAddressKind = QStringLiteral("ipAddress");
const QString WifiPrefixKind = QStringLiteral("networkPrefixLength");
// The credential-store entry that lists the names of the password table.
const QString WifiTableIndexKey = QStringLiteral("wifi-table-index");

} // namespace

// ---- Credentials ----

CredentialStore &SystemHw::credentials()
{
    if (!m_credentials) {
        const QString service = QCoreApplication::applicationName().isEmpty()
            ? QStringLiteral("Orvix")
            : QCoreApplication::applicationName();
        m_credentials = std::make_unique<KeychainCredentialStore>(service + QStringLiteral(" Wi-Fi"));
    }
    return *m_credentials;
}

QString SystemHw::recordPasswordKey(const QString &wifiName)
{
    return QStringLiteral("wifi-record/") + wifiName;
}

QString SystemHw::tablePasswordKey(const QString &wifiName)
{
    return QStringLiteral("wifi-table/") + wifiName;
}

bool SystemHw::storePassword(const QString &key, const QString &wifiName, const QString &password)
{
    QString error;
    if (password.isEmpty()) {
        if (credentials().remove(key))
            return true;
        error = QStringLiteral("the old entry could not be removed");
    } else if (credentials().write(key, password, &error)) {
        return true;
    }
    // The password is kept nowhere else; only the failure is told.
    qWarning().noquote() << QStringLiteral("Wi-Fi password of %1 not kept by the secret store: %2")
                                .arg(wifiName, error);
    return false;
}

void SystemHw::loadPasswordTableNames()
{
    if (m_passwordTableNamesLoaded)
        return;
    m_passwordTableNamesLoaded = true;
    const std::optional<QString> index = credentials().read(WifiTableIndexKey);
    if (!index)
        return;
    const QJsonArray names = QJsonDocument::fromJson(index->toUtf8()).array();
    for (const QJsonValue &name : names) {
        if (name.isString())
            m_passwordTableNames.insert(name.toString());
    }
}

void SystemHw::savePasswordTableNames()
{
    QStringList sorted(m_passwordTableNames.cbegin(), m_passwordTableNames.cend());
    sorted.sort();
    if (sorted.isEmpty()) {
        credentials().remove(WifiTableIndexKey);
        return;
    }
    QString error;
    if (!credentials().write(WifiTableIndexKey,
                             QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(sorted)).toJson(QJsonDocument::Compact)),
                             &error))
        qWarning().noquote() << QStringLiteral("Wi-Fi password table not kept by the secret store: %1").arg(error);
}

QString SystemHw::getWifiPassword(const QString &wifiName)
{
    loadPasswordTableNames();
    if (!m_passwordTableNames.contains(wifiName))
        return QString();
    return credentials().read(tablePasswordKey(wifiName)).value_or(QString());
}

void SystemHw::setWifiPassword(const QString &wifiName, const QString &password)
{
    loadPasswordTableNames();
    const bool kept = storePassword(tablePasswordKey(wifiName), wifiName, password);
    const bool known = m_passwordTableNames.contains(wifiName);
    if (kept && !password.isEmpty() && !known) {
        m_passwordTableNames.insert(wifiName);
        savePasswordTableNames();
    }
}

// ---- Wi-Fi records ----

QVariant SystemHw::getWifiData(const QString &wifiName, const QString &dataType)
{
    auto it = m_wifiRecords.find(wifiName);
    if (it == m_wifiRecords.end())
        it = m_wifiRecords.insert(wifiName, WifiDataRecord());
    if (dataType == WifiPasswordKind)
        return credentials().read(recordPasswordKey(wifiName)).value_or(QString());
    if (dataType == WifiIsStaticKind)
        return it->isStatic;
    if (dataType == WifiIpAddressKind)
        return it->ipAddress;
    if (dataType == WifiPrefixKind)
        return it->networkPrefixLength;
    return QVariant();
}

void SystemHw::setWifiData(const QString &wifiName, const QString &dataType, const QVariant &data)
{
    auto it = m_wifiRecords.find(wifiName);
    if (it == m_wifiRecords.end())
        it = m_wifiRecords.insert(wifiName, WifiDataRecord());
    if (dataType == WifiPasswordKind)
        storePassword(recordPasswordKey(wifiName), wifiName, data.toString());
    else if (dataType == WifiIsStaticKind)
        it->isStatic = data.toBool();
    else if (dataType == WifiIpAddressKind)
        it->ipAddress = data.toString();
    else if (dataType == WifiPrefixKind)
        it->networkPrefixLength = data.toInt();
    writeWifiData();
}

QString SystemHw::wifiDataText() const
{
    QJsonArray array;
    for (auto it = m_wifiRecords.cbegin(); it != m_wifiRecords.cend(); ++it) {
        QJsonObject object;
        object.insert(QStringLiteral("key"), it.key());
        object.insert(WifiIsStaticKind, it->isStatic);
        object.insert(WifiIpAddressKind, it->ipAddress);
        object.insert(WifiPrefixKind, it->networkPrefixLength);
        array.append(object);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void SystemHw::writeWifiData()
{
    writeSetting(QStringLiteral("WifiData"), wifiDataText());
}

void SystemHw::loadWifiData(const QString &text, bool takePasswords, QMap<QString, QString> *passwords)
{
    if (text.isEmpty())
        return;
    m_wifiRecords.clear();
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray()) {
        qWarning() << "Wi-Fi data is not a list; no networks taken";
        return;
    }
    for (const QJsonValue &element : document.array()) {
        const QJsonObject object = element.toObject();
        const QString name = object.value(QStringLiteral("key")).toString();
        WifiDataRecord record;
        record.isStatic = object.value(WifiIsStaticKind).toBool(false);
        record.ipAddress = object.value(WifiIpAddressKind).toString();
        const QJsonValue prefix = object.value(WifiPrefixKind);
        record.networkPrefixLength = prefix.isDouble() ? prefix.toInt() : 0;
        m_wifiRecords.insert(name, record);
        const QString password = object.value(WifiPasswordKind).toString();
        if (takePasswords && passwords && !password.isEmpty())
            passwords->insert(name, password);
    }
}

void SystemHw::loadWifiSettings()
{
    const QString passwordsText = readSetting(QStringLiteral("WifiPasswords")).toString();
    const QString dataText = readSetting(QStringLiteral("WifiData")).toString();
    QMap<QString, QString> recordPasswords;
    loadWifiData(dataText, true, &recordPasswords);
    QMap<QString, QString> tablePasswords;
    if (!passwordsText.isEmpty()) {
        const QJsonObject object = QJsonDocument::fromJson(passwordsText.toUtf8()).object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString password = it.value().toString();
            if (!password.isEmpty())
                tablePasswords.insert(it.key(), password);
        }
    }
    // Passwords left in the clear by an older version move into the secret
    // store and leave the settings, whether the store keeps them or not.
    if (!recordPasswords.isEmpty() || !tablePasswords.isEmpty()) {
        for (auto it = recordPasswords.cbegin(); it != recordPasswords.cend(); ++it)
            storePassword(recordPasswordKey(it.key()), it.key(), it.value());
        if (!tablePasswords.isEmpty()) {
            loadPasswordTableNames();
            for (auto it = tablePasswords.cbegin(); it != tablePasswords.cend(); ++it) {
                if (storePassword(tablePasswordKey(it.key()), it.key(), it.value()))
                    m_passwordTableNames.insert(it.key());
            }
            savePasswordTableNames();
        }
        removeSetting(QStringLiteral("WifiPasswords"));
        writeWifiData();
    }
    if (readSetting(QStringLiteral("IsWifiEnabled")).toBool()) {
        m_isWifiEnabled = true;
        Q_EMIT isWifiEnabledChanged();
    }
}

QVariantList SystemHw::getListWifiNetwork() const
{
    const auto network = [](const char *ssid, int level, bool selected, bool wifi6) {
        return QVariantMap {{QStringLiteral("SSID"), QString::fromLatin1(ssid)},
                            {QStringLiteral("SignalLevel"), level},
                            {QStringLiteral("Selected"), selected},
                            {QStringLiteral("isWifi6"), wifi6}};
    };
    return {network("OX-Airwave", 30, false, true), network("MZelkData", 40, false, false),
            network("GuestHotspot", 60, true, true), network("VeryLongRange", 95, false, true)};
}

void SystemHw::setWifiConfig(const QString &ssid, const QString &passphrase)
{
    // The unit's Wi-Fi configuration; the pass phrase is not looked at here.
    Q_UNUSED(ssid)
    Q_UNUSED(passphrase)
}

// ---- Ethernet, Bluetooth and the connection pages ----

QVariantList SystemHw::getEthernetList() const
{
    try {
        return QVariantList();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return QVariantList();
    }
}

void SystemHw::setBluetoothPasskey(const QString &passkey)
{
    Q_UNUSED(passkey)
}

void SystemHw::setBTDevice(const QString &address, bool connect)
{
    Q_UNUSED(address)
    Q_UNUSED(connect)
}

QString SystemHw::getCurrentIPAddress(const QString &interfaceName) const
{
    return interfaceName == QLatin1String("wlan0") ? QStringLiteral("192.168.1.50") : QStringLiteral("192.168.0.100");
}

QString SystemHw::getCurrentSubnetMask(const QString &interfaceName) const
{
    Q_UNUSED(interfaceName)
    return QStringLiteral("255.255.255.0");
}

QString SystemHw::getCurrentMode(const QString &interfaceName) const
{
    Q_UNUSED(interfaceName)
    return QStringLiteral("DHCP");
}

bool SystemHw::getIsLinkActive(const QString &interfaceName) const
{
    return interfaceName == QLatin1String("eth0");
}

QVariantMap SystemHw::getNetworkSetting(const QString &interfaceName) const
{
    return {{QStringLiteral("Interface"), interfaceName},
            {QStringLiteral("Mode"), getCurrentMode(interfaceName)},
            {QStringLiteral("IPAddress"), getCurrentIPAddress(interfaceName)},
            {QStringLiteral("SubnetMask"), getCurrentSubnetMask(interfaceName)},
            {QStringLiteral("Gateway"), QStringLiteral("192.168.0.1")},
            {QStringLiteral("IsLinkActive"), getIsLinkActive(interfaceName)}};
}

// ---- Drives ----

QStringList SystemHw::drives()
{
    m_driveBaseline = m_volumes->driveRoots();
    return m_driveBaseline;
}

QVariantList SystemHw::mountedVolumes()
{
    QVariantList list;
    for (const VolumeInfo &volume : m_volumes->mountedVolumes()) {
        if (!volume.isValid || volume.fileSystemType.isEmpty())
            continue;
        QString displayName = volume.rootPath;
        if (volume.displayName != volume.rootPath)
            displayName += QLatin1Char(' ') + volume.displayName;
        list.append(QVariantMap {{QStringLiteral("DisplayName"), displayName},
                                 {QStringLiteral("Name"), volume.name},
                                 {QStringLiteral("RootPath"), volume.rootPath}});
    }
    m_driveBaseline = m_volumes->driveRoots();
    return list;
}

void SystemHw::checkForDriveChanges()
{
    const QStringList current = m_volumes->driveRoots();
    if (current.size() != m_driveBaseline.size()) {
        Q_EMIT devicesConnectedChanged();
        return;
    }
    int matching = 0;
    for (const QString &root : current) {
        if (m_driveBaseline.contains(root))
            ++matching;
    }
    if (matching != current.size())
        Q_EMIT devicesConnectedChanged();
}

// ---- Radio devices ----

QString SystemHw::radioDeviceDisplayName(const QString &name)
{
    if (name.startsWith(QLatin1String("OBR")))
        return QStringLiteral("Orbelo");
    if (name.startsWith(QLatin1String("BRL1")))
        return QStringLiteral("Brisel 500mW");
    if (name.startsWith(QLatin1String("BRL")))
        return QStringLiteral("Brisel");
    if (name.startsWith(QLatin1String("PDK")))
        return QStringLiteral("Pendrel");
    if (name.startsWith(QLatin1String("LMK002")))
        return QStringLiteral("Lumask (No Radio)");
    if (name.startsWith(QLatin1String("LMK004")))
        return QStringLiteral("Lumask (Light)");
    if (name.startsWith(QLatin1String("LMK")))
        return QStringLiteral("Lumask");
    return name;
}

bool SystemHw::getIsBrisel500(const QString &name) const
{
    return name.startsWith(QLatin1String("BRL1"));
}

bool SystemHw::getIsLumaskNoRadio(const QString &name) const
{
    return name.startsWith(QLatin1String("LMK002"));
}

bool SystemHw::getIsLumaskLight(const QString &name) const
{
    return name.startsWith(QLatin1String("LMK004"));
}

void SystemHw::checkToActivateOrbelo()
{
    if (!application)
        return;
    const QSharedPointer<RunningRace> race = application->runningRace();
    // The hippodrome set-up of the simple stopwatch has no pods; that program
    // object does not exist yet, so only the open race is asked for.
    if (!race)
        return;
    // Which pods carry an assigned channel: activating them is the unit's
    // radio hardware, so the answer is not used on the desktop.
    race->isOrbeloDefined();
}

// ---- Line voltages ----

QVariantMap SystemHw::getVoltageData() const
{
    QVariantMap map;
    for (const char *line : {"Start", "Lap", "Stop", "Aux"}) {
        const QString base = QStringLiteral("AdcTiming") + QString::fromLatin1(line);
        map.insert(base, QStringLiteral("0.06"));
        map.insert(base + QStringLiteral("Low"), QStringLiteral("0.00"));
        map.insert(base + QStringLiteral("High"), QStringLiteral("0.10"));
    }
    return map;
}

// ---- Touch-event log ----

void SystemHw::startTouchLog()
{
    // The unit's touch logger is a script of its system image; the desktop runs
    // no outside script and signals no process.
    qInfo() << "Touch-event log: not available on the desktop";
}

void SystemHw::stopTouchLog()
{
    qInfo() << "Touch-event log: nothing to stop on the desktop";
}

} // namespace Vq::Kov3::UI
