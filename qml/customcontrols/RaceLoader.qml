import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// Where every road to a timing screen ends: the program form of the open
// race is made, handed to the race, started and pushed. The caller has opened
// the race and shown the wait overlay; the overlay goes here, whatever happens.
Item {
    id: raceLoader
    objectName: "raceLoader"
    visible: false

    function formPath(idProgram) {
        return idProgram === "BK" ? "../prgs/PrgOBackup/PrgOBackup.qml" : "../prgs/PrgOStopwatch/PrgOStopwatch.qml"
    }

    // A race that cannot get its screen is closed again: nothing else could
    // close it, and nothing may take it as open.
    function abandonRace(reason) {
        console.warn("createQMLRace: " + reason)
        application.hideWaitPlease()
        application.closeRaceThreads()
        application.closeRace()
        raceQML = undefined
        messageBox.show(qsTr("The program screen could not be opened"), 1500)
    }

    function createQMLRace(idProgram, idConfiguration) {
        console.info("createQMLRace " + idProgram + " " + (idConfiguration === undefined ? "" : idConfiguration))
        if (typeof currentRace === "undefined" || currentRace === null) {
            abandonRace("no race is open")
            return false
        }
        var component = Qt.createComponent(formPath(idProgram))
        if (component.status === Component.Error) {
            abandonRace(component.errorString())
            return false
        }
        var form = component.createObject(mainForm.contentItem)
        if (form === null) {
            abandonRace("the form could not be made: " + component.errorString())
            return false
        }
        prgForm = form
        currentRace.setPrgForm(form)
        form.init()
        if (typeof form.show === "function")
            form.show()
        application.raceCorrectlyClosed = false
        stack.push(form)
        application.hideWaitPlease()
        console.info("Program form pushed: " + form.objectName)
        return true
    }
}
