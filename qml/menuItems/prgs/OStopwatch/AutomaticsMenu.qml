import QtQuick
import "qrc:/customcontrols"

// The stopwatch's automatics: one row for each page of its settings.
MenuItem {
    id: automaticsMenu
    objectName: "AutomaticsMenu"
    title: qsTr("Automatics")

    function addRow(text, iconName, target) {
        listModel.append({ "text": text, "iconName": iconName, "deeperMenu": target })
    }

    function loadItems() {
        listModel.clear()
        var folder = "menuItems/prgs/OStopwatch/"
        addRow(qsTr("Race"), "SettingsAutomatics_race", folder + "AutomaticsRaceMenu.qml")
        addRow(qsTr("Heats"), "SettingsAutomatics_heats", folder + "AutomaticsHeatsMenu.qml")
        addRow(qsTr("Start"), "SettingsAutomatics_start", folder + "AutomaticsStartMenu.qml")
        addRow(qsTr("Intermediate"), "SettingsAutomatics_intermediate", folder + "AutomaticsIntermediateMenu.qml")
        addRow(qsTr("Finish"), "SettingsAutomatics_finish", folder + "AutomaticsFinishMenu.qml")
        addRow(qsTr("Classement"), "SettingsAutomatics_rankings", folder + "AutomaticsClassificationMenu.qml")
        addRow(qsTr("Reference Times"), "Settings_precisionRounding", folder + "AutomaticsReferenceTime.qml")
    }
}
