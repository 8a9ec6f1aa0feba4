// The app-link frame reader on any byte stream, cut into blocks of any size.
#include "applinkframereader.h"
#include "fuzzsupport.h"
#include "utils.h"

#include "protobuf_envelope.pb.h"

using namespace Vq::Kov3::UI;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    return 0;
}

namespace {

// A good envelope that the reader hands on must survive a trip through the
// frame writer.
void checkRoundTrip(int msgId, const protoKov3::Envelope &envelope)
{
    if (envelope.msg_case() != protoKov3::Envelope::kAck)
        return;
    auto *ack = new protoKov3::Ack(envelope.ack());
    const QByteArray frame = Utils::createProtobufData(msgId, ack);
    FUZZ_CHECK(!frame.isEmpty());
    int length = 0;
    bool ok = false;
    int backId = -1;
    protoKov3::Envelope back;
    FUZZ_CHECK(Utils::parseProtobufData(frame.mid(1), length, ok, backId, back));
    FUZZ_CHECK(ok);
    FUZZ_CHECK(backId == msgId);
    FUZZ_CHECK(back.ack().msg_id() == envelope.ack().msg_id());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // No copies: the blocks are views of the input.
    const QByteArray stream = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), int(size - 1));

    AppLinkFrameReader reader(checkRoundTrip);
    const int block = 1 + data[0] % 64;
    for (int offset = 0; offset < stream.size(); offset += block) {
        reader.append(QByteArray::fromRawData(stream.constData() + offset, qMin(block, int(stream.size()) - offset)));
        FUZZ_CHECK(reader.pendingBytes() <= 8 + Utils::MaximumFrameLength);
    }

    // The frame parser on its own, as the worker calls it with a fresh frame.
    int length = 0;
    bool ok = false;
    int msgId = 0;
    protoKov3::Envelope envelope;
    const bool complete = Utils::parseProtobufData(stream, length, ok, msgId, envelope);
    FUZZ_CHECK(complete || !ok);
    FUZZ_CHECK(length >= 0 && length <= Utils::MaximumFrameLength);
    return 0;
}
