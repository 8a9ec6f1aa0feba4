// The mirroring link's reader: arbitrary bytes, cut into reads at the
// positions the input names, go through the frame reader; every frame is
// read as an envelope and its data through the checks of its kind.
#include "fuzzsupport.h"
#include "kovnetframes.h"

#include <exception>

using namespace Vq::Kov3::UI;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses the read size, so that frames are cut anywhere.
    const qsizetype step = 1 + data[0] % 64;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    constexpr qsizetype Cap = 4096;
    KovNetFrameReader reader(Cap);
    for (qsizetype at = 0; at < bytes.size(); at += step) {
        for (const QByteArray &frame : reader.append(bytes.mid(at, step))) {
            FUZZ_CHECK(frame.size() <= Cap);
            FUZZ_CHECK(!frame.contains('\t') && !frame.contains('\x02'));
            KovNetMessage message;
            QString error;
            if (!KovNetMessages::read(frame, message, error)) {
                FUZZ_CHECK(!error.isEmpty());
                continue;
            }
            FUZZ_CHECK(!message.type.isEmpty() && !message.id.isEmpty());
            FUZZ_CHECK(message.id.size() <= KovNetMessages::MaxIdChars);
            try {
                KovNetMessages::check(message);
            } catch (const std::exception &) {
            }
        }
        FUZZ_CHECK(reader.pendingBytes() <= Cap);
    }
    return 0;
}
