import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// The pointer area of every control. Its own signals are emitted from the event
// loop, after the platform's handlers have returned, so a listener may change
// or destroy the item freely; a second emission of the same signal before the
// queue runs only replaces the arguments of the waiting one.
MouseArea {
    id: root

    property int interval: 1000
    property alias timer: longPressTimer
    property bool releaseEventAfterLongPressed: true

    // A short press ended (emitted at the release, never at the press).
    signal pressedEvent(var mouse)
    signal longPressedEvent()
    signal clickedEvent(var mouse)
    signal releasedEvent(var mouse)

    Timer {
        id: longPressTimer
        interval: root.interval
        repeat: false
        onTriggered: Qt.callLater(root.longPressedEvent)
    }

    onPressed: longPressTimer.start()

    onReleased: (mouse) => {
        if (longPressTimer.running) {
            longPressTimer.stop()
            Qt.callLater(root.pressedEvent, mouse)
            Qt.callLater(root.releasedEvent, mouse)
        } else if (root.releaseEventAfterLongPressed) {
            Qt.callLater(root.releasedEvent, mouse)
        }
    }

    onClicked: (mouse) => {
        // Not accepted, so that the platform hands the click on to the areas beneath.
        if (root.propagateComposedEvents)
            mouse.accepted = false
        Qt.callLater(root.clickedEvent, mouse)
    }

    // A press taken over by someone else (a flickable that starts to move) ends
    // here without a release: it must not turn into a long press later.
    onCanceled: longPressTimer.stop()
}
