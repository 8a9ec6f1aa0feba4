import QtQuick
import QtQuick.Window
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

Window {
    id: mainForm
    objectName: "MainForm"
    width: 480
    height: 854
    visible: true
    color: colorDefaultBackground
    title: Qt.application.name + " - " + Qt.application.version

    // Behind the pages, and the colour of the desktop side windows.
    property color colorDefaultBackground: "#363636"

    // The validators that time and date fields of every page share.
    TimeValidator {
        id: timeValidator
    }
    DateValidator {
        id: dateValidator
    }

    // After an abnormal end the last race is shown again, once.
    Timer {
        id: recoveryTimer
        interval: 100
        property var race
        onTriggered: {
            if (application.loadDatabase(race.Path))
                application.loadRaceFromId(race.idRace)
            application.raceRecovery = false
        }
    }

    Component.onCompleted: {
        if (!application.raceRecovery)
            return
        var race = application.lastRaceDB === "" ? undefined : application.getLastRace()
        if (race === undefined) {
            application.raceRecovery = false
            return
        }
        recoveryTimer.race = race
        recoveryTimer.start()
    }

    Text {
        anchors.centerIn: parent
        text: Qt.application.name
        font.family: Style.fontSemiBold
        font.pixelSize: 28
        color: Style.colorLevel6_Base
    }
}
