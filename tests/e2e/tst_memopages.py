#!/usr/bin/env python3
"""The memory and locked memory pages of the stopwatch screen, driven as an
operator would: impulses from the tool bar's channel buttons (the event
generator), keys and touches with xdotool; the race file is read back."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import tst_road  # noqa: E402
from tst_road import Orvix  # noqa: E402

setUpModule = tst_road.setUpModule
tearDownModule = tst_road.tearDownModule

# Where the tool bar's channel buttons and the side buttons lie on the screen.
START_BUTTON = (303, 16)
STOP_BUTTON = (336, 16)
SIDE_X = 420
SIDE_FIRST_Y = 145
SIDE_STEP = 84
SIDE_NEXT_Y = 657
MEMO_FLAG = 0x1000000
ANNULLED = 0x20


class MemoPagesTest(unittest.TestCase):

    def setUp(self):
        self.app = Orvix()

    def tearDown(self):
        self.app.close()

    def open_race(self):
        app = self.app
        app.start()
        app.wait_page("initialPage")
        app.new_race()
        app.wait_page("prgOStopwatchForm")
        time.sleep(1.5)

    def events(self):
        files = self.app.race_files()
        self.assertEqual(len(files), 1)
        return self.app.sql(files[0], "SELECT BibNumber, LogicalChannel, Run, Flag FROM Events")

    def test_locked_impulse_held_edited_discarded_and_handed_on(self):
        app = self.app
        self.open_race()
        # Second side page: "C0 LCK", then a start impulse on the locked line.
        app.key("F4")
        app.tap(SIDE_X, SIDE_NEXT_Y)
        app.tap(SIDE_X, SIDE_FIRST_Y)
        app.tap(*START_BUTTON, 1.5)
        self.assertEqual([e for e in self.events() if e[1] == 0], [], "a held impulse reached the program")
        # "LCK Memory"
        app.tap(SIDE_X, SIDE_FIRST_Y + 5 * SIDE_STEP)
        app.wait_page("LockedMemoryForm")
        # The newest held impulse is the current row: bib 7 typed into it.
        app.key("7", 0.4)
        app.key("Return", 1.0)
        # Edit, then DISCARD.
        app.key("F4")
        app.tap(SIDE_X, 191, 1.5)
        app.wait_page("EditTimeForm")
        app.key("F2", 1.5)
        app.wait_page("LockedMemoryForm")
        self.assertEqual([e for e in self.events() if e[1] == 0], [])
        # HANDLE: the program takes the impulse as bib 7's start.
        app.key("F2", 2.0)
        deadline = time.time() + 20
        starts = []
        while time.time() < deadline:
            starts = [e for e in self.events() if e[1] == 0 and not e[3] & ANNULLED]
            if starts:
                break
            time.sleep(0.3)
        self.assertEqual([(bib, run) for bib, _, run, _ in starts], [(7, 1)])
        app.key("F1")
        app.wait_page("prgOStopwatchForm")
        self.assertNotIn("qrc:/prgs/LockedMemory", app.log())
        self.assertNotIn("qrc:/prgs/EditTime", app.log())

    def test_memo_events_taken_and_given_a_bib(self):
        app = self.app
        self.open_race()
        # F1 "MEMO" shows the memory page; the memo source reads on the bar.
        app.key("F1", 1.0)
        app.tap(*STOP_BUTTON, 1.2)
        app.tap(*STOP_BUTTON, 1.5)
        memo = [e for e in self.events() if e[3] & MEMO_FLAG]
        source = {e[1] for e in memo}
        self.assertEqual(len(memo), 2, self.events())
        self.assertEqual(source, {65535})
        # A touch on the newest row's bib, 5, Return: it becomes bib 5's stop.
        app.tap(60, 340, 1.0)
        app.key("5", 0.4)
        app.key("Return", 1.5)
        rows = self.events()
        self.assertIn(5, [bib for bib, channel, _, flag in rows if channel == 65535 and not flag & MEMO_FLAG])
        self.assertEqual(len([e for e in rows if e[3] & MEMO_FLAG and not e[3] & ANNULLED]), 1)
        # F1 hides the page: impulses reach the program again.
        app.key("F1", 1.0)
        app.tap(*STOP_BUTTON, 1.5)
        self.assertEqual(len([e for e in self.events() if e[3] & MEMO_FLAG and not e[3] & ANNULLED]), 1)
        self.assertNotIn("qrc:/prgs/Memo", app.log())


if __name__ == "__main__":
    unittest.main(verbosity=2)
