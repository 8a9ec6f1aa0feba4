import QtQuick
import QtTest
import "qrc:/customcontrols"
import "qrc:/resources/styles"

Item {
    id: root
    width: 480
    height: 400

    // A flickable's visible area as the bar reads it, moved by the test.
    QtObject {
        id: fake
        property bool moving: false
        property bool flicking: false
        property var visibleArea: ({ heightRatio: 0.25, widthRatio: 0.5, xPosition: 0.2, yPosition: 0.5 })
    }

    Item {
        id: frame
        width: 200
        height: 300
        ScrollBar {
            id: vertical
            flickable: fake
        }
        ScrollBar {
            id: horizontal
            flickable: fake
            vertical: false
            scrollbarWidth: 9
        }
        ScrollBar {
            id: alone
        }
    }

    Item {
        id: realFrame
        x: 250
        width: 200
        height: 200
        Flickable {
            id: list
            anchors.fill: parent
            contentHeight: 800
            Rectangle {
                width: 200
                height: 800
                color: "grey"
            }
        }
        ScrollBar {
            id: realBar
            flickable: list
        }
    }

    TestCase {
        name: "ScrollBar"
        when: windowShown

        function init() {
            fake.moving = false
            fake.flicking = false
            fake.visibleArea = { heightRatio: 0.25, widthRatio: 0.5, xPosition: 0.2, yPosition: 0.5 }
            vertical.hideScrollBarsWhenStopped = true
            horizontal.hideScrollBarsWhenStopped = true
        }

        function test_geometry() {
            compare(vertical.width, 7)
            compare(vertical.height, 75)
            compare(vertical.x, 193)
            compare(vertical.y, 150)
            compare(vertical.radius, 3.5)
            compare(horizontal.width, 100)
            compare(horizontal.height, 9)
            compare(horizontal.x, 40)
            compare(horizontal.y, 291)
            compare(horizontal.radius, 4.5)
            verify(Qt.colorEqual(vertical.color, Style.colorLevel0_Base))
            // Without a flickable the bar stays at its defaults.
            compare(alone.width, 0)
            compare(alone.height, 0)
            compare(alone.opacity, 0)
        }

        function test_opacity_data() {
            return [
                { tag: "at rest", hide: true, moving: false, flicking: false, ratio: 0.25, expected: 0 },
                { tag: "moving", hide: true, moving: true, flicking: false, ratio: 0.25, expected: 0.5 },
                { tag: "flicking", hide: true, moving: false, flicking: true, ratio: 0.25, expected: 0.5 },
                { tag: "moving, content fits", hide: true, moving: true, flicking: false, ratio: 1, expected: 0 },
                { tag: "always shown", hide: false, moving: false, flicking: false, ratio: 0.25, expected: 0.5 },
                { tag: "always shown, content fits", hide: false, moving: false, flicking: false, ratio: 1, expected: 0.5 }
            ]
        }

        function test_opacity(row) {
            vertical.hideScrollBarsWhenStopped = row.hide
            fake.visibleArea = { heightRatio: row.ratio, widthRatio: 0.5, xPosition: 0, yPosition: 0 }
            fake.moving = row.moving
            fake.flicking = row.flicking
            compare(vertical.sbOpacity(), row.expected)
            // Changes fade in over 200 ms.
            tryCompare(vertical, "opacity", row.expected, 1000)
        }

        // A real flickable: the bar follows its position and shows while it moves.
        function test_followsFlickable() {
            compare(realBar.height, 50)
            compare(realBar.y, 0)
            compare(realBar.opacity, 0)
            list.contentY = 300
            compare(realBar.y, 75)
            list.contentY = 0
            mousePress(list, 100, 150)
            for (var y = 145; y >= 40; y -= 5)
                mouseMove(list, 100, y, 5, Qt.LeftButton)
            verify(list.moving)
            tryCompare(realBar, "opacity", 0.5, 1000)
            mouseRelease(list, 100, 40)
            tryCompare(realBar, "opacity", 0, 5000)
        }
    }
}
