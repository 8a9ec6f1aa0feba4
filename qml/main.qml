import QtQuick
import QtQuick.Window
import veltrano.Orvix 1.0

Window {
    id: mainForm
    objectName: "MainForm"
    width: 480
    height: 854
    visible: true
    color: Style.backgroundColor
    title: Qt.application.name + " - " + Qt.application.version

    Text {
        anchors.centerIn: parent
        text: Qt.application.name
        font.family: Style.fontFamily
        font.pixelSize: Style.fontSizeTitle
        color: Style.textColor
    }
}
