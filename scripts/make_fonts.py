#!/usr/bin/python3
"""Builds the bundled fonts from Debian's packages under the family names the QML asks for.

Debian ships Noto Sans Display only as Regular and Bold, under the family
"Noto Sans Display"; the screens ask for "Noto Sans Disp", "Noto Sans Disp Num",
"Noto Sans Disp SemBd", "Noto Sans Disp Med", "Noto Sans Disp Num Med" and, for the
timing digits, "Zelk-Timing". The maker's digit font is not available, so a free
monospace font (DejaVu Sans Mono) takes its name.

usage: make_fonts.py OUTPUT_DIR
"""
import os
import sys

from fontTools.ttLib import TTFont

NOTO = "/usr/share/fonts/truetype/noto"
DEJAVU = "/usr/share/fonts/truetype/dejavu"

# output file, source file, family, subfamily
FONTS = [
    ("Noto-Sans-Display-Regular.otf", f"{NOTO}/NotoSansDisplay-Regular.ttf", "Noto Sans Disp", "Regular"),
    ("Noto-Sans-Display-Numbers.otf", f"{NOTO}/NotoSansDisplay-Regular.ttf", "Noto Sans Disp Num", "Regular"),
    ("Noto-Sans-Display-NumbersMedium.otf", f"{NOTO}/NotoSansDisplay-Regular.ttf", "Noto Sans Disp Num Med", "Regular"),
    ("Noto-Sans-Display-Bold.otf", f"{NOTO}/NotoSansDisplay-Bold.ttf", "Noto Sans Disp", "Bold"),
    ("Noto-Sans-Display-SemiBold.otf", f"{NOTO}/NotoSansDisplay-Bold.ttf", "Noto Sans Disp SemBd", "Regular"),
    ("Noto-Sans-Display-Medium.otf", f"{NOTO}/NotoSansDisplay-Regular.ttf", "Noto Sans Disp Med", "Regular"),
    ("Zelk.ttf", f"{DEJAVU}/DejaVuSansMono.ttf", "Zelk-Timing", "Regular"),
]


def rename(source, target, family, subfamily):
    font = TTFont(source)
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
    font.save(target)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, source, family, subfamily in FONTS:
        rename(source, os.path.join(out, name), family, subfamily)


if __name__ == "__main__":
    main()
