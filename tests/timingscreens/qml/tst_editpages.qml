import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtTest
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The event edit and time edit pages in a shell that has the names they
// reach, over the real events model of a temporary race (EventsModel,
// currentRace); the boxes answer from setup's script. Each test works in a
// heat of its own, so the pages (filtered on that heat) and the race file's
// rows of that heat hold only its events.
Item {
    id: applicationQML
    width: 480
    height: 854

    property int defaultWidth: 480
    property int defaultHeight: 854
    property int toolBarHeight: 32
    property bool appEmulator: true
    property bool isDebug: false
    property var raceQML: undefined

    function getIcon(path) {
        return path === undefined || path === null || path === "" ? "" : "qrc:/icons/" + path
    }

    function setCursorPosition(cursorPosition, text, forceCursorToBegin) {
        return cursorPosition
    }

    function isApplicationForm(formName) {
        return false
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
            if (!top || stack.depth <= 1)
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

    Connections {
        target: infoBarMessage
        function onShowInfoMessage(message, time, color) { infoBar.add(message, time, color) }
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

    TestCase {
        id: testCase
        name: "EditPages"
        when: windowShown

        readonly property real second: 50000
        readonly property real day: 4320000000
        // 17 March 2026, 10:00 local.
        readonly property real t0: Date.UTC(2026, 2, 17) / 86400000 * day + 10 * 3600 * second
        property int heat: 100
        // The time edit page's eventIsChanged as it left.
        property var stored: undefined

        function init() {
            ++heat
            currentRace.currentRun = heat
            currentRace.numberOfLaps = 0
            currentRace.isCreateNewEventAfterChanges = false
            setup.setDateFormat(0)
            setup.setAnswers([])
            infoBar.messages = []
            mainForm.pushed = []
        }

        function cleanup() {
            mainForm.editActiveControl = undefined
            while (stack.depth > 1)
                stack.pop(StackView.Immediate)
        }

        function settle() {
            wait(0)
            wait(80)
        }

        function keys(list) {
            for (var i = 0; i < list.length; ++i) {
                keyClick(list[i])
                settle()
            }
        }

        // Events of this heat: [bib, channel, seconds after t0, flags].
        function addEvents(rows) {
            for (var i = 0; i < rows.length; ++i)
                setup.addEvent(rows[i][0], heat, rows[i][1], t0 + rows[i][2] * second, rows[i][3] || 0)
            settle()
        }

        // The race file's events of this heat as "bib@seconds" with the
        // marks A annulled, S skipped, P DNS, N DNF, Q DSQ, M memo.
        function fileState() {
            var rows = setup.fileEvents(heat)
            var marks = [[0x20, "A"], [0x8000, "S"], [0x80, "P"], [0x100, "N"], [0x200, "Q"], [0x1000000, "M"]]
            var result = []
            for (var i = 0; i < rows.length; ++i) {
                var text = rows[i].BibNumber + "@" + Math.round((Number(rows[i].Ticks) - t0) / second)
                for (var m = 0; m < marks.length; ++m) {
                    if ((Number(rows[i].Flag) & marks[m][0]) !== 0)
                        text += marks[m][1]
                }
                result.push(text)
            }
            return result
        }

        function openEdit(properties) {
            var parameters = { "filterRun": heat, "filterNandFlag": EventsListsProxyModel.AUX_BIT_FLAG
                               | EventsListsProxyModel.SPEED_BIT_FLAG }
            for (var key in properties)
                parameters[key] = properties[key]
            var page = mainForm.pushMenu("prgs/Edit.qml", parameters)
            settle()
            verify(page.listView.activeFocus)
            return page
        }

        // The time edit page on the event of this heat at a list position of the events model.
        function openEditTimeOn(position) {
            var page = mainForm.pushMenu("prgs/EditTime.qml", { "model": EventsModel.getQmlObject(position),
                                                                "sourceModel": EventsModel })
            page.popping.connect(function() { stored = page.eventIsChanged })
            stored = undefined
            settle()
            return page
        }

        function lastPosition() {
            return EventsModel.rowCount() - 1
        }

        // ---- Event edit page ----

        function test_bibEntry_data() {
            return [
                { tag: "two bibs typed down the list", keys: [Qt.Key_1, Qt.Key_2, Qt.Key_Return, Qt.Key_1, Qt.Key_3,
                        Qt.Key_Return], state: ["5@0", "13@10", "12@20"], changed: true, editing: false, current: 2 },
                { tag: "Escape cancels", keys: [Qt.Key_1, Qt.Key_2, Qt.Key_Escape],
                    state: ["5@0", "0@10", "0@20"], changed: false, editing: false, current: 0 },
                { tag: "F1 cancels and the page stays", keys: [Qt.Key_4, Qt.Key_F1],
                    state: ["5@0", "0@10", "0@20"], changed: false, editing: false, current: 0 },
                { tag: "0 keeps the entry open", keys: [Qt.Key_0, Qt.Key_Return],
                    state: ["5@0", "0@10", "0@20"], changed: false, editing: true, current: 0 },
                { tag: "60000 keeps the entry open", keys: [Qt.Key_6, Qt.Key_0, Qt.Key_0, Qt.Key_0, Qt.Key_0,
                        Qt.Key_Return], state: ["5@0", "0@10", "0@20"], changed: false, editing: true, current: 0 },
                { tag: "59999 is stored", keys: [Qt.Key_5, Qt.Key_9, Qt.Key_9, Qt.Key_9, Qt.Key_9, Qt.Key_Return],
                    state: ["5@0", "0@10", "59999@20"], changed: true, editing: false, current: 1 },
                { tag: "nothing typed on a # row moves on", keys: [Qt.Key_Return, Qt.Key_Return],
                    state: ["5@0", "0@10", "0@20"], changed: true, editing: false, current: 1 },
                { tag: "Up and Down during an entry stay", keys: [Qt.Key_7, Qt.Key_Down, Qt.Key_Up, Qt.Key_Return],
                    state: ["5@0", "0@10", "7@20"], changed: true, editing: false, current: 1 },
                { tag: "the same bib again is no change", keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_5, Qt.Key_Return],
                    state: ["5@0", "0@10", "0@20"], changed: false, editing: false, current: 2 }
            ]
        }

        function test_bibEntry(data) {
            addEvents([[5, Kov3Enum.QSTART, 0], [0, Kov3Enum.QSTOP, 10], [0, Kov3Enum.QSTOP, 20]])
            var page = openEdit()
            compare(page.listView.count, 3)
            compare(page.listView.currentIndex, 0)
            keys(data.keys)
            compare(fileState(), data.state)
            compare(page.isSomethingChanged, data.changed)
            compare(page.isEditingData, data.editing)
            compare(page.textF1, data.editing ? "CANCEL" : "BACK")
            compare(page.listView.currentIndex, data.current)
            compare(stack.currentItem, page)
            if (data.editing)
                keys([Qt.Key_Escape])
            // Browsing again: F1 leaves the page.
            keys([Qt.Key_F1])
            verify(stack.currentItem !== page)
        }

        function test_commands_data() {
            var B = OrvixEnum
            return [
                { tag: "Annul", rows: [[5, 0, 0], [6, 65535, 10]], down: 0, codes: [B.BUTTON_ANNUL],
                    state: ["5@0", "6@10A"], changed: true },
                { tag: "Restore with a bib", rows: [[5, 0, 0], [6, 65535, 10]], down: 0,
                    codes: [B.BUTTON_ANNUL, B.BUTTON_ANNUL], state: ["5@0", "6@10"], changed: true },
                { tag: "Restore without a bib leaves an unassigned event", rows: [[0, 65535, 10]], down: 0,
                    codes: [B.BUTTON_ANNUL, B.BUTTON_ANNUL], state: ["0@10"], changed: true },
                { tag: "Set as ?", rows: [[5, 0, 0], [6, 65535, 10]], down: 0, codes: [B.BUTTON_SKIP],
                    state: ["5@0", "6@10S"], changed: true },
                { tag: "DNS on a start", rows: [[5, 0, 0], [6, 65535, 10]], down: 1, codes: [B.BUTTON_DNS],
                    state: ["5@0P", "6@10"], changed: true },
                { tag: "DNS twice", rows: [[5, 0, 0], [6, 65535, 10]], down: 1, codes: [B.BUTTON_DNS, B.BUTTON_DNS],
                    state: ["5@0", "6@10"], changed: true },
                { tag: "DNS on a stop does nothing", rows: [[5, 0, 0], [6, 65535, 10]], down: 0,
                    codes: [B.BUTTON_DNS], state: ["5@0", "6@10"], changed: false },
                { tag: "DNF on a stop", rows: [[5, 0, 0], [6, 65535, 10]], down: 0, codes: [B.BUTTON_DNF],
                    state: ["5@0", "6@10N"], changed: true },
                { tag: "DNF on a start does nothing", rows: [[5, 0, 0], [6, 65535, 10]], down: 1,
                    codes: [B.BUTTON_DNF], state: ["5@0", "6@10"], changed: false },
                { tag: "Copy adds an event without bib", rows: [[5, 0, 0], [6, 65535, 10]], down: 0,
                    codes: [B.BUTTON_COPY], state: ["5@0", "6@10", "0@10"], changed: false },
                { tag: "Annulled events take no Copy", rows: [[5, 0, 0], [6, 65535, 10]], down: 0,
                    codes: [B.BUTTON_ANNUL, B.BUTTON_COPY], state: ["5@0", "6@10A"], changed: true },
                { tag: "Forerunner events take no command", rows: [[5, 0, 0], [6, 65535, 10, 0x80000]], down: 0,
                    codes: [B.BUTTON_ANNUL, B.BUTTON_SKIP, B.BUTTON_DNF], state: ["5@0", "6@10"], changed: false }
            ]
        }

        function test_commands(data) {
            addEvents(data.rows)
            var page = openEdit()
            for (var i = 0; i < data.down; ++i)
                keys([Qt.Key_Down])
            for (var c = 0; c < data.codes.length; ++c) {
                page.lateralButtonPressed(data.codes[c])
                settle()
            }
            compare(fileState(), data.state)
            compare(page.isSomethingChanged, data.changed)
        }

        function test_deleteKey_data() {
            return [
                { tag: "confirmed", answers: [Qt.Key_F1], state: ["5@0", "6@10A"], changed: true },
                { tag: "declined", answers: [Qt.Key_F3], state: ["5@0", "6@10"], changed: false }
            ]
        }

        function test_deleteKey(data) {
            addEvents([[5, Kov3Enum.QSTART, 0], [6, Kov3Enum.QSTOP, 10]])
            var page = openEdit()
            setup.setAnswers(data.answers)
            keys([Qt.Key_Delete])
            compare(setup.answersLeft(), 0)
            compare(fileState(), data.state)
            compare(page.isSomethingChanged, data.changed)
        }

        function test_touchAndAnnulDuringAnEntry() {
            addEvents([[5, Kov3Enum.QSTART, 0], [0, Kov3Enum.QSTOP, 10], [6, Kov3Enum.QSTOP, 20, 0x80000]])
            var page = openEdit()
            // The forerunner's row takes no bib.
            keys([Qt.Key_3, Qt.Key_Return])
            verify(!page.isEditingData)
            // A touch on the second row's bib starts its entry.
            var row = page.listView.itemAtIndex(1)
            mouseClick(row.inputNumber)
            settle()
            compare(page.listView.currentIndex, 1)
            verify(page.isEditingData)
            keys([Qt.Key_3, Qt.Key_Return])
            compare(fileState(), ["5@0", "3@10", "6@20"])
            compare(page.listView.currentIndex, 2)
            // Annul while a bib is typed: the event annulled, the entry cancelled.
            keys([Qt.Key_Up, Qt.Key_8])
            verify(page.isEditingData)
            page.lateralButtonPressed(OrvixEnum.BUTTON_ANNUL)
            settle()
            verify(!page.isEditingData)
            compare(mainForm.editActiveControl, undefined)
            compare(fileState(), ["5@0", "3@10A", "6@20"])
        }

        function test_rowFollowsItsEventAfterAnEntry() {
            addEvents([[5, Kov3Enum.QSTART, 0], [0, Kov3Enum.QSTOP, 10]])
            var page = openEdit()
            keys([Qt.Key_4, Qt.Key_Return, Qt.Key_Up])
            compare(page.listView.currentItem.inputNumber.text, "4")
            page.lateralButtonPressed(OrvixEnum.BUTTON_SKIP)
            settle()
            compare(fileState(), ["5@0", "4@10S"])
            // A skipped event shows its former bib as the dimmed hint only.
            compare(page.listView.currentItem.inputNumber.text, "")
        }

        function test_dsqTogglesTheBib() {
            addEvents([[5, Kov3Enum.QSTART, 0], [5, Kov3Enum.QSTOP, 30]])
            var page = openEdit()
            page.lateralButtonPressed(OrvixEnum.BUTTON_DSQ)
            settle()
            compare(EventsModel.isDisqualified(5, heat), true)
            verify(page.isSomethingChanged)
            page.lateralButtonPressed(OrvixEnum.BUTTON_DSQ)
            settle()
            verify(EventsModel.isDisqualified(5, heat) !== true)
        }

        function test_sideButtonsFollowTheSelection() {
            addEvents([[5, Kov3Enum.QSTART, 0], [6, Kov3Enum.QSTOP, 10]])
            var page = openEdit()
            function enabled(pageIndex, slot) {
                var entry = page.listButtons[pageIndex][slot]
                return entry.enabled === undefined ? true : entry.enabled
            }
            // A stop: DNF, not DNS.
            compare([0, 1, 2, 3, 4, 5, 6].map(function(s) { return enabled(0, s) }),
                    [true, true, true, true, false, true, true])
            page.lateralButtonPressed(OrvixEnum.BUTTON_ANNUL)
            settle()
            compare(page.listButtons[0][3].text, "Restore")
            compare([0, 1, 2, 3, 4, 5, 6].map(function(s) { return enabled(0, s) }),
                    [true, false, false, true, false, false, false])
            // While a bib is typed only Annul and Next stay.
            keys([Qt.Key_Down, Qt.Key_7])
            verify(page.isEditingData)
            compare([0, 1, 2, 3, 4, 5, 6].map(function(s) { return enabled(0, s) }),
                    [false, false, false, true, false, false, false])
            compare([0, 1, 2, 3, 4, 5].map(function(s) { return enabled(1, s) }),
                    [false, false, false, false, false, false])
            verify(!page.isF2Enabled && !page.isF3Enabled)
            keys([Qt.Key_Escape])
            compare(fileState(), ["5@0", "6@10A"])
        }

        function test_filterBoxes_data() {
            return [
                { tag: "bib 5", key: Qt.Key_F3, answer: [Qt.Key_F2, "5"], bib: 5, count: 1, message: [] },
                { tag: "bib empty", key: Qt.Key_F3, answer: [Qt.Key_F2, ""], bib: undefined, count: 3, message: [] },
                { tag: "bib 0", key: Qt.Key_F3, answer: [Qt.Key_F2, "0"], bib: undefined, count: 3,
                    message: ["Invalid BIB"] },
                { tag: "bib cancelled", key: Qt.Key_F3, answer: [Qt.Key_F1, "5"], bib: undefined, count: 3,
                    message: [] },
                { tag: "bib without events", key: Qt.Key_F3, answer: [Qt.Key_Return, "77"], bib: 77, count: 0,
                    message: [] },
                { tag: "heat 0", code: OrvixEnum.BUTTON_FILTER_RUN, answer: [Qt.Key_F2, "0"], count: 3,
                    message: ["Invalid HEAT"] },
                { tag: "heat cancelled by Escape", code: OrvixEnum.BUTTON_FILTER_RUN, answer: [Qt.Key_Escape, "3"],
                    count: 3, message: [] }
            ]
        }

        function test_filterBoxes(data) {
            addEvents([[5, Kov3Enum.QSTART, 0], [6, Kov3Enum.QSTART, 5], [6, Kov3Enum.QSTOP, 10]])
            var page = openEdit()
            setup.setAnswers([data.answer])
            if (data.key !== undefined)
                keys([data.key])
            else
                page.lateralButtonPressed(data.code)
            settle()
            compare(setup.answersLeft(), 0)
            if (data.key !== undefined)
                compare(page.filterBibNumber, data.bib)
            else
                compare(page.filterRun, heat)
            compare(page.listView.count, data.count)
            compare(page.emptyPanel.visible, data.count === 0)
            compare(infoBar.messages, data.message)
        }

        function test_heatFilterLabel() {
            addEvents([[5, Kov3Enum.QSTART, 0]])
            var page = openEdit()
            compare(page.listButtons[1][5].text, "Filter\nHeat " + heat)
            compare(page.listButtons[1][5].isReversed, true)
            setup.setAnswers([[Qt.Key_F2, ""]])
            page.lateralButtonPressed(OrvixEnum.BUTTON_FILTER_RUN)
            settle()
            compare(page.filterRun, undefined)
            compare(page.listButtons[1][5].text, "Filter\nHeat")
            compare(page.listButtons[1][5].isReversed, false)
        }

        function test_sourceAndViewFilters() {
            currentRace.numberOfLaps = 2
            addEvents([[5, Kov3Enum.QSTART, 0], [5, Kov3Enum.QSTOP, 10], [6, Kov3Enum.QSTOP, 20]])
            var page = openEdit()
            var texts = []
            for (var i = 0; i < page.sourceListModel.count; ++i)
                texts.push(page.sourceListModel.get(i).text)
            compare(texts, ["All", "C0", "C1", "C3", "C4"])
            // F2, two rows down, Return: the stop events only.
            keys([Qt.Key_F2])
            compare(stack.currentItem.objectName, "SelectionMenu")
            keys([Qt.Key_Down, Qt.Key_Down, Qt.Key_Return])
            compare(stack.currentItem, page)
            compare(page.filterSource, Kov3Enum.QSTOP)
            compare(page.listView.count, 2)
            // Leaving the selection with F1 keeps the source.
            keys([Qt.Key_F2, Qt.Key_Up, Qt.Key_F1])
            compare(page.filterSource, Kov3Enum.QSTOP)
            // Annulled events listed or hidden.
            page.lateralButtonPressed(OrvixEnum.BUTTON_ANNUL)
            settle()
            compare(page.listView.count, 2)
            page.lateralButtonPressed(OrvixEnum.BUTTON_VIEW_ANNULLED)
            settle()
            compare(page.listView.count, 1)
            compare(page.listButtons[1][4].isReversed, false)
        }

        function test_enterFromTheList() {
            addEvents([[5, Kov3Enum.QSTART, 0], [6, Kov3Enum.QSTOP, 10]])
            var page = openEdit()
            page.lateralButtonPressed(OrvixEnum.BUTTON_EDIT_TIME)
            settle()
            var editTime = stack.currentItem
            compare(editTime.objectName, "EditTimeForm")
            compare(Number(editTime.model.BibNumber), 6)
            // A bib typed into the time edit page and stored with BACK.
            keys([Qt.Key_8, Qt.Key_Return, Qt.Key_F1])
            compare(stack.currentItem, page)
            verify(page.isSomethingChanged)
            compare(fileState(), ["5@0", "6@10A", "8@10"])
        }

        function test_newEventAndNetTime() {
            addEvents([[4, Kov3Enum.QSTART, 0]])
            var page = openEdit()
            page.lateralButtonPressed(OrvixEnum.BUTTON_NEW_NET_EVENT)
            settle()
            var netTime = stack.currentItem
            compare(netTime.title, "New Net Time")
            verify(!netTime.txtDate.visible && !netTime.itemStatus.visible)
            // No bib: refused.
            keys([Qt.Key_F1])
            compare(stack.currentItem, netTime)
            compare(infoBar.messages, ["Invalid bib number"])
            verify(netTime.txtBibNumber.error)
            // Bib 4, a duration of 25 s (hh:mm:ss.dd), stored on the stop from the start.
            keys([Qt.Key_4, Qt.Key_Return, Qt.Key_Down, Qt.Key_Return])
            verify(netTime.txtTime.isCurrentActiveFocus)
            keys([Qt.Key_0, Qt.Key_0, Qt.Key_0, Qt.Key_0, Qt.Key_2, Qt.Key_5, Qt.Key_Return, Qt.Key_F1])
            compare(stack.currentItem, page)
            compare(fileState(), ["4@0", "4@25"])

            page.lateralButtonPressed(OrvixEnum.BUTTON_NEW_EVENT)
            settle()
            var newEvent = stack.currentItem
            compare(newEvent.title, "New Event")
            compare(newEvent.itemStatus.text, "Active")
            compare(newEvent.itemSource.text, "C0 - Start")
            compare(newEvent.txtBibNumber.backgroundText, "None")
            keys([Qt.Key_9, Qt.Key_Return, Qt.Key_F1])
            compare(stack.currentItem, page)
            var state = fileState()
            compare(state.length, 3)
            verify(state[2].indexOf("9@") === 0)
        }

        // ---- Time edit page ----

        function test_visitChangesNothing_data() {
            return [
                { tag: "start", row: [5, 0, 0, 0] },
                { tag: "stop", row: [5, 65535, 10, 0] },
                { tag: "no bib", row: [0, 65535, 10, 0] },
                { tag: "annulled", row: [5, 65535, 10, 0x20] },
                { tag: "skipped with a bib", row: [5, 65535, 10, 0x8000] },
                { tag: "DNS", row: [5, 0, 0, 0x80] },
                { tag: "DNF", row: [5, 65535, 0, 0x100] },
                { tag: "DSQ", row: [5, 65535, 0, 0x200] },
                { tag: "memo", row: [5, 65535, 0, 0x1000000] },
                { tag: "annulled DNF", row: [5, 65535, 0, 0x120] },
                { tag: "start, menus left without a choice", row: [5, 0, 0, 0], menus: true },
                { tag: "skipped, menu left without a choice", row: [5, 65535, 10, 0x8000], menus: true },
                { tag: "memo, menu left without a choice", row: [5, 65535, 10, 0x1000000], menus: true }
            ]
        }

        function test_visitChangesNothing(data) {
            // A time finer than the page shows.
            setup.addEvent(data.row[0], heat, data.row[1], t0 + data.row[2] * second + 3, data.row[3])
            settle()
            var before = setup.fileEvents(heat)
            var page = openEditTimeOn(lastPosition())
            if (data.menus) {
                // Every selection menu on the page, left with F1.
                for (var step = 0; step < 6; ++step) {
                    if (page.itemStatus.focus || page.itemSource.focus) {
                        keys([Qt.Key_Right])
                        compare(stack.currentItem.objectName, "SelectionMenu")
                        keys([Qt.Key_Down, Qt.Key_F1])
                        compare(stack.currentItem, page)
                    }
                    keys([Qt.Key_Down])
                }
            }
            keys([Qt.Key_F1])
            compare(stored, false)
            compare(setup.fileEvents(heat), before)
        }

        function test_fieldsByKind() {
            setup.addEvent(5, heat, Kov3Enum.QSTOP, t0, 0x1000000)
            settle()
            var memo = openEditTimeOn(lastPosition())
            verify(!memo.txtBibNumber.visible && !memo.itemStatus.visible)
            verify(memo.txtTime.focus)
            mainForm.backPressed()
            setup.addEvent(5, heat, Kov3Enum.QSTOP, t0, 0x8000)
            settle()
            var skipped = openEditTimeOn(lastPosition())
            verify(skipped.txtBibNumber.visible && skipped.txtBibNumber.readOnly && !skipped.itemStatus.visible)
            compare(skipped.txtBibNumber.backgroundText, "?5")
            verify(skipped.txtBibNumber.focus)
            keys([Qt.Key_Down])
            verify(skipped.txtTime.focus)
            keys([Qt.Key_Up, Qt.Key_Up])
            verify(skipped.txtBibNumber.focus)
            mainForm.backPressed()
            setup.addEvent(5, heat, Kov3Enum.QSTOP, t0, 0x200)
            settle()
            var dsq = openEditTimeOn(lastPosition())
            compare(dsq.itemStatus.text, "DSQ")
            verify(!dsq.txtBibNumber.isCurrentActiveFocus && dsq.txtBibNumber.focus)
        }

        function test_statusChoices_data() {
            return [
                { tag: "DSQ sets the disqualification", flag: 0, downs: 3, state: ["5@10Q"] },
                { tag: "Active clears it", flag: 0x200, downs: 0, state: ["5@10AQ", "5@10"], up: true },
                { tag: "DNF on a start is refused", flag: 0, downs: 2, channel: 0, refused: "If the event is DNF should be C1- STOP" },
                { tag: "Annulled keeps DSQ", flag: 0x200, downs: 4, state: ["5@10AQ"] }
            ]
        }

        function test_statusChoices(data) {
            setup.addEvent(5, heat, data.channel === undefined ? Kov3Enum.QSTOP : data.channel, t0 + 10 * second,
                           data.flag)
            settle()
            var page = openEditTimeOn(lastPosition())
            keys([Qt.Key_Down])
            verify(page.itemStatus.focus)
            keys([Qt.Key_Return])
            var menu = stack.currentItem
            compare(menu.objectName, "SelectionMenu")
            var texts = []
            for (var i = 0; i < menu.listModel.count; ++i)
                texts.push(menu.listModel.get(i).text)
            compare(texts, ["Active", "DNS", "DNF", "DSQ", "Annulled"])
            // The menu starts on the event's status.
            if (data.up)
                keys([Qt.Key_Up, Qt.Key_Up, Qt.Key_Up])
            for (var d = 0; d < data.downs; ++d)
                keys([Qt.Key_Down])
            keys([Qt.Key_Return, Qt.Key_F1])
            if (data.refused) {
                compare(stack.currentItem, page)
                compare(infoBar.messages, [data.refused])
                return
            }
            compare(stored, true)
            var state = fileState()
            compare(state.slice(state.length - data.state.length), data.state)
        }

        function test_dateFormats_data() {
            return [
                { tag: "day/month", format: 0, date: "17/03/2026" },
                { tag: "month/day", format: 1, date: "03/17/2026" },
                { tag: "day.month", format: 2, date: "17.03.2026" },
                { tag: "day-month", format: 3, date: "17-03-2026" }
            ]
        }

        function test_dateFormats(data) {
            setup.setDateFormat(data.format)
            setup.addEvent(5, heat, Kov3Enum.QSTOP, t0 + 7, 0)
            settle()
            var page = openEditTimeOn(lastPosition())
            compare(page.txtDate.displayText, data.date)
            verify(dateTimeUtil.checkDate(page.txtDate.displayText))
            // Leaving the date field keeps it.
            keys([Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Down])
            verify(page.txtHeat.focus)
            compare(infoBar.messages, [])
            // 11:00 typed over the time.
            keys([Qt.Key_Up, Qt.Key_Up, Qt.Key_Return, Qt.Key_1, Qt.Key_1, Qt.Key_Return, Qt.Key_F1])
            compare(stored, true)
            var rows = setup.fileEvents(heat)
            compare(rows.length, 2)
            var ticks = Number(rows[1].Ticks)
            compare(Math.floor(ticks / day), Math.floor(t0 / day))
            compare(Math.round((ticks - Math.floor(t0 / day) * day) / second), 11 * 3600)
        }

        function test_heatField() {
            setup.addEvent(5, heat, Kov3Enum.QSTOP, t0, 0)
            settle()
            var page = openEditTimeOn(lastPosition())
            keys([Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Return, Qt.Key_Delete,
                  Qt.Key_Minus, Qt.Key_1, Qt.Key_2, Qt.Key_3, Qt.Key_4])
            compare(page.txtHeat.displayText, "123")
            keys([Qt.Key_Return])
            compare(page.model.Run, 123)
        }

        // The locked memory page's way in: its own list as sourceModel, the
        // row handed over; nothing reaches the list before a confirmed BACK.
        function test_lockedListStoresOnlyOnBack_data() {
            return [
                { tag: "DISCARD", keys: [Qt.Key_4, Qt.Key_Return, Qt.Key_F2], answers: [], calls: 0 },
                { tag: "BACK, the question declined", keys: [Qt.Key_4, Qt.Key_Return, Qt.Key_F1],
                    answers: [Qt.Key_F3], calls: 0 },
                { tag: "BACK, the question accepted", keys: [Qt.Key_4, Qt.Key_Return, Qt.Key_F1],
                    answers: [Qt.Key_F1], calls: 1 },
                { tag: "BACK without a change", keys: [Qt.Key_F1], answers: [], calls: 0 }
            ]
        }

        function test_lockedListStoresOnlyOnBack(data) {
            var row = { "idEvent": "{locked-1}", "RowIndex": 0, "BibNumber": 9, "Run": 0,
                        "Ticks": t0 + 2, "PhysicalChannel": 1, "LogicalChannel": Kov3Enum.QSTOP,
                        "Flag": Kov3Enum.QWAS_LOCKED | EventsListsProxyModel.STOP_BIT_FLAG }
            var calls = []
            var lockedList = Qt.createQmlObject('import QtQuick; QtObject { property var calls; '
                                                + 'function newEvent(map) { calls.push(map); return true } }',
                                                testCase)
            lockedList.calls = calls
            setup.setAnswers(data.answers)
            var page = mainForm.pushMenu("prgs/EditTime.qml", { "model": row, "sourceModel": lockedList })
            page.popping.connect(function() { stored = page.eventIsChanged })
            settle()
            // A locked line's event: the status is locked, the heat the race's own.
            verify(!page.itemStatus.enabled && page.txtHeat.readOnly)
            compare(page.txtHeat.text, String(heat))
            keys(data.keys)
            compare(lockedList.calls.length, data.calls)
            compare(row.BibNumber, 9)
            compare(row.Run, 0)
            if (data.answers.length > 0)
                compare(setup.asked(), ["ATTENTION: N.4 C1 already present in memory. Continue\nAre you sure?"])
            if (data.calls === 1) {
                var map = lockedList.calls[0]
                compare(Object.keys(map).length, 17)
                compare(map.idEvent, "{locked-1}")
                compare(map.BibNumber, 4)
                compare(map.Run, heat)
                compare(map.Ticks, t0 + 2)
                compare(stored, true)
            }
            lockedList.destroy()
        }

        function test_lapLabels() {
            currentRace.numberOfLaps = 3
            setup.addEvent(5, heat, Kov3Enum.QSTOP, t0, 0)
            settle()
            var page = openEditTimeOn(lastPosition())
            var texts = []
            for (var i = 0; i < page.logicalChannelListModel.count; ++i)
                texts.push(page.logicalChannelListModel.get(i).text)
            compare(texts, ["C0 - Start", "C1 - Stop", "C3 - Lap 1", "C4 - Lap 2", "C2 - Lap 3"])
        }
    }
}
