#include "gps.h"

#include "timecontext.h"

#include <QSettings>

namespace Vq::Kov3::UI {

GPS::GPS(QObject *parent)
    : QObject(parent)
{
}

void GPS::setSyncMode(int mode, int unused)
{
    Q_UNUSED(unused)
    if (m_syncMode == mode)
        return;
    m_syncMode = mode;
    QSettings().setValue(QStringLiteral("GPSSyncMode"), mode);
    Q_EMIT isValidChanged();
    const bool continuous = mode == GPS_SYNC_CONTINUOUS;
    if (m_isSynchedByCountinuos != continuous) {
        m_isSynchedByCountinuos = continuous;
        Q_EMIT isSynchedByCountinuosChanged();
    }
    Q_EMIT syncModeChanged();
}

void GPS::setTimeZoneShift(int minutes)
{
    if (m_timeZoneShift == minutes)
        return;
    m_timeZoneShift = minutes;
    TimeContext::setTimeZoneShift(minutes);
    QSettings().setValue(QStringLiteral("GPSTimeZoneShift"), minutes);
    Q_EMIT timeZoneShiftChanged();
}

void GPS::loadSettings()
{
    const QSettings settings;
    bool ok = false;
    const int mode = settings.value(QStringLiteral("GPSSyncMode"), GPS_SYNC_NONE).toInt(&ok);
    m_syncMode = ok ? mode : GPS_SYNC_NONE;
    m_isSynchedByCountinuos = m_syncMode == GPS_SYNC_CONTINUOUS;
    const int shift = settings.value(QStringLiteral("GPSTimeZoneShift"), 0).toInt(&ok);
    m_timeZoneShift = ok ? shift : 0;
    TimeContext::setTimeZoneShift(m_timeZoneShift);
    Q_EMIT syncModeChanged();
    Q_EMIT timeZoneShiftChanged();
}

void GPS::resetToDefault()
{
    setSyncMode(GPS_SYNC_NONE);
    setTimeZoneShift(0);
}

} // namespace Vq::Kov3::UI
