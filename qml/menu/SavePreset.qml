import QtQuick
import QtQuick.Controls
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// Saves the open race's configuration as a user preset, "<name>.qvi" in the
// presets folder.
AppStackItem {
    id: savePresetForm
    objectName: "SavePreset"

    title: qsTr("Save Configuration")
    textF1: qsTr("BACK")
    appearanceF1: 2
    textF3: qsTr("SAVE")
    appearanceF3: 2
    defaultFocusItem: txtPresetName
    virtualKeyboard: keyboard
    shiftControl: keyboard.shiftControl

    FileSystemProxyModel {
        id: proxyModelFiles
    }

    // The name becomes a file name in the presets folder: it may name
    // nothing outside it, nor hide characters the operator cannot see.
    function isValidPresetName(name) {
        var text = String(name).trim()
        if (text === "" || text.indexOf("/") >= 0 || text.indexOf("\\") >= 0 || text.indexOf("..") >= 0)
            return false
        return !/[\u0000-\u001f\u007f]/.test(name)
    }

    function presetsFolder() {
        return resolvePath(proxyModelFiles.getPathInternalPresets())
    }

    function savePreset() {
        var name = String(txtPresetName.text)
        if (name === "")
            return
        if (!isValidPresetName(name)) {
            infoBar.add(qsTr("Invalid preset name"), 3000, Style.colorYellow)
            return
        }
        var filePath = presetsFolder() + "/" + name + ".qvi"
        if (utils.fileExists(filePath) && !messageBox.sure(qsTr("File already exists. Overwrite")))
            return
        if (!currentRace.exportConfiguration(filePath)) {
            infoBar.add(qsTr("Failed to export configuration file"), 3000, Style.colorRed)
            return
        }
        console.info("Preset saved: " + filePath)
        // Gone without its popping(): the presets page below is not rebuilt.
        stack.pop(StackView.Immediate)
        var page = pushMenu("qrc:/menuItems/UserPresetMenu.qml")
        if (page)
            page.forceActiveFocus()
    }

    onFunctionButtonPressed: (event) => {
        if (keyboard.open)
            return
        switch (event.key) {
        case Kov3Enum.QKEY_F1:
        case Kov3Enum.QKEY_F2:
        case Kov3Enum.QKEY_ARR_LEFT:
            backPressed()
            break
        case Kov3Enum.QKEY_RETURN:
        case Kov3Enum.QKEY_ARR_RIGHT:
        case Kov3Enum.QKEY_F3:
        case Kov3Enum.QKEY_F4:
            savePreset()
            break
        }
    }

    Item {
        id: columnItem
        x: savePresetForm.marginLeft
        width: parent.width - savePresetForm.marginLeft - savePresetForm.marginRight
        height: txtPresetName.height

        TextFieldItem {
            id: txtPresetName
            objectName: "txtPresetName"
            width: parent.width
            height: 127
            backgroundText: qsTr("Enter Preset Name")
            infoText: qsTr("PRESET NAME")
            handleEscape: true
            handleReturn: true
            focus: true
        }
    }

    CustomKeyboard {
        id: keyboard
        objectName: "virtualKeyboard"
        z: 30
        width: savePresetForm.width
        parent: savePresetForm
        // The keyboard animates its own slide.
        y: open ? savePresetForm.height - height : savePresetForm.height + savePresetForm.heightBottomButtons
    }
}
