import QtQuick
import QtQuick.Window
import veltrano.Orvix 1.0

Window {
    id: mainForm
    objectName: "MainForm"
    width: 480
    height: 854
    visible: true
    color: Style.backgroundColor
    title: Qt.application.name + " - " + Qt.application.version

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
        font.family: Style.fontFamily
        font.pixelSize: Style.fontSizeTitle
        color: Style.textColor
    }
}
