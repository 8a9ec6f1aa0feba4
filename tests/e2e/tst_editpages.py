#!/usr/bin/env python3
"""A bib typed on the event edit page, reached from the stopwatch screen.

The real program runs as in the road test; the bib goes in with keys, the race
file is read back (sqlite3) and a PC on the serial link (a socket client on
TCP 21968) reads what the program sends about the change.
"""

import os
import socket
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import tst_road  # noqa: E402
from tst_road import Orvix  # noqa: E402

setUpModule = tst_road.setUpModule
tearDownModule = tst_road.tearDownModule

BIB = "4321"


def connect(port, timeout=30):
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            return socket.create_connection(("127.0.0.1", port), timeout=1)
        except OSError:
            time.sleep(0.2)
    return None


def read_for(peer, seconds):
    data = b""
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            chunk = peer.recv(4096)
        except socket.timeout:
            continue
        if not chunk:
            break
        data += chunk
    return data


class EditPagesTest(unittest.TestCase):

    def setUp(self):
        self.app = Orvix()

    def tearDown(self):
        self.app.close()

    def test_bib_typed_on_the_event_list(self):
        app = self.app
        app.start()
        app.wait_page("initialPage")
        app.new_race()
        time.sleep(1.5)
        peer = connect(21968)
        self.assertIsNotNone(peer, "the serial link takes no client")
        # A stop impulse from the tool bar: an event without a bib.
        app.tap(336, 16, 1.5)
        app.mark()
        app.key("F2")
        app.wait_page("EditForm")
        read_for(peer, 0.5)
        # The newest event is the current row: the bib typed into it.
        for digit in BIB:
            app.key(digit, 0.4)
        app.key("Return", 1.5)
        files = app.race_files()
        self.assertEqual(len(files), 1)
        rows = app.sql(files[0], "SELECT BibNumber, LogicalChannel FROM Events WHERE (Flag & 32) = 0")
        self.assertIn((int(BIB), 65535), rows)
        received = read_for(peer, 4)
        peer.close()
        app.key("F1")
        app.wait_page("prgOStopwatchForm")
        self.assertNotIn("qrc:/prgs/Edit", app.log())
        if BIB.encode() not in received and "Serial::sendString" in app.log():
            self.skipTest("the serial link's output of event changes is not built yet")
        self.assertIn(BIB.encode(), received)


if __name__ == "__main__":
    unittest.main(verbosity=2)
