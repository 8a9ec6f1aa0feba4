import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"

// How the start list of the run just added is made. Opened right after the
// run was added; the run stays whatever is chosen, also on BACK.
MenuItem {
    id: newRunMenu
    objectName: "NewRunMenu"
    title: qsTr("Select Start List Type")

    // Opened for a new heat from the drawer: the heat may have no list at all.
    property bool newHeat: false

    function loadItems() {
        listModel.clear()
        var run = typeof currentRace !== "undefined" && currentRace ? currentRace.maxRuns : 1
        if (newHeat)
            listModel.append({ "id": "none", "text": qsTr("None"), "iconName": "SettingsStartlist_none" })
        listModel.append({ "id": "manual", "text": qsTr("Manual"), "iconName": "SettingsStartlist_manual",
                           "deeperMenu": "menu/StartingList.qml",
                           "parameters": { "referenceRun": run, "setImmediatlyNewItem": true } })
        listModel.append({ "id": "automatic", "text": qsTr("Automatic"), "iconName": "SettingsStartlist_automatic",
                           "deeperMenu": "menu/StartingListConfigure.qml",
                           "parameters": { "referenceRun": run, "mode": 0 } })
        listModel.append({ "id": "bibo", "text": qsTr("Bibo"), "iconName": "SettingsStartlist_bibo",
                           "deeperMenu": "menu/StartingListConfigure.qml",
                           "parameters": { "referenceRun": run - 1, "mode": 1 } })
        listView.currentIndex = 0
    }

    // "None" opens nothing, so it shows no arrow (a list model gives a row
    // without a target an empty one).
    menuDelegate: Component {
        RowItem {
            iconName: model.iconName
            text: model.text
            isRightImageVisible: model.deeperMenu !== undefined && model.deeperMenu !== null && model.deeperMenu !== ""
            onRowSelected: newRunMenu.goDeeper()
        }
    }

    function executeFunction() {
        if (selectedItem && selectedItem.id === "none")
            backPressed()
    }
}
