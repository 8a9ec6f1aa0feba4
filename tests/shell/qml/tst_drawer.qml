import QtQuick
import QtQuick.Controls
import QtTest
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// The drawer on the real main window: its rows with no race, a stopwatch race
// and a backup race, its keys, Shift+digit from the drawer and from pages,
// the heat strip and a new heat, the tracking of the pages it opened, the
// tool-bar relay at three window sizes and the shortcuts page.
TestCase {
    name: "Drawer"
    when: windowShown

    property var root
    property var stack
    property var drawer
    property var dropDown
    property var holdoff
    property var host

    function initTestCase() {
        var component = Qt.createComponent("qrc:/main.qml")
        if (component.status !== Component.Ready)
            fail("qrc:/main.qml: " + component.errorString())
        root = component.createObject(null, { "appSplash": false })
        verify(root !== null)
        stack = root.mainForm.stack
        drawer = findChild(root.mainForm, "drawer")
        dropDown = root.mainForm.dropDown
        holdoff = findChild(root.mainForm, "tmrHoldoff")
        host = findChild(root.mainForm, "mainItem")
        verify(drawer && dropDown && holdoff && host)
        root.mainForm.requestActivate()
        tryVerify(function() { return root.mainForm.active }, 3000)
    }

    function cleanupTestCase() {
        root.destroy()
    }

    function init() {
        closeDrawer()
        stack.pop(stack.get(0), StackView.Immediate)
        holdoff.stop()
        root.raceQML = undefined
        root.isWaitPleaseVisible = false
        root.mainForm.editActiveControl = undefined
        dropDown.trackedPageSignalsOff()
        dropDown.currentShortcut = 0
        dropDown.loadItems()
        currentRace.maxRuns = 1
        currentRace.currentRun = 1
        systemHw.isAltPressed = false
        application.reset()
        stack.get(0).forceActiveFocus()
    }

    function cleanup() {
        while (host.messageBoxListCounter > 0) {
            var box = host.getLastMessageBox()
            box.setClose()
            host.removeMessageBox(box)
            box.destroy()
        }
        root.mainForm.width = 480
        root.mainForm.height = 854
    }

    // ---- Helpers ----

    function fixture(name) {
        return "file:" + setup.fixturesDir + "/" + name
    }

    function settle() {
        tryCompare(stack, "busy", false, 3000)
    }

    function pushPage(name) {
        var page = stack.push(fixture("TimingPage.qml"), { "objectName": name }, StackView.Immediate)
        verify(page, name)
        settle()
        tryVerify(function() { return page.activeFocus }, 1000, name + " has the focus")
        return page
    }

    // A race of the program, on its timing page, with another page above it.
    function openRace(program, withPageAbove) {
        if (program === "") {
            if (withPageAbove)
                pushPage("OtherPage")
            return
        }
        currentRace.program = program
        root.raceQML = { "idProgram": program, "idConfiguration": program + "_ST", "idRace": "r1",
                         "RaceName": "Race", "Path": "/races/r1.qvb" }
        pushPage(program === "ST" ? "prgOStopwatchForm" : "prgOBackupForm")
        if (withPageAbove)
            pushPage("OtherPage")
        holdoff.stop()
    }

    function openDrawer() {
        drawer.open()
        tryCompare(drawer, "position", 1, 2000)
        tryVerify(function() { return drawer.opened }, 1000)
        tryVerify(function() { return dropDown.listView.activeFocus }, 1000, "the list has the focus")
    }

    function closeDrawer() {
        if (drawer.position === 0 && !drawer.visible)
            return
        drawer.close()
        tryCompare(drawer, "position", 0, 2000)
        tryVerify(function() { return !drawer.visible }, 2000)
    }

    function texts() {
        var list = []
        for (var n = 0; n < dropDown.listModel.count; ++n)
            list.push(dropDown.listModel.get(n).text)
        return list
    }

    function names() {
        var list = []
        for (var i = 0; i < stack.depth; ++i)
            list.push(stack.get(i).objectName)
        return list
    }

    function topName() {
        return stack.currentItem.objectName
    }

    // Shift held, the digit pressed and released, Shift released, as the X
    // server sends them: digits by their keycodes 10 to 19.
    function shiftDigit(digit) {
        var code = digit === 0 ? 19 : 9 + digit
        setup.nativeKey(true, Qt.Key_Shift, Qt.ShiftModifier, 50)
        setup.nativeKey(true, Qt.Key_0 + digit, Qt.ShiftModifier, code)
        setup.nativeKey(false, Qt.Key_0 + digit, Qt.ShiftModifier, code)
        setup.nativeKey(false, Qt.Key_Shift, Qt.NoModifier, 50)
    }

    function count(list, text) {
        return list.filter(function(entry) { return entry === text }).length
    }

    // ---- Rows ----

    function test_rows_data() {
        return [
            { tag: "no race", program: "", rows: ["Settings", "Shortcuts"], current: 0, height: 194, strip: false },
            { tag: "stopwatch race", program: "ST", rows: ["Exit Race", "Timekeeping", "Classement", "Settings", "Shortcuts"],
              current: 1, height: 497, strip: true },
            { tag: "backup race", program: "BK", rows: ["Exit Race", "Timekeeping", "Settings", "Shortcuts"],
              current: 1, height: 348, strip: false }
        ]
    }

    function test_rows(data) {
        openRace(data.program, false)
        compare(texts(), data.rows)
        compare(dropDown.listView.currentIndex, data.current)
        compare(dropDown.height, data.height)
        compare(dropDown.isHeatStripVisible, data.strip)
        // Shortcut badges and forward arrows: all but "Exit Race" go on.
        for (var n = 0; n < dropDown.listModel.count; ++n) {
            var row = dropDown.listModel.get(n)
            compare(row.isRightImageVisible, row.shortCut !== 0, row.text)
        }
        openDrawer()
        compare(dropDown.rowHeatSelection.visible, data.strip)
        compare(drawer.height, data.height + 20)
        var badge = findChild(dropDown.listView.itemAtIndex(0), "shortcutText")
        compare(badge.text, "+ " + dropDown.listModel.get(0).shortCut)
        // Leaving the race rebuilds the rows.
        root.raceQML = undefined
        compare(texts(), ["Settings", "Shortcuts"])
        compare(dropDown.listView.currentIndex, 0)
    }

    // ---- Keys with the drawer focused ----

    function test_keys_data() {
        var up = Kov3Enum.QKEY_ARR_UP, down = Kov3Enum.QKEY_ARR_DOWN, left = Kov3Enum.QKEY_ARR_LEFT
        var right = Kov3Enum.QKEY_ARR_RIGHT, ret = Kov3Enum.QKEY_RETURN, ent = Kov3Enum.QKEY_ENTER
        return [
            { tag: "Up, no wrap", program: "ST", keys: [up, up, up], index: 0, top: "OtherPage", open: true },
            { tag: "Down to the last, no wrap", program: "ST", keys: [down, down, down, down], index: 4, top: "OtherPage", open: true },
            { tag: "Return on Exit Race", program: "ST", keys: [up, ret], index: 0, top: "OtherPage", open: true },
            { tag: "Right on Exit Race", program: "ST", keys: [up, right], index: 0, top: "OtherPage", open: true },
            { tag: "Left on Exit Race leaves", program: "ST", keys: [up, left], index: 1, top: "initialPage", open: false, closed: true },
            { tag: "Left elsewhere", program: "ST", keys: [left], index: 1, top: "OtherPage", open: true },
            { tag: "Right on Timekeeping", program: "ST", keys: [right], index: 1, top: "prgOStopwatchForm", open: false },
            { tag: "Return on Classement", program: "ST", keys: [down, ret], index: 2, top: "RankingMenu", open: false },
            { tag: "keypad Enter does nothing", program: "ST", keys: [ent], index: 1, top: "OtherPage", open: true },
            { tag: "F1 does nothing", program: "ST", keys: [Kov3Enum.QKEY_F1], index: 1, top: "OtherPage", open: true },
            { tag: "F3 does nothing", program: "ST", keys: [Kov3Enum.QKEY_F1 + 2], index: 1, top: "OtherPage", open: true },
            { tag: "Menu closes", program: "ST", keys: [Kov3Enum.QKEY_MENU], index: 1, top: "OtherPage", open: false },
            { tag: "Escape closes", program: "ST", keys: [Qt.Key_Escape], index: 1, top: "OtherPage", open: false },
            { tag: "no race: Left does nothing", program: "", keys: [left], index: 0, top: "OtherPage", open: true },
            { tag: "no race: Right opens the settings", program: "", keys: [right], index: 0, top: "SettingsMenu", open: false },
            { tag: "backup: Return on Settings", program: "BK", keys: [down, ret], index: 2, top: "SettingsMenu", open: false }
        ]
    }

    function test_keys(data) {
        openRace(data.program, true)
        openDrawer()
        for (var key of data.keys)
            keyClick(key)
        wait(50)
        settle()
        compare(topName(), data.top)
        if (data.open) {
            verify(drawer.opened)
            compare(dropDown.listView.currentIndex, data.index)
        } else {
            tryCompare(drawer, "position", 0, 2000)
        }
        compare(application.calls.indexOf("closeRace") >= 0, data.closed === true)
    }

    // From no highlight, Right and Return do nothing until Down picks the first row.
    function test_noHighlight() {
        openRace("ST", true)
        openDrawer()
        shiftDigit(5)
        wait(50)
        compare(dropDown.listView.currentIndex, -1)
        keyClick(Kov3Enum.QKEY_ARR_RIGHT)
        keyClick(Kov3Enum.QKEY_RETURN)
        wait(50)
        verify(drawer.opened)
        compare(topName(), "OtherPage")
        keyClick(Kov3Enum.QKEY_ARR_DOWN)
        compare(dropDown.listView.currentIndex, 0)
    }

    // Shift with Up and Down feeds the paper; the highlight stays.
    function test_paperFeed() {
        openRace("ST", true)
        openDrawer()
        printer.fed = []
        setup.nativeKey(true, Qt.Key_Shift, Qt.ShiftModifier, 50)
        keyClick(Kov3Enum.QKEY_ARR_UP, Qt.ShiftModifier)
        keyClick(Kov3Enum.QKEY_ARR_DOWN, Qt.ShiftModifier)
        setup.nativeKey(false, Qt.Key_Shift, Qt.NoModifier, 50)
        compare(printer.fed, ["forward", "backward"])
        compare(dropDown.listView.currentIndex, 1)
        verify(!systemHw.isAltPressed)
    }

    // ---- Shift+digit ----

    function test_shiftDigit_data() {
        var reached = {
            "ST": ["initialPage", "prgOStopwatchForm", "RankingMenu", "SettingsMenu", "Shortcuts", null],
            "BK": ["initialPage", "prgOBackupForm", "SettingsMenu", "Shortcuts", "Shortcuts", null],
            "": ["SettingsMenu", "Shortcuts", null, "SettingsMenu", "Shortcuts", null]
        }
        // On a page only the badge numbers count.
        var onPage = {
            "ST": reached["ST"],
            "BK": ["initialPage", "prgOBackupForm", null, "SettingsMenu", "Shortcuts", null],
            "": [null, null, null, "SettingsMenu", "Shortcuts", null]
        }
        var rows = []
        for (var program of ["ST", "BK", ""]) {
            for (var digit = 0; digit <= 5; ++digit) {
                var name = program === "" ? "no race" : program
                rows.push({ tag: "drawer, " + name + ", Shift+" + digit, program: program, digit: digit,
                            inDrawer: true, top: reached[program][digit] })
                rows.push({ tag: "page, " + name + ", Shift+" + digit, program: program, digit: digit,
                            inDrawer: false, top: onPage[program][digit] })
            }
        }
        return rows
    }

    function test_shiftDigit(data) {
        openRace(data.program, true)
        var page = stack.currentItem
        if (data.inDrawer)
            openDrawer()
        shiftDigit(data.digit)
        wait(50)
        settle()
        tryCompare(drawer, "position", data.inDrawer && data.top !== null ? 0 : drawer.position, 2000)
        compare(topName(), data.top === null ? "OtherPage" : data.top)
        compare(application.calls.indexOf("closeRace") >= 0, data.top === "initialPage")
        if (data.top === null) {
            compare(dropDown.listView.currentIndex, -1)
            // An unmatched digit is the page's own key.
            if (!data.inDrawer)
                verify(page.shortcutKeys !== "")
        }
        if (data.inDrawer)
            closeDrawer()
    }

    // Both handlers queue the entry; it runs once.
    function test_executeOnce() {
        openRace("ST", true)
        openDrawer()
        shiftDigit(3)
        wait(50)
        settle()
        compare(names(), ["initialPage", "prgOStopwatchForm", "OtherPage", "SettingsMenu"])
        compare(count(application.calls, "hideWaitPlease"), 1)
        compare(dropDown.currentShortcut, 3)
    }

    // ---- Heat strip ----

    function heatsInView() {
        var viewport = dropDown.itemHeatButtons
        var offset = dropDown.rowHeatButtons.x
        var shown = []
        for (var n = 0; n <= currentRace.maxRuns; ++n) {
            var x = n * 72 + offset
            if (x >= 0 && x + 62 <= viewport.width + 0.5)
                shown.push(n === currentRace.maxRuns ? "+" : n + 1)
        }
        return shown
    }

    function test_heatStrip_data() {
        return [
            { tag: "1 of 1", current: 1, heats: 1, shown: [1, "+"], less: false, more: false },
            { tag: "2 of 2", current: 2, heats: 2, shown: [1, 2, "+"], less: false, more: false },
            { tag: "2 of 3", current: 2, heats: 3, shown: [1, 2, 3], less: false, more: true },
            { tag: "3 of 3", current: 3, heats: 3, shown: [1, 2, 3], less: false, more: true },
            { tag: "4 of 10", current: 4, heats: 10, shown: [3, 4], less: true, more: true },
            { tag: "5 of 5", current: 5, heats: 5, shown: [4, 5, "+"], less: true, more: false },
            { tag: "10 of 10", current: 10, heats: 10, shown: [9, 10, "+"], less: true, more: false }
        ]
    }

    function test_heatStrip(data) {
        openRace("ST", false)
        currentRace.maxRuns = data.heats
        currentRace.currentRun = data.current
        openDrawer()
        compare(dropDown.repInternalHeat.count, data.heats)
        compare(heatsInView(), data.shown)
        compare(dropDown.rectLess.visible, data.less)
        compare(dropDown.rectMore.visible, data.more)
        var tile = findChild(dropDown.rowHeatButtons, "heatTile" + data.current)
        compare(String(tile.color), String(Style.colorFocusA_Base))
    }

    function test_heatScrolling() {
        openRace("ST", false)
        currentRace.maxRuns = 6
        currentRace.currentRun = 1
        openDrawer()
        compare(heatsInView(), [1, 2, 3])
        mouseClick(dropDown.rectMore)
        tryCompare(dropDown.rowHeatButtons, "x", -72)
        compare(heatsInView(), [2, 3])
        for (var n = 0; n < 5; ++n)
            dropDown.shiftButtonsLeft()
        compare(dropDown.rowHeatButtons.x, -288)
        compare(heatsInView(), [5, 6, "+"])
        verify(!dropDown.rectMore.visible)
        // Not a double click.
        wait(600)
        mouseClick(dropDown.rectLess)
        tryCompare(dropDown.rowHeatButtons, "x", -216)
        // A heat tile makes its heat current; the drawer stays open.
        var tile = findChild(dropDown.rowHeatButtons, "heatTile5")
        mouseClick(tile)
        tryCompare(currentRace, "currentRun", 5)
        verify(drawer.opened)
        compare(String(tile.color), String(Style.colorFocusA_Base))
    }

    function newRunRows(page) {
        var rows = []
        for (var n = 0; n < page.listModel.count; ++n) {
            var row = page.listModel.get(n)
            rows.push(row.text)
        }
        return rows
    }

    function test_addHeat() {
        openRace("ST", false)
        currentRace.maxRuns = 3
        currentRace.currentRun = 1
        openDrawer()
        // Heats 2, 3 and "+" in view.
        dropDown.shiftButtonsLeft()
        waitForItemPolished(dropDown.rowHeatSelection)
        mouseClick(dropDown.rectAddHeat)
        tryCompare(currentRace, "maxRuns", 4)
        compare(currentRace.currentRun, 4)
        compare(dropDown.rowHeatButtons.x, -144)
        settle()
        compare(topName(), "NewRunMenu")
        var page = stack.currentItem
        verify(page.newHeat)
        compare(newRunRows(page), ["None", "Manual", "Automatic", "Bibo"])
        verify(!page.listView.itemAtIndex(0).isRightImageVisible)
        verify(page.listView.itemAtIndex(1).isRightImageVisible)
        tryCompare(drawer, "position", 0, 2000)
        compare(dropDown.currentShortcut, 0)
        // "None" leaves the page; the heat stays.
        tryVerify(function() { return page.listView.activeFocus }, 1000)
        holdoff.stop()
        keyClick(Kov3Enum.QKEY_RETURN)
        settle()
        tryCompare(stack.currentItem, "objectName", "prgOStopwatchForm")
        compare(currentRace.maxRuns, 4)
    }

    // At the race's limit nothing is added, and the operator is told.
    function test_addHeatAtLimit() {
        openRace("ST", false)
        currentRace.maxRuns = 999
        currentRace.currentRun = 999
        openDrawer()
        var txtInfoBar = findChild(root.mainForm, "txtInfoBar")
        var infoBar = findChild(root.mainForm, "infoBar")
        mouseClick(dropDown.rectAddHeat)
        tryCompare(txtInfoBar, "text", "No more heats can be added")
        compare(String(infoBar.color), String(Style.colorYellow))
        compare(currentRace.maxRuns, 999)
        compare(topName(), "prgOStopwatchForm")
    }

    // The start lists' path: three rows, on the run just added and the one before.
    function test_newRunFromStartLists_data() {
        return [
            { tag: "Manual", row: 0, page: "StartingListMenu", run: 3, extra: "setImmediatlyNewItem", value: true },
            { tag: "Automatic", row: 1, page: "StartingListConfigureStandIn", run: 3, extra: "mode", value: 0 },
            { tag: "Bibo", row: 2, page: "StartingListConfigureStandIn", run: 2, extra: "mode", value: 1 }
        ]
    }

    function test_newRunFromStartLists(data) {
        openRace("ST", false)
        currentRace.maxRuns = 3
        var page = root.mainForm.pushMenu("menuItems/NewRunMenu.qml")
        settle()
        verify(!page.newHeat)
        compare(newRunRows(page), ["Manual", "Automatic", "Bibo"])
        tryVerify(function() { return page.listView.activeFocus }, 1000)
        page.listView.currentIndex = data.row
        keyClick(Kov3Enum.QKEY_ARR_RIGHT)
        settle()
        compare(topName(), data.page)
        compare(stack.currentItem.referenceRun, data.run)
        compare(stack.currentItem[data.extra], data.value)
    }

    // ---- Tracking of the pages opened from the drawer ----

    function choose(shortCut) {
        verify(dropDown.setCurrentIndexByShortCut(shortCut))
        dropDown.execute()
        settle()
        holdoff.stop()
    }

    function test_settingsAgain_data() {
        return [
            { tag: "no race", program: "", base: ["initialPage"] },
            { tag: "stopwatch race", program: "ST", base: ["initialPage", "prgOStopwatchForm"] }
        ]
    }

    // Settings chosen while the settings page chosen before is still open:
    // back to timing, and a fresh page.
    function test_settingsAgain(data) {
        openRace(data.program, true)
        choose(3)
        compare(names(), data.base.concat(["OtherPage", "SettingsMenu"]))
        var first = stack.currentItem
        compare(dropDown.form, first)
        choose(3)
        compare(names(), data.base.concat(["SettingsMenu"]))
        verify(stack.currentItem !== first)
        compare(dropDown.form, stack.currentItem)
        compare(dropDown.currentShortcut, 3)
        // Shortcuts from there: back to timing, then the shortcuts page.
        choose(4)
        compare(names(), data.base.concat(["Shortcuts"]))
    }

    function test_leavingTrackedPage_data() {
        return [
            { tag: "settings, no race", program: "", shortCut: 3, index: 0 },
            { tag: "settings, race", program: "ST", shortCut: 3, index: 1 },
            { tag: "shortcuts, race", program: "BK", shortCut: 4, index: 1 },
            { tag: "rankings", program: "ST", shortCut: 2, index: 1 }
        ]
    }

    function test_leavingTrackedPage(data) {
        openRace(data.program, false)
        choose(data.shortCut)
        compare(dropDown.currentShortcut, data.shortCut)
        compare(dropDown.listModel.get(dropDown.listView.currentIndex).shortCut, data.shortCut)
        root.mainForm.backPressed()
        settle()
        compare(dropDown.currentShortcut, 0)
        compare(dropDown.listView.currentIndex, data.index)
        compare(dropDown.form, undefined)
    }

    // A shortcuts page reached another way is never pushed twice.
    function test_shortcutsNeverTwice() {
        openRace("ST", false)
        root.mainForm.pushMenu("qrc:/menu/Shortcuts.qml")
        settle()
        choose(4)
        compare(names(), ["initialPage", "prgOStopwatchForm", "Shortcuts"])
        compare(dropDown.currentShortcut, 4)
        compare(count(application.calls, "hideWaitPlease"), 1)
        compare(dropDown.form, undefined)
    }

    function test_editedControlQuits() {
        openRace("ST", true)
        var quits = 0
        var control = Qt.createQmlObject("import QtQuick; QtObject { property bool canLostFocus: false; signal setQuit() }", root)
        control.setQuit.connect(function() { ++quits })
        root.mainForm.editActiveControl = control
        choose(3)
        compare(quits, 1)
        root.mainForm.editActiveControl = undefined
        control.destroy()
    }

    // ---- Focus hand-over ----

    function test_focusBack() {
        var page = pushPage("OtherPage")
        openDrawer()
        verify(!page.activeFocus)
        keyClick(Qt.Key_Escape)
        tryCompare(drawer, "position", 0, 2000)
        tryVerify(function() { return page.activeFocus }, 1000)
    }

    function test_boxClosesDrawer() {
        pushPage("OtherPage")
        openDrawer()
        var box = host.addMessageBox()
        box.setVisible("Saved", "", "", "", "", "", 0, 0, 0)
        tryCompare(drawer, "position", 0, 2000)
        verify(box.activeFocus)
        // The page does not take the focus back from the box.
        wait(400)
        verify(box.activeFocus)
    }

    // ---- The tool-bar relay ----

    function test_relay_data() {
        return [
            { tag: "480 x 854", width: 480, height: 854 },
            { tag: "960 x 1708", width: 960, height: 1708 },
            { tag: "960 x 854", width: 960, height: 854 }
        ]
    }

    function test_relay(data) {
        root.mainForm.width = data.width
        root.mainForm.height = data.height
        var sx = data.width / 480, sy = data.height / 854
        tryCompare(root, "appXScale", sx)
        tryCompare(root, "appYScale", sy)
        var page = pushPage("OtherPage")
        var window = root.mainForm.contentItem
        var arrow = findChild(root.mainForm, "imgArrowDown")
        // Elsewhere, just under the tool bar: the page has it.
        mouseClick(window, 100 * sx, 40 * sy)
        compare(page.presses, 1)
        verify(!drawer.visible)
        // A channel box: one falling, then one rising edge.
        eventGenerator.edges = []
        var channel = findChild(root.mainForm, "channel1")
        var c = channel.mapToItem(host, channel.width / 2, channel.height / 2)
        mouseClick(window, c.x * sx, c.y * sy)
        tryCompare(eventGenerator, "edges", ["561:true", "561:false"], 1000)
        wait(400)
        compare(eventGenerator.edges, ["561:true", "561:false"])
        verify(!drawer.visible)
        // The arrow opens the drawer.
        var a = arrow.mapToItem(host, arrow.width / 2, arrow.height / 2)
        mouseClick(window, a.x * sx, a.y * sy)
        tryCompare(drawer, "position", 1, 2000)
        compare(drawer.width, 480 * sx)
        compare(page.presses, 1)
        closeDrawer()
    }

    // ---- The shortcuts page ----

    function test_shortcutsPage() {
        openRace("ST", false)
        choose(4)
        var page = stack.currentItem
        compare(page.objectName, "Shortcuts")
        compare(page.title, "Shortcuts")
        var list = page.listView
        tryVerify(function() { return list.activeFocus }, 1000)
        compare(list.count, 3)
        compare(page.printerModel.count, 2)
        compare(page.dropDownModel.count, 5)
        compare(page.stopwatchModel.count, 4)
        compare(page.dropDownModel.get(0).textOfIcon2, "0")
        // Down moves by section and brings the last one wholly into view.
        keyClick(Kov3Enum.QKEY_ARR_DOWN)
        keyClick(Kov3Enum.QKEY_ARR_DOWN)
        compare(list.currentIndex, 2)
        tryVerify(function() { return list.contentY + list.height >= list.contentHeight - 1 }, 2000)
        keyClick(Kov3Enum.QKEY_ARR_DOWN)
        compare(list.currentIndex, 2)
        keyClick(Kov3Enum.QKEY_ARR_UP)
        keyClick(Kov3Enum.QKEY_ARR_UP)
        compare(list.currentIndex, 0)
        tryCompare(list, "contentY", list.originY, 2000)
        // Row shapes: the Shift+0 box with its "+ 0", the Delete box alone.
        var section = list.itemAtIndex(1)
        var rows = findChild(section, "sectionRows")
        var exitRow = rows.itemAtIndex(0)
        compare(findChild(exitRow, "firstBox").width, 84)
        verify(findChild(exitRow, "text2").visible)
        verify(!findChild(exitRow, "thirdBox").visible)
        verify(!exitRow.radiusBottomLeft)
        verify(rows.itemAtIndex(4).radiusBottomLeft)
        var stopRows = findChild(list.itemAtIndex(2), "sectionRows")
        compare(findChild(stopRows.itemAtIndex(0), "firstBox").width, 44)
        compare(findChild(stopRows.itemAtIndex(0), "thirdBox").width, 48)
        compare(findChild(stopRows.itemAtIndex(1), "thirdBox").width, 70)
        // Shift with F3 does nothing; F3 alone goes back.
        setup.nativeKey(true, Qt.Key_Shift, Qt.ShiftModifier, 50)
        keyClick(Kov3Enum.QKEY_F1 + 2, Qt.ShiftModifier)
        setup.nativeKey(false, Qt.Key_Shift, Qt.NoModifier, 50)
        wait(50)
        compare(topName(), "Shortcuts")
        keyClick(Kov3Enum.QKEY_F1 + 2)
        settle()
        compare(topName(), "prgOStopwatchForm")
        compare(dropDown.currentShortcut, 0)
    }
}
