import QtQuick
import veltrano.Kov3 1.0
import "qrc:/menu"

// The beep on every event.
SettingsPage {
    objectName: "MyOrvixNotificationsMenu"
    title: qsTr("Notifications")

    function loadSettings() {
        listModel.clear()
        listModel.append({ "id": "eventBeep", "text": qsTr("Event Beep"),
                           "currentValue": application.beepEnabled ? 1 : 0, "values": enabledDisabledList })
    }

    function saveSetting(newValue) {
        if (!selectedItem)
            return
        selectedItem.currentValue = newValue
        if (selectedItem.id === "eventBeep")
            application.beepEnabled = newValue === 1
    }
}
