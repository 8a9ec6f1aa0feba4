#pragma once

#include <QDateTime>
#include <QtGlobal>

#include <memory>

namespace Vq::Kov3::UI {

// The clock behind every "now" in ticks of 1/50000 s of local time.
//
// The wall-clock time and its UTC offset are read once, at the first use and
// at every explicit synchronisation; from there the value advances with a
// monotonic clock. A daylight-saving change or a stepped system clock during a
// race therefore never shifts the impulses that follow it.
class TickClock
{
public:
    // Where the clock reads the wall-clock time and the monotonic time.
    // Tests install their own source.
    class Source
    {
    public:
        virtual ~Source();
        // The local wall-clock time, with its UTC offset.
        virtual QDateTime wallClock() const = 0;
        // Any monotonic count of nanoseconds.
        virtual qint64 monotonicNanoseconds() const = 0;
    };

    // Ticks of local time now.
    static qint64 now();
    // Takes the wall-clock time and offset again, as at start-up.
    static void synchronize();
    // Replaces the clock source (nullptr: the system clocks) and synchronises.
    static void setSource(std::shared_ptr<Source> source);

    // Local milliseconds since 1970-01-01 00:00 of the date-time, times 50.
    static qint64 localTicks(const QDateTime &dateTime);
};

} // namespace Vq::Kov3::UI
