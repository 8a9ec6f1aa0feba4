import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The locked-events box: the question and the line over the list of the
// held-back impulses, the kind filter of the all-lines dialog, and up to five
// answer buttons at the foot; the rest of the page area is dimmed.
FocusScope {
    id: root
    objectName: "rawEventsBox"
    visible: false

    property string headerText: ""
    property string lineName: ""
    property string textF1: ""
    property string textF2: ""
    property string textF3: ""
    property string textF4: ""
    property string textF5: ""
    property int escKey: 0
    property bool isClosing: false
    // Set by the native side before the box opens.
    property var eventsModel: null
    property bool kindFilterShown: false
    property int kindFilter: 0
    property string kindFilterText: ""
    property alias listView: listView
    property alias rowBottomButtons: rowBottomButtons
    property alias buttonF1: buttonF1
    property alias buttonF2: buttonF2
    property alias buttonF3: buttonF3
    property alias buttonF4: buttonF4
    property alias buttonF5: buttonF5
    property alias header: header
    property Component rowDelegate

    signal opening()
    signal setResult(int value, int index, var aux)
    signal closing()

    Rectangle {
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
        anchors.fill: parent
        anchors.margins: 5
        spacing: 5

        RoundedRectangle {
            id: panel
            objectName: "panel"
            width: parent.width
            height: parent.height - rowBottomButtons.height - parent.spacing
            radius: 10
            radiusTopLeft: true
            radiusTopRight: true
            color: Style.colorGreen

            Text {
                id: header
                objectName: "header"
                x: 5
                y: 5
                width: parent.width - 10
                height: 70
                text: root.headerText !== "" ? root.headerText + "\n" + root.lineName : root.lineName
                font.family: Style.fontSemiBold
                font.pixelSize: 30
                minimumPixelSize: 8
                fontSizeMode: Text.Fit
                color: Style.colorFocus6_Base
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }

            Text {
                id: kindFilterLabel
                objectName: "kindFilterLabel"
                x: 5
                anchors.top: header.bottom
                width: parent.width - 10
                height: root.kindFilterShown ? 36 : 0
                visible: root.kindFilterShown
                text: "< " + root.kindFilterText + " >"
                font.family: Style.fontDefault
                font.pixelSize: 26
                color: Style.colorFocus6_Base
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }

            Rectangle {
                id: listBackground
                x: 5
                anchors.top: kindFilterLabel.bottom
                anchors.topMargin: 5
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 5
                width: parent.width - 10
                color: Style.colorLevel0_Base

                ListView {
                    id: listView
                    objectName: "listView"
                    anchors.fill: parent
                    clip: true
                    model: root.eventsModel
                    currentIndex: -1
                    delegate: root.rowDelegate
                    highlightMoveDuration: 0
                }
            }
        }

        Row {
            id: rowBottomButtons
            objectName: "rowBottomButtons"
            width: parent.width
            height: 47
            spacing: 5
            readonly property int shown: (root.textF1 !== "" ? 1 : 0) + (root.textF2 !== "" ? 1 : 0)
                                         + (root.textF3 !== "" ? 1 : 0) + (root.textF4 !== "" ? 1 : 0)
                                         + (root.textF5 !== "" ? 1 : 0)
            readonly property real buttonWidth: shown === 0 ? 0 : (width - (shown - 1) * spacing) / shown

            BottomButtonMessageBox {
                id: buttonF1
                objectName: "buttonF1"
                width: visible ? rowBottomButtons.buttonWidth : 0
                text: root.textF1
                key: Kov3Enum.QKEY_F1
                foreColor: Style.colorFocus6_Base
                backColor: Style.colorGreen
            }
            BottomButtonMessageBox {
                id: buttonF2
                objectName: "buttonF2"
                width: visible ? rowBottomButtons.buttonWidth : 0
                text: root.textF2
                key: Kov3Enum.QKEY_F2
                foreColor: Style.colorFocus6_Base
                backColor: Style.colorGreen
            }
            BottomButtonMessageBox {
                id: buttonF3
                objectName: "buttonF3"
                width: visible ? rowBottomButtons.buttonWidth : 0
                text: root.textF3
                key: Kov3Enum.QKEY_F3
                foreColor: Style.colorFocus6_Base
                backColor: Style.colorGreen
            }
            BottomButtonMessageBox {
                id: buttonF4
                objectName: "buttonF4"
                width: visible ? rowBottomButtons.buttonWidth : 0
                text: root.textF4
                key: Kov3Enum.QKEY_F4
                foreColor: Style.colorFocus6_Base
                backColor: Style.colorGreen
            }
            BottomButtonMessageBox {
                id: buttonF5
                objectName: "buttonF5"
                width: visible ? rowBottomButtons.buttonWidth : 0
                text: root.textF5
                key: Kov3Enum.QKEY_F5
                foreColor: Style.colorFocus6_Base
                backColor: Style.colorGreen
            }
        }
    }
}
