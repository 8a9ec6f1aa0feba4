import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/forms"
import "qrc:/resources/styles"
import "qrc:/menu"

// The race's event memory: while this page is shown the race is in memo mode
// (the intake keeps the impulses of the memo source as memo events) and the
// boards are blank. A bib typed into a row gives the memo event to that
// competitor; one event or all of them can be annulled, copied or edited.
MemoForm {
    id: memoPage

    property var selectionMenuForm: undefined

    // Inside the stopwatch screen the page is shown and hidden in place;
    // pushed on the stack (backup program) it leaves through the shell.
    readonly property bool isEmbedded: typeof prgOStopwatchForm !== "undefined" && prgOStopwatchForm !== null

    EventsListsProxyModel {
        id: proxyModelTimes
        logicalChannel: currentRace.memoFilterSource === Kov3Enum.QNO_LOGICAL_CHANNEL ? undefined
                                                                                       : currentRace.memoFilterSource
        andFlag: EventsListsProxyModel.MEMO_FLAG
        nandFlag: EventsListsProxyModel.AUX_BIT_FLAG | EventsListsProxyModel.SPEED_BIT_FLAG
                  | EventsListsProxyModel.ANN_FLAG
        sortRole: "Ticks"
        sortOrder: Qt.DescendingOrder
        source: typeof EventsModel !== "undefined" ? EventsModel : null
    }

    Timer {
        id: timerRefreshButtonsText
        interval: 100
        onTriggered: setButtonsText()
    }

    // ---- Memo mode follows the page's visibility ----

    function hasDisplayboard() {
        return typeof displayboard !== "undefined" && displayboard !== null
    }

    function syncMemoMode() {
        if (visible) {
            if (currentRace.isInMemo)
                return
            currentRace.isInMemo = true
            if (hasDisplayboard())
                displayboard.clear(false)
        } else if (currentRace.isInMemo) {
            cancelCurrentEntry()
            if (hasDisplayboard())
                displayboard.reenable(true)
            currentRace.isInMemo = false
        }
    }

    onVisibleChanged: syncMemoMode()

    function leave() {
        if (isEmbedded)
            visible = false
        else
            backPressed()
    }

    onPopping: {
        // Leaving the stack ends memo mode even if the page is still drawn
        // while the shell pops it.
        cancelCurrentEntry()
        if (currentRace.isInMemo) {
            if (hasDisplayboard())
                displayboard.reenable(true)
            currentRace.isInMemo = false
        }
    }

    // ---- Helpers ----

    function isStopwatchEditing() {
        return isHostEditing
    }

    function endHostEntry() {
        if (isStopwatchEditing())
            prgOStopwatchForm.changeFocus(function() {
                prgOStopwatchForm.setCurrentStatus(STEnum.STATUS_SELECTED_BIB_NUMBER)
            })
    }

    function cancelEntry(row) {
        if (!row || !row.inputNumber)
            return
        row.inputNumber.text = ""
        row.inputNumber.setEditActive(false, false)
        isEditingData = false
    }

    function cancelCurrentEntry() {
        if (isEditingData && listView.currentItem)
            cancelEntry(listView.currentItem)
        isEditingData = false
    }

    function startEntry(row, key) {
        row.inputNumber.setEditActive(true, true, "", false, true)
        if (key !== undefined && key >= Kov3Enum.QKEY_0 && key <= Kov3Enum.QKEY_9)
            keyEmitter.emitKey(key, row.inputNumber)
    }

    // The integer value of a leading run of decimal digits; NaN without one.
    function leadingNumber(text) {
        var match = /^\s*(\d+)/.exec(String(text))
        return match ? parseInt(match[1], 10) : NaN
    }

    function commitEntry(row) {
        var input = row.inputNumber
        var text = input.displayText
        if (text === "") {
            input.setEditActive(false, false)
            return
        }
        if (row.itemModel.RowIndex === undefined)
            return
        var bib = leadingNumber(text)
        if (isNaN(bib) || bib === 0 || bib > Kov3Enum.QMAX_ATHLETE_NUMBER)
            return
        if (!proxyModelTimes.changeBibNumberFromListView(parseInt(row.itemModel.RowIndex), text)) {
            input.text = ""
            input.setEditActive(false, false)
            return
        }
        input.setEditActive(false, false)
        isSomethingChanged = true
    }

    function currentRowIndex() {
        return parseInt(proxyModelTimes.getData(listView.currentIndex, "RowIndex"))
    }

    function annulCurrent() {
        var row = currentRowIndex()
        if (!isNaN(row))
            proxyModelTimes.deleteFromListView(row, false)
    }

    // The identities of the rows listed now.
    function listedIds() {
        var ids = []
        for (var i = 0; i < proxyModelTimes.count; ++i)
            ids.push(proxyModelTimes.getData(i, "idEvent"))
        return ids
    }

    function positionOf(id) {
        for (var i = 0; i < proxyModelTimes.count; ++i) {
            if (proxyModelTimes.getData(i, "idEvent") === id)
                return i
        }
        return -1
    }

    // Runs act(position) on each row of ids that is still listed, in order.
    // A pass that leaves its row listed ends the loop: a failing store must
    // not keep the interface in a loop; what was left is logged.
    function forEachListed(ids, act, what) {
        for (var i = 0; i < ids.length; ++i) {
            var position = positionOf(ids[i])
            if (position === -1)
                continue
            act(position)
            if (positionOf(ids[i]) !== -1) {
                console.warn(what + ": stopped, " + (ids.length - i) + " listed event(s) left")
                return false
            }
            utils.processEvents(1)
        }
        return true
    }

    function deleteAll() {
        // The rows the operator sees now, not those arriving meanwhile.
        var ids = listedIds()
        if (ids.length === 0)
            return
        if (!messageBox.sure(qsTr("Delete all memo events")))
            return
        application.showWaitPlease()
        try {
            cancelCurrentEntry()
            listView.currentIndex = -1
            forEachListed(ids, function(position) {
                proxyModelTimes.deleteFromListView(parseInt(proxyModelTimes.getData(position, "RowIndex")), false)
            }, "Memo Annul all")
        } catch (error) {
            console.warn("Memo Annul all : " + error)
        }
        application.hideWaitPlease()
    }

    // ---- Pages ----

    function goDeeper() {
        if (isEditingData)
            return
        var page = pushMenu("qrc:/menu/SelectionMenu.qml", { "title": qsTr("Source"),
                                                             "currentValue": currentRace.memoFilterSource,
                                                             "listModel": sourceListModel })
        if (!page)
            return
        selectionMenuForm = page
        page.popping.connect(selectionMenuFormPopping)
    }

    function selectionMenuFormPopping() {
        if (selectionMenuForm)
            currentRace.memoFilterSource = selectionMenuForm.currentValue
        selectionMenuForm = undefined
    }

    function copyOf(itemModel) {
        var keys = ["idEvent", "RowIndex", "BibNumber", "Run", "Ticks", "TicksAux", "PhysicalChannel",
                    "LogicalChannel", "Penalty", "RadioSpeed", "Aux", "Flag", "TimeCorrection", "Extra", "Aux2",
                    "DeviceId", "idRace"]
        var copy = {}
        for (var i = 0; i < keys.length; ++i)
            copy[keys[i]] = itemModel[keys[i]]
        return copy
    }

    function setButtonsText() {
        if (isInEdit) {
            textF1 = Qt.binding(function() { return qsTr("CANCEL") })
            isF2Enabled = false
        } else {
            textF1 = Qt.binding(function() { return qsTr("BACK") })
            isF2Enabled = true
        }
    }

    onIsInEditChanged: timerRefreshButtonsText.restart()

    // ---- Keys and buttons ----

    onFunctionButtonPressed: (event) => {
        switch (event.key) {
        case Kov3Enum.QKEY_F4:
            if ((event.modifiers & Qt.ShiftModifier) === 0 && mainItem.messageBoxListCounter === 0)
                buttonListRight.open = !buttonListRight.open
            break
        case Kov3Enum.QKEY_F1:
            if (isEditingData || isStopwatchEditing())
                keyEmitter.emitKey(Kov3Enum.QKEY_ESCAPE, mainForm.editActiveControl)
            else
                leave()
            break
        case Kov3Enum.QKEY_F2:
            if (isEditingData)
                break
            itemSource.forceActiveFocus()
            listView.currentIndex = -1
            goDeeper()
            break
        case Kov3Enum.QKEY_F3:
            if (listView.activeFocus && listView.currentIndex !== -1)
                EventsModel.copy(proxyModelTimes.getData(listView.currentIndex, "idEvent"))
            break
        case Kov3Enum.QKEY_ARR_LEFT:
            if (!isEditingData)
                leave()
            break
        case Kov3Enum.QKEY_RETURN:
        case Kov3Enum.QKEY_ARR_RIGHT:
            if (!isEditingData && itemSource.activeFocus)
                goDeeper()
            break
        case Kov3Enum.QKEY_DELETE:
            if (!isEditingData && listView.activeFocus && listView.currentIndex !== -1)
                annulCurrent()
            break
        }
    }

    onLateralButtonPressed: (code) => {
        switch (code) {
        case OrvixEnum.BUTTON_ANNUL:
            if (listView.activeFocus && listView.currentIndex !== -1) {
                cancelCurrentEntry()
                annulCurrent()
            }
            break
        case OrvixEnum.BUTTON_ANNUL_ALL:
            deleteAll()
            break
        case OrvixEnum.BUTTON_EDIT_TIME:
            if (!isEditingData && listView.activeFocus && listView.currentIndex !== -1 && listView.currentItem)
                pushMenu("prgs/EditTime.qml", { "model": copyOf(listView.currentItem.itemModel),
                                                "sourceModel": proxyModelTimes.source })
            break
        }
    }

    Component.onCompleted: {
        sourceListModel.append({ "text": utils.getLogicalChannelString(Kov3Enum.QSTART), "value": Kov3Enum.QSTART })
        sourceListModel.append({ "text": utils.getLogicalChannelString(Kov3Enum.QSTOP), "value": Kov3Enum.QSTOP })
        // A page pushed on the stack is shown without a change of visibility.
        Qt.callLater(syncMemoMode)
    }

    Component.onDestruction: {
        if (visible && typeof currentRace !== "undefined" && currentRace && currentRace.isInMemo)
            currentRace.isInMemo = false
    }

    Component {
        id: memoDetailsDelegate

        FocusScope {
            id: rowDel

            property int itemIndex: index
            property int listCount: listView.count
            property var itemModel: model
            property alias inputNumber: inputNumber
            readonly property bool isCurrentFocused: listView.activeFocus && ListView.isCurrentItem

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

            function select() {
                memoPage.endHostEntry()
                if (isEditingData && listView.currentItem)
                    memoPage.cancelEntry(listView.currentItem)
                if (listView.currentIndex !== itemIndex)
                    listView.currentIndex = itemIndex
                if (!listView.activeFocus)
                    listView.forceActiveFocus()
                if (!rowDel.focus)
                    rowDel.focus = true
            }

            Keys.onPressed: (event) => {
                if (!memoPage.visible || event.isAutoRepeat || isEditingData)
                    return
                var key = event.key
                var isDigit = key >= Kov3Enum.QKEY_0 && key <= Kov3Enum.QKEY_9
                var isEnter = key === Kov3Enum.QKEY_RETURN || key === Kov3Enum.QKEY_ENTER
                if (rowDel.activeFocus && (isDigit || isEnter) && !inputNumber.editActive) {
                    memoPage.startEntry(rowDel, key)
                    event.accepted = true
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

            MouseAreaItem {
                anchors.fill: parent
                propagateComposedEvents: true
                onClickedEvent: {
                    if (!rowDel.ListView.isCurrentItem || !listView.activeFocus)
                        rowDel.select()
                }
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
                        anchors.leftMargin: isBarOpen ? 5 : 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: isBarOpen ? 96 : 106
                        height: 49
                        radius: 4
                        color: rowDel.isCurrentFocused ? Style.colorFocusA_Base : Style.colorLevel2_Base
                        Behavior on width { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                        Behavior on anchors.leftMargin { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }

                        Text {
                            objectName: "txtPlaceholder"
                            anchors.fill: parent
                            text: "#"
                            font: inputNumber.font
                            color: inputNumber.color
                            opacity: 0.5
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            visible: (Number(model.Flag) & EventsListsProxyModel.MEMO_FLAG) !== 0 && inputNumber.text === ""
                        }

                        LineInput {
                            id: inputNumber
                            objectName: "inputNumber"
                            anchors.fill: parent
                            horizontalAlignment: TextInput.AlignHCenter
                            verticalAlignment: TextInput.AlignVCenter
                            font.family: Style.fontMedium
                            font.pixelSize: 32
                            color: rowDel.isCurrentFocused ? Style.colorFocus0_Base : Style.colorLevel6_Base
                            text: ""
                            inputMethodHints: Qt.ImhDigitsOnly
                            validator: IntValidator { bottom: 1; top: Kov3Enum.QMAX_ATHLETE_NUMBER }
                            maximumLength: 5

                            onEditActiveChanged: isEditingData = editActive

                            onKeyPressed: (key, modifiers) => {
                                if (key === Kov3Enum.QKEY_ESCAPE && editActive)
                                    memoPage.cancelEntry(rowDel)
                            }

                            onCheckFocus: {
                                memoPage.endHostEntry()
                                if (isEditingData && listView.currentItem)
                                    memoPage.cancelEntry(listView.currentItem)
                                if (listView.currentIndex !== rowDel.itemIndex)
                                    listView.currentIndex = rowDel.itemIndex
                                memoPage.startEntry(rowDel)
                            }

                            Keys.onPressed: (event) => {
                                if (event.isAutoRepeat)
                                    return
                                if (isEditingData && !editActive)
                                    return
                                var key = event.key
                                var isDigit = key >= Kov3Enum.QKEY_0 && key <= Kov3Enum.QKEY_9
                                var isEnter = key === Kov3Enum.QKEY_RETURN || key === Kov3Enum.QKEY_ENTER
                                if (!editActive && (isDigit || isEnter)) {
                                    memoPage.startEntry(rowDel, key)
                                    event.accepted = true
                                } else if (editActive && isEnter) {
                                    event.accepted = true
                                    memoPage.commitEntry(rowDel)
                                } else if (key === Kov3Enum.QKEY_ESCAPE) {
                                    event.accepted = true
                                    memoPage.cancelEntry(rowDel)
                                }
                            }
                        }
                    }

                    Rectangle {
                        id: rectLogicalChannel
                        anchors.left: rectBibNumber.right
                        anchors.leftMargin: isBarOpen ? 0 : 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: isBarOpen ? 47 : 89
                        height: 43
                        color: Style.colorLevel1_Base
                        Behavior on width { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                        Behavior on anchors.leftMargin { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }

                        Text {
                            anchors.centerIn: parent
                            text: utils.getLogicalChannelString(Number(model.LogicalChannel))
                            font.bold: true
                            font.pixelSize: isBarOpen ? 24 : 28
                            color: Style.colorLevel6_Base
                            Behavior on font.pixelSize { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                        }
                    }

                    Rectangle {
                        anchors.left: rectLogicalChannel.right
                        anchors.leftMargin: isBarOpen ? 0 : 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: isBarOpen ? 174 : 214
                        height: 49
                        color: Style.colorLevel1_Base
                        Behavior on width { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                        Behavior on anchors.leftMargin { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }

                        Text {
                            objectName: "txtTime"
                            anchors.centerIn: parent
                            text: model.Ticks === undefined || model.Ticks === null || model.Ticks === ""
                                  ? dateTimeUtil.emptyTimeString(Kov3Enum.QFMT_CRONO | currentRace.timePrecision)
                                  : dateTimeUtil.displayCronoTime(model.Ticks)
                            font.pixelSize: isBarOpen ? 26 : 32
                            color: Style.colorLevel6_Base
                            Behavior on font.pixelSize { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                        }
                    }
                }
            }
        }
    }
}
