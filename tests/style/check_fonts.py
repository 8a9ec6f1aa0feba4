#!/usr/bin/python3
"""Reads the built fonts with fonttools: family names, character sets and digit widths.

usage: check_fonts.py FONT_DIR
"""
import os
import sys
import unittest

from fontTools.ttLib import TTFont

FONT_DIR = None
NUMBERS = " ()*+-./0123456789:<=>_"


def family(font):
    names = {str(r) for r in font["name"].names if r.nameID == 1}
    assert len(names) == 1, names
    return names.pop()


def windows_1252():
    chars = set()
    for byte in range(0x20, 0x100):
        try:
            char = bytes([byte]).decode("cp1252")
        except UnicodeDecodeError:
            continue
        if char != "\x7f":
            chars.add(ord(char))
    return chars


class Fonts(unittest.TestCase):
    def open(self, name):
        return TTFont(os.path.join(FONT_DIR, name))

    def test_families(self):
        for name, expected, bold in [
            ("Noto-Sans-Display-Regular.otf", "Noto Sans Disp", False),
            ("Noto-Sans-Display-Numbers.otf", "Noto Sans Disp Num", False),
            ("Noto-Sans-Display-NumbersMedium.otf", "Noto Sans Disp Num Med", False),
            ("Noto-Sans-Display-Bold.otf", "Noto Sans Disp", True),
            ("Noto-Sans-Display-SemiBold.otf", "Noto Sans Disp SemBd", False),
            ("Noto-Sans-Display-Medium.otf", "Noto Sans Disp Med", False),
            ("Zelk.ttf", "Zelk-Timing", False),
        ]:
            with self.subTest(name):
                font = self.open(name)
                self.assertEqual(family(font), expected)
                # No typographic family that would regroup the face under Debian's name.
                self.assertFalse([r for r in font["name"].names if r.nameID in (16, 17)])
                self.assertEqual(font["OS/2"].usWeightClass >= 700, bold)

    def test_weights(self):
        # The medium and semibold names are Debian's real cuts of those weights.
        for name, weight in [
            ("Noto-Sans-Display-Regular.otf", 400),
            ("Noto-Sans-Display-Numbers.otf", 400),
            ("Noto-Sans-Display-NumbersMedium.otf", 500),
            ("Noto-Sans-Display-Medium.otf", 500),
            ("Noto-Sans-Display-SemiBold.otf", 600),
            ("Noto-Sans-Display-Bold.otf", 700),
        ]:
            with self.subTest(name):
                self.assertEqual(self.open(name)["OS/2"].usWeightClass, weight)

    def test_digit_faces(self):
        for name, chars, width in [
            ("Noto-Sans-Display-Numbers.otf", NUMBERS, 537),
            # Debian's medium cut has digits of 539/1000 em; its glyphs are kept.
            ("Noto-Sans-Display-NumbersMedium.otf", NUMBERS.replace(" ", ""), 539),
        ]:
            with self.subTest(name):
                font = self.open(name)
                cmap = font.getBestCmap()
                self.assertEqual(len(chars), 23 if " " in chars else 22)
                self.assertEqual(set(cmap), {ord(c) for c in chars})
                self.assertEqual(font["head"].unitsPerEm, 1000)
                metrics = font["hmtx"].metrics
                aligned = "0123456789" + (" " if " " in chars else "")
                self.assertEqual({metrics[cmap[ord(c)]][0] for c in aligned}, {width})
                # Nothing moves a digit out of its column.
                for table in ("GSUB", "GPOS"):
                    if table in font and font[table].table.FeatureList:
                        self.assertEqual(font[table].table.FeatureList.FeatureCount, 0, table)

    def test_zelk_covers_windows_1252(self):
        cmap = self.open("Zelk.ttf").getBestCmap()
        expected = windows_1252()
        self.assertEqual(len(expected), 218)
        self.assertEqual(expected - set(cmap), set())
        for char in "€ŒœŠšŽžŸ‚„…†‡ˆ‰‹›‘’“”•–—˜™ƒ":
            self.assertIn(ord(char), cmap, char)

    def test_full_faces_keep_their_repertoire(self):
        for name in ("Noto-Sans-Display-Regular.otf", "Noto-Sans-Display-Bold.otf",
                     "Noto-Sans-Display-SemiBold.otf", "Noto-Sans-Display-Medium.otf"):
            with self.subTest(name):
                cmap = self.open(name).getBestCmap()
                self.assertTrue(windows_1252() <= set(cmap))
                self.assertIn(ord("ß"), cmap)


if __name__ == "__main__":
    FONT_DIR = sys.argv.pop(1)
    unittest.main(verbosity=2)
