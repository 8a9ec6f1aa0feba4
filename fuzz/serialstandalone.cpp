// The serial link without the application and the race it serves: enough
// to run its settings and input queues under the thread sanitizer.
#include "serial.h"

namespace Vq::Kov3::UI {

void Serial::connectApplication()
{
}

void Serial::refreshReferences()
{
}

TimerSoftware *Serial::readTimer(uint) const
{
    return nullptr;
}

// The record formats, running-time output, replays and downloads need the
// race; the stress test exercises none of them.
void Serial::initChannelCodes()
{
}

void Serial::clearDynamicOutput(int)
{
}

void Serial::onSerialOutDynamicAsync(int)
{
}

void Serial::sendSetBibNumber(uint)
{
}

void Serial::sendLastEvents(int)
{
}

void Serial::sendLastEventsWithTimeLimits(int, const QString &, const QString &, const QString &, const QString &)
{
}

bool Serial::serialOutRanking(QAbstractItemModel *, int)
{
    return false;
}

void Serial::sendOfflineData()
{
}

} // namespace Vq::Kov3::UI
