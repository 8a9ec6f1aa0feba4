import QtQuick
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The internal inputs C0 to C9 of the device: one row per channel with its
// timing function and a push button that closes and opens the contact.
BaseWindow {
    id: window
    title: "Multiport"
    width: 150
    height: 835
    color: colorDefaultBackground

    property alias listMultiports: listMultiports
    property alias rowsView: rowsView
    property alias rowDelegate: rowsView.delegate

    ListModel {
        id: listMultiports
    }

    Rectangle {
        anchors.fill: parent
        color: "#363636"
    }

    ListView {
        id: rowsView
        objectName: "rowsView"
        anchors.fill: parent
        interactive: false
        model: listMultiports
    }
}
