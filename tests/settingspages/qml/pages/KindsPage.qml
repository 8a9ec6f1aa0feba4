import QtQuick
import veltrano.Kov3 1.0
import "qrc:/menu"

// One row of each kind; what the base hands on is recorded.
SettingsPage {
    objectName: "KindsPage"
    title: "Kinds"

    property var saved: []
    property var executed: []
    property var initial: ({})
    // Calls of loadSettings, to see the rows rebuilt.
    property int loads: 0

    function loadSettings() {
        ++loads
        listModel.clear()
        listModel.append({ "id": "choice", "text": "Choice", "currentValue": 0, "values": onOffList })
        listModel.append({ "id": "set", "text": "Set", "values": [{ "value": 0, "text": "DNS" }, { "value": 1, "text": "DNF" },
                                                                { "value": 2, "text": "DSQ" }],
                           "currentModel": [{ "value": 2, "text": "DSQ" }] })
        listModel.append({ "id": "number", "text": "Number", "currentValue": 0 })
        listModel.append({ "id": "limited", "text": "Limited", "currentValue": 5, "minValue": 1, "maxValue": 100 })
        listModel.append({ "id": "optional", "text": "Optional", "currentValue": 7, "minValue": 0, "allowUndefined": true })
        listModel.append({ "id": "time", "text": "Time", "isTimeField": true, "allowUndefined": true })
        listModel.append({ "id": "date", "text": "Date", "isDateField": true })
        listModel.append({ "id": "menu", "text": "Action", "isMenuItem": true, "isRightImageVisible": true })
        for (var key in initial)
            listModel.setProperty(0, key, initial[key])
    }

    function saveSetting(newValue) {
        selectedItem.currentValue = newValue
        saved = saved.concat([[selectedItem.id, newValue]])
    }

    function saveModel(array) {
        saved = saved.concat([[selectedItem.id, array]])
    }

    function executeFunction(id) {
        executed = executed.concat([id])
    }
}
