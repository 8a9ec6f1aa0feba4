import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtTest
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/prgs/PrgOBackup"
import "qrc:/resources/styles"

// The backup screen in a shell that has the names it reaches, over the real
// events model of a temporary race (EventsModel, currentRace); the program
// object is a recording stand-in, the boxes answer from setup's script. Each
// test works in a heat of its own and the screen's list is held to that heat.
Item {
    id: applicationQML
    width: 480
    height: 854

    property int defaultWidth: 480
    property int defaultHeight: 854
    property int toolBarHeight: 32
    property bool appEmulator: false
    property bool isDebug: false
    property bool isToShowDisplayboardEmulatorForm: false
    property bool isToShowSerialoutForm: false
    property var raceQML: undefined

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
        property int resends: 0
        function sendLastEvents(count) { ++resends }
    }

    // The program object as the screen sees it: its status, its settings, the
    // keys its worker receives and the signals it emits.
    QtObject {
        id: prgOBackup
        property int currentUiStatus: BKEnum.STATUS_SELECTED_BIB_NUMBER
        property bool isAlwaysInEdit: true
        property int timeToConfirm: 0
        property var keys: []
        property var form: null
        signal closing()
        signal bibNumberChanged(string text)
        signal timeChanged(string text)
        signal timeWithTimerChanged(string text)
        signal logicalChannelChanged(int logicalChannel)
        signal memoryChanged(string text)
        signal timerGaugeChanged(int value, int maxValue)
        signal currentUIStatusChanged()
        onCurrentUiStatusChanged: currentUIStatusChanged()
        function init(screenForm) {
            form = screenForm
            screenForm.keyPressed.connect(function(key, modifiers) { keys.push(key) })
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

    Excel {
        id: excel
    }

    Connections {
        target: infoBarMessage
        function onShowInfoMessage(message, time, color) { infoBar.add(message, time, color) }
    }

    Column {
        width: 480
        height: 854

        Item {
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
        PrgOBackup {}
    }

    TestCase {
        id: testCase
        name: "BackupScreen"
        when: windowShown

        readonly property real second: 50000
        readonly property real day: 4320000000
        // 17 March 2026, 10:00 local.
        readonly property real t0: Date.UTC(2026, 2, 17) / 86400000 * day + 10 * 3600 * second
        property int heat: 300
        property var screen: null

        function init() {
            ++heat
            currentRace.currentRun = heat
            currentRace.numberOfLaps = 0
            currentRace.isCreateNewEventAfterChanges = false
            setup.setDateFormat(0)
            setup.setAnswers([])
            infoBar.messages = []
            prgOBackup.keys = []
            prgOBackup.isAlwaysInEdit = true
            prgOBackup.timeToConfirm = 0
            prgOBackup.currentUiStatus = BKEnum.STATUS_SELECTED_BIB_NUMBER
            systemHw.isAltPressed = false
            systemHw.lineStatusStartLocked = false
            systemHw.lineStatusStopLocked = false
            systemHw.lineStatusLapLocked = false
            systemHw.lineStatusAuxLocked = false
            systemHw.allLineStatusLocked = false
            serial.resends = 0
            mainForm.pushed = []
            mainForm.editActiveControl = undefined
            screen = stack.push(screenComponent, { "filterRun": heat }, StackView.Immediate)
            verify(screen !== null)
            screen.init()
            screen.show()
            screen.itemInput.forceActiveFocus()
            wait(0)
        }

        function cleanup() {
            if (mainForm.editActiveControl)
                mainForm.editActiveControl.setEditActive(false, false)
            mainForm.editActiveControl = undefined
            stack.pop(null, StackView.Immediate)
            screen = null
        }

        // Events of this heat, oldest first: [bib, channel, seconds after t0, flags].
        function addEvents(rows) {
            for (var i = 0; i < rows.length; ++i)
                setup.addEvent(rows[i][0], heat, rows[i][1], t0 + rows[i][2] * second, rows[i][3] || 0)
            tryCompare(screen.listView, "count", rows.length)
            tryVerify(function() { return screen.listView.itemAtIndex(rows.length - 1) !== null })
        }

        function fileBibs() {
            var rows = setup.fileEvents(heat)
            var bibs = []
            for (var i = 0; i < rows.length; ++i)
                bibs.push(Number(rows[i].BibNumber))
            return bibs
        }

        function listBibs() {
            var bibs = []
            for (var i = 0; i < screen.proxyModelTimes.count; ++i)
                bibs.push(screen.proxyModelTimes.get(i).BibNumber)
            return bibs
        }

        function row(position) {
            return screen.listView.itemAtIndex(position)
        }

        function selectRow(position) {
            keyClick(Qt.Key_Down)
            compare(prgOBackup.currentUiStatus, BKEnum.STATUS_SELECTED_ROW_BIB_NUMBER)
            for (var i = 0; i < position; ++i)
                keyClick(Qt.Key_Down)
            compare(screen.listView.currentIndex, position)
        }

        function typeDigits(text) {
            for (var i = 0; i < text.length; ++i)
                keyClick(text.charCodeAt(i))
        }

        // ---- Start-up ----

        function test_startUp() {
            compare(prgOBackup.form, screen)
            compare(screen.objectName, "prgOBackupForm")
            compare(screen.prgOBackupForm, screen)
            verify(findChild(screen, "itemInput") === screen.itemInput)
            verify(findChild(screen, "inputNumber") === screen.inputNumber)
            verify(findChild(screen, "txtTime") === screen.txtTime)
            compare(screen.txtTime.text, dateTimeUtil.emptyTimeString(Kov3Enum.QFMT_CRONO | currentRace.timePrecision))
            compare(screen.emptyNotice.visible, true)
            compare(screen.listView.count, 0)
            var sources = []
            for (var i = 0; i < screen.sourceListModel.count; ++i)
                sources.push(screen.sourceListModel.get(i).value)
            compare(sources, [Kov3Enum.QNO_LOGICAL_CHANNEL, Kov3Enum.QSTART, Kov3Enum.QSTOP])
            // An empty list: Down keeps the INPUT area.
            keyClick(Qt.Key_Down)
            compare(prgOBackup.currentUiStatus, BKEnum.STATUS_SELECTED_BIB_NUMBER)
        }

        // ---- F-key texts ----

        function test_fKeyTexts_data() {
            return [
                { tag: "input selected", status: 1, alt: false, allLocked: false,
                    texts: ["MEMO", "SOURCE", "BIB", "FASTBAR"], enabled: [true, true, true, true] },
                { tag: "row selected", status: 2, alt: false, allLocked: false,
                    texts: ["MEMO", "SOURCE", "BIB", "FASTBAR"], enabled: [true, true, true, true] },
                { tag: "bib typed in INPUT", status: 4, alt: false, allLocked: false,
                    texts: ["CANCEL", "SOURCE", "BIB", "FASTBAR"], enabled: [true, false, false, true] },
                { tag: "row bib typed", status: 8, alt: false, allLocked: false,
                    texts: ["CANCEL", "ANNUL", "CONFIRM", "FASTBAR"], enabled: [true, true, true, true] },
                { tag: "alt", status: 1, alt: true, allLocked: false,
                    texts: ["LOCK C0", "LOCK C1", "LOCK C3", "LOCK C4"], enabled: [true, true, true, true] },
                { tag: "alt all locked", status: 1, alt: true, allLocked: true,
                    texts: ["LOCK C0", "LOCK C1", "LOCK C3", "LOCK C4"], enabled: [false, false, false, false] },
                // The side panel with "LCK All" must open again once Alt is released.
                { tag: "all locked after alt", status: 1, alt: false, allLocked: true, altFirst: true,
                    texts: ["MEMO", "SOURCE", "BIB", "FASTBAR"], enabled: [true, true, true, true] }
            ]
        }

        function test_fKeyTexts(data) {
            systemHw.allLineStatusLocked = data.allLocked
            if (data.altFirst) {
                systemHw.isAltPressed = true
                screen.setButtonsText()
                systemHw.isAltPressed = false
            }
            prgOBackup.currentUiStatus = data.status
            systemHw.isAltPressed = data.alt
            screen.setButtonsText()
            compare([screen.textF1, screen.textF2, screen.textF3, screen.textF4], data.texts)
            compare([screen.isF1Enabled, screen.isF2Enabled, screen.isF3Enabled, screen.isF4Enabled], data.enabled)
        }

        function test_altLocks() {
            // A click with Shift presses and releases Shift around the key.
            keyClick(Qt.Key_F1, Qt.ShiftModifier)
            keyClick(Qt.Key_F4, Qt.ShiftModifier)
            compare([systemHw.lineStatusStartLocked, systemHw.lineStatusStopLocked, systemHw.lineStatusLapLocked,
                     systemHw.lineStatusAuxLocked], [true, false, false, true])
            compare(systemHw.isAltPressed, false)
            compare(screen.textF1, "MEMO")
            // Shift goes on to the program; the locked keys do not.
            compare(prgOBackup.keys, [Qt.Key_Shift, Qt.Key_Shift])
            compare(mainForm.pushed, [])
            systemHw.isAltPressed = true
            screen.setButtonsText()
            compare([screen.colorTextF1, screen.colorTextF2, screen.colorTextF3, screen.colorTextF4],
                    [Style.colorAccent_Base, Style.colorLevel6_Base, Style.colorLevel6_Base, Style.colorAccent_Base])
        }

        // ---- The program's signals ----

        function test_programSignals() {
            prgOBackup.timeChanged("10:00:01.23")
            prgOBackup.logicalChannelChanged(Kov3Enum.QSTOP)
            prgOBackup.memoryChanged("3")
            prgOBackup.bibNumberChanged("12")
            prgOBackup.timerGaugeChanged(5, 10)
            compare(screen.txtTime.text, "10:00:01.23")
            compare(screen.txtLogicalChannel.text, utils.getLogicalChannelString(Kov3Enum.QSTOP))
            compare(screen.txtMemoryEvents.text, "3")
            compare(screen.inputNumber.text, "12")
            compare(screen.gaugeOverlay.width, 53)
            verify(screen.gaugeOverlay.visible)
            verify(screen.isTimeVisible())
            prgOBackup.timerGaugeChanged(10, 10)
            verify(!screen.gaugeOverlay.visible)
            prgOBackup.memoryChanged("")
            prgOBackup.timeChanged("")
            compare(screen.txtMemoryEvents.text, "-")
            compare(screen.txtTime.text, screen.emptyTime)
            compare(screen.txtLogicalChannel.text, "-")
            verify(!screen.isTimeVisible())
            // The confirmation time is in seconds.
            prgOBackup.timeToConfirm = 6
            compare(screen.timerDisplayTime.interval, 6000)
            prgOBackup.timeToConfirm = 1
            compare(screen.timerDisplayTime.interval, 2000)
        }

        function test_keysPassedOn() {
            addEvents([[0, Kov3Enum.QSTOP, 1]])
            keyClick(Qt.Key_5)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Right)
            compare(prgOBackup.keys, [Qt.Key_5, Qt.Key_Return, Qt.Key_Right])
            // A status set by the worker moves the focus.
            prgOBackup.currentUiStatus = BKEnum.STATUS_SELECTED_ROW_BIB_NUMBER
            verify(screen.listView.activeFocus)
            compare(screen.currentUiStatus, BKEnum.STATUS_SELECTED_ROW_BIB_NUMBER)
            prgOBackup.currentUiStatus = BKEnum.STATUS_SELECTED_BIB_NUMBER
            verify(screen.itemInput.activeFocus)
        }

        // ---- Bibs typed in rows ----

        function test_rowBibRefused_data() {
            return [
                { tag: "zero", text: "0" },
                { tag: "above the highest bib", text: "60000" },
                { tag: "letters", text: "1a" }
            ]
        }

        function test_rowBibRefused(data) {
            addEvents([[0, Kov3Enum.QSTOP, 1]])
            selectRow(0)
            keyClick(Qt.Key_1)
            var field = row(0).inputNumberRow
            verify(field.editActive)
            compare(prgOBackup.currentUiStatus, BKEnum.STATUS_EDIT_ROW_BIB_NUMBER)
            field.text = data.text
            keyClick(Qt.Key_Return)
            verify(field.editActive)
            compare(prgOBackup.currentUiStatus, BKEnum.STATUS_EDIT_ROW_BIB_NUMBER)
            compare(fileBibs(), [0])
            // F1 cancels: the row shows its bib again.
            keyClick(Qt.Key_F1)
            verify(!field.editActive)
            compare(field.text, "")
            compare(prgOBackup.currentUiStatus, BKEnum.STATUS_SELECTED_ROW_BIB_NUMBER)
            compare(prgOBackup.keys, [])
        }

        function test_rowBibStored() {
            addEvents([[0, Kov3Enum.QSTOP, 1], [0, Kov3Enum.QSTOP, 2]])
            prgOBackup.isAlwaysInEdit = false
            selectRow(1)
            typeDigits("42")
            keyClick(Qt.Key_F3)
            compare(fileBibs(), [42, 0])
            compare(prgOBackup.currentUiStatus, BKEnum.STATUS_SELECTED_BIB_NUMBER)
            verify(screen.itemInput.activeFocus)
            // Correcting it in the list.
            selectRow(1)
            typeDigits("43")
            keyClick(Qt.Key_Enter)
            compare(fileBibs(), [43, 0])
            compare(prgOBackup.keys, [])
        }

        function test_alwaysInEditChains() {
            // Oldest first; the list shows the newest on top.
            addEvents([[0, Kov3Enum.QSTOP, 1], [9, Kov3Enum.QSTOP, 2], [0, Kov3Enum.QSTOP, 3], [0, Kov3Enum.QSTOP, 4]])
            selectRow(3)
            typeDigits("5")
            keyClick(Qt.Key_Return)
            // The next newer row has a bib: it is selected, not edited.
            compare(fileBibs(), [5, 9, 0, 0])
            compare(screen.listView.currentIndex, 3)
            compare(prgOBackup.currentUiStatus, BKEnum.STATUS_SELECTED_ROW_BIB_NUMBER)
            // Up to row 1, whose newer row 0 has none: the entry moves on to it.
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            compare(screen.listView.currentIndex, 1)
            typeDigits("6")
            keyClick(Qt.Key_Return)
            compare(fileBibs(), [5, 9, 6, 0])
            compare(screen.listView.currentIndex, 0)
            compare(prgOBackup.currentUiStatus, BKEnum.STATUS_EDIT_ROW_BIB_NUMBER)
            verify(row(0).inputNumberRow.editActive)
            typeDigits("7")
            keyClick(Qt.Key_Return)
            compare(fileBibs(), [5, 9, 6, 7])
            // Row 0 done: back to the INPUT area.
            compare(prgOBackup.currentUiStatus, BKEnum.STATUS_SELECTED_BIB_NUMBER)
            verify(screen.itemInput.activeFocus)
        }

        function test_alwaysInEditKeepsRowZeroWhileTimeWaits() {
            addEvents([[0, Kov3Enum.QSTOP, 1]])
            prgOBackup.timeChanged("10:00:09.00")
            selectRow(0)
            typeDigits("8")
            keyClick(Qt.Key_Return)
            compare(fileBibs(), [8])
            compare(prgOBackup.currentUiStatus, BKEnum.STATUS_SELECTED_ROW_BIB_NUMBER)
            // Outside an edit, Return on the list confirms the waiting time.
            keyClick(Qt.Key_Return)
            compare(prgOBackup.keys, [Qt.Key_Return])
        }

        function test_unchangedBibKeepsRowSelected() {
            addEvents([[4, Kov3Enum.QSTOP, 1], [0, Kov3Enum.QSTOP, 2]])
            selectRow(1)
            typeDigits("4")
            keyClick(Qt.Key_Return)
            compare(fileBibs(), [4, 0])
            compare(screen.listView.currentIndex, 1)
            compare(prgOBackup.currentUiStatus, BKEnum.STATUS_SELECTED_ROW_BIB_NUMBER)
            verify(!row(1).inputNumberRow.editActive)
        }

        function test_newEventAfterChangeMovesCurrentRow() {
            currentRace.isCreateNewEventAfterChanges = true
            prgOBackup.isAlwaysInEdit = false
            addEvents([[4, Kov3Enum.QSTOP, 1], [0, Kov3Enum.QSTOP, 2]])
            var before = EventsModel.rowCount()
            selectRow(1)
            typeDigits("5")
            keyClick(Qt.Key_Return)
            verify(EventsModel.rowCount() !== before)
            // The list's current row followed the change up by one.
            compare(screen.listView.currentIndex, 0)
            var bibs = listBibs()
            verify(bibs.indexOf("5") !== -1)
        }

        // ---- Touch ----

        function test_touch() {
            addEvents([[0, Kov3Enum.QSTOP, 1], [0, Kov3Enum.QSTOP, 2]])
            // A tap on a row's bib field opens its entry.
            var field = row(1).inputNumberRow
            mouseClick(field)
            tryVerify(function() { return field.editActive })
            compare(screen.listView.currentIndex, 1)
            compare(prgOBackup.currentUiStatus, BKEnum.STATUS_EDIT_ROW_BIB_NUMBER)
            verify(screen.isEditingData)
            typeDigits("21")
            // A tap on the INPUT area ends that entry unsaved and selects the area.
            mouseClick(screen.txtTime)
            tryCompare(prgOBackup, "currentUiStatus", BKEnum.STATUS_SELECTED_BIB_NUMBER)
            verify(!field.editActive)
            verify(screen.itemInput.activeFocus)
            compare(fileBibs(), [0, 0])
            // A tap on a row's time selects the row.
            mouseClick(findChild(row(0), "txtRowTime"))
            tryCompare(prgOBackup, "currentUiStatus", BKEnum.STATUS_SELECTED_ROW_BIB_NUMBER)
            compare(screen.listView.currentIndex, 0)
            verify(screen.listView.activeFocus)
            verify(!row(0).inputNumberRow.editActive)
        }

        // ---- Filters, search, annulled ----

        function test_bibFilter_data() {
            return [
                { tag: "leading zeros", answer: [Qt.Key_Return, "007"], filter: 7, bibs: ["7", "7"], messages: [] },
                { tag: "empty shows all", answer: [Qt.Key_Return, ""], filter: undefined, bibs: ["7", "8", "7"], messages: [] },
                { tag: "zero refused", answer: [Qt.Key_Return, "0"], filter: undefined, bibs: ["7", "8", "7"],
                    messages: ["Invalid BIB"] },
                { tag: "letters refused", answer: [Qt.Key_Return, "x1"], filter: undefined, bibs: ["7", "8", "7"],
                    messages: ["Invalid BIB"] },
                { tag: "cancelled", answer: [Qt.Key_F1, "8"], filter: undefined, bibs: ["7", "8", "7"], messages: [] }
            ]
        }

        function test_bibFilter(data) {
            addEvents([[7, Kov3Enum.QSTOP, 1], [8, Kov3Enum.QSTOP, 2], [7, Kov3Enum.QSTOP, 3]])
            setup.setAnswers([data.answer])
            keyClick(Qt.Key_F3)
            compare(setup.asked(), ["Enter BIB (empty also allowed)"])
            compare(screen.filterBibNumber, data.filter)
            tryCompare(screen.listView, "count", data.bibs.length)
            compare(listBibs(), data.bibs)
            tryCompare(infoBar, "messages", data.messages)
            compare(findChild(screen, "txtShowBibSelection").text, data.filter === undefined ? "All" : "7")
        }

        function test_sourceFilter() {
            currentRace.numberOfLaps = 2
            addEvents([[1, Kov3Enum.QSTART, 1], [2, Kov3Enum.QSTOP, 2], [3, Kov3Enum.QLAP1, 3]])
            keyClick(Qt.Key_F2)
            var page = stack.currentItem
            compare(page.objectName === "prgOBackupForm", false)
            page.currentValue = Kov3Enum.QSTOP
            mainForm.backPressed()
            compare(stack.currentItem, screen)
            compare(screen.filterSource, Kov3Enum.QSTOP)
            tryCompare(screen.listView, "count", 1)
            compare(listBibs(), ["2"])
            compare(findChild(screen, "txtShowSource").text, utils.getLogicalChannelString(Kov3Enum.QSTOP))
        }

        function test_search() {
            addEvents([[7, Kov3Enum.QSTOP, 1], [8, Kov3Enum.QSTOP, 2], [7, Kov3Enum.QSTOP, 3]])
            screen.listView.currentIndex = 1
            setup.setAnswers([[Qt.Key_Return, "007"]])
            screen.lateralButtonPressed(OrvixEnum.BUTTON_SEARCH_BIB)
            compare(screen.listView.currentIndex, 0)
            verify(screen.listView.activeFocus)
            compare(prgOBackup.currentUiStatus, BKEnum.STATUS_SELECTED_ROW_BIB_NUMBER)
            // The same bib again: its older event; no wrap-around after the last.
            setup.setAnswers([[Qt.Key_Return, "7"]])
            screen.lateralButtonPressed(OrvixEnum.BUTTON_SEARCH_BIB)
            compare(screen.listView.currentIndex, 2)
            setup.setAnswers([[Qt.Key_Return, "7"]])
            screen.lateralButtonPressed(OrvixEnum.BUTTON_SEARCH_BIB)
            compare(screen.listView.currentIndex, 2)
            setup.setAnswers([[Qt.Key_Return, "0"]])
            screen.lateralButtonPressed(OrvixEnum.BUTTON_SEARCH_BIB)
            compare(screen.listView.currentIndex, 2)
            tryCompare(infoBar, "messages", ["Invalid BIB"])
        }

        function test_annulRestoreAndViewAnnulled() {
            addEvents([[7, Kov3Enum.QSTOP, 1], [8, Kov3Enum.QSTOP, 2]])
            selectRow(1)
            keyClick(Qt.Key_Delete)
            var rows = setup.fileEvents(heat)
            verify((Number(rows[0].Flag) & Kov3Enum.QANN) !== 0)
            // Annulled events are listed until the operator hides them.
            tryCompare(screen.listView, "count", 2)
            compare(findChild(row(1), "txtShowAttribute").text, "AN")
            screen.lateralButtonPressed(OrvixEnum.BUTTON_VIEW_ANNULLED)
            tryCompare(screen.listView, "count", 1)
            screen.lateralButtonPressed(OrvixEnum.BUTTON_VIEW_ANNULLED)
            tryCompare(screen.listView, "count", 2)
            // Delete on the annulled event gives it its bib back.
            screen.listView.currentIndex = 1
            keyClick(Qt.Key_Delete)
            rows = setup.fileEvents(heat)
            var live = 0
            for (var i = 0; i < rows.length; ++i) {
                if ((Number(rows[i].Flag) & Kov3Enum.QANN) === 0 && Number(rows[i].BibNumber) === 7)
                    ++live
            }
            compare(live, 1)
        }

        function test_annulFromRowEntry() {
            addEvents([[7, Kov3Enum.QSTOP, 1]])
            selectRow(0)
            keyClick(Qt.Key_1)
            screen.setButtonsText()
            compare(screen.textF2, "ANNUL")
            // F2 ends the entry unsaved and annuls the event.
            keyClick(Qt.Key_F2)
            var rows = setup.fileEvents(heat)
            verify((Number(rows[0].Flag) & Kov3Enum.QANN) !== 0)
            compare(Number(rows[0].BibNumber), 7)
            verify(!row(0).inputNumberRow.editActive)
            // On the annulled event the same key restores it.
            tryVerify(function() { return row(0) && findChild(row(0), "txtShowAttribute").text === "AN" })
            screen.listView.forceActiveFocus()
            keyClick(Qt.Key_2)
            compare(prgOBackup.currentUiStatus, BKEnum.STATUS_EDIT_ROW_BIB_NUMBER)
            screen.setButtonsText()
            compare(screen.textF2, "RESTORE")
            keyClick(Qt.Key_F2)
            var live = 0
            rows = setup.fileEvents(heat)
            for (var i = 0; i < rows.length; ++i) {
                if ((Number(rows[i].Flag) & Kov3Enum.QANN) === 0 && Number(rows[i].BibNumber) === 7)
                    ++live
            }
            compare(live, 1)
            // Delete during an entry does nothing.
            screen.listView.forceActiveFocus()
            var before = JSON.stringify(setup.fileEvents(heat))
            keyClick(Qt.Key_3)
            keyClick(Qt.Key_Delete)
            compare(JSON.stringify(setup.fileEvents(heat)), before)
        }

        function test_sideButtons() {
            addEvents([[7, Kov3Enum.QSTOP, 1]])
            screen.lateralButtonPressed(OrvixEnum.BUTTON_RESEND_EVENTS)
            compare(serial.resends, 1)
            screen.lateralButtonPressed(OrvixEnum.BUTTON_ALWAYS_IN_EDIT)
            compare(prgOBackup.isAlwaysInEdit, false)
            screen.lateralButtonPressed(OrvixEnum.BUTTON_LCK_ALL)
            compare([systemHw.allLineStatusLocked, systemHw.lineStatusStartLocked, systemHw.lineStatusAuxLocked],
                    [true, true, true])
            screen.lateralButtonPressed(OrvixEnum.BUTTON_C0_LCK)
            compare(systemHw.lineStatusStartLocked, false)
            // Copy: a new event of the same time without bib.
            selectRow(0)
            screen.lateralButtonPressed(OrvixEnum.BUTTON_COPY)
            tryCompare(screen.listView, "count", 2)
            var bibs = fileBibs().sort()
            compare(bibs, [0, 7])
        }

        function test_pagesOpen_data() {
            return [
                { tag: "memory", key: Qt.Key_F1, page: "prgs/Memo.qml" },
                { tag: "locked memory", code: OrvixEnum.BUTTON_LCK_MEMORY, page: "prgs/LockedMemory.qml" },
                { tag: "time edit", code: OrvixEnum.BUTTON_EDIT_TIME, row: true, page: "prgs/EditTime.qml" }
            ]
        }

        function test_pagesOpen(data) {
            addEvents([[7, Kov3Enum.QSTOP, 1]])
            if (data.row)
                selectRow(0)
            if (data.key !== undefined)
                keyClick(data.key)
            else
                screen.lateralButtonPressed(data.code)
            compare(mainForm.pushed, [data.page])
            verify(stack.currentItem !== screen)
            if (data.key !== undefined)
                verify(screen.memoForm !== undefined)
            mainForm.backPressed()
            compare(stack.currentItem, screen)
            compare(screen.memoForm, undefined)
        }

        // ---- Export ----

        function test_export() {
            addEvents([[7, Kov3Enum.QSTOP, 1], [8, Kov3Enum.QSTART, 2]])
            var path = setup.tempPath("backup.xlsx")
            setup.removeFile(path)
            screen.lateralButtonPressed(OrvixEnum.BUTTON_EXPORT_EXCEL)
            var page = stack.currentItem
            compare(page.objectName, "ImportExport")
            compare(page.mode, OrvixEnum.EXPORT_EXCEL)
            findChild(page, "exportPath").text = path
            keyClick(Qt.Key_Return)
            compare(stack.currentItem, screen)
            tryCompare(infoBar, "messages", ["Export excel file done"])
            verify(setup.fileExists(path))
            var rows = setup.workbookRows(path)
            verify(Array.isArray(rows), String(rows))
            // One line per proxy row, oldest first.
            var count = screen.proxyModelTimes.count
            compare(rows.length, count)
            for (var r = 0; r < count; ++r) {
                var entry = screen.proxyModelTimes.get(count - 1 - r)
                // The sheet counts events from 1.
                compare(Number(rows[r][0]), Number(entry.RowIndex) + 1)
            }
        }

        function test_exportFails() {
            addEvents([[7, Kov3Enum.QSTOP, 1]])
            var path = setup.tempPath("missing-folder/backup.xlsx")
            screen.exportToExcel(path)
            compare(infoBar.messages, ["Failed to export excel file"])
            verify(!setup.fileExists(path))
            // Left without a path: nothing exported, nothing said.
            infoBar.messages = []
            screen.lateralButtonPressed(OrvixEnum.BUTTON_EXPORT_EXCEL)
            keyClick(Qt.Key_F1)
            compare(stack.currentItem, screen)
            wait(50)
            compare(infoBar.messages, [])
        }
    }
}
