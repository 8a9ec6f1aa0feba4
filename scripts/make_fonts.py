#!/usr/bin/python3
"""Builds the bundled fonts from Debian's packages under the family names the QML asks for.

Debian ships Noto Sans Display under the family "Noto Sans Display" (Regular and
Bold in fonts-noto-core, Medium and SemiBold in fonts-noto-extra); the screens ask
for "Noto Sans Disp", "Noto Sans Disp Num", "Noto Sans Disp SemBd",
"Noto Sans Disp Med", "Noto Sans Disp Num Med" and "Zelk-Timing".

The two digit faces are subsets of the regular and medium cuts holding only what
times and numbers are written with. Their digits are tabular, and the space of the
regular one is widened to the digit width, so that columns of times line up.
Debian's medium cut has digits of 539/1000 em rather than 537: its glyphs are kept
as they are.

The maker's display face is not available: DejaVu Sans Mono, cut to the printable
Windows-1252 repertoire, takes its name.

usage: make_fonts.py OUTPUT_DIR
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

NOTO = "/usr/share/fonts/truetype/noto"
DEJAVU = "/usr/share/fonts/truetype/dejavu"

# What times and numbers are written with; the medium face has no space.
NUMBERS = " ()*+-./0123456789:<=>_"
NUMBERS_MEDIUM = NUMBERS.replace(" ", "")


def windows_1252():
    """The printable characters of Windows-1252."""
    chars = []
    for byte in range(0x20, 0x100):
        try:
            char = bytes([byte]).decode("cp1252")
        except UnicodeDecodeError:
            continue  # the five unassigned positions
        if char.isprintable() or char == "\u00a0" or char == "\u00ad":
            chars.append(char)
    return "".join(chars)


# output file, source file, family, subfamily, characters kept (None: all)
FONTS = [
    ("Noto-Sans-Display-Regular.otf", f"{NOTO}/NotoSansDisplay-Regular.ttf", "Noto Sans Disp", "Regular", None),
    ("Noto-Sans-Display-Numbers.otf", f"{NOTO}/NotoSansDisplay-Regular.ttf", "Noto Sans Disp Num", "Regular",
     NUMBERS),
    ("Noto-Sans-Display-NumbersMedium.otf", f"{NOTO}/NotoSansDisplay-Medium.ttf", "Noto Sans Disp Num Med",
     "Regular", NUMBERS_MEDIUM),
    ("Noto-Sans-Display-Bold.otf", f"{NOTO}/NotoSansDisplay-Bold.ttf", "Noto Sans Disp", "Bold", None),
    ("Noto-Sans-Display-SemiBold.otf", f"{NOTO}/NotoSansDisplay-SemiBold.ttf", "Noto Sans Disp SemBd", "Regular",
     None),
    ("Noto-Sans-Display-Medium.otf", f"{NOTO}/NotoSansDisplay-Medium.ttf", "Noto Sans Disp Med", "Regular", None),
    ("Zelk.ttf", f"{DEJAVU}/DejaVuSansMono.ttf", "Zelk-Timing", "Regular", windows_1252()),
]


def cut(font, chars):
    options = subset.Options()
    # No substitutions or kerning: a digit must look and advance the same wherever it stands.
    options.layout_features = []
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)


def align_space(font):
    """Gives the space the advance of the digits, so a blank digit keeps its column."""
    cmap = font.getBestCmap()
    if ord(" ") not in cmap:
        return
    metrics = font["hmtx"].metrics
    digit_width = metrics[cmap[ord("0")]][0]
    space = cmap[ord(" ")]
    metrics[space] = (digit_width, metrics[space][1])


def rename(font, family, subfamily):
    names = font["name"]
    full = family if subfamily == "Regular" else f"{family} {subfamily}"
    postscript = full.replace(" ", "")
    # Typographic names would regroup the faces under the original family.
    names.names = [n for n in names.names if n.nameID not in (16, 17, 21, 22)]
    for record in list(names.names):
        if record.nameID == 1:
            record.string = family
        elif record.nameID == 2:
            record.string = subfamily
        elif record.nameID == 3:
            record.string = f"Orvix:{postscript}"
        elif record.nameID == 4:
            record.string = full
        elif record.nameID == 6:
            record.string = postscript


def build(source, target, family, subfamily, chars):
    font = TTFont(source)
    if chars is not None:
        cut(font, chars)
        align_space(font)
    rename(font, family, subfamily)
    # The same sources give the same bytes.
    font.recalcTimestamp = False
    font.save(target)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, source, family, subfamily, chars in FONTS:
        build(source, os.path.join(out, name), family, subfamily, chars)


if __name__ == "__main__":
    main()
