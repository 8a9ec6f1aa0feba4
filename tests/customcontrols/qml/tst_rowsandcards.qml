import QtQuick
import QtQuick.Controls
import QtTest
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"
import "pages"

// Rows in a plain list, choice fields on a page, and the two cards.
Rectangle {
    id: applicationQML
    width: 480
    height: 854
    color: Style.colorLevel0_Base

    property int defaultWidth: 480
    property int defaultHeight: 854
    property int toolBarHeight: 32
    property int marginLeft: 15
    property int marginRight: 15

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
        id: drawer
        property bool opened: false
        function open() {
        }
        function close() {
        }
    }

    ListModel {
        id: listModel
        ListElement { text: "One" }
        ListElement { text: "Two" }
    }

    // A list whose rows highlight only while it has the focus.
    ListView {
        id: listView
        x: 15
        width: 450
        height: 200
        model: listModel
        spacing: 15
        delegate: RowItem {
            text: model.text
            highlightWhenFocused: true
        }
    }

    Item {
        id: elsewhere
        focus: true
    }

    SelectionPage {
        id: selectionPage
        y: 220
        height: 300
    }

    Column {
        id: cards
        x: 10
        y: 20
        visible: false

        ComponentCardExpandable {
            id: cardA
            text: "Option A"
            Rectangle {
                id: contentControl
                width: 100
                height: 50
                color: "red"
                property int taps: 0
                MouseArea {
                    anchors.fill: parent
                    onClicked: contentControl.taps += 1
                }
            }
        }

        ComponentCardExpandable {
            id: cardB
            text: "Option B"
        }
    }

    ValidationCard {
        id: validationCard
        y: 600
    }

    TestCase {
        name: "RowsAndCards"
        when: windowShown

        // ---- RowItem ----

        function test_highlightWhenFocused() {
            var row = listView.itemAtIndex(0)
            elsewhere.forceActiveFocus()
            listView.focus = false
            compare(listView.currentIndex, 0)
            verify(!row.isSelected)
            verify(Qt.colorEqual(row.backgroundRectangle.color, Style.colorLevel1_Base))
            listView.forceActiveFocus()
            verify(row.isSelected)
            verify(Qt.colorEqual(row.backgroundRectangle.color, Style.colorFocusA_Base))
            verify(Qt.colorEqual(findChild(row, "textRow").color, Style.colorFocus0_Base))
        }

        // ---- SelectionItem ----

        function test_selectionTapAndKeys() {
            var page = selectionPage
            page.deeper = []
            page.pressed = []
            page.first.enabled = true
            page.second.enabled = true
            page.second.isRightImageVisible = true
            mouseClick(page.second)
            tryCompare(page, "deeper", ["second"])
            verify(page.second.activeFocus)
            verify(Qt.colorEqual(findChild(page.second, "background").color, Style.colorFocusA_Base))
            verify(Qt.colorEqual(findChild(page.first, "background").color, Style.colorLevel1_Base))
            keyClick(Qt.Key_Right)
            compare(page.deeper, ["second", "second"])
            // Every other key goes on to the page.
            for (var key of [Qt.Key_Left, Qt.Key_Up, Qt.Key_Down, Qt.Key_Return, Qt.Key_F1])
                keyClick(key)
            compare(page.deeper.length, 2)
            compare(page.pressed, [Qt.Key_Left, Qt.Key_Up, Qt.Key_Down, Qt.Key_Return, Qt.Key_F1])
        }

        function test_selectionRefuses_data() {
            return [
                { tag: "disabled", enabled: false, image: true, lock: true },
                { tag: "no right image", enabled: true, image: false, lock: false },
            ]
        }

        function test_selectionRefuses(row) {
            var page = selectionPage
            page.second.enabled = row.enabled
            page.second.isRightImageVisible = row.image
            page.first.forceActiveFocus()
            page.deeper = []
            page.pressed = []
            var image = findChild(page.second, "rightImage")
            compare(image.visible, row.image)
            compare(String(image.source), row.lock ? "qrc:/icons/InputField_lock" : "qrc:/icons/Common_subMenu")
            mouseClick(page.second)
            wait(50)
            compare(page.deeper, [])
            if (row.enabled) {
                page.second.forceActiveFocus()
                keyClick(Qt.Key_Right)
                compare(page.deeper, [])
                // Not taken by the field: it reached the page.
                compare(page.pressed, [Qt.Key_Right])
            }
            page.second.enabled = true
            page.second.isRightImageVisible = true
        }

        // ---- ComponentCardExpandable ----

        function test_cards() {
            cards.visible = true
            cardA.checked = false
            cardB.checked = false
            compare(cardA.height, 66)
            mouseClick(cardA, 200, 30)
            verify(cardA.checked)
            tryCompare(cardA, "height", 640)
            verify(findChild(cardA, "radioButtonContent").visible)
            mouseClick(cardA, 200, 30)
            verify(!cardA.checked)
            tryCompare(cardA, "height", 66)
            verify(!findChild(cardA, "radioButtonContent").visible)
            // Tapping a sibling moves the expansion.
            mouseClick(cardA, 200, 30)
            tryCompare(cardA, "height", 640)
            mouseClick(cardB, 200, 30)
            verify(cardB.checked)
            verify(!cardA.checked)
            tryCompare(cardA, "height", 66)
            tryCompare(cardB, "height", 640)
            // A control inside the content takes its tap; empty content closes.
            mouseClick(cardA, 200, 30)
            tryCompare(cardA, "height", 640)
            var taps = contentControl.taps
            mouseClick(contentControl)
            compare(contentControl.taps, taps + 1)
            verify(cardA.checked)
            mouseClick(cardA, 300, 400)
            verify(!cardA.checked)
            cards.visible = false
        }

        function test_cardLook() {
            cardA.checked = true
            verify(Qt.colorEqual(findChild(cardA, "cardBackground").color, Style.colorLevel6_Base))
            verify(Qt.colorEqual(findChild(cardA, "txtRadioButton").color, Style.colorLevel0_Base))
            compare(findChild(cardA, "txtRadioButton").text, "Option A")
            var indicator = cardA.indicator
            compare(indicator.width, 30)
            compare(indicator.x, 15)
            compare(indicator.y, 18)
            verify(Qt.colorEqual(indicator.color, Style.colorLevel6_Base))
            cardA.checked = false
            verify(Qt.colorEqual(findChild(cardA, "cardBackground").color, "#262626"))
            verify(Qt.colorEqual(indicator.color, Style.colorLevel0_Base))
            verify(Qt.colorEqual(indicator.border.color, Style.colorLevel6_Base))
        }

        // ---- ValidationCard ----

        function test_validation_data() {
            return [
                { tag: "not validated", error: undefined, selected: false, line: Style.colorLevel2_Base },
                { tag: "not validated, selected", error: undefined, selected: true, line: Style.colorLevel0_Base },
                { tag: "error", error: true, selected: false, line: "red" },
                { tag: "error, selected", error: true, selected: true, line: "red" },
                { tag: "false reads as not validated", error: false, selected: false, line: Style.colorLevel2_Base },
                { tag: "false, selected", error: false, selected: true, line: Style.colorLevel0_Base },
            ]
        }

        function test_validation(row) {
            validationCard.error = true
            validationCard.isSelected = row.selected
            validationCard.error = row.error
            var line = findChild(validationCard, "statusLine")
            verify(Qt.colorEqual(line.color, row.line), "line " + line.color)
            compare(line.width, 410)
            compare(validationCard.height - (line.y + line.height), 20)
            compare(validationCard.x, 15)
            compare(validationCard.width, 450)
            verify(Qt.colorEqual(validationCard.color, row.selected ? Style.colorAccent_Base : Style.colorLevel1_Base))
            compare(findChild(validationCard, "textInfo").font.capitalization, Font.AllUppercase)
        }
    }
}
