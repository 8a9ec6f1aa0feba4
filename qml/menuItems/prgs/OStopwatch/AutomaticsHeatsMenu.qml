import QtQuick
import veltrano.Kov3 1.0
import "qrc:/menuItems/prgs"

// The heat being timed. The race stores a chosen heat itself, so choosing
// one does not count as a change of the page.
RaceSettingsPage {
    id: heatsMenu
    objectName: "AutomaticsHeatsMenu"
    title: qsTr("Heats")

    property int oldMaxRuns: 0

    function heatList() {
        var heats = []
        for (var heat = 1; heat <= currentRace.maxRuns; ++heat)
            heats.push({ "value": heat, "text": String(heat) })
        return heats
    }

    function rows() {
        return [choiceRow("heat", qsTr("Heat Selection"), currentRace, "currentRun", heatList())]
    }

    // A heat beyond the last one raises the number of heats: the choices follow.
    function followMaxRuns() {
        if (currentRace.maxRuns === oldMaxRuns)
            return
        oldMaxRuns = currentRace.maxRuns
        reloadTimer.start()
    }

    function settingsFormPopping() {
        if (settingsForm)
            saveSetting(settingsForm.currentValue)
        settingsForm = undefined
        selectedItem = undefined
        listView.forceActiveFocus()
        followMaxRuns()
    }

    Component.onCompleted: oldMaxRuns = currentRace.maxRuns

    Connections {
        target: currentRace
        function onMaxRunsChanged() {
            if (typeof stack !== "undefined" && stack.currentItem && stack.currentItem.objectName === heatsMenu.objectName)
                reloadTimer.start()
        }
    }

    // The choices are rebuilt once the selection page, which still shows the
    // old ones, has left the stack.
    Timer {
        id: reloadTimer
        interval: 0
        onTriggered: {
            if (typeof stack !== "undefined" && stack.busy) {
                interval = 50
                start()
                return
            }
            interval = 0
            heatsMenu.loadSettings()
        }
    }
}
