import QtQuick

// Where every road to a timing screen ends: the program's screen is made as a
// child of the main window, handed to the open race, started and pushed.
QtObject {
    id: raceLoader
    objectName: "raceLoader"

    function createQMLRace(idProgram, idConfiguration) {
        console.info("createQMLRace " + idProgram + " " + idConfiguration)
        var path = idProgram === "BK" ? "../prgs/PrgOBackup/PrgOBackup.qml" : "../prgs/PrgOStopwatch/PrgOStopwatch.qml"
        var component = Qt.createComponent(Qt.resolvedUrl(path))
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
