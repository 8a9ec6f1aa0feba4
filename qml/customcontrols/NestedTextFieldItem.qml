import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// The edit field inside the shell's input box: no title and no selected mode,
// centred text, green card under a green header. Every key press is offered to
// the box first, and the box can cancel an edit from outside (`cancelling`):
// the text of the start of the edit then comes back when the edit ends.
FocusScope {
    id: root

    width: 450
    height: 64

    property bool error: false
    property var oldTextField: undefined
    property bool cancelling: false
    // A marker for the on-screen keyboard, which takes only targets that have it.
    property bool acceptableInput: true
    property bool selectAllWhenFocused: false
    property bool handleEscape: false
    property bool handleReturn: false
    property bool isCurrentActiveFocus: false
    property string backgroundText: ""
    property int maxHeight: 98
    property var keysForwardTo: null

    property alias font: textField.font
    property alias inputMask: textField.inputMask
    property alias maximumLength: textField.maximumLength
    property alias validator: textField.validator
    property alias inputMethodHints: textField.inputMethodHints
    property alias text: textField.text
    property alias cursorPosition: textField.cursorPosition
    property alias displayText: textField.displayText
    property alias selectionStart: textField.selectionStart
    property alias selectionEnd: textField.selectionEnd
    property alias textActiveFocus: textField.activeFocus
    property alias readOnly: textField.readOnly

    signal lostActiveFocus()

    function setTextFocus(value) {
        textField.focus = value
    }

    function selectAll() {
        if (oldTextField !== undefined)
            textField.select(0, String(oldTextField).length)
    }

    // The end of an edit: a pending cancel brings back the text of its start,
    // whether or not the input found its text acceptable, and nothing of this
    // edit is left for the next one.
    function finishEdit() {
        if (cancelling && oldTextField !== undefined)
            textField.text = oldTextField
        cancelling = false
        oldTextField = undefined
    }

    onActiveFocusChanged: {
        if (activeFocus && !textField.activeFocus)
            textField.forceActiveFocus()
    }

    Component.onCompleted: {
        if (keysForwardTo !== undefined && keysForwardTo !== null) {
            var targets = Array.isArray(keysForwardTo) ? keysForwardTo : [keysForwardTo]
            root.Keys.forwardTo = targets
            textField.Keys.forwardTo = targets
        }
        if (parent !== null && parent !== undefined && parent.color !== undefined
                && Qt.colorEqual(parent.color, Style.colorGreen)) {
            rectBackground.color = Style.colorGreen
            rectBottomLine.color = Style.colorFocus6_Base
            textField.color = Style.colorFocus6_Base
            img.color = Style.colorFocus6_Base
            textField.selectionColor = Qt.rgba(Style.colorFocus5_Base.r, Style.colorFocus5_Base.g,
                                               Style.colorFocus5_Base.b, 0.75)
        }
    }

    Rectangle {
        id: rectBackground
        objectName: "rectBackground"
        anchors.fill: parent
        radius: 10
        color: Style.colorLevel1_Over
    }

    Text {
        id: txtBackground
        anchors.fill: textField
        text: root.backgroundText !== "" ? root.backgroundText
                                         : (root.oldTextField !== undefined ? String(root.oldTextField) : "")
        font: textField.font
        color: Style.colorLevel6_Over
        opacity: 0.5
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        visible: textField.text === ""
    }

    TextInput {
        id: textField
        anchors.left: parent.left
        anchors.leftMargin: 49
        anchors.right: parent.right
        anchors.rightMargin: 49
        anchors.top: parent.top
        anchors.topMargin: 10
        font.family: Style.fontMedium
        font.pixelSize: 32
        color: Style.colorLevel6_Over
        selectedTextColor: color
        selectionColor: Style.colorLevel5_Base
        horizontalAlignment: TextInput.AlignHCenter

        onActiveFocusChanged: {
            if (root.isCurrentActiveFocus !== activeFocus) {
                root.isCurrentActiveFocus = activeFocus
                if (!activeFocus)
                    root.lostActiveFocus()
            }
            if (activeFocus) {
                if (root.oldTextField === undefined) {
                    root.oldTextField = text
                    if (root.selectAllWhenFocused)
                        select(0, displayText.length)
                }
            } else {
                // The input reports no finished edit while its text is not
                // acceptable; the edit ends here all the same.
                root.finishEdit()
            }
        }

        onEditingFinished: root.finishEdit()

        Keys.onEscapePressed: (event) => {
            if (!root.handleEscape) {
                event.accepted = false
                return
            }
            root.cancelling = true
            textField.focus = false
        }
        Keys.onReturnPressed: (event) => root.endByReturn(event)
        Keys.onEnterPressed: (event) => root.endByReturn(event)

        Keys.onPressed: (event) => {
            if (event.isAutoRepeat)
                return
            root.error = false
            if (event.key === Kov3Enum.QKEY_DELETE) {
                textField.text = ""
                event.accepted = true
            }
        }
    }

    function endByReturn(event) {
        if (!handleReturn) {
            event.accepted = false
            return
        }
        textField.focus = false
    }

    Rectangle {
        id: rectBottomLine
        objectName: "rectBottomLine"
        height: 2
        anchors.left: textField.left
        anchors.right: textField.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        opacity: 0
        color: root.error ? Style.colorRed : Style.colorLevel6_Over
    }

    SvgImage {
        id: img
        objectName: "stateIcon"
        width: 24
        height: 24
        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        color: root.error ? Style.colorRed : Style.colorLevel6_Over
        source: root.error ? getIcon("InputField_error")
                           : root.readOnly ? getIcon("InputField_lock")
                                           : textField.activeFocus ? getIcon("InputField_accept")
                                                                   : getIcon("InputField_edit")

        MouseAreaItem {
            anchors.fill: parent
            anchors.margins: -2
            enabled: !root.readOnly

            onClickedEvent: {
                if (textField.activeFocus) {
                    if (!root.error)
                        keyEmitter.emitKey(Kov3Enum.QKEY_RETURN, textField)
                } else {
                    textField.forceActiveFocus()
                }
            }
        }
    }

    states: State {
        name: "editing"
        when: textField.activeFocus
        PropertyChanges {
            target: root
            height: root.maxHeight
        }
        PropertyChanges {
            target: textField
            anchors.topMargin: 20
        }
        PropertyChanges {
            target: rectBottomLine
            opacity: 1
        }
    }

    transitions: Transition {
        ParallelAnimation {
            NumberAnimation {
                properties: "x,y,z,width,height,opacity"
                duration: 200
                easing.type: Easing.OutCubic
            }
            ColorAnimation {
                duration: 200
                easing.type: Easing.OutCubic
            }
            // The margins change at once.
            PropertyAction {
                properties: "anchors.topMargin,anchors.leftMargin"
            }
        }
    }
}
