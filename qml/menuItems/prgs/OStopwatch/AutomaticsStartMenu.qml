import QtQuick
import veltrano.Kov3 1.0
import "qrc:/menuItems/prgs"

// How the start row finds its competitor, confirms, blocks and prints a start.
RaceSettingsPage {
    objectName: "AutomaticsStartMenu"
    title: qsTr("Start")

    function rows() {
        return [
            choiceRow("autoSearch", qsTr("Auto Search"), prgOStopwatch, "startAutoSearch",
                      [{ "value": STEnum.SEARCH_START_MANUAL, "text": qsTr("Manual") },
                       { "value": STEnum.SEARCH_START_AUTO_UP, "text": qsTr("Up") },
                       { "value": STEnum.SEARCH_START_AUTO_DOWN, "text": qsTr("Down") }]),
            secondsRow("autoConfirmTime", qsTr("Auto Confirm Time [s]"), prgOStopwatch, "confirmTimeStart", 0, 100),
            choiceRow("printStartTimeMode", qsTr("Print Time of day"), prgOStopwatch, "printStartTimeMode",
                      printTimeOfDayList()),
            flagRow("isBlockStartEvents", qsTr("Block time"), prgOStopwatch, "isBlockStartEvents", yesNoList)
        ]
    }
}
