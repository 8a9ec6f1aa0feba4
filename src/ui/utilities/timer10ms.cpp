#include "timer10ms.h"

namespace Vq::Kov3::UI {

Timer10ms::Timer10ms(QObject *parent)
    : QTimer(parent)
{
    setTimerType(Qt::PreciseTimer);
    setInterval(10);
}

} // namespace Vq::Kov3::UI
