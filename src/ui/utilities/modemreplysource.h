#pragma once

#include <QByteArray>

namespace Vq::Kov3::UI {

// What the modem's reply rules need of the port the modem answers on: the
// serial input interpreter gives the real one, tests and the fuzz target a
// buffer of their own.
class ModemReplySource
{
public:
    virtual ~ModemReplySource() = default;
    // The next line without its line ends (a prompt without line end counts
    // once no more bytes come); false when nothing came within waitMs.
    virtual bool readLine(QByteArray &line, int waitMs) = 0;
    // Skips line ends, waits 200 ms and reads what arrives until no more
    // comes, at most 255 bytes.
    virtual QByteArray drain() = 0;
    virtual void pause(int ms) = 0;
    // A received 35-character event record, stored as an event of the SMS channel.
    virtual void importRecord(const QByteArray &record, bool forceDisplay) = 0;
};

} // namespace Vq::Kov3::UI
