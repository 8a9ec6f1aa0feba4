#include "btdeviceframes.h"

#include <QCoreApplication>

namespace Vq::Kov3::UI::BtFrames {

namespace {

QByteArray btHexField(quint64 value, int width)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(width, '0').left(width);
}

// Length placeholder, code and the rest: the length then counts the checksum
// and the CR still to come, and the checksum covers the final length.
QByteArray btFinish(QByteArray frame)
{
    frame.replace(1, 4, btHexField(quint64(frame.size() + 3), 4));
    uint sum = 0;
    for (const char c : qAsConst(frame))
        sum += uchar(c);
    frame += btHexField(sum % 256, 2);
    frame += '\r';
    return frame;
}

// The fields of one reply, never read past its bytes.
class BtReplyReader
{
public:
    explicit BtReplyReader(const QByteArray &frame)
        : m_frame(frame)
    {
        m_mask = quint32(value(MaskOffset, 8));
    }

    // Characters at offset decoded from hex (other characters skipped), big-endian.
    quint64 value(int offset, int chars) const
    {
        if (offset >= m_frame.size())
            return 0;
        const QByteArray bytes = QByteArray::fromHex(m_frame.mid(offset, chars));
        quint64 v = 0;
        for (const char b : bytes)
            v = (v << 8) | uchar(b);
        return v;
    }
    bool bit(int n) const { return (m_mask >> n) & 1U; }
    bool received(int k, int n = 1) const { return PayloadOffset + 2 * (k + n) <= m_frame.size(); }
    // Payload bytes k.. k+n-1: all their mask bits set and all their characters received.
    bool has(int k, int n = 1) const
    {
        for (int i = k; i < k + n; ++i) {
            if (!bit(31 - i))
                return false;
        }
        return received(k, n);
    }
    uint byte(int k) const { return uint(value(PayloadOffset + 2 * k, 2) & 0xFF); }
    uint word(int k) const { return uint(value(PayloadOffset + 2 * k, 4) & 0xFFFF); }
    qint16 signedWord(int k) const { return qint16(quint16(word(k))); }
    quint32 longValue(int k) const { return quint32(value(PayloadOffset + 2 * k, 8)); }
    qint64 quad(int k) const { return qint64(value(PayloadOffset + 2 * k, 16)); }
    QVariant byteIf(int k) const { return has(k) ? QVariant(int(byte(k))) : QVariant(); }
    // A flag byte: true when it holds 1, false when absent.
    bool flag(int k) const { return has(k) && byte(k) == 1; }

private:
    const QByteArray &m_frame;
    quint32 m_mask = 0;
};

void btEmit(Decoded &d, Reply reply, QVariantList args)
{
    d.emissions.push_back(Emission {reply, std::move(args)});
}

void btHwInfo(const QByteArray &frame, const BtReplyReader &r, Decoded &d)
{
    const QString serial = r.has(2, 2) ? QString::number(r.word(2)) : QString();
    const QString version = r.has(7, 3)
        ? QStringLiteral("%1.%2.%3").arg(r.byte(7)).arg(r.byte(8)).arg(r.byte(9))
        : QString();
    QString product;
    if (r.bit(21) && frame.size() > 52 && 37 + 16 <= frame.size())
        product = QString::fromUtf8(QByteArray::fromHex(frame.mid(37, 16))).trimmed();
    btEmit(d, Reply::HwInfo, {serial, version, product});
}

void btRadioSettings(const BtReplyReader &r, const QString &model, Decoded &d)
{
    const QVariant radioMode = r.byteIf(1);
    const QVariant txPackets = r.byteIf(2);
    const QVariant frequency = r.byteIf(3);
    if (model == QLatin1String("LMK004")) {
        // This model announces byte 13 with bit 21.
        const bool lbt = r.bit(21) && r.received(13) && r.byte(13) == 1;
        btEmit(d, Reply::RadioSettings, {frequency, radioMode, txPackets, lbt, false, true});
        return;
    }
    const QVariant enabled = r.has(4, 2) ? QVariant(r.word(4) != 0) : QVariant();
    const bool enabled500mW = r.flag(8);
    btEmit(d, Reply::RadioSettings, {frequency, radioMode, txPackets, r.flag(13), enabled500mW, enabled});
}

} // namespace

Payload::Payload()
    : m_text(PayloadBytes * 2, '0')
{
}

void Payload::put(int k, const QByteArray &digits)
{
    if (k >= 0 && 2 * k + digits.size() <= m_text.size())
        m_text.replace(2 * k, digits.size(), digits);
}

void Payload::setByte(int k, int value)
{
    put(k, QByteArray::number(uint(value), 16).toUpper().rightJustified(2, '0').left(2));
}

void Payload::setWord(int k, int value)
{
    put(k, QByteArray::number(uint(value), 16).toUpper().rightJustified(4, '0').left(4));
}

void Payload::setLong(int k, quint32 value)
{
    put(k, btHexField(value, 8));
}

QByteArray query(const char *code)
{
    return btFinish(QByteArray("$****") + code);
}

QByteArray command(const char *code, quint32 mask, const Payload &payload)
{
    return btFinish(QByteArray("$****") + code + btHexField(mask, 8) + payload.text());
}

QString errorText(int number)
{
    switch (number) {
    case 1:
        return QStringLiteral("Command error");
    case 2:
        return QStringLiteral("Length error");
    case 3:
        return QStringLiteral("Checksum error");
    case 4:
        return QStringLiteral("Parameters error");
    case 5:
        return QStringLiteral("Ascii hex error");
    default:
        return QStringLiteral("Generic error ") + QChar(ushort(0x30 + number));
    }
}

Decoded decode(const QByteArray &frame, const QString &address, const QString &device, const QString &model)
{
    Decoded d;
    if (frame.size() <= 8)
        return d;
    const QByteArray code = frame.mid(5, 4);
    const BtReplyReader r(frame);
    d.taken = true;
    if (code == "0001") {
        d.error = true;
        d.refusedCode = quint16(r.value(9, 4));
        d.errorNumber = int(r.value(13, 2) & 0xFF);
        d.errorText = errorText(d.errorNumber);
    } else if (code == "0009") {
        btHwInfo(frame, r, d);
    } else if (code == "2006") {
        const QVariant power = r.has(2, 2) ? QVariant(r.signedWord(2) >= 0) : QVariant();
        const QVariant percent = r.has(8, 2) ? QVariant(int(r.signedWord(8))) : QVariant();
        const bool orbelo = device == QLatin1String("OBR");
        const int onByte = orbelo ? 17 : 21;
        const QVariant on = r.has(onByte) ? QVariant(int(qint8(r.byte(onByte)))) : QVariant();
        const QVariant off = r.has(onByte + 1) ? QVariant(int(qint8(r.byte(onByte + 1)))) : QVariant();
        btEmit(d, Reply::BatteryInfo, {address, percent, power, on, off});
    } else if (code == "2000") {
        btRadioSettings(r, model, d);
    } else if (code == "2004") {
        if (device == QLatin1String("LMK")) {
            const QVariant type = r.has(1) ? QVariant(int(r.byte(1) & 0x0F)) : QVariant();
            const QVariant receiver = model == QLatin1String("LMK") ? r.byteIf(6) : QVariant();
            btEmit(d, Reply::DeviceSettingsLumask,
                   {r.byteIf(0), type, r.byteIf(2), r.flag(3), r.flag(4), r.byteIf(5), receiver});
        } else if (device == QLatin1String("BRL")) {
            const QVariant red = r.has(1) ? QVariant(int(r.byte(1) >> 4)) : QVariant();
            const QVariant green = r.has(1) ? QVariant(int(r.byte(1) & 0x0F)) : QVariant();
            const QVariant receiver = r.has(6) ? QVariant(int(r.byte(6) & 1)) : QVariant();
            btEmit(d, Reply::DeviceSettingsBrisel, {r.byteIf(0), r.byteIf(2), red, green, receiver});
        } else if (device == QLatin1String("OBR")) {
            btEmit(d, Reply::DeviceSettingsOrbeloRadio, {r.byteIf(0)});
        }
    } else if (code == "2008") {
        if (device == QLatin1String("LMK")) {
            const int deadTime = r.has(2, 2) ? int(r.word(2)) : 0;
            btEmit(d, Reply::LineSettings, {0, false, deadTime, r.flag(0)});
        } else if (device == QLatin1String("BRL")) {
            for (int g = 0; g < 2; ++g) {
                const bool normallyOpen = r.has(g) ? r.byte(g) == 0 : true;
                const int deadTime = r.has(4 + 2 * g, 2) ? int(r.word(4 + 2 * g)) : 0;
                btEmit(d, Reply::LineSettings, {g, normallyOpen, deadTime, false});
            }
        } else if (device == QLatin1String("OBR")) {
            for (int g = 0; g < 12; ++g) {
                if (r.has(g))
                    btEmit(d, Reply::LineSettings, {g, r.byte(g) == 0, 0, false});
            }
        }
    } else if (code == "201A") {
        const QVariant validPosition = r.has(4) ? QVariant(r.byte(4) == 1) : QVariant();
        const QVariant validTime = r.has(5) ? QVariant(r.byte(5) == 1) : QVariant();
        btEmit(d, Reply::GPSInfo,
               {r.byteIf(0), r.byteIf(1), r.byteIf(2), r.byteIf(3), validPosition, validTime, r.byteIf(6)});
    } else if (code == "200E") {
        if (model == QLatin1String("LMK") || model == QLatin1String("LMK002") || model == QLatin1String("BRL")
            || model == QLatin1String("BRL1"))
            btEmit(d, Reply::TovantiTrackingSettingsNerivo, {r.byteIf(0)});
    } else if (code == "2002") {
        if (r.has(0))
            btEmit(d, Reply::PHTCBRD, {int(r.byte(0))});
    } else if (code == "200A") {
        if (r.has(12, 4))
            btEmit(d, Reply::PIN, {int(r.longValue(12))});
    } else if (code == "200B") {
        btEmit(d, Reply::SetPINOk, {});
    } else if (code == "7010") {
        const QVariant diff = r.has(1, 8) ? QVariant(r.quad(1)) : QVariant();
        btEmit(d, Reply::BTSyncInformation, {r.byteIf(0), diff, r.byteIf(9)});
    } else if (code != "7011") {
        d.taken = false;
    }
    return d;
}

} // namespace Vq::Kov3::UI::BtFrames
