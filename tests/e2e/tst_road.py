#!/usr/bin/env python3
"""The road from the start page to a timing screen, as an operator takes it.

The real program runs on an X server of its own (Xvfb) with a temporary data
folder; keys and touches go in with xdotool, and what the program did is read
from its race files (sqlite3), its settings file (configparser), its preset
files (xml.etree) and its log.
"""

import configparser
import glob
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET

EXECUTABLE = os.environ.get("ORVIX_EXECUTABLE", "")
DISPLAY = None
XVFB = None


def start_xvfb():
    """An X server of the test's own, on the first free display."""
    global DISPLAY, XVFB
    read_end, write_end = os.pipe()
    XVFB = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    DISPLAY = ":" + number.decode().strip()


def ensure_xvfb():
    if XVFB is None or XVFB.poll() is not None:
        if XVFB is not None:
            print("Xvfb ended (%s); starting another" % XVFB.returncode, file=sys.stderr)
        start_xvfb()


def setUpModule():
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            raise unittest.SkipTest(tool + " is not installed")
    start_xvfb()


def tearDownModule():
    if XVFB is not None:
        XVFB.terminate()
        XVFB.wait(10)


class Orvix:
    """One data folder and the program runs on it."""

    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="orvix-road-")
        self.process = None
        self.window = None
        self.log_start = 0

    # ---- files ----

    @property
    def data(self):
        return os.path.join(self.home, "data", "ZELK", "Orvix")

    @property
    def presets(self):
        return os.path.join(self.data, "Presets")

    def log(self):
        try:
            with open(os.path.join(self.data, "Orvix.log"), encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def race_files(self):
        return sorted(glob.glob(os.path.join(self.data, "OrvixDB*.qvb")))

    def settings(self):
        parser = configparser.ConfigParser(interpolation=None, strict=False)
        parser.optionxform = str
        parser.read(os.path.join(self.home, "config", "ZELK", "Orvix.conf"))
        return parser["General"] if parser.has_section("General") else {}

    def setting(self, key):
        return self.settings().get(key)

    @staticmethod
    def sql(path, statement):
        db = sqlite3.connect("file:" + path + "?mode=ro", uri=True)
        try:
            return db.execute(statement).fetchall()
        finally:
            db.close()

    # ---- the program ----

    def start(self):
        ensure_xvfb()
        env = dict(os.environ)
        for name in list(env):
            if name.startswith("ORVIX_TEST_"):
                del env[name]
        env.update({"HOME": self.home, "XDG_DATA_HOME": os.path.join(self.home, "data"),
                    "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
                    "XDG_CACHE_HOME": os.path.join(self.home, "cache"), "DISPLAY": DISPLAY,
                    "QT_QPA_PLATFORM": "xcb", "QT_QUICK_BACKEND": "software", "ORVIX_SILENT": "1"})
        self.log_start = len(self.log())
        self.process = subprocess.Popen([EXECUTABLE], env=env, stdout=subprocess.DEVNULL)
        self.wait_log("Start-up: ", 60)
        deadline = time.time() + 30
        while time.time() < deadline:
            found = self.xdotool("search", "--onlyvisible", "--name", "^Orvix - ")
            if found:
                self.window = found.split()[0]
                break
            time.sleep(0.2)
        if not self.window:
            raise AssertionError("no main window")
        self.xdotool("windowfocus", "--sync", self.window)
        time.sleep(0.8)

    def stop(self, signal_number=signal.SIGTERM):
        if self.process is None:
            return None
        self.process.send_signal(signal_number)
        code = self.process.wait(60)
        self.process = None
        self.window = None
        return code

    def close(self):
        if self.process is not None:
            self.process.kill()
            self.process.wait(30)
        shutil.rmtree(self.home, ignore_errors=True)

    def xdotool(self, *arguments):
        env = dict(os.environ, DISPLAY=DISPLAY)
        result = subprocess.run(["xdotool", *arguments], env=env, capture_output=True, text=True, timeout=30)
        return result.stdout.strip()

    def key(self, name, wait=0.9):
        # The shell holds back a second navigation for 600 ms.
        self.xdotool("key", name)
        time.sleep(wait)

    def tap(self, x, y, wait=0.9):
        self.xdotool("mousemove", "--window", self.window, str(x), str(y), "click", "1")
        time.sleep(wait)

    def new_log(self):
        return self.log()[self.log_start:]

    def mark(self):
        self.log_start = len(self.log())

    def wait_log(self, text, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if text in self.new_log():
                return
            if self.process is not None and self.process.poll() is not None:
                break
            time.sleep(0.1)
        raise AssertionError("not in the log: %r\n%s" % (text, self.new_log()[-3000:]))

    def page(self):
        lines = [line for line in self.log().splitlines() if "Page: " in line]
        return lines[-1].split("Page: ", 1)[1].strip() if lines else ""

    def wait_page(self, name, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.page() == name:
                return
            time.sleep(0.1)
        raise AssertionError("page %r is not shown, %r is" % (name, self.page()))

    # ---- roads ----

    def new_race(self, down_to_program=0, down_to_preset=0):
        """Start page, program selection, presets, CREATE."""
        self.mark()
        self.key("F1")
        self.wait_page("ProgramSelection")
        self.key("Up")
        for _ in range(down_to_program):
            self.key("Down", 0.3)
        self.key("Return")
        self.wait_page("Presets")
        self.key("Up", 0.2)
        for _ in range(down_to_preset):
            self.key("Down", 0.3)
        self.key("F4")
        self.wait_log("Program form pushed: ", 40)

    def open_race_list(self):
        """From the start page with a last race: LOAD."""
        self.mark()
        self.key("F2")
        self.wait_page("RaceList")

    def side_button(self, index):
        """The race list's side panel opened, and its button tapped."""
        self.key("F4")
        self.tap(420, 32 + 314 + index * 84 + 40)

    def started_with_a_race(self):
        """A fresh start with one stopwatch race made and left."""
        self.start()
        self.new_race()
        self.leave_race()

    def leave_race(self):
        """Through the drawer: MENU, up from Timekeeping to Exit Race, Left."""
        self.mark()
        self.key("Menu")
        self.key("Up", 0.3)
        self.key("Left")
        self.wait_page("initialPage")
        self.wait_log("closeRace")


PRESET = """<?xml version="1.0" encoding="UTF-8"?>
<SettingsMap>
    <IdConfiguration>%s</IdConfiguration>
</SettingsMap>
"""


class RoadTest(unittest.TestCase):

    def setUp(self):
        self.app = Orvix()

    def tearDown(self):
        self.app.close()

    def assertForm(self, form):
        self.assertIn("Program form pushed: " + form, self.app.new_log())

    def test_each_program_back_continue_load(self):
        app = self.app
        app.start()
        app.wait_page("initialPage")
        # A stopwatch race from the first built-in preset.
        app.new_race()
        self.assertForm("prgOStopwatchForm")
        files = app.race_files()
        self.assertEqual(len(files), 1, "the presets' scratch database must not stay")
        self.assertEqual(app.sql(files[0], "SELECT idConfiguration FROM Races"), [("ST_ST",)])
        self.assertEqual(app.setting("RaceCorrectlyClosed"), "false")
        # A new heat from the drawer's heat strip: its "+" tile stands right
        # of heat 1; the race stores both numbers; "None" goes back to timing.
        app.mark()
        app.key("Menu")
        app.tap(285, 437)
        app.wait_page("NewRunMenu")
        self.assertEqual(app.sql(files[0], "SELECT ParameterName, DataValue FROM Settings "
                                           "WHERE ParameterName IN ('MaxRuns', 'CurrentRun') ORDER BY ParameterName"),
                         [("CurrentRun", "2"), ("MaxRuns", "2")])
        app.key("Return")
        app.wait_page("prgOStopwatchForm")
        app.leave_race()
        self.assertEqual(app.setting("RaceCorrectlyClosed"), "true")
        # A backup race: the program selection offers the last race's program
        # first, so Down picks the backup timer.
        app.mark()
        app.key("F1")
        app.wait_page("ProgramSelection")
        app.key("Down", 0.3)
        app.key("Return")
        app.wait_page("Presets")
        app.key("F4")
        app.wait_log("Program form pushed: ", 40)
        self.assertForm("prgOBackupForm")
        files = app.race_files()
        self.assertEqual(len(files), 2)
        codes = sorted(app.sql(f, "SELECT idConfiguration FROM Races")[0][0] for f in files)
        self.assertEqual(codes, ["BK_ST", "ST_ST"])
        app.leave_race()
        backup_file = app.setting("LastRaceDB")
        # Continue: the last race, the backup one, again on its screen.
        app.mark()
        app.key("F3")
        app.wait_log("Program form pushed: ", 40)
        self.assertForm("prgOBackupForm")
        self.assertIn(backup_file, app.new_log())
        app.leave_race()
        # Load from the race list: newest first, the stopwatch race below.
        app.open_race_list()
        app.key("Down", 0.3)
        app.key("F3")
        app.wait_log("Program form pushed: ", 40)
        self.assertForm("prgOStopwatchForm")
        app.leave_race()
        self.assertEqual(app.stop(), 0)
        self.assertEqual(app.setting("ApplicationCorrectlyClosed"), "true")
        self.assertEqual(app.setting("RaceCorrectlyClosed"), "true")
        self.assertEqual(len(app.race_files()), 2)

    def test_make_continue_kill_recover(self):
        """One race file across runs: made on the screens and left in order,
        continued and killed, then reopened by the program on its own, once."""
        app = self.app
        app.started_with_a_race()
        self.assertIn("|closeRace||********Init RunningRace closeRace********", app.log())
        self.assertEqual(app.stop(), 0)
        files = app.race_files()
        self.assertEqual(len(files), 1)
        self.assertRegex(os.path.basename(files[0]),
                         r"^OrvixDB_\d{4}-\d\d-\d\d_\d\d\.\d\d\.\d\d\.\d{3}\.qvb$")
        race = files[0]
        self.assertEqual(app.setting("LastRaceDB"), race)
        self.assertEqual(app.setting("ApplicationCorrectlyClosed"), "true")
        self.assertEqual(app.setting("RaceCorrectlyClosed"), "true")
        self.assertGreaterEqual(app.sql(race, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")[0][0], 22)
        self.assertEqual(app.sql(race, "SELECT COUNT(*) FROM Softwares WHERE SoftwareName = 'Firmware'"), [(1,)])
        id_race = app.sql(race, "SELECT idRace FROM Races")[0][0]
        # Continued from the start page, then killed with the race running.
        app.start()
        app.mark()
        app.key("F3")
        app.wait_log("Program form pushed: prgOStopwatchForm", 40)
        self.assertIn("Race opened " + id_race + " " + race, app.new_log())
        self.assertEqual(app.stop(signal.SIGKILL), -signal.SIGKILL)
        self.assertEqual(app.setting("RaceCorrectlyClosed"), "false")
        self.assertEqual(app.setting("ApplicationCorrectlyClosed"), "false")
        # The next start reopens it on its timing screen by itself ...
        app.start()
        app.wait_log("Program form pushed: prgOStopwatchForm", 40)
        self.assertIn("Start-up: reopening the race left open in " + race, app.new_log())
        self.assertEqual(app.setting("RaceOnceRecovered"), "true")
        self.assertEqual(app.stop(signal.SIGKILL), -signal.SIGKILL)
        # ... once only: after another abnormal end the start is a plain one.
        app.start()
        app.wait_log("Start-up: no race to reopen")
        time.sleep(1)
        self.assertNotIn("Race opened ", app.new_log())
        self.assertEqual(app.stop(), 0)
        self.assertEqual(app.race_files(), files)
        self.assertEqual(app.sql(race, "PRAGMA integrity_check"), [("ok",)])

    def test_delete_answers(self):
        app = self.app
        app.started_with_a_race()
        race = app.race_files()[0]
        answers = [("Escape", True), ("F1", True), ("Return", True), ("KP_Enter", True),
                   ("SIGTERM", True), ("F3", False)]
        for answer, kept in answers:
            with self.subTest(answer=answer):
                if app.process is None:
                    app.start()
                app.wait_page("initialPage")
                app.open_race_list()
                app.mark()
                app.key("F2")
                app.wait_log("Asking to delete")
                if answer == "SIGTERM":
                    self.assertEqual(app.stop(), 0)
                else:
                    app.key(answer)
                    app.wait_log("Race kept" if kept else "Race deleted")
                self.assertEqual(os.path.exists(race), kept)
                if kept and app.process is not None:
                    app.key("F1")
        # The only race gone: back on the start page with New Race alone.
        app.wait_page("initialPage")
        self.assertEqual(app.race_files(), [])
        self.assertEqual(app.stop(), 0)

    def test_duplicate_and_delete_all(self):
        app = self.app
        app.started_with_a_race()
        app.open_race_list()
        app.side_button(1)  # Duplicate
        app.wait_log("Program form pushed: ", 40)
        self.assertForm("prgOStopwatchForm")
        self.assertEqual(len(app.race_files()), 2)
        app.leave_race()
        app.open_race_list()
        app.side_button(0)  # Delete All
        app.wait_log("MsgBox::sure")
        app.key("F1")  # Yes
        app.wait_log("All races deleted")
        app.wait_page("initialPage")
        self.assertEqual(app.race_files(), [])
        self.assertEqual(app.stop(), 0)

    def test_damaged_race_file(self):
        app = self.app
        app.started_with_a_race()
        race = app.race_files()[0]
        app.open_race_list()
        for side in ("-wal", "-shm", "-journal"):
            if os.path.exists(race + side):
                os.remove(race + side)
        with open(race, "wb") as f:
            f.write(b"x" * 4096)
        app.mark()
        app.key("F3")
        app.wait_log("Opening the race failed")
        time.sleep(2)
        self.assertNotIn("Program form pushed", app.new_log())
        self.assertEqual(app.page(), "RaceList")
        self.assertEqual(app.stop(), 0)
        self.assertNotEqual(app.setting("RaceCorrectlyClosed"), "false")

    def test_user_presets_listed_by_program_and_create(self):
        app = self.app
        os.makedirs(app.presets, exist_ok=True)
        for name, code in (("alpine", "ST_AS"), ("nordic", "ST_NS"), ("spare", "BK_ST")):
            with open(os.path.join(app.presets, name + ".qvi"), "w") as f:
                f.write(PRESET % code)
        with open(os.path.join(app.presets, "broken.qvi"), "w") as f:
            f.write("not xml at all")
        app.start()
        app.mark()
        app.key("F1")
        app.wait_page("ProgramSelection")
        app.key("Return")
        app.wait_page("Presets")
        app.key("Up", 0.2)
        for _ in range(5):
            app.key("Down", 0.2)
        app.key("F4")  # SELECT on User Preset
        app.wait_page("UserPresetMenu")
        app.wait_log("User presets: alpine, nordic")
        self.assertNotIn("spare", app.new_log().split("User presets: ")[-1].splitlines()[0])
        app.key("Down", 0.3)
        app.mark()
        app.key("F4")  # CREATE from "nordic"
        app.wait_log("Program form pushed: ", 40)
        files = app.race_files()
        self.assertEqual(len(files), 1)
        self.assertEqual(app.sql(files[0], "SELECT idConfiguration FROM Races"), [("ST_NS",)])
        app.leave_race()
        self.assertEqual(app.stop(), 0)

    def test_editing_page_back_and_create(self):
        app = self.app
        app.started_with_a_race()
        first = app.race_files()
        last = app.setting("LastRaceDB")
        self.assertEqual(first, [last])
        # EDIT, then BACK: nothing new stays, the last race is the last again.
        app.mark()
        app.key("F1")
        app.wait_page("ProgramSelection")
        app.key("Return")
        app.wait_page("Presets")
        app.key("Up", 0.2)
        app.key("Down", 0.3)  # the first built-in under Last Configuration
        app.key("F3")
        app.wait_page("EditingSettingsMenu")
        self.assertEqual(len(app.race_files()), 2)
        app.key("F1")
        app.wait_log("Edited race discarded")
        app.wait_page("Presets")
        self.assertEqual(app.race_files(), first)
        self.assertEqual(app.setting("LastRaceDB"), last)
        # EDIT, CREATE, then the program is ended: the started race stays.
        app.mark()
        app.key("F3")
        app.wait_page("EditingSettingsMenu")
        app.key("F3")
        app.wait_log("Program form pushed: ", 40)
        self.assertEqual(len(app.race_files()), 2)
        self.assertEqual(app.stop(), 0)
        self.assertEqual(len(app.race_files()), 2)
        self.assertNotIn("Edited race discarded", app.new_log())


if __name__ == "__main__":
    if not EXECUTABLE:
        print("ORVIX_EXECUTABLE is not set")
        sys.exit(1)
    unittest.main(verbosity=2)
