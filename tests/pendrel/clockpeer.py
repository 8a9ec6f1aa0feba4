#!/usr/bin/env python3
"""A fake display clock against the real program.

It reads the clock's commands where a clock on the boards' network gets them
(TCP 21967: TAB, compact JSON, STX, ETX, check byte; other boards' frames on
the channel are skipped) and answers where a clock's replies come in (the
serial link, TCP 21968).

clockpeer.py HOST PAGE_FOLDER commands
    Drives the program through its page folder (see the displayboard process
    test): a command before any clock row must not go out; a board-row file
    with the clock (id 300) opens the way; then a table of page calls, each
    checked against the exact frames and acknowledged with "SemaACK"; the
    clock's own data messages, a malformed one refused, a sound one
    acknowledged; the pass phrase refused; then a "SemaError" that keeps the
    head and a silence that empties the queue; last the start light's
    automatic sequence in each of the race's time precisions. Every one of the
    clock's commands is checked once at least.
clockpeer.py HOST PAGE_FOLDER starts
    The board-row file with the clock, then only the start light's automatic
    sequence in each of the race's time precisions.
clockpeer.py HOST - listen SECONDS
    Only listens and acknowledges every command for SECONDS, printing one line
    "<Section> <Data>" per command on standard output.
Exit codes: 0 fine, 2 wrong or missing frame, 3 no connection, 4 the program
did not take a request in time.
"""
import json
import os
import socket
import sys
import time
import uuid

BOARDS_PORT, SERIAL_PORT = 21967, 21968
TAB, STX, ETX = 0x09, 0x02, 0x03

# Page calls and the commands each must send: section and compact, sorted data.
COMMANDS = [
    ("pendrelDevice.getVersionNumber()", [("GetVersionNumber", "{}")]),
    ("pendrelDevice.getSerialNumber()", [("GetSerialNumber", "{}")]),
    ("pendrelDevice.getSettings()", [("GetSettings", "{}")]),
    ("pendrelDevice.setSettings(1, 2, 3, 4, true, false, true, false, true, 2, false, true, 5, 60, 1, 7, 1, 80, 4)",
     [("SetSettings",
       '{"Brightness":80,"BrightnessMode":1,"DateFormat":2,"DelayFalseStart":5,"DisplayboardMode":1,'
       '"DisplayboardTimeColor":4,"IsCheckFalseStart":false,"IsGenerateStart":true,"IsHighContrast":true,'
       '"IsRestartWithNextMinute":true,"IsShowTimeOfDay":true,"IsSkipOutOfWindow":false,'
       '"IsTapHandlerEnabled":false,"Language":1,"OffMode":2,"OutputSoundVolume":60,"PowerSaveTime":7,'
       '"TimeFormat":3,"VisualizationMode":4}')]),
    ("pendrelDevice.getGPSEnabled()", [("GetGPSEnabled", "{}")]),
    ("pendrelDevice.setGPSEnabled(true)", [("SetGPSEnabled", '{"IsEnabled":true}')]),
    ("pendrelDevice.getGPSSyncMode()", [("GetGPSSyncMode", "{}")]),
    ("pendrelDevice.setGPSSyncMode(2)", [("SetGPSSyncMode", '{"GPSSyncMode":2}')]),
    ("pendrelDevice.getGPSTimeZoneShift()", [("GetGPSTimeZoneShift", "{}")]),
    ("pendrelDevice.setGPSTimeZoneShift(-570)", [("SetGPSTimeZoneShift", '{"GPSTimeZoneShift":-570}')]),
    ("pendrelDevice.getWifiEnabled()", [("GetWifiEnabled", "{}")]),
    ("pendrelDevice.enableWifi(true)", [("SetEnableWifi", "{}")]),
    ("pendrelDevice.enableWifi(false)", [("SetDisableWifi", "{}")]),
    ("pendrelDevice.getNetworkList()", [("GetNetworkList", "{}")]),
    ("pendrelDevice.getWifiSettings()", [("GetWifiSettings", "{}")]),
    ('pendrelDevice.setWifiSettings("10.0.0.2", "255.0.0.0", "DHCP")',
     [("SetWifiSettings", '{"Address":"10.0.0.2","Mode":"DHCP","NetMask":"255.0.0.0"}')]),
    ("pendrelDevice.getEthernetSettings()", [("GetEthernetSettings", "{}")]),
    ('pendrelDevice.setEthernetSettings("192.168.1.9", "255.255.255.0", "Static")',
     [("SetEthernetSettings", '{"Address":"192.168.1.9","Mode":"Static","NetMask":"255.255.255.0"}')]),
    ("pendrelDevice.getRepetitionTimes()", [("GetRepetitionTimes", "{}")]),
    ('pendrelDevice.setRepetitionTimes("00:30", "", "01:00", "2")',
     [("SetRepetitionTimes", '{"RepetitionTime1":"00:30","RepetitionTime3":"01:00","RepetitionTimeIndex":2}')]),
    # An index that is not a number goes as 0; empty times are left out.
    ('pendrelDevice.setRepetitionTimes("", "", "", "x")', [("SetRepetitionTimes", '{"RepetitionTimeIndex":0}')]),
    ("pendrelDevice.getAllSequences()", [("GetAllSequences", "{}")]),
    ("pendrelDevice.sendSetEnabledOutputStatus()", [("SetEnableOutputStatus", "{}")]),
    ("pendrelDevice.sendSetDisableOutputStatus()", [("SetDisableOutputStatus", "{}")]),
    ("pendrelDevice.getStatus()", [("GetStatus", "{}")]),
    ("pendrelDevice.stopSequence()", [("SetStopSequence", "{}")]),
    ("pendrelDevice.pauseSequence()", [("SetPauseSequence", "{}")]),
    ("pendrelDevice.restartSequence()", [("SetRestartSequence", "{}")]),
    ("pendrelDevice.clearOldStatus()", [("ClearOldStatus", "{}")]),
    ('pendrelDevice.setCurrentSequenceId("5")', [("SetCurrentSequenceId", '{"SequenceId":"5"}')]),
    ("pendrelDevice.getCurrentSequenceId()", [("GetCurrentSequenceId", "{}")]),
    ('pendrelDevice.setCurrentSequenceName("Up")', [("SetCurrentSequenceName", '{"SequenceName":"Up"}')]),
    ("pendrelDevice.getCurrentSequenceName()", [("GetCurrentSequenceName", "{}")]),
    ('pendrelDevice.deleteSequenceById("9")', [("DeleteSequenceById", '{"SequenceId":"9"}')]),
    ('pendrelDevice.deleteSequenceByName("N")', [("DeleteSequenceByName", '{"SequenceName":"N"}')]),
    ('pendrelDevice.setTestSequence("7", "Test")',
     [("SetSequence", '{"Sequence":[],"SequenceId":"7","SequenceName":"Test"}')]),
    # A page's maps: a numeric text converts, missing keys give 0 and false.
    ('pendrelDevice.setSequenceQML("1", "S", [{"time": -10, "color": 2, "sound": 1, "isFalseStartWindow": true},'
     ' {"time": "5"}, {}])',
     [("SetSequence",
       '{"Sequence":[{"Color":2,"IsFalseStartWindow":true,"Sound":1,"Time":-10},'
       '{"Color":0,"IsFalseStartWindow":false,"Sound":0,"Time":5},'
       '{"Color":0,"IsFalseStartWindow":false,"Sound":0,"Time":0}],"SequenceId":"1","SequenceName":"S"}')]),
    ('pendrelDevice.setCurrentStartingListId("L")', [("SetCurrentStartingListId", '{"StartingListId":"L"}')]),
    ("pendrelDevice.getCurrentStartingListId()", [("GetCurrentStartingListId", "{}")]),
    ('pendrelDevice.setCurrentStartingListName("M")', [("SetCurrentStartingListName", '{"StartingListName":"M"}')]),
    ("pendrelDevice.getCurrentStartingListName()", [("GetCurrentStartingListName", "{}")]),
    ('pendrelDevice.deleteStartingListById("L")', [("DeleteStartingListById", '{"StartingListId":"L"}')]),
    ('pendrelDevice.deleteStartingListByName("M")', [("DeleteStartingListByName", '{"StartingListName":"M"}')]),
    # Made current on the clock: the list, then its selection behind it.
    ('pendrelDevice.setStartingList("L", "M", [{"bibNumber": 4, "time": "10:00:00", "date": ""},'
     ' {"time": "10:01:00", "date": "2026-12-17"}], true)',
     [("SetStartingList",
       '{"StartingList":[{"BibNumber":4,"Time":"10:00:00"},{"BibNumber":0,"Date":"2026-12-17","Time":"10:01:00"}],'
       '"StartingListId":"L","StartingListName":"M"}'),
      ("SetCurrentStartingListId", '{"StartingListId":"L"}')]),
    ('pendrelDevice.setBibNumber("012")', [("SetBibNumber", '{"BibNumber":"012"}')]),
    ('pendrelDevice.setMessage("M\u00fcller \\"1\\"")', [("SetMessage", '{"Message":"M\u00fcller \\"1\\""}')]),
    ('pendrelDevice.setSema(4, 3, "GO", "1", "0")',
     [("SetSema", '{"Color":4,"ShowDate":"0","ShowTime":"1","Sound":3,"Text":"GO"}')]),
]

# Every command the clock knows. "SetNetwork" is checked as refused and
# "SetStartSequence" comes from the start light (see commands()).
ALL_SECTIONS = {
    "GetVersionNumber", "GetSerialNumber", "GetSettings", "SetSettings", "GetGPSEnabled", "SetGPSEnabled",
    "GetGPSSyncMode", "SetGPSSyncMode", "GetGPSTimeZoneShift", "SetGPSTimeZoneShift", "GetWifiEnabled",
    "SetEnableWifi", "SetDisableWifi", "GetNetworkList", "SetNetwork", "GetWifiSettings", "SetWifiSettings",
    "GetEthernetSettings", "SetEthernetSettings", "GetRepetitionTimes", "SetRepetitionTimes", "GetAllSequences",
    "SetEnableOutputStatus", "SetDisableOutputStatus", "GetStatus", "SetStopSequence", "SetPauseSequence",
    "SetRestartSequence", "ClearOldStatus", "SetCurrentSequenceId", "GetCurrentSequenceId",
    "SetCurrentSequenceName", "GetCurrentSequenceName", "DeleteSequenceById", "DeleteSequenceByName",
    "SetSequence", "SetStartSequence", "SetCurrentStartingListId", "GetCurrentStartingListId",
    "SetCurrentStartingListName", "GetCurrentStartingListName", "DeleteStartingListById",
    "DeleteStartingListByName", "SetStartingList", "SetBibNumber", "SetMessage", "SetSema",
}

# The race's time precisions (DMIL, MIL, CEN, DEC, SEC): the start light's
# start and repetition reach the clock as HH:MM:SS whichever the race uses.
PRECISIONS = [0, 1, 2, 3, 5]
TICKS_PER_SECOND, TICKS_PER_DAY = 50000, 86400 * 50000

def connect(port, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            return socket.create_connection((HOST, port), timeout=2)
        except OSError:
            time.sleep(0.1)
    return None


class Clock:
    def __init__(self, boards, serial):
        self.boards, self.serial = boards, serial
        self.pending = b""

    def frame(self, seconds):
        """The next clock command (header, data, body) within SECONDS, or None."""
        end = time.time() + seconds
        while True:
            found = self._take()
            if found is not None:
                return found
            left = end - time.time()
            if left <= 0:
                return None
            self.boards.settimeout(min(left, 0.1))
            try:
                chunk = self.boards.recv(65536)
            except socket.timeout:
                continue
            if not chunk:
                return None
            self.pending += chunk

    def _take(self):
        start = self.pending.find(b"\t{")
        if start < 0:
            return None
        end = self.pending.find(bytes([STX, ETX]), start)
        if end < 0 or len(self.pending) < end + 3:
            return None
        frame = self.pending[start:end + 3]
        self.pending = self.pending[end + 3:]
        body = frame[1:-3]
        if sum(frame[:-1]) % 128 != frame[-1]:
            raise ValueError("check byte %02x of %r" % (frame[-1], frame))
        message = json.loads(body.decode("utf-8"))
        # Compact, keys sorted at every level: the clock compares the bytes.
        again = json.dumps(message, separators=(",", ":"), sort_keys=True, ensure_ascii=False).encode("utf-8")
        if again != body:
            raise ValueError("not compact and sorted: %r" % body)
        header = message["Header"]
        if header.get("Type") != "Sema" or len(header.get("ID", "")) != 36 or header["ID"] != header["ID"].lower():
            raise ValueError("header %r" % header)
        uuid.UUID(header["ID"])
        data = message["Data"]
        if not isinstance(data, list) or len(data) != 1:
            raise ValueError("data %r" % data)
        return header, json.dumps(data[0], separators=(",", ":"), sort_keys=True, ensure_ascii=False), body

    def serial_reply(self, wanted, seconds):
        """Whether the program wrote WANTED on the serial link within SECONDS."""
        got, end = b"", time.time() + seconds
        while wanted not in got and time.time() < end:
            self.serial.settimeout(0.1)
            try:
                chunk = self.serial.recv(4096)
            except socket.timeout:
                continue
            if not chunk:
                break
            got += chunk
        return wanted in got

    def answer(self, kind, header, data="[]"):
        reply = '{"Data":%s,"Header":{"ID":"%s","Section":"%s","Type":"%s"}}' % (
            data, header["ID"], header["Section"], kind)
        self.serial.sendall(b"\t" + reply.encode("utf-8") + bytes([STX]))


def request(folder, name, content):
    """Hands the program a page request and waits until it took it."""
    path = os.path.join(folder, name)
    with open(path + ".tmp", "w", encoding="utf-8") as out:
        out.write(content)
    os.rename(path + ".tmp", path)
    deadline = time.time() + 30
    while os.path.exists(path):
        if time.time() > deadline:
            raise TimeoutError(name)
        time.sleep(0.05)


def expect(clock, section, data, seconds=5):
    got = clock.frame(seconds)
    if got is None:
        raise ValueError("no %s frame" % section)
    header, got_data, _ = got
    if header["Section"] != section or got_data != data:
        raise ValueError("%s %s, not %s %s" % (header["Section"], got_data, section, data))
    return header


def import_clock_row(folder):
    rows = {"Header": {"Type": "Displayboards", "Section": "", "ID": str(uuid.uuid4())},
            "Data": [{"idDisplayboard": str(uuid.uuid4()), "RowIndex": 0, "DisplayboardIndex": 300}]}
    request(folder, "02-clock.json", json.dumps(rows))


def starts(clock, folder):
    import_clock_row(folder)
    # Only the backup race runs this mode: its times of day carry no '_'.
    start_sequences(clock, folder, ".0000")
    return 0


def commands(clock, folder):
    # No clock among the race's boards: a command does not go out.
    request(folder, "01-early.js", "pendrelDevice.getSerialNumber()")
    if clock.frame(1.5) is not None:
        raise ValueError("a command went out before any clock row")
    import_clock_row(folder)
    request(folder, "03-signals.js",
            'pendrelDevice.someError.connect(function(text) { console.log("clock error: " + text) });'
            'pendrelDevice.versionNumber.connect(function(text) { console.log("clock version: " + text) })')
    seen = {"SetNetwork"}
    for number, (call, frames) in enumerate(COMMANDS):
        request(folder, "%03d-call.js" % (100 + number), call)
        for section, data in frames:
            clock.answer("SemaACK", expect(clock, section, data))
            seen.add(section)
    # The clock's own data messages: a malformed one is refused, a sound one
    # reaches the pages and is acknowledged on the serial link.
    bad = {"ID": str(uuid.uuid4()), "Section": "GetVersionNumber"}
    clock.answer("Sema", bad, '[{"VersionNumber":3}]')
    good = {"ID": str(uuid.uuid4()), "Section": "GetVersionNumber"}
    clock.answer("Sema", good, '[{"VersionNumber":"3.2"}]')
    ack = ('\t{"Data":[],"Header":{"ID":"%s","Section":"","Type":"ACK"}}\x02' % good["ID"]).encode("utf-8")
    if not clock.serial_reply(ack, 5):
        raise ValueError("no acknowledgement of the version message")
    # Without a selected clock the network's pass phrase never goes out.
    request(folder, "400-network.js", 'pendrelDevice.setNetwork("net", "secret")')
    if clock.frame(1.0) is not None:
        raise ValueError("the pass phrase went out on the boards' channel")
    # Two commands: an error keeps the head (the second waits), and the
    # silence after it times out and empties the queue.
    request(folder, "410-two.js", "pendrelDevice.clearOldStatus(); pendrelDevice.stopSequence()")
    head = expect(clock, "ClearOldStatus", "{}")
    clock.answer("SemaError", head, '[{"Error":"Sequence running"}]')
    if clock.frame(0.8) is not None:
        raise ValueError("the second command went out after an error")
    time.sleep(2.5)
    if clock.frame(0.5) is not None:
        raise ValueError("a command went out after the time-out")
    # The queue is empty: the next command goes out at once.
    request(folder, "420-after.js", "pendrelDevice.restartSequence()")
    clock.answer("SemaACK", expect(clock, "SetRestartSequence", "{}"))
    start_sequences(clock, folder, "_.0000")
    seen.add("SetStartSequence")
    if seen != ALL_SECTIONS:
        raise ValueError("commands not checked: %s" % sorted(ALL_SECTIONS - seen))
    return 0


def until(clock, section, seconds=10):
    """Acknowledges the clock's commands until SECTION comes; its data."""
    end = time.time() + seconds
    while time.time() < end:
        got = clock.frame(end - time.time())
        if got is None:
            break
        header, data, _ = got
        clock.answer("SemaACK", header)
        if header["Section"] == section:
            return json.loads(data)
    raise ValueError("no %s frame" % section)


def start_sequences(clock, folder, decimals):
    """The start light's automatic sequence, switched on in each of the race's
    precisions: the clock gets its start and repetition as the whole-second
    stopwatch form, HH:MM:SS and the decimals (the race's precision plays no
    part)."""
    now = time.time()
    local = int((now + time.localtime(now).tm_gmtoff) * TICKS_PER_SECOND)
    # An hour ahead, so the sequence waits for it whatever the test's pace.
    start = local - local % TICKS_PER_SECOND + 3600 * TICKS_PER_SECOND
    of_day = start % TICKS_PER_DAY // TICKS_PER_SECOND
    start_time = "%02d:%02d:%02d" % (of_day // 3600, of_day // 60 % 60, of_day % 60) + decimals
    for number, precision in enumerate(PRECISIONS):
        request(folder, "%03d-light-on.js" % (500 + 2 * number),
                "currentRace.timePrecision = %d; sema.sequenceMode = 1; sema.startTime = %d; sema.startDate = %d;"
                " sema.repetitionTime = %d; sema.sequenceStatus = true"
                % (precision, start % TICKS_PER_DAY, start - start % TICKS_PER_DAY, 90 * TICKS_PER_SECOND))
        data = until(clock, "SetStartSequence")
        got = (data.get("SequenceMode"), data.get("StartTime"), data.get("RepetitionTime"))
        if got != (1, start_time, "00:01:30" + decimals) or not data.get("StartDate"):
            raise ValueError("precision %d: start sequence %r, not %s every 00:01:30%s"
                             % (precision, data, start_time, decimals))
        request(folder, "%03d-light-off.js" % (501 + 2 * number), "sema.sequenceStatus = false")
        until(clock, "SetStopSequence")


def listen(clock, seconds):
    end = time.time() + seconds
    while time.time() < end:
        got = clock.frame(end - time.time())
        if got is None:
            continue
        header, data, _ = got
        print(header["Section"], data, flush=True)
        clock.answer("SemaACK", header)
    return 0


def main():
    global HOST
    HOST, folder, mode = sys.argv[1], sys.argv[2], sys.argv[3]
    boards = connect(BOARDS_PORT, 60)
    serial = connect(SERIAL_PORT, 60)
    if boards is None or serial is None:
        return 3
    clock = Clock(boards, serial)
    try:
        if mode == "commands":
            return commands(clock, folder)
        if mode == "starts":
            return starts(clock, folder)
        return listen(clock, float(sys.argv[4]))
    except TimeoutError as late:
        print("request not taken:", late, file=sys.stderr)
        return 4
    except (ValueError, KeyError) as wrong:
        print("wrong frame:", wrong, file=sys.stderr)
        return 2
    finally:
        boards.close()
        serial.close()


if __name__ == "__main__":
    sys.exit(main())
