import QtQuick
import QtTest
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

Rectangle {
    id: root
    width: 480
    height: 400
    color: "#0000ff"

    readonly property color fill: "#ff0000"
    readonly property color edge: "#00ff00"

    RoundedRectangle {
        id: panel
        x: 10
        y: 10
        width: 100
        height: 60
        color: root.fill
        border.color: root.edge
    }

    Item {
        id: host
        x: 200
        y: 10
        width: 200
        height: 100
        DebugRectangle {
            id: outline
        }
    }

    Item {
        id: measured
        width: 99.5
        height: 20.4
    }

    function near(pixel, expected) {
        var want = Qt.darker(expected, 1.0)
        var tolerance = 10 / 255
        return Math.abs(pixel.r - want.r) <= tolerance && Math.abs(pixel.g - want.g) <= tolerance
                && Math.abs(pixel.b - want.b) <= tolerance
    }

    Component {
        id: roundedComponent
        RoundedRectangle {}
    }

    Item {
        id: narrow
        x: 100
        y: 150
        width: 300
        height: 240
        LogoWrapper {
            id: logo
            objectName: "logoWrapper"
        }
    }

    Utils {
        id: utils
    }

    TestCase {
        name: "RoundedRectangle"
        when: windowShown

        function near(pixel, expected) {
            return root.near(pixel, expected)
        }

        function init() {
            panel.radiusTopLeft = false
            panel.radiusTopRight = false
            panel.radiusBottomLeft = false
            panel.radiusBottomRight = false
            panel.radius = 0
            panel.border.width = 0
            panel.color = root.fill
        }

        function test_defaults() {
            var item = createTemporaryObject(roundedComponent, root)
            verify(!item.radiusTopLeft)
            verify(!item.radiusTopRight)
            verify(!item.radiusBottomLeft)
            verify(!item.radiusBottomRight)
            compare(item.radius, 0)
            compare(item.border.width, 0)
            // Four corner patches with two border strips each.
            compare(item.children.length, 4)
            for (var i = 0; i < 4; ++i)
                compare(item.children[i].children.length, 2)
        }

        function test_corners_data() {
            var masks = [0, 1, 2, 4, 8, 3, 5, 15]
            var rows = []
            for (var m = 0; m < masks.length; ++m) {
                for (var radius of [0, 10, 40]) {
                    for (var width of [0, 2]) {
                        rows.push({ tag: "flags " + masks[m] + ", radius " + radius + ", border " + width,
                                    mask: masks[m], radius: radius, border: width })
                    }
                }
            }
            return rows
        }

        // The corner pixels of a grab: a square corner is fill, or border when
        // there is one; a rounded corner shows the background outside its curve;
        // radius 0 squares every corner whatever the flags say.
        function test_corners(row) {
            panel.radiusTopLeft = (row.mask & 1) !== 0
            panel.radiusTopRight = (row.mask & 2) !== 0
            panel.radiusBottomLeft = (row.mask & 4) !== 0
            panel.radiusBottomRight = (row.mask & 8) !== 0
            panel.radius = row.radius
            panel.border.width = row.border
            var image = grabImage(root)
            var corners = [[10, 10], [109, 10], [10, 69], [109, 69]]
            for (var c = 0; c < 4; ++c) {
                var rounded = row.radius > 0 && (row.mask & (1 << c)) !== 0
                var expected = rounded ? root.color : (row.border > 0 ? root.edge : root.fill)
                var pixel = image.pixel(corners[c][0], corners[c][1])
                verify(near(pixel, expected), "corner " + c + ": " + pixel + ", expected " + expected)
                // Beside a square corner, along the edge, the border runs straight.
                if (!rounded && row.border > 0) {
                    var along = image.pixel(corners[c][0] + (c % 2 ? -1 : 1), corners[c][1] + (c < 2 ? 5 : -5))
                    verify(near(along, root.edge), "edge by corner " + c + ": " + along)
                }
            }
            verify(near(image.pixel(60, 40), root.fill))
        }

        // A flag or the colour changed shows in the next frame.
        function test_changesAtOnce() {
            panel.radius = 10
            var before = grabImage(root)
            verify(near(before.pixel(10, 10), root.fill))
            panel.radiusTopLeft = true
            var rounded = grabImage(root)
            verify(near(rounded.pixel(10, 10), root.color))
            panel.color = "#ffff00"
            var recoloured = grabImage(root)
            verify(near(recoloured.pixel(109, 10), "#ffff00"))
            verify(near(recoloured.pixel(60, 40), "#ffff00"))
            panel.radiusTopLeft = false
            verify(near(grabImage(root).pixel(10, 10), "#ffff00"))
        }

        // Children declared inside lie above the corner patches.
        function test_childrenAbove() {
            var item = createTemporaryObject(roundedComponent, root, { x: 300, y: 300, width: 60, height: 60,
                                                                        radius: 10, color: "red" })
            var child = Qt.createQmlObject("import QtQuick; Rectangle { width: 10; height: 10; color: \"white\" }",
                                           item, "child")
            var image = grabImage(root)
            verify(near(image.pixel(300, 300), "white"))
            verify(near(image.pixel(359, 359), "red"))
        }
    }

    TestCase {
        name: "DebugRectangle"
        when: windowShown

        function test_outline() {
            compare(outline.z, 200)
            compare(outline.width, 0)
            compare(outline.height, 0)
            compare(String(outline.color), "#ff00ff")
            compare(outline.thickness, 1)
            compare(outline.toFill, host)
            var label = outline.children[0]
            var rect = outline.children[1]
            compare(label.text, "200x100")
            compare(label.font.pixelSize, 8)
            compare(label.x, 2)
            compare(rect.width, 200)
            compare(rect.height, 100)
            compare(rect.z, 200)
            compare(rect.border.width, 1)
            // The outline is drawn over the item, the label inside it.
            var image = grabImage(root)
            verify(root.near(image.pixel(200, 50), "#ff00ff"), "outline " + image.pixel(200, 50))
            host.width = 150
            compare(label.text, "150x100")
            host.width = 200
        }

        // Halves round upward, the rest to the nearest integer.
        function test_roundedSize() {
            outline.toFill = measured
            compare(outline.children[0].text, "100x20")
            compare(outline.children[1].width, 99.5)
            outline.toFill = host
        }
    }

    TestCase {
        name: "LogoWrapper"
        when: windowShown

        function test_block() {
            compare(logo.width, 480)
            compare(logo.height, 228)
            // Centred over a narrower parent, overhanging both sides equally.
            compare(logo.x, -90)
            compare(logo.y, 0)
            var picture = findChild(logo, "logo")
            compare(picture.status, Image.Ready)
            compare(picture.width, 367)
            compare(picture.height, 96)
            // Centring anchors keep whole pixels: 56.5 becomes 56.
            verify(Math.abs(picture.x - 56.5) <= 0.5, "x " + picture.x)
            compare(picture.y, 90)
            var version = findChild(logo, "version")
            verify(utils.getVersionNumber(true) !== "")
            compare(version.text, "v " + utils.getVersionNumber(true))
            compare(version.font.family, "Zelk-Timing")
            compare(version.font.family, Style.fontZelk)
            compare(version.font.pixelSize, 20)
            verify(Qt.colorEqual(version.color, Style.colorLevel6_Base))
            compare(version.y + version.height, 228)
            fuzzyCompare(version.x + version.width / 2, 240, 0.5)
        }

        // The wordmark is drawn in its one colour.
        function test_wordmarkColour() {
            var image = grabImage(root)
            // The stem of the I: 260 to 282 of the drawing.
            var picture = findChild(logo, "logo")
            var point = picture.mapToItem(root, 271, 48)
            var pixel = image.pixel(point.x, point.y)
            compare(String(Qt.rgba(pixel.r, pixel.g, pixel.b, 1)), "#ecea41")
        }
    }

    TestCase {
        name: "PerCornerRadius"
        when: windowShown

        // Qt 6.4 does not know the per-corner radius properties: a file that
        // sets one does not load. The screens use the flags instead.
        function test_noneSet() {
            compare(setup.perCornerRadiusUses(), [])
        }

        // The check finds assignments and bindings, not comments or comparisons.
        function test_checkFindsUses() {
            compare(setup.perCornerRadiusUses(fixturesDir + "/percorner"), ["header.js:8", "header.js:12"])
        }
    }
}
