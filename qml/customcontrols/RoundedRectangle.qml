import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// A rectangle whose corners are rounded one by one: a corner whose flag is off
// is squared again by a patch of side `radius` in the fill colour, with the
// border redrawn along its two outer edges. Children declared by users lie
// above the patches.
Rectangle {
    id: root

    property bool radiusTopLeft: false
    property bool radiusTopRight: false
    property bool radiusBottomLeft: false
    property bool radiusBottomRight: false

    border.width: 0

    // Top left.
    Rectangle {
        x: 0
        y: 0
        width: root.radius
        height: root.radius
        color: root.color
        visible: !root.radiusTopLeft
        Rectangle {
            anchors.top: parent.top
            x: 0
            width: parent.width
            height: root.border.width
            color: root.border.color
            visible: root.border.width !== 0
        }
        Rectangle {
            anchors.left: parent.left
            y: 0
            width: root.border.width
            height: parent.height
            color: root.border.color
            visible: root.border.width !== 0
        }
    }

    // Top right.
    Rectangle {
        anchors.right: parent.right
        y: 0
        width: root.radius
        height: root.radius
        color: root.color
        visible: !root.radiusTopRight
        Rectangle {
            anchors.top: parent.top
            x: 0
            width: parent.width
            height: root.border.width
            color: root.border.color
            visible: root.border.width !== 0
        }
        Rectangle {
            anchors.right: parent.right
            y: 0
            width: root.border.width
            height: parent.height
            color: root.border.color
            visible: root.border.width !== 0
        }
    }

    // Bottom left.
    Rectangle {
        x: 0
        anchors.bottom: parent.bottom
        width: root.radius
        height: root.radius
        color: root.color
        visible: !root.radiusBottomLeft
        Rectangle {
            anchors.bottom: parent.bottom
            x: 0
            width: parent.width
            height: root.border.width
            color: root.border.color
            visible: root.border.width !== 0
        }
        Rectangle {
            anchors.left: parent.left
            y: 0
            width: root.border.width
            height: parent.height
            color: root.border.color
            visible: root.border.width !== 0
        }
    }

    // Bottom right.
    Rectangle {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: root.radius
        height: root.radius
        color: root.color
        visible: !root.radiusBottomRight
        Rectangle {
            anchors.bottom: parent.bottom
            x: 0
            width: parent.width
            height: root.border.width
            color: root.border.color
            visible: root.border.width !== 0
        }
        Rectangle {
            anchors.right: parent.right
            y: 0
            width: root.border.width
            height: parent.height
            color: root.border.color
            visible: root.border.width !== 0
        }
    }
}
