import QtQuick
import "qrc:/menuItems"

// The touchscreen test: its drawing comes with the system pages.
PendingPage {
    objectName: "TestTouch"
    title: qsTr("Touchscreen Test")
}
