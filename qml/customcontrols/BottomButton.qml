import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// One function-key button of a page's bottom bar. A touch posts the button's
// key to the page on top of the stack, so a page handles touch and hardware
// key along the same path.
Item {
    id: root

    property int appearance: 0
    property string text: ""
    property int key: 0
    property color foreColor: Style.colorLevel6_Base
    property color backColor: Style.colorLevel1_Base
    property int radius: 10
    // Where a touch posts the key; the page on top of the stack when unset.
    property var keyReceiver: null

    // Spanning k slots is as wide as k one-slot buttons and the gaps between
    // them; appearance 0 gives minus one spacing, which cancels the Row's gap.
    readonly property real rowSpacing: parent && parent.spacing !== undefined ? parent.spacing : 5
    width: parent ? appearance * (parent.width - 3 * rowSpacing) / 4 + (appearance - 1) * rowSpacing : 0
    height: heightBottomButtons
    visible: text !== ""
    opacity: enabled ? 1 : 0.5

    RoundedRectangle {
        id: face
        anchors.fill: parent
        anchors.topMargin: 5
        color: root.backColor
        radius: root.radius
        radiusTopLeft: true
        radiusTopRight: true
    }

    Text {
        id: caption
        anchors.centerIn: face
        text: root.text
        font.pixelSize: 20
        font.bold: true
        color: root.foreColor
    }

    MouseAreaItem {
        id: touchArea
        anchors.fill: parent
        onClickedEvent: {
            if (root.key !== 0)
                keyEmitter.emitKey(root.key, root.keyReceiver ? root.keyReceiver : stack.currentItem)
        }
    }
}
