#!/usr/bin/env python3
"""An outside app-link peer: a phone app on the serial link's port 21968.

usage: applinkpeer.py PYTHON_OUT_DIR SCENARIO [RACE_FILE]

The message classes come from protoc's Python output of our schema files;
the framing (zero byte, "%08X" length, COBS body) is written here from the
wire format, sharing nothing with the program. SCENARIO "race" talks to a
program with an open race whose file is RACE_FILE; "norace" to one without.
Prints one line per check and exits 0 when all hold, 1 at the first that fails.
"""
import socket
import sqlite3
import sys
import time
import uuid

sys.path.insert(0, sys.argv[1])
import protobuf_envelope_pb2 as pe  # noqa: E402

HOST, PORT = "127.0.0.1", 21968


def check(condition, what):
    if not condition:
        print("FAILED: " + what, flush=True)
        sys.exit(1)
    print("ok: " + what, flush=True)


def cobs_encode(data):
    out = bytearray()
    block = bytearray()
    full = False  # the input so far ended a full group of 254 bytes
    for byte in data:
        full = False
        if byte == 0:
            out.append(len(block) + 1)
            out += block
            block = bytearray()
        else:
            block.append(byte)
            if len(block) == 254:
                out.append(255)
                out += block
                block = bytearray()
                full = True
    # The group after the last cut, unless a full group just ended the input.
    if not full:
        out.append(len(block) + 1)
        out += block
    return bytes(out)


def cobs_decode(data):
    out = bytearray()
    i = 0
    while i < len(data):
        code = data[i]
        i += 1
        out += data[i:i + code - 1]
        i += code - 1
        if code < 255 and i < len(data):
            out.append(0)
    return bytes(out)


def frame(envelope):
    body = cobs_encode(envelope.SerializeToString())
    return b"\x00" + ("%08X" % len(body)).encode() + body


class App:
    """One connection speaking the app link; counts bytes outside frames."""

    def __init__(self):
        self.sock = socket.create_connection((HOST, PORT), timeout=5)
        self.buffer = b""
        self.outside = 0
        self.framed = 0
        self.next_id = 1000

    def send(self, envelope, msg_id=None):
        if msg_id is None:
            msg_id = self.next_id
            self.next_id += 1
        envelope.header.msg_id = msg_id
        self.sock.sendall(frame(envelope))
        return msg_id

    def request(self, fill):
        envelope = pe.Envelope()
        fill(envelope.request)
        return self.send(envelope)

    def _take(self):
        """One frame from the buffer: (envelope, raw bytes) or None."""
        while self.buffer and self.buffer[0] != 0:
            self.buffer = self.buffer[1:]
            if self.framed:
                self.outside += 1
        if len(self.buffer) < 9:
            return None
        length = int(self.buffer[1:9], 16)
        if len(self.buffer) < 9 + length:
            return None
        raw = self.buffer[:9 + length]
        self.buffer = self.buffer[9 + length:]
        envelope = pe.Envelope()
        envelope.ParseFromString(cobs_decode(raw[9:]))
        self.framed += 1
        return envelope, raw

    def read(self, timeout):
        """The next envelope and its frame bytes, or (None, None) after timeout."""
        end = time.monotonic() + timeout
        while True:
            taken = self._take()
            if taken:
                return taken
            left = end - time.monotonic()
            if left <= 0:
                return None, None
            self.sock.settimeout(left)
            try:
                data = self.sock.recv(65536)
            except socket.timeout:
                return None, None
            if not data:
                return None, None
            self.buffer += data

    def read_kind(self, kind, timeout=5):
        envelope, raw = self.read(timeout)
        check(envelope is not None and envelope.WhichOneof("msg") == kind,
              "a %s envelope arrives (got %s)" % (kind, envelope.WhichOneof("msg") if envelope else None))
        return envelope, raw

    def quiet(self, timeout, what):
        envelope, _ = self.read(timeout)
        check(envelope is None, what + (" (got %s)" % envelope.WhichOneof("msg") if envelope else ""))

    def ack(self, msg_id):
        envelope = pe.Envelope()
        envelope.ack.msg_id = msg_id
        self.send(envelope)


def all_events(request, start, force=False):
    request.request_all_events.SetInParent()
    request.request_all_events.__setattr__("from", start)
    request.request_all_events.force_send_all = force


def follow(app, last, one_in_flight=True):
    """Reads and acknowledges packets until the one whose last_index is last."""
    ids, indexes = [], []
    while True:
        envelope, _ = app.read_kind("events", 12)
        events = envelope.events
        check(len(events.race_event) <= 20, "a packet holds at most 20 events")
        ids += [e.id_event for e in events.race_event]
        indexes.append(events.last_index)
        if one_in_flight:
            app.quiet(0.4, "no second packet before the acknowledgement")
        app.ack(envelope.header.msg_id)
        if events.last_index >= last:
            return ids, indexes


def query(path, sql, args=()):
    with sqlite3.connect(path) as db:
        return db.execute(sql, args).fetchall()


def race(race_file):
    journal = query(race_file, "SELECT idEvent, Flag FROM HistoricalEvents ORDER BY id")
    count = len(journal)
    check(count >= 25, "the race's journal has rows (%d)" % count)
    id_race = query(race_file, "SELECT idRace FROM Races")[0][0]

    serial = socket.create_connection((HOST, PORT), timeout=5)
    app = App()

    app.request(lambda r: r.request_info.SetInParent())
    info, _ = app.read_kind("response")
    response = info.response.response_info
    check(response.device_type == "ORVIX" and response.version_number == "0.8.0", "device type and version")
    check(response.events_count == count, "events_count is the journal's row count")
    check(response.current_id_race.lower() == str(id_race).strip("{}").lower(), "the open race's id")
    check(response.current_race_config != "", "the race's configuration")
    check(response.bt_mtu == 20 and response.serial_number == 0, "mtu 20, serial number 0")
    check(info.response.req_msg_id == 0, "responses carry req_msg_id 0")
    app.read_kind("synchronizationes")

    # A serial peer beside the app still feeds the interpreter (the test
    # reads its record in the program's log) and gets none of the app's frames.
    serial.sendall(b"\x11R 7\r\n")

    # From 1: the whole journal in packets, one in flight.
    expected = [str(i).strip("{}").lower() for i, flag in journal if not flag & (0x8 | 0x4000)]
    app.request(lambda r: all_events(r, 1))
    ids, indexes = follow(app, count)
    check([i.lower() for i in ids] == expected, "the journal's rows in order")
    check(indexes[0] == min(20, count) and indexes[-1] == count, "last_index counts journal rows")

    # An unacknowledged packet is written again, byte for byte, ten seconds on.
    app.request(lambda r: all_events(r, 1))
    first, raw = app.read_kind("events")
    started = time.monotonic()
    again, raw_again = app.read_kind("events", 13)
    waited = time.monotonic() - started
    check(raw_again == raw, "the resent packet is the same bytes")
    check(9.9 <= waited <= 12.5, "resent after ten seconds (%.1f s)" % waited)

    # The serial peer goes; the app's stream goes on.
    serial.settimeout(0.2)
    try:
        leaked = serial.recv(4096)
    except socket.timeout:
        leaked = b""
    check(b"\x00" not in leaked, "the serial peer got no app frames")
    serial.close()
    time.sleep(0.5)
    app.ack(first.header.msg_id)
    ids, _ = follow(app, count)
    check(len(ids) == len(expected) - len(first.events.race_event), "the rest follows after the serial peer left")

    # Past the end and -1: nothing to send.
    app.request(lambda r: all_events(r, count + 5))
    app.quiet(1.0, "nothing from past the end")
    app.request(lambda r: all_events(r, -1))
    app.quiet(1.0, "nothing from -1")

    # 0 reads as 1.
    app.request(lambda r: all_events(r, 0))
    ids, indexes = follow(app, count, one_in_flight=False)
    check(indexes[0] == min(20, count) and [i.lower() for i in ids] == expected, "from 0 reads as from 1")

    # An event of the app is stored, acknowledged and not sent back.
    new_id = str(uuid.uuid4())
    envelope = pe.Envelope()
    event = envelope.events.race_event.add()
    event.id_event = new_id
    event.bib_number = 77
    event.run = 1
    event.physical_channel = 561
    event.logical_channel = 65535
    event.ticks.value = 123450
    msg_id = app.send(envelope, 0xFFFFFFF0)
    ack, _ = app.read_kind("ack")
    check(ack.ack.msg_id == 0xFFFFFFF0, "the app's event is acknowledged by its msg id")
    app.quiet(1.0, "the app's own event does not come back")
    rows = query(race_file, "SELECT BibNumber, Flag FROM Events WHERE lower(idEvent) = ?", (new_id,))
    check(len(rows) == 1 and rows[0][0] == 77 and rows[0][1] & 0x24000 == 0x24000,
          "the app's event is stored with its marks (%r)" % rows)

    # Athletes, a starting list and a group.
    envelope = pe.Envelope()
    athlete = envelope.athletes.athletes.add()
    athlete.id_athlete.value = str(uuid.uuid4())
    athlete.bib_number = 301
    athlete.surname.value = "M\u00fcller"
    athlete = envelope.athletes.athletes.add()
    athlete.bib_number = 302
    athlete.surname.value = "Rossi"
    msg_id = app.send(envelope)
    ack, _ = app.read_kind("ack")
    check(ack.ack.msg_id == msg_id, "the athletes are acknowledged")
    rows = query(race_file, "SELECT BibNumber, Surname FROM Athletes WHERE BibNumber IN (301, 302) ORDER BY BibNumber")
    check(rows == [(301, "M\u00fcller"), (302, "Rossi")], "the athletes are stored (%r)" % rows)

    envelope = pe.Envelope()
    item = envelope.starting_list.starting_list_items.add()
    item.bib_number = 301
    item.run = 1
    item.row_index.value = 1
    msg_id = app.send(envelope)
    ack, _ = app.read_kind("ack")
    check(ack.ack.msg_id == msg_id, "the starting list is acknowledged")
    rows = query(race_file, "SELECT BibNumber, Run FROM StartingLists WHERE BibNumber = 301")
    check(rows == [(301, 1)], "the starting list is stored (%r)" % rows)

    envelope = pe.Envelope()
    group = envelope.groups.groups.add()
    group.id_group.value = str(uuid.uuid4())
    group.run = 1
    group.group_index = 3
    group.group_name.value = "Juniors"
    bibs = group.bibs.add()
    bibs.bib_from = 300
    bibs.bib_to = 310
    envelope.groups.last_packet = True
    msg_id = app.send(envelope)
    ack, _ = app.read_kind("ack", 10)
    check(ack.ack.msg_id == msg_id, "the group is acknowledged")
    rows = query(race_file, "SELECT g.GroupName, b.BibFrom, b.BibTo FROM Groups g JOIN GroupBibs b "
                            "ON lower(b.idGroup) = lower(g.idGroup) WHERE g.GroupIndex = 3")
    check(rows == [("Juniors", 300, 310)], "the group and its range are stored (%r)" % rows)

    # A forced read brings the app's event as well.
    app.request(lambda r: all_events(r, 1, True))
    total = len(query(race_file, "SELECT id FROM HistoricalEvents"))
    ids, _ = follow(app, total, one_in_flight=False)
    check(new_id in [i.lower() for i in ids], "a forced read sends the app's event")
    check(app.outside == 0, "the app got frames only")
    app.sock.close()


def norace():
    app = App()
    app.request(lambda r: r.request_info.SetInParent())
    info, _ = app.read_kind("response")
    response = info.response.response_info
    check(response.events_count == 0 and response.current_id_race == "" and response.current_race_config == "",
          "no race: no events and no race")
    app.quiet(1.0, "no synchronisation list without a race")
    envelope = pe.Envelope()
    envelope.athletes.athletes.add().bib_number = 5
    app.send(envelope)
    app.quiet(1.5, "no acknowledgement without a race")
    app.request(lambda r: all_events(r, 1))
    app.quiet(1.0, "no events without a race")
    app.sock.close()


if __name__ == "__main__":
    if sys.argv[2] == "race":
        race(sys.argv[3])
    else:
        norace()
    print("done", flush=True)
