import QtQuick
import QtQuick.Controls
import QtTest
import veltrano.Kov3 1.0

// The modal boxes of the main window, made by the box host and opened as the
// native box objects open them, answered by keys, touches and time-outs; the
// host's list, names and focus hand-over with boxes opened in a row.
TestCase {
    name: "Boxes"
    when: windowShown

    property var root
    property var host
    property var answers: []

    readonly property int esc: Kov3Enum.QKEY_ESCAPE
    readonly property int ret: Kov3Enum.QKEY_RETURN
    readonly property int ent: Kov3Enum.QKEY_ENTER
    readonly property int del: Kov3Enum.QKEY_DELETE
    readonly property int f1: Kov3Enum.QKEY_F1
    readonly property int f2: Kov3Enum.QKEY_F1 + 1
    readonly property int f3: Kov3Enum.QKEY_F1 + 2
    readonly property int f4: Kov3Enum.QKEY_F1 + 3
    readonly property int f5: Kov3Enum.QKEY_F1 + 4

    function initTestCase() {
        var component = Qt.createComponent("qrc:/main.qml")
        if (component.status !== Component.Ready)
            fail("qrc:/main.qml: " + component.errorString())
        root = component.createObject(null, { "appSplash": false })
        verify(root !== null)
        host = findChild(root.mainForm, "mainItem")
        verify(host)
        root.mainForm.requestActivate()
        tryVerify(function() { return root.mainForm.active }, 3000)
    }

    function cleanupTestCase() {
        root.destroy()
    }

    function init() {
        answers = []
        application.isClosing = false
    }

    function cleanup() {
        // A box a failed test left open closes without an answer.
        while (host.messageBoxListCounter > 0) {
            var box = host.getLastMessageBox()
            box.setClose()
            host.removeMessageBox(box)
            box.destroy()
        }
    }

    function record(box) {
        box.setResult.connect(function(result, extra) {
            answers.push(extra === undefined ? [result] : [result, extra])
        })
        return box
    }

    function messageBox(args) {
        var box = record(host.addMessageBox())
        if (args === "cancel") {
            box.setTitle("Battery calibration")
            box.setVisibleWithCancel()
        } else {
            box.setVisible.apply(box, args)
        }
        return box
    }

    function press(action, box) {
        if (typeof action === "string") {
            if (action === "repeatF1") {
                setup.autoRepeatPress(Qt.Key_F1)
            } else {
                // A touch on a button: "tap" and the button's number.
                var button = findChild(box, "buttonF" + action.substring(3))
                verify(button && button.visible, action)
                waitForItemPolished(button.parent)
                mouseClick(button, button.width / 2, button.height / 2)
            }
        } else {
            keyClick(action)
        }
    }

    readonly property var notice: ["Saved", "", "", "", "", "", 0, 0, 0]
    readonly property var sure: ["Delete\nAre you sure?", "Yes", "No", "", "", "", 0, f2, f1]
    readonly property var question: ["Delete selected race?", "CANCEL", "DELETE", "", "", "", 0, 0, 0]
    readonly property var noF2: ["Three", "A", "", "C", "D", "", 0, 0, 0]
    readonly property var onlyF3: ["One", "", "", "C", "", "", 0, 0, 0]

    function test_messageBoxKeys_data() {
        var rows = []
        function add(tag, args, action, expected) {
            rows.push({ tag: tag, args: args, action: action, expected: expected })
        }
        add("notice Escape", notice, Qt.Key_Escape, esc)
        add("notice Enter", notice, Qt.Key_Enter, ent)
        add("notice Return", notice, Qt.Key_Return, ret)
        add("notice Delete", notice, Qt.Key_Delete, del)
        add("notice F1", notice, Qt.Key_F1, null)
        add("notice Menu", notice, Qt.Key_Menu, null)
        add("sure F1", sure, Qt.Key_F1, f1)
        add("sure F2", sure, Qt.Key_F2, f1)
        add("sure F3", sure, Qt.Key_F3, f2)
        add("sure F4", sure, Qt.Key_F4, f2)
        add("sure Enter", sure, Qt.Key_Enter, f1)
        add("sure Return", sure, Qt.Key_Return, f1)
        add("sure Escape", sure, Qt.Key_Escape, f2)
        add("sure Delete", sure, Qt.Key_Delete, f2)
        add("sure F5", sure, Qt.Key_F5, null)
        add("sure Menu", sure, Qt.Key_Menu, null)
        add("sure auto-repeat", sure, "repeatF1", null)
        add("sure tap Yes", sure, "tap1", f1)
        add("sure tap No", sure, "tap2", f2)
        add("question F2", question, Qt.Key_F2, f1)
        add("question F3", question, Qt.Key_F3, f2)
        add("question Escape", question, Qt.Key_Escape, esc)
        add("question Delete", question, Qt.Key_Delete, del)
        add("question Return", question, Qt.Key_Return, ret)
        add("question tap DELETE", question, "tap2", f2)
        add("no F2: F1", noF2, Qt.Key_F1, f1)
        add("no F2: F2", noF2, Qt.Key_F2, f3)
        add("no F2: F3", noF2, Qt.Key_F3, f4)
        add("no F2: F4", noF2, Qt.Key_F4, null)
        add("only F3: F1", onlyF3, Qt.Key_F1, f3)
        add("only F3: F4", onlyF3, Qt.Key_F4, f3)
        add("only F3: tap", onlyF3, "tap3", f3)
        add("with cancel: F2", "cancel", Qt.Key_F2, f3)
        add("with cancel: Escape", "cancel", Qt.Key_Escape, esc)
        add("with cancel: tap", "cancel", "tap3", f3)
        return rows
    }

    function test_messageBoxKeys(data) {
        var box = messageBox(data.args)
        compare(host.messageBoxListCounter, 1)
        compare(box.objectName, "messageBox0")
        verify(box.activeFocus)
        verify(!root.mainForm.stack.enabled)
        press(data.action, box)
        if (data.expected === null) {
            wait(20)
            compare(answers.length, 0)
            verify(box.visible)
            verify(box.activeFocus)
            return
        }
        tryCompare(answers, "length", 1)
        compare(answers[0][0], data.expected)
        verify(!box.visible)
        compare(host.messageBoxListCounter, 0)
        verify(root.mainForm.stack.enabled)
        verify(root.mainForm.stack.activeFocus)
        box.destroy()
    }

    function test_messageBoxLayout() {
        var box = messageBox(noF2)
        var row = findChild(box, "rowBottomButtons")
        var b = [findChild(box, "buttonF1"), findChild(box, "buttonF2"), findChild(box, "buttonF3"),
                 findChild(box, "buttonF4")]
        compare(b.map(function(x) { return x.appearance }), [1, 2, 1, 1])
        compare(b.map(function(x) { return x.visible }), [true, false, true, true])
        var quarter = (row.width - 2 * 5) / 4
        fuzzyCompare(b[0].width, quarter, 0.01)
        verify(b[0].radiusBottomLeft && !b[0].radiusBottomRight)
        verify(b[3].radiusBottomRight && !b[3].radiusBottomLeft)
        compare(b[2].key, f2)
        // The subtitle replaces every line after the first.
        box.setTitle("A")
        box.setSubTitle("B")
        box.setSubTitle("C")
        compare(box.headerText, "A\nC")
        keyClick(Qt.Key_F1)
        box.destroy()
        // A notice is the panel alone.
        box = messageBox(notice)
        verify(!findChild(box, "rowBottomButtons").visible)
        keyClick(Qt.Key_Escape)
        box.destroy()
    }

    function test_noticeTimeout() {
        var box = messageBox(["Gone soon", "", "", "", "", "", 60, 0, 0])
        tryCompare(answers, "length", 1, 2000)
        compare(answers[0][0], 0)
        verify(!box.visible)
        box.destroy()
        // Answered early, the timer never fires afterwards.
        answers = []
        box = messageBox(["Gone soon", "", "", "", "", "", 60, 0, 0])
        keyClick(Qt.Key_Enter)
        wait(150)
        compare(answers.length, 1)
        compare(answers[0][0], ent)
        box.destroy()
    }

    function openInput(value, method, maxLength, mask, buttons) {
        var box = record(host.addInputBox())
        box.setVisible(true, "Enter", value, buttons[0], buttons[1], buttons[2], buttons[3], "", method, maxLength,
                       {}, mask)
        return box
    }

    function test_inputBox_data() {
        var digits = Qt.ImhDigitsOnly
        var okCancel = ["CANCEL", "OK", "", ""]
        var K = Qt
        return [
            { tag: "007 opens as 7, all selected, F3 answers while editing", value: "007", method: digits,
              max: 5, mask: "", shown: "7", keys: [K.Key_5, K.Key_F3], key: f2, text: "5" },
            { tag: "letters open as 0", value: "abc", method: digits, max: 5, mask: "", shown: "0",
              keys: [K.Key_Return, K.Key_Return], key: ret, text: "0" },
            { tag: "a time stays as it is", value: "12:30", method: digits, max: 8, mask: "", shown: "12:30",
              keys: [K.Key_Return, K.Key_Return], key: ret, text: "12:30" },
            { tag: "empty", value: "", method: digits, max: 5, mask: "", shown: "",
              keys: [K.Key_4, K.Key_Enter, K.Key_Enter], key: ret, text: "4" },
            { tag: "cut to the maximum", value: "123456", method: digits, max: 3, mask: "", shown: "123",
              keys: [K.Key_Escape, K.Key_F1], key: f1, text: "123" },
            { tag: "text: Enter twice", value: "ab", method: 0, max: 100, mask: "", shown: "ab",
              keys: [K.Key_X, K.Key_Y, K.Key_Enter, K.Key_Enter], key: ret, text: "xy" },
            { tag: "Escape twice restores", value: "42", method: digits, max: 5, mask: "", shown: "42",
              keys: [K.Key_9, K.Key_Escape, K.Key_Escape], key: esc, text: "42" },
            { tag: "text: F-keys wait for the end of the edit", value: "", method: 0, max: 100, mask: "",
              shown: "", keys: [K.Key_A, K.Key_F2, K.Key_Return, K.Key_F3], key: f2, text: "a" },
            { tag: "input mask", value: "192.168.1.2", method: digits, max: 100, mask: "999.999.999.999;0",
              shown: "192.168.1.2", keys: [K.Key_Return, K.Key_Return], key: ret, text: "192.168.1.2" },
        ]
    }

    function test_inputBox(data) {
        var box = openInput(data.value, data.method, data.max, data.mask, ["CANCEL", "OK", "", ""])
        compare(box.objectName, "inputBox0")
        var field = findChild(box, "textField")
        if (data.mask === "")
            compare(box.text, data.shown)
        verify(field.textActiveFocus)
        compare(box.isDigitsOnly, data.method === Qt.ImhDigitsOnly)
        if (data.method !== Qt.ImhDigitsOnly) {
            // Free text: the keyboard in place of the buttons while editing.
            var keyboard = findChild(box, "keyboard")
            verify(keyboard.open)
            verify(!findChild(box, "rowBottomButtons").visible)
        }
        for (var i = 0; i < data.keys.length; ++i)
            keyClick(data.keys[i])
        tryCompare(answers, "length", 1)
        compare(answers[0][0], data.key)
        if (data.mask === "")
            compare(answers[0][1], data.text)
        else
            compare(answers[0][1], field.displayText)
        verify(!box.visible)
        box.destroy()
    }

    function test_inputBoxTap() {
        var box = openInput("5", Qt.ImhDigitsOnly, 5, "", ["CANCEL", "OK", "", ""])
        var ok = findChild(box, "buttonF2")
        mouseClick(ok, ok.width / 2, ok.height / 2)
        tryCompare(answers, "length", 1)
        compare(answers[0], [f2, "5"])
        box.destroy()
    }

    function openCombo(index, list, texts) {
        var box = record(host.addInputComboBox())
        box.setVisible(index, "Report type", list, texts[0], texts[1], texts[2], "Ok", "Cancel")
        return box
    }

    readonly property var reports: ["Combined", "Only General", "Only By runs", "Only By athletes"]

    function test_comboBox_data() {
        var K = Qt
        var none = [undefined, undefined, undefined]
        return [
            { tag: "Enter at once", index: 2, texts: none, keys: [K.Key_Enter], key: ent, chosen: 2 },
            { tag: "Down then Return", index: 1, texts: none, keys: [K.Key_Down, K.Key_Return], key: ret,
              chosen: 2 },
            { tag: "Down on the last entry", index: 3, texts: none, keys: [K.Key_Down, K.Key_Escape], key: esc,
              chosen: 3 },
            { tag: "no buttons: F-keys never answer", index: 0, texts: none,
              keys: [K.Key_F1, K.Key_F2, K.Key_F5, K.Key_Return], key: ret, chosen: 0 },
            { tag: "F1 and F3: physical F3 nothing, F2 answers F3", index: 0, texts: ["A", "", "C"],
              keys: [K.Key_F3, K.Key_F2], key: f3, chosen: 0 },
            { tag: "empty list", index: 0, texts: none, keys: [K.Key_Return], key: ret, chosen: -1, list: [] },
        ]
    }

    function test_comboBox(data) {
        var box = openCombo(data.index, data.list === undefined ? reports : data.list, data.texts)
        compare(box.objectName, "inputComboBox0")
        verify(box.comboBox.activeFocus)
        compare(box.comboBox.currentIndex, data.list === undefined ? data.index : -1)
        for (var i = 0; i < data.keys.length; ++i)
            keyClick(data.keys[i])
        tryCompare(answers, "length", 1)
        compare(answers[0], [data.key, data.chosen])
        verify(!box.visible)
        compare(host.messageBoxListCounter, 0)
        box.destroy()
    }

    function test_comboBoxTap() {
        var box = openCombo(1, reports, ["BACK", "", "SELECT"])
        var button = findChild(box, "bottomButtonF3")
        verify(button && button.visible)
        mouseClick(button, button.width / 2, button.height / 2)
        tryCompare(answers, "length", 1)
        compare(answers[0], [f3, 1])
        box.destroy()
    }

    // Message, input and message opened in a row close in turn, each handing
    // the keys to the one below.
    function test_nesting() {
        var first = messageBox(notice)
        var input = record(host.addInputBox())
        input.setVisible(true, "Bib", "12", "CANCEL", "OK", "", "", "", Qt.ImhDigitsOnly, 5, {}, "")
        var third = messageBox(question)
        compare([first.objectName, input.objectName, third.objectName], ["messageBox0", "inputBox1", "messageBox2"])
        compare(host.messageBoxListCounter, 3)
        compare(host.getLastMessageBox(), third)
        verify(host.checkLastMessageBox("messageBox2"))
        verify(!host.checkLastMessageBox("inputBox1"))
        verify(third.activeFocus)
        compare(root.mainForm.pushMenu("menu/FirstSelection.qml"), undefined)
        keyClick(Qt.Key_F3)
        compare(answers, [[f2]])
        compare(host.messageBoxListCounter, 2)
        verify(findChild(input, "textField").textActiveFocus)
        keyClick(Qt.Key_Escape)
        keyClick(Qt.Key_Escape)
        compare(answers[1], [esc, "12"])
        verify(first.activeFocus)
        keyClick(Qt.Key_Return)
        compare(answers[2], [ret])
        compare(host.messageBoxListCounter, 0)
        compare(host.getLastMessageBox(), undefined)
        verify(root.mainForm.stack.enabled)
        verify(root.mainForm.stack.activeFocus)
        verify(!findChild(root.mainForm, "rectBoxContainer").visible)
        first.destroy()
        input.destroy()
        third.destroy()
    }

    // A notice under an open box reaches its time-out: the list keeps exactly
    // the open boxes, the top one keeps the keys, and the next box takes a
    // name that no open box carries.
    function test_timeoutUnderneath() {
        var notice = messageBox(["Under", "", "", "", "", "", 80, 0, 0])
        var upper = messageBox(sure)
        compare(upper.objectName, "messageBox1")
        tryCompare(answers, "length", 1, 2000)
        compare(answers[0], [0])
        verify(!notice.visible)
        compare(host.messageBoxListCounter, 1)
        compare(host.messageBoxList[0], upper)
        compare(host.getLastMessageBox(), upper)
        verify(upper.activeFocus)
        var next = messageBox(question)
        verify(next.objectName !== upper.objectName, next.objectName)
        compare(next.objectName, "messageBox2")
        keyClick(Qt.Key_Escape)
        compare(answers[1], [esc])
        verify(upper.activeFocus)
        keyClick(Qt.Key_F1)
        compare(answers[2], [f1])
        compare(host.messageBoxListCounter, 0)
        notice.destroy()
        upper.destroy()
        next.destroy()
    }

    function test_closingApplication() {
        var box = messageBox(notice)
        verify(host.checkLastMessageBox("messageBox0"))
        application.isClosing = true
        verify(!host.checkLastMessageBox("messageBox0"))
        application.isClosing = false
        keyClick(Qt.Key_Escape)
        box.destroy()
    }

    // A box that goes before it opens (the driver could not open it) leaves the list.
    function test_destroyedUnopened() {
        var box = host.addMessageBox()
        compare(host.messageBoxListCounter, 1)
        box.destroy()
        tryCompare(host, "messageBoxListCounter", 0)
    }
}
