import QtQuick
import QtTest

// The splash, the completion of start-up and the recovery of a race left open.
TestCase {
    name: "StartUp"

    function createShell(properties) {
        var component = Qt.createComponent("qrc:/main.qml")
        if (component.status !== Component.Ready)
            fail("qrc:/main.qml: " + component.errorString())
        var root = component.createObject(null, properties === undefined ? {} : properties)
        verify(root !== null, "main.qml created")
        return root
    }

    function cleanup() {
        application.isCompleted = false
        application.raceRecovery = false
        application.lastRaceDB = ""
        application.lastRace = undefined
        application.loadDatabaseResult = true
        application.raceCorrectlyClosed = true
        application.reset()
        RacesModel.loadResult = true
        RacesModel.loaded = []
        printer.releasePrintouts = 0
    }

    function test_1_splashThenMainWindow() {
        var root = createShell()
        var splash = root.splashWindow
        compare(splash.objectName, "splashWindow")
        compare(splash.width, 530)
        compare(splash.height, 278)
        verify(splash.visible)
        verify(!root.mainForm.visible)
        compare(root.mainForm.objectName, "MainForm")
        compare(systemHw.listenedTo, root.mainForm)
        verify(!root.initializing)
        wait(1500)
        verify(!application.isCompleted, "start-up completes only at the splash's end")
        verify(!root.mainForm.visible)
        tryCompare(application, "isCompleted", true, 2000)
        verify(!splash.visible)
        verify(root.mainForm.visible)
        compare(printer.releasePrintouts, 1)
        compare(application.raceRecovery, false)
        root.destroy()
    }

    function test_2_withoutSplash() {
        var root = createShell({ "appSplash": false })
        verify(!root.splashWindow.visible)
        // Completed by the window itself: nothing else would show it.
        verify(application.isCompleted)
        verify(root.mainForm.visible)
        wait(2300)
        verify(!root.splashWindow.visible)
        root.destroy()
    }

    function test_3_recovery_data() {
        var race = { "idRace": "r1", "idProgram": "ST", "idConfiguration": "ST_AS", "Path": "/races/a.qvb" }
        return [
            { tag: "no recovery", recovery: false, lastRaceDB: "/races/a.qvb", lastRace: race, opens: true, loads: true,
              calls: [], raceOpen: false, recoveryAfter: false, loaded: 0, printouts: 1 },
            { tag: "recovery without a last race", recovery: true, lastRaceDB: "", lastRace: race, opens: true,
              loads: true, calls: [], raceOpen: false, recoveryAfter: false, loaded: 0, printouts: 1 },
            { tag: "last race not listed", recovery: true, lastRaceDB: "/races/a.qvb", lastRace: undefined,
              opens: true, loads: true, calls: ["getLastRace"], raceOpen: false, recoveryAfter: false, loaded: 0,
              printouts: 1 },
            { tag: "recovered", recovery: true, lastRaceDB: "/races/a.qvb", lastRace: race, opens: true, loads: true,
              calls: ["getLastRace", "showWaitPlease", "loadDatabase /races/a.qvb", "hideWaitPlease"],
              raceOpen: true, recoveryAfter: false, loaded: 1, printouts: 0 },
            { tag: "database does not open", recovery: true, lastRaceDB: "/races/a.qvb", lastRace: race,
              opens: false, loads: true,
              calls: ["getLastRace", "showWaitPlease", "loadDatabase /races/a.qvb", "hideWaitPlease"],
              raceOpen: false, recoveryAfter: true, loaded: 0, printouts: 0 },
            { tag: "race does not load", recovery: true, lastRaceDB: "/races/a.qvb", lastRace: race, opens: true,
              loads: false,
              calls: ["getLastRace", "showWaitPlease", "loadDatabase /races/a.qvb", "hideWaitPlease"],
              raceOpen: false, recoveryAfter: true, loaded: 1, printouts: 0 }
        ]
    }

    function test_3_recovery(data) {
        application.raceRecovery = data.recovery
        application.lastRaceDB = data.lastRaceDB
        application.lastRace = data.lastRace
        application.loadDatabaseResult = data.opens
        RacesModel.loadResult = data.loads
        var root = createShell({ "appSplash": false })
        wait(400)
        compare(application.calls, data.calls)
        compare(root.raceQML !== undefined, data.raceOpen)
        if (data.raceOpen) {
            compare(root.raceQML.idRace, "r1")
            // The program was started: the race now counts as running.
            compare(application.raceCorrectlyClosed, false)
        }
        compare(application.raceRecovery, data.recoveryAfter)
        compare(RacesModel.loaded.length, data.loaded)
        compare(printer.releasePrintouts, data.printouts)
        verify(root.mainForm.visible)
        verify(!findChild(root.mainForm, "busyGlobalContainer").visible)
        root.destroy()
    }
}
