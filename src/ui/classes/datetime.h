#pragma once

#include <QDateTime>
#include <QObject>
#include <QtGlobal>

namespace Vq::Kov3::UI {

// The program's time base: signed 64-bit counts of 1/50000 s (ticks) of local time.
// Only the two operations the threading code needs; the full class replaces this one.
class DateTime : public QObject
{
    Q_OBJECT

public:
    explicit DateTime(QObject *parent = nullptr);

    // Now, as ticks of local time.
    Q_INVOKABLE static qint64 getDateTime();
    // Any date-time as ticks of its own local time.
    Q_INVOKABLE static qint64 qDateTimeToTicks(const QDateTime &time);
};

} // namespace Vq::Kov3::UI
