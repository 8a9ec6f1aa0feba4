import QtQuick
import QtTest
import veltrano.Kov3 1.0

// The program's box objects over the shell's boxes: calls from the GUI
// thread, which wait in a local loop while the keys arrive, and from two
// worker threads at once, each getting its own answer; without "mainItem"
// the failure results come back at once; closing the application ends every
// wait. The locked-events box lists the dialog's impulses and answers with the
// key, the selected row and the kind filter.
TestCase {
    name: "NativeBoxes"
    when: windowShown

    property var root
    property var host
    property var pending: []

    function initTestCase() {
        var component = Qt.createComponent("qrc:/main.qml")
        if (component.status !== Component.Ready)
            fail("qrc:/main.qml: " + component.errorString())
        root = component.createObject(null, { "appSplash": false })
        host = findChild(root.mainForm, "mainItem")
        root.mainForm.requestActivate()
        tryVerify(function() { return root.mainForm.active }, 3000)
        setup.useWindow(root.mainForm)
    }

    function cleanupTestCase() {
        setup.dropApplication()
        setup.useWindow(null)
        root.destroy()
    }

    Timer {
        id: operator
        interval: 30
        repeat: true
        // Each step runs once the box of the waiting call is there.
        onTriggered: {
            if (pending.length === 0 || host.messageBoxListCounter === 0)
                return
            var step = pending.shift()
            step()
            if (pending.length === 0)
                stop()
        }
    }

    function answerWith(steps) {
        pending = steps
        operator.start()
    }

    function test_fromGuiThread() {
        var seen = ""
        answerWith([function() { keyClick(Qt.Key_Return) }])
        verify(nativeMessageBox.sure("Delete all races"))
        answerWith([function() { keyClick(Qt.Key_Escape) }])
        verify(!nativeMessageBox.sure("Delete all races"))
        // Text and number: the timed notice, never a question named "1500".
        answerWith([function() {
            var box = host.getLastMessageBox()
            seen = box.headerText + "|" + box.textF1 + "|" + box.visibleTimer.interval
            keyClick(Qt.Key_Escape)
        }])
        nativeMessageBox.show("Saved", 1500)
        compare(seen, "Saved||1500")
        answerWith([function() { keyClick(Qt.Key_F3) }])
        compare(nativeMessageBox.show("Delete selected race?", "CANCEL", "DELETE"), Kov3Enum.QKEY_F2)
        compare(host.messageBoxListCounter, 0)
    }

    function test_inputFromGuiThread() {
        answerWith([function() { keyClick(Qt.Key_4) }, function() { keyClick(Qt.Key_F3) }])
        compare(nativeInputBox.qmlShow("Bib", "12", "CANCEL", "OK", "", "", "", Qt.ImhDigitsOnly, 5), Kov3Enum.QKEY_F2)
        compare(nativeInputBox.resultKey, Kov3Enum.QKEY_F2)
        compare(nativeInputBox.resultString, "4")
        answerWith([function() { keyClick(Qt.Key_Down) }, function() { keyClick(Qt.Key_Return) }])
        compare(nativeInputComboBox.show(1, "Report type", ["Combined", "Only General", "Only By runs"]),
                Kov3Enum.QKEY_RETURN)
        compare(nativeInputComboBox.resultIndex, 2)
    }

    function test_twoWorkersAtOnce() {
        setup.sureFromWorker(1, "Annul")
        tryCompare(host, "messageBoxListCounter", 1)
        setup.inputFromWorker(2, "Group", "3")
        tryCompare(host, "messageBoxListCounter", 2)
        var top = host.getLastMessageBox()
        compare(top.objectName, "inputBox1")
        tryVerify(function() { return findChild(top, "textField").textActiveFocus })
        keyClick(Qt.Key_7)
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Return)
        tryVerify(function() { return setup.workerResult(2) !== undefined })
        compare(setup.workerResult(2), [Kov3Enum.QKEY_RETURN, "7"])
        compare(setup.workerResult(1), undefined)
        tryVerify(function() { return host.getLastMessageBox().activeFocus })
        keyClick(Qt.Key_F3)
        tryVerify(function() { return setup.workerResult(1) !== undefined })
        compare(setup.workerResult(1), false)
        tryCompare(host, "messageBoxListCounter", 0)
    }

    function test_withoutHost() {
        compare(setup.askWithoutHost(), [false, Kov3Enum.QKEY_ESCAPE, 0, "1", 0, "kept", 0])
        compare(host.messageBoxListCounter, 0)
        setup.useWindow(root.mainForm)
    }

    function rawEventsAnswer(slot, steps) {
        setup.rawEventsFromWorker(slot, steps.line)
        tryCompare(host, "messageBoxListCounter", 1)
        var box = host.getLastMessageBox()
        compare(box.objectName, "rawEventsBox0")
        tryVerify(function() { return box.visible && box.activeFocus })
        compare(box.listView.count, 3)
        compare(box.kindFilterShown, steps.filterShown)
        for (var i = 0; i < steps.keys.length; ++i)
            keyClick(steps.keys[i])
        tryVerify(function() { return setup.workerResult(slot) !== undefined })
        tryCompare(host, "messageBoxListCounter", 0)
        return setup.workerResult(slot)
    }

    function test_rawEventsBox_data() {
        return [
            { tag: "all lines: handle the selected row", line: "ALL LINES", filterShown: true,
              keys: [Qt.Key_Down, Qt.Key_F2], expected: [Kov3Enum.QKEY_F2, 1, 0] },
            { tag: "all lines: handle the stops", line: "ALL LINES", filterShown: true,
              keys: [Qt.Key_Right, Qt.Key_Right, Qt.Key_Right, Qt.Key_F3], expected: [Kov3Enum.QKEY_F3, 0, 3] },
            { tag: "all lines: the filter turns round", line: "ALL LINES", filterShown: true,
              keys: [Qt.Key_Left, Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_F4],
              expected: [Kov3Enum.QKEY_F4, 2, 3] },
            { tag: "escape is quit", line: "ALL LINES", filterShown: true,
              keys: [Qt.Key_Down, Qt.Key_Escape], expected: [Kov3Enum.QKEY_F5, 1, 0] },
            { tag: "F1 without caption does nothing", line: "ALL LINES", filterShown: true,
              keys: [Qt.Key_F1, Qt.Key_F5], expected: [Kov3Enum.QKEY_F5, 0, 0] },
            { tag: "one line has no kind filter", line: "START", filterShown: false,
              keys: [Qt.Key_Right, Qt.Key_F3], expected: [Kov3Enum.QKEY_F3, 0, 0] }
        ]
    }

    function test_rawEventsBox(data) {
        var name = data.line === "START" ? "LockedRawEventsModelSTART" : "LockedRawEventsModelAll"
        setup.publishLockedEvents(name, true)
        compare(rawEventsAnswer(3, data), data.expected)
        setup.publishLockedEvents(name, false)
    }

    // The application's one-line dialog over the real box: held impulses of
    // a start and a stop kind; F2 hands on the selected row only, F3 all of
    // them, F5 changes nothing.
    function test_lockedEventsDialog_data() {
        return [
            { tag: "handle selected", keys: [Qt.Key_Down, Qt.Key_F2], expected: [[1, 3], [], [2]] },
            { tag: "handle all", keys: [Qt.Key_F3], expected: [[], [1, 3], [2]] },
            { tag: "quit", keys: [Qt.Key_Down, Qt.Key_F5], expected: [[1, 2, 3], [], []] }
        ]
    }

    function test_lockedEventsDialog(data) {
        setup.makeApplication()
        var seen = ""
        var steps = [function() {
            var box = host.getLastMessageBox()
            seen = box.headerText + "|" + box.lineName + "|" + box.listView.count + "|" + box.kindFilterShown
        }]
        for (var i = 0; i < data.keys.length; ++i)
            steps.push((function(key) { return function() { keyClick(key) } })(data.keys[i]))
        answerWith(steps)
        compare(setup.runLineDialog(), data.expected)
        compare(seen, "Handle 3 START LCK events|START|3|false")
        compare(host.messageBoxListCounter, 0)
    }

    // The application's closing ends the waits of two workers and of the GUI
    // thread; while it closes a new request does not wait at all.
    function test_closingEndsEveryWait() {
        setup.makeApplication()
        setup.sureFromWorker(1, "Annul")
        tryCompare(host, "messageBoxListCounter", 1)
        setup.inputFromWorker(2, "Group", "3")
        tryCompare(host, "messageBoxListCounter", 2)
        setup.publishLockedEvents("LockedRawEventsModelAll", true)
        setup.rawEventsFromWorker(4, "ALL LINES")
        tryCompare(host, "messageBoxListCounter", 3)
        answerWith([function() { setup.setApplicationClosing(true) }])
        verify(!nativeMessageBox.sure("Quit"))
        tryVerify(function() {
            return setup.workerResult(1) !== undefined && setup.workerResult(2) !== undefined
                    && setup.workerResult(4) !== undefined
        })
        compare(setup.workerResult(1), false)
        compare(setup.workerResult(2)[0], 0)
        compare(setup.workerResult(4), [0, 0, undefined])
        tryCompare(host, "messageBoxListCounter", 0)
        verify(!nativeMessageBox.sure("Again"))
        compare(host.messageBoxListCounter, 0)
        setup.setApplicationClosing(false)
        setup.publishLockedEvents("LockedRawEventsModelAll", false)
    }
}
