import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtTest
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/prgs"
import "qrc:/prgs/PrgOStopwatch"
import "qrc:/resources/styles"

// The memory and locked memory pages over the real events model, locked list
// and race of a temporary race file, in a shell that has the names they
// reach; the stopwatch screen (its program object a recording stand-in) holds
// the memory page as in the program. Boxes answer from setup's script.
Item {
    id: applicationQML
    width: 480
    height: 854

    property int defaultWidth: 480
    property int defaultHeight: 854
    property int toolBarHeight: 32
    property bool appEmulator: true
    property bool isDebug: false
    property bool isToShowOnlineRankingForm: false
    property bool isToShowOnlineStartingListForm: false
    property bool isToShowDisplayboardEmulatorForm: false
    property bool isToShowSerialoutForm: false
    property var raceQML: undefined

    function showOnlineRankingForm() {}
    function showOnlineStartingListForm() {}
    function showDisplayboardEmulatorForm() {}
    function showSerialoutForm() {}
    function showPrintoutForm() {}
    function showMultiportForm() {}

    function getIcon(path) {
        return path === undefined || path === null || path === "" ? "" : "qrc:/icons/" + path
    }

    function setCursorPosition(cursorPosition, text, forceCursorToBegin) {
        return cursorPosition
    }

    function isApplicationForm(formName) {
        return formName === "prgOStopwatchForm" || formName === "prgOBackupForm"
    }

    QtObject {
        id: mainForm
        property var editActiveControl: undefined
        property var activeFocusItem: applicationQML.Window.activeFocusItem
        property var pushed: []
        function pushMenu(formPath, parameters) {
            var url = formPath.indexOf("qrc:") === 0 ? formPath : "qrc:/" + formPath
            pushed.push(formPath)
            var page = stack.push(url, parameters === undefined ? {} : parameters, StackView.Immediate)
            if (page && page.defaultFocusItem)
                page.defaultFocusItem.forceActiveFocus()
            return page
        }
        function backPressed(quitFromTimingMenu, force) {
            var top = stack.currentItem
            if (!top || stack.depth <= 1 || isApplicationForm(top.objectName))
                return
            top.popping()
            stack.pop(StackView.Immediate)
            if (stack.currentItem && stack.currentItem.defaultFocusItem)
                stack.currentItem.defaultFocusItem.forceActiveFocus()
        }
    }

    QtObject {
        id: infoBar
        property var messages: []
        function add(message, time, color) { messages.push(message) }
    }

    QtObject {
        id: systemHw
        property bool isAltPressed: false
        property bool isInCalibration: false
        property bool lineStatusStartLocked: false
        property bool lineStatusStopLocked: false
        property bool lineStatusLapLocked: false
        property bool lineStatusAuxLocked: false
        property bool allLineStatusLocked: false
    }

    QtObject {
        id: serial
        function sendLastEvents(count) {}
    }

    // Records what the memory page asks of the boards.
    QtObject {
        id: displayboard
        property var calls: []
        function clear(setCleared) { calls.push("clear(" + setCleared + ")") }
        function reenable(refresh) { calls.push("reenable(" + refresh + ")") }
    }

    QtObject {
        id: rankingFake
        signal refreshAfterRank()
        function getRankAndGap(bibNumber, run, logicalChannel) { return { "Rank": 0, "Gap": "", "Group": "" } }
    }

    Item {
        id: mainItem
        property int messageBoxListCounter: 0
        function getLastMessageBox() { return undefined }
    }

    QtObject {
        id: drawer
        property bool opened: false
        function open() { opened = true }
        function close() { opened = false }
    }

    // The wait overlay as the shell would show it: true shown, false hidden.
    property var waitShown: []
    Connections {
        target: application
        function onWaitPleaseChanged(show, showEsc, showGauge) { waitShown.push(show) }
    }

    Utils {
        id: utils
    }

    DateTimeUtil {
        id: dateTimeUtil
    }

    Column {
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
            initialItem: Item {}
        }
    }

    Component {
        id: screenComponent
        PrgOStopwatch {}
    }

    TestCase {
        id: testCase
        name: "MemoPages"
        when: windowShown

        // The keys of a "sure" box.
        readonly property int yes: Qt.Key_F1
        readonly property int no: Qt.Key_F2
        readonly property real second: 50000
        readonly property real t0: 10 * 3600 * second
        property int heat: 200

        function init() {
            ++heat
            currentRace.currentRun = heat
            currentRace.numberOfLaps = 0
            currentRace.memoFilterSource = Kov3Enum.QSTART
            setup.setAnswers([])
            setup.clearLists()
            setup.refuseEventUpdates(false)
            displayboard.calls = []
            waitShown = []
            mainForm.pushed = []
            mainForm.editActiveControl = undefined
        }

        function cleanup() {
            if (mainForm.editActiveControl && mainForm.editActiveControl.setEditActive)
                mainForm.editActiveControl.setEditActive(false, false)
            mainForm.editActiveControl = undefined
            stack.pop(null, StackView.Immediate)
            currentRace.isInMemo = false
        }

        function pushPage(path) {
            var page = mainForm.pushMenu(path)
            verify(page !== null && page !== undefined)
            tryCompare(stack, "busy", false)
            wait(0)
            return page
        }

        // The row's delegate, once the list has made it (a count can come first).
        function rowItem(page, index) {
            tryVerify(function() { return page.listView.itemAtIndex(index) !== null }, 2000)
            return page.listView.itemAtIndex(index)
        }

        function memoIds(page) {
            var ids = []
            for (var i = 0; i < page.listView.count; ++i)
                ids.push(page.listView.model.getData(i, "idEvent"))
            return ids
        }

        function annulledIds(ids) {
            var annulled = []
            for (var i = 0; i < EventsModel.rowCount(); ++i) {
                var event = EventsModel.getQmlObject(i)
                if (ids.indexOf(String(event.idEvent)) !== -1 && (Number(event.Flag) & Kov3Enum.QANN) !== 0)
                    annulled.push(String(event.idEvent))
            }
            return annulled.sort()
        }

        function pressButton(page, code) {
            page.lateralButtonPressed(code)
        }

        // ---- The memory page inside the stopwatch screen ----

        function test_embeddedMemoFollowsVisibility() {
            var screen = stack.push(screenComponent, {}, StackView.Immediate)
            screen.init()
            screen.show()
            tryCompare(stack, "busy", false)
            var memo = screen.memo
            verify(!memo.visible)
            compare(currentRace.isInMemo, false)
            memo.visible = true
            compare(currentRace.isInMemo, true)
            compare(displayboard.calls, ["clear(false)"])
            compare(memo.isEmbedded, true)

            // The source selection over the screen: impulses reach the program.
            memo.functionButtonPressed({ "key": Kov3Enum.QKEY_F2, "modifiers": 0, "isAutoRepeat": false })
            tryCompare(stack, "busy", false)
            compare(mainForm.pushed, ["qrc:/menu/SelectionMenu.qml"])
            verify(!memo.visible)
            compare(currentRace.isInMemo, false)
            compare(displayboard.calls, ["clear(false)", "reenable(true)"])
            mainForm.backPressed()
            tryCompare(stack, "busy", false)
            verify(memo.visible)
            compare(currentRace.isInMemo, true)
            compare(displayboard.calls, ["clear(false)", "reenable(true)", "clear(false)"])

            // The time edit page over it, left with DISCARD.
            setup.addMemoFromWorker(heat, Kov3Enum.QSTART, t0 + second)
            tryCompare(memo.listView, "count", 1)
            memo.listView.forceActiveFocus()
            memo.listView.currentIndex = 0
            pressButton(memo, OrvixEnum.BUTTON_EDIT_TIME)
            tryCompare(stack, "busy", false)
            compare(mainForm.pushed[1], "prgs/EditTime.qml")
            compare(currentRace.isInMemo, false)
            stack.currentItem.functionButtonPressed({ "key": Kov3Enum.QKEY_F2, "modifiers": 0, "isAutoRepeat": false })
            tryCompare(stack, "busy", false)
            compare(currentRace.isInMemo, true)

            // F1 hides the page and ends memo mode.
            memo.listView.forceActiveFocus()
            memo.functionButtonPressed({ "key": Kov3Enum.QKEY_F1, "modifiers": 0, "isAutoRepeat": false })
            verify(!memo.visible)
            compare(currentRace.isInMemo, false)
        }

        // ---- The memory page pushed (backup program) ----

        function test_pushedMemoSwitchesOnAndLeaves() {
            var page = pushPage("prgs/Memo.qml")
            compare(page.isEmbedded, false)
            tryCompare(currentRace, "isInMemo", true)
            var popped = 0
            page.popping.connect(function() { ++popped })
            page.functionButtonPressed({ "key": Kov3Enum.QKEY_ARR_LEFT, "modifiers": 0, "isAutoRepeat": false })
            tryCompare(stack, "busy", false)
            compare(popped, 1)
            compare(stack.depth, 1)
            compare(currentRace.isInMemo, false)
        }

        function test_memoListAndSource() {
            setup.addMemoFromWorker(heat, Kov3Enum.QSTART, t0 + second)
            setup.addMemoFromWorker(heat, Kov3Enum.QSTOP, t0 + 2 * second)
            setup.addMemoFromWorker(heat, Kov3Enum.QSTART, t0 + 3 * second)
            var page = pushPage("prgs/Memo.qml")
            // Older races' memo events may be listed too: filter on this heat's times.
            var shown = function() {
                var n = 0
                for (var i = 0; i < page.listView.count; ++i) {
                    var item = page.listView.itemAtIndex(i)
                    if (item && Number(item.itemModel.Run) === heat)
                        ++n
                }
                return n
            }
            tryVerify(function() { return shown() === 2 })
            compare(findChild(page, "txtShowSource").text, "C0")
            currentRace.memoFilterSource = Kov3Enum.QNO_LOGICAL_CHANNEL
            tryVerify(function() { return shown() === 3 })
            compare(findChild(page, "txtShowSource").text, "All")
            currentRace.memoFilterSource = Kov3Enum.QSTOP
            tryVerify(function() { return shown() === 1 })
        }

        function test_memoBibEntry() {
            setup.addMemoFromWorker(heat, Kov3Enum.QSTART, t0 + 30 * second)
            var page = pushPage("prgs/Memo.qml")
            tryVerify(function() { return page.listView.count > 0 })
            page.listView.currentIndex = 0
            tryVerify(function() { return page.listView.currentItem !== null })
            var row = page.listView.currentItem
            var id = row.itemModel.idEvent
            row.forceActiveFocus()
            keyClick(Qt.Key_1)
            wait(50)
            verify(page.isEditingData)
            // The labels follow the entry after the form's short delay.
            tryCompare(page, "textF1", "CANCEL")
            compare(page.isF2Enabled, false)
            // 0 and 60000 are refused: the entry stays open.
            keyClick(Qt.Key_Delete)
            keyClick(Qt.Key_0)
            keyClick(Qt.Key_Return)
            verify(page.isEditingData)
            keyClick(Qt.Key_Delete)
            keyClick(Qt.Key_1)
            keyClick(Qt.Key_2)
            keyClick(Qt.Key_3)
            keyClick(Qt.Key_Return)
            tryCompare(page, "isSomethingChanged", true)
            tryCompare(page, "textF1", "BACK")
            compare(page.isF2Enabled, true)
            verify(memoIds(page).indexOf(id) === -1)
            compare(page.isEditingData, false)
        }

        function test_memoDeleteKeyAnnulsWithoutAQuestion() {
            setup.addMemoFromWorker(heat, Kov3Enum.QSTART, t0 + 35 * second)
            var page = pushPage("prgs/Memo.qml")
            tryVerify(function() { return page.listView.count > 0 })
            page.listView.currentIndex = 0
            var id = page.listView.model.getData(0, "idEvent")
            var count = page.listView.count
            page.functionButtonPressed({ "key": Kov3Enum.QKEY_DELETE, "modifiers": 0, "isAutoRepeat": false })
            tryCompare(page.listView, "count", count - 1)
            compare(setup.asked(), [])
            compare(annulledIds([id]), [id])
            // F3 copies the current memo event: a second one is listed.
            page.listView.currentIndex = 0
            page.functionButtonPressed({ "key": Kov3Enum.QKEY_F3, "modifiers": 0, "isAutoRepeat": false })
            tryCompare(page.listView, "count", count)
        }

        // ---- Delete All of the memory page ----

        function test_memoDeleteAllActsOnTheListedRows() {
            currentRace.memoFilterSource = Kov3Enum.QNO_LOGICAL_CHANNEL
            var page = pushPage("prgs/Memo.qml")
            // Memo events of earlier tests go first.
            if (page.listView.count > 0) {
                setup.setAnswers([yes])
                pressButton(page, OrvixEnum.BUTTON_ANNUL_ALL)
                tryCompare(page.listView, "count", 0)
            }
            setup.addMemoFromWorker(heat, Kov3Enum.QSTART, t0 + 40 * second)
            setup.addMemoFromWorker(heat, Kov3Enum.QSTOP, t0 + 41 * second)
            tryCompare(page.listView, "count", 2)
            var listed = memoIds(page).sort()

            // Declined: nothing changes.
            setup.setAnswers([no])
            pressButton(page, OrvixEnum.BUTTON_ANNUL_ALL)
            compare(setup.asked().length, 1)
            compare(page.listView.count, 2)

            // One more arrives while the question is open: it stays.
            setup.memoDuringNextBox(heat, Kov3Enum.QSTART, t0 + 42 * second)
            setup.setAnswers([yes])
            pressButton(page, OrvixEnum.BUTTON_ANNUL_ALL)
            tryCompare(page.listView, "count", 1)
            compare(annulledIds(listed), listed)
            compare(page.listView.currentIndex, -1)
            verify(listed.indexOf(memoIds(page)[0]) === -1)
            compare(waitShown.slice(-2), [true, false])
        }

        function test_memoDeleteAllStopsWhenAnnulFails() {
            currentRace.memoFilterSource = Kov3Enum.QNO_LOGICAL_CHANNEL
            var page = pushPage("prgs/Memo.qml")
            setup.addMemoFromWorker(heat, Kov3Enum.QSTART, t0 + 50 * second)
            setup.addMemoFromWorker(heat, Kov3Enum.QSTART, t0 + 51 * second)
            tryVerify(function() { return page.listView.count >= 2 })
            var count = page.listView.count
            verify(setup.refuseEventUpdates(true))
            setup.setAnswers([yes])
            ignoreWarning(new RegExp("Memo Annul all: stopped"))
            pressButton(page, OrvixEnum.BUTTON_ANNUL_ALL)
            // Back here at all: the loop ended, behind no overlay.
            compare(page.listView.count, count)
            compare(waitShown, [true, false])
            verify(setup.refuseEventUpdates(false))
        }

        // ---- The locked memory page ----

        function test_lockedListOrderAndHandle() {
            setup.addLockedFromWorker("", 0, Kov3Enum.QSTART, t0 + 1 * second, 0x1)
            setup.addLockedFromWorker("", 7, Kov3Enum.QSTOP, t0 + 3 * second, 0x4)
            setup.addLockedFromWorker("", 0, Kov3Enum.QSTART, t0 + 2 * second, 0x1)
            var page = pushPage("prgs/LockedMemory.qml")
            tryCompare(page.listView, "count", 3)
            compare(page.title, "LCK Memory")
            compare(Number(rowItem(page, 0).itemModel.Ticks), t0 + 3 * second)
            compare(Number(rowItem(page, 2).itemModel.Ticks), t0 + 1 * second)
            page.listView.currentIndex = 0
            verify(page.isCommandForEventEnabled)
            // F2 hands the newest (a stop with bib 7) to the stop list.
            page.functionButtonPressed({ "key": Kov3Enum.QKEY_F2, "modifiers": 0, "isAutoRepeat": false })
            tryCompare(page.listView, "count", 2)
            var stops = setup.listEvents(1)
            compare(stops.length, 1)
            compare(stops[0].BibNumber, 7)
            compare(stops[0].Flag & 0x7, 0)
            verify((stops[0].Flag & Kov3Enum.QWAS_LOCKED) !== 0)
        }

        function test_lockedHandleAllActsOnTheListedRows() {
            var a = setup.addLockedFromWorker("", 0, Kov3Enum.QSTART, t0 + 1 * second, 0x1)
            var b = setup.addLockedFromWorker("", 0, Kov3Enum.QSTART, t0 + 2 * second, 0x1)
            var page = pushPage("prgs/LockedMemory.qml")
            tryCompare(page.listView, "count", 2)
            page.listView.currentIndex = 0
            // Declined: nothing moves.
            setup.setAnswers([no])
            page.functionButtonPressed({ "key": Kov3Enum.QKEY_F3, "modifiers": 0, "isAutoRepeat": false })
            compare(page.listView.count, 2)
            compare(setup.listEvents(0).length, 0)
            // One arrives while the question is open: it stays held.
            setup.lockedDuringNextBox(Kov3Enum.QSTART, t0 + 3 * second, 0x1)
            setup.setAnswers([yes])
            page.functionButtonPressed({ "key": Kov3Enum.QKEY_F3, "modifiers": 0, "isAutoRepeat": false })
            compare(setup.asked().length, 1)
            verify(setup.asked()[0].indexOf("Handle all locked events") === 0)
            var starts = setup.listEvents(0)
            compare(starts.length, 2)
            // Oldest first.
            compare(starts[0].idEvent, a)
            compare(starts[1].idEvent, b)
            compare(page.listView.count, 1)
            compare(Number(rowItem(page, 0).itemModel.Ticks), t0 + 3 * second)
            compare(page.listView.currentIndex, -1)
        }

        function test_lockedLoopsStopWhenAPassRemovesNothing_data() {
            return [
                { tag: "handle all", key: Kov3Enum.QKEY_F3 },
                { tag: "delete all", code: OrvixEnum.BUTTON_ANNUL_ALL }
            ]
        }

        function test_lockedLoopsStopWhenAPassRemovesNothing(data) {
            // Two held impulses under one identity: each pass takes one row
            // of that identity, so the identity stays listed.
            var id = setup.addLockedFromWorker("", 0, Kov3Enum.QSTART, t0 + 1 * second, 0x1)
            setup.addLockedFromWorker(id, 0, Kov3Enum.QSTART, t0 + 2 * second, 0x1)
            setup.addLockedFromWorker("", 0, Kov3Enum.QSTART, t0 + 3 * second, 0x1)
            var page = pushPage("prgs/LockedMemory.qml")
            tryCompare(page.listView, "count", 3)
            page.listView.currentIndex = 0
            setup.setAnswers([yes])
            ignoreWarning(new RegExp("stopped, [0-9]+ listed impulse"))
            if (data.key !== undefined)
                page.functionButtonPressed({ "key": data.key, "modifiers": 0, "isAutoRepeat": false })
            else
                pressButton(page, data.code)
            verify(page.listView.count >= 1)
            if (data.code !== undefined)
                compare(waitShown, [true, false])
        }

        function test_lockedDeleteAsks() {
            var a = setup.addLockedFromWorker("", 0, Kov3Enum.QSTART, t0 + 1 * second, 0x1)
            var b = setup.addLockedFromWorker("", 0, Kov3Enum.QSTOP, t0 + 2 * second, 0x4)
            var page = pushPage("prgs/LockedMemory.qml")
            tryCompare(page.listView, "count", 2)
            page.listView.currentIndex = 0
            // The Delete key, declined, then confirmed.
            setup.setAnswers([no])
            page.functionButtonPressed({ "key": Kov3Enum.QKEY_DELETE, "modifiers": 0, "isAutoRepeat": false })
            compare(page.listView.count, 2)
            setup.setAnswers([yes])
            page.functionButtonPressed({ "key": Kov3Enum.QKEY_DELETE, "modifiers": 0, "isAutoRepeat": false })
            tryCompare(page.listView, "count", 1)
            compare(setup.listEvents(3)[0].idEvent, a)
            // Delete All: one arriving during the question stays.
            setup.lockedDuringNextBox(Kov3Enum.QSTART, t0 + 5 * second, 0x1)
            setup.setAnswers([yes])
            pressButton(page, OrvixEnum.BUTTON_ANNUL_ALL)
            tryCompare(page.listView, "count", 1)
            compare(Number(rowItem(page, 0).itemModel.Ticks), t0 + 5 * second)
            // Nothing reached a program.
            compare(setup.listEvents(0).length + setup.listEvents(1).length, 0)
        }

        function test_lockedCopyAndSourceChoices() {
            currentRace.numberOfLaps = 2
            var id = setup.addLockedFromWorker("", 7, Kov3Enum.QSTART, t0 + 1 * second, 0x1)
            var page = pushPage("prgs/LockedMemory.qml")
            tryCompare(page.listView, "count", 1)
            var texts = []
            for (var i = 0; i < page.sourceListModel.count; ++i)
                texts.push(page.sourceListModel.get(i).text)
            compare(texts, ["All", "C0", "C1", "C3", "C4"])
            page.listView.currentIndex = 0
            pressButton(page, OrvixEnum.BUTTON_COPY)
            tryCompare(page.listView, "count", 2)
            var held = setup.listEvents(3)
            compare(held.length, 2)
            verify(held[0].idEvent !== held[1].idEvent)
            compare(held[0].BibNumber, 7)
            compare(held[1].BibNumber, 7)
            compare(held[0].Ticks, held[1].Ticks)
            // The stop source lists none of them.
            page.filterSource = Kov3Enum.QSTOP
            tryCompare(page.listView, "count", 0)
            tryCompare(page.emptyPanel, "visible", true)
        }

        function test_lockedBibEntry() {
            var id = setup.addLockedFromWorker("", 0, Kov3Enum.QSTART, t0 + 1 * second, 0x1)
            var page = pushPage("prgs/LockedMemory.qml")
            tryCompare(page.listView, "count", 1)
            page.listView.currentIndex = 0
            page.listView.currentItem.forceActiveFocus()
            keyClick(Qt.Key_1)
            wait(50)
            verify(page.isEditingData)
            compare(page.textF1, "CANCEL")
            keyClick(Qt.Key_2)
            keyClick(Qt.Key_3)
            keyClick(Qt.Key_Return)
            tryCompare(page, "isEditingData", false)
            compare(setup.listEvents(3)[0].BibNumber, 123)
            compare(page.listView.currentIndex, 0)
            // 0 is refused; Escape brings the bib back.
            page.listView.currentItem.forceActiveFocus()
            keyClick(Qt.Key_0)
            wait(50)
            keyClick(Qt.Key_Return)
            verify(page.isEditingData)
            keyClick(Qt.Key_Escape)
            tryCompare(page, "isEditingData", false)
            compare(page.listView.currentItem.inputNumber.text, "123")
            compare(setup.listEvents(3)[0].BibNumber, 123)
        }

        function test_lockedEditDiscardKeepsTheImpulse() {
            currentRace.currentRun = 1
            var id = setup.addLockedFromWorker("", 4, Kov3Enum.QSTART, t0 + 1 * second, 0x1)
            currentRace.currentRun = heat
            var before = setup.listEvents(3)[0]
            var page = pushPage("prgs/LockedMemory.qml")
            tryCompare(page.listView, "count", 1)
            page.listView.currentIndex = 0
            pressButton(page, OrvixEnum.BUTTON_EDIT_TIME)
            tryCompare(stack, "busy", false)
            compare(mainForm.pushed[1], "prgs/EditTime.qml")
            // DISCARD
            stack.currentItem.functionButtonPressed({ "key": Kov3Enum.QKEY_F2, "modifiers": 0, "isAutoRepeat": false })
            tryCompare(stack, "busy", false)
            compare(stack.currentItem, page)
            compare(setup.listEvents(3)[0], before)
        }
    }
}
