import QtQuick
import veltrano.Kov3 1.0
import "qrc:/menuItems/prgs"

// How the backup program confirms times, checks them and offers the next bib.
RaceSettingsPage {
    objectName: "AutomaticsRaceMenu"
    title: qsTr("Race")

    function rows() {
        return [
            numberRow("timeToConfirm", qsTr("Auto Confirm time [s]"), prgOBackup, "timeToConfirm", 0, 999),
            flagRow("checkEventExist", qsTr("Check events"), prgOBackup, "checkEventExist", yesNoList),
            flagRow("isSTNEnabled", "STN*", prgOBackup, "isSTNEnabled", enabledDisabledList),
            flagRow("isAlwaysInEdit", qsTr("Always in edit"), prgOBackup, "isAlwaysInEdit", yesNoList),
            flagRow("isPrintTimeImmediately", qsTr("Print time immediately"), prgOBackup,
                    "isPrintTimeImmediately", yesNoList),
            choiceRow("bibMode", qsTr("Bibs mode"), prgOBackup, "bibMode",
                      [{ "value": BKEnum.BIB_MODE_CLEAR_BIB, "text": qsTr("Clear bib") },
                       { "value": BKEnum.BIB_MODE_MAINTAIN_BIB, "text": qsTr("Maintain bib") },
                       { "value": BKEnum.BIB_MODE_INCREASE_BIB, "text": qsTr("Increase bib") },
                       { "value": BKEnum.BIB_MODE_DECREASE_BIB, "text": qsTr("Decrease bib") }]),
            flagRow("isCreateNewEventAfterChanges", qsTr("New event after change"), currentRace,
                    "isCreateNewEventAfterChanges", yesNoList)
        ]
    }
}
