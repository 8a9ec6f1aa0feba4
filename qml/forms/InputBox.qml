import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"
import "BoxButtons.js" as BoxButtons

// Opening, keys and closing of the input box. The field forwards every key
// to the box first; while the field is edited Enter, Return and Escape only
// end the edit, and in text mode every other key belongs to the field.
InputBoxForm {
    id: box

    function textOf(value) {
        return value === undefined || value === null ? "" : String(value)
    }

    function setBottomButtons() {
        BoxButtons.tapKeys([buttonF1, buttonF2, buttonF3, buttonF4], Kov3Enum.QKEY_F1)
    }

    function checkKeyPressed(key) {
        return BoxButtons.mapped(keyMap, key)
    }

    function setVisible(value, strHeader, strOldText, strF1, strF2, strF3, strF4, strF5, inputMethod,
                        maximumLength, map, mask) {
        headerText = textOf(strHeader)
        var laid = BoxButtons.layout([buttonF1, buttonF2, buttonF3, buttonF4], [strF1, strF2, strF3, strF4],
                                     Kov3Enum.QKEY_F1)
        textF1 = laid.texts[0]
        textF2 = laid.texts[1]
        textF3 = laid.texts[2]
        textF4 = laid.texts[3]
        keyMap = laid.keyMap
        setBottomButtons()

        oldTextInputBox = textOf(strOldText)
        visible = value === true

        var hints = Number(inputMethod)
        if (isNaN(hints))
            hints = 0
        var length = Number(maximumLength)
        textField.inputMethodHints = hints
        textField.maximumLength = isNaN(length) || length <= 0 ? 32767 : length
        textField.validator = null
        textField.inputMask = textOf(mask)
        textField.text = oldTextInputBox
        var selectAll = true
        if (hints === Qt.ImhDigitsOnly) {
            isDigitsOnly = true
            var shown = String(textField.text)
            if (!/[:\/.]/.test(oldTextInputBox)) {
                textField.validator = intValidator
                // Read as parseInt reads it: leading zeros go, no number is 0.
                var number = parseInt(shown)
                textField.text = shown === "" ? "" : String(isNaN(number) ? 0 : number)
            } else {
                selectAll = false
            }
            textField.font.family = Style.fontNumbers
        } else {
            isDigitsOnly = false
            textField.font.family = Style.fontDefault
        }

        visible = true
        if (typeof stack !== "undefined" && stack)
            stack.enabled = false
        textField.forceActiveFocus()
        if (selectAll)
            textField.selectAll()
        else
            // A filled mask (time, date, address) takes digits over its
            // characters from the start; at its end it would take none.
            textField.cursorPosition = 0
        opening()
    }

    function setFocus() {
        textField.forceActiveFocus()
    }

    function endEdit(cancel) {
        if (cancel)
            textField.cancelling = true
        textField.setTextFocus(false)
    }

    function answer(result) {
        if (isClosing)
            return
        setResult(result, text)
        setClose()
    }

    function setClose() {
        isClosing = true
        visible = false
        closing()
        if (typeof mainItem !== "undefined" && mainItem)
            mainItem.setFocusAfterClosingMessageBox()
    }

    function handleKey(event) {
        if (event.isAutoRepeat)
            return
        var key = event.key
        var isEscape = key === Kov3Enum.QKEY_ESCAPE
        var isConfirm = key === Kov3Enum.QKEY_RETURN || key === Kov3Enum.QKEY_ENTER
        if (isEditing) {
            if (isConfirm || isEscape) {
                event.accepted = true
                endEdit(isEscape)
                return
            }
            if (!isDigitsOnly)
                return
        }
        var noButtons = textF1 === "" && textF2 === "" && textF3 === "" && textF4 === ""
        var result = 0
        if ((isEscape || isConfirm) && noButtons)
            result = key
        else if (isConfirm)
            result = confKey
        else if (isEscape)
            result = escKey
        else
            result = checkKeyPressed(key)
        if (result === 0)
            return
        event.accepted = true
        answer(result)
    }

    Keys.onPressed: (event) => box.handleKey(event)

    // While the field is edited the keyboard types into it.
    Connections {
        target: box.textField
        function onIsCurrentActiveFocusChanged() {
            box.keyboard.virtualKeyboardItem = box.textField.isCurrentActiveFocus ? box.textField : undefined
        }
    }
}
