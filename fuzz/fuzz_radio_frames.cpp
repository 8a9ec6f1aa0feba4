// Radio-gateway frame decoder on any bytes, header codes, inputs and times.
#include "fuzzsupport.h"
#include "radioframe.h"

#include <cstring>

using namespace Vq::Kov3::UI;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Header: a code selector, the input, the utc flag, then the reception
    // time and the shift; the rest is the frame.
    if (size < 1 + 1 + 1 + 8 + 2)
        return 0;
    static const uint32_t codes[] = {165, 170, 173, 0, 166};
    const uint32_t code = data[0] < 5 ? codes[data[0]] : data[0];
    const int input = int(data[1] % 8);
    const bool utc = data[2] & 1;
    int64_t ticks = 0;
    std::memcpy(&ticks, data + 3, sizeof ticks);
    int16_t shift = 0;
    std::memcpy(&shift, data + 11, sizeof shift);
    const uint8_t *frameData = data + 13;
    const size_t frameSize = size - 13;

    const RadioFrame frame = decodeRadioFrame(code, frameData, frameSize, input, ticks, utc, shift);
    FUZZ_CHECK(frame.impulses.size() <= 12);
    for (const RadioImpulse &impulse : frame.impulses) {
        FUZZ_CHECK(impulse.physicalChannel >= 0 && impulse.physicalChannel < 576);
        FUZZ_CHECK(impulse.bib >= 0);
        // A relative time never goes below 0 unless the shift moved it.
        FUZZ_CHECK(impulse.ticks >= 0 || (utc && shift < 0));
    }
    // Bytes past the buffer are never read: a frame cut at its size decodes the same.
    if (frameSize > RadioFrameBufferSize) {
        const RadioFrame cut = decodeRadioFrame(code, frameData, RadioFrameBufferSize, input, ticks, utc, shift);
        FUZZ_CHECK(cut.impulses.size() == frame.impulses.size());
        FUZZ_CHECK(cut.kind == frame.kind);
    }
    return 0;
}
