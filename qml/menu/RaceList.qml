import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// Every stored race, newest first: open one, start a new race from a copy,
// delete one or all, export or import race databases.
RaceListForm {
    id: raceList

    listButtons: [[
        { "text": qsTr("Delete All"), "code": OrvixEnum.BUTTON_DELETE_ALL_RACES },
        { "text": qsTr("Duplicate"), "code": OrvixEnum.BUTTON_DUPLICATE_RACE },
        { "text": qsTr("Export"), "code": OrvixEnum.BUTTON_EXPORT_RACE },
        { "text": qsTr("Import"), "code": OrvixEnum.BUTTON_IMPORT_RACE }
    ]]

    // The selected race, or null when there is none or it lacks what the
    // action needs.
    function selectedRace(needsProgram) {
        var index = listView.currentIndex
        if (index < 0 || index >= proxyModelRaces.rowCount())
            return null
        var race = proxyModelRaces.get(index)
        if (!race || !race.Path || !race.idRace || (needsProgram && !race.idProgram))
            return null
        return race
    }

    function loadRace() {
        var race = selectedRace(true)
        if (race)
            mainForm.openStoredRace(race)
    }

    function duplicateRace() {
        var race = selectedRace(true)
        if (race)
            mainForm.newRace(race.idProgram, race.idConfiguration, race.Path)
    }

    // Only the DELETE answer deletes: Escape, Return, Enter, any other key and
    // a question that closed unanswered (the program ending) keep the race.
    function removeRow(listview, rowIndex) {
        var race = proxyModelRaces.get(rowIndex)
        if (!race || !race.Path || !race.idRace)
            return
        console.info("Asking to delete " + race.Path)
        var answer = messageBox.show(qsTr("Delete selected race?"), qsTr("CANCEL"), qsTr("DELETE"), "", "", "",
                                     Kov3Enum.QKEY_ESCAPE)
        if (answer !== Kov3Enum.QKEY_F2) {
            console.info("Race kept: " + race.Path + " (answer " + answer + ")")
            return
        }
        var wasSelected = listview.currentIndex === rowIndex
        RacesFileSystemListModel.remove(race.idRace, race.Path)
        application.checkLastRaceDB()
        console.info("Race deleted: " + race.Path)
        if (!wasSelected)
            return
        var count = proxyModelRaces.rowCount()
        if (count > 0) {
            listview.currentIndex = Math.min(rowIndex, count - 1)
        } else {
            listview.currentIndex = -1
            backPressed(false, true)
        }
    }

    function deleteAllRaces() {
        if (!messageBox.sure(qsTr("Delete all races")))
            return
        RacesFileSystemListModel.clear()
        application.checkLastRaceDB()
        console.info("All races deleted")
        backPressed(false, true)
    }

    onRowChosen: loadRace()

    onFunctionButtonPressed: (event) => {
        switch (event.key) {
        case Kov3Enum.QKEY_F1:
        case Kov3Enum.QKEY_ARR_LEFT:
            backPressed()
            break
        case Kov3Enum.QKEY_F3:
        case Kov3Enum.QKEY_RETURN:
        case Kov3Enum.QKEY_ARR_RIGHT:
            loadRace()
            break
        case Kov3Enum.QKEY_F2:
            if (listView.currentIndex >= 0) {
                var index = listView.currentIndex
                Qt.callLater(function() { raceList.removeRow(listView, index) })
            }
            break
        }
    }

    onLateralButtonPressed: (code) => {
        switch (code) {
        case OrvixEnum.BUTTON_DELETE_ALL_RACES:
            deleteAllRaces()
            break
        case OrvixEnum.BUTTON_DUPLICATE_RACE:
            duplicateRace()
            break
        case OrvixEnum.BUTTON_EXPORT_RACE:
            var race = selectedRace(false)
            if (race)
                pushMenu("menu/ImportExport.qml", { "mode": OrvixEnum.EXPORT_RACE_DB, "raceName": race.RaceName,
                                                    "raceFilePath": race.Path })
            break
        case OrvixEnum.BUTTON_IMPORT_RACE:
            pushMenu("menu/ImportExport.qml", { "mode": OrvixEnum.IMPORT_RACE_DB })
            break
        }
    }

    Component.onCompleted: {
        if (proxyModelRaces.rowCount() > 0)
            listView.currentIndex = 0
    }
}
