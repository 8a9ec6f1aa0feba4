import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The base of the pages that show a device's or a connection's state: each
// row a header over a value. A row with `values` is a choice, picked on the
// single-choice page and handed to saveSetting(newValue); a row with
// `iconName` is an entry like a menu row; `deeperMenu` opens a page; the
// others run executeFunction(id), where a derived page may ask for a number
// (insertValue) or an address (insertIPAddress) through the input box.
// `isEditable`, `isLocked` and `isDisabled` choose the row's right-hand icon;
// a locked or disabled choice opens nothing but executeFunction.
MenuItem {
    id: infoPage

    property var settingsForm: undefined
    property var enabledDisabledList: [{ "value": 0, "text": qsTr("Disabled") }, { "value": 1, "text": qsTr("Enabled") }]
    property var onOffList: [{ "value": 0, "text": qsTr("Off") }, { "value": 1, "text": qsTr("On") }]
    property var yesNoList: [{ "value": 0, "text": qsTr("No") }, { "value": 1, "text": qsTr("Yes") }]
    property var serialTickType: [{ "value": SerialEnum.SER_TICK_DISABLED, "text": qsTr("Disabled") },
                                  { "value": SerialEnum.SER_TICK_SEC, "text": "1 s" },
                                  { "value": SerialEnum.SER_TICK_DEC, "text": "1/10 s" }]

    readonly property string infoColor: Style.colorYellow

    menuDelegate: infoDelegate

    // ---- Hooks that derived pages replace ----

    function loadSettings() {
    }

    function saveSetting(newValue) {
    }

    // ---- Rows ----

    function has(row, field) {
        return row !== undefined && row !== null && row[field] !== undefined && row[field] !== null
    }

    function isBlocked(row) {
        return row.isDisabled === true || row.isLocked === true
    }

    function valueText(row) {
        if (has(row, "values")) {
            for (var n = 0; n < row.values.count; ++n) {
                if (row.values.get(n).value === row.currentValue)
                    return row.values.get(n).text
            }
        }
        return has(row, "text") ? String(row.text) : ""
    }

    function goDeeper() {
        var index = listView.currentIndex
        if (index < 0 || index >= listModel.count)
            return
        var row = listModel.get(index)
        selectedItem = row
        if (has(row, "values") && !isBlocked(row)) {
            var page = pushMenu("qrc:/menu/SelectionMenu.qml",
                                { "title": row.header, "currentValue": row.currentValue, "listModel": row.values })
            if (page) {
                settingsForm = page
                page.popping.connect(settingsFormPopping)
            }
        } else if (has(row, "deeperMenu") && row.deeperMenu !== "") {
            pushMenu(row.deeperMenu, has(row, "parameters") ? row.parameters : undefined)
        } else {
            executeFunction(row.id)
        }
    }

    // Back from the single-choice page: a cancel hands on the value passed in.
    function settingsFormPopping() {
        if (settingsForm)
            saveSetting(settingsForm.currentValue)
        settingsForm = undefined
    }

    function canSelect() {
        if (!listView.activeFocus || listView.currentIndex < 0 || listView.currentIndex >= listModel.count)
            return true
        return !isBlocked(listModel.get(listView.currentIndex))
    }

    function isCancelKey(key) {
        return key === Kov3Enum.QKEY_F1 || key === Kov3Enum.QKEY_ESCAPE
    }

    function refuse(message) {
        utils.showInfoMessage(message, 3000, infoColor)
    }

    // Asks for a whole number; the old value comes back whenever the entry is
    // cancelled or refused, so that the caller can store the answer as it is.
    function insertValue(id, header, value, maxValue) {
        var key = inputBox.qmlShow(header, value === undefined || value === null ? "" : String(value),
                                   qsTr("CANCEL"), qsTr("OK"), "", "", "", Qt.ImhDigitsOnly)
        if (isCancelKey(key))
            return value
        var text = inputBox.resultString
        if (text === "")
            return value
        var number = parseInt(text, 10)
        if (isNaN(number)) {
            refuse(qsTr("Invalid entry"))
            return value
        }
        if (maxValue !== undefined && maxValue !== null && number > maxValue) {
            refuse(qsTr("Max is %1").arg(maxValue))
            return value
        }
        setListModelValue(id, "text", text)
        return number
    }

    // Asks for an IPv4 address in four groups of three digits.
    function insertIPAddress(ipAddress) {
        var start = utils.maskConvertFromIPAddress(ipAddress === undefined || ipAddress === null ? "" : ipAddress)
        if (start === "")
            start = "000.000.000.000"
        var key = inputBox.qmlShow(qsTr("Enter IP ADDRESS"), start, qsTr("CANCEL"), qsTr("OK"), "", "", "",
                                   Qt.ImhDigitsOnly, 100, "999.999.999.999;0")
        var typed = inputBox.resultString
        if (isCancelKey(key) || typed === "")
            return ipAddress
        var address = utils.ipAddressConvertFromMask(typed)
        if (address === "") {
            refuse(qsTr("Invalid IP ADDRESS"))
            return ipAddress
        }
        var groups = typed.split(".")
        var tooLarge = false
        for (var n = 0; n < groups.length; ++n) {
            if (parseInt(groups[n], 10) > 255)
                tooLarge = true
        }
        if (tooLarge || !isValidIPv4(address)) {
            refuse(qsTr("Format must be <0..255>.<0..255>.<0.255>.<0..255>"))
            return ipAddress
        }
        setListModelValue("ipAddress", "text", address)
        return address
    }

    function isValidIPv4(ip) {
        if (ip === undefined || ip === null)
            return false
        var parts = String(ip).split(".")
        if (parts.length !== 4)
            return false
        for (var n = 0; n < 4; ++n) {
            if (!/^(0|[1-9][0-9]{0,2})$/.test(parts[n]) || parseInt(parts[n], 10) > 255)
                return false
        }
        return true
    }

    Component.onCompleted: infoPage.loadSettings()

    Component {
        id: infoDelegate

        RowItem {
            id: infoRow
            objectName: "infoRow"

            readonly property bool isIconRow: model.iconName !== undefined && model.iconName !== null
                                              && model.iconName !== ""
            readonly property bool isCurrent: ListView.isCurrentItem
            readonly property bool hasValues: model.values !== undefined && model.values !== null
            readonly property bool isBlocked: model.isDisabled === true || model.isLocked === true

            height: isIconRow ? 64 : 93
            iconName: isIconRow ? model.iconName : ""
            text: isIconRow && model.text !== undefined && model.text !== null ? model.text : ""
            isRightImageVisible: (model.deeperMenu !== undefined && model.deeperMenu !== null && model.deeperMenu !== "")
                                 || model.hasDeeperMenu === true || isBlocked || model.isEditable === true || hasValues
            rightImageName: isBlocked ? "InputField_lock" : model.isEditable === true ? "InputField_edit"
                                                                                       : "Common_subMenu"
            onRowSelected: {
                listView.currentIndex = index
                infoPage.goDeeper()
            }

            Column {
                x: 10
                width: 391
                height: 75
                anchors.verticalCenter: parent.verticalCenter
                visible: !infoRow.isIconRow

                Text {
                    objectName: "infoHeader"
                    width: parent.width
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 14
                    text: model.header !== undefined && model.header !== null ? model.header : ""
                    font.family: Style.fontSemiBold
                    font.pixelSize: 20
                    font.capitalization: Font.AllUppercase
                    color: infoRow.isCurrent ? Style.colorLevel0_Base : Style.colorLevel6_Base
                }

                Text {
                    objectName: "infoValue"
                    width: parent.width
                    elide: Text.ElideRight
                    // Read again when the row's value or its choices change.
                    text: (model.currentValue, model.text, infoPage.valueText(listModel.get(index)))
                    font.family: Style.fontMedium
                    font.pixelSize: 32
                    color: infoRow.isCurrent ? Style.colorLevel0_Base : Style.colorAccent_Base
                }
            }

            Rectangle {
                objectName: "disabledVeil"
                anchors.fill: parent
                radius: infoRow.radius
                color: Style.colorLevel1_Base
                opacity: 0.5
                visible: model.isDisabled === true
            }
        }
    }
}
