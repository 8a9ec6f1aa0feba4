import QtQuick
import "qrc:/menuItems"

// Precision & Rounding: its settings come later; for now its title and BACK.
PendingPage {
    objectName: "RoundingAndPrecisionMenu"
    title: qsTr("Precision & Rounding")
}
