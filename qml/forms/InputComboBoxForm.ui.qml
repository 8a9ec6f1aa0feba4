import QtQuick
import QtQuick.Controls
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The list-choice box: the question over a drop-down list, in the middle of
// the dimmed page area, with the page base's bottom buttons.
AppStackItem {
    id: root
    objectName: "inputComboBox"
    visible: false
    color: "transparent"
    bottomButtonsReceiver: root

    property string headerText: ""
    property int oldIndex: 0
    property bool isClosing: false
    property color colorBackgroundMessageBox: Style.colorLevel0_Base
    property color colorMessageBox: Style.colorGreen
    property color colorText: Style.colorFocus6_Base
    property alias comboBox: comboBox

    signal opening()
    signal setResult(int result, int index)
    signal closing()

    Rectangle {
        id: dimming
        anchors.fill: parent
        color: root.colorBackgroundMessageBox
        opacity: 0.5
    }

    Rectangle {
        id: headerBand
        objectName: "headerBand"
        width: parent.width
        height: 66
        y: (parent.height - 2 * height) / 2
        color: root.colorMessageBox

        Text {
            id: header
            objectName: "header"
            anchors.fill: parent
            anchors.leftMargin: 5
            anchors.rightMargin: 5
            text: root.headerText
            font.family: Style.fontDefault
            font.pixelSize: 26
            minimumPixelSize: 8
            fontSizeMode: Text.Fit
            color: root.colorText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    Rectangle {
        id: comboBand
        objectName: "comboBand"
        anchors.top: headerBand.bottom
        width: parent.width
        height: 66
        color: root.colorMessageBox

        ComboBox {
            id: comboBox
            objectName: "comboBox"
            width: 250
            height: 56
            anchors.centerIn: parent
            font.family: Style.fontDefault
            font.pixelSize: 26
            Keys.forwardTo: [root]
        }
    }
}
