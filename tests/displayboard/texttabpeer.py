#!/usr/bin/env python3
"""A text tab on port 21967 while a stopwatch race runs, its rows imported.

texttabpeer.py HOST PORT PAGE_FOLDER SECONDS -- imports board rows of the
text-tab pages "Num Time + Rank" (row A), "Static LAP Time" (row B), "Static
Split Time" (row C) and "RRank NNum Time" (row D) through one visit of the
program's board list page (a file put into PAGE_FOLDER), then reads what the
program sends for at most SECONDS while bib 1 starts, laps and stops. With its
own parsing it checks every frame (ESC, row letter, 'S', two column digits,
text, ETX, check byte) and what each row shows:
  A: the number 1, a running time that counts up, then the run time;
  B: the lap time, shorter than the run time;
  C: the run time once the competitor stops;
  D: the number 1 and the run time.
Exit codes: 0 fine, 2 wrong frames or texts, 3 no connection, 4 the visit not
done, 5 a row that never showed its value.
"""
import re
import sys
import time
import uuid

from boardpeer import connect
from boardrowspeer import drain, frames_of, request, rows_document, text_frame

ESC = 0x1B


def text_frames(stream: bytes):
    """The text frames of the stream; the lines a line-protocol row of before
    sent (CR-terminated, no ESC) are passed over, anything else is an error."""
    frames, i = [], 0
    while i < len(stream):
        if stream[i] != ESC:
            end = stream.index(b"\r", i)
            if ESC in stream[i:end]:
                raise ValueError("stray bytes %r" % stream[i:end + 1])
            i = end + 1
            continue
        end = stream.index(b"\x03", i) + 2
        frames += [text_frame(f) for f in frames_of(stream[i:end])]
        i = end
    return frames

PAGES = {"A": 103, "B": 10, "C": 9, "D": 6}
TIME = re.compile(rb"^\s*(?:(\d+):)?(\d+)(?:\.(\d+))?\s*$")


def seconds(text: bytes):
    """Seconds of a shown time ("  m:ss.hh", "   ss.hh"); None when it is not one."""
    match = TIME.match(text)
    if not match or not text.strip():
        return None
    minutes, whole, fraction = match.groups()
    value = int(whole) + (int(minutes) * 60 if minutes else 0)
    if fraction:
        value += int(fraction) / 10 ** len(fraction)
    return value


def main() -> int:
    host, port, folder, patience = sys.argv[1], int(sys.argv[2]), sys.argv[3], float(sys.argv[4])
    peer = connect(host, port, 30)
    if peer is None:
        return 3
    rows = [{"idDisplayboard": str(uuid.uuid4()), "RowIndex": ord(row) - ord("A"), "DisplayboardIndex": page}
            for row, page in PAGES.items()]
    try:
        stream = request(peer, folder, "1-texttabs.json", rows_document(rows))
    except TimeoutError:
        peer.close()
        return 4
    try:
        # Until row C shows the run time, then a little more for the others.
        deadline = time.time() + patience
        while time.time() < deadline:
            stream += drain(peer, 0.5)
            try:
                shown = text_frames(stream)
            except (ValueError, IndexError):
                continue
            if any(a == "C" and seconds(t) for a, _, t in shown):
                stream += drain(peer, 1.5)
                break
    finally:
        peer.close()
    try:
        frames = text_frames(stream)
    except (ValueError, IndexError) as wrong:
        print("wrong frame:", wrong, stream[:300], file=sys.stderr)
        return 2
    by_row = {}
    for row, column, text in frames:
        by_row.setdefault(row, []).append((column, text))
    for row, items in sorted(by_row.items()):
        print(row, items[-12:], file=sys.stderr)

    # Row A: the number at column 0, then times that count up, ending with the run time.
    a = by_row.get("A", [])
    numbers = [t for c, t in a if c == 0 and t.strip() == b"1"]
    times_a = [seconds(t) for c, t in a if c != 0 and seconds(t) is not None and seconds(t) > 0]
    if not numbers or len(times_a) < 3:
        print("row A: no number or running time", file=sys.stderr)
        return 5
    if any(later < earlier for earlier, later in zip(times_a, times_a[1:])):
        print("row A: the running time went back", times_a, file=sys.stderr)
        return 2
    # Row C: the run time, within the shown running time's last reading and a few seconds more.
    run = [seconds(t) for _, t in by_row.get("C", []) if seconds(t)]
    if not run:
        print("row C: no run time", file=sys.stderr)
        return 5
    run_time = run[-1]
    if not times_a[-1] - 1.0 <= run_time <= times_a[-1] + 3.0 or not 3.0 <= run_time <= 30.0:
        print("row C: run time", run_time, "after running", times_a[-1], file=sys.stderr)
        return 2
    # Row B: the lap time, above zero and below the run time.
    laps = [seconds(t) for _, t in by_row.get("B", []) if seconds(t)]
    if not laps or not 0.5 <= laps[-1] < run_time:
        print("row B: lap times", laps, "run", run_time, file=sys.stderr)
        return 5
    # Row D: the number field of bib 1 and a time equal to the run time.
    d = b"".join(t for _, t in by_row.get("D", []))
    d_times = [seconds(t) for _, t in by_row.get("D", []) if seconds(t)]
    if b"1" not in d or not d_times or abs(d_times[-1] - run_time) > 0.011:
        print("row D:", by_row.get("D", [])[-6:], file=sys.stderr)
        return 5
    return 0


if __name__ == "__main__":
    sys.exit(main())
