#pragma once

#include <QByteArray>

#include <functional>

namespace protoKov3 {
class Envelope;
}

namespace Vq::Kov3::UI {

// Splits the app link's received byte stream into frames and hands on every
// envelope that reads. Bytes outside a frame are dropped, a zero byte always
// starts a new frame, and a frame that grows beyond the largest length a frame
// may declare is dropped, so a peer that never sends a zero byte cannot make
// the reader hold more than one such frame.
class AppLinkFrameReader
{
public:
    using Dispatch = std::function<void(int msgId, const protoKov3::Envelope &envelope)>;

    explicit AppLinkFrameReader(Dispatch dispatch);

    // Reads received bytes; dispatches each complete good frame in order.
    void append(const QByteArray &bytes);
    // Forgets a frame in progress (the connection ended).
    void reset();

    qsizetype pendingBytes() const { return m_frame.size(); }
    int droppedFrames() const { return m_droppedFrames; }

private:
    void addFrameByte(char byte);
    void abandonFrame();

    Dispatch m_dispatch;
    QByteArray m_frame;
    bool m_inside = false;
    int m_length = 0;
    int m_droppedFrames = 0;
};

} // namespace Vq::Kov3::UI
