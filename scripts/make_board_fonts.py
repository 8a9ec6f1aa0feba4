#!/usr/bin/python3
"""Builds the displayboards' fonts from GNU Unifont (Debian packages unifont and fonts-unifont).

- Orvix-Unicode.otf: Unifont cut to the character ranges the boards show and
  renamed "Orvix Unicode"; Unicode texts sent to the boards as images are drawn
  with it, so image frames are the same on every machine.
- board-glyphs.bin: the 16-dot bitmaps of U+0020 to U+024F for the emulator's
  LED fonts, which fit them to the widths of the boards' font tables (and
  double them for the 32-dot fonts). Each glyph is one width byte (8 or 16)
  followed by 16 rows of two bytes, the leftmost dot in the top bit.

usage: make_board_fonts.py OUTPUT_DIR
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

UNIFONT_OTF = "/usr/share/fonts/opentype/unifont/unifont.otf"
UNIFONT_HEX = "/usr/share/unifont/unifont.hex"

# The codes of the boards' Unicode fonts.
RANGES = [(32, 591), (880, 1279), (1536, 1791), (8352, 8399), (12032, 12543), (19968, 40959)]
FIRST_GLYPH, LAST_GLYPH = 0x20, 0x24F


def build_otf(target):
    font = TTFont(UNIFONT_OTF)
    options = subset.Options()
    options.layout_features = []
    options.name_IDs = ["*"]
    options.notdef_outline = True
    # Unifont sets a Unicode range bit that this fontTools cannot recompute.
    options.prune_unicode_ranges = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[c for first, last in RANGES for c in range(first, last + 1)] + [0x2026])
    subsetter.subset(font)
    names = font["name"]
    names.names = [n for n in names.names if n.nameID not in (16, 17, 21, 22)]
    for record in list(names.names):
        if record.nameID in (1, 4):
            record.string = "Orvix Unicode"
        elif record.nameID == 2:
            record.string = "Regular"
        elif record.nameID == 3:
            record.string = "Orvix:OrvixUnicode"
        elif record.nameID == 6:
            record.string = "OrvixUnicode"
    font.recalcTimestamp = False
    font.save(target)


def build_glyphs(target):
    glyphs = {}
    with open(UNIFONT_HEX, encoding="ascii") as hexfile:
        for line in hexfile:
            code, _, bits = line.strip().partition(":")
            value = int(code, 16)
            if FIRST_GLYPH <= value <= LAST_GLYPH:
                glyphs[value] = bytes.fromhex(bits)
    out = bytearray()
    for code in range(FIRST_GLYPH, LAST_GLYPH + 1):
        bits = glyphs.get(code, bytes(16))
        if len(bits) == 16:  # 8 dots wide: one byte a row
            out.append(8)
            for row in bits:
                out += bytes([row, 0])
        else:
            out.append(16)
            out += bits
    with open(target, "wb") as binary:
        binary.write(out)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    build_glyphs(os.path.join(out, "board-glyphs.bin"))
    build_otf(os.path.join(out, "Orvix-Unicode.otf"))


if __name__ == "__main__":
    main()
