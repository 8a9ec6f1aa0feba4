#pragma once

#include <QtGlobal>

namespace Vq::Kov3::UI {

// One line of the weather station: its fields 1, 2, 4, 5, 6 and 7, rounded as
// the station's layout gives them, and when the line arrived.
struct ClimaSample
{
    int field1 = 0;
    double field2 = 0; // 1 decimal
    double field4 = 0; // whole
    int field5 = 0;
    double field6 = 0; // 1 decimal
    double field7 = 0; // 1 decimal
    qint64 ticks = 0;
};

} // namespace Vq::Kov3::UI
