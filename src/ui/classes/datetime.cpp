#include "datetime.h"

namespace Vq::Kov3::UI {

DateTime::DateTime(QObject *parent)
    : QObject(parent)
{
}

qint64 DateTime::getDateTime()
{
    return qDateTimeToTicks(QDateTime::currentDateTime());
}

qint64 DateTime::qDateTimeToTicks(const QDateTime &time)
{
    return time.addSecs(time.offsetFromUtc()).toMSecsSinceEpoch() * 50;
}

} // namespace Vq::Kov3::UI
