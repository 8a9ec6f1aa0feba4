#pragma once

#include <cstddef>
#include <cstdint>

namespace Vq::Kov3::UI {

// Consistent Overhead Byte Stuffing: the app link's frames carry no zero byte
// inside, so a zero byte always starts a frame.
struct CobsResult
{
    size_t length = 0; // bytes written to the output
    int status = 0;    // CobsStatus bits; 0 is success
};

enum CobsStatus {
    COBS_NULL_POINTER = 1,
    COBS_OUTPUT_OVERFLOW = 2,
    COBS_ZERO_BYTE_IN_INPUT = 4,
    COBS_INPUT_TOO_SHORT = 8,
};

// An output of twice the input length always suffices for either direction.
CobsResult cobsEncode(uint8_t *out, size_t outLen, const uint8_t *in, size_t inLen);
CobsResult cobsDecode(uint8_t *out, size_t outLen, const uint8_t *in, size_t inLen);

} // namespace Vq::Kov3::UI
