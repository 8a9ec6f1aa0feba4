import QtQuick
import "qrc:/customcontrols"

// A page of the key and touch tests: it records what the frame hands it and
// how often the hooks ran.
AppStackItem {
    id: page
    objectName: "testPage"

    property var pressed: []
    property var released: []
    property var lateral: []
    property int itemsLoaded: 0
    property int settingsLoaded: 0

    function loadItems() {
        itemsLoaded += 1
    }

    function loadSettings() {
        settingsLoaded += 1
    }

    onFunctionButtonPressed: (event) => pressed.push(event.key)
    onFunctionButtonReleased: (event) => released.push(event.key)
    onLateralButtonPressed: (code) => lateral.push(code)
}
