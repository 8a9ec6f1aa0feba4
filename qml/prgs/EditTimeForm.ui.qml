import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/forms"
import "qrc:/resources/styles"

// One event as six fields: bib, status, time of day, date, heat, source.
// Each field checks its own entry; the behaviour moves between them and
// stores the event.
AppStackItem {
    id: editTimeForm
    objectName: "EditTimeForm"

    property alias txtBibNumber: txtBibNumber
    property alias itemStatus: itemStatus
    property alias txtTime: txtTime
    property alias txtDate: txtDate
    property alias txtHeat: txtHeat
    property alias itemSource: itemSource
    property alias focusScope: focusScope
    property ListModel logicalChannelListModel: ListModel {}
    property ListModel statusListModel: ListModel {}
    property var model: undefined
    property var oldModel: undefined
    property var sourceModel: undefined
    property int status: 0
    property bool eventIsChanged: false
    property bool isNetTime: false
    readonly property bool isMemo: model !== undefined && model !== null
                                   && (Number(model.Flag) & EventsListsProxyModel.MEMO_FLAG) !== 0
    readonly property bool isSkip: model !== undefined && model !== null
                                   && (Number(model.Flag) & EventsListsProxyModel.SKIP_FLAG) !== 0
    // The first field that receives the focus at the opening is selected,
    // not edited.
    property bool isFirstTimeActiveFocus: true
    // The bib is taken from its field only once the operator typed into it.
    property bool isBibTyped: false

    title: qsTr("Edit Time")
    textF1: qsTr("BACK")
    textF2: qsTr("DISCARD")
    textF3: qsTr("SELECT")
    appearanceF1: 1
    appearanceF2: 1
    appearanceF3: 2
    defaultFocusItem: focusScope

    // ---- Texts of the fields ----

    function isNoNumber(value) {
        return value === undefined || value === null || value === "" || Number(value) === 0 || isNaN(Number(value))
    }

    function bibFieldText() {
        if (!model || isNoNumber(model.BibNumber) || (Number(model.Flag) & Kov3Enum.QSKIP) !== 0)
            return ""
        return String(Number(model.BibNumber))
    }

    function bibHintText() {
        if (!model || isNoNumber(model.BibNumber))
            return qsTr("None")
        if ((Number(model.Flag) & Kov3Enum.QSKIP) !== 0)
            return "?" + Number(model.BibNumber)
        return String(Number(model.BibNumber))
    }

    function heatFieldText() {
        return !model || isNoNumber(model.Run) ? "" : String(Number(model.Run))
    }

    function timeFieldText() {
        if (!model)
            return ""
        var ticks = model.Ticks === undefined || model.Ticks === null ? 0 : Number(model.Ticks)
        return isNetTime ? dateTimeUtil.displayTime(ticks) : dateTimeUtil.displayCronoTime(ticks)
    }

    // The event's day in the application's date format, the format of the
    // field's mask and of its check.
    function dateFieldText() {
        if (!model)
            return ""
        var ticks = model.Ticks === undefined || model.Ticks === null ? 0 : Number(model.Ticks)
        var separator = dateTimeUtil.getDateMask().charAt(2)
        return dateTimeUtil.displayDate(ticks).replace(/\//g, separator)
    }

    // A typed number within 1..maximum, else undefined.
    function typedNumber(text, maximum) {
        var value = /^\d+$/.test(String(text).trim()) ? parseInt(String(text).trim(), 10) : NaN
        return value >= 1 && value <= maximum ? value : undefined
    }

    // ---- Field entry ----

    function takeBib() {
        if (isBibTyped)
            model.BibNumber = typedNumber(txtBibNumber.displayText, Kov3Enum.QMAX_ATHLETE_NUMBER)
        txtBibNumber.text = bibFieldText()
    }

    function takeHeat() {
        model.Run = typedNumber(txtHeat.displayText, Kov3Enum.QMAX_RUN_NUMBER)
        txtHeat.text = heatFieldText()
    }

    // A field whose editing begins or ends: the page's editing state and the
    // shell's edit control follow it; the first editing at the opening ends at once.
    function followEditing(field) {
        if (field.isCurrentActiveFocus && isFirstTimeActiveFocus) {
            isFirstTimeActiveFocus = false
            // Not inside the focus change that is still running.
            Qt.callLater(field.setTextFocus, false)
            return false
        }
        isEditingData = field.isCurrentActiveFocus
        if (field.isCurrentActiveFocus)
            mainForm.editActiveControl = field.textField
        else if (mainForm.editActiveControl === field.textField)
            mainForm.editActiveControl = undefined
        return true
    }

    function checkField(field, isValid, message) {
        if (field.error || isValid)
            return
        infoBar.add(message, 1500, Style.colorRed)
        field.error = true
        field.forceActiveFocus()
    }

    function isEnterKey(key) {
        return key === Kov3Enum.QKEY_RETURN || key === Kov3Enum.QKEY_ENTER
    }

    function refreshSource() {
        if (!model)
            return
        var origin = utils.getPhysicalChannelString(Number(model.PhysicalChannel))
        for (var i = 0; i < logicalChannelListModel.count; ++i) {
            var row = logicalChannelListModel.get(i)
            if (row.value === Number(model.LogicalChannel)) {
                var trimmed = origin.trim()
                itemSource.text = (trimmed !== "" ? trimmed + "-" : "") + row.text
                return
            }
        }
        itemSource.text = origin
    }

    FocusScope {
        id: focusScope
        anchors.fill: parent

        Column {
            anchors.fill: parent
            anchors.leftMargin: 15
            anchors.rightMargin: 15
            spacing: 15
            clip: true

            TextFieldItem {
                id: txtBibNumber
                objectName: "txtBibNumber"
                infoText: qsTr("Bib")
                visible: !isMemo
                text: bibFieldText()
                backgroundText: bibHintText()
                backgroundTextOpacity: isSkip && !isNoNumber(model ? model.BibNumber : 0) ? 0.5 : 1.0
                backgroundTextColor: focus ? Style.colorFocus0_Base : Style.colorAccent_Base
                maximumLength: 5
                validator: IntValidator { bottom: 1; top: Kov3Enum.QMAX_ATHLETE_NUMBER }
                inputMethodHints: Qt.ImhDigitsOnly
                readOnly: isSkip

                onIsCurrentActiveFocusChanged: {
                    if (!followEditing(txtBibNumber))
                        return
                    if (!isCurrentActiveFocus)
                        takeBib()
                }

                onKeyPressed: (event) => {
                    if (isEnterKey(event.key)) {
                        event.accepted = true
                        setTextFocus(false)
                    } else if (event.key === Kov3Enum.QKEY_ESCAPE) {
                        event.accepted = true
                        isBibTyped = false
                        text = oldTextField !== undefined ? oldTextField : bibFieldText()
                        setTextFocus(false)
                    } else if ((event.key >= Kov3Enum.QKEY_0 && event.key <= Kov3Enum.QKEY_9)
                               || event.key === Kov3Enum.QKEY_BACK || event.key === Kov3Enum.QKEY_DELETE) {
                        isBibTyped = true
                    }
                }
            }

            SelectionItem {
                id: itemStatus
                objectName: "itemStatus"
                title: qsTr("STATUS")
                visible: !isMemo && !isSkip && !isNetTime
                text: {
                    for (var i = 0; i < statusListModel.count; ++i) {
                        if (statusListModel.get(i).value === status)
                            return statusListModel.get(i).text
                    }
                    return ""
                }
            }

            TextFieldItem {
                id: txtTime
                objectName: "txtTime"
                infoText: qsTr("Time")
                text: timeFieldText()
                backgroundText: timeFieldText()
                backgroundTextOpacity: 0.5
                backgroundTextColor: focus ? Style.colorFocus0_Base : Style.colorAccent_Base
                inputMethodHints: Qt.ImhDigitsOnly
                inputMask: isNetTime ? dateTimeUtil.getTimeMask(0xFF) : dateTimeUtil.getCronoTimeMask()
                handleReturn: true
                handleEscape: true
                font.family: Style.fontNumbersMedium

                onIsCurrentActiveFocusChanged: followEditing(txtTime)
                onLostActiveFocus: checkField(txtTime, dateTimeUtil.checkTime(displayText), qsTr("Invalid time"))
            }

            TextFieldItem {
                id: txtDate
                objectName: "txtDate"
                infoText: qsTr("Date")
                visible: !isNetTime
                text: dateFieldText()
                backgroundText: dateFieldText()
                backgroundTextOpacity: 0.5
                backgroundTextColor: focus ? Style.colorFocus0_Base : Style.colorAccent_Base
                inputMethodHints: Qt.ImhDigitsOnly
                inputMask: dateTimeUtil.getDateMask()
                handleReturn: true
                handleEscape: true
                font.family: Style.fontNumbersMedium

                onIsCurrentActiveFocusChanged: followEditing(txtDate)
                onLostActiveFocus: checkField(txtDate, dateTimeUtil.checkDate(displayText), qsTr("Invalid date"))
            }

            TextFieldItem {
                id: txtHeat
                objectName: "txtHeat"
                infoText: qsTr("Heat")
                text: heatFieldText()
                backgroundText: heatFieldText() === "" ? qsTr("None") : heatFieldText()
                backgroundTextColor: focus ? Style.colorFocus0_Base : Style.colorAccent_Base
                maximumLength: 5
                // Heats run from 1 to 999: a minus sign or a fourth digit is refused.
                validator: IntValidator { bottom: 0; top: Kov3Enum.QMAX_RUN_NUMBER }
                inputMethodHints: Qt.ImhDigitsOnly

                onIsCurrentActiveFocusChanged: followEditing(txtHeat)

                onKeyPressed: (event) => {
                    if (isEnterKey(event.key)) {
                        event.accepted = true
                        takeHeat()
                        setTextFocus(false)
                    } else if (event.key === Kov3Enum.QKEY_ESCAPE) {
                        event.accepted = true
                        text = oldTextField !== undefined ? oldTextField : heatFieldText()
                        setTextFocus(false)
                    }
                }
            }

            SelectionItem {
                id: itemSource
                objectName: "itemSource"
                title: qsTr("ORIGIN - SOURCE - ACTION")

                function refresh() {
                    refreshSource()
                }
            }
        }
    }
}
