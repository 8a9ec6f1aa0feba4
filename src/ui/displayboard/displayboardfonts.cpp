#include "displayboardfonts.h"

#include "devicedisplayboard.h"

#include <QDebug>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMutex>
#include <QPainter>

#include <array>
#include <memory>

namespace Vq::Kov3::UI {

int BitmapFont::glyphIndex(int code) const
{
    if (code < firstCode || code > lastCode)
        return 0;
    int before = 0;
    for (const Range &range : ranges) {
        if (code >= range.first && code < range.first + range.count)
            return before + (code - range.first);
        before += range.count;
    }
    return 0;
}

QString emulatorFontFamily()
{
    return QStringLiteral("Noto Sans Disp");
}

namespace {

enum FontId {
    Led1,
    Led2,
    Led3,
    Led4,
    Led5,
    Led6,
    LedUnicode16,
    LedUnicode32,
    TabUnicode,
    Tab3,
    TabOther,
    FontCount
};

using Ranges = QVector<BitmapFont::Range>;

const Ranges &latinRanges()
{
    static const Ranges ranges{{32, 97}, {160, 96}};
    return ranges;
}

Ranges unicodeRanges(quint16 latinEnd)
{
    return {{32, quint16(latinEnd - 32 + 1)}, {880, 400}, {1536, 256}, {8352, 48}, {12032, 512}, {19968, 20992}};
}

// Width of a Latin-1 glyph, from the widths the board's text fitting uses.
int latinWidth(FontId id, int code)
{
    const bool narrowSpecial = code >= 253;
    switch (id) {
    case Led1:
        return 7;
    case Led5:
        return 14;
    case Led2:
    case LedUnicode16:
    case Tab3:
        return DeviceDisplayboard::characterWidth(13, 2, ushort(code));
    case Led3:
    case LedUnicode32:
        return DeviceDisplayboard::characterWidth(13, 3, ushort(code));
    case Led4:
    case Led6:
        return DeviceDisplayboard::characterWidth(13, 4, ushort(code));
    case TabUnicode:
    case TabOther:
        // These boards draw '.' and ':' 10 dots wide but their narrow blanks 5.
        if (narrowSpecial)
            return 5;
        if (code == '.' || code == ':')
            return 10;
        return DeviceDisplayboard::characterWidth(13, 2, ushort(code));
    default:
        return 8;
    }
}

constexpr int FirstUnifontCode = 0x20;
constexpr int LastUnifontCode = 0x24F;
constexpr int UnifontRecord = 33;

// The 16-dot glyphs of GNU Unifont, built with the program (board-glyphs.bin).
const QByteArray &unifontGlyphs()
{
    static const QByteArray glyphs = [] {
        QFile file(QStringLiteral(":/resources/board/board-glyphs.bin"));
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning() << "The displayboard glyphs are missing; the emulator draws blanks";
            return QByteArray();
        }
        return file.readAll();
    }();
    return glyphs;
}

bool unifontDot(int code, int column, int row)
{
    const QByteArray &glyphs = unifontGlyphs();
    const int at = (code - FirstUnifontCode) * UnifontRecord;
    if (code < FirstUnifontCode || code > LastUnifontCode || at + UnifontRecord > glyphs.size())
        return false;
    const int width = uchar(glyphs.at(at));
    if (column < 0 || column >= width || row < 0 || row >= 16)
        return false;
    const uchar byte = uchar(glyphs.at(at + 1 + row * 2 + column / 8));
    return byte & (0x80u >> (column % 8));
}

int unifontWidth(int code)
{
    const QByteArray &glyphs = unifontGlyphs();
    const int at = (code - FirstUnifontCode) * UnifontRecord;
    if (code < FirstUnifontCode || code > LastUnifontCode || at >= glyphs.size())
        return 8;
    return uchar(glyphs.at(at));
}

// The glyph of one character fitted to the cell of the font table: the
// Unifont glyph, doubled for 32 dots (and across for the 14-dot font),
// centred in the cell and cut where the cell is narrower.
QByteArray unifontGlyph(int code, int width, int height, bool doubleAcross)
{
    const int stride = (width + 7) / 8;
    QByteArray bits(stride * height, '\0');
    if (code == 255 || width <= 0)
        return bits;
    if (code == 253)
        code = '.';
    else if (code == 254)
        code = ':';
    const int scaleY = height >= 32 ? 2 : 1;
    const int scaleX = scaleY == 2 || doubleAcross ? 2 : 1;
    const int glyphWidth = unifontWidth(code) * scaleX;
    const int left = (width - glyphWidth) / 2;
    const int top = (height - 16 * scaleY) / 2;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const int sourceColumn = column - left;
            const int sourceRow = row - top;
            if (sourceColumn < 0 || sourceRow < 0)
                continue;
            if (unifontDot(code, sourceColumn / scaleX, sourceRow / scaleY))
                bits[row * stride + column / 8] = char(uchar(bits[row * stride + column / 8]) | (0x80u >> (column % 8)));
        }
    }
    return bits;
}

// The 10-dot font is drawn from the bundled sans face: Unifont has no glyphs
// that small. Centred in its cell, the baseline near the foot.
QByteArray renderGlyph(int code, int width, int height)
{
    const int stride = (width + 7) / 8;
    QByteArray bits(stride * height, '\0');
    if (code == 32 || code == 255 || code == 160 || width <= 0)
        return bits;
    QChar character{char16_t(code)};
    if (code == 253)
        character = QLatin1Char('.');
    else if (code == 254)
        character = QLatin1Char(':');

    QFont font(emulatorFontFamily());
    font.setStyleStrategy(QFont::NoAntialias);
    int pixelSize = height + 2;
    for (; pixelSize > 4; --pixelSize) {
        font.setPixelSize(pixelSize);
        const QFontMetrics metrics(font);
        if (metrics.capHeight() + metrics.descent() * 2 / 3 <= height)
            break;
    }
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    const int baseline = std::min(height - 1, height - metrics.descent() * 2 / 3);
    const int advance = metrics.horizontalAdvance(character);

    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPoint((width - advance) / 2, baseline), QString(character));
    painter.end();
    for (int row = 0; row < height; ++row) {
        const uchar *line = image.constScanLine(row);
        for (int column = 0; column < width; ++column) {
            if (line[column] > 127)
                bits[row * stride + column / 8] = char(uchar(bits[row * stride + column / 8]) | (0x80u >> (column % 8)));
        }
    }
    return bits;
}

std::unique_ptr<BitmapFont> buildFont(FontId id)
{
    auto font = std::make_unique<BitmapFont>();
    switch (id) {
    case Led1:
        font->height = 10;
        font->ranges = latinRanges();
        break;
    case Led2:
    case Led5:
        font->height = 16;
        font->ranges = latinRanges();
        break;
    case Led3:
        font->height = 32;
        font->ranges = {{32, 95}, {128, 1}, {160, 96}};
        break;
    case Led4:
    case Led6:
        font->height = 32;
        font->ranges = {{32, 95}, {160, 96}};
        break;
    case LedUnicode16:
        font->height = 16;
        font->ranges = unicodeRanges(591);
        break;
    case LedUnicode32:
        font->height = 32;
        font->ranges = unicodeRanges(591);
        break;
    case TabUnicode:
        font->height = 16;
        font->ranges = unicodeRanges(255);
        break;
    case Tab3:
    case TabOther:
        font->height = 16;
        font->ranges = latinRanges();
        break;
    case FontCount:
        break;
    }
    font->firstCode = font->ranges.first().first;
    font->lastCode = font->ranges.last().first + font->ranges.last().count - 1;
    for (const BitmapFont::Range &range : std::as_const(font->ranges))
        font->glyphCount += range.count;
    const bool fixed = id == Led1 || id == Led5;
    font->defaultWidth = fixed ? latinWidth(id, 'A') : font->height;

    // Only Latin-1 codes are ever drawn (texts reach the emulator as Latin-1),
    // so the glyphs beyond it share one empty bitmap.
    const int emptySize = ((font->height + 7) / 8) * font->height;
    font->bitmaps = QByteArray(emptySize, '\0');
    font->offsets.resize(font->glyphCount);
    if (!fixed)
        font->widths.resize(font->glyphCount);
    int glyph = 0;
    for (const BitmapFont::Range &range : std::as_const(font->ranges)) {
        for (int code = range.first; code < range.first + range.count; ++code, ++glyph) {
            const int width = code <= 255 ? latinWidth(id, code) : font->height;
            if (!fixed)
                font->widths[glyph] = quint16(width);
            if (code > 255) {
                font->offsets[glyph] = 0;
                continue;
            }
            font->offsets[glyph] = quint32(font->bitmaps.size());
            font->bitmaps += id == Led1 ? renderGlyph(code, width, font->height)
                                       : unifontGlyph(code, width, font->height, id == Led5);
        }
    }
    return font;
}

} // namespace

const BitmapFont *emulatorFont(int displayType, uint font, bool isUnicode)
{
    FontId id = FontCount;
    if (displayType == 13) {
        if (isUnicode) {
            if (font == 1 || font == 2 || font == 7)
                id = LedUnicode16;
            else if (font == 6 || font == 8)
                id = LedUnicode32;
        } else if (font >= 1 && font <= 6) {
            id = FontId(Led1 + int(font) - 1);
        }
    } else if (displayType == 15) {
        if (isUnicode)
            id = TabUnicode;
        else
            id = font == 3 ? Tab3 : TabOther;
    }
    if (id == FontCount)
        return nullptr;
    // Built on first use, once, by whichever thread draws first.
    static QMutex mutex;
    static std::array<std::unique_ptr<BitmapFont>, FontCount> fonts;
    QMutexLocker locker(&mutex);
    if (!fonts[id])
        fonts[id] = buildFont(id);
    return fonts[id].get();
}

} // namespace Vq::Kov3::UI
