#pragma once

// Stand-in for the time-related enumerations of the program-wide enumeration
// holder Kov3Enum, which lives with the entities. Until that holder exists the
// time code reads its values from here; afterwards this header only needs to
// become `using TimeFormatEnum = Vq::Kov3::Entities::Kov3Enum;`.
namespace Vq::Kov3::UI {

struct TimeFormatEnum
{
    // The flags of a time format word. Bits 0-4 hold the precision (digit
    // positions cut at the right) and bits 8-12 a count of leading blanks.
    enum QTimeFormatMode : unsigned {
        QRIGHT_OVERWRITE = 32,
        QLEFT_OVERWRITE = 64,
        QRIGHT_SPACES = 128,
        QFMT_RUNNING = 8192,
        QFMT_CRONO = 16384,
        QFMT_GAP = 32768,
        QFMT_CRONO_RIGHT_OVERWRITE = QFMT_CRONO | QRIGHT_OVERWRITE,
    };

    enum TimePrecision {
        TIME_PRECISION_DMIL = 0,
        TIME_PRECISION_MIL = 1,
        TIME_PRECISION_CEN = 2,
        TIME_PRECISION_DEC = 3,
        TIME_PRECISION_SEC = 5,
    };

    enum DateFormat {
        DATE_FORMAT_DD_MM_YYYY = 0,
        DATE_FORMAT_MM_DD_YYYY = 1,
        DATE_FORMAT_DD_MM_YYYY_POINT = 2,
        DATE_FORMAT_DD_MM_YYYY_LINE = 3,
    };

    enum TimeFormat {
        TIME_FORMAT_24_H = 0,
        TIME_FORMAT_12_H = 1,
    };
};

} // namespace Vq::Kov3::UI
