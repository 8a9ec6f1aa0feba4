import QtQuick
import "qrc:/menuItems"

// My Orvix: its settings come later; for now its title and BACK.
PendingPage {
    objectName: "MyOrvixMenu"
    title: qsTr("My Orvix")
}
