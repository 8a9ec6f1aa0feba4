import QtQuick
import "qrc:/menuItems"

// Connections: its settings come later; for now its title and BACK.
PendingPage {
    objectName: "ConnectionsMenu"
    title: qsTr("Connections")
}
