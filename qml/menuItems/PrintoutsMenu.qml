import QtQuick
import "qrc:/menuItems"

// Printouts: its settings come later; for now its title and BACK.
PendingPage {
    objectName: "PrintoutsMenu"
    title: qsTr("Printouts")
}
