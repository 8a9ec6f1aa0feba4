#pragma once

#include "gpsenum.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QSettings>
#include <QVariant>

#include <memory>

namespace Vq::Kov3::UI {

// The GPS time-synchronisation settings (sync mode and time-zone shift) and
// the pages of the receiver. The desktop has no receiver: position, signal and
// synchronisation stay empty or false, and the satellites list is made up for
// display.
class GPS : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isSynchedByCountinuos READ isSynchedByCountinuos WRITE setIsSynchedByCountinuos NOTIFY
                   isSynchedByCountinuosChanged)
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(bool isValid READ isValid NOTIFY isValidChanged)
    Q_PROPERTY(bool isValidSignal READ isValidSignal NOTIFY isValidChanged)
    Q_PROPERTY(Vq::Kov3::UI::GPSEnum::GPSSyncMode syncMode READ syncMode WRITE setSyncMode NOTIFY syncModeChanged)
    Q_PROPERTY(int timeZoneShift READ timeZoneShift WRITE setTimeZoneShift NOTIFY timeZoneShiftChanged)
    Q_PROPERTY(bool tuIsSynced READ tuIsSynced NOTIFY tuIsSyncedChanged)
    Q_PROPERTY(QString tuStatusStr READ tuStatusStr NOTIFY tuStatusStrChanged)
    Q_PROPERTY(bool deviceGPSIsEnabled READ deviceGPSIsEnabled NOTIFY deviceGPSIsEnabledChanged)
    Q_PROPERTY(QVariant numSatellites READ numSatellites NOTIFY numSatellitesChanged)
    Q_PROPERTY(QVariant locLat READ locLat NOTIFY locLatChanged)
    Q_PROPERTY(QVariant locLong READ locLong NOTIFY locLongChanged)
    Q_PROPERTY(QVariant altitude READ altitude NOTIFY altitudeChanged)
    Q_PROPERTY(bool isExtAntenna READ isExtAntenna NOTIFY isExtAntennaChanged)
    Q_PROPERTY(bool isShowSatellites READ isShowSatellites WRITE setIsShowSatellites NOTIFY isShowSatellitesChanged)
    Q_PROPERTY(bool isInCalibrationMenu READ isInCalibrationMenu WRITE setIsInCalibrationMenu NOTIFY
                   isInCalibrationMenuChanged)

public:
    static constexpr GPSEnum::GPSSyncMode GPS_SYNC_NONE = GPSEnum::GPS_SYNC_NONE;
    static constexpr GPSEnum::GPSSyncMode GPS_SYNC_ONE_TIME = GPSEnum::GPS_SYNC_ONE_TIME;
    static constexpr GPSEnum::GPSSyncMode GPS_SYNC_CONTINUOUS = GPSEnum::GPS_SYNC_CONTINUOUS;

    // How long the oscillator must have run before it can be calibrated.
    static constexpr int WarmUpSeconds = 15 * 60;

    explicit GPS(QObject *parent = nullptr);
    ~GPS() override;

    bool isSynchedByCountinuos() const { return m_isSynchedByCountinuos; }
    void setIsSynchedByCountinuos(bool value);
    bool isEnabled() const;
    bool isValid() const { return false; }
    bool isValidSignal() const { return false; }
    // Values outside the enumeration are kept as they were given.
    GPSEnum::GPSSyncMode syncMode() const { return GPSEnum::GPSSyncMode(m_syncMode); }
    void setSyncMode(GPSEnum::GPSSyncMode mode) { setSyncMode(int(mode)); }
    void setSyncMode(int mode);
    int timeZoneShift() const { return m_timeZoneShift; }
    void setTimeZoneShift(int minutes);
    bool tuIsSynced() const;
    QString tuStatusStr() const { return m_tuStatusStr; }
    bool deviceGPSIsEnabled() const { return false; }
    QVariant numSatellites() const { return QVariant(); }
    QVariant locLat() const { return QVariant(); }
    QVariant locLong() const { return QVariant(); }
    QVariant altitude() const { return QVariant(); }
    bool isExtAntenna() const { return false; }
    bool isShowSatellites() const { return m_isShowSatellites; }
    void setIsShowSatellites(bool value);
    bool isInCalibrationMenu() const { return m_isInCalibrationMenu; }
    void setIsInCalibrationMenu(bool value);

    // The oscillator calibration against GPS time: no receiver on the desktop.
    Q_INVOKABLE void checkCalibration() {}
    Q_INVOKABLE void execCalibration() {}
    Q_INVOKABLE void stopCalibration() {}
    // A made-up list of ten satellites for the satellites page; also reports
    // the counts and the mean signal through the page's signals.
    Q_INVOKABLE QVariantList refreshSatellitesStatus(bool onlyInUse = false);
    // Seconds of warm-up still needed before a calibration: until the program
    // has run WarmUpSeconds, 0 afterwards.
    Q_INVOKABLE int secondsUntil15Min() const;

    void loadSettings();
    void resetToDefault();

    // The position besides locLat: longitude in degrees times 10^7, altitude.
    // The desktop has no receiver, so there is no valid position.
    QVariant locLon() const { return QVariant(); }
    QVariant locAlt() const { return QVariant(); }
    // The settings object, for the tests that look at what was written.
    QSettings &settings() { return *m_settings; }

Q_SIGNALS:
    void isSynchedByCountinuosChanged();
    void isEnabledChanged();
    void isValidChanged();
    void tuIsSyncedChanged();
    void tuStatusStrChanged();
    void deviceGPSIsEnabledChanged();
    void numSatellitesChanged();
    void locLatChanged();
    void locLongChanged();
    void altitudeChanged();
    void isExtAntennaChanged();
    void syncModeChanged();
    void timeZoneShiftChanged();
    void calibMessage(const QString &message, int data, int offset = 0);
    void calibDuration(int duration);
    void satCountChanged(const QString &text);
    void usedChanged(const QString &text);
    void avgCNOChanged(const QString &text);
    void lastUpdateChanged(const QString &text);
    void isShowSatellitesChanged();
    void isInCalibrationMenuChanged();

private:
    std::unique_ptr<QSettings> m_settings;
    int m_syncMode = GPSEnum::GPS_SYNC_NONE;
    int m_timeZoneShift = 0;
    bool m_isShowSatellites = false;
    bool m_isInCalibrationMenu = false;
    mutable QMutex m_mutex;
    bool m_tuIsSynced = false;
    QString m_tuStatusStr;
    bool m_isSynchedByCountinuos = false;
    QElapsedTimer m_running;
};

} // namespace Vq::Kov3::UI
