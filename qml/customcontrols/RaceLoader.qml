import QtQuick

// Where every road to a timing screen ends: the program's screen is made as a
// child of the main window, handed to the open race, started and pushed. A
// race whose program has no screen (or no program object) stays open without
// one: the call is noted, the race counts as running and the wait overlay goes.
QtObject {
    id: raceLoader
    objectName: "raceLoader"

    function hasStopwatch(idProgram) {
        return idProgram !== "BK" && typeof prgOStopwatch !== "undefined" && prgOStopwatch !== null
    }

    function createQMLRace(idProgram, idConfiguration) {
        if (!hasStopwatch(idProgram)) {
            console.info("createQMLRace " + idProgram + " " + idConfiguration + ": no program form yet")
            application.raceCorrectlyClosed = false
            application.hideWaitPlease()
            return
        }
        console.info("createQMLRace " + idProgram + " " + idConfiguration)
        var component = Qt.createComponent(Qt.resolvedUrl("../prgs/PrgOStopwatch/PrgOStopwatch.qml"))
        var form = component.status === Component.Ready ? component.createObject(mainForm.contentItem) : null
        if (!form) {
            console.error("createQMLRace " + idProgram + " " + idConfiguration + ": " + component.errorString())
            application.hideWaitPlease()
            messageBox.show(qsTr("Failed to load database"), 1500)
            return
        }
        currentRace.setPrgForm(form)
        form.init()
        form.show()
        application.raceCorrectlyClosed = false
        stack.push(form)
        application.hideWaitPlease()
    }
}
