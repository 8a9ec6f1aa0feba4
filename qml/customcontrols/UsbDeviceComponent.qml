import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// The card of one USB adapter at the head of its status page: the generic
// device icon, name with state badge and the adapter kind.
Item {
    id: usbDeviceComponent

    property string whichDevice: ""
    property string deviceType: ""
    property string name: ""
    property string status: ""
    property int statusValue: 0

    function badgeColor() {
        if (statusValue === BTDevicesEnum.QBT_CONNECTED)
            return Style.colorGreen
        if (statusValue === BTDevicesEnum.QBT_DISCONNECTED)
            return Style.colorRed
        return Style.colorYellow
    }

    function badgeTextColor() {
        if (statusValue === BTDevicesEnum.QBT_CONNECTED || statusValue === BTDevicesEnum.QBT_DISCONNECTED)
            return Style.colorLevel6_Over
        return Style.colorLevel0_Over
    }

    FocusScope {
        id: rowDel
        width: 450
        height: 119

        RoundedRectangle {
            id: backgroundRectangle
            objectName: "backgroundRectangle"
            anchors.fill: parent
            radius: 10
            color: Style.colorLevel1_Base
            radiusTopLeft: true
            radiusTopRight: true
            radiusBottomLeft: true
            radiusBottomRight: true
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
                source: ""
            }

            SvgImage {
                id: svgImage
                objectName: "svgImage"
                width: 69
                height: 70
                anchors.centerIn: imgIcon
                source: getIcon("Settings_devicesGeneric")
                color: Style.colorAccent_Base
            }

            Column {
                id: column
                anchors.left: imgIcon.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter

                Row {
                    id: nameRow
                    height: 44
                    spacing: 10

                    Text {
                        id: textName
                        objectName: "textName"
                        anchors.verticalCenter: parent.verticalCenter
                        text: usbDeviceComponent.name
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
                        color: usbDeviceComponent.badgeColor()
                        border.width: 1
                        border.color: color

                        Text {
                            id: textStatus
                            objectName: "textStatus"
                            anchors.centerIn: parent
                            text: usbDeviceComponent.status.toUpperCase()
                            font.family: Style.fontDefault
                            font.pixelSize: 20
                            color: usbDeviceComponent.badgeTextColor()
                        }
                    }
                }

                Row {
                    id: detailRow
                    height: 35

                    Text {
                        id: textDetail
                        objectName: "textDetail"
                        anchors.verticalCenter: parent.verticalCenter
                        text: usbDeviceComponent.whichDevice
                        font.family: Style.fontDefault
                        font.pixelSize: 26
                        color: Style.colorLevel5_Over
                    }
                }
            }
        }
    }
}
