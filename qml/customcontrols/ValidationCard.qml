import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// An information card with a caption and a status line that turns red when
// the validation failed.
Rectangle {
    id: validationCard

    property bool isSelected: false
    // undefined: not validated; true: an error. false reads as not validated.
    property var error: undefined
    property string infoText: "Info-Text"

    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.leftMargin: marginLeft
    anchors.rightMargin: marginRight
    height: 127
    radius: 10
    color: isSelected ? Style.colorAccent_Base : Style.colorLevel1_Base

    Text {
        id: textInfo
        objectName: "textInfo"
        x: 20
        y: 20
        text: validationCard.infoText
        font.family: Style.fontDefault
        font.bold: true
        font.pixelSize: 20
        font.capitalization: Font.AllUppercase
        color: validationCard.isSelected ? Style.colorLevel0_Base : Style.colorLevel2_Base
    }

    Rectangle {
        id: statusLine
        objectName: "statusLine"
        width: 410
        height: 2
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        color: validationCard.error === true ? "red"
                                             : (validationCard.isSelected ? Style.colorLevel0_Base : Style.colorLevel2_Base)
    }
}
