#include "boardframes.h"

#include "datetime.h"
#include "utils.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Vq::Kov3::UI::BoardFrames {

namespace {

constexpr char FrameSOH = 0x01;
constexpr char FrameSTX = 0x02;
constexpr char FrameEOT = 0x04;
constexpr char FrameBS = 0x08;
constexpr char FrameLF = 0x0A;
constexpr char FrameFF = 0x0C;
constexpr char FrameCR = 0x0D;
constexpr char FrameDLE = 0x10;
constexpr char FrameDC3 = 0x13;
constexpr char FrameDC4 = 0x14;
constexpr unsigned FrameRunningMode = 0x2000;

enum FramePrecision { FrameDmil = 0, FrameMil = 1, FrameCen = 2, FrameDec = 3, FrameSec = 5 };

// Writes value zero-padded to width digits at position; a value that does not
// fit leaves the field as it is (blank), so a line never grows.
void putFrameNumber(QByteArray &line, int position, int width, qint64 value)
{
    if (value < 0 || position < 0 || position + width > line.size())
        return;
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, "%0*lld", width, static_cast<long long>(value));
    if (length != width)
        return;
    line.replace(position, width, digits, width);
}

// The same, blank-padded on the left ("%3u").
void putFrameNumberRight(QByteArray &line, int position, int width, qint64 value)
{
    if (value < 0 || position < 0 || position + width > line.size())
        return;
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, "%*lld", width, static_cast<long long>(value));
    if (length != width)
        return;
    line.replace(position, width, digits, width);
}

void putFrameBytes(QByteArray &line, int position, const QByteArray &bytes)
{
    const int room = int(line.size()) - position;
    if (position < 0 || room <= 0)
        return;
    line.replace(position, std::min(int(bytes.size()), room), bytes.constData(), std::min(int(bytes.size()), room));
}

DateTime::TimeParts framePartsOf(qint64 time)
{
    DateTime::TimeParts parts;
    DateTime::toTimeParts(time, parts, 0);
    return parts;
}

// The text of the time formatter in running form, from its first shown
// position, as the other makers' boards take it.
struct FrameFormatted
{
    char text[32] = {};
    unsigned start = 0;
    int length = 0;
};

FrameFormatted frameFormatRunning(qint64 time, unsigned lead, unsigned cut, bool onlySeconds, bool withoutSeparators)
{
    FrameFormatted f;
    f.start = DateTime::timeFormatter(time, f.text, int(sizeof f.text), FrameRunningMode | (lead << 8) | cut,
                                      onlySeconds, withoutSeparators, 0, false, nullptr);
    f.length = int(std::strlen(f.text));
    if (int(f.start) > f.length)
        f.start = unsigned(f.length);
    return f;
}

// A field of exactly width characters: cut or padded with blanks on the right.
QByteArray frameFixedWidth(QByteArray text, int width)
{
    if (text.size() > width)
        text.truncate(width);
    while (text.size() < width)
        text += ' ';
    return text;
}

struct FrameCut
{
    unsigned lead;
    unsigned cut;
    int suffix;
};

int frameKnownPrecision(int precision, int fallback)
{
    switch (precision) {
    case FrameDmil: case FrameMil: case FrameCen: case FrameDec: case FrameSec:
        return precision;
    default:
        return fallback;
    }
}

FrameCut vr975Cut(int precision, bool running)
{
    switch (frameKnownPrecision(precision, FrameDec)) {
    case FrameDmil: return running ? FrameCut{5, 4, 4} : FrameCut{5, 0, 0};
    case FrameMil: return running ? FrameCut{4, 4, 3} : FrameCut{4, 1, 0};
    case FrameCen: return running ? FrameCut{3, 4, 2} : FrameCut{3, 2, 0};
    case FrameSec: return FrameCut{0, 5, 0};
    default: return running ? FrameCut{2, 4, 1} : FrameCut{2, 3, 0};
    }
}

FrameCut pendrelCut(int precision, bool running)
{
    switch (frameKnownPrecision(precision, FrameDec)) {
    case FrameDmil: return running ? FrameCut{7, 4, 4} : FrameCut{7, 0, 0};
    case FrameMil: return running ? FrameCut{6, 4, 3} : FrameCut{6, 1, 0};
    case FrameCen: return running ? FrameCut{4, 4, 2} : FrameCut{4, 2, 0};
    case FrameSec: return FrameCut{1, 5, 0};
    default: return running ? FrameCut{3, 4, 1} : FrameCut{3, 3, 0};
    }
}

FrameCut longinesCut(int precision, bool running, bool withDecimal)
{
    switch (frameKnownPrecision(precision, FrameDmil)) {
    case FrameSec: return FrameCut{2, 4, 2};
    case FrameDec: return running && !withDecimal ? FrameCut{2, 4, 2} : FrameCut{2, 3, 1};
    default:
        if (!running)
            return FrameCut{2, 2, 0};
        return withDecimal ? FrameCut{2, 3, 1} : FrameCut{2, 4, 2};
    }
}

FrameCut omegaCut(int precision, bool running, bool withDecimal)
{
    switch (frameKnownPrecision(precision, FrameDmil)) {
    case FrameSec: return FrameCut{0, 4, 3};
    case FrameDec: return running && !withDecimal ? FrameCut{0, 4, 3} : FrameCut{0, 3, 2};
    default:
        if (!running)
            return FrameCut{0, 2, 1};
        return withDecimal ? FrameCut{0, 3, 2} : FrameCut{0, 4, 3};
    }
}

// Control bytes inside a name would end or split a frame on the board.
QByteArray frameWithoutControls(QByteArray text)
{
    for (char &c : text) {
        if (uchar(c) < 0x20 || uchar(c) == 0x7F)
            c = ' ';
    }
    return text;
}

} // namespace

// ---------------------------------------------------------------------------
// Line protocol

QByteArray lineProtocolDigits(const TimeOptions &options, char state, qint64 time, int blankLimit)
{
    const DateTime::TimeParts p = framePartsOf(time);
    char text[32] = {};
    if (!options.onlySeconds) {
        std::snprintf(text, sizeof text, "%02u:%02u:%02u.%04u ", p.hours, p.minutes, p.seconds, p.tenThousandths);
    } else {
        const unsigned total = p.hours * 3600u + p.minutes * 60u + p.seconds;
        if (options.timeWithoutPoint)
            std::snprintf(text, sizeof text, "  %6.6u.%04u ", total, p.tenThousandths);
        else
            std::snprintf(text, sizeof text, "%02u:%02u:%02u.%04u ", total / 10000u, (total / 100u) % 100u,
                          total % 100u, p.tenThousandths);
    }

    int replaced = 0;
    char lastReplaced = 0;
    if (options.visualizationMode == FrameRunningMode) {
        const int limit = std::clamp(blankLimit, 0, 12);
        while (replaced < limit) {
            const char c = text[replaced];
            if (c != '0' && c != ':' && c != ' ')
                break;
            lastReplaced = c;
            text[replaced++] = ' ';
        }
    }
    if (time < 0) {
        // The sign always shows: just before the first digit left, or in the
        // first position when nothing was blanked.
        if (replaced == 0) {
            text[0] = '-';
        } else if (lastReplaced == ':') {
            if (replaced >= 3) {
                text[replaced - 3] = '-';
                text[replaced - 2] = ' ';
                text[replaced - 1] = ' ';
            }
        } else {
            text[replaced - 1] = '-';
        }
    }

    int blanked = 0;
    switch (state) {
    case '2': blanked = 2; break;
    case '1': case '3': blanked = 4; break;
    default:
        switch (options.precision) {
        case FrameCen: blanked = 1; break;
        case FrameDec: blanked = 2; break;
        case FrameSec: blanked = 4; break;
        default: blanked = 0; break;
        }
    }
    for (int i = 0; i < blanked; ++i)
        text[11 - i] = ' ';
    return QByteArray(text, 12);
}

QByteArray lineProtocolTimeLine(const TimeOptions &options, unsigned row, qint64 bib, qint64 time, qint64 rank,
                                char state, int blankLimit)
{
    if (row > 15)
        return QByteArray();
    const QByteArray digits = lineProtocolDigits(options, state == '0' ? 'A' : state, time, blankLimit);
    QByteArray line(LineLength, ' ');
    line[LineLength - 1] = FrameCR;
    const bool showBib = isShownBib(bib);
    const bool showRank = isShownRank(rank);
    if (row != 0) {
        line[0] = char(64 + row);
        if (showBib)
            putFrameNumber(line, 1, 3, bib);
        putFrameBytes(line, 9, digits);
        if (showRank)
            putFrameNumber(line, 21, 2, rank);
        return line;
    }
    if (showBib)
        putFrameNumber(line, 0, 3, bib);
    putFrameBytes(line, 8, digits);
    if (static_cast<signed char>(state) >= 'A') {
        line[3] = state;
        if (showRank)
            putFrameNumber(line, 20, 2, rank);
    } else {
        line[3] = '.';
    }
    return line;
}

QByteArray lineProtocolBlankLine(unsigned row)
{
    if (row > 15)
        return QByteArray();
    QByteArray line(LineLength, ' ');
    if (row != 0)
        line[0] = char(64 + row);
    line[LineLength - 1] = FrameCR;
    return line;
}

QByteArray lineProtocolClearLine(const boost::optional<unsigned> &index)
{
    if (index && *index > MaxLineIndex)
        return QByteArray();
    QByteArray line(CounterLineLength, ' ');
    line[0] = index ? char('A' + *index) : 'L';
    line[4] = 'C';
    line[CounterLineLength - 1] = FrameCR;
    return line;
}

QByteArray lineProtocolCountLine(const TimeOptions &options, unsigned index, unsigned count, qint64 time)
{
    if (index > MaxLineIndex)
        return QByteArray();
    QByteArray line(CounterLineLength, ' ');
    line[0] = char('A' + index);
    line[4] = 'C';
    // Ten shows as 0; a wider count has no digit on the board.
    if (count == 10)
        line[10] = '0';
    else if (count >= 1 && count <= 9)
        line[10] = char('0' + count);
    putFrameBytes(line, 12, lineProtocolDigits(options, 'C', time, 7).mid(3, 9));
    line[CounterLineLength - 1] = FrameCR;
    return line;
}

QByteArray lineProtocolLaneLine(const TimeOptions &options, unsigned lane, qint64 time)
{
    if (lane > MaxLineIndex)
        return QByteArray();
    QByteArray line(LaneLineLength, ' ');
    line[0] = char('A' + lane);
    line[4] = '.';
    putFrameBytes(line, 12, lineProtocolDigits(options, options.runningWithDecimal ? '2' : '1', time, 7).mid(3, 7));
    line[LaneLineLength - 1] = FrameCR;
    return line;
}

QByteArray lineProtocolValueLine(const TimeOptions &options, qint64 bib, qint64 time, double value, char state)
{
    QByteArray line(LineLength, ' ');
    if (isShownBib(bib))
        putFrameNumber(line, 0, 3, bib);
    line[3] = static_cast<signed char>(state) >= 'A' ? state : '.';
    putFrameBytes(line, 8, lineProtocolDigits(options, state == '0' ? 'A' : state, time, 7));
    if (std::isfinite(value) && value >= 0) {
        const qint64 ticks = Utils::secondsToTicks(value);
        putFrameNumber(line, 20, 2, (ticks / 50000) % 100);
    }
    line[LineLength - 1] = FrameCR;
    return line;
}

QByteArray lineProtocolRankLines(const TimeOptions &options, qint64 bib, qint64 time,
                                 const boost::optional<qint64> &penalty, char state, qint64 rank, int showJumpingStatus)
{
    if (showJumpingStatus == 8 || showJumpingStatus == 9)
        state = '3';
    const QByteArray digits = lineProtocolDigits(options, state == '0' ? 'A' : state, time, 7);
    const DateTime::TimeParts p = framePartsOf(penalty.value_or(0));
    const qint64 seconds = (qint64(p.hours) * 3600 + p.minutes * 60 + p.seconds) % 1000;
    const qint64 hundredths = p.tenThousandths / 100;

    // Every rank line is 24 bytes like the protocol's other lines: a blank
    // before the CR, and nothing after it.
    QByteArray timeLine(LineLength, ' ');
    putFrameNumberRight(timeLine, 0, 3, seconds);
    putFrameBytes(timeLine, 8, digits);
    putFrameNumber(timeLine, 20, 2, hundredths);
    timeLine[LineLength - 1] = FrameCR;
    if (state == '1' || state == '2' || state == '3') {
        timeLine[3] = '.';
        return timeLine;
    }
    QByteArray first(LineLength, ' ');
    first[0] = 'A';
    if (isShownBib(bib))
        putFrameNumber(first, 1, 3, bib);
    if (isShownRank(rank))
        putFrameNumber(first, 21, 2, rank);
    first[LineLength - 1] = FrameCR;
    return first + timeLine;
}

char lineProtocolChannelLetter(qint64 logicalChannel, int displayMode)
{
    switch (logicalChannel) {
    case 1: return 'A';
    case 2: return 'B';
    case 3: return 'E';
    case 4: return 'F';
    case 5: return 'G';
    case 6: return 'H';
    case 7: return 'I';
    default: break;
    }
    if (logicalChannel <= 61440)
        return 'B';
    // SHOW_MANCHE and SHOW_FORERUNNER
    return displayMode == 0 || displayMode == 7 ? 'C' : 'D';
}

void writeSpeedTrackHalf(QByteArray &record, int track, bool hideHundredths, quint32 bib,
                         const boost::optional<qint64> &runTime, const boost::optional<qint64> &lapTime,
                         const boost::optional<qint64> &finalTime, const boost::optional<quint32> &rank)
{
    if (record.size() != SpeedTrackLength)
        record = QByteArray(SpeedTrackLength, '\0');
    const int base = track == 0 ? 1 : 22;
    if (bib == NoCompetitor) {
        record.replace(base, SpeedTrackHalfLength, QByteArray(SpeedTrackHalfLength, ' '));
        return;
    }
    record.replace(base, 4, "    ", 4);
    char field[16];
    if (runTime) {
        const DateTime::TimeParts p = framePartsOf(*runTime);
        const long long m = p.minutes, s = p.seconds, h = p.tenThousandths / 100;
        if (m != 0)
            std::snprintf(field, sizeof field, hideHundredths ? "%2lld%02lld  " : "%2lld%02lld%02lld", m, s, h);
        else if (hideHundredths)
            std::snprintf(field, sizeof field, "  %2lld  ", s);
        else
            std::snprintf(field, sizeof field, "  %2lld%02lld", s, h);
        record.replace(base + 4, 6, field, 6);
    }
    if (lapTime) {
        const DateTime::TimeParts p = framePartsOf(*lapTime);
        const long long s = p.seconds, h = p.tenThousandths / 100;
        if (s != 0)
            std::snprintf(field, sizeof field, "%2lld%02lld", s, h);
        else
            std::snprintf(field, sizeof field, " 0%2lld", h);
        record.replace(base + 10, 4, field, 4);
    }
    if (finalTime) {
        const DateTime::TimeParts p = framePartsOf(*finalTime);
        const long long m = p.minutes, s = p.seconds;
        if (m != 0)
            std::snprintf(field, sizeof field, "%2lld%02lld", m, s);
        else
            std::snprintf(field, sizeof field, "  %2lld", s);
        record.replace(base + 14, 4, field, 4);
    }
    if (rank) {
        QByteArray text(2, ' ');
        if (isShownRank(*rank)) {
            std::snprintf(field, sizeof field, "%-2u", unsigned(*rank));
            text = QByteArray(field, 2);
        }
        record.replace(base + 18, 2, text);
    }
}

// ---------------------------------------------------------------------------
// Other makers

QByteArray osm6Line(unsigned row, const QByteArray &text)
{
    if (row > 10)
        return QByteArray();
    const QByteArray clean = frameWithoutControls(text);
    QByteArray frame;
    frame.reserve(int(23 + row));
    frame += FrameSOH;
    frame += FrameDC4;
    frame += "S02";
    frame += FrameSTX;
    frame += FrameBS;
    frame += QByteArray(int(row), FrameLF);
    frame += clean.isEmpty() ? ' ' : clean.at(0);
    frame += ' ';
    frame += FrameSTX;
    frame += frameFixedWidth(clean.mid(1), 11);
    frame += ' ';
    frame += FrameEOT;
    return frame;
}

QByteArray geminiClear()
{
    return QByteArray("\x01\x02\x0C\x04", 4);
}

QByteArray geminiTime(qint64 bib, qint64 time, int precision, char state)
{
    char text[32] = {};
    DateTime::timeFormatter(time, text, int(sizeof text), 0x4020, false, false, 0, false, nullptr);
    QByteArray shown = frameFixedWidth(QByteArray(text), 12);
    if (state == 'R')
        shown.replace(9, 3, "   ", 3);
    QByteArray frame(24, ' ');
    frame[0] = FrameSOH;
    frame[1] = FrameDC4;
    frame[2] = state;
    frame[3] = '0';
    frame[4] = precision == 0 || precision == 1 ? '3' : '2';
    frame[5] = FrameSTX;
    frame[6] = FrameBS;
    if (isShownBib(bib))
        putFrameNumber(frame, 7, 3, bib);
    frame[10] = FrameSTX;
    frame.replace(11, 12, shown);
    frame[23] = FrameEOT;
    return frame;
}

QByteArray packTelecronDigits(const QByteArray &twelve)
{
    const auto nibble = [](char c) -> uchar { return c >= '0' && c <= '9' ? uchar(c - '0') : uchar(0x0A); };
    const QByteArray text = frameFixedWidth(twelve, 12);
    QByteArray packed(6, '\0');
    for (int i = 0; i < 6; ++i)
        packed[i] = char(uchar(nibble(text.at(2 * i)) << 4) | nibble(text.at(2 * i + 1)));
    return packed;
}

QByteArray telecronClear()
{
    return QByteArray("\x1E\x00", 2) + packTelecronDigits(QByteArray(12, ' ')) + QByteArray(1, char(0xF0));
}

QByteArray telecronTime(const TimeOptions &options, qint64 bib, qint64 time, char state)
{
    const DateTime::TimeParts p = framePartsOf(time);
    char digits[32] = {};
    if (options.onlySeconds) {
        const unsigned total = p.hours * 3600u + p.minutes * 60u + p.seconds;
        std::snprintf(digits, sizeof digits, "%02u%02u%02u%02u", total / 10000u, (total / 100u) % 100u, total % 100u,
                      p.tenThousandths / 100u);
    } else {
        std::snprintf(digits, sizeof digits, "%02u%02u%02u%02u", p.hours, p.minutes, p.seconds, p.tenThousandths / 100u);
    }
    if (options.visualizationMode == FrameRunningMode) {
        for (int i = 0; i < 5 && digits[i] == '0'; ++i)
            digits[i] = ' ';
    }
    int blanked = 0;
    if (state == '0')
        blanked = 2;
    else if (options.precision == FrameDec)
        blanked = 1;
    else if (options.precision == FrameSec)
        blanked = 2;
    for (int i = 0; i < blanked; ++i)
        digits[7 - i] = ' ';

    QByteArray text;
    for (int pair = 3; pair >= 0; --pair)
        text.append(digits + 2 * pair, 2);
    QByteArray bibText(4, ' ');
    if (isShownBib(bib))
        putFrameNumberRight(bibText, 0, 3, bib);
    text += bibText.mid(2, 2) + bibText.left(2);
    return QByteArray("\x1E\x00", 2) + packTelecronDigits(text) + QByteArray(1, char(0xF0));
}

QByteArray vr975Clear()
{
    return QByteArray("\x02" "13        \n");
}

QByteArray vr975Time(qint64 time, int precision, bool running, bool onlySeconds)
{
    const FrameCut cut = vr975Cut(precision, running);
    const FrameFormatted f = frameFormatRunning(time, cut.lead, cut.cut, onlySeconds, false);
    const QByteArray field = QByteArray(f.text + f.start) + QByteArray(cut.suffix, ' ');
    return QByteArray(1, FrameSTX) + "13" + frameFixedWidth(field, 8) + QByteArray(1, FrameLF);
}

QString pendrelClear()
{
    return QString(6, QLatin1Char(' '));
}

QString pendrelTime(qint64 time, int precision, bool running, bool onlySeconds)
{
    const FrameCut cut = pendrelCut(precision, running);
    FrameFormatted f = frameFormatRunning(time, cut.lead, cut.cut, onlySeconds, false);
    QString text = QString::fromLatin1(f.text);
    // A blanked colon keeps the narrow width of the colon on the clock.
    for (int position : {2, 5}) {
        if (position < text.size() && text.at(position) == QLatin1Char(' '))
            text[position] = QChar(0xFF);
    }
    return text.mid(int(f.start)) + QString(cut.suffix, QLatin1Char(' '));
}

QByteArray longinesClear()
{
    QByteArray frame("$CST>", 5);
    frame += QByteArray("\x00\x07", 2);
    frame += 'D';
    frame += "      ";
    frame += char(0x04);
    return frame;
}

QByteArray longinesTime(qint64 time, int precision, bool running, bool runningWithDecimal, bool onlySeconds)
{
    const FrameCut cut = longinesCut(precision, running, runningWithDecimal);
    const FrameFormatted f = frameFormatRunning(time, cut.lead, cut.cut, onlySeconds, true);
    QByteArray text(f.text, f.length);
    // The board takes the digit with bit 7 set as the one before its separator.
    QList<int> marked {4, 5};
    if (frameKnownPrecision(precision, FrameDmil) != FrameSec)
        marked << 7;
    for (int position : marked) {
        if (position < text.size())
            text[position] = char(uchar(text.at(position)) | 0x80);
    }
    QByteArray data = text.mid(3);
    const auto isBlank = [](char c) { return c == ' ' || uchar(c) == 0xA0; };
    int from = 0;
    int to = int(data.size());
    while (from < to && isBlank(data.at(from)))
        ++from;
    while (to > from && isBlank(data.at(to - 1)))
        --to;
    data = data.mid(from, to - from) + QByteArray(cut.suffix, ' ');
    unsigned sum = 0x44;
    for (const char c : data)
        sum += uchar(c);
    QByteArray frame("$CST>", 5);
    frame += QByteArray("\x00\x07", 2);
    frame += 'D';
    frame += data;
    frame += char(sum & 0xFF);
    return frame;
}

namespace {
QByteArray omegaFrame(char state, const QByteArray &field)
{
    QByteArray frame;
    frame += FrameSOH;
    frame += FrameDC3;
    frame += state;
    frame += " F$";
    frame += FrameSTX;
    frame += FrameDLE;
    frame += "0000";
    frame += frameFixedWidth(field, 12);
    frame += FrameEOT;
    return frame;
}
} // namespace

QByteArray omegaClear()
{
    return omegaFrame('N', QByteArray(12, ' '));
}

QByteArray omegaTime(qint64 time, int precision, bool running, bool runningWithDecimal, bool onlySeconds)
{
    const FrameCut cut = omegaCut(precision, running, runningWithDecimal);
    const FrameFormatted f = frameFormatRunning(time, cut.lead, cut.cut, onlySeconds, false);
    return omegaFrame(running ? 'R' : 'N', QByteArray(f.text, f.length) + QByteArray(cut.suffix, ' '));
}

} // namespace Vq::Kov3::UI::BoardFrames
