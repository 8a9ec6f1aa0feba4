import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// A horizontal slider: a ring on a line, set by a tap or dragged.
Item {
    id: root

    property real value: 0
    property real minimum: 0
    property real maximum: 10

    // Without a range or room to move, the ring stays at the left and the
    // value at the minimum: nothing that is not a number is ever written.
    readonly property bool hasRange: maximum !== minimum && width > 18
                                     && isFinite(maximum) && isFinite(minimum)

    width: 250
    height: 50
    opacity: enabled ? 1 : 0.3

    function setPixels(pixels) {
        if (!hasRange) {
            value = minimum
            return
        }
        var newValue = (maximum - minimum) / (width - 18) * (pixels - 9) + minimum
        var low = Math.min(minimum, maximum)
        var high = Math.max(minimum, maximum)
        value = Math.max(low, Math.min(high, newValue))
    }

    Rectangle {
        id: track
        width: parent.width
        height: 1
        anchors.verticalCenter: parent.verticalCenter
        color: Style.colorYellow
    }

    Rectangle {
        id: pill
        objectName: "pill"
        width: 18
        height: 18
        radius: 50
        color: "transparent"
        border.width: 4
        border.color: Style.colorYellow
        anchors.verticalCenter: parent.verticalCenter
        x: root.hasRange ? (root.value - root.minimum) / (root.maximum - root.minimum) * (root.width - 18) : 0
        opacity: mouseArea.pressed ? 0.5 : 1
    }

    MouseAreaItem {
        id: mouseArea
        objectName: "mouseArea"
        anchors.fill: parent
        enabled: root.enabled
        onPressedEvent: (mouse) => root.setPixels(mouse.x)
        onReleasedEvent: (mouse) => root.setPixels(mouse.x)
        onPositionChanged: (mouse) => {
            if (pressed)
                root.setPixels(mouse.x)
        }
    }
}
