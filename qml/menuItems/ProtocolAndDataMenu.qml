import QtQuick
import "qrc:/menuItems"

// Protocol & Data: its settings come later; for now its title and BACK.
PendingPage {
    objectName: "ProtocolAndDataMenu"
    title: qsTr("Protocol & Data")
}
