import QtQuick
import QtQuick.Controls
import QtTest
import veltrano.Kov3 1.0

// A page stack as the shell keeps it, over the program's own race objects;
// the settings pages are pushed by path and driven by keys.
Item {
    id: applicationQML
    width: 480
    height: 854

    property int defaultWidth: 480
    property int defaultHeight: 854
    property int toolBarHeight: 32
    property var raceQML: undefined

    function isApplicationForm(formName) {
        return false
    }

    function saveSnapshot() {
    }

    function setCursorPosition(position, text, toBegin) {
        return position
    }

    QtObject {
        id: mainForm
        property var activeFocusItem: null
        property var activeFocusControl: null
        property var editActiveControl: undefined

        function pushMenu(formPath, parameters) {
            var url = String(formPath)
            if (url.indexOf("qrc:") !== 0)
                url = "qrc:/" + url
            return stack.push(url, parameters === undefined ? {} : parameters, StackView.Immediate)
        }

        function backPressed(quitFromTimingMenu, force) {
            if (stack.depth <= 1)
                return
            stack.currentItem.popping()
            stack.pop(StackView.Immediate)
        }
    }

    QtObject {
        id: messageBox
        function show(text, timeout) {
        }
    }

    QtObject {
        id: drawer
        property bool opened: false
        function open() {
        }
        function close() {
        }
    }

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: Item {
            objectName: "initialPage"
        }
        onCurrentItemChanged: {
            if (currentItem && currentItem.defaultFocusItem)
                currentItem.defaultFocusItem.forceActiveFocus()
        }
    }

    TestCase {
        id: testCase
        name: "Automatics"
        when: windowShown

        readonly property string stopwatchFolder: "menuItems/prgs/OStopwatch/"
        readonly property string backupPage: "menuItems/prgs/OBackup/AutomaticsRaceMenu.qml"

        function cleanup() {
            while (stack.depth > 1)
                stack.pop(StackView.Immediate)
            setup.close()
        }

        function openPage(path) {
            var page = mainForm.pushMenu(path)
            verify(page, path)
            tryVerify(function() { return page.listView.activeFocus }, 2000, "the list has the keys")
            tryVerify(function() {
                return page.listModel.count > 0 && page.listView.itemAtIndex(page.listModel.count - 1) !== null
            }, 2000, "the rows are laid out")
            return page
        }

        function leave(page) {
            keyClick(Qt.Key_F1)
            tryVerify(function() { return stack.currentItem !== page }, 2000, "the page was left")
        }

        function moveTo(list, index) {
            while (list.currentIndex < index)
                keyClick(Qt.Key_Down)
            while (list.currentIndex > index)
                keyClick(Qt.Key_Up)
            compare(list.currentIndex, index)
        }

        // Opens the row's selection page and picks the choice at that position.
        function choose(page, row, position) {
            moveTo(page.listView, row)
            keyClick(Qt.Key_Return)
            var selection = stack.currentItem
            compare(selection.objectName, "SelectionMenu")
            compare(selection.title, page.listModel.get(row).text)
            tryVerify(function() { return selection.listView.activeFocus }, 2000)
            moveTo(selection.listView, position)
            keyClick(Qt.Key_Return)
            tryVerify(function() { return stack.currentItem === page }, 2000, "back from the selection")
        }

        // Types a number into the row's field and confirms it with Return.
        function enter(page, row, text) {
            moveTo(page.listView, row)
            keyClick(Qt.Key_Return)
            verify(page.isEditingData, "the field is in edit")
            keyClick(Qt.Key_Delete)
            for (var n = 0; n < text.length; ++n)
                keyClick(text.charAt(n))
            keyClick(Qt.Key_Return)
        }

        function shownText(page, row) {
            tryVerify(function() { return page.listView.itemAtIndex(row) !== null }, 2000, "row " + row)
            var delegate = page.listView.itemAtIndex(row)
            if (delegate.isChoice)
                return findChild(delegate, "settingValue").text
            return findChild(delegate, "txtValue").text
        }

        function edit(page, data) {
            if (data.choice !== undefined)
                choose(page, data.row, data.choice)
            else
                enter(page, data.row, data.text)
        }

        // Page, row and value entered -> the property at once, the race file
        // once the page is left, and both again after the race is reopened.
        function test_rows_data() {
            var sw = stopwatchFolder
            return [
                { tag: "race/runTimeMode", config: "ST_ST", page: sw + "AutomaticsRaceMenu.qml", row: 0, choice: 0,
                  read: function() { return currentRace.displayMode }, value: 0, key: "DisplayMode", stored: "0",
                  shown: "Run" },
                { tag: "race/timeFormat", config: "ST_AS", page: sw + "AutomaticsRaceMenu.qml", row: 1, choice: 1,
                  read: function() { return currentRace.isOnlySeconds }, value: true, key: "IsOnlySeconds",
                  stored: "1", shown: "SSSS.DCMd" },
                { tag: "race/tovanti", config: "ST_NS", page: sw + "AutomaticsRaceMenu.qml", row: 2, choice: 1,
                  read: function() { return currentRace.isTovantiFilterEnabled }, value: true,
                  key: "IsTovantiFilterEnabled", stored: "1", shown: "Yes" },
                { tag: "start/autoSearch", config: "ST_ST", page: sw + "AutomaticsStartMenu.qml", row: 0, choice: 2,
                  read: function() { return prgOStopwatch.startAutoSearch }, value: STEnum.SEARCH_START_AUTO_DOWN,
                  key: "StartAutoSearch", stored: "2", shown: "Down" },
                { tag: "start/confirmTime", config: "ST_AS", page: sw + "AutomaticsStartMenu.qml", row: 1, text: "7",
                  read: function() { return prgOStopwatch.confirmTimeStart }, value: 350000,
                  key: "ConfirmTimeStart", stored: "350000", shown: "7" },
                { tag: "start/printTimeOfDay", config: "ST_NS", page: sw + "AutomaticsStartMenu.qml", row: 2,
                  choice: 2, read: function() { return prgOStopwatch.printStartTimeMode },
                  value: STEnum.PRINT_TOD_DISABLE, key: "PrintStartTimeMode", stored: "2", shown: "Disabled" },
                { tag: "start/blockTime", config: "ST_ST", page: sw + "AutomaticsStartMenu.qml", row: 3, choice: 1,
                  read: function() { return prgOStopwatch.isBlockStartEvents }, value: true,
                  key: "IsBlockStartEvents", stored: "1", shown: "Yes" },
                { tag: "intermediate/assignment", config: "ST_AS", page: sw + "AutomaticsIntermediateMenu.qml",
                  row: 0, choice: 1, read: function() { return prgOStopwatch.isLapModeAuto }, value: false,
                  key: "IsLapModeAuto", stored: "0", shown: "Manual" },
                { tag: "intermediate/displayTime", config: "ST_NS", page: sw + "AutomaticsIntermediateMenu.qml",
                  row: 1, text: "12", read: function() { return prgOStopwatch.confirmTimeLap }, value: 600000,
                  key: "ConfirmTimeLap", stored: "600000", shown: "12" },
                { tag: "intermediate/displayTimeZero", config: "ST_AS", page: sw + "AutomaticsIntermediateMenu.qml",
                  row: 1, text: "0", read: function() { return prgOStopwatch.confirmTimeLap }, value: 0,
                  key: "ConfirmTimeLap", stored: "0", shown: "0" },
                { tag: "intermediate/printTimeOfDay", config: "ST_ST", page: sw + "AutomaticsIntermediateMenu.qml",
                  row: 2, choice: 1, read: function() { return prgOStopwatch.printIntermediateTimeMode },
                  value: STEnum.PRINT_TOD_AT_FINISH, key: "PrintIntermediateTimeMode", stored: "1",
                  shown: "At the finish" },
                { tag: "intermediate/printAtFinish", config: "ST_ST", page: sw + "AutomaticsIntermediateMenu.qml",
                  row: 3, choice: 0, read: function() { return prgOStopwatch.isPrintAllNetTimesAtStop },
                  value: false, key: "IsPrintAllNetTimesAtStop", stored: "0", shown: "No" },
                { tag: "finish/autoSearch", config: "ST_NS", page: sw + "AutomaticsFinishMenu.qml", row: 0, choice: 3,
                  read: function() { return prgOStopwatch.stopAutoSearch }, value: STEnum.SEARCH_STOP_LAST_ARRIVED,
                  key: "StopAutoSearch", stored: "3", shown: "After Last Arrived" },
                { tag: "finish/autoConfirm", config: "ST_AS", page: sw + "AutomaticsFinishMenu.qml", row: 1, choice: 0,
                  read: function() { return prgOStopwatch.isStopAutoStore }, value: false,
                  key: "IsStopAutoStore", stored: "0", shown: "No" },
                { tag: "finish/confirmTime", config: "ST_ST", page: sw + "AutomaticsFinishMenu.qml", row: 2,
                  text: "100", read: function() { return prgOStopwatch.confirmTimeStop }, value: 5000000,
                  key: "ConfirmTimeStop", stored: "5000000", shown: "100" },
                { tag: "finish/blockTime", config: "ST_NS", page: sw + "AutomaticsFinishMenu.qml", row: 3, choice: 1,
                  read: function() { return prgOStopwatch.isBlockStopEvents }, value: true,
                  key: "IsBlockStopEvents", stored: "1", shown: "Yes" },
                { tag: "classement/bestHeats", config: "ST_ST", page: sw + "AutomaticsClassificationMenu.qml",
                  row: 0, choice: 3, read: function() { return currentRace.bestTimeOfRuns }, value: 3,
                  key: "BestTimeOfRuns", stored: "3", shown: "3" },
                { tag: "classement/tieMode", config: "ST_AS", page: sw + "AutomaticsClassificationMenu.qml",
                  row: 1, choice: 1, read: function() { return currentRace.rankType }, value: Kov3Enum.DENSE,
                  key: "RankType", stored: "2", shown: "Same Rank Contiguous" },
                { tag: "classement/tieOrder", config: "ST_NS", page: sw + "AutomaticsClassificationMenu.qml",
                  row: 2, choice: 3, read: function() { return currentRace.tieMode },
                  value: Kov3Enum.TIE_HIGHER_PRECISION, key: "TieMode", stored: "3", shown: "Higher Precision" },
                { tag: "classement/finishRank", config: "ST_ST", page: sw + "AutomaticsClassificationMenu.qml",
                  row: 3, choice: 0, read: function() { return RealTimeRankingModel.isEnabled }, value: false,
                  key: "IsRealTimeRankingEnabled", stored: "0", shown: "No" },
                { tag: "reference/enabled", config: "ST_AS", page: sw + "AutomaticsReferenceTime.qml", row: 0,
                  choice: 1, read: function() { return currentRace.isReferenceTimeEnabled }, value: true,
                  key: "IsReferenceTimeEnabled", stored: "1", shown: "Yes" },
                { tag: "reference/forFinish", config: "ST_NS", page: sw + "AutomaticsReferenceTime.qml", row: 2,
                  choice: 0, read: function() { return currentRace.isReferenceTimeEnabledForFinish }, value: false,
                  key: "IsReferenceTimeEnabledForFinish", stored: "0", shown: "No" },
                { tag: "reference/firstIsReference", config: "ST_ST", page: sw + "AutomaticsReferenceTime.qml",
                  row: 3, choice: 1, read: function() { return prgOStopwatch.isFirstCompetitorForReferenceTime },
                  value: true, key: "isFirstCompetitorForReferenceTime", stored: "1", shown: "Yes" },
                { tag: "reference/memoIfOut", config: "ST_ST", page: sw + "AutomaticsReferenceTime.qml", row: 4,
                  choice: 1, read: function() { return prgOStopwatch.isSkipIsOutAcceptanceWindow }, value: true,
                  key: "IsSkipIsOutAcceptanceWindow", stored: "1", shown: "Yes" },
                { tag: "backup/confirmTime", config: "BK_ST", page: backupPage, row: 0, text: "999",
                  read: function() { return prgOBackup.timeToConfirm }, value: 999, key: "TimeToConfirm",
                  stored: "999", shown: "999" },
                { tag: "backup/checkEvents", config: "BK_ST", page: backupPage, row: 1, choice: 0,
                  read: function() { return prgOBackup.checkEventExist }, value: false, key: "CheckEventExist",
                  stored: "0", shown: "No" },
                { tag: "backup/stn", config: "BK_ST", page: backupPage, row: 2, choice: 1,
                  read: function() { return prgOBackup.isSTNEnabled }, value: true, key: "IsSTNEnabled",
                  stored: "1", shown: "Enabled" },
                { tag: "backup/alwaysInEdit", config: "BK_ST", page: backupPage, row: 3, choice: 0,
                  read: function() { return prgOBackup.isAlwaysInEdit }, value: false, key: "IsAlwaysInEdit",
                  stored: "0", shown: "No" },
                { tag: "backup/printImmediately", config: "BK_ST", page: backupPage, row: 4, choice: 1,
                  read: function() { return prgOBackup.isPrintTimeImmediately }, value: true,
                  key: "IsPrintTimeImmediately", stored: "1", shown: "Yes" },
                { tag: "backup/bibMode", config: "BK_ST", page: backupPage, row: 5, choice: 3,
                  read: function() { return prgOBackup.bibMode }, value: BKEnum.BIB_MODE_DECREASE_BIB,
                  key: "BibMode", stored: "3", shown: "Decrease bib" },
                { tag: "backup/newEventAfterChange", config: "BK_ST", page: backupPage, row: 6, choice: 0,
                  read: function() { return currentRace.isCreateNewEventAfterChanges }, value: false,
                  key: "IsCreateNewEventAfterChanges", stored: "0", shown: "No" }
            ]
        }

        function test_rows(data) {
            setup.openNewRace(data.config)
            var before = setup.storedSettings()
            verify(before[data.key] !== undefined, "a new race stores " + data.key + " when opened")
            verify(before[data.key] !== data.stored, "the table changes " + data.key)

            var page = openPage(data.page)
            edit(page, data)
            verify(!page.isEditingData)
            compare(data.read(), data.value, "the property takes the value at once")
            compare(shownText(page, data.row), data.shown)
            compare(setup.storedSettings()[data.key], before[data.key], "nothing is stored before leaving")

            leave(page)
            compare(setup.storedSettings()[data.key], data.stored)

            setup.reopenRace(data.config)
            compare(data.read(), data.value, "the race opened again has the value")
            page = openPage(data.page)
            compare(shownText(page, data.row), data.shown, "and shows it again")
        }

        // The time window is an application setting, stored by its property.
        function test_timeWindow() {
            setup.openNewRace("ST_ST")
            var page = openPage(stopwatchFolder + "AutomaticsReferenceTime.qml")
            enter(page, 1, "30")
            compare(application.secondsReferenceData, 30)
            enter(page, 1, "0")
            verify(page.isEditingData, "a window of 0 keeps the field open")
            compare(application.secondsReferenceData, 30)
            keyClick(Qt.Key_Escape)
            verify(!page.isEditingData)
            compare(shownText(page, 1), "30")
            leave(page)
            page = openPage(stopwatchFolder + "AutomaticsReferenceTime.qml")
            compare(shownText(page, 1), "30")
            application.secondsReferenceData = 5
        }

        // Numbers outside the limits keep the field open and store nothing;
        // Escape and an empty field bring the old value back.
        function test_numberLimits_data() {
            return [
                { tag: "start above 100", config: "ST_AS", page: stopwatchFolder + "AutomaticsStartMenu.qml",
                  row: 1, text: "101", read: function() { return prgOStopwatch.confirmTimeStart }, key: "ConfirmTimeStart" },
                { tag: "intermediate above 100", config: "ST_NS", page: stopwatchFolder + "AutomaticsIntermediateMenu.qml",
                  row: 1, text: "999", read: function() { return prgOStopwatch.confirmTimeLap }, key: "ConfirmTimeLap" },
                { tag: "finish above 100", config: "ST_AS", page: stopwatchFolder + "AutomaticsFinishMenu.qml",
                  row: 2, text: "250", read: function() { return prgOStopwatch.confirmTimeStop }, key: "ConfirmTimeStop" },
                { tag: "backup empty", config: "BK_ST", page: backupPage, row: 0, text: "",
                  read: function() { return prgOBackup.timeToConfirm }, key: "TimeToConfirm" }
            ]
        }

        function test_numberLimits(data) {
            setup.openNewRace(data.config)
            var stored = setup.storedSettings()[data.key]
            var old = data.read()
            var page = openPage(data.page)
            var oldText = shownText(page, data.row)
            enter(page, data.row, data.text)
            if (data.text !== "") {
                verify(page.isEditingData, "the field stays open")
                compare(data.read(), old)
                keyClick(Qt.Key_Escape)
            }
            verify(!page.isEditingData)
            compare(data.read(), old)
            compare(shownText(page, data.row), oldText)
            verify(!page.somethingChanged)
            leave(page)
            compare(setup.storedSettings()[data.key], stored)
        }

        // F1 and F3 while a number is in edit cancel and confirm it.
        function test_functionKeysInEdit() {
            setup.openNewRace("BK_ST")
            var page = openPage(backupPage)
            compare(page.textF1, "BACK")
            keyClick(Qt.Key_Return)
            verify(page.isEditingData)
            compare(page.textF1, "CANCEL")
            compare(page.textF3, "CONFIRM")
            keyClick(Qt.Key_4)
            keyClick(Qt.Key_F1)
            verify(!page.isEditingData)
            compare(stack.currentItem, page, "F1 ends the edit, not the page")
            compare(prgOBackup.timeToConfirm, 0)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Delete)
            keyClick(Qt.Key_4)
            keyClick(Qt.Key_2)
            keyClick(Qt.Key_F3)
            verify(!page.isEditingData)
            compare(prgOBackup.timeToConfirm, 42)
            leave(page)
            compare(setup.storedSettings()["TimeToConfirm"], "42")
        }

        // A page left without a write stores nothing; a selection page left
        // without a pick counts as a write.
        function test_saveOnLeave_data() {
            var sw = stopwatchFolder
            return [
                { tag: "untouched start page", page: sw + "AutomaticsStartMenu.qml", open: false, saves: false },
                { tag: "choice left with F1", page: sw + "AutomaticsStartMenu.qml", open: true, saves: true },
                { tag: "untouched race page", page: sw + "AutomaticsRaceMenu.qml", open: false, saves: false },
                { tag: "untouched reference page", page: sw + "AutomaticsReferenceTime.qml", open: false,
                  saves: false },
                { tag: "untouched classement", page: sw + "AutomaticsClassificationMenu.qml", open: false,
                  saves: true },
                { tag: "untouched backup page", page: backupPage, open: false, saves: false, backup: true },
                { tag: "backup choice left with F1", page: backupPage, open: true, saves: true, backup: true, row: 1 }
            ]
        }

        function test_saveOnLeave(data) {
            setup.openNewRace(data.backup ? "BK_ST" : "ST_ST")
            // A value changed behind the pages' back shows whether leaving stores.
            if (data.backup)
                prgOBackup.bibMode = BKEnum.BIB_MODE_MAINTAIN_BIB
            else
                prgOStopwatch.isBlockStopEvents = true
            var key = data.backup ? "BibMode" : "IsBlockStopEvents"
            var expected = data.saves ? "1" : (data.backup ? "2" : "0")
            var page = openPage(data.page)
            if (data.open) {
                var row = data.row !== undefined ? data.row : 0
                var value = page.listModel.get(row).currentValue
                moveTo(page.listView, row)
                keyClick(Qt.Key_Return)
                compare(stack.currentItem.objectName, "SelectionMenu")
                keyClick(Qt.Key_F1)
                tryVerify(function() { return stack.currentItem === page }, 2000)
                compare(page.listModel.get(row).currentValue, value, "the value is written again unchanged")
                verify(page.somethingChanged)
            }
            leave(page)
            compare(setup.storedSettings()[key], expected)
        }

        // A touch on a choice row opens its choices; a touch on a choice picks it.
        function test_touch() {
            setup.openNewRace("ST_AS")
            var page = openPage(stopwatchFolder + "AutomaticsFinishMenu.qml")
            mouseClick(page.listView.itemAtIndex(0))
            tryVerify(function() { return stack.currentItem.objectName === "SelectionMenu" }, 2000)
            var selection = stack.currentItem
            tryVerify(function() { return selection.listView.itemAtIndex(1) !== null }, 2000)
            compare(selection.listView.currentIndex, 3, "the current value is the current row")
            mouseClick(selection.listView.itemAtIndex(1))
            tryVerify(function() { return stack.currentItem === page }, 2000)
            compare(prgOStopwatch.stopAutoSearch, STEnum.SEARCH_STOP_AUTO_FINISH)
            compare(shownText(page, 0), "Finish")
            verify(page.somethingChanged)
        }

        // The ranking is redone after a change of the classement only; the
        // race's parameters are stored on every leave.
        function test_classementRedoesRanking_data() {
            return [{ tag: "untouched", change: false }, { tag: "changed", change: true }]
        }

        function test_classementRedoesRanking(data) {
            setup.openNewRace("ST_ST")
            currentRace.isSendConfigurationFromNet = true
            var page = openPage(stopwatchFolder + "AutomaticsClassificationMenu.qml")
            if (data.change)
                choose(page, 0, 2)
            compare(page.isDataForRankingChanged, data.change)
            var redos = setup.rankingRedos()
            verify(redos >= 0)
            leave(page)
            compare(setup.rankingRedos(), redos + (data.change ? 1 : 0))
            compare(setup.storedSettings()["BestTimeOfRuns"], data.change ? "2" : "0")
        }

        // The heat is stored by the race itself; the list of heats follows the
        // number of heats.
        function test_heats() {
            setup.openNewRace("ST_ST")
            currentRace.maxRuns = 3
            prgOStopwatch.isBlockStopEvents = true
            var page = openPage(stopwatchFolder + "AutomaticsHeatsMenu.qml")
            compare(page.oldMaxRuns, 3)
            compare(page.listModel.get(0).values.count, 3)
            compare(shownText(page, 0), "1")
            choose(page, 0, 2)
            compare(currentRace.currentRun, 3)
            compare(shownText(page, 0), "3")
            verify(!page.somethingChanged, "a heat is no change of the page")
            compare(setup.storedSettings()["CurrentRun"], "3", "stored at once")

            currentRace.maxRuns = 5
            tryVerify(function() { return page.listModel.get(0).values.count === 5 }, 2000, "five heats")
            leave(page)
            compare(setup.storedSettings()["IsBlockStopEvents"], "0", "leaving the heats stores nothing")
            setup.reopenRace("ST_ST")
            compare(currentRace.currentRun, 3)
        }

        // What a new alpine-ski race shows on its pages.
        function test_alpineSkiPreset_data() {
            var sw = stopwatchFolder
            return [
                { tag: "start", page: sw + "AutomaticsStartMenu.qml", shown: ["Up", "0", "At the finish", "Yes"] },
                { tag: "intermediate", page: sw + "AutomaticsIntermediateMenu.qml",
                  shown: ["Automatic", "3", "At the event", "Yes"] },
                { tag: "finish", page: sw + "AutomaticsFinishMenu.qml", shown: ["After Last Arrived", "Yes", "6", "Yes"] }
            ]
        }

        function test_alpineSkiPreset(data) {
            setup.openNewRace("ST_AS")
            var page = openPage(data.page)
            compare(page.listModel.count, data.shown.length)
            for (var row = 0; row < data.shown.length; ++row)
                compare(shownText(page, row), data.shown[row], "row " + row)
        }

        function test_menus() {
            setup.openNewRace("ST_ST")
            var menu = openPage(stopwatchFolder + "AutomaticsMenu.qml")
            var pages = []
            for (var n = 0; n < menu.listModel.count; ++n)
                pages.push(menu.listModel.get(n).text)
            compare(pages, ["Race", "Heats", "Start", "Intermediate", "Finish", "Classement", "Reference Times"])
            moveTo(menu.listView, 5)
            keyClick(Qt.Key_Right)
            compare(stack.currentItem.objectName, "AutomaticsClassificationMenu")
            compare(stack.currentItem.title, "Classement")
            leave(stack.currentItem)
            compare(stack.currentItem, menu)
            setup.openNewRace("BK_ST")
            var backup = openPage(backupPage)
            compare(backup.listModel.count, 7)
            compare(backup.listModel.get(2).text, "STN*")
        }
    }
}
