import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// A thin indicator of a flickable's visible area, placed inside the
// flickable's frame (its parent) at the right or the bottom edge.
Rectangle {
    id: root

    property variant flickable
    property bool vertical: true
    property bool hideScrollBarsWhenStopped: true
    property int scrollbarWidth: 7

    readonly property bool hasGeometry: !!root.flickable && !!root.parent

    color: Style.colorLevel0_Base
    radius: root.vertical ? root.width / 2 : root.height / 2

    width: !root.hasGeometry ? 0
           : root.vertical ? root.scrollbarWidth
                           : root.flickable.visibleArea.widthRatio * root.parent.width
    height: !root.hasGeometry ? 0
            : root.vertical ? root.flickable.visibleArea.heightRatio * root.parent.height
                            : root.scrollbarWidth
    x: !root.hasGeometry ? 0
       : root.vertical ? root.parent.width - root.width
                       : root.flickable.visibleArea.xPosition * root.parent.width
    y: !root.hasGeometry ? 0
       : root.vertical ? root.flickable.visibleArea.yPosition * root.parent.height
                       : root.parent.height - root.height

    function sbOpacity() {
        if (!root.hideScrollBarsWhenStopped)
            return 0.5
        if (root.hasGeometry && (root.flickable.flicking || root.flickable.moving)) {
            // Content that fits its view has nothing to show.
            const full = root.vertical ? root.height >= root.parent.height : root.width >= root.parent.width
            return full ? 0 : 0.5
        }
        return 0
    }

    opacity: root.sbOpacity()

    Behavior on opacity {
        OpacityAnimator { duration: 200 }
    }
}
