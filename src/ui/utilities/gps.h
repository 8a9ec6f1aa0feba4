#pragma once

#include <QObject>
#include <QVariant>

namespace Vq::Kov3::UI {

// The GPS receiver's synchronisation settings. For now only what the
// application object needs: the synchronisation mode and the time-zone shift,
// loaded from and written to the settings store.
class GPS : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int syncMode READ syncMode NOTIFY syncModeChanged)
    Q_PROPERTY(int timeZoneShift READ timeZoneShift WRITE setTimeZoneShift NOTIFY timeZoneShiftChanged)
    Q_PROPERTY(bool isSynchedByCountinuos READ isSynchedByCountinuos NOTIFY isSynchedByCountinuosChanged)

public:
    // GPSEnum::GPSSyncMode
    enum { GPS_SYNC_NONE = 0, GPS_SYNC_ONE_TIME = 1, GPS_SYNC_CONTINUOUS = 2 };

    explicit GPS(QObject *parent = nullptr);

    int syncMode() const { return m_syncMode; }
    Q_INVOKABLE void setSyncMode(int mode, int unused = 0);
    int timeZoneShift() const { return m_timeZoneShift; }
    void setTimeZoneShift(int minutes);
    bool isSynchedByCountinuos() const { return m_isSynchedByCountinuos; }

    void loadSettings();
    void resetToDefault();

    // The position: latitude and longitude in degrees times 10^7, altitude.
    // The desktop has no receiver, so there is no valid position.
    QVariant locLat() const { return QVariant(); }
    QVariant locLon() const { return QVariant(); }
    QVariant locAlt() const { return QVariant(); }

Q_SIGNALS:
    void syncModeChanged();
    void timeZoneShiftChanged();
    void isValidChanged();
    void isSynchedByCountinuosChanged();

private:
    int m_syncMode = GPS_SYNC_NONE;
    int m_timeZoneShift = 0;
    bool m_isSynchedByCountinuos = false;
};

} // namespace Vq::Kov3::UI
