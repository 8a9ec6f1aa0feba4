#!/usr/bin/env python3
"""The device's own settings under My Orvix, as an operator changes them.

The real program on its own X server, driven with keys; what it wrote is read
from its settings file, and what it shows is compared as pixels of the main
window (a text drawn in another language or date format changes them).
"""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tst_road as road  # noqa: E402  (the program's driver and Xvfb)

# Regions of the 480-wide window, as (x, y, width, height).
RACE_LIST_DATE = (240, 350, 220, 60)
RACE_LIST_PROGRAM = (20, 350, 215, 60)
BOTTOM_KEYS = (0, 805, 480, 49)


def setUpModule():
    road.setUpModule()


def tearDownModule():
    road.tearDownModule()


class DeviceSettingsTest(unittest.TestCase):

    def setUp(self):
        self.app = road.Orvix()

    def tearDown(self):
        self.app.close()

    def pixels(self, region):
        """The region's RGB bytes, taken from the screen where the window stands."""
        x, y, width, height = region
        place = dict(line.split("=", 1) for line in
                     self.app.xdotool("getwindowgeometry", "--shell", self.app.window).splitlines() if "=" in line)
        x += int(place.get("X", 0))
        y += int(place.get("Y", 0))
        shot = subprocess.run(["xwd", "-silent", "-root"], env=dict(os.environ, DISPLAY=road.DISPLAY),
                              capture_output=True, timeout=30).stdout
        cut = subprocess.run(["convert", "xwd:-", "-crop", "%dx%d+%d+%d" % (width, height, x, y), "rgb:-"],
                             input=shot, capture_output=True, timeout=30).stdout
        self.assertEqual(len(cut), width * height * 3, "no picture of the window")
        self.assertTrue(cut.strip(b"\0"), "the region is black")
        return cut

    def assertSamePixels(self, first, second, message):
        self.assertTrue(first == second, message)

    def assertOtherPixels(self, first, second, message):
        self.assertTrue(first != second, message)

    def settings_file(self):
        return os.path.join(self.app.home, "config", "ZELK", "Orvix.conf")

    def race_list(self, region):
        """The region of the race list's first row, the list opened from the start page."""
        app = self.app
        app.open_race_list()
        pixels = self.pixels(region)
        app.key("F1")
        app.wait_page("initialPage")
        return pixels

    def my_orvix(self, row):
        """From the start page: MENU, Settings, down to My Orvix, its row."""
        app = self.app
        app.key("Menu")
        app.key("Right")
        app.wait_page("SettingsMenu")
        # Without a race: Synchronization, Connections, Devices, Printer, My Orvix.
        for _ in range(4):
            app.key("Down", 0.3)
        app.key("Right")
        app.wait_page("MyOrvixMenu")
        for _ in range(row):
            app.key("Down", 0.3)
        app.key("Right")

    def choose(self, steps):
        """The row's selection page: moves from the current value, then Return."""
        app = self.app
        app.key("Right")
        app.wait_page("SelectionMenu")
        for step in steps:
            app.key(step, 0.3)
        app.key("Return")

    def back_to_start(self, pages):
        for _ in range(pages):
            self.app.key("Left")
        self.app.wait_page("initialPage")

    def test_date_format_language_touch_point(self):
        app = self.app
        app.started_with_a_race()
        date = self.race_list(RACE_LIST_DATE)
        self.assertSamePixels(self.race_list(RACE_LIST_DATE), date, "the race list must draw the same date twice")
        program = self.race_list(RACE_LIST_PROGRAM)

        # Date format: DD/MM/YYYY, MM/DD/YYYY, DD.MM.YYYY ...
        self.my_orvix(0)
        app.wait_page("MyOrvixLanguageAndRegionMenu")
        app.key("Down", 0.3)
        self.choose(["Down", "Down"])
        app.wait_page("MyOrvixLanguageAndRegionMenu")
        self.assertEqual(app.setting("DateFormat"), "2")

        # Language: the pages on the stack are drawn in the new language (the
        # My Orvix page's keys: BACK and SELECT become ZURÜCK and AUSWÄHLEN).
        app.key("Left")
        app.wait_page("MyOrvixMenu")
        keys = self.pixels(BOTTOM_KEYS)
        app.key("Right")
        app.wait_page("MyOrvixLanguageAndRegionMenu")
        app.key("Up", 0.3)
        self.choose(["Down"])
        app.wait_page("MyOrvixLanguageAndRegionMenu")
        self.assertEqual(app.setting("CurrentLanguage"), "de_DE")
        # The same language again writes nothing.
        before = os.stat(self.settings_file()).st_mtime_ns
        with open(self.settings_file(), "rb") as f:
            content = f.read()
        self.choose([])
        app.wait_page("MyOrvixLanguageAndRegionMenu")
        with open(self.settings_file(), "rb") as f:
            self.assertEqual(f.read(), content)
        self.assertEqual(os.stat(self.settings_file()).st_mtime_ns, before)
        app.key("Left")
        app.wait_page("MyOrvixMenu")
        self.assertOtherPixels(self.pixels(BOTTOM_KEYS), keys, "the keys must be translated")
        self.back_to_start(2)
        self.assertOtherPixels(self.race_list(RACE_LIST_DATE), date, "the race list must show the new date format")
        self.assertOtherPixels(self.race_list(RACE_LIST_PROGRAM), program, "the program name must be translated")

        # Touch Point, the last row of Screen: Disable is current, Enable above it.
        self.assertNotEqual(app.setting("IsTapHandlerEnabled"), "true")
        self.my_orvix(3)
        app.wait_page("MyOrvixScreenMenu")
        for _ in range(5):
            app.key("Down", 0.3)
        self.choose(["Up"])
        app.wait_page("MyOrvixScreenMenu")
        self.assertEqual(app.setting("IsTapHandlerEnabled"), "true")
        # About, the last row of My Orvix, opens from the same branch.
        self.back_to_start(3)
        self.my_orvix(5)
        app.wait_page("MyOrvixAboutMenu")
        self.assertEqual(app.stop(), 0)
        self.assertEqual(app.setting("IsTapHandlerEnabled"), "true")
        self.assertEqual(app.setting("CurrentLanguage"), "de_DE")

if __name__ == "__main__":
    unittest.main()
