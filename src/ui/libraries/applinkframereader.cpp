#include "applinkframereader.h"

#include "utils.h"

#include "protobuf_envelope.pb.h"

namespace Vq::Kov3::UI {

namespace {
// The length field and the largest block a frame may declare.
constexpr int MaximumPendingBytes = 8 + Utils::MaximumFrameLength;
} // namespace

AppLinkFrameReader::AppLinkFrameReader(Dispatch dispatch)
    : m_dispatch(std::move(dispatch))
{
}

void AppLinkFrameReader::append(const QByteArray &bytes)
{
    for (char byte : bytes) {
        if (byte == 0) {
            if (m_inside && !m_frame.isEmpty())
                ++m_droppedFrames;
            m_inside = true;
            m_frame.clear();
            m_length = 0;
        } else if (m_inside) {
            addFrameByte(byte);
        }
    }
}

void AppLinkFrameReader::reset()
{
    m_inside = false;
    m_frame.clear();
    m_length = 0;
}

void AppLinkFrameReader::addFrameByte(char byte)
{
    if (m_frame.size() >= MaximumPendingBytes) {
        abandonFrame();
        return;
    }
    m_frame.append(byte);
    // Until the length field is complete, and once it has read 0 (a frame that
    // can never complete), there is nothing to parse.
    if (m_frame.size() < qint64(m_length) + 8 || (m_length == 0 && m_frame.size() > 8))
        return;
    bool ok = false;
    int msgId = 0;
    protoKov3::Envelope envelope;
    if (!Utils::parseProtobufData(m_frame, m_length, ok, msgId, envelope))
        return;
    if (!ok) {
        abandonFrame();
        return;
    }
    reset();
    if (m_dispatch)
        m_dispatch(msgId, envelope);
}

// The rest of the frame, up to the next zero byte, is dropped as bytes outside
// a frame.
void AppLinkFrameReader::abandonFrame()
{
    ++m_droppedFrames;
    reset();
}

} // namespace Vq::Kov3::UI
