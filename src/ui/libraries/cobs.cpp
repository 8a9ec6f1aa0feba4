#include "cobs.h"

namespace Vq::Kov3::UI {

CobsResult cobsEncode(uint8_t *out, size_t outLen, const uint8_t *in, size_t inLen)
{
    CobsResult result;
    if (!out || !in) {
        result.status = COBS_NULL_POINTER;
        return result;
    }
    size_t codePosition = 0;
    size_t position = 1;
    uint8_t code = 1;
    for (size_t i = 0; i < inLen; ++i) {
        if (position >= outLen) {
            result.status |= COBS_OUTPUT_OVERFLOW;
            break;
        }
        if (in[i] == 0) {
            out[codePosition] = code;
            codePosition = position++;
            code = 1;
            continue;
        }
        out[position++] = in[i];
        ++code;
        // A run of 254 data bytes closes its group without an implied zero.
        if (code == 0xFF && i + 1 < inLen) {
            out[codePosition] = code;
            codePosition = position++;
            code = 1;
        }
    }
    if (codePosition < outLen) {
        out[codePosition] = code;
        result.length = position < outLen ? position : outLen;
    } else {
        result.status |= COBS_OUTPUT_OVERFLOW;
        result.length = outLen;
    }
    return result;
}

CobsResult cobsDecode(uint8_t *out, size_t outLen, const uint8_t *in, size_t inLen)
{
    CobsResult result;
    if (!out || !in) {
        result.status = COBS_NULL_POINTER;
        return result;
    }
    size_t position = 0;
    size_t written = 0;
    while (position < inLen) {
        const uint8_t code = in[position++];
        if (code == 0) {
            result.status |= COBS_ZERO_BYTE_IN_INPUT;
            break;
        }
        for (uint8_t i = 1; i < code; ++i) {
            if (position >= inLen) {
                result.status |= COBS_INPUT_TOO_SHORT;
                break;
            }
            if (written >= outLen) {
                result.status |= COBS_OUTPUT_OVERFLOW;
                break;
            }
            const uint8_t byte = in[position++];
            if (byte == 0)
                result.status |= COBS_ZERO_BYTE_IN_INPUT;
            out[written++] = byte;
        }
        if (position >= inLen || (result.status & COBS_OUTPUT_OVERFLOW))
            break;
        if (code != 0xFF) {
            if (written >= outLen) {
                result.status |= COBS_OUTPUT_OVERFLOW;
                break;
            }
            out[written++] = 0;
        }
    }
    result.length = written;
    return result;
}

} // namespace Vq::Kov3::UI
