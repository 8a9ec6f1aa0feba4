import QtQuick
import QtQuick.Controls
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/prgs"
import "qrc:/resources/styles"

// The stopwatch screen. It holds no timing data: the rows, times and statuses
// come from the program object's signals, and every decision goes back to it
// as a call or as a signal of the form, which its worker receives queued. What
// the screen decides is where the operator is: the UI status, the focus and
// the pages open.
PrgOStopwatchForm {
    id: screen

    property var editForm: undefined
    property var editTimeForm: undefined
    property var rowEditTime: undefined
    property var bibDetailsForm: undefined
    property int editFilterSource: Kov3Enum.QNO_LOGICAL_CHANNEL
    property int editFilterNandFlag: EventsListsProxyModel.AUX_BIT_FLAG | EventsListsProxyModel.SPEED_BIT_FLAG

    property alias memo: memo
    property alias listViewDelegate: listViewDelegate
    property alias buttonsTextTimer: buttonsTextTimer

    signal keyPressed(int key, int modifiers)
    signal quitFromSettings()

    // ---- Rows ----

    function freshEntry() {
        return {
            "status": 0,
            "rank": 0,
            "bibNumber": 0,
            "run": 0,
            "runningTime": 0,
            "runningTimeString": "",
            "logicalChannel": 0,
            "flag": 0,
            "gap": ""
        }
    }

    function getRow(index) {
        if (index === Kov3Enum.QSTART)
            return rectStart
        if (index === Kov3Enum.QSTOP)
            return rectFinish
        if (index >= 1 && index <= listModel.count)
            return listModel.get(index - 1)
        return undefined
    }

    // Writes a value only when it changes, so that the running-time updates
    // re-evaluate nothing that did not move.
    function setRowValue(row, name, value) {
        if (row[name] !== value)
            row[name] = value
    }

    function setTimeValue(row, name, value) {
        // A list role keeps numbers: no time is 0 there.
        if ((value === undefined || value === null) && !isPanel(row))
            value = 0
        var current = row[name]
        if (current === value || (current !== undefined && current !== null && value !== undefined
                                  && value !== null && Number(current) === Number(value)))
            return
        row[name] = value
    }

    function isPanel(row) {
        return row === rectStart || row === rectFinish
    }

    // ---- UI status ----

    function uiStatus() {
        return prgOStopwatch.currentUiStatus
    }

    function isStatusSelected() {
        return (prgOStopwatch.currentUiStatus & STEnum.STATUS_SELECTED) !== 0
    }

    function isEditStatus() {
        return (prgOStopwatch.currentUiStatus & STEnum.STATUS_EDIT) !== 0
    }

    function setCurrentStatus(status) {
        currentUiStatus = status
        prgOStopwatch.currentUiStatus = status
    }

    // Moves the focus to the field of a selected status; the edit statuses
    // leave it where it is.
    function focusByStatus(status, isReturning) {
        switch (status) {
        case STEnum.STATUS_SELECTED_START_BIB_NUMBER:
            rectStart.forceActiveFocus()
            break
        case STEnum.STATUS_SELECTED_ROW_BIB_NUMBER:
            listView.forceActiveFocus()
            break
        case STEnum.STATUS_SELECTED_STOP_BIB_NUMBER:
            rectFinish.forceActiveFocus()
            break
        case STEnum.STATUS_EDIT_BIB_NUMBER:
        case STEnum.STATUS_EDIT_START_BIB_NUMBER:
        case STEnum.STATUS_EDIT_STOP_BIB_NUMBER:
        case STEnum.STATUS_EDIT_ROW_BIB_NUMBER:
        case STEnum.STATUS_EDIT_DISP_BIB_NUMBER:
            break
        default:
            if (isReturning)
                itemInput.focus = true
            else
                itemInput.forceActiveFocus()
            break
        }
    }

    function waitStatusSelected() {
        for (var round = 0; round < 20 && !isStatusSelected(); ++round)
            utils.processEvents(100)
        return isStatusSelected()
    }

    // Ends the entry in edit, if any; the bib entries run by the program are
    // asked to quit and waited for. Returns whether the selection may move.
    function endEdit(isWaiting) {
        var control = mainForm.editActiveControl
        if (control === undefined || control === null)
            return true
        if (control.canLostFocus === false)
            return false
        if (control === inputNumber) {
            inputNumber.text = ""
            inputNumber.setEditActive(false, false)
            setCurrentStatus(STEnum.STATUS_SELECTED_BIB_NUMBER)
            return true
        }
        control.setQuit()
        return isWaiting ? waitStatusSelected() : false
    }

    function changeFocus(fn) {
        if (endEdit(true) && fn)
            fn()
    }

    function resetFocus() {
        endEdit(false)
    }

    // ---- Function keys ----

    function bound(textFunction) {
        return Qt.binding(function() {
            return textFunction() + (typeof application !== "undefined" && application ? application.languageChanged : "")
        })
    }

    function finishText() {
        if (rectFinish.getBibNumber() === 0)
            return qsTr("DNF")
        if ((finishStatus & STEnum.ROW_STATUS_DSQ) !== 0)
            return qsTr("QLF")
        if ((finishStatus & STEnum.ROW_STATUS_SHOW_RESULT) !== 0)
            return qsTr("DSQ")
        return qsTr("DNF")
    }

    function lockColor(isLocked) {
        return isLocked || systemHw.allLineStatusLocked ? Style.colorAccent_Base : Style.colorLevel6_Base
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
        isF1Enabled = true
        isF2Enabled = true
        isF3Enabled = true
        // The side panel holds "LCK All": it must open whatever is locked.
        isF4Enabled = true
        switch (uiStatus()) {
        case STEnum.STATUS_SELECTED_START_BIB_NUMBER:
            textF1 = bound(function() { return qsTr("MEMO") })
            textF2 = bound(function() { return qsTr("EDIT") })
            textF3 = bound(function() { return qsTr("DNS") })
            break
        case STEnum.STATUS_SELECTED_ROW_BIB_NUMBER:
            textF1 = bound(function() { return qsTr("MEMO") })
            textF2 = bound(function() { return qsTr("EDIT") })
            textF3 = bound(function() { return qsTr("DETAILS") })
            break
        case STEnum.STATUS_EDIT_BIB_NUMBER:
            textF1 = bound(function() { return qsTr("CANCEL") })
            textF2 = bound(function() { return qsTr("OK START") })
            textF3 = bound(function() { return qsTr("OK STOP") })
            break
        case STEnum.STATUS_EDIT_START_BIB_NUMBER:
            textF1 = bound(function() { return qsTr("CANCEL") })
            textF2 = bound(function() { return qsTr("ANNUL") })
            textF3 = bound(function() { return qsTr("DNS") })
            break
        case STEnum.STATUS_EDIT_ROW_BIB_NUMBER:
        case STEnum.STATUS_EDIT_STOP_BIB_NUMBER:
            textF1 = bound(function() { return qsTr("CANCEL") })
            textF2 = bound(function() { return qsTr("ANNUL") })
            textF3 = bound(function() { return qsTr("DNF") })
            break
        case STEnum.STATUS_EDIT_DISP_BIB_NUMBER:
            textF1 = bound(function() { return qsTr("CANCEL") })
            textF2 = bound(function() { return qsTr("ADD") })
            textF3 = bound(function() { return qsTr("CONFIRM") })
            break
        default:
            textF1 = bound(function() { return qsTr("MEMO") })
            textF2 = bound(function() { return qsTr("EDIT") })
            textF3 = bound(function() { return screen.finishText() })
            break
        }
    }

    // ---- Pages ----

    function openEditList() {
        var page = pushMenu("prgs/Edit.qml", { "filterSource": editFilterSource, "filterNandFlag": editFilterNandFlag })
        if (!page)
            return
        editForm = page
        page.popping.connect(function() {
            editFilterSource = page.filterSource
            editFilterNandFlag = page.filterNandFlag
            if (page.isSomethingChanged)
                prgOStopwatch.refresh()
            editForm = undefined
        })
    }

    function openBibDetails(row) {
        var page = pushMenu("prgs/BibDetails.qml", {
                                "bibNumber": row.bibNumber,
                                "run": row.run,
                                "logicalChannel": row.logicalChannel,
                                "rankModel": RealTimeRankingModel
                            })
        if (!page)
            return
        bibDetailsForm = page
        page.popping.connect(function() {
            if (page.isSomethingChanged)
                prgOStopwatch.refresh()
            bibDetailsForm = undefined
        })
    }

    function copyMap(map) {
        var copy = {}
        for (var key in map)
            copy[key] = map[key]
        return copy
    }

    function editTime() {
        var status = uiStatus()
        var suspended = false
        if ((status & STEnum.STATUS_SELECTED_ROW_BIB_NUMBER) !== 0) {
            rowEditTime = listView.currentIndex + 1
        } else if ((status & STEnum.STATUS_SELECTED_START_BIB_NUMBER) !== 0
                   && (startStatus & STEnum.ROW_STATUS_STARTED) !== 0) {
            rowEditTime = Kov3Enum.QSTART
            prgOStopwatch.suspendThread()
            suspended = true
        } else if ((status & STEnum.STATUS_SELECTED_STOP_BIB_NUMBER) !== 0
                   && (finishStatus & STEnum.ROW_STATUS_SHOW_STOP) !== 0) {
            rowEditTime = Kov3Enum.QSTOP
            prgOStopwatch.suspendThread()
            suspended = true
        } else {
            return
        }
        var opened = false
        // A list position of the events model, not a RowIndex.
        var position = prgOStopwatch.getRowIndex(rowEditTime)
        if (position >= 0) {
            var event = EventsModel.getQmlObject(position)
            if (event && Object.keys(event).length > 0) {
                var page = pushMenu("prgs/EditTime.qml", { "model": copyMap(event), "sourceModel": EventsModel })
                if (page) {
                    opened = true
                    editTimeForm = page
                    page.popping.connect(function() {
                        if (rowEditTime === Kov3Enum.QSTART || rowEditTime === Kov3Enum.QSTOP)
                            prgOStopwatch.resumeThread()
                        if (page.eventIsChanged)
                            prgOStopwatch.refresh()
                        editTimeForm = undefined
                    })
                }
            }
        }
        // No page will resume the worker it stopped.
        if (!opened && suspended)
            prgOStopwatch.resumeThread()
    }

    // ---- Keys ----

    function isDigit(key) {
        return key >= Kov3Enum.QKEY_0 && key <= Kov3Enum.QKEY_9
    }

    function isOkKey(key) {
        return key === Kov3Enum.QKEY_RETURN || key === Kov3Enum.QKEY_ENTER
    }

    function toggleLock(name) {
        systemHw[name] = !systemHw[name]
    }

    // The question of Delete outside an edit; true when it was answered with
    // one of its four keys.
    function askAnnulOrRecover(isRecover) {
        var answer
        if (isRecover) {
            answer = messageBox.show(qsTr("OK-GREEN TO RECOVER LAST START") + "\n" + qsTr("OK-RED TO RECOVER LAST STOP"),
                                     qsTr("RECOV. START"), qsTr("RECOV. STOP"), "", "", "", Kov3Enum.QKEY_DELETE)
        } else {
            answer = messageBox.show(qsTr("OK-GREEN TO DELETE LAST START") + "\n" + qsTr("OK-RED TO DELETE LAST STOP"),
                                     qsTr("DELETE START"), qsTr("DELETE STOP"), "", "", "", Kov3Enum.QKEY_DELETE)
        }
        var row = -1
        if (answer === Kov3Enum.QKEY_RETURN || answer === Kov3Enum.QKEY_F1)
            row = Kov3Enum.QSTART
        else if (answer === Kov3Enum.QKEY_ENTER || answer === Kov3Enum.QKEY_F2)
            row = Kov3Enum.QSTOP
        if (row === -1)
            return false
        if (isRecover)
            recoverLastAnnulledEvent(row)
        else
            annullLastEvent(row)
        return true
    }

    function sendToFocusItem(key) {
        if (mainForm.activeFocusItem)
            keyEmitter.emitKey(key, mainForm.activeFocusItem)
    }

    function isPanelFieldActive(panel) {
        return panel.inputNumber.editActive === true
    }

    // The keys by status; true when the key ends here.
    function actByStatus(event) {
        var key = event.key
        var status = uiStatus()
        var selected = (status & STEnum.STATUS_SELECTED) !== 0
        var editByProgram = status === STEnum.STATUS_EDIT_START_BIB_NUMBER || status === STEnum.STATUS_EDIT_ROW_BIB_NUMBER
                || status === STEnum.STATUS_EDIT_STOP_BIB_NUMBER
        switch (key) {
        case Kov3Enum.QKEY_F1:
            if (status === STEnum.STATUS_EDIT_BIB_NUMBER) {
                inputNumber.text = ""
                inputNumber.setEditActive(false, false)
                setCurrentStatus(STEnum.STATUS_SELECTED_BIB_NUMBER)
            } else if (editByProgram) {
                sendToFocusItem(key)
            } else if (selected) {
                memo.visible = true
            }
            return false
        case Kov3Enum.QKEY_F2:
            if (status === STEnum.STATUS_EDIT_BIB_NUMBER) {
                if (inputNumber.text !== "" && !inputNumber.commitBib(true))
                    return true
            } else if (status === STEnum.STATUS_EDIT_DISP_BIB_NUMBER) {
                var number = parseInt(inputDispNumber.text, 10)
                if (!isNaN(number))
                    prgOStopwatch.addToDisplayboard(number)
            } else if (editByProgram) {
                sendToFocusItem(key)
            } else if (selected) {
                openEditList()
            }
            return false
        case Kov3Enum.QKEY_F3:
            if (status === STEnum.STATUS_EDIT_BIB_NUMBER) {
                if (inputNumber.text !== "" && !inputNumber.commitBib(false))
                    return true
            } else if (editByProgram) {
                sendToFocusItem(key)
            } else if (status === STEnum.STATUS_EDIT_DISP_BIB_NUMBER) {
                inputDispNumber.confirm()
            } else if (status === STEnum.STATUS_SELECTED_BIB_NUMBER || status === STEnum.STATUS_SELECTED_STOP_BIB_NUMBER) {
                if (rectFinish.getBibNumber() !== 0) {
                    if ((finishStatus & (STEnum.ROW_STATUS_SHOW_RESULT | STEnum.ROW_STATUS_DSQ)) !== 0)
                        declareRowDSQ(Kov3Enum.QSTOP)
                    else
                        declareRowDNF(Kov3Enum.QSTOP)
                }
            } else if (status === STEnum.STATUS_SELECTED_START_BIB_NUMBER) {
                if (rectStart.getBibNumber() !== 0)
                    declareDNS(rectStart.getBibNumber(), currentRace.currentRun)
            } else if (status === STEnum.STATUS_SELECTED_ROW_BIB_NUMBER) {
                var row = getRow(listView.currentIndex + 1)
                if (row)
                    openBibDetails(row)
            }
            return false
        case Kov3Enum.QKEY_ARR_DOWN:
            if (isAltState())
                return false
            if (status === STEnum.STATUS_SELECTED_BIB_NUMBER) {
                setCurrentStatus(STEnum.STATUS_SELECTED_START_BIB_NUMBER)
                rectStart.forceActiveFocus()
            } else if (status === STEnum.STATUS_SELECTED_START_BIB_NUMBER
                       || (status === STEnum.STATUS_SELECTED_ROW_BIB_NUMBER && listView.currentIndex >= listModel.count - 1)) {
                setCurrentStatus(STEnum.STATUS_SELECTED_STOP_BIB_NUMBER)
                rectFinish.forceActiveFocus()
            }
            return false
        case Kov3Enum.QKEY_ARR_UP:
            if (isAltState())
                return false
            if (status === STEnum.STATUS_SELECTED_START_BIB_NUMBER) {
                setCurrentStatus(STEnum.STATUS_SELECTED_BIB_NUMBER)
                itemInput.forceActiveFocus()
            } else if (status === STEnum.STATUS_SELECTED_STOP_BIB_NUMBER
                       || (status === STEnum.STATUS_SELECTED_ROW_BIB_NUMBER && listView.currentIndex <= 0)) {
                setCurrentStatus(STEnum.STATUS_SELECTED_START_BIB_NUMBER)
                rectStart.forceActiveFocus()
            }
            return false
        case Kov3Enum.QKEY_DELETE:
            if (status === STEnum.STATUS_SELECTED_START_BIB_NUMBER)
                declareRowAnnul(Kov3Enum.QSTART, true)
            else if (status === STEnum.STATUS_SELECTED_ROW_BIB_NUMBER)
                declareRowAnnul(listView.currentIndex + 1, true)
            else if (status === STEnum.STATUS_SELECTED_STOP_BIB_NUMBER)
                declareRowAnnul(Kov3Enum.QSTOP, true)
            return false
        }
        return false
    }

    function processKey(event) {
        var key = event.key
        var alt = isAltState()
        // 1. The Alt layer: the line locks on F1 to F4.
        if (!memo.visible && alt) {
            var locks = ["lineStatusStartLocked", "lineStatusStopLocked", "lineStatusLapLocked", "lineStatusAuxLocked"]
            if (key >= Kov3Enum.QKEY_F1 && key <= Kov3Enum.QKEY_F4) {
                toggleLock(locks[key - Kov3Enum.QKEY_F1])
                setButtonsText()
                return
            }
            if (key === Kov3Enum.QKEY_SHIFT)
                setButtonsText()
        }
        var outsideEdit = !isEditStatus()
        // 2. Delete outside an edit: the last start or stop annulled or restored.
        if (key === Kov3Enum.QKEY_DELETE && outsideEdit) {
            prgOStopwatch.isConfirmGaugeDisabled = true
            var handled = askAnnulOrRecover(alt)
            if (alt)
                setButtonsText()
            enableConfirmGauge()
            if (handled)
                return
        }
        // 3. and 4. The green and the red key confirm.
        if (key === Kov3Enum.QKEY_RETURN && outsideEdit && prgOStopwatch.confirmStartNumberEvent())
            return
        if (key === Kov3Enum.QKEY_ENTER && outsideEdit && prgOStopwatch.confirmStopNumberEvent())
            return
        // 5. A digit starts a bib in the INPUT field.
        if (isDigit(key) && isStatusSelected()) {
            setCurrentStatus(STEnum.STATUS_EDIT_BIB_NUMBER)
            inputNumber.setEditActive(true, true, "", false, true)
            keyEmitter.emitKey(key, inputNumber)
            return
        }
        var status = uiStatus()
        // 6. OK on the selected start panel enters its bib.
        if (isOkKey(key) && status === STEnum.STATUS_SELECTED_START_BIB_NUMBER && rectStart.activeFocus
                && !isPanelFieldActive(rectStart)) {
            checkBibNumberFocus(Kov3Enum.QSTART, rectStart.inputNumber)
            return
        }
        // 7. The memory page takes every other key while shown.
        if (memo.visible) {
            memo.functionButtonPressed(event)
            return
        }
        // 8. OK on the selected finish panel.
        if (isOkKey(key) && status === STEnum.STATUS_SELECTED_STOP_BIB_NUMBER && rectFinish.activeFocus
                && !isPanelFieldActive(rectFinish)
                && (prgOStopwatch.isStopAutoStore || (rectFinish.status & STEnum.ROW_STATUS_SHOW_STOP) === 0)) {
            checkBibNumberFocus(Kov3Enum.QSTOP, rectFinish.inputNumber)
            return
        }
        // 9. OK on the selected competitor row.
        if (isOkKey(key) && status === STEnum.STATUS_SELECTED_ROW_BIB_NUMBER && listView.activeFocus
                && listView.currentIndex !== -1 && listView.currentItem
                && listView.currentItem.inputNumber.editActive !== true) {
            checkBibNumberFocus(listView.currentIndex + 1, listView.currentItem.inputNumber)
            return
        }
        // 10. By key and status.
        if (actByStatus(event))
            return
        // 11.
        keyPressed(key, event.modifiers)
    }

    onFunctionButtonPressed: (event) => processKey(event)

    onFunctionButtonReleased: (event) => {
        if (event.key === Kov3Enum.QKEY_SHIFT)
            setButtonsText()
    }

    onLateralButtonPressed: (code) => {
        switch (code) {
        case OrvixEnum.BUTTON_FORERUNNER:
            prgOStopwatch.checkEnableForerunner()
            break
        case OrvixEnum.BUTTON_START_LISTS:
            pushMenu("qrc:/menu/StartingList.qml")
            break
        case OrvixEnum.BUTTON_RANKINGS:
            pushMenu("qrc:/menu/Rankings.qml", { "referenceRun": currentRace.currentRun })
            break
        case OrvixEnum.BUTTON_BIBO:
            pushMenu("qrc:/menu/StartingListConfigure.qml", { "referenceRun": currentRace.currentRun, "mode": 1 })
            break
        case OrvixEnum.BUTTON_SET_GROUP:
            setCategory()
            break
        case OrvixEnum.BUTTON_EDIT_TIME:
            editTime()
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
        case OrvixEnum.BUTTON_RESEND_EVENTS:
            serial.sendLastEvents()
            break
        }
    }

    // ---- Start-up ----

    function showDesktopWindows() {
        if (isToShowDisplayboardEmulatorForm)
            showDisplayboardEmulatorForm()
        if (isToShowSerialoutForm)
            showSerialoutForm()
    }

    Component.onCompleted: {
        if (isToShowOnlineRankingForm)
            showOnlineRankingForm()
        if (isToShowOnlineStartingListForm)
            showOnlineStartingListForm()
        showDesktopWindows()
        setButtonsText()
    }

    onInit: {
        console.info("Stopwatch screen: program started")
        prgOStopwatch.init(screen)
        if (appEmulator) {
            showPrintoutForm()
            showMultiportForm()
        }
        showDesktopWindows()
    }

    // The texts follow the status once, after a burst of changes.
    Timer {
        id: buttonsTextTimer
        interval: 100
        repeat: false
        onTriggered: screen.setButtonsText()
    }

    Timer {
        interval: 10000
        running: true
        repeat: false
        onTriggered: application.saveIsInTimingMenu(true)
    }

    // ---- The program's signals ----

    Connections {
        target: prgOStopwatch
        ignoreUnknownSignals: true

        function onAddRow(row) {
            if (listModel.count === 0)
                listModel.append(screen.freshEntry())
            else
                listModel.insert(Math.max(0, Math.min(row, listModel.count)), screen.freshEntry())
        }

        function onAddRows(rowToAdd) {
            listView.model = null
            for (var i = 0; i < rowToAdd; ++i)
                listModel.insert(0, screen.freshEntry())
            listView.model = listModel
        }

        function onRemoveRow(index) {
            if (index >= 0 && index < listModel.count)
                listModel.remove(index)
        }

        function onClearRows() {
            listModel.clear()
        }

        function onIsEmptyRows(isEmpty) {
            if (rectRaceIsEmpty.visible !== isEmpty)
                rectRaceIsEmpty.visible = isEmpty
        }

        function onBibNumberChanged(index, bibNumber) {
            var row = screen.getRow(index)
            if (row === undefined)
                return
            if (screen.isPanel(row))
                row.bibNumber = bibNumber === 0 ? "" : String(bibNumber)
            else
                row.bibNumber = bibNumber
        }

        function onRunChanged(index, run) {
            var row = screen.getRow(index)
            if (row !== undefined)
                screen.setRowValue(row, "run", run)
        }

        function onDummyTimeChanged(time, timeString) {
            var header = listView.headerItem
            if (!header)
                return
            screen.setTimeValue(header, "runningTime", time)
            screen.setRowValue(header, "runningTimeString", timeString)
        }

        function onTimeChanged(index, time, timeString) {
            var row = screen.getRow(index)
            if (row === undefined)
                return
            screen.setTimeValue(row, "runningTime", time)
            screen.setRowValue(row, "runningTimeString", timeString)
        }

        function onRunningTimeChanged(index, time) {
            var row = screen.getRow(index)
            if (row !== undefined)
                screen.setTimeValue(row, "runningTime", time)
        }

        function onStatusChanged(index, status) {
            var row = screen.getRow(index)
            if (row === undefined || row.status === status)
                return
            row.status = status
            if (index === Kov3Enum.QSTART)
                startStatus = status
            else if (index === Kov3Enum.QSTOP)
                finishStatus = status
            if (status !== STEnum.ROW_STATUS_CLEARED && rectRaceIsEmpty.visible)
                rectRaceIsEmpty.visible = false
        }

        function onLapDataChanged(index, logicalChannel, flag, time, timeString) {
            var row = screen.getRow(index)
            if (row !== undefined)
                screen.setRowValue(row, "logicalChannel", logicalChannel)
        }

        function onStopRankChanged(index, rank, gap) {
            var row = screen.getRow(index)
            if (row === undefined)
                return
            screen.setRowValue(row, "rank", rank)
            screen.setRowValue(row, "gap", gap)
            // The operator's trace of every ranked competitor, as the screen shows it.
            if (!screen.isPanel(row) && rank !== 0)
                console.info("Stopwatch row " + index + ": bib " + row.bibNumber + " run " + row.run + " time "
                             + row.runningTimeString.trim() + " rank " + rank)
        }

        function onCategoryChanged(text) {
            if (currentRace.isForerunnerEnabled) {
                categoryHeader = qsTr("Forerunner")
                category = ""
            } else {
                category = text
                categoryHeader = qsTr("Group")
            }
        }

        function onStartMemoryChanged(text) {
            startQueueCount = text
        }

        function onStopMemoryChanged(text) {
            finishQueueCount = text
        }

        function onTimerStartGaugeChanged(value, maxValue) {
            rectStart.gaugeValue = value
            rectStart.gaugeMaxValue = maxValue
        }

        function onTimerStopGaugeChanged(value, maxValue) {
            rectFinish.gaugeValue = value
            rectFinish.gaugeMaxValue = maxValue
        }

        function onNumberDisplayboardChanged(text) {
            displayboardNumber = text
        }

        function onGaugeDisplayboardChanged(value) {
            bdispGaugeValue = value
        }

        function onCurrentUIStatusChanged() {
            var status = prgOStopwatch.currentUiStatus
            if (currentUiStatus !== status) {
                currentUiStatus = status
                screen.focusByStatus(status, false)
            }
            buttonsTextTimer.restart()
        }

        function onClosing() {
            mainForm.backPressed()
        }
    }

    // Back from a page: the focus and the texts as the status says.
    Connections {
        target: typeof stack !== "undefined" ? stack : null
        ignoreUnknownSignals: true
        function onCurrentItemChanged() {
            if (stack.currentItem !== screen)
                return
            screen.focusByStatus(currentUiStatus, true)
            screen.setButtonsText()
        }
    }

    // ---- Competitor rows ----

    Component {
        id: listViewDelegate

        OStopwatchRow {
            id: rowDelegate

            itemIndex: index
            status: model.status
            rank: model.rank
            run: model.run
            runningTime: model.runningTime
            runningTimeString: model.runningTimeString
            logicalChannel: model.logicalChannel
            flag: model.flag
            gap: model.gap
            bibNumber: model.bibNumber === 0 ? "" : String(model.bibNumber)

            onCheckBibNumberFocus: (control) => {
                screen.changeFocus(function() {
                    screen.checkBibNumberFocus(rowDelegate.itemIndex + 1, rowDelegate.inputNumber)
                })
            }

            onActiveFocusChanged: {
                if (activeFocus && listView.activeFocus && currentUiStatus !== STEnum.STATUS_SELECTED_ROW_BIB_NUMBER)
                    screen.changeFocus(function() { screen.setCurrentStatus(STEnum.STATUS_SELECTED_ROW_BIB_NUMBER) })
            }

            MouseAreaItem {
                anchors.fill: parent
                propagateComposedEvents: true
                onClickedEvent: {
                    listView.currentIndex = rowDelegate.itemIndex
                    if (!rowDelegate.focus)
                        rowDelegate.focus = true
                    if (!listView.activeFocus) {
                        screen.changeFocus(function() {
                            screen.setCurrentStatus(STEnum.STATUS_SELECTED_ROW_BIB_NUMBER)
                            if (!listView.activeFocus)
                                listView.forceActiveFocus()
                        })
                    }
                }
            }

            Connections {
                target: prgOStopwatch
                ignoreUnknownSignals: true
                function onBibNumberChanged(index, bibNumber) {
                    if (index !== rowDelegate.itemIndex + 1)
                        return
                    var text = bibNumber === 0 ? "" : String(bibNumber)
                    if (rowDelegate.bibNumber !== text)
                        rowDelegate.bibNumber = text
                }
            }
        }
    }

    // ---- The memory page, shown over the screen ----

    Memo {
        id: memo
        objectName: "memo"
        parent: screen
        x: 0
        y: 0
        z: 100
        visible: false

        onVisibleChanged: {
            if (visible)
                return
            if (screen.isStatusSelected()) {
                screen.setCurrentStatus(STEnum.STATUS_SELECTED_BIB_NUMBER)
                itemInput.forceActiveFocus()
            }
            if (memo.isSomethingChanged)
                prgOStopwatch.refresh()
        }
    }
}
