import QtQuick
import veltrano.Kov3 1.0
import "BoxButtons.js" as BoxButtons

// Opening, keys, time-out and closing of the message box. The native driver
// opens it once, reads the one setResult and deletes it after closing().
MessageBoxForm {
    id: box

    function textOf(value) {
        return value === undefined || value === null ? "" : String(value)
    }

    function numberOf(value) {
        var n = Number(value)
        return value === undefined || value === null || isNaN(n) ? 0 : n
    }

    function layoutButtons(texts) {
        var buttons = [buttonF1, buttonF2, buttonF3, buttonF4]
        var laid = BoxButtons.layout(buttons, texts, Kov3Enum.QKEY_F1)
        textF1 = laid.texts[0]
        textF2 = laid.texts[1]
        textF3 = laid.texts[2]
        textF4 = laid.texts[3]
        keyMap = laid.keyMap
        setBottomButtons()
    }

    function setBottomButtons() {
        BoxButtons.tapKeys([buttonF1, buttonF2, buttonF3, buttonF4], Kov3Enum.QKEY_F1)
    }

    function checkKeyPressed(key) {
        return BoxButtons.mapped(keyMap, key)
    }

    // The last steps of every opening: the page stack gives way and the box
    // takes the keys.
    function takeOver() {
        if (typeof stack !== "undefined" && stack)
            stack.enabled = false
        forceActiveFocus()
        opening()
    }

    function setVisible(strHeader, strF1, strF2, strF3, strF4, strF5, timeout, escapeKey, confirmKey) {
        headerText = textOf(strHeader)
        layoutButtons([strF1, strF2, strF3, strF4])
        escKey = numberOf(escapeKey)
        confKey = numberOf(confirmKey)
        visible = true
        var ms = numberOf(timeout)
        if (ms !== 0) {
            visibleTimer.interval = ms
            visibleTimer.start()
        } else {
            visibleTimer.stop()
            visibleTimer.interval = 0
        }
        takeOver()
    }

    // A notice with Cancel alone; the title comes from setTitle or setSubTitle.
    function setVisibleWithCancel() {
        layoutButtons(["", "", qsTr("Cancel"), ""])
        escKey = Kov3Enum.QKEY_ESCAPE
        confKey = 0
        visibleTimer.stop()
        visibleTimer.interval = 0
        visible = true
        takeOver()
    }

    function setTitle(strHeader) {
        headerText = textOf(strHeader)
    }

    // Every line after the first gives way to the subtitle.
    function setSubTitle(strSubHeader) {
        var sub = textOf(strSubHeader)
        if (headerText === "")
            headerText = sub
        else if (headerText.indexOf("\n") < 0)
            headerText = headerText + "\n" + sub
        else
            headerText = headerText.substring(0, headerText.indexOf("\n")) + "\n" + sub
    }

    function setFocus() {
        forceActiveFocus()
    }

    function answer(result) {
        if (isClosing)
            return
        setResult(result)
        setClose()
    }

    function setClose() {
        isClosing = true
        visible = false
        visibleTimer.stop()
        closing()
        if (typeof mainItem !== "undefined" && mainItem)
            mainItem.setFocusAfterClosingMessageBox()
    }

    // The answer a pressed key gives, 0 for none.
    function answerFor(key) {
        var isEscape = key === Kov3Enum.QKEY_ESCAPE
        var isConfirm = key === Kov3Enum.QKEY_RETURN || key === Kov3Enum.QKEY_ENTER
        var noButtons = textF1 === "" && textF2 === "" && textF3 === "" && textF4 === ""
        if ((isEscape || isConfirm) && noButtons)
            return key
        if (isConfirm)
            return confKey !== 0 ? confKey : key
        if (isEscape || key === Kov3Enum.QKEY_DELETE)
            return escKey !== 0 ? escKey : key
        return checkKeyPressed(key)
    }

    function handleKey(event) {
        // A held key answers once.
        if (event.isAutoRepeat) {
            event.accepted = true
            return
        }
        var result = answerFor(event.key)
        if (result === 0)
            return
        event.accepted = true
        answer(result)
    }

    Keys.onPressed: (event) => box.handleKey(event)

    Connections {
        target: box.visibleTimer
        function onTriggered() {
            box.visibleTimer.stop()
            box.answer(box.escKey)
        }
    }

    // The top box keeps the keys; a box below lets them go.
    onActiveFocusChanged: {
        if (activeFocus || isClosing || !visible)
            return
        if (typeof application !== "undefined" && application && application.isClosing)
            return
        if (typeof mainItem === "undefined" || !mainItem)
            return
        if (mainItem.checkLastMessageBox(objectName))
            forceActiveFocus()
    }
}
