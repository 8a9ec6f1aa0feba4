import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// One monochrome icon, recoloured by the "svg" image provider, with an
// optional second icon drawn over it in its own colour.
Item {
    id: root

    width: 24
    height: 24

    property var source
    property var color
    property var sourceOverlay
    property var colorOverlay
    // Renders zoom times the pixels and scales them down again.
    property int zoom: 1

    // "image://svg//<address>?color=<colour>": a colour value reads "#rrggbb"
    // (or "#aarrggbb" when not opaque), a colour name is passed as it is.
    function imageAddress(address, colour) {
        if (address === undefined || address === null)
            return ""
        if (colour === undefined || colour === null)
            return "image://svg//" + address
        return "image://svg//" + address + "?color=" + String(colour).replace("#", "%23")
    }

    function isShown(address) {
        return address !== undefined && address !== null && String(address) !== ""
    }

    Image {
        id: image
        anchors.centerIn: parent
        width: root.width * root.zoom
        height: root.height * root.zoom
        source: root.imageAddress(root.source, root.color)
        sourceSize: Qt.size(Math.round(root.width * root.zoom), Math.round(root.height * root.zoom))
        scale: 1 / root.zoom
        visible: root.isShown(root.source)
    }

    Image {
        id: imageOverlay
        anchors.centerIn: parent
        width: root.width * root.zoom
        height: root.height * root.zoom
        source: root.imageAddress(root.sourceOverlay, root.colorOverlay)
        sourceSize: Qt.size(Math.round(root.width * root.zoom), Math.round(root.height * root.zoom))
        scale: 1 / root.zoom
        visible: root.isShown(root.sourceOverlay)
    }
}
