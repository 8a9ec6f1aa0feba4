#!/usr/bin/env python3
"""A GSM modem as the program's serial port A sees it, scripted for one test.

Usage: fakemodem.py HOST PORT DATABASE [calling]
SMS modem (the default): answers the AT initialisation, lists two stored result messages (one from a
stored number, one from a stranger), takes the result messages the program
sends (one per stored number) and decodes them, then answers a poll with
ERROR and stays silent once to see the program start again. A PC's settings
record and status request on the same connection are answered beside the
modem's dialogue.
Calling modem: after the initialisation callers ring; the program's answer
(ATA) on the wire, the modem lines on its printer port, a PC's records read
and answered during a connection (also right behind CONNECT and cut off by
NO CARRIER), and the command state after NO CARRIER (an answered call is not
dialled again, nothing is hung up, the next call is answered) are checked;
then a connection the program did not answer, whose drop redials the stored
number after a second.
Prints "ok" or what went wrong, and exits 0 only on "ok".
"""
import datetime
import re
import socket
import sqlite3
import sys
import time

STORED = "+391"
STRANGER = "+399"
PRINTER_PORT = 21970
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


def connect(host, port):
    """Connects, retrying for a minute while the program starts."""
    deadline = time.time() + 60
    while True:
        try:
            return socket.create_connection((host, port), timeout=5)
        except OSError:
            if time.time() > deadline:
                raise
            time.sleep(0.5)


class Modem:
    def __init__(self, host, port):
        self.sock = connect(host, port)
        self.sock.settimeout(0.2)
        self.buffer = b""
        self.commands = []
        self.others = []
        self.last_sent = 0.0
        self.pc_sent = 0.0

    def send(self, text):
        self.sock.sendall(text.encode("ascii"))
        self.last_sent = time.time()

    def collect(self, timeout):
        """Reads what arrives for this long; AT commands are kept for next_command."""
        end = time.time() + timeout
        while time.time() < end:
            try:
                chunk = self.sock.recv(4096)
                if not chunk:
                    return
                self.buffer += chunk
            except socket.timeout:
                pass
        # Split off what is no AT command, so that waits on others see it.
        while True:
            end = self.buffer.find(b"\r")
            if end < 0 or b"AT" in self.buffer[:end]:
                return
            self.others.append(self.buffer[:end].decode("latin-1"))
            self.buffer = self.buffer[end + 1:]

    def wait_for_other(self, condition, timeout, failure):
        """Reads the connection until the condition on the non-AT text holds."""
        deadline = time.time() + timeout
        while not condition():
            if time.time() > deadline:
                fail("%s: %r" % (failure, self.others[-5:]))
            self.collect(0.2)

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


def initialise(modem):
    """Answers the AT initialisation up to the signal reading."""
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

class PrinterClient:
    """A client of the program's printer port: everything printed since it connected."""

    def __init__(self, host, port):
        self.sock = connect(host, port)
        self.sock.settimeout(0.2)
        self.printed = b""
        self.seen = 0

    def read(self):
        try:
            while True:
                chunk = self.sock.recv(4096)
                if not chunk:
                    return
                self.printed += chunk
        except socket.timeout:
            pass

    def next_line(self, word, modem, timeout=10):
        """Waits for the modem line with word as the next one printed after the last one found (with
        the large line feed, whose CR the port doubles); the modem's connection is read meanwhile."""
        deadline = time.time() + timeout
        text = "MODEM: %s" % word
        needle = (text + "\r\r\n").encode("latin-1")
        while True:
            self.read()
            found = self.printed.find(needle, self.seen)
            if found >= 0:
                between = self.printed[self.seen:found]
                self.seen = found + len(needle)
                if b"MODEM: " in between:
                    fail("printed %r before %r" % (between, text))
                return
            if time.time() > deadline:
                fail("not printed %r: %r" % (text, self.printed[-300:]))
            modem.collect(0.2)

    def modem_lines(self):
        self.read()
        return re.findall(r"MODEM: [A-Z]+", self.printed.decode("latin-1"))


def quiet(modem, seconds, when):
    """No AT command (no hang-up, no dialling, no poll) for this long."""
    command = modem.next_command(seconds)
    if command is not None:
        fail("%s the program sent %r" % (when, command))


def answered_call(modem, printer, then=b""):
    """A caller rings: the program answers with ATA and prints the call; the connection comes up
    (then is what the caller's PC sends at once, in the same piece as CONNECT)."""
    modem.send("\r\nRING\r\n")
    command = modem.next_command(10)
    if command != "ATA":
        fail("RING answered with %r" % command)
    printer.next_line("CALL", modem)
    modem.sock.sendall(b"\r\nCONNECT 9600\r\n" + then)
    printer.next_line("CONNECTED", modem)


def calling(host, port, database):
    printer = PrinterClient(host, PRINTER_PORT)
    modem = Modem(host, port)
    initialise(modem)
    initialised = len(modem.commands)
    # Ready: a calling modem is not polled for messages or the signal.
    quiet(modem, 4, "ready,")

    answered_call(modem, printer)
    # The caller's PC on the connection: its settings read back by a status
    # request, and an event record stored and sent out like any event.
    today = time.strftime("%d%m%Y").encode()
    modem.sock.sendall(b"\x10R 1" + b"001" + b"1000" + b"2511      " + b"\x16R s" + b"002" + b"1000" + b"S")
    modem.wait_for_other(lambda: modem.status_seen(), 10, "no status reply during the call")
    modem.sock.sendall(b"\x17R 0" + b"00042" + b"255" + b"000" + b"001" + b"1234567890" + today)
    modem.wait_for_other(lambda: any(" 0042 " in text for text in modem.others), 10, "event 42 not sent out")
    rows = []
    deadline = time.time() + 10
    while time.time() < deadline and not rows:
        with sqlite3.connect("file:%s?mode=ro" % database, uri=True, timeout=5) as db:
            rows = db.execute("SELECT BibNumber, Run, LogicalChannel, PhysicalChannel FROM Events "
                              "WHERE BibNumber = 42").fetchall()
        time.sleep(0.2)
    if rows != [(42, 1, 65535, 217)]:
        fail("events read during the call: %r" % rows)

    # The caller hangs up: back in command state. The call was answered, so the
    # stored number is not dialled again and nothing is hung up.
    modem.send("\r\nNO CARRIER\r\n")
    printer.next_line("DISCONNECTED", modem)
    quiet(modem, 4, "after NO CARRIER")

    # The next call is answered as the first; the PC's version request right
    # behind CONNECT is read and answered.
    answered_call(modem, printer, b"\x16R v" + b"006" + b"9001" + b"S")
    modem.wait_for_other(lambda: any("\x18R vE0069001" in text for text in modem.others), 10,
                         "no version reply right after CONNECT")
    # The line drops in the middle of the PC's next record: NO CARRIER
    # follows its first bytes at once.
    modem.sock.sendall(b"\x10R 1" + b"001" + b"1000" + b"25" + b"\r\nNO CARRIER\r\n")
    printer.next_line("DISCONNECTED", modem)
    quiet(modem, 2, "after the second NO CARRIER")

    # A caller gives up while the modems agree: NO CARRIER after ATA without
    # CONNECT ends the call the same way.
    modem.send("\r\nRING\r\n")
    command = modem.next_command(10)
    if command != "ATA":
        fail("third RING answered with %r" % command)
    printer.next_line("CALL", modem)
    modem.send("\r\nNO CARRIER\r\n")
    printer.next_line("DISCONNECTED", modem)
    quiet(modem, 2, "after the unconnected call")

    # A connection the program did not answer is its own call: when the line
    # drops, the stored number is dialled again after a second.
    modem.send("\r\nCONNECT 9600\r\n")
    printer.next_line("CONNECTED", modem)
    modem.send("\r\nNO CARRIER\r\n")
    dropped = time.time()
    printer.next_line("DISCONNECTED", modem)
    command = modem.next_command(10)
    if command != "ATD " + STORED:
        fail("after the own call's NO CARRIER: %r" % command)
    if time.time() - dropped < 0.9:
        fail("dialled again after %.1f s" % (time.time() - dropped))
    printer.next_line("RECALLED", modem)
    modem.send("\r\nCONNECT 9600\r\n")
    printer.next_line("CONNECTED", modem)

    lines = printer.modem_lines()
    expected = ["MODEM: CALL", "MODEM: CONNECTED", "MODEM: DISCONNECTED"] * 2 + [
        "MODEM: CALL", "MODEM: DISCONNECTED", "MODEM: CONNECTED", "MODEM: DISCONNECTED", "MODEM: RECALLED",
        "MODEM: CONNECTED"]
    if lines != expected:
        fail("modem lines printed: %r" % lines)
    if modem.commands[initialised:] != ["ATA", "ATA", "ATA", "ATD " + STORED]:
        fail("commands during the calls: %r" % modem.commands[initialised:])
    print("ok")


def main():
    host, port, database = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    if sys.argv[4:] == ["calling"]:
        calling(host, port, database)
        return
    modem = Modem(host, port)
    today = datetime.datetime.now().replace(hour=12, minute=0, second=0, microsecond=0)
    initialise(modem)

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
