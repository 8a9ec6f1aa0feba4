import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The first page of the stack: continue the last race, load a stored one or
// make a new one. Its rows follow the stored races each time it comes back.
FirstSelectionForm {
    id: firstSelection

    property var keyMap: ({})

    function actionContinue() { return qsTr("CONTINUE") }
    function actionLoad() { return qsTr("LOAD") }
    function actionNew() { return qsTr("NEW") }

    function setBar(texts, appearances) {
        textF1 = texts[0]
        textF2 = texts[1]
        textF3 = texts[2]
        textF4 = ""
        appearanceF1 = appearances[0]
        appearanceF2 = appearances[1]
        appearanceF3 = appearances[2]
        appearanceF4 = 0
    }

    function loadItems() {
        listModel.clear()
        var stored = 0
        if (typeof RacesFileSystemListModel !== "undefined" && RacesFileSystemListModel) {
            // Races made, deleted or imported meanwhile show now.
            RacesFileSystemListModel.refresh()
            stored = RacesFileSystemListModel.rowCount()
        }
        if (stored !== 0) {
            if (application.lastRaceDB !== "") {
                var race = application.getLastRace()
                if (race !== undefined && race !== null) {
                    listModel.append({ "text": qsTr("Continue %1").arg(application.getRaceName(race.idProgram)),
                                       "icon": "Home_continueRace", "keyFunction": actionContinue() })
                }
            }
            listModel.append({ "text": qsTr("Load Race"), "icon": "Home_loadRace", "keyFunction": actionLoad() })
        }
        listModel.append({ "text": qsTr("New Race"), "icon": "Home_newRace", "keyFunction": actionNew() })

        var map = {}
        if (listModel.count === 3) {
            setBar([actionNew(), actionLoad(), actionContinue()], [1, 1, 2])
            map[Kov3Enum.QKEY_F1] = actionNew()
            map[Kov3Enum.QKEY_F2] = actionLoad()
            map[Kov3Enum.QKEY_F3] = actionContinue()
            map[Kov3Enum.QKEY_F4] = actionContinue()
        } else if (listModel.count === 2) {
            setBar([actionNew(), "", actionLoad()], [2, 0, 2])
            map[Kov3Enum.QKEY_F1] = actionNew()
            map[Kov3Enum.QKEY_F2] = actionNew()
            map[Kov3Enum.QKEY_F3] = actionLoad()
            map[Kov3Enum.QKEY_F4] = actionLoad()
        } else {
            setBar([actionNew(), "", ""], [4, 0, 0])
            map[Kov3Enum.QKEY_F1] = actionNew()
            map[Kov3Enum.QKEY_F2] = actionNew()
            map[Kov3Enum.QKEY_F3] = actionNew()
            map[Kov3Enum.QKEY_F4] = actionNew()
        }
        keyMap = map
        if (listView.currentIndex < 0 || listView.currentIndex >= listModel.count)
            listView.currentIndex = 0
    }

    function enterMenu(keyFunction) {
        if (keyFunction === actionContinue()) {
            var race = application.getLastRace()
            if (race === undefined || race === null)
                return
            mainForm.openStoredRace(race)
        } else if (keyFunction === actionLoad()) {
            pushMenu("menu/RaceList.qml")
        } else if (keyFunction === actionNew()) {
            pushMenu("menu/ProgramSelection.qml", { "breadCrumbText": qsTr("New Race") })
        }
    }

    onRowChosen: (keyFunction) => enterMenu(keyFunction)

    onFunctionButtonPressed: (event) => {
        switch (event.key) {
        case Kov3Enum.QKEY_F1:
        case Kov3Enum.QKEY_F2:
        case Kov3Enum.QKEY_F3:
        case Kov3Enum.QKEY_F4:
            enterMenu(keyMap[event.key])
            break
        case Kov3Enum.QKEY_ARR_RIGHT:
        case Kov3Enum.QKEY_RETURN:
            if (listView.currentIndex >= 0 && listView.currentIndex < listModel.count)
                enterMenu(listModel.get(listView.currentIndex).keyFunction)
            break
        }
    }

    Connections {
        target: typeof stack !== "undefined" ? stack : null
        ignoreUnknownSignals: true
        function onCurrentItemChanged() {
            if (stack.currentItem === firstSelection)
                firstSelection.loadItems()
        }
    }

    Component.onCompleted: loadItems()
}
