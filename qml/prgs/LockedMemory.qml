import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/forms"
import "qrc:/resources/styles"
import "qrc:/menu"

// The impulses held while their line was locked, newest first: a bib typed
// into a row is kept on the held impulse; HANDLE gives one to the running
// program as a new impulse of its line, HND ALL all listed ones, oldest first.
LockedMemoryForm {
    id: lockedMemoryPage

    property var selectionMenuForm: undefined
    property var editTimeForm: undefined

    EventsListsProxyModel {
        id: proxyModelTimes
        bibNumber: filterBibNumber
        run: filterRun
        logicalChannel: filterSource === Kov3Enum.QNO_LOGICAL_CHANNEL ? undefined : filterSource
        nandFlag: EventsListsProxyModel.AUX_BIT_FLAG | EventsListsProxyModel.SPEED_BIT_FLAG
                  | EventsListsProxyModel.ANN_FLAG
        sortRole: "Ticks"
        sortOrder: Qt.DescendingOrder
        source: typeof LockedStartRawEventsList !== "undefined" ? LockedStartRawEventsList : null
    }

    readonly property var storedKeys: ["idEvent", "RowIndex", "BibNumber", "Run", "Ticks", "TicksAux",
        "PhysicalChannel", "LogicalChannel", "Penalty", "RadioSpeed", "Aux", "Flag", "TimeCorrection", "Extra",
        "Aux2", "DeviceId", "idRace"]

    function lockedList() {
        return proxyModelTimes.source
    }

    function copyOf(itemModel) {
        var copy = {}
        for (var i = 0; i < storedKeys.length; ++i)
            copy[storedKeys[i]] = itemModel[storedKeys[i]]
        return copy
    }

    function bibText(itemModel) {
        // A row taken out of the list reads its model once more as it goes.
        if (!itemModel)
            return ""
        var bib = Number(itemModel.BibNumber)
        return bib ? String(bib) : ""
    }

    function currentId() {
        return proxyModelTimes.getData(listView.currentIndex, "idEvent")
    }

    function hasCurrentRow() {
        return listView.focus && listView.count !== 0 && listView.currentIndex !== -1
    }

    // ---- Bib entry in a row ----

    function startEntry(row, key) {
        if (isEditingData || row.inputNumber.editActive)
            return false
        row.inputNumber.setEditActive(true, true, "", false, false)
        if (key !== undefined && key >= Kov3Enum.QKEY_0 && key <= Kov3Enum.QKEY_9)
            keyEmitter.emitKey(key, row.inputNumber)
        return true
    }

    // Ends the entry; the input shows the held impulse's bib again.
    function endEntry(row) {
        if (!row || !row.inputNumber)
            return
        row.inputNumber.setEditActive(false, false)
        row.inputNumber.text = Qt.binding(function() { return bibText(row.itemModel) })
        isEditingData = false
        if (mainForm.editActiveControl === row.inputNumber)
            mainForm.editActiveControl = undefined
    }

    function cancelCurrentEntry() {
        if (isEditingData && listView.currentItem)
            endEntry(listView.currentItem)
        isEditingData = false
    }

    function commitEntry(row) {
        var input = row.inputNumber
        var itemModel = row.itemModel
        var text = input.displayText
        if (text === "" || itemModel.RowIndex === undefined)
            return
        if (!/^\d+$/.test(text))
            return
        var bib = parseInt(text, 10)
        if (bib < 1 || bib > Kov3Enum.QMAX_ATHLETE_NUMBER)
            return
        var channel = Number(itemModel.LogicalChannel)
        if (typeof EventsModel !== "undefined" && EventsModel
                && EventsModel.existEvent(bib, currentRace.currentRun, channel)
                && !messageBox.sure(qsTr("ATTENTION: N.%1 %2 already present in memory. Continue")
                                    .arg(bib).arg(utils.getLogicalChannelString(channel))))
            return
        itemModel.BibNumber = bib
        var map = copyOf(itemModel)
        map.BibNumber = bib
        lockedList().newEvent(map)
        endEntry(row)
    }

    // ---- Commands ----

    function putLockedEvent(idEvent) {
        lockedList().putLockedEventByIdEvent(idEvent)
    }

    // The identities of the rows listed now, newest first.
    function listedIds() {
        var ids = []
        for (var i = 0; i < proxyModelTimes.count; ++i)
            ids.push(proxyModelTimes.getData(i, "idEvent"))
        return ids
    }

    function isListed(id) {
        for (var i = 0; i < proxyModelTimes.count; ++i) {
            if (proxyModelTimes.getData(i, "idEvent") === id)
                return true
        }
        return false
    }

    // Runs act(id) on each of ids still listed, in order. A pass that leaves
    // its row listed ends the loop, so a failing store cannot hold the
    // interface; what was left is logged.
    function forEachListed(ids, act, what) {
        for (var i = 0; i < ids.length; ++i) {
            if (!isListed(ids[i]))
                continue
            act(ids[i])
            if (isListed(ids[i])) {
                console.warn(what + ": stopped, " + (ids.length - i) + " listed impulse(s) left")
                return false
            }
        }
        return true
    }

    function handleAll() {
        // The impulses the operator sees now, oldest first.
        var ids = listedIds().reverse()
        if (ids.length === 0 || !messageBox.sure(qsTr("Handle all locked events")))
            return
        listView.currentIndex = -1
        forEachListed(ids, putLockedEvent, "Locked handle all")
    }

    function deleteCurrent() {
        var id = currentId()
        if (id === "" || !messageBox.sure(qsTr("Delete the locked event")))
            return
        lockedList().remove(id)
    }

    function deleteAll() {
        var ids = listedIds()
        if (ids.length === 0 || !messageBox.sure(qsTr("Delete all locked events")))
            return
        application.showWaitPlease()
        try {
            cancelCurrentEntry()
            listView.currentIndex = -1
            forEachListed(ids, function(id) {
                lockedList().remove(id)
                utils.processEvents(1)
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

    // The time edit page works on a copy: the held impulse changes only when
    // that page stores it, never by leaving it with DISCARD.
    function openEditTime() {
        var page = pushMenu("prgs/EditTime.qml", { "model": copyOf(listView.currentItem.itemModel),
                                                   "sourceModel": lockedList() })
        if (!page)
            return
        editTimeForm = page
        page.popping.connect(editTimeFormPopping)
    }

    function editTimeFormPopping() {
        editTimeForm = undefined
    }

    // ---- Keys and buttons ----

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
            if (!isEditingData && listView.currentIndex !== -1)
                putLockedEvent(currentId())
            break
        case Kov3Enum.QKEY_F3:
            if (!isEditingData)
                handleAll()
            break
        case Kov3Enum.QKEY_RETURN:
        case Kov3Enum.QKEY_ARR_RIGHT:
            if (!isEditingData && itemSource.activeFocus)
                goDeeper()
            break
        case Kov3Enum.QKEY_DELETE:
            if (!isEditingData && hasCurrentRow())
                deleteCurrent()
            break
        }
    }

    onLateralButtonPressed: (code) => {
        switch (code) {
        case OrvixEnum.BUTTON_EDIT_TIME:
            if (!isEditingData && hasCurrentRow() && listView.currentItem)
                openEditTime()
            break
        case OrvixEnum.BUTTON_COPY:
            if (hasCurrentRow())
                lockedList().copy(currentId())
            break
        case OrvixEnum.BUTTON_SOURCE:
            goDeeper()
            break
        case OrvixEnum.BUTTON_ANNUL:
            if (hasCurrentRow()) {
                cancelCurrentEntry()
                deleteCurrent()
            }
            break
        case OrvixEnum.BUTTON_ANNUL_ALL:
            deleteAll()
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
        id: lockedMemoryDelegate

        FocusScope {
            id: rowDel

            property int itemIndex: index
            property int listCount: listView.count
            property var itemModel: model
            property alias inputNumber: inputNumber
            readonly property bool isCurrentFocused: listView.focus && ListView.isCurrentItem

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

            Keys.onPressed: (event) => {
                if (event.isAutoRepeat)
                    return
                var key = event.key
                var isDigit = key >= Kov3Enum.QKEY_0 && key <= Kov3Enum.QKEY_9
                var isEnter = key === Kov3Enum.QKEY_RETURN || key === Kov3Enum.QKEY_ENTER
                if (inputNumber.editActive) {
                    if (isEnter) {
                        event.accepted = true
                        lockedMemoryPage.commitEntry(rowDel)
                    } else if (key === Kov3Enum.QKEY_ESCAPE) {
                        event.accepted = true
                        lockedMemoryPage.endEntry(rowDel)
                    } else if (key === Kov3Enum.QKEY_ARR_UP || key === Kov3Enum.QKEY_ARR_DOWN) {
                        event.accepted = true
                    }
                    return
                }
                if ((isDigit || isEnter) && rowDel.focus && rowDel.ListView.isCurrentItem
                        && lockedMemoryPage.startEntry(rowDel, key))
                    event.accepted = true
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
                    if (isEditingData && !inputNumber.editActive)
                        return
                    listView.currentIndex = rowDel.itemIndex
                    if (!listView.activeFocus)
                        listView.forceActiveFocus()
                    rowDel.focus = true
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
                        anchors.leftMargin: isBarOpen ? 5 : 8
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
                            text: Number(model.BibNumber) ? String(model.BibNumber) : "#"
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
                            anchors.fill: parent
                            horizontalAlignment: TextInput.AlignHCenter
                            verticalAlignment: TextInput.AlignVCenter
                            font.family: Style.fontMedium
                            font.pixelSize: 32
                            color: rowDel.isCurrentFocused ? Style.colorFocus0_Base : Style.colorLevel6_Base
                            text: lockedMemoryPage.bibText(model)
                            inputMethodHints: Qt.ImhDigitsOnly
                            validator: IntValidator { bottom: 1; top: Kov3Enum.QMAX_ATHLETE_NUMBER }
                            maximumLength: 5

                            onEditActiveChanged: isEditingData = editActive

                            // The Escape that F1 posts comes to the field itself.
                            onKeyPressed: (key, modifiers) => {
                                if (key === Kov3Enum.QKEY_ESCAPE && editActive)
                                    lockedMemoryPage.endEntry(rowDel)
                            }

                            onCheckFocus: {
                                if (isEditingData)
                                    return
                                listView.currentIndex = rowDel.itemIndex
                                if (!listView.activeFocus)
                                    listView.forceActiveFocus()
                                rowDel.focus = true
                                lockedMemoryPage.startEntry(rowDel)
                            }

                            Keys.onPressed: (event) => {
                                if (editActive || event.isAutoRepeat)
                                    return
                                var key = event.key
                                if ((key >= Kov3Enum.QKEY_0 && key <= Kov3Enum.QKEY_9) || key === Kov3Enum.QKEY_RETURN
                                        || key === Kov3Enum.QKEY_ENTER) {
                                    if (lockedMemoryPage.startEntry(rowDel, key))
                                        event.accepted = true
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
