#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>

// The wire of the mirroring link: frames (TAB, compact JSON in UTF-8, STX)
// holding envelopes {"Data":[...],"Header":{"ID","Section","Type"}}.
namespace Vq::Kov3::UI {

struct KovNetMessage
{
    QString type;
    QString section;
    QString id;
    QJsonArray data;
};

// Splits the link's byte stream into frames. The frame in progress is kept
// across reads, so a message longer than one read still arrives whole. Bytes
// outside a frame are dropped; a frame that grows beyond the cap is dropped up
// to the next TAB, so a peer that never closes a frame holds at most the cap.
class KovNetFrameReader
{
public:
    static constexpr char Tab = '\x09';
    static constexpr char Stx = '\x02';
    static constexpr qsizetype DefaultMaxFrameBytes = 64 * 1024 * 1024;

    explicit KovNetFrameReader(qsizetype maxFrameBytes = DefaultMaxFrameBytes);

    // The frames that the bytes complete (without TAB and STX), oldest first.
    QList<QByteArray> append(const QByteArray &bytes);
    // Forgets a frame in progress (the connection ended).
    void reset();

    qsizetype pendingBytes() const { return m_frame.size(); }
    int droppedFrames() const { return m_droppedFrames; }
    qsizetype strayBytes() const { return m_strayBytes; }

private:
    qsizetype m_maxFrameBytes;
    QByteArray m_frame;
    bool m_inside = false;
    bool m_skipping = false;
    int m_droppedFrames = 0;
    qsizetype m_strayBytes = 0;
};

namespace KovNetMessages {

// The longest message ID taken; a UUID text has 36 characters.
constexpr qsizetype MaxIdChars = 64;

// Reads one frame as an envelope; false, with the reason, when it is none.
bool read(const QByteArray &frame, KovNetMessage &message, QString &error);
// Checks the data of a kind the link applies, whole, before anything is
// stored; throws VqException naming what is wrong. Kinds that are not
// applied pass.
void check(const KovNetMessage &message);
// Whether the kind is one the link applies to the race.
bool isAppliedKind(const QString &type);
// The framed acknowledgement of a message.
QString acknowledgement(const QString &id);

} // namespace KovNetMessages

} // namespace Vq::Kov3::UI
