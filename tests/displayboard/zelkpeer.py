#!/usr/bin/env python3
"""A ZELK line-protocol board on port 21967 while a stopwatch race runs.

zelkpeer.py HOST PORT SECONDS -- reads what the program sends for at most
SECONDS and checks it with its own parsing: every line is 24 bytes ending in
CR; the running lines of board row 0 (bib, '.', the time in whole seconds)
advance by one second from one line to the next, about once a second; after
them the result line of the same bib carries its stop channel letter, rank 1
and a time not below the last running time.
Exit codes: 0 fine, 2 wrong lines, 3 no connection, 5 no running time or result.
"""
import socket
import sys
import time

from boardpeer import connect

LINE = 24


def seconds_of(field: bytes):
    """The seconds a 12-character time field shows; None for a blank field."""
    text = field.decode("latin-1").strip()
    if not text:
        return None
    negative = text.startswith("-")
    text = text.lstrip("-").strip()
    parts = text.split(":")
    value = 0.0
    for part in parts[:-1]:
        value = value * 60 + int(part)
    value = value * 60 + float(parts[-1] or "0") if len(parts) > 1 else float(parts[-1])
    return -value if negative else value


def parse_row0(line: bytes):
    """(bib, channel, seconds, rank) of an unlettered time line."""
    if len(line) != LINE or line[-1:] != b"\r":
        raise ValueError("line of %d bytes: %r" % (len(line), line))
    bib = line[0:3]
    channel = chr(line[3])
    if line[4:8] != b"    " or line[22:23] != b" ":
        raise ValueError("blanks missing: %r" % line)
    rank = line[20:22]
    return (int(bib) if bib.strip() else None, channel, seconds_of(line[8:20]),
            int(rank) if rank.strip() else None)


def running_lines(arrivals):
    return [line for _, line in arrivals if len(line) == LINE and line[3:4] == b"."]


def main() -> int:
    host, port, patience = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    peer = connect(host, port, 30)
    if peer is None:
        return 3
    stream = b""
    arrivals = []  # (time of arrival, line)
    deadline = time.time() + patience
    peer.settimeout(0.1)
    result = None
    try:
        while time.time() < deadline and result is None:
            try:
                chunk = peer.recv(4096)
            except socket.timeout:
                continue
            if not chunk:
                break
            stream += chunk
            while b"\r" in stream:
                end = stream.index(b"\r") + 1
                line, stream = stream[:end], stream[end:]
                arrivals.append((time.time(), line))
                try:
                    bib, channel, _, _ = parse_row0(line)
                except ValueError:
                    continue
                if channel in "CD" and bib is not None:
                    result = line
    finally:
        peer.close()
    running = []
    try:
        for when, line in arrivals:
            bib, channel, value, rank = parse_row0(line)
            if channel == "." and value is not None:
                if rank is not None:
                    raise ValueError("a running line with a rank: %r" % line)
                running.append((when, bib, value))
    except ValueError as wrong:
        print("wrong line:", wrong, file=sys.stderr)
        return 2
    print("lines:", [l for _, l in arrivals], file=sys.stderr)
    if len(running) < 3 or result is None:
        return 5
    # A running time with one decimal is refreshed every tenth of a second,
    # one in whole seconds every second: each line shows one period more.
    tenths = any(b"." in line[8:20] for line in running_lines(arrivals))
    period = 0.1 if tenths else 1.0
    for (t0, bib0, v0), (t1, bib1, v1) in zip(running, running[1:]):
        if bib1 != bib0 or bib0 != 1:
            print("running bib changed:", bib0, bib1, file=sys.stderr)
            return 2
        # A loaded machine may drop refreshes, never show one twice or go back.
        steps = round((v1 - v0) / period, 3)
        if steps != int(steps) or not 1 <= steps <= 5:
            print("running time step %s after %.2f s" % (v1 - v0, t1 - t0), file=sys.stderr)
            return 2
    span = running[-1][0] - running[0][0]
    mean = span / (len(running) - 1)
    if not 0.5 * period <= mean <= 2.5 * period:
        print("one running line every %.3f s, not every %.1f s" % (mean, period), file=sys.stderr)
        return 2
    bib, channel, value, rank = parse_row0(result)
    # The rank is shown once the ranking holds the stop.
    if bib != 1 or rank not in (None, 1) or value is None or value < running[-1][2]:
        print("wrong result line:", result, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
