import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/forms"
import "qrc:/resources/styles"

// One competitor's start, laps and finish of a run, read from the events
// model: missing times are entered, times corrected, the competitor
// disqualified, qualified again or declared DNF, and the run taken as the
// race's reference (or the reference cleared).
BibDetailsForm {
    id: bibDetails

    property bool warning: false

    readonly property real ticksPerDay: 4320000000

    // ---- The table ----

    function existsLapTime(list, lap, checkTime) {
        if (list === undefined || list === null)
            return false
        for (var i = 0; i < list.length; ++i) {
            if (list[i].LapValue === lap) {
                if (checkTime === true && list[i].TimeValue === undefined)
                    return undefined
                return list[i]
            }
        }
        return undefined
    }

    function isInReference(list, lap) {
        if (list === undefined || list === null)
            return true
        for (var i = 0; i < list.length; ++i) {
            if (list[i].LapValue === lap) {
                if (list[i].SplitTimeValue === undefined)
                    return false
                return currentRace.checkInReference(lap, list[i].SplitTimeValue)
            }
        }
        return true
    }

    function readRank() {
        var rankAndGap = rankModel ? rankModel.getRankAndGap(bibNumber, run) : undefined
        rank = rankAndGap && rankAndGap.Rank !== undefined ? Number(rankAndGap.Rank) : 0
    }

    function refresh(index) {
        if (index === undefined)
            index = -1
        var list = EventsModel.getListLapTimes(bibNumber, run, logicalChannel, true)
        var maxLap = currentRace.numberOfLaps
        if (list.length > 0) {
            var last = list[list.length - 1]
            if (list.length > 1 && last.LapValue === Kov3Enum.QSTOP && list[list.length - 2].LapValue !== 0)
                maxLap = Math.max(maxLap, list[list.length - 2].LapValue)
            else if (last.LapValue !== Kov3Enum.QSTOP)
                maxLap = Math.max(maxLap, last.LapValue)
        }

        var rows = []
        var missing = false
        var lapOf = function(lap) {
            var entry = existsLapTime(list, lap)
            if (entry === undefined) {
                missing = true
                return { "LapValue": lap }
            }
            if (lap !== 0 && entry.SplitTimeValue === undefined)
                missing = true
            return entry
        }
        for (var lap = 0; lap <= maxLap; ++lap)
            rows.push(lapOf(lap))
        rows.push(lapOf(Kov3Enum.QSTOP))

        warning = missing
        listLapTimes = rows
        listView.model = listLapTimes

        status = prgOStopwatch.getRowStatus(bibNumber, run)
        readRank()

        // Emptied first, so that every segment takes its colour anew.
        repeaterLap.model = 0
        repeaterLap.model = maxLap + 1

        if (index !== -1 && index < listView.count) {
            listView.currentIndex = index
            listView.forceActiveFocus()
            if (listView.currentItem)
                listView.currentItem.forceActiveFocus()
        }
    }

    // The full date and time of a time of day typed for the row of lap: the
    // day (the anchor's, the one before or after) that puts it nearest the
    // athlete's start in this run, else nearest the athlete's passage of the
    // run closest to that lap, else on the race's date. A finish typed after
    // midnight so lands on the day after its start, not on the day the
    // operator happens to correct the race.
    function placeTimeOfDay(lap, timeOfDay) {
        var anchor = EventsModel.getAnchorTicks(bibNumber, run, lap)
        if (anchor === undefined || anchor === null) {
            var raceDate = currentRace.getRaceDate()
            return (raceDate !== undefined && raceDate !== null ? Number(raceDate) : dateTimeUtil.getDate()) + timeOfDay
        }
        anchor = Number(anchor)
        var day = Math.floor(anchor / ticksPerDay) * ticksPerDay
        var best = day + timeOfDay
        for (var shift = -1; shift <= 1; shift += 2) {
            var candidate = day + shift * ticksPerDay + timeOfDay
            if (Math.abs(candidate - anchor) < Math.abs(best - anchor))
                best = candidate
        }
        return best
    }

    // ---- Reference time ----

    function referenceTime() {
        if (isReferenceData) {
            // The flag stays bound to the race's reference: it follows the
            // change below and a bib changed afterwards.
            currentRace.clearReferenceData()
            isSomethingChanged = true
            currentRace.saveRaceParameters()
            return
        }
        if (existsLapTime(listLapTimes, Kov3Enum.QSTART, true) === undefined) {
            utils.showInfoMessage(qsTr("The athlete must be started!"), 3000, Style.colorYellow)
            return
        }
        if (existsLapTime(listLapTimes, Kov3Enum.QSTOP, true) === undefined) {
            utils.showInfoMessage(qsTr("The athlete must have arrived!"), 3000, Style.colorYellow)
            return
        }
        for (var lap = 1; lap < repeaterLap.model; ++lap) {
            if (existsLapTime(listLapTimes, lap, true) === undefined) {
                if (!messageBox.sure(qsTr("Lap %1 not present. Continue anyway").arg(lap)))
                    return
                break
            }
        }
        var key = inputBox.qmlShow(qsTr("Acceptance window [sec.]"), String(application.secondsReferenceData),
                                   qsTr("CANCEL"), qsTr("OK"), "", "", "", Qt.ImhDigitsOnly)
        if (key === Kov3Enum.QKEY_F1 || key === Kov3Enum.QKEY_ESCAPE)
            return
        var text = String(inputBox.resultString).trim()
        var seconds = Number(text)
        if (text === "" || !/^[0-9]+$/.test(text) || seconds === 0) {
            utils.showInfoMessage(qsTr("Invalid seconds"), 3000, Style.colorYellow)
            return
        }
        application.secondsReferenceData = seconds
        if (!currentRace.importReferenceData(bibNumber, run, seconds)) {
            utils.showInfoMessage(qsTr("Failed to create reference times!"), 3000, Style.colorYellow)
            return
        }
        isSomethingChanged = true
        currentRace.isReferenceTimeEnabled = true
        currentRace.saveRaceParameters()
    }

    // ---- Keys ----

    onFunctionButtonPressed: (event) => {
        switch (event.key) {
        case Kov3Enum.QKEY_F1:
            if (isEditingData && editingControl !== undefined) {
                keyEmitter.emitKey(Kov3Enum.QKEY_ESCAPE, editingControl)
                event.accepted = true
            } else if (!isEditingData) {
                backPressed()
            }
            break
        case Kov3Enum.QKEY_ARR_LEFT:
            if (!isEditingData)
                backPressed()
            break
        case Kov3Enum.QKEY_F2:
            if (isF2Enabled && prgOStopwatch.declareDSQ(bibNumber, run))
                refresh(listView.activeFocus ? listView.currentIndex : -1)
            break
        case Kov3Enum.QKEY_F3:
            if (isF3Enabled && prgOStopwatch.declareDNF(bibNumber, run)) {
                logicalChannel = Kov3Enum.QSTOP
                refresh(listView.activeFocus ? listView.currentIndex : -1)
            }
            break
        case Kov3Enum.QKEY_F4:
            if (isF4Enabled)
                referenceTime()
            break
        case Kov3Enum.QKEY_ARR_UP:
            if (listView.activeFocus && listView.currentIndex === 0) {
                itemBibWithName.forceActiveFocus()
                event.accepted = true
            }
            break
        case Kov3Enum.QKEY_ARR_DOWN:
            if ((status & STEnum.ROW_STATUS_DNS) === 0 && itemBibWithName.activeFocus) {
                if (listView.count > 0)
                    listView.currentIndex = 0
                listView.forceActiveFocus()
                if (listView.currentItem)
                    listView.currentItem.forceActiveFocus()
                event.accepted = true
            }
            break
        }
    }

    listView.delegate: bibDetailsDelegate

    // A stored or corrected time is ranked after the table was read: the
    // rank follows the rankings model, and so does the row's status (a finish
    // typed here may reach the program after the table was read as running).
    Connections {
        target: rankModel !== undefined && rankModel !== null ? rankModel : null
        ignoreUnknownSignals: true
        function onRefreshAfterRank() {
            bibDetails.status = prgOStopwatch.getRowStatus(bibDetails.bibNumber, bibDetails.run)
            bibDetails.readRank()
        }
    }

    Component.onCompleted: refresh()

    Component {
        id: bibDetailsDelegate

        FocusScope {
            id: rowDel

            property int itemIndex: index
            property int listCount: bibDetails.listView.count
            property alias inputTime: inputTime
            readonly property var entry: modelData
            readonly property int lap: entry.LapValue
            readonly property bool isFocused: rowDel.activeFocus && bibDetails.listView.activeFocus
            readonly property bool hasTime: entry.TimeValue !== undefined

            width: bibDetails.listView.width
            enabled: (bibDetails.status & STEnum.ROW_STATUS_DNS) === 0

            function setHeight() {
                var value = itemIndex === listCount - 1 ? 73 : 63
                if (height !== value)
                    height = value
            }
            onItemIndexChanged: setHeight()
            onListCountChanged: setHeight()
            Component.onCompleted: setHeight()

            function shownTime() {
                // Without a time the mask's blanks draw the dashes of the empty time.
                return hasTime ? dateTimeUtil.displayCronoTime(entry.TimeValue) : ""
            }

            function iconColor() {
                if (lap === Kov3Enum.QSTART)
                    return Style.colorGreen
                if ((bibDetails.status & STEnum.ROW_STATUS_DSQ) !== 0)
                    return Style.colorAccent_Base
                if (entry.SplitTime !== undefined)
                    return bibDetails.isInReference(bibDetails.listLapTimes, lap) ? Style.colorGreen
                                                                                  : Style.colorAccent_Base
                return Style.colorAccent_Base
            }

            function startTimeEntry(key) {
                // A missing time is typed over 00:00:00, so that the digits the
                // race's precision hides need not be typed.
                if (!hasTime)
                    inputTime.text = dateTimeUtil.displayCronoTime(0)
                inputTime.setEditActive(true, true, dateTimeUtil.getCronoTimeMask(), true, false)
                if (key >= Kov3Enum.QKEY_0 && key <= Kov3Enum.QKEY_9)
                    keyEmitter.emitKey(key, inputTime)
            }

            function endTimeEntry() {
                inputTime.setEditActive(false, false, inputTime.inputMask)
                inputTime.text = Qt.binding(shownTime)
            }

            function commitTimeEntry() {
                var text = inputTime.displayText
                if (text === "" || (hasTime && entry.RowIndex === undefined))
                    return
                if (!dateTimeUtil.checkTime(text)) {
                    infoBar.add(qsTr("Invalid time"), 1500, Style.colorRed)
                    return
                }
                if (!hasTime) {
                    var kind = lap === Kov3Enum.QSTART ? EventsListsProxyModel.START_BIT_FLAG
                                                       : (lap === Kov3Enum.QSTOP ? EventsListsProxyModel.STOP_BIT_FLAG
                                                                                 : EventsListsProxyModel.LAP_BIT_FLAG)
                    var stored = EventsModel.newEvent({
                        "BibNumber": bibDetails.bibNumber,
                        "Run": bibDetails.run,
                        "LogicalChannel": lap,
                        "PhysicalChannel": Kov3Enum.QNO_PHYSICAL_CHANNEL,
                        "Ticks": bibDetails.placeTimeOfDay(lap, dateTimeUtil.stringToTimeWithPointQML(text)),
                        "Flag": kind,
                        "idRace": currentRace.idRace
                    })
                    if (stored && lap > bibDetails.logicalChannel)
                        bibDetails.logicalChannel = lap
                } else if (!EventsModel.changeTicksFromListView(entry.RowIndex, text, "")) {
                    endTimeEntry()
                    return
                }
                inputTime.setEditActive(false, false, inputTime.inputMask)
                bibDetails.isSomethingChanged = true
                var row = itemIndex
                Qt.callLater(bibDetails.refresh, row)
            }

            Keys.onPressed: (event) => {
                if (event.isAutoRepeat || bibDetails.isEditingData)
                    return
                var key = event.key
                if ((key >= Kov3Enum.QKEY_0 && key <= Kov3Enum.QKEY_9) || key === Kov3Enum.QKEY_ENTER
                        || key === Kov3Enum.QKEY_RETURN) {
                    event.accepted = true
                    startTimeEntry(key)
                }
            }

            RoundedRectangle {
                anchors.fill: parent
                color: Style.colorLevel1_Base
                radius: rowDel.itemIndex === rowDel.listCount - 1 ? 10 : 0
                radiusBottomLeft: true
                radiusBottomRight: true
            }

            Item {
                y: 2
                width: parent.width
                height: 63

                SvgImage {
                    id: imgIcon
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24
                    height: 24
                    source: bibDetails.getIcon(rowDel.lap === Kov3Enum.QSTART ? "Timing_Start"
                                               : (rowDel.lap === Kov3Enum.QSTOP ? "Timing_Finish" : "Timing_Intermediate"))
                    color: rowDel.iconColor()

                    Text {
                        y: 1.5
                        anchors.horizontalCenter: parent.horizontalCenter
                        font.bold: true
                        font.pixelSize: 16
                        color: Style.colorLevel1_Base
                        text: rowDel.lap
                        visible: rowDel.lap !== Kov3Enum.QSTART && rowDel.lap !== Kov3Enum.QSTOP
                    }
                }

                Item {
                    x: 36
                    anchors.verticalCenter: parent.verticalCenter
                    width: 401
                    height: 51

                    Rectangle {
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: 229
                        height: 51
                        radius: 4
                        color: rowDel.isFocused ? Style.colorFocusA_Base : Style.colorLevel2_Base

                        LineInput {
                            id: inputTime
                            objectName: "inputTime"
                            anchors.fill: parent
                            horizontalAlignment: TextInput.AlignHCenter
                            verticalAlignment: TextInput.AlignVCenter
                            font.family: Style.fontNumbers
                            font.pixelSize: 32
                            inputMethodHints: Qt.ImhDigitsOnly
                            validator: IntValidator {}
                            inputMask: dateTimeUtil.getCronoTimeMask()
                            text: rowDel.shownTime()
                            color: rowDel.isFocused ? Style.colorFocus1_Base
                                                    : (rowDel.hasTime ? Style.colorLevel6_Base : Style.colorLevel5_Base)

                            onCheckFocus: {
                                if (bibDetails.isEditingData)
                                    return
                                bibDetails.listView.currentIndex = rowDel.itemIndex
                                rowDel.startTimeEntry(0)
                            }
                            onEditActiveChanged: {
                                bibDetails.isEditingData = editActive
                                bibDetails.editingControl = editActive ? inputTime : undefined
                            }
                            Keys.onPressed: (event) => {
                                if (event.isAutoRepeat)
                                    return
                                if (bibDetails.isEditingData && !editActive) {
                                    event.accepted = true
                                    return
                                }
                                var key = event.key
                                var isEnter = key === Kov3Enum.QKEY_ENTER || key === Kov3Enum.QKEY_RETURN
                                if (!editActive) {
                                    if ((key >= Kov3Enum.QKEY_0 && key <= Kov3Enum.QKEY_9) || isEnter) {
                                        event.accepted = true
                                        rowDel.startTimeEntry(key)
                                    }
                                    return
                                }
                                if (isEnter) {
                                    event.accepted = true
                                    rowDel.commitTimeEntry()
                                } else if (key === Kov3Enum.QKEY_ESCAPE) {
                                    event.accepted = true
                                    rowDel.endTimeEntry()
                                }
                            }
                        }
                    }

                    Text {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        font.family: Style.fontNumbers
                        font.pixelSize: 32
                        text: rowDel.lap === Kov3Enum.QSTART ? ""
                              : (rowDel.entry.SplitTimeValue !== undefined
                                 ? dateTimeUtil.displayNetTime(rowDel.entry.SplitTimeValue) : "No Time")
                        color: rowDel.entry.SplitTimeValue !== undefined ? Style.colorLevel6_Base : Style.colorAccent_Base
                    }
                }
            }

            MouseAreaItem {
                anchors.fill: parent
                propagateComposedEvents: true
                onClickedEvent: (mouse) => {
                    mouse.accepted = false
                    if (bibDetails.isEditingData)
                        return
                    bibDetails.listView.currentIndex = rowDel.itemIndex
                    if (!bibDetails.listView.focus)
                        bibDetails.listView.forceActiveFocus()
                    if (!rowDel.focus)
                        rowDel.forceActiveFocus()
                }
            }
        }
    }
}
