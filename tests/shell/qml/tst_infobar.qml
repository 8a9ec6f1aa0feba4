import QtQuick
import QtTest
import "qrc:/resources/styles"

// The information bar's queue and slides, posts from other threads, and the
// wait overlay.
TestCase {
    name: "InfoBar"
    when: windowShown

    property var root
    property Item infoBar
    property Item text
    property var timer

    function initTestCase() {
        var component = Qt.createComponent("qrc:/main.qml")
        if (component.status !== Component.Ready)
            fail("qrc:/main.qml: " + component.errorString())
        root = component.createObject(null, { "appSplash": false })
        verify(root !== null)
        infoBar = findChild(root.mainForm, "infoBar")
        text = findChild(root.mainForm, "txtInfoBar")
        timer = findChild(root.mainForm, "timerShowInfo")
        verify(infoBar && text && timer)
    }

    function cleanupTestCase() {
        root.destroy()
    }

    // Back to a hidden bar with an empty queue.
    function init() {
        infoBar.infos.clear()
        timer.stop()
        infoBar.state = ""
        tryCompare(infoBar, "opacity", 0, 2000)
        tryCompare(infoBar, "y", -32, 2000)
        wait(50)
    }

    function queued() {
        var list = []
        for (var i = 0; i < infoBar.infos.count; ++i)
            list.push(infoBar.infos.get(i).message + "/" + infoBar.infos.get(i).color)
        return list
    }

    function test_firstMessageShowsAtOnce() {
        infoBar.add("Saved", 1000, Style.colorGreen)
        compare(text.text, "Saved")
        compare(infoBar.state, "showInfoBar")
        verify(timer.running)
        compare(timer.interval, 1000)
        compare(String(infoBar.color), String(Style.colorGreen))
        compare(queued(), [])
        tryCompare(infoBar, "y", 0, 1000)
        compare(infoBar.opacity, 1)
    }

    function test_repeatsAreDropped() {
        infoBar.add("A", 5000, Style.colorRed)
        // The message shown, posted again while the queue is empty.
        infoBar.add("A", 5000, Style.colorRed)
        compare(queued(), [])
        infoBar.add("B", 1000, Style.colorRed)
        infoBar.add("B", 1000, Style.colorRed)
        infoBar.add("B", 1000, Style.colorRed)
        compare(queued(), ["B/" + Style.colorRed])
        // The same text in another colour is another message.
        infoBar.add("B", 1000, Style.colorYellow)
        compare(queued(), ["B/" + Style.colorRed, "B/" + Style.colorYellow])
        // The one before the last counts too; older ones do not.
        infoBar.add("B", 1000, Style.colorRed)
        compare(queued().length, 2)
        infoBar.add("C", 1000, Style.colorRed)
        infoBar.add("B", 1000, Style.colorRed)
        compare(queued().length, 4)
    }

    function test_messagesFollowInTurn() {
        infoBar.add("first", 300, Style.colorRed)
        infoBar.add("second", 300, Style.colorGreen)
        compare(text.text, "first")
        // Its time from the start of its slide-in, then 600 ms out, then the next.
        wait(400)
        compare(text.text, "first")
        compare(infoBar.state, "")
        tryCompare(text, "text", "second", 1500)
        compare(infoBar.state, "showInfoBar")
        compare(String(infoBar.color), String(Style.colorGreen))
        compare(queued(), [])
    }

    function test_tapHidesAtOnce() {
        infoBar.add("tap me", 10000, Style.colorRed)
        infoBar.add("next", 10000, Style.colorGreen)
        tryCompare(infoBar, "y", 0, 1000)
        mouseClick(infoBar)
        compare(infoBar.state, "")
        verify(!timer.running)
        wait(300)
        compare(text.text, "tap me")
        tryCompare(text, "text", "next", 1000)
        compare(infoBar.state, "showInfoBar")
    }

    function test_postWhileSlidingOut() {
        infoBar.add("short", 100, Style.colorRed)
        tryCompare(infoBar, "state", "", 1000)
        verify(infoBar.y > -32)
        infoBar.add("now", 1000, Style.colorGreen)
        compare(text.text, "now")
        compare(infoBar.state, "showInfoBar")
    }

    function test_textColour_data() {
        return [
            { tag: "yellow", color: Style.colorYellow, text: "#000000" },
            { tag: "red", color: Style.colorRed, text: "#ffffff" },
            { tag: "green", color: Style.colorGreen, text: "#ffffff" },
            { tag: "yellow by name", color: "#EEE230", text: "#000000" }
        ]
    }

    function test_textColour(data) {
        infoBar.add("colour", 1000, data.color)
        compare(String(text.color), data.text)
    }

    // Native code posts from any thread; the bar takes it in its own.
    function test_postFromWorkerThread() {
        setup.postInfoFromThread("from a worker", 1000, "#009906")
        tryCompare(text, "text", "from a worker", 1000)
        compare(String(infoBar.color), "#009906")
        infoBarMessage.showInfoMessage("from the GUI thread", 1000, "#e50000")
        compare(queued(), ["from the GUI thread/#e50000"])
    }

    function test_overlay_data() {
        return [
            { tag: "default", args: [], esc: false, gauge: true, label: "WAIT PLEASE" },
            { tag: "with Escape hint", args: [true], esc: true, gauge: true, label: "WAIT PLEASE (ESC to quit)" },
            { tag: "hint without gauge", args: [true, false], esc: true, gauge: false, label: "WAIT PLEASE (ESC to quit)" },
            { tag: "no gauge", args: [false, false], esc: false, gauge: false, label: "WAIT PLEASE" }
        ]
    }

    function test_overlay(data) {
        var overlay = findChild(root.mainForm, "busyGlobalContainer")
        var busy = findChild(root.mainForm, "busyGlobal")
        var label = findChild(root.mainForm, "lblWaitPlease")
        var info1 = findChild(root.mainForm, "lblInfo1WaitPlease")
        var info2 = findChild(root.mainForm, "lblInfo2WaitPlease")
        verify(!overlay.visible)
        application.showWaitPlease.apply(application, data.args)
        verify(overlay.visible)
        compare(overlay.z, 100)
        compare(label.text, data.label)
        compare(busy.visible, data.gauge)
        compare(busy.running, data.gauge)
        application.info1WaitPleaseChanged("first line")
        application.info2WaitPleaseChanged("second line")
        compare(info1.text, "first line")
        compare(info2.text, "second line")
        verify(info1.y > label.y + label.height / 2)
        verify(info2.y > info1.y)
        // Showing it twice is showing it once.
        application.showWaitPlease.apply(application, data.args)
        verify(overlay.visible)
        compare(info1.text, "")
        application.hideWaitPlease()
        verify(!overlay.visible)
        verify(!busy.running)
        compare(info1.text, "")
        compare(info2.text, "")
    }
}
