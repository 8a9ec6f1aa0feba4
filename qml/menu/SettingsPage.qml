import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The base of the settings pages. Derived pages fill listModel in
// loadSettings() and write what the operator confirms in saveSetting(newValue)
// (or saveModel(array) for a set); the base draws the rows and opens their
// editors. The kind of a row follows from its fields:
//   isMenuItem             a menu entry: opens deeperMenu or runs executeFunction
//   values + currentModel  a set, edited on the multiple-choice page
//   values                 a choice, picked on the single-choice page
//   isTimeField            a time of day in ticks, edited in place
//   isDateField            a date in ticks, edited in place
//   anything else          a whole number edited in place (minValue, maxValue)
// A list model reads a number field that a row lacks as 0 and a list field as
// undefined, so only lists and flags decide the kind.
MenuItem {
    id: settingsPage

    property var settingsForm: undefined
    property bool somethingChanged: false
    property alias listViewDelegate: settingDelegate
    property var yesNoList: [{ "value": 0, "text": qsTr("No") }, { "value": 1, "text": qsTr("Yes") }]
    property var onOffList: [{ "value": 0, "text": qsTr("Off") }, { "value": 1, "text": qsTr("On") }]
    property var enabledDisabledList: [{ "value": 0, "text": qsTr("Disabled") }, { "value": 1, "text": qsTr("Enabled") }]
    // What an empty time or date field shows. A page that sets neither gets
    // the blank text of the field's mask.
    property string emptyTimeString: blankOfMask(timeMask())
    property string emptyDateString: blankOfMask(dateMask())
    // The field whose text is being edited.
    property var editingField: null

    isEditingData: editingField !== null
    textF1: isEditingData ? qsTr("CANCEL") : qsTr("BACK")
    textF3: isEditingData ? qsTr("CONFIRM") : qsTr("SELECT")
    menuDelegate: settingDelegate

    // ---- Hooks that derived pages replace ----

    function loadSettings() {
    }

    function saveSetting(newValue) {
    }

    function saveModel(array) {
    }

    // ---- Rows ----

    function has(row, field) {
        return row !== undefined && row !== null && row[field] !== undefined && row[field] !== null
    }

    function isMenuRow(row) {
        return has(row, "isMenuItem") && row.isMenuItem === true
    }

    function isSetRow(row) {
        return !isMenuRow(row) && has(row, "values") && has(row, "currentModel")
    }

    function isChoiceRow(row) {
        return !isMenuRow(row) && has(row, "values") && !has(row, "currentModel")
    }

    function isTimeRow(row) {
        return !isMenuRow(row) && !has(row, "values") && row.isTimeField === true
    }

    function isDateRow(row) {
        return !isMenuRow(row) && !has(row, "values") && row.isDateField === true && row.isTimeField !== true
    }

    function choiceText(values, value) {
        if (values !== undefined && values !== null) {
            for (var n = 0; n < values.count; ++n) {
                if (values.get(n).value === value)
                    return values.get(n).text
            }
        }
        return ""
    }

    // The texts of the chosen values, in the order of the choices.
    function setText(values, chosen) {
        if (values === undefined || values === null || chosen === undefined || chosen === null)
            return ""
        var texts = []
        for (var n = 0; n < values.count; ++n) {
            var value = values.get(n).value
            for (var m = 0; m < chosen.count; ++m) {
                if (chosen.get(m).value === value) {
                    texts.push(values.get(n).text)
                    break
                }
            }
        }
        return texts.join(", ")
    }

    function timeMask() {
        return typeof dateTimeUtil !== "undefined" ? dateTimeUtil.getTimeMask(Kov3Enum.TIME_PRECISION_SEC) : ""
    }

    function dateMask() {
        return typeof dateTimeUtil !== "undefined" ? dateTimeUtil.getDateMask() : ""
    }

    // What a masked field shows with nothing typed: every input position
    // drawn with the blank character, the separators as they are.
    function blankOfMask(mask) {
        if (mask === undefined || mask === null || mask === "")
            return ""
        var parts = String(mask).split(";")
        var blank = parts.length > 1 && parts[1] !== "" ? parts[1].charAt(0) : " "
        var shown = ""
        var format = parts[0]
        for (var n = 0; n < format.length; ++n) {
            var c = format.charAt(n)
            if (c === "\\" && n + 1 < format.length) {
                shown += format.charAt(++n)
            } else if ("AaNnXx90Dd#HhBb".indexOf(c) >= 0) {
                shown += blank
            } else if ("<>!".indexOf(c) < 0) {
                shown += c
            }
        }
        return shown
    }

    function goDeeper() {
        var index = listView.currentIndex
        if (index < 0 || index >= listModel.count)
            return
        var row = listModel.get(index)
        selectedItem = row
        if (isMenuRow(row)) {
            if (row.deeperMenu !== undefined && row.deeperMenu !== null && row.deeperMenu !== "") {
                if (row.isUnavailable === true)
                    return
                var deeper = pushMenu(row.deeperMenu, has(row, "parameters") ? row.parameters : undefined)
                if (deeper && deeper.popping)
                    deeper.popping.connect(settingsPage.exitFromDeeperMenu)
            } else {
                executeFunction(row.id)
            }
            return
        }
        if (!isChoiceRow(row) && !isSetRow(row)) {
            var delegate = listView.itemAtIndex(index)
            if (delegate)
                delegate.startEdit()
            return
        }
        var page = isSetRow(row)
                ? pushMenu("qrc:/menu/MultiSelectionMenu.qml",
                           { "title": row.text, "currentModel": row.currentModel, "listModel": row.values })
                : pushMenu("qrc:/menu/SelectionMenu.qml",
                           { "title": row.text, "currentValue": row.currentValue, "listModel": row.values })
        settingsForm = page ? page : undefined
        if (page)
            page.popping.connect(settingsFormPopping)
    }

    // Back from a selection page, which still exists: its value is handed on
    // also when it was left without a pick.
    function settingsFormPopping() {
        if (settingsForm) {
            if (settingsForm.currentModel !== undefined && settingsForm.currentModel !== null
                    && settingsForm.currentValues === undefined) {
                var array = []
                var chosen = settingsForm.currentModel
                for (var n = 0; n < chosen.count; ++n)
                    array.push({ "value": chosen.get(n).value, "text": chosen.get(n).text })
                saveModel(array)
            } else {
                saveSetting(settingsForm.currentValue)
            }
        }
        settingsForm = undefined
        selectedItem = undefined
        somethingChanged = true
        listView.forceActiveFocus()
    }

    function functionButtons(event) {
        switch (event.key) {
        case Kov3Enum.QKEY_F1:
        case Kov3Enum.QKEY_F2:
        case Kov3Enum.QKEY_ARR_LEFT:
            if (isEditingData)
                editingField.cancelEdit()
            else
                backPressed()
            break
        case Kov3Enum.QKEY_ARR_RIGHT:
        case Kov3Enum.QKEY_RETURN:
        case Kov3Enum.QKEY_F3:
        case Kov3Enum.QKEY_F4:
            if (isEditingData)
                editingField.confirmEdit()
            else
                goDeeper()
            break
        }
    }

    Component.onCompleted: settingsPage.loadSettings()

    Component {
        id: settingDelegate

        Item {
            id: settingRow
            objectName: "settingRow"

            readonly property bool isMenu: settingsPage.isMenuRow(model)
            readonly property bool isSet: settingsPage.isSetRow(model)
            // Choice and set rows are drawn alike: a label over a value text.
            readonly property bool isChoice: settingsPage.isChoiceRow(model) || isSet
            readonly property bool isTime: settingsPage.isTimeRow(model)
            readonly property bool isDate: settingsPage.isDateRow(model)
            readonly property bool isField: !isMenu && !isChoice
            readonly property var rowValue: model.currentValue
            readonly property bool isCurrent: ListView.isCurrentItem
            // A set's texts are read again whenever its model changes.
            property int setChange: 0
            readonly property string valueText: isSet ? (setChange, settingsPage.setText(model.values, model.currentModel))
                                                      : isChoice ? settingsPage.choiceText(model.values, rowValue) : ""
            property string textBeforeEdit: ""
            // A list model reads a limit that a row lacks as 0 when another
            // row has one: limits of 0 to 0 are read as no limits at all.
            readonly property bool hasNoLimits: (model.minValue === undefined || model.minValue === 0)
                                                && (model.maxValue === undefined || model.maxValue === 0)
            readonly property bool hasMin: model.minValue !== undefined && model.minValue !== null && !hasNoLimits
            readonly property bool hasMax: model.maxValue !== undefined && model.maxValue !== null && !hasNoLimits

            width: listView.width
            height: isMenu ? menuRow.height : isChoice ? 93 : field.height

            // A list model gives a row without a value the 0 of the other
            // rows' values: a time or date of 0 counts as no value.
            function hasValue() {
                return rowValue !== undefined && rowValue !== null && !((isTime || isDate) && rowValue === 0)
            }

            // The text of the value: none for no value, and for a number 0
            // where 0 lies below the row's limits.
            function valueToText(value) {
                if (value === undefined || value === null || ((isTime || isDate) && value === 0))
                    return ""
                if (isTime)
                    return dateTimeUtil.displayCronoTime(value, Kov3Enum.TIME_PRECISION_SEC + Kov3Enum.QRIGHT_OVERWRITE).trim()
                if (isDate)
                    return dateTimeUtil.displayDate(value)
                if (value === 0 && model.minValue !== 0)
                    return ""
                return String(value)
            }

            function emptyText() {
                return isTime ? settingsPage.emptyTimeString : isDate ? settingsPage.emptyDateString : ""
            }

            // The entry as a value; undefined for an empty or invalid one.
            function entryValue() {
                if (isTime || isDate) {
                    var shown = field.displayText
                    if (shown === emptyText() || field.text.replace(/[^0-9]/g, "") === "")
                        return undefined
                    if (isTime)
                        return dateTimeUtil.checkTime(shown) ? dateTimeUtil.stringToTimeWithPointQML(shown) : undefined
                    return dateTimeUtil.checkDate(shown) ? dateTimeUtil.stringToDateWithPointQML(shown) : undefined
                }
                var text = field.text.trim()
                return text === "" || isNaN(Number(text)) ? undefined : parseInt(text, 10)
            }

            function startEdit() {
                field.textField.forceActiveFocus()
            }

            function endEdit() {
                settingsPage.editingField = null
                field.setTextFocus(false)
                listView.forceActiveFocus()
            }

            function showText(text) {
                if (field.inputMask !== "")
                    field.inputMask = ""
                field.text = text
            }

            function cancelEdit() {
                endEdit()
                showText(textBeforeEdit)
            }

            // A number outside the limits keeps the edit open; an empty or
            // invalid entry ends it with the old text unless the row takes
            // "no value".
            function confirmEdit() {
                var value = entryValue()
                if (!isTime && !isDate && value !== undefined
                        && ((hasMin && value < model.minValue) || (hasMax && value > model.maxValue)))
                    return
                var row = listModel.get(index)
                endEdit()
                if (value === undefined && row.allowUndefined !== true) {
                    showText(textBeforeEdit)
                    return
                }
                settingsPage.selectedItem = row
                settingsPage.somethingChanged = true
                settingsPage.saveSetting(value)
                textBeforeEdit = valueToText(value)
                showText(textBeforeEdit)
            }

            onRowValueChanged: {
                if (isField && settingsPage.editingField !== settingRow)
                    showText(valueToText(rowValue))
            }

            Component.onCompleted: {
                if (isField)
                    showText(valueToText(rowValue))
            }

            Connections {
                target: settingRow.isSet ? model.currentModel : null
                ignoreUnknownSignals: true
                function onCountChanged() { settingRow.setChange++ }
            }

            RowItem {
                id: choiceRow
                objectName: "choiceRow"
                anchors.fill: parent
                visible: settingRow.isChoice
                isGrouped: settingsPage.isGrouped
                isRightImageVisible: true
                onRowSelected: {
                    listView.currentIndex = index
                    settingsPage.goDeeper()
                }

                Column {
                    x: 10
                    width: 391
                    height: 75
                    anchors.verticalCenter: parent.verticalCenter

                    Text {
                        objectName: "settingLabel"
                        width: parent.width
                        // A long label shrinks rather than run under the arrow.
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 14
                        text: model.text
                        font.family: Style.fontDefault
                        font.bold: true
                        font.pixelSize: 20
                        font.capitalization: Font.AllUppercase
                        color: settingRow.isCurrent ? Style.colorFocus1_Base : Style.colorLevel6_Base
                    }

                    Item {
                        width: parent.width
                        height: valueText.height

                        Text {
                            id: valueText
                            objectName: "settingValue"
                            width: parent.width - rightText.width
                            elide: Text.ElideRight
                            text: settingRow.valueText !== "" ? settingRow.valueText : qsTr("None")
                            opacity: settingRow.valueText !== "" ? 1 : 0.5
                            font.family: Style.fontMedium
                            font.pixelSize: 32
                            color: settingRow.isCurrent ? Style.colorFocus0_Base : Style.colorAccent_Base
                        }

                        Text {
                            id: rightText
                            objectName: "settingTextRight"
                            anchors.right: parent.right
                            text: model.textRight !== undefined && model.textRight !== null ? model.textRight : ""
                            font: valueText.font
                            color: valueText.color
                        }
                    }
                }
            }

            RowItem {
                id: menuRow
                objectName: "menuRow"
                visible: settingRow.isMenu
                iconName: model.iconName !== undefined && model.iconName !== null ? model.iconName : ""
                text: model.text !== undefined && model.text !== null ? model.text : ""
                isGrouped: settingsPage.isGrouped
                isRightImageVisible: (model.deeperMenu !== undefined && model.deeperMenu !== null
                                      && model.deeperMenu !== "") || model.isRightImageVisible === true
                enabled: model.enabled !== false
                onRowSelected: {
                    listView.currentIndex = index
                    settingsPage.goDeeper()
                }

                RoundedRectangle {
                    objectName: "unavailableVeil"
                    anchors.fill: parent
                    radius: menuRow.radius
                    color: Style.colorLevel1_Base
                    opacity: 0.5
                    visible: model.isUnavailable === true
                }
            }

            IntValidator {
                id: numberValidator
                bottom: settingRow.hasMin ? model.minValue : 0
                top: settingRow.hasMax ? model.maxValue : 2147483647
            }

            TextFieldItem {
                id: field
                objectName: settingRow.isTime ? "txtTime" : settingRow.isDate ? "txtDate" : "txtValue"
                width: parent.width
                visible: settingRow.isField
                infoText: model.text !== undefined ? String(model.text).toUpperCase() : ""
                backgroundText: settingRow.isTime || settingRow.isDate
                                ? (settingRow.hasValue() ? settingRow.valueToText(settingRow.rowValue)
                                                         : settingRow.emptyText())
                                : qsTr("None")
                isSelected: focus || settingRow.isCurrent
                backgroundColor: isSelected ? Style.colorFocusA_Base : Style.colorLevel1_Base
                backgroundTextColor: isSelected ? Style.colorFocus0_Base : Style.colorAccent_Base
                backgroundTextOpacity: 0.5
                maximumLength: settingRow.isTime || settingRow.isDate ? 32767 : 5
                font.family: settingRow.isTime || settingRow.isDate ? Style.fontNumbersMedium : Style.fontDefault
                // The first digit typed replaces the number shown.
                selectAllWhenFocused: !settingRow.isTime && !settingRow.isDate
                inputMethodHints: Qt.ImhDigitsOnly
                validator: settingRow.isTime || settingRow.isDate ? null : numberValidator

                onTextActiveFocusChanged: {
                    if (textActiveFocus) {
                        settingRow.textBeforeEdit = text
                        listView.currentIndex = index
                        settingsPage.selectedItem = listModel.get(index)
                        settingsPage.editingField = settingRow
                        var mask = settingRow.isTime ? settingsPage.timeMask()
                                                     : settingRow.isDate ? settingsPage.dateMask() : ""
                        if (mask !== "" && inputMask !== mask) {
                            // The stored text is put in again under the mask.
                            // digits only, so that a date shown with another
                            // separator than the entry's fills the mask right.
                            var digits = text.replace(/[^0-9]/g, "")
                            inputMask = mask
                            text = digits
                            textField.cursorPosition = 0
                        }
                    } else if (settingsPage.editingField === settingRow) {
                        // Left without a confirmation: a valid typed time stays
                        // shown, anything else returns to the text before.
                        settingsPage.editingField = null
                        if (settingRow.isTime && dateTimeUtil.checkTime(displayText))
                            return
                        settingRow.showText(settingRow.isField && !settingRow.isTime && !settingRow.isDate
                                            ? settingRow.valueToText(settingRow.rowValue) : settingRow.textBeforeEdit)
                    }
                }

                onKeyPressed: (event) => {
                    switch (event.key) {
                    case Kov3Enum.QKEY_RETURN:
                    case Kov3Enum.QKEY_ENTER:
                        event.accepted = true
                        settingRow.confirmEdit()
                        break
                    case Kov3Enum.QKEY_ESCAPE:
                        event.accepted = true
                        settingRow.cancelEdit()
                        break
                    }
                }
            }
        }
    }
}
