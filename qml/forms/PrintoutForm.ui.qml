import QtQuick
import "qrc:/customcontrols"

// The desktop's thermal printer: a white paper strip of black monospaced
// text that grows downwards.
BaseWindow {
    id: window
    title: qsTr("Printouts")
    width: 350
    height: 400

    // The strip's horizontal scale; set again on every change of width.
    property real xScale: 1.0
    property alias flick: flick
    property alias contentAnimation: flick.contentAnimation
    property alias textArea: textArea

    FlickableItem {
        id: flick
        objectName: "flick"
        anchors.fill: parent
        clip: true
        flickableDirection: Flickable.VerticalFlick
        scrollIndicator: false
        contentWidth: window.width * window.xScale
        contentHeight: textArea.height

        Rectangle {
            id: paper
            objectName: "paper"
            width: flick.contentWidth
            height: textArea.height
            color: "white"

            Text {
                id: textArea
                objectName: "textArea"
                width: paper.width
                color: "black"
                wrapMode: Text.NoWrap
                textFormat: Text.PlainText
                // Debian has no Courier New; this monospaced family is always there.
                font.family: "DejaVu Sans Mono"
                font.pointSize: 16.0 * window.xScale
            }
        }
    }
}
