import QtQuick
import QtTest
import veltrano.Kov3 1.0

// The desktop side windows as the root opens them, fed by stand-ins of the
// printer, the displayboard output, the live ranking and the next starters;
// their places beside the main window; the closing sequence.
TestCase {
    name: "SideWindows"
    when: windowShown

    property var root

    function init() {
        var component = Qt.createComponent("qrc:/main.qml")
        if (component.status !== Component.Ready)
            fail("qrc:/main.qml: " + component.errorString())
        root = component.createObject(null, { "appSplash": false })
        verify(root !== null)
        root.mainForm.x = 1000
        root.mainForm.y = 100
        application.maxScreenWidth = 3840
        application.reset()
        currentRace.programKind = 10
        currentRace.emulatorDisplayboardType = Kov3Enum.EMULATOR_DISP_TYPE_ALPHA
        currentRace.physic2Logic = ({})
    }

    function cleanup() {
        root.destroy()
        wait(0)
        application.reset()
        application.isClosing = false
        messageBox.sureAnswer = true
        messageBox.asked = []
        eventGenerator.edges = []
    }

    // ---- Printout ----

    function test_printoutStrip_data() {
        var a24 = "AAAAAAAAAAAAAAAAAAAAAAAA"
        var s20 = "12345678901234567890"
        var s60 = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefgh"
        return [
            { tag: "line with CR LF", texts: ["abcd\r\n", "ef\r\n"], largeLF: [false, false], strip: "abcd\nef\n" },
            { tag: "large line feed", texts: ["ab\r\n"], largeLF: [true], strip: "ab\n\n" },
            { tag: "continued by the next", texts: ["abc", "def\r\n"], largeLF: [false, false], strip: "abcdef\n" },
            { tag: "current line completed", texts: ["x\r\n", s20, "ABCDEFGHIJ"], largeLF: [false, false, false],
              strip: "x\n" + s20 + "ABCD\nEFGHIJ" },
            { tag: "long piece cut at 24", texts: ["x\r\n", s60], largeLF: [false, false],
              strip: "x\n" + s60.substring(0, 24) + "\n" + s60.substring(24, 48) + "\n" + s60.substring(48) },
            { tag: "cut breaks stay single", texts: ["x\r\n", s60], largeLF: [false, true],
              strip: "x\n" + s60.substring(0, 24) + "\n" + s60.substring(24, 48) + "\n" + s60.substring(48) },
            { tag: "exactly 24 in several lines", texts: ["x\r\n", a24 + "\r\nB\r\n"], largeLF: [false, false],
              strip: "x\n" + a24 + "\nB\n" },
            { tag: "first text stays whole", texts: [s20 + "1234567890"], largeLF: [false], strip: s20 + "1234567890" },
            { tag: "bare CR and bare LF", texts: ["a", "\r", "\n"], largeLF: [false, true, true], strip: "a\n\n" },
            { tag: "printer line feed of two", texts: ["a\r\n", "\r", "\r", "\n"], largeLF: [false, true, true, true],
              strip: "a\n\n\n\n\n" }
        ]
    }

    function test_printoutStrip(data) {
        var win = root.showPrintoutForm()
        verify(win)
        for (var i = 0; i < data.texts.length; ++i)
            printer.newText(data.texts[i], data.largeLF[i])
        tryCompare(win.textData, "count", 0)
        compare(win.textArea.text, data.strip)
    }

    function test_printoutOneDrainInOrder() {
        var win = root.showPrintoutForm()
        var expected = ""
        for (var i = 0; i < 10; ++i) {
            printer.newText("line " + i + "\r\n", false)
            expected += "line " + i + "\n"
        }
        // Nothing is drawn before the event loop runs; then all at once.
        compare(win.textData.count, 10)
        compare(win.textArea.text, "")
        wait(0)
        compare(win.textData.count, 0)
        compare(win.textArea.text, expected)
    }

    function test_printoutFontFollowsWidth() {
        var win = root.showPrintoutForm()
        compare(win.textArea.font.pointSize, 16)
        win.width = 600
        tryCompare(win, "xScale", 1.25)
        compare(win.textArea.font.pointSize, 20)
        win.width = 336
        tryVerify(function() { return Math.abs(win.xScale - 0.7) < 1e-9 })
        fuzzyCompare(win.textArea.font.pointSize, 11.2, 0.01)
        // A change of height keeps the scale.
        win.height = 200
        tryCompare(win, "height", 200)
        fuzzyCompare(win.textArea.font.pointSize, 11.2, 0.01)
        verify(win.textArea.font.family !== "")
        verify(win.textArea.font.fixedPitch || win.textArea.font.family === "DejaVu Sans Mono")
    }

    function test_printoutScrollsToTheEnd() {
        var win = root.showPrintoutForm()
        win.height = 100
        tryCompare(win.flick, "height", 100)
        for (var i = 0; i < 30; ++i)
            printer.newText("row " + i + "\r\n", false)
        tryCompare(win.textData, "count", 0)
        verify(win.flick.interactive)
        tryVerify(function() { return Math.abs(win.flick.contentY - (win.flick.contentHeight - win.flick.height)) < 1 }, 3000)
    }

    // ---- Displayboard emulator ----

    function rowOf(win, address) {
        var text = findChild(win.contentItem, "row" + address)
        verify(text, "row " + address)
        return text.text
    }

    function test_emulatorRows_data() {
        var blank = "                                         "
        return [
            { tag: "past the end grows the row", frames: [[0, 39, "abc"]], address: 0,
              row: blank.substring(0, 39) + "abc", changes: 1 },
            { tag: "column at the end changes nothing", frames: [[1, 41, "x"]], address: 1, row: blank, changes: 0 },
            { tag: "written at a column", frames: [[2, 3, "12:05.3"]], address: 2,
              row: "   12:05.3" + blank.substring(10), changes: 1 },
            { tag: "the same text twice", frames: [[3, 0, "BIB"], [3, 0, "BIB"]], address: 3,
              row: "BIB" + blank.substring(3), changes: 1 },
            { tag: "all-boards address", frames: [[16, 0, "ALL"], [-1, 0, "ALL"]], address: 15, row: blank, changes: 0 },
            { tag: "last address", frames: [[15, 0, "Z"]], address: 15, row: "Z" + blank.substring(1), changes: 1 }
        ]
    }

    function test_emulatorRows(data) {
        var win = root.showDisplayboardEmulatorForm()
        verify(win)
        var changes = 0
        win.dataChanged.connect(function() { ++changes })
        for (var i = 0; i < data.frames.length; ++i)
            displayboard.displayboardData(data.frames[i][0], data.frames[i][1], data.frames[i][2])
        compare(changes, data.changes)
        compare(win.list[data.address], data.row)
        compare(rowOf(win, data.address), data.row)
    }

    function test_emulatorGraphicViewDropsText() {
        var win = root.showDisplayboardEmulatorForm()
        var changes = 0
        win.dataChanged.connect(function() { ++changes })
        displayboard.displayboardData(4, 0, "kept")
        currentRace.emulatorDisplayboardType = Kov3Enum.EMULATOR_DISP_TYPE_GRAPHIC
        verify(win.graphicView.visible)
        displayboard.displayboardData(4, 0, "lost")
        compare(changes, 1)
        currentRace.emulatorDisplayboardType = Kov3Enum.EMULATOR_DISP_TYPE_ALPHA
        compare(rowOf(win, 4).substring(0, 4), "kept")
    }

    function test_emulatorImageSlotsTakeTurns() {
        setup.publishBoardImage(640, 160)
        var win = root.showDisplayboardEmulatorForm()
        currentRace.emulatorDisplayboardType = Kov3Enum.EMULATOR_DISP_TYPE_GRAPHIC
        // The first refresh at creation loads the first slot.
        compare(win.imgIndex, 1)
        compare(String(win.image0.source), "image://images/")
        compare(String(win.image1.source), "")
        tryCompare(win.image0, "z", 1)
        var expected = [1, 2, 0]
        for (var i = 0; i < expected.length; ++i) {
            setup.publishBoardImage(640 * (i + 2), 160)
            displayboard.setEmulatorDisplayboardImage("")
            var slot = expected[i] === 0 ? win.image0 : (expected[i] === 1 ? win.image1 : win.image2)
            compare(String(slot.source), "image://images/")
            tryCompare(slot, "z", 1)
            compare(slot.width, 640 * (i + 2))
        }
        compare(win.imgIndex, 1)
        compare(win.image1.z + win.image2.z, 0)
    }

    // ---- Online ranking ----

    function cellTexts(listView, index) {
        var row = listView.itemAtIndex(index)
        verify(row, "row " + index)
        var cells = row.children[0].children
        var texts = []
        for (var i = 0; i < cells.length; ++i)
            texts.push(cells[i].visible ? cells[i].text : null)
        return texts
    }

    Component {
        id: rankingModel
        ListModel {
            ListElement { idRankingSet: "race-1"; LogicalChannel: 65535; RankingPosition: 2; BibNumber: 7; Penalty: 0; NetTime: 100; RankingFlag: 0; Surname: "Rossi"; Name: "" }
            ListElement { idRankingSet: "race-1"; LogicalChannel: 65535; RankingPosition: 1; BibNumber: 3; Penalty: 0; NetTime: 100; RankingFlag: 24; Surname: "Bianchi"; Name: "Anna" }
            ListElement { idRankingSet: "race-1"; LogicalChannel: 1; RankingPosition: 1; BibNumber: 9; Penalty: 0; NetTime: 100; RankingFlag: 0; Surname: "Lap"; Name: "Only" }
            ListElement { idRankingSet: "race-2"; LogicalChannel: 65535; RankingPosition: 1; BibNumber: 8; Penalty: 0; NetTime: 100; RankingFlag: 0; Surname: "Other"; Name: "Race" }
            ListElement { idRankingSet: "race-1"; LogicalChannel: 65535; RankingPosition: 2; BibNumber: 5; Penalty: 0; NetTime: 100; RankingFlag: 48; Surname: ""; Name: "" }
            ListElement { idRankingSet: "race-1"; LogicalChannel: 65535; RankingPosition: 3; BibNumber: 6; Penalty: 0; NetTime: 100; RankingFlag: 96; Surname: " Verdi "; Name: "Luca" }
            ListElement { idRankingSet: "race-1"; LogicalChannel: 65535; RankingPosition: 4; BibNumber: 4; Penalty: 0; NetTime: 100; RankingFlag: 64; Surname: "Neri"; Name: "Ugo" }
        }
    }

    function test_onlineRanking() {
        var model = rankingModel.createObject(null)
        setup.setContextObject("RealTimeRankingModel", model)
        var win = root.showOnlineRankingForm()
        verify(win)
        compare(win.width, 600)
        verify(!win.existPenalty)
        var list = win.listViewRanking
        tryCompare(list, "count", 5)
        // Ranked in order; equal ranks keep the source's order; other
        // channels and other ranking sets are left out.
        var expected = [
            ["1", "3", null, "DSQ", "Bianchi Anna"],
            ["2", "7", null, win.getNetTime(100, 0), "Rossi"],
            ["2", "5", null, "DSQ", ""],
            ["3", "6", null, "DNF", "Verdi  Luca"],
            ["4", "4", null, "DNS", "Neri Ugo"]
        ]
        for (var i = 0; i < expected.length; ++i)
            compare(cellTexts(list, i), expected[i], "row " + i)
        win.visible = false
        setup.setContextObject("RealTimeRankingModel", null)
        model.destroy()
    }

    function test_onlineRankingFlagsAndWidths() {
        var win = root.showOnlineRankingForm()
        compare(win.getNetTime(undefined, 32), "")
        compare(win.getNetTime(100, 16 | 32), "DSQ")
        compare(win.getNetTime(100, 8 | 64), "DEL")
        compare(win.getNetTime(100, 32), "DNF")
        compare(win.getNetTime(100, 64), "DNS")
        compare(win.fullName("Rossi", ""), "Rossi")
        compare(win.fullName(undefined, undefined), "")
        win.visible = false
        currentRace.programKind = 4
        currentRace.penaltyPointVisualizationMode = Kov3Enum.PTS
        win = root.showOnlineRankingForm()
        compare(win.width, 700)
        compare(win.penaltyWidth, 100)
        compare(win.penaltyHeader, "Points")
        currentRace.penaltyPointVisualizationMode = Kov3Enum.PEN
        compare(win.penaltyHeader, "Penalty")
    }

    // ---- Online starting list ----

    Component {
        id: startingModel
        ListModel {}
    }

    function test_onlineStartingList() {
        var model = startingModel.createObject(null)
        // Five entries of the next run stand before the current run's 25.
        for (var i = 0; i < 5; ++i)
            model.append({ "idRace": "race-1", "Run": 2, "BibNumber": 100 + i, "Surname": "Next", "Name": "Run", "StartTime": new Date(2024, 11, 25, 9, 30, 0) })
        for (i = 0; i < 25; ++i)
            model.append({ "idRace": "race-1", "Run": 1, "BibNumber": i, "Surname": "S" + i, "Name": "N" + i,
                           "StartTime": new Date(2024, 11, 25, 9, 30, i) })
        currentRace.currentRun = 1
        setup.setContextObject("NextStartingListModel", model)
        var win = root.showOnlineStartingListForm()
        verify(win)
        // Tall enough for every row to be built.
        win.defaultHeight = 1400
        win.height = 1400
        var list = win.listViewStartingList
        tryCompare(list, "count", 25)
        var shownRows = function() {
            var shown = 0
            for (var k = 0; k < list.count; ++k) {
                var row = list.itemAtIndex(k)
                if (row && row.visible)
                    ++shown
            }
            return shown
        }
        tryVerify(function() { return shownRows() === 20 && list.itemAtIndex(24) !== null })
        verify(!list.itemAtIndex(20).visible)
        compare(cellTexts(list, 0), ["1", "", "S0 N0", "09:30:00 25/12/2024"])
        compare(cellTexts(list, 19), ["20", "19", "S19 N19", "09:30:19 25/12/2024"])
        // The first starter left: the next twenty of the run.
        model.remove(5)
        tryCompare(list, "count", 24)
        tryVerify(function() { return String(cellTexts(list, 0)) === "1,1,S1 N1,09:30:01 25/12/2024" })
        compare(cellTexts(list, 19)[1], "20")
        application.dateFormatString = "MM/dd/yyyy"
        compare(win.getStartTime(new Date(2025, 1, 3, 14, 5, 9)), "14:05:09 02/03/2025")
        compare(win.getStartTime(undefined), "")
        application.dateFormatString = "dd/MM/yyyy"
        win.visible = false
        setup.setContextObject("NextStartingListModel", null)
        model.destroy()
    }

    // ---- Multiport ----

    function test_multiportCaptionsAndEdges() {
        currentRace.physic2Logic = { "560": 65535, "561": 8, "562": 65534, "563": 65526, "564": 65525 }
        var win = root.showMultiportForm()
        verify(win)
        compare(win.listMultiports.count, 10)
        compare(win.listMultiports.get(0).physicalChannel, 560)
        compare(win.listMultiports.get(9).physicalChannel, 569)
        tryVerify(function() { return win.rowsView.itemAtIndex(9) !== null })
        var captions = ["Finish", "Intermediate 8", "Disabled", "Intermediate Generic", "Manual", "Start"]
        for (var i = 0; i < captions.length; ++i) {
            var row = win.rowsView.itemAtIndex(i)
            compare(findChild(row, "caption").text, captions[i])
        }
        // Press and release inside: one falling, one rising edge.
        var button = findChild(win.rowsView.itemAtIndex(0), "button")
        mousePress(button, 7, 7)
        mouseRelease(button, 7, 7)
        compare(eventGenerator.edges, ["560:true", "560:false"])
        // Dragged out: the rising edge where the pointer leaves, none at release.
        eventGenerator.edges = []
        var button1 = findChild(win.rowsView.itemAtIndex(1), "button")
        button1.press()
        button1.leave()
        button1.release()
        compare(eventGenerator.edges, ["561:true", "561:false"])
    }

    // ---- Places ----

    function test_placesBesideTheMainWindow() {
        var main = root.mainForm
        var printout = root.showPrintoutForm()
        compare(root.showPrintoutForm(), printout)
        compare([printout.x, printout.y, printout.height], [main.x + main.width, main.y, main.height])
        var ranking = root.showOnlineRankingForm()
        compare([ranking.x, ranking.y, ranking.height], [printout.x + printout.width, main.y, printout.height])
        var starting = root.showOnlineStartingListForm()
        compare([starting.x, starting.y, starting.height], [ranking.x + ranking.width, main.y, ranking.defaultHeight])
        var emulator = root.showDisplayboardEmulatorForm()
        compare([emulator.x, emulator.y, emulator.height], [printout.x + printout.width, main.y, printout.height])
        var multiport = root.showMultiportForm()
        compare([multiport.x, multiport.y], [main.x - multiport.width, printout.y])
        // Closing by hand destroys the window; the next call opens a new one.
        printout.visible = false
        tryCompare(root, "winPrintout", undefined)
        main.x = 1200
        var again = root.showPrintoutForm()
        verify(again !== printout)
        compare(again.x, 1200 + main.width)
    }

    function test_placesWithoutPrintout() {
        var main = root.mainForm
        var emulator = root.showDisplayboardEmulatorForm()
        compare([emulator.x, emulator.y, emulator.height], [main.x + main.width, main.y, main.height])
        var multiport = root.showMultiportForm()
        compare([multiport.x, multiport.y], [main.x - multiport.width, main.y])
        var ranking = root.showOnlineRankingForm()
        compare([ranking.x, ranking.y, ranking.defaultHeight], [main.x + main.width, main.y, main.height])
    }

    function test_placesBelowAtTheScreensEdge() {
        var main = root.mainForm
        // The printout window fits; the ranking window would start beyond.
        application.maxScreenWidth = main.x + main.width + 300
        var printout = root.showPrintoutForm()
        var ranking = root.showOnlineRankingForm()
        compare([ranking.x, ranking.y], [main.x, main.y + main.height])
        // Beside the ranking window, which stands below the main window now.
        var starting = root.showOnlineStartingListForm()
        compare([starting.x, starting.y], [ranking.x + ranking.width, ranking.y])
        var emulator = root.showDisplayboardEmulatorForm()
        compare([emulator.x, emulator.y], [starting.x + starting.width, main.y + main.height])
    }

    // ---- Closing ----

    function test_closeQuestionNo() {
        var printout = root.showPrintoutForm()
        messageBox.sureAnswer = false
        root.mainForm.close()
        compare(messageBox.asked, ["Quit from Orvix"])
        verify(root.mainForm.visible)
        verify(!application.isClosing)
        compare(application.calls, [])
        compare(root.winPrintout, printout)
        verify(!root.mainForm.isInOnClosing)
    }

    function test_closeAppOrder() {
        var calls = []
        var onClosing = function() { if (application.isClosing) application.record("isClosing") }
        application.isClosingChanged.connect(onClosing)
        root.showPrintoutForm()
        root.showMultiportForm()
        root.showOnlineRankingForm()
        root.showOnlineStartingListForm()
        root.showDisplayboardEmulatorForm()
        root.raceQML = { "idRace": "race-1" }
        root.closeApp()
        application.isClosingChanged.disconnect(onClosing)
        compare(application.calls, ["showWaitPlease", "isClosing", "closeThreads", "closeRaceThreads", "closeRace"])
        compare(root.winPrintout, undefined)
        compare(root.winMultiport, undefined)
        compare(root.winOnlineRanking, undefined)
        compare(root.winOnlineStartingList, undefined)
        compare(root.winDisplayboardEmulator, undefined)
        compare(root.raceQML, undefined)
        compare(root.mainForm.stack.depth, 0)
        verify(!root.mainForm.stack.visible)
        // A second call closes nothing twice.
        root.closeApp()
        compare(application.calls.length, 5)
    }

    // A worker waiting in a box request of the program's own box objects is
    // let go before the workers are stopped, so closing never hangs.
    function test_closeAppReleasesWaitingWorker() {
        setup.makeApplication()
        var mirror = function() { setup.setApplicationClosing(application.isClosing) }
        application.isClosingChanged.connect(mirror)
        var released = []
        application.closeThreadsHook = function() { released.push(setup.waitForWorkers(5000)) }
        for (var run = 0; run < 20; ++run) {
            var shell = Qt.createComponent("qrc:/main.qml").createObject(null, { "appSplash": false })
            var host = findChild(shell.mainForm, "mainItem")
            setup.useWindow(shell.mainForm)
            setup.sureFromWorker(100 + run, "Annul")
            tryCompare(host, "messageBoxListCounter", 1, 5000)
            shell.closeApp()
            compare(released.length, run + 1)
            verify(released[run], "run " + run + ": the worker still waits")
            compare(setup.workerResult(100 + run), false)
            application.isClosing = false
            setup.useWindow(null)
            shell.destroy()
            wait(0)
        }
        application.closeThreadsHook = null
        application.isClosingChanged.disconnect(mirror)
        setup.dropApplication()
    }

    // Synthetic keys go to the newest box, else to the current page.
    function test_keyRouting() {
        var page = root.mainForm.stack.currentItem
        verify(page)
        compare(root.keyReceiver(), page)
        var host = findChild(root.mainForm, "mainItem")
        var first = host.addMessageBox()
        var second = host.addMessageBox()
        compare(root.keyReceiver(), second)
        second.destroy()
        tryCompare(host, "messageBoxListCounter", 1)
        compare(root.keyReceiver(), first)
        first.destroy()
        tryCompare(host, "messageBoxListCounter", 0)
        // The key reaches the page's key handling through the emitter.
        var seen = []
        page.Keys.pressed.connect(function(event) { seen.push(event.key) })
        page.forceActiveFocus()
        root.emitKey(Qt.Key_F7)
        tryVerify(function() { return seen.indexOf(Qt.Key_F7) >= 0 })
    }
}
