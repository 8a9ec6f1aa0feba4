import QtQuick
import "qrc:/customcontrols"

// A device page with its cards: the cards reach the page's functions by name.
AppStackItem {
    id: page
    objectName: "deviceCardsPage"

    property alias btCard: btCard
    property alias usbCard: usbCard

    BluetoothComponent {
        id: btCard
        x: 15
        width: 450
        height: 119
    }

    UsbDeviceComponent {
        id: usbCard
        x: 15
        y: 130
        width: 450
        height: 119
    }
}
