#!/usr/bin/env python3
"""A displayboard as the program sees it: a TCP client of port 21967.

boardpeer.py HOST PORT frames  -- connects, says something the program must
                                  ignore, and checks every frame the test action
                                  sends against layouts built here.
boardpeer.py HOST PORT probe   -- only tries to connect.
Exit codes: 0 fine, 2 wrong bytes, 3 no connection, 4 too few bytes in time.
"""
import socket
import sys
import time

ESC, ETX = 0x1B, 0x03


def checksum(body: bytes) -> bytes:
    """The boards' check byte: the sum of every byte up to and including ETX, modulo 128."""
    return bytes([sum(body) % 128])


def framed(body: bytes) -> bytes:
    body = body + bytes([ETX])
    return body + checksum(body)


def address(value: int) -> bytes:
    return b" " if value == 0xFF else bytes([ord("A") + (value & 0x0F)])


def column(value: int) -> bytes:
    return bytes([ord("0") + value // 10, ord("0") + value % 10])


def text_frame(board: int, col: int, text: bytes) -> bytes:
    return framed(bytes([ESC]) + address(board) + b"S" + column(col) + text)


def unicode_frame(board: int, col: int, text: str) -> bytes:
    body = bytes([ESC]) + address(board) + b"H" + column(col) + text.encode("utf-16-be") + b"$" + bytes([ETX, ETX])
    return body + checksum(body)


def image_frame(x, y, op, width, height, columns) -> bytes:
    le = lambda v: bytes([v & 0xFF, (v >> 8) & 0xFF])
    header = bytes([ESC, 0x40, ord("I")]) + le(x) + le(y) + bytes([op, 0]) + le(width) + le(height)
    bitmap = b""
    for rows in columns:
        for j in range((height + 7) // 8):
            bitmap += bytes([sum(1 << b for b in range(8) if 8 * j + b in rows)])
    return framed(header + bitmap)


def expected() -> bytes:
    out = b""
    out += text_frame(0, 5, b"12.34")
    out += text_frame(0xFF, 123, "Müller 42 3.50".encode("latin-1"))
    out += unicode_frame(1, 2, "A€\U0001D11E")
    out += text_frame(2, 0, b"    12.34     ")
    out += framed(b"\x1bAC1")
    out += framed(b"\x1b U0")
    # A new stopwatch race's own board row is a line-protocol board, which runs at 2400 baud.
    out += framed(b"\x1b*a2400")
    out += framed(b"\x1b*b0321")
    out += image_frame(4, 8, 0, 3, 10, [{0}, set(), {9}])
    out += b"C 12  ABCDEFGH   12.34\r\r"
    out += b"\x1bBS01xyz"
    return out


def connect(host: str, port: int, patience: float):
    deadline = time.time() + patience
    while True:
        try:
            return socket.create_connection((host, port), timeout=2)
        except OSError:
            if time.time() > deadline:
                return None
            time.sleep(0.2)


def main() -> int:
    host, port, mode = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    if mode == "probe":
        peer = connect(host, port, 0)
        if peer is None:
            return 3
        peer.close()
        return 0
    peer = connect(host, port, 30)
    if peer is None:
        return 3
    # Boards only listen: whatever they say must change nothing.
    peer.sendall(b"\x1bAS00junk\x03\x00\xff" * 10)
    want = expected()
    got = b""
    peer.settimeout(1)
    deadline = time.time() + 60
    while len(got) < len(want) and time.time() < deadline:
        try:
            chunk = peer.recv(4096)
        except socket.timeout:
            continue
        if not chunk:
            break
        got += chunk
    peer.close()
    if len(got) < len(want):
        print("short:", got.hex(" "), file=sys.stderr)
        return 4
    if got != want:
        print("want:", want.hex(" "), file=sys.stderr)
        print("got: ", got.hex(" "), file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
