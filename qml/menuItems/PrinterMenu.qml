import QtQuick
import "qrc:/menuItems"

// Printer: its settings come later; for now its title and BACK.
PendingPage {
    objectName: "PrinterMenu"
    title: qsTr("Printer")
}
