#pragma once

#include <QDataStream>
#include <QObject>
#include <QString>

namespace Vq::Kov3::BizHW {

// The unit's status LED, driven through the Linux LED class devices. The
// desktop has no such LED; the names are kept for the unit's build.
class BizLED : public QObject
{
    Q_OBJECT

public:
    enum Leds { STATUS_RED = 0, STATUS_GREEN = 1, STATUS_BLUE = 2 };
    Q_ENUM(Leds)

    explicit BizLED(QObject *parent = nullptr);

    // The LED class device of one colour ("pca963x:led_red" and so on).
    static QString deviceName(Leds led);
};

QDataStream &operator<<(QDataStream &stream, BizLED::Leds led);
QDataStream &operator>>(QDataStream &stream, BizLED::Leds &led);

} // namespace Vq::Kov3::BizHW
