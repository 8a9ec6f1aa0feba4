import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The input box: a green panel with the question and the edit field at the
// bottom of the page area, the answer buttons and, for free text, the
// on-screen keyboard under it; the rest dimmed.
FocusScope {
    id: root
    objectName: "inputBox"
    visible: false

    property string headerText: ""
    property string oldTextInputBox: ""
    readonly property string text: textField.displayText
    property int escKey: Kov3Enum.QKEY_ESCAPE
    property int confKey: Kov3Enum.QKEY_RETURN
    property string textF1: ""
    property string textF2: ""
    property string textF3: ""
    property string textF4: ""
    property var keyMap: ({})
    property bool isDigitsOnly: false
    property bool isVirtualKeyboardAlwaysVisible: false
    property bool isClosing: false
    readonly property bool isEditing: textField.textActiveFocus
    property alias rowBottomButtons: rowBottomButtons
    property alias buttonF1: buttonF1
    property alias buttonF2: buttonF2
    property alias buttonF3: buttonF3
    property alias buttonF4: buttonF4
    property alias textField: textField
    property alias keyboard: keyboard
    property alias panel: panel
    property alias intValidator: intValidator

    signal opening()
    signal setResult(int result, string text)
    signal closing()

    IntValidator {
        id: intValidator
    }

    Rectangle {
        id: dimming
        anchors.fill: parent
        color: "black"
        opacity: 0.5
    }

    // Taps that miss the panel, the buttons and the keyboard end here.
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
            height: keyboard.virtualKeyboardItem !== undefined && keyboard.virtualKeyboardItem !== null ? 182 : 144
            radius: 10
            radiusTopLeft: true
            radiusTopRight: true
            color: Style.colorGreen

            Text {
                id: header
                objectName: "header"
                x: 5
                y: 20
                width: parent.width - 10
                height: 46
                text: root.headerText
                font.family: Style.fontSemiBold
                font.pixelSize: 32
                minimumPixelSize: 8
                fontSizeMode: Text.HorizontalFit
                color: Style.colorFocus6_Base
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }

            NestedTextFieldItem {
                id: textField
                objectName: "textField"
                anchors.top: header.bottom
                width: parent.width
                keysForwardTo: root
            }
        }

        Row {
            id: rowBottomButtons
            objectName: "rowBottomButtons"
            width: parent.width
            height: 47
            spacing: 5
            visible: (root.textF1 !== "" || root.textF2 !== "" || root.textF3 !== "" || root.textF4 !== "")
                     && (root.isDigitsOnly || !keyboard.open)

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

        CustomKeyboard {
            id: keyboard
            objectName: "keyboard"
            width: parent.width
            heightTextKeyboard: 400
            height: open && !root.isDigitsOnly ? heightTextKeyboard : 0
            visible: height > 0
            clip: true
        }
    }
}
