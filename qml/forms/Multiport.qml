import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// Each press gives exactly one falling and one rising edge on the row's
// physical channel: a press dragged out of the circle ends where the
// pointer leaves it, and its later release sends nothing.
MultiportForm {
    id: multiport

    function refreshMultiport() {
        listMultiports.clear()
        for (var channel = Kov3Enum.QC0_CODE; channel <= Kov3Enum.QC9_CODE; ++channel)
            listMultiports.append({ "physicalChannel": channel })
    }

    function convertFromLogicalChannel(logicalChannel) {
        if (logicalChannel === Kov3Enum.QSTART)
            return qsTr("Start")
        if (logicalChannel >= Kov3Enum.QLAP1 && logicalChannel <= Kov3Enum.QMAX_LAP_NUMBER)
            return qsTr("Intermediate") + " " + logicalChannel
        if (logicalChannel === Kov3Enum.QLAP_GENERIC)
            return qsTr("Intermediate Generic")
        if (logicalChannel === Kov3Enum.QSTOP)
            return qsTr("Finish")
        if (logicalChannel === Kov3Enum.QMANUAL)
            return qsTr("Manual")
        return qsTr("Disabled")
    }

    function caption(physicalChannel) {
        if (typeof currentRace === "undefined" || currentRace === null)
            return ""
        return convertFromLogicalChannel(currentRace.getPhysic2Logic(physicalChannel))
    }

    rowDelegate: Item {
        id: row
        objectName: "multiportRow" + index
        width: multiport.width
        height: 43

        property int channel: model.physicalChannel
        property alias button: button

        Text {
            x: 30
            height: 25
            verticalAlignment: Text.AlignVCenter
            text: "C" + index
            color: Style.colorYellow
        }

        Text {
            objectName: "caption"
            y: 25
            width: parent.width
            height: 18
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignTop
            font.pixelSize: 12
            color: Style.colorYellow
            // Built once with the row: a later change of the channel map
            // shows when the window is opened again.
            Component.onCompleted: text = multiport.caption(row.channel)
        }

        Rectangle {
            id: button
            objectName: "button"
            property bool pressedFlag: false
            property bool filled: false
            property int grow: 0
            x: 100 - grow
            y: 5 - grow
            width: Math.max(15, 15 + 2 * grow)
            height: Math.max(15, 15 + 2 * grow)
            radius: width / 2
            border.width: 1
            border.color: Style.colorYellow
            color: filled ? Style.colorYellow : "transparent"

            Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
            Behavior on y { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
            Behavior on width { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
            Behavior on height { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

            function press() {
                filled = true
                eventGenerator.generateEvent(row.channel, true)
                pressedFlag = true
            }
            function release() {
                if (pressedFlag)
                    eventGenerator.generateEvent(row.channel, false)
                filled = false
                pressedFlag = false
            }
            function leave() {
                if (pressedFlag)
                    eventGenerator.generateEvent(row.channel, false)
                filled = false
                pressedFlag = false
                grow = 0
            }

            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onEntered: button.grow = 2
                onExited: button.leave()
                onPressed: button.press()
                onReleased: button.release()
                onCanceled: button.leave()
            }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            x: 6
            width: parent.width - 12
            height: 1
            color: Style.colorYellow
            opacity: 0.5
        }
    }

    Component.onCompleted: refreshMultiport()
}
