#include "btdevices.h"

#include "application.h"
#include "btdeviceframes.h"
#include "serial.h"
#include "utils.h"
#include "vqexception.h"

#include <QDebug>
#include <QMutexLocker>

namespace Vq::Kov3::UI {

using BtFrames::Payload;

namespace {

QByteArray btOneByteCommand(const char *code, quint32 mask, int k, int value)
{
    Payload payload;
    payload.setByte(k, value);
    return BtFrames::command(code, mask, payload);
}

} // namespace

BTDevices::BTDevices(QObject *parent)
    : QObject(parent)
{
}

BTDevices::~BTDevices() = default;

QString BTDevices::selectedDevice() const
{
    QMutexLocker locker(&m_mutex);
    return m_selectedDevice;
}

QString BTDevices::selectedDeviceAddress() const
{
    QMutexLocker locker(&m_mutex);
    return m_selectedDeviceAddress;
}

QString BTDevices::selectedDeviceModel() const
{
    QMutexLocker locker(&m_mutex);
    return m_selectedDeviceModel;
}

void BTDevices::setString(QString &member, const QString &value, void (BTDevices::*notify)())
{
    {
        QMutexLocker locker(&m_mutex);
        if (member == value)
            return;
        member = value;
    }
    Q_EMIT(this->*notify)();
}

void BTDevices::setSelectedDevice(const QString &value)
{
    setString(m_selectedDevice, value, &BTDevices::selectedDeviceChanged);
}

void BTDevices::setSelectedDeviceAddress(const QString &value)
{
    setString(m_selectedDeviceAddress, value, &BTDevices::selectedDeviceAddressChanged);
}

void BTDevices::setSelectedDeviceModel(const QString &value)
{
    setString(m_selectedDeviceModel, value, &BTDevices::selectedDeviceModelChanged);
}

bool BTDevices::receiveError(const QByteArray &frame)
{
    if (frame.mid(5, 4) != "0001")
        return false;
    const BtFrames::Decoded d = BtFrames::decode(frame, QString(), QString(), QString());
    qDebug().noquote() << QStringLiteral("Error received ")
                              + QStringLiteral("0x%1").arg(d.refusedCode, 4, 16, QLatin1Char('0')) + QStringLiteral(": ")
                              + d.errorText;
    Utils::showInfoMessage(tr("Failed to send command"), 5000, QStringLiteral("#d12f2f"));
    return true;
}

bool BTDevices::parseData(const QByteArray &frame, const QString &address)
{
    try {
        QString device;
        QString model;
        {
            QMutexLocker locker(&m_mutex);
            device = m_selectedDevice;
            model = m_selectedDeviceModel;
        }
        const BtFrames::Decoded d = BtFrames::decode(frame, address, device, model);
        if (d.error)
            return receiveError(frame);
        using BtFrames::Reply;
        for (const BtFrames::Emission &e : d.emissions) {
            const QVariantList &a = e.args;
            switch (e.reply) {
            case Reply::HwInfo:
                Q_EMIT receivedHwInfo(a[0].toString(), a[1].toString(), a[2].toString());
                break;
            case Reply::BatteryInfo:
                Q_EMIT receivedBatteryInfo(a[0].toString(), a[1], a[2], a[3], a[4]);
                break;
            case Reply::RadioSettings:
                Q_EMIT receivedRadioSettings(a[0], a[1], a[2], a[3], a[4], a[5]);
                break;
            case Reply::DeviceSettingsBrisel:
                Q_EMIT receivedDeviceSettingsBrisel(a[0], a[1], a[2], a[3], a[4]);
                break;
            case Reply::DeviceSettingsLumask:
                Q_EMIT receivedDeviceSettingsLumask(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
                break;
            case Reply::TovantiTrackingSettingsNerivo:
                Q_EMIT receivedTovantiTrackingSettingsNerivo(a[0]);
                break;
            case Reply::DeviceSettingsOrbeloRadio:
                Q_EMIT receivedDeviceSettingsOrbeloRadio(a[0]);
                break;
            case Reply::LineSettings:
                Q_EMIT receivedLineSettings(a[0].toInt(), a[1].toBool(), a[2].toInt(), a[3].toBool());
                break;
            case Reply::PHTCBRD:
                Q_EMIT receivedPHTCBRD(a[0].toInt());
                break;
            case Reply::PIN:
                Q_EMIT receivedPIN(a[0].toInt());
                break;
            case Reply::GPSInfo:
                Q_EMIT receivedGPSInfo(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
                break;
            case Reply::BTSyncInformation:
                Q_EMIT receiveBTSyncInformation(a[0], a[1], a[2]);
                break;
            case Reply::SetPINOk:
                Q_EMIT receivedSetPINOk();
                break;
            }
        }
        return d.taken;
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::BTDevices::parseData", __FILE__, __LINE__);
        return false;
    }
}

// ---- sending ----

void BTDevices::send(const QByteArray &frame, const QString &deviceType, const QString &address)
{
    if (m_sink) {
        m_sink(frame, deviceType, address);
        return;
    }
    // The Bluetooth carrier is the serial link's.
    Serial *serial = application ? application->serial() : nullptr;
    if (serial)
        serial->sendBTDeviceFrame(frame, deviceType, address);
}

void BTDevices::sendSelected(const QByteArray &frame)
{
    send(frame, QString(), selectedDeviceAddress());
}

void BTDevices::sendGetHwInfo()
{
    sendSelected(BtFrames::query("0009"));
}

void BTDevices::sendGetBatteryInfo(QString device, QString address)
{
    if (!address.isEmpty())
        send(BtFrames::query("2006"), device, address);
    else
        sendSelected(BtFrames::query("2006"));
}

void BTDevices::sendGetRadioSettings()
{
    sendSelected(BtFrames::query("2000"));
}

void BTDevices::sendGetDeviceSettings()
{
    sendSelected(BtFrames::query("2004"));
}

void BTDevices::sendGetLinesSettings()
{
    sendSelected(BtFrames::query("2008"));
}

void BTDevices::sendGetGPSInfo()
{
    sendSelected(BtFrames::query("201A"));
}

void BTDevices::sendGetTovantiTrackingSettings()
{
    sendSelected(BtFrames::query("200E"));
}

void BTDevices::sendGetPHTCBRD()
{
    sendSelected(BtFrames::query("2002"));
}

void BTDevices::sendGetPIN()
{
    sendSelected(BtFrames::query("200A"));
}

void BTDevices::sendSetRadioFrequency(int radioFrequency)
{
    sendSelected(btOneByteCommand("2001", 0x80000000, 0, radioFrequency));
}

void BTDevices::sendSetRadioTxPackets(int txPackets)
{
    sendSelected(btOneByteCommand("2001", 0x40000000, 1, txPackets));
}

void BTDevices::sendSetRadioIsEnabled500mW(bool isEnabled500mW)
{
    sendSelected(btOneByteCommand("2001", 0x20000000, 2, isEnabled500mW));
}

void BTDevices::sendSetRadioLBT(bool lbt)
{
    // The LMK004 keeps the flag where the others keep the 500 mW switch.
    if (selectedDeviceModel() == QLatin1String("LMK004"))
        sendSelected(btOneByteCommand("2001", 0x20000000, 2, lbt));
    else
        sendSelected(btOneByteCommand("2001", 0x10000000, 3, lbt));
}

void BTDevices::sendSetPHTCBRD(int irMode)
{
    sendSelected(btOneByteCommand("2003", 0x80000000, 0, irMode));
}

void BTDevices::sendSetRadioGroupId(int groupId)
{
    sendSelected(btOneByteCommand("2005", 0x80000000, 0, groupId));
}

void BTDevices::sendSetOrbeloAddress(int address)
{
    sendSelected(btOneByteCommand("2005", 0x80000000, 0, address));
}

void BTDevices::sendSetRadioTypeLMK(int type)
{
    sendSelected(btOneByteCommand("2005", 0x40000000, 1, type));
}

void BTDevices::sendSetRadioTypeBRL(int typeRed, int typeGreen)
{
    sendSelected(btOneByteCommand("2005", 0x40000000, 1, typeRed * 16 + typeGreen));
}

void BTDevices::sendSetRadioDeviceMode(int deviceMode)
{
    sendSelected(btOneByteCommand("2005", 0x20000000, 2, deviceMode));
}

void BTDevices::sendSetRadioDeviceStatusTxLMK(int deviceStatusTx)
{
    sendSelected(btOneByteCommand("2005", 0x10000000, 3, deviceStatusTx));
}

void BTDevices::sendSetRadioDeviceEventTxLMK(int deviceEventTx)
{
    sendSelected(btOneByteCommand("2005", 0x08000000, 4, deviceEventTx));
}

void BTDevices::sendSetTypeReceiver(int typeReceiver)
{
    sendSelected(btOneByteCommand("2005", 0x02000000, 6, typeReceiver));
}

void BTDevices::sendSetBuzzerMode(bool buzzerMode)
{
    sendSelected(btOneByteCommand("2005", 0x00800000, 8, buzzerMode));
}

void BTDevices::sendSetRadioReceiver(bool radioReceiverEnabled)
{
    sendSelected(btOneByteCommand("2005", 0x00400000, 9, radioReceiverEnabled));
}

void BTDevices::sendSetOrangeLed(QString deviceType, int ms, QString address)
{
    Payload payload;
    QByteArray frame;
    if (deviceType.startsWith(QLatin1String("BRL"))) {
        payload.setWord(8, ms);
        frame = BtFrames::command("2005", 0x00C00000, payload);
    } else if (deviceType.startsWith(QLatin1String("LMK"))) {
        payload.setWord(6, ms);
        frame = BtFrames::command("2005", 0x03000000, payload);
    } else if (deviceType.startsWith(QLatin1String("OBR"))) {
        payload.setWord(1, ms);
        frame = BtFrames::command("2005", 0x60000000, payload);
    } else {
        frame = BtFrames::query("2005");
    }
    if (!address.isEmpty())
        send(frame, deviceType, address);
    else
        sendSelected(frame);
}

void BTDevices::sendSetExtPowerMode(bool onMode, bool offMode)
{
    Payload payload;
    payload.setByte(3, onMode);
    payload.setByte(4, offMode);
    sendSelected(BtFrames::command("2007", 0x18000000, payload));
}

void BTDevices::sendSetLineSettings(int lineNumber, bool isNormallyOpen)
{
    // Only lines 0-31 have a mask bit; another number would shift past the mask.
    if (lineNumber < 0 || lineNumber > 31) {
        qWarning().noquote() << QStringLiteral("BTDevices: line %1 has no setting").arg(lineNumber);
        return;
    }
    sendSelected(btOneByteCommand("2009", 1U << (31 - lineNumber), lineNumber, isNormallyOpen ? 0 : 1));
}

void BTDevices::sendSetIsMonostableLMK(bool isMonostable)
{
    sendSelected(btOneByteCommand("2009", 0x80000000, 0, isMonostable));
}

void BTDevices::sendSetDeadTimeLMK(int deadTime)
{
    Payload payload;
    payload.setWord(1, deadTime);
    sendSelected(BtFrames::command("2009", 0x60000000, payload));
}

void BTDevices::sendSetDeadTimeBRL(int deadTime1, int deadTime2)
{
    Payload payload;
    payload.setWord(2, deadTime1);
    payload.setWord(4, deadTime2);
    sendSelected(BtFrames::command("2009", 0x3C000000, payload));
}

void BTDevices::sendSetPIN(int pin)
{
    Payload payload;
    payload.setLong(1, quint32(pin));
    sendSelected(BtFrames::command("200B", 0x78000000, payload));
}

void BTDevices::sendSetTovantiTrigger(int tovantiTrigger)
{
    sendSelected(btOneByteCommand("200F", 0x80000000, 0, tovantiTrigger));
}

void BTDevices::sendSetGPSSyncMode(int syncMode)
{
    sendSelected(btOneByteCommand("201B", 0x80000000, 0, syncMode));
}

void BTDevices::sendSetGPSTimeZone(int timeZone)
{
    sendSelected(btOneByteCommand("201B", 0x40000000, 1, timeZone));
}

void BTDevices::sendSetBibNumber(uint bibNumber)
{
    Payload payload;
    payload.setWord(0, bibNumber < 1000 ? int(bibNumber) : 0);
    send(BtFrames::command("2013", 0xC0000000, payload), QStringLiteral("BRL"), QString());
}

} // namespace Vq::Kov3::UI
