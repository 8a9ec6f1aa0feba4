import QtQuick
import QtQuick.Controls
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// The thin scroll bar of lists and flickables: shown while the content
// moves, fading out a little after it stops.
ScrollIndicator {
    id: control

    property color color: "#a7a7a7"

    padding: 0
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)

    contentItem: Rectangle {
        id: bar
        objectName: "scrollIndicatorBar"
        implicitWidth: 3
        implicitHeight: 3
        color: control.color
        visible: control.size < 1.0
        opacity: 0

        states: State {
            name: "active"
            when: control.active
            PropertyChanges {
                target: bar
                opacity: 0.75
            }
        }

        transitions: Transition {
            from: "active"
            SequentialAnimation {
                PauseAnimation {
                    duration: 450
                }
                NumberAnimation {
                    target: bar
                    property: "opacity"
                    to: 0
                    duration: 200
                }
            }
        }
    }
}
