#!/usr/bin/env python3
"""An outside peer of the serial link: connects, says where from, sends bytes.

usage: serialpeer.py HOST PORT [HEXBYTES]
Prints its own "address:port" and exits 0 once the bytes are sent and the
link kept the connection; exits 3 when it cannot connect.
"""
import socket
import sys
import time


def main():
    host, port = sys.argv[1], int(sys.argv[2])
    payload = bytes.fromhex(sys.argv[3]) if len(sys.argv) > 3 else b""
    try:
        peer = socket.create_connection((host, port), timeout=3)
    except OSError as error:
        print(f"cannot connect: {error}", file=sys.stderr)
        return 3
    with peer:
        address, local_port = peer.getsockname()[:2]
        print(f"{address}:{local_port}", flush=True)
        peer.sendall(payload)
        # The link sends nothing unasked; it must keep the connection open.
        peer.settimeout(0.5)
        try:
            if peer.recv(1) == b"":
                print("the link closed the connection", file=sys.stderr)
                return 4
        except socket.timeout:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
