import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/forms"
import "qrc:/resources/styles"
import "qrc:/menu"

// The race's events, newest first: a bib typed straight into a row, the
// filters, and the commands on the selected event and on the race.
EditForm {
    // Not "edit": the rows see the model's role of that name.
    id: editPage

    property var selectionMenuForm: undefined
    property var editTimeForm: undefined

    EventsListsProxyModel {
        id: proxyModelTimes
        sortRoles: ["RowIndex", "Ticks"]
        sortOrder: Qt.DescendingOrder
        bibNumber: filterBibNumber
        run: filterRun
        logicalChannel: filterSource === Kov3Enum.QNO_LOGICAL_CHANNEL ? undefined : filterSource
        nandFlag: filterNandFlag
        source: typeof EventsModel !== "undefined" ? EventsModel : null
    }

    // ---- Helpers ----

    function eventsModel() {
        return proxyModelTimes.source
    }

    function hasFlag(flag, bit) {
        return (Number(flag) & bit) !== 0
    }

    function isForerunnerFlag(flag) {
        return hasFlag(flag, EventsListsProxyModel.FORERUNNER_FLAG) || currentRace.isForerunnerEnabled === true
    }

    // The bib an input shows: none for no bib and for a skipped event.
    function bibText(itemModel) {
        var bib = Number(itemModel.BibNumber)
        if (!bib || hasFlag(itemModel.Flag, Kov3Enum.QSKIP))
            return ""
        return String(bib)
    }

    function currentRowIndex() {
        var row = proxyModelTimes.get(listView.currentIndex)
        return row && row.RowIndex !== undefined ? parseInt(row.RowIndex) : -1
    }

    // The integer value of a leading run of decimal digits; NaN without one.
    function leadingNumber(text) {
        var match = /^\s*(\d+)/.exec(String(text))
        return match ? parseInt(match[1], 10) : NaN
    }

    // ---- Bib entry in a row ----

    function startEntry(row, key) {
        if (isEditingData || row === null || row === undefined || row.inputNumber.editActive)
            return false
        if (isForerunnerFlag(row.itemModel.Flag))
            return false
        row.inputNumber.setEditActive(true, true, "", false, false)
        if (key !== undefined && key >= Kov3Enum.QKEY_0 && key <= Kov3Enum.QKEY_9)
            keyEmitter.emitKey(key, row.inputNumber)
        return true
    }

    // Ends the entry of a row: its input shows the event's bib again, bound
    // to the event; the page leaves edit mode even when the row went away
    // with the change.
    function endEntry(row, input) {
        if (input)
            input.setEditActive(false, false)
        if (row && row.inputNumber)
            row.inputNumber.text = Qt.binding(function() { return bibText(row.itemModel) })
        isEditingData = false
        if (mainForm.editActiveControl === input)
            mainForm.editActiveControl = undefined
    }

    function cancelEntry(row) {
        endEntry(row, row.inputNumber)
    }

    function commitEntry(row) {
        var input = row.inputNumber
        var itemModel = row.itemModel
        var text = input.displayText
        var bib = Number(itemModel.BibNumber)
        var skipped = hasFlag(itemModel.Flag, EventsListsProxyModel.SKIP_FLAG)
        var advance = false
        var toLast = false
        if (text === "" && (!bib || skipped)) {
            advance = listView.currentIndex < listView.count - 1
        } else {
            if (itemModel.RowIndex === undefined)
                return
            var typed = /^\d+$/.test(text) ? parseInt(text, 10) : NaN
            if (text !== "" && !(typed >= 1 && typed <= Kov3Enum.QMAX_ATHLETE_NUMBER))
                return
            var model = eventsModel()
            var before = model.rowCount()
            if (!model.changeBibNumberFromListView(parseInt(itemModel.RowIndex), text)) {
                endEntry(row, input)
                return
            }
            var after = model.rowCount()
            if (currentRace.isCreateNewEventAfterChanges === true && after !== 0 && after !== before)
                toLast = true
            else
                advance = true
        }
        endEntry(row, input)
        isSomethingChanged = true
        if (toLast)
            listView.currentIndex = listView.count - 1
        else if (advance && listView.count > 0 && listView.currentIndex < listView.count - 1)
            listView.currentIndex = listView.currentIndex + 1
    }

    // ---- Pages and boxes ----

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

    function openEditTime(parameters, titleText) {
        parameters.sourceModel = eventsModel()
        var page = pushMenu("prgs/EditTime.qml", parameters)
        if (!page)
            return
        editTimeForm = page
        if (titleText !== undefined)
            page.title = Qt.binding(titleText)
        page.popping.connect(editTimeFormPopping)
    }

    function editTimeFormPopping() {
        if (editTimeForm && editTimeForm.eventIsChanged)
            isSomethingChanged = true
        editTimeForm = undefined
    }

    // A digits-only box with CANCEL and OK; the entered number, null to
    // clear the filter, undefined when nothing changes.
    function askFilter(title, oldValue, errorText) {
        var key = inputBox.qmlShow(title, oldValue === undefined ? "" : String(oldValue), qsTr("CANCEL"), qsTr("OK"),
                                   "", "", "", Qt.ImhDigitsOnly)
        if (key === Kov3Enum.QKEY_F1 || key === Kov3Enum.QKEY_ESCAPE || key === 0)
            return undefined
        var text = String(inputBox.resultString).trim()
        if (text === "")
            return null
        var value = leadingNumber(text)
        if (isNaN(value) || value === 0) {
            utils.showInfoMessage(errorText, 3000, Style.colorYellow)
            return undefined
        }
        return value
    }

    function askBibFilter() {
        var value = askFilter(qsTr("Enter BIB (empty also allowed)"), filterBibNumber, qsTr("Invalid BIB"))
        if (value !== undefined)
            filterBibNumber = value === null ? undefined : value
    }

    function askRunFilter() {
        var value = askFilter(qsTr("Enter HEAT (empty also allowed)"), filterRun, qsTr("Invalid HEAT"))
        if (value !== undefined)
            filterRun = value === null ? undefined : value
    }

    // ---- Commands on the selected event ----

    function currentEvent() {
        return listView.currentItem ? listView.currentItem.itemModel : undefined
    }

    function copyEvent() {
        var row = proxyModelTimes.get(listView.currentIndex)
        var keys = ["RowIndex", "Run", "Ticks", "TicksAux", "PhysicalChannel", "LogicalChannel", "Penalty",
                    "RadioSpeed", "Aux", "Flag", "TimeCorrection", "Extra", "Aux2", "DeviceId", "idRace"]
        var map = {}
        for (var i = 0; i < keys.length; ++i)
            map[keys[i]] = row[keys[i]]
        map.BibNumber = 0
        eventsModel().newEvent(map)
    }

    // DNS and DNF: one bit of the event's flags, written through its row.
    function toggleFlag(bit) {
        var event = currentEvent()
        var before = Number(event.Flag)
        event.Flag = before ^ bit
        if (Number(currentEvent() ? currentEvent().Flag : before) !== before)
            isSomethingChanged = true
    }

    function annulOrRestore() {
        var row = proxyModelTimes.get(listView.currentIndex)
        if (isEditingData)
            keyEmitter.emitKey(Kov3Enum.QKEY_ESCAPE, listView.currentItem.inputNumber)
        var done = false
        if (hasFlag(row.Flag, Kov3Enum.QANN)) {
            var bib = Number(row.BibNumber)
            if (bib) {
                done = eventsModel().changeBibNumberFromListView(parseInt(row.RowIndex), String(bib))
            } else {
                // Without a bib the event goes back to the unassigned ones,
                // not to the skipped ones.
                var event = currentEvent()
                event.Flag = Number(row.Flag) & ~Kov3Enum.QANN
                done = !hasFlag(eventsModel().getQmlObject(parseInt(row.RowIndex)).Flag, Kov3Enum.QANN)
            }
        } else {
            done = eventsModel().annEventFromListView(parseInt(row.RowIndex), false)
        }
        if (done)
            isSomethingChanged = true
    }

    function toggleDisqualification() {
        var event = currentEvent()
        var bib = Number(event.BibNumber)
        var run = Number(event.Run)
        var model = eventsModel()
        var before = model.isDisqualified(bib, run)
        model.setQualifiedDisqualified(bib, run)
        if (model.isDisqualified(bib, run) !== before)
            isSomethingChanged = true
    }

    onFunctionButtonPressed: (event) => {
        if (event.isAutoRepeat)
            return
        switch (event.key) {
        case Kov3Enum.QKEY_F1:
            if (isEditingData)
                keyEmitter.emitKey(Kov3Enum.QKEY_ESCAPE, mainForm.editActiveControl)
            else
                backPressed()
            break
        case Kov3Enum.QKEY_ARR_LEFT:
            if (!isEditingData)
                backPressed()
            break
        case Kov3Enum.QKEY_F2:
            if (!isEditingData)
                openSourceMenu()
            break
        case Kov3Enum.QKEY_F3:
            if (!isEditingData)
                askBibFilter()
            break
        case Kov3Enum.QKEY_DELETE:
            if (!isEditingData && isListViewItemSelected
                    && eventsModel().annEventFromListView(currentRowIndex(), true))
                isSomethingChanged = true
            break
        }
    }

    onLateralButtonPressed: (code) => {
        switch (code) {
        case OrvixEnum.BUTTON_EDIT_TIME:
            if (isCommandForEventEnabled && !isForerunner)
                openEditTime({ "model": proxyModelTimes.get(listView.currentIndex) })
            break
        case OrvixEnum.BUTTON_COPY:
            if (isCommandForEventEnabled && !isForerunner && isLiveEvent)
                copyEvent()
            break
        case OrvixEnum.BUTTON_SKIP:
            if (isCommandForEventEnabled && !isForerunner
                    && !hasFlag(currentEvent().Flag, Kov3Enum.QSKIP | EventsListsProxyModel.MEMO_FLAG)
                    && eventsModel().skipEventFromListView(currentRowIndex()))
                isSomethingChanged = true
            break
        case OrvixEnum.BUTTON_ANNUL:
            if (listView.currentItem && isListViewItemSelected && !isForerunner)
                annulOrRestore()
            break
        case OrvixEnum.BUTTON_DNS:
            if (isCommandForEventEnabled && !isForerunner && isLiveEvent
                    && Number(currentEvent().LogicalChannel) === Kov3Enum.QSTART)
                toggleFlag(Kov3Enum.QNP)
            break
        case OrvixEnum.BUTTON_DNF:
            if (isCommandForEventEnabled && !isForerunner && isLiveEvent
                    && Number(currentEvent().LogicalChannel) === Kov3Enum.QSTOP)
                toggleFlag(Kov3Enum.QNA)
            break
        case OrvixEnum.BUTTON_DSQ:
            if (isCommandForEventEnabled && !isForerunner && isLiveEvent)
                toggleDisqualification()
            break
        case OrvixEnum.BUTTON_NEW_EVENT:
            if (!isEditingData)
                openEditTime({}, function() { return qsTr("New Event") })
            break
        case OrvixEnum.BUTTON_NEW_NET_EVENT:
            if (!isEditingData)
                openEditTime({ "isNetTime": true }, function() { return qsTr("New Net Time") })
            break
        case OrvixEnum.BUTTON_VIEW_MEMO:
            filterNandFlag ^= EventsListsProxyModel.MEMO_FLAG
            break
        case OrvixEnum.BUTTON_VIEW_QUESTION_MARK:
            filterNandFlag ^= EventsListsProxyModel.SKIP_FLAG
            break
        case OrvixEnum.BUTTON_VIEW_ANNULLED:
            filterNandFlag ^= EventsListsProxyModel.ANN_FLAG
            break
        case OrvixEnum.BUTTON_FILTER_RUN:
            askRunFilter()
            break
        }
    }

    Component.onCompleted: {
        sourceListModel.append({ "text": qsTr("All"), "value": Kov3Enum.QNO_LOGICAL_CHANNEL })
        sourceListModel.append({ "text": utils.getLogicalChannelString(Kov3Enum.QSTART), "value": Kov3Enum.QSTART })
        sourceListModel.append({ "text": utils.getLogicalChannelString(Kov3Enum.QSTOP), "value": Kov3Enum.QSTOP })
        for (var lap = Kov3Enum.QLAP1; lap <= currentRace.numberOfLaps; ++lap)
            sourceListModel.append({ "text": utils.getLogicalChannelString(lap), "value": lap })
    }

    Component {
        id: editDetailsDelegate

        FocusScope {
            id: rowDel

            property int itemIndex: index
            property int listCount: listView.count
            property var itemModel: model
            property alias inputNumber: inputNumber
            readonly property bool isCurrentFocused: listView.focus && ListView.isCurrentItem
            readonly property bool isForerunnerRow: editPage.isForerunnerFlag(model.Flag)

            width: ListView.view ? ListView.view.width : 0
            height: 61

            function setHeight() {
                var value = itemIndex === listView.count - 1 ? 71 : 61
                if (height !== value)
                    height = value
            }

            onItemIndexChanged: setHeight()
            onListCountChanged: setHeight()
            Component.onCompleted: setHeight()

            function attributeText() {
                var flag = Number(model.Flag)
                var text = editPage.hasFlag(flag, EventsListsProxyModel.FORERUNNER_FLAG) ? qsTr("F", "Forerunner") + " " : ""
                if (editPage.hasFlag(flag, EventsListsProxyModel.ANN_FLAG))
                    return text + qsTr("AN", "ANNULLED")
                if (editPage.hasFlag(flag, EventsListsProxyModel.MEMO_FLAG))
                    return text + qsTr("MEM", "MEMO")
                if (editPage.hasFlag(flag, EventsListsProxyModel.NA_FLAG))
                    return text + qsTr("DNF", "DID NOT FINISHED")
                if (editPage.hasFlag(flag, EventsListsProxyModel.NP_FLAG))
                    return text + qsTr("DNS", "DID NOT STARTED")
                if (editPage.hasFlag(flag, EventsListsProxyModel.SQ_FLAG))
                    return text + qsTr("DSQ", "DISQUALIFIED")
                return text
            }

            function placeholderText() {
                var bib = Number(model.BibNumber)
                if (editPage.hasFlag(model.Flag, EventsListsProxyModel.SKIP_FLAG))
                    return bib ? "?" + bib : "#"
                return bib ? "" : "#"
            }

            function timeText() {
                if (model.Ticks === undefined || model.Ticks === null || model.Ticks === "")
                    return dateTimeUtil.emptyTimeString(Kov3Enum.QFMT_CRONO | currentRace.timePrecision)
                return isBarOpen ? dateTimeUtil.displayCronoTime(model.Ticks, 0)
                                 : dateTimeUtil.displayCronoTime(model.Ticks)
            }

            Keys.onPressed: (event) => {
                if (event.isAutoRepeat)
                    return
                var key = event.key
                var isDigit = key >= Kov3Enum.QKEY_0 && key <= Kov3Enum.QKEY_9
                var isEnter = key === Kov3Enum.QKEY_RETURN || key === Kov3Enum.QKEY_ENTER
                if (inputNumber.editActive) {
                    if (isEnter) {
                        event.accepted = true
                        editPage.commitEntry(rowDel)
                    } else if (key === Kov3Enum.QKEY_ESCAPE) {
                        event.accepted = true
                        editPage.cancelEntry(rowDel)
                    } else if (key === Kov3Enum.QKEY_ARR_UP || key === Kov3Enum.QKEY_ARR_DOWN) {
                        event.accepted = true
                    }
                    return
                }
                if ((isDigit || isEnter) && ListView.isCurrentItem && editPage.startEntry(rowDel, key))
                    event.accepted = true
            }

            MouseAreaItem {
                anchors.fill: parent
                onClickedEvent: {
                    if (isEditingData && !inputNumber.editActive)
                        return
                    listView.currentIndex = rowDel.itemIndex
                    if (!listView.activeFocus)
                        listView.forceActiveFocus()
                    rowDel.focus = true
                }
            }

            RoundedRectangle {
                id: backgroundRectangle
                anchors.fill: parent
                color: Style.colorLevel1_Base
                radius: rowDel.itemIndex === rowDel.listCount - 1 ? 10 : 0
                radiusBottomLeft: true
                radiusBottomRight: true
            }

            Item {
                anchors.fill: parent
                anchors.topMargin: 2

                Item {
                    id: cellLine
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.topMargin: 5
                    height: 49

                    Rectangle {
                        id: rectBibNumber
                        objectName: "rectBibNumber"
                        anchors.left: parent.left
                        anchors.leftMargin: isBarOpen ? 5 : 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: isBarOpen ? 121 : 142
                        height: 49
                        radius: 4
                        color: rowDel.isCurrentFocused ? Style.colorFocusA_Base : Style.colorLevel2_Base
                        Behavior on width { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                        Behavior on anchors.leftMargin { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }

                        Text {
                            id: txtShowAttribute
                            objectName: "txtShowAttribute"
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            width: 46
                            height: 49
                            text: rowDel.attributeText()
                            font.family: Style.fontDefault
                            font.pixelSize: 20
                            font.bold: true
                            fontSizeMode: Text.HorizontalFit
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: rowDel.isCurrentFocused ? Style.colorFocus0_Base : Style.colorAccent_Over
                        }

                        Text {
                            objectName: "txtPlaceholder"
                            anchors.fill: inputNumber
                            text: rowDel.placeholderText()
                            font: inputNumber.font
                            color: inputNumber.color
                            opacity: 0.5
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            visible: inputNumber.text === ""
                        }

                        LineInput {
                            id: inputNumber
                            objectName: "inputNumber"
                            anchors.top: parent.top
                            anchors.bottom: parent.bottom
                            anchors.right: parent.right
                            anchors.left: parent.left
                            anchors.leftMargin: txtShowAttribute.text !== "" ? 46 : 0
                            horizontalAlignment: TextInput.AlignHCenter
                            verticalAlignment: TextInput.AlignVCenter
                            font.family: Style.fontMedium
                            font.pixelSize: isBarOpen ? 26 : 32
                            color: rowDel.isCurrentFocused ? Style.colorFocus0_Base : Style.colorLevel6_Base
                            text: editPage.bibText(model)
                            inputMethodHints: Qt.ImhDigitsOnly
                            validator: IntValidator { bottom: 0 }
                            maximumLength: 5
                            enabled: !rowDel.isForerunnerRow
                            Behavior on font.pixelSize { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }

                            onEditActiveChanged: editPage.isEditingData = editActive

                            // The Escape that F1 and Annul post comes to the
                            // field itself, not through the row.
                            onKeyPressed: (key, modifiers) => {
                                if (key === Kov3Enum.QKEY_ESCAPE && editActive)
                                    editPage.cancelEntry(rowDel)
                            }

                            onCheckFocus: {
                                if (isEditingData)
                                    return
                                listView.currentIndex = rowDel.itemIndex
                                if (!listView.activeFocus)
                                    listView.forceActiveFocus()
                                rowDel.focus = true
                                editPage.startEntry(rowDel)
                            }

                            // Browsing, the field is not focused; a key that
                            // reaches it all the same starts the entry.
                            Keys.onPressed: (event) => {
                                if (editActive || event.isAutoRepeat)
                                    return
                                var key = event.key
                                if ((key >= Kov3Enum.QKEY_0 && key <= Kov3Enum.QKEY_9) || key === Kov3Enum.QKEY_RETURN
                                        || key === Kov3Enum.QKEY_ENTER) {
                                    if (editPage.startEntry(rowDel, key))
                                        event.accepted = true
                                }
                            }
                        }
                    }

                    Rectangle {
                        id: rectLogicalChannel
                        anchors.left: rectBibNumber.right
                        anchors.leftMargin: isBarOpen ? 5 : 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: isBarOpen ? 28 : 33
                        height: 49
                        color: Style.colorLevel1_Base
                        Behavior on width { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                        Behavior on anchors.leftMargin { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }

                        Text {
                            anchors.centerIn: parent
                            text: utils.getLogicalChannelString(Number(model.LogicalChannel))
                            font.family: Style.fontDefault
                            font.bold: true
                            font.pixelSize: isBarOpen ? 22 : 24
                            color: Style.colorLevel6_Base
                        }
                    }

                    Rectangle {
                        id: rectTimes
                        anchors.left: rectLogicalChannel.right
                        anchors.leftMargin: isBarOpen ? 5 : 13
                        anchors.verticalCenter: parent.verticalCenter
                        width: isBarOpen ? 160 : 187
                        height: 49
                        color: Style.colorLevel1_Base
                        Behavior on width { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                        Behavior on anchors.leftMargin { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }

                        Text {
                            objectName: "txtTime"
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            text: rowDel.timeText()
                            font.family: Style.fontNumbers
                            font.pixelSize: isBarOpen ? 26 : 28
                            color: Style.colorLevel6_Base
                        }
                    }

                    Rectangle {
                        anchors.left: rectTimes.right
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: 33
                        height: 49
                        color: Style.colorLevel1_Base
                        visible: !isBarOpen

                        Text {
                            objectName: "txtRun"
                            anchors.centerIn: parent
                            text: model.Run === undefined || model.Run === null ? "" : model.Run
                            font.family: Style.fontDefault
                            font.pixelSize: 28
                            font.bold: true
                            color: Style.colorLevel6_Base
                        }
                    }
                }
            }
        }
    }
}
