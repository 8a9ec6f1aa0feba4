import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// The card of one Bluetooth peer at the head of a device page: picture, name
// with the connection badge, serial number and battery. It shows the record
// it is given and follows the assignment of a new one.
Item {
    id: btComponent

    property var device
    property bool radiusTopLeft: true
    property bool radiusTopRight: true
    property bool radiusBottomLeft: true
    property bool radiusBottomRight: true

    readonly property var record: device !== undefined && device !== null ? device : ({})
    readonly property bool isApp: record.deviceType === "APP"
    readonly property bool isConnected: record.statusValue === BTDevicesEnum.QBT_CONNECTED
    readonly property bool showsBattery: isConnected && record.batteryPerc !== undefined && record.batteryPerc !== null

    function badgeColor() {
        if (record.statusValue === BTDevicesEnum.QBT_CONNECTED)
            return Style.colorGreen
        if (record.statusValue === BTDevicesEnum.QBT_DISCONNECTED)
            return Style.colorRed
        return Style.colorYellow
    }

    function badgeTextColor() {
        if (record.statusValue === BTDevicesEnum.QBT_CONNECTED || record.statusValue === BTDevicesEnum.QBT_DISCONNECTED)
            return Style.colorLevel6_Over
        return Style.colorLevel0_Over
    }

    function detailText() {
        var text = "SN " + (record.serialNumber === undefined ? "" : record.serialNumber)
        if (showsBattery)
            text += " \u00b7 " + record.batteryPerc + "%"
        return text
    }

    function batteryIcon() {
        if (!showsBattery)
            return ""
        var level = record.batteryPerc
        if (level >= 98)
            return getIcon("Settings_devicesBattery4")
        if (level >= 70)
            return getIcon("Settings_devicesBattery3")
        if (level >= 40)
            return getIcon("Settings_devicesBattery2")
        if (level >= 20)
            return getIcon("Settings_devicesBattery1")
        return getIcon("Settings_devicesBattery0")
    }

    FocusScope {
        id: scope
        width: 450
        height: 119

        RoundedRectangle {
            id: backgroundRectangle
            objectName: "backgroundRectangle"
            anchors.fill: parent
            radius: 10
            color: Style.colorLevel1_Base
            radiusTopLeft: btComponent.radiusTopLeft
            radiusTopRight: btComponent.radiusTopRight
            radiusBottomLeft: btComponent.radiusBottomLeft
            radiusBottomRight: btComponent.radiusBottomRight
        }

        Item {
            id: contentArea
            anchors.top: parent.top
            anchors.topMargin: 2
            anchors.bottom: parent.bottom
            width: parent.width

            Image {
                id: imgIcon
                objectName: "imgIcon"
                width: 72
                height: 72
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                smooth: true
                mipmap: true
                fillMode: Image.PreserveAspectFit
                sourceSize: Qt.size(144, 144)
                source: getDeviceImage(btComponent.record.deviceType, btComponent.record.isNoRadio)
            }

            SvgImage {
                id: svgImage
                objectName: "svgImage"
                width: 69
                height: 70
                anchors.centerIn: imgIcon
                source: getIcon("Settings_devicesGeneric")
                color: Style.colorAccent_Base
                visible: btComponent.isApp
            }

            Column {
                id: column
                anchors.left: imgIcon.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter

                Row {
                    id: nameRow
                    height: 44
                    spacing: 10

                    Text {
                        id: textName
                        objectName: "textName"
                        anchors.verticalCenter: parent.verticalCenter
                        text: btComponent.record.name === undefined ? "" : btComponent.record.name
                        font.family: Style.fontSemiBold
                        font.pixelSize: 32
                        color: Style.colorLevel6_Base
                    }

                    Rectangle {
                        id: badge
                        objectName: "badge"
                        anchors.verticalCenter: parent.verticalCenter
                        height: 33
                        radius: 6
                        width: textStatus.width + 12
                        color: btComponent.badgeColor()
                        visible: btComponent.record.status !== undefined

                        Text {
                            id: textStatus
                            objectName: "textStatus"
                            anchors.centerIn: parent
                            text: btComponent.record.status === undefined ? "" : String(btComponent.record.status).toUpperCase()
                            font.family: Style.fontDefault
                            font.pixelSize: 20
                            color: btComponent.badgeTextColor()
                        }
                    }
                }

                Row {
                    id: detailRow
                    objectName: "detailRow"
                    height: 35
                    visible: !btComponent.isApp

                    Text {
                        id: textDetail
                        objectName: "textDetail"
                        anchors.verticalCenter: parent.verticalCenter
                        text: btComponent.detailText()
                        font.family: Style.fontDefault
                        font.pixelSize: 26
                        color: Style.colorLevel5_Over
                    }

                    SvgImage {
                        id: batteryImage
                        objectName: "batteryImage"
                        width: 35
                        height: 35
                        anchors.verticalCenter: parent.verticalCenter
                        source: btComponent.batteryIcon()
                        color: Style.colorLevel5_Over
                        visible: btComponent.showsBattery
                    }
                }
            }
        }
    }
}
