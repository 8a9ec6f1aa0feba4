#pragma once

#include <QDate>
#include <QString>

namespace Vq::Kov3::BizHW {

// The resource ":/VERSION" holds the program version on its first line and
// the build date (yyyy-MM-dd) on its second; these are the one place that
// reads it. Each gives an empty value when its line cannot be read.
QString getVersion();
QDate getBuildDate();

} // namespace Vq::Kov3::BizHW
