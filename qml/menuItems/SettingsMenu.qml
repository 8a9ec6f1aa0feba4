import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"

// The root of the settings tree; its entries follow whether a race is open
// and which program it runs.
MenuItem {
    id: settingsMenu
    objectName: "SettingsMenu"
    title: qsTr("Settings")
    isGrouped: true

    function addRow(text, iconName, target, group) {
        listModel.append({ "text": text, "iconName": iconName, "deeperMenu": target, "group": group })
    }

    function loadItems() {
        listModel.clear()
        var raceOpen = isRaceOpen() && typeof currentRace !== "undefined" && currentRace !== null
        var stopwatch = raceOpen && currentRace.isOStopwatch()
        var backup = raceOpen && currentRace.isOBackup()
        var g = 0
        if (raceOpen) {
            addRow(qsTr("Presets"), "Settings_presets", "qrc:/menu/Presets.qml", g)
            ++g
        }
        addRow(qsTr("Synchronization"), "Settings_synchronization", "menuItems/SynchronizationMenu.qml", g)
        if (stopwatch) {
            addRow(qsTr("Precision & Rounding"), "Settings_precisionRounding",
                   "menuItems/RoundingAndPrecisionMenu.qml", g)
            addRow(qsTr("Automatics"), "Settings_automatics", "menuItems/prgs/OStopwatch/AutomaticsMenu.qml", g)
            ++g
            addRow(qsTr("Athletes"), "Settings_athletes", "menu/Athletes.qml", g)
            addRow(qsTr("Groups"), "Settings_groups", "menu/Groups.qml", g)
            addRow(qsTr("Start Lists"), "Settings_startLists", "menuItems/StartingListsMenu.qml", g)
            addRow(qsTr("Classement"), "Settings_rankings", "menu/Rankings.qml", g)
            addRow(qsTr("Printouts"), "Settings_printouts", "menuItems/PrintoutsMenu.qml", g)
        } else if (backup) {
            addRow(qsTr("Automatics"), "Settings_automatics", "menuItems/prgs/OBackup/AutomaticsRaceMenu.qml", g)
        }
        ++g
        if (raceOpen)
            addRow(qsTr("Protocol & Data"), "Settings_protocols", "menuItems/ProtocolAndDataMenu.qml", g)
        addRow(qsTr("Connections"), "Settings_connections", "menuItems/ConnectionsMenu.qml", g)
        addRow(qsTr("Devices"), "Settings_devices", "menuItems/DevicesMenu.qml", g)
        if (raceOpen)
            addRow(qsTr("Channels"), "Settings_channels", "menuItems/ChannelsMenu.qml", g)
        ++g
        if (stopwatch)
            addRow(qsTr("Display Boards"), "Settings_displayBoards", "menuItems/SettingsDisplayBoards.qml", g)
        addRow(qsTr("Printer"), "Settings_printer", "menuItems/PrinterMenu.qml", g)
        ++g
        addRow(qsTr("My Orvix"), "Settings_myOrvix", "menuItems/MyOrvixMenu.qml", g)
    }
}
