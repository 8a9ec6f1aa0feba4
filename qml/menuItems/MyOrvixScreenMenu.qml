import QtQuick
import veltrano.Kov3 1.0
import "qrc:/menu"

// Brightness, power save and the touch point. The desktop has no backlight
// and no light sensor: the hardware object stores and signals these values.
InfoPage {
    id: screenMenu
    objectName: "MyOrvixScreenMenu"
    title: qsTr("Screen")

    function brightnessPercent() {
        var max = systemHw.getMaxBrightness()
        return max > 0 ? Math.floor(100 * systemHw.brightness / max) : 0
    }

    function loadSettings() {
        listModel.clear()
        listModel.append({ "id": "touchscreenTest", "text": qsTr("Touchscreen Test"),
                           "iconName": "SettingsMyOrvix_touchscreenTest", "deeperMenu": "qrc:/menu/TestTouch.qml" })
        listModel.append({ "id": "theme", "header": qsTr("Theme"), "currentValue": 0,
                           "values": [{ "value": 0, "text": qsTr("Dark") }] })
        listModel.append({ "id": "brightnessMode", "header": qsTr("Brightness Mode"),
                           "currentValue": systemHw.ambientLightEnabled ? 1 : 0,
                           "values": [{ "value": 0, "text": qsTr("Manual") }, { "value": 1, "text": qsTr("Auto") }] })
        if (!systemHw.ambientLightEnabled) {
            // The lowest step of the scale still lights the screen.
            var steps = [{ "value": 0, "text": "1%" }]
            for (var percent = 10; percent <= 100; percent += 10)
                steps.push({ "value": percent, "text": percent + "%" })
            listModel.append({ "id": "brightness", "header": qsTr("Brightness"),
                               "currentValue": brightnessPercent(), "values": steps })
        }
        listModel.append({ "id": "powerSave", "header": qsTr("Power Save"), "currentValue": systemHw.powerSaveTime,
                           "values": [{ "value": 0, "text": qsTr("Never") }, { "value": 1, "text": qsTr("1 Minute") },
                                      { "value": 2, "text": qsTr("2 Minutes") }, { "value": 5, "text": qsTr("5 Minutes") },
                                      { "value": 10, "text": qsTr("10 Minutes") },
                                      { "value": 30, "text": qsTr("30 Minutes") }] })
        listModel.append({ "id": "touchPoint", "header": qsTr("Touch Point"),
                           "currentValue": application.isTapHandlerEnabled ? 1 : 0,
                           "values": [{ "value": 1, "text": qsTr("Enable") }, { "value": 0, "text": qsTr("Disable") }] })
    }

    function saveSetting(newValue) {
        if (!selectedItem || newValue === undefined || newValue === null)
            return
        var id = selectedItem.id
        selectedItem.currentValue = newValue
        if (id === "powerSave") {
            systemHw.powerSaveTime = newValue
        } else if (id === "brightness") {
            systemHw.brightness = Math.floor(newValue * systemHw.getMaxBrightness() / 100)
        } else if (id === "brightnessMode") {
            var automatic = newValue === 1
            if (systemHw.ambientLightEnabled !== automatic) {
                systemHw.ambientLightEnabled = automatic
                // The rows are built again once the selection page is gone.
                rebuildTimer.start()
            }
        } else if (id === "touchPoint") {
            application.isTapHandlerEnabled = newValue === 1
        }
    }

    Timer {
        id: rebuildTimer
        interval: 0
        onTriggered: {
            var row = listView.currentIndex
            screenMenu.loadSettings()
            listView.currentIndex = Math.min(row, listModel.count - 1)
        }
    }
}
