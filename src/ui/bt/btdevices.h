#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

namespace Vq::Kov3::UI {

// The maker's small radio devices (sensor "LMK", link "BRL", radio pod
// "OBR") paired over Bluetooth: the device pages select one, send it
// commands, and follow the signals its replies are decoded into. No request
// is remembered: a reply is decoded against the selection current when it
// arrives.
class BTDevices : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString selectedDevice READ selectedDevice WRITE setSelectedDevice NOTIFY selectedDeviceChanged)
    Q_PROPERTY(QString selectedDeviceAddress READ selectedDeviceAddress WRITE setSelectedDeviceAddress NOTIFY
                   selectedDeviceAddressChanged)
    Q_PROPERTY(QString selectedDeviceModel READ selectedDeviceModel WRITE setSelectedDeviceModel NOTIFY
                   selectedDeviceModelChanged)

public:
    // Where finished command frames go: the frame, a device type or empty, an address or empty.
    using FrameSink = std::function<void(const QByteArray &, const QString &, const QString &)>;

    explicit BTDevices(QObject *parent = nullptr);
    ~BTDevices() override;

    QString selectedDevice() const;
    void setSelectedDevice(const QString &value);
    QString selectedDeviceAddress() const;
    void setSelectedDeviceAddress(const QString &value);
    QString selectedDeviceModel() const;
    void setSelectedDeviceModel(const QString &value);

    // Frames go to the application's serial link unless a sink is set.
    void setFrameSink(FrameSink sink) { m_sink = std::move(sink); }

    // One reply frame, '!' to CR. False for a code the device protocol has
    // not, or a frame too short to carry one: the caller tries its own readings.
    bool parseData(const QByteArray &frame, const QString &address);
    bool receiveError(const QByteArray &frame);

    // ---- queries ----
    Q_INVOKABLE void sendGetHwInfo();
    Q_INVOKABLE void sendGetBatteryInfo(QString device = QString(), QString address = QString());
    Q_INVOKABLE void sendGetRadioSettings();
    Q_INVOKABLE void sendGetDeviceSettings();
    Q_INVOKABLE void sendGetLinesSettings();
    Q_INVOKABLE void sendGetGPSInfo();
    Q_INVOKABLE void sendGetTovantiTrackingSettings();
    Q_INVOKABLE void sendGetPHTCBRD();
    Q_INVOKABLE void sendGetPIN();
    // ---- setters ----
    Q_INVOKABLE void sendSetRadioFrequency(int radioFrequency);
    Q_INVOKABLE void sendSetRadioTxPackets(int txPackets);
    Q_INVOKABLE void sendSetRadioIsEnabled500mW(bool isEnabled500mW);
    Q_INVOKABLE void sendSetRadioLBT(bool lbt);
    Q_INVOKABLE void sendSetPHTCBRD(int irMode);
    Q_INVOKABLE void sendSetRadioGroupId(int groupId);
    Q_INVOKABLE void sendSetOrbeloAddress(int address);
    Q_INVOKABLE void sendSetRadioTypeLMK(int type);
    Q_INVOKABLE void sendSetRadioTypeBRL(int typeRed, int typeGreen);
    Q_INVOKABLE void sendSetRadioDeviceMode(int deviceMode);
    Q_INVOKABLE void sendSetRadioDeviceStatusTxLMK(int deviceStatusTx);
    Q_INVOKABLE void sendSetRadioDeviceEventTxLMK(int deviceEventTx);
    Q_INVOKABLE void sendSetTypeReceiver(int typeReceiver);
    Q_INVOKABLE void sendSetBuzzerMode(bool buzzerMode);
    Q_INVOKABLE void sendSetRadioReceiver(bool radioReceiverEnabled);
    Q_INVOKABLE void sendSetOrangeLed(QString deviceType, int ms = 2000, QString address = QString());
    Q_INVOKABLE void sendSetExtPowerMode(bool onMode, bool offMode);
    Q_INVOKABLE void sendSetLineSettings(int lineNumber, bool isNormallyOpen);
    Q_INVOKABLE void sendSetIsMonostableLMK(bool isMonostable);
    Q_INVOKABLE void sendSetDeadTimeLMK(int deadTime);
    Q_INVOKABLE void sendSetDeadTimeBRL(int deadTime1, int deadTime2);
    Q_INVOKABLE void sendSetPIN(int pin);
    Q_INVOKABLE void sendSetTovantiTrigger(int tovantiTrigger);
    Q_INVOKABLE void sendSetGPSSyncMode(int syncMode);
    Q_INVOKABLE void sendSetGPSTimeZone(int timeZone);
    Q_INVOKABLE void sendSetBibNumber(uint bibNumber);

Q_SIGNALS:
    void selectedDeviceChanged();
    void selectedDeviceModelChanged();
    void selectedDeviceAddressChanged();
    void receivedHwInfo(QString serialNumber, QString versionNumber, QString productType);
    void receivedBatteryInfo(QString address, QVariant batteryPerc, QVariant isConnectedPowerSupply,
                             QVariant extPowerOnMode, QVariant extPowerOffMode);
    void receivedRadioSettings(QVariant radioFrequency, QVariant radioMode, QVariant txPackets, QVariant lbt,
                               QVariant isEnabled500mW, QVariant isRadioEnabled);
    void receivedDeviceSettingsBrisel(QVariant groupId, QVariant mode, QVariant typeRed, QVariant typeGreen,
                                      QVariant typeReceiver);
    void receivedDeviceSettingsLumask(QVariant groupId, QVariant type, QVariant mode, QVariant statusTx,
                                      QVariant eventTx, QVariant buzzerMode, QVariant radioReceiverEnabled);
    void receivedTovantiTrackingSettingsNerivo(QVariant tovantiTrigger);
    void receivedDeviceSettingsOrbeloRadio(QVariant address);
    void receivedLineSettings(int lineNumber, bool isNormallyOpen, int deadTime, bool isMonostable);
    void receivedPHTCBRD(int irMode);
    void receivedPIN(int pin);
    void receivedGPSInfo(QVariant status, QVariant syncStatus, QVariant syncMode, QVariant timeZone,
                         QVariant validPosition, QVariant validTime, QVariant numberOfSatellites);
    void receiveBTSyncInformation(QVariant syncMode, QVariant diffTime, QVariant status);
    void receivedSetPINOk();

private:
    void send(const QByteArray &frame, const QString &deviceType, const QString &address);
    // To the selected device: an empty type and the selected address.
    void sendSelected(const QByteArray &frame);
    void setString(QString &member, const QString &value, void (BTDevices::*notify)());

    mutable QMutex m_mutex; // the selection: written by the pages, read by the serial input
    QString m_selectedDevice;
    QString m_selectedDeviceModel;
    QString m_selectedDeviceAddress;
    FrameSink m_sink;
};

} // namespace Vq::Kov3::UI
