import QtQuick
import QtTest
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The box buttons as the shell's boxes lay them out, and the side button.
Rectangle {
    id: root
    width: 480
    height: 400
    color: "#0000ff"

    property int heightBottomButtons: 52
    property var keys: []

    QtObject {
        id: application
        property string currentLanguage: "en_EN"
    }

    function getIcon(path) {
        return path === "" ? "" : "qrc:/icons/" + path
    }

    // The focused item, as the open box would be.
    Item {
        id: box
        x: 5
        y: 10
        width: 470
        height: 47
        focus: true
        Keys.onPressed: (event) => root.keys.push(event.key)

        Row {
            id: boxRow
            anchors.fill: parent
            spacing: 5
            BottomButtonMessageBox { id: boxF1; key: Kov3Enum.QKEY_F1; backColor: Style.colorGreen }
            BottomButtonMessageBox { id: boxF2; key: Kov3Enum.QKEY_F2; backColor: Style.colorGreen }
            BottomButtonMessageBox { id: boxF3; key: Kov3Enum.QKEY_F3; backColor: Style.colorGreen }
            BottomButtonMessageBox { id: boxF4; key: Kov3Enum.QKEY_F4; backColor: Style.colorGreen }
        }
    }

    Item {
        id: sideHost
        x: 300
        y: 100
        width: 120
        height: 200
        SideButton {
            id: next
            text: "Next"
            code: OrvixEnum.BUTTON_NEXT
            totalPages: 2
            currentPage: 1
        }
        SideButton {
            id: plain
            y: 100
            text: "Lock line C0"
            code: 7
        }
    }

    TestCase {
        name: "Buttons"
        when: windowShown

        // What the boxes do when they show: appearances by the number of
        // captions, rounded outer bottom corners, keys by the slot rule.
        function layoutBox(captions) {
            var buttons = [boxF1, boxF2, boxF3, boxF4]
            var shown = []
            for (var i = 0; i < 4; ++i) {
                buttons[i].text = captions[i]
                buttons[i].radiusBottomLeft = false
                buttons[i].radiusBottomRight = false
                if (captions[i] !== "")
                    shown.push(buttons[i])
            }
            var n = shown.length
            var key = Kov3Enum.QKEY_F1
            for (var k = 0; k < n; ++k) {
                shown[k].appearance = n === 3 ? (shown[k] === boxF2 ? 2 : 1) : 4 / n
                shown[k].key = key
                key += shown[k].appearance
            }
            shown[0].radiusBottomLeft = true
            shown[n - 1].radiusBottomRight = true
            waitForItemPolished(boxRow)
            return shown
        }

        function near(pixel, expected) {
            var want = Qt.darker(expected, 1.0)
            var tolerance = 10 / 255
            return Math.abs(pixel.r - want.r) <= tolerance && Math.abs(pixel.g - want.g) <= tolerance
                    && Math.abs(pixel.b - want.b) <= tolerance
        }

        function test_boxWidths_data() {
            return [
                { tag: "one", captions: ["OK", "", "", ""], widths: [470] },
                { tag: "two", captions: ["YES", "NO", "", ""], widths: [232.5, 232.5] },
                { tag: "three", captions: ["A", "B", "C", ""], widths: [115, 230, 115] },
                { tag: "four", captions: ["A", "B", "C", "D"], widths: [113.75, 113.75, 113.75, 113.75] },
            ]
        }

        function test_boxWidths(data) {
            var shown = layoutBox(data.captions)
            compare(shown.length, data.widths.length)
            for (var i = 0; i < shown.length; ++i) {
                compare(shown[i].width, data.widths[i])
                compare(shown[i].height, 47)
            }
            // Only the outer bottom corners are round.
            var image = grabImage(box)
            var last = shown[shown.length - 1]
            verify(!near(image.pixel(0, 46), Style.colorGreen), "first bottom-left rounded")
            verify(near(image.pixel(0, 0), Style.colorGreen), "first top-left square")
            verify(!near(image.pixel(last.x + last.width - 1, 46), Style.colorGreen), "last bottom-right rounded")
            verify(near(image.pixel(last.x + last.width - 1, 0), Style.colorGreen), "last top-right square")
            if (shown.length > 1) {
                verify(near(image.pixel(shown[0].width - 1, 46), Style.colorGreen), "first bottom-right square")
                verify(near(image.pixel(Math.ceil(last.x), 46), Style.colorGreen), "last bottom-left square")
            }
        }

        function test_boxTouchPostsToFocus() {
            var shown = layoutBox(["A", "B", "C", ""])
            box.forceActiveFocus()
            root.keys = []
            mouseClick(boxF2)
            tryCompare(root, "keys", [Kov3Enum.QKEY_F2])
            mouseClick(boxF3)
            tryCompare(root, "keys", [Kov3Enum.QKEY_F2, Kov3Enum.QKEY_F4])
        }

        function test_boxDisabledOpacity() {
            layoutBox(["A", "B", "", ""])
            boxF1.enabled = false
            compare(boxF1.opacity, 0.5)
            boxF1.opacityOnText = true
            compare(boxF1.opacity, 1)
            boxF1.enabled = true
        }

        function test_nextButton() {
            var dots = findChild(next, "pageDots")
            verify(dots.visible)
            compare(dots.children.length - 1, 2) // the Repeater is a child too
            compare(dots.children[0].color, Qt.rgba(0, 0, 0, 0))
            compare(dots.children[1].color, Style.colorLevel5_Over)
            var caption = findChild(next, "textButton")
            compare(caption.width, caption.implicitWidth)
            var arrow = findChild(next, "arrow")
            verify(arrow.visible)
            compare(arrow.x, caption.width)
            application.currentLanguage = "es_ES"
            compare(arrow.x, caption.width - 3)
            application.currentLanguage = "en_EN"
            verify(!findChild(plain, "pageDots").visible)
            verify(!findChild(plain, "arrow").visible)
            compare(findChild(plain, "textButton").width, 120 - 25)
        }

        function test_sideButtonStates() {
            var clicks = 0
            var count = function() { clicks += 1 }
            plain.clickedEvent.connect(count)
            compare(plain.color, Style.colorSideButton)
            mouseClick(plain)
            tryCompare(plain, "radiusTopLeft", true)
            tryVerify(function() { return clicks === 1 })
            plain.enabled = false
            compare(plain.color, Style.colorSideButtonDisabled)
            compare(findChild(plain, "textButton").opacity, 0.5)
            mouseClick(plain)
            wait(50)
            compare(clicks, 1)
            plain.enabled = true
            plain.isReversed = true
            compare(findChild(plain, "textButton").color, Style.colorAccent_Over)
            // A held touch released outside gives nothing.
            mousePress(plain, 20, 20)
            mouseMove(plain, 20, 150)
            mouseRelease(plain, 20, 150)
            wait(50)
            compare(clicks, 1)
            plain.clickedEvent.disconnect(count)
        }
    }
}
