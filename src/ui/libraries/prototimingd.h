#pragma once

#include "proto_timingd.pb.h"

#include <QMetaType>

// The timing daemon's messages under the short name that signal and slot
// signatures use.
namespace protoTimingd = vq::proto::timingd;

// The impulse carriers travel by value through queued connections, under
// their full class names.
Q_DECLARE_METATYPE(vq::proto::timingd::EventInput)
Q_DECLARE_METATYPE(vq::proto::timingd::EventStavik)
Q_DECLARE_METATYPE(vq::proto::timingd::EventRadioSignalQuality)
Q_DECLARE_METATYPE(vq::proto::timingd::EventBTConnect)

namespace Vq::Kov3::UI {

// Registers the four carriers under their class names and EventInput under
// "protoTimingd::EventInput" as well, the name the signatures use. Safe to
// call more than once.
void registerTimingdMetaTypes();

} // namespace Vq::Kov3::UI
