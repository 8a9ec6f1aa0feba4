import QtQuick
import QtQuick.Controls
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// One competitor of the stopwatch screen: bib, status icon, time, live rank
// with group and gap, the bar of the passages and the reference mark. The
// screen writes the competitor's values; the lap times, the rank and the
// reference times the row reads itself, only when what they depend on changes
// (never on a running-time update).
FocusScope {
    id: row

    property int itemIndex: 0
    property int status: 0
    property string statusIcon: ""
    property var colorIcon: undefined
    property alias bibNumber: inputNumber.text
    property int rank: 0
    property int run: 0
    property var runningTime: undefined
    property string runningTimeString: ""
    property string gap: ""
    property string group: ""
    property var time: undefined
    property int logicalChannel: 0
    property int nextLogicalChannel: 0
    property int flag: 0
    property bool warning: false
    readonly property bool isArrived: (status & STEnum.ROW_STATUS_DNS) !== 0 || logicalChannel === Kov3Enum.QSTOP
    property var referenceTime: undefined
    property var prevReferenceTime: undefined
    property var referenceMaxTime: undefined
    property var referenceMinTime: undefined
    readonly property bool isReferenceData: {
        if (!hasRace())
            return false
        var bib = currentRace.referenceBibNumber
        var referenceRun = currentRace.referenceRun
        var forerunner = currentRace.referenceIsForerunner
        if (bib === undefined || bib === null || referenceRun === undefined || referenceRun === null
                || forerunner === undefined || forerunner === null)
            return false
        return String(bib) === inputNumber.text && Number(referenceRun) === run
                && Boolean(forerunner) === (currentRace.isForerunnerEnabled === true)
    }
    property var listLapTimes: []
    property int segmentCount: 0
    property alias inputNumber: inputNumber
    property alias rectNumber: rectNumber

    readonly property int stopBits: STEnum.ROW_STATUS_DNF | STEnum.ROW_STATUS_DNS | STEnum.ROW_STATUS_DSQ
    readonly property int numberOfLaps: hasRace() ? currentRace.numberOfLaps : 0
    readonly property bool isSidePanelOpen: typeof buttonListRight !== "undefined" && buttonListRight !== null
                                            && buttonListRight.open === true
    readonly property bool isSelected: row.activeFocus && typeof listView !== "undefined" && listView !== null
                                       && listView.activeFocus === true

    signal checkBibNumberFocus(var control)

    height: 90
    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.leftMargin: 5
    anchors.rightMargin: 5

    function hasRace() {
        return typeof currentRace !== "undefined" && currentRace !== null && currentRace !== undefined
    }

    function isDefined(value) {
        return value !== undefined && value !== null
    }

    function getBibNumber() {
        var value = parseInt(inputNumber.text, 10)
        return isNaN(value) ? 0 : value
    }

    function computeNextLogicalChannel() {
        nextLogicalChannel = logicalChannel >= numberOfLaps ? Kov3Enum.QSTOP : logicalChannel + 1
    }

    function clearReference() {
        referenceTime = undefined
        prevReferenceTime = undefined
        referenceMaxTime = undefined
        referenceMinTime = undefined
    }

    function setReferenceTime() {
        if (!hasRace() || !currentRace.isReferenceTimeEnabled) {
            clearReference()
            return
        }
        var next = currentRace.getReferenceTime(nextLogicalChannel)
        var previous = currentRace.getReferenceTime(logicalChannel)
        referenceTime = isDefined(next) ? next : undefined
        prevReferenceTime = isDefined(previous) ? previous : undefined
        var maxTime = currentRace.getReferenceMaxTime(nextLogicalChannel)
        var minTime = currentRace.getReferenceMinTime(nextLogicalChannel)
        referenceMaxTime = isDefined(maxTime) ? maxTime : undefined
        referenceMinTime = isDefined(minTime) ? minTime : undefined
        // A window that does not move forward is no window.
        if (isDefined(referenceTime) && isDefined(prevReferenceTime) && Number(prevReferenceTime) >= Number(referenceTime))
            clearReference()
    }

    function clearRank() {
        rank = 0
        gap = ""
        group = ""
    }

    function refreshRank() {
        if (inputNumber.text === "" || run === 0 || status === 0 || logicalChannel === 0
                || typeof RealTimeRankingModel === "undefined" || RealTimeRankingModel === null) {
            clearRank()
            return
        }
        var result = RealTimeRankingModel.getRankAndGap(getBibNumber(), run, logicalChannel)
        if (!result) {
            clearRank()
            return
        }
        rank = result["Rank"] !== undefined ? Number(result["Rank"]) : 0
        gap = result["Gap"] !== undefined ? String(result["Gap"]) : ""
        group = result["Group"] !== undefined ? String(result["Group"]) : ""
    }

    function findLap(lap) {
        if (!listLapTimes)
            return undefined
        for (var i = 0; i < listLapTimes.length; ++i) {
            if (Number(listLapTimes[i]["LapValue"]) === lap)
                return listLapTimes[i]
        }
        return undefined
    }

    function existsLapTime(lap) {
        var map = findLap(lap)
        return map !== undefined && map["SplitTimeValue"] !== undefined
    }

    function isInReference(lap) {
        var map = findLap(lap)
        if (map === undefined)
            return true
        if (map["SplitTimeValue"] === undefined)
            return false
        return !hasRace() || currentRace.checkInReference(lap, map["SplitTimeValue"])
    }

    function refeshLaps() {
        var laps = numberOfLaps
        if (inputNumber.text === "" || run === 0 || logicalChannel === 0) {
            warning = (status & stopBits) !== 0
            listLapTimes = []
            segmentCount = laps + 1
            clearRank()
        } else {
            refreshRank()
            var list = typeof EventsModel !== "undefined" && EventsModel !== null
                    ? EventsModel.getListLapTimes(getBibNumber(), run, logicalChannel, true) : []
            listLapTimes = list ? list : []
            var maxLap = logicalChannel === Kov3Enum.QSTOP ? laps : logicalChannel
            var count = listLapTimes.length
            if (count > 0) {
                var last = Number(listLapTimes[count - 1]["LapValue"])
                if (count > 1 && last === Kov3Enum.QSTOP && Number(listLapTimes[count - 2]["LapValue"]) !== Kov3Enum.QSTART) {
                    maxLap = Math.max(maxLap, Number(listLapTimes[count - 2]["LapValue"]))
                } else if (last !== Kov3Enum.QSTOP) {
                    maxLap = Math.max(maxLap, last)
                }
            }
            var missing = false
            for (var lap = 1; lap <= maxLap; ++lap) {
                if (!existsLapTime(lap)) {
                    missing = true
                    break
                }
            }
            warning = missing || (status & stopBits) !== 0
            segmentCount = Math.max(maxLap, laps) + 1
        }
        if ((status & (STEnum.ROW_STATUS_SHOW_STOP | STEnum.ROW_STATUS_DNF | STEnum.ROW_STATUS_DNS)) !== 0) {
            statusIcon = "Timing_Finish"
            colorIcon = warning ? Style.colorYellow : Style.colorRed
        } else if ((status & STEnum.ROW_STATUS_SHOW_LAP) !== 0) {
            statusIcon = "Timing_Intermediate"
            colorIcon = warning ? Style.colorYellow : Style.colorGreen
        } else if ((status & STEnum.ROW_STATUS_RUNNING) !== 0) {
            statusIcon = "Timing_Running"
            colorIcon = warning ? Style.colorYellow : Style.colorGreen
        } else {
            statusIcon = ""
            colorIcon = undefined
        }
    }

    function statusText() {
        var gr = qsTr("GR", "2 letters Group")
        var rk = qsTr("RK", "2 letters Rank")
        if ((status & STEnum.ROW_STATUS_RUNNING) !== 0)
            return qsTr("RUNNING")
        if ((status & STEnum.ROW_STATUS_DSQ) !== 0)
            return qsTr("DSQ")
        if ((status & STEnum.ROW_STATUS_DNF) !== 0)
            return qsTr("DNF")
        if ((status & STEnum.ROW_STATUS_DNS) !== 0)
            return qsTr("DNS")
        if ((status & STEnum.ROW_STATUS_SHOW_LAP) !== 0) {
            var text = "INT " + logicalChannel
            if (rank !== 0) {
                if (group !== "")
                    text += " - " + gr + " " + group
                text += " - " + rk + " " + rank
            }
            return text
        }
        if (rank !== 0)
            return (group !== "" ? gr + " " + group + " - " : "") + rk + " " + rank
        return ""
    }

    function timeText() {
        if (status === STEnum.ROW_STATUS_DNF)
            return qsTr("DNF")
        if (status === STEnum.ROW_STATUS_DNS)
            return qsTr("DNS")
        if (status === STEnum.ROW_STATUS_DSQ)
            return qsTr("DSQ")
        return runningTimeString
    }

    // Passage of segment k: the last segment stands for the finish.
    function passageOf(k) {
        return k + 1 === segmentCount ? Kov3Enum.QSTOP : k + 1
    }

    function isGrowingSegment(passage) {
        return isDefined(referenceTime) && isDefined(runningTime) && isDefined(nextLogicalChannel)
                && passage !== logicalChannel && passage === nextLogicalChannel
    }

    function fillFraction(passage) {
        if (!isGrowingSegment(passage) || !(Number(runningTime) < Number(referenceTime)))
            return 1
        var base = isDefined(prevReferenceTime) ? Number(prevReferenceTime) : 0
        var p = 1 - (Number(referenceTime) - Number(runningTime)) / (Number(referenceTime) - base)
        return p < 0 ? 0 : p
    }

    function fillColor(passage) {
        if (existsLapTime(passage)) {
            if (warning || !isInReference(passage))
                return Style.colorYellow
            return isArrived ? Style.colorRed : Style.colorGreen
        }
        if (isGrowingSegment(passage)) {
            var time = Number(runningTime)
            if ((isDefined(referenceMaxTime) && time > Number(referenceMaxTime))
                    || (isDefined(referenceMinTime) && time < Number(referenceMinTime)))
                return Style.colorYellow
            return Style.colorGreen
        }
        return Style.colorLevel2_Base
    }

    Component.onCompleted: {
        computeNextLogicalChannel()
        setReferenceTime()
    }

    onStatusChanged: refeshLaps()
    onRunChanged: {
        if (inputNumber.text !== "" && status !== 0)
            refeshLaps()
    }
    onLogicalChannelChanged: {
        computeNextLogicalChannel()
        setReferenceTime()
        if (inputNumber.text !== "" && run !== 0 && status !== 0)
            refeshLaps()
    }
    // While the operator types, the row waits for the bib the program confirms.
    onBibNumberChanged: {
        if (inputNumber.activeFocus)
            return
        if (run !== 0 && status !== 0)
            refeshLaps()
    }

    Connections {
        target: row.hasRace() ? currentRace : null
        ignoreUnknownSignals: true
        function onNumberOfLapsChanged() {
            row.computeNextLogicalChannel()
            row.refeshLaps()
        }
        function onIsReferenceTimeEnabledChanged() {
            row.setReferenceTime()
        }
    }

    Connections {
        target: typeof RealTimeRankingModel !== "undefined" ? RealTimeRankingModel : null
        ignoreUnknownSignals: true
        function onRefreshAfterRank() {
            row.refreshRank()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Style.colorLevel1_Base
        radius: 4

        Column {
            anchors.fill: parent
            anchors.topMargin: 2
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 0

            Item {
                id: statusLine
                width: parent.width
                height: 27

                Text {
                    id: txtStatus
                    objectName: "txtStatus"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.statusText()
                          + (typeof application !== "undefined" && application ? application.languageChanged : "")
                    font.family: Style.fontDefault
                    font.bold: true
                    font.pixelSize: 20
                    color: Style.colorLevel5_Base
                }

                SvgImage {
                    id: imgReference
                    objectName: "imgReference"
                    width: 24
                    height: 24
                    x: rectNumber.x + rectNumber.width
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.isReferenceData
                    source: getIcon("Settings_precisionRounding")
                    color: Style.colorAccent_Over
                }

                Text {
                    id: txtReference
                    objectName: "txtReference"
                    anchors.left: imgReference.right
                    anchors.leftMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.isReferenceData
                    text: row.isSidePanelOpen ? qsTr("REF.") : qsTr("REFERENCE")
                    font.family: Style.fontDefault
                    font.bold: true
                    font.pixelSize: 20
                    color: Style.colorAccent_Over
                }

                Text {
                    id: txtGap
                    objectName: "txtGap"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: (row.status & (row.stopBits | STEnum.ROW_STATUS_RUNNING)) !== 0 ? "" : row.gap
                    font.family: Style.fontMedium
                    font.pixelSize: 20
                    color: Style.colorLevel5_Base
                }
            }

            Item {
                id: mainLine
                width: parent.width
                height: 49

                SvgImage {
                    id: imgStatus
                    objectName: "imgStatus"
                    width: 24
                    height: 24
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    source: getIcon(row.statusIcon)
                    color: row.colorIcon

                    Text {
                        objectName: "txtLap"
                        y: 1.5
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: row.logicalChannel !== 0 && row.logicalChannel !== Kov3Enum.QSTOP
                                 && (row.status & STEnum.ROW_STATUS_SHOW_LAP) !== 0
                        text: String(row.logicalChannel)
                        font.family: Style.fontDefault
                        font.bold: true
                        font.pixelSize: 16
                        color: Style.colorLevel1_Base
                    }
                }

                Rectangle {
                    id: rectNumber
                    objectName: "rectNumber"
                    anchors.left: imgStatus.right
                    anchors.leftMargin: 4
                    width: 106
                    height: parent.height
                    radius: 4
                    color: row.isSelected ? Style.colorFocusA_Base : Style.colorLevel2_Base

                    LineInput {
                        id: inputNumber
                        objectName: "inputNumber"
                        anchors.fill: parent
                        horizontalAlignment: TextInput.AlignHCenter
                        verticalAlignment: TextInput.AlignVCenter
                        color: row.isSelected ? Style.colorLevel1_Base : Style.colorLevel6_Base
                        font.family: Style.fontMedium
                        font.pixelSize: 32
                        inputMethodHints: Qt.ImhDigitsOnly
                        validator: IntValidator {
                            bottom: 0
                            top: Kov3Enum.QMAX_ATHLETE_NUMBER
                        }
                        maximumLength: 5

                        onCheckFocus: row.checkBibNumberFocus(inputNumber)

                        Text {
                            anchors.fill: parent
                            anchors.leftMargin: 4
                            horizontalAlignment: Text.AlignLeft
                            verticalAlignment: Text.AlignVCenter
                            visible: row.hasRace() && currentRace.isForerunnerEnabled === true
                            text: qsTr("F", "Forerunner")
                                  + (typeof application !== "undefined" && application ? application.languageChanged : "")
                            color: inputNumber.color
                            font: inputNumber.font
                        }
                    }
                }

                Text {
                    id: txtTime
                    objectName: "txtTime"
                    anchors.left: rectNumber.right
                    anchors.leftMargin: 5
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.bottom: barRow.top
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    text: row.timeText()
                    font.family: (row.status & row.stopBits) !== 0 ? Style.fontDefault : Style.fontNumbers
                    font.pixelSize: 32
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 12
                    color: Style.colorLevel6_Base
                }

                Row {
                    id: barRow
                    objectName: "barRow"
                    anchors.left: rectNumber.right
                    anchors.leftMargin: 8
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 4
                    spacing: 4

                    readonly property real segmentWidth: (width - 4 * row.numberOfLaps) / (row.numberOfLaps + 1)

                    Repeater {
                        id: barRepeater
                        model: row.segmentCount

                        RoundedRectangle {
                            id: segment
                            readonly property int passage: row.passageOf(index)
                            width: barRow.segmentWidth
                            height: 4
                            radius: 2
                            color: Style.colorLevel2_Base
                            radiusTopLeft: index === 0
                            radiusBottomLeft: index === 0
                            radiusTopRight: index === row.numberOfLaps
                            radiusBottomRight: index === row.numberOfLaps

                            RoundedRectangle {
                                height: parent.height
                                width: parent.width * row.fillFraction(segment.passage)
                                visible: width !== 0
                                radius: 2
                                color: row.fillColor(segment.passage)
                                radiusTopLeft: segment.radiusTopLeft
                                radiusBottomLeft: segment.radiusBottomLeft
                                radiusTopRight: segment.radiusTopRight
                                radiusBottomRight: segment.radiusBottomRight
                            }
                        }
                    }
                }
            }
        }
    }
}
