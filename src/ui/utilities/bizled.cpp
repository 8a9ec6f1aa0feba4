#include "bizled.h"

#include <QStringList>

namespace Vq::Kov3::BizHW {

BizLED::BizLED(QObject *parent)
    : QObject(parent)
{
}

QString BizLED::deviceName(Leds led)
{
    static const QStringList names = {QStringLiteral("pca963x:led_red"), QStringLiteral("pca963x:led_green"),
                                      QStringLiteral("pca963x:led_blue")};
    const int index = int(led);
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

QDataStream &operator<<(QDataStream &stream, BizLED::Leds led)
{
    return stream << qint32(led);
}

QDataStream &operator>>(QDataStream &stream, BizLED::Leds &led)
{
    qint32 value = 0;
    stream >> value;
    // An unknown number read from a stream becomes the red LED rather than a
    // value outside the enumeration.
    led = value >= BizLED::STATUS_RED && value <= BizLED::STATUS_BLUE ? BizLED::Leds(value) : BizLED::STATUS_RED;
    return stream;
}

} // namespace Vq::Kov3::BizHW
