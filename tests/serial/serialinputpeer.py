#!/usr/bin/env python3
"""A PC that talks to the device's serial input: settings, events, requests.

usage: serialinputpeer.py HOST PORT DATABASE
Runs one conversation and checks each answer; prints "ok" and exits 0 when
all hold, else prints what went wrong and exits 1 (3 when it cannot connect).
"""
import re
import socket
import sqlite3
import sys
import time

DLE, DC1, DC2, NAK, SYN, ETB, CAN = b"\x10", b"\x11", b"\x12", b"\x15", b"\x16", b"\x17", b"\x18"


def connect(host, port):
    deadline = time.time() + 60
    while time.time() < deadline:
        try:
            return socket.create_connection((host, port), timeout=2)
        except OSError:
            time.sleep(0.2)
    return None


class Peer:
    def __init__(self, sock):
        self.sock = sock
        self.data = b""

    def send(self, data):
        self.sock.sendall(data)

    def wait_for(self, needle, timeout=10.0):
        """Reads until needle has arrived; returns everything up to and including it."""
        deadline = time.time() + timeout
        while needle not in self.data:
            left = deadline - time.time()
            if left <= 0:
                raise AssertionError("no %r in %r" % (needle, self.data[-400:]))
            self.sock.settimeout(left)
            try:
                chunk = self.sock.recv(4096)
            except socket.timeout:
                continue
            if not chunk:
                raise AssertionError("connection closed waiting for %r" % needle)
            self.data += chunk
        end = self.data.index(needle) + len(needle)
        got, self.data = self.data[:end], self.data[end:]
        return got


def stored_events(database, bib):
    with sqlite3.connect("file:%s?mode=ro" % database, uri=True, timeout=5) as db:
        return db.execute("SELECT BibNumber, Run, LogicalChannel, PhysicalChannel FROM Events WHERE BibNumber = ?",
                          (bib,)).fetchall()


def main():
    host, port, database = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    sock = connect(host, port)
    if sock is None:
        return 3
    peer = Peer(sock)
    # Settings, read back by status code 1: precision CEN, rounding 5, cut, IAAF.
    peer.send(b"noise" + DLE + b"R 1" + b"001" + b"1000" + b"2511      ")
    peer.send(SYN + b"R s" + b"002" + b"1000" + b"S")
    peer.wait_for(CAN + b"R sE0021000" + b"2511000000\r\n")

    # An event record: stored, then sent out like any event.
    today = time.strftime("%d%m%Y")
    peer.send(ETB + b"R 0" + b"00042" + b"255" + b"000" + b"001" + b"1234567890" + today.encode())
    peer.wait_for(b"00042")
    deadline = time.time() + 10
    rows = []
    while time.time() < deadline and not rows:
        rows = stored_events(database, 42)
        time.sleep(0.2)
    if rows != [(42, 1, 65535, 217)]:
        raise AssertionError("stored %r" % rows)

    # Stored events by DC1 (the last record marked E); a second request
    # cancelled by its NAK before it starts.
    peer.send(DC1 + b"R a" + b"004" + b"00042" + b"0" + b"251" + b"000" + b"000" + b"S")
    # Memory record head: DC2, "R ", the program letter, 'F', the mark, the request's id.
    before = peer.wait_for(b"FEa")
    if not re.search(DC2 + b"R .FEa$", before, re.S) or re.search(DC2 + b"R .F[RZ]a", before, re.S):
        raise AssertionError("memory records %r" % before)
    answer = peer.wait_for(b"\r\n")
    if not answer.startswith(b"00004" + b"00042"):
        raise AssertionError("memory record %r" % answer)
    peer.send(DC1 + b"R b" + b"005" + b"00000" + b"*" + b"251" + b"000" + b"000" + b"S"
              + NAK + b"R n" + b"C" + b"0000000005"
              + SYN + b"R v" + b"006" + b"9001" + b"S")
    version = peer.wait_for(CAN + b"R vE0069001")
    if re.search(DC2 + b"R .F.b", version, re.S):
        raise AssertionError("cancelled request answered: %r" % version)
    peer.wait_for(b"\r\n")

    # A bad header byte and a bad field byte, each with its error record.
    peer.send(DLE + b"Q")
    peer.wait_for(ETB + b"R  000E\r\n")
    peer.send(SYN + b"R w" + b"0x")
    peer.wait_for(ETB + b"R w0000\r\n")

    # A record cut off in a field is answered after the time-out; the next record is served.
    peer.send(SYN + b"R t" + b"00")
    started = time.time()
    peer.wait_for(ETB + b"R t0000\r\n", timeout=5)
    if time.time() - started < 0.8:
        raise AssertionError("cut-off record answered before its time-out")
    peer.send(SYN + b"R u" + b"007" + b"9001" + b"S")
    peer.wait_for(CAN + b"R uE0079001")
    sock.close()
    print("ok")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except AssertionError as failure:
        print(failure)
        sys.exit(1)
