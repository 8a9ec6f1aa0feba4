import QtQuick
import QtTest
import veltrano.Kov3 1.0

// The tool bar's states as its inputs change, the line reports, the channel
// boxes' impulses and the status reactions of the root.
TestCase {
    name: "ToolBar"
    when: windowShown

    property var root
    property Item toolBar

    function initTestCase() {
        var component = Qt.createComponent("qrc:/main.qml")
        if (component.status !== Component.Ready)
            fail("qrc:/main.qml: " + component.errorString())
        root = component.createObject(null, { "appSplash": false })
        verify(root !== null)
        toolBar = findChild(root.mainForm, "toolBar")
        verify(toolBar)
    }

    function cleanupTestCase() {
        root.destroy()
    }

    function item(name) {
        var found = findChild(root.mainForm, name)
        verify(found, name)
        return found
    }

    function init() {
        gps.isEnabled = false
        gps.isSynchedByCountinuos = false
        gps.isValid = false
        application.synchronizationOrigin = Kov3Enum.NO_SYNCH_ORIGIN
        application.timeFormatString = "HH:mm:ss"
        systemHw.isWifiEnabled = false
        systemHw.wifiSignalLevel = 0
        systemHw.isBluetoothEnabled = false
        systemHw.hasBluetoothProblem = false
        systemHw.touchEnabled = true
        for (var line of ["start", "stop", "lap", "aux"]) {
            systemHw[line + "LineBreak"] = false
            systemHw["lineStatus" + line.charAt(0).toUpperCase() + line.substring(1) + "Locked"] = false
        }
        printer.isEnabled = true
        printer.isOutOfPaper = false
        printer.isHwError = false
        printer.isTempError = false
        root.isLowBattery = false
        for (var name of ["channel0", "channel1", "channel3", "channel4"])
            item(name).isFalling = false
        eventGenerator.edges = []
    }

    function test_synch_data() {
        return [
            { tag: "no synchronisation", gps: false, continuous: false, valid: false, origin: Kov3Enum.NO_SYNCH_ORIGIN, state: OrvixEnum.STATE_SYNCH_NOT, color: "#e50000" },
            { tag: "GPS continuous origin", gps: false, continuous: false, valid: false, origin: Kov3Enum.SYNC_GPS_CONTINUOUS_ORIGIN, state: OrvixEnum.STATE_SYNCH_GPS, color: "#ffffff" },
            { tag: "GPS one-time origin", gps: false, continuous: false, valid: false, origin: Kov3Enum.SYNC_GPS_ONE_TIME_ORIGIN, state: OrvixEnum.STATE_SYNCH_GPS, color: "#ffffff" },
            { tag: "network origin", gps: false, continuous: false, valid: false, origin: Kov3Enum.SYNC_NET_ORIGIN, state: OrvixEnum.STATE_SYNCH_NOT, color: "#e50000" },
            { tag: "line origin", gps: false, continuous: false, valid: false, origin: Kov3Enum.SYNC_LINE_ORIGIN, state: OrvixEnum.STATE_SYNCH_MANUAL, color: "#ffffff" },
            { tag: "button origin", gps: false, continuous: false, valid: false, origin: Kov3Enum.SYNC_BUTTON_ORIGIN, state: OrvixEnum.STATE_SYNCH_MANUAL, color: "#ffffff" },
            { tag: "ZOR origin", gps: false, continuous: false, valid: false, origin: Kov3Enum.SYNC_ZOR_ORIGIN, state: OrvixEnum.STATE_SYNCH_ZOR, color: "#ffffff" },
            { tag: "manual shift origin", gps: false, continuous: false, valid: false, origin: Kov3Enum.SYNC_MANUAL_SHIFT_ORIGIN, state: OrvixEnum.STATE_SYNCH_NOT, color: "#e50000" },
            { tag: "GPS on, line origin", gps: true, continuous: false, valid: true, origin: Kov3Enum.SYNC_LINE_ORIGIN, state: OrvixEnum.STATE_SYNCH_GPS_NOT_SYNC, color: "#e50000" },
            { tag: "GPS on, no origin", gps: true, continuous: true, valid: false, origin: Kov3Enum.NO_SYNCH_ORIGIN, state: OrvixEnum.STATE_SYNCH_GPS_NOT_SYNC, color: "#e50000" },
            { tag: "GPS on, continuous, fix lost", gps: true, continuous: true, valid: false, origin: Kov3Enum.SYNC_GPS_CONTINUOUS_ORIGIN, state: OrvixEnum.STATE_SYNCH_GPS_LOST, color: "#eee230" },
            { tag: "GPS on, continuous, fix valid", gps: true, continuous: true, valid: true, origin: Kov3Enum.SYNC_GPS_CONTINUOUS_ORIGIN, state: OrvixEnum.STATE_SYNCH_GPS, color: "#ffffff" },
            { tag: "GPS on, one time, no fix", gps: true, continuous: false, valid: false, origin: Kov3Enum.SYNC_GPS_ONE_TIME_ORIGIN, state: OrvixEnum.STATE_SYNCH_GPS, color: "#ffffff" }
        ]
    }

    function test_synch(data) {
        gps.isEnabled = data.gps
        gps.isSynchedByCountinuos = data.continuous
        gps.isValid = data.valid
        application.synchronizationOrigin = data.origin
        var synch = item("showToolBarStateSynch")
        compare(synch.type, OrvixEnum.SHOW_TOOL_BAR_TYPE_SYNCH)
        compare(synch.status, data.state)
        // The time of day is drawn in the synchronisation icon's colour.
        compare(String(item("timeOfDay").color), data.color)
    }

    function test_wifi_data() {
        return [
            { tag: "off", enabled: false, level: 95, state: OrvixEnum.STATE_NO_WIFI, shown: false },
            { tag: "level 0", enabled: true, level: 0, state: OrvixEnum.STATE_WIFI_ERROR, shown: true },
            { tag: "level 39", enabled: true, level: 39, state: OrvixEnum.STATE_WIFI_ERROR, shown: true },
            { tag: "level 40", enabled: true, level: 40, state: OrvixEnum.STATE_WIFI_SIGNAL_LOW, shown: true },
            { tag: "level 49", enabled: true, level: 49, state: OrvixEnum.STATE_WIFI_SIGNAL_LOW, shown: true },
            { tag: "level 50", enabled: true, level: 50, state: OrvixEnum.STATE_WIFI_SIGNAL_MID, shown: true },
            { tag: "level 89", enabled: true, level: 89, state: OrvixEnum.STATE_WIFI_SIGNAL_MID, shown: true },
            { tag: "level 90", enabled: true, level: 90, state: OrvixEnum.STATE_WIFI_SIGNAL_HIGH, shown: true }
        ]
    }

    function test_wifi(data) {
        systemHw.isWifiEnabled = data.enabled
        systemHw.wifiSignalLevel = data.level
        var wifi = item("showToolBarStateWifi")
        compare(wifi.status, data.state)
        compare(wifi.visible, data.shown)
        compare(wifi.width > 0, data.shown)
    }

    function test_bluetoothAndTouch_data() {
        return [
            { tag: "Bluetooth off", bt: false, problem: false, touch: true, btState: OrvixEnum.STATE_NO_BT, touchState: OrvixEnum.STATE_TOUCH_ENABLE },
            { tag: "Bluetooth off with a problem", bt: false, problem: true, touch: true, btState: OrvixEnum.STATE_NO_BT, touchState: OrvixEnum.STATE_TOUCH_ENABLE },
            { tag: "Bluetooth connected", bt: true, problem: false, touch: true, btState: OrvixEnum.STATE_BT_CONNECTED, touchState: OrvixEnum.STATE_TOUCH_ENABLE },
            { tag: "Bluetooth problem", bt: true, problem: true, touch: false, btState: OrvixEnum.STATE_BT_ERROR, touchState: OrvixEnum.STATE_TOUCH_DISABLED }
        ]
    }

    function test_bluetoothAndTouch(data) {
        systemHw.isBluetoothEnabled = data.bt
        systemHw.hasBluetoothProblem = data.problem
        systemHw.touchEnabled = data.touch
        compare(item("showToolBarStateBT").status, data.btState)
        compare(item("showToolBarStateTouch").status, data.touchState)
        compare(item("showToolBarStateTouch").visible, !data.touch)
    }

    function test_printer_data() {
        return [
            { tag: "ready", low: false, enabled: true, paper: false, hw: false, temp: false, state: OrvixEnum.STATE_PRINTER_OK },
            { tag: "disabled", low: false, enabled: false, paper: true, hw: true, temp: true, state: OrvixEnum.STATE_PRINTER_DISABLED },
            { tag: "low battery", low: true, enabled: true, paper: true, hw: false, temp: false, state: OrvixEnum.STATE_PRINTER_DISABLED },
            { tag: "out of paper", low: false, enabled: true, paper: true, hw: true, temp: true, state: OrvixEnum.STATE_PRINTER_MISSING_PAPER },
            { tag: "hardware error", low: false, enabled: true, paper: false, hw: true, temp: true, state: OrvixEnum.STATE_PRINTER_ERROR },
            { tag: "temperature error", low: false, enabled: true, paper: false, hw: false, temp: true, state: OrvixEnum.STATE_PRINTER_ERROR_ALT }
        ]
    }

    function test_printer(data) {
        root.isLowBattery = data.low
        printer.isEnabled = data.enabled
        printer.isOutOfPaper = data.paper
        printer.isHwError = data.hw
        printer.isTempError = data.temp
        var icon = item("showToolBarStatePrinter")
        compare(icon.status, data.state)
        // A ready printer shows no icon.
        compare(icon.visible, data.state !== OrvixEnum.STATE_PRINTER_OK)
    }

    function test_lines_data() {
        var rows = []
        var lines = [["channel0", "start", "Start"], ["channel1", "stop", "Stop"],
                     ["channel3", "lap", "Lap"], ["channel4", "aux", "Aux"]]
        for (var line of lines) {
            rows.push({ tag: line[0] + " ok", channel: line[0], line: line, broken: false, locked: false, falling: false, state: OrvixEnum.STATE_LINE_OK })
            rows.push({ tag: line[0] + " falling", channel: line[0], line: line, broken: false, locked: false, falling: true, state: OrvixEnum.STATE_LINE_FALLING })
            rows.push({ tag: line[0] + " locked", channel: line[0], line: line, broken: false, locked: true, falling: true, state: OrvixEnum.STATE_LINE_LOCKED })
            rows.push({ tag: line[0] + " broken", channel: line[0], line: line, broken: true, locked: true, falling: true, state: OrvixEnum.STATE_LINE_ERROR })
        }
        return rows
    }

    function test_lines(data) {
        systemHw[data.line[1] + "LineBreak"] = data.broken
        systemHw["lineStatus" + data.line[2] + "Locked"] = data.locked
        item(data.channel).isFalling = data.falling
        compare(item(data.channel).status, data.state)
        // The other boxes stay as they were.
        for (var other of ["channel0", "channel1", "channel3", "channel4"]) {
            if (other !== data.channel)
                compare(item(other).status, OrvixEnum.STATE_LINE_OK)
        }
    }

    // Both code schemes reach the boxes: the inputs' own codes and the line codes.
    function test_statusLineEvent_data() {
        return [
            { tag: "560", code: 560, channel: "channel0" },
            { tag: "QSTART_LINE", code: Kov3Enum.QSTART_LINE, channel: "channel0" },
            { tag: "561", code: 561, channel: "channel1" },
            { tag: "QSTOP_LINE", code: Kov3Enum.QSTOP_LINE, channel: "channel1" },
            { tag: "563", code: 563, channel: "channel3" },
            { tag: "QLAP_LINE", code: Kov3Enum.QLAP_LINE, channel: "channel3" },
            { tag: "564", code: 564, channel: "channel4" },
            { tag: "QAUX_LINE", code: Kov3Enum.QAUX_LINE, channel: "channel4" },
            { tag: "562", code: 562, channel: "" },
            { tag: "565", code: 565, channel: "" },
            { tag: "QSTART_KEY", code: Kov3Enum.QSTART_KEY, channel: "" },
            { tag: "0", code: 0, channel: "" }
        ]
    }

    function test_statusLineEvent(data) {
        var names = ["channel0", "channel1", "channel3", "channel4"]
        application.statusLineEvent(data.code, true)
        for (var name of names) {
            compare(item(name).isFalling, name === data.channel, name)
            compare(item(name).status, name === data.channel ? OrvixEnum.STATE_LINE_FALLING : OrvixEnum.STATE_LINE_OK)
        }
        application.statusLineEvent(data.code, false)
        for (name of names)
            compare(item(name).isFalling, false, name)
    }

    function test_channelPress_data() {
        return [
            { tag: "C0", channel: "channel0", code: 560 },
            { tag: "C1", channel: "channel1", code: 561 },
            { tag: "C3", channel: "channel3", code: 563 },
            { tag: "C4", channel: "channel4", code: 564 }
        ]
    }

    // A press on a box is one impulse on its input: falling now, rising 300 ms later.
    function test_channelPress(data) {
        var box = item(data.channel)
        mousePress(box, box.width / 2, box.height / 2)
        mouseRelease(box, box.width / 2, box.height / 2)
        tryVerify(function() { return eventGenerator.edges.length > 0 }, 250)
        compare(eventGenerator.edges, [data.code + ":true"])
        compare(box.status, OrvixEnum.STATE_LINE_FALLING)
        // A second tap during the pulse starts nothing.
        mouseClick(box)
        tryCompare(eventGenerator, "edges", [data.code + ":true", data.code + ":false"], 1000)
        compare(box.status, OrvixEnum.STATE_LINE_OK)
    }

    function test_batteryAndArrow() {
        var battery = item("batteryStatus")
        compare(root.batteryPerc, undefined)
        verify(!battery.visible)
        systemHw.batteryPercChanged(100)
        systemHw.isExtSupplyValidChanged(true)
        compare(root.batteryPerc, 100)
        verify(root.isExtSupplyValid)
        verify(battery.visible)
        compare(battery.percent, 100)
        verify(battery.isCharging)
        // Battery and four boxes: 185 px; no state icon: the arrow keeps to the centre.
        tryCompare(item("rowChannelsAndBattery"), "width", 185)
        compare(toolBar.getCenterPositionOfDrawerIcon(), 230)
        systemHw.isWifiEnabled = true
        systemHw.wifiSignalLevel = 95
        systemHw.isBluetoothEnabled = true
        systemHw.touchEnabled = false
        printer.isEnabled = false
        tryCompare(item("rowShowToolBarStates"), "width", 90)
        compare(toolBar.getCenterPositionOfDrawerIcon(), 242)
        compare(item("imgArrowDown").x, 242)
    }

    function test_timeOfDay_data() {
        return [
            { tag: "24 hours", format: "HH:mm:ss", pattern: /^\d\d:\d\d:\d\d$/ },
            { tag: "12 hours", format: "hh:mm:ssap", pattern: /^\d\d:\d\d:\d\d(am|pm)$/ }
        ]
    }

    function test_timeOfDay(data) {
        application.timeFormatString = data.format
        var text = toolBar.getCurrentTime()
        verify(data.pattern.test(text), text)
        tryVerify(function() { return data.pattern.test(item("timeOfDay").text) }, 1000)
        // The wall-clock time of now.
        var now = new Date()
        var expected = Qt.formatTime(now, "HH:mm")
        if (data.format === "HH:mm:ss")
            verify(text.substring(0, 5) === expected || now.getSeconds() === 0, text + " at " + expected)
    }

    function test_statusMessages() {
        var infoBar = item("infoBar")
        var text = item("txtInfoBar")
        systemHw.isLowBatteryChanged(true)
        verify(root.isLowBattery)
        compare(text.text, "!!Quesma is in low battery!!")
        compare(String(infoBar.color), "#e50000")
        // The same report again while it shows is dropped as a repeat.
        systemHw.isLowBatteryChanged(true)
        compare(infoBar.infos.count, 0)
        systemHw.cpuDieTempOkChanged(false)
        verify(!root.cpuDieTempOk)
        compare(infoBar.infos.count, 1)
        compare(infoBar.infos.get(0).message, "!!Quesma internal temperature is high!!")
        compare(infoBar.infos.get(0).time, 10000)
        // Good news posts nothing.
        systemHw.cpuDieTempOkChanged(true)
        systemHw.isLowBatteryChanged(false)
        compare(infoBar.infos.count, 1)
        infoBar.infos.clear()
    }

    // A peer's shut-down request asks the operator first; No keeps it all.
    function test_shutDownRequest() {
        messageBox.sureAnswer = false
        messageBox.asked = []
        application.reset()
        systemHw.isShutDownRequiredChanged(false)
        verify(!root.isShutDownRequired)
        systemHw.isShutDownRequiredChanged(true)
        verify(root.isShutDownRequired)
        // The question comes from the timer, after the request's delivery.
        tryCompare(messageBox, "asked", ["Quit from Orvix"], 2000)
        verify(!application.isClosing)
        compare(application.calls, [])
        verify(root.mainForm.visible)
        messageBox.sureAnswer = true
    }
}
