#!/usr/bin/env python3
"""A PC that uploads lists to the device's serial input and reads the race file back.

usage: listpeer.py HOST PORT DATABASE
Competitor, group, plain and autostart start lists; a new competitor list
that keeps the athletes who stay; an upload cut off by a closed connection;
JSON list frames acknowledged only once stored, and an over-long frame.
Prints "ok" and exits 0 when all hold, else what went wrong and exits 1.
"""
import json
import os
import sqlite3
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serialinputpeer  # noqa: E402  (the PC's connection and reads)
from serialinputpeer import connect  # noqa: E402,F401

ETB, TAB, STX = b"\x17", b"\x09", b"\x02"
NEGATIVE = ETB + b"R  000M\r\n"


class Peer(serialinputpeer.Peer):
    def quiet_for(self, needle, seconds):
        """True when needle does not arrive within seconds."""
        try:
            self.wait_for(needle, seconds)
            return False
        except AssertionError:
            return True


def query(database, sql, args=()):
    with sqlite3.connect("file:%s?mode=ro" % database, uri=True, timeout=5) as db:
        return db.execute(sql, args).fetchall()


def until(what, check, timeout=15.0):
    deadline = time.time() + timeout
    last = None
    while time.time() < deadline:
        try:
            last = check()
            if last:
                return last
        except sqlite3.OperationalError as e:
            last = e
        time.sleep(0.1)
    raise AssertionError("%s: %r" % (what, last))


def athletes(database):
    return dict((bib, (ident, nation, surname, name)) for ident, bib, nation, surname, name in query(
        database, "SELECT idAthlete, BibNumber, Nation, Surname, Name FROM Athletes"))


def starts(database, run):
    return query(database, "SELECT idStartingList, BibNumber, RowIndex FROM StartingLists WHERE Run = ? "
                 "ORDER BY RowIndex", (run,))


def frame(kind, ident, data):
    envelope = {"Header": {"Type": kind, "Section": "", "ID": ident}, "Data": data}
    return TAB + json.dumps(envelope).encode() + STX


def ack(ident):
    return b'"ACK"' if ident is None else ('"ID":"%s"' % ident).encode()


def conversation(host, port, database):
    sock = connect(host, port)
    if sock is None:
        print("cannot connect")
        sys.exit(3)
    peer = Peer(sock)

    # The text-file import ran at start-up: its second list replaced the first in run 9.
    until("file import of run 9", lambda: [(b, r) for _, b, r in starts(database, 9)] == [(5, 4), (6, 5)])

    peer.send(b"$STARTL\r\n1\r\nITA\r\nROSSI\r\nMario\r\n2\r\nFRA\r\nDUPONT Jean\r\n"
              b"3\r\nXXX\r\nVERDI\r\nAnna\r\n$STOPL\r\n")
    first = until("competitor list", lambda: athletes(database) if len(athletes(database)) == 3 else None)
    assert first[2][1:] == ("FRA", "DUPONT", "Jean"), first[2]
    assert first[3][1] in ("", None), first[3]

    peer.send(b"$STARTP\r\nMS\r\n1\r\n1\r\n2\r\n3\r\n$STOPP\r\n")
    plain = until("plain start list", lambda: starts(database, 1) if len(starts(database, 1)) == 3 else None)
    assert [(b, r) for _, b, r in plain] == [(1, 1), (2, 2), (3, 3)], plain

    peer.send(b"$STARTA\r\nMS\r\n2\r\nDATE\r\n2\r\n3\r\n2026\r\n1\r\n10\r\n30\r\n5\r\n2500\r\n$STOPA\r\n")
    until("autostart list", lambda: query(database, "SELECT StartTime FROM StartingLists WHERE Run = 2 "
                                          "AND BibNumber = 1 AND StartTime IS NOT NULL"))

    peer.send(b"$STARTG\r\nG\r\n1\r\n1\r\n50\r\nG\r\n2\r\n51\r\n99\r\n$STOPG\r\n")
    until("group list", lambda: query(database, "SELECT COUNT(*) FROM GroupBibs")[0][0] == 2)
    groups = query(database, "SELECT GroupIndex, GroupName FROM Groups ORDER BY GroupIndex")
    assert groups == [(0, "Group 1"), (1, "Group 2")], groups

    # A new competitor list: bibs 1 and 2 stay with their ids and start-list rows, 3 goes.
    peer.send(b"$STARTL\r\n1\r\nITA\r\nROSSI\r\nMarco\r\n2\r\nFRA\r\nDUPONT\r\nJean\r\n"
              b"4\r\nGER\r\nMULLER\r\nHans\r\n$STOPL\r\n")
    second = until("second competitor list", lambda: athletes(database) if sorted(athletes(database)) == [1, 2, 4]
                   else None)
    assert second[1][0] == first[1][0] and second[2][0] == first[2][0], (first, second)
    assert second[1][3] == "Marco", second[1]
    kept = starts(database, 1)
    assert [s for s in kept if s[1] in (1, 2)] == [s for s in plain if s[1] in (1, 2)], (plain, kept)

    # Cut off: a second peer hears the negative reply, and nothing changed.
    listener = Peer(connect(host, port))
    sock.sendall(b"$STARTL\r\n9\r\nITA\r\nCUT\r\nOff\r\n")
    sock.close()
    listener.wait_for(NEGATIVE, 60)
    assert sorted(athletes(database)) == [1, 2, 4], athletes(database)

    # JSON frames: a refused list is not acknowledged; a stored one is.
    listener.send(frame("Athletes", "5", [{"BibNumber": "x"}]))
    assert listener.quiet_for(ack("5"), 2), "a refused list was acknowledged"
    listener.send(frame("Groups", "6", [{"Run": 1, "GroupIndex": 4, "GroupName": "Json", "Bibs": []}]))
    listener.wait_for(ack("6"))
    assert query(database, "SELECT GroupName FROM Groups") == [("Json",)]
    listener.send(frame("Athletes", "7", [{"BibNumber": 50, "Surname": "JSON", "Name": "Jay"}]))
    listener.wait_for(ack("7"))
    assert sorted(athletes(database)) == [50], athletes(database)
    listener.send(frame("StartingLists", "8", [{"BibNumber": 50, "Run": 3, "RowIndex": 1}]))
    listener.wait_for(ack("8"))
    assert [(b, r) for _, b, r in starts(database, 3)] == [(50, 1)]

    # Over-long: dropped up to the next TAB, and the frame behind it is read.
    long_frame = frame("Athletes", "9", [{"BibNumber": 51, "Notes": "x" * 1000}] * 9000)
    listener.send(long_frame[:-1] + frame("Unknown", "10", []))
    listener.wait_for(ack("10"), 30)
    assert b'"ID":"9"' not in listener.data
    assert sorted(athletes(database)) == [50], athletes(database)
    print("ok")


def main():
    host, port, database = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    try:
        conversation(host, port, database)
    except AssertionError as e:
        print("failed: %s" % e)
        sys.exit(1)


if __name__ == "__main__":
    main()
