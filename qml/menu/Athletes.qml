import QtQuick
import "qrc:/menuItems"

// Athletes: its settings come later; for now its title and BACK.
PendingPage {
    objectName: "Athletes"
    title: qsTr("Athletes")
}
