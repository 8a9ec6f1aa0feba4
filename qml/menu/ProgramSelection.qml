import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"

// The second page of a new race: the timing program, then its presets. The
// program of the last race comes preselected.
ProgramSelectionForm {
    id: programSelection

    function loadItems() {
        var selected = listView.currentIndex >= 0 && listView.currentIndex < listModel.count
                ? listModel.get(listView.currentIndex).idProgram : undefined
        listModel.clear()
        var programs = ["ST", "BK"]
        var icons = ["Program_stopwatch", "Program_backup"]
        for (var i = 0; i < programs.length; ++i) {
            listModel.append({ "text": application.getRaceName(programs[i]), "iconName": icons[i],
                               "idProgram": programs[i], "deeperMenu": "" })
        }
        if (selected === undefined) {
            var race = application.getLastRace()
            if (race !== undefined && race !== null)
                selected = race.idProgram
        }
        var index = findInListModel(listModel, function(row) { return row.idProgram === selected })
        listView.currentIndex = index >= 0 ? index : 0
    }

    function goDeeper() {
        var index = listView.currentIndex
        if (index < 0 || index >= listModel.count)
            return
        var idProgram = listModel.get(index).idProgram
        if (idProgram !== "ST" && idProgram !== "BK")
            return
        pushMenu("qrc:/menu/Presets.qml", { "idProgram": idProgram, "showLastConfiguration": true,
                                            "forcedBreadCrumbText": application.getRaceName(idProgram) })
    }
}
