import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The message box: a green panel with the text at the bottom of the page
// area, up to four answer buttons under it, the rest dimmed.
FocusScope {
    id: root
    objectName: "messageBox"
    visible: false

    property string headerText: ""
    property string textF1: ""
    property string textF2: ""
    property string textF3: ""
    property string textF4: ""
    property int escKey: 0
    property int confKey: 0
    property var keyMap: ({})
    property bool isClosing: false
    property alias rowBottomButtons: rowBottomButtons
    property alias buttonF1: buttonF1
    property alias buttonF2: buttonF2
    property alias buttonF3: buttonF3
    property alias buttonF4: buttonF4
    property alias visibleTimer: visibleTimer
    property alias panel: panel
    property alias header: header

    signal opening()
    signal setResult(int result)
    signal closing()

    Rectangle {
        id: dimming
        anchors.fill: parent
        color: "black"
        opacity: 0.5
    }

    // Taps that miss a button end here.
    MouseArea {
        anchors.fill: parent
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 5
        spacing: 5

        RoundedRectangle {
            id: panel
            objectName: "panel"
            width: parent.width
            height: 144
            radius: 10
            radiusTopLeft: true
            radiusTopRight: true
            color: Style.colorGreen

            Text {
                id: header
                objectName: "header"
                anchors.fill: parent
                anchors.margins: 5
                text: root.headerText
                font.family: Style.fontSemiBold
                font.pixelSize: 32
                minimumPixelSize: 8
                fontSizeMode: Text.Fit
                color: Style.colorFocus6_Base
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }

        Row {
            id: rowBottomButtons
            objectName: "rowBottomButtons"
            width: parent.width
            height: 47
            spacing: 5
            visible: root.textF1 !== "" || root.textF2 !== "" || root.textF3 !== "" || root.textF4 !== ""

            BottomButtonMessageBox {
                id: buttonF1
                objectName: "buttonF1"
                text: root.textF1
                foreColor: Style.colorFocus6_Base
                backColor: Style.colorGreen
            }
            BottomButtonMessageBox {
                id: buttonF2
                objectName: "buttonF2"
                text: root.textF2
                foreColor: Style.colorFocus6_Base
                backColor: Style.colorGreen
            }
            BottomButtonMessageBox {
                id: buttonF3
                objectName: "buttonF3"
                text: root.textF3
                foreColor: Style.colorFocus6_Base
                backColor: Style.colorGreen
            }
            BottomButtonMessageBox {
                id: buttonF4
                objectName: "buttonF4"
                text: root.textF4
                foreColor: Style.colorFocus6_Base
                backColor: Style.colorGreen
            }
        }
    }

    Timer {
        id: visibleTimer
        objectName: "visibleTimer"
        running: false
        repeat: false
    }
}
