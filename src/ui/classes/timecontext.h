#pragma once

#include <QtGlobal>

#include <boost/optional.hpp>

#include <functional>
#include <memory>

namespace Vq::Kov3::UI {

// The parameters of the open race that time formatting, rounding and the
// penalty helpers read.
struct RaceTimeParameters
{
    int timePrecision = 0;      // Kov3Enum::TimePrecision
    bool isOnlySeconds = false; // times shown as total seconds
    int programKind = 0;        // 7 PC online, 11 backup, ...
    qint64 roundingUnit = 0;    // ticks
    qint64 roundingThreshold = 0;
    bool isIaafRule = false;    // every positive remainder rounds up
    qint64 pointPrecision = 0;  // ticks of the penalty precision

    bool isPcOnlineOrOBackup() const { return programKind == 7 || programKind == 11; }
};

// What the time code needs of the application object, the open race and the
// GPS receiver, published by them in one place, so the time code (also built
// alone for the sanitizer and fuzz runs) depends on none of them. Every reader takes
// a snapshot of the open race for the length of its call, so a race closed by
// another thread meanwhile never disappears under it.
class TimeContext
{
public:
    using RaceReference = std::shared_ptr<const RaceTimeParameters>;
    using OptionalTicks = boost::optional<qint64>;
    using SynchronizationRecorder =
        std::function<void(int origin, qint64 timestamp, OptionalTicks offset, OptionalTicks sourceOrigin)>;

    // Empty while no race is open.
    static RaceReference runningRace();
    static void setRunningRace(RaceReference race);

    // The application's date format (Kov3Enum::DateFormat).
    static int dateFormat();
    static void setDateFormat(int format);

    // The GPS time-zone shift in minutes.
    static int timeZoneShift();
    static void setTimeZoneShift(int minutes);

    // Records a clock synchronisation with the application; the recorder is
    // replaced by the application once it keeps the record itself.
    static void setLastSynchronization(int origin, qint64 timestamp, OptionalTicks offset,
                                       OptionalTicks sourceOrigin);
    static void setSynchronizationRecorder(SynchronizationRecorder recorder);
};

} // namespace Vq::Kov3::UI
