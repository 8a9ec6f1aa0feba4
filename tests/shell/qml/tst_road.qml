import QtQuick
import QtQuick.Controls
import QtTest
import veltrano.Kov3 1.0

// The road to a race on the real pages over the recording stand-ins: the
// start page's rows and keys, the race loader's forms, a stored race that
// does not open, and the names the save page refuses.
TestCase {
    name: "Road"
    when: windowShown

    property var root
    property var stack
    property var startPage

    Utils {
        id: testUtils
    }

    function initTestCase() {
        var component = Qt.createComponent("qrc:/main.qml")
        if (component.status !== Component.Ready)
            fail("qrc:/main.qml: " + component.errorString())
        root = component.createObject(null, { "appSplash": false })
        verify(root !== null)
        stack = root.mainForm.stack
        startPage = stack.get(0)
    }

    function cleanupTestCase() {
        root.destroy()
    }

    function init() {
        stack.pop(stack.get(0), StackView.Immediate)
        findChild(root.mainForm, "tmrHoldoff").stop()
        application.reset()
        application.databaseFileName = ""
        application.lastRaceDB = ""
        application.lastRace = undefined
        application.loadDatabaseResult = true
        application.raceCorrectlyClosed = true
        RacesModel.loadResult = true
        RacesModel.loaded = []
        RacesFileSystemListModel.count = 0
        currentRace.exported = []
        currentRace.exportResult = true
        messageBox.shown = []
        messageBox.asked = []
        messageBox.sureAnswer = true
        root.raceQML = undefined
        var bar = findChild(root.mainForm, "infoBar")
        bar.infos.clear()
        bar.state = ""
        findChild(root.mainForm, "txtInfoBar").text = ""
    }

    function rowTexts(model) {
        var texts = []
        for (var i = 0; i < model.count; ++i)
            texts.push(model.get(i).text)
        return texts
    }

    function test_startPage_data() {
        var race = { "idRace": "r1", "idProgram": "BK", "idConfiguration": "BK_ST", "Path": "/races/b.qvb" }
        return [
            { tag: "no stored race", stored: 0, lastRaceDB: "", lastRace: undefined, rows: ["New Race"],
              texts: ["NEW", "", "", ""], appearances: [4, 0, 0, 0], keys: ["NEW", "NEW", "NEW", "NEW"] },
            { tag: "stored, no last race", stored: 2, lastRaceDB: "", lastRace: race, rows: ["Load Race", "New Race"],
              texts: ["NEW", "", "LOAD", ""], appearances: [2, 0, 2, 0], keys: ["NEW", "NEW", "LOAD", "LOAD"] },
            { tag: "last race file gone", stored: 2, lastRaceDB: "/races/b.qvb", lastRace: undefined,
              rows: ["Load Race", "New Race"], texts: ["NEW", "", "LOAD", ""], appearances: [2, 0, 2, 0],
              keys: ["NEW", "NEW", "LOAD", "LOAD"] },
            { tag: "last race of the backup", stored: 2, lastRaceDB: "/races/b.qvb", lastRace: race,
              rows: ["Continue Backup", "Load Race", "New Race"], texts: ["NEW", "LOAD", "CONTINUE", ""],
              appearances: [1, 1, 2, 0], keys: ["NEW", "LOAD", "CONTINUE", "CONTINUE"] }
        ]
    }

    function test_startPage(data) {
        RacesFileSystemListModel.count = data.stored
        application.lastRaceDB = data.lastRaceDB
        application.lastRace = data.lastRace
        startPage.loadItems()
        compare(rowTexts(startPage.listModel), data.rows)
        compare([startPage.textF1, startPage.textF2, startPage.textF3, startPage.textF4], data.texts)
        compare([startPage.appearanceF1, startPage.appearanceF2, startPage.appearanceF3, startPage.appearanceF4],
                data.appearances)
        // Each physical key runs the action of the button above it.
        for (var n = 0; n < 4; ++n) {
            var logical = startPage.checkKeyPressed(Qt.Key_F1 + n)
            compare(startPage.keyMap[logical], data.keys[n], "F" + (n + 1))
        }
    }

    function test_newOpensProgramSelection() {
        startPage.loadItems()
        startPage.enterMenu("NEW")
        tryCompare(stack, "busy", false)
        compare(stack.currentItem.objectName, "ProgramSelection")
        compare(stack.currentItem.breadCrumbText, "New Race")
        // No last race: the stopwatch comes first and is selected.
        compare(stack.currentItem.listModel.get(stack.currentItem.listView.currentIndex).idProgram, "ST")
    }

    function test_programOfLastRaceSelected() {
        application.lastRace = { "idRace": "r1", "idProgram": "BK", "idConfiguration": "BK_ST", "Path": "/r.qvb" }
        startPage.enterMenu("NEW")
        tryCompare(stack, "busy", false)
        var page = stack.currentItem
        compare(page.listModel.get(page.listView.currentIndex).idProgram, "BK")
    }

    function test_createQMLRace_data() {
        return [
            { tag: "backup", program: "BK", form: "prgOBackupForm" },
            { tag: "stopwatch", program: "ST", form: "prgOStopwatchForm" },
            { tag: "another code", program: "PA", form: "prgOStopwatchForm" },
            { tag: "no code", program: "", form: "prgOStopwatchForm" }
        ]
    }

    function test_createQMLRace(data) {
        application.showWaitPlease()
        verify(findChild(root.mainForm, "raceLoader").createQMLRace(data.program, ""))
        compare(stack.currentItem.objectName, data.form)
        compare(currentRace.prgForm, stack.currentItem)
        compare(root.prgForm, stack.currentItem)
        compare(application.raceCorrectlyClosed, false)
        compare(application.calls[application.calls.length - 1], "hideWaitPlease")
        verify(!findChild(root.mainForm, "busyGlobalContainer").visible)
    }

    function test_storedRaceThatDoesNotOpen_data() {
        return [
            { tag: "database", opens: false, loads: true, loaded: 0 },
            { tag: "race", opens: true, loads: false, loaded: 1 }
        ]
    }

    function test_storedRaceThatDoesNotOpen(data) {
        application.loadDatabaseResult = data.opens
        RacesModel.loadResult = data.loads
        var race = { "idRace": "r1", "idProgram": "ST", "idConfiguration": "ST_ST", "Path": "/races/a.qvb" }
        verify(!root.mainForm.openStoredRace(race))
        compare(root.raceQML, undefined)
        compare(RacesModel.loaded.length, data.loaded)
        compare(messageBox.shown, ["Failed to load database|1500"])
        compare(stack.depth, 1)
        compare(application.raceCorrectlyClosed, true)
        verify(!findChild(root.mainForm, "busyGlobalContainer").visible)
    }

    function test_savePresetNames_data() {
        return [
            { tag: "plain", name: "Giant slalom", saved: true, message: "" },
            { tag: "parent folder", name: "../x", saved: false, message: "Invalid preset name" },
            { tag: "dots inside", name: "a..b", saved: false, message: "Invalid preset name" },
            { tag: "slash", name: "a/b", saved: false, message: "Invalid preset name" },
            { tag: "backslash", name: "a\\b", saved: false, message: "Invalid preset name" },
            { tag: "control character", name: "a\tb", saved: false, message: "Invalid preset name" },
            { tag: "blanks only", name: "   ", saved: false, message: "Invalid preset name" },
            { tag: "empty", name: "", saved: false, message: "" }
        ]
    }

    function test_savePresetNames(data) {
        root.raceQML = { "idRace": "r1", "idProgram": "ST", "idConfiguration": "ST_ST", "Path": "/races/a.qvb" }
        var page = root.mainForm.pushMenu("menu/SavePreset.qml")
        verify(page)
        tryCompare(stack, "busy", false)
        findChild(page, "txtPresetName").text = data.name
        page.savePreset()
        tryCompare(stack, "busy", false)
        if (data.saved) {
            compare(currentRace.exported.length, 1)
            var path = currentRace.exported[0]
            verify(path.charAt(0) === "/", path)
            verify(path.endsWith("/Presets/" + data.name + ".qvi"), path)
            compare(stack.currentItem.objectName, "UserPresetMenu")
        } else {
            compare(currentRace.exported, [])
            compare(stack.currentItem, page)
        }
        var bar = findChild(root.mainForm, "infoBar")
        compare(findChild(root.mainForm, "txtInfoBar").text, data.message)
        if (data.message !== "")
            verify(Qt.colorEqual(bar.color, "#EEE230"))
    }

    function test_savePresetOverwrite_data() {
        return [
            { tag: "yes", answer: true, exported: 1 },
            { tag: "no", answer: false, exported: 0 }
        ]
    }

    function test_savePresetOverwrite(data) {
        root.raceQML = { "idRace": "r1", "idProgram": "ST", "idConfiguration": "ST_ST", "Path": "/races/a.qvb" }
        var page = root.mainForm.pushMenu("menu/SavePreset.qml")
        tryCompare(stack, "busy", false)
        var folder = page.presetsFolder()
        verify(testUtils.copyFile(setup.fixturesDir + "/preset.qvi", folder + "/exists.qvi"))
        messageBox.sureAnswer = data.answer
        findChild(page, "txtPresetName").text = "exists"
        page.savePreset()
        compare(messageBox.asked, ["File already exists. Overwrite"])
        compare(currentRace.exported.length, data.exported)
        verify(testUtils.deleteFile(folder + "/exists.qvi"))
    }

    function test_failedExportStays() {
        root.raceQML = { "idRace": "r1", "idProgram": "ST", "idConfiguration": "ST_ST", "Path": "/races/a.qvb" }
        currentRace.exportResult = false
        var page = root.mainForm.pushMenu("menu/SavePreset.qml")
        tryCompare(stack, "busy", false)
        findChild(page, "txtPresetName").text = "fails"
        page.savePreset()
        compare(stack.currentItem, page)
        compare(findChild(root.mainForm, "txtInfoBar").text, "Failed to export configuration file")
    }

    // Preset files of the presets folder, by name: what the user-preset page
    // says of each and what it changes.
    function userPresetPage(idProgram, raceOpen) {
        root.raceQML = raceOpen ? { "idRace": "r1", "idProgram": "ST", "idConfiguration": "ST_ST",
                                    "Path": "/races/a.qvb" } : undefined
        var page = root.mainForm.pushMenu("qrc:/menuItems/UserPresetMenu.qml",
                                          idProgram === undefined ? {} : { "idProgram": idProgram })
        verify(page)
        tryCompare(stack, "busy", false)
        return page
    }

    function presetFiles() {
        var save = root.mainForm.pushMenu("menu/SavePreset.qml")
        tryCompare(stack, "busy", false)
        var folder = save.presetsFolder()
        stack.pop(StackView.Immediate)
        for (var name of ["alpine.qvi", "spare.qvi", "wrong.qvi"])
            verify(testUtils.copyFile(setup.fixturesDir + "/preset.qvi", folder + "/" + name))
        application.presetIds = { "alpine.qvi": "ST_AS", "spare.qvi": "BK_ST" }
        return folder
    }

    function removePresetFiles(folder) {
        for (var name of ["alpine.qvi", "spare.qvi", "wrong.qvi"])
            testUtils.deleteFile(folder + "/" + name)
    }

    function selectRow(page, text) {
        var index = root.findInListModel(page.listModel, function(row) { return row.text === text })
        verify(index >= 0, text)
        page.listView.currentIndex = index
    }

    function test_userPresetsListedByProgram() {
        var folder = presetFiles()
        var page = userPresetPage("ST", false)
        tryVerify(function() { return page.listModel.count > 0 })
        compare(rowTexts(page.listModel), ["alpine"])
        page = userPresetPage(undefined, false)
        tryVerify(function() { return page.listModel.count === 3 })
        compare(rowTexts(page.listModel), ["alpine", "spare", "wrong"])
        removePresetFiles(folder)
    }

    function test_userPresetMessages_data() {
        return [
            { tag: "edit, no IdConfiguration", raceOpen: false, row: "wrong", action: "editPreset",
              message: "Wrong file" },
            { tag: "edit, no page program", raceOpen: false, row: "alpine", action: "editPreset",
              message: "This preset is not for this program" },
            { tag: "select, no IdConfiguration", raceOpen: true, row: "wrong", action: "selectPreset",
              message: "Wrong file" },
            { tag: "select, other program", raceOpen: true, row: "spare", action: "selectPreset",
              message: "This preset is not for this program" },
            { tag: "tap, other program", raceOpen: true, row: "spare", action: "goDeeper",
              message: "This preset is not for this program" }
        ]
    }

    function test_userPresetMessages(data) {
        var folder = presetFiles()
        currentRace.imported = []
        RacesModel.added = []
        var page = userPresetPage(undefined, data.raceOpen)
        tryVerify(function() { return page.listModel.count === 3 })
        selectRow(page, data.row)
        page[data.action]()
        compare(findChild(root.mainForm, "txtInfoBar").text, data.message)
        compare(currentRace.imported, [])
        compare(RacesModel.added, [])
        compare(stack.currentItem, page)
        removePresetFiles(folder)
    }

    // SELECT imports the preset into the open race as a tap on its row does.
    function test_selectImportsAsTapDoes_data() {
        return [ { tag: "SELECT", action: "selectPreset" }, { tag: "tap", action: "goDeeper" } ]
    }

    function test_selectImportsAsTapDoes(data) {
        var folder = presetFiles()
        currentRace.imported = []
        var page = userPresetPage(undefined, true)
        tryVerify(function() { return page.listModel.count === 3 })
        selectRow(page, "alpine")
        page[data.action]()
        compare(currentRace.imported, [folder + "/alpine.qvi"])
        compare(findChild(root.mainForm, "txtInfoBar").text, "")
        removePresetFiles(folder)
    }
}
