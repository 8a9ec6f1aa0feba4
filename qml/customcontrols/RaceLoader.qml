import QtQuick

// Where every road to a timing screen ends. The program forms come with the
// timing programs' screens; until then the race stays open without a form:
// the call is noted, the race counts as running and the wait overlay goes.
QtObject {
    id: raceLoader
    objectName: "raceLoader"

    function createQMLRace(idProgram, idConfiguration) {
        console.info("createQMLRace " + idProgram + " " + idConfiguration + ": no program form yet")
        application.raceCorrectlyClosed = false
        application.hideWaitPlease()
    }
}
