#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Vq::Kov3::UI {

// One impulse reported by a radio-gateway frame.
struct RadioImpulse
{
    int physicalChannel = 0;
    // The channel's logical number: the nibble, 0xFFFF for the stop (15);
    // -1 for pod inputs, which the race's channel map names.
    int logicalChannel = -1;
    int64_t ticks = 0;
    int64_t bib = 0;
    std::optional<double> penalty;
    std::optional<int64_t> radioSpeed;
    int input = -1; // pod input 0 to 11
};

// What one frame of the radio gateway says, decoded without any state.
struct RadioFrame
{
    enum Kind { Unknown, Pod, TwoTimes, OneTime, Impulse, Status };

    Kind kind = Unknown;
    int64_t deviceId = 0;
    // The number the radio-channel filter compares.
    int deviceNumber = 0;
    int radioChannel = 0;
    int pod = -1;
    int radioType = 0;
    bool lowBattery = false;
    bool gatewayMark = false;
    bool bibInHoldoff = false;
    bool longImpulse = false;
    // A two- or one-time frame without any time: the device lost its synchronisation.
    bool notSynchronized = false;
    // Status frames.
    int percBattery = 0;
    bool green = false;
    bool interrupted = false;
    int statusPhysicalChannel = 0;
    std::vector<RadioImpulse> impulses;
};

// Frames are read from a zeroed buffer of this size; longer data is cut there.
constexpr size_t RadioFrameBufferSize = 120;

// The first physical channel of a gateway input (0 for an unknown one).
int radioChannelBase(int radioInput);

// Decodes one frame. ticks is the reception time; relative times are taken
// back from it (never below 0); a UTC time is moved by the time-zone shift.
RadioFrame decodeRadioFrame(uint32_t headerCode, const uint8_t *data, size_t size, int radioInput, int64_t ticks,
                            bool ticksIsUtc, int64_t timeZoneShiftMinutes);

} // namespace Vq::Kov3::UI
