import QtQuick
import QtQuick.Controls
import QtTest
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"
import "pages"

// The device cards inside a page, which gives them getDeviceImage and getIcon.
Item {
    id: applicationQML
    width: 480
    height: 854

    property int defaultWidth: 480
    property int defaultHeight: 854
    property int toolBarHeight: 32

    QtObject {
        id: application
        property string currentLanguage: "en_EN"
        property bool isClosing: false
        property bool isRaceClosing: false
        function getRaceName(idProgram) {
            return ""
        }
    }

    DeviceCardsPage {
        id: page
        y: 32
    }

    property alias btCard: page.btCard
    property alias usbCard: page.usbCard

    TestCase {
        name: "DeviceCards"
        when: windowShown

        function part(card, name) {
            var item = findChild(card, name)
            verify(item, name)
            return item
        }

        function test_bluetooth_data() {
            var C = BTDevicesEnum.QBT_CONNECTED, D = BTDevicesEnum.QBT_DISCONNECTED, S = BTDevicesEnum.QBT_SEARCHING
            var green = Style.colorGreen, red = Style.colorRed, yellow = Style.colorYellow
            var light = Style.colorLevel6_Over, dark = Style.colorLevel0_Over
            return [
                { tag: "BRL connected 97", device: { deviceType: "BRL", name: "Link", status: "connected", statusValue: C, serialNumber: 1234, batteryPerc: 97 },
                  picture: "qrc:/products/brisel", badge: green, badgeText: "CONNECTED", badgeTextColor: light,
                  detail: "SN 1234 \u00b7 97%", battery: "Settings_devicesBattery3" },
                { tag: "BRL connected 98", device: { deviceType: "BRL", name: "Link", status: "connected", statusValue: C, serialNumber: 1234, batteryPerc: 98 },
                  picture: "qrc:/products/brisel", badge: green, badgeText: "CONNECTED", badgeTextColor: light,
                  detail: "SN 1234 \u00b7 98%", battery: "Settings_devicesBattery4" },
                { tag: "LMK no radio 19", device: { deviceType: "LMK", isNoRadio: true, name: "Cell", status: "Connected", statusValue: C, serialNumber: "A7", batteryPerc: 19 },
                  picture: "qrc:/products/lumask", badge: green, badgeText: "CONNECTED", badgeTextColor: light,
                  detail: "SN A7 \u00b7 19%", battery: "Settings_devicesBattery0" },
                { tag: "LMK radio 40", device: { deviceType: "LMK", isNoRadio: false, name: "Cell", status: "connected", statusValue: C, serialNumber: 5, batteryPerc: 40.5 },
                  picture: "qrc:/products/lumaskRadio", badge: green, badgeText: "CONNECTED", badgeTextColor: light,
                  detail: "SN 5 \u00b7 40.5%", battery: "Settings_devicesBattery2" },
                { tag: "LMK radio absent, 20", device: { deviceType: "LMK", name: "Cell", status: "connected", statusValue: C, serialNumber: 5, batteryPerc: 20 },
                  picture: "qrc:/products/lumaskRadio", badge: green, badgeText: "CONNECTED", badgeTextColor: light,
                  detail: "SN 5 \u00b7 20%", battery: "Settings_devicesBattery1" },
                { tag: "PDK connected, no battery", device: { deviceType: "PDK", name: "Clock", status: "connected", statusValue: C, serialNumber: 77 },
                  picture: "qrc:/products/pendrel", badge: green, badgeText: "CONNECTED", badgeTextColor: light, detail: "SN 77" },
                { tag: "PDK disconnected 97", device: { deviceType: "PDK", name: "Clock", status: "disconnected", statusValue: D, serialNumber: 77, batteryPerc: 97 },
                  picture: "qrc:/products/pendrel", badge: red, badgeText: "DISCONNECTED", badgeTextColor: light, detail: "SN 77" },
                { tag: "OBR searching 97", device: { deviceType: "OBR", name: "Pod", status: "searching", statusValue: S, serialNumber: 3, batteryPerc: 97 },
                  picture: "", badge: yellow, badgeText: "SEARCHING", badgeTextColor: dark, detail: "SN 3" },
                { tag: "OBR without status", device: { deviceType: "OBR", name: "Pod", serialNumber: 3 },
                  picture: "", detail: "SN 3" },
                { tag: "APP", device: { deviceType: "APP", name: "Phone", status: "connected", statusValue: C, batteryPerc: 50 },
                  picture: "", generic: true, badge: green, badgeText: "CONNECTED", badgeTextColor: light, noDetail: true },
            ]
        }

        function test_bluetooth(row) {
            btCard.device = row.device
            compare(String(part(btCard, "imgIcon").source), row.picture)
            compare(part(btCard, "svgImage").visible, row.generic === true)
            compare(part(btCard, "textName").text, row.device.name)
            var badge = part(btCard, "badge")
            compare(badge.visible, row.badge !== undefined)
            if (row.badge !== undefined) {
                verify(Qt.colorEqual(badge.color, row.badge), "badge " + badge.color)
                compare(part(btCard, "textStatus").text, row.badgeText)
                verify(Qt.colorEqual(part(btCard, "textStatus").color, row.badgeTextColor))
                compare(badge.width, part(btCard, "textStatus").width + 12)
            }
            var detailRow = part(btCard, "detailRow")
            compare(detailRow.visible, !row.noDetail)
            if (!row.noDetail)
                compare(part(btCard, "textDetail").text, row.detail)
            var battery = part(btCard, "batteryImage")
            compare(battery.visible, row.battery !== undefined)
            if (row.battery !== undefined)
                compare(String(battery.source), "qrc:/icons/" + row.battery)
            if (row.picture !== "")
                tryCompare(part(btCard, "imgIcon"), "status", Image.Ready)
        }

        // The card follows a record assigned anew, not changes inside the one shown.
        function test_bluetoothFollowsAssignment() {
            var record = { deviceType: "LMK", isNoRadio: true, name: "Cell", status: "connected",
                           statusValue: BTDevicesEnum.QBT_CONNECTED, serialNumber: 11, batteryPerc: 97 }
            btCard.device = record
            compare(part(btCard, "textDetail").text, "SN 11 \u00b7 97%")
            record.batteryPerc = 10
            compare(part(btCard, "textDetail").text, "SN 11 \u00b7 97%")
            btCard.device = { deviceType: "BRL", name: "Link", status: "disconnected",
                              statusValue: BTDevicesEnum.QBT_DISCONNECTED, serialNumber: 12, batteryPerc: 10 }
            compare(String(part(btCard, "imgIcon").source), "qrc:/products/brisel")
            compare(part(btCard, "textName").text, "Link")
            compare(part(btCard, "textStatus").text, "DISCONNECTED")
            verify(Qt.colorEqual(part(btCard, "badge").color, Style.colorRed))
            compare(part(btCard, "textDetail").text, "SN 12")
            verify(!part(btCard, "batteryImage").visible)
        }

        // The panel is 450 x 119 from the root's corner whatever the root's size;
        // an app peer's name row alone is centred in the card.
        function test_bluetoothGeometry() {
            btCard.device = { deviceType: "APP", name: "Phone" }
            btCard.width = 300
            btCard.height = 60
            var panel = part(btCard, "backgroundRectangle")
            compare(panel.width, 450)
            compare(panel.height, 119)
            var name = part(btCard, "textName")
            var centre = function() { return name.mapToItem(panel, 0, name.height / 2).y }
            tryVerify(function() { return Math.abs(centre() - (2 + 117 / 2)) <= 1 }, 1000, "name row centred: " + centre())
            btCard.width = 450
            btCard.height = 119
            btCard.radiusBottomLeft = false
            verify(!panel.radiusBottomLeft)
            btCard.radiusBottomLeft = true
        }

        function test_usb_data() {
            return [
                { tag: "defaults", props: {}, badge: Style.colorGreen, text: "", width: 12 },
                { tag: "disconnected", props: { name: "Stick", status: "disconnected", statusValue: BTDevicesEnum.QBT_DISCONNECTED, whichDevice: "MASS STORAGE" },
                  badge: Style.colorRed, text: "DISCONNECTED" },
                { tag: "connecting", props: { name: "Adapter", status: "connecting", statusValue: BTDevicesEnum.QBT_CONNECTING, whichDevice: "SERIAL" },
                  badge: Style.colorYellow, text: "CONNECTING", dark: true },
            ]
        }

        function test_usb(row) {
            usbCard.name = row.props.name !== undefined ? row.props.name : ""
            usbCard.status = row.props.status !== undefined ? row.props.status : ""
            usbCard.statusValue = row.props.statusValue !== undefined ? row.props.statusValue : 0
            usbCard.whichDevice = row.props.whichDevice !== undefined ? row.props.whichDevice : ""
            var badge = part(usbCard, "badge")
            verify(badge.visible)
            verify(Qt.colorEqual(badge.color, row.badge))
            verify(Qt.colorEqual(badge.border.color, row.badge))
            compare(part(usbCard, "textStatus").text, row.text)
            verify(Qt.colorEqual(part(usbCard, "textStatus").color, row.dark ? Style.colorLevel0_Over : Style.colorLevel6_Over))
            if (row.width !== undefined)
                compare(badge.width, row.width)
            compare(part(usbCard, "textDetail").text, usbCard.whichDevice)
            verify(part(usbCard, "svgImage").visible)
            compare(String(part(usbCard, "svgImage").source), "qrc:/icons/Settings_devicesGeneric")
        }
    }
}
