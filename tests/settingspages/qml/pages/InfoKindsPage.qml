import QtQuick
import veltrano.Kov3 1.0
import "qrc:/menu"

// Info rows of each kind; the address and number rows ask through the input box.
InfoPage {
    objectName: "InfoKindsPage"
    title: "Info"

    property var saved: []
    property var executed: []

    function loadSettings() {
        listModel.clear()
        listModel.append({ "id": "mode", "header": "Mode", "currentValue": 1, "values": onOffList })
        listModel.append({ "id": "locked", "header": "Locked", "currentValue": 0, "values": onOffList, "isLocked": true })
        listModel.append({ "id": "ipAddress", "header": "IP Address", "text": "", "isEditable": true })
        listModel.append({ "id": "port", "header": "Port", "text": "100", "isEditable": true })
    }

    function saveSetting(newValue) {
        selectedItem.currentValue = newValue
        saved = saved.concat([[selectedItem.id, newValue]])
    }

    function executeFunction(id) {
        executed = executed.concat([id])
    }
}
