import QtQuick
import "qrc:/customcontrols"

// A list menu of the tests: its rows come from `rows`; it records what the
// base hands it.
MenuItem {
    id: page
    objectName: "testMenu"

    property var rows: []
    property int loads: 0
    property int executed: 0
    property var executedAt: []
    property var pressed: []

    // Captions carry the load count, so that a reload shows.
    function loadItems() {
        loads += 1
        listModel.clear()
        for (var n = 0; n < rows.length; ++n) {
            var row = Object.assign({}, rows[n])
            if (row.text !== undefined && loads > 1)
                row.text = row.text + " " + loads
            listModel.append(row)
        }
    }

    function executeFunction() {
        executed += 1
        executedAt.push(listView.currentIndex)
    }

    onFunctionButtonPressed: (event) => pressed.push(event.key)
}
