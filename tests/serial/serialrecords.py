#!/usr/bin/env python3
"""A PC on the serial link: reads the device's event records by their fixed offsets.

usage: serialrecords.py HOST PORT PROTOCOL COUNT
Connects (retrying while the device starts), reads until COUNT records have
arrived or nothing came for 5 s, and prints one line per record:
  protocol 1:  counter bib group run code logical kind payload
  protocol 5:  letter bib channel time group tail
Exits 2 when a record breaks its layout, 3 when it cannot connect.
"""
import socket
import sys
import time


def connect(host, port):
    deadline = time.time() + 60
    while time.time() < deadline:
        try:
            return socket.create_connection((host, port), timeout=2)
        except OSError:
            time.sleep(0.2)
    return None


def main():
    host, port, protocol, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    peer = connect(host, port)
    if peer is None:
        return 3
    data = b""
    records = []
    peer.settimeout(5)
    with peer:
        while len(records) < count:
            try:
                chunk = peer.recv(4096)
            except socket.timeout:
                break
            if not chunk:
                break
            data += chunk
            size = 52 if protocol == 1 else 31
            while len(data) >= size:
                record, data = data[:size], data[size:]
                records.append(record)
    for r in records:
        if protocol == 1:
            # DLE 'R' two spaces, program letter, 'O', then the fields at their offsets.
            if r[0] != 0x10 or r[1:4] != b"R  " or r[5:6] != b"O" or r[48:52] != b"  \r\n":
                print("bad record", r, file=sys.stderr)
                return 2
            fields = [r[4:5], r[6:12], r[12:17], r[17:20], r[20:23], r[23:26].replace(b" ", b"_"), r[26:29],
                      r[29:30], r[30:48]]
        else:
            if r[30:31] != b"\r" or r[5:6] != b" " or r[9:10] != b" " or r[23:24] != b" ":
                print("bad line", r, file=sys.stderr)
                return 2
            fields = [r[0:1].replace(b" ", b"_"), r[1:5], r[6:9].replace(b" ", b"_"), r[10:23].replace(b" ", b"_"),
                      r[24:26], r[26:30].replace(b" ", b"_")]
        print(" ".join(f.decode("latin-1") for f in fields), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
