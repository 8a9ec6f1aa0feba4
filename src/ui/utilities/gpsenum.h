#pragma once

#include <QObject>

namespace Vq::Kov3::UI {

// The GPS object's enumerations for QML. Its sync modes are not those of the
// display clock (BTDevicesEnum): one-time and continuous are swapped there, so
// no value passes from one to the other.
class GPSEnum : public QObject
{
    Q_OBJECT

public:
    enum GPSSyncMode { GPS_SYNC_NONE = 0, GPS_SYNC_ONE_TIME = 1, GPS_SYNC_CONTINUOUS = 2 };
    Q_ENUM(GPSSyncMode)

    // The message codes of the oscillator calibration pages.
    enum CalibrationMsg {
        CALIB_MSG_CHECK_NEED_CALIBRATION = 0,
        CALIB_MSG_CHECK_IS_CALIBRATED = 1,
        CALIB_MSG_CHECK_ERROR = 2,
        CALIB_MSG_CHECK_WARM_UP = 3,
        CALIB_MSG_CHECK_WAIT_GPS = 4,
        CALIB_MSG_CHECK_STARTED = 5,
        CALIB_MSG_WAIT_GPS = 6,
        CALIB_MSG_WARMUP = 7,
        CALIB_MSG_CALIBRATING = 8,
        CALIB_MSG_CALIBRATED = 9,
        CALIB_MSG_ERROR = 10,
    };
    Q_ENUM(CalibrationMsg)

    explicit GPSEnum(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};

} // namespace Vq::Kov3::UI
