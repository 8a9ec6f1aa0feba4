#pragma once

#include "touchlistener.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QSettings>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <memory>

namespace Vq::Kov3::UI {

class AudioOutput;
class CredentialStore;
class ParameterStore;
class VolumeSource;

// The unit's own hardware as the screens and the timing code see it: screen,
// key beep, touch, standby, supply, sound, the four timing lines with their
// locks, hold-offs and line breaks, and the Wi-Fi, Bluetooth, drive and radio
// services. On the desktop the readings are fixed and the hardware operations
// do nothing; the settings, line locks, sound, Wi-Fi records and the drive
// watch work.
class SystemHw : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isAltPressed READ isAltPressed WRITE setIsAltPressed NOTIFY isAltPressedChanged)
    Q_PROPERTY(bool isInCalibration READ isInCalibration NOTIFY isInCalibrationChanged)
    Q_PROPERTY(int powerSaveTime READ powerSaveTime WRITE setPowerSaveTime NOTIFY powerSaveTimeChanged)
    Q_PROPERTY(bool ambientLightEnabled READ ambientLightEnabled WRITE setAmbientLightEnabled NOTIFY
                   ambientLightEnabledChanged)
    Q_PROPERTY(quint16 brightness READ brightness WRITE setBrightness NOTIFY brightnessChanged)
    Q_PROPERTY(bool virtualKeyboardEnabled READ virtualKeyboardEnabled WRITE setVirtualKeyboardEnabled NOTIFY
                   virtualKeyboardEnabledChanged)
    Q_PROPERTY(bool touchEnabled READ touchEnabled WRITE setTouchEnabled NOTIFY touchEnabledChanged)
    Q_PROPERTY(bool isKeyBeepOn READ isKeyBeepOn WRITE setIsKeyBeepOn NOTIFY isKeyBeepOnChanged)
    Q_PROPERTY(bool isInStandby READ isInStandby WRITE setIsInStandby NOTIFY isInStandbyChanged)
    Q_PROPERTY(int connectedOrbelo READ connectedOrbelo NOTIFY connectedOrbeloChanged)
    Q_PROPERTY(bool allLineStatusLocked READ allLineStatusLocked WRITE setAllLineStatusLocked NOTIFY
                   allLineStatusLockedChanged)
    Q_PROPERTY(bool lineStatusStartLocked READ lineStatusStartLocked WRITE setLineStatusStartLocked NOTIFY
                   lineStatusStartLockedChanged)
    Q_PROPERTY(bool lineStatusLapLocked READ lineStatusLapLocked WRITE setLineStatusLapLocked NOTIFY
                   lineStatusLapLockedChanged)
    Q_PROPERTY(bool lineStatusStopLocked READ lineStatusStopLocked WRITE setLineStatusStopLocked NOTIFY
                   lineStatusStopLockedChanged)
    Q_PROPERTY(bool lineStatusAuxLocked READ lineStatusAuxLocked WRITE setLineStatusAuxLocked NOTIFY
                   lineStatusAuxLockedChanged)
    Q_PROPERTY(bool lineStatusStartHoldoff READ lineStatusStartHoldoff WRITE setLineStatusStartHoldoff NOTIFY
                   lineStatusStartHoldoffChanged)
    Q_PROPERTY(bool lineStatusLapHoldoff READ lineStatusLapHoldoff WRITE setLineStatusLapHoldoff NOTIFY
                   lineStatusLapHoldoffChanged)
    Q_PROPERTY(bool lineStatusStopHoldoff READ lineStatusStopHoldoff WRITE setLineStatusStopHoldoff NOTIFY
                   lineStatusStopHoldoffChanged)
    Q_PROPERTY(bool lineStatusAuxHoldoff READ lineStatusAuxHoldoff WRITE setLineStatusAuxHoldoff NOTIFY
                   lineStatusAuxHoldoffChanged)
    Q_PROPERTY(bool startLineBreak READ startLineBreak WRITE setStartLineBreak NOTIFY startLineBreakChanged)
    Q_PROPERTY(bool lapLineBreak READ lapLineBreak WRITE setLapLineBreak NOTIFY lapLineBreakChanged)
    Q_PROPERTY(bool stopLineBreak READ stopLineBreak WRITE setStopLineBreak NOTIFY stopLineBreakChanged)
    Q_PROPERTY(bool auxLineBreak READ auxLineBreak WRITE setAuxLineBreak NOTIFY auxLineBreakChanged)
    Q_PROPERTY(QVariantMap orbelos READ orbelos NOTIFY orbelosChanged)
    Q_PROPERTY(QVariantMap orbelosLines READ orbelosLines NOTIFY orbelosChanged)
    Q_PROPERTY(QString batteryCalibrationMessage READ batteryCalibrationMessage WRITE setBatteryCalibrationMessage
                   NOTIFY batteryCalibrationMessageChanged)
    Q_PROPERTY(bool isWifiEnabled READ isWifiEnabled WRITE setIsWifiEnabled NOTIFY isWifiEnabledChanged)
    Q_PROPERTY(QString wifiStatus READ wifiStatus WRITE setWifiStatus NOTIFY wifiStatusChanged)
    Q_PROPERTY(int wifiStatusValue READ wifiStatusValue NOTIFY wifiStatusChanged)
    Q_PROPERTY(int wifiSignalLevel READ wifiSignalLevel WRITE setWifiSignalLevel NOTIFY wifiSignalLevelChanged)
    Q_PROPERTY(bool isRechargeEnabled READ isRechargeEnabled WRITE setIsRechargeEnabled NOTIFY
                   isRechargeEnabledChanged)
    Q_PROPERTY(bool isNtpServerEnabled READ isNtpServerEnabled WRITE setIsNtpServerEnabled NOTIFY
                   isNtpServerEnabledChanged)
    Q_PROPERTY(bool isBluetoothEnabled READ isBluetoothEnabled WRITE setIsBluetoothEnabled NOTIFY
                   isBluetoothEnabledChanged)
    Q_PROPERTY(bool hasBluetoothProblem READ hasBluetoothProblem WRITE setHasBluetoothProblem NOTIFY
                   hasBluetoothProblemChanged)
    Q_PROPERTY(QString bluetoothBondingName READ bluetoothBondingName WRITE setBluetoothBondingName NOTIFY
                   bluetoothBondingNameChanged)
    Q_PROPERTY(bool isBluetoothBondingConnected READ isBluetoothBondingConnected WRITE
                   setIsBluetoothBondingConnected NOTIFY isBluetoothBondingConnectedChanged)
    Q_PROPERTY(bool isDorvelEnabled READ isDorvelEnabled WRITE setIsDorvelEnabled NOTIFY isDorvelEnabledChanged)
    Q_PROPERTY(bool isBTMultiConnectionEnabled READ isBTMultiConnectionEnabled WRITE setIsBTMultiConnectionEnabled
                   NOTIFY isBTMultiConnectionEnabledChanged)

public:
    // The per-network settings of a Wi-Fi network; its password lives in the
    // credential store only.
    struct WifiDataRecord
    {
        bool isStatic = false;
        QString ipAddress;
        int networkPrefixLength = 24;
    };

    explicit SystemHw(QObject *parent = nullptr);
    // For tests: the credential store and the volumes to use (null: the
    // system's own).
    SystemHw(std::unique_ptr<CredentialStore> credentials, std::unique_ptr<VolumeSource> volumes,
             QObject *parent = nullptr);
    ~SystemHw() override;

    // Read by the display clock link: the clock is reached over the unit's
    // radio link. Nothing sets it on the desktop.
    bool deviceLinkEnabled = false;

    // ---- Properties ----
    bool isAltPressed() const { return m_isAltPressed; }
    void setIsAltPressed(bool value);
    bool isInCalibration() const { return m_isInCalibration; }
    int powerSaveTime() const { return m_powerSaveTime; }
    void setPowerSaveTime(int minutes);
    bool ambientLightEnabled() const { return m_ambientLightEnabled; }
    void setAmbientLightEnabled(bool value);
    quint16 brightness() const { return m_ambientLightEnabled ? m_ambientBrightness : m_manualBrightness; }
    void setBrightness(quint16 value);
    bool virtualKeyboardEnabled() const { return m_virtualKeyboardEnabled; }
    void setVirtualKeyboardEnabled(bool value);
    bool touchEnabled() const { return m_touchListener.isTouchEnabled(); }
    void setTouchEnabled(bool value);
    bool isKeyBeepOn() const { return m_isKeyBeepOn; }
    void setIsKeyBeepOn(bool value);
    bool isInStandby() const { return m_isInStandby; }
    void setIsInStandby(bool value);
    int connectedOrbelo() const { return 0; }

    // The locks and hold-offs are read without a lock by the event intake and
    // the timing workers; a reader may see a value one write late.
    bool allLineStatusLocked() const { return m_allLineStatusLocked; }
    void setAllLineStatusLocked(bool value);
    bool lineStatusStartLocked() const { return m_lineLocked[StartLine]; }
    void setLineStatusStartLocked(bool value);
    bool lineStatusLapLocked() const { return m_lineLocked[LapLine]; }
    void setLineStatusLapLocked(bool value);
    bool lineStatusStopLocked() const { return m_lineLocked[StopLine]; }
    void setLineStatusStopLocked(bool value);
    bool lineStatusAuxLocked() const { return m_lineLocked[AuxLine]; }
    void setLineStatusAuxLocked(bool value);
    bool lineStatusStartHoldoff() const { return m_holdoff[StartLine]; }
    void setLineStatusStartHoldoff(bool value);
    // Told when the displayboard output is held (cleared or locked) and
    // released; a device freezes its board outputs, the desktop has none.
    void setDisplayboardHold(bool hold) { Q_UNUSED(hold) }
    bool lineStatusLapHoldoff() const { return m_holdoff[LapLine]; }
    void setLineStatusLapHoldoff(bool value);
    bool lineStatusStopHoldoff() const { return m_holdoff[StopLine]; }
    void setLineStatusStopHoldoff(bool value);
    bool lineStatusAuxHoldoff() const { return m_holdoff[AuxLine]; }
    void setLineStatusAuxHoldoff(bool value);
    bool startLineBreak() const { return m_lineBreak[StartLine]; }
    void setStartLineBreak(bool value);
    bool lapLineBreak() const { return m_lineBreak[LapLine]; }
    void setLapLineBreak(bool value);
    bool stopLineBreak() const { return m_lineBreak[StopLine]; }
    void setStopLineBreak(bool value);
    bool auxLineBreak() const { return m_lineBreak[AuxLine]; }
    void setAuxLineBreak(bool value);

    QVariantMap orbelos() const { return QVariantMap(); }
    QVariantMap orbelosLines() const { return QVariantMap(); }
    QString batteryCalibrationMessage() const { return m_batteryCalibrationMessage; }
    void setBatteryCalibrationMessage(const QString &text);
    bool isWifiEnabled() const { return m_isWifiEnabled; }
    void setIsWifiEnabled(bool value);
    QString wifiStatus() const { return m_wifiStatus; }
    void setWifiStatus(const QString &text);
    int wifiStatusValue() const { return 0; }
    int wifiSignalLevel() const { return m_wifiSignalLevel; }
    void setWifiSignalLevel(int percent);
    bool isRechargeEnabled() const { return true; }
    void setIsRechargeEnabled(bool) {}
    bool isNtpServerEnabled() const { return false; }
    void setIsNtpServerEnabled(bool) {}
    bool isBluetoothEnabled() const;
    void setIsBluetoothEnabled(bool value);
    bool hasBluetoothProblem() const { return m_hasBluetoothProblem; }
    void setHasBluetoothProblem(bool value);
    QString bluetoothBondingName() const { return m_bluetoothBondingName; }
    void setBluetoothBondingName(const QString &name);
    bool isBluetoothBondingConnected() const { return m_isBluetoothBondingConnected; }
    void setIsBluetoothBondingConnected(bool value);
    bool isDorvelEnabled() const { return false; }
    void setIsDorvelEnabled(bool) {}
    bool isBTMultiConnectionEnabled() const { return false; }
    void setIsBTMultiConnectionEnabled(bool) {}

    // ---- Operations for QML ----
    Q_INVOKABLE void activateBatteryCalibration();
    Q_INVOKABLE void getSupplyInfo() {}
    // Returns at once; the tone plays on a pool thread when internalSound is
    // set and the desktop has sound (else the thread waits in silence).
    Q_INVOKABLE void setSound(uint freq_hz, uint duration_ms, bool externalSound = true, bool internalSound = true);
    Q_INVOKABLE quint16 getMaxBrightness() const { return MaxBrightness; }
    Q_INVOKABLE void getLineStatus() {}
    Q_INVOKABLE void touchListenerListenTo(QObject *object);
    Q_INVOKABLE QVariantList mountedVolumes();
    Q_INVOKABLE QStringList drives();
    Q_INVOKABLE void checkForDriveChanges();
    Q_INVOKABLE void checkOrbelo(bool checkLines) { Q_UNUSED(checkLines) }
    Q_INVOKABLE void checkToActivateOrbelo();
    Q_INVOKABLE void setIsOrbeloOn(bool on) { Q_UNUSED(on) }
    Q_INVOKABLE void linuxShutDown() {}
    Q_INVOKABLE void setOffBrightness() {}
    Q_INVOKABLE QVariantList getListWifiNetwork() const;
    Q_INVOKABLE void initBluetoothStatus(bool executeScan) { Q_UNUSED(executeScan) }
    Q_INVOKABLE QVariantList getListBTDevicesPaired() const { return QVariantList(); }
    Q_INVOKABLE QVariantList getListBTDevicesNotPaired() const { return QVariantList(); }
    Q_INVOKABLE void disableCalibration();
    Q_INVOKABLE QString getWifiPassword(const QString &wifiName);
    Q_INVOKABLE void setWifiPassword(const QString &wifiName, const QString &password);
    Q_INVOKABLE QVariant getWifiData(const QString &wifiName, const QString &dataType);
    Q_INVOKABLE void setWifiData(const QString &wifiName, const QString &dataType, const QVariant &data);
    Q_INVOKABLE void startWifiScan() {}
    Q_INVOKABLE void resetWifiConfig() {}
    Q_INVOKABLE void setWifiConfig(const QString &ssid, const QString &passphrase);
    Q_INVOKABLE QVariantMap getVoltageData() const;
    Q_INVOKABLE void setVoltageData(const QVariantMap &map) { Q_UNUSED(map) }
    Q_INVOKABLE void setDefaultVoltageData() {}
    Q_INVOKABLE bool checkADCVoltageChanged() const { return false; }
    Q_INVOKABLE void setBluetoothPasskey(const QString &passkey);
    Q_INVOKABLE void discoveryBluetooth(bool on) { Q_UNUSED(on) }
    Q_INVOKABLE void setBTDevice(const QString &address, bool connect);
    Q_INVOKABLE QVariantList getEthernetList() const;
    Q_INVOKABLE bool getIsBrisel500(const QString &name) const;
    Q_INVOKABLE bool getIsLumaskNoRadio(const QString &name) const;
    Q_INVOKABLE bool getIsLumaskLight(const QString &name) const;
    Q_INVOKABLE void startTouchLog();
    Q_INVOKABLE void stopTouchLog();
    // The connection pages' queries ("eth0", "wlan0"): demonstration answers.
    Q_INVOKABLE QString getCurrentIPAddress(const QString &interfaceName) const;
    Q_INVOKABLE QString getCurrentSubnetMask(const QString &interfaceName) const;
    Q_INVOKABLE QString getCurrentMode(const QString &interfaceName) const;
    Q_INVOKABLE bool getIsLinkActive(const QString &interfaceName) const;
    Q_INVOKABLE QVariantMap getNetworkSetting(const QString &interfaceName) const;

    // ---- For the rest of the program ----
    void loadSettings();
    void resetToDefault();
    void loadRaceParameters(ParameterStore &store);
    void saveRaceParameters(ParameterStore &store);
    // The thermal printer prints nothing while this holds.
    bool isBatteryTooLow() const { return m_isLowBattery && !m_isExtSupplyValid; }
    int batteryPerc() const { return m_batteryPerc; }
    bool isExtSupplyValid() const { return m_isExtSupplyValid; }
    bool isLowBattery() const { return m_isLowBattery; }
    void setNoiseFilter(bool start, bool lap, bool stop, bool aux);
    // The synchronisation output pulse: no such output on the desktop.
    void setSynchroOutput(qint64 ticks, int first, int second);
    void clearSynchroOutput();
    // The shown name of a radio device by its type code; reads no state.
    static QString radioDeviceDisplayName(const QString &name);

    TouchListener *touchListener() { return &m_touchListener; }
    const QVector<AudioOutput *> &audioOutputs() const { return m_audioOutputs; }
    const QMap<QString, WifiDataRecord> &wifiRecords() const { return m_wifiRecords; }
    QSettings &settings() { return *m_settings; }
    qint64 touchLogProcessId() const { return m_touchLogPid; }

    static constexpr quint16 MaxBrightness = 10;

Q_SIGNALS:
    void addText(const QString &text);
    void brightnessChanged();
    void ambientLightEnabledChanged();
    void powerSaveTimeChanged();
    void isInCalibrationChanged();
    void batteryPercChanged(int value);
    void isExtSupplyValidChanged(bool value);
    void isLowBatteryChanged(bool value);
    void cpuDieTempOkChanged(bool value);
    void isShutDownRequiredChanged(bool value);
    void virtualKeyboardEnabledChanged();
    void touchEnabledChanged();
    void isInStandbyChanged();
    void allLineStatusLockedChanged(bool value);
    void lineStatusStartLockedChanged(bool value);
    void lineStatusLapLockedChanged(bool value);
    void lineStatusStopLockedChanged(bool value);
    void lineStatusAuxLockedChanged(bool value);
    void allLineStatusLockedHandle();
    void lineStatusStartLockedHandle();
    void lineStatusLapLockedHandle();
    void lineStatusStopLockedHandle();
    void lineStatusAuxLockedHandle();
    void lineStatusStartHoldoffChanged(bool value);
    void lineStatusLapHoldoffChanged(bool value);
    void lineStatusStopHoldoffChanged(bool value);
    void lineStatusAuxHoldoffChanged(bool value);
    void isKeyBeepOnChanged();
    void connectedOrbeloChanged();
    void isAltPressedChanged();
    void devicesConnectedChanged();
    void orbelosChanged();
    void ipAddressModeChanged();
    void ipAddressChanged();
    void subnetMaskChanged();
    void batteryCalibrationMessageChanged();
    void isWifiEnabledChanged();
    void wifiScanResultsDone();
    void wifiStatusChanged();
    void wifiSignalLevelChanged();
    void isNtpServerEnabledChanged();
    void bluetoothBondingNameChanged();
    void isBluetoothBondingConnectedChanged();
    void isBluetoothEnabledChanged();
    void isBTMultiConnectionEnabledChanged();
    void hasBluetoothProblemChanged();
    void requestNewBTDevice();
    void hasBTDeviceListUpdated();
    void isRechargeEnabledChanged();
    void isDorvelEnabledChanged();
    void touchBegin();
    void touchEnd();
    void startTimerBTScanResultsDone();
    void startLineBreakChanged();
    void lapLineBreakChanged();
    void stopLineBreakChanged();
    void auxLineBreakChanged();
    // Not part of the device's interface: every tone request, also those that
    // play nothing, and every synchronisation pulse, for the tests.
    void soundRequested(int freqHz, int durationMs, bool externalSound, bool internalSound);
    void synchroOutputRequested(qint64 ticks, int first, int second);

private:
    enum Line { StartLine = 0, LapLine = 1, StopLine = 2, AuxLine = 3 };

    void init();
    // Every settings write goes through here: the lock setters are also
    // reached from timing workers.
    void writeSetting(const QString &key, const QVariant &value);
    void removeSetting(const QString &key);
    QVariant readSetting(const QString &key) const;
    void setLineLock(Line line, bool value);
    void setHoldoff(Line line, bool value);
    void setLineBreak(Line line, bool value);

    // Wi-Fi records and passwords.
    CredentialStore &credentials();
    static QString recordPasswordKey(const QString &wifiName);
    static QString tablePasswordKey(const QString &wifiName);
    bool storePassword(const QString &key, const QString &wifiName, const QString &password);
    QString wifiDataText() const;
    // Takes the records of a "WifiData" text; the passwords found in it are
    // given back (network name to password) only when takePasswords is set.
    void loadWifiData(const QString &text, bool takePasswords, QMap<QString, QString> *passwords);
    void loadWifiSettings();
    void writeWifiData();
    void loadPasswordTableNames();
    void savePasswordTableNames();

    std::unique_ptr<QSettings> m_settings;
    mutable QMutex m_settingsMutex;
    std::unique_ptr<CredentialStore> m_credentials;
    std::unique_ptr<VolumeSource> m_volumes;

    int m_batteryPerc = 0;
    bool m_isExtSupplyValid = false;
    bool m_isLowBattery = false;
    quint16 m_manualBrightness = 0;
    quint16 m_ambientBrightness = 0;
    TouchListener m_touchListener;
    QMutex m_mutex; // shared by the tone objects only
    QVector<AudioOutput *> m_audioOutputs;

    std::atomic<bool> m_isAltPressed {false};
    bool m_isInCalibration = false;
    int m_powerSaveTime = 0;
    bool m_ambientLightEnabled = false;
    bool m_virtualKeyboardEnabled = true;
    bool m_isKeyBeepOn = true;
    bool m_isInStandby = false;
    std::atomic<bool> m_allLineStatusLocked {false};
    std::atomic<bool> m_lineLocked[4] = {{false}, {false}, {false}, {false}};
    std::atomic<bool> m_holdoff[4] = {{false}, {false}, {false}, {false}};
    bool m_lineBreak[4] = {false, false, false, false};
    QString m_batteryCalibrationMessage;
    bool m_isWifiEnabled = false;
    QString m_wifiStatus;
    int m_wifiSignalLevel = 0;
    bool m_hasBluetoothProblem = false;
    QString m_bluetoothBondingName;
    bool m_isBluetoothBondingConnected = false;

    QMap<QString, WifiDataRecord> m_wifiRecords;
    // The names of the password table; the passwords are in the credential store.
    QSet<QString> m_passwordTableNames;
    bool m_passwordTableNamesLoaded = false;
    QStringList m_driveBaseline;
    qint64 m_touchLogPid = 0;
    // The status poll of the unit's Wi-Fi; prepared, never started on the desktop.
    QTimer m_wifiStatusTimer;
};

} // namespace Vq::Kov3::UI
