import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// The signal-strength icon of one Wi-Fi network: low and middle levels are
// drawn in two layers, the unlit part in the second.
SvgImage {
    id: root

    property var signalLevel: undefined
    property bool isSelected: false
    property bool isWifi6: false

    width: 36
    height: 36

    function doSomeSettings() {
        if (signalLevel === undefined || signalLevel === null) {
            source = ""
            sourceOverlay = ""
            return
        }
        var levelColour = isSelected ? Style.colorFocus0_Base : Style.colorAccent_Over
        if (signalLevel < 40) {
            color = "olive"
            source = getIcon("StatusBar_wifi")
            sourceOverlay = ""
        } else if (signalLevel < 50) {
            color = levelColour
            source = getIcon("StatusBar_wifiStatus_SignalLow_layer1")
            sourceOverlay = getIcon("StatusBar_wifiStatus_SignalLow_layer2")
            colorOverlay = "olive"
        } else if (signalLevel < 90) {
            color = levelColour
            source = getIcon("StatusBar_wifiStatus_SignalMid_layer1")
            sourceOverlay = getIcon("StatusBar_wifiStatus_SignalMid_layer2")
            colorOverlay = "olive"
        } else {
            color = levelColour
            source = getIcon("StatusBar_wifi")
            sourceOverlay = ""
        }
    }

    onSignalLevelChanged: doSomeSettings()
    onIsSelectedChanged: doSomeSettings()

    Text {
        id: wifi6
        objectName: "wifi6"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        text: "6"
        visible: root.isWifi6
        font.family: Style.fontDefault
        font.bold: true
        font.pixelSize: 10
        color: root.isSelected ? Style.colorFocus0_Base : Style.colorAccent_Over
    }
}
