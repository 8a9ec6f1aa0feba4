import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// One button of the side list at the right edge of a page. It reports the
// touch only; the page frame turns pages or passes the code on.
RoundedRectangle {
    id: root

    property string text: ""
    property var code: undefined
    property bool isReversed: false
    property int totalPages: 0
    property int currentPage: 0

    readonly property bool isNext: code !== undefined && code === OrvixEnum.BUTTON_NEXT

    signal clickedEvent()

    width: parent ? parent.width : 120
    height: 79
    radius: 10
    // The right corners touch the screen edge.
    radiusTopLeft: true
    radiusBottomLeft: true
    color: enabled ? Style.colorSideButton : Style.colorSideButtonDisabled

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 15
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Row {
            id: dots
            objectName: "pageDots"
            spacing: 4
            visible: root.isNext
            Repeater {
                model: root.totalPages
                Rectangle {
                    width: 8
                    height: 8
                    radius: 50
                    border.width: 2
                    border.color: Qt.rgba(Style.colorLevel5_Over.r, Style.colorLevel5_Over.g,
                                          Style.colorLevel5_Over.b, root.enabled ? 1 : 0.5)
                    color: index === root.currentPage ? border.color : "transparent"
                }
            }
        }

        Text {
            id: textButton
            objectName: "textButton"
            width: root.isNext ? implicitWidth : column.width
            text: root.text
            color: root.isReversed ? Style.colorAccent_Over : Style.colorLevel6_Over
            font.family: Style.fontSemiBold
            font.pixelSize: 20
            wrapMode: Text.WordWrap
            opacity: root.enabled ? 1 : 0.5

            SvgImage {
                id: arrow
                objectName: "arrow"
                width: 24
                height: 24
                visible: root.isNext
                source: getIcon("Common_subMenu")
                color: Style.colorLevel6_Over
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.right
                anchors.leftMargin: application.currentLanguage === "es_ES" ? -3 : 0
            }
        }
    }

    MouseAreaItem {
        anchors.fill: parent
        enabled: root.enabled
        onClickedEvent: root.clickedEvent()
    }
}
