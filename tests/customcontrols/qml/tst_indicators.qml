import QtQuick
import QtTest
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

Item {
    id: root
    width: 480
    height: 854

    Component {
        id: barComponent
        PSSProgressBar {
            property var values: []
            onValueChanged: values.push(value)
        }
    }
    Component {
        id: calibrationComponent
        CalibrationItem {}
    }
    Component {
        id: sliderComponent
        SliderBar {
            x: 20
            y: 100
        }
    }
    Component {
        id: busyComponent
        OrvixBusyIndicatorItem {}
    }

    SignalSpy {
        id: timeOverSpy
        signalName: "timeOver"
    }

    TestCase {
        name: "Indicators"
        when: windowShown

        function fill(bar) {
            return findChild(bar, "fill")
        }

        // ---- PSSProgressBar ----

        function test_barFill_data() {
            return [
                { tag: "half", width: 370, max: 100, value: 50, fill: 185 },
                { tag: "max 0", width: 370, max: 0, value: 50, fill: 0 },
                { tag: "max 0, value 0", width: 370, max: 0, value: 0, fill: 0 },
                { tag: "below 0", width: 370, max: 100, value: -10, fill: 0 },
                { tag: "above max: cut at the edge", width: 370, max: 100, value: 150, fill: 555 },
            ]
        }

        function test_barFill(row) {
            var bar = createTemporaryObject(barComponent, root, { width: row.width, height: 8, maxValue: row.max, value: row.value })
            compare(fill(bar).width, row.fill)
            verify(bar.clip)
        }

        function test_barRadius() {
            var bar = createTemporaryObject(barComponent, root, { width: 370, height: 8, hasRadius: true, background: "#3c380c", foreground: "red" })
            compare(bar.radius, 4)
            compare(fill(bar).radius, 4)
            verify(Qt.colorEqual(bar.color, "#3c380c"))
            verify(Qt.colorEqual(fill(bar).color, "red"))
            bar.hasRadius = false
            compare(bar.radius, 0)
            compare(fill(bar).radius, 0)
        }

        // 5000 / 1 per 10000 gives 0.5 a tick: the 18th tick from 1 ends at
        // exactly 10, signals once and stops.
        function test_barTicksUp() {
            var bar = createTemporaryObject(barComponent, root, { width: 370, height: 8, maxValue: 10 })
            timeOverSpy.target = bar
            timeOverSpy.clear()
            bar.startValue = 1
            compare(bar.value, 1)
            bar.values = []
            bar.showTime = 5000
            timeOverSpy.wait(5000)
            compare(bar.value, 10)
            compare(bar.values.length, 18)
            compare(bar.values[16], 9.5)
            wait(300)
            compare(timeOverSpy.count, 1)
            compare(bar.values.length, 18)
        }

        function test_barTicksDown() {
            var bar = createTemporaryObject(barComponent, root, { width: 370, height: 8, maxValue: 10, reverse: true })
            timeOverSpy.target = bar
            timeOverSpy.clear()
            bar.startValue = 1
            bar.values = []
            bar.showTime = 5000
            timeOverSpy.wait(2000)
            compare(bar.values, [0.5, 0])
            compare(timeOverSpy.count, 1)
        }

        // No start value: the step is endless, the first tick reaches the bound.
        function test_barStartValueZero() {
            var bar = createTemporaryObject(barComponent, root, { width: 370, height: 8, maxValue: 10 })
            timeOverSpy.target = bar
            timeOverSpy.clear()
            bar.showTime = 100
            timeOverSpy.wait(1000)
            compare(bar.value, 10)
        }

        // Without showTime the bar never ticks by itself; started by hand it
        // runs, with a step of 0.
        function test_barNoShowTime() {
            var bar = createTemporaryObject(barComponent, root, { width: 370, height: 8, maxValue: 10, startValue: 3 })
            var timer = findChild(bar, "timer")
            verify(!timer.running)
            bar.startTimer()
            verify(timer.running)
            wait(250)
            compare(bar.value, 3)
            bar.stopTimer()
            verify(!timer.running)
        }

        // ---- CalibrationItem ----

        function test_calibrationCountdown_data() {
            return [
                { tag: "75 s", remaining: 75, text: "Wait for 01:15" },
                { tag: "3600 s", remaining: 3600, max: 3600, text: "Wait for 60:00" },
                { tag: "9 s", remaining: 9, text: "Wait for 00:09" },
                { tag: "own text kept", remaining: 75, own: true, text: "Measuring" },
            ]
        }

        function test_calibrationCountdown(row) {
            var item = createTemporaryObject(calibrationComponent, root, {})
            item.mainString = "Measuring"
            if (row.own)
                item.showTimeRemaningWaitFor = false
            if (row.max !== undefined)
                item.maxValue = row.max + 1
            item.timeRemaning = row.remaining
            compare(item.mainString, row.text)
        }

        function test_calibrationBar() {
            var item = createTemporaryObject(calibrationComponent, root, {})
            var bar = findChild(item, "ppTimer")
            verify(!bar.visible)
            compare(item.maxValue, 100)
            compare(bar.width, 370)
            compare(bar.height, 8)
            compare(bar.x, 55)
            var height = item.height
            item.maxValue = 10
            item.timeRemaning = 10
            verify(bar.visible)
            compare(bar.value, 0)
            compare(findChild(bar, "fill").width, 0)
            tryCompare(item, "height", height + 8)
            item.timeRemaning = 4
            compare(bar.value, 6)
            item.colorProgressBar = Style.colorGreen
            verify(Qt.colorEqual(findChild(bar, "fill").color, Style.colorGreen))
            // Colours are kept in their text form.
            compare(typeof item.colorMainString, "string")
            verify(Qt.colorEqual(item.colorMainString, Style.colorAccent_Base))
        }

        // The battery page: a full bar and its first message, shown once.
        function test_calibrationInitialString() {
            var item = createTemporaryObject(calibrationComponent, root, {})
            item.timeRemaning = 0
            compare(item.mainString, "")
            item.initialMainString = "Unplug Device"
            item.maxValue = 1
            compare(item.mainString, "Unplug Device")
            compare(item.initialMainString, "")
            compare(findChild(item, "ppTimer").value, 1)
            item.maxValue = 2
            compare(item.mainString, "")
        }

        // ---- SliderBar ----

        function test_sliderTap_data() {
            return [
                { tag: "x 9", x: 9, value: 0.1 },
                { tag: "x 241", x: 241, value: 2 },
                { tag: "x 0 clamped", x: 0, value: 0.1 },
                { tag: "x 249 clamped", x: 249, value: 2 },
                { tag: "x 125", x: 125, value: 0.1 + 1.9 / 232 * 116 },
            ]
        }

        function test_sliderTap(row) {
            var slider = createTemporaryObject(sliderComponent, root, { minimum: 0.1, maximum: 2, value: 1 })
            mouseClick(slider, row.x, 25)
            tryVerify(function() { return Math.abs(slider.value - row.value) < 1e-9 }, 1000, "value " + slider.value)
            var pill = findChild(slider, "pill")
            fuzzyCompare(pill.x + 9, Math.max(9, Math.min(241, row.x)), 1e-6)
        }

        function test_sliderDrag() {
            var slider = createTemporaryObject(sliderComponent, root, { minimum: 0, maximum: 10, value: 0 })
            var pill = findChild(slider, "pill")
            mousePress(slider, 9, 25)
            mouseMove(slider, 60, 25)
            mouseMove(slider, 125, 25)
            compare(pill.opacity, 0.5)
            fuzzyCompare(slider.value, 10 / 232 * 116, 1e-9)
            wait(1100)
            mouseRelease(slider, 200, 25)
            tryVerify(function() { return Math.abs(slider.value - 10 / 232 * 191) < 1e-9 }, 1000, "value " + slider.value)
            compare(pill.opacity, 1)
        }

        function test_sliderDisabled() {
            var slider = createTemporaryObject(sliderComponent, root, { minimum: 0.1, maximum: 2, value: 1, enabled: false })
            compare(slider.opacity, 0.3)
            mouseClick(slider, 241, 25)
            wait(50)
            compare(slider.value, 1)
        }

        // No range or no room: the value stays a number, at the minimum.
        function test_sliderDegenerate_data() {
            return [
                { tag: "maximum equals minimum", width: 250, minimum: 1, maximum: 1 },
                { tag: "18 px wide", width: 18, minimum: 0.1, maximum: 2 },
                { tag: "10 px wide", width: 10, minimum: 0.1, maximum: 2 },
            ]
        }

        function test_sliderDegenerate(row) {
            var slider = createTemporaryObject(sliderComponent, root,
                                               { width: row.width, minimum: row.minimum, maximum: row.maximum, value: row.minimum })
            slider.setPixels(5)
            compare(slider.value, row.minimum)
            slider.setPixels(200)
            compare(slider.value, row.minimum)
            compare(findChild(slider, "pill").x, 0)
        }

        // ---- OrvixBusyIndicatorItem ----

        function test_busyFrames() {
            var busy = createTemporaryObject(busyComponent, root, { running: false })
            var frames = []
            for (var k = 0; k < busy.contentItem.children.length; ++k) {
                if (busy.contentItem.children[k].source !== undefined)
                    frames.push(busy.contentItem.children[k])
            }
            compare(frames.length, 100)
            compare(String(frames[0].source), "qrc:/loader/circle_loader_00000")
            compare(String(frames[99].source), "qrc:/loader/circle_loader_00099")
            for (var n = 0; n < frames.length; ++n) {
                compare(frames[n].status, Image.Ready, String(frames[n].source))
                compare(frames[n].sourceSize.width, 92)
                compare(frames[n].width, 100)
                compare(frames[n].visible, n === 0)
            }
        }

        function test_busyRestartsAtFrameZero() {
            var busy = createTemporaryObject(busyComponent, root, {})
            verify(busy.running)
            tryVerify(function() { return busy.imgCounter > 3 }, 1000)
            busy.running = false
            compare(busy.imgCounter, 0)
            busy.imgCounter = 57
            busy.running = true
            compare(busy.imgCounter, 0)
        }

        function test_busyWraps() {
            var busy = createTemporaryObject(busyComponent, root, {})
            busy.imgCounter = 98
            tryVerify(function() { return busy.imgCounter < 50 }, 1000)
            busy.running = false
            busy.imgCounter = 99
            wait(60)
            compare(busy.imgCounter, 99)
        }
    }
}
