import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// Development aid: outlines an item and writes its size at the top-left corner.
Item {
    id: root

    property var toFill: parent
    property color color: "#FF00FF"
    property real thickness: 1
    // Kept for callers that set it; the label follows the item's visibility.
    property bool showSize: false

    z: 200
    width: 0
    height: 0
    visible: true

    Text {
        x: 2
        y: 0
        z: 0
        text: Math.round(root.toFill.width) + "x" + Math.round(root.toFill.height)
        color: root.color
        font.pixelSize: 8
        visible: root.visible
    }

    Rectangle {
        id: rect
        x: 0
        y: 0
        z: 200
        width: root.toFill.width
        height: root.toFill.height
        color: "transparent"
        border.color: root.color
        border.width: root.thickness
        visible: root.visible
    }
}
