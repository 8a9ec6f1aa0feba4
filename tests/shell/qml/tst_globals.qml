import QtQuick
import QtTest

// The global functions of the root, and the scaling of the interface.
TestCase {
    name: "Globals"
    when: windowShown

    property var root

    function initTestCase() {
        var component = Qt.createComponent("qrc:/main.qml")
        if (component.status !== Component.Ready)
            fail("qrc:/main.qml: " + component.errorString())
        root = component.createObject(null, { "appSplash": false })
        verify(root !== null)
    }

    function cleanupTestCase() {
        root.destroy()
    }

    function test_setCursorPosition_data() {
        return [
            { tag: "after the colon", position: 5, text: "12:34", force: undefined, result: 3 },
            { tag: "beyond the text", position: 9, text: "12:3", force: undefined, result: 3 },
            { tag: "no separator", position: 2, text: "1234", force: undefined, result: 0 },
            { tag: "no separator, kept", position: 2, text: "1234", force: false, result: 2 },
            { tag: "beyond, kept unlowered", position: 9, text: "1234", force: false, result: 9 },
            { tag: "right after the separator", position: 3, text: "12:34", force: true, result: 3 },
            { tag: "date", position: 8, text: "01/02/2026", force: true, result: 6 },
            { tag: "fraction", position: 10, text: "1:02:03.45", force: true, result: 8 },
            { tag: "comma", position: 4, text: "1,25", force: true, result: 2 },
            { tag: "empty text", position: 0, text: "", force: false, result: 0 }
        ]
    }

    function test_setCursorPosition(data) {
        var result = data.force === undefined ? root.setCursorPosition(data.position, data.text)
                                              : root.setCursorPosition(data.position, data.text, data.force)
        compare(result, data.result)
    }

    function test_resolvePath_data() {
        return [
            { tag: "three slashes", path: "file:///home/u/x.qvi", result: "/home/u/x.qvi" },
            { tag: "presets folder, four slashes", path: "file:////home/u/.local/share/ZELK/Orvix/Presets/a b.qvi",
              result: "/home/u/.local/share/ZELK/Orvix/Presets/a b.qvi" },
            { tag: "escaped", path: "file:///home/u/a%20b%23.qvi", result: "/home/u/a b#.qvi" },
            { tag: "drive letter", path: "file:///C:/data/x.png", result: "C:/data/x.png" },
            { tag: "drive letter path", path: "C:/data/x.png", result: "C:/data/x.png" },
            { tag: "local path", path: "/home/u/x.qvi", result: "/home/u/x.qvi" },
            { tag: "relative text", path: "x.qvi", result: "x.qvi" },
            { tag: "empty", path: "", result: "" }
        ]
    }

    function test_resolvePath(data) {
        compare(root.resolvePath(data.path), data.result)
        // A URL with three slashes gives what Qt itself gives.
        if (data.path.indexOf("file:///") === 0 && data.path.indexOf("file:////") !== 0
                && data.path.indexOf(":/", 8) < 0)
            compare(root.resolvePath(data.path), setup.toLocalFile(data.path))
    }

    function test_isInside_data() {
        return [
            { tag: "top left corner", x: 110, y: 70, inside: true },
            { tag: "right edge", x: 140, y: 90, inside: true },
            { tag: "bottom right corner", x: 140, y: 110, inside: true },
            { tag: "right of it", x: 141, y: 90, inside: false },
            { tag: "below it", x: 120, y: 111, inside: false },
            { tag: "left of it", x: 109, y: 90, inside: false },
            { tag: "above it", x: 120, y: 69, inside: false }
        ]
    }

    // The item stands at 10, 20 inside a holder at 100, 50 of the interface.
    function test_isInside(data) {
        var mainItem = findChild(root.mainForm, "mainItem")
        var holder = Qt.createQmlObject("import QtQuick; Item { x: 100; y: 50; width: 200; height: 200 }", mainItem)
        var item = Qt.createQmlObject("import QtQuick; Item { x: 10; y: 20; width: 30; height: 40 }", holder)
        compare(root.isInside(item, data.x, data.y), data.inside)
        holder.destroy()
    }

    function test_types() {
        var stack = root.mainForm.stack
        var page = stack.get(0)
        compare(page.objectName, "initialPage")
        verify(root.qmltypeof(page, "FirstSelection"))
        verify(!root.qmltypeof(page, "First"))
        verify(!root.qmltypeof(page, "AppStackItem"))
        var plain = Qt.createQmlObject("import QtQuick; Item {}", page)
        verify(root.qmltypeof(plain, "QQuickItem"))
        verify(!root.qmltypeof(plain, "QQuick"))
        verify(!root.qmltypeof(undefined, "QQuickItem"))
        var child = Qt.createQmlObject("import QtQuick; Item {}", plain)
        verify(root.qmlParentTypeof(child, "FirstSelection"))
        verify(!root.qmlParentTypeof(child, "SettingsPage"))
        plain.destroy()
        verify(root.isApplicationForm("prgOStopwatchForm"))
        verify(root.isApplicationForm("prgOBackupForm"))
        verify(!root.isApplicationForm("initialPage"))
    }

    // The start page takes the keys as the window comes up: its list, its
    // default focus item, has the focus and passes on what it leaves.
    function test_startPageHasTheFocus() {
        var page = root.mainForm.stack.get(0)
        tryVerify(function() {
            for (var item = root.mainForm.activeFocusItem; item; item = item.parent) {
                if (item === page)
                    return true
            }
            return false
        }, 1000)
    }

    function test_helpers() {
        compare(root.getIcon(""), "")
        compare(root.getIcon("Common_subMenu"), "qrc:/icons/Common_subMenu")
        compare(root.getImage(""), "")
        compare(root.getImage("orvix_logo.svg"), "qrc:/resources/orvix_logo.svg")
        var model = Qt.createQmlObject("import QtQuick; ListModel {}", root.mainForm.contentItem)
        compare(root.findInListModel(model, function(row) { return true }), -1)
        model.append({ "name": "a" })
        model.append({ "name": "b" })
        compare(root.findInListModel(model, function(row) { return row.name === "b" }), 1)
        compare(root.findInArray([3, 5, 7], function(v) { return v > 4 }), 1)
        compare(root.findInArray([], function(v) { return true }), -1)
        model.destroy()
        // The service objects are there for every page.
        verify(root.mainForm.stack.get(0).pushMenu !== undefined)
    }

    function test_scale_data() {
        return [
            { tag: "own size", width: 480, height: 854, x: 1, y: 1 },
            { tag: "twice", width: 960, height: 1708, x: 2, y: 2 },
            { tag: "wider only", width: 960, height: 854, x: 2, y: 1 },
            { tag: "smaller", width: 240, height: 427, x: 0.5, y: 0.5 }
        ]
    }

    function test_scale(data) {
        var mainItem = findChild(root.mainForm, "mainItem")
        root.mainForm.width = data.width
        root.mainForm.height = data.height
        tryCompare(root, "appXScale", data.x)
        tryCompare(root, "appYScale", data.y)
        // The interface's bottom right corner lands on the window's.
        var corner = mainItem.mapToItem(null, 480, 854)
        compare(corner.x, data.width)
        compare(corner.y, data.height)
        root.mainForm.width = 480
        root.mainForm.height = 854
        tryCompare(root, "appXScale", 1)
        tryCompare(root, "appYScale", 1)
    }
}
