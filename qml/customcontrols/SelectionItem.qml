import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// A choice field of a form page: caption and current value. A tap or Right
// asks the page to open the choice (its goDeeper()); the page stores the
// chosen value, which text then shows.
FocusScope {
    id: selectionItem

    property string title: ""
    property string text: ""
    property bool isRightImageVisible: true
    property bool bothTopRadius: true
    property bool bothBottomRadius: true

    readonly property bool canChoose: isRightImageVisible && enabled

    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    height: 93

    RoundedRectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        radius: 10
        radiusTopLeft: selectionItem.bothTopRadius
        radiusTopRight: selectionItem.bothTopRadius
        radiusBottomLeft: selectionItem.bothBottomRadius
        radiusBottomRight: selectionItem.bothBottomRadius
        color: selectionItem.focus ? Style.colorFocusA_Base : Style.colorLevel1_Base

        Item {
            id: textBlock
            height: 73
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.right: rightImage.left
            anchors.rightMargin: 10

            Text {
                id: textTitle
                objectName: "textTitle"
                anchors.top: parent.top
                width: parent.width
                height: 27
                verticalAlignment: Text.AlignVCenter
                text: selectionItem.title
                font.family: Style.fontSemiBold
                font.pixelSize: 20
                color: selectionItem.focus ? Style.colorFocus1_Base : Style.colorLevel6_Base
                elide: Text.ElideRight
            }

            Text {
                id: textValue
                objectName: "textValue"
                anchors.bottom: parent.bottom
                width: parent.width
                height: 44
                verticalAlignment: Text.AlignVCenter
                text: selectionItem.text
                font.family: Style.fontMedium
                font.pixelSize: 32
                color: selectionItem.focus ? Style.colorFocus1_Base : Style.colorAccent_Base
                elide: Text.ElideRight
            }
        }

        SvgImage {
            id: rightImage
            objectName: "rightImage"
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            color: selectionItem.focus ? Style.colorFocus1_Base : Style.colorLevel6_Base
            source: selectionItem.enabled ? getIcon("Common_subMenu") : getIcon("InputField_lock")
            visible: selectionItem.isRightImageVisible
        }

        MouseAreaItem {
            id: mouseArea
            anchors.fill: parent
            enabled: selectionItem.canChoose
            onClickedEvent: {
                selectionItem.forceActiveFocus()
                goDeeper()
            }
        }
    }

    // Only Right is the field's own; every other key goes on to the page.
    Keys.onPressed: (event) => {
        if (event.isAutoRepeat) {
            event.accepted = false
            return
        }
        if (event.key === Kov3Enum.QKEY_ARR_RIGHT && selectionItem.canChoose) {
            event.accepted = true
            goDeeper()
            return
        }
        event.accepted = false
    }
}
