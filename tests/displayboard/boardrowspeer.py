#!/usr/bin/env python3
"""A text-tab board on port 21967 while the operator configures the board rows.

boardrowspeer.py HOST PORT PAGE_FOLDER -- each file put into PAGE_FOLDER is
one visit of the program's displayboard list page (an empty file: opened and
closed; a board-row file: imported). The peer checks, with its own parsing,
which board addresses the program's frames clear and draw after each visit,
and that the rows' time of day runs on with the local clock.
Exit codes: 0 fine, 2 wrong frames, 3 no connection, 4 a visit not done in time.
"""
import json
import os
import socket
import sys
import time
import uuid

from boardpeer import connect

ESC, ETX = 0x1B, 0x03


def frames_of(stream: bytes):
    """Splits ESC ... ETX check frames; a wrong check byte or stray byte is an error."""
    frames, i = [], 0
    while i < len(stream):
        if stream[i] != ESC:
            raise ValueError("stray byte %02x at %d" % (stream[i], i))
        end = stream.index(bytes([ETX]), i)
        body = stream[i:end + 1]
        check = stream[end + 1]
        if sum(body) % 128 != check:
            raise ValueError("check byte %02x, not %02x" % (check, sum(body) % 128))
        frames.append(body)
        i = end + 2
    return frames


def text_frame(frame: bytes):
    """(board address, column, text) of a text frame ESC address 'S' column text ETX."""
    if len(frame) < 6 or frame[2:3] != b"S":
        raise ValueError("not a text frame: %r" % frame)
    return chr(frame[1]), int(frame[3:5].decode("ascii")), frame[5:-1]


def request(peer, folder, name, content):
    """Puts a request for the program's board list page and waits until the
    program took it; the bytes that came meanwhile. TimeoutError after 30 s."""
    path = os.path.join(folder, name)
    with open(path + ".tmp", "w", encoding="utf-8") as out:
        out.write(content)
    os.rename(path + ".tmp", path)
    got = b""
    deadline = time.time() + 30
    while os.path.exists(path):
        if time.time() > deadline:
            raise TimeoutError(name)
        got += drain(peer, 0.2)
    return got


def visit(peer, folder, name, content, linger=1.5):
    """Puts a request, waits until the program took it, returns the frames that followed."""
    got = request(peer, folder, name, content) + drain(peer, linger)
    return [text_frame(f) for f in frames_of(got)]


def day_seconds(text: bytes):
    """Seconds of the day of a time-of-day text "HH:MM:SS", or None."""
    parts = text.decode("ascii", "replace").strip().split(":")
    if len(parts) != 3 or not all(p.isdigit() and len(p) == 2 for p in parts):
        return None
    hours, minutes, seconds = (int(p) for p in parts)
    if hours > 23 or minutes > 59 or seconds > 59:
        return None
    return hours * 3600 + minutes * 60 + seconds


def after_clearing(frames):
    """The frames after the visit's last cleared row: what the rows it left draw."""
    last = max((i for i, (_, col, text) in enumerate(frames) if col == 0 and text == b" " * 9), default=-1)
    return frames[last + 1:]


def local_day_seconds():
    local = time.localtime()
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec


def clock_advances(frames, board, now):
    """The board's time of day: at least three readings, each a second on, near the local clock (now)."""
    readings = [day_seconds(text) for a, col, text in frames if a == board and col != 0]
    if len(readings) < 3 or None in readings:
        print("board", board, "time of day readings:", readings, file=sys.stderr)
        return False
    steps = [(b - a) % 86400 for a, b in zip(readings, readings[1:])]
    late = (now - readings[-1]) % 86400
    if any(step not in (1, 2) for step in steps) or min(late, 86400 - late) > 5:
        print("board", board, "time of day readings:", readings, "now", now, file=sys.stderr)
        return False
    return True


def drain(peer, seconds):
    got = b""
    end = time.time() + seconds
    peer.settimeout(0.1)
    while time.time() < end:
        try:
            chunk = peer.recv(4096)
        except socket.timeout:
            continue
        if not chunk:
            break
        got += chunk
    return got


def rows_document(rows):
    return json.dumps({"Header": {"Type": "Displayboards", "Section": "", "ID": str(uuid.uuid4())},
                       "Data": rows}, separators=(",", ":"))


def main() -> int:
    host, port, folder = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    peer = connect(host, port, 30)
    if peer is None:
        return 3
    try:
        # The new backup race's own row: board A, showing the time of day.
        first = visit(peer, folder, "1-open", "", linger=4.5)
        first_at = local_day_seconds()
        # Rows 3 and 5 from a file: the boards are D and F from now on.
        second = visit(peer, folder, "2-import.json", rows_document([
            {"idDisplayboard": str(uuid.uuid4()), "RowIndex": 3, "DisplayboardIndex": 0},
            {"idDisplayboard": str(uuid.uuid4()), "RowIndex": 5, "DisplayboardIndex": 0, "Data": 4}]))
        # A board row 16 spoils the whole file: nothing changes.
        third = visit(peer, folder, "3-bad.json", rows_document([
            {"RowIndex": 1, "DisplayboardIndex": 0}, {"RowIndex": 16, "DisplayboardIndex": 0}]))
        fourth = visit(peer, folder, "4-open", "", linger=4.5)
        fourth_at = local_day_seconds()
    except TimeoutError as late:
        print("visit not done:", late, file=sys.stderr)
        return 4
    except ValueError as wrong:
        print("wrong frame:", wrong, file=sys.stderr)
        return 2
    finally:
        peer.close()
    # A visit clears the rows configured when the page opens (nine blanks at
    # column 0), and the rows it leaves draw the time of day again.
    visits = (first, second, third, fourth)
    cleared = [sorted({a for a, col, text in frames if col == 0 and text == b" " * 9}) for frames in visits]
    timed = [sorted({a for a, col, _ in after_clearing(frames) if col != 0}) for frames in visits]
    print("boards cleared at each visit:", cleared, "then drawn:", timed, file=sys.stderr)
    if cleared != [["A"], ["A"], ["D", "F"], ["D", "F"]] or timed != [["A"], ["D", "F"], ["D", "F"], ["D", "F"]]:
        return 2
    # The preset row and the imported rows draw a time of day that runs on.
    if not clock_advances(after_clearing(first), "A", first_at) or not all(
            clock_advances(after_clearing(fourth), b, fourth_at) for b in ("D", "F")):
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
