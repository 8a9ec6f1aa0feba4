import QtQuick
import QtQuick.Controls
import QtTest
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The text entry controls in a shell that has the names they reach: the line
// input, the edit field, the input box's field and the on-screen keyboard,
// driven by key and mouse clicks and by the real key emitter.
Item {
    id: applicationQML
    width: 480
    height: 854

    property int defaultWidth: 480
    property int defaultHeight: 854
    property int toolBarHeight: 32
    property var raceQML: undefined
    // The host's rule for a keyboard that has opened once.
    property bool isVirtualKeyboardAlwaysVisible: false

    function getIcon(path) {
        return path === undefined || path === null || path === "" ? "" : "qrc:/icons/" + path
    }

    function setCursorPosition(cursorPosition, text, forceCursorToBegin) {
        if (forceCursorToBegin === undefined)
            forceCursorToBegin = true
        var position = Math.max(0, Math.min(cursorPosition, text.length))
        for (var i = position; i > 0; --i) {
            if (".:,/".indexOf(text[i - 1]) >= 0)
                return i
        }
        return forceCursorToBegin ? 0 : cursorPosition
    }

    function qmltypeof(obj, className) {
        var name = String(obj)
        return name.indexOf(className + "(") === 0 || name.indexOf(className + "_QML") === 0
    }

    function isApplicationForm(formName) {
        return formName === "prgOStopwatchForm" || formName === "prgOBackupForm"
    }

    QtObject {
        id: application
        property bool isClosing: false
    }

    QtObject {
        id: mainForm
        property var editActiveControl: undefined
    }

    Item {
        id: mainItem
        property int messageBoxListCounter: 0
        function getLastMessageBox() {
            return undefined
        }
    }

    DateTimeUtil {
        id: dateTimeUtil
    }

    Column {
        id: columnItem
        width: 480
        height: 854

        Item {
            id: toolBar
            width: 480
            height: 32
        }

        StackView {
            id: stack
            width: 480
            height: 822
            initialItem: page
        }
    }

    // The page on the stack: keys that its items leave unaccepted arrive here.
    Rectangle {
        id: page
        objectName: "entryPage"
        color: Style.colorLevel0_Base
        property var pageKeys: []
        Keys.onPressed: (event) => page.pageKeys.push(event.key)

        Column {
            id: fields
            x: 15
            y: 10
            spacing: 5

            Rectangle {
                width: 450
                height: 56
                color: Style.colorLevel1_Base
                LineInput {
                    id: bibInput
                    objectName: "bibInput"
                    anchors.fill: parent
                    font.family: Style.fontMedium
                    font.pixelSize: 32
                    color: Style.colorLevel6_Base
                    inputMethodHints: Qt.ImhDigitsOnly
                    maximumLength: 5
                }
            }

            Rectangle {
                width: 450
                height: 56
                color: Style.colorLevel1_Base
                LineInput {
                    id: otherInput
                    anchors.fill: parent
                    font.pixelSize: 32
                    inputMethodHints: Qt.ImhDigitsOnly
                }
            }

            Rectangle {
                width: 450
                height: 56
                color: Style.colorLevel1_Base
                LineInput {
                    id: timeInput
                    anchors.fill: parent
                    font.family: Style.fontMedium
                    font.pixelSize: 32
                    color: Style.colorLevel6_Base
                    inputMethodHints: Qt.ImhDigitsOnly
                }
            }

            TextFieldItem {
                id: field
                infoText: "Bib"
            }

            TextFieldItem {
                id: readOnlyField
                infoText: "Locked"
                text: "7"
                readOnly: true
            }

            TextField {
                id: digitsTextField
                width: 200
                inputMethodHints: Qt.ImhDigitsOnly
            }

            TextField {
                id: plainTextField
                width: 200
            }
        }

        // Where the keyboard's shift is measured.
        TextFieldItem {
            id: lowField
            y: 500
            x: 15
            infoText: "Name"
        }

        TextInput {
            id: lowInput
            x: 15
            y: 500
            width: 200
            height: 40
        }

        TextInput {
            id: midInput
            x: 15
            y: 300
            width: 200
            height: 40
        }

        CustomKeyboard {
            id: keyboard
            z: 30
            y: open ? parent.height - height : parent.height
        }
    }

    // The shell's input box: a green header over its field, which offers every
    // key to the box first.
    Rectangle {
        id: inputBox
        objectName: "inputBox"
        y: 600
        width: 480
        height: 150
        color: Style.colorGreen
        visible: false
        property var boxKeys: []
        Keys.onPressed: (event) => inputBox.boxKeys.push(event.key)

        NestedTextFieldItem {
            id: boxField
            x: 15
            y: 20
            keysForwardTo: [inputBox]
            handleEscape: true
            handleReturn: true
        }
    }

    Item {
        id: elsewhere
        focus: false
    }

    Component {
        id: nestedComponent
        Rectangle {
            property alias field: nestedField
            width: 480
            height: 100
            color: "#123456"
            NestedTextFieldItem {
                id: nestedField
            }
        }
    }

    SignalSpy {
        id: keyPressedSpy
        signalName: "keyPressed"
    }

    SignalSpy {
        id: checkFocusSpy
        signalName: "checkFocus"
    }

    SignalSpy {
        id: setQuitSpy
        signalName: "setQuit"
    }

    function resetLineInputs() {
        var inputs = [bibInput, otherInput, timeInput]
        for (var i = 0; i < inputs.length; ++i) {
            var input = inputs[i]
            if (input.editActive) {
                input.canLostFocus = true
                mainForm.editActiveControl = undefined
                input.setEditActive(false, false)
            }
            input.canLostFocus = true
            input.keyFilter = {}
            input.inputMask = ""
            input.text = ""
            input.editError = false
            input.showError = false
            input.isAllSelected = false
            input.lastCursorPosition = -1
        }
        mainForm.editActiveControl = undefined
        page.pageKeys = []
        elsewhere.forceActiveFocus()
    }

    // ---- Keypad line input ----

    TestCase {
        name: "LineInput"
        when: windowShown

        function init() {
            resetLineInputs()
        }

        function test_editModeClaimsTheShell() {
            bibInput.text = "12"
            bibInput.setEditActive(true, true, "", false, false)
            verify(bibInput.editActive)
            verify(bibInput.activeFocus)
            compare(mainForm.editActiveControl, bibInput)
            verify(bibInput.isAllSelected)
            compare(bibInput.cursorPosition, 0)
            // The page's own validator gives way to the numbers-only one.
            verify(bibInput.validator !== null)

            // Another field may not start an edit meanwhile.
            otherInput.text = "99"
            otherInput.setEditActive(true, true, "99:99;-", false, true)
            verify(!otherInput.editActive)
            compare(otherInput.inputMask, "")
            compare(otherInput.text, "99")
            compare(mainForm.editActiveControl, bibInput)
            verify(bibInput.activeFocus)

            bibInput.setEditActive(false, false)
            verify(!bibInput.editActive)
            verify(!bibInput.focus)
            compare(mainForm.editActiveControl, undefined)
        }

        function test_endingAnEditKeepsAnotherFieldsClaim() {
            bibInput.setEditActive(true, true, "", false, true)
            otherInput.setEditActive(true, true, "", false, true)
            compare(mainForm.editActiveControl, otherInput)
            bibInput.canLostFocus = true
            bibInput.setEditActive(false, false)
            compare(mainForm.editActiveControl, otherInput)
            otherInput.setEditActive(false, false)
            compare(mainForm.editActiveControl, undefined)
        }

        function test_firstDigitReplacesTheText_data() {
            return [
                { tag: "digit", keys: [Qt.Key_5], text: "5" },
                { tag: "back empties", keys: [Qt.Key_Backspace], text: "" },
                { tag: "right then digit", keys: [Qt.Key_Right, Qt.Key_5], text: "5" },
                { tag: "second digit appends", keys: [Qt.Key_5, Qt.Key_6], text: "56" },
                { tag: "delete empties", keys: [Qt.Key_End, Qt.Key_Delete], text: "" }
            ]
        }

        function test_firstDigitReplacesTheText(data) {
            bibInput.text = "123"
            bibInput.setEditActive(true, true, "", false, false)
            for (var i = 0; i < data.keys.length; ++i)
                keyClick(data.keys[i])
            compare(bibInput.text, data.text)
            // Delete never reaches the page; the others are edited in.
            verify(page.pageKeys.indexOf(Qt.Key_Delete) < 0)
        }

        function test_typedAheadDigitsStartANewNumber_data() {
            return [
                { tag: "digits ahead", ahead: [Qt.Key_4, Qt.Key_2], text: "42" },
                { tag: "no digit ahead", ahead: [Qt.Key_Right], text: "77" },
                { tag: "nothing ahead", ahead: [], text: "77" }
            ]
        }

        function test_typedAheadDigitsStartANewNumber(data) {
            bibInput.text = "77"
            keyPressedSpy.target = bibInput
            keyPressedSpy.clear()
            for (var i = 0; i < data.ahead.length; ++i)
                setup.typeAhead(data.ahead[i])
            bibInput.setEditActive(true, true, "", false, false)
            wait(0)
            compare(bibInput.text, data.text)
            compare(keyPressedSpy.count, data.ahead.length)
            verify(!keyEmitter.isContainingNumbers())
        }

        function test_keyFilterAndArrows_data() {
            return [
                { tag: "filtered escape", filter: [Qt.Key_Escape], canLose: true, key: Qt.Key_Escape, page: false },
                { tag: "escape unfiltered", filter: [], canLose: true, key: Qt.Key_Escape, page: true },
                { tag: "default filter", filter: undefined, canLose: true, key: Qt.Key_Escape, page: true },
                { tag: "filtered F1", filter: [Qt.Key_F1], canLose: true, key: Qt.Key_F1, page: false },
                { tag: "F2 to the page", filter: [Qt.Key_F1], canLose: true, key: Qt.Key_F2, page: true },
                { tag: "up kept", filter: [], canLose: false, key: Qt.Key_Up, page: false },
                { tag: "up passed", filter: [], canLose: true, key: Qt.Key_Up, page: true }
            ]
        }

        function test_keyFilterAndArrows(data) {
            if (data.filter !== undefined)
                bibInput.setKeyFilter(data.filter)
            bibInput.setEditActive(true, true, "", false, data.canLose)
            keyPressedSpy.target = bibInput
            keyPressedSpy.clear()
            keyClick(data.key)
            compare(page.pageKeys.indexOf(data.key) >= 0, data.page)
            // Reported whether consumed or not.
            compare(keyPressedSpy.count, 1)
            compare(keyPressedSpy.signalArguments[0][0], data.key)
        }

        function test_fastBarF4IsLeftToThePage() {
            var fastBar = Qt.createQmlObject('import QtQuick; import "qrc:/customcontrols"; Rectangle { '
                + 'property bool isShowFastBarCommand: true; property var got: []; width: 200; height: 50; '
                + 'Keys.onPressed: (event) => got.push(event.key); '
                + 'LineInput { anchors.fill: parent } }', page)
            var input = fastBar.children[0]
            keyPressedSpy.target = input
            keyPressedSpy.clear()
            input.forceActiveFocus()
            keyClick(Qt.Key_F4)
            compare(keyPressedSpy.count, 0)
            compare(fastBar.got, [Qt.Key_F4])
            keyClick(Qt.Key_F4, Qt.ShiftModifier)
            compare(keyPressedSpy.signalArguments[keyPressedSpy.count - 1][0], Qt.Key_F4)
            fastBar.destroy()
        }

        function test_timeMaskRebuildsTheText_data() {
            return [
                { tag: "empty", text: "", mask: "99:99:99;-", shown: "00:00:00" },
                { tag: "digits kept", text: "12:34", mask: "99:99:99;-", shown: "12:34:00" },
                { tag: "blanks filled", text: "1 :3 ", mask: "99:99;-", shown: "10:30" }
            ]
        }

        function test_timeMaskRebuildsTheText(data) {
            timeInput.text = data.text
            timeInput.setEditActive(true, true, data.mask, true, true)
            compare(timeInput.displayText, data.shown)
            compare(timeInput.inputMask, data.mask)
            // A time entry keeps its text: the first digit overwrites.
            verify(!timeInput.isAllSelected)
            keyClick(Qt.Key_2)
            compare(timeInput.displayText, "2" + data.shown.substring(1))
        }

        function test_pageFormClearsTheMask() {
            timeInput.setEditActive(true, true, "99:99;-", true, true)
            compare(timeInput.inputMask, "99:99;-")
            timeInput.setEditActive(false, false)
            compare(timeInput.inputMask, "")
            verify(!timeInput.canLostFocus)
        }

        function test_focusLoss_data() {
            return [
                { tag: "kept, to another field", canLose: false, toBox: false, quits: 0, keeps: true },
                { tag: "kept, to an input box", canLose: false, toBox: true, quits: 0, keeps: false },
                { tag: "free, to another field", canLose: true, toBox: false, quits: 1, keeps: false },
                { tag: "free, to an input box", canLose: true, toBox: true, quits: 1, keeps: false }
            ]
        }

        function test_focusLoss(data) {
            bibInput.text = "31"
            bibInput.setEditActive(true, true, "", false, data.canLose)
            setQuitSpy.target = bibInput
            setQuitSpy.clear()
            if (data.toBox) {
                inputBox.visible = true
                boxField.forceActiveFocus()
            } else {
                field.forceActiveFocus()
            }
            compare(setQuitSpy.count, data.quits)
            compare(bibInput.activeFocus, data.keeps)
            verify(bibInput.editActive)
            compare(bibInput.text, "31")
            compare(mainForm.editActiveControl, bibInput)
            inputBox.visible = false
        }

        function test_noQuitWhileClosing() {
            bibInput.setEditActive(true, true, "", false, true)
            setQuitSpy.target = bibInput
            setQuitSpy.clear()
            application.isClosing = true
            field.forceActiveFocus()
            application.isClosing = false
            compare(setQuitSpy.count, 0)
        }

        function test_tapsPlaceTheCursor_data() {
            var chrono = dateTimeUtil.getCronoTimeMask()
            return [
                { tag: "plain, focused", mask: "", text: "12345", focused: true, at: 3, cursor: 3, checks: 0 },
                { tag: "plain, unfocused", mask: "", text: "12345", focused: false, at: 3, cursor: 3, checks: 1 },
                { tag: "chrono, unfocused", mask: chrono, text: "", focused: false, at: 4, cursor: 3, checks: 1 },
                { tag: "chrono, focused", mask: chrono, text: "", focused: true, at: 4, cursor: 4, checks: 0 }
            ]
        }

        function test_tapsPlaceTheCursor(data) {
            timeInput.inputMask = data.mask
            if (data.text !== "")
                timeInput.text = data.text
            checkFocusSpy.target = timeInput
            checkFocusSpy.clear()
            if (data.focused)
                timeInput.forceActiveFocus()
            var rect = timeInput.positionToRectangle(data.at)
            mouseClick(timeInput, rect.x + 1, timeInput.height / 2)
            tryCompare(checkFocusSpy, "count", data.checks)
            wait(0)
            if (data.focused) {
                compare(timeInput.cursorPosition, data.cursor)
            } else {
                compare(timeInput.lastCursorPosition, data.cursor)
                // The page answers the tap by starting the edit there.
                timeInput.setEditActive(true, true, data.mask, data.mask !== "", true)
                compare(timeInput.cursorPosition, data.cursor)
                compare(timeInput.lastCursorPosition, -1)
            }
        }

        function test_errorFlash() {
            bibInput.text = "5"
            bibInput.setError()
            verify(bibInput.editError)
            compare(bibInput.state, "editError")
            compare(bibInput.color, Qt.color("#d12f2f"))
            wait(600)
            compare(bibInput.state, "")
            // A second call does not lengthen the flash.
            bibInput.setError()
            tryCompare(bibInput, "editError", false, 4000)
            compare(bibInput.state, "")
            verify(!Qt.colorEqual(bibInput.color, "#d12f2f"))
        }

        function test_activeColourAndSize() {
            bibInput.autoChangeColor = true
            bibInput.colorActive = "#00ff00"
            bibInput.colorDeactive = "#0000ff"
            bibInput.selectedPixelSize = 40
            bibInput.setEditActive(true, true, "", false, true)
            compare(bibInput.state, "editActive")
            compare(bibInput.color, Qt.color("#00ff00"))
            tryCompare(bibInput.font, "pixelSize", 40)
            bibInput.focus = false
            compare(bibInput.state, "editDeactive")
            compare(bibInput.color, Qt.color("#0000ff"))
            // Without a size of its own the state keeps the field's size.
            bibInput.selectedPixelSize = 0
            tryCompare(bibInput.font, "pixelSize", 32)
            bibInput.autoChangeColor = false
            compare(bibInput.state, "")
            compare(bibInput.color, Qt.color(Style.colorLevel6_Base))
        }
    }

    // ---- Edit field ----

    SignalSpy {
        id: fieldKeySpy
        target: field
        signalName: "keyPressed"
    }

    TestCase {
        name: "TextFieldItem"
        when: windowShown

        function modeOf(item) {
            if (item.textActiveFocus)
                return "editing"
            return item.activeFocus ? "selected" : "unselected"
        }

        function enterMode(item, mode) {
            elsewhere.forceActiveFocus()
            item.setTextFocus(false)
            if (mode === "unselected")
                return
            item.forceActiveFocus()
            if (mode === "selected")
                item.setTextFocus(false)
        }

        function tapIcon(item) {
            mouseClick(findChild(item, "stateIcon"))
        }

        function init() {
            resetLineInputs()
            field.handleEscape = false
            field.handleReturn = false
            field.error = false
            field.readOnly = false
            field.inputMask = ""
            field.forceCursorToBeginWhenClicked = true
            field.oldTextField = undefined
            field.text = ""
        }

        function test_modes_data() {
            var time = "99:99:99;-"
            return [
                { tag: "selected, return", mode: "selected", keys: [Qt.Key_Return], after: "editing", text: "42", cursor: 0, pressed: 0 },
                { tag: "selected, enter", mode: "selected", keys: [Qt.Key_Enter], after: "editing", text: "42", cursor: 0, pressed: 0 },
                { tag: "selected, digit", mode: "selected", keys: [Qt.Key_7], after: "editing", text: "7", cursor: 1, pressed: 1 },
                { tag: "selected, digit under mask", mode: "selected", mask: time, start: "12:34:56", keys: [Qt.Key_7], after: "editing", text: "72:34:56", cursor: 1, pressed: 1 },
                { tag: "selected, up", mode: "selected", keys: [Qt.Key_Up], after: "selected", text: "42", pressed: 0 },
                { tag: "selected read-only, return", mode: "selected", readOnly: true, keys: [Qt.Key_Return], after: "selected", text: "42", pressed: 0 },
                { tag: "selected read-only, digit", mode: "selected", readOnly: true, keys: [Qt.Key_7], after: "selected", text: "42", pressed: 0 },
                { tag: "editing, escape handled", mode: "editing", handleEscape: true, keys: [Qt.Key_5, Qt.Key_Escape], after: "selected", text: "42", pressed: 1 },
                { tag: "editing, escape to the page", mode: "editing", keys: [Qt.Key_5, Qt.Key_Escape], after: "editing", text: "542", pressed: 2 },
                { tag: "editing, return handled", mode: "editing", handleReturn: true, keys: [Qt.Key_5, Qt.Key_Return], after: "selected", text: "542", pressed: 1 },
                { tag: "editing, return to the page", mode: "editing", keys: [Qt.Key_Return], after: "editing", text: "42", pressed: 1 },
                { tag: "editing, delete empties", mode: "editing", keys: [Qt.Key_End, Qt.Key_Delete], after: "editing", text: "", cursor: 0, pressed: 2 },
                { tag: "editing, a key clears error", mode: "editing", error: true, keys: [Qt.Key_1], after: "editing", text: "142", cursor: 1, pressed: 1, errorAfter: false },
                { tag: "editing, handled escape keeps error", mode: "editing", error: true, handleEscape: true, keys: [Qt.Key_Escape], after: "selected", text: "42", pressed: 0, errorAfter: true },
                { tag: "editing, icon commits", mode: "editing", handleReturn: true, tap: "icon", after: "selected", text: "42", pressed: 0 },
                { tag: "editing, icon to the page", mode: "editing", tap: "icon", after: "editing", text: "42", pressed: 1 },
                { tag: "editing, icon with error", mode: "editing", handleReturn: true, error: true, tap: "icon", after: "editing", text: "42", pressed: 0, errorAfter: true },
                { tag: "unselected, icon opens", mode: "unselected", tap: "icon", after: "editing", text: "42", pressed: 0 },
                { tag: "unselected, text opens", mode: "unselected", tap: "text", after: "editing", text: "42", cursor: 0, pressed: 0 },
                { tag: "read-only, text selects", mode: "unselected", readOnly: true, tap: "text", after: "selected", text: "42", pressed: 0 },
                { tag: "read-only, icon does nothing", mode: "unselected", readOnly: true, tap: "icon", after: "unselected", text: "42", pressed: 0 }
            ]
        }

        function test_modes(data) {
            field.inputMask = data.mask === undefined ? "" : data.mask
            field.text = data.start === undefined ? "42" : data.start
            field.handleEscape = data.handleEscape === true
            field.handleReturn = data.handleReturn === true
            field.readOnly = data.readOnly === true
            enterMode(field, data.mode)
            field.error = data.error === true
            fieldKeySpy.clear()
            if (data.keys !== undefined) {
                for (var i = 0; i < data.keys.length; ++i)
                    keyClick(data.keys[i])
            } else if (data.tap === "icon") {
                tapIcon(field)
            } else {
                mouseClick(field.textField, 5, field.textField.height / 2)
            }
            wait(20)
            compare(modeOf(field), data.after)
            compare(field.displayText, data.text)
            if (data.cursor !== undefined)
                compare(field.cursorPosition, data.cursor)
            compare(fieldKeySpy.count, data.pressed)
            compare(field.error, data.errorAfter === undefined ? false : data.errorAfter)
        }

        function test_selectedLook() {
            field.text = "42"
            enterMode(field, "selected")
            compare(modeOf(field), "selected")
            compare(findChild(field, "backgroundRect").color, Style.colorFocusA_Base)
            tryCompare(field, "height", 93)
            verify(String(findChild(field, "stateIcon").source).indexOf("InputField_edit") >= 0)
            verify(!field.isCurrentActiveFocus)
            field.setTextFocus(true)
            verify(field.isCurrentActiveFocus)
            tryCompare(field, "height", 127)
            verify(String(findChild(field, "stateIcon").source).indexOf("InputField_accept") >= 0)
            compare(findChild(field, "rectBottomLine").opacity, 1)
            field.error = true
            verify(String(findChild(field, "stateIcon").source).indexOf("InputField_error") >= 0)
            compare(findChild(field, "stateIcon").color, Style.colorRed)
            verify(String(findChild(readOnlyField, "stateIcon").source).indexOf("InputField_lock") >= 0)
        }

        function test_tapPlacesTheCursorAtASegment_data() {
            return [
                { tag: "first group", text: "12:34:56", at: 1, cursor: 0, toBegin: true },
                { tag: "between 3 and 4", text: "12:34:56", at: 4, cursor: 3, toBegin: true },
                { tag: "last group", text: "12:34:56", at: 7, cursor: 6, toBegin: true },
                { tag: "no separator", text: "12345", at: 3, cursor: 0, toBegin: true },
                { tag: "no separator, pressed place", text: "12345", at: 3, cursor: 3, toBegin: false }
            ]
        }

        function test_tapPlacesTheCursorAtASegment(data) {
            field.text = data.text
            field.forceCursorToBeginWhenClicked = data.toBegin
            enterMode(field, "editing")
            var clicked = clickedSpy
            clicked.clear()
            var rect = field.textField.positionToRectangle(data.at)
            mouseClick(field.textField, rect.x + 1, field.textField.height / 2)
            compare(field.cursorPosition, data.cursor)
            compare(clicked.count, 1)
        }

        function test_savedValue() {
            field.text = "42"
            field.handleEscape = true
            enterMode(field, "editing")
            compare(field.oldTextField, "42")
            keyClick(Qt.Key_Delete)
            // The hint shows the saved value.
            compare(field.text, "")
            // An unacceptable entry keeps its saved value for the reopened edit.
            field.validator = Qt.createQmlObject("import QtQuick; IntValidator { bottom: 1; top: 99 }", field)
            field.setTextFocus(false)
            compare(field.oldTextField, "42")
            field.setTextFocus(true)
            keyClick(Qt.Key_Escape)
            compare(field.text, "42")
            compare(modeOf(field), "selected")
            compare(field.oldTextField, undefined)
            field.validator = null
        }

        function test_escapeWithoutSavedValueKeepsTheText() {
            field.text = "42"
            field.handleEscape = true
            enterMode(field, "editing")
            // A Return that the page leaves alone finishes the edit once already.
            keyClick(Qt.Key_Return)
            compare(field.oldTextField, undefined)
            keyClick(Qt.Key_5)
            keyClick(Qt.Key_Escape)
            compare(modeOf(field), "selected")
            compare(field.text, "542")
        }

        function test_readOnlyEndsTheEdit() {
            field.text = "42"
            enterMode(field, "editing")
            field.readOnly = true
            compare(modeOf(field), "selected")
            verify(!field.isCurrentActiveFocus)
        }

        function test_selectedFieldReopensOnFocusBack() {
            field.text = "42"
            enterMode(field, "selected")
            field.cursorPosition = 2
            elsewhere.forceActiveFocus()
            field.forceActiveFocus()
            compare(modeOf(field), "editing")
            compare(field.cursorPosition, 0)
        }
    }

    SignalSpy {
        id: clickedSpy
        target: field
        signalName: "textFieldClicked"
    }

    // ---- Input box field ----

    TestCase {
        name: "NestedTextFieldItem"
        when: windowShown

        function init() {
            resetLineInputs()
            inputBox.visible = true
            inputBox.boxKeys = []
            boxField.validator = null
            boxField.cancelling = false
            boxField.oldTextField = undefined
            boxField.text = ""
        }

        function cleanup() {
            inputBox.visible = false
        }

        // The box opens: the old text shown, editing, all of it selected.
        function openBox(text) {
            elsewhere.forceActiveFocus()
            boxField.text = text
            boxField.forceActiveFocus()
            boxField.selectAll()
        }

        function test_cancelRestoresTheStartOfTheEdit_data() {
            return [
                { tag: "acceptable", validator: false, keys: [Qt.Key_9] },
                { tag: "emptied under an integer validator", validator: true, keys: [Qt.Key_Delete] }
            ]
        }

        function test_cancelRestoresTheStartOfTheEdit(data) {
            if (data.validator)
                boxField.validator = Qt.createQmlObject("import QtQuick; IntValidator {}", boxField)
            openBox("123")
            verify(boxField.textActiveFocus)
            compare(boxField.selectionEnd - boxField.selectionStart, 3)
            for (var i = 0; i < data.keys.length; ++i)
                keyClick(data.keys[i])
            verify(boxField.text !== "123")
            // The box cancels while its keyboard is open.
            boxField.cancelling = true
            boxField.setTextFocus(false)
            compare(boxField.text, "123")
            verify(!boxField.cancelling)
            compare(boxField.oldTextField, undefined)

            // The next edit keeps what the operator types.
            openBox("123")
            keyClick(Qt.Key_4)
            keyClick(Qt.Key_5)
            boxField.setTextFocus(false)
            compare(boxField.text, "45")
            openBox(boxField.text)
            boxField.setTextFocus(false)
            compare(boxField.text, "45")
        }

        function test_keysGoToTheBoxFirst() {
            openBox("77")
            keyClick(Qt.Key_1)
            compare(inputBox.boxKeys[0], Qt.Key_1)
            keyClick(Qt.Key_Escape)
            // The box saw Escape before the field cancelled the edit.
            verify(inputBox.boxKeys.indexOf(Qt.Key_Escape) >= 0)
            compare(boxField.text, "77")
            verify(!boxField.textActiveFocus)
            verify(!boxField.cancelling)
        }

        function test_returnEndsTheEditWithTheText() {
            openBox("77")
            keyClick(Qt.Key_3)
            keyClick(Qt.Key_Return)
            verify(!boxField.textActiveFocus)
            compare(boxField.text, "3")
        }

        function test_deleteEmptiesEvenReadOnly() {
            boxField.readOnly = true
            openBox("77")
            verify(boxField.textActiveFocus)
            keyClick(Qt.Key_Delete)
            compare(boxField.text, "")
            boxField.readOnly = false
        }

        function test_greenVariant() {
            compare(findChild(boxField, "rectBackground").color, Style.colorGreen)
            compare(findChild(boxField, "stateIcon").color, Style.colorFocus6_Base)
            boxField.error = true
            // The green card keeps its colours; only the icon tells the error.
            compare(findChild(boxField, "stateIcon").color, Style.colorFocus6_Base)
            verify(String(findChild(boxField, "stateIcon").source).indexOf("InputField_error") >= 0)
            boxField.error = false
            var other = createTemporaryObject(nestedComponent, applicationQML)
            compare(findChild(other.field, "rectBackground").color, Style.colorLevel1_Over)
        }

        function test_lateForwardingForwardsNothing() {
            var other = createTemporaryObject(nestedComponent, applicationQML, { y: 400 })
            other.field.keysForwardTo = [inputBox]
            other.field.forceActiveFocus()
            verify(other.field.textActiveFocus)
            keyClick(Qt.Key_1)
            compare(inputBox.boxKeys, [])
            compare(other.field.text, "1")
        }

        function test_iconCommits() {
            openBox("77")
            keyClick(Qt.Key_8)
            mouseClick(findChild(boxField, "stateIcon"))
            tryVerify(function() { return !boxField.textActiveFocus })
            compare(boxField.text, "8")
            // The posted Return was offered to the box first.
            verify(inputBox.boxKeys.indexOf(Qt.Key_Return) >= 0)
        }
    }

    // ---- On-screen keyboard ----

    TestCase {
        name: "CustomKeyboard"
        when: windowShown

        function keys() {
            return findChild(keyboard, "extendedKeyboard")
        }

        function key(name) {
            var found = findChild(keyboard, name)
            verify(found, name)
            return found
        }

        function tap(name) {
            mouseClick(key(name))
            wait(0)
        }

        function init() {
            resetLineInputs()
            keys().shift = false
            keys().symbols = false
            keyboard.virtualKeyboardItem = undefined
            keyboard.open = false
            page.objectName = "entryPage"
            field.handleEscape = false
            field.handleReturn = false
            field.readOnly = false
            field.inputMask = ""
            field.oldTextField = undefined
            field.text = ""
        }

        // Keys by row and place: "key_<row>_<index>".
        function test_taps_data() {
            return [
                { tag: "letter", taps: ["key_2_1"], text: "a", cursor: 1 },
                { tag: "digit", taps: ["key_0_9"], text: "0", cursor: 1 },
                { tag: "shift lasts one letter", taps: ["key_3_0", "key_2_1", "key_2_1"], text: "Aa", cursor: 2 },
                { tag: "shift twice is off", taps: ["key_3_0", "key_3_0", "key_2_1"], text: "a", cursor: 1 },
                { tag: "symbols face", taps: ["key_4_0", "key_1_1"], text: "\u00D7", cursor: 1 },
                { tag: "symbols stay on", taps: ["key_4_0", "key_2_2", "key_2_3"], text: "@#", cursor: 2 },
                { tag: "back to letters", taps: ["key_4_0", "key_4_0", "key_2_1"], text: "a", cursor: 1 },
                { tag: "blank shift key on symbols", start: "ab", at: 1, taps: ["key_4_0", "key_3_0"], text: "ab", cursor: 1 },
                { tag: "blank half key", start: "ab", at: 1, taps: ["key_2_0", "key_2_10"], text: "ab", cursor: 1 },
                { tag: "space in the middle", start: "ab", at: 1, taps: ["key_4_2"], text: "a b", cursor: 2 },
                { tag: "comma and full stop", taps: ["key_4_1", "key_4_3"], text: ",.", cursor: 2 },
                { tag: "backspace", start: "abc", at: 2, taps: ["key_3_8"], text: "ac", cursor: 1 },
                { tag: "backspace at 0", start: "abc", at: 0, taps: ["key_3_8"], text: "abc", cursor: 0 },
                { tag: "DEL", start: "abc", at: 1, taps: ["keyDel"], text: "", cursor: 0 },
                { tag: "DEL on empty", start: "", at: 0, taps: ["keyDel"], text: "", cursor: 0 }
            ]
        }

        function test_taps(data) {
            field.text = data.start === undefined ? "" : data.start
            field.forceActiveFocus()
            field.cursorPosition = data.at === undefined ? field.text.length : data.at
            keyboard.virtualKeyboardItem = field.textField
            verify(keyboard.open)
            for (var i = 0; i < data.taps.length; ++i)
                tap(data.taps[i])
            compare(field.text, data.text)
            compare(field.cursorPosition, data.cursor)
            verify(!keys().shift)
            // The target keeps the focus while the keys are tapped.
            verify(field.textActiveFocus)
        }

        function test_emptyTargetDisablesDeletion() {
            field.text = ""
            keyboard.virtualKeyboardItem = field.textField
            verify(!key("keyDel").enabled)
            verify(!key("key_3_8").enabled)
            field.text = "a"
            verify(key("keyDel").enabled)
            verify(key("key_3_8").enabled)
            verify(key("key_2_1").enabled)
            keyboard.virtualKeyboardItem = undefined
            verify(!key("keyDel").enabled)
        }

        function test_heldKeyTypesNothing() {
            field.text = "x"
            field.forceActiveFocus()
            field.cursorPosition = 1
            keyboard.virtualKeyboardItem = field.textField
            mousePress(key("key_2_1"))
            wait(1100)
            mouseRelease(key("key_2_1"))
            wait(20)
            compare(field.text, "x")
            compare(field.cursorPosition, 1)
        }

        function test_layout() {
            compare(keyboard.width, 480)
            compare(keyboard.height, 400)
            compare(key("keyEsc").x, 8)
            compare(key("keyEsc").y, 8)
            compare(key("keyEsc").width, 64)
            compare(key("keyDel").x + key("keyDel").width, 472)
            var first = key("key_1_0")
            fuzzyCompare(first.width, 42.4, 0.01)
            fuzzyCompare(first.height, 56, 0.01)
            var rowTops = [80, 144, 208, 272, 336]
            for (var row = 0; row < 5; ++row) {
                var k = key("key_" + row + "_0")
                fuzzyCompare(k.mapToItem(keyboard, 0, 0).y, rowTops[row], 0.01)
                fuzzyCompare(k.mapToItem(keyboard, 0, 0).x, 8, 0.01)
            }
            fuzzyCompare(key("key_4_2").width, 4 * 47.2 - 4.8, 0.01)
            compare(key("key_4_4").fontPixelSize, 75)
            compare(key("key_4_4").text, "\u21B5")
            compare(key("key_4_0").text, "@#")
            compare(key("key_3_8").text, "\u2190")
            compare(key("keyEsc").text, "ESC")
            compare(key("keyDel").text, "DEL")
            keys().symbols = true
            compare(key("key_4_0").text, "AB")
            compare(key("key_3_0").text, "")
            compare(key("key_1_1").text, "\u00D7")
            compare(key("key_3_3").text, "\"")
            keys().symbols = false
            keys().shift = true
            compare(key("key_1_0").text, "Q")
            compare(key("key_0_0").text, "1")
        }

        function test_stripTexts_data() {
            return [
                { tag: "de_DE", del: "ENTF" },
                { tag: "es_ES", del: "SUPR" },
                { tag: "fr_FR", del: "SUP" },
                { tag: "it_IT", del: "CANC" },
                { tag: "en_EN", del: "DEL" }
            ]
        }

        function test_stripTexts(data) {
            verify(setup.loadLanguage(data.tag))
            compare(key("keyDel").text, data.del)
            compare(key("keyEsc").text, "ESC")
            setup.loadLanguage("en_EN")
        }

        function test_targets_data() {
            return [
                { tag: "line input", target: function() { return bibInput }, opens: true },
                { tag: "edit field's input", target: function() { return field.textField }, opens: true },
                { tag: "input box field", target: function() { return boxField }, opens: true },
                { tag: "plain text input", target: function() { return lowInput }, opens: true },
                { tag: "text field", target: function() { return plainTextField }, opens: true },
                { tag: "edit field's root", target: function() { return field }, opens: false },
                { tag: "read-only field's input", target: function() { return readOnlyField.textField }, opens: false },
                { tag: "digits-only text field", target: function() { return digitsTextField }, opens: false },
                { tag: "nothing", target: function() { return undefined }, opens: false },
                { tag: "a page", target: function() { return page }, opens: false }
            ]
        }

        function test_targets(data) {
            keyboard.virtualKeyboardItem = data.target()
            compare(keyboard.virtualKeyboardItemIsValid, data.opens)
            compare(keyboard.open, data.opens)
        }

        function test_alwaysVisibleKeepsItOpen() {
            applicationQML.isVirtualKeyboardAlwaysVisible = true
            keyboard.virtualKeyboardItem = field.textField
            keyboard.virtualKeyboardItem = readOnlyField.textField
            verify(keyboard.open)
            applicationQML.isVirtualKeyboardAlwaysVisible = false
            keyboard.virtualKeyboardItem = field
            verify(!keyboard.open)
        }

        function test_shiftControl_data() {
            return [
                { tag: "500 px down", target: function() { return lowInput }, page: "entryPage", shift: -128 },
                { tag: "300 px down", target: function() { return midInput }, page: "entryPage", shift: 0 },
                { tag: "program form", target: function() { return lowInput }, page: "prgOStopwatchForm", shift: 0 }
            ]
        }

        function test_shiftControl(data) {
            keyboard.shiftControl = 0
            page.objectName = data.page
            keyboard.virtualKeyboardItem = data.target()
            verify(keyboard.open)
            compare(keyboard.shiftControl, data.shift)
            // Closing gives the page its place back.
            page.objectName = "entryPage"
            keyboard.virtualKeyboardItem = field
            compare(keyboard.shiftControl, 0)
        }

        function test_programFormKeepsTheShift() {
            page.objectName = "entryPage"
            keyboard.virtualKeyboardItem = lowInput
            compare(keyboard.shiftControl, -128)
            page.objectName = "prgOBackupForm"
            keyboard.virtualKeyboardItem = field
            compare(keyboard.shiftControl, -128)
            // With a box open the shift follows again.
            mainItem.messageBoxListCounter = 1
            keyboard.checkMoveForm()
            compare(keyboard.shiftControl, 0)
            mainItem.messageBoxListCounter = 0
        }

        function test_oldTargetDoesNotReopen() {
            keyboard.virtualKeyboardItem = lowInput
            keyboard.virtualKeyboardItem = midInput
            keyboard.open = false
            lowInput.text = "abc"
            lowInput.cursorPosition = 1
            verify(!keyboard.open)
            midInput.text = "abc"
            midInput.cursorPosition = 1
            verify(keyboard.open)
        }

        function test_escapeAndReturnEndTheEdit_data() {
            return [
                { tag: "escape restores", key: "keyEsc", text: "ab" },
                { tag: "return keeps", key: "key_4_4", text: "abx" }
            ]
        }

        function test_escapeAndReturnEndTheEdit(data) {
            field.text = "ab"
            field.handleEscape = true
            field.handleReturn = true
            field.forceActiveFocus()
            field.cursorPosition = 2
            keyboard.virtualKeyboardItem = field.textField
            tap("key_3_2")
            compare(field.text, "abx")
            tap(data.key)
            tryVerify(function() { return !field.textActiveFocus })
            compare(field.text, data.text)
            // The host follows the focus, which now rests on the field's root.
            keyboard.virtualKeyboardItem = field
            verify(!keyboard.open)
        }
    }

    // A key of its own, with multi-tap characters, typing into a plain input.
    Item {
        id: multiTapHost
        // Shown only for its own tests: it lies over the page's keyboard.
        visible: false
        y: 700
        width: 480
        height: 100
        property var virtualKeyboardItem: multiTapInput
        TextInput {
            id: multiTapInput
            width: 200
            height: 40
        }
        CustomKeyboardButton {
            id: multiTapKey
            x: 300
            key: Qt.Key_2
            subText: ["a", "b"]
            virtualKeyboard: multiTapHost
        }
        CustomKeyboardButton {
            id: closeKey
            x: 400
            closeKeyboard: true
            key: Qt.Key_3
            virtualKeyboard: multiTapHost
        }
    }

    SignalSpy {
        id: closeSpy
        target: closeKey
        signalName: "close"
    }

    TestCase {
        name: "CustomKeyboardButton"
        when: windowShown

        function init() {
            multiTapHost.visible = true
        }

        function cleanup() {
            multiTapHost.visible = false
        }

        function test_multiTap() {
            multiTapInput.text = ""
            multiTapInput.forceActiveFocus()
            mouseClick(multiTapKey)
            tryCompare(multiTapInput, "text", "2")
            verify(multiTapKey.inChanging)
            mouseClick(multiTapKey)
            tryCompare(multiTapInput, "text", "a")
            mouseClick(multiTapKey)
            tryCompare(multiTapInput, "text", "b")
            // Past the last alternative the window sends nothing.
            mouseClick(multiTapKey)
            wait(50)
            compare(multiTapInput.text, "b")
            // The window closes a second after the last tap; the next tap types the key again.
            tryCompare(multiTapKey, "inChanging", false, 2000)
            compare(multiTapKey.subTextIndex, 0)
            mouseClick(multiTapKey)
            tryCompare(multiTapInput, "text", "b2")
        }

        function test_closeKeyOnlyCloses() {
            multiTapInput.text = ""
            multiTapInput.forceActiveFocus()
            closeSpy.clear()
            mouseClick(closeKey)
            tryCompare(closeSpy, "count", 1)
            wait(50)
            compare(multiTapInput.text, "")
        }
    }
}
