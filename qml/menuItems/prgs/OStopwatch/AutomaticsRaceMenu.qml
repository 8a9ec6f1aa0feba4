import QtQuick
import veltrano.Kov3 1.0
import "qrc:/menuItems/prgs"

// How running times are shown during the race.
RaceSettingsPage {
    objectName: "AutomaticsRaceMenu"
    title: qsTr("Race")

    function rows() {
        return [
            choiceRow("displayMode", qsTr("Run time Mode"), currentRace, "displayMode",
                      [{ "value": Kov3Enum.SHOW_MANCHE, "text": qsTr("Run") },
                       { "value": Kov3Enum.SHOW_TOTAL, "text": qsTr("Total") }]),
            flagRow("timeDisplayMode", qsTr("Time Display Mode Format"), currentRace, "isOnlySeconds",
                    [{ "value": 0, "text": qsTr("HH:MM:SS.DCMd") }, { "value": 1, "text": qsTr("SSSS.DCMd") }]),
            flagRow("tovantiFilter", qsTr("Tovanti Filter"), currentRace, "isTovantiFilterEnabled", yesNoList)
        ]
    }
}
