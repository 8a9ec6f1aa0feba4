#include "pendreldevice.h"

namespace Vq::Kov3::UI {

PendrelDevice::PendrelDevice(QObject *parent)
    : QObject(parent)
{
}

} // namespace Vq::Kov3::UI
