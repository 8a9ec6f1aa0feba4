import QtQuick
import QtTest
import veltrano.Kov3 1.0

// The program's box objects over the shell's boxes: calls from the GUI
// thread, which wait in a local loop while the keys arrive, and from two
// worker threads at once, each getting its own answer; without "mainItem"
// the failure results come back at once.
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
}
