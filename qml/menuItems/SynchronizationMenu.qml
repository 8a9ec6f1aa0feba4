import QtQuick
import "qrc:/menuItems"

// Synchronization: its settings come later; for now its title and BACK.
PendingPage {
    objectName: "SynchronizationMenu"
    title: qsTr("Synchronization")
}
