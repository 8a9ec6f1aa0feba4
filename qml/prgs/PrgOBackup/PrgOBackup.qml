import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The backup timer's screen, least form: it starts the program object with
// itself as the form and shows the program's name.
AppStackItem {
    id: prgOBackupForm
    objectName: "prgOBackupForm"

    function init() {
        if (typeof prgOBackup !== "undefined" && prgOBackup !== null && typeof prgOBackup.init === "function")
            prgOBackup.init(prgOBackupForm)
    }

    function show() {
        visible = true
    }

    // Until the drawer lands: F1 leaves the race, F2 opens the settings.
    textF1: qsTr("EXIT")
    textF2: qsTr("SETTINGS")
    onFunctionButtonPressed: (event) => {
        if (event.key === Kov3Enum.QKEY_F1)
            backPressed()
        else if (event.key === Kov3Enum.QKEY_F2)
            pushMenu("menuItems/SettingsMenu.qml", { "isTimeKeepingMenu": false })
    }

    Text {
        objectName: "programName"
        anchors.centerIn: parent
        text: application.getRaceName("BK")
        color: Style.colorLevel6_Base
        font.family: Style.fontSemiBold
        font.pixelSize: 40
    }
}
