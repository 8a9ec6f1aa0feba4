import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// The labelled edit field of the data and settings pages. Unselected, selected
// (the root has the focus, highlighted card, no cursor) or editing (the inner
// input has the active focus). Arrow keys move a selection from field to field;
// Enter, Return or a digit opens the editor; the icon doubles as the accept
// button.
FocusScope {
    id: root

    width: 450
    height: 93

    property bool error: false
    property var oldTextField: undefined
    property bool selectAllWhenFocused: false
    property bool handleEscape: false
    property bool handleReturn: false
    property bool isCurrentActiveFocus: false
    property string backgroundText: ""
    property string infoText: ""
    property int maxHeight: 127
    property var keysForwardTo: null
    property bool isSelected: root.focus
    property color backgroundColor: isSelected ? Style.colorFocusA_Base : Style.colorLevel1_Base
    property color backgroundTextColor: isSelected
        ? Qt.rgba(Style.colorFocus0_Base.r, Style.colorFocus0_Base.g, Style.colorFocus0_Base.b, 0.5)
        : Qt.rgba(Style.colorLevel6_Base.r, Style.colorLevel6_Base.g, Style.colorLevel6_Base.b, 0.5)
    property double backgroundTextOpacity: 1.0
    property bool forceCursorToBeginWhenClicked: true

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
    property alias horizontalAlignment: textField.horizontalAlignment
    property alias textField: textField
    property alias radiusTopLeft: backgroundRect.radiusTopLeft
    property alias radiusTopRight: backgroundRect.radiusTopRight
    property alias radiusBottomLeft: backgroundRect.radiusBottomLeft
    property alias radiusBottomRight: backgroundRect.radiusBottomRight

    signal lostActiveFocus()
    signal keyPressed(var event)
    signal textFieldClicked(var mouse)

    function setTextFocus(value) {
        textField.focus = value
    }

    function getTextFocus() {
        return textField.focus
    }

    function selectAll() {
        if (oldTextField !== undefined)
            textField.select(0, String(oldTextField).length)
    }

    function forwardTargets() {
        if (keysForwardTo === undefined || keysForwardTo === null)
            return []
        return Array.isArray(keysForwardTo) ? keysForwardTo : [keysForwardTo]
    }

    function isDigitKey(key) {
        return key >= Kov3Enum.QKEY_0 && key <= Kov3Enum.QKEY_9
    }

    // Opening the editor from the root: a read-only field's input is disabled
    // and stays closed, the field then stays selected.
    onActiveFocusChanged: {
        if (!activeFocus || textField.activeFocus || !textField.enabled)
            return
        textField.forceActiveFocus()
        if (textField.cursorPosition !== 0)
            textField.cursorPosition = 0
    }

    Keys.forwardTo: forwardTargets()

    // The selected mode's keys.
    Keys.onPressed: (event) => {
        if (event.isAutoRepeat)
            return
        if (readOnly || !root.focus || getTextFocus())
            return
        if (event.key === Kov3Enum.QKEY_ENTER || event.key === Kov3Enum.QKEY_RETURN) {
            event.accepted = true
            setTextFocus(true)
            textField.cursorPosition = 0
        } else if (isDigitKey(event.key)) {
            event.accepted = true
            setTextFocus(true)
            if (inputMask === "")
                textField.text = ""
            textField.cursorPosition = 0
            keyEmitter.emitKey(event.key, textField)
        }
    }

    RoundedRectangle {
        id: backgroundRect
        objectName: "backgroundRect"
        anchors.fill: parent
        radius: 10
        radiusTopLeft: true
        radiusTopRight: true
        radiusBottomLeft: true
        radiusBottomRight: true
        color: root.backgroundColor
    }

    Item {
        id: itemText
        anchors.top: parent.top
        anchors.topMargin: 10
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: img.left
        anchors.rightMargin: 15

        Text {
            id: txtTitle
            anchors.top: parent.top
            anchors.left: parent.left
            text: root.infoText
            font.bold: true
            font.pixelSize: 20
            font.capitalization: Font.AllUppercase
            color: root.isSelected ? Style.colorFocus2_Base : Style.colorLevel6_Base
        }

        Text {
            id: txtBackground
            anchors.fill: textField
            text: root.backgroundText !== "" ? root.backgroundText
                                             : (root.oldTextField !== undefined ? String(root.oldTextField) : "")
            font: textField.font
            color: root.backgroundTextColor
            opacity: root.backgroundTextOpacity
            horizontalAlignment: textField.horizontalAlignment
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            visible: textField.text === ""
        }

        TextInput {
            id: textField
            anchors.left: parent.left
            anchors.leftMargin: 0
            anchors.right: parent.right
            anchors.top: txtTitle.bottom
            anchors.topMargin: 2
            font.family: Style.fontMedium
            font.pixelSize: 32
            enabled: !readOnly
            clip: true
            color: root.isSelected ? Style.colorFocus0_Base : (root.error ? Style.colorRed : Style.colorAccent_Base)
            selectedTextColor: color
            selectionColor: Qt.rgba(Style.colorFocus6_Base.r, Style.colorFocus6_Base.g, Style.colorFocus6_Base.b, 0.75)

            onActiveFocusChanged: {
                if (root.isCurrentActiveFocus !== activeFocus) {
                    root.isCurrentActiveFocus = activeFocus
                    if (!activeFocus)
                        root.lostActiveFocus()
                }
                if (activeFocus && root.oldTextField === undefined) {
                    root.oldTextField = displayText
                    if (root.selectAllWhenFocused)
                        select(0, displayText.length)
                }
            }

            // The saved value is kept across an entry that ends unacceptable:
            // the page reopens such an entry and restores from it.
            onEditingFinished: root.oldTextField = undefined

            Keys.onEscapePressed: (event) => {
                if (!root.handleEscape) {
                    event.accepted = false
                    return
                }
                // Without a saved value there is nothing to restore: the edit
                // ends with the text as it is.
                if (root.oldTextField !== undefined)
                    textField.text = root.oldTextField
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
                root.keyPressed(event)
            }
        }

        MouseArea {
            id: textMouseArea
            anchors.fill: textField
            propagateComposedEvents: true

            onPressed: (mouse) => {
                if (!textField.activeFocus) {
                    if (textField.enabled)
                        textField.forceActiveFocus()
                    else
                        root.forceActiveFocus()
                }
                textField.cursorPosition = applicationQML.setCursorPosition(
                            textField.positionAt(mouse.x, mouse.y), textField.displayText,
                            root.forceCursorToBeginWhenClicked)
                mouse.accepted = true
                root.textFieldClicked(mouse)
            }
        }

        Rectangle {
            id: rectBottomLine
            objectName: "rectBottomLine"
            height: 2
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            opacity: 0
            color: root.error ? Style.colorRed : Style.colorFocus0_Base
        }
    }

    function endByReturn(event) {
        if (!handleReturn) {
            event.accepted = false
            return
        }
        textField.focus = false
    }

    SvgImage {
        id: img
        objectName: "stateIcon"
        width: 24
        height: 24
        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        color: root.error ? Style.colorRed : (root.isSelected ? Style.colorFocus0_Base : Style.colorLevel6_Base)
        source: root.error ? getIcon("InputField_error")
                           : root.readOnly ? getIcon("InputField_lock")
                                           : textField.activeFocus ? getIcon("InputField_accept")
                                                                   : getIcon("InputField_edit")

        MouseAreaItem {
            id: iconMouseArea
            anchors.fill: parent
            anchors.margins: -15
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
            target: itemText
            anchors.topMargin: 20
            anchors.leftMargin: 20
        }
        PropertyChanges {
            target: textField
            anchors.leftMargin: 2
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
