import QtQuick
import "qrc:/menuItems"

// Devices: its settings come later; for now its title and BACK.
PendingPage {
    objectName: "DevicesMenu"
    title: qsTr("Devices")
}
