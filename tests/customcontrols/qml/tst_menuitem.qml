import QtQuick
import QtQuick.Controls
import QtTest
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"
import "pages"

// A shell with a page stack on which real list menus are pushed and driven
// by keys and taps.
Item {
    id: applicationQML
    width: 480
    height: 854

    property int defaultWidth: 480
    property int defaultHeight: 854
    property int toolBarHeight: 32
    property var raceQML: undefined

    readonly property string deeperPage: Qt.resolvedUrl("pages/TestPage.qml")

    function isApplicationForm(formName) {
        return false
    }

    function saveSnapshot() {
    }

    QtObject {
        id: application
        property string currentLanguage: "en_EN"
        property bool isClosing: false
        property bool isRaceClosing: false
        function getRaceName(idProgram) {
            return ""
        }
    }

    QtObject {
        id: messageBox
        function show(text, timeout) {
        }
    }

    QtObject {
        id: mainForm
        property bool refuse: false
        property var backs: []
        property var pushed: []
        property var activeFocusItem: null
        property var activeFocusControl: null
        function backPressed(quitFromTimingMenu, force) {
            backs.push(stack.currentItem ? stack.currentItem.objectName : "")
        }
        // The shell refuses while a box is open or a calibration runs.
        function pushMenu(formPath, parameters) {
            if (refuse)
                return undefined
            pushed.push({ path: String(formPath), parameters: parameters })
            return stack.push(formPath, parameters === undefined ? {} : parameters, StackView.Immediate)
        }
    }

    QtObject {
        id: drawer
        property bool opened: false
        function open() {
            opened = true
        }
        function close() {
            opened = false
        }
    }

    QtObject {
        id: dropDown
        function setCurrentIndexByShortCut(shortCut) {
            return false
        }
        function execute() {
        }
    }

    Item {
        id: mainItem
        property int messageBoxListCounter: 0
        function getLastMessageBox() {
            return undefined
        }
    }

    DateTimeUtil {
        id: dateTimeUtil
    }

    Rectangle {
        y: 32
        width: 480
        height: 822
        color: Style.colorLevel0_Base

        StackView {
            id: stack
            anchors.fill: parent
        }
    }

    Component {
        id: menuComponent
        TestMenu {}
    }

    Component {
        id: blockComponent
        Rectangle {
            width: 450
            height: 200
            color: "#202080"
        }
    }

    SignalSpy {
        id: exitSpy
        signalName: "exitFromDeeperMenu"
    }

    TestCase {
        id: testCase
        name: "MenuItem"
        when: windowShown

        function menuRows() {
            return [
                { text: "One", id: "one", deeperMenu: applicationQML.deeperPage, parameters: { title: "Deeper" } },
                { text: "Two", id: "two", deeperMenu: "" },
                { text: "Three", id: "three", deeperMenu: applicationQML.deeperPage, isUnavailable: true },
                { text: "Four", id: "four", deeperMenu: "", isUnavailable: true },
            ]
        }

        function plainRows() {
            return [{ text: "One", id: "one" }, { text: "Two", id: "two" }]
        }

        function pushMenu(properties) {
            var page = stack.push(menuComponent, properties, StackView.Immediate)
            verify(page)
            page.defaultFocusItem.forceActiveFocus()
            waitForItemPolished(page.listView)
            return page
        }

        function init() {
            stack.clear(StackView.Immediate)
            mainForm.refuse = false
            mainForm.backs = []
            mainForm.pushed = []
            systemHw.isAltPressed = false
            exitSpy.clear()
        }

        // ---- Keys ----

        function test_keys_data() {
            var F1 = Qt.Key_F1, F2 = Qt.Key_F2, F3 = Qt.Key_F3, F4 = Qt.Key_F4
            return [
                { tag: "F1 back", key: F1, rows: "menu", current: 0, back: true },
                { tag: "F2 back like F1", key: F2, rows: "menu", current: 0, back: true },
                { tag: "Left back", key: Qt.Key_Left, rows: "menu", current: 0, back: true },
                { tag: "F3 opens", key: F3, rows: "menu", current: 0, pushed: true },
                { tag: "F4 opens like F3", key: F4, rows: "menu", current: 0, pushed: true },
                { tag: "Right opens", key: Qt.Key_Right, rows: "menu", current: 0, pushed: true },
                { tag: "Return opens", key: Qt.Key_Return, rows: "menu", current: 0, pushed: true },
                { tag: "keypad Enter nothing", key: Qt.Key_Enter, rows: "menu", current: 0 },
                { tag: "digit nothing", key: Qt.Key_5, rows: "menu", current: 0 },
                { tag: "deeperMenu empty runs", key: Qt.Key_Right, rows: "menu", current: 1, executed: true },
                { tag: "unavailable opens nothing", key: Qt.Key_Right, rows: "menu", current: 2 },
                { tag: "unavailable without page runs", key: Qt.Key_Return, rows: "menu", current: 3, executed: true },
                { tag: "deeperMenu absent runs", key: F3, rows: "plain", current: 1, executed: true },
                { tag: "refused push", key: Qt.Key_Right, rows: "menu", current: 0, refuse: true },
                { tag: "Down moves", key: Qt.Key_Down, rows: "menu", current: 0, after: 1 },
                { tag: "Up moves", key: Qt.Key_Up, rows: "menu", current: 2, after: 1 },
                { tag: "Down on last row to page", key: Qt.Key_Down, rows: "menu", current: 3, after: 3, toPage: true },
                { tag: "Up on first row to page", key: Qt.Key_Up, rows: "menu", current: 0, after: 0, toPage: true },
                { tag: "Alt Down to page", key: Qt.Key_Down, rows: "menu", current: 1, after: 1, alt: true, toPage: true },
                { tag: "Alt Up to page", key: Qt.Key_Up, rows: "menu", current: 2, after: 2, alt: true, toPage: true },
                { tag: "empty Down", key: Qt.Key_Down, rows: "empty", current: -1, after: -1, toPage: true },
                { tag: "empty Up", key: Qt.Key_Up, rows: "empty", current: -1, after: -1, toPage: true },
                { tag: "empty Right", key: Qt.Key_Right, rows: "empty", current: -1, after: -1 },
                { tag: "empty F3", key: F3, rows: "empty", current: -1, after: -1 },
            ]
        }

        function test_keys(row) {
            var rows = row.rows === "menu" ? menuRows() : row.rows === "plain" ? plainRows() : []
            var page = pushMenu({ rows: rows })
            page.listView.currentIndex = row.current
            mainForm.refuse = row.refuse === true
            systemHw.isAltPressed = row.alt === true
            page.pressed = []
            keyClick(row.key)
            systemHw.isAltPressed = false
            compare(mainForm.backs.length, row.back ? 1 : 0, "back")
            compare(stack.depth, row.pushed ? 2 : 1, "pushed")
            compare(page.executed, row.executed ? 1 : 0, "executeFunction")
            if (row.after !== undefined)
                compare(page.listView.currentIndex, row.after)
            if (row.key === Qt.Key_Up || row.key === Qt.Key_Down)
                compare(page.pressed.indexOf(row.key) >= 0, row.toPage === true, "key reached the page")
            if (row.pushed) {
                compare(mainForm.pushed[0].path, applicationQML.deeperPage)
                compare(stack.currentItem.title, "Deeper")
                compare(page.selectedItem.id, "one")
            }
        }

        // The opened page's removal reaches the menu once per page; a refused
        // push leaves nothing connected.
        function test_exitFromDeeperMenu() {
            var page = pushMenu({ rows: menuRows() })
            exitSpy.target = page
            mainForm.refuse = true
            page.goDeeper()
            compare(stack.depth, 1)
            compare(page.selectedItem.id, "one")
            mainForm.refuse = false
            page.goDeeper()
            compare(stack.depth, 2)
            var deeper = stack.currentItem
            deeper.popping()
            compare(exitSpy.count, 1)
            stack.pop(StackView.Immediate)
            page.goDeeper()
            stack.currentItem.popping()
            compare(exitSpy.count, 2)
        }

        function test_listModelValues() {
            var page = pushMenu({ rows: menuRows() })
            compare(page.getListModelValue("two", "text"), "Two")
            compare(page.getListModelValue("nobody", "text"), undefined)
            page.setListModelValue("two", "text", "Second")
            compare(page.listModel.get(1).text, "Second")
            page.setListModelValue("nobody", "text", "None")
            for (var n = 0; n < page.listModel.count; ++n)
                verify(page.listModel.get(n).text !== "None")
            // Strict: a number never names a text id.
            page.setListModelValue(1, "text", "Number")
            compare(page.listModel.get(1).text, "Second")
        }

        function test_frame() {
            var page = pushMenu({ rows: menuRows() })
            compare(page.textF1, "BACK")
            compare(page.textF3, "SELECT")
            compare(page.appearanceF1, 2)
            compare(page.appearanceF3, 2)
            verify(page.listView.activeFocus)
            compare(page.listView.objectName, "listView")
            verify(page.listView.initialized)
            compare(page.flickableItem.rightPaddingScrollIndicator, 12)
            compare(page.loads, 1)
        }

        // ---- Layout ----

        function rowAt(page, index) {
            var item = page.listView.itemAtIndex(index)
            verify(item, "row " + index)
            return item
        }

        function rowTop(page, index) {
            return rowAt(page, index).mapToItem(page.listView.contentItem, 0, 0).y
        }

        function test_spacing_data() {
            return [
                { tag: "ungrouped", grouped: false, gap: 15 },
                { tag: "grouped", grouped: true, gap: 0 },
            ]
        }

        function test_spacing(row) {
            var page = pushMenu({ rows: plainRows(), isGrouped: row.grouped })
            compare(rowTop(page, 0), 0)
            compare(rowTop(page, 1), 64 + row.gap)
            compare(findChild(page.listView, "sectionHeading"), null)
        }

        function test_groups_data() {
            return [
                { tag: "groups 0, 1, 2", groups: [0, 0, 1, 2, 2], tops: [0, 64, 128 + 15, 192 + 30, 256 + 30] },
                { tag: "titled first group", groups: ["0,Title", "0,Title", "1"], tops: [47, 47 + 64, 47 + 128 + 15], titles: 1, firstSquared: true },
                { tag: "titled later group", groups: ["0", "1,Next"], tops: [0, 64 + 15 + 47], titles: 1 },
                { tag: "title without comma", groups: ["0", "Next"], tops: [0, 64 + 15], titles: 0 },
            ]
        }

        function test_groups(row) {
            var rows = row.groups.map(function(group, n) { return { text: "Row " + n, group: group, deeperMenu: "" } })
            var page = pushMenu({ rows: rows, isGrouped: true })
            waitForItemPolished(page.listView)
            for (var n = 0; n < row.tops.length; ++n)
                compare(rowTop(page, n), row.tops[n], "row " + n)
            var titles = 0
            var items = page.listView.contentItem.children
            for (var k = 0; k < items.length; ++k) {
                var title = findChild(items[k], "sectionTitle")
                if (title && title.visible) {
                    titles += 1
                    compare(title.height, 47)
                }
            }
            compare(titles, row.titles === undefined ? 0 : row.titles)
            // The heading closes the card above a titled group's first row.
            compare(rowAt(page, 0).isTopSquared, row.firstSquared === true)
        }

        // The corners of a group's rows, read from the screen: rounded shows
        // the page's black, squared the row's grey.
        function test_corners() {
            var rows = [0, 0, 0, 1].map(function(group, n) { return { text: "Row " + n, group: group, deeperMenu: "" } })
            var page = pushMenu({ rows: rows, isGrouped: true })
            page.listView.currentIndex = -1
            waitForRendering(page)
            var expected = [
                { top: "round", bottom: "square" },
                { top: "square", bottom: "square" },
                { top: "square", bottom: "round" },
                { top: "round", bottom: "round" },
            ]
            var image = grabImage(applicationQML)
            for (var n = 0; n < expected.length; ++n) {
                var row = rowAt(page, n)
                var at = function(x, y) { var p = row.mapToItem(applicationQML, x, y); return image.pixel(p.x, p.y) }
                var corners = { top: at(1, 1), bottom: at(1, row.height - 2),
                                topRight: at(row.width - 2, 1), bottomRight: at(row.width - 2, row.height - 2) }
                verify(Qt.colorEqual(at(5, row.height / 2), Style.colorLevel1_Base), "row " + n + " drawn at " + at(5, row.height / 2))
                var look = function(colour) { return Qt.colorEqual(colour, Style.colorLevel1_Base) ? "square" : "round" }
                compare(look(corners.top), expected[n].top, "row " + n + " top left")
                compare(look(corners.topRight), expected[n].top, "row " + n + " top right")
                compare(look(corners.bottom), expected[n].bottom, "row " + n + " bottom left")
                compare(look(corners.bottomRight), expected[n].bottom, "row " + n + " bottom right")
            }
        }

        function test_rowLook() {
            // A role that one row sets reads as its type's empty value on the
            // others (false for enabled), so every row sets it.
            var rows = [
                { text: "Plain", deeperMenu: "", enabled: true },
                { text: "Icon", iconName: "Common_subMenu", deeperMenu: "", enabled: true },
                { text: "Unavailable", deeperMenu: applicationQML.deeperPage, isUnavailable: true, enabled: true },
                { text: "Disabled", deeperMenu: "", enabled: false },
            ]
            var page = pushMenu({ rows: rows })
            var plain = rowAt(page, 0), icon = rowAt(page, 1)
            var textOf = function(item) { return findChild(item, "textRow") }
            compare(textOf(plain).x, 20)
            compare(textOf(plain).x + textOf(plain).width, plain.imgForward.x - 15)
            compare(textOf(icon).x, 10 + 36 + 10)
            compare(textOf(icon).x + textOf(icon).width, icon.imgForward.x - 10)
            verify(plain.imgForward.visible)
            verify(plain.isSelected)
            verify(Qt.colorEqual(plain.backgroundRectangle.color, Style.colorFocusA_Base))
            verify(Qt.colorEqual(icon.backgroundRectangle.color, Style.colorLevel1_Base))
            verify(findChild(rowAt(page, 2), "unavailableVeil").visible)
            verify(!findChild(plain, "unavailableVeil").visible)
            // A disabled row ignores the tap and keeps its look.
            var disabled = rowAt(page, 3)
            verify(!disabled.enabled)
            mouseClick(disabled)
            wait(50)
            compare(page.listView.currentIndex, 0)
            compare(page.executed, 0)
            verify(Qt.colorEqual(textOf(disabled).color, Style.colorLevel6_Base))
            // Tapping the unavailable row makes it current and opens nothing.
            mouseClick(rowAt(page, 2))
            tryCompare(page.listView, "currentIndex", 2)
            wait(50)
            compare(stack.depth, 1)
        }

        // Rows without a deeperMenu role show no arrow.
        function test_noArrowWithoutRole() {
            var page = pushMenu({ rows: plainRows() })
            verify(!rowAt(page, 0).imgForward.visible)
        }

        // A tapped row is current before the page hears of it.
        function test_tapMakesCurrent() {
            var page = pushMenu({ rows: menuRows() })
            mouseClick(rowAt(page, 1))
            tryCompare(page, "executed", 1)
            compare(page.executedAt, [1])
            mouseClick(rowAt(page, 0))
            tryCompare(stack, "depth", 2)
            compare(page.listView.currentIndex, 0)
        }

        // ---- Scrolling ----

        function test_headerFooterInView() {
            var rows = []
            for (var n = 0; n < 8; ++n)
                rows.push({ text: "Row " + n, deeperMenu: "" })
            var page = pushMenu({ rows: rows })
            var top = createTemporaryObject(blockComponent, page.header, {})
            var bottom = createTemporaryObject(blockComponent, page.footer, {})
            waitForItemPolished(page.listView)
            var flickable = page.flickableItem
            var column = findChild(page, "menuColumn")
            tryVerify(function() { return column.height > flickable.height })
            compare(rowTop(page, 0), 0)
            for (var k = 0; k < 7; ++k)
                keyClick(Qt.Key_Down)
            compare(page.listView.currentIndex, 7)
            compare(flickable.contentY, column.height - flickable.height)
            verify(bottom.mapToItem(flickable, 0, 0).y + bottom.height <= flickable.height)
            for (k = 0; k < 3; ++k)
                keyClick(Qt.Key_Up)
            // The row moved to shows whole.
            var row4 = rowAt(page, 4).mapToItem(flickable, 0, 0).y
            verify(row4 >= 0 && row4 + 64 <= flickable.height, "row 4 at " + row4)
            for (k = 0; k < 4; ++k)
                keyClick(Qt.Key_Up)
            compare(page.listView.currentIndex, 0)
            compare(flickable.contentY, 0)
        }

        // The captions are rebuilt in the new language and the first row is
        // current again.
        function test_languageChange() {
            var page = pushMenu({ rows: menuRows() })
            page.listView.currentIndex = 2
            verify(setup.loadLanguage("de_DE"))
            application.currentLanguage = "de_DE"
            compare(page.loads, 2)
            compare(page.listModel.get(0).text, "One 2")
            waitForItemPolished(page.listView)
            compare(rowAt(page, 0).text, "One 2")
            compare(page.listView.currentIndex, 0)
            compare(page.textF1, "ZURÜCK")
            verify(setup.loadLanguage("en_EN"))
            application.currentLanguage = "en_EN"
            compare(page.textF1, "BACK")
        }

        // ---- FlickableItem and the scroll indicator ----

        function test_flickableSpring() {
            var page = pushMenu({ rows: plainRows() })
            var flickable = createTemporaryObject(Qt.createComponent("qrc:/customcontrols/FlickableItem.qml"), applicationQML,
                                                  { width: 200, height: 100, contentHeight: 1000 })
            flickable.contentY = 300
            compare(flickable.contentY, 300)
            flickable.contentAnimation.enabled = true
            flickable.contentY = 600
            verify(flickable.contentY < 600)
            tryVerify(function() { return Math.abs(flickable.contentY - 600) < 1 }, 3000)
        }

        function test_scrollIndicator() {
            var flickable = createTemporaryObject(Qt.createComponent("qrc:/customcontrols/FlickableItem.qml"), applicationQML,
                                                  { width: 200, height: 100, contentHeight: 1000 })
            var indicator = flickable.ScrollIndicator.vertical
            var bar = indicator.contentItem
            verify(bar.visible)
            compare(bar.opacity, 0)
            indicator.active = true
            compare(bar.opacity, 0.75)
            indicator.active = false
            wait(300)
            compare(bar.opacity, 0.75)
            tryCompare(bar, "opacity", 0, 1000)
            flickable.contentHeight = 50
            verify(!bar.visible)
        }
    }
}
