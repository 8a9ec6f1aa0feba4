import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"

// A race just made from a preset, looked over before it starts: CREATE
// starts it, BACK discards it with its file.
MenuItem {
    id: editingSettingsMenu
    objectName: "EditingSettingsMenu"
    title: qsTr("Edit")
    isGrouped: true
    textF1: qsTr("BACK")
    appearanceF1: 2
    textF3: qsTr("CREATE")
    appearanceF3: 2

    // Until CREATE has started the race, quitting discards it; afterwards it
    // is a timed race like any other and stays.
    property bool isRaceStarted: false

    function addRow(text, iconName, target, group) {
        listModel.append({ "text": text, "iconName": iconName, "deeperMenu": target, "group": group })
    }

    function hasRows(model) {
        return model !== undefined && model !== null && model.rowCount() > 0
    }

    function loadItems() {
        application.hideWaitPlease()
        listModel.clear()
        var raceOpen = typeof currentRace !== "undefined" && currentRace !== null
        var stopwatch = raceOpen && currentRace.isOStopwatch()
        var backup = raceOpen && currentRace.isOBackup()
        if (stopwatch) {
            addRow(qsTr("Precision & Rounding"), "Settings_precisionRounding",
                   "menuItems/RoundingAndPrecisionMenu.qml", 0)
            addRow(qsTr("Automatics"), "Settings_automatics", "menuItems/prgs/OStopwatch/AutomaticsMenu.qml", 0)
        } else if (backup) {
            addRow(qsTr("Automatics"), "Settings_automatics", "menuItems/prgs/OBackup/AutomaticsRaceMenu.qml", 0)
        }
        if (typeof AthletesModel !== "undefined" && hasRows(AthletesModel))
            addRow(qsTr("Athletes"), "Settings_athletes", "", 1)
        if (typeof GroupsModel !== "undefined" && hasRows(GroupsModel))
            addRow(qsTr("Groups"), "Settings_groups", "", 1)
        if (typeof StartingListModel !== "undefined" && hasRows(StartingListModel))
            addRow(qsTr("Start Lists"), "Settings_startLists", "", 1)
        addRow(qsTr("Connections"), "Settings_connections", "menuItems/ConnectionsMenu.qml", 2)
        addRow(qsTr("Devices"), "Settings_devices", "", 2)
        addRow(qsTr("Channels"), "Settings_channels", "", 2)
        if (stopwatch)
            addRow(qsTr("Display Boards"), "Settings_displayBoards", "", 3)
        addRow(qsTr("Printer"), "Settings_printer", "menuItems/PrinterMenu.qml", 3)
    }

    // Race and file go; the race that was the last one before is again.
    function discardRace(resume) {
        application.suspendThreads()
        application.closeRace(true)
        application.recoveryOldLastRaceDB()
        // With no earlier last race remembered, the discarded file is no last race either.
        application.checkLastRaceDB()
        raceQML = undefined
        console.info("Edited race discarded")
        if (resume)
            application.resumeThreads()
    }

    function createRace() {
        if (isRaceStarted || !isRaceOpen())
            return
        isRaceStarted = true
        if (!raceLoader.createQMLRace(raceQML.idProgram, raceQML.idConfiguration)) {
            // The loader closed the race; nothing is left to edit here.
            backPressed(false, true)
            return
        }
        currentRace.printRaceHeaderData()
    }

    function functionButtons(event) {
        switch (event.key) {
        case Kov3Enum.QKEY_F1:
        case Kov3Enum.QKEY_F2:
        case Kov3Enum.QKEY_ARR_LEFT:
            if (isRaceStarted)
                return
            discardRace(true)
            backPressed(false, true)
            break
        case Kov3Enum.QKEY_ARR_RIGHT:
        case Kov3Enum.QKEY_RETURN:
            goDeeper()
            break
        case Kov3Enum.QKEY_F3:
        case Kov3Enum.QKEY_F4:
            createRace()
            break
        }
    }

    Connections {
        target: application
        function onIsClosingChanged() {
            if (application.isClosing && !editingSettingsMenu.isRaceStarted && editingSettingsMenu.isRaceOpen())
                editingSettingsMenu.discardRace(false)
        }
    }
}
