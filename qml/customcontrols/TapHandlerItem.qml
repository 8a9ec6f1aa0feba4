import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// Touch feedback over the whole window content: a white ring grows where the
// screen is pressed, while the press itself goes on to the controls beneath.
Item {
    id: root

    anchors.fill: parent

    Rectangle {
        id: rectMouse

        property int defaultSize: 40
        property int defaultTransitionDuration: 600
        property int currentX: 0
        property int currentY: 0
        property int transitionDuration: defaultTransitionDuration

        // Restarts the ring at the point, cutting a running animation short.
        function activateAnimation(posX, posY) {
            rectMouse.transitionDuration = 0
            rectMouse.state = ""
            rectMouse.width = rectMouse.defaultSize
            rectMouse.height = rectMouse.defaultSize
            rectMouse.currentX = posX - rectMouse.defaultSize / 2
            rectMouse.currentY = posY - rectMouse.defaultSize / 2
            rectMouse.x = rectMouse.currentX
            rectMouse.y = rectMouse.currentY
            rectMouse.visible = true
            rectMouse.transitionDuration = rectMouse.defaultTransitionDuration
            rectMouse.state = "tap"
        }

        objectName: "rectMouse"
        radius: width / 2
        color: "transparent"
        border.color: "white"
        border.width: defaultSize
        width: defaultSize
        height: defaultSize
        visible: false

        states: State {
            name: "tap"
            PropertyChanges {
                target: rectMouse
                width: rectMouse.defaultSize * 2
                height: rectMouse.defaultSize * 2
                x: rectMouse.currentX - rectMouse.defaultSize / 2
                y: rectMouse.currentY - rectMouse.defaultSize / 2
                border.width: 1
            }
        }

        transitions: Transition {
            id: ringTransition
            ParallelAnimation {
                // Claimed here first: "width" below would otherwise take the
                // border's width along, which is to change at once.
                PropertyAction {
                    target: rectMouse
                    property: "border.width"
                }
                NumberAnimation {
                    properties: "x,y,z,width,height,opacity,rotation"
                    duration: rectMouse.transitionDuration
                    easing.type: Easing.OutCubic
                }
                ColorAnimation {
                    duration: rectMouse.transitionDuration
                    easing.type: Easing.OutCubic
                }
            }
            onRunningChanged: {
                if (!ringTransition.running && rectMouse.state === "tap")
                    rectMouse.visible = false
            }
        }
    }

    MouseAreaItem {
        id: mouseArea
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        propagateComposedEvents: true
        onPressed: (mouse) => {
            // Not taken: the press goes on to the controls beneath as if the ring were not there.
            mouse.accepted = false
            Qt.callLater(rectMouse.activateAnimation, mouse.x, mouse.y)
        }
    }
}
