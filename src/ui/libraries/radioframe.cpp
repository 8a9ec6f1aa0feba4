#include "radioframe.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Vq::Kov3::UI {

namespace {

constexpr uint32_t RadioHeaderLong = 165;
constexpr uint32_t RadioHeaderImpulse = 170;
constexpr uint32_t RadioHeaderStatus = 173;
constexpr uint8_t RadioPodFrame = 204;
constexpr uint8_t RadioTwoTimesFrame = 205;
constexpr uint8_t RadioOneTimeFrame = 206;
constexpr int RadioBtDeviceInput = 6;
constexpr int RadioPodBase = 288;
constexpr int RadioStopNibble = 15;
constexpr int RadioStopChannel = 0xFFFF;
constexpr int64_t RadioTicksPerMinute = 3000000;
constexpr int RadioPodInputs = 12;

using RadioBuffer = std::array<uint8_t, RadioFrameBufferSize>;

int radioLogicalOf(int nibble)
{
    return nibble == RadioStopNibble ? RadioStopChannel : nibble;
}

// Eight bytes from first, every second byte, lowest first.
uint64_t radioInterleaved(const RadioBuffer &b, size_t first)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | b[first + 2 * size_t(i)];
    return value;
}

struct RadioTime
{
    bool relative;
    bool utc;
    int64_t reception;
    int64_t shift;

    int64_t operator()(int64_t frameValue) const
    {
        int64_t t = frameValue;
        if (relative) {
            // A delay beyond the reception time ends at 0 rather than below it.
            t = frameValue > reception ? 0 : reception - frameValue;
        }
        int64_t moved = 0;
        if (utc && t != 0 && !__builtin_add_overflow(t, shift, &moved))
            t = moved;
        return t;
    }
};

} // namespace

int radioChannelBase(int radioInput)
{
    switch (radioInput) {
    case 1:
        return 176;
    case 2:
        return 272;
    case 3:
        return 224;
    case 4:
        return 240;
    case 5:
        return 256;
    case 6:
        return 544;
    default:
        return 0;
    }
}

RadioFrame decodeRadioFrame(uint32_t headerCode, const uint8_t *data, size_t size, int radioInput, int64_t ticks,
                            bool ticksIsUtc, int64_t timeZoneShiftMinutes)
{
    RadioBuffer b {};
    if (data)
        std::memcpy(b.data(), data, std::min(size, b.size()));
    RadioFrame frame;
    const int base = radioChannelBase(radioInput);
    // A shift beyond any time zone is not one: it moves nothing.
    const int64_t shift = timeZoneShiftMinutes > -100000 && timeZoneShiftMinutes < 100000
        ? timeZoneShiftMinutes * RadioTicksPerMinute
        : 0;

    if (headerCode == RadioHeaderLong && b[0] == RadioPodFrame) {
        frame.kind = RadioFrame::Pod;
        frame.deviceId = int64_t(b[1]) | (int64_t(b[2]) << 8);
        frame.lowBattery = b[3] & 0x10;
        frame.radioChannel = (b[3] & 0x0F) + 1;
        frame.deviceNumber = frame.radioChannel;
        const int mask = b[4] | ((b[5] & 0x0F) << 8);
        frame.pod = b[5] >> 4;
        const RadioTime time {true, ticksIsUtc, ticks, shift};
        for (int i = 0; i < RadioPodInputs; ++i) {
            if (!(mask & (1 << i)))
                continue;
            RadioImpulse impulse;
            impulse.input = i;
            impulse.physicalChannel = RadioPodBase + 16 * frame.pod + i;
            const int64_t delay = int64_t(b[6 + 2 * i]) * 2 + int64_t(b[7 + 2 * i]) * 512;
            impulse.ticks = time(delay);
            frame.impulses.push_back(impulse);
        }
        return frame;
    }

    if (headerCode == RadioHeaderLong && (b[0] == RadioTwoTimesFrame || b[0] == RadioOneTimeFrame)) {
        const bool two = b[0] == RadioTwoTimesFrame;
        frame.kind = two ? RadioFrame::TwoTimes : RadioFrame::OneTime;
        frame.deviceId = int64_t(b[1]) | (int64_t(b[2]) << 8);
        frame.lowBattery = b[3] & 0x01;
        frame.deviceNumber = b[4] & 0x7F;
        frame.radioChannel = (b[11] & 0x0F) + 1;
        const int64_t bib = int64_t(b[6]) | (int64_t(b[7]) << 8);
        const uint8_t flags = b[13];
        frame.gatewayMark = flags & 0x80;
        frame.bibInHoldoff = two && (flags & 0x02);
        const RadioTime time {!(flags & 0x01), ticksIsUtc, ticks, shift};
        const auto add = [&](uint64_t value, int nibble) {
            // Times are unsigned on the air; one past the signed range is no time at all.
            if (value == 0 || value > uint64_t(INT64_MAX))
                return;
            RadioImpulse impulse;
            impulse.physicalChannel = base + nibble;
            impulse.logicalChannel = radioLogicalOf(nibble);
            impulse.ticks = time(int64_t(value));
            impulse.bib = bib;
            frame.impulses.push_back(impulse);
        };
        const uint64_t first = radioInterleaved(b, 14);
        if (!two || (flags & 0x10))
            add(first, b[5] & 0x0F);
        if (two && (flags & 0x20))
            add(radioInterleaved(b, 15), b[5] >> 4);
        frame.notSynchronized = frame.impulses.empty();
        return frame;
    }

    if (headerCode == RadioHeaderImpulse || headerCode == RadioHeaderStatus) {
        frame.deviceNumber = (b[0] ^ 0xFE) >> 1;
        frame.deviceId = frame.deviceNumber;
        const int nibble = b[1] & 0x0F;
        const int secondKind = b[0] & 0x01;
        frame.radioType = secondKind ? 16 : 4;
        if (headerCode == RadioHeaderStatus) {
            frame.kind = RadioFrame::Status;
            frame.statusPhysicalChannel = base + nibble;
            frame.lowBattery = b[3] & 0x04;
            if (b[7] & 0x01) {
                frame.interrupted = b[3] & 0x01;
            } else {
                frame.percBattery = b[2] & 0x7F;
                frame.green = b[3] & 0x01;
                frame.interrupted = b[3] & 0x02;
            }
            return frame;
        }
        frame.kind = RadioFrame::Impulse;
        const int64_t v = int64_t(b[2]) | (int64_t(b[3]) << 8);
        const uint8_t flags = b[7];
        RadioImpulse impulse;
        impulse.physicalChannel = base + nibble;
        impulse.logicalChannel = radioLogicalOf(nibble);
        if (flags & 0x04) {
            const int64_t high = int64_t(flags & 0x03) + ((flags & 0x10) ? int64_t(b[5]) << 2 : 0);
            impulse.bib = (high << 8) | b[6];
        }
        if (flags & 0x10)
            impulse.penalty = double(int(b[4] & 0x7F) | ((flags & 0x60) << 7));
        else
            impulse.radioSpeed = (int64_t(b[5]) * 256 + b[4]) * 50000 / 8192;
        frame.lowBattery = flags & 0x08;
        frame.longImpulse = flags & 0x80;
        if (frame.longImpulse)
            frame.radioType = 2 + 2 * secondKind;
        const int64_t delay = radioInput == RadioBtDeviceInput ? 0 : 7143 * v - v / 7 + 3356;
        impulse.ticks = RadioTime {true, ticksIsUtc, ticks, shift}(delay);
        frame.impulses.push_back(impulse);
        return frame;
    }
    return frame;
}

} // namespace Vq::Kov3::UI
