#include "serialinterpreter.h"

#include "datetime.h"
#include "modemenum.h"
#include "serial.h"
#include "utils.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Vq::Kov3::UI {

namespace {

constexpr char Stx = 0x02;
constexpr char Tab = 0x09;
constexpr char Dle = 0x10;
constexpr char Dc1 = 0x11;
constexpr char Dc3 = 0x13;
constexpr char Nak = 0x15;
constexpr char Syn = 0x16;
constexpr char Etb = 0x17;
constexpr char Can = 0x18;
constexpr char Em = 0x19;
constexpr char Sub = 0x1A;
constexpr char Esc = 0x1B;
constexpr char Soh = 0x01;
constexpr uint InterpreterPcCode = 217; // the source code of events read from a port
constexpr qint64 InterpreterTicksPerDay = 4320000000LL;

bool interpreterIsAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The logical channel of a record's channel byte: 251 none, 255 the finish.
uint interpreterLogicalChannel(uint code)
{
    if (code == 251)
        return 0xFFFB;
    if (code == 255)
        return 0xFFFF;
    return code;
}

bool interpreterScan(const char *text, qulonglong &value)
{
    while (*text == ' ')
        ++text;
    if (*text < '0' || *text > '9')
        return false;
    value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + qulonglong(*text - '0');
    return true;
}

} // namespace

SerialInputTarget::~SerialInputTarget() = default;

bool SerialInputTarget::waitForInput(const SerialPortInfo &, int ms)
{
    QThread::msleep(ulong(qMin(ms, 10)));
    return true;
}

void SerialInputTarget::pause(int ms)
{
    QThread::msleep(ulong(ms));
}

SerialInterpreter::SerialInterpreter(Serial &serial, SerialInputTarget &target)
    : m_serial(serial)
    , m_target(target)
{
}

bool SerialInterpreter::isRestartByte(char byte)
{
    switch (byte) {
    case Dle:
    case Dc1:
    case Dc3:
    case Nak:
    case Syn:
    case Etb:
    case Can:
    case Em:
    case Sub:
    case Esc:
        return true;
    default:
        return false;
    }
}

bool SerialInterpreter::isLeadByte(char byte, const SerialPortInfo &port) const
{
    Q_UNUSED(port)
    switch (byte) {
    case Soh:
    case Dle:
    case Dc1:
    case Dc3:
    case Nak:
    case Syn:
    case Etb:
    case Em:
    case Esc:
    case Tab:
    case Can:
    case Sub:
    case '!':
    case '$':
        return true;
    case 'S':
        return m_serial.getOutputProtocol() == SerialEnum::ZELK_TAVEX_PROTOCOL;
    // The modem's replies, only on the port it answers on; the calling and
    // the SMS modem each have replies of their own.
    case '+':
    case 'E':
    case 'O':
        return m_target.modemTypeOn(port) != ModemEnum::MODEM_TYPE_DISABLED;
    case 'C':
    case 'N':
    case 'R':
        return m_target.modemTypeOn(port) == ModemEnum::MODEM_TYPE_CALLING;
    case '>':
        return m_target.modemTypeOn(port) == ModemEnum::MODEM_TYPE_SMS;
    default:
        return false;
    }
}

char SerialInterpreter::readLeadByte(const SerialPortInfo &port)
{
    const bool probe = (port.type == SerialEnum::SER_PCA || port.type == SerialEnum::SER_PCB)
        && m_target.weatherProbeInUse();
    while (!m_target.stopRequested()) {
        char byte = 0;
        if (!m_serial.getChar(port.index, byte))
            return 0;
        m_log.push(byte);
        if (probe)
            return byte == Stx || byte == 'V' ? byte : 0;
        if (isLeadByte(byte, port))
            return byte;
    }
    return 0;
}

void SerialInterpreter::servePort(const SerialPortInfo &port)
{
    m_log.clear();
    m_passEnded = false;
    while (!m_target.stopRequested()) {
        const char lead = readLeadByte(port);
        if (lead == 0) {
            if (m_serial.isInputEmpty(port.index))
                break;
            continue;
        }
        m_target.pause(10);
        dispatch(lead, port);
        if (m_passEnded || m_target.stopRequested() || m_serial.isInputEmpty(port.index))
            break;
    }
}

void SerialInterpreter::dispatch(char lead, const SerialPortInfo &port)
{
    const bool race = m_target.hasRace();
    const bool real = port.type != SerialEnum::SER_VIRTUAL;
    if ((lead == Stx || lead == 'V')
        && (port.type == SerialEnum::SER_PCA || port.type == SerialEnum::SER_PCB) && m_target.weatherProbeInUse()) {
        if (lead == Stx)
            readClimaLine(port);
        else
            readSnowProbeLine(port);
        return;
    }
    switch (lead) {
    case '!':
        // Radio devices answer only over the Bluetooth carrier.
        if (port.type == SerialEnum::BLUETOOTH)
            readBtFrame(port);
        break;
    case Dc1:
        if (race && real)
            readEventRequest(port);
        break;
    case Dc3:
        if (race && real)
            readOutputCommand(port);
        break;
    case Syn:
        if (real)
            readStatusRequest(port);
        break;
    case Sub:
        if (race && real)
            readGroupsRequest(port);
        break;
    case Dle:
        if (race && real)
            readSettings(port);
        break;
    case Nak:
        if (race && real)
            readCancelRequest(port);
        break;
    case Etb:
    case Esc:
        if (race && real)
            parseEvent(port, InterpreterPcCode, lead == Esc);
        break;
    case 'S':
        if (race && real && m_serial.getOutputProtocol() == SerialEnum::ZELK_TAVEX_PROTOCOL)
            readZelkLine(port);
        break;
    case Tab:
        readJsonFrame(port);
        break;
    case '$':
        if (race)
            readDollar(port);
        break;
    case Em:
        readPrintLine(port);
        break;
    case Can:
        if (race && real && m_target.programKind() == 5)
            readSwimmingHeatLine(port);
        break;
    case '+':
    case 'E':
    case 'O':
    case 'C':
    case 'N':
    case 'R':
    case '>':
        if (race && real && m_target.modemTypeOn(port) != ModemEnum::MODEM_TYPE_DISABLED)
            readModemReply(port, lead);
        break;
    default:
        // Swimming heat lines, JSON and Bluetooth frames, lines to print, list
        // uploads and the weather probe have readers of their own.
        break;
    }
}

bool SerialInterpreter::nextByte(const SerialPortInfo &port, char &byte, int waitMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (m_target.stopRequested())
            return false;
        if (m_serial.getChar(port.index, byte)) {
            m_log.push(byte);
            return true;
        }
        // The text-file input has all its bytes queued already.
        if (port.type == SerialEnum::SER_VIRTUAL)
            return false;
        const qint64 left = waitMs - waited.elapsed();
        if (left <= 0 || !m_target.waitForInput(port, int(qMin<qint64>(left, PositionWaitMs))))
            return false;
    }
}

void SerialInterpreter::replyRecord(const SerialPortInfo &port, char id, uint number, char tag)
{
    m_serial.serial_out(port, "%cR %c%03.3u%c\r\n", Etb, id, number, tag);
}

SerialInterpreter::Read SerialInterpreter::readHeader(const SerialPortInfo &port, char &id)
{
    static constexpr char Tags[3] = {'E', 'G', 'D'};
    for (int pos = 0; pos < 3; ++pos) {
        char byte = 0;
        if (const int read = readTimed(port, &byte, 1, PositionWaitMs / 10); read != 0) {
            if (read != TimedOut)
                return Read::Stopped;
            byte = 0;
        }
        const bool good = pos == 0 ? byte == 'R' : pos == 1 ? byte == ' ' : interpreterIsAlnum(byte);
        if (!good) {
            if (isRestartByte(byte)) {
                m_serial.ungetChar(port.index, byte);
                return Read::Restart;
            }
            replyRecord(port, ' ', 0, Tags[pos]);
            return Read::Failed;
        }
        m_field[pos] = byte;
    }
    m_field[3] = 0;
    id = m_field[2];
    return Read::Ok;
}

SerialInterpreter::Read SerialInterpreter::readField(const SerialPortInfo &port, int length, Chars chars, char id,
                                                     uint number, char tag)
{
    static const char Letters[] = "ABCDGHIKLPQRSTUWXabcdeghijklpqstuwJ*+-";
    length = qBound(0, length, FieldSize - 1);
    for (int i = 0; i < length; ++i) {
        char byte = 0;
        if (const int read = readTimed(port, &byte, 1, FieldWaitMs / 10); read != 0) {
            if (read != TimedOut)
                return Read::Stopped;
            // A peer that stops in the middle of a field holds nobody: the
            // record ends as if the byte were wrong.
            replyRecord(port, id, number, tag);
            return Read::Failed;
        }
        bool good = (byte >= '0' && byte <= '9') || byte == ' ';
        if (!good && chars == Chars::Letters)
            good = byte != 0 && std::strchr(Letters, byte) != nullptr;
        if (!good && chars == Chars::Signed)
            good = byte == '-';
        if (!good) {
            if (isRestartByte(byte)) {
                m_serial.ungetChar(port.index, byte);
                return Read::Restart;
            }
            replyRecord(port, id, number, tag);
            return Read::Failed;
        }
        m_field[i] = byte;
    }
    m_field[length] = 0;
    return Read::Ok;
}

bool SerialInterpreter::fieldNumber(qulonglong &value) const
{
    return interpreterScan(m_field, value);
}

bool SerialInterpreter::fieldNumber(uint &value) const
{
    qulonglong wide = 0;
    if (!interpreterScan(m_field, wide))
        return false;
    value = uint(wide);
    return true;
}

bool SerialInterpreter::replyPortOf(char letter, const SerialPortInfo &source, SerialPortInfo &out) const
{
    switch (letter) {
    case 'A': out = {0, SerialEnum::SER_PCA}; return true;
    case 'B': out = {0, SerialEnum::SER_PCB}; return true;
    case 'C': out = {0, SerialEnum::SER_USB}; return true;
    case 'D': out = {0, SerialEnum::SERVER_TCP}; return true;
    case 'E': out = {0, SerialEnum::BLUETOOTH}; return true;
    case 'T': out = {0, SerialEnum::SER_ALL}; return true;
    case 'S': out = source; return true;
    default: return false;
    }
}

void SerialInterpreter::parseEvent(const SerialPortInfo &port, uint physicalChannel, bool esc)
{
    char selector = 0;
    if (readHeader(port, selector) != Read::Ok)
        return;
    SerialImportedEvent event;
    event.selector = selector;
    boost::optional<int> row;
    if (esc) {
        uint value = 0;
        if (readField(port, 6, Chars::Digits, 0, 0, '2') != Read::Ok)
            return;
        if (fieldNumber(value))
            row = int(value);
    }
    if (readField(port, 5, Chars::Digits, 0, 0, '2') != Read::Ok)
        return;
    if (!fieldNumber(event.bib))
        return;
    uint code = 0;
    if (readField(port, 3, Chars::Digits, 0, 0, '3') != Read::Ok)
        return;
    if (!fieldNumber(code))
        return;
    event.logicalChannel = int(interpreterLogicalChannel(code));
    if (readField(port, 3, Chars::Digits, 0, 0, '3') != Read::Ok)
        return;
    event.physicalChannel = physicalChannel;
    if (m_serial.getOutputProtocol() == SerialEnum::RADIO_MODEM_PROTOCOL) {
        uint value = 0;
        event.physicalChannel = fieldNumber(value) ? value : 0;
    }
    if (readField(port, 3, Chars::Digits, 0, 0, '4') != Read::Ok)
        return;
    if (!fieldNumber(event.run) || event.run >= 999)
        return;
    if (readField(port, 10, Chars::Digits, 0, 0, '6') != Read::Ok)
        return;
    qint64 time = 0;
    if (!DateTime::compactStringToTime(QString::fromLatin1(m_field).trimmed(), time))
        return;
    if (selector == 'u' || selector == 'p') {
        if (readField(port, 8, Chars::Signed, 0, 0, '7') != Read::Ok)
            return;
        const long long sign = std::strtoll(m_field, nullptr, 10);
        event.ticks = sign < 0 ? -time : time;
    } else {
        if (readField(port, 8, Chars::Digits, 0, 0, '7') != Read::Ok)
            return;
        qint64 date = 0;
        if (!DateTime::compactStringToDate(QString::fromLatin1(m_field).trimmed(), date))
            return;
        event.ticks = date + time;
        event.dated = true;
        event.row = row;
    }
    m_target.importEvent(event);
}

void SerialInterpreter::readZelkLine(const SerialPortInfo &port)
{
    // Raw bytes: the line's own layout checks them.
    const auto take = [&](int count, QByteArray &out) {
        out.clear();
        for (int i = 0; i < count; ++i) {
            char byte = 0;
            if (readTimed(port, &byte, 1, FieldWaitMs / 10) != 0)
                return false;
            out.append(byte);
        }
        return true;
    };
    QByteArray head;
    QByteArray bibText;
    QByteArray channelText;
    QByteArray timeText;
    QByteArray tail;
    if (!take(3, head) || head != "ST " || !take(4, bibText) || !take(5, channelText) || !take(13, timeText)
        || !take(3, tail) || tail != " 00")
        return;
    qulonglong bib = 0;
    if (!interpreterScan(bibText.constData(), bib))
        return;
    const QString channel = QString::fromLatin1(channelText).trimmed().toLower();
    static constexpr int Channels[10] = {0, 0xFFFF, 1, 2, 3, 4, 5, 6, 7, 8};
    int logical = -1;
    for (int c = 0; c < 10 && logical < 0; ++c) {
        if (channel.contains(QStringLiteral("c%1").arg(c)))
            logical = Channels[c];
    }
    if (logical < 0)
        return;
    qint64 time = 0;
    if (!DateTime::stringToTimeWithPoint(QString::fromLatin1(timeText), time))
        return;
    SerialImportedEvent event;
    event.selector = '0';
    event.bib = uint(bib);
    event.useCurrentRun = true;
    event.logicalChannel = logical;
    event.ticks = DateTime::getDate() + time;
    event.physicalChannel = InterpreterPcCode;
    event.dated = true;
    m_target.importEvent(event);
}

void SerialInterpreter::readSettings(const SerialPortInfo &port)
{
    SerialSettingsCommand command;
    if (readHeader(port, command.id) != Read::Ok)
        return;
    if (readField(port, 3, Chars::Digits, command.id, 0, '0') != Read::Ok)
        return;
    fieldNumber(command.number);
    if (readField(port, 4, Chars::Digits, command.id, command.number, 'C') != Read::Ok)
        return;
    command.command = QByteArray(m_field, 4);
    if (readField(port, 10, Chars::Letters, command.id, command.number, 'A') != Read::Ok)
        return;
    command.value = QByteArray(m_field, 10);
    if (!interpreterIsAlnum(command.value.at(0))) {
        replyRecord(port, command.id, command.number, 'A');
        return;
    }
    if (command.command.at(0) == '3') {
        // The device clock: checked, but a desktop never sets its host's clock.
        qint64 time = 0;
        unsigned first = 0;
        unsigned second = 0;
        const QByteArray v = command.value;
        const bool good = DateTime::compactStringToTime(QString::fromLatin1(v.left(6)), time)
            && std::sscanf(v.mid(6, 2).constData(), "%2u", &first) == 1
            && std::sscanf(v.mid(8, 2).constData(), "%2u", &second) == 1;
        if (!good)
            replyRecord(port, command.id, command.number, 'C');
        return;
    }
    m_target.applySettings(command);
}

void SerialInterpreter::readOutputCommand(const SerialPortInfo &port)
{
    SerialOutputCommand command;
    if (readHeader(port, command.id) != Read::Ok)
        return;
    const char id = command.id;
    if (readField(port, 1, Chars::Letters, id, 0, '9') != Read::Ok)
        return;
    char mode = m_field[0];
    if (mode == 'S') {
        if (port.type == SerialEnum::SER_PCA)
            mode = 'A';
        else if (port.type == SerialEnum::SER_PCB)
            mode = 'B';
        else
            return; // no track of its own on that port
    }
    // Modes C and D name no track of the link: they would act on whatever the last command left.
    if (!std::strchr("ABTabcdt", mode) || mode == 0) {
        replyRecord(port, id, 0, '0');
        return;
    }
    command.mode = mode;
    const auto number = [&](int length, char tag, uint &out) {
        if (readField(port, length, Chars::Digits, id, 0, tag) != Read::Ok)
            return false;
        out = 0;
        fieldNumber(out);
        return true;
    };
    uint channel = 0;
    if (!number(5, '2', command.firstNumber) || !number(3, '3', channel))
        return;
    command.firstChannel = interpreterLogicalChannel(channel);
    if (!number(3, '4', command.firstRun) || !number(5, '2', command.secondNumber) || !number(3, '3', channel))
        return;
    command.secondChannel = interpreterLogicalChannel(channel);
    if (!number(3, '4', command.secondRun))
        return;
    if (readField(port, 1, Chars::Digits, id, 0, 'F') != Read::Ok)
        return;
    const char sign = m_field[0];
    if (sign != '0' && sign != '1') {
        replyRecord(port, id, 0, 'F');
        return;
    }
    if (readField(port, 10, Chars::Digits, id, 0, '6') != Read::Ok)
        return;
    qint64 time = 0;
    const bool timeGood = DateTime::compactStringToTime(QString::fromLatin1(m_field).trimmed(), time);
    uint days = 0;
    if (!number(1, '7', days))
        return;
    uint interval = 0;
    if (!number(5, 'B', interval))
        return;
    if (readField(port, 1, Chars::Letters, id, 0, '9') != Read::Ok)
        return;
    if (!replyPortOf(m_field[0], port, command.outputPort)) {
        replyRecord(port, id, 0, '9');
        return;
    }
    if (command.firstRun >= 999 || command.secondRun >= 999 || !timeGood)
        return;
    command.offset = qint64(days) * InterpreterTicksPerDay + (sign == '1' ? -time : time);
    command.interval = qint64(interval) * 10;
    if (m_target.outputCommand(command, port, [&](char tag) { replyRecord(port, id, 0, tag); }))
        m_passEnded = true;
}

void SerialInterpreter::readEventRequest(const SerialPortInfo &port)
{
    char id = 0;
    if (readHeader(port, id) != Read::Ok)
        return;
    auto request = QSharedPointer<SerialRequest>::create();
    auto &slot = request->dc1;
    slot.id = id;
    if (readField(port, 3, Chars::Digits, id, 0, '0') != Read::Ok)
        return;
    fieldNumber(slot.number);
    const uint n = slot.number;
    if (readField(port, 5, Chars::Digits, id, n, '2') != Read::Ok)
        return;
    fieldNumber(slot.bib);
    if (readField(port, 1, Chars::Letters, id, n, '1') != Read::Ok)
        return;
    slot.code = m_field[0];
    uint value = 0;
    if (readField(port, 3, Chars::Digits, id, n, '3') != Read::Ok)
        return;
    fieldNumber(value);
    slot.logicalChannel = interpreterLogicalChannel(value);
    if (readField(port, 3, Chars::Digits, id, n, '4') != Read::Ok)
        return;
    fieldNumber(slot.run);
    if (slot.run >= 999) {
        replyRecord(port, id, n, '4');
        return;
    }
    if (readField(port, 3, Chars::Digits, id, n, '5') != Read::Ok)
        return;
    value = 0;
    fieldNumber(value);
    if (value != 0)
        slot.index = value - 1;
    if (readField(port, 1, Chars::Letters, id, n, '9') != Read::Ok)
        return;
    if (!replyPortOf(m_field[0], port, slot.replyPort)) {
        replyRecord(port, id, n, '9');
        return;
    }
    slot.pending = true;
    m_target.queueRequest(request);
}

void SerialInterpreter::readStatusRequest(const SerialPortInfo &port)
{
    char id = 0;
    if (readHeader(port, id) != Read::Ok)
        return;
    auto request = QSharedPointer<SerialRequest>::create();
    auto &slot = request->syn;
    slot.id = id;
    if (readField(port, 3, Chars::Digits, id, 0, '0') != Read::Ok)
        return;
    fieldNumber(slot.number);
    if (readField(port, 4, Chars::Digits, id, slot.number, 'C') != Read::Ok)
        return;
    std::memcpy(slot.code, m_field, 4);
    slot.code[4] = 0;
    if (readField(port, 1, Chars::Letters, id, slot.number, '9') != Read::Ok)
        return;
    if (!replyPortOf(m_field[0], port, slot.replyPort)) {
        replyRecord(port, id, slot.number, '9');
        return;
    }
    slot.pending = true;
    m_target.queueRequest(request);
}

void SerialInterpreter::readGroupsRequest(const SerialPortInfo &port)
{
    char id = 0;
    if (readHeader(port, id) != Read::Ok)
        return;
    auto request = QSharedPointer<SerialRequest>::create();
    auto &slot = request->sub;
    slot.id = id;
    if (readField(port, 3, Chars::Digits, id, 0, '0') != Read::Ok)
        return;
    fieldNumber(slot.number);
    if (readField(port, 1, Chars::Letters, id, slot.number, '9') != Read::Ok)
        return;
    if (!replyPortOf(m_field[0], port, slot.replyPort)) {
        replyRecord(port, id, slot.number, '9');
        return;
    }
    slot.pending = true;
    m_target.queueRequest(request);
}

void SerialInterpreter::readCancelRequest(const SerialPortInfo &port)
{
    char id = 0;
    if (readHeader(port, id) != Read::Ok)
        return;
    char letter = 0;
    if (const int read = readTimed(port, &letter, 1, FieldWaitMs / 10); read != 0) {
        if (read == TimedOut)
            replyRecord(port, id, 0, '0');
        return;
    }
    if (letter != 'C') {
        if (isRestartByte(letter))
            m_serial.ungetChar(port.index, letter);
        else
            replyRecord(port, id, 0, '0');
        return;
    }
    if (readField(port, 10, Chars::Digits, id, 0, '6') != Read::Ok)
        return;
    auto request = QSharedPointer<SerialRequest>::create();
    auto &slot = request->nak;
    slot.id = id;
    slot.letter = 'C';
    fieldNumber(slot.number);
    slot.pending = true;
    m_target.queueRequest(request);
}

void SerialInputTarget::clockMessage(const QString &, const QString &, const QString &, const QJsonArray &,
                                     const SerialPortInfo &)
{
}

void SerialInterpreter::readJsonFrame(const SerialPortInfo &port)
{
    const bool bluetooth = port.type == SerialEnum::BLUETOOTH;
    const int ticks = (bluetooth ? JsonBluetoothByteWaitMs : JsonByteWaitMs) / 10;
    QByteArray frame;
    bool overlong = false;
    for (;;) {
        char byte = 0;
        if (readTimed(port, &byte, 1, ticks) != 0)
            return; // the frame stopped coming: abandoned
        if (byte == Stx) {
            if (!overlong)
                break;
            return;
        }
        if (byte == Tab) {
            // A new frame starts; what came before it is dropped.
            frame.clear();
            overlong = false;
            continue;
        }
        if (overlong)
            continue;
        if (frame.size() >= m_maximumJsonFrame) {
            // Skipped up to its next TAB or STX, so the frames behind it are read.
            qWarning().noquote() << QStringLiteral("Serial input: JSON frame longer than %1 bytes dropped")
                                        .arg(m_maximumJsonFrame);
            frame = QByteArray();
            overlong = true;
            continue;
        }
        frame += byte;
    }
    QString type, section, id;
    QJsonArray data;
    if (!Utils::parseJsonData(QString::fromUtf8(frame), type, section, id, data)) {
        qWarning().noquote() << QStringLiteral("Serial input: a JSON frame that is no list envelope dropped");
        return;
    }
    const bool sema = type == QLatin1String("Sema");
    const bool clock = sema || type == QLatin1String("SemaACK") || type == QLatin1String("SemaError");
    if (clock) {
        m_target.clockMessage(type, section, id, data, port);
    } else if (type != QLatin1String("ACK")) {
        // Acknowledged only once stored: without the acknowledgement the peer sends it again.
        if (!m_target.hasRace() || !m_target.jsonFrame(type, section, id, data, port))
            return;
    }
    if (bluetooth || type.isEmpty() || id.isEmpty() || type == QLatin1String("ACK")
        || type == QLatin1String("SemaACK") || type == QLatin1String("SemaError"))
        return;
    if (sema && section == QLatin1String("Status"))
        return;
    const QString ack = Utils::createJsonData(QStringLiteral("ACK"), QString(), id, QJsonArray(), true);
    m_serial.serial_out(port, "%s", ack.toUtf8().constData());
}

} // namespace Vq::Kov3::UI

namespace Vq::Kov3::UI {

// ---- radio device frames ----

bool SerialInterpreter::readBtFrame(const SerialPortInfo &port)
{
    QByteArray frame("!");
    for (;;) {
        char byte = 0;
        if (readTimed(port, &byte, 1, BtFrameWaitMs / 10) != 0)
            return false;
        if (byte == '!') {
            frame = "!";
            continue;
        }
        frame += byte;
        if (byte == '\r')
            break;
        // No reply is that long: the bytes are no frame.
        if (frame.size() >= MaxBtFrame)
            return false;
    }
    if (!m_target.btDeviceFrame(frame, m_serial.portName(port.index)) && frame == "!MTU\r") {
        // The link reports no MTU of its own; 20 is the Bluetooth default.
        constexpr int LinkMtu = 0;
        m_serial.serial_out(port, "%cMTU%d%c", '!', LinkMtu > 0 ? LinkMtu : 20, '\r');
    }
    return true;
}

// ---- weather probe lines ----

namespace {

double interpreterRounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale; // halves away from zero
}

} // namespace

QList<QByteArray> SerialInterpreter::readProbeFields(const SerialPortInfo &port)
{
    QByteArray line;
    for (int pos = 0; pos < MaxLinePosition; ++pos) {
        char byte = 0;
        if (readTimed(port, &byte, 1, PositionWaitMs / 10) != 0 || byte == 0)
            return {};
        line += byte;
        if (line.endsWith("\r\n")) {
            line.chop(2);
            return line.split(',');
        }
    }
    return {};
}

void SerialInterpreter::readClimaLine(const SerialPortInfo &port)
{
    const QList<QByteArray> fields = readProbeFields(port);
    if (fields.size() != 12 || fields.at(0) != "Q")
        return;
    // The station writes '.' whatever the locale; a field that does not convert drops the line.
    bool ok = false;
    ClimaSample sample;
    sample.field1 = fields.at(1).toInt(&ok, 10);
    if (!ok)
        return;
    sample.field2 = interpreterRounded(fields.at(2).toDouble(&ok), 1);
    if (!ok)
        return;
    sample.field4 = interpreterRounded(fields.at(4).toDouble(&ok), 0);
    if (!ok)
        return;
    sample.field5 = fields.at(5).toInt(&ok, 10);
    if (!ok)
        return;
    sample.field6 = interpreterRounded(fields.at(6).toDouble(&ok), 1);
    if (!ok)
        return;
    sample.field7 = interpreterRounded(fields.at(7).toDouble(&ok), 1);
    if (!ok)
        return;
    sample.ticks = DateTime::getDateTime();
    m_target.climaSample(sample);
}

void SerialInterpreter::readSnowProbeLine(const SerialPortInfo &port)
{
    const QList<QByteArray> fields = readProbeFields(port);
    if (fields.size() != 6 || fields.at(0) != "CP-RTD200")
        return;
    bool ok = false;
    const double value = fields.at(3).toDouble(&ok);
    if (ok)
        m_target.snowTemperatureSample(interpreterRounded(value, 1));
}

} // namespace Vq::Kov3::UI

namespace Vq::Kov3::UI {

// ---- modem replies ----

// The modem's port as its reply rules read it.
class InterpreterModemSource : public ModemReplySource
{
public:
    InterpreterModemSource(SerialInterpreter &interpreter, const SerialPortInfo &port)
        : m_in(interpreter)
        , m_port(port)
    {
    }

    bool readLine(QByteArray &line, int waitMs) override
    {
        Q_UNUSED(waitMs) // each byte of a modem line is waited for the same time
        line = m_in.readModemLine(m_port, 0);
        return !line.isEmpty();
    }

    QByteArray drain() override { return m_in.readModemLine(m_port, 1); }

    void pause(int ms) override { m_in.m_target.pause(ms); }

    void importRecord(const QByteArray &record, bool forceDisplay) override
    {
        // Parsed at once as a record of the text-file port, on the SMS channel.
        Q_UNUSED(forceDisplay)
        const SerialPortInfo virtualPort {SerialEnum::SER_VIRTUAL, SerialEnum::SER_VIRTUAL};
        m_in.m_serial.putReceivedData(virtualPort.index, record.constData(), record.size());
        m_in.parseEvent(virtualPort, SmsPhysicalCode, false);
    }

    static constexpr uint SmsPhysicalCode = 218;

private:
    SerialInterpreter &m_in;
    SerialPortInfo m_port;
};

const char *const SerialInterpreter::ModemKeywords[] = {"RING",    "NO CARRIER", "CONNECT", "+COPS: ", "+CSQ: ",
                                                        "+CMT: ",  "+CSMS: ",    "+CML: ",  "+CMGL: ", "+CNUM: ",
                                                        "+CREG: ", "OK",         ">",       "ERROR",   nullptr};

int SerialInterpreter::readTimed(const SerialPortInfo &port, char *buffer, int count, int ticks, int mode)
{
    for (int i = 0; i < count; ++i) {
        if (m_target.stopRequested())
            return -1;
        if (mode == TimedFirstEmpty && m_serial.isInputEmpty(port.index))
            return -1;
        // The wait starts again with every byte.
        if (!nextByte(port, buffer[i], ticks * 10))
            return m_target.stopRequested() ? -1 : TimedOut;
    }
    return 0;
}

QByteArray SerialInterpreter::readModemLine(const SerialPortInfo &port, int mode)
{
    QByteArray line;
    char byte = 0;
    do {
        if (readTimed(port, &byte, 1, ModemByteTicks) != 0)
            return line;
    } while (byte == '\r' || byte == '\n');
    line += byte;
    if (mode == 1)
        m_target.pause(200);
    while (line.size() < ModemMaxLine && readTimed(port, &byte, 1, ModemByteTicks) == 0) {
        if (mode == 0 && byte == '\r')
            break;
        line += byte;
    }
    return line;
}

void SerialInterpreter::readModemReply(const SerialPortInfo &port, char lead)
{
    QByteArray text(1, lead);
    const char *keyword = nullptr;
    for (;;) {
        bool prefix = false;
        for (const char *const *k = ModemKeywords; *k; ++k) {
            if (text == *k) {
                keyword = *k;
                break;
            }
            prefix = prefix || QByteArray(*k).startsWith(text);
        }
        if (keyword)
            break;
        const char last = text.back();
        if (!prefix || text.size() >= ModemMaxKeyword) {
            // Not a reply: a record that starts inside it is read next.
            if (isRestartByte(last))
                m_serial.ungetChar(port.index, last);
            return;
        }
        char byte = 0;
        if (const int read = readTimed(port, &byte, 1, PositionWaitMs / 10); read != 0) {
            if (read != TimedOut)
                return;
            byte = 0;
        }
        text += byte;
    }
    QByteArray line(keyword);
    // The replies with values carry them on the rest of their line.
    if (line.startsWith('+'))
        line += readModemLine(port, 0);
    InterpreterModemSource source(*this, port);
    m_target.modemReply(line, source);
}

} // namespace Vq::Kov3::UI
