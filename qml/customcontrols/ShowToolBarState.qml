import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// One state icon of the tool bar. The icon follows the status code of its
// kind; a status that needs no icon collapses the item to nothing, so that
// the row it stands in closes the gap.
SvgImage {
    id: root

    property int type: OrvixEnum.SHOW_TOOL_BAR_NO_TYPE
    property int status: -1

    width: 18
    height: 18

    states: [
        State {
            name: "name"
            when: root.source === ""
            PropertyChanges {
                target: root
                visible: false
                width: 0
            }
        }
    ]

    // Only what a row names is assigned: the rest keeps its last value.
    function show(colour, icon, overlayIcon, overlayColour) {
        if (colour !== undefined)
            root.color = colour
        root.source = icon === "" ? "" : getIcon(icon)
        if (overlayIcon !== undefined)
            root.sourceOverlay = overlayIcon === "" ? "" : getIcon(overlayIcon)
        if (overlayColour !== undefined)
            root.colorOverlay = overlayColour
    }

    function showSynch() {
        switch (root.status) {
        case OrvixEnum.STATE_SYNCH_MANUAL:
            return show(Style.colorLevel6_Over, "StatusBar_syncStatus_manualSync")
        case OrvixEnum.STATE_SYNCH_GPS:
            return show(Style.colorLevel6_Over, "StatusBar_syncStatus_gpsSync")
        case OrvixEnum.STATE_SYNCH_GPS_LOST:
            return show(Style.colorYellow, "StatusBar_syncStatus_gpsLost")
        case OrvixEnum.STATE_SYNCH_GPS_NOT_SYNC:
            return show(Style.colorRed, "StatusBar_syncStatus_gpsLost")
        case OrvixEnum.STATE_SYNCH_ZOR:
            return show(Style.colorLevel6_Over, "StatusBar_syncStatus_ZOR")
        }
        show(Style.colorRed, "StatusBar_syncStatus_notSync")
    }

    function showWifi() {
        switch (root.status) {
        case OrvixEnum.STATE_WIFI_DISCONNECTED:
            return show(Style.colorLevel4_Over, "StatusBar_wifi", "")
        case OrvixEnum.STATE_WIFI_ERROR:
            return show(Style.colorRed, "StatusBar_wifi", "")
        case OrvixEnum.STATE_WIFI_SIGNAL_LOW:
            return show(Style.colorLevel6_Over, "StatusBar_wifiStatus_SignalLow_layer1",
                        "StatusBar_wifiStatus_SignalLow_layer2", Style.colorLevel4_Over)
        case OrvixEnum.STATE_WIFI_SIGNAL_MID:
            return show(Style.colorLevel6_Over, "StatusBar_wifiStatus_SignalMid_layer1",
                        "StatusBar_wifiStatus_SignalMid_layer2", Style.colorLevel4_Over)
        case OrvixEnum.STATE_WIFI_SIGNAL_HIGH:
            return show(Style.colorLevel6_Over, "StatusBar_wifi", "")
        }
        show(undefined, "", "")
    }

    function showPrinter() {
        switch (root.status) {
        case OrvixEnum.STATE_PRINTER_ENABLED:
            return show(Style.colorLevel6_Over, "StatusBar_printer", "")
        case OrvixEnum.STATE_PRINTER_DISABLED:
            return show(Style.colorLevel6_Over, "StatusBar_printerStatus_disabled_layer1",
                        "StatusBar_printerStatus_disabled_layer2", Style.colorRed)
        case OrvixEnum.STATE_PRINTER_MISSING_PAPER:
            return show(Style.colorRed, "StatusBar_printStatus_missingPaper", "")
        case OrvixEnum.STATE_PRINTER_ERROR_ALT:
        case OrvixEnum.STATE_PRINTER_ERROR:
            return show(Style.colorRed, "StatusBar_printer", "")
        }
        show(undefined, "", "")
    }

    function showLan() {
        switch (root.status) {
        case OrvixEnum.STATE_LAN_ERROR:
            return show(Style.colorRed, "StatusBar_lan")
        case OrvixEnum.STATE_LAN_DEFAULT:
            return show(Style.colorLevel6_Over, "StatusBar_lan")
        case OrvixEnum.STATE_LAN_NOT_CONNECTED:
            return show(Style.colorLevel4_Over, "StatusBar_lan")
        }
        show(undefined, "")
    }

    function showBluetooth() {
        switch (root.status) {
        case OrvixEnum.STATE_BT_ERROR:
            return show(Style.colorRed, "StatusBar_bluetooth")
        case OrvixEnum.STATE_BT_SEARCHING:
            return show(Style.colorLevel4_Over, "StatusBar_bluetooth")
        case OrvixEnum.STATE_BT_CONNECTED:
            return show(Style.colorLevel6_Over, "StatusBar_bluetooth")
        }
        show(undefined, "")
    }

    function showTouch() {
        if (root.status === OrvixEnum.STATE_TOUCH_DISABLED)
            return show(Style.colorRed, "StatusBar_touchDisabled")
        show(undefined, "")
    }

    // A change of type alone waits for the next status.
    onStatusChanged: applyStatus()
    // The status a user binds may be set before the kind it belongs to.
    Component.onCompleted: {
        if (root.status !== -1)
            applyStatus()
    }

    function applyStatus() {
        switch (root.type) {
        case OrvixEnum.SHOW_TOOL_BAR_TYPE_SYNCH:
            return showSynch()
        case OrvixEnum.SHOW_TOOL_BAR_TYPE_WIFI:
            return showWifi()
        case OrvixEnum.SHOW_TOOL_BAR_TYPE_PRINTER:
            return showPrinter()
        case OrvixEnum.SHOW_TOOL_BAR_TYPE_LAN:
            return showLan()
        case OrvixEnum.SHOW_TOOL_BAR_TYPE_BT:
            return showBluetooth()
        case OrvixEnum.SHOW_TOOL_BAR_TYPE_TOUCH:
            return showTouch()
        }
        show(undefined, "", "")
    }
}
