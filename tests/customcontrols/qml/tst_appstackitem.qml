import QtQuick
import QtQuick.Controls
import QtTest
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"
import "pages"

// A shell with the names the page frame reaches, holding real pages on a
// StackView.
Item {
    id: applicationQML
    width: 480
    height: 854

    property int defaultWidth: 480
    property int defaultHeight: 854
    property int toolBarHeight: 32
    property var raceQML: undefined
    property int snapshots: 0
    property var parentKeys: []

    function saveSnapshot() {
        snapshots += 1
    }

    function isApplicationForm(formName) {
        return formName === "prgOStopwatchForm" || formName === "prgOBackupForm"
    }

    QtObject {
        id: application
        property string currentLanguage: "en_EN"
        property bool isClosing: false
        property bool isRaceClosing: false
        function getRaceName(idProgram) {
            return idProgram === "ST" ? "Stopwatch" : idProgram === "BK" ? "Backup" : ""
        }
    }

    QtObject {
        id: messageBox
        property var shown: []
        function show(text, timeout) {
            shown.push(text + "/" + timeout)
        }
    }

    QtObject {
        id: mainForm
        property var backs: []
        property var activeFocusItem: null
        property var activeFocusControl: null
        function backPressed(quitFromTimingMenu, force) {
            backs.push([quitFromTimingMenu, force])
        }
        function pushMenu(formPath, parameters) {
            return undefined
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
        property var shortCuts: [3, 4]
        property int currentIndex: -1
        property int executed: 0
        function setCurrentIndexByShortCut(shortCut) {
            currentIndex = shortCuts.indexOf(shortCut)
            return currentIndex >= 0
        }
        function execute() {
            executed += 1
        }
    }

    Item {
        id: mainItem
        property int messageBoxListCounter: 0
        property var lastBox: undefined
        function getLastMessageBox() {
            return lastBox
        }
    }

    DateTimeUtil {
        id: dateTimeUtil
    }

    // Keys that the pages leave unaccepted arrive here.
    Item {
        id: keySink
        y: 32
        width: 480
        height: 822
        Keys.onPressed: (event) => applicationQML.parentKeys.push(event.key)

        StackView {
            id: stack
            anchors.fill: parent
        }
    }

    Component {
        id: pageComponent
        TestPage {}
    }

    TestCase {
        id: testCase
        name: "AppStackItem"
        when: windowShown

        function pushPage(properties) {
            var page = stack.push(pageComponent, properties, StackView.Immediate)
            verify(page)
            page.forceActiveFocus()
            // The bar's Row places its buttons when it is polished.
            waitForItemPolished(page.bottomButtons.children[0])
            return page
        }

        // Keys other than the modifiers that the test's own key clicks press.
        function plainKeys(keys) {
            return keys.filter(function(key) { return key !== Qt.Key_Shift && key !== Qt.Key_Control })
        }

        function init() {
            stack.clear(StackView.Immediate)
            applicationQML.parentKeys = []
            applicationQML.snapshots = 0
            applicationQML.raceQML = undefined
            messageBox.shown = []
            mainItem.messageBoxListCounter = 0
            mainItem.lastBox = undefined
            drawer.opened = false
            dropDown.executed = 0
            application.currentLanguage = "en_EN"
            systemHw.isAltPressed = false
        }

        function test_keys_data() {
            var backSelect = { texts: ["BACK", "", "SELECT", ""], appearances: [2, 1, 2, 1], enabled: [true, true, true, true] }
            var selectOff = { texts: ["BACK", "", "SELECT", ""], appearances: [2, 1, 2, 1], enabled: [true, true, false, true] }
            var wide = { texts: ["BACK", "", "", ""], appearances: [4, 1, 1, 1], enabled: [true, true, true, true] }
            var single = { texts: ["BACK", "", "", ""], appearances: [1, 1, 1, 1], enabled: [true, true, true, true] }
            var gaps = { texts: ["A", "", "C", ""], appearances: [1, 1, 1, 1], enabled: [true, true, true, true] }
            var zero = { texts: ["A", "B", "C", "D"], appearances: [1, 0, 2, 1], enabled: [true, true, true, true] }
            var fast = { texts: ["BACK", "", "", "FASTBAR"], appearances: [3, 1, 1, 1], enabled: [true, true, true, true] }
            var none = { texts: ["", "", "", ""], appearances: [1, 1, 1, 1], enabled: [true, true, true, true] }
            var F1 = Kov3Enum.QKEY_F1, F2 = Kov3Enum.QKEY_F2, F3 = Kov3Enum.QKEY_F3, F4 = Kov3Enum.QKEY_F4
            return [
                { tag: "BACK/SELECT F1", bar: backSelect, key: F1, emitted: F1, toParent: false },
                { tag: "BACK/SELECT F2", bar: backSelect, key: F2, emitted: F1, toParent: false },
                { tag: "BACK/SELECT F3", bar: backSelect, key: F3, emitted: F3, toParent: false },
                { tag: "BACK/SELECT F4", bar: backSelect, key: F4, emitted: F3, toParent: false },
                { tag: "SELECT disabled F3", bar: selectOff, key: F3, emitted: 0, toParent: true },
                { tag: "SELECT disabled F4", bar: selectOff, key: F4, emitted: 0, toParent: true },
                { tag: "shift F3 unmapped", bar: backSelect, key: F3, shift: true, emitted: F3, toParent: false },
                { tag: "four slots F3", bar: wide, key: F3, emitted: F1, toParent: false },
                { tag: "four slots F4", bar: wide, key: F4, emitted: F1, toParent: false },
                { tag: "only F1, F2", bar: single, key: F2, emitted: 0, toParent: true },
                { tag: "only F1, F4", bar: single, key: F4, emitted: 0, toParent: true },
                { tag: "empty slot skipped F2", bar: gaps, key: F2, emitted: F3, toParent: false },
                { tag: "empty slot F3", bar: gaps, key: F3, emitted: 0, toParent: true },
                { tag: "appearance 0 F2", bar: zero, key: F2, emitted: F3, toParent: false },
                { tag: "appearance 0 F4", bar: zero, key: F4, emitted: F4, toParent: false },
                { tag: "no bar F1", bar: none, key: F1, emitted: 0, toParent: true },
                { tag: "F5", bar: single, key: Qt.Key_F5, emitted: Qt.Key_F5, toParent: false },
                { tag: "F9", bar: single, key: Qt.Key_F9, emitted: Qt.Key_F9, toParent: false },
                { tag: "F10 goes on", bar: single, key: Qt.Key_F10, emitted: Qt.Key_F10, toParent: true },
                { tag: "FASTBAR F4 toggles", bar: fast, key: F4, emitted: 0, toParent: false, listOpen: true },
                { tag: "FASTBAR F4 box open", bar: fast, key: F4, boxOpen: true, emitted: F4, toParent: false, listOpen: false },
                { tag: "Menu opens drawer", bar: single, key: Qt.Key_Menu, emitted: Qt.Key_Menu, toParent: true, drawer: true },
                { tag: "arrow goes on", bar: single, key: Qt.Key_Up, emitted: Qt.Key_Up, toParent: true },
                { tag: "Ctrl+F12 English", bar: single, key: Qt.Key_F12, control: true, emitted: Qt.Key_F12, toParent: true, snapshots: 1 },
                { tag: "Ctrl+F12 German", bar: single, key: Qt.Key_F12, control: true, language: "de_DE", emitted: 0, toParent: true, snapshots: 0, message: "Bitte Englisch auswählen/1500" },
                { tag: "FASTBAR in German", bar: fast, key: F4, language: "de_DE", emitted: 0, toParent: false, listOpen: true },
            ]
        }

        function test_keys(data) {
            if (data.language !== undefined) {
                verify(setup.loadLanguage(data.language))
                application.currentLanguage = data.language
            }
            var page = pushPage({
                textF1: data.bar.texts[0], textF2: data.bar.texts[1], textF3: data.bar.texts[2], textF4: data.bar.texts[3],
                appearanceF1: data.bar.appearances[0], appearanceF2: data.bar.appearances[1],
                appearanceF3: data.bar.appearances[2], appearanceF4: data.bar.appearances[3],
                isF1Enabled: data.bar.enabled[0], isF2Enabled: data.bar.enabled[1],
                isF3Enabled: data.bar.enabled[2], isF4Enabled: data.bar.enabled[3]
            })
            if (data.boxOpen)
                mainItem.messageBoxListCounter = 1
            var modifiers = Qt.NoModifier
            if (data.shift)
                modifiers |= Qt.ShiftModifier
            if (data.control)
                modifiers |= Qt.ControlModifier
            keyPress(data.key, modifiers)
            compare(plainKeys(page.pressed), data.emitted === 0 ? [] : [data.emitted])
            compare(plainKeys(applicationQML.parentKeys), data.toParent ? [data.key] : [])
            if (data.listOpen !== undefined)
                compare(page.buttonListRight.open, data.listOpen)
            if (data.drawer !== undefined)
                compare(drawer.opened, data.drawer)
            if (data.snapshots !== undefined)
                compare(applicationQML.snapshots, data.snapshots)
            compare(messageBox.shown, data.message === undefined ? [] : [data.message])
            keyRelease(data.key, modifiers)
            setup.loadLanguage("en_EN")
        }

        function test_releases_data() {
            return [
                { tag: "plain release", texts: ["BACK", "", "", ""], key: Qt.Key_Left, released: [Qt.Key_Left] },
                { tag: "F1 release, physical key", texts: ["BACK", "", "", ""], key: Qt.Key_F2, released: [Qt.Key_F2] },
                { tag: "FASTBAR release held back", texts: ["BACK", "", "", "FASTBAR"], key: Qt.Key_F4, released: [] },
                { tag: "digit with Alt dropped", texts: ["BACK", "", "", ""], key: Qt.Key_1, alt: true, released: [] },
                { tag: "digit without Alt", texts: ["BACK", "", "", ""], key: Qt.Key_1, released: [Qt.Key_1] },
            ]
        }

        function test_releases(data) {
            var page = pushPage({ textF1: data.texts[0], textF4: data.texts[3] })
            systemHw.isAltPressed = data.alt === true
            keyRelease(data.key)
            compare(page.released, data.released)
        }

        function test_menuClosesOpenDrawer() {
            var page = pushPage({ textF1: "BACK" })
            drawer.opened = true
            keyClick(Qt.Key_Menu)
            compare(drawer.opened, false)
            compare(page.pressed, [Qt.Key_Menu])
        }

        function test_shiftIsTheSharedAltState() {
            var page = pushPage({ textF1: "BACK" })
            keyPress(Qt.Key_Shift)
            compare(systemHw.isAltPressed, true)
            keyRelease(Qt.Key_Shift)
            compare(systemHw.isAltPressed, false)
        }

        function test_altArrowsFeedPaper() {
            var page = pushPage({ textF1: "BACK" })
            printer.isOutOfPaper = true
            systemHw.isAltPressed = true
            keyClick(Qt.Key_Up)
            compare(printer.isOutOfPaper, false)
            // Accepted, and the page still gets the arrow.
            compare(page.pressed, [Qt.Key_Up])
            compare(applicationQML.parentKeys, [])
        }

        function test_blockedKeys_data() {
            return [
                { tag: "disableKeys", prop: "disableKeys" },
                { tag: "disabled page", prop: "disabled" },
                { tag: "application closing", prop: "isClosing" },
                { tag: "race closing", prop: "isRaceClosing" },
            ]
        }

        function test_blockedKeys(data) {
            var page = pushPage({ textF1: "BACK" })
            if (data.prop === "disableKeys")
                page.disableKeys = true
            else if (data.prop === "disabled")
                page.enabled = false
            else
                application[data.prop] = true
            page.forceActiveFocus()
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_F1)
            compare(page.pressed, [])
            compare(page.released, [])
            application.isClosing = false
            application.isRaceClosing = false
        }

        function test_closingPageGetsPressesOnly() {
            var page = pushPage({ textF1: "BACK" })
            page.popping()
            compare(page.isClosing, true)
            keyClick(Qt.Key_Up)
            compare(page.pressed, [Qt.Key_Up])
            compare(page.released, [])
        }

        function test_programFormNeverClosing() {
            var page = pushPage({ textF1: "BACK", objectName: "prgOStopwatchForm" })
            page.popping()
            compare(page.isClosing, false)
        }

        // ---- Touch ----

        function test_touchPostsTheButtonsKey_data() {
            return [
                { tag: "BACK/SELECT first", texts: ["BACK", "", "SELECT", ""], appearances: [2, 1, 2, 1], button: 0, key: Kov3Enum.QKEY_F1 },
                { tag: "BACK/SELECT second", texts: ["BACK", "", "SELECT", ""], appearances: [2, 1, 2, 1], button: 2, key: Kov3Enum.QKEY_F3 },
                { tag: "four buttons F2", texts: ["A", "B", "C", "D"], appearances: [1, 1, 1, 1], button: 1, key: Kov3Enum.QKEY_F2 },
                { tag: "four buttons F4", texts: ["A", "B", "C", "D"], appearances: [1, 1, 1, 1], button: 3, key: Kov3Enum.QKEY_F4 },
                { tag: "after empty slot", texts: ["A", "", "C", ""], appearances: [1, 1, 3, 1], button: 2, key: Kov3Enum.QKEY_F3, posted: Kov3Enum.QKEY_F2 },
            ]
        }

        function test_touchPostsTheButtonsKey(data) {
            var page = pushPage({ textF1: data.texts[0], textF2: data.texts[1], textF3: data.texts[2], textF4: data.texts[3],
                                  appearanceF1: data.appearances[0], appearanceF2: data.appearances[1],
                                  appearanceF3: data.appearances[2], appearanceF4: data.appearances[3] })
            var button = findChild(page, "bottomButtonF" + (data.button + 1))
            verify(button.visible)
            mouseClick(button, button.width / 2, button.height / 2)
            tryCompare(page, "pressed", [data.key])
            // The release carries the key as posted: the first slot the button covers.
            tryCompare(page, "released", [data.posted === undefined ? data.key : data.posted])
        }

        function test_disabledButtonIgnoresTouch() {
            var page = pushPage({ textF1: "BACK", isF1Enabled: false })
            var button = findChild(page, "bottomButtonF1")
            compare(button.opacity, 0.5)
            mouseClick(button, button.width / 2, button.height / 2)
            wait(50)
            compare(page.pressed, [])
        }

        function test_widths_data() {
            return [
                { tag: "1", appearance: 1, width: 113.75 },
                { tag: "2", appearance: 2, width: 232.5 },
                { tag: "3", appearance: 3, width: 351.25 },
                { tag: "4", appearance: 4, width: 470 },
            ]
        }

        function test_widths(data) {
            var page = pushPage({ textF1: "ONE", appearanceF1: data.appearance, textF2: "NEXT" })
            var first = findChild(page, "bottomButtonF1")
            var second = findChild(page, "bottomButtonF2")
            compare(first.width, data.width)
            compare(first.height, 52)
            if (data.appearance < 4)
                compare(second.x, data.width + 5)
        }

        function test_hiddenButtonsTakeNoRoom() {
            var page = pushPage({ textF1: "A", textF2: "", textF3: "C", appearanceF4: 0, textF4: "D" })
            var third = findChild(page, "bottomButtonF3")
            compare(third.x, 113.75 + 5)
            compare(findChild(page, "bottomButtonF2").visible, false)
            compare(findChild(page, "bottomButtonF4").width, -5)
        }

        // ---- Header and breadcrumb ----

        function test_headerHeight_data() {
            return [
                { tag: "none", title: "", crumb: "", height: 0 },
                { tag: "title", title: "Settings", crumb: "", height: 84 },
                { tag: "crumb", title: "Settings", crumb: "Race", height: 120 },
            ]
        }

        function test_headerHeight(data) {
            var page = pushPage({ title: data.title, breadCrumbText: data.crumb })
            compare(page.content.y, data.height)
        }

        function crumbs(list) {
            var page = stack.currentItem
            return list.join(page.arrowRightString)
        }

        function test_breadcrumbs_data() {
            return [
                { tag: "titled below", race: false, pages: [{ title: "Home" }, { title: "Settings" }], expected: ["Home"] },
                { tag: "three titled", race: false, pages: [{ title: "Home" }, { title: "Settings" }, { title: "Printer" }], expected: ["Home", "Settings"] },
                { tag: "untitled below keeps passed crumb", race: false, pages: [{ title: "" }, { title: "Program", breadCrumbText: "New Race" }], expected: ["New Race"] },
                { tag: "untitled below, race open", race: true, pages: [{ title: "" }, { title: "Memory" }], expected: ["Stopwatch", "Timekeeping"] },
                { tag: "race open, from drop-down", race: true, pages: [{ title: "" }, { title: "Settings", isTimeKeepingMenu: false }], expected: ["Stopwatch"] },
                { tag: "forced crumb", race: false, pages: [{ title: "Home" }, { title: "Settings", forcedBreadCrumbText: "Other" }], expected: ["Other"] },
                { tag: "forced after crumbs", race: false, pages: [{ title: "Home" }, { title: "Settings" }, { title: "X", forcedBreadCrumbText: "Y" }], expected: ["Home", "Y"] },
                { tag: "untitled top keeps", race: true, pages: [{ title: "Home" }, { title: "" }], expected: [] },
            ]
        }

        function test_breadcrumbs(data) {
            if (data.race)
                applicationQML.raceQML = { idProgram: "ST" }
            for (var i = 0; i < data.pages.length; ++i)
                pushPage(data.pages[i])
            compare(stack.currentItem.breadCrumbText, crumbs(data.expected))
        }

        function test_languageChangeRebuilds() {
            pushPage({ title: "" })
            var page = pushPage({ title: "Program", breadCrumbText: "New Race" })
            compare(page.breadCrumbText, "New Race")
            application.currentLanguage = "de_DE"
            compare(page.itemsLoaded, 1)
            compare(page.settingsLoaded, 1)
            compare(page.breadCrumbText, "")
            compare(stack.get(0).itemsLoaded, 1)
        }

        function test_timekeepingCrumbTranslated() {
            applicationQML.raceQML = { idProgram: "ST" }
            pushPage({ title: "" })
            var page = pushPage({ title: "Memory" })
            verify(setup.loadLanguage("de_DE"))
            application.currentLanguage = "de_DE"
            compare(page.breadCrumbText, crumbs(["Stopwatch", "Zeitmessung"]))
            verify(setup.loadLanguage("en_EN"))
            application.currentLanguage = "en_EN"
            compare(page.breadCrumbText, crumbs(["Stopwatch", "Timekeeping"]))
        }

        function test_languageChangeRebuildsWithTitles() {
            pushPage({ title: "Home" })
            pushPage({ title: "Settings" })
            var page = pushPage({ title: "Printer" })
            page.breadCrumbText = "stale"
            application.currentLanguage = "it_IT"
            compare(page.breadCrumbText, crumbs(["Home", "Settings"]))
        }

        function test_shortening() {
            applicationQML.raceQML = undefined
            var page = pushPage({ title: "T" })
            // Not even one crumb alone fits the header.
            var longCrumb = "Averyveryveryveryveryveryveryverylongcrumb"
            page.breadCrumbText = crumbs([longCrumb + "A", longCrumb + "B", longCrumb + "C", longCrumb + "D"])
            tryCompare(page, "breadCrumbText", longCrumb + "D")
        }

        function test_twoCrumbsNeverShortened() {
            var page = pushPage({ title: "T" })
            var longCrumb = "Averyveryveryveryverylongcrumb"
            var text = crumbs([longCrumb + "A", longCrumb + "B"])
            page.breadCrumbText = text
            wait(50)
            compare(page.breadCrumbText, text)
        }

        // ---- Side list ----

        function sideButtons(page) {
            var list = page.buttonListRight
            var result = []
            for (var i = 0; i < list.children.length; ++i) {
                var child = list.children[i]
                if (child.code !== undefined && child.text !== undefined)
                    result.push(child)
            }
            return result
        }

        function sideButton(page, text) {
            var buttons = sideButtons(page)
            for (var i = 0; i < buttons.length; ++i) {
                if (buttons[i].text === text)
                    return buttons[i]
            }
            return null
        }

        function threePages() {
            var next = { text: qsTr("Next"), code: OrvixEnum.BUTTON_NEXT }
            return [[{ text: "A", code: 5 }, next], [{ text: "B", code: 6, enabled: false }, next], [{ text: "C", code: 7, isReversed: true }, next]]
        }

        function test_sideListPages() {
            var page = pushPage({ title: "Race", textF1: "BACK", appearanceF1: 3, textF4: "FASTBAR", listButtons: threePages() })
            page.transitionDuration = 0
            keyClick(Qt.Key_F4)
            compare(page.buttonListRight.open, true)
            compare(page.pressed, [])
            compare(page.released, [])
            compare(page.buttonListRight.currentIndex, 0)
            var next = sideButton(page, "Next")
            verify(next)
            compare(next.y, 588)
            compare(next.totalPages, 3)
            var letters = ["B", "C", "A"]
            for (var i = 0; i < 3; ++i) {
                mouseClick(sideButton(page, "Next"))
                tryCompare(page.buttonListRight, "currentIndex", (i + 1) % 3)
                tryVerify(function() { return sideButton(page, letters[i]) !== null })
            }
            var b = null
            mouseClick(sideButton(page, "Next"))
            tryVerify(function() { b = sideButton(page, "B"); return b !== null })
            compare(b.enabled, false)
            mouseClick(b)
            wait(50)
            compare(page.lateral, [])
            keyClick(Qt.Key_F4)
            compare(page.buttonListRight.open, false)
            compare(sideButtons(page).length, 0)
            keyClick(Qt.Key_F4)
            compare(page.buttonListRight.currentIndex, 0)
            var a = sideButton(page, "A")
            verify(a)
            mouseClick(a)
            tryCompare(page, "lateral", [5])
        }

        function test_listButtonsReplacedInPlace() {
            var page = pushPage({ title: "Race", textF1: "BACK", appearanceF1: 3, textF4: "FASTBAR", listButtons: threePages() })
            page.transitionDuration = 100
            page.buttonListRight.open = true
            tryCompare(page.buttonListRight, "executeTransition", false)
            page.listButtons = threePages()
            var a = sideButton(page, "A")
            verify(a)
            compare(a.x, 0)
            compare(a.opacity, 1)
            compare(page.colorTextF4, Style.colorAccent_Base)
        }

        QtObject {
            id: keyboard
            property var virtualKeyboardItem: undefined
        }

        QtObject {
            id: lowerKeyboard
            property var virtualKeyboardItem: focusTarget
        }

        Item {
            id: focusTarget
        }

        function test_keyboardTarget() {
            pushPage({ title: "" })
            var lower = stack.get(0)
            var page = pushPage({ title: "Edit" })
            page.virtualKeyboard = keyboard
            lower.virtualKeyboard = lowerKeyboard
            // Only the current page's keyboard follows the focus.
            mainForm.activeFocusItem = focusTarget
            compare(keyboard.virtualKeyboardItem, focusTarget)
            compare(lowerKeyboard.virtualKeyboardItem, undefined)
            lower.virtualKeyboard = undefined
            // Without an item the control stands in.
            mainForm.activeFocusItem = null
            compare(keyboard.virtualKeyboardItem, undefined)
            mainForm.activeFocusControl = focusTarget
            compare(keyboard.virtualKeyboardItem, focusTarget)
            mainForm.activeFocusControl = null
            // A box on top takes the target from the page.
            mainItem.lastBox = focusTarget
            mainForm.activeFocusItem = focusTarget
            compare(keyboard.virtualKeyboardItem, undefined)
            mainItem.lastBox = page
            mainForm.activeFocusItem = null
            mainForm.activeFocusItem = focusTarget
            compare(keyboard.virtualKeyboardItem, focusTarget)
            mainForm.activeFocusItem = null
            page.virtualKeyboard = undefined
        }

        Flickable {
            id: flick
            width: 200
            height: 100
            contentHeight: column.height
            Column {
                id: column
                Item { width: 200; height: 30 }
                ListView {
                    id: rows
                    width: 200
                    height: contentHeight
                    interactive: false
                    model: 10
                    delegate: Item { width: 200; height: 40 }
                }
            }
        }

        function test_ensureVisible() {
            var page = pushPage({ title: "T" })
            rows.focus = true
            flick.contentY = 0
            page.ensureVisible(flick, rows, 5)
            compare(flick.contentY, 30 + 6 * 40 - 100)
            page.ensureVisible(flick, rows, 1)
            compare(flick.contentY, 30 + 40)
            page.ensureVisible(flick, rows, -1)
            compare(flick.contentY, 70)
            // No delegate at that index: nothing moves.
            page.ensureVisible(flick, rows, 40)
            compare(flick.contentY, 70)
            rows.focus = false
            page.ensureVisible(flick, rows, 9)
            compare(flick.contentY, 70)
        }

        function test_hooksAndImages() {
            var page = pushPage({ title: "T" })
            compare(page.getIcon(""), "")
            compare(page.getIcon("Common_subMenu"), "qrc:/icons/Common_subMenu")
            compare(page.getDeviceImage("LMK", true), "qrc:/products/lumask")
            compare(page.getDeviceImage("LMK", false), "qrc:/products/lumaskRadio")
            compare(page.getDeviceImage("BRL", false), "qrc:/products/brisel")
            compare(page.getDeviceImage("XYZ", false), "")
            page.ensureVisible(null, null, 0)
            page.backPressed()
            compare(mainForm.backs.length, 1)
            page.isEditingData = true
            page.backPressed()
            compare(mainForm.backs.length, 1)
        }
    }
}
