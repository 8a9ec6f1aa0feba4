import QtQuick
import QtQuick.Controls
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The backup timer's screen. The program object keeps the time-of-day memory
// and runs the bib entry of the waiting time in the INPUT field; the screen
// mirrors what it announces, corrects bibs in the list of the race's events
// itself, filters that list and opens the pages around it. The UI status is
// shared with the program: the screen writes both copies, the program only
// its own, and the screen follows it.
PrgOBackupForm {
    id: screen

    property var selectionMenuForm: undefined
    property var exportForm: undefined
    property var memoForm: undefined
    property var emptyTime: hasRace ? dateTimeUtil.emptyTimeString(Kov3Enum.QFMT_CRONO | currentRace.timePrecision) : ""

    property alias proxyModelTimes: proxyModelTimes
    property alias listViewDelegate: listViewDelegate
    property alias timerDisplayTime: timerDisplayTime
    property alias buttonsTextTimer: buttonsTextTimer

    EventsListsProxyModel {
        id: proxyModelTimes
        objectName: "proxyModelTimes"
        sortRoles: ["RowIndex", "Ticks"]
        sortOrder: Qt.DescendingOrder
        bibNumber: filterBibNumber === "" ? undefined : filterBibNumber
        run: filterRun
        logicalChannel: filterSource === Kov3Enum.QNO_LOGICAL_CHANNEL ? undefined : filterSource
        nandFlag: EventsListsProxyModel.SKIP_FLAG | EventsListsProxyModel.AUX_BIT_FLAG | EventsListsProxyModel.SPEED_BIT_FLAG
        source: typeof EventsModel !== "undefined" ? EventsModel : null

        // The list's own choice on its first rows is the newest: the oldest
        // event is the one to start from.
        property int lastCount: 0
        onCountChanged: {
            screen.selectOldestWhenNone(lastCount === 0)
            lastCount = count
        }
        onDataChanged: screen.selectOldestWhenNone(false)
    }

    function selectOldestWhenNone(wasEmpty) {
        if ((listView.currentIndex === -1 || wasEmpty) && proxyModelTimes.count > 0)
            listView.currentIndex = proxyModelTimes.count - 1
    }

    // ---- UI status ----

    function setCurrentStatus(status) {
        currentUiStatus = status
        prgOBackup.currentUiStatus = status
    }

    function isStatusSelected() {
        return (prgOBackup.currentUiStatus & BKEnum.STATUS_SELECTED) !== 0
    }

    function isEditStatus() {
        return (prgOBackup.currentUiStatus & BKEnum.STATUS_EDIT) !== 0
    }

    function waitStatusSelected() {
        for (var round = 0; round < 20 && !isStatusSelected(); ++round)
            utils.processEvents(100)
        return isStatusSelected()
    }

    function isTimeVisible() {
        return txtTime.text !== emptyTime
    }

    function focusByStatus(status) {
        if (status === BKEnum.STATUS_SELECTED_ROW_BIB_NUMBER)
            listView.forceActiveFocus()
        else if (status !== BKEnum.STATUS_EDIT_BIB_NUMBER && status !== BKEnum.STATUS_EDIT_ROW_BIB_NUMBER)
            itemInput.forceActiveFocus()
    }

    // The field in edit, if any, is told to quit; false when it keeps its focus
    // or the program stays in an edit status.
    function leaveEdit() {
        var control = mainForm.editActiveControl
        if (control !== undefined && control !== null) {
            if (control.canLostFocus === false)
                return false
            control.setQuit()
        }
        return waitStatusSelected()
    }

    // ---- Bibs: numbers as the proxy shows them ----

    // A bib the operator typed, as a number; NaN when it is none.
    function bibFromText(text) {
        var trimmed = String(text).trim()
        if (!/^[0-9]+$/.test(trimmed))
            return NaN
        return parseInt(trimmed, 10)
    }

    function hasFlag(flag, bit) {
        return (Number(flag) & bit) !== 0
    }

    // The bib a row shows: none for bib 0 and for a skipped event.
    function rowBibText(itemModel) {
        if (itemModel === undefined || itemModel === null)
            return ""
        var bib = Number(itemModel.BibNumber)
        if (!bib || hasFlag(itemModel.Flag, EventsListsProxyModel.SKIP_FLAG))
            return ""
        return String(bib)
    }

    function findInListView(text) {
        if (text === undefined || text === null || String(text) === "")
            return
        text = String(text)
        var start = 0
        var current = listView.currentIndex
        if (current !== -1 && proxyModelTimes.getData(current, "BibNumber") === text) {
            start = current + 1
            listView.forceActiveFocus()
            setCurrentStatus(BKEnum.STATUS_SELECTED_ROW_BIB_NUMBER)
        }
        for (var i = start; i < proxyModelTimes.count; ++i) {
            if (proxyModelTimes.getData(i, "BibNumber") === text) {
                listView.currentIndex = i
                listView.positionViewAtIndex(i, ListView.Center)
                listView.forceActiveFocus()
                setCurrentStatus(BKEnum.STATUS_SELECTED_ROW_BIB_NUMBER)
                return
            }
        }
    }

    // ---- Row bib entry ----

    function startRowEntry(row, key) {
        if (row === null || row === undefined)
            return
        listView.currentIndex = row.itemIndex
        row.inputNumberRow.setEditActive(true, true, "", false, true)
        setCurrentStatus(BKEnum.STATUS_EDIT_ROW_BIB_NUMBER)
        if (key !== undefined)
            keyEmitter.emitKey(key, row.inputNumberRow)
    }

    function endRowEntry(row) {
        var input = row.inputNumberRow
        input.setEditActive(false, false)
        input.text = Qt.binding(function() { return screen.rowBibText(row.itemModel) })
        setCurrentStatus(BKEnum.STATUS_SELECTED_ROW_BIB_NUMBER)
    }

    function cancelRowEntry(row) {
        endRowEntry(row)
    }

    function commitRowEntry(row) {
        var input = row.inputNumberRow
        var itemModel = row.itemModel
        var text = input.displayText
        var isLastRow = row.itemIndex === listView.count - 1
        var toNextLine = false
        if (!(text === "" && rowBibText(itemModel) === "")) {
            if (itemModel.RowIndex === undefined || itemModel.RowIndex === null)
                return
            if (text !== "") {
                var bib = bibFromText(text)
                if (isNaN(bib) || bib === 0 || bib > Kov3Enum.QMAX_ATHLETE_NUMBER)
                    return
                text = String(bib)
            }
            var before = EventsModel.rowCount()
            if (EventsModel.changeBibNumberFromListView(parseInt(itemModel.RowIndex, 10), text)) {
                var after = EventsModel.rowCount()
                if (currentRace.isCreateNewEventAfterChanges === true && after !== 0 && after !== before)
                    listView.currentIndex = listView.currentIndex - 1
                else
                    toNextLine = true
            } else {
                endRowEntry(row)
                return
            }
        } else if (!isLastRow) {
            toNextLine = true
        }
        endRowEntry(row)
        afterRowEntry(toNextLine)
    }

    // Where the operator goes after a row's bib: with always-in-edit on, up
    // to the next newer row while it has no bib.
    function afterRowEntry(toNextLine) {
        if (prgOBackup.isAlwaysInEdit === true) {
            if (isTimeVisible() && listView.currentIndex === 0)
                return
            if (toNextLine && listView.currentIndex > 0) {
                var next = listView.currentIndex - 1
                var entry = proxyModelTimes.get(next)
                if (entry.BibNumber === "" || entry.BibNumber === "0") {
                    listView.currentIndex = next
                    var item = listView.itemAtIndex(next)
                    if (item)
                        startRowEntry(item)
                }
                return
            }
        }
        setCurrentStatus(BKEnum.STATUS_SELECTED_BIB_NUMBER)
        itemInput.forceActiveFocus()
    }

    function currentRow() {
        if (listView.currentIndex === -1)
            return null
        return listView.currentItem
    }

    // Annuls the current event, or gives an annulled one its bib back.
    function annulOrRestoreCurrent() {
        if (listView.currentIndex === -1)
            return
        var entry = proxyModelTimes.get(listView.currentIndex)
        if (entry.RowIndex === undefined || entry.RowIndex === "")
            return
        if (hasFlag(entry.Flag, Kov3Enum.QANN))
            EventsModel.changeBibNumberFromListView(parseInt(entry.RowIndex, 10), entry.BibNumber)
        else
            EventsModel.annEventFromListView(parseInt(entry.RowIndex, 10), false)
    }

    // ---- Pages ----

    function openSourceMenu() {
        var page = pushMenu("qrc:/menu/SelectionMenu.qml", { "title": qsTr("Source"), "currentValue": filterSource,
                                                             "listModel": sourceListModel })
        if (!page)
            return
        selectionMenuForm = page
        page.popping.connect(selectionMenuFormPopping)
    }

    function selectionMenuFormPopping() {
        if (selectionMenuForm)
            filterSource = selectionMenuForm.currentValue
        selectionMenuForm = undefined
    }

    function openMemo() {
        var page = pushMenu("prgs/Memo.qml")
        if (!page)
            return
        memoForm = page
        page.popping.connect(memoFormPopping)
    }

    function memoFormPopping() {
        memoForm = undefined
    }

    function openExport() {
        var page = pushMenu("qrc:/menu/ImportExport.qml", { "mode": OrvixEnum.EXPORT_EXCEL })
        if (!page)
            return
        exportForm = page
        page.quitFormImportExport.connect(exportFormPopping)
    }

    function exportFormPopping() {
        var path = exportForm ? exportForm.resultPath : ""
        Qt.callLater(exportToExcel, path)
        exportForm = undefined
    }

    function exportToExcel(resultPath) {
        if (resultPath === undefined || resultPath === null || resultPath === "")
            return
        if (excel.exportToExcelPcOnline(proxyModelTimes, resultPath) === false)
            infoBar.add(qsTr("Failed to export excel file"), 3000, Style.colorRed)
        else
            infoBar.add(qsTr("Export excel file done"), 3000, Style.colorGreen)
    }

    function copyMap(map) {
        var copy = {}
        for (var key in map)
            copy[key] = map[key]
        return copy
    }

    function editTime() {
        if (listView.currentIndex === -1)
            return
        pushMenu("prgs/EditTime.qml", { "model": copyMap(proxyModelTimes.getData(listView.currentIndex)),
                                        "sourceModel": EventsModel })
    }

    function copyCurrentEvent() {
        if (listView.currentIndex === -1)
            return
        var event = proxyModelTimes.getData(listView.currentIndex)
        var names = ["RowIndex", "Run", "Ticks", "TicksAux", "PhysicalChannel", "LogicalChannel", "Penalty",
                     "RadioSpeed", "Aux", "Flag", "TimeCorrection", "Extra", "Aux2", "DeviceId", "idRace"]
        var map = { "BibNumber": 0 }
        for (var i = 0; i < names.length; ++i)
            map[names[i]] = event[names[i]]
        EventsModel.newEvent(map)
    }

    // A bib asked for in the input box, as a number: undefined when the box
    // was left, "" for an empty answer, NaN (and the operator told) for no bib.
    function askBib(title, initialText) {
        var key = inputBox.qmlShow(title, initialText, qsTr("CANCEL"), qsTr("OK"), "", "", "", Qt.ImhDigitsOnly)
        if (key === Kov3Enum.QKEY_F1 || key === Kov3Enum.QKEY_ESCAPE)
            return undefined
        var text = String(inputBox.resultString).trim()
        if (text === "")
            return ""
        var bib = bibFromText(text)
        if (isNaN(bib) || bib === 0) {
            utils.showInfoMessage(qsTr("Invalid BIB"), 3000, Style.colorYellow)
            return NaN
        }
        return bib
    }

    function askBibFilter() {
        var bib = askBib(qsTr("Enter BIB (empty also allowed)"),
                         filterBibNumber === undefined || filterBibNumber === null ? "" : String(filterBibNumber))
        if (bib === undefined || (typeof bib === "number" && isNaN(bib)))
            return
        filterBibNumber = bib === "" ? undefined : bib
    }

    function askBibSearch() {
        var bib = askBib(qsTr("Enter BIB to search"), "")
        if (bib === undefined || bib === "" || isNaN(bib))
            return
        findInListView(String(bib))
    }

    // ---- Function keys ----

    function bound(textFunction) {
        return Qt.binding(function() {
            return textFunction() + (typeof application !== "undefined" && application ? application.languageChanged : "")
        })
    }

    function lockColor(isLocked) {
        return isLocked || systemHw.allLineStatusLocked ? Style.colorAccent_Base : Style.colorLevel6_Base
    }

    function isCurrentAnnulled() {
        return listView.currentIndex !== -1
                && hasFlag(proxyModelTimes.getData(listView.currentIndex, "Flag"), Kov3Enum.QANN)
    }

    function setButtonsText() {
        if (isAltState()) {
            textF1 = bound(function() { return qsTr("LOCK %1").arg("C0") })
            textF2 = bound(function() { return qsTr("LOCK %1").arg("C1") })
            textF3 = bound(function() { return qsTr("LOCK %1").arg("C3") })
            textF4 = bound(function() { return qsTr("LOCK %1").arg("C4") })
            var enabled = !systemHw.allLineStatusLocked
            isF1Enabled = enabled
            isF2Enabled = enabled
            isF3Enabled = enabled
            isF4Enabled = enabled
            colorTextF1 = lockColor(systemHw.lineStatusStartLocked)
            colorTextF2 = lockColor(systemHw.lineStatusStopLocked)
            colorTextF3 = lockColor(systemHw.lineStatusLapLocked)
            colorTextF4 = lockColor(systemHw.lineStatusAuxLocked)
            return
        }
        colorTextF1 = Style.colorLevel6_Base
        colorTextF2 = Style.colorLevel6_Base
        colorTextF3 = Style.colorLevel6_Base
        colorTextF4 = Qt.binding(function() {
            return buttonListRight.open ? Style.colorAccent_Base : Style.colorLevel6_Base
        })
        textF4 = bound(function() { return qsTr("FASTBAR") })
        // The side panel holds "LCK All": it must open whatever is locked.
        isF4Enabled = true
        switch (prgOBackup.currentUiStatus) {
        case BKEnum.STATUS_EDIT_BIB_NUMBER:
            textF1 = bound(function() { return qsTr("CANCEL") })
            textF2 = bound(function() { return qsTr("SOURCE") })
            textF3 = bound(function() { return qsTr("BIB") })
            isF1Enabled = true
            isF2Enabled = false
            isF3Enabled = false
            break
        case BKEnum.STATUS_EDIT_ROW_BIB_NUMBER:
            var annulled = isCurrentAnnulled()
            textF1 = bound(function() { return qsTr("CANCEL") })
            textF2 = annulled ? bound(function() { return qsTr("RESTORE") }) : bound(function() { return qsTr("ANNUL") })
            textF3 = bound(function() { return qsTr("CONFIRM") })
            isF1Enabled = true
            isF2Enabled = true
            isF3Enabled = true
            break
        default:
            textF1 = bound(function() { return qsTr("MEMO") })
            textF2 = bound(function() { return qsTr("SOURCE") })
            textF3 = bound(function() { return qsTr("BIB") })
            isF1Enabled = true
            isF2Enabled = true
            isF3Enabled = true
            break
        }
    }

    // ---- Keys ----

    function isDigit(key) {
        return key >= Kov3Enum.QKEY_0 && key <= Kov3Enum.QKEY_9
    }

    function toggleLock(name) {
        systemHw[name] = !systemHw[name]
    }

    function currentRowField() {
        var row = currentRow()
        return row ? row.inputNumberRow : null
    }

    // The keys the screen does not handle itself.
    function passOn(event) {
        if (listView.activeFocus) {
            var row = currentRow()
            if (prgOBackup.isAlwaysInEdit === true && row && isDigit(event.key)) {
                startRowEntry(row, event.key)
                return
            }
            keyPressed(event.key, event.modifiers)
        } else if (itemInput.activeFocus && !inputNumber.activeFocus) {
            keyPressed(event.key, event.modifiers)
        }
    }

    function processKey(event) {
        var key = event.key
        if (isAltState()) {
            var locks = ["lineStatusStartLocked", "lineStatusStopLocked", "lineStatusLapLocked", "lineStatusAuxLocked"]
            if (key >= Kov3Enum.QKEY_F1 && key <= Kov3Enum.QKEY_F4) {
                toggleLock(locks[key - Kov3Enum.QKEY_F1])
                setButtonsText()
                return
            }
            if (key === Kov3Enum.QKEY_SHIFT)
                setButtonsText()
        }
        var status = prgOBackup.currentUiStatus
        var selected = (status & BKEnum.STATUS_SELECTED) !== 0
        var field = currentRowField()
        switch (key) {
        case Kov3Enum.QKEY_DELETE:
            if ((status & BKEnum.STATUS_EDIT) === 0)
                annulOrRestoreCurrent()
            return
        case Kov3Enum.QKEY_F1:
            if (status === BKEnum.STATUS_EDIT_BIB_NUMBER) {
                inputNumber.text = ""
                inputNumber.setEditActive(false, false)
                setCurrentStatus(BKEnum.STATUS_SELECTED_BIB_NUMBER)
            } else if (status === BKEnum.STATUS_EDIT_ROW_BIB_NUMBER) {
                if (field)
                    keyEmitter.emitKey(Kov3Enum.QKEY_ESCAPE, field)
            } else if (selected) {
                openMemo()
            }
            return
        case Kov3Enum.QKEY_F2:
            if (status === BKEnum.STATUS_EDIT_ROW_BIB_NUMBER) {
                if (field) {
                    if (isEditingData)
                        keyEmitter.emitKey(Kov3Enum.QKEY_ESCAPE, field)
                    annulOrRestoreCurrent()
                }
            } else if (selected) {
                openSourceMenu()
            }
            return
        case Kov3Enum.QKEY_F3:
            if (status === BKEnum.STATUS_EDIT_ROW_BIB_NUMBER) {
                if (field)
                    keyEmitter.emitKey(Kov3Enum.QKEY_ENTER, field)
            } else if (selected) {
                askBibFilter()
            }
            return
        case Kov3Enum.QKEY_F4:
            return
        case Kov3Enum.QKEY_ARR_DOWN:
            if (status === BKEnum.STATUS_SELECTED_BIB_NUMBER && listView.count > 0) {
                setCurrentStatus(BKEnum.STATUS_SELECTED_ROW_BIB_NUMBER)
                listView.currentIndex = 0
                listView.forceActiveFocus()
            }
            return
        case Kov3Enum.QKEY_ARR_UP:
            if (status === BKEnum.STATUS_SELECTED_ROW_BIB_NUMBER) {
                setCurrentStatus(BKEnum.STATUS_SELECTED_BIB_NUMBER)
                itemInput.forceActiveFocus()
            }
            return
        }
        passOn(event)
    }

    onFunctionButtonPressed: (event) => processKey(event)

    onFunctionButtonReleased: (event) => {
        if (event.key === Kov3Enum.QKEY_SHIFT)
            setButtonsText()
    }

    onLateralButtonPressed: (code) => {
        switch (code) {
        case OrvixEnum.BUTTON_EDIT_TIME:
            editTime()
            break
        case OrvixEnum.BUTTON_COPY:
            copyCurrentEvent()
            break
        case OrvixEnum.BUTTON_ALWAYS_IN_EDIT:
            prgOBackup.isAlwaysInEdit = !prgOBackup.isAlwaysInEdit
            break
        case OrvixEnum.BUTTON_VIEW_ANNULLED:
            proxyModelTimes.nandFlag = Number(proxyModelTimes.nandFlag) ^ EventsListsProxyModel.ANN_FLAG
            break
        case OrvixEnum.BUTTON_RESEND_EVENTS:
            serial.sendLastEvents()
            break
        case OrvixEnum.BUTTON_EXPORT_EXCEL:
            openExport()
            break
        case OrvixEnum.BUTTON_SEARCH_BIB:
            askBibSearch()
            break
        case OrvixEnum.BUTTON_C0_LCK:
            toggleLock("lineStatusStartLocked")
            break
        case OrvixEnum.BUTTON_C1_LCK:
            toggleLock("lineStatusStopLocked")
            break
        case OrvixEnum.BUTTON_C3_LCK:
            toggleLock("lineStatusLapLocked")
            break
        case OrvixEnum.BUTTON_C4_LCK:
            toggleLock("lineStatusAuxLocked")
            break
        case OrvixEnum.BUTTON_LCK_ALL:
            var locked = !systemHw.allLineStatusLocked
            systemHw.allLineStatusLocked = locked
            systemHw.lineStatusStartLocked = locked
            systemHw.lineStatusStopLocked = locked
            systemHw.lineStatusLapLocked = locked
            systemHw.lineStatusAuxLocked = locked
            break
        case OrvixEnum.BUTTON_LCK_MEMORY:
            pushMenu("prgs/LockedMemory.qml")
            break
        }
    }

    // ---- Start-up ----

    function fillSources() {
        sourceListModel.clear()
        sourceListModel.append({ "text": qsTr("All"), "value": Kov3Enum.QNO_LOGICAL_CHANNEL })
        sourceListModel.append({ "text": utils.getLogicalChannelString(Kov3Enum.QSTART), "value": Kov3Enum.QSTART })
        sourceListModel.append({ "text": utils.getLogicalChannelString(Kov3Enum.QSTOP), "value": Kov3Enum.QSTOP })
        var laps = hasRace ? Number(currentRace.numberOfLaps) : 0
        for (var lap = Kov3Enum.QLAP1; lap <= laps; ++lap)
            sourceListModel.append({ "text": utils.getLogicalChannelString(lap), "value": lap })
    }

    Component.onCompleted: {
        fillSources()
        setButtonsText()
    }

    onInit: {
        console.info("Backup screen: program started")
        prgOBackup.init(screen)
        if (appEmulator) {
            showPrintoutForm()
            showMultiportForm()
        }
        if (isToShowDisplayboardEmulatorForm)
            showDisplayboardEmulatorForm()
        if (isToShowSerialoutForm)
            showSerialoutForm()
    }

    Timer {
        interval: 10000
        running: true
        repeat: false
        onTriggered: application.saveIsInTimingMenu(true)
    }

    // The program's confirmation time is in seconds.
    Timer {
        id: timerDisplayTime
        interval: hasProgram && prgOBackup.timeToConfirm * 1000 >= 2000 ? prgOBackup.timeToConfirm * 1000 : 2000
        repeat: false
        onTriggered: txtTime.text = ""
    }

    // The texts follow the status once, after a burst of changes.
    Timer {
        id: buttonsTextTimer
        interval: 50
        repeat: false
        onTriggered: screen.setButtonsText()
    }

    // ---- The program's signals ----

    Connections {
        target: prgOBackup
        ignoreUnknownSignals: true

        function onClosing() {
            mainForm.backPressed()
        }

        function onBibNumberChanged(text) {
            inputNumber.text = text
        }

        function onTimeChanged(text) {
            timerDisplayTime.stop()
            if (text === "") {
                txtTime.text = screen.emptyTime
                txtLogicalChannel.text = "-"
            } else {
                txtTime.text = text
            }
        }

        function onTimeWithTimerChanged(text) {
            timerDisplayTime.restart()
            txtTime.text = text
        }

        function onLogicalChannelChanged(logicalChannel) {
            txtLogicalChannel.text = utils.getLogicalChannelString(logicalChannel)
        }

        function onMemoryChanged(text) {
            txtMemoryEvents.text = text === "" ? "-" : text
        }

        function onTimerGaugeChanged(value, maxValue) {
            if (gaugeMaxValue !== maxValue)
                gaugeMaxValue = maxValue
            gaugeValue = value
        }

        function onCurrentUIStatusChanged() {
            var status = prgOBackup.currentUiStatus
            if (currentUiStatus !== status) {
                currentUiStatus = status
                screen.focusByStatus(status)
            }
            buttonsTextTimer.restart()
        }
    }

    // Back from a page: the focus and the texts as the status says.
    Connections {
        target: typeof stack !== "undefined" ? stack : null
        ignoreUnknownSignals: true
        function onCurrentItemChanged() {
            if (stack.currentItem !== screen)
                return
            screen.focusByStatus(currentUiStatus)
            screen.setButtonsText()
        }
    }

    // ---- Rows ----

    Component {
        id: listViewDelegate

        FocusScope {
            id: rowDelegate
            objectName: "backupRow"

            property int itemIndex: index
            property var itemModel: model
            property alias inputNumberRow: inputNumberRow
            readonly property bool isLast: itemIndex === listView.count - 1
            readonly property bool isHighlighted: listView.activeFocus && ListView.isCurrentItem
            readonly property bool isSkipped: screen.hasFlag(model.Flag, EventsListsProxyModel.SKIP_FLAG)

            width: listView.width
            height: isLast ? 71 : 61

            function attributeText() {
                var flag = Number(model.Flag)
                if ((flag & EventsListsProxyModel.ANN_FLAG) !== 0)
                    return qsTr("AN", "ANNULLED")
                if ((flag & EventsListsProxyModel.SKIP_FLAG) !== 0)
                    return qsTr("ME", "MEMO")
                if ((flag & EventsListsProxyModel.NA_FLAG) !== 0)
                    return qsTr("DNF", "DID NOT FINISHED")
                if ((flag & EventsListsProxyModel.NP_FLAG) !== 0)
                    return qsTr("DNS", "DID NOT STARTED")
                if ((flag & EventsListsProxyModel.SQ_FLAG) !== 0)
                    return qsTr("DSQ", "DISQUALIFIED")
                return ""
            }

            function placeholderText() {
                var bib = Number(model.BibNumber)
                if (isSkipped)
                    return bib ? "?" + bib : "#"
                return bib ? "" : "#"
            }

            // A touch ends the edit elsewhere and waits for the program.
            function takeSelection() {
                var control = mainForm.editActiveControl
                if (control !== undefined && control !== null && control !== inputNumberRow) {
                    if (control.canLostFocus === false)
                        return false
                    control.setQuit()
                }
                return screen.waitStatusSelected()
            }

            Keys.onPressed: (event) => {
                if (event.isAutoRepeat || isEditingData)
                    return
                var key = event.key
                if (screen.isDigit(key)) {
                    event.accepted = true
                    screen.startRowEntry(rowDelegate, key)
                } else if ((key === Kov3Enum.QKEY_RETURN || key === Kov3Enum.QKEY_ENTER)
                           && (currentUiStatus & BKEnum.STATUS_EDIT) === 0) {
                    event.accepted = true
                    if (screen.isTimeVisible())
                        screen.keyPressed(key, event.modifiers)
                }
            }

            RoundedRectangle {
                anchors.fill: parent
                color: Style.colorLevel1_Base
                radius: rowDelegate.isLast ? 10 : 0
                radiusBottomLeft: true
                radiusBottomRight: true
            }

            Item {
                anchors.fill: parent
                anchors.topMargin: 2

                Item {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.topMargin: 5
                    height: 49

                    Rectangle {
                        id: rectBibNumber
                        objectName: "rectBibNumber"
                        anchors.left: parent.left
                        anchors.leftMargin: isBarOpen ? 8 : 15
                        anchors.verticalCenter: parent.verticalCenter
                        width: isBarOpen ? 121 : 142
                        height: 49
                        radius: 4
                        color: rowDelegate.isHighlighted ? Style.colorFocusA_Base : Style.colorLevel2_Base
                        Behavior on width { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                        Behavior on anchors.leftMargin { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }

                        Text {
                            id: txtShowAttribute
                            objectName: "txtShowAttribute"
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            width: 46
                            height: 49
                            text: rowDelegate.attributeText()
                            font.family: Style.fontDefault
                            font.pixelSize: 20
                            font.bold: true
                            fontSizeMode: Text.HorizontalFit
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: rowDelegate.isHighlighted ? Style.colorFocus0_Base : Style.colorAccent_Over
                        }

                        Text {
                            objectName: "txtPlaceholder"
                            anchors.fill: inputNumberRow
                            text: rowDelegate.placeholderText()
                            font: inputNumberRow.font
                            color: inputNumberRow.color
                            opacity: 0.5
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            visible: inputNumberRow.text === ""
                        }

                        LineInput {
                            id: inputNumberRow
                            objectName: "inputNumberRow"
                            anchors.fill: parent
                            anchors.leftMargin: txtShowAttribute.text !== "" ? 46 : 0
                            horizontalAlignment: TextInput.AlignHCenter
                            verticalAlignment: TextInput.AlignVCenter
                            font.family: Style.fontMedium
                            font.pixelSize: isBarOpen ? 26 : 32
                            color: rowDelegate.isHighlighted ? Style.colorFocus0_Base : Style.colorLevel6_Base
                            text: screen.rowBibText(model)
                            inputMethodHints: Qt.ImhDigitsOnly
                            validator: IntValidator { bottom: 0; top: Kov3Enum.QMAX_ATHLETE_NUMBER }
                            maximumLength: 5
                            // In edit the field keeps its ending keys to itself.
                            keyFilter: editActive ? [Kov3Enum.QKEY_RETURN, Kov3Enum.QKEY_ENTER, Kov3Enum.QKEY_ESCAPE] : []
                            Behavior on font.pixelSize { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }

                            onEditActiveChanged: isEditingData = editActive

                            onKeyPressed: (key, modifiers) => {
                                if (!editActive)
                                    return
                                if (key === Kov3Enum.QKEY_RETURN || key === Kov3Enum.QKEY_ENTER) {
                                    if ((currentUiStatus & BKEnum.STATUS_EDIT) === 0) {
                                        if (screen.isTimeVisible())
                                            screen.keyPressed(key, modifiers)
                                        return
                                    }
                                    screen.commitRowEntry(rowDelegate)
                                } else if (key === Kov3Enum.QKEY_ESCAPE) {
                                    screen.cancelRowEntry(rowDelegate)
                                }
                            }

                            onSetQuit: {
                                if (editActive)
                                    screen.cancelRowEntry(rowDelegate)
                            }

                            onCheckFocus: {
                                if (!rowDelegate.takeSelection())
                                    return
                                screen.startRowEntry(rowDelegate)
                            }
                        }
                    }

                    Rectangle {
                        id: rectLogicalChannel
                        anchors.left: rectBibNumber.right
                        anchors.leftMargin: isBarOpen ? 5 : 25
                        anchors.verticalCenter: parent.verticalCenter
                        width: isBarOpen ? 43 : 50
                        height: 49
                        color: Style.colorLevel1_Base
                        Behavior on width { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                        Behavior on anchors.leftMargin { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }

                        Text {
                            anchors.fill: parent
                            text: utils.getLogicalChannelString(Number(model.LogicalChannel))
                            font.family: Style.fontDefault
                            font.pixelSize: isBarOpen ? 22 : 24
                            font.bold: true
                            color: Style.colorLevel6_Base
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            Behavior on font.pixelSize { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                        }
                    }

                    Rectangle {
                        id: rectTimes
                        anchors.left: rectLogicalChannel.right
                        anchors.leftMargin: isBarOpen ? 5 : 25
                        anchors.verticalCenter: parent.verticalCenter
                        width: isBarOpen ? 160 : 187
                        height: 49
                        color: Style.colorLevel1_Base
                        Behavior on width { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                        Behavior on anchors.leftMargin { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }

                        Text {
                            objectName: "txtRowTime"
                            anchors.fill: parent
                            text: model.Ticks === undefined || model.Ticks === null || model.Ticks === ""
                                  ? screen.emptyTime
                                  : (isBarOpen ? dateTimeUtil.displayCronoTime(model.Ticks, 0)
                                               : dateTimeUtil.displayCronoTime(model.Ticks))
                            font.family: Style.fontNumbers
                            font.pixelSize: isBarOpen ? 26 : 28
                            color: Style.colorLevel6_Base
                            horizontalAlignment: Text.AlignLeft
                            verticalAlignment: Text.AlignVCenter
                            Behavior on font.pixelSize { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                        }
                    }
                }
            }

            // Lets the click on to the field below.
            MouseAreaItem {
                anchors.fill: parent
                propagateComposedEvents: true
                onClickedEvent: (mouse) => {
                    if (!rowDelegate.takeSelection())
                        return
                    listView.currentIndex = rowDelegate.itemIndex
                    if (!listView.activeFocus) {
                        screen.setCurrentStatus(BKEnum.STATUS_SELECTED_ROW_BIB_NUMBER)
                        listView.forceActiveFocus()
                    }
                    if (!rowDelegate.focus) {
                        screen.setCurrentStatus(BKEnum.STATUS_SELECTED_ROW_BIB_NUMBER)
                        rowDelegate.focus = true
                    }
                }
            }
        }
    }
}
