// COBS decoder on any bytes, with any output capacity, and encoder round trips.
#include "cobs.h"
#include "fuzzsupport.h"

#include <cstring>
#include <memory>

using namespace Vq::Kov3::UI;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t *in = data + 1;
    const size_t length = size - 1;

    // The first byte picks the decoder's capacity: twice the input, as the
    // frame reader gives, or anything smaller. Exact allocations let the
    // address sanitizer see every byte written past them.
    const size_t capacity = data[0] == 0 ? length * 2 : data[0] % (length + 2);
    std::unique_ptr<uint8_t[]> decoded(new uint8_t[capacity]);
    const CobsResult decodeResult = cobsDecode(decoded.get(), capacity, in, length);
    FUZZ_CHECK(decodeResult.length <= capacity);
    FUZZ_CHECK(decodeResult.status >= 0 && decodeResult.status <= 14);
    FUZZ_CHECK(!(decodeResult.status & COBS_NULL_POINTER));

    // Encoding needs one byte per 254 and one code byte; with exactly that
    // room it succeeds, holds no zero byte and decodes back to the input.
    const size_t encodedCapacity = length + length / 254 + 1;
    std::unique_ptr<uint8_t[]> encoded(new uint8_t[encodedCapacity]);
    const CobsResult encodeResult = cobsEncode(encoded.get(), encodedCapacity, in, length);
    FUZZ_CHECK(encodeResult.status == 0);
    FUZZ_CHECK(encodeResult.length <= encodedCapacity);
    FUZZ_CHECK(std::memchr(encoded.get(), 0, encodeResult.length) == nullptr);

    std::unique_ptr<uint8_t[]> back(new uint8_t[length + 1]);
    const CobsResult backResult = cobsDecode(back.get(), length, encoded.get(), encodeResult.length);
    FUZZ_CHECK(backResult.status == 0);
    FUZZ_CHECK(backResult.length == length);
    FUZZ_CHECK(length == 0 || std::memcmp(back.get(), in, length) == 0);

    // One byte too few is refused, never overrun.
    if (encodeResult.length > 0) {
        const size_t small = encodeResult.length - 1;
        std::unique_ptr<uint8_t[]> tight(new uint8_t[small]);
        FUZZ_CHECK(cobsEncode(tight.get(), small, in, length).status & COBS_OUTPUT_OVERFLOW);
    }
    return 0;
}
