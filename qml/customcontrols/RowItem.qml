import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// One row of a list menu or selection list: icon, text and the arrow to a
// deeper page. The current row is drawn highlighted; in a grouped list the
// rows of a group join into one card. It reads listView and listModel where
// its delegate is created.
Item {
    id: rowItem

    property string iconName: ""
    property string text: ""
    property int leftIconSize: 36
    property int leftIconMargin: 10
    property bool isRightImageVisible: false
    property string rightImageName: "Common_subMenu"
    property int rightImageSize: 24
    property int rightImageMargin: 15
    property bool isGrouped: false
    property bool highlightWhenFocused: false
    property int radius: 10
    property bool isSelected: (!highlightWhenFocused || listView.focus) && listView.currentIndex === rowIndex()
    property string listSection: ListView.section !== undefined && ListView.section !== null ? ListView.section : ""
    property alias backgroundRectangle: backgroundRectangle
    property alias font: textRow.font
    property alias imgForward: imgForward
    property alias imgIcon: imgIcon

    // The corners that the neighbours of the row close.
    readonly property bool isTopSquared: isGrouped && (isSameGroupAs(rowIndex() - 1) || isTitledSection())
    readonly property bool isBottomSquared: isGrouped && rowIndex() !== -1 && rowIndex() !== rowCount() - 1
                                            && isSameGroupAs(rowIndex() + 1)

    signal rowSelected()

    width: listView.width
    height: 64

    function getImage(path) {
        return path === undefined || path === null || path === "" ? "" : "qrc:/resources/" + path
    }

    function getIcon(path) {
        return path === undefined || path === null || path === "" ? "" : "qrc:/icons/" + path
    }

    function rowIndex() {
        return typeof index === "number" ? index : -1
    }

    function rowCount() {
        return typeof listModel !== "undefined" && listModel ? listModel.count : 0
    }

    function ownGroup() {
        return typeof model !== "undefined" && model ? model.group : undefined
    }

    // Group values match only when strictly equal: a number never matches a text.
    function isSameGroupAs(other) {
        if (rowIndex() < 0 || other < 0 || other >= rowCount())
            return false
        return listModel.get(other).group === ownGroup()
    }

    // A titled group's heading rounds the card's top corners.
    function isTitledSection() {
        var section = listSection
        return section !== "" && isNaN(section) && section.split(",").length > 1
    }

    Rectangle {
        id: backgroundRectangle
        objectName: "backgroundRectangle"
        anchors.fill: parent
        radius: rowItem.radius
        color: rowItem.isSelected ? Style.colorFocusA_Base : Style.colorLevel1_Base

        Rectangle {
            id: topPatch
            objectName: "topPatch"
            anchors.top: parent.top
            width: parent.width
            height: rowItem.radius
            color: parent.color
            visible: rowItem.isTopSquared
        }

        Rectangle {
            id: bottomPatch
            objectName: "bottomPatch"
            anchors.bottom: parent.bottom
            width: parent.width
            height: rowItem.radius
            color: parent.color
            visible: rowItem.isBottomSquared
        }
    }

    SvgImage {
        id: imgIcon
        objectName: "imgIcon"
        width: rowItem.leftIconSize
        height: rowItem.leftIconSize
        anchors.left: parent.left
        anchors.leftMargin: rowItem.leftIconMargin
        anchors.verticalCenter: parent.verticalCenter
        color: rowItem.isSelected ? Style.colorFocus0_Base : Style.colorAccent_Base
        source: rowItem.getIcon(rowItem.iconName)
        visible: rowItem.iconName !== ""
    }

    Text {
        id: textRow
        objectName: "textRow"
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: rowItem.iconName !== "" ? imgIcon.right : parent.left
        anchors.leftMargin: rowItem.iconName !== "" ? 10 : 20
        anchors.right: rowItem.isRightImageVisible ? imgForward.left : parent.right
        anchors.rightMargin: rowItem.iconName !== "" ? 10 : 15
        text: rowItem.text
        color: rowItem.isSelected ? Style.colorFocus0_Base : Style.colorLevel6_Base
        font.family: Style.fontMedium
        font.pixelSize: 32
        elide: Text.ElideRight
    }

    SvgImage {
        id: imgForward
        objectName: "imgForward"
        width: rowItem.rightImageSize
        height: rowItem.rightImageSize
        anchors.right: parent.right
        anchors.rightMargin: rowItem.rightImageMargin
        anchors.verticalCenter: parent.verticalCenter
        color: rowItem.isSelected ? Style.colorFocus0_Base : Style.colorLevel6_Base
        source: rowItem.getIcon(rowItem.rightImageName)
        visible: rowItem.isRightImageVisible
    }

    // The row becomes current before the page hears of the tap.
    MouseAreaItem {
        id: mouseArea
        objectName: "rowMouseArea"
        anchors.fill: parent
        onClickedEvent: {
            listView.currentIndex = rowItem.rowIndex()
            rowItem.rowSelected()
        }
    }
}
