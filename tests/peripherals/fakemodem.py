#!/usr/bin/env python3
"""A GSM modem as the program's serial port A sees it, scripted for one test.

Usage: fakemodem.py HOST PORT DATABASE
Answers the AT initialisation, lists two stored result messages (one from a
stored number, one from a stranger), takes the result messages the program
sends (one per stored number) and decodes them, then answers a poll with
ERROR and stays silent once to see the program start again. A PC's settings
record and status request on the same connection are answered beside the
modem's dialogue. Prints "ok" or what went wrong, and exits 0 only on "ok".
"""
import datetime
import socket
import sqlite3
import sys
import time

STORED = "+391"
STRANGER = "+399"
STATUS_REPLY = "\x18R sE0021000" + "2511000000"


def encode(record):
    """The program's scrambling: XOR with the last byte, groups of four reversed, hex."""
    data = bytearray(record.encode("ascii"))
    key = data[-1]
    for i in range(len(data) - 1):
        data[i] ^= key
    for g in range(0, len(data) - 3, 4):
        data[g:g + 4] = data[g:g + 4][::-1]
    return data.hex().upper()


def decode(body):
    data = bytearray(bytes.fromhex(body[:72]))
    for g in range(0, len(data) - 3, 4):
        data[g:g + 4] = data[g:g + 4][::-1]
    key = data[-1]
    return bytes(b ^ key for b in data[:-1]).decode("ascii")


def record(bib, when):
    return "R 0%05d255000001%s%s%s%s0" % (bib, when.strftime("%H%M%S"), "0000", when.strftime("%d%m"),
                                           when.strftime("%Y"))


class Modem:
    def __init__(self, host, port):
        deadline = time.time() + 60
        while True:
            try:
                self.sock = socket.create_connection((host, port), timeout=5)
                break
            except OSError:
                if time.time() > deadline:
                    raise
                time.sleep(0.5)
        self.sock.settimeout(0.2)
        self.buffer = b""
        self.commands = []
        self.others = []
        self.last_sent = 0.0
        self.pc_sent = 0.0

    def send(self, text):
        self.sock.sendall(text.encode("ascii"))
        self.last_sent = time.time()

    def status_seen(self):
        return any(STATUS_REPLY in text for text in self.others)

    def pc_request(self):
        """A PC on the modem's port: precision CEN, rounding 5, cut, IAAF, read back by status code 1.

        The program reads what follows some replies as their rest until the line is quiet for 1 s,
        so the PC sends only in a quiet moment, and again until it is answered."""
        now = time.time()
        if self.status_seen() or now - self.last_sent < 1.5 or now - self.pc_sent < 3:
            return
        self.pc_sent = now
        self.sock.sendall(b"\x10R 1" + b"001" + b"1000" + b"2511      " + b"\x16R s" + b"002" + b"1000" + b"S")

    def next_command(self, timeout, body=False):
        """The next AT command (or, with body, the next text up to Ctrl-Z)."""
        deadline = time.time() + timeout
        while True:
            end = self.buffer.find(b"\x1a" if body else b"\r")
            if end >= 0:
                piece, self.buffer = self.buffer[:end], self.buffer[end + 1:]
                text = piece.decode("latin-1")
                if body:
                    return text[-72:]
                at = text.find("AT")
                if at >= 0:
                    self.commands.append(text[at:])
                    return text[at:]
                self.others.append(text)
                continue
            if time.time() > deadline:
                return None
            try:
                chunk = self.sock.recv(4096)
                if not chunk:
                    return None
                self.buffer += chunk
            except socket.timeout:
                pass

    def answer(self, command):
        """The plain answers of a working modem."""
        if command == "AT+CNUM":
            self.send('\r\n+CNUM: "","+390001",145\r\n\r\nOK\r\n')
        elif command == "AT+CSMS=1":
            self.send("\r\n+CSMS: 1,1,1\r\n\r\nOK\r\n")
        elif command == "AT+COPS?":
            self.send('\r\n+COPS: 0,0,"Fake Net"\r\n\r\nOK\r\n')
        elif command == "AT+CSQ":
            self.send("\r\n+CSQ: 20,0\r\n\r\nOK\r\n")
        else:
            self.send("\r\nOK\r\n")


def stops_sent(sent):
    """The numbers that received the stop of bib 8."""
    return sorted(n for n, records in sent.items() if any(r[3:11] == "00008255" for r in records))


def fail(text):
    print(text)
    sys.exit(1)


def main():
    host, port, database = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    modem = Modem(host, port)
    today = datetime.datetime.now().replace(hour=12, minute=0, second=0, microsecond=0)
    init = []
    while True:
        command = modem.next_command(30)
        if command is None:
            fail("no initialisation: %s" % modem.commands)
        init.append(command)
        modem.answer(command)
        if command == "AT+CSQ":
            break
    expected = ["AT", "AT&F", "ATE0", "AT+CREG=1", "AT+CNUM", "AT+CMGF=1", "AT+CSMS=1", "AT+COPS?", "AT+CSQ"]
    if init[-len(expected):] != expected:
        fail("initialisation %s" % init)

    sent = {}
    deleted = []
    listed = False
    recovered = False
    errored = False
    silent = False
    deadline = time.time() + 150
    heard = time.time()
    while time.time() < deadline:
        command = modem.next_command(1.5)
        if command is None:
            if time.time() - heard > 15:
                fail("the program went quiet: %s" % modem.commands[-5:])
            modem.pc_request()
            continue
        heard = time.time()
        if command.startswith('AT+CMGS="'):
            number = command[9:-1]
            modem.send("\r\n> ")
            body = modem.next_command(10, body=True)
            if body is None:
                fail("no message body")
            sent.setdefault(number, []).append(decode(body))
            modem.send("\r\n+CMGS: 3\r\n\r\nOK\r\n")
        elif command == 'AT+CMGL="ALL"' and not listed:
            listed = True
            modem.send('\r\n+CMGL: 1,"REC UNREAD","%s",,"26/01/01,12:00:00+04"\r\n%s\r\n' %
                       (STORED, encode(record(7, today))))
            modem.send('+CMGL: 2,"REC UNREAD","%s",,"26/01/01,12:00:00+04"\r\n%s\r\n' %
                       (STRANGER, encode(record(9, today))))
            modem.send("\r\nOK\r\n")
        elif command.startswith("AT+CMGD="):
            deleted.append(int(command[8:]))
            modem.send("\r\nOK\r\n")
        elif command == "AT+CSQ" and listed and len(stops_sent(sent)) == 2 and not errored:
            # A poll answered with ERROR: the program starts again from "AT".
            errored = True
            modem.send("\r\nERROR\r\n")
        elif command == "AT" and errored and not silent:
            # Silence: after its time-out the program asks again.
            silent = True
            start = time.time()
            again = modem.next_command(20)
            if again != "AT":
                fail("after silence: %s" % again)
            if time.time() - start < 8:
                fail("asked again after %.1f s" % (time.time() - start))
            modem.answer(again)
        elif command == "AT+CSQ" and silent:
            modem.answer(command)
            recovered = True
            break
        else:
            modem.answer(command)
    if not recovered:
        fail("no recovery: sent %s deleted %s commands %s" % (sent, deleted, modem.commands[-10:]))
    # Every event of the race goes to both numbers, the stop of bib 8 once.
    if sorted(sent) != [STORED, "+392"] or sent[STORED] != sent["+392"]:
        fail("messages to %s" % sent)
    for number, records in sent.items():
        stops = [r for r in records if r[3:11] == "00008255"]
        if len(stops) != 1 or any(len(r) != 35 for r in records):
            fail("records to %s: %s" % (number, records))
    late = time.time() + 10
    while not modem.status_seen() and time.time() < late:
        command = modem.next_command(1.5)
        if command is None:
            modem.pc_request()
        else:
            modem.answer(command)
    if not modem.status_seen():
        fail("no status reply beside the modem: %s" % modem.others)
    if deleted[:2] != [1, 2]:
        fail("deleted %s" % deleted)
    with sqlite3.connect("file:%s?mode=ro" % database, uri=True, timeout=5) as db:
        rows = db.execute("SELECT BibNumber, LogicalChannel FROM Events WHERE PhysicalChannel = 218").fetchall()
    if rows != [(7, 65535)]:
        fail("events by SMS: %s" % rows)
    print("ok")


if __name__ == "__main__":
    main()
