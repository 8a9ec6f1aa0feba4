#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <vector>

namespace Vq::Kov3::UI {

// The radio devices' ASCII-hex frames: '$' (command) or '!' (reply), the
// length as four hex digits, a four-character code, for frames with
// parameters a presence mask and 32 payload bytes as hex pairs, a checksum
// and CR. Building and decoding are kept apart from the QObject so that any
// received bytes can be decoded and checked on their own.
namespace BtFrames {

constexpr int MaskOffset = 9;
constexpr int PayloadOffset = 17;
constexpr int PayloadBytes = 32;
// A reply is read to its CR at most; the frame reader never hands over more.
constexpr int MaxFrameSize = 254;

// The 64 hex characters of a command's payload, all "00" until set.
class Payload
{
public:
    Payload();
    // value printed with the field's width ("%02X", "%04X", "%08X") and cut
    // to that width: callers keep to the field's range.
    void setByte(int k, int value);
    void setWord(int k, int value);
    void setLong(int k, quint32 value);
    const QByteArray &text() const { return m_text; }

private:
    void put(int k, const QByteArray &digits);
    QByteArray m_text;
};

// A query: '$', length, code, checksum, CR (12 bytes).
QByteArray query(const char *code);
// A setter: '$', length, code, mask, payload, checksum, CR (84 bytes).
QByteArray command(const char *code, quint32 mask, const Payload &payload);

// Which signal of the device object a decoded reply emits.
enum class Reply {
    HwInfo,
    BatteryInfo,
    RadioSettings,
    DeviceSettingsBrisel,
    DeviceSettingsLumask,
    TovantiTrackingSettingsNerivo,
    DeviceSettingsOrbeloRadio,
    LineSettings,
    PHTCBRD,
    PIN,
    GPSInfo,
    BTSyncInformation,
    SetPINOk
};

struct Emission
{
    Reply reply;
    QVariantList args; // in the signal's parameter order; invalid = not carried
};

struct Decoded
{
    bool taken = false; // the code is one of the device protocol's replies
    bool error = false; // the error reply 0001
    quint16 refusedCode = 0;
    int errorNumber = 0;
    QString errorText;
    std::vector<Emission> emissions;
};

// The text of an error reply's number.
QString errorText(int number);

// Decodes one reply frame against the selected device's type and model.
// Fields are read only inside the frame: a field the mask announces beyond
// the received bytes is absent.
Decoded decode(const QByteArray &frame, const QString &address, const QString &device, const QString &model);

} // namespace BtFrames

} // namespace Vq::Kov3::UI
