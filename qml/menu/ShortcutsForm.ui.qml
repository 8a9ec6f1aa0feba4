import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The key combinations of the device, in three sections; read only.
AppStackItem {
    id: shortcutsForm
    objectName: "Shortcuts"
    title: qsTr("Shortcuts")
    textF1: qsTr("BACK")
    appearanceF1: 4
    defaultFocusItem: listView

    property ListModel listModel: ListModel {}
    property ListModel printerModel: ListModel {}
    property ListModel dropDownModel: ListModel {}
    property ListModel stopwatchModel: ListModel {}
    property int innerElementHeight: 55
    property Component sectionDelegate
    property alias listView: listView

    ListViewItem {
        id: listView
        objectName: "shortcutsList"
        anchors.fill: parent
        anchors.leftMargin: 15
        anchors.rightMargin: 15
        focus: true
        spacing: 15
        model: shortcutsForm.listModel
        delegate: shortcutsForm.sectionDelegate
    }
}
