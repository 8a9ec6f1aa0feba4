import QtQuick
import QtQuick.Controls
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// Where a new race gets its configuration (no race open), or where the open
// race changes, exports or saves its own (a race open).
PresetsForm {
    id: presetForm

    property string idProgram: ""
    property bool showLastConfiguration: false
    property var savePresetForm: undefined
    property bool isRaceMode: false

    menuDelegate: presetDelegate

    FileSystemProxyModel {
        id: proxyModelFiles
    }

    // The open race's own configuration row opens nothing: no arrow.
    Component {
        id: presetDelegate

        RowItem {
            iconName: model.iconName
            text: model.text
            isGrouped: presetForm.isGrouped
            isRightImageVisible: model.kind !== "race"
            onRowSelected: presetForm.goDeeper()
        }
    }

    RacesListsProxyModel {
        id: proxyModelRaces
        sortOrder: Qt.DescendingOrder
        sortRole: "RaceDate"
        idProgram: presetForm.idProgram
        source: presetForm.showLastConfiguration ? RacesFileSystemListModel : null
    }

    function rowKind(index) {
        if (index < 0 || index >= listModel.count)
            return ""
        if (index === listModel.count - 1)
            return "user"
        var row = listModel.get(index)
        if (row.kind !== undefined)
            return row.kind
        return "builtin"
    }

    function updateButtons() {
        var kind = rowKind(listView.currentIndex)
        if (isRaceMode) {
            isF2Enabled = kind === "race"
            isF3Enabled = kind === "race"
            isF4Enabled = kind !== "" && kind !== "race"
            textF4 = qsTr("SELECT")
        } else {
            isF3Enabled = kind !== "" && kind !== "user"
            isF4Enabled = kind !== ""
            textF4 = kind === "user" ? qsTr("SELECT") : qsTr("CREATE")
        }
    }

    onCurrentIndexChanged: updateButtons()

    function builtInConfigurations() {
        if (typeof ConfigurationsModel === "undefined" || !ConfigurationsModel)
            return []
        return ConfigurationsModel.listByProgram(idProgram, application.versionType)
    }

    function loadItems() {
        isRaceMode = isRaceOpen()
        textF1 = qsTr("BACK")
        textF2 = isRaceMode ? qsTr("EXPORT") : qsTr("IMPORT")
        textF3 = isRaceMode ? qsTr("SAVE") : qsTr("EDIT")
        appearanceF1 = 1
        appearanceF3 = 1
        listModel.clear()
        var group = 0
        if (showLastConfiguration && proxyModelRaces.count !== 0) {
            listModel.append({ "text": qsTr("Last Configuration"), "iconName": "Preset_raceConfiguration",
                               "idConfiguration": "", "group": group, "deeperMenu": "", "kind": "last" })
            ++group
        } else if (isRaceMode) {
            listModel.append({ "text": qsTr("Race Configuration"), "iconName": "Settings_presets",
                               "group": group, "kind": "race" })
            ++group
        }
        var configurations = []
        if (isRaceMode) {
            idProgram = raceQML.idProgram
            configurations = builtInConfigurations()
        } else if (application.newDatabase()) {
            // The built-in configurations live only in a race database's
            // seed rows: a scratch file is made, read and deleted again.
            try {
                configurations = builtInConfigurations()
            } finally {
                application.deleteDatabase()
            }
        }
        for (var i = 0; i < configurations.length; ++i) {
            var code = configurations[i].idConfiguration
            listModel.append({ "text": utils.getConfigurationName(code), "iconName": "Preset_default",
                               "idConfiguration": code, "group": group, "deeperMenu": code, "kind": "builtin" })
        }
        ++group
        listModel.append({ "text": qsTr("User Preset"), "iconName": "Preset_user", "idConfiguration": "",
                           "group": group, "deeperMenu": "menuItems/UserPresetMenu.qml", "kind": "user" })
        if (listView.currentIndex < 0 || listView.currentIndex >= listModel.count)
            listView.currentIndex = 0
        updateButtons()
    }

    function functionButtons(event) {
        switch (event.key) {
        case Kov3Enum.QKEY_F1:
        case Kov3Enum.QKEY_ARR_LEFT:
            backPressed()
            break
        case Kov3Enum.QKEY_F2:
            if (isRaceMode)
                exportPreset()
            else
                importPreset()
            break
        case Kov3Enum.QKEY_F3:
            if (isRaceMode)
                savePreset()
            else
                editPreset()
            break
        case Kov3Enum.QKEY_F4:
        case Kov3Enum.QKEY_RETURN:
        case Kov3Enum.QKEY_ARR_RIGHT:
            goDeeper()
            break
        }
    }

    function goDeeper() {
        var index = listView.currentIndex
        var kind = rowKind(index)
        if (kind === "" || kind === "race")
            return
        if (kind === "user") {
            pushMenu("menuItems/UserPresetMenu.qml", { "idProgram": idProgram })
            return
        }
        if (kind === "last") {
            var lastRace = proxyModelRaces.get(0)
            if (lastRace && lastRace.idConfiguration)
                mainForm.newRace(idProgram, lastRace.idConfiguration, lastRace.Path)
            return
        }
        var code = listModel.get(index).idConfiguration
        if (!code)
            return
        if (!isRaceMode) {
            mainForm.newRace(idProgram, code)
            return
        }
        raceQML.idConfiguration = code
        RacesModel.updateQmlObject(raceQML)
        if (typeof prgOStopwatch !== "undefined" && prgOStopwatch !== null)
            prgOStopwatch.setIdConfiguration(code)
        else if (typeof prgOBackup !== "undefined" && prgOBackup !== null && typeof prgOBackup.setIdConfiguration === "function")
            prgOBackup.setIdConfiguration(code)
        mainForm.goToTiming()
    }

    function editPreset() {
        var index = listView.currentIndex
        var kind = rowKind(index)
        if (kind === "last") {
            var lastRace = proxyModelRaces.get(0)
            if (lastRace && lastRace.idConfiguration)
                mainForm.editRace(idProgram, lastRace.idConfiguration, lastRace.Path)
        } else if (kind === "builtin") {
            mainForm.editRace(idProgram, listModel.get(index).idConfiguration, "")
        }
    }

    function importPreset() {
        pushMenu("menu/ImportExport.qml", { "mode": OrvixEnum.IMPORT_PRESET,
                                            "importPath": proxyModelFiles.getPathInternalPresets(),
                                            "idProgram": idProgram })
    }

    function exportPreset() {
        pushMenu("menu/ImportExport.qml", { "mode": OrvixEnum.EXPORT_PRESET })
    }

    function savePreset() {
        savePresetForm = pushMenu("menu/SavePreset.qml")
        if (savePresetForm)
            savePresetForm.popping.connect(savePresetFormPopping)
    }

    function savePresetFormPopping() {
        loadItems()
        savePresetForm = undefined
    }
}
