#pragma once

#include <QObject>

namespace Vq::Kov3::UI {

// The Bluetooth devices' enumerations for QML: the display clock's GPS
// synchronisation settings and the connection state of each paired device.
// The device replies carry these integers, so never renumber.
class BTDevicesEnum : public QObject
{
    Q_OBJECT

public:
    enum BTDevicesGPSSyncMode { GPS_SYNC_NONE = 0, GPS_SYNC_CONTINUOUS = 1, GPS_SYNC_ONE_TIME = 2, GPS_SYNC_OFF = 3 };
    Q_ENUM(BTDevicesGPSSyncMode)

    enum BTDevicesGPSSyncStatus {
        GPS_SYNC_STATUS_READY = 0,
        GPS_SYNC_STATUS_WAIT_FOR_SYNC = 1,
        GPS_SYNC_STATUS_SYNCHED = 2,
        GPS_SYNC_STATUS_SYNC_OUT_OF_RANGE = 3
    };
    Q_ENUM(BTDevicesGPSSyncStatus)

    enum QBTDeviceStatus {
        QBT_CONNECTED = 0,
        QBT_DISCONNECTED = 1,
        QBT_SEARCHING = 2,
        QBT_CONNECTING = 3,
        QBT_PAIRING = 4,
        QBT_DISCONNECTING = 5,
        QBT_TIME_SYNC = 6,
        QBT_AUTHENTICATING = 7,
        QBT_UNKNOWN = 8,
        QBT_AUTH_FAILED = 9
    };
    Q_ENUM(QBTDeviceStatus)

    explicit BTDevicesEnum(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};

} // namespace Vq::Kov3::UI
