import QtQuick
import QtTest
import "qrc:/customcontrols"

Item {
    id: root
    width: 480
    height: 400

    property var log: []
    function note(entry) {
        log.push(entry)
    }

    // The area under test records the platform's signals beside its own, so
    // the order shows that its own come only after the platform's handlers.
    MouseAreaItem {
        id: area
        x: 250
        y: 10
        width: 100
        height: 100
        onPressed: root.note("pressed")
        onReleased: root.note("released")
        onClicked: root.note("clicked")
        onCanceled: root.note("canceled")
        onPressedEvent: (mouse) => root.note("pressedEvent " + Math.round(mouse.x) + "," + Math.round(mouse.y))
        onReleasedEvent: (mouse) => root.note("releasedEvent " + Math.round(mouse.x) + "," + Math.round(mouse.y))
        onClickedEvent: (mouse) => root.note("clickedEvent")
        onLongPressedEvent: root.note("longPressedEvent")
    }

    // Two areas stacked: the upper one lets its click go on to the lower one
    // when it propagates composed events.
    MouseAreaItem {
        id: lower
        x: 250
        y: 150
        width: 100
        height: 100
        onPressedEvent: root.note("lower pressedEvent")
        onReleasedEvent: root.note("lower releasedEvent")
        onClickedEvent: root.note("lower clickedEvent")
    }
    MouseAreaItem {
        id: upper
        x: 250
        y: 150
        width: 100
        height: 100
        onPressedEvent: root.note("upper pressedEvent")
        onReleasedEvent: root.note("upper releasedEvent")
        onClickedEvent: root.note("upper clickedEvent")
    }

    Flickable {
        id: flickable
        x: 0
        y: 0
        width: 200
        height: 200
        contentHeight: 1000
        MouseAreaItem {
            id: inFlickable
            width: 200
            height: 1000
            interval: 150
            onCanceled: root.note("canceled")
            onPressedEvent: root.note("pressedEvent")
            onReleasedEvent: root.note("releasedEvent")
            onClickedEvent: root.note("clickedEvent")
            onLongPressedEvent: root.note("longPressedEvent")
        }
    }

    SwipeArea {
        id: swipeArea
        x: 0
        y: 210
        width: 200
        height: 180
        onMove: (x, y) => root.note("move " + x + "," + y)
        onSwipe: (direction) => root.note("swipe " + direction)
    }

    TestCase {
        name: "MouseAreaItem"
        when: windowShown

        function init() {
            root.log = []
            area.interval = 1000
            area.releaseEventAfterLongPressed = true
            upper.propagateComposedEvents = false
            swipeArea.swipeEnabled = true
            flickable.contentY = 0
        }

        function settle() {
            // Lets the call-later queue run.
            wait(20)
        }

        function test_gestures_data() {
            return [
                { tag: "short, released inside", hold: 0, outside: false, afterLong: true,
                  expected: ["pressed", "released", "clicked", "pressedEvent 50,50", "releasedEvent 50,50", "clickedEvent"] },
                { tag: "short, released outside", hold: 0, outside: true, afterLong: true,
                  expected: ["pressed", "released", "pressedEvent 150,50", "releasedEvent 150,50"] },
                { tag: "long, released inside", hold: 300, outside: false, afterLong: true,
                  expected: ["pressed", "longPressedEvent", "released", "clicked", "releasedEvent 50,50", "clickedEvent"] },
                { tag: "long, released outside", hold: 300, outside: true, afterLong: true,
                  expected: ["pressed", "longPressedEvent", "released", "releasedEvent 150,50"] },
                { tag: "long, released inside, no release event", hold: 300, outside: false, afterLong: false,
                  expected: ["pressed", "longPressedEvent", "released", "clicked", "clickedEvent"] },
                { tag: "long, released outside, no release event", hold: 300, outside: true, afterLong: false,
                  expected: ["pressed", "longPressedEvent", "released"] }
            ]
        }

        function test_gestures(row) {
            area.interval = 150
            area.releaseEventAfterLongPressed = row.afterLong
            mousePress(area, 50, 50)
            if (row.hold > 0) {
                tryVerify(function() { return root.log.indexOf("longPressedEvent") >= 0 }, 2000)
                wait(row.hold - area.interval)
            } else {
                compare(root.log, ["pressed"])
            }
            if (row.outside)
                mouseMove(area, 150, 50, -1, Qt.LeftButton)
            mouseRelease(area, row.outside ? 150 : 50, 50)
            settle()
            compare(root.log, row.expected)
        }

        // The signals are queued, never emitted inside the platform's handler:
        // right after the release nothing has arrived yet, then all in order.
        function test_deferred() {
            var seen = []
            var during = function() { seen.push(root.log.slice()) }
            area.released.connect(during)
            area.clicked.connect(during)
            mouseClick(area, 20, 30)
            area.released.disconnect(during)
            area.clicked.disconnect(during)
            settle()
            compare(seen.length, 2)
            compare(seen[0].filter(function(e) { return e.indexOf("Event") >= 0 }), [])
            compare(seen[1].filter(function(e) { return e.indexOf("Event") >= 0 }), [])
            compare(root.log, ["pressed", "released", "clicked", "pressedEvent 20,30", "releasedEvent 20,30", "clickedEvent"])
        }

        // The default long press is one second.
        function test_defaultInterval() {
            compare(area.interval, 1000)
            compare(area.timer.interval, 1000)
            verify(!area.timer.repeat)
            mousePress(area, 50, 50)
            wait(600)
            compare(root.log, ["pressed"])
            tryVerify(function() { return root.log.indexOf("longPressedEvent") >= 0 }, 2000)
            mouseRelease(area, 50, 50)
            settle()
            compare(root.log, ["pressed", "longPressedEvent", "released", "clicked", "releasedEvent 50,50", "clickedEvent"])
        }

        function test_propagate_data() {
            return [
                { tag: "propagating", propagate: true,
                  expected: ["upper pressedEvent", "upper releasedEvent", "upper clickedEvent", "lower clickedEvent"] },
                { tag: "not propagating", propagate: false,
                  expected: ["upper pressedEvent", "upper releasedEvent", "upper clickedEvent"] }
            ]
        }

        function test_propagate(row) {
            upper.propagateComposedEvents = row.propagate
            mouseClick(upper, 50, 50)
            settle()
            compare(root.log, row.expected)
        }

        // An enclosing flickable that takes the press over cancels it: the
        // long-press timer stops and nothing more is emitted.
        function test_cancelledByFlickable() {
            mousePress(inFlickable, 100, 150)
            for (var y = 145; y >= 60; y -= 5)
                mouseMove(inFlickable, 100, y, 5, Qt.LeftButton)
            verify(flickable.dragging || flickable.moving, "the flickable did not take the press over")
            compare(root.log, ["canceled"])
            verify(!inFlickable.timer.running)
            wait(inFlickable.interval + 150)
            mouseRelease(inFlickable, 100, 60)
            settle()
            compare(root.log, ["canceled"])
        }
    }

    TestCase {
        name: "SwipeArea"
        when: windowShown

        function init() {
            root.log = []
            swipeArea.swipeEnabled = true
        }

        function test_swipe_data() {
            return [
                { tag: "16 px right does not lock", moves: [[16, 0], [16, 0]], expected: [], axis: Drag.XAndYAxis },
                { tag: "16 px down does not lock", moves: [[0, 16]], expected: [], axis: Drag.XAndYAxis },
                { tag: "17 px right locks", moves: [[17, 0]], expected: ["swipe right"], axis: Drag.XAxis },
                { tag: "17 px left locks", moves: [[-17, 0], [-30, 5]],
                  expected: ["move -30,0", "swipe left"], axis: Drag.XAxis },
                { tag: "17 px down locks", moves: [[0, 17], [3, 40]],
                  expected: ["move 0,40", "swipe down"], axis: Drag.YAxis },
                { tag: "17 px up locks", moves: [[0, -17], [0, -25]],
                  expected: ["move 0,-25", "swipe up"], axis: Drag.YAxis },
                { tag: "both axes at once lock horizontally", moves: [[20, 20], [25, 60]],
                  expected: ["move 25,0", "swipe right"], axis: Drag.XAxis },
                { tag: "locked axis holds", moves: [[17, 0], [0, 60], [-10, 60]],
                  expected: ["move 0,0", "move -10,0", "swipe left"], axis: Drag.XAxis }
            ]
        }

        function test_swipe(row) {
            var ox = 100, oy = 90
            mousePress(swipeArea, ox, oy)
            compare(swipeArea.origin.x, ox)
            compare(swipeArea.origin.y, oy)
            compare(swipeArea.drag.axis, Drag.XAndYAxis)
            for (var i = 0; i < row.moves.length; ++i)
                mouseMove(swipeArea, ox + row.moves[i][0], oy + row.moves[i][1], -1, Qt.LeftButton)
            compare(swipeArea.drag.axis, row.axis)
            var last = row.moves[row.moves.length - 1]
            mouseRelease(swipeArea, ox + last[0], oy + last[1])
            wait(20)
            // The pointer area's own signals of a short press come after the release.
            compare(root.log, row.expected)
        }

        // Each press starts undecided again.
        function test_nextPressUndecided() {
            mousePress(swipeArea, 50, 50)
            mouseMove(swipeArea, 80, 50, -1, Qt.LeftButton)
            mouseRelease(swipeArea, 80, 50)
            compare(swipeArea.drag.axis, Drag.XAxis)
            mousePress(swipeArea, 50, 50)
            compare(swipeArea.drag.axis, Drag.XAndYAxis)
            mouseRelease(swipeArea, 50, 50)
        }

        function test_disabled() {
            swipeArea.swipeEnabled = false
            mousePress(swipeArea, 100, 90)
            mouseMove(swipeArea, 150, 90, -1, Qt.LeftButton)
            mouseMove(swipeArea, 170, 90, -1, Qt.LeftButton)
            mouseRelease(swipeArea, 170, 90)
            wait(20)
            compare(root.log, [])
        }
    }
}
