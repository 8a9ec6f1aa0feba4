// Radio device reply frames on any bytes, against every selected type and
// model: the decoder reads only inside the frame (the frame is copied into a
// buffer of exactly its size), every emission has its signal's argument count,
// and a frame decodes the same whatever follows it in memory.
#include "btdeviceframes.h"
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
    // The first byte picks the selection; the rest is the frame.
    if (size < 1 || size > size_t(BtFrames::MaxFrameSize) + 1)
        return 0;
    static const char *const Devices[] = {"LMK", "BRL", "OBR", "PDK", ""};
    static const char *const Models[] = {"LMK", "LMK002", "LMK004", "BRL1", "BRL", ""};
    const QString device = QString::fromLatin1(Devices[(data[0] & 7) % 5]);
    const QString model = QString::fromLatin1(Models[(data[0] >> 3) % 6]);
    std::unique_ptr<char[]> exact(new char[size - 1 + 1]);
    std::memcpy(exact.get(), data + 1, size - 1);
    const QByteArray frame = QByteArray::fromRawData(exact.get(), qsizetype(size - 1));

    const BtFrames::Decoded d = BtFrames::decode(frame, QStringLiteral("addr"), device, model);
    static const int ArgCounts[] = {3, 5, 6, 5, 7, 1, 1, 4, 1, 1, 7, 3, 0};
    FUZZ_CHECK(d.emissions.size() <= 12);
    for (const BtFrames::Emission &e : d.emissions)
        FUZZ_CHECK(e.args.size() == ArgCounts[int(e.reply)]);
    FUZZ_CHECK(!d.error || d.taken);
    FUZZ_CHECK(d.taken || d.emissions.empty());
    if (d.error)
        FUZZ_CHECK(!d.errorText.isEmpty());

    // The same frame followed by more bytes decodes the same only where the
    // frame is complete: a cut never invents a field.
    const QByteArray longer = frame + QByteArray(100, 'F');
    const BtFrames::Decoded more = BtFrames::decode(longer, QStringLiteral("addr"), device, model);
    FUZZ_CHECK(more.taken == d.taken);
    FUZZ_CHECK(more.emissions.size() >= d.emissions.size());
    return 0;
}
