import QtQuick
import QtQuick.Controls
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// The touch keyboard for free text. It lives in the page that needs it, writes
// straight into the text and cursor of its target (`virtualKeyboardItem`, set
// by the host) and posts only Return and Escape to it. `shiftControl` tells the
// host how far to raise its content so that the target stays above the keys.
Rectangle {
    id: keyboard

    property bool open: false
    property bool firstOpen: false
    property var virtualKeyboardItem: undefined
    property bool virtualKeyboardItemIsValid: false
    property int shiftControl: 0
    property color keyColor: Style.colorLevel6_Base
    property int heightTextKeyboard: 400

    // The target whose cursor moves reopen the keyboard.
    property var cursorWatchedItem: null

    readonly property var validTypes: ["LineInput", "TextFieldItem", "NestedTextFieldItem", "TextInput",
        "QQuickTextInput"]

    height: heightTextKeyboard
    width: defaultWidth
    color: Style.colorLevel1_Over

    function isTarget(item) {
        return item !== undefined && item !== null
    }

    function isValidTarget(item) {
        if (!isTarget(item) || item.acceptableInput === undefined)
            return false
        var typeOk = false
        for (var i = 0; i < validTypes.length && !typeOk; ++i)
            typeOk = qmltypeof(item, validTypes[i])
        // A text field of Qt Quick Controls shows under its style's type name
        // ("TextField_QML..."), and is a QQuickTextField all the same: a
        // digits-only one is typed on the keypad, not here.
        if (!typeOk && (qmltypeof(item, "TextField") || qmltypeof(item, "QQuickTextField")))
            typeOk = item.inputMethodHints === undefined || item.inputMethodHints !== Qt.ImhDigitsOnly
        if (typeOk && item.readOnly === true)
            typeOk = false
        return typeOk
    }

    function forceOpen() {
        if (virtualKeyboardItemIsValid && !open)
            open = true
    }

    function watchCursor(item) {
        if (cursorWatchedItem !== null && cursorWatchedItem !== undefined) {
            try {
                cursorWatchedItem.cursorPositionChanged.disconnect(forceOpen)
            } catch (e) {
                // The old target is gone already.
            }
        }
        cursorWatchedItem = null
        if (item !== null && item.cursorPositionChanged !== undefined) {
            item.cursorPositionChanged.connect(forceOpen)
            cursorWatchedItem = item
        }
    }

    function hostKeepsOpen() {
        return typeof isVirtualKeyboardAlwaysVisible !== "undefined" && isVirtualKeyboardAlwaysVisible === true
    }

    onVirtualKeyboardItemChanged: {
        if (!enabled)
            return
        var item = virtualKeyboardItem
        var valid = isValidTarget(item)
        virtualKeyboardItemIsValid = valid
        // Only the current target may reopen the keyboard.
        watchCursor(valid ? item : null)
        if ((firstOpen && hostKeepsOpen()) || valid) {
            firstOpen = true
            open = true
        } else {
            open = false
        }
        checkMoveForm()
    }

    onOpenChanged: checkMoveForm()
    onVisibleChanged: checkMoveForm()

    // The top of item measured from the page's top (or, in a box, from the
    // window's content item).
    function qmlItemPosition(item) {
        var y = 0
        var current = item
        while (current && current.parent !== null && current.parent !== undefined && current.parent !== columnItem) {
            y += current.y
            current = current.parent
        }
        return y
    }

    function checkMoveForm() {
        if (!enabled)
            return
        if (typeof stack === "undefined" || !stack || !stack.currentItem)
            return
        if (mainItem.messageBoxListCounter === 0 && isApplicationForm(stack.currentItem.objectName))
            return
        if (!open || !visible) {
            shiftControl = 0
            return
        }
        var item = virtualKeyboardItem
        if (!isTarget(item))
            return
        shiftControl = 0
        var y0 = Math.ceil(qmlItemPosition(item))
        var x0 = Math.ceil(item.x)
        var y = columnItem.mapToItem(null, x0, y0).y
        // On the device the page area lies 80 pixels lower on the panel.
        if (!appEmulator)
            y += 80
        var limit = defaultHeight - height - 50 - toolBarHeight
        shiftControl = y > limit ? limit - y : 0
    }

    // ---- Editing the target ----

    function insertText(label) {
        var item = virtualKeyboardItem
        if (isTarget(item) && label !== "") {
            var position = item.cursorPosition
            var old = String(item.text)
            item.text = old.substring(0, position) + label + old.substring(position)
            item.cursorPosition = position + label.length
        }
        extendedKeyboard.shift = false
    }

    function backspace() {
        var item = virtualKeyboardItem
        if (!isTarget(item))
            return
        var position = item.cursorPosition
        if (position <= 0)
            return
        var old = String(item.text)
        item.text = old.substring(0, position - 1) + old.substring(position)
        item.cursorPosition = position - 1
    }

    function handleLabel(label) {
        switch (label) {
        case "SPACE":
            insertText(" ")
            return
        case "\u2190":
            backspace()
            return
        case "\u2191":
            extendedKeyboard.shift = !extendedKeyboard.shift
            return
        case "@#":
            extendedKeyboard.symbols = true
            return
        case "AB":
            extendedKeyboard.symbols = false
            return
        case "\u21B5":
            keyEmitter.pressKey(Kov3Enum.QKEY_RETURN, virtualKeyboardItem)
            return
        }
        insertText(label)
    }

    function hasText() {
        return isTarget(virtualKeyboardItem) && virtualKeyboardItem.text !== undefined
                && String(virtualKeyboardItem.text) !== ""
    }

    // The label of a key on the current face.
    function faceLabel(row, entry) {
        if (row === 0)
            return entry.text
        if (row === 4) {
            if (entry.mode === true)
                return extendedKeyboard.symbols ? "AB" : "@#"
            return entry.text
        }
        if (extendedKeyboard.symbols)
            return entry.symbol
        if (extendedKeyboard.shift && /^[a-z]$/.test(entry.text))
            return entry.text.toUpperCase()
        return entry.text
    }

    Behavior on height {
        NumberAnimation {
            duration: 200
            easing.type: Easing.OutCubic
        }
    }

    Behavior on y {
        NumberAnimation {
            duration: 200
            easing.type: Easing.OutCubic
        }
    }

    // Taps between the keys stay on the keyboard.
    MouseAreaItem {
        anchors.fill: parent
        propagateComposedEvents: false
    }

    Item {
        id: extendedKeyboard
        objectName: "extendedKeyboard"
        width: keyboard.width
        height: keyboard.heightTextKeyboard

        property bool shift: false
        property bool symbols: false
        property real columns: 10
        property real rows: 5
        property int pixelSize: 30
        property real rowSpacing: 0.01 * width
        property real columnSpacing: 0.02 * height

        readonly property real keyUnit: (width - columnSpacing) / columns
        readonly property real keyHeight: 0.8 * height / rows - columnSpacing
        readonly property real stripHeight: 0.2 * height

        signal clickedEvent(string text)

        onClickedEvent: (text) => keyboard.handleLabel(text)

        readonly property var keyRows: [
            [
                { text: "1", width: 1, magnifier: 1, imageSource: "" },
                { text: "2", width: 1, magnifier: 1, imageSource: "" },
                { text: "3", width: 1, magnifier: 1, imageSource: "" },
                { text: "4", width: 1, magnifier: 1, imageSource: "" },
                { text: "5", width: 1, magnifier: 1, imageSource: "" },
                { text: "6", width: 1, magnifier: 1, imageSource: "" },
                { text: "7", width: 1, magnifier: 1, imageSource: "" },
                { text: "8", width: 1, magnifier: 1, imageSource: "" },
                { text: "9", width: 1, magnifier: 1, imageSource: "" },
                { text: "0", width: 1, magnifier: 1, imageSource: "" }
            ],
            [
                { text: "q", symbol: "+", width: 1, magnifier: 1, imageSource: "" },
                { text: "w", symbol: "\u00D7", width: 1, magnifier: 1, imageSource: "" },
                { text: "e", symbol: "\u00F7", width: 1, magnifier: 1, imageSource: "" },
                { text: "r", symbol: "=", width: 1, magnifier: 1, imageSource: "" },
                { text: "t", symbol: "/", width: 1, magnifier: 1, imageSource: "" },
                { text: "y", symbol: "_", width: 1, magnifier: 1, imageSource: "" },
                { text: "u", symbol: "<", width: 1, magnifier: 1, imageSource: "" },
                { text: "i", symbol: ">", width: 1, magnifier: 1, imageSource: "" },
                { text: "o", symbol: "[", width: 1, magnifier: 1, imageSource: "" },
                { text: "p", symbol: "]", width: 1, magnifier: 1, imageSource: "" }
            ],
            [
                { text: "", symbol: "", width: 0.5, magnifier: 1, imageSource: "" },
                { text: "a", symbol: "!", width: 1, magnifier: 1, imageSource: "" },
                { text: "s", symbol: "@", width: 1, magnifier: 1, imageSource: "" },
                { text: "d", symbol: "#", width: 1, magnifier: 1, imageSource: "" },
                { text: "f", symbol: "$", width: 1, magnifier: 1, imageSource: "" },
                { text: "g", symbol: "%", width: 1, magnifier: 1, imageSource: "" },
                { text: "h", symbol: "&", width: 1, magnifier: 1, imageSource: "" },
                { text: "j", symbol: "*", width: 1, magnifier: 1, imageSource: "" },
                { text: "k", symbol: "(", width: 1, magnifier: 1, imageSource: "" },
                { text: "l", symbol: ")", width: 1, magnifier: 1, imageSource: "" },
                { text: "", symbol: "", width: 0.5, magnifier: 1, imageSource: "" }
            ],
            [
                { text: "\u2191", symbol: "", width: 1.5, magnifier: 1, imageSource: "" },
                { text: "z", symbol: "-", width: 1, magnifier: 1, imageSource: "" },
                { text: "x", symbol: "'", width: 1, magnifier: 1, imageSource: "" },
                { text: "c", symbol: "\"", width: 1, magnifier: 1, imageSource: "" },
                { text: "v", symbol: ":", width: 1, magnifier: 1, imageSource: "" },
                { text: "b", symbol: ";", width: 1, magnifier: 1, imageSource: "" },
                { text: "n", symbol: ",", width: 1, magnifier: 1, imageSource: "" },
                { text: "m", symbol: "?", width: 1, magnifier: 1, imageSource: "" },
                { text: "\u2190", symbol: "\u2190", width: 1.5, magnifier: 1, imageSource: "" }
            ],
            [
                { text: "@#", mode: true, width: 1.5, magnifier: 1, imageSource: "" },
                { text: ",", width: 1, magnifier: 1, imageSource: "" },
                { text: "SPACE", width: 4, magnifier: 1, imageSource: "" },
                { text: ".", width: 1, magnifier: 1, imageSource: "" },
                { text: "\u21B5", width: 2.5, magnifier: 2.5, imageSource: "" }
            ]
        ]

        // The top strip.
        CustomKeyboardButton {
            id: keyEsc
            objectName: "keyEsc"
            x: extendedKeyboard.columnSpacing
            y: 0.02 * extendedKeyboard.height
            width: 0.8 * extendedKeyboard.stripHeight
            height: width
            text: qsTr("ESC", "ESCAPE")
            fontPixelSize: extendedKeyboard.pixelSize
            keyColor: keyboard.keyColor
            virtualKeyboard: keyboard
            onPressed: keyEmitter.pressKey(Kov3Enum.QKEY_ESCAPE, keyboard.virtualKeyboardItem)
        }

        CustomKeyboardButton {
            id: keyDel
            objectName: "keyDel"
            x: extendedKeyboard.width - extendedKeyboard.columnSpacing - width
            y: 0.02 * extendedKeyboard.height
            width: 0.8 * extendedKeyboard.stripHeight
            height: width
            text: qsTr("DEL", "DELETE")
            fontPixelSize: extendedKeyboard.pixelSize
            keyColor: keyboard.keyColor
            virtualKeyboard: keyboard
            enabled: keyboard.hasText()
            onPressed: {
                if (keyboard.isTarget(keyboard.virtualKeyboardItem))
                    keyboard.virtualKeyboardItem.text = ""
            }
        }

        // The five key rows.
        Repeater {
            model: extendedKeyboard.keyRows.length

            Row {
                id: keyRow
                readonly property int rowIndex: index
                x: extendedKeyboard.columnSpacing
                y: extendedKeyboard.stripHeight + rowIndex * (extendedKeyboard.keyHeight + extendedKeyboard.columnSpacing)
                spacing: extendedKeyboard.rowSpacing

                Repeater {
                    model: extendedKeyboard.keyRows[keyRow.rowIndex]

                    CustomKeyboardButton {
                        readonly property var entry: modelData
                        objectName: "key_" + keyRow.rowIndex + "_" + index
                        width: entry.width * extendedKeyboard.keyUnit - extendedKeyboard.rowSpacing
                        height: extendedKeyboard.keyHeight
                        text: keyboard.faceLabel(keyRow.rowIndex, entry)
                        imageSource: entry.imageSource
                        fontPixelSize: entry.magnifier * extendedKeyboard.pixelSize
                        keyColor: keyboard.keyColor
                        virtualKeyboard: keyboard
                        // Backspace needs text to delete.
                        enabled: entry.text !== "\u2190" || keyboard.hasText()
                        onPressed: extendedKeyboard.clickedEvent(text)
                    }
                }
            }
        }
    }
}
