#include "prototimingd.h"

namespace Vq::Kov3::UI {

void registerTimingdMetaTypes()
{
    qRegisterMetaType<vq::proto::timingd::EventInput>();
    qRegisterMetaType<vq::proto::timingd::EventStavik>();
    qRegisterMetaType<vq::proto::timingd::EventRadioSignalQuality>();
    qRegisterMetaType<vq::proto::timingd::EventBTConnect>();
    qRegisterMetaType<vq::proto::timingd::EventInput>("protoTimingd::EventInput");
}

} // namespace Vq::Kov3::UI
