#include "timer10ms.h"

namespace Vq::Kov3::BizHW {

Timer10ms::Timer10ms(QObject *parent)
    : QObject(parent)
    , m_timer(this)
{
    // Every count of the scheduler is one tick, so the interval is held as
    // closely as the platform allows.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(10);
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, &Timer10ms::timeout);
}

void Timer10ms::start()
{
    m_timer.start();
}

void Timer10ms::stop()
{
    m_timer.stop();
}

} // namespace Vq::Kov3::BizHW
