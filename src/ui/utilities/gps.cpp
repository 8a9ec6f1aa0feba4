#include "gps.h"

#include "timecontext.h"

#include <QCoreApplication>
#include <QTime>

#include <cstdlib>

namespace Vq::Kov3::UI {

GPS::GPS(QObject *parent)
    : QObject(parent)
    , m_settings(std::make_unique<QSettings>(QCoreApplication::organizationName(),
                                             QCoreApplication::applicationName()))
{
    m_running.start();
}

GPS::~GPS() = default;

void GPS::setIsSynchedByCountinuos(bool value)
{
    if (m_isSynchedByCountinuos == value)
        return;
    m_isSynchedByCountinuos = value;
    Q_EMIT isSynchedByCountinuosChanged();
}

bool GPS::isEnabled() const
{
    return m_isShowSatellites || m_isInCalibrationMenu || m_syncMode == GPSEnum::GPS_SYNC_ONE_TIME
        || m_syncMode == GPSEnum::GPS_SYNC_CONTINUOUS;
}

void GPS::setSyncMode(int mode)
{
    if (m_syncMode == mode)
        return;
    m_syncMode = mode;
    m_settings->setValue(QStringLiteral("GPSSyncMode"), mode);
    Q_EMIT isValidChanged();
    m_isSynchedByCountinuos = mode == GPSEnum::GPS_SYNC_CONTINUOUS;
    Q_EMIT isSynchedByCountinuosChanged();
    Q_EMIT syncModeChanged();
    Q_EMIT isEnabledChanged();
}

void GPS::setTimeZoneShift(int minutes)
{
    if (m_timeZoneShift == minutes)
        return;
    m_timeZoneShift = minutes;
    TimeContext::setTimeZoneShift(minutes);
    m_settings->setValue(QStringLiteral("GPSTimeZoneShift"), minutes);
    Q_EMIT timeZoneShiftChanged();
}

bool GPS::tuIsSynced() const
{
    QMutexLocker locker(&m_mutex);
    return m_tuIsSynced;
}

void GPS::setIsShowSatellites(bool value)
{
    if (m_isShowSatellites == value)
        return;
    m_isShowSatellites = value;
    Q_EMIT isShowSatellitesChanged();
}

void GPS::setIsInCalibrationMenu(bool value)
{
    if (m_isInCalibrationMenu == value)
        return;
    m_isInCalibrationMenu = value;
    Q_EMIT isInCalibrationMenuChanged();
}

QVariantList GPS::refreshSatellitesStatus(bool onlyInUse)
{
    QVariantList list;
    int usedCount = 0;
    int cnoSum = 0;
    int cnoCount = 0;
    for (int i = 0; i < 10; ++i) {
        const bool used = (std::rand() & 1) != 0;
        const int cno = std::rand() % 70;
        if (!onlyInUse || used) {
            list.append(QVariantMap {{QStringLiteral("Name"), QString::number(i)},
                                     {QStringLiteral("CNO"), cno},
                                     {QStringLiteral("QualitInd"), std::rand() & 100},
                                     {QStringLiteral("Used"), used}});
            if (used)
                ++usedCount;
        }
        if (cno != 0) {
            cnoSum += cno;
            ++cnoCount;
        }
    }
    const double average = cnoCount > 0 ? double(cnoSum) / cnoCount : 0.0;
    Q_EMIT satCountChanged(QStringLiteral("10"));
    Q_EMIT usedChanged(QString::number(usedCount));
    Q_EMIT avgCNOChanged(QString::number(average, 'f', 1));
    Q_EMIT lastUpdateChanged(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    return list;
}

int GPS::secondsUntil15Min() const
{
    const qint64 remaining = WarmUpSeconds - m_running.elapsed() / 1000;
    return remaining > 0 ? int(remaining) : 0;
}

void GPS::loadSettings()
{
    m_tuStatusStr = tr("Disabled");
    const QVariant mode = m_settings->value(QStringLiteral("GPSSyncMode"));
    if (mode.isValid()) {
        m_syncMode = mode.toInt();
        m_isSynchedByCountinuos = m_syncMode == GPSEnum::GPS_SYNC_CONTINUOUS;
        Q_EMIT isSynchedByCountinuosChanged();
        Q_EMIT syncModeChanged();
    }
    const QVariant shift = m_settings->value(QStringLiteral("GPSTimeZoneShift"));
    if (shift.isValid()) {
        m_timeZoneShift = shift.toInt();
        TimeContext::setTimeZoneShift(m_timeZoneShift);
    }
    Q_EMIT isEnabledChanged();
}

void GPS::resetToDefault()
{
    setSyncMode(GPSEnum::GPS_SYNC_NONE);
    setTimeZoneShift(0);
}

} // namespace Vq::Kov3::UI
