import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// A horizontal bar filled in proportion to its value, with an optional timer
// of its own that moves the value to its bound and then says so.
Rectangle {
    id: progressBar

    property double value: 0
    property double startValue: 0
    property double maxValue: 10
    property color foreground: "transparent"
    property color background: "transparent"
    property bool hasRadius: false
    property int showTime: 0
    property bool reverse: false

    signal timeOver()

    width: 200
    height: 200
    clip: true
    color: background
    radius: hasRadius ? height / 2 : 0

    onStartValueChanged: value = startValue

    function startTimer() {
        timer.repeat = true
        timer.start()
    }

    function stopTimer() {
        timer.stop()
    }

    function fillWidth() {
        if (maxValue === 0)
            return 0
        return Math.max(0, width * value / maxValue)
    }

    // Ending the repetition alone would run the timer once more and signal
    // a second time.
    function stopAtBound() {
        timer.repeat = false
        timer.stop()
        timeOver()
    }

    // The step is the whole run (showTime per startValue, rounded up) spread
    // over ticks of the timer's interval.
    function tick() {
        var step = ((showTime / startValue) + (showTime % startValue !== 0 ? 1 : 0)) / 1000 / (1000 / timer.interval)
        if (reverse) {
            if (value - step <= 0) {
                value = 0
                stopAtBound()
            } else {
                value -= step
            }
        } else {
            if (value + step >= maxValue) {
                value = maxValue
                stopAtBound()
            } else {
                value += step
            }
        }
    }

    Timer {
        id: timer
        objectName: "timer"
        interval: 100
        repeat: true
        running: progressBar.showTime !== 0
        onTriggered: progressBar.tick()
    }

    Rectangle {
        id: fill
        objectName: "fill"
        anchors.left: parent.left
        height: parent.height
        width: progressBar.fillWidth()
        color: progressBar.foreground
        radius: progressBar.hasRadius ? height / 2 : 0
    }
}
