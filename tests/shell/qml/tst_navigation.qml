import QtQuick
import QtQuick.Controls
import QtTest

// The page stack: back, forced back, the hold-off, the race close from the
// timing screen, goToTiming, the new-run page pair, the guards, pushMenu and
// newRace, with the popping() order and the application calls they make.
TestCase {
    name: "Navigation"
    when: windowShown

    property var root
    property var stack
    property var holdoff
    property var poppingOrder: []
    property var pages: ({})

    function initTestCase() {
        var component = Qt.createComponent("qrc:/main.qml")
        if (component.status !== Component.Ready)
            fail("qrc:/main.qml: " + component.errorString())
        root = component.createObject(null, { "appSplash": false })
        verify(root !== null)
        stack = root.mainForm.stack
        holdoff = findChild(root.mainForm, "tmrHoldoff")
        verify(holdoff)
        var start = stack.get(0)
        start.popping.connect(function() { poppingOrder.push("initialPage") })
    }

    function cleanupTestCase() {
        root.destroy()
    }

    function init() {
        stack.pop(stack.get(0), StackView.Immediate)
        holdoff.stop()
        application.hideWaitPlease()
        application.reset()
        application.databaseFileName = ""
        root.raceQML = undefined
        root.isWaitPleaseVisible = false
        root.mainForm.editActiveControl = undefined
        findChild(root.mainForm, "mainItem").messageBoxListCounter = 0
        messageBox.shown = []
        RacesModel.addResult = true
        RacesModel.added = []
        poppingOrder = []
        pages = {}
    }

    // Pushes pages by name; "!" before a name makes a page that refuses to be left.
    function pushPages(names) {
        var component = Qt.createComponent(Qt.resolvedUrl("file:" + fixturesDir() + "/TestPage.qml"))
        for (var name of names) {
            var refuses = name.charAt(0) === "!"
            var objectName = refuses ? name.substring(1) : name
            var page = component.createObject(null, { "objectName": objectName, "allowQuit": !refuses })
            page.popping.connect(function(n) { return function() { poppingOrder.push(n) } }(objectName))
            pages[objectName] = page
            stack.push(page, {}, StackView.Immediate)
        }
    }

    function fixturesDir() {
        return setup.fixturesDir
    }

    function names() {
        var list = []
        for (var i = 0; i < stack.depth; ++i)
            list.push(stack.get(i).objectName)
        return list
    }

    function settle() {
        tryCompare(stack, "busy", false, 3000)
    }

    readonly property var raceClose: ["showWaitPlease", "closeThreads", "closeRaceThreads", "closeRace",
                                      "startThreads", "hideWaitPlease"]

    function test_stack_data() {
        var race = { "idRace": "r1", "idProgram": "ST" }
        return [
            { tag: "back on the start page", pages: [], act: function() { root.mainForm.backPressed() },
              left: ["initialPage"], popping: [], calls: [], holdoff: true },
            { tag: "back from a menu", pages: ["A", "B"], act: function() { root.mainForm.backPressed() },
              left: ["initialPage", "A"], popping: ["B"], calls: [], holdoff: true },
            { tag: "two backs within 600 ms", pages: ["A", "B"],
              act: function() { root.mainForm.backPressed(); settle(); root.mainForm.backPressed() },
              left: ["initialPage", "A"], popping: ["B"], calls: [] },
            { tag: "forced back right after", pages: ["A", "B"],
              act: function() { root.mainForm.backPressed(); settle(); root.mainForm.backPressed(false, true) },
              left: ["initialPage"], popping: ["B", "A"], calls: [] },
            { tag: "forced back starts no hold-off", pages: ["A", "B"],
              act: function() { root.mainForm.backPressed(false, true) },
              left: ["initialPage", "A"], popping: ["B"], calls: [], holdoff: false },
            { tag: "back under the overlay", pages: ["A", "B"],
              act: function() { application.showWaitPlease(); root.mainForm.backPressed() },
              left: ["initialPage", "A", "B"], popping: [], calls: ["showWaitPlease"], holdoff: false },
            { tag: "forced back under the overlay", pages: ["A", "B"],
              act: function() { application.showWaitPlease(); root.mainForm.backPressed(false, true) },
              left: ["initialPage", "A"], popping: ["B"], calls: ["showWaitPlease"] },
            { tag: "back from the program form", pages: ["A", "prgOStopwatchForm"], race: race,
              act: function() { root.mainForm.backPressed() },
              left: ["initialPage"], popping: ["prgOStopwatchForm", "A"], calls: raceClose, raceAfter: false },
            { tag: "backPressed(true) above the form", pages: ["prgOBackupForm", "S1", "S2"], race: race,
              act: function() { root.mainForm.backPressed(true) },
              left: ["initialPage"], popping: ["S2", "S1", "prgOBackupForm"], calls: raceClose, raceAfter: false },
            { tag: "backPressed(true) without a form", pages: ["A", "B"],
              act: function() { root.mainForm.backPressed(true) },
              left: ["initialPage", "A"], popping: ["B"], calls: [] },
            { tag: "back above the form", pages: ["prgOStopwatchForm", "S1"], race: race,
              act: function() { root.mainForm.backPressed() },
              left: ["initialPage", "prgOStopwatchForm"], popping: ["S1"], calls: [], raceAfter: true },
            { tag: "goToTiming from three pages up", pages: ["A", "prgOStopwatchForm", "X", "Y", "Z"], race: race,
              act: function() { root.mainForm.goToTiming() },
              left: ["initialPage", "A", "prgOStopwatchForm"], popping: ["Z", "Y", "X"], calls: [], raceAfter: true },
            { tag: "goToTiming from the form", pages: ["A", "prgOStopwatchForm"], race: race,
              act: function() { root.mainForm.goToTiming() },
              left: ["initialPage", "A", "prgOStopwatchForm"], popping: [], calls: [], raceAfter: true },
            { tag: "goToTiming without a form", pages: ["A", "B"],
              act: function() { root.mainForm.goToTiming() },
              left: ["initialPage"], popping: ["B", "A", "initialPage"], calls: [] },
            { tag: "goToTiming under the overlay", pages: ["prgOStopwatchForm", "X"],
              act: function() { application.showWaitPlease(); root.mainForm.goToTiming() },
              left: ["initialPage", "prgOStopwatchForm", "X"], popping: [], calls: ["showWaitPlease"] },
            { tag: "goToTiming after a back", pages: ["prgOStopwatchForm", "X", "Y"],
              act: function() { root.mainForm.backPressed(); settle(); root.mainForm.goToTiming() },
              left: ["initialPage", "prgOStopwatchForm", "X"], popping: ["Y"], calls: [] },
            { tag: "goToTiming with a page that refuses", pages: ["prgOStopwatchForm", "!X", "Y"],
              act: function() { root.mainForm.goToTiming() },
              left: ["initialPage", "prgOStopwatchForm", "X", "Y"], popping: [], calls: [] },
            { tag: "goToTiming keeps the overlay when asked", pages: ["prgOStopwatchForm", "X"],
              act: function() { root.isWaitPleaseVisible = true; root.mainForm.goToTiming(false) },
              left: ["initialPage", "prgOStopwatchForm"], popping: ["X"], calls: [] },
            { tag: "deferred overlay hidden by goToTiming", pages: ["prgOStopwatchForm", "X"],
              act: function() { root.isWaitPleaseVisible = true; root.mainForm.goToTiming() },
              left: ["initialPage", "prgOStopwatchForm"], popping: ["X"], calls: ["hideWaitPlease"] },
            { tag: "the new-run page pair", pages: ["A", "NewRunMenu", "P"],
              act: function() { root.mainForm.backPressed() },
              left: ["initialPage", "A"], popping: ["P"], calls: [] },
            { tag: "deferred overlay hidden by back", pages: ["A", "B"],
              act: function() { root.isWaitPleaseVisible = true; root.mainForm.backPressed() },
              left: ["initialPage", "A"], popping: ["B"], calls: ["hideWaitPlease"] },
            { tag: "a page that refuses", pages: ["A", "!B"],
              act: function() { root.mainForm.backPressed() },
              left: ["initialPage", "A", "B"], popping: [], calls: [] },
            { tag: "the program form refuses", pages: ["!prgOStopwatchForm"], race: race,
              act: function() { root.mainForm.backPressed() },
              left: ["initialPage", "prgOStopwatchForm"], popping: [], calls: [], raceAfter: true },
            { tag: "edit guard on back", pages: ["A", "B"], edit: true,
              act: function() { root.mainForm.backPressed() },
              left: ["initialPage", "A", "B"], popping: [], calls: [], message: true },
            { tag: "edit guard on goToTiming", pages: ["prgOStopwatchForm", "B"], edit: true,
              act: function() { root.mainForm.goToTiming() },
              left: ["initialPage", "prgOStopwatchForm", "B"], popping: [], calls: [], message: true },
            { tag: "an edit that may lose the focus", pages: ["A", "B"], edit: false,
              act: function() { root.mainForm.backPressed() },
              left: ["initialPage", "A"], popping: ["B"], calls: [] }
        ]
    }

    function test_stack(data) {
        pushPages(data.pages)
        if (data.race !== undefined)
            root.raceQML = data.race
        if (data.edit !== undefined)
            root.mainForm.editActiveControl = { "canLostFocus": data.edit }
        data.act()
        settle()
        compare(names(), data.left)
        compare(poppingOrder, data.popping)
        compare(application.calls, data.calls)
        if (data.holdoff !== undefined)
            compare(holdoff.running, data.holdoff)
        if (data.raceAfter !== undefined)
            compare(root.raceQML !== undefined, data.raceAfter)
        compare(messageBox.shown, data.message ? ["Please confirm the entered data|1500"] : [])
        if (data.calls === raceClose)
            verify(!findChild(root.mainForm, "busyGlobalContainer").visible)
    }

    function test_pushMenu() {
        var mainItem = findChild(root.mainForm, "mainItem")
        mainItem.messageBoxListCounter = 1
        compare(root.mainForm.pushMenu("menu/FirstSelection.qml", {}), undefined)
        compare(stack.depth, 1)
        mainItem.messageBoxListCounter = 0
        var page = root.mainForm.pushMenu("menu/FirstSelection.qml", { "title": "pushed" })
        verify(page)
        compare(page.title, "pushed")
        settle()
        compare(stack.depth, 2)
        compare(stack.currentItem, page)
        // The page reaches the shell by name.
        page.backPressed()
        settle()
        compare(stack.depth, 1)
    }

    function test_newRace_data() {
        return [
            { tag: "no database open", open: "", added: true, config: "", program: "ST",
              calls: ["showWaitPlease", "newDatabase", "hideWaitPlease"], path: "/races/new.qvb",
              idConfiguration: "ST_ST", name: "Stopwatch", raceAfter: true },
            { tag: "database open", open: "/races/open.qvb", added: true, config: "", program: "BK",
              calls: ["showWaitPlease", "hideWaitPlease"], path: "/races/open.qvb",
              idConfiguration: "BK_ST", name: "Backup", raceAfter: true },
            { tag: "configuration given", open: "", added: true, config: "ST_AS", program: "ST",
              calls: ["showWaitPlease", "newDatabase", "hideWaitPlease"], path: "/races/new.qvb",
              idConfiguration: "ST_AS", name: "Stopwatch", raceAfter: true },
            { tag: "not stored, new file", open: "", added: false, config: "", program: "ST",
              calls: ["showWaitPlease", "newDatabase", "deleteDatabase", "hideWaitPlease"], path: "/races/new.qvb",
              idConfiguration: "ST_ST", name: "Stopwatch", raceAfter: false },
            { tag: "not stored, open file", open: "/races/open.qvb", added: false, config: "", program: "ST",
              calls: ["showWaitPlease", "hideWaitPlease"], path: "/races/open.qvb",
              idConfiguration: "ST_ST", name: "Stopwatch", raceAfter: false }
        ]
    }

    function test_newRace(data) {
        application.databaseFileName = data.open
        RacesModel.addResult = data.added
        root.mainForm.newRace(data.program, data.config, "/presets/p.qvi", false)
        compare(application.calls, data.calls)
        compare(RacesModel.added.length, 1)
        var added = RacesModel.added[0]
        compare(added.isCurrent, true)
        compare(added.configFile, "/presets/p.qvi")
        compare(added.printData, false)
        compare(added.race.idProgram, data.program)
        compare(added.race.idConfiguration, data.idConfiguration)
        compare(added.race.RaceName, data.name)
        compare(added.race.Path, data.path)
        compare(added.race.idRace.length, 36)
        compare(root.raceQML !== undefined, data.raceAfter)
        compare(messageBox.shown, data.raceAfter ? [] : ["Failed to load database|1500"])
        verify(!findChild(root.mainForm, "busyGlobalContainer").visible)
    }
}
