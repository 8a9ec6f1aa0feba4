import QtQuick
import Qt.labs.folderlistmodel
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The preset files of the presets folder. Without an open race one makes a
// new race (directly or after editing); with one it changes the race's
// configuration, and the files can be exported or deleted.
MenuItem {
    id: userPresetMenu
    objectName: "UserPresetMenu"

    property var idProgram: undefined
    property bool isRaceMode: isRaceOpen()

    title: qsTr("User Preset")
    appearanceF1: 1
    appearanceF2: 1
    appearanceF3: 1
    appearanceF4: 1
    textF1: qsTr("BACK")
    textF2: isRaceMode ? qsTr("EXPORT") : qsTr("IMPORT")
    textF3: isRaceMode ? qsTr("DELETE") : qsTr("EDIT")
    textF4: isRaceMode ? qsTr("SELECT") : qsTr("CREATE")
    isF3Enabled: false
    isF4Enabled: false

    FileSystemProxyModel {
        id: proxyModelFiles
        source: folderModel
    }

    FolderListModel {
        id: folderModel
        folder: proxyModelFiles.getPathInternalPresets()
        showDirs: false
        showFiles: true
        nameFilters: ["*.qvi"]
        sortField: FolderListModel.Name
        onStatusChanged: {
            rectNoUserPreset.visible = false
            if (status !== FolderListModel.Ready)
                listModel.clear()
            else
                Qt.callLater(userPresetMenu.loadUserPreset)
        }
        // A file added or deleted while the listing stays ready.
        onCountChanged: {
            if (status === FolderListModel.Ready)
                Qt.callLater(userPresetMenu.loadUserPreset)
        }
    }

    function loadItems() {
        if (folderModel.status === FolderListModel.Ready)
            Qt.callLater(userPresetMenu.loadUserPreset)
    }

    function hasProgram() {
        return idProgram !== undefined && idProgram !== null && idProgram !== ""
    }

    function loadUserPreset() {
        listModel.clear()
        for (var i = 0; i < folderModel.count; ++i) {
            var filePath = folderModel.get(i, "filePath")
            if (!filePath)
                continue
            var fileName = String(folderModel.get(i, "fileName"))
            if (hasProgram() && folderModel.get(i, "fileSuffix") === "qvi"
                    && application.importIdProgram(filePath) !== idProgram)
                continue
            listModel.append({ "text": fileName.replace(".qvi", ""), "iconName": "Preset_user",
                               "filePath": filePath, "fileBaseName": folderModel.get(i, "fileBaseName"),
                               "deeperMenu": "" })
        }
        var names = []
        for (var n = 0; n < listModel.count; ++n)
            names.push(listModel.get(n).text)
        console.info("User presets: " + names.join(", "))
        rectNoUserPreset.visible = listModel.count === 0
        isF3Enabled = listModel.count > 0
        isF4Enabled = listModel.count > 0
        if (listModel.count > 0 && (listView.currentIndex < 0 || listView.currentIndex >= listModel.count))
            listView.currentIndex = 0
    }

    function selectedRow() {
        var index = listView.currentIndex
        return index >= 0 && index < listModel.count ? listModel.get(index) : null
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
                deletePreset()
            else
                editPreset()
            break
        case Kov3Enum.QKEY_F4:
        case Kov3Enum.QKEY_RETURN:
        case Kov3Enum.QKEY_ARR_RIGHT:
            if (isRaceMode)
                selectPreset()
            else
                goDeeper()
            break
        }
    }

    function exportPreset() {
        var row = selectedRow()
        if (!row)
            return
        pushMenu("menu/ImportExport.qml", { "mode": OrvixEnum.EXPORT_PRESET, "fileName": row.fileBaseName,
                                            "exportFilePath": row.filePath })
    }

    function importPreset() {
        pushMenu("menu/ImportExport.qml", { "mode": OrvixEnum.IMPORT_PRESET,
                                            "importPath": proxyModelFiles.getPathInternalPresets(),
                                            "idProgram": hasProgram() ? idProgram : "" })
    }

    function deletePreset() {
        var row = selectedRow()
        if (!row)
            return
        if (!messageBox.sure(qsTr("Delete file") + ": " + row.fileBaseName))
            return
        if (utils.deleteFile(resolvePath(row.filePath)))
            infoBar.add(qsTr("File deleted"), 3000, Style.colorGreen)
        else
            infoBar.add(qsTr("Error file not exist"), 3000, Style.colorRed)
    }

    // The preset's program and configuration, or undefined after the message
    // that says why it cannot serve this page.
    function checkedPreset(filePath) {
        var idProgramOfFile = application.importIdProgram(filePath)
        var idConfiguration = application.importIdConfiguration(filePath)
        if (idProgramOfFile === "" || idConfiguration === "") {
            infoBar.add(qsTr("Wrong file"), 3000, Style.colorRed)
            return undefined
        }
        if (idProgramOfFile !== idProgram) {
            infoBar.add(qsTr("This preset is not for this program"), 3000, Style.colorRed)
            return undefined
        }
        return { "idProgram": idProgramOfFile, "idConfiguration": idConfiguration }
    }

    function editPreset() {
        var row = selectedRow()
        if (!row)
            return
        var preset = checkedPreset(row.filePath)
        if (preset)
            mainForm.editRace(preset.idProgram, preset.idConfiguration, row.filePath)
    }

    // SELECT imports the preset into the open race, as a tap on its row does.
    function selectPreset() {
        var row = selectedRow()
        if (!row)
            return
        if (!utils.fileExists(row.filePath)) {
            infoBar.add(qsTr("Error file not exist"), 3000, Style.colorRed)
            return
        }
        if (application.importIdConfiguration(row.filePath) === "") {
            infoBar.add(qsTr("Wrong file"), 3000, Style.colorRed)
            return
        }
        if (!currentRace.checkToImportConfiguration(row.filePath)) {
            infoBar.add(qsTr("This preset is not for this program"), 3000, Style.colorRed)
            return
        }
        importIntoRace(row.filePath)
    }

    function importIntoRace(filePath) {
        if (!currentRace.importConfiguration(filePath)) {
            infoBar.add(qsTr("Failed to import this preset"), 3000, Style.colorRed)
            return
        }
        mainForm.goToTiming()
    }

    function goDeeper() {
        var row = selectedRow()
        if (!row)
            return
        if (isRaceMode) {
            selectPreset()
            return
        }
        if (!hasProgram())
            return
        var preset = checkedPreset(row.filePath)
        if (preset)
            mainForm.newRace(idProgram, preset.idConfiguration, row.filePath)
    }

    Rectangle {
        id: rectNoUserPreset
        objectName: "rectNoUserPreset"
        x: 15
        width: parent.width - 30
        height: 144
        anchors.verticalCenter: parent.verticalCenter
        radius: 10
        color: Style.colorBlue
        visible: false

        Text {
            anchors.centerIn: parent
            text: qsTr("No user preset yet")
            color: Style.colorLevel6_Base
            font.family: Style.fontSemiBold
            font.pixelSize: 32
        }
    }
}
