import QtQuick
import QtQuick.Controls
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// One option of a choice, drawn as a card that expands while chosen to show
// the option's own settings. Sibling cards are exclusive: at most one is open.
RadioButton {
    id: radioButton

    default property alias _contentChildren: radioButtonContent.data

    width: 460
    height: checked ? 640 : 66

    Behavior on height {
        NumberAnimation {
            duration: 200
            easing.type: Easing.OutCubic
        }
    }

    contentItem: Item {}

    indicator: Rectangle {
        objectName: "indicator"
        x: 15
        y: 18
        z: 1
        width: 30
        height: 30
        radius: 15
        color: radioButton.checked ? Style.colorLevel6_Base : Style.colorLevel0_Base
        border.width: 2
        border.color: radioButton.checked ? Style.colorLevel0_Base : Style.colorLevel6_Base

        Rectangle {
            anchors.centerIn: parent
            width: 14
            height: 14
            radius: 7
            color: Style.colorLevel0_Base
        }
    }

    // Covers the card, so that a tap that no content control takes toggles
    // it, also closing a chosen card.
    MouseArea {
        objectName: "cardMouseArea"
        width: radioButton.width
        height: radioButton.height
        onClicked: radioButton.checked = !radioButton.checked
    }

    Rectangle {
        objectName: "cardBackground"
        anchors.fill: parent
        radius: 10
        color: radioButton.checked ? Style.colorLevel6_Base : "#262626"
    }

    Text {
        id: txtRadioButton
        objectName: "txtRadioButton"
        anchors.top: parent.top
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.leftMargin: 60
        text: radioButton.text
        font.family: Style.fontDefault
        font.pixelSize: 34
        color: radioButton.checked ? Style.colorLevel0_Base : Style.colorLevel6_Base
    }

    Item {
        id: radioButtonContent
        objectName: "radioButtonContent"
        anchors.top: txtRadioButton.bottom
        anchors.topMargin: 5
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 5
        anchors.left: parent.left
        anchors.leftMargin: 5
        anchors.right: parent.right
        anchors.rightMargin: 5
        visible: radioButton.checked
        clip: true
    }
}
