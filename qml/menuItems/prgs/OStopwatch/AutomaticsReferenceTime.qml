import QtQuick
import veltrano.Kov3 1.0
import "qrc:/menuItems/prgs"

// Reference times: whether passages are checked against them, the window
// taken around them, and where they come from.
RaceSettingsPage {
    objectName: "AutomaticsReferenceTime"
    title: qsTr("Reference Times")

    function rows() {
        return [
            flagRow("isReferenceTimeEnabled", qsTr("Enabled"), currentRace, "isReferenceTimeEnabled", yesNoList),
            numberRow("secondsReferenceData", qsTr("Time window [s]"), application, "secondsReferenceData", 1, 1000),
            flagRow("isReferenceTimeEnabledForFinish", qsTr("Enabled for Finish"), currentRace,
                    "isReferenceTimeEnabledForFinish", yesNoList),
            flagRow("isFirstCompetitorForReferenceTime", qsTr("First Time is Reference Time"), prgOStopwatch,
                    "isFirstCompetitorForReferenceTime", yesNoList),
            flagRow("isSkipIsOutAcceptanceWindow", qsTr("Put in Memo if out acceptance window"), prgOStopwatch,
                    "isSkipIsOutAcceptanceWindow", yesNoList)
        ]
    }
}
