#!/usr/bin/env python3
"""Prints what a race file holds after a stopwatch race, for the end-to-end
test: one line per stored event in time order, then one line per ranked
finish of run 1.

  E <bib> <logical channel> <flags without the confirmed and owner bits, hex> <ticks>
  R <bib> <net time> <rank> <gap to the leader>

Ranks and gaps are read from the ranking rows the program stored: the rank is
one more than the number of finishes with a lower ranking time."""

import sqlite3
import sys

CONFIRMED = 0x200000
OWNER = 0x20000


def main(path):
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    for bib, channel, flag, ticks in db.execute(
            "SELECT BibNumber, LogicalChannel, Flag, Ticks FROM Events ORDER BY Ticks, RowIndex"):
        print("E %d %d %x %d" % (bib, channel, flag & ~(CONFIRMED | OWNER), ticks or 0))
    finishes = list(db.execute(
        "SELECT BibNumber, NetTime, RankingNetTime FROM Rankings WHERE LogicalChannel = 65535 AND Run = 1"))
    if finishes:
        leader = min(r[2] for r in finishes)
        for bib, net, ranking in sorted(finishes, key=lambda r: (r[2], r[0])):
            rank = 1 + sum(1 for r in finishes if r[2] < ranking)
            print("R %d %d %d %d" % (bib, net, rank, ranking - leader))
    db.close()


if __name__ == "__main__":
    main(sys.argv[1])
