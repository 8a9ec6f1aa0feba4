import QtQuick
import "qrc:/customcontrols"

// A form page with two choice fields; goDeeper records which field asked.
AppStackItem {
    id: page
    objectName: "selectionPage"

    property var deeper: []
    property var pressed: []
    property alias first: first
    property alias second: second

    textF1: "BACK"

    function goDeeper() {
        deeper.push(first.focus ? "first" : second.focus ? "second" : "none")
    }

    onFunctionButtonPressed: (event) => pressed.push(event.key)

    Column {
        x: 15
        width: 450
        spacing: 15

        SelectionItem {
            id: first
            title: "Status"
            text: "Running"
            focus: true
        }

        SelectionItem {
            id: second
            title: "Mode"
            text: "Manual"
        }
    }
}
