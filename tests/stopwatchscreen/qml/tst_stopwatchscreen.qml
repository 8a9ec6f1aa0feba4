import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtTest
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/prgs/PrgOStopwatch"
import "qrc:/resources/styles"

// The stopwatch screen in a shell that has the names it reaches: the recording
// program object (context property prgOStopwatch, its signals emitted from a
// thread of its own), the real key emitter, and recording stand-ins for the
// race, the events and ranking models, the system hardware, the message box
// and the serial link.
Item {
    id: applicationQML
    width: 480
    height: 854

    property int defaultWidth: 480
    property int defaultHeight: 854
    property int toolBarHeight: 32
    property bool appEmulator: true
    property bool isDebug: false
    property bool isToShowOnlineRankingForm: true
    property bool isToShowOnlineStartingListForm: true
    property bool isToShowDisplayboardEmulatorForm: true
    property bool isToShowSerialoutForm: false
    property var raceQML: undefined
    property var windowsShown: []

    function showOnlineRankingForm() { windowsShown.push("ranking") }
    function showOnlineStartingListForm() { windowsShown.push("startingList") }
    function showDisplayboardEmulatorForm() { windowsShown.push("displayboard") }
    function showSerialoutForm() { windowsShown.push("serialout") }
    function showPrintoutForm() { windowsShown.push("printout") }
    function showMultiportForm() { windowsShown.push("multiport") }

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
        id: application
        property bool isClosing: false
        property bool isRaceClosing: false
        property string languageChanged: ""
        property var savedInTimingMenu: []
        function saveIsInTimingMenu(value) { savedInTimingMenu.push(value) }
        function getRaceName(idProgram) { return "Stopwatch" }
    }

    QtObject {
        id: mainForm
        property var editActiveControl: undefined
        property var activeFocusItem: applicationQML.Window.activeFocusItem
        property int backPresses: 0
        property var pushed: []
        function pushMenu(formPath, parameters) {
            var url = formPath.indexOf("qrc:") === 0 ? formPath : "qrc:/" + formPath
            pushed.push(formPath)
            return stack.push(url, parameters === undefined ? {} : parameters)
        }
        function backPressed(quitFromTimingMenu, force) {
            ++backPresses
            var top = stack.currentItem
            if (top && !isApplicationForm(top.objectName)) {
                top.popping()
                stack.pop(StackView.Immediate)
            }
        }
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
        id: messageBox
        property var answers: []
        property var asked: []
        function show(title, textF1, textF2, textF3, textF4, textF5, escKey) {
            asked.push(title)
            return answers.length > 0 ? answers.shift() : 0
        }
    }

    QtObject {
        id: serial
        property int resends: 0
        function sendLastEvents(count) { ++resends }
    }

    QtObject {
        id: currentRace
        property int currentRun: 1
        property bool isForerunnerEnabled: false
        property bool isInMemo: false
        property int memoFilterSource: Kov3Enum.QSTART
        property int numberOfLaps: 0
        property int timePrecision: 2
        property bool isReferenceTimeEnabled: false
        property var referenceBibNumber: undefined
        property var referenceRun: undefined
        property var referenceIsForerunner: undefined
        function getReferenceTime(lap) { return undefined }
        function getReferenceMaxTime(lap) { return undefined }
        function getReferenceMinTime(lap) { return undefined }
        function checkInReference(lap, time) { return true }
        function setPrgForm(form) {}
    }

    QtObject {
        id: eventsModelFake
        property int count: 0
        property var events: ({})
        property var lapTimes: []
        function rowCount() { return count }
        function getQmlObject(position) { return events[position] !== undefined ? events[position] : {} }
        function getListLapTimes(bibNumber, run, logicalChannel, addStartEvent) { return lapTimes }
    }

    QtObject {
        id: rankingFake
        signal refreshAfterRank()
        property var ranks: ({})
        function getRankAndGap(bibNumber, run, logicalChannel) {
            var found = ranks[bibNumber]
            return found !== undefined ? found : { "Rank": 0, "Gap": "", "Group": "" }
        }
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

    Component {
        id: rowComponent
        Item {
            width: 470
            height: 90
            property alias row: theRow
            OStopwatchRow {
                id: theRow
            }
        }
    }

    Component {
        id: panelComponent
        Item {
            width: 480
            height: 106
            property alias panel: thePanel
            OStopwatchStartStop {
                id: thePanel
            }
        }
    }

    TestCase {
        id: testCase
        name: "StopwatchScreen"
        when: windowShown

        property var screen: null

        function initTestCase() {
            setup.setAltSource(systemHw)
            // Models reached by their context names, as the open race publishes them.
            setup.publish("EventsModel", eventsModelFake)
            setup.publish("RealTimeRankingModel", rankingFake)
        }

        function init() {
            prgOStopwatch.reset()
            messageBox.answers = []
            messageBox.asked = []
            systemHw.isAltPressed = false
            systemHw.lineStatusStartLocked = false
            systemHw.lineStatusStopLocked = false
            systemHw.lineStatusLapLocked = false
            systemHw.lineStatusAuxLocked = false
            systemHw.allLineStatusLocked = false
            currentRace.isForerunnerEnabled = false
            currentRace.numberOfLaps = 0
            currentRace.currentRun = 1
            eventsModelFake.count = 0
            eventsModelFake.events = {}
            serial.resends = 0
            windowsShown = []
            mainForm.pushed = []
            mainForm.editActiveControl = undefined
            screen = stack.push(screenComponent, {}, StackView.Immediate)
            verify(screen !== null)
            screen.init()
            screen.show()
            tryCompare(stack, "busy", false)
            screen.itemInput.forceActiveFocus()
            wait(150)
            prgOStopwatch.takeCalls()
        }

        function cleanup() {
            if (mainForm.editActiveControl)
                mainForm.editActiveControl.setEditActive(false, false)
            mainForm.editActiveControl = undefined
            stack.pop(null, StackView.Immediate)
            screen = null
            prgOStopwatch.reset()
        }

        // The queued deliveries of the program's thread, then the texts' timer.
        function settle() {
            wait(0)
            wait(150)
        }

        function emit(steps) {
            prgOStopwatch.emitFromWorker(steps)
            settle()
        }

        function rowAt(position) {
            return screen.listView.itemAtIndex(position)
        }

        // ---- Start-up and binding ----

        function test_startUp() {
            // The form's signals as the program's workers connect them.
            compare(prgOStopwatch.bindFailures(), [])
            compare(screen.objectName, "prgOStopwatchForm")
            compare(screen.prgOStopwatchForm, screen)
            compare(windowsShown, ["ranking", "startingList", "displayboard", "printout", "multiport", "displayboard"])
            compare(screen.rectRaceIsEmpty.visible, true)
            compare(screen.textF1, "MEMO")
            compare(screen.textF2, "EDIT")
            compare(screen.textF3, "DNF")
            compare(screen.textF4, "FASTBAR")
            compare(screen.bdispGaugeValue, -1)
            verify(!findChild(screen, "dispGauge").visible)
            compare(screen.rectStart.runningTimeString, dateTimeUtil.emptyTimeString(Kov3Enum.QFMT_CRONO | 2))
            compare(screen.rectFinish.runningTimeString, dateTimeUtil.emptyTimeString(Kov3Enum.QFMT_RUNNING | 2))
        }

        function test_savesTimingMenuAfterTenSeconds() {
            application.savedInTimingMenu = []
            wait(9000)
            compare(application.savedInTimingMenu, [])
            tryCompare(application, "savedInTimingMenu", [true], 3000)
        }

        // ---- The program's signals ----

        function test_signals_data() {
            return [
                { tag: "addRow on an empty list appends", steps: [["addRow", 5]],
                    check: function() { compare(screen.listModel.count, 1) } },
                { tag: "addRows 0 keeps the view attached", steps: [["addRows", 0]],
                    check: function() {
                        compare(screen.listModel.count, 0)
                        compare(screen.listView.model, screen.listModel)
                    } },
                { tag: "addRows then addRow at the top", steps: [["addRows", 2], ["bibNumberChanged", 1, 5],
                        ["addRow", 0], ["bibNumberChanged", 1, 6]],
                    check: function() {
                        compare(screen.listModel.count, 3)
                        compare(screen.listView.model, screen.listModel)
                        compare(screen.listModel.get(0).bibNumber, 6)
                        compare(screen.listModel.get(1).bibNumber, 5)
                    } },
                { tag: "start started hides the notice", steps: [["statusChanged", 0, 128], ["statusChanged", 0, 128]],
                    check: function() {
                        compare(screen.rectStart.status, 128)
                        compare(screen.startStatus, 128)
                        compare(screen.rectRaceIsEmpty.visible, false)
                    } },
                { tag: "a row beyond the list is ignored", steps: [["addRow", 0], ["addRow", 0], ["isEmptyRows", true],
                        ["statusChanged", 3, 1], ["bibNumberChanged", 3, 9], ["bibNumberChanged", -1, 9]],
                    check: function() {
                        compare(screen.rectRaceIsEmpty.visible, true)
                        compare(screen.listModel.get(1).status, 0)
                    } },
                { tag: "cleared keeps the notice", steps: [["addRow", 0], ["addRow", 0], ["addRow", 0],
                        ["isEmptyRows", true], ["statusChanged", 3, 1]],
                    check: function() {
                        compare(screen.listModel.get(2).status, 1)
                        compare(screen.rectRaceIsEmpty.visible, true)
                    } },
                { tag: "bib numbers of rows and panels", steps: [["addRow", 0], ["bibNumberChanged", 1, 42],
                        ["bibNumberChanged", 65535, 12], ["bibNumberChanged", 0, 3]],
                    check: function() {
                        compare(rowAt(0).bibNumber, "42")
                        compare(screen.rectFinish.bibNumber, "12")
                        compare(screen.rectStart.bibNumber, "3")
                        prgOStopwatch.emitFromWorker([["bibNumberChanged", 1, 0], ["bibNumberChanged", 65535, 0]])
                        settle()
                        compare(rowAt(0).bibNumber, "")
                        compare(screen.listModel.get(0).bibNumber, 0)
                        compare(screen.rectFinish.bibNumber, "")
                    } },
                { tag: "times, passages and ranks", steps: [["addRow", 0], ["runChanged", 1, 2],
                        ["timeChanged", 1, 250000, "5.00"], ["runningTimeChanged", 1, 300000],
                        ["lapDataChanged", 1, 2, 0, 0, ""], ["stopRankChanged", 1, 4, "+1.00"],
                        ["stopRankChanged", 65535, 3, "+0.50"], ["timeChanged", 65535, 100, "0:00:02.00"]],
                    check: function() {
                        var entry = screen.listModel.get(0)
                        compare(entry.run, 2)
                        compare(entry.runningTime, 300000)
                        compare(entry.runningTimeString, "5.00")
                        compare(entry.logicalChannel, 2)
                        compare(entry.rank, 4)
                        compare(entry.gap, "+1.00")
                        compare(screen.rectFinish.rank, 3)
                        compare(screen.rectFinish.runningTimeString, "0:00:02.00")
                    } },
                { tag: "group", steps: [["categoryChanged", "3"]],
                    check: function() {
                        compare(screen.categoryHeader, "Group")
                        compare(screen.category, "3")
                        compare(screen.rectStart.category, "3")
                    } },
                { tag: "memories, gauges and displayboard", steps: [["startMemoryChanged", "2"], ["stopMemoryChanged", "0"],
                        ["timerStartGaugeChanged", 150000, 300000], ["timerStopGaugeChanged", -1, 300000],
                        ["numberDisplayboardChanged", "7"], ["gaugeDisplayboardChanged", 25]],
                    check: function() {
                        compare(screen.startQueueCount, "2")
                        compare(screen.rectStart.queueCount, "2")
                        compare(screen.finishQueueCount, "0")
                        compare(screen.rectStart.gaugeValue, 150000)
                        compare(screen.rectStart.gaugeMaxValue, 300000)
                        compare(screen.rectFinish.gaugeValue, -1)
                        compare(screen.displayboardNumber, "7")
                        compare(screen.inputDispNumber.text, "7")
                        var gauge = findChild(screen, "dispGauge")
                        verify(gauge.visible)
                        compare(gauge.width, findChild(screen, "rectinputDispNumber").width * 0.75)
                    } },
                { tag: "rows removed and cleared", steps: [["addRows", 3], ["removeRow", 1], ["removeRow", 7]],
                    check: function() {
                        compare(screen.listModel.count, 2)
                        prgOStopwatch.emitFromWorker([["clearRows"]])
                        settle()
                        compare(screen.listModel.count, 0)
                    } },
                { tag: "the program closes the screen", steps: [["closing"]],
                    check: function() { compare(mainForm.backPresses, 1) } }
            ]
        }

        function test_signals(data) {
            mainForm.backPresses = 0
            emit(data.steps)
            data.check()
        }

        function test_categoryInForerunnerMode() {
            currentRace.isForerunnerEnabled = true
            emit([["categoryChanged", "3"]])
            compare(screen.categoryHeader, "Forerunner")
            compare(screen.category, "")
        }

        function test_statusBurstRefreshesTextsOnce() {
            var spy = createTemporaryObject(signalSpyComponent, testCase, { target: screen.buttonsTextTimer, signalName: "triggered" })
            var texts = createTemporaryObject(signalSpyComponent, testCase, { target: screen, signalName: "textF3Changed" })
            emit([["addRow", 0], ["currentUiStatus", 32], ["currentUiStatus", 2], ["currentUiStatus", 128],
                  ["currentUiStatus", 64], ["currentUiStatus", 8]])
            wait(100)
            compare(spy.count, 1)
            compare(texts.count, 1)
            compare(screen.textF1, "MEMO")
            compare(screen.textF3, "DETAILS")
            compare(screen.currentUiStatus, 8)
            verify(screen.listView.activeFocus)
        }

        function test_statusFromProgramMovesFocus_data() {
            return [
                { tag: "start", status: 2, item: "rectStart", texts: ["MEMO", "EDIT", "DNS"] },
                { tag: "finish", status: 4, item: "rectFinish", texts: ["MEMO", "EDIT", "DNF"] },
                { tag: "input", status: 1, item: "itemInput", texts: ["MEMO", "EDIT", "DNF"] },
                { tag: "start bib entry", status: 32, item: "itemInput", texts: ["CANCEL", "ANNUL", "DNS"] },
                { tag: "row bib entry", status: 128, item: "itemInput", texts: ["CANCEL", "ANNUL", "DNF"] },
                { tag: "finish bib entry", status: 64, item: "itemInput", texts: ["CANCEL", "ANNUL", "DNF"] }
            ]
        }

        function test_statusFromProgramMovesFocus(data) {
            prgOStopwatch.setStatusFromWorker(data.status)
            settle()
            compare(screen.currentUiStatus, data.status)
            verify(screen[data.item].activeFocus, data.item)
            compare([screen.textF1, screen.textF2, screen.textF3], data.texts)
        }

        // ---- Keys ----

        function prepareRows(count) {
            var steps = []
            for (var i = 0; i < count; ++i)
                steps.push(["addRow", 0])
            emit(steps)
        }

        function selectStatus(status) {
            switch (status) {
            case STEnum.STATUS_SELECTED_START_BIB_NUMBER:
                screen.rectStart.forceActiveFocus()
                break
            case STEnum.STATUS_SELECTED_STOP_BIB_NUMBER:
                screen.rectFinish.forceActiveFocus()
                break
            case STEnum.STATUS_SELECTED_ROW_BIB_NUMBER:
                screen.listView.currentIndex = 0
                screen.listView.forceActiveFocus()
                break
            case STEnum.STATUS_EDIT_BIB_NUMBER:
                screen.setCurrentStatus(STEnum.STATUS_EDIT_BIB_NUMBER)
                screen.inputNumber.setEditActive(true, true, "", false, true)
                break
            case STEnum.STATUS_EDIT_DISP_BIB_NUMBER:
                screen.setCurrentStatus(STEnum.STATUS_EDIT_DISP_BIB_NUMBER)
                screen.inputDispNumber.setEditActive(true, true, "", false, true)
                break
            default:
                screen.itemInput.forceActiveFocus()
                break
            }
            settle()
            compare(prgOStopwatch.currentUiStatus, status)
            prgOStopwatch.takeCalls()
        }

        function sendKey(key, alt) {
            if (alt) {
                keyPress(Qt.Key_Shift)
                keyClick(key, Qt.ShiftModifier)
                keyRelease(Qt.Key_Shift)
            } else {
                keyClick(key)
            }
            settle()
        }

        function test_keys_data() {
            var F1 = Qt.Key_F1, F2 = Qt.Key_F2, F3 = Qt.Key_F3
            return [
                { tag: "digit in a selected row starts the INPUT entry", status: 8, rows: 2, key: Qt.Key_7,
                    calls: [], after: function() {
                        compare(prgOStopwatch.currentUiStatus, 16)
                        tryCompare(screen.inputNumber, "text", "7")
                        compare(screen.textF2, "OK START")
                    } },
                { tag: "F2 with 0 typed empties the start bib", status: 16, text: "0", startBib: "5", key: F2,
                    calls: ["checkStartNumber(0,true)", "keyPressed(" + F2 + ")"], after: function() {
                        compare(screen.rectStart.bibNumber, "")
                        compare(prgOStopwatch.currentUiStatus, 1)
                        compare(screen.inputNumber.editActive, false)
                    } },
                { tag: "F3 with a bib typed sets the finish bib", status: 16, text: "12", key: F3,
                    calls: ["checkStopNumber(12,true)", "keyPressed(" + F3 + ")"], after: function() {
                        compare(screen.rectFinish.bibNumber, "12")
                        compare(prgOStopwatch.currentUiStatus, 1)
                    } },
                { tag: "a refused start bib keeps the entry", status: 16, text: "12", key: F2,
                    answers: { "checkStartNumber": false },
                    calls: ["checkStartNumber(12,true)"], after: function() {
                        compare(screen.inputNumber.text, "12")
                        compare(screen.inputNumber.editActive, true)
                        compare(prgOStopwatch.currentUiStatus, 16)
                    } },
                { tag: "F2 on an empty INPUT entry", status: 16, key: F2,
                    calls: ["keyPressed(" + F2 + ")"], after: function() {
                        compare(prgOStopwatch.currentUiStatus, 16)
                    } },
                { tag: "Return in the INPUT field goes to the start", status: 16, text: "8", key: Qt.Key_Return,
                    calls: ["checkStartNumber(8,true)"], after: function() {
                        compare(screen.rectStart.bibNumber, "8")
                        compare(prgOStopwatch.currentUiStatus, 1)
                    } },
                { tag: "Escape in the INPUT field cancels", status: 16, text: "8", key: Qt.Key_Escape,
                    calls: [], after: function() {
                        compare(screen.inputNumber.text, "")
                        compare(prgOStopwatch.currentUiStatus, 1)
                    } },
                { tag: "F1 cancels the INPUT entry", status: 16, text: "8", key: F1,
                    calls: [], after: function() {
                        compare(screen.inputNumber.text, "")
                        compare(prgOStopwatch.currentUiStatus, 1)
                    } },
                { tag: "Delete on the finish answered with Delete", status: 4, key: Qt.Key_Delete,
                    msgAnswers: [Qt.Key_Delete],
                    calls: ["isConfirmGaugeDisabled=true", "enableConfirmGauge", "declareRowAnnul(65535,true)",
                        "keyPressed(" + Qt.Key_Delete + ")"], after: function() {
                        compare(messageBox.asked, ["OK-GREEN TO DELETE LAST START\nOK-RED TO DELETE LAST STOP"])
                    } },
                { tag: "Delete answered with the green key", status: 1, key: Qt.Key_Delete,
                    msgAnswers: [Qt.Key_Return],
                    calls: ["isConfirmGaugeDisabled=true", "annullLastEvent(0)", "enableConfirmGauge"] },
                { tag: "Delete on a row answered with F2", status: 8, rows: 1, key: Qt.Key_Delete,
                    msgAnswers: [Qt.Key_F2],
                    calls: ["isConfirmGaugeDisabled=true", "annullLastEvent(65535)", "enableConfirmGauge"] },
                { tag: "Alt Delete answered with the red key", status: 1, key: Qt.Key_Delete, alt: true,
                    msgAnswers: [Qt.Key_Enter],
                    calls: ["isConfirmGaugeDisabled=true", "recoverLastAnnulledEvent(65535)", "enableConfirmGauge"],
                    after: function() {
                        compare(messageBox.asked, ["OK-GREEN TO RECOVER LAST START\nOK-RED TO RECOVER LAST STOP"])
                    } },
                // The field in edit takes Delete itself; a Delete that reaches
                // the screen then (a posted one) counts as outside an edit.
                { tag: "Delete while the displayboard number is typed asks", status: 256, key: Qt.Key_Delete, direct: true,
                    msgAnswers: [Qt.Key_Escape],
                    calls: ["isConfirmGaugeDisabled=true", "enableConfirmGauge", "keyPressed(" + Qt.Key_Delete + ")"],
                    after: function() { compare(messageBox.asked.length, 1) } },
                { tag: "green key confirms the start", status: 1, key: Qt.Key_Return,
                    answers: { "confirmStartNumberEvent": true }, calls: ["confirmStartNumberEvent"] },
                { tag: "red key confirms the stop", status: 1, key: Qt.Key_Enter,
                    answers: { "confirmStopNumberEvent": true }, calls: ["confirmStopNumberEvent"] },
                { tag: "green key on the start panel enters its bib", status: 2, key: Qt.Key_Return,
                    calls: ["confirmStartNumberEvent", "checkBibNumberFocus(0)"], after: function() {
                        compare(prgOStopwatch.lastBibField(), screen.rectStart.inputNumber)
                    } },
                { tag: "red key on the finish panel enters its bib", status: 4, key: Qt.Key_Enter,
                    calls: ["confirmStopNumberEvent", "checkBibNumberFocus(65535)"] },
                { tag: "green key on a row enters its bib", status: 8, rows: 2, key: Qt.Key_Return,
                    calls: ["confirmStartNumberEvent", "checkBibNumberFocus(1)"] },
                { tag: "F3 with an empty finish", status: 1, key: F3, calls: ["keyPressed(" + F3 + ")"] },
                { tag: "F3 on a finish bib", status: 1, finishBib: "12", key: F3,
                    calls: ["declareRowDNF(65535)", "keyPressed(" + F3 + ")"] },
                { tag: "F3 on a disqualified finish reads QLF", status: 4, finishBib: "12", finishStatus: 65536 | 8,
                    key: F3, texts: ["MEMO", "EDIT", "QLF"],
                    calls: ["declareRowDSQ(65535)", "keyPressed(" + F3 + ")"] },
                { tag: "F3 on a finish with result reads DSQ", status: 4, finishBib: "12", finishStatus: 16 | 8,
                    key: F3, texts: ["MEMO", "EDIT", "DSQ"],
                    calls: ["declareRowDSQ(65535)", "keyPressed(" + F3 + ")"] },
                { tag: "F3 on the start panel declares DNS", status: 2, startBib: "5", key: F3,
                    calls: ["declareDNS(5,1)", "keyPressed(" + F3 + ")"] },
                { tag: "Down from the INPUT area", status: 1, key: Qt.Key_Down,
                    calls: ["keyPressed(" + Qt.Key_Down + ")"], after: function() {
                        compare(prgOStopwatch.currentUiStatus, 2)
                        verify(screen.rectStart.activeFocus)
                    } },
                { tag: "Down from the start", status: 2, key: Qt.Key_Down,
                    calls: ["keyPressed(" + Qt.Key_Down + ")"], after: function() {
                        compare(prgOStopwatch.currentUiStatus, 4)
                        verify(screen.rectFinish.activeFocus)
                    } },
                { tag: "Up on the first row", status: 8, rows: 2, key: Qt.Key_Up,
                    calls: ["keyPressed(" + Qt.Key_Up + ")"], after: function() {
                        compare(prgOStopwatch.currentUiStatus, 2)
                    } },
                { tag: "Down inside the list stays in the list", status: 8, rows: 2, key: Qt.Key_Down,
                    calls: [], after: function() {
                        compare(prgOStopwatch.currentUiStatus, 8)
                        compare(screen.listView.currentIndex, 1)
                    } },
                { tag: "Up from the finish", status: 4, key: Qt.Key_Up,
                    calls: ["keyPressed(" + Qt.Key_Up + ")"], after: function() {
                        compare(prgOStopwatch.currentUiStatus, 2)
                    } },
                { tag: "Alt F3 locks the lap line", status: 1, key: F3, alt: true, calls: [],
                    after: function() {
                        compare(systemHw.lineStatusLapLocked, true)
                        // Back to the status texts once Shift is up.
                        compare(screen.textF3, "DNF")
                        compare(screen.isF4Enabled, true)
                    } },
                { tag: "F1 shows the memory page", status: 1, key: F1, calls: ["keyPressed(" + F1 + ")"],
                    after: function() {
                        verify(screen.memo.visible)
                        compare(screen.isShowFastBarCommand, false)
                        keyClick(Qt.Key_F1)
                        settle()
                        verify(!screen.memo.visible)
                        compare(prgOStopwatch.takeCalls(), [])
                    } },
                { tag: "F2 opens the event list", status: 1, key: F2, calls: ["keyPressed(" + F2 + ")"],
                    after: function() {
                        compare(mainForm.pushed, ["prgs/Edit.qml"])
                        var page = stack.currentItem
                        compare(page.filterSource, Kov3Enum.QNO_LOGICAL_CHANNEL)
                        compare(page.filterNandFlag, 24)
                        page.filterSource = 1
                        page.isSomethingChanged = true
                        mainForm.backPressed()
                        settle()
                        compare(screen.editFilterSource, 1)
                        compare(prgOStopwatch.takeCalls(), ["refresh"])
                        compare(stack.currentItem, screen)
                        verify(screen.itemInput.focus)
                    } },
                { tag: "F3 on a row opens its details", status: 8, rows: 1, key: F3,
                    calls: ["keyPressed(" + F3 + ")"], after: function() {
                        compare(mainForm.pushed, ["prgs/BibDetails.qml"])
                        compare(stack.currentItem.rankModel, rankingFake)
                        mainForm.backPressed()
                        settle()
                    } },
                { tag: "F3 confirms the displayboard number", status: 256, dispText: "9", key: F3,
                    calls: ["resetSetCurrentUiStatus", "setDispBibNumber(9)", "keyPressed(" + F3 + ")"],
                    after: function() {
                        compare(screen.displayboardNumber, "9")
                        compare(prgOStopwatch.currentUiStatus, 1)
                    } },
                { tag: "F2 adds the displayboard number", status: 256, dispText: "9", key: F2,
                    calls: ["addToDisplayboard(9)", "keyPressed(" + F2 + ")"] },
                { tag: "memory shown: F2 is the memory page's", status: 1, memo: true, key: F2, calls: [],
                    after: function() { compare(mainForm.pushed, ["qrc:/menu/SelectionMenu.qml"]) } },
                { tag: "memory shown: no lock in the Alt state", status: 1, memo: true, alt: true, key: F3, calls: [],
                    after: function() { compare(systemHw.lineStatusLapLocked, false) } },
                { tag: "memory shown: the green key still confirms", status: 1, memo: true, key: Qt.Key_Return,
                    answers: { "confirmStartNumberEvent": true }, calls: ["confirmStartNumberEvent"],
                    after: function() { verify(screen.memo.visible) } },
                { tag: "memory shown: Delete still asks", status: 1, memo: true, key: Qt.Key_Delete,
                    msgAnswers: [Qt.Key_F1],
                    calls: ["isConfirmGaugeDisabled=true", "annullLastEvent(0)", "enableConfirmGauge"] }
            ]
        }

        function test_keys(data) {
            if (data.rows)
                prepareRows(data.rows)
            if (data.finishBib)
                screen.rectFinish.bibNumber = data.finishBib
            if (data.startBib)
                screen.rectStart.bibNumber = data.startBib
            if (data.finishStatus)
                screen.finishStatus = data.finishStatus
            selectStatus(data.status)
            if (data.text)
                screen.inputNumber.text = data.text
            if (data.dispText)
                screen.inputDispNumber.text = data.dispText
            if (data.answers) {
                for (var name in data.answers)
                    prgOStopwatch.setAnswer(name, data.answers[name])
            }
            if (data.msgAnswers)
                messageBox.answers = data.msgAnswers
            if (data.memo)
                screen.memo.visible = true
            screen.setButtonsText()
            if (data.texts)
                compare([screen.textF1, screen.textF2, screen.textF3], data.texts)
            if (data.direct) {
                screen.functionButtonPressed({ "key": data.key, "modifiers": 0 })
                settle()
            } else {
                sendKey(data.key, data.alt === true)
            }
            // Shift itself goes on to the program like any key; the rows
            // compare what the key under it did.
            var shift = "keyPressed(" + Qt.Key_Shift + ")"
            compare(prgOStopwatch.takeCalls().filter(function(call) { return call !== shift }), data.calls)
            if (data.after)
                data.after()
        }

        function test_digitsGoToInputWhileMemoryShown() {
            keyClick(Qt.Key_F1)
            settle()
            verify(screen.memo.visible)
            keyClick(Qt.Key_4)
            settle()
            compare(prgOStopwatch.currentUiStatus, 16)
            tryCompare(screen.inputNumber, "text", "4")
        }

        function test_altTextsWithAllLinesLocked() {
            systemHw.allLineStatusLocked = true
            keyPress(Qt.Key_Shift)
            settle()
            compare(screen.textF1, "LOCK C0")
            compare(screen.textF4, "LOCK C4")
            compare(screen.isF1Enabled, false)
            compare(screen.isF4Enabled, false)
            compare(Qt.colorEqual(screen.colorTextF2, Style.colorAccent_Base), true)
            keyRelease(Qt.Key_Shift)
            settle()
            // The side panel holding "LCK All" still opens.
            compare(screen.textF4, "FASTBAR")
            compare(screen.isF4Enabled, true)
            keyClick(Qt.Key_F4)
            settle()
            verify(screen.buttonListRight.open)
        }

        // ---- Side buttons ----

        function sideButton(text) {
            var children = screen.buttonListRight.children
            for (var i = 0; i < children.length; ++i) {
                if (children[i].text === text)
                    return children[i]
            }
            return null
        }

        // A side button once its slide-in has ended (a page turn or a change
        // of the buttons' states lays the page out again).
        function clickSide(text) {
            tryVerify(function() { return sideButton(text) !== null })
            tryCompare(sideButton(text), "x", 0)
            mouseClick(sideButton(text))
            settle()
        }

        function openSidePanel() {
            keyClick(Qt.Key_F4)
            tryCompare(screen.buttonListRight, "x", 360)
            wait(300)
        }

        function test_sideButtonsEnabling() {
            openSidePanel()
            compare(sideButton("F.Runner").enabled, true)
            compare(sideButton("Edit Time").enabled, false)
            prgOStopwatch.setStatusFromWorker(32)
            settle()
            compare(sideButton("F.Runner").enabled, false)
            compare(sideButton("Set Group").enabled, false)
            prgOStopwatch.setStatusFromWorker(2)
            settle()
            compare(sideButton("Edit Time").enabled, false)
            screen.startStatus = STEnum.ROW_STATUS_STARTED
            compare(sideButton("Edit Time").enabled, true)
            currentRace.isForerunnerEnabled = true
            compare(sideButton("Edit Time").enabled, false)
            compare(sideButton("Set Group").enabled, false)
            compare(sideButton("Rankings").enabled, true)
            // Turning the pages.
            clickSide("Next")
            tryVerify(function() { return sideButton("LCK All") !== null })
            compare(sideButton("C0 LCK").enabled, true)
            clickSide("LCK All")
            compare([systemHw.allLineStatusLocked, systemHw.lineStatusStartLocked, systemHw.lineStatusStopLocked,
                     systemHw.lineStatusLapLocked, systemHw.lineStatusAuxLocked], [true, true, true, true, true])
            compare(sideButton("C0 LCK").enabled, false)
            verify(sideButton("LCK All").isReversed)
            clickSide("LCK All")
            compare([systemHw.allLineStatusLocked, systemHw.lineStatusStartLocked, systemHw.lineStatusStopLocked,
                     systemHw.lineStatusLapLocked, systemHw.lineStatusAuxLocked], [false, false, false, false, false])
            clickSide("C3 LCK")
            compare(systemHw.lineStatusLapLocked, true)
            clickSide("Next")
            clickSide("Resend\nEvents")
            compare(serial.resends, 1)
        }

        function test_sideButtonCodes_data() {
            return [
                { tag: "forerunner", code: OrvixEnum.BUTTON_FORERUNNER, calls: ["checkEnableForerunner"], page: "" },
                { tag: "group", code: OrvixEnum.BUTTON_SET_GROUP, calls: ["setCategory"], page: "" },
                { tag: "start lists", code: OrvixEnum.BUTTON_START_LISTS, calls: [], page: "qrc:/menu/StartingList.qml" },
                { tag: "rankings", code: OrvixEnum.BUTTON_RANKINGS, calls: [], page: "qrc:/menu/Rankings.qml" },
                { tag: "bibo", code: OrvixEnum.BUTTON_BIBO, calls: [], page: "qrc:/menu/StartingListConfigure.qml" },
                { tag: "locked memory", code: OrvixEnum.BUTTON_LCK_MEMORY, calls: [], page: "prgs/LockedMemory.qml" },
                { tag: "edit time before a start", code: OrvixEnum.BUTTON_EDIT_TIME, calls: [], page: "" }
            ]
        }

        function test_sideButtonCodes(data) {
            screen.rectStart.forceActiveFocus()
            settle()
            prgOStopwatch.takeCalls()
            screen.lateralButtonPressed(data.code)
            settle()
            compare(prgOStopwatch.takeCalls(), data.calls)
            if (data.page === "") {
                compare(mainForm.pushed, [])
                return
            }
            compare(mainForm.pushed, [data.page])
            verify(stack.currentItem !== screen)
            if (data.code === OrvixEnum.BUTTON_BIBO)
                compare(stack.currentItem.mode, 1)
            if (data.code !== OrvixEnum.BUTTON_START_LISTS && data.code !== OrvixEnum.BUTTON_LCK_MEMORY)
                compare(stack.currentItem.referenceRun, 1)
            keyClick(Qt.Key_F1)
            settle()
            compare(stack.currentItem, screen)
            compare(screen.textF3, "DNS")
            verify(screen.rectStart.activeFocus)
        }

        function test_editTime_data() {
            return [
                { tag: "start without stored event", status: 2, startStatus: 128, rowIndex: -1,
                    calls: ["suspendThread", "getRowIndex(0)", "resumeThread"], page: false },
                { tag: "start with its event", status: 2, startStatus: 128, rowIndex: 4,
                    calls: ["suspendThread", "getRowIndex(0)"], page: true,
                    closeCalls: ["resumeThread", "refresh"] },
                { tag: "finish with a stop", status: 4, finishStatus: 8, rowIndex: 2,
                    calls: ["suspendThread", "getRowIndex(65535)"], page: true,
                    closeCalls: ["resumeThread", "refresh"] },
                { tag: "row", status: 8, rows: 2, rowIndex: 7,
                    calls: ["getRowIndex(1)"], page: true, closeCalls: ["refresh"] },
                { tag: "finish without stop", status: 4, rowIndex: 2, calls: [], page: false }
            ]
        }

        function test_editTime(data) {
            if (data.rows)
                prepareRows(data.rows)
            eventsModelFake.events = { 4: { "RowIndex": 4, "Ticks": 100 }, 2: { "RowIndex": 2 }, 7: { "RowIndex": 7 } }
            screen.startStatus = data.startStatus ? data.startStatus : 0
            screen.finishStatus = data.finishStatus ? data.finishStatus : 0
            selectStatus(data.status)
            prgOStopwatch.setAnswer("getRowIndex", data.rowIndex)
            screen.lateralButtonPressed(OrvixEnum.BUTTON_EDIT_TIME)
            settle()
            compare(prgOStopwatch.takeCalls(), data.calls)
            compare(mainForm.pushed, data.page ? ["prgs/EditTime.qml"] : [])
            if (!data.page)
                return
            var page = stack.currentItem
            // The event at the list position the program gave, as a copy.
            compare(page.model.RowIndex, data.rowIndex)
            compare(page.sourceModel, eventsModelFake)
            page.eventIsChanged = true
            mainForm.backPressed()
            settle()
            compare(prgOStopwatch.takeCalls(), data.closeCalls)
        }

        // ---- Taps ----

        function test_tapOnInputFieldStartsEntry() {
            screen.rectFinish.forceActiveFocus()
            settle()
            mouseClick(screen.inputNumber)
            settle()
            compare(prgOStopwatch.currentUiStatus, 16)
            compare(screen.inputNumber.editActive, true)
            compare(mainForm.editActiveControl, screen.inputNumber)
            // A tap on the start panel's field ends it and hands the field over.
            screen.inputNumber.text = "12"
            mouseClick(screen.rectStart.inputNumber)
            settle()
            compare(screen.inputNumber.text, "")
            compare(screen.inputNumber.editActive, false)
            var calls = prgOStopwatch.takeCalls()
            verify(calls.indexOf("checkBibNumberFocus(0)") >= 0, calls)
        }

        function test_tapOnRowSelectsIt() {
            prepareRows(2)
            mouseClick(rowAt(1), 300, 10)
            settle()
            compare(screen.listView.currentIndex, 1)
            compare(prgOStopwatch.currentUiStatus, 8)
            verify(screen.listView.activeFocus)
            compare(screen.textF3, "DETAILS")
            mouseClick(rowAt(1).inputNumber)
            settle()
            verify(prgOStopwatch.takeCalls().indexOf("checkBibNumberFocus(2)") >= 0)
        }

        function test_changeFocusGivesUpOnAnEntryThatDoesNotEnd() {
            prepareRows(1)
            var field = rowAt(0).inputNumber
            mainForm.editActiveControl = field
            field.canLostFocus = true
            prgOStopwatch.setStatusFromWorker(128)
            settle()
            var ran = false
            var start = Date.now()
            screen.changeFocus(function() { ran = true })
            verify(Date.now() - start >= 1900)
            verify(!ran)
            // Ended by the program within the wait: the action runs.
            mainForm.editActiveControl = undefined
            prgOStopwatch.setStatusFromWorker(8)
            settle()
            screen.changeFocus(function() { ran = true })
            verify(ran)
        }

        function test_dispFieldEntry() {
            // The DISP box lies beside the finish only while the side panel is open.
            openSidePanel()
            mouseClick(screen.inputDispNumber)
            settle()
            compare(prgOStopwatch.currentUiStatus, 256)
            compare(screen.textF2, "ADD")
            keyClick(Qt.Key_5)
            keyClick(Qt.Key_Escape)
            settle()
            compare(screen.inputDispNumber.text, "")
            compare(prgOStopwatch.currentUiStatus, 1)
            mouseClick(screen.inputDispNumber)
            settle()
            keyClick(Qt.Key_6)
            keyClick(Qt.Key_Enter)
            settle()
            compare(screen.displayboardNumber, "6")
            var calls = prgOStopwatch.takeCalls()
            verify(calls.indexOf("setDispBibNumber(6)") >= 0, calls)
        }

        function test_dispEntryLeftForTheInputField() {
            openSidePanel()
            mouseClick(screen.inputDispNumber)
            settle()
            keyClick(Qt.Key_5)
            settle()
            compare(prgOStopwatch.currentUiStatus, 256)
            // A tap on the INPUT field: the displayboard entry gives way at once.
            var start = Date.now()
            mouseClick(screen.inputNumber)
            settle()
            verify(Date.now() - start < 1500)
            compare(screen.inputDispNumber.editActive, false)
            compare(screen.inputDispNumber.text, "")
            compare(prgOStopwatch.currentUiStatus, 16)
            compare(mainForm.editActiveControl, screen.inputNumber)
        }

        // ---- Layout ----

        function geometry(item) {
            var p = item.mapToItem(screen.content, 0, 0)
            return [Math.round(p.x * 100) / 100, Math.round(p.y * 100) / 100, item.width, item.height]
        }

        function test_layout_data() {
            return [
                { tag: "side panel closed", open: false, w: 480, x: 480 },
                { tag: "side panel open", open: true, w: 360, x: 360 }
            ]
        }

        function test_layout(data) {
            if (data.open)
                openSidePanel()
            compare(screen.content.width, 480)
            compare(screen.content.height, 770)
            compare(geometry(screen.itemInput), [5, 0, 470, 73])
            compare(geometry(findChild(screen, "rectBibNumber")), [187, 12, 106, 49])
            compare(geometry(screen.itemMain), [0, 73, data.w, 697])
            compare(geometry(screen.rectStart), [5, 73, data.w - 10, 106])
            compare(geometry(screen.listView), [0, 184, data.w, 475])
            compare(geometry(screen.rectRaceIsEmpty), [5, 379, data.w - 10, 85])
            compare(geometry(screen.rectFinish), [5, 664, data.w - 10, 106])
            compare(geometry(screen.buttonListRight), [data.x, 73, 120, 586])
            compare(geometry(screen.itemDisp), [data.x, 664, 120, 106])
            compare(screen.heightSideButton, 79.29)
            if (data.open) {
                // Seven slots: "Next" in the last.
                var next = sideButton("Next")
                compare(Math.round(next.y * 100) / 100, 505.74)
                compare(findChild(screen.rectFinish, "txtRank").text, "RK -")
            } else {
                compare(findChild(screen.rectFinish, "txtRank").text, "Rank -")
                compare(findChild(screen, "rowLapBar").width, 454)
                currentRace.numberOfLaps = 3
                wait(0)
                var bar = findChild(screen, "rowLapBar")
                compare(bar.children[0].width, 110.5)
            }
        }

        // ---- Panel ----

        function test_panelGauge_data() {
            return [
                { tag: "no gauge", value: -1, max: 300000, overlay: 0, shown: false, opacity: 1 },
                { tag: "window ended", value: 300000, max: 300000, overlay: 0, shown: false, opacity: 1 },
                { tag: "window begins", value: 0, max: 300000, overlay: 1, shown: true, opacity: 0.5 },
                { tag: "half the window", value: 150000, max: 300000, overlay: 0.5, shown: true, opacity: 0.5 },
                { tag: "no window length", value: 5, max: 0, overlay: 0, shown: true, opacity: 0.5 }
            ]
        }

        function test_panelGauge(data) {
            var holder = createTemporaryObject(panelComponent, applicationQML)
            var panel = holder.panel
            panel.gaugeValue = data.value
            panel.gaugeMaxValue = data.max
            var overlay = findChild(panel, "gaugeOverlay")
            compare(overlay.width, panel.inputNumber.width * data.overlay)
            compare(overlay.visible, data.shown)
            compare(panel.inputNumber.opacity, data.opacity)
        }

        function test_panelTexts() {
            var holder = createTemporaryObject(panelComponent, applicationQML)
            var panel = holder.panel
            panel.itemIndex = Kov3Enum.QSTOP
            panel.rank = 4
            compare(findChild(panel, "txtRank").text, "Rank 4")
            panel.status = STEnum.ROW_STATUS_DNF
            compare(panel.rank, 0)
            compare(findChild(panel, "txtRank").text, "Rank -")
            panel.queueCount = ""
            verify(!findChild(panel, "txtBuffer").visible)
            panel.queueCount = "0"
            verify(findChild(panel, "txtBuffer").visible)
            compare(findChild(panel, "txtQueueCount").text, "0")
            verify(!findChild(panel, "txtCategoryHeader").visible)
            panel.category = "2"
            verify(findChild(panel, "txtCategoryHeader").visible)
            compare(panel.getBibNumber(), 0)
            panel.bibNumber = "12"
            compare(panel.getBibNumber(), 12)
        }

        function test_startAndFinishCounters() {
            prgOStopwatch.confirmTimeStart = 0
            screen.startQueueCount = "0"
            compare(screen.rectStart.queueCount, "")
            screen.startQueueCount = "2"
            compare(screen.rectStart.queueCount, "2")
            prgOStopwatch.confirmTimeStart = 300000
            screen.startQueueCount = "0"
            compare(screen.rectStart.queueCount, "0")
            prgOStopwatch.isStopAutoStore = true
            prgOStopwatch.confirmTimeStop = 0
            screen.finishQueueCount = "3"
            compare(screen.rectFinish.queueCount, "")
            prgOStopwatch.isStopAutoStore = false
            screen.finishQueueCount = "0"
            compare(screen.rectFinish.queueCount, "0")
        }

        function test_provisionalStartRow() {
            prepareRows(6)
            screen.startStatus = STEnum.ROW_STATUS_STARTED
            var header = screen.listView.headerItem
            compare(header.visible, false)
            prgOStopwatch.confirmTimeStart = 300000
            tryCompare(header, "height", 95)
            verify(header.visible)
            // A list at its top shows the new row above the competitors.
            tryCompare(screen.listView, "contentY", -95)
            emit([["dummyTimeChanged", 100000, "2.00"]])
            compare(header.runningTimeString, "2.00")
            screen.startStatus = 0
            compare(header.height, 0)
            compare(header.runningTimeString, "")
        }

        // ---- Row ----

        function test_rowAppearance_data() {
            var running = STEnum.ROW_STATUS_RUNNING, lap = STEnum.ROW_STATUS_SHOW_LAP, stop = STEnum.ROW_STATUS_SHOW_STOP
            return [
                { tag: "running", status: running, channel: 1, laps: 1, text: "RUNNING", gap: "",
                    icon: "Timing_Running", color: Style.colorGreen, time: "12.00" },
                { tag: "running at a lap", status: running | lap, channel: 1, laps: 2, text: "RUNNING", gap: "",
                    icon: "Timing_Intermediate", color: Style.colorGreen, time: "12.00" },
                { tag: "lap", status: lap, channel: 1, laps: 2, text: "INT 1 - RK 5", gap: "+1.0",
                    icon: "Timing_Intermediate", color: Style.colorGreen, time: "12.00" },
                { tag: "finished", status: stop, channel: 65535, laps: 0, text: "RK 5", gap: "+1.0",
                    icon: "Timing_Finish", color: Style.colorRed, time: "12.00" },
                { tag: "DNF", status: STEnum.ROW_STATUS_DNF, channel: 65535, laps: 0, text: "DNF", gap: "",
                    icon: "Timing_Finish", color: Style.colorYellow, time: "DNF" },
                { tag: "DNS", status: STEnum.ROW_STATUS_DNS, channel: 65535, laps: 0, text: "DNS", gap: "",
                    icon: "Timing_Finish", color: Style.colorYellow, time: "DNS" },
                { tag: "DSQ", status: STEnum.ROW_STATUS_DSQ, channel: 65535, laps: 0, text: "DSQ", gap: "",
                    icon: "", color: undefined, time: "DSQ" },
                { tag: "DSQ with its stop", status: STEnum.ROW_STATUS_DSQ | stop, channel: 65535, laps: 0, text: "DSQ",
                    gap: "", icon: "Timing_Finish", color: Style.colorYellow, time: "12.00" },
                { tag: "missing intermediate", status: lap, channel: 2, laps: 2, text: "INT 2 - RK 5", gap: "+1.0",
                    icon: "Timing_Intermediate", color: Style.colorYellow, time: "12.00", missing: true }
            ]
        }

        function test_rowAppearance(data) {
            currentRace.numberOfLaps = data.laps
            rankingFake.ranks = { 7: { "Rank": 5, "Gap": "+1.0", "Group": "" } }
            var laps = [{ "LapValue": 0, "SplitTimeValue": 0 }]
            for (var k = 1; k <= data.laps && k <= data.channel; ++k) {
                if (!(data.missing && k === 1))
                    laps.push({ "LapValue": k, "SplitTimeValue": k * 100000 })
            }
            if (data.channel === 65535)
                laps.push({ "LapValue": 65535, "SplitTimeValue": 600000 })
            eventsModelFake.lapTimes = laps
            var holder = createTemporaryObject(rowComponent, applicationQML)
            var row = holder.row
            row.bibNumber = "7"
            row.run = 1
            row.logicalChannel = data.channel
            row.runningTimeString = "12.00"
            row.status = data.status
            compare(findChild(row, "txtStatus").text, data.text)
            compare(findChild(row, "txtGap").text, data.gap)
            compare(row.statusIcon, data.icon)
            if (data.color === undefined)
                compare(row.colorIcon, undefined)
            else
                verify(Qt.colorEqual(row.colorIcon, data.color), String(row.colorIcon))
            compare(findChild(row, "txtTime").text, data.time)
            var stopped = (data.status & (STEnum.ROW_STATUS_DNF | STEnum.ROW_STATUS_DNS | STEnum.ROW_STATUS_DSQ)) !== 0
            compare(findChild(row, "txtTime").font.family, stopped ? Style.fontDefault : Style.fontNumbers)
            eventsModelFake.lapTimes = []
        }

        function test_rowBar() {
            currentRace.numberOfLaps = 0
            var holder = createTemporaryObject(rowComponent, applicationQML)
            var row = holder.row
            row.refeshLaps()
            // No laps: one segment, the finish, rounded at both ends.
            compare(row.segmentCount, 1)
            var bar = findChild(row, "barRow")
            compare(bar.children[0].radiusTopLeft && bar.children[0].radiusTopRight, true)
            currentRace.numberOfLaps = 3
            compare(row.segmentCount, 4)
            row.bibNumber = "7"
            row.run = 1
            row.status = STEnum.ROW_STATUS_RUNNING
            compare(row.nextLogicalChannel, 1)
            row.logicalChannel = 3
            compare(row.nextLogicalChannel, 65535)
            // The rank is never asked for a row without status.
            rankingFake.ranks = { 7: { "Rank": 2, "Gap": "+1", "Group": "1" } }
            row.status = 0
            row.refreshRank()
            compare(row.rank, 0)
            row.status = STEnum.ROW_STATUS_SHOW_LAP
            compare(row.rank, 2)
            compare(findChild(row, "txtStatus").text, "INT 3 - GR 1 - RK 2")
        }

        function test_rowReferenceMark() {
            currentRace.referenceBibNumber = 7
            currentRace.referenceRun = 1
            currentRace.referenceIsForerunner = false
            var holder = createTemporaryObject(rowComponent, applicationQML)
            var row = holder.row
            row.run = 1
            row.bibNumber = "007"
            verify(!row.isReferenceData)
            row.bibNumber = "7"
            verify(row.isReferenceData)
            compare(findChild(row, "txtReference").text, "REFERENCE")
            currentRace.referenceBibNumber = undefined
            verify(!row.isReferenceData)
        }
    }

    Component {
        id: signalSpyComponent
        SignalSpy {}
    }
}
