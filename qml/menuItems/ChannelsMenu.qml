import QtQuick
import "qrc:/menuItems"

// Channels: its settings come later; for now its title and BACK.
PendingPage {
    objectName: "ChannelsMenu"
    title: qsTr("Channels")
}
