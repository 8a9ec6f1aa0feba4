import QtQuick
import QtTest
import "qrc:/customcontrols"
import "qrc:/resources/styles"

Rectangle {
    id: root
    width: 200
    height: 100
    color: "white"

    // Everything of the widget set that is drawn from a picture; each control
    // that names a further icon adds it here.
    readonly property var widgetSetPictures: [
        "qrc:/icons/Common_subMenu",
        "qrc:/icons/Common_pathSeparator_yellow",
        "qrc:/resources/orvix_logo.svg",
        "qrc:/icons/StatusBar_syncStatus_manualSync",
        "qrc:/icons/StatusBar_syncStatus_gpsSync",
        "qrc:/icons/StatusBar_syncStatus_gpsLost",
        "qrc:/icons/StatusBar_syncStatus_ZOR",
        "qrc:/icons/StatusBar_syncStatus_notSync",
        "qrc:/icons/StatusBar_wifi",
        "qrc:/icons/StatusBar_wifiStatus_SignalLow_layer1",
        "qrc:/icons/StatusBar_wifiStatus_SignalLow_layer2",
        "qrc:/icons/StatusBar_wifiStatus_SignalMid_layer1",
        "qrc:/icons/StatusBar_wifiStatus_SignalMid_layer2",
        "qrc:/icons/StatusBar_printer",
        "qrc:/icons/StatusBar_printStatus_missingPaper",
        "qrc:/icons/StatusBar_printerStatus_disabled_layer1",
        "qrc:/icons/StatusBar_printerStatus_disabled_layer2",
        "qrc:/icons/StatusBar_bluetooth",
        "qrc:/icons/StatusBar_lan",
        "qrc:/icons/StatusBar_touchDisabled",
        "qrc:/icons/StatusBar_C0Status_locked",
        "qrc:/icons/StatusBar_C1Status_locked",
        "qrc:/icons/StatusBar_C3Status_locked",
        "qrc:/icons/StatusBar_C4Status_locked",
        "qrc:/icons/StatusBar_battery",
        "qrc:/icons/StatusBar_batteryStatus_recharge",
        "qrc:/icons/Settings_devicesGeneric",
        "qrc:/icons/Settings_devicesBattery0",
        "qrc:/icons/Settings_devicesBattery1",
        "qrc:/icons/Settings_devicesBattery2",
        "qrc:/icons/Settings_devicesBattery3",
        "qrc:/icons/Settings_devicesBattery4",
        "qrc:/products/brisel",
        "qrc:/products/lumask",
        "qrc:/products/lumaskRadio",
        "qrc:/products/pendrel"
    ]

    // Icons drawn at another size than 24 x 24 have that as their own.
    readonly property var iconSizes: ({
        "qrc:/icons/StatusBar_C0Status_locked": [23, 27],
        "qrc:/icons/StatusBar_C1Status_locked": [23, 27],
        "qrc:/icons/StatusBar_C3Status_locked": [23, 27],
        "qrc:/icons/StatusBar_C4Status_locked": [23, 27]
    })

    property color halfRed: "#80ff0000"

    Component {
        id: svgComponent
        SvgImage {}
    }

    Rectangle {
        id: black
        width: 100
        height: 100
        color: "black"
        SvgImage {
            id: shown
            x: 10
            y: 10
        }
    }

    Rectangle {
        id: white
        x: 100
        width: 100
        height: 100
        color: "white"
        SvgImage {
            id: shownOnWhite
            x: 10
            y: 10
        }
    }

    TestCase {
        name: "SvgImage"
        when: windowShown

        function test_address_data() {
            return [
                { tag: "colour value", source: "qrc:/icons/StatusBar_wifi", color: Qt.rgba(1, 1, 1, 1),
                  address: "image://svg//qrc:/icons/StatusBar_wifi?color=%23ffffff", shown: true },
                { tag: "style colour", source: "qrc:/icons/Common_subMenu", color: Style.colorYellow,
                  address: "image://svg//qrc:/icons/Common_subMenu?color=%23eee230", shown: true },
                { tag: "colour name", source: "qrc:/icons/Common_subMenu", color: "olive",
                  address: "image://svg//qrc:/icons/Common_subMenu?color=olive", shown: true },
                { tag: "colour text kept as written", source: "qrc:/icons/Common_subMenu", color: "#FF0000",
                  address: "image://svg//qrc:/icons/Common_subMenu?color=%23FF0000", shown: true },
                { tag: "colour with alpha", source: "qrc:/icons/Common_subMenu", color: root.halfRed,
                  address: "image://svg//qrc:/icons/Common_subMenu?color=%2380ff0000", shown: true },
                { tag: "no colour", source: "qrc:/icons/Common_subMenu", color: undefined,
                  address: "image://svg//qrc:/icons/Common_subMenu", shown: true },
                { tag: "empty source with colour", source: "", color: "white",
                  address: "image://svg//?color=white", shown: false },
                { tag: "empty source", source: "", color: undefined, address: "image://svg//", shown: false },
                { tag: "no source", source: undefined, color: "white", address: "", shown: false }
            ]
        }

        // Both layers form their address alike, each from its own two properties.
        function test_address(row) {
            var item = createTemporaryObject(svgComponent, root)
            item.source = row.source
            item.color = row.color
            item.sourceOverlay = row.source
            item.colorOverlay = row.color
            var base = item.children[0]
            var overlay = item.children[1]
            compare(String(base.source), row.address)
            compare(String(overlay.source), row.address)
            compare(base.visible, row.shown)
            compare(overlay.visible, row.shown)
        }

        function test_layersApart() {
            var item = createTemporaryObject(svgComponent, root, { source: "qrc:/icons/Common_subMenu" })
            compare(String(item.children[0].source), "image://svg//qrc:/icons/Common_subMenu")
            compare(String(item.children[1].source), "")
            verify(!item.children[1].visible)
            item.sourceOverlay = "qrc:/icons/Common_pathSeparator_yellow"
            item.colorOverlay = "red"
            compare(String(item.children[1].source),
                    "image://svg//qrc:/icons/Common_pathSeparator_yellow?color=red")
            verify(item.children[1].visible)
            verify(item.children[0].visible)
        }

        function test_size_data() {
            return [
                { tag: "default", width: undefined, height: undefined, zoom: 1, w: 24, h: 24, rw: 24, rh: 24 },
                { tag: "sized", width: 30, height: 20, zoom: 1, w: 30, h: 20, rw: 30, rh: 20 },
                { tag: "zoom 2", width: 30, height: 20, zoom: 2, w: 30, h: 20, rw: 60, rh: 40 },
                { tag: "fractional size", width: 30.4, height: 20.6, zoom: 1, w: 30.4, h: 20.6, rw: 30, rh: 21 }
            ]
        }

        // The icon is requested at zoom times the item's size and scaled back
        // down, so it always covers the item.
        function test_size(row) {
            var properties = { source: "qrc:/icons/Common_subMenu", zoom: row.zoom }
            if (row.width !== undefined) {
                properties.width = row.width
                properties.height = row.height
            }
            var item = createTemporaryObject(svgComponent, root, properties)
            compare(item.width, row.w)
            compare(item.height, row.h)
            for (var i = 0; i < 2; ++i) {
                var image = item.children[i]
                compare(image.sourceSize.width, row.rw)
                compare(image.sourceSize.height, row.rh)
                fuzzyCompare(image.width * image.scale, row.w, 0.001)
                fuzzyCompare(image.height * image.scale, row.h, 0.001)
                var centre = image.mapToItem(item, image.width / 2, image.height / 2)
                fuzzyCompare(centre.x, row.w / 2, 0.001)
                fuzzyCompare(centre.y, row.h / 2, 0.001)
            }
        }

        function near(pixel, expected) {
            var tolerance = 8 / 255
            return Math.abs(pixel.r - expected.r) <= tolerance && Math.abs(pixel.g - expected.g) <= tolerance
                    && Math.abs(pixel.b - expected.b) <= tolerance && Math.abs(pixel.a - expected.a) <= tolerance
        }

        function test_drawnColour_data() {
            return [
                { tag: "red on black", target: shown, color: "#ff0000", expected: Qt.rgba(1, 0, 0, 1) },
                { tag: "style white on black", target: shown, color: Style.colorLevel6_Base, expected: Qt.rgba(1, 1, 1, 1) },
                { tag: "name on black", target: shown, color: "lime", expected: Qt.rgba(0, 1, 0, 1) },
                // The colour's alpha does not reach the icon: the icon's own alpha is kept.
                { tag: "half-transparent red on black", target: shown, color: root.halfRed, expected: Qt.rgba(1, 0, 0, 1) },
                { tag: "own colour on white", target: shownOnWhite, color: undefined, expected: Qt.rgba(0, 0, 0, 1) }
            ]
        }

        // Grabbed from the scene: the arrow's stroke at (14, 12) is fully covered.
        function test_drawnColour(row) {
            if (!providerRecolours)
                skip("the svg provider of this build does not serve qrc: addresses with a colour yet")
            row.target.source = "qrc:/icons/Common_subMenu"
            row.target.color = row.color
            waitForRendering(row.target)
            // The whole scene: a grab of an item alone is cut at its position in its parent.
            var image = grabImage(root)
            var at = row.target.mapToItem(root, 14, 12)
            var pixel = image.pixel(at.x, at.y)
            verify(near(pixel, row.expected), "pixel " + pixel + " expected " + row.expected)
            // Outside the arrow the background shows through.
            var beside = row.target.mapToItem(root, 2, 12)
            var outside = image.pixel(beside.x, beside.y)
            verify(near(outside, row.target.parent.color), "outside " + outside)
        }

        // The separator of the breadcrumb keeps its own yellow fill when loaded
        // as a plain picture (rich text does so), told as SVG by its content.
        function test_separatorOwnColour() {
            var read = setup.readImage(":/icons/Common_pathSeparator_yellow")
            compare(read.width, 24)
            compare(read.height, 24)
            verify(read.opaque > 0)
            compare(read.sample, "#eee230")
        }

        function test_widgetSetPictures_data() {
            return widgetSetPictures.map(function(path) { return { tag: path, path: path } })
        }

        // Every picture of the widget set is a valid drawing that paints
        // something, and the provider renders it to a non-empty image.
        function test_widgetSetPictures(row) {
            var resource = ":" + row.path.substring(4)
            var rendered = setup.renderResource(resource)
            verify(rendered.visible > 0, resource + " renders nothing or is no valid SVG")
            if (row.path.indexOf("qrc:/icons/") === 0) {
                var size = iconSizes[row.path] !== undefined ? iconSizes[row.path] : [24, 24]
                compare(rendered.width, size[0])
                compare(rendered.height, size[1])
            }
            if (!providerRecolours)
                skip("the svg provider of this build does not serve qrc: addresses yet")
            var plain = setup.providerImage("/" + row.path, 24, 24)
            compare(plain.width, 24)
            compare(plain.height, 24)
            verify(plain.visible > 0)
            var coloured = setup.providerImage("/" + row.path + "?color=%23ffffff", 24, 24)
            verify(coloured.visible > 0)
        }
    }
}
