import QtQuick
import QtQuick.Controls
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// The single-line entry of the keypad screens. Besides ordinary editing it has
// an edit mode: the field is then the shell's one active edit control, reports
// every key press, consumes the keys of its key filter and can flash red. The
// page or a worker's keypad-entry controller switches it through the functions
// below; the controller's queued signals arrive under the same names.
TextInput {
    id: lineInput

    property color colorActive: Style.colorLevel6_Base
    property color colorDeactive: Style.colorLevel6_Base
    property bool editError: false
    property bool showError: false
    property bool editActive: false
    property bool canLostFocus: true
    property bool autoChangeColor: false
    property bool isAllSelected: false
    property int selectedPixelSize: 0
    property int lastCursorPosition: -1
    property var keyFilter: ({})
    property bool filterFunctionEvents: false

    signal keyPressed(int key, int modifiers)
    signal keyReleased(int key)
    signal checkFocus()
    signal endActive()
    signal setQuit()

    selectByMouse: true
    clip: true
    // A selection is drawn invisibly: the next typed character replaces it
    // without the operator seeing a highlight.
    selectionColor: parent !== null && parent !== undefined && parent.color !== undefined ? parent.color : "transparent"
    selectedTextColor: color

    // The size that the edit states keep when they set none of their own.
    property int restingPixelSize: font.pixelSize
    onFontChanged: function() {
        if (state === "" || state === "editError")
            restingPixelSize = font.pixelSize
    }

    // Objects of the boxes that may take the focus from a field that keeps it.
    readonly property var boxNames: ["messageBox", "inputBox", "inputComboBox", "semaBox", "rawEventsBox"]

    function setError() {
        showError = true
        editError = true
    }

    function setText(value) {
        text = value
    }

    function setKeyFilter(list) {
        keyFilter = list
    }

    function setFocus(value) {
        focus = value
        if (value === true)
            keyEmitter.handleKey(lineInput)
    }

    function setActiveFocus() {
        forceActiveFocus()
    }

    function isFiltered(key) {
        if (keyFilter === undefined || keyFilter === null || keyFilter.length === undefined)
            return false
        for (var i = 0; i < keyFilter.length; ++i) {
            if (Number(keyFilter[i]) === key)
                return true
        }
        return false
    }

    function isDigitKey(key) {
        return key >= Kov3Enum.QKEY_0 && key <= Kov3Enum.QKEY_9
    }

    // The device's function keys that the field may keep from the page.
    function isFunctionKey(key) {
        return key >= Kov3Enum.QKEY_F1 && key <= Kov3Enum.QKEY_F9
    }

    function hasDigitHints() {
        return inputMethodHints === Qt.ImhDigitsOnly || inputMethodHints === Qt.ImhDialableCharactersOnly
    }

    function fastBarShown() {
        return typeof isShowFastBarCommand !== "undefined" && isShowFastBarCommand === true
    }

    // The text fitted to a time mask: blanks become the mask's zeros or
    // separators, and the mask's tail is appended.
    function textForTimeMask(shown, mask) {
        var source = shown.replace("-", " ").replace("+", " ")
        var result = ""
        var i = 0
        for (; i < source.length && i < mask.length; ++i) {
            if (mask[i] === ";")
                break
            if (source[i] === " ")
                result += /[0-9]/.test(mask[i]) ? "0" : mask[i]
            else
                result += source[i]
        }
        for (; i < mask.length; ++i)
            result += /[0-9]/.test(mask[i]) ? "0" : mask[i]
        return result
    }

    function setEditActive(isActive, isFocused, mask, hasTimeValidator, isCanLostFocus) {
        if (mask === undefined || mask === null)
            mask = ""
        if (hasTimeValidator === undefined || hasTimeValidator === null)
            hasTimeValidator = false
        if (isCanLostFocus === undefined || isCanLostFocus === null)
            isCanLostFocus = false

        // Another field that keeps its focus keeps its edit as well.
        var current = mainForm.editActiveControl
        if (current !== undefined && current !== null && current !== lineInput && current.canLostFocus === false)
            return

        editActive = isActive === true

        if (typeof mask === "string" && mask !== "" && mask.indexOf(":") >= 0)
            text = textForTimeMask(displayText, mask)

        // The text survives the change of mask as far as the new mask admits it.
        var shown = displayText
        inputMask = mask
        text = shown

        canLostFocus = isCanLostFocus === true

        // The field's own validator only limits typing to numbers; bounds are
        // checked where the entry is committed.
        if (hasDigitHints() && hasTimeValidator === false)
            validator = intValidator

        // Only this field's own claim is given up: another field may hold it by now.
        if (editActive)
            mainForm.editActiveControl = lineInput
        else if (mainForm.editActiveControl === lineInput)
            mainForm.editActiveControl = undefined

        if (!editActive) {
            focus = false
            endActive()
            return
        }

        if (isFocused === true)
            forceActiveFocus(Qt.MouseFocusReason)
        if (lastCursorPosition === -1) {
            cursorPosition = 0
        } else {
            cursorPosition = lastCursorPosition
            lastCursorPosition = -1
        }
        if (hasDigitHints()) {
            if (hasTimeValidator === false)
                isAllSelected = true
            // A digit typed ahead starts a new number. Emptying the text moves
            // the cursor to the end of a mask, where the replayed digits would
            // be lost: it goes back to where the edit starts.
            if (keyEmitter.isContainingNumbers()) {
                var start = cursorPosition
                text = ""
                cursorPosition = start
            }
        }
        keyEmitter.handleKey(lineInput)
    }

    // Whether the item that holds the focus now belongs to a modal box: the
    // window's focus control, or, where the box is no control of its own, the
    // focus item and its ancestors.
    function focusIsInBox() {
        var control = ApplicationWindow.activeFocusControl
        if (control !== null && control !== undefined && control !== lineInput && isBoxObject(control))
            return true
        var item = Window.activeFocusItem
        while (item !== null && item !== undefined) {
            if (item === lineInput)
                return false
            if (isBoxObject(item))
                return true
            item = item.parent
        }
        return false
    }

    function isBoxObject(object) {
        var name = object.objectName === undefined || object.objectName === null ? "" : String(object.objectName)
        for (var i = 0; i < boxNames.length; ++i) {
            if (name.indexOf(boxNames[i]) >= 0)
                return true
        }
        return false
    }

    onActiveFocusChanged: {
        if (activeFocus || !editActive)
            return
        if (typeof application !== "undefined" && application && application.isClosing === true)
            return
        if (canLostFocus) {
            setQuit()
        } else if (!focusIsInBox()) {
            forceActiveFocus(Qt.MouseFocusReason)
        }
    }

    Keys.onPressed: (event) => {
        if (event.isAutoRepeat)
            return
        if (event.key === Kov3Enum.QKEY_F4 && event.modifiers === Qt.NoModifier && fastBarShown())
            return
        if (isFiltered(event.key))
            event.accepted = true
        if (!event.accepted && isFunctionKey(event.key) && filterFunctionEvents) {
            event.accepted = true
            return
        }
        if ((isDigitKey(event.key) || event.key === Kov3Enum.QKEY_BACK) && isAllSelected) {
            text = ""
            isAllSelected = false
        }
        if (event.key === Kov3Enum.QKEY_DELETE) {
            event.accepted = true
            text = ""
            isAllSelected = false
        }
        if ((event.key === Kov3Enum.QKEY_ARR_UP || event.key === Kov3Enum.QKEY_ARR_DOWN) && !canLostFocus)
            event.accepted = true
        keyPressed(event.key, event.modifiers)
    }

    Keys.onReleased: (event) => {
        if (event.isAutoRepeat)
            return
        if (event.key === Kov3Enum.QKEY_F4 && fastBarShown())
            return
        if (isFiltered(event.key))
            event.accepted = true
        // Kept symmetric with the press, so that a page that gets the press
        // of a function key also gets its release.
        if (!event.accepted && isFunctionKey(event.key) && filterFunctionEvents) {
            event.accepted = true
            return
        }
        keyReleased(event.key)
    }

    IntValidator {
        id: intValidator
    }

    // The error flash: 500 ms red, 500 ms normal, for 4 s from the first call.
    Timer {
        interval: 4000
        repeat: false
        running: lineInput.editError
        onTriggered: lineInput.editError = false
    }

    Timer {
        interval: 500
        repeat: true
        running: lineInput.editError
        onTriggered: lineInput.showError = !lineInput.showError
    }

    MouseAreaItem {
        id: mouseArea
        z: 1
        anchors.fill: parent
        propagateComposedEvents: true

        onClickedEvent: (mouse) => {
            var position = lineInput.positionAt(mouse.x, mouse.y)
            var timeMask = typeof dateTimeUtil !== "undefined" && dateTimeUtil
                    && lineInput.inputMask === dateTimeUtil.getCronoTimeMask()
            if (lineInput.activeFocus) {
                lineInput.cursorPosition = position
                return
            }
            lineInput.lastCursorPosition = timeMask
                    ? applicationQML.setCursorPosition(position, lineInput.displayText) : position
            lineInput.checkFocus()
        }
    }

    states: [
        State {
            name: "editError"
            when: lineInput.editError && lineInput.showError
            PropertyChanges {
                target: lineInput
                color: "#d12f2f"
            }
        },
        State {
            name: "editActive"
            when: lineInput.editActive && lineInput.focus && lineInput.autoChangeColor
            PropertyChanges {
                target: lineInput
                color: lineInput.colorActive
                font.pixelSize: lineInput.selectedPixelSize !== 0 ? lineInput.selectedPixelSize : lineInput.restingPixelSize
            }
        },
        State {
            name: "editDeactive"
            when: lineInput.editActive && !lineInput.focus && lineInput.autoChangeColor
            PropertyChanges {
                target: lineInput
                color: lineInput.colorDeactive
                font.pixelSize: lineInput.selectedPixelSize !== 0 ? lineInput.selectedPixelSize : lineInput.restingPixelSize
            }
        }
    ]

    // Colours change at once; a transition would otherwise set them only at its end.
    transitions: Transition {
        PropertyAction {
            property: "color"
        }
        NumberAnimation {
            properties: "x,y,width,height,font.pixelSize,opacity"
            duration: 400
            easing.type: Easing.OutCubic
        }
    }
}
