import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// One button of the foot of the shell's message and input boxes. A touch
// posts the key to the focused item, which is the open box.
Item {
    id: root

    property int appearance: 0
    property string text: ""
    property int key: 0
    property color foreColor: Style.colorLevel6_Base
    property color backColor: Style.colorLevel1_Base
    property bool radiusTopLeft: false
    property bool radiusTopRight: false
    property bool radiusBottomLeft: false
    property bool radiusBottomRight: false
    // A disabled button keeps its face and fades only its caption.
    property bool opacityOnText: false
    property int radius: 10

    readonly property real rowSpacing: parent && parent.spacing !== undefined ? parent.spacing : 5
    // The visible children of the Row, this button included; the binding
    // follows every sibling's visibility.
    readonly property int shownButtons: {
        if (!parent)
            return 0
        var count = 0
        for (var i = 0; i < parent.children.length; ++i)
            count += parent.children[i].visible ? 1 : 0
        return count
    }
    width: !visible || shownButtons === 0 || !parent ? 0
                                                   : appearance * (parent.width - (shownButtons - 1) * rowSpacing) / 4
    height: 47
    visible: text !== ""
    opacity: opacityOnText || enabled ? 1 : 0.5

    Rectangle {
        id: face
        anchors.fill: parent
        color: root.backColor
        radius: root.radius
    }

    // Patches that square off the corners whose flag is off.
    Rectangle {
        anchors.left: parent.left
        anchors.top: parent.top
        width: parent.width / 2
        height: parent.height / 2
        color: root.backColor
        visible: !root.radiusTopLeft
    }
    Rectangle {
        anchors.right: parent.right
        anchors.top: parent.top
        width: parent.width / 2
        height: parent.height / 2
        color: root.backColor
        visible: !root.radiusTopRight
    }
    Rectangle {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        width: parent.width / 2
        height: parent.height / 2
        color: root.backColor
        visible: !root.radiusBottomLeft
    }
    Rectangle {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: parent.width / 2
        height: parent.height / 2
        color: root.backColor
        visible: !root.radiusBottomRight
    }

    Text {
        id: caption
        anchors.centerIn: parent
        // A long caption shrinks to the button rather than run over it.
        width: parent.width - 6
        horizontalAlignment: Text.AlignHCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 10
        text: root.text
        font.pixelSize: 20
        font.bold: true
        color: root.foreColor
        opacity: root.opacityOnText && !root.enabled ? 0.5 : 1
    }

    MouseAreaItem {
        id: touchArea
        anchors.fill: parent
        onClickedEvent: {
            if (root.key !== 0)
                keyEmitter.emitKey(root.key)
        }
    }
}
