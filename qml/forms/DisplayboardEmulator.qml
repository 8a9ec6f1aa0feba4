import QtQuick
import veltrano.Kov3 1.0

// Follows the displayboard output: text frames go into the rows of their
// address; each new LED picture loads into the next of three image slots,
// the newest complete one on top, so the view never blinks empty.
DisplayboardEmulatorForm {
    id: emulator

    property var list: emptyRows()
    property int imgIndex: 0
    readonly property string providerSource: "image://images/"

    emulatorType: currentRace ? currentRace.emulatorDisplayboardType : Kov3Enum.EMULATOR_DISP_TYPE_ALPHA
    zoom: currentRace ? currentRace.emulatorDisplayboardZoom : 1.0

    function emptyRows() {
        var rows = []
        for (var i = 0; i < 16; ++i)
            rows.push("                                         ")
        return rows
    }

    function rowText(address) {
        return list[address]
    }

    function replaceAt(index, text, replacement) {
        if (index < 0 || index >= text.length)
            return text
        return text.substring(0, index) + replacement + text.substring(index + replacement.length)
    }

    function updateRow(address, x, text) {
        if (emulatorType !== Kov3Enum.EMULATOR_DISP_TYPE_ALPHA)
            return
        // Frames for all boards carry an address outside the rows.
        if (address < 0 || address >= list.length)
            return
        var updated = replaceAt(x, list[address], String(text))
        if (updated === list[address])
            return
        list[address] = updated
        dataChanged(address)
    }

    function slot(index) {
        return index === 0 ? image0 : (index === 1 ? image1 : image2)
    }

    function updateGraphicsImage() {
        var image = slot(imgIndex)
        image.source = ""
        image.source = providerSource
        imgIndex = (imgIndex + 1) % 3
    }

    function raise(index) {
        for (var i = 0; i < 3; ++i)
            slot(i).z = i === index ? 1 : 0
    }

    Connections {
        target: image0
        function onStatusChanged() { if (image0.status === Image.Ready) emulator.raise(0) }
    }
    Connections {
        target: image1
        function onStatusChanged() { if (image1.status === Image.Ready) emulator.raise(1) }
    }
    Connections {
        target: image2
        function onStatusChanged() { if (image2.status === Image.Ready) emulator.raise(2) }
    }

    Connections {
        target: typeof displayboard !== "undefined" ? displayboard : null
        ignoreUnknownSignals: true
        function onDisplayboardData(address, x, text) { emulator.updateRow(address, x, text) }
        function onSetEmulatorDisplayboardImage(image) { emulator.updateGraphicsImage() }
    }

    Component.onCompleted: updateGraphicsImage()
}
