#!/usr/bin/env python3
"""The backup timer's screen in the real program.

A backup race is made from the start page; impulses come from the tool bar's
line buttons (the event generator), a bib is typed in the INPUT area and
another one corrected in the list; the race file is read back (sqlite3), and a
PC on the serial link (a socket client on TCP 21968) receives the race's
records when the side panel's "Resend Events" is pressed.
"""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import tst_road  # noqa: E402
from tst_editpages import connect, read_for  # noqa: E402
from tst_road import Orvix  # noqa: E402

setUpModule = tst_road.setUpModule
tearDownModule = tst_road.tearDownModule

# The tool bar's stop line (C1) button.
STOP_LINE = (336, 16)
# The INPUT area's bib box.
INPUT_BIB = (68, 108)
# The side panel's "Resend Events", sixth of its first page: the panel starts
# at the main area's top (32 + 119) and its buttons stand 82 apart.
RESEND_EVENTS = (420, 32 + 119 + 5 * 82 + 38)


class BackupScreenTest(unittest.TestCase):

    def setUp(self):
        self.app = Orvix()

    def tearDown(self):
        self.app.close()

    def live_events(self, path):
        return self.app.sql(path, "SELECT BibNumber, LogicalChannel FROM Events WHERE (Flag & 32) = 0 "
                                  "ORDER BY RowIndex")

    def test_bibs_typed_and_resent(self):
        app = self.app
        app.start()
        app.wait_page("initialPage")
        app.new_race(down_to_program=1)
        self.assertIn("Program form pushed: prgOBackupForm", app.new_log())
        app.wait_log("Backup screen: program started")
        files = app.race_files()
        self.assertEqual(len(files), 1)
        self.assertEqual(app.sql(files[0], "SELECT idConfiguration FROM Races"), [("BK_ST",)])
        time.sleep(1.5)
        peer = connect(21968)
        self.assertIsNotNone(peer, "the serial link takes no client")

        # Bib 12 typed in the INPUT area and confirmed: the next stop
        # impulse takes it, the one after it the next bib.
        app.key("1", 0.4)
        app.key("2", 0.4)
        app.key("Return", 1.2)
        app.tap(*STOP_LINE, 1.5)
        app.tap(*STOP_LINE, 1.5)
        rows = self.live_events(files[0])
        self.assertEqual(len(rows), 2, rows)
        self.assertEqual(rows[0], (12, 65535), rows)

        # The newest event corrected in the list: Down to its row, 34, Return.
        app.key("Down", 0.6)
        app.key("3", 0.4)
        app.key("4", 0.4)
        app.key("Return", 1.5)
        rows = self.live_events(files[0])
        self.assertIn((12, 65535), rows)
        self.assertIn((34, 65535), rows)

        # A tap on the INPUT area's bib box opens the program's own entry.
        app.tap(*INPUT_BIB, 1.0)
        app.key("5", 0.4)
        app.key("0", 0.4)
        app.key("Return", 1.2)
        app.tap(*STOP_LINE, 1.5)
        self.assertIn((50, 65535), self.live_events(files[0]))

        # Resend from the side panel.
        read_for(peer, 0.5)
        app.key("F4", 0.8)
        app.tap(*RESEND_EVENTS, 1.0)
        received = read_for(peer, 4)
        peer.close()
        self.assertIn(b"12", received, received)
        self.assertIn(b"34", received, received)
        self.assertIn(b"50", received, received)
        self.assertNotIn("qrc:/prgs/PrgOBackup", app.log())
        app.key("F4", 0.8)
        app.mark()
        app.leave_race()


if __name__ == "__main__":
    unittest.main(verbosity=2)
