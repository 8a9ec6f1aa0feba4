import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/forms"
import "qrc:/resources/styles"
import "qrc:/menu"

// The time edit page: one event, a new event or a new net time, stored
// through the opener's list model when the operator leaves with BACK.
EditTimeForm {
    id: editTime

    property var selectionMenuForm: undefined
    // The texts the time and date fields showed at the opening: while they
    // stand, the event keeps its own ticks, finer than the text can show.
    property string openTimeText: ""
    property string openDateText: ""

    readonly property var storedKeys: ["idEvent", "RowIndex", "BibNumber", "Run", "Ticks", "TicksAux",
        "PhysicalChannel", "LogicalChannel", "Penalty", "RadioSpeed", "Aux", "Flag", "TimeCorrection", "Extra",
        "Aux2", "DeviceId", "idRace"]

    function copyOf(object) {
        var copy = {}
        for (var i = 0; i < storedKeys.length; ++i) {
            var value = object[storedKeys[i]]
            if (value !== undefined)
                copy[storedKeys[i]] = value
        }
        return copy
    }

    function newEventObject() {
        return {
            "BibNumber": 0,
            "LogicalChannel": isNetTime ? Kov3Enum.QSTOP : Kov3Enum.QSTART,
            "Run": currentRace.currentRun,
            "PhysicalChannel": Kov3Enum.QDUMMY_PHYSICAL_CHANNEL,
            "Ticks": isNetTime ? 0 : dateTimeUtil.roundTimeLowPrecision(dateTimeUtil.getDateTime()),
            "Flag": 0
        }
    }

    function hasFlag(bit) {
        return (Number(model.Flag) & bit) !== 0
    }

    function checkStatus() {
        if (hasFlag(Kov3Enum.QANN))
            status = Kov3Enum.QANN
        else if (hasFlag(Kov3Enum.QSQ))
            status = Kov3Enum.QSQ
        else if (hasFlag(Kov3Enum.QNA))
            status = Kov3Enum.QNA
        else if (hasFlag(Kov3Enum.QNP))
            status = Kov3Enum.QNP
        else
            status = 0
    }

    // ---- Focus ----

    function fieldOrder() {
        return [txtBibNumber, itemStatus, txtTime, txtDate, txtHeat, itemSource]
    }

    function focusedField() {
        var fields = fieldOrder()
        for (var i = 0; i < fields.length; ++i) {
            if (fields[i].focus)
                return i
        }
        return -1
    }

    // Shown by the kind of event, whatever the page's own visibility now.
    function isShown(field) {
        if (field === txtBibNumber)
            return !isMemo
        if (field === itemStatus)
            return !isMemo && !isSkip && !isNetTime
        if (field === txtDate)
            return !isNetTime
        return true
    }

    function isTextField(field) {
        return field === txtBibNumber || field === txtTime || field === txtDate || field === txtHeat
    }

    function focusField(field) {
        field.focus = true
        if (isTextField(field))
            field.setTextFocus(false)
    }

    // Up and Down step over the hidden fields; the ends stay.
    function moveFocus(step) {
        var fields = fieldOrder()
        var i = focusedField()
        if (i < 0)
            return false
        // Only the opening's focus is selected without editing.
        isFirstTimeActiveFocus = false
        for (var j = i + step; j >= 0 && j < fields.length; j += step) {
            if (isShown(fields[j])) {
                focusField(fields[j])
                return true
            }
        }
        return false
    }

    // ---- Menus ----

    function goDeeper() {
        if (isEditingData)
            return
        var page
        if (itemSource.focus && itemSource.enabled) {
            page = pushMenu("qrc:/menu/SelectionMenu.qml", { "title": qsTr("Source & Action"),
                                "currentValue": Number(model.LogicalChannel), "listModel": logicalChannelListModel })
        } else if (itemStatus.focus && itemStatus.enabled && isShown(itemStatus)) {
            page = pushMenu("qrc:/menu/SelectionMenu.qml", { "title": qsTr("Status"), "currentValue": status,
                                "listModel": statusListModel })
        }
        if (!page)
            return
        selectionMenuForm = page
        page.popping.connect(selectionMenuFormPopping)
    }

    // The status's flags: DSQ sets the disqualification, the other choices
    // but Annulled clear it.
    function flagOfStatus(flag, value) {
        var all = Kov3Enum.QANN | Kov3Enum.QSKIP | Kov3Enum.QNA | Kov3Enum.QNP | Kov3Enum.QSQ
        switch (value) {
        case Kov3Enum.QANN:
            return flag | Kov3Enum.QANN
        case Kov3Enum.QNA:
            return (flag & ~(Kov3Enum.QANN | Kov3Enum.QSKIP | Kov3Enum.QSQ)) | Kov3Enum.QNA
        case Kov3Enum.QNP:
            return (flag & ~(Kov3Enum.QANN | Kov3Enum.QSKIP | Kov3Enum.QNA | Kov3Enum.QSQ)) | Kov3Enum.QNP
        case Kov3Enum.QSQ:
            return (flag & ~(Kov3Enum.QANN | Kov3Enum.QSKIP | Kov3Enum.QNA | Kov3Enum.QNP)) | Kov3Enum.QSQ
        default:
            return flag & ~all
        }
    }

    function selectionMenuFormPopping() {
        var menu = selectionMenuForm
        selectionMenuForm = undefined
        // Leaving the menu without a choice changes nothing.
        if (!menu || !menu.isChosen)
            return
        if (itemSource.focus) {
            model.LogicalChannel = menu.currentValue
            itemSource.refresh()
        } else if (itemStatus.focus) {
            status = menu.currentValue
            model.Flag = flagOfStatus(Number(model.Flag), status)
        }
    }

    // ---- Store ----

    function sameNumber(a, b) {
        var x = a === undefined || a === null || a === "" ? 0 : Number(a)
        var y = b === undefined || b === null || b === "" ? 0 : Number(b)
        return x === y
    }

    function isUnchanged() {
        return sameNumber(oldModel.BibNumber, model.BibNumber) && sameNumber(oldModel.Run, model.Run)
                && oldModel.LogicalChannel === model.LogicalChannel
                && oldModel.PhysicalChannel === model.PhysicalChannel && oldModel.Ticks === model.Ticks
                && oldModel.Flag === model.Flag
    }

    function failField(field, message) {
        infoBar.add(message, 1500, Style.colorRed)
        field.error = true
        field.forceActiveFocus()
        return false
    }

    function checkEvent() {
        if (!dateTimeUtil.checkTime(txtTime.displayText))
            return failField(txtTime, qsTr("Invalid time"))
        if (!isNetTime && !dateTimeUtil.checkDate(txtDate.displayText))
            return failField(txtDate, qsTr("Invalid date"))
        if (isNetTime && sameNumber(model.BibNumber, 0))
            return failField(txtBibNumber, qsTr("Invalid bib number"))
        var timeKept = oldModel !== undefined && txtTime.displayText === openTimeText
                && (isNetTime || txtDate.displayText === openDateText)
        if (!timeKept) {
            var ticks = dateTimeUtil.stringToTimeWithPointQML(txtTime.displayText)
            if (!isNetTime)
                ticks += dateTimeUtil.stringToDateWithPointQML(txtDate.displayText)
            model.Ticks = ticks
        }
        if (oldModel !== undefined) {
            if (isUnchanged())
                return true
            if (!sameNumber(oldModel.BibNumber, model.BibNumber) && hasFlag(Kov3Enum.QWAS_LOCKED)
                    && !messageBox.sure(qsTr("ATTENTION: N.%1 %2 already present in memory. Continue")
                                        .arg(model.BibNumber).arg(utils.getLogicalChannelString(model.LogicalChannel))))
                return false
        }
        if (Number(model.LogicalChannel) !== Kov3Enum.QSTOP && hasFlag(Kov3Enum.QNA)) {
            infoBar.add(qsTr("If the event is DNF should be C1- STOP"), 1500, Style.colorRed)
            return false
        }
        if (Number(model.LogicalChannel) !== Kov3Enum.QSTART && hasFlag(Kov3Enum.QNP)) {
            infoBar.add(qsTr("If the event is DNS should be C0- START"), 1500, Style.colorRed)
            return false
        }
        var map = {}
        for (var i = 0; i < storedKeys.length; ++i)
            map[storedKeys[i]] = model[storedKeys[i]]
        eventIsChanged = isNetTime ? sourceModel.newNetTime(map, false) : sourceModel.newEvent(map, false)
        return eventIsChanged
    }

    // ---- Keys ----

    onIsEditingDataChanged: {
        if (isEditingData) {
            textF1 = Qt.binding(function() { return qsTr("CANCEL") })
            textF2 = ""
            textF3 = Qt.binding(function() { return qsTr("CONFIRM") })
            appearanceF1 = 2
        } else {
            textF1 = Qt.binding(function() { return qsTr("BACK") })
            textF2 = Qt.binding(function() { return qsTr("DISCARD") })
            textF3 = Qt.binding(function() { return qsTr("SELECT") })
            appearanceF1 = 1
        }
    }

    onFunctionButtonPressed: (event) => {
        if (event.isAutoRepeat)
            return
        switch (event.key) {
        case Kov3Enum.QKEY_RETURN:
        case Kov3Enum.QKEY_ARR_RIGHT:
            if (!isEditingData && (itemSource.focus || itemStatus.focus))
                goDeeper()
            break
        case Kov3Enum.QKEY_F3:
            if (isEditingData) {
                keyEmitter.emitKey(Kov3Enum.QKEY_RETURN, mainForm.editActiveControl)
            } else if (itemSource.focus || itemStatus.focus) {
                goDeeper()
            } else {
                var fields = [txtBibNumber, txtHeat, txtDate, txtTime]
                for (var i = 0; i < fields.length; ++i) {
                    if (fields[i].focus) {
                        if (!fields[i].readOnly)
                            fields[i].setTextFocus(true)
                        break
                    }
                }
            }
            break
        case Kov3Enum.QKEY_F1:
        case Kov3Enum.QKEY_ARR_LEFT:
            if (isEditingData) {
                keyEmitter.emitKey(Kov3Enum.QKEY_ESCAPE, mainForm.editActiveControl)
            } else if (checkEvent()) {
                focusScope.focus = false
                mainForm.editActiveControl = undefined
                backPressed()
            }
            break
        case Kov3Enum.QKEY_F2:
            if (!isEditingData)
                backPressed()
            break
        case Kov3Enum.QKEY_ARR_UP:
            if (moveFocus(-1))
                event.accepted = true
            break
        case Kov3Enum.QKEY_ARR_DOWN:
            if (moveFocus(1))
                event.accepted = true
            break
        }
    }

    Component.onCompleted: {
        if (model === undefined || model === null) {
            model = newEventObject()
        } else {
            // The page works on a copy of its own: whatever the opener passed,
            // nothing is written before a confirmed BACK.
            model = copyOf(model)
            oldModel = copyOf(model)
        }
        if (!isNetTime)
            logicalChannelListModel.append({ "text": qsTr("C0 - Start"), "value": Kov3Enum.QSTART })
        logicalChannelListModel.append({ "text": qsTr("C1 - Stop"), "value": Kov3Enum.QSTOP })
        for (var lap = Kov3Enum.QLAP1; lap <= currentRace.numberOfLaps; ++lap)
            logicalChannelListModel.append({ "text": qsTr("%1 - Lap %2").arg(utils.getLogicalChannelString(lap)).arg(lap),
                                             "value": lap })
        statusListModel.append({ "text": qsTr("Active"), "value": 0 })
        statusListModel.append({ "text": qsTr("DNS"), "value": Kov3Enum.QNP })
        statusListModel.append({ "text": qsTr("DNF"), "value": Kov3Enum.QNA })
        statusListModel.append({ "text": qsTr("DSQ"), "value": Kov3Enum.QSQ })
        statusListModel.append({ "text": qsTr("Annulled"), "value": Kov3Enum.QANN })
        if (hasFlag(Kov3Enum.QWAS_LOCKED)) {
            itemStatus.enabled = false
            model.Run = currentRace.currentRun
            // The held impulse belongs to the running heat: that is no
            // change of the operator's to store on its own.
            if (oldModel !== undefined)
                oldModel.Run = model.Run
            txtHeat.text = heatFieldText()
            txtHeat.readOnly = true
        }
        checkStatus()
        itemSource.refresh()
        openTimeText = txtTime.displayText
        openDateText = txtDate.displayText
        var fields = fieldOrder()
        for (var i = 0; i < fields.length; ++i) {
            if (isShown(fields[i])) {
                focusField(fields[i])
                break
            }
        }
    }
}
