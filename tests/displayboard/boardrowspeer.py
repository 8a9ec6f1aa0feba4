#!/usr/bin/env python3
"""A text-tab board on port 21967 while the operator configures the board rows.

boardrowspeer.py HOST PORT PAGE_FOLDER -- each file put into PAGE_FOLDER is
one visit of the program's displayboard list page (an empty file: opened and
closed; a board-row file: imported). The peer checks, with its own parsing,
which board addresses the program's frames reach after each visit.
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


def visit(peer, folder, name, content):
    """Puts a request, waits until the program took it, returns the frames that followed."""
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
    got += drain(peer, 1.5)
    return [text_frame(f) for f in frames_of(got)]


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
        # The new backup race's own row: board A.
        first = visit(peer, folder, "1-open", "")
        # Rows 3 and 5 from a file: the boards are D and F from now on.
        second = visit(peer, folder, "2-import.json", rows_document([
            {"idDisplayboard": str(uuid.uuid4()), "RowIndex": 3, "DisplayboardIndex": 0},
            {"idDisplayboard": str(uuid.uuid4()), "RowIndex": 5, "DisplayboardIndex": 0, "Data": 4}]))
        # A board row 16 spoils the whole file: nothing changes.
        third = visit(peer, folder, "3-bad.json", rows_document([
            {"RowIndex": 1, "DisplayboardIndex": 0}, {"RowIndex": 16, "DisplayboardIndex": 0}]))
        fourth = visit(peer, folder, "4-open", "")
    except TimeoutError as late:
        print("visit not done:", late, file=sys.stderr)
        return 4
    except ValueError as wrong:
        print("wrong frame:", wrong, file=sys.stderr)
        return 2
    finally:
        peer.close()
    # A visit clears the rows configured when the page opens (nine blanks at
    # column 0), so each visit clears the rows the one before left; a row
    # that shows a running time also sends its time between the visits.
    addresses = [sorted({a for a, col, text in frames if col == 0 and text == b" " * 9})
                 for frames in (first, second, third, fourth)]
    print("boards at each visit:", addresses, file=sys.stderr)
    if addresses != [["A"], ["A"], ["D", "F"], ["D", "F"]]:
        return 2
    for frames in (first, second, third, fourth):
        if not any(col == 0 and text == b" " * 9 for _, col, text in frames):
            print("no cleared row in", frames, file=sys.stderr)
            return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
