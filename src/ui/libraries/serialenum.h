#pragma once

#include <QObject>

namespace Vq::Kov3::UI {

// The vocabulary of the serial link, for QML ("SerialEnum.SER_PCA"); the
// native code uses the values as plain integers.
class SerialEnum : public QObject
{
    Q_OBJECT

public:
    explicit SerialEnum(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    enum SerialTickType {
        SER_TICK_DISABLED = 0,
        SER_TICK_SEC = 1,
        SER_TICK_DEC = 2,
    };
    Q_ENUM(SerialTickType)

    enum ProtocolType {
        VELTRANO_PROTOCOL = 0,
        VELTRANO_KOV2_PROTOCOL = 1,
        ZELK_PROTOCOL = 2,
        RADIO_MODEM_PROTOCOL = 3,
        FINISHLYNX_PROTOCOL = 4,
        ZELK_VEDO_PROTOCOL = 5,
        ZELK_TAVEX_PROTOCOL = 6,
        MAX_PROTOCOL_TYPE = 7,
    };
    Q_ENUM(ProtocolType)

    enum SerialSpeedType {
        SER_SPEED_1200 = 1200,
        SER_SPEED_2400 = 2400,
        SER_SPEED_4800 = 4800,
        SER_SPEED_9600 = 9600,
        SER_SPEED_19200 = 19200,
        SER_SPEED_38400 = 38400,
        SER_SPEED_57600 = 57600,
        SER_SPEED_115200 = 115200,
    };
    Q_ENUM(SerialSpeedType)

    enum SerialDataType {
        STANDARD_DATA_TYPE = 0,
        RADIO_IN = 1,
        MODEM_OUT = 2,
    };
    Q_ENUM(SerialDataType)

    enum SerialType {
        SER_PCA = 1,
        SER_PCB = 2,
        SER_USB = 3,
        SERVER_TCP = 4,
        BLUETOOTH = 5,
        SER_USB_1 = 6,
        SER_USB_2 = 7,
        MAX_SERIAL_TYPE = 8,
        SER_VIRTUAL = 9,
        MODEM = 10,
        SER_ALL = 11,
        SER_NONE = 12,
    };
    Q_ENUM(SerialType)

    // Bits of the output channels. Two generations share values: USB_1 and
    // the older network link are both 32, USB_2 and the tab output both 64.
    enum SerialChannelType {
        SERIAL_CHANNEL_NONE = 0,
        SERIAL_CHANNEL_PCA = 1,
        SERIAL_CHANNEL_PCB = 2,
        SERIAL_CHANNEL_USB = 4,
        SERIAL_CHANNEL_SERVER_TCP = 8,
        SERIAL_CHANNEL_BLUETOOTH = 16,
        SERIAL_CHANNEL_USB_1 = 32,
        SERIAL_CHANNEL_USB_2 = 64,
        SERIAL_CHANNEL_ALL = 127,
        SERIAL_CHANNEL_KOV2NET = 32,
        SERIAL_CHANNEL_TAB = 64,
        SERIAL_CHANNEL_MODEM = 128,
    };
    Q_ENUM(SerialChannelType)

    enum USBDataTransferMode {
        USB_DATA_TRANFER_NORMAL = 0,
        USB_DATA_TRANFER_LOW_SPEED = 1,
    };
    Q_ENUM(USBDataTransferMode)

    enum DisplayboadUsbOutputPortMode {
        DISPLAYBOARD_USB_OUTPUT_PORT_UP = 0,
        DISPLAYBOARD_USB_OUTPUT_PORT_DOWN = 1,
    };
    Q_ENUM(DisplayboadUsbOutputPortMode)
};

// The port a record came from and the port its reply goes to. Every TCP
// client is of type SER_PCA with an index of its own; the other ports have
// their type as index.
struct SerialPortInfo
{
    quint32 index = 0;
    SerialEnum::SerialType type = SerialEnum::SER_NONE;

    bool operator==(const SerialPortInfo &other) const { return index == other.index && type == other.type; }
};

} // namespace Vq::Kov3::UI

Q_DECLARE_METATYPE(Vq::Kov3::UI::SerialPortInfo)
