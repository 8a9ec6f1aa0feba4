import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"

// The presets page's layout: grouped rows, four one-key buttons.
MenuItem {
    id: presetForm
    objectName: "Presets"
    title: qsTr("Presets")
    isGrouped: true
    appearanceF1: 1
    appearanceF2: 1
    appearanceF3: 1
    appearanceF4: 1
}
