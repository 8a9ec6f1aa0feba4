#!/usr/bin/env python3
"""The other makers' one-line boards and the display clock on port 21967.

makerspeer.py HOST PORT PAGE_FOLDER SECONDS -- imports board rows of the
Gemini, Telecron, VR975, Longines and Omega pages and of the display clock
(one file put into PAGE_FOLDER is one visit of the program's board list page),
then reads what the program sends for SECONDS while a competitor runs and
stops, and splits the stream into each maker's frames with its own parsing.
Every frame must be whole and well formed, and every board must have shown a
running time and, after the stop, the result.
Exit codes: 0 fine, 2 wrong frames, 3 no connection, 4 the visit not done,
5 a board without running time or result.
"""
import json
import os
import sys
import time
import uuid

from boardpeer import connect
from boardrowspeer import drain

SOH, STX, ETX, EOT, BS, LF, DC3, DC4, ESC, TAB, RS = 1, 2, 3, 4, 8, 10, 0x13, 0x14, 0x1B, 9, 0x1E


def check7(frame: bytes) -> int:
    return sum(frame) & 0x7F


def split(stream: bytes):
    """(board, kind, payload) of each frame; ValueError on any stray or broken frame."""
    out, i = [], 0
    while i < len(stream):
        b = stream[i]
        if b == SOH and stream[i + 1:i + 2] == bytes([DC4]):
            frame = stream[i:i + 24]
            if len(frame) != 24 or frame[5] != STX or frame[6] != BS or frame[10] != STX or frame[23] != EOT:
                raise ValueError("Gemini frame %r" % frame)
            out.append(("Gemini", chr(frame[2]), frame[7:10] + b"|" + frame[11:23]))
            i += 24
        elif stream[i:i + 4] == bytes([SOH, STX, 0x0C, EOT]):
            out.append(("Gemini", "clear", b""))
            i += 4
        elif b == SOH and stream[i + 1:i + 2] == bytes([DC3]):
            frame = stream[i:i + 25]
            if len(frame) != 25 or frame[3:6] != b" F$" or frame[6] != STX or frame[7] != 0x10 or frame[24] != EOT:
                raise ValueError("Omega frame %r" % frame)
            i += 25
            if stream[i:i + 1] == bytes([ETX]):
                if stream[i + 1] != check7(frame + bytes([ETX])):
                    raise ValueError("Omega check byte")
                i += 2
                out.append(("Omega", "clear", frame[12:24]))
            else:
                out.append(("Omega", chr(frame[2]), frame[12:24]))
        elif b == RS:
            frame = stream[i:i + 9]
            if len(frame) != 9 or frame[1] != 0 or frame[8] != 0xF0:
                raise ValueError("Telecron frame %r" % frame)
            out.append(("Telecron", "clear" if frame[2:8] == b"\xaa" * 6 else "time", frame[2:8]))
            i += 9
        elif b == STX and stream[i + 1:i + 3] == b"13":
            frame = stream[i:i + 12]
            if len(frame) != 12 or frame[11] != LF:
                raise ValueError("VR975 frame %r" % frame)
            out.append(("VR975", "clear" if frame[3:11] == b" " * 8 else "time", frame[3:11]))
            i += 12
        elif stream[i:i + 8] == b"$CST>\x00\x07D":
            # The time text runs until its check byte: 'D' plus the text's bytes.
            j = i + 8
            total = 0x44
            while j < len(stream) and stream[j] != (total & 0xFF):
                total += stream[j]
                j += 1
                if j - i > 20:
                    raise ValueError("Longines frame without its check byte %r" % stream[i:i + 20])
            if j >= len(stream):
                raise ValueError("Longines frame cut")
            text = stream[i + 8:j]
            i = j + 1
            if text == b" " * 6 and stream[i:i + 1] == bytes([ETX]):
                if stream[i + 1] != check7(stream[i - 15:i + 1]):
                    raise ValueError("Longines check byte")
                i += 2
                out.append(("Longines", "clear", text))
            else:
                out.append(("Longines", "time", text))
        elif b == TAB and stream[i + 1:i + 2] == bytes([ESC]):
            end = stream.index(bytes([STX, ETX]), i)
            frame = stream[i:end + 2]
            if stream[end + 2] != check7(frame):
                raise ValueError("display clock check byte")
            out.append(("Pendrel", "text", frame[2:-2]))
            i = end + 3
        else:
            raise ValueError("stray byte %02x at %d: %r" % (b, i, stream[i:i + 30]))
    return out


def main() -> int:
    host, port, folder, patience = sys.argv[1], int(sys.argv[2]), sys.argv[3], float(sys.argv[4])
    peer = connect(host, port, 30)
    if peer is None:
        return 3
    rows = [{"idDisplayboard": str(uuid.uuid4()), "RowIndex": row, "DisplayboardIndex": page}
            for row, page in enumerate([325, 326, 301, 323, 324, 300])]
    document = json.dumps({"Header": {"Type": "Displayboards", "Section": "", "ID": str(uuid.uuid4())},
                           "Data": rows}, separators=(",", ":"))
    path = os.path.join(folder, "1-makers.json")
    try:
        with open(path + ".tmp", "w", encoding="utf-8") as out:
            out.write(document)
        os.rename(path + ".tmp", path)
        deadline = time.time() + 30
        while os.path.exists(path):
            if time.time() > deadline:
                return 4
            drain(peer, 0.2)
        # What the visit itself sent (the rows of before) is not looked at.
        drain(peer, 0.5)
        # Then until the Gemini result of bib 1 and the clears after it (a
        # loaded machine may take longer than the race's own seconds).
        stream = b""
        deadline = time.time() + patience
        while time.time() < deadline:
            stream += drain(peer, 0.5)
            result = stream.find(b"\x01\x14S")
            if result >= 0 and stream.find(b"\x01\x02\x0c\x04", result) >= 0:
                stream += drain(peer, 0.5)
                break
    finally:
        peer.close()
    try:
        frames = split(stream)
    except (ValueError, IndexError) as wrong:
        print("wrong frame:", wrong, file=sys.stderr)
        return 2
    seen = {}
    for board, kind, payload in frames:
        seen.setdefault(board, []).append((kind, payload))
    print({board: len(items) for board, items in seen.items()}, file=sys.stderr)
    for board in ("Gemini", "Telecron", "VR975", "Longines", "Omega", "Pendrel"):
        items = seen.get(board, [])
        # A shown time has digits (the packed Telecron digits are nibbles below 0xA).
        shown = [p for k, p in items if k != "clear" and (any(0x30 <= c <= 0x39 for c in p) or (
            board == "Telecron" and any((c >> 4) < 10 or (c & 0xF) < 10 for c in p)))]
        if len(shown) < 2:
            print("no running time or result on", board, items[-5:], file=sys.stderr)
            return 5
    gemini = seen["Gemini"]
    # Running: the thousandths blanked; the result of bib 1 after them.
    if not any(k == "R" and p.endswith(b"   ") for k, p in gemini):
        print("no running Gemini frame", gemini[-5:], file=sys.stderr)
        return 5
    if not any(k == "S" and p.startswith(b"001|") for k, p in gemini):
        print("no Gemini result of bib 1", gemini[-5:], file=sys.stderr)
        return 5
    return 0


if __name__ == "__main__":
    sys.exit(main())
