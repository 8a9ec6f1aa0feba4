import QtQuick
import "qrc:/menuItems"

// Start Lists: its settings come later; for now its title and BACK.
PendingPage {
    objectName: "StartingListsMenu"
    title: qsTr("Start Lists")
}
