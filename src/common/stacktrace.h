#pragma once

#include <string>

namespace Vq::Kov3::Common {

// The calling thread's stack in Boost's text form, one line per frame. Written
// into a string stream: standard output is never redirected for it.
std::string stackTraceText();

} // namespace Vq::Kov3::Common
