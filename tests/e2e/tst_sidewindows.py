#!/usr/bin/env python3
"""The desktop side windows and the quitting of the real program.

The program runs on a wide X server of its own (Xvfb, xcb) with a stopwatch
race open: the five side windows are read with xdotool, the multiport's C0
button is pressed with the pointer, the race file is read with sqlite3, and
the main window is closed as a window manager closes it (WM_DELETE_WINDOW).
"""

import ctypes
import ctypes.util
import glob
import os
import subprocess
import sys
import time
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tst_road  # noqa: E402  (the program driver the road tests use)

SCREEN = (3840, 1600)


def setUpModule():
    tst_road.setUpModule()
    # The side windows stand right of the main window: a wide screen.
    tst_road.XVFB.terminate()
    tst_road.XVFB.wait(10)
    read_end, write_end = os.pipe()
    tst_road.XVFB = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                      "%dx%dx24" % SCREEN, "-nolisten", "tcp", "-noreset"],
                                     pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    tst_road.DISPLAY = ":" + number.decode().strip()


def tearDownModule():
    tst_road.tearDownModule()


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def close_window(window_id):
    """What a window manager does on the title bar's close button."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(tst_road.DISPLAY.encode())
    if not display:
        raise AssertionError("no X display")
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = int(window_id)
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    x11.XSendEvent(display, int(window_id), 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


class SideWindowsTest(unittest.TestCase):

    def setUp(self):
        self.app = tst_road.Orvix()

    def tearDown(self):
        self.app.close()

    def geometry(self, title):
        app = self.app
        deadline = time.time() + 20
        found = ""
        while time.time() < deadline and not found:
            found = app.xdotool("search", "--onlyvisible", "--name", "^" + title + "$")
            if not found:
                time.sleep(0.2)
        self.assertTrue(found, title + " is not shown")
        window = found.split()[0]
        text = app.xdotool("getwindowgeometry", window)
        position = text.split("Position: ")[1].split(" ")[0].split(",")
        size = text.split("Geometry: ")[1].split()[0].split("x")
        return window, int(position[0]), int(position[1]), int(size[0]), int(size[1])

    def press(self, window, x, y):
        app = self.app
        app.xdotool("mousemove", "--window", window, str(x), str(y))
        time.sleep(0.4)
        app.xdotool("mousedown", "1")
        time.sleep(0.3)
        app.xdotool("mouseup", "1")
        time.sleep(0.5)

    def test_windows_multiport_and_quit(self):
        app = self.app
        app.start()
        app.wait_page("initialPage")
        app.new_race()
        race = app.race_files()[-1]
        main, mx, my, mw, mh = self.geometry("Orvix - .*")
        _, px, py, pw, ph = self.geometry("Printouts")
        self.assertEqual((px, py, ph), (mx + mw, my, mh))
        _, rx, ry, rw, rh = self.geometry("OnlineRanking")
        self.assertEqual((rx, ry, rw, rh), (px + pw, py, 600, ph))
        _, sx, sy, sw, sh = self.geometry("OnlineStartingList")
        self.assertEqual((sx, sy, sw, sh), (rx + rw, ry, 600, rh))
        _, ex, ey, ew, eh = self.geometry("Display board Emulator")
        self.assertEqual((ex, ey, eh), (px + pw, py, ph))
        multiport, ux, uy, uw, uh = self.geometry("Multiport")
        self.assertEqual((ux, uy, uw, uh), (mx - 150, py, 150, 835))

        # The operator brings the multiport onto the screen; C0 is the
        # start in the race's channel map.
        app.xdotool("windowmove", multiport, "0", str(my + mh + 20))
        time.sleep(0.5)
        self.assertEqual(app.sql(race, "SELECT COUNT(*) FROM Events"), [(0,)])
        self.press(multiport, 107, 12)
        deadline = time.time() + 10
        while time.time() < deadline and app.sql(race, "SELECT COUNT(*) FROM Events") == [(0,)]:
            time.sleep(0.2)
        time.sleep(1)
        self.assertEqual(app.sql(race, "SELECT PhysicalChannel, LogicalChannel FROM Events"), [(560, 0)])

        # Closing the main window asks; No changes nothing.
        app.mark()
        app.xdotool("windowfocus", "--sync", main)
        close_window(main)
        app.wait_log("MsgBox::sure Quit from Orvix")
        time.sleep(1)
        app.key("F4", 1.0)  # the No button takes F3 and F4
        self.assertIsNone(app.process.poll(), app.new_log()[:5000])
        self.geometry("Printouts")
        self.assertEqual(app.setting("RaceCorrectlyClosed"), "false")
        # Yes ends the run in order, with exit code 0.
        app.mark()
        close_window(main)
        app.wait_log("MsgBox::sure Quit from Orvix")
        time.sleep(1)
        app.key("F1", 0.5)
        code = app.process.wait(60)
        app.process = None
        self.assertEqual(code, 0)
        self.assertEqual(app.setting("RaceCorrectlyClosed"), "true")
        self.assertEqual(app.setting("ApplicationCorrectlyClosed"), "true")
        self.assertEqual(app.sql(race, "SELECT PhysicalChannel FROM Events ORDER BY Ticks")[0], (560,))
        self.assertEqual(app.sql(race, "PRAGMA integrity_check"), [("ok",)])


    def test_places_without_printout(self):
        """The operator closed the printout window before the race: the
        windows that stand beside it take the main window's place."""
        app = self.app
        app.start()
        app.wait_page("initialPage")
        printout = self.geometry("Printouts")[0]
        close_window(printout)
        deadline = time.time() + 10
        while time.time() < deadline and app.xdotool("search", "--onlyvisible", "--name", "^Printouts$"):
            time.sleep(0.2)
        self.assertEqual(app.xdotool("search", "--onlyvisible", "--name", "^Printouts$"), "")
        app.xdotool("windowfocus", "--sync", app.window)
        app.new_race()
        _, mx, my, mw, mh = self.geometry("Orvix - .*")
        _, rx, ry, rw, rh = self.geometry("OnlineRanking")
        self.assertEqual((rx, ry, rh), (mx + mw, my, mh))
        _, sx, sy, _, sh = self.geometry("OnlineStartingList")
        self.assertEqual((sx, sy, sh), (rx + rw, ry, rh))
        _, ex, ey, _, eh = self.geometry("Display board Emulator")
        self.assertEqual((ex, ey, eh), (mx + mw, my, mh))
        # The program form's start opens the printout window again.
        _, px, py, _, ph = self.geometry("Printouts")
        self.assertEqual((px, py, ph), (mx + mw, my, mh))
        _, ux, uy, _, _ = self.geometry("Multiport")
        self.assertEqual((ux, uy), (mx - 150, py))
        self.assertEqual(app.stop(), 0)

    def test_snapshot_series(self):
        """Ctrl+F12 offers the folder dialog once; its Open starts the series:
        five pictures a second apart become one layered SVG."""
        app = self.app
        config = os.path.join(app.home, "config", "ZELK")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "Orvix.conf"), "w") as f:
            f.write("[General]\nCurrentLanguage=en_EN\n")
        app.start()
        app.wait_page("initialPage")
        app.xdotool("key", "ctrl+F12")
        time.sleep(2)
        self.assertEqual(glob.glob(app.home + "/**/*.svg", recursive=True), [])
        # The dialog opens at the home folder (there is no pictures folder),
        # with its first folder chosen; Open stands at the dialog's foot.
        started = time.time()
        app.tap(341, 605, 0.2)
        svgs = []
        while time.time() - started < 30 and not svgs:
            svgs = glob.glob(app.home + "/**/*.svg", recursive=True)
            time.sleep(0.2)
        self.assertEqual(len(svgs), 1)
        self.assertGreaterEqual(time.time() - started, 3.5)
        self.assertRegex(os.path.basename(svgs[0]), r"^initialPage_\d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.svg$")
        time.sleep(0.5)
        root = ET.parse(svgs[0]).getroot()
        svg = "{http://www.w3.org/2000/svg}"
        inkscape = "{http://www.inkscape.org/namespaces/inkscape}"
        self.assertEqual(root.find(svg + "title").text, "initialPage")
        layers = [g for g in root.findall(svg + "g") if g.get(inkscape + "groupmode") == "layer"]
        self.assertEqual([g.get(inkscape + "label") for g in layers], ["fr_FR", "es_ES", "it_IT", "de_DE", "en_EN"])
        for layer in layers:
            image = layer.find(svg + "image")
            self.assertIsNotNone(image)
            self.assertTrue(image.get("href").startswith("data:image/png;base64,iVBOR"))
        self.assertEqual(glob.glob(app.home + "/**/*.png", recursive=True), [])
        self.assertEqual(app.stop(), 0)
        self.assertEqual(app.setting("CurrentLanguage"), "en_EN")


if __name__ == "__main__":
    unittest.main(verbosity=2)
