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

} // namespace Vq::Kov3::UI
