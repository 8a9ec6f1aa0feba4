#pragma once

#include <QString>

namespace Vq::Kov3::BizHW {

// The program version: the first line of the resource ":/VERSION", empty when
// it cannot be read. The one place that reads it.
QString getVersion();

} // namespace Vq::Kov3::BizHW
