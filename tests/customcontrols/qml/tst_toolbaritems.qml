import QtQuick
import QtTest
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The tool-bar items in a strip built as the shell builds its tool bar: the
// strip reports every press that starts in it through mainItem and lets the
// press go on to the items beneath.
Item {
    id: applicationQML
    width: 480
    height: 854

    property bool appEmulator: true
    property bool isDebug: false
    property bool isLowBattery: false
    property bool stripEnabled: true

    function getIcon(path) {
        return path === undefined || path === null || path === "" ? "" : "qrc:/icons/" + path
    }

    function isInside(item, x, y) {
        var corner = item.parent.mapToItem(mainItem, item.x, item.y)
        return x >= corner.x && x <= corner.x + item.width && y >= corner.y && y <= corner.y + item.height
    }

    Item {
        id: mainItem
        anchors.fill: parent
        signal toolbarPressed(real x, real y)

        Rectangle {
            id: toolBar
            width: 480
            height: 32
            color: Style.colorLevel0_Base

            Row {
                id: stateRow
                x: 5
                height: 18
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                ShowToolBarState { id: wifiItem; type: OrvixEnum.SHOW_TOOL_BAR_TYPE_WIFI; status: OrvixEnum.STATE_WIFI_SIGNAL_HIGH }
                ShowToolBarState { id: printerItem; type: OrvixEnum.SHOW_TOOL_BAR_TYPE_PRINTER; status: OrvixEnum.STATE_PRINTER_OK }
                ShowToolBarState { id: btItem; type: OrvixEnum.SHOW_TOOL_BAR_TYPE_BT; status: OrvixEnum.STATE_BT_CONNECTED }
            }

            Row {
                id: channelRow
                anchors.right: parent.right
                anchors.rightMargin: 5
                height: parent.height
                spacing: 4
                layoutDirection: Qt.RightToLeft
                BatteryStatusItem { id: battery; percent: 100; isCharging: true }
                ChannelState { id: c4; channelNumber: 4 }
                ChannelState { id: c3; channelNumber: 3 }
                ChannelState { id: c1; channelNumber: 1 }
                ChannelState { id: c0; channelNumber: 0 }
            }
        }

        // The shell's strip: reports the press and does not take it.
        MouseArea {
            id: strip
            width: 480
            height: 32
            enabled: applicationQML.stripEnabled
            onPressed: (mouse) => {
                mainItem.toolbarPressed(mouse.x, mouse.y)
                mouse.accepted = false
            }
        }
    }

    Component {
        id: stateComponent
        ShowToolBarState {}
    }
    Component {
        id: channelComponent
        ChannelState {}
    }
    Component {
        id: batteryComponent
        Item {
            width: 80
            height: 32
            property alias box: box
            BatteryStatusItem { id: box }
        }
    }
    Component {
        id: wifiComponent
        WifiStateItem {}
    }

    TestCase {
        id: testCase
        name: "ToolBarItems"
        when: windowShown

        function init() {
            applicationQML.appEmulator = true
            applicationQML.isDebug = false
            applicationQML.isLowBattery = false
            applicationQML.stripEnabled = true
            for (var box of [c0, c1, c3, c4])
                box.status = OrvixEnum.STATE_LINE_OK
            setup.takeEdges()
        }

        // No pulse of an earlier test is still running.
        function cleanup() {
            tryVerify(function() { return !c0.isFalling && !c1.isFalling && !c3.isFalling && !c4.isFalling }, 1000)
            setup.takeEdges()
        }

        // ---- ShowToolBarState ----

        function test_state_data() {
            var E = OrvixEnum
            var white = Style.colorLevel6_Over, grey = Style.colorLevel4_Over, red = Style.colorRed, yellow = Style.colorYellow
            return [
                { tag: "synch manual", type: E.SHOW_TOOL_BAR_TYPE_SYNCH, status: E.STATE_SYNCH_MANUAL, color: white, icon: "StatusBar_syncStatus_manualSync" },
                { tag: "synch gps", type: E.SHOW_TOOL_BAR_TYPE_SYNCH, status: E.STATE_SYNCH_GPS, color: white, icon: "StatusBar_syncStatus_gpsSync" },
                { tag: "synch gps lost", type: E.SHOW_TOOL_BAR_TYPE_SYNCH, status: E.STATE_SYNCH_GPS_LOST, color: yellow, icon: "StatusBar_syncStatus_gpsLost" },
                { tag: "synch gps not synchronised", type: E.SHOW_TOOL_BAR_TYPE_SYNCH, status: E.STATE_SYNCH_GPS_NOT_SYNC, color: red, icon: "StatusBar_syncStatus_gpsLost" },
                { tag: "synch zor", type: E.SHOW_TOOL_BAR_TYPE_SYNCH, status: E.STATE_SYNCH_ZOR, color: white, icon: "StatusBar_syncStatus_ZOR" },
                { tag: "synch not", type: E.SHOW_TOOL_BAR_TYPE_SYNCH, status: E.STATE_SYNCH_NOT, color: red, icon: "StatusBar_syncStatus_notSync" },
                { tag: "synch unknown 9", type: E.SHOW_TOOL_BAR_TYPE_SYNCH, status: 9, color: red, icon: "StatusBar_syncStatus_notSync" },
                { tag: "wifi disconnected", type: E.SHOW_TOOL_BAR_TYPE_WIFI, status: E.STATE_WIFI_DISCONNECTED, color: grey, icon: "StatusBar_wifi", overlay: "" },
                { tag: "wifi error", type: E.SHOW_TOOL_BAR_TYPE_WIFI, status: E.STATE_WIFI_ERROR, color: red, icon: "StatusBar_wifi", overlay: "" },
                { tag: "wifi low", type: E.SHOW_TOOL_BAR_TYPE_WIFI, status: E.STATE_WIFI_SIGNAL_LOW, color: white,
                  icon: "StatusBar_wifiStatus_SignalLow_layer1", overlay: "StatusBar_wifiStatus_SignalLow_layer2", overlayColor: grey },
                { tag: "wifi mid", type: E.SHOW_TOOL_BAR_TYPE_WIFI, status: E.STATE_WIFI_SIGNAL_MID, color: white,
                  icon: "StatusBar_wifiStatus_SignalMid_layer1", overlay: "StatusBar_wifiStatus_SignalMid_layer2", overlayColor: grey },
                { tag: "wifi low to high", type: E.SHOW_TOOL_BAR_TYPE_WIFI, before: E.STATE_WIFI_SIGNAL_LOW, status: E.STATE_WIFI_SIGNAL_HIGH,
                  color: white, icon: "StatusBar_wifi", overlay: "", overlayColor: grey },
                { tag: "wifi off keeps colour", type: E.SHOW_TOOL_BAR_TYPE_WIFI, before: E.STATE_WIFI_ERROR, status: E.STATE_NO_WIFI,
                  color: red, icon: "", overlay: "" },
                { tag: "printer enabled", type: E.SHOW_TOOL_BAR_TYPE_PRINTER, status: E.STATE_PRINTER_ENABLED, color: white, icon: "StatusBar_printer", overlay: "" },
                { tag: "printer disabled", type: E.SHOW_TOOL_BAR_TYPE_PRINTER, status: E.STATE_PRINTER_DISABLED, color: white,
                  icon: "StatusBar_printerStatus_disabled_layer1", overlay: "StatusBar_printerStatus_disabled_layer2", overlayColor: red },
                { tag: "printer missing paper", type: E.SHOW_TOOL_BAR_TYPE_PRINTER, status: E.STATE_PRINTER_MISSING_PAPER, color: red,
                  icon: "StatusBar_printStatus_missingPaper", overlay: "" },
                { tag: "printer error", type: E.SHOW_TOOL_BAR_TYPE_PRINTER, status: E.STATE_PRINTER_ERROR, color: red, icon: "StatusBar_printer", overlay: "" },
                { tag: "printer temperature", type: E.SHOW_TOOL_BAR_TYPE_PRINTER, status: E.STATE_PRINTER_ERROR_ALT, color: red, icon: "StatusBar_printer", overlay: "" },
                { tag: "printer ok", type: E.SHOW_TOOL_BAR_TYPE_PRINTER, status: E.STATE_PRINTER_OK, icon: "", overlay: "" },
                { tag: "printer disabled to ok", type: E.SHOW_TOOL_BAR_TYPE_PRINTER, before: E.STATE_PRINTER_DISABLED, status: E.STATE_PRINTER_OK,
                  color: white, icon: "", overlay: "", overlayColor: red },
                { tag: "lan error", type: E.SHOW_TOOL_BAR_TYPE_LAN, status: E.STATE_LAN_ERROR, color: red, icon: "StatusBar_lan" },
                { tag: "lan default", type: E.SHOW_TOOL_BAR_TYPE_LAN, status: E.STATE_LAN_DEFAULT, color: white, icon: "StatusBar_lan" },
                { tag: "lan not connected", type: E.SHOW_TOOL_BAR_TYPE_LAN, status: E.STATE_LAN_NOT_CONNECTED, color: grey, icon: "StatusBar_lan" },
                { tag: "lan none", type: E.SHOW_TOOL_BAR_TYPE_LAN, status: E.STATE_NO_LAN, icon: "" },
                { tag: "bt error", type: E.SHOW_TOOL_BAR_TYPE_BT, status: E.STATE_BT_ERROR, color: red, icon: "StatusBar_bluetooth" },
                { tag: "bt searching", type: E.SHOW_TOOL_BAR_TYPE_BT, status: E.STATE_BT_SEARCHING, color: grey, icon: "StatusBar_bluetooth" },
                { tag: "bt connected", type: E.SHOW_TOOL_BAR_TYPE_BT, status: E.STATE_BT_CONNECTED, color: white, icon: "StatusBar_bluetooth" },
                { tag: "bt off", type: E.SHOW_TOOL_BAR_TYPE_BT, status: E.STATE_NO_BT, icon: "" },
                { tag: "touch disabled", type: E.SHOW_TOOL_BAR_TYPE_TOUCH, status: E.STATE_TOUCH_DISABLED, color: red, icon: "StatusBar_touchDisabled" },
                { tag: "touch enabled", type: E.SHOW_TOOL_BAR_TYPE_TOUCH, status: E.STATE_TOUCH_ENABLE, icon: "" },
                { tag: "no type", type: E.SHOW_TOOL_BAR_NO_TYPE, status: 1, icon: "", overlay: "" },
            ]
        }

        function address(icon) {
            return icon === "" ? "" : "qrc:/icons/" + icon
        }

        function test_state(row) {
            var item = createTemporaryObject(stateComponent, stateRow, { type: row.type })
            verify(item)
            if (row.before !== undefined)
                item.status = row.before
            item.status = row.status
            compare(String(item.source), address(row.icon))
            if (row.overlay !== undefined)
                compare(String(item.sourceOverlay), address(row.overlay))
            if (row.color !== undefined)
                verify(Qt.colorEqual(item.color, row.color), "colour " + item.color)
            else
                compare(item.color, undefined)
            if (row.overlayColor !== undefined)
                verify(Qt.colorEqual(item.colorOverlay, row.overlayColor), "overlay colour " + item.colorOverlay)
            compare(item.visible, row.icon !== "")
            compare(item.width, row.icon === "" ? 0 : 18)
            if (row.icon !== "") {
                // The drawn layer is the icon in the item's colour.
                var layer = item.children[0]
                compare(String(layer.source), "image://svg//" + address(row.icon) + "?color=" + String(item.color).replace("#", "%23"))
            }
        }

        // Nothing shows, at the full width, until the status first changes;
        // a change of kind alone waits for the next status.
        function test_stateBeforeFirstStatus() {
            var item = createTemporaryObject(stateComponent, stateRow, { type: OrvixEnum.SHOW_TOOL_BAR_TYPE_BT })
            compare(item.source, undefined)
            compare(item.width, 18)
            verify(!item.children[0].visible)
            item.status = OrvixEnum.STATE_BT_CONNECTED
            compare(String(item.source), "qrc:/icons/StatusBar_bluetooth")
            item.type = OrvixEnum.SHOW_TOOL_BAR_TYPE_TOUCH
            compare(String(item.source), "qrc:/icons/StatusBar_bluetooth")
        }

        // A row of items closes the gap of an item without an icon.
        function test_stateRowClosesGap() {
            waitForItemPolished(stateRow)
            compare(printerItem.width, 0)
            compare(btItem.x, wifiItem.x + 18 + 6)
            printerItem.status = OrvixEnum.STATE_PRINTER_MISSING_PAPER
            waitForItemPolished(stateRow)
            compare(btItem.x, wifiItem.x + 2 * (18 + 6))
            printerItem.status = OrvixEnum.STATE_PRINTER_OK
        }

        // ---- ChannelState look ----

        function test_channelLook_data() {
            var E = OrvixEnum
            return [
                { tag: "C0 ok", channel: 0, status: E.STATE_LINE_OK, box: Style.colorLevel0_Over, label: Style.colorLevel6_Over, locked: false },
                { tag: "C0 falling", channel: 0, status: E.STATE_LINE_FALLING, box: Style.colorLevel0_Over, label: Style.colorGreen, locked: false },
                { tag: "C1 falling", channel: 1, status: E.STATE_LINE_FALLING, box: Style.colorLevel0_Over, label: Style.colorRed, locked: false },
                { tag: "C3 falling", channel: 3, status: E.STATE_LINE_FALLING, box: Style.colorLevel0_Over, label: Style.colorYellow, locked: false },
                { tag: "C4 falling", channel: 4, status: E.STATE_LINE_FALLING, box: Style.colorLevel0_Over, label: Style.colorBlue, locked: false },
                { tag: "C7 falling", channel: 7, status: E.STATE_LINE_FALLING, box: Style.colorLevel0_Over, label: Style.colorLevel0_Over, locked: false },
                { tag: "C1 locked", channel: 1, status: E.STATE_LINE_LOCKED, box: Style.colorYellow, locked: true, lock: "qrc:/icons/StatusBar_C1Status_locked" },
                { tag: "C4 locked", channel: 4, status: E.STATE_LINE_LOCKED, box: Style.colorYellow, locked: true, lock: "qrc:/icons/StatusBar_C4Status_locked" },
                { tag: "C7 locked", channel: 7, status: E.STATE_LINE_LOCKED, box: Style.colorYellow, locked: true, lock: "" },
                { tag: "C3 error", channel: 3, status: E.STATE_LINE_ERROR, box: Style.colorRed, label: Style.colorLevel6_Over, locked: false },
            ]
        }

        function test_channelLook(row) {
            var box = createTemporaryObject(channelComponent, applicationQML, { channelNumber: row.channel, status: row.status })
            var label = findChild(box, "txtChannel")
            var lock = findChild(box, "lockImage")
            compare(box.width, 28)
            compare(box.height, 28)
            compare(box.radius, 3)
            verify(Qt.colorEqual(box.color, row.box), "box " + box.color)
            compare(label.text, "C" + row.channel)
            compare(label.visible, !row.locked)
            compare(lock.visible, row.locked)
            if (row.locked) {
                compare(String(lock.source), row.lock)
                // The lock keeps its own black: no colour in the address.
                compare(lock.color, undefined)
            } else {
                verify(Qt.colorEqual(label.color, row.label), "label " + label.color)
            }
        }

        function test_channelEventType_data() {
            return [
                { tag: "C0", channel: 0, type: 560 },
                { tag: "C1", channel: 1, type: 561 },
                { tag: "C3", channel: 3, type: 563 },
                { tag: "C4", channel: 4, type: 564 },
                { tag: "C2 pulses C0", channel: 2, type: 560 },
            ]
        }

        function test_channelEventType(row) {
            var box = createTemporaryObject(channelComponent, applicationQML, { channelNumber: row.channel })
            compare(box.eventType(), row.type)
            box.generateEvent()
            verify(box.isFalling)
            tryVerify(function() { return !box.isFalling }, 1000)
            var edges = setup.takeEdges()
            compare(edges.length, 2)
            compare(edges[0].type, row.type)
            compare(edges[1].type, row.type)
        }

        // ---- ChannelState pulses from the tool bar ----

        // Each press: [start ms after the first press, duration ms].
        function test_channelPulses_data() {
            return [
                { tag: "short press", presses: [[0, 60]], pulses: 1 },
                { tag: "press of 500 ms", presses: [[0, 500]], pulses: 1 },
                { tag: "press of 1100 ms", presses: [[0, 1100]], pulses: 1 },
                { tag: "second tap within 300 ms", presses: [[0, 60], [150, 60]], pulses: 1 },
                { tag: "second tap after 300 ms", presses: [[0, 60], [450, 60]], pulses: 2 },
                { tag: "locked box", presses: [[0, 60]], locked: true, pulses: 1 },
                { tag: "not emulator, not debug", presses: [[0, 60]], appEmulator: false, pulses: 0 },
                { tag: "debug only", presses: [[0, 60]], appEmulator: false, isDebug: true, pulses: 1 },
                { tag: "strip off: at the release", presses: [[0, 60]], stripOff: true, pulses: 1, atRelease: true },
                { tag: "strip off: long press", presses: [[0, 1100]], stripOff: true, pulses: 0 },
            ]
        }

        function test_channelPulses(row) {
            if (row.appEmulator !== undefined)
                applicationQML.appEmulator = row.appEmulator
            if (row.isDebug !== undefined)
                applicationQML.isDebug = row.isDebug
            if (row.stripOff)
                applicationQML.stripEnabled = false
            if (row.locked)
                c3.status = OrvixEnum.STATE_LINE_LOCKED
            waitForItemPolished(channelRow)
            var box = c3
            var started = Date.now()
            for (var p of row.presses) {
                var delay = started + p[0] - Date.now()
                if (delay > 0)
                    wait(delay)
                mousePress(box, 14, 14)
                wait(p[1])
                mouseRelease(box, 14, 14)
            }
            // Everything a late release could still start has ended.
            wait(800)
            var edges = setup.takeEdges()
            compare(edges.length, 2 * row.pulses, JSON.stringify(edges))
            for (var n = 0; n < row.pulses; ++n) {
                var falling = edges[2 * n], rising = edges[2 * n + 1]
                compare(falling.type, 563)
                compare(rising.type, 563)
                verify(falling.falling)
                verify(!rising.falling)
                var gap = rising.ms - falling.ms
                verify(gap >= 280 && gap <= 600, "rising edge " + gap + " ms after the falling one")
            }
            if (row.pulses > 0 && !row.atRelease)
                verify(edges[0].ms - started <= 100 + (row.presses[0][0]), "falling edge at the press")
            if (row.atRelease)
                verify(edges[0].ms - started >= row.presses[0][1] - 20, "falling edge at the release")
            // A locked box stays yellow while it pulses.
            if (row.locked)
                verify(Qt.colorEqual(box.color, Style.colorYellow))
        }

        // The shell's status binding shows the pulse for its 300 ms.
        function test_channelPulseShown() {
            var box = createTemporaryObject(channelComponent, applicationQML, { channelNumber: 0 })
            box.status = Qt.binding(function() { return box.isFalling ? OrvixEnum.STATE_LINE_FALLING : OrvixEnum.STATE_LINE_OK })
            box.generateEvent()
            verify(Qt.colorEqual(findChild(box, "txtChannel").color, Style.colorGreen))
            tryVerify(function() { return box.status === OrvixEnum.STATE_LINE_OK }, 1000)
            verify(Qt.colorEqual(findChild(box, "txtChannel").color, Style.colorLevel6_Over))
        }

        // ---- BatteryStatusItem ----

        function test_battery_data() {
            return [
                { tag: "100 charging", percent: 100, charging: true, low: false, width: 57, text: "100", color: Style.colorGreen, icon: "StatusBar_batteryStatus_recharge", level: -1 },
                { tag: "100", percent: 100, charging: false, low: false, width: 57, text: "100", color: Style.colorLevel1_Over, icon: "StatusBar_battery", level: 11 },
                { tag: "10", percent: 10, charging: false, low: false, width: 46, text: "10", color: Style.colorLevel1_Over, icon: "StatusBar_battery", level: 1.1 },
                { tag: "9 low", percent: 9, charging: false, low: true, width: 35, text: "9", color: Style.colorRed, icon: "StatusBar_battery", level: 0.99 },
                { tag: "50 low", percent: 50, charging: false, low: true, width: 46, text: "50", color: Style.colorRed, icon: "StatusBar_battery", level: 5.5 },
                { tag: "charging beats low", percent: 5, charging: true, low: true, width: 35, text: "5", color: Style.colorGreen, icon: "StatusBar_batteryStatus_recharge", level: -1 },
                { tag: "0", percent: 0, charging: false, low: false, width: 35, text: "0", color: Style.colorLevel1_Over, icon: "StatusBar_battery", level: 0 },
                { tag: "undefined", percent: undefined, charging: false, low: false, hidden: true },
            ]
        }

        function test_battery(row) {
            applicationQML.isLowBattery = row.low
            var holder = createTemporaryObject(batteryComponent, applicationQML, {})
            var box = holder.box
            box.percent = row.percent
            box.isCharging = row.charging
            if (row.hidden) {
                verify(!box.visible)
                return
            }
            verify(box.visible)
            compare(box.width, row.width)
            compare(box.height, 28)
            verify(Qt.colorEqual(box.color, row.color), "box " + box.color)
            var label = findChild(box, "batteryValue")
            compare(label.text, row.text)
            compare(label.width, row.width - 24)
            compare(label.x + label.width, box.width - 4)
            var icon = findChild(box, "batteryIcon")
            compare(String(icon.source), "qrc:/icons/" + row.icon)
            compare(icon.x + icon.width, label.x)
            var well = findChild(box, "batteryWell")
            compare(well.visible, row.level >= 0)
            if (row.level >= 0) {
                verify(Qt.colorEqual(well.color, box.color))
                compare(well.y + well.height, 15)
                fuzzyCompare(findChild(box, "batteryLevel").height, row.level, 0.001)
            }
        }

        // The shell's tool bar: the boxes read C0 C1 C3 C4 and the battery at
        // the right end, 5 px from the edge.
        function test_channelRowOrder() {
            waitForItemPolished(channelRow)
            var right = function(item) { return item.mapToItem(applicationQML, 0, 0).x + item.width }
            compare(right(battery), 475)
            verify(right(c0) + 4 <= c1.mapToItem(applicationQML, 0, 0).x)
            verify(right(c1) + 4 <= c3.mapToItem(applicationQML, 0, 0).x)
            verify(right(c3) + 4 <= c4.mapToItem(applicationQML, 0, 0).x)
            verify(right(c4) + 4 <= battery.mapToItem(applicationQML, 0, 0).x)
        }

        // ---- WifiStateItem ----

        function test_wifi_data() {
            var accent = Style.colorAccent_Over, focus = Style.colorFocus0_Base
            return [
                { tag: "39", level: 39, selected: false, color: "olive", icon: "StatusBar_wifi", overlay: "" },
                { tag: "39 selected", level: 39, selected: true, color: "olive", icon: "StatusBar_wifi", overlay: "" },
                { tag: "40", level: 40, selected: false, color: accent, icon: "StatusBar_wifiStatus_SignalLow_layer1", overlay: "StatusBar_wifiStatus_SignalLow_layer2" },
                { tag: "49", level: 49, selected: false, color: accent, icon: "StatusBar_wifiStatus_SignalLow_layer1", overlay: "StatusBar_wifiStatus_SignalLow_layer2" },
                { tag: "50", level: 50, selected: false, color: accent, icon: "StatusBar_wifiStatus_SignalMid_layer1", overlay: "StatusBar_wifiStatus_SignalMid_layer2" },
                { tag: "89 selected", level: 89, selected: true, color: focus, icon: "StatusBar_wifiStatus_SignalMid_layer1", overlay: "StatusBar_wifiStatus_SignalMid_layer2" },
                { tag: "90", level: 90, selected: false, color: accent, icon: "StatusBar_wifi", overlay: "" },
                { tag: "90 selected wifi 6", level: 90, selected: true, wifi6: true, color: focus, icon: "StatusBar_wifi", overlay: "" },
                { tag: "undefined", level: undefined, selected: false, icon: undefined },
            ]
        }

        function test_wifi(row) {
            var item = createTemporaryObject(wifiComponent, applicationQML,
                                             { isSelected: row.selected, isWifi6: row.wifi6 === true })
            item.signalLevel = row.level
            compare(item.width, 36)
            if (row.icon === undefined) {
                verify(!item.children[0].visible)
                verify(!item.children[1].visible)
                return
            }
            verify(Qt.colorEqual(item.color, row.color), "colour " + item.color)
            compare(String(item.source), "qrc:/icons/" + row.icon)
            compare(String(item.sourceOverlay), row.overlay === "" ? "" : "qrc:/icons/" + row.overlay)
            if (row.overlay !== "")
                verify(Qt.colorEqual(item.colorOverlay, "olive"))
            var six = findChild(item, "wifi6")
            compare(six.visible, row.wifi6 === true)
            verify(Qt.colorEqual(six.color, row.selected ? Style.colorFocus0_Base : Style.colorAccent_Over))
        }

        // Selecting the row re-chooses the colours; Wi-Fi 6 alone does not.
        function test_wifiSelection() {
            var item = createTemporaryObject(wifiComponent, applicationQML, { signalLevel: 70 })
            verify(Qt.colorEqual(item.color, Style.colorAccent_Over))
            item.isSelected = true
            verify(Qt.colorEqual(item.color, Style.colorFocus0_Base))
            item.isWifi6 = true
            verify(findChild(item, "wifi6").visible)
            verify(Qt.colorEqual(item.color, Style.colorFocus0_Base))
        }
    }
}
