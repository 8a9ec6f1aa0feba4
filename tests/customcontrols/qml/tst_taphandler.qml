import QtQuick
import QtTest
import "qrc:/customcontrols"

Rectangle {
    id: root
    width: 480
    height: 400
    color: "black"

    property int buttonClicks: 0
    property int buttonPresses: 0

    // A button of a page beneath the touch ring overlay.
    Rectangle {
        id: button
        x: 100
        y: 100
        width: 120
        height: 60
        color: "grey"
        MouseAreaItem {
            anchors.fill: parent
            onPressedEvent: root.buttonPresses++
            onClickedEvent: root.buttonClicks++
        }
    }

    TapHandlerItem {
        id: overlay
    }

    TestCase {
        name: "TapHandlerItem"
        when: windowShown

        property var ring: null

        function initTestCase() {
            ring = findChild(overlay, "rectMouse")
            verify(ring !== null)
        }

        function init() {
            root.buttonClicks = 0
            root.buttonPresses = 0
            // Slowed down, so that a busy machine still sees the ring mid-way.
            ring.defaultTransitionDuration = 3000
        }

        function cleanup() {
            ring.defaultTransitionDuration = 600
        }

        function test_layout() {
            ring.defaultTransitionDuration = 600
            compare(overlay.width, root.width)
            compare(overlay.height, root.height)
            compare(ring.defaultSize, 40)
            compare(ring.defaultTransitionDuration, 600)
            compare(String(ring.border.color), "#ffffff")
        }

        // The press still works the button beneath, and the ring starts at the
        // press point, grows to twice its size around it, then hides.
        function test_pressThrough() {
            mouseClick(root, 160, 130)
            wait(20)
            compare(root.buttonPresses, 1)
            compare(root.buttonClicks, 1)
            verify(ring.visible)
            compare(ring.state, "tap")
            compare(ring.currentX, 140)
            compare(ring.currentY, 110)
            compare(ring.border.width, 1)
            // The centre stays on the press point while the ring grows.
            wait(150)
            verify(ring.visible)
            verify(ring.width > 40 && ring.width < 80, "width " + ring.width)
            fuzzyCompare(ring.x + ring.width / 2, 160, 1)
            fuzzyCompare(ring.y + ring.height / 2, 130, 1)
            compare(ring.radius, ring.width / 2)
            tryVerify(function() { return !ring.visible }, 6000)
            compare(ring.width, 80)
            compare(ring.height, 80)
            compare(ring.x, 120)
            compare(ring.y, 90)
        }

        // Two quick presses leave one ring, at the second point, and the
        // second press restarts it small.
        function test_twoPresses() {
            mouseClick(root, 160, 130)
            wait(100)
            mouseClick(root, 300, 300)
            wait(20)
            compare(root.buttonClicks, 1)
            verify(ring.visible)
            compare(ring.currentX, 280)
            compare(ring.currentY, 280)
            verify(ring.width < 60, "width " + ring.width)
            fuzzyCompare(ring.x + ring.width / 2, 300, 1)
            fuzzyCompare(ring.y + ring.height / 2, 300, 1)
            tryVerify(function() { return !ring.visible }, 6000)
            fuzzyCompare(ring.x + ring.width / 2, 300, 0.5)
        }

        // A press over nothing else is not taken either.
        function test_pressOverEmptySpace() {
            mousePress(root, 400, 50)
            wait(20)
            verify(ring.visible)
            mouseRelease(root, 400, 50)
            compare(root.buttonClicks, 0)
            tryVerify(function() { return !ring.visible }, 6000)
        }
    }
}
