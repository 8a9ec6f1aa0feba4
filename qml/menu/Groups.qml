import QtQuick
import "qrc:/menuItems"

// Groups: its settings come later; for now its title and BACK.
PendingPage {
    objectName: "Groups"
    title: qsTr("Groups")
}
