#include "systemhw.h"

#include "application.h"
#include "audiooutput.h"
#include "credentialstore.h"
#include "keychaincredentialstore.h"
#include "msgbox.h"
#include "raceparameters.h"
#include "tone.h"
#include "utils.h"
#include "vqexception.h"
#include "volumesource.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>

namespace Vq::Kov3::UI {

namespace {

// The device's tone definitions: frequency in Hz, duration in ms.
constexpr int SystemHwToneDefinitions[][2] = {
    {1250, 300}, {1000, 300}, {750, 300}, {3686, 300},  {3686, 1000}, {2800, 300},
    {2800, 1000}, {3000, 300}, {922, 300}, {460, 300}, {1840, 1000}, {460, 1000},
};

const char *const SystemHwLockKeys[4] = {"LineStatusStartLocked", "LineStatusLapLocked", "LineStatusStopLocked",
                                         "LineStatusAuxLocked"};

// A race parameter as the open race reads it: "0" and empty are false, "1"
// true; numbers in decimal; the default when the row is absent.
bool systemHwParameterBool(ParameterStore &store, const QString &key, bool defaultValue)
{
    const QVariant value = store.read(key);
    if (!value.isValid())
        return defaultValue;
    const QString text = value.toString().trimmed();
    if (text.isEmpty() || text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return true;
}

int systemHwParameterInt(ParameterStore &store, const QString &key, int defaultValue)
{
    const QVariant value = store.read(key);
    if (!value.isValid())
        return defaultValue;
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    if (!ok) {
        qWarning().noquote() << QStringLiteral("Race parameter %1: not a number, default used").arg(key);
        return defaultValue;
    }
    return number;
}

QString systemHwParameterText(ParameterStore &store, const QString &key)
{
    const QVariant value = store.read(key);
    return value.isValid() ? value.toString() : QString();
}

QString systemHwBoolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

SystemHw::SystemHw(QObject *parent)
    : SystemHw(nullptr, nullptr, parent)
{
}

SystemHw::SystemHw(std::unique_ptr<CredentialStore> credentials, std::unique_ptr<VolumeSource> volumes,
                   QObject *parent)
    : QObject(parent)
    , m_settings(std::make_unique<QSettings>(QCoreApplication::organizationName(),
                                             QCoreApplication::applicationName()))
    , m_credentials(std::move(credentials))
    , m_volumes(volumes ? std::move(volumes) : std::make_unique<SystemVolumeSource>())
{
    init();
}

void SystemHw::init()
{
    for (const auto &definition : SystemHwToneDefinitions)
        m_audioOutputs.append(new AudioOutput(&m_mutex, definition[0], definition[1], this));
    m_wifiStatusTimer.setInterval(1000);
    m_wifiStatusTimer.setSingleShot(false);
}

SystemHw::~SystemHw()
{
    // The tone objects stop their threads while the mutex they were handed still exists.
    qDeleteAll(m_audioOutputs);
    m_audioOutputs.clear();
}

// ---- Settings ----

void SystemHw::writeSetting(const QString &key, const QVariant &value)
{
    QMutexLocker locker(&m_settingsMutex);
    m_settings->setValue(key, value);
}

void SystemHw::removeSetting(const QString &key)
{
    QMutexLocker locker(&m_settingsMutex);
    m_settings->remove(key);
}

QVariant SystemHw::readSetting(const QString &key) const
{
    QMutexLocker locker(&m_settingsMutex);
    return m_settings->value(key);
}

void SystemHw::loadSettings()
{
    const QVariant keyboard = readSetting(QStringLiteral("VirtualKeyboardEnabled"));
    if (keyboard.isValid())
        m_virtualKeyboardEnabled = keyboard.toBool();
    const QVariant beep = readSetting(QStringLiteral("IsKeyBeepOn"));
    if (beep.isValid())
        m_isKeyBeepOn = beep.toBool();
    const QVariant powerSave = readSetting(QStringLiteral("PowerSaveTime"));
    if (powerSave.isValid())
        m_powerSaveTime = powerSave.toInt();
    const QVariant ambient = readSetting(QStringLiteral("AmbientLightEnabled"));
    if (ambient.isValid()) {
        m_ambientLightEnabled = ambient.toBool();
        Q_EMIT ambientLightEnabledChanged();
    }
    const QVariant brightnessValue = readSetting(QStringLiteral("Brightness"));
    if (brightnessValue.isValid()) {
        const int stored = qBound(0, brightnessValue.toInt(), int(MaxBrightness));
        m_manualBrightness = quint16(stored);
        m_ambientBrightness = quint16(stored);
        Q_EMIT brightnessChanged();
    }
    loadWifiSettings();
    // Read for the unit's services; the desktop has none of them.
    readSetting(QStringLiteral("IsBluetoothEnabled"));
    readSetting(QStringLiteral("IsNtpServerEnabled"));
    readSetting(QStringLiteral("IsDorvelEnabled"));
    setNoiseFilter(true, true, true, true);
    m_batteryPerc = 100;
    Q_EMIT batteryPercChanged(100);
    m_isExtSupplyValid = true;
    Q_EMIT isExtSupplyValidChanged(true);
    connect(&m_touchListener, &TouchListener::touchBegin, this, &SystemHw::touchBegin, Qt::UniqueConnection);
    connect(&m_touchListener, &TouchListener::touchEnd, this, &SystemHw::touchEnd, Qt::UniqueConnection);
    // A dark screen cannot be brightened again from the screen page.
    if (m_manualBrightness == 0)
        m_manualBrightness = 1;
    if (m_ambientBrightness == 0)
        m_ambientBrightness = 1;
}

void SystemHw::resetToDefault()
{
    setAmbientLightEnabled(false);
    setPowerSaveTime(0);
    setBrightness(getMaxBrightness());
    setAllLineStatusLocked(false);
    setLineStatusStartLocked(false);
    setLineStatusLapLocked(false);
    setLineStatusStopLocked(false);
    setLineStatusAuxLocked(false);
    setStartLineBreak(false);
    setLapLineBreak(false);
    setStopLineBreak(false);
    setAuxLineBreak(false);
    setIsBluetoothEnabled(false);
    setIsWifiEnabled(false);
    // The password table goes; the per-network records and their passwords stay.
    loadPasswordTableNames();
    for (const QString &name : qAsConst(m_passwordTableNames)) {
        if (!credentials().remove(tablePasswordKey(name)))
            qWarning().noquote() << QStringLiteral("Wi-Fi password of %1 could not be removed from the secret store")
                                        .arg(name);
    }
    m_passwordTableNames.clear();
    savePasswordTableNames();
    removeSetting(QStringLiteral("WifiPasswords"));
}

void SystemHw::loadRaceParameters(ParameterStore &store)
{
    setAmbientLightEnabled(systemHwParameterBool(store, QStringLiteral("AmbientLightEnabled"), false));
    setPowerSaveTime(systemHwParameterInt(store, QStringLiteral("PowerSaveTime"), 0));
    setBrightness(quint16(qBound(0, systemHwParameterInt(store, QStringLiteral("Brightness"), brightness()), 0xffff)));
    const bool beep = systemHwParameterBool(store, QStringLiteral("IsKeyBeepOn"), true);
    if (beep != m_isKeyBeepOn) {
        m_isKeyBeepOn = beep;
        writeSetting(QStringLiteral("IsKeyBeepOn"), beep);
        Q_EMIT isKeyBeepOnChanged();
    }
    setIsBluetoothEnabled(systemHwParameterBool(store, QStringLiteral("IsBluetoothEnabled"), false));
    setIsWifiEnabled(systemHwParameterBool(store, QStringLiteral("IsWifiEnabled"), false));
    // Passwords never come from a race: a race file or a peer could otherwise
    // plant them in the secret store. "WifiPasswords" is read and ignored.
    systemHwParameterText(store, QStringLiteral("WifiPasswords"));
    const QString wifiData = systemHwParameterText(store, QStringLiteral("WifiData"));
    if (!wifiData.isEmpty()) {
        loadWifiData(wifiData, false, nullptr);
        writeWifiData();
    }
    systemHwParameterBool(store, QStringLiteral("IsNtpServerEnabled"), false);
}

void SystemHw::saveRaceParameters(ParameterStore &store)
{
    store.write(QStringLiteral("AmbientLightEnabled"), systemHwBoolText(m_ambientLightEnabled));
    store.write(QStringLiteral("PowerSaveTime"), QString::number(m_powerSaveTime));
    store.write(QStringLiteral("Brightness"), QString::number(brightness()));
    store.write(QStringLiteral("IsKeyBeepOn"), systemHwBoolText(m_isKeyBeepOn));
    store.write(QStringLiteral("IsBluetoothEnabled"), systemHwBoolText(isBluetoothEnabled()));
    store.write(QStringLiteral("IsDorvelEnabled"), QStringLiteral("0"));
    store.write(QStringLiteral("IsWifiEnabled"), systemHwBoolText(m_isWifiEnabled));
    // Only the names of the password table travel, never a password.
    loadPasswordTableNames();
    QJsonObject names;
    for (const QString &name : qAsConst(m_passwordTableNames))
        names.insert(name, QString());
    store.write(QStringLiteral("WifiPasswords"), QString::fromUtf8(QJsonDocument(names).toJson(QJsonDocument::Compact)));
    store.write(QStringLiteral("WifiData"), wifiDataText());
    store.write(QStringLiteral("IsNtpServerEnabled"), systemHwBoolText(isNtpServerEnabled()));
}

// ---- Properties ----

void SystemHw::setIsAltPressed(bool value)
{
    m_isAltPressed = value;
    Q_EMIT isAltPressedChanged();
}

void SystemHw::setPowerSaveTime(int minutes)
{
    if (m_powerSaveTime == minutes)
        return;
    m_powerSaveTime = minutes;
    writeSetting(QStringLiteral("PowerSaveTime"), minutes);
    Q_EMIT powerSaveTimeChanged();
}

void SystemHw::setAmbientLightEnabled(bool value)
{
    if (m_ambientLightEnabled == value)
        return;
    m_ambientLightEnabled = value;
    writeSetting(QStringLiteral("AmbientLightEnabled"), value);
    Q_EMIT ambientLightEnabledChanged();
    Q_EMIT brightnessChanged();
}

void SystemHw::setBrightness(quint16 value)
{
    if (m_ambientLightEnabled)
        return;
    // The screen is never dark and never beyond what the panel takes.
    const quint16 bounded = qBound<quint16>(1, value, MaxBrightness);
    if (bounded == m_manualBrightness)
        return;
    m_manualBrightness = bounded;
    writeSetting(QStringLiteral("Brightness"), int(bounded));
    Q_EMIT brightnessChanged();
}

void SystemHw::setVirtualKeyboardEnabled(bool value)
{
    if (m_virtualKeyboardEnabled == value)
        return;
    m_virtualKeyboardEnabled = value;
    writeSetting(QStringLiteral("VirtualKeyboardEnabled"), value);
    Q_EMIT virtualKeyboardEnabledChanged();
}

void SystemHw::setTouchEnabled(bool value)
{
    if (m_touchListener.isTouchEnabled() == value)
        return;
    m_touchListener.setTouchEnabled(value);
    Q_EMIT touchEnabledChanged();
    if (!value)
        Utils::printActiveFocusItem();
}

void SystemHw::setIsKeyBeepOn(bool value)
{
    if (m_isKeyBeepOn == value)
        return;
    m_isKeyBeepOn = value;
    writeSetting(QStringLiteral("IsKeyBeepOn"), value);
    Q_EMIT isKeyBeepOnChanged();
}

void SystemHw::setIsInStandby(bool value)
{
    if (m_isInStandby == value)
        return;
    m_isInStandby = value;
    m_touchListener.setStandby(value);
    Q_EMIT isInStandbyChanged();
}

void SystemHw::setAllLineStatusLocked(bool value)
{
    m_allLineStatusLocked = value;
    writeSetting(QStringLiteral("AllLineStatusLocked"), value);
    Q_EMIT allLineStatusLockedChanged(value);
}

void SystemHw::setLineLock(Line line, bool value)
{
    static constexpr void (SystemHw::*changed[4])(bool) = {
        &SystemHw::lineStatusStartLockedChanged, &SystemHw::lineStatusLapLockedChanged,
        &SystemHw::lineStatusStopLockedChanged, &SystemHw::lineStatusAuxLockedChanged};
    // Written on every call, also unchanged: the screens toggle and the race
    // locks lines from its workers; every run starts unlocked all the same.
    m_lineLocked[line] = value;
    writeSetting(QString::fromLatin1(SystemHwLockKeys[line]), value);
    Q_EMIT(this->*changed[line])(value);
}

void SystemHw::setLineStatusStartLocked(bool value) { setLineLock(StartLine, value); }
void SystemHw::setLineStatusLapLocked(bool value) { setLineLock(LapLine, value); }
void SystemHw::setLineStatusStopLocked(bool value) { setLineLock(StopLine, value); }
void SystemHw::setLineStatusAuxLocked(bool value) { setLineLock(AuxLine, value); }

void SystemHw::setHoldoff(Line line, bool value)
{
    static constexpr void (SystemHw::*changed[4])(bool) = {
        &SystemHw::lineStatusStartHoldoffChanged, &SystemHw::lineStatusLapHoldoffChanged,
        &SystemHw::lineStatusStopHoldoffChanged, &SystemHw::lineStatusAuxHoldoffChanged};
    m_holdoff[line] = value;
    Q_EMIT(this->*changed[line])(value);
}

void SystemHw::setLineStatusStartHoldoff(bool value) { setHoldoff(StartLine, value); }
void SystemHw::setLineStatusLapHoldoff(bool value) { setHoldoff(LapLine, value); }
void SystemHw::setLineStatusStopHoldoff(bool value) { setHoldoff(StopLine, value); }
void SystemHw::setLineStatusAuxHoldoff(bool value) { setHoldoff(AuxLine, value); }

void SystemHw::setLineBreak(Line line, bool value)
{
    static constexpr void (SystemHw::*changed[4])() = {&SystemHw::startLineBreakChanged, &SystemHw::lapLineBreakChanged,
                                                       &SystemHw::stopLineBreakChanged, &SystemHw::auxLineBreakChanged};
    if (m_lineBreak[line] == value)
        return;
    m_lineBreak[line] = value;
    Q_EMIT(this->*changed[line])();
}

void SystemHw::setStartLineBreak(bool value) { setLineBreak(StartLine, value); }
void SystemHw::setLapLineBreak(bool value) { setLineBreak(LapLine, value); }
void SystemHw::setStopLineBreak(bool value) { setLineBreak(StopLine, value); }
void SystemHw::setAuxLineBreak(bool value) { setLineBreak(AuxLine, value); }

void SystemHw::setBatteryCalibrationMessage(const QString &text)
{
    if (m_batteryCalibrationMessage == text)
        return;
    m_batteryCalibrationMessage = text;
    Q_EMIT batteryCalibrationMessageChanged();
}

void SystemHw::setIsWifiEnabled(bool value)
{
    if (m_isWifiEnabled == value)
        return;
    m_isWifiEnabled = value;
    Q_EMIT isWifiEnabledChanged();
    writeSetting(QStringLiteral("IsWifiEnabled"), value);
}

void SystemHw::setWifiStatus(const QString &text)
{
    if (m_wifiStatus == text)
        return;
    m_wifiStatus = text;
    Q_EMIT wifiStatusChanged();
}

void SystemHw::setWifiSignalLevel(int percent)
{
    if (m_wifiSignalLevel == percent)
        return;
    m_wifiSignalLevel = percent;
    Q_EMIT wifiSignalLevelChanged();
}

bool SystemHw::isBluetoothEnabled() const
{
    return readSetting(QStringLiteral("IsBluetoothEnabled")).toBool();
}

void SystemHw::setIsBluetoothEnabled(bool value)
{
    writeSetting(QStringLiteral("IsBluetoothEnabled"), value);
    Q_EMIT isBluetoothEnabledChanged();
}

void SystemHw::setHasBluetoothProblem(bool value)
{
    if (m_hasBluetoothProblem == value)
        return;
    m_hasBluetoothProblem = value;
    Q_EMIT hasBluetoothProblemChanged();
}

void SystemHw::setBluetoothBondingName(const QString &name)
{
    if (m_bluetoothBondingName == name)
        return;
    m_bluetoothBondingName = name;
    Q_EMIT bluetoothBondingNameChanged();
}

void SystemHw::setIsBluetoothBondingConnected(bool value)
{
    if (m_isBluetoothBondingConnected == value)
        return;
    m_isBluetoothBondingConnected = value;
    Q_EMIT isBluetoothBondingConnectedChanged();
}

// ---- Operations ----

void SystemHw::activateBatteryCalibration()
{
    if (application && application->messageBox())
        application->messageBox()->show(tr("Calibration is not allowed in emulator mode"), 3000);
}

void SystemHw::disableCalibration()
{
    try {
        m_isInCalibration = false;
        Q_EMIT isInCalibrationChanged();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        if (application && application->messageBox())
            application->messageBox()->show(tr("Error deactivating battery calibration"), 3000);
    }
}

void SystemHw::setSound(uint freq_hz, uint duration_ms, bool externalSound, bool internalSound)
{
    Q_EMIT soundRequested(int(freq_hz), int(duration_ms), externalSound, internalSound);
    if (!internalSound)
        return;
    const int frequency = int(qMin<uint>(freq_hz, 20000));
    const int duration = int(qMin<uint>(duration_ms, 60000));
    QThreadPool::globalInstance()->start([frequency, duration]() { Tone::play(frequency, duration); });
}

void SystemHw::touchListenerListenTo(QObject *object)
{
    m_touchListener.listenTo(object);
}

void SystemHw::setNoiseFilter(bool start, bool lap, bool stop, bool aux)
{
    try {
        // The timing lines' noise filter is a setting of the unit's input stage.
        Q_UNUSED(start)
        Q_UNUSED(lap)
        Q_UNUSED(stop)
        Q_UNUSED(aux)
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void SystemHw::setSynchroOutput(qint64 ticks, int first, int second)
{
    qDebug() << "SystemHw::setSynchroOutput" << ticks << first << second;
    Q_EMIT synchroOutputRequested(ticks, first, second);
}

void SystemHw::clearSynchroOutput()
{
    qDebug() << "SystemHw::clearSynchroOutput";
}

} // namespace Vq::Kov3::UI
