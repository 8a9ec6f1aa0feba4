import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// Recognises one horizontal or vertical swipe per press. The gesture's axis
// is kept in drag.axis: both axes while undecided, one once the pointer has
// gone more than 16 px along it. No drag target: nothing is moved.
MouseAreaItem {
    id: root

    property point origin
    property bool swipeEnabled: true

    signal move(int x, int y)
    signal swipe(string direction)

    readonly property int threshold: 16

    onPressed: (mouse) => {
        if (!root.swipeEnabled)
            return
        root.drag.axis = Drag.XAndYAxis
        root.origin = Qt.point(mouse.x, mouse.y)
    }

    onPositionChanged: (mouse) => {
        if (!root.swipeEnabled)
            return
        const dx = mouse.x - root.origin.x
        const dy = mouse.y - root.origin.y
        switch (root.drag.axis) {
        case Drag.XAxis:
            root.move(dx, 0)
            break
        case Drag.YAxis:
            root.move(0, dy)
            break
        default:
            if (Math.abs(dx) > root.threshold)
                root.drag.axis = Drag.XAxis
            else if (Math.abs(dy) > root.threshold)
                root.drag.axis = Drag.YAxis
            break
        }
    }

    onReleased: (mouse) => {
        if (!root.swipeEnabled)
            return
        switch (root.drag.axis) {
        case Drag.XAxis:
            root.swipe(mouse.x - root.origin.x < 0 ? "left" : "right")
            break
        case Drag.YAxis:
            root.swipe(mouse.y - root.origin.y < 0 ? "up" : "down")
            break
        default:
            break
        }
    }
}
