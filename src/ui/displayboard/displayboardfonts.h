#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace Vq::Kov3::UI {

// One bitmap font of the emulated LED boards. Glyphs are numbered across the
// ranges in order; a glyph has one line per dot row of ceil(width / 8) bytes,
// the most significant bit of the first byte being the leftmost dot.
struct BitmapFont
{
    struct Range
    {
        quint16 first;
        quint16 count;
    };

    int defaultWidth = 0;
    int height = 0;
    int firstCode = 0;
    int lastCode = 0;
    int glyphCount = 0;
    QByteArray bitmaps;
    QVector<quint32> offsets;
    QVector<quint16> widths; // empty: every glyph is defaultWidth wide
    QVector<Range> ranges;

    // Glyph number of a character code; 0 for a code the font does not hold.
    int glyphIndex(int code) const;
    int glyphWidth(int glyph) const
    {
        return widths.isEmpty() ? defaultWidth : int(widths.at(glyph));
    }
    const uchar *glyphBits(int glyph) const
    {
        return reinterpret_cast<const uchar *>(bitmaps.constData()) + offsets.at(glyph);
    }
};

// The font the emulator draws with, or null when the boards have none for
// the display type, font number and kind of text.
const BitmapFont *emulatorFont(int displayType, uint font, bool isUnicode);

// The bundled family the glyphs are cut from.
QString emulatorFontFamily();

} // namespace Vq::Kov3::UI
