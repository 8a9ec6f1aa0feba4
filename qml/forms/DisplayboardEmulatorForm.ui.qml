import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// What the boards would show: sixteen text rows, one per board address, or
// the LED picture of the graphic boards.
BaseWindow {
    id: window
    title: "Display board Emulator"
    width: 350
    height: 400

    // Debian has no Consolas; this monospaced family is always there.
    readonly property string monospaceFamily: "DejaVu Sans Mono"
    property int rows: 16
    property int emulatorType: Kov3Enum.EMULATOR_DISP_TYPE_ALPHA
    property real zoom: 1.0
    property alias rowsRepeater: rowsRepeater
    property alias graphicView: graphicView
    property alias image0: image0
    property alias image1: image1
    property alias image2: image2

    // Asks a row for its current text.
    function rowText(address) {
        return ""
    }

    // A row changed its text: the row of that address shows it.
    signal dataChanged(int address)

    Rectangle {
        anchors.fill: parent
        color: "#363636"
    }

    FlickableItem {
        id: alphaView
        objectName: "alphaView"
        anchors.fill: parent
        anchors.margins: 5
        visible: window.emulatorType === Kov3Enum.EMULATOR_DISP_TYPE_ALPHA
        clip: true
        flickableDirection: Flickable.VerticalFlick
        contentWidth: width
        contentHeight: column.height

        Column {
            id: column
            spacing: 5

            Text {
                text: "Addr."
                color: Style.colorYellow
                font.family: window.monospaceFamily
                font.pixelSize: 20
            }

            Repeater {
                model: isDebug ? ["0000000000111111111122222222223", "0123456789012345678901234567890"] : []
                Row {
                    Item { width: 60; height: 1 }
                    Text {
                        text: modelData
                        color: Style.colorYellow
                        font.family: window.monospaceFamily
                        font.pixelSize: 20
                    }
                }
            }

            Repeater {
                id: rowsRepeater
                model: window.rows
                Row {
                    id: row
                    property int address: index
                    property alias text: rowText.text
                    spacing: 10

                    Text {
                        width: 50
                        text: row.address
                        color: Style.colorYellow
                        font.family: window.monospaceFamily
                        font.pixelSize: 20
                    }
                    Text {
                        id: rowText
                        objectName: "row" + row.address
                        text: window.rowText(row.address)
                        color: Style.colorYellow
                        font.family: window.monospaceFamily
                        font.pixelSize: 20
                    }
                    Connections {
                        target: window
                        function onDataChanged(address) {
                            if (address === row.address)
                                rowText.text = window.rowText(row.address)
                        }
                    }
                }
            }
        }
    }

    Item {
        id: graphicView
        objectName: "graphicView"
        anchors.fill: parent
        anchors.margins: 5
        visible: window.emulatorType === Kov3Enum.EMULATOR_DISP_TYPE_GRAPHIC
        clip: true

        Item {
            anchors.left: parent.left
            anchors.top: parent.top
            width: parent.width
            height: parent.height
            transform: Scale {
                origin.x: 0
                origin.y: 0
                xScale: window.zoom
                yScale: window.zoom
            }

            Image {
                id: image0
                objectName: "image0"
                cache: false
                asynchronous: false
            }
            Image {
                id: image1
                objectName: "image1"
                cache: false
                asynchronous: false
            }
            Image {
                id: image2
                objectName: "image2"
                cache: false
                asynchronous: false
            }
        }
    }
}
