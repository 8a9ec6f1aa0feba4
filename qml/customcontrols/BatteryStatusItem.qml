import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// The battery box of the tool bar: the charge level as a number and as a
// filled battery glyph, or the charging symbol while on external supply.
Rectangle {
    id: rectBatteryAndIcon

    property var percent: undefined
    property bool isCharging: false

    readonly property bool hasPercent: percent !== undefined && percent !== null

    anchors.top: parent ? parent.top : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.topMargin: 2
    anchors.bottomMargin: 2
    radius: 3
    width: getsWidthAccordingBatteryState()
    color: getsColorAccordingBatteryState()
    visible: hasPercent

    // The low-battery decision is the system hardware's, through the shell.
    function getsColorAccordingBatteryState() {
        if (isCharging)
            return Style.colorGreen
        if (typeof isLowBattery === "undefined" || !isLowBattery)
            return Style.colorLevel1_Over
        return Style.colorRed
    }

    // Room for three, two or one digits.
    function getsWidthAccordingBatteryState() {
        if (percent >= 100)
            return 57
        if (percent >= 10)
            return 46
        return 35
    }

    Text {
        id: batteryValue
        objectName: "batteryValue"
        anchors.right: parent.right
        anchors.rightMargin: 4
        width: parent.width - 24
        height: parent.height
        text: rectBatteryAndIcon.hasPercent ? String(rectBatteryAndIcon.percent) : ""
        font.family: Style.fontDefault
        font.pixelSize: 20
        font.bold: true
        color: Style.colorLevel6_Base
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    SvgImage {
        id: batteryIcon
        objectName: "batteryIcon"
        width: 18
        height: 18
        anchors.right: batteryValue.left
        anchors.verticalCenter: parent.verticalCenter
        color: Style.colorLevel6_Over
        source: rectBatteryAndIcon.isCharging ? getIcon("StatusBar_batteryStatus_recharge") : getIcon("StatusBar_battery")

        // Blanks the inside of the glyph; the level bar fills it from the bottom.
        Rectangle {
            id: batteryWell
            objectName: "batteryWell"
            width: 6
            height: 11
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 3
            color: rectBatteryAndIcon.color
            visible: !rectBatteryAndIcon.isCharging

            Rectangle {
                id: batteryLevel
                objectName: "batteryLevel"
                width: 6
                height: rectBatteryAndIcon.hasPercent
                        ? Math.max(0, Math.min(11, 11 * rectBatteryAndIcon.percent / 100)) : 0
                anchors.bottom: parent.bottom
                color: Style.colorLevel6_Base
            }
        }
    }
}
