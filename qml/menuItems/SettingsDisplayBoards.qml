import QtQuick
import "qrc:/menuItems"

// Display Boards: its settings come later; for now its title and BACK.
PendingPage {
    objectName: "SettingsDisplayBoardMenu"
    title: qsTr("Display Boards")
}
