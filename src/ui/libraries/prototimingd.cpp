#include "prototimingd.h"

namespace Vq::Kov3::UI {

void registerTimingdMetaTypes()
{
    qRegisterMetaType<vq::proto::timingd::EventInput>();
    qRegisterMetaType<vq::proto::timingd::EventInput>("protoTimingd::EventInput");
}

} // namespace Vq::Kov3::UI
