import QtQuick
import veltrano.Kov3 1.0
import "qrc:/menuItems/prgs"

// How intermediate times are assigned, shown and printed.
RaceSettingsPage {
    objectName: "AutomaticsIntermediateMenu"
    title: qsTr("Intermediate")

    function rows() {
        return [
            flagRow("assignmentMode", qsTr("Assignment Mode"), prgOStopwatch, "isLapModeAuto",
                    [{ "value": 1, "text": qsTr("Automatic") }, { "value": 0, "text": qsTr("Manual") }]),
            secondsRow("displayTime", qsTr("Display Time [s]"), prgOStopwatch, "confirmTimeLap", 0, 100),
            choiceRow("printIntermediateTimeMode", qsTr("Print Time of day"), prgOStopwatch,
                      "printIntermediateTimeMode", printTimeOfDayList()),
            flagRow("printTimesAtStop", qsTr("Print Intermediates at Finish"), prgOStopwatch,
                    "isPrintAllNetTimesAtStop", yesNoList)
        ]
    }
}
