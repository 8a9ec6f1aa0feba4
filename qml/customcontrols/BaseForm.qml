import QtQuick

// The plain base of every page and of the shell's box host: the layout
// constants that pages and controls read by name.
Item {
    id: baseForm
    objectName: "baseForm"

    property int heightBottomButtons: 52
    property int marginLeft: 15
    property int marginRight: 15

    signal disposed()

    Component.onDestruction: disposed()
}
