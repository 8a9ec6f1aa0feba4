import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// The product logo with the software version under it: a fixed 480 x 228
// block at the top centre of its parent.
Item {
    id: itmLogoWrapper

    width: 480
    height: 228
    anchors.top: parent ? parent.top : undefined
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined

    Image {
        objectName: "logo"
        y: 90
        anchors.horizontalCenter: parent.horizontalCenter
        source: "qrc:/resources/orvix_logo.svg"
    }

    Text {
        objectName: "version"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        text: "v " + utils.getVersionNumber(true)
        color: Style.colorLevel6_Base
        font.family: Style.fontZelk
        font.pixelSize: 20
    }

    Utils {
        id: utils
    }
}
