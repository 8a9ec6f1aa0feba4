import QtQuick
import veltrano.Kov3 1.0
import "qrc:/menuItems/prgs"

// How the finish row finds its competitor, confirms and blocks a finish.
RaceSettingsPage {
    objectName: "AutomaticsFinishMenu"
    title: qsTr("Finish")

    function rows() {
        return [
            choiceRow("autoSearch", qsTr("Auto Search"), prgOStopwatch, "stopAutoSearch",
                      [{ "value": STEnum.SEARCH_STOP_MANUAL, "text": qsTr("Manual") },
                       { "value": STEnum.SEARCH_STOP_AUTO_FINISH, "text": qsTr("Finish") },
                       { "value": STEnum.SEARCH_STOP_AUTO_START, "text": qsTr("Start") },
                       { "value": STEnum.SEARCH_STOP_LAST_ARRIVED, "text": qsTr("After Last Arrived") }]),
            flagRow("autoConfirm", qsTr("Auto Confirm"), prgOStopwatch, "isStopAutoStore", yesNoList),
            secondsRow("autoConfirmTime", qsTr("Auto Confirm Time [s]"), prgOStopwatch, "confirmTimeStop", 0, 100),
            flagRow("isBlockStopEvents", qsTr("Block time"), prgOStopwatch, "isBlockStopEvents", yesNoList)
        ]
    }
}
