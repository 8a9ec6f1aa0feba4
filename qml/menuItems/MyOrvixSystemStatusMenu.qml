import QtQuick
import "qrc:/menuItems"

// The system status: its rows come with the system pages.
PendingPage {
    objectName: "MyOrvixSystemStatusMenu"
    title: qsTr("System Status")
}
