import QtQuick
import "qrc:/menuItems"

// Automatics: its settings come later; for now its title and BACK.
PendingPage {
    objectName: "AutomaticsMenu"
    title: qsTr("Automatics")
}
