#pragma once

#include "proto_timingd.pb.h"

#include <QMetaType>

// The timing daemon's messages under the short name that signal and slot
// signatures use.
namespace protoTimingd = vq::proto::timingd;

// The impulse carriers travel by value through queued connections.
Q_DECLARE_METATYPE(vq::proto::timingd::EventInput)

namespace Vq::Kov3::UI {

// Registers the carriers under their class names and, for EventInput, under
// "protoTimingd::EventInput" as well. Safe to call more than once.
void registerTimingdMetaTypes();

} // namespace Vq::Kov3::UI
