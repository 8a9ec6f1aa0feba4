// The record formats of the serial link: the extended record, the time line,
// the fixed-width line and the modem record of the online output, the memory
// records that answer a peer's requests, and the radio-modem frame.
//
// Every number is formatted by Qt's printf, which ignores the locale, so a
// decimal-comma system still prints '.'; texts are cut and padded as
// QStrings (whole characters) and leave as Latin-1, one byte a character.
#include "serial.h"

#include "datetime.h"
#include "modem.h"
#include "runningrace.h"
#include "vqexception.h"

#include <cstdarg>
#include <cmath>

namespace Vq::Kov3::UI {

namespace {

constexpr qint64 SrTicksPerHour = 180000000LL;
constexpr qint64 SrTicksPerMinute = 3000000LL;
constexpr qint64 SrTicksPerSecond = 50000LL;
constexpr qint64 SrTicksPerDmil = 5LL;

constexpr uint SrStop = 0xFFFF;
constexpr uint SrAux = 0xFFFE;
constexpr uint SrNoChannel = 0xFFFB;
constexpr qint64 SrAnnFlag = 0x20;
constexpr qint64 SrKeybFlag = 0x40;
constexpr qint64 SrSqFlag = 0x200;
constexpr qint64 SrMemoFlag = 0x1000000;
constexpr qint64 SrStarFlag = 0x4000000;

QString srFormat(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const QString text = QString::vasprintf(format, args);
    va_end(args);
    return text;
}

// "%n.ns" of a text: cut to n characters, right-aligned in n.
QString srField(const QString &text, int width)
{
    return text.left(width).rightJustified(width, QLatin1Char(' '));
}

// Hours, minutes, seconds and 1/10000 s of a tick value, modulo one day, of its absolute value, truncated.
struct SrTime
{
    uint hours = 0;
    uint minutes = 0;
    uint seconds = 0;
    uint fraction = 0;
    uint day = 0;
    uint month = 0;
    uint year = 0;
    int sign = 0;

    uint totalSeconds() const { return hours * 3600 + minutes * 60 + seconds; }
};

SrTime srSplit(qint64 ticks)
{
    SrTime t;
    qint64 r = ticks % DateTime::Day;
    if (r <= 0)
        r = -r;
    t.hours = uint(r / SrTicksPerHour);
    t.minutes = uint(r % SrTicksPerHour / SrTicksPerMinute);
    t.seconds = uint(r % SrTicksPerMinute / SrTicksPerSecond);
    t.fraction = uint(r % SrTicksPerSecond / SrTicksPerDmil);
    DateTime::DateParts date;
    DateTime::toDateParts(ticks, date);
    t.day = date.day;
    t.month = date.month;
    t.year = date.year;
    t.sign = ticks < 0 ? -1 : 0;
    return t;
}

bool srIsOneOf(char kind, const char *set)
{
    return kind != 0 && std::strchr(set, kind) != nullptr;
}

// Protocols 1 and 4 print the logical channel in three digits.
boost::optional<uint> srMapLogicalChannel(uint logicalChannel, bool handleBib)
{
    switch (logicalChannel) {
    case 0xFFFF:
        return 255u;
    case 0xFFF6:
        return 250u;
    case 0xFFF1:
        return 247u;
    case SrAux:
        return handleBib ? boost::optional<uint>(255u) : boost::none;
    default:
        return logicalChannel > 240 ? boost::none : boost::optional<uint>(logicalChannel);
    }
}

// The payload of the extended and memory records (18 characters while the numbers fit).
QString srPayload(char kind, const SrTime &t, double measurement, bool secondsForm, bool memory,
                  const QString &speedUnit, const QString &text, bool dateKindC)
{
    const int measurementSign = measurement < 0 ? -1 : 0;
    switch (kind) {
    case '6':
    case '7':
        return srFormat("%05.1f00%3.3s%+08d", memory ? measurement : std::fabs(measurement), "Deg",
                        measurementSign);
    case '8':
    case 'X':
        return srFormat("%03.0f.000%3.3s%+08d", measurement, kind == '8' ? "%RU" : "%  ", 0);
    case 'W':
        return srFormat("%05.1f00%3.3s%+08d", measurement, "m/s", 0);
    case 'w':
        return srFormat("%03.0f.000%3.3s%+08d", measurement, "Deg", 0);
    case '4':
    case '9':
    case 'T':
        return srFormat("%07.3f", std::min(measurement, 999.0)) + srField(speedUnit, 3) + srFormat("%+08d", 0);
    default:
        break;
    }
    if (srIsOneOf(kind, "0AFKPQSas") || (dateKindC && kind == 'C'))
        return srFormat("%02.2u%02.2u%02.2u%04.4u%02.2u%02.2u%04.4u", t.hours, t.minutes, t.seconds, t.fraction,
                        t.day, t.month, t.year);
    if (kind == 'O')
        return text.rightJustified(18, QLatin1Char(' '));
    if (secondsForm)
        return srFormat("%06.6u%04.4u%+08d", t.totalSeconds(), t.fraction, t.sign);
    return srFormat("%02.2u%02.2u%02.2u%04.4u%+08d", t.hours, t.minutes, t.seconds, t.fraction, t.sign);
}

bool srSecondsKind(char kind)
{
    return srIsOneOf(kind, "EIJijp$");
}

// The time line of protocol 2: its letter, or 0 when the kind and channel give none.
char srTimeLineLetter(char kind, uint logicalChannel)
{
    if (kind == '1') {
        if (logicalChannel == 1)
            return 'A';
        if (logicalChannel == 2)
            return 'B';
        if (logicalChannel == SrStop)
            return 'C';
    } else if (kind == '2' && logicalChannel == SrStop) {
        return 'D';
    }
    return 0;
}

QString srTimeLine(uint bib, char letter, const SrTime &t, int precision, uint rank)
{
    uint fraction = t.fraction;
    switch (precision) {
    case 0:
    case 1:
        fraction /= 10;
        break;
    case 2:
    case 3:
        fraction /= 100;
        break;
    case 5:
        fraction = 0;
        break;
    default:
        break;
    }
    if (precision == 0 || precision == 1)
        return srFormat("%03.3u%c    %2u:%02.2u:%02.2u.%03.3u%02.2u\r", bib, letter, t.hours, t.minutes, t.seconds,
                        fraction, rank);
    return srFormat("%03.3u%c    %2u:%02.2u:%02.2u.%02.2u %02.2u\r", bib, letter, t.hours, t.minutes, t.seconds,
                    fraction, rank);
}

// The impulse channel name of the fixed-width line, without its marker; empty: no line.
QString srImpulseChannel(uint logicalChannel)
{
    switch (logicalChannel) {
    case 0:
        return QStringLiteral("C0");
    case SrStop:
        return QStringLiteral("C1");
    case 1:
        return QStringLiteral("C3");
    case 2:
        return QStringLiteral("C4");
    case 3:
        return QStringLiteral("C2");
    default:
        if (logicalChannel >= 4 && logicalChannel <= 8)
            return QStringLiteral("C%1").arg(logicalChannel + 1);
        return QString();
    }
}

// The run-time channel name of the fixed-width line, three characters; empty: no line.
QString srRunTimeChannel(char kind, uint logicalChannel, uint run, QChar marker)
{
    if (kind == '1')
        return logicalChannel == SrStop ? QStringLiteral("RT ") : QString();
    if (kind != '2')
        return QString();
    if (logicalChannel == SrStop)
        return run != 1 ? QStringLiteral("TT ") : QString();
    QString name;
    switch (logicalChannel) {
    case 0:
        name = QStringLiteral("c1");
        break;
    case 1:
        name = QStringLiteral("c3");
        break;
    case 2:
        name = QStringLiteral("c4");
        break;
    case 3:
        name = QStringLiteral("c2");
        break;
    default:
        if (logicalChannel >= 4 && logicalChannel <= 8)
            name = QStringLiteral("c%1").arg(logicalChannel + 1);
        break;
    }
    return name.isEmpty() ? name : name + marker;
}

QString srRankField(uint rank)
{
    return rank >= 1 && rank <= 9999 ? srFormat("%04.4u", rank) : QStringLiteral("    ");
}

QString srGroupField(uint group)
{
    return QString::number(group).rightJustified(2, QLatin1Char('0')).left(2);
}

// The channel, time and state letter of a record of the Zelk event lines,
// the same for the live records and for the replies to a peer's requests.
enum class SrZelkKind { Impulse, Speed, RunTime };
struct SrZelkFields
{
    QString channel;
    QString time;
    char letter = ' ';
    SrZelkKind kind = SrZelkKind::Impulse;
};

// False when the record has no channel on these lines.
bool srZelkFields(char kind, uint logicalChannel, uint run, uint physicalChannel, uint programKind, qint64 flags,
                  qint64 ticks, double measurement, int precision, SrZelkFields &out)
{
    const QChar marker = physicalChannel == 5 || physicalChannel == 7 ? QLatin1Char('M') : QLatin1Char(' ');
    const bool starProgram = (programKind == 7 || programKind == 11) && (flags & SrStarFlag);
    if (srIsOneOf(kind, "0CKQSa")) {
        out.kind = SrZelkKind::Impulse;
        out.channel = srImpulseChannel(logicalChannel);
        if (out.channel.isEmpty())
            return false;
        out.channel += marker;
        out.time = DateTime::displayTime(ticks, 0);
        if (flags & SrAnnFlag)
            out.letter = 'c';
        else if (starProgram)
            out.letter = '*';
        else if (flags & SrMemoFlag)
            out.letter = 'm';
        else if (kind == 'Q' || (flags & SrSqFlag))
            out.letter = 'd';
        else if (kind == 'S')
            out.letter = '?';
        else if (flags & SrKeybFlag)
            out.letter = 'i';
        return true;
    }
    if (kind == '4') {
        out.kind = SrZelkKind::Speed;
        out.channel = QStringLiteral("kmh");
        out.time = srFormat("%12.2f ", measurement);
        return true;
    }
    out.kind = SrZelkKind::RunTime;
    out.channel = srRunTimeChannel(kind, logicalChannel, run, marker);
    if (out.channel.isEmpty())
        return false;
    out.time = DateTime::displayTime(ticks, uint(precision) + 0x80);
    if (flags & SrAnnFlag)
        out.letter = 'c';
    else if (starProgram)
        out.letter = '*';
    else if (flags & SrSqFlag)
        out.letter = 'd';
    else if (flags & SrKeybFlag)
        out.letter = 'i';
    return true;
}

} // namespace

// ---- channel codes and program letter ----

void Serial::initChannelCodes()
{
    if (m_channelCodesReady.load())
        return;
    QHash<uint, QString> codes;
    const char *lines[] = {"000", "001", "015", "016", "100", "101", "115", "116", "200", "300", "301", "315"};
    for (uint channel = 1; channel <= 12; ++channel)
        codes.insert(channel, QLatin1String(lines[channel - 1]));
    for (uint pod = 0; pod <= 9; ++pod) {
        for (uint k = 0; k <= 7; ++k)
            codes.insert(16 * (pod + 1) + k, QStringLiteral("4%1%2").arg(pod).arg(k));
    }
    for (uint channel = 176; channel <= 191; ++channel)
        codes.insert(channel, QString::number(500 + channel - 176));
    for (uint channel = 192; channel <= 207; ++channel)
        codes.insert(channel, QString::number(600 + channel - 192));
    codes.insert(217, QStringLiteral("900"));
    codes.insert(218, QStringLiteral("901"));
    for (uint channel = 224; channel <= 287; ++channel)
        codes.insert(channel, QString::number(516 + channel - 224));
    for (uint channel = 544; channel <= 559; ++channel)
        codes.insert(channel, QString::number(580 + channel - 544));
    m_channelCodes = codes;
    m_channelCodesReady = true;
}

QString Serial::channelCode(uint physicalChannel) const
{
    if (!m_channelCodesReady.load())
        return QString();
    return m_channelCodes.value(physicalChannel);
}

char Serial::getProgramLetter() const
{
    const RunningRace *open = race.load();
    if (!open)
        return ' ';
    switch (open->getProgramKind()) {
    case 0:
        return 'S';
    case 1:
        return 'G';
    case 2:
    case 11:
        return 'B';
    case 3:
        return 'P';
    case 4:
        return 'I';
    case 5:
        return 'N';
    case 6:
    case 10:
        return 'T';
    case 7:
        return 'O';
    case 8:
        return 'R';
    case 9:
        return 'V';
    default:
        return ' ';
    }
}

// ---- online records ----

void Serial::serial_outRecord(uint channelMask, qint64 ticks, double measurement, uint bib,
                              const boost::optional<uint> &group, uint run, uint physicalChannel,
                              uint logicalChannel, char kind, const boost::optional<qint64> &aux, uint rank,
                              qint64 flags, const QString &text)
{
    try {
        const RunningRace *open = race.load();
        const uint programKind = open ? open->getProgramKind() : 255;
        const SerialEnum::ProtocolType protocol = outputProtocol.load();
        // The simple stopwatch numbers its records with the event's aux value.
        if (programKind == 2)
            recordCounter = uint(aux.value_or(0));
        // The simple stopwatch, PC-online and swimming programs are not part
        // of this build: their bib handling, bib filter and lane table are empty.
        const bool handleBib = false;

        const bool threeDigitChannel = protocol == SerialEnum::VELTRANO_KOV2_PROTOCOL
                                       || protocol == SerialEnum::FINISHLYNX_PROTOCOL;
        uint printedChannel = logicalChannel;
        if (threeDigitChannel) {
            const auto mapped = srMapLogicalChannel(logicalChannel, handleBib);
            if (!mapped)
                return;
            printedChannel = *mapped;
        }

        const QString rawCode = programKind == 3 || programKind == 6 ? srFormat("%3.3u", physicalChannel)
                                                                     : channelCode(physicalChannel);
        // A channel without a code prints three blanks, so that every record keeps its length.
        const QString code = srField(rawCode, 3);
        const SrTime t = srSplit(ticks);
        const uint printedGroup = group.value_or(0);
        const bool secondsForm = srSecondsKind(kind) || (open && open->isOnlySeconds);

        char printedKind = kind;
        uint mask = channelMask;
        Modem *raceModem = modem.data();
        const uint modemMask = raceModem ? raceModem->toSerialChannel() : 0;
        if (protocol == SerialEnum::RADIO_MODEM_PROTOCOL && srIsOneOf(kind, "0ACFKPQas") && !rawCode.isEmpty()) {
            if (kind == 'F')
                printedKind = 'a';
            else if (kind == 'C' || kind == 'K' || kind == 's')
                printedKind = '0';
            const auto mapped = srMapLogicalChannel(logicalChannel, handleBib);
            if (!mapped)
                return;
            printedChannel = *mapped;
            const QString modemRecord = QStringLiteral("\x17R ") + QLatin1Char(printedKind)
                                        + srFormat("%05.5u%03.3u", bib, printedChannel) + code
                                        + srFormat("%03.3u%02.2u%02.2u%02.2u%04.4u%02.2u%02.2u%04.4u", run, t.hours,
                                                   t.minutes, t.seconds, t.fraction, t.day, t.month, t.year);
            serialOutBytes(modemMask, 0, modemRecord.toLatin1());
        }
        if (protocol == SerialEnum::RADIO_MODEM_PROTOCOL || (raceModem && raceModem->getModemType() == 2)) {
            if (modemMask != 0 && channelMask == modemMask)
                return;
            mask &= ~modemMask;
        }
        if (mask == 0)
            return;

        QString record;
        if (protocol == SerialEnum::ZELK_PROTOCOL) {
            const char letter = srTimeLineLetter(kind, logicalChannel);
            if (letter == 0)
                return;
            record = srTimeLine(bib, letter, t, open ? open->timePrecision : 2, rank);
        } else if (protocol == SerialEnum::ZELK_VEDO_PROTOCOL || protocol == SerialEnum::ZELK_TAVEX_PROTOCOL) {
            SrZelkFields fields;
            if (!srZelkFields(kind, logicalChannel, run, physicalChannel, programKind, flags, ticks, measurement,
                              open ? open->timePrecision : 0, fields))
                return;
            // The live records carry the rank only behind a run time.
            const QString tail = fields.kind == SrZelkKind::RunTime ? srRankField(rank) : QStringLiteral("    ");
            sendZelkEvent(mask, 0, fields.letter, bib, fields.channel, fields.time, srGroupField(printedGroup), tail);
            return;
        } else {
            record = QStringLiteral("\x10R  ") + QLatin1Char(getProgramLetter()) + QLatin1Char('O')
                     + srFormat("%06.6u%05.5u%03.3u%03.3u", takeRecordCounter(), bib, printedGroup, run) + code
                     + srFormat(threeDigitChannel ? "%03.3u" : "%05.5u", printedChannel) + QLatin1Char(printedKind)
                     + srPayload(printedKind, t, measurement, secondsForm, false,
                                 open ? open->getSpeedString() : QString(), text, true)
                     + QStringLiteral("  \r\n");
        }
        serialOutBytes(mask, 0, record.toLatin1());
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Serial::serial_outRecord", __FILE__, __LINE__);
    }
}

void Serial::sendZelkEvent(uint channelMask, uint port, char letter, uint bib, const QString &channel,
                           const QString &time, const QString &group, const QString &tail)
{
    if (bib > 9999)
        return;
    const RunningRace *open = race.load();
    const bool hideBib = open && open->isGroupMode && !open->isSendStartGroupForAll;
    const QString line = QLatin1Char(letter) + (hideBib ? QStringLiteral("    ") : srFormat("%04.4u", bib))
                         + QLatin1Char(' ') + srField(channel, 3) + QLatin1Char(' ') + srField(time, 13)
                         + QLatin1Char(' ') + srField(group, 2) + srField(tail, 4) + QLatin1Char('\r');
    serialOutBytes(channelMask, port, line.toLatin1());
}

void Serial::sendZelkLine(const SerialPortInfo &portInfo, char letter, uint bib, const QString &channel,
                          const QString &time, const QString &group, const QString &tail)
{
    sendZelkEvent(channelMaskOfPort(portInfo.type), portInfo.index, letter, bib, channel, time, group, tail);
}

// ---- memory records ----

void Serial::serial_outScheduled(char id, uint sequence, const SerialPortInfo &portInfo, qint64 ticks,
                                 double measurement, uint bib, const boost::optional<uint> &group, uint run,
                                 uint physicalChannel, uint logicalChannel, char kind, char mark, uint value,
                                 const boost::optional<qint64> &aux, qint64 flags, const QString &text)
{
    Q_UNUSED(aux)
    try {
        const RunningRace *open = race.load();
        const uint programKind = open ? open->getProgramKind() : 255;
        const SerialEnum::ProtocolType protocol = outputProtocol.load();
        const bool threeDigitChannel = protocol == SerialEnum::VELTRANO_KOV2_PROTOCOL
                                       || protocol == SerialEnum::FINISHLYNX_PROTOCOL;
        uint printedChannel = logicalChannel;
        if (threeDigitChannel) {
            const auto mapped = srMapLogicalChannel(logicalChannel, false);
            if (!mapped)
                return;
            printedChannel = *mapped;
        }
        const QString code = srField(programKind == 3 || programKind == 6 ? srFormat("%3.3u", physicalChannel)
                                                                          : channelCode(physicalChannel),
                                     3);
        // A time of 0 means none: every part prints as zero.
        const SrTime t = ticks == 0 ? SrTime() : srSplit(ticks);
        const uint printedGroup = group ? *group + 1 : 0;
        const bool secondsForm = srSecondsKind(kind) || (open && open->isOnlySeconds);

        if (protocol == SerialEnum::ZELK_PROTOCOL) {
            const char letter = srTimeLineLetter(kind, logicalChannel);
            if (letter != 0)
                serialOutBytes(channelMaskOfPort(portInfo.type), portInfo.index,
                               srTimeLine(bib, letter, t, open ? open->timePrecision : 2, value).toLatin1());
            return;
        }
        if (protocol == SerialEnum::ZELK_VEDO_PROTOCOL || protocol == SerialEnum::ZELK_TAVEX_PROTOCOL) {
            SrZelkFields fields;
            if (!srZelkFields(kind, logicalChannel, run, physicalChannel, programKind, flags, ticks, measurement,
                              open ? open->timePrecision : 0, fields))
                return;
            // A reply carries the peer's value where the live record has its rank.
            const QString tail = fields.kind == SrZelkKind::RunTime ? QStringLiteral("    ") : srRankField(value);
            sendZelkLine(portInfo, fields.letter, bib, fields.channel, fields.time, srGroupField(printedGroup), tail);
            return;
        }
        const QString head = QStringLiteral("\x12R ") + QLatin1Char(getProgramLetter()) + QLatin1Char('F')
                             + QLatin1Char(mark) + QLatin1Char(id)
                             + srFormat("%05.5u%05.5u%03.3u%03.3u", sequence, bib, printedGroup, run) + code;
        const char *channelFormat = threeDigitChannel ? "%03.3u" : "%05.5u";
        QString record = head + srFormat(channelFormat, printedChannel) + QLatin1Char(kind);
        if (kind == 'R')
            record += srFormat("%05.5u", value) + QString(15, QLatin1Char(' ')) + QStringLiteral("\r\n");
        else
            record += srPayload(kind, t, measurement, secondsForm, true, open ? open->getSpeedString() : QString(),
                                text, false)
                      + QStringLiteral("  \r\n");
        const uint mask = channelMaskOfPort(portInfo.type);
        serialOutBytes(mask, portInfo.index, record.toLatin1());
        Q_UNUSED(printedChannel)
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Serial::serial_outScheduled", __FILE__,
                                           __LINE__);
    }
}

// ---- radio-modem frame ----

void Serial::sendRadioModemFrame(const boost::optional<char> &kindLetter, bool flag, uint logicalChannel, uint bib,
                                 const boost::optional<quint16> &value)
{
    uint mask = 0;
    if (getSerialDataType(SerialEnum::SER_PCA) == SerialEnum::MODEM_OUT)
        mask |= 1;
    if (getSerialDataType(SerialEnum::SER_PCB) == SerialEnum::MODEM_OUT)
        mask |= 2;
    if (getSerialDataType(SerialEnum::SER_USB) == SerialEnum::MODEM_OUT)
        mask |= 4;
    if (mask == 0 || bib == 0)
        return;
    quint8 bytes[7];
    bytes[0] = quint8(0x02 | (kindLetter ? 0x10 : 0) | (flag ? 0x08 : 0) | (logicalChannel != SrNoChannel ? 0x04 : 0)
                      | (value ? 0x01 : 0));
    bytes[1] = quint8(kindLetter ? (*kindLetter & 0x7F) : 0);
    bytes[2] = quint8(logicalChannel == SrNoChannel ? 0 : logicalChannel == SrStop ? 15 : (logicalChannel & 0x1F));
    const uint bib16 = bib % 65536;
    bytes[3] = quint8(bib16 >> 8);
    bytes[4] = quint8(bib16 & 0xFF);
    const quint16 v = value.value_or(0);
    bytes[5] = quint8(v >> 8);
    bytes[6] = quint8(v & 0xFF);
    uint sum = 0;
    QByteArray line("\x19");
    for (quint8 byte : bytes) {
        sum += byte;
        line += srFormat("%02X", uint(byte)).toLatin1();
    }
    line += srFormat("%02X", (sum % 256) | 0x80).toLatin1();
    line += '\x03';
    serialOutBytes(mask, 0, line);
}

void Serial::sendSetBibNumber(uint bibNumber)
{
    // The radio devices' set-bib command belongs to the device commands,
    // which this link has no carrier for; the radio-modem frame is sent.
    sendRadioModemFrame(boost::none, false, SrNoChannel, bibNumber, boost::none);
}

} // namespace Vq::Kov3::UI
