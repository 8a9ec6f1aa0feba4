import QtQuick
import veltrano.Kov3 1.0

// Opening, answer and closing of the list-choice box. The combo box keeps the
// focus; the page base maps the function keys onto the shown buttons and
// hands every key to onFunctionButtonPressed.
InputComboBoxForm {
    id: box

    function textOf(value) {
        return value === undefined || value === null ? "" : String(value)
    }

    function setVisible(index, title, list, strF1, strF2, strF3, strF4, strF5) {
        headerText = textOf(title)
        textF1 = textOf(strF1)
        textF2 = textOf(strF2)
        textF3 = textOf(strF3)
        var n = Number(index)
        oldIndex = isNaN(n) ? 0 : n
        visible = true
        comboBox.model = list === undefined || list === null ? [] : list
        comboBox.currentIndex = oldIndex >= 0 && oldIndex < comboBox.count ? oldIndex : -1
        if (typeof stack !== "undefined" && stack)
            stack.enabled = false
        comboBox.forceActiveFocus()
        opening()
    }

    function setFocus() {
        comboBox.forceActiveFocus()
    }

    function setClose() {
        isClosing = true
        visible = false
        closing()
        if (typeof mainItem !== "undefined" && mainItem)
            mainItem.setFocusAfterClosingMessageBox()
    }

    onFunctionButtonPressed: (event) => {
        if (isClosing)
            return
        var key = event.key
        var answers = (key === Kov3Enum.QKEY_F1 && textF1 !== "") || (key === Kov3Enum.QKEY_F2 && textF2 !== "")
                || (key === Kov3Enum.QKEY_F3 && textF3 !== "") || key === Kov3Enum.QKEY_RETURN
                || key === Kov3Enum.QKEY_ENTER || key === Kov3Enum.QKEY_ESCAPE
        if (answers) {
            setResult(key, comboBox.currentIndex)
            setClose()
        }
    }

    // The top box keeps the keys; a box below lets them go.
    Connections {
        target: box.comboBox
        function onActiveFocusChanged() {
            if (box.comboBox.activeFocus || box.isClosing || !box.visible)
                return
            if (typeof application !== "undefined" && application && application.isClosing)
                return
            if (typeof mainItem !== "undefined" && mainItem && mainItem.checkLastMessageBox(box.objectName))
                box.comboBox.forceActiveFocus()
        }
    }
}
