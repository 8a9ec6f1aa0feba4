import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The list of settings that derived pages fill in loadSettings() and write in
// saveSetting(newValue). A row with `values` is a choice, picked on the
// selection page; any other row is a number edited in place, limited by its
// `minValue` and `maxValue` (a list model reads a number field that a row
// lacks as 0, and a list field as undefined, so the choices decide the kind).
// Every value handed to the derived page marks the page as changed.
MenuItem {
    id: settingsPage

    property var settingsForm: undefined
    property bool somethingChanged: false
    property alias listViewDelegate: settingDelegate
    property var yesNoList: [{ "value": 0, "text": qsTr("No") }, { "value": 1, "text": qsTr("Yes") }]
    property var onOffList: [{ "value": 0, "text": qsTr("Off") }, { "value": 1, "text": qsTr("On") }]
    property var enabledDisabledList: [{ "value": 0, "text": qsTr("Disabled") }, { "value": 1, "text": qsTr("Enabled") }]
    // The number field whose text is being edited.
    property var editingField: null

    isEditingData: editingField !== null
    textF1: isEditingData ? qsTr("CANCEL") : qsTr("BACK")
    textF3: isEditingData ? qsTr("CONFIRM") : qsTr("SELECT")
    menuDelegate: settingDelegate

    // ---- Hooks that derived pages replace ----

    function saveSetting(newValue) {
    }

    // ---- Rows ----

    function isChoiceRow(row) {
        return row !== undefined && row !== null && row.values !== undefined && row.values !== null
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

    function goDeeper() {
        var index = listView.currentIndex
        if (index < 0 || index >= listModel.count)
            return
        var row = listModel.get(index)
        selectedItem = row
        if (!isChoiceRow(row)) {
            var delegate = listView.itemAtIndex(index)
            if (delegate)
                delegate.startEdit()
            return
        }
        var page = pushMenu("qrc:/menu/SelectionMenu.qml",
                            { "title": row.text, "currentValue": row.currentValue, "listModel": row.values })
        settingsForm = page
        if (page)
            page.popping.connect(settingsFormPopping)
    }

    // Back from the selection page, which still exists: its value is handed
    // on also when it was left without a pick.
    function settingsFormPopping() {
        if (settingsForm)
            saveSetting(settingsForm.currentValue)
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

            readonly property bool isChoice: settingsPage.isChoiceRow(model)
            readonly property var rowValue: model.currentValue
            readonly property bool isCurrent: ListView.isCurrentItem
            readonly property string valueText: isChoice ? settingsPage.choiceText(model.values, rowValue) : ""
            property string textBeforeEdit: ""

            width: listView.width
            height: isChoice ? 93 : numberField.height

            // The text of a number: none for no value, and for 0 where 0 lies
            // below the row's limits.
            function numberText() {
                if (rowValue === undefined || rowValue === null)
                    return ""
                if (rowValue === 0 && model.minValue !== 0)
                    return ""
                return String(rowValue)
            }

            function startEdit() {
                numberField.textField.forceActiveFocus()
            }

            function endEdit() {
                settingsPage.editingField = null
                numberField.setTextFocus(false)
                listView.forceActiveFocus()
            }

            function cancelEdit() {
                numberField.text = textBeforeEdit
                endEdit()
            }

            // A number outside the limits keeps the edit open; an empty one
            // ends it with the old text.
            function confirmEdit() {
                var text = numberField.text.trim()
                var value = text === "" || isNaN(Number(text)) ? undefined : parseInt(text, 10)
                if (value !== undefined && ((model.minValue !== undefined && value < model.minValue)
                                            || (model.maxValue !== undefined && value > model.maxValue)))
                    return
                var row = listModel.get(index)
                endEdit()
                if (value === undefined && row.allowUndefined !== true) {
                    numberField.text = textBeforeEdit
                    return
                }
                settingsPage.selectedItem = row
                settingsPage.somethingChanged = true
                settingsPage.saveSetting(value)
                numberField.text = numberText()
            }

            onRowValueChanged: {
                if (!isChoice && settingsPage.editingField !== settingRow)
                    numberField.text = numberText()
            }

            Component.onCompleted: {
                if (!isChoice)
                    numberField.text = numberText()
            }

            RowItem {
                id: choiceRow
                objectName: "choiceRow"
                anchors.fill: parent
                visible: settingRow.isChoice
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

                    Text {
                        objectName: "settingValue"
                        width: parent.width
                        elide: Text.ElideRight
                        text: settingRow.valueText !== "" ? settingRow.valueText : qsTr("None")
                        opacity: settingRow.valueText !== "" ? 1 : 0.5
                        font.family: Style.fontMedium
                        font.pixelSize: 32
                        color: settingRow.isCurrent ? Style.colorFocus0_Base : Style.colorAccent_Base
                    }
                }
            }

            TextFieldItem {
                id: numberField
                objectName: "txtValue"
                width: parent.width
                visible: !settingRow.isChoice
                infoText: model.text
                backgroundText: qsTr("None")
                isSelected: focus || settingRow.isCurrent
                backgroundColor: isSelected ? Style.colorFocusA_Base : Style.colorLevel1_Base
                maximumLength: 5
                // The first digit typed replaces the number shown.
                selectAllWhenFocused: true
                inputMethodHints: Qt.ImhDigitsOnly
                validator: IntValidator {
                    bottom: model.minValue !== undefined ? model.minValue : 0
                    top: model.maxValue !== undefined ? model.maxValue : 2147483647
                }

                onTextActiveFocusChanged: {
                    if (textActiveFocus) {
                        settingRow.textBeforeEdit = text
                        listView.currentIndex = index
                        settingsPage.selectedItem = listModel.get(index)
                        settingsPage.editingField = settingRow
                    } else if (settingsPage.editingField === settingRow) {
                        settingsPage.editingField = null
                        text = settingRow.numberText()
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
