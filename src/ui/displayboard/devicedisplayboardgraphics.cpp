// Graphic drawing operations of the board device and the fitting of texts to
// the boards' character widths.
#include "devicedisplayboard.h"

#include "datetime.h"

#include <cstring>

namespace Vq::Kov3::UI {

namespace {

// Widths of the codes 32 to 255, sixteen a row.
constexpr uchar WidthsG2[224] = {
    7, 3, 6, 7, 6, 9, 9, 3, 4, 4, 6, 7, 3, 4, 3, 5,         7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 3, 3, 7, 8, 7, 8,
    11, 8, 8, 8, 8, 7, 7, 9, 8, 3, 7, 8, 7, 10, 8, 9,       8, 9, 9, 8, 9, 8, 10, 10, 8, 9, 8, 4, 5, 4, 7, 8,
    4, 7, 7, 7, 7, 7, 6, 7, 7, 3, 4, 7, 3, 11, 7, 7,        7, 7, 6, 7, 5, 7, 8, 12, 7, 8, 6, 5, 2, 5, 8, 9,
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 5, 4, 4, 7, 6, 6,         11, 13, 7, 7, 7, 7, 7, 8, 8, 7, 6, 8, 8, 7, 7, 7,
    4, 7, 7, 7, 7, 5, 5, 8, 4, 8, 11, 12, 3, 7, 7, 8,       8, 5, 9, 4, 13, 7, 4, 13, 3, 3, 6, 6, 5, 8, 14, 5,
    12, 7, 4, 11, 9, 5, 11, 4, 11, 7, 5, 5, 4, 3, 3, 9,     11, 7, 8, 7, 8, 7, 6, 7, 7, 7, 7, 7, 5, 7, 4, 6,
    6, 6, 9, 8, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,         5, 7, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
};

constexpr uchar WidthsG3[224] = {
    15, 5, 11, 15, 11, 22, 18, 5, 6, 6, 9, 15, 5, 15, 5, 5,         15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 5, 5, 14, 14, 14, 13,
    21, 16, 17, 16, 17, 15, 14, 18, 16, 5, 13, 17, 14, 20, 16, 19,  16, 19, 16, 14, 15, 16, 19, 20, 17, 17, 16, 9, 5, 9, 14, 15,
    5, 12, 11, 11, 11, 10, 10, 11, 11, 4, 10, 12, 10, 14, 11, 12,   10, 12, 11, 9, 12, 11, 12, 14, 10, 10, 10, 10, 5, 10, 9, 15,
    15, 11, 10, 12, 12, 12, 12, 15, 10, 10, 10, 6, 6, 5, 15, 12,    15, 16, 15, 12, 12, 12, 11, 11, 10, 16, 14, 15, 10, 12, 14, 15,
    12, 6, 12, 11, 11, 15, 7, 7, 15, 5, 9, 15, 15, 16, 9, 9,        16, 16, 6, 15, 6, 17, 11, 5, 16, 4, 4, 8, 8, 6, 11, 18,
    7, 14, 9, 5, 15, 9, 7, 14, 5, 14, 12, 8, 5, 5, 4, 5,            12, 16, 16, 10, 16, 12, 14, 7, 12, 15, 15, 15, 15, 15, 15, 15,
    6, 10, 5, 13, 13, 13, 13, 14, 14, 14, 14, 14, 14, 10, 15, 14,   15, 12, 15, 15, 15, 15, 12, 15, 15, 15, 15, 15, 15, 6, 15, 5,
};

// LED-2 and LED-3 list the codes 32 to 127; 128 to 252 share one width, 253 to 255 another.
constexpr uchar WidthsLed2[96] = {
    10, 4, 8, 10, 8, 15, 12, 4, 5, 5, 7, 10, 4, 10, 4, 6,   10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 4, 4, 9, 9, 9, 10,
    15, 12, 11, 12, 11, 10, 10, 12, 11, 4, 10, 12, 10, 14, 11, 12, 10, 13, 12, 11, 12, 11, 12, 17, 12, 12, 10, 4, 6, 4, 10, 11,
    5, 9, 10, 9, 10, 9, 8, 7, 10, 4, 6, 9, 4, 14, 10, 10,   7, 7, 7, 9, 7, 10, 10, 14, 11, 8, 10, 5, 4, 5, 9, 18,
};

constexpr uchar WidthsLed3[96] = {
    20, 6, 14, 20, 15, 29, 25, 6, 8, 8, 14, 20, 6, 20, 6, 11,      20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 6, 6, 19, 19, 19, 19,
    26, 26, 22, 23, 22, 20, 18, 25, 21, 6, 18, 23, 19, 26, 21, 25, 21, 25, 23, 21, 20, 21, 25, 34, 25, 24, 22, 10, 11, 10, 18, 21,
    10, 18, 19, 18, 19, 18, 13, 14, 17, 6, 9, 18, 6, 28, 18, 20,   14, 14, 13, 17, 13, 18, 20, 28, 20, 15, 17, 11, 5, 11, 20, 20,
};

// Characters outside the tables: controls take the blank's width, and what
// lies beyond Latin-1 is drawn as '?', so it takes the width of '?'.
ushort widthTableCode(ushort code)
{
    if (code > 255)
        return '?';
    if (code < 32)
        return ' ';
    return code;
}

int ledDigitWidth(ushort code)
{
    switch (code) {
    case ',': case '.': case ':': case ';': case 253: case 254: case 255:
        return 10;
    case '/':
        return 17;
    default:
        return 18;
    }
}

int ledTableWidth(const uchar (&table)[96], ushort code, int high, int narrow)
{
    if (code >= 253)
        return narrow;
    if (code >= 128)
        return high;
    return table[code - 32];
}

// y of the graphic board's rows (24 high, sub-rows at 0, 8, 12, 16) in the
// LED boards' rows (32 high, sub-rows at 0, 11, 16, 22).
int mapLedRow(int y)
{
    int row = y / 24;
    int rest = y % 24;
    if (rest < 0) {
        rest += 24;
        --row;
    }
    switch (rest) {
    case 8: rest = 11; break;
    case 12: rest = 16; break;
    case 16: rest = 22; break;
    default: break;
    }
    return row * 32 + rest;
}

int mapLedColumn(int x)
{
    return int(quint32(x) * 128u / 90u);
}

void boundToBoard(int &x, int &y, int width, int height)
{
    if (x > width)
        x %= width;
    if (y > height)
        y %= height;
}

bool isNarrowOrColon(QChar c)
{
    return c.unicode() == 0xFF || c == QLatin1Char(':');
}

} // namespace

void DeviceDisplayboard::mapLedCoordinates(int &x, int &y)
{
    x = mapLedColumn(x);
    y = mapLedRow(y);
}

int DeviceDisplayboard::characterWidth(int displayType, uint font, ushort code)
{
    code = widthTableCode(code);
    const bool led = isLedBoard(displayType);
    switch (font) {
    case 1:
        return led ? 7 : 6;
    case 2:
        return led ? ledTableWidth(WidthsLed2, code, 18, 4) : WidthsG2[code - 32];
    case 3:
        return led ? ledTableWidth(WidthsLed3, code, 20, 6) : WidthsG3[code - 32];
    case 4:
        if (led)
            return ledDigitWidth(code);
        return code == '.' || code == ':' || code == 255 ? 7 : 15;
    case 6:
        if (led)
            return ledDigitWidth(code);
        return code == '.' || code == ':' || code == 255 ? 5 : 13;
    default:
        return 0;
    }
}

int DeviceDisplayboard::fitTextToWidth(int displayType, QString &text, int &maxWidth, uint font, bool fromRight)
{
    const bool fitted = font >= 1 && font <= 6 && font != 5;
    if (!fitted)
        return int(text.size());
    if (displayType == 13)
        maxWidth = maxWidth * 128 / 90;
    const int count = int(text.size());
    int sum = 0;
    if (!fromRight) {
        for (int i = 0; i < count; ++i) {
            sum += characterWidth(displayType, font, text.at(i).unicode());
            if (sum > maxWidth) {
                text.truncate(i);
                return i;
            }
        }
    } else {
        for (int i = count - 1; i >= 0; --i) {
            sum += characterWidth(displayType, font, text.at(i).unicode());
            if (sum > maxWidth) {
                text = text.mid(i + 1);
                return int(text.size());
            }
        }
    }
    return count;
}

void DeviceDisplayboard::clearGraphicRect(int displayType, int x, int y, int width, int height, uint operation)
{
    if (isLedBoard(displayType)) {
        const bool thirdSubRow = ((y % 24) + 24) % 24 == 16;
        x = mapLedColumn(x);
        width = mapLedColumn(width);
        y = mapLedRow(y);
        height = mapLedRow(height);
        // The last sub-row of an LED row is one dot lower than the graphic board's.
        if (thirdSubRow && height == 11)
            height = 10;
    }
    clearGraphicRectRaw(displayType, x, y, width, height, operation);
}

void DeviceDisplayboard::clearGraphicRectRaw(int displayType, int x, int y, int width, int height, uint operation)
{
    const int W = displayType == 13 ? 1152 : 810;
    const int H = displayType == 13 ? 512 : 384;
    boundToBoard(x, y, W, H);
    Q_EMIT resetRect(x, y, std::min(width, W), std::min(height, H), operation);
}

void DeviceDisplayboard::drawGraphicText(int displayType, int x, int y, uint operation, uint font, const char *format,
                                         ...)
{
    if (isLedBoard(displayType))
        mapLedCoordinates(x, y);
    va_list arguments;
    va_start(arguments, format);
    drawGraphicTextFrame(displayType, x, y, operation, font, format, arguments);
    va_end(arguments);
}

void DeviceDisplayboard::drawGraphicTextRaw(int displayType, int x, int y, uint operation, uint font,
                                            const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    drawGraphicTextFrame(displayType, x, y, operation, font, format, arguments);
    va_end(arguments);
}

void DeviceDisplayboard::drawGraphicTextFrame(int displayType, int x, int y, uint operation, uint font,
                                              const char *format, va_list arguments)
{
    if (displayType == 13)
        boundToBoard(x, y, 1152, 512);
    else if (displayType == 15)
        boundToBoard(x, y, 864, 256);
    else
        boundToBoard(x, y, 810, 384);
    Q_EMIT drawText(displayType, x, y, formatDrawText(format, arguments), operation, font, false);
}

void DeviceDisplayboard::drawGraphicUnicodeText(int displayType, int x, int y, uint operation, uint font,
                                                const QString &text)
{
    if (isLedBoard(displayType))
        mapLedCoordinates(x, y);
    if (displayType == 13)
        boundToBoard(x, y, 1152, 512);
    else if (displayType == 15)
        boundToBoard(x, y, 864, 256);
    else
        boundToBoard(x, y, 810, 384);
    Q_EMIT drawText(displayType, x, y, text, operation, font, true);
}

void DeviceDisplayboard::drawGraphicTextScaled(int displayType, int x, int y, uint operation, uint font, int maxWidth,
                                               unsigned flags, unsigned spaces, const boost::optional<qint64> &time,
                                               char *previous, char prefix,
                                               const boost::optional<quint8> &onlySeconds)
{
    if (isLedBoard(displayType))
        mapLedCoordinates(x, y);
    drawFittedTimeText(displayType, x, y, operation, font, maxWidth, flags, spaces, time, previous, prefix,
                       onlySeconds);
}

void DeviceDisplayboard::drawFittedTimeText(int displayType, int x, int y, uint operation, uint font, int maxWidth,
                                            unsigned flags, unsigned spaces, const boost::optional<qint64> &time,
                                            char *previous, char prefix,
                                            const boost::optional<quint8> &onlySeconds)
{
    const bool signBeforeSeparator = font == 0 || font == 2 || font == 3 || font == 4 || font == 6;
    const bool only = resolveOnlySeconds(onlySeconds);
    char buffer[32] = {};
    unsigned start = 0;
    if (time)
        start = DateTime::timeFormatter(*time, buffer, int(sizeof(buffer)), flags, only, false,
                                        maxWidth == 0 ? prefix : char(0), signBeforeSeparator, previous);
    int length = int(std::strlen(buffer));
    for (unsigned i = 0; i < std::min(spaces, 9u) && length + 1 < int(sizeof(buffer)); ++i)
        buffer[length++] = ' ';
    buffer[length] = 0;

    // 0xFF is the boards' blank as narrow as a separator; only positions
    // inside the text change, so the text keeps its end.
    const auto narrow = [&buffer, length](int position, bool onlyBlank) {
        if (position >= 0 && position < length && (!onlyBlank || buffer[position] == ' '))
            buffer[position] = char(0xFF);
    };
    if (flags & 0x40) {
        for (int position : {2, 5, 8})
            narrow(position, true);
    } else if (only) {
        narrow(0, false);
        narrow(1, false);
    } else {
        const int k = int((flags >> 8) & 0x0F);
        for (int position : {2 - k, 5 - k, 8 - k}) {
            if (position >= 1)
                narrow(position, true);
        }
    }
    if (int(start) > length)
        start = unsigned(length);
    QString text = QString::fromLatin1(buffer + start);

    if (maxWidth != 0) {
        int width = maxWidth;
        fitTextToWidth(displayType, text, width, font, true);
        placePrefixAndSign(text, prefix, time, flags);
    }
    if (displayType == 13)
        boundToBoard(x, y, 1152, 512);
    else
        boundToBoard(x, y, 810, 384);
    Q_EMIT drawText(displayType, x, y, text, operation, font, false);
}

void DeviceDisplayboard::placePrefixAndSign(QString &text, char prefix, const boost::optional<qint64> &time,
                                            unsigned flags)
{
    const bool withSignFlag = flags & 0x8000;
    const bool signWanted = time && (*time < 0 || withSignFlag);
    if (signWanted && (prefix == '+' || prefix == '-'))
        prefix = 0;
    if (!prefix && !signWanted)
        return;
    bool secondSlot = withSignFlag && prefix;
    const int length = int(text.size());
    // The formatter already signs the time with this flag; the sign placed
    // below takes its place, so the board never shows two signs.
    if (withSignFlag && time) {
        for (int i = 0; i < length; ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('+') || c == QLatin1Char('-'))
                text[i] = QLatin1Char(' ');
            else if (c != QLatin1Char(' ') && !isNarrowOrColon(c))
                break;
        }
    }
    int leading = 0;
    while (leading < length
           && (text.at(leading) == QLatin1Char(' ') || isNarrowOrColon(text.at(leading))))
        ++leading;
    int p = 0;
    if (leading > 1) {
        for (int j = leading - 1; j >= 1; --j) {
            if (isNarrowOrColon(text.at(j)))
                continue;
            if (secondSlot) {
                secondSlot = false;
                continue;
            }
            p = j;
            break;
        }
    }
    const auto at = [&text, length](int i) { return i < length ? text.at(i) : QChar(); };
    const auto put = [&text, length](int i, QChar c) {
        if (i >= 0 && i < length)
            text[i] = c;
    };
    if (prefix) {
        if (isNarrowOrColon(at(p)) && p < length) {
            put(p, QChar(0xFF));
            ++p;
        }
        put(p, QLatin1Char(prefix));
        ++p;
        if (at(p) == QLatin1Char(':'))
            put(p, QChar(0xFF));
    }
    if (withSignFlag) {
        if (isNarrowOrColon(at(p)) && p < length) {
            put(p, QChar(0xFF));
            ++p;
        }
        if (time)
            put(p, QLatin1Char(*time < 0 ? '-' : '+'));
        ++p;
        if (at(p) == QLatin1Char(':'))
            put(p, QChar(0xFF));
    }
}

} // namespace Vq::Kov3::UI
