import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/forms"
import "qrc:/resources/styles"

// One competitor's run: the header card (state, stage reached, bib, name, lap
// bar) over the table of start, laps and finish. The table's rows, the warning
// and the lap functions come from the page's behaviour, in whose document this
// form is instantiated: they are members of this page's object.
AppStackItem {
    id: bibDetailsForm
    objectName: "BibDetailsForm"

    property alias listView: listView
    property alias repeaterLap: repeaterLap
    property alias itemBibWithName: itemBibWithName
    property alias inputNumber: inputNumber

    property int bibNumber: 0
    property int run: 0
    property int logicalChannel: 0
    property int rank: 0
    property int status: 0
    property var listLapTimes: []
    property var rankModel: undefined
    property bool isArrived: (status & STEnum.ROW_STATUS_DNS) !== 0 || logicalChannel === Kov3Enum.QSTOP
    property bool isReferenceData: currentRace.referenceBibNumber !== undefined
                                   && currentRace.referenceRun !== undefined
                                   && currentRace.referenceIsForerunner !== undefined
                                   && currentRace.referenceBibNumber === bibNumber
                                   && currentRace.referenceRun === run
                                   && currentRace.referenceIsForerunner === currentRace.isForerunnerEnabled
    property bool isSomethingChanged: false
    property var editingControl: undefined
    // The program renames bibs only in the race's current run: the bib of
    // another run is shown, never changed.
    readonly property bool isBibEditable: run === currentRace.currentRun

    title: qsTr("Bib Details")
    textF1: isEditingData ? qsTr("CANCEL") : qsTr("BACK")
    textF2: (status & STEnum.ROW_STATUS_DSQ) !== 0 ? qsTr("QLF") : qsTr("DSQ")
    textF3: qsTr("DNF")
    textF4: qsTr("REF.TIME")
    colorTextF4: isReferenceData ? Style.colorAccent_Base : Style.colorLevel6_Base
    isF2Enabled: !isEditingData && (status & (STEnum.ROW_STATUS_DNS | STEnum.ROW_STATUS_DNF)) === 0
    isF3Enabled: !isEditingData
                 && (status & (STEnum.ROW_STATUS_DNS | STEnum.ROW_STATUS_DSQ | STEnum.ROW_STATUS_DNF)) === 0
    isF4Enabled: isF3Enabled
    defaultFocusItem: itemBibWithName

    function statusLine() {
        if ((status & (STEnum.ROW_STATUS_RUNNING | STEnum.ROW_STATUS_SHOW_LAP)) !== 0)
            return qsTr("RUNNING")
        if ((status & STEnum.ROW_STATUS_DSQ) !== 0)
            return qsTr("DSQ")
        if ((status & STEnum.ROW_STATUS_DNF) !== 0)
            return qsTr("DNF")
        if ((status & STEnum.ROW_STATUS_DNS) !== 0)
            return qsTr("DNS")
        if (rank !== 0)
            return "#" + rank
        return ""
    }

    function stageIcon() {
        if (isArrived)
            return getIcon("Timing_Finish")
        return getIcon(logicalChannel !== 0 ? "Timing_Intermediate" : "Timing_Running")
    }

    function stageColor() {
        if (bibDetailsForm.warning)
            return Style.colorYellow
        return isArrived ? Style.colorRed : Style.colorGreen
    }

    // The logical channel of lap bar segment index: the last one is the finish.
    function segmentLap(index) {
        return index + 1 === repeaterLap.count ? Kov3Enum.QSTOP : index + 1
    }

    function segmentColor(index) {
        var lap = segmentLap(index)
        var item = bibDetailsForm.existsLapTime(listLapTimes, lap)
        if (!item || item.SplitTime === undefined)
            return Style.colorLevel2_Base
        if (bibDetailsForm.warning || !bibDetailsForm.isInReference(listLapTimes, lap))
            return Style.colorYellow
        return isArrived ? Style.colorRed : Style.colorGreen
    }

    // Bar width shared by the segments, so that any number of them fits.
    function segmentWidth() {
        var count = Math.max(1, repeaterLap.count)
        return (292 - 4 * (count - 1)) / count
    }

    // ---- The bib field ----

    function startBibEntry() {
        inputNumber.setEditActive(true, true, "", false, false)
    }

    function cancelBibEntry() {
        inputNumber.text = bibNumber
        inputNumber.setEditActive(false, false)
    }

    function confirmBibEntry() {
        var text = inputNumber.displayText.trim()
        var n = Number(text)
        // An empty entry would hand the program bib 0: refused like 0 itself.
        if (text === "" || !/^[0-9]+$/.test(text) || n === 0 || n > Kov3Enum.QMAX_ATHLETE_NUMBER)
            return
        if (!messageBox.sure(qsTr("Change bib number %1 to %2").arg(bibNumber).arg(text)))
            return
        if (isBibEditable && prgOStopwatch.changeBibNumber(bibNumber, n)) {
            bibNumber = n
            isSomethingChanged = true
            inputNumber.text = bibNumber
            inputNumber.setEditActive(false, false)
            bibDetailsForm.refresh()
            return
        }
        cancelBibEntry()
    }

    Item {
        anchors.fill: parent

        FocusScope {
            id: itemBibWithName
            objectName: "itemBibWithName"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 15
            anchors.rightMargin: 15
            height: 85

            Rectangle {
                anchors.fill: parent
                radius: 10
                color: Style.colorLevel1_Base

                Text {
                    id: textNumberOfRunning
                    objectName: "textNumberOfRunning"
                    anchors.top: parent.top
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 434
                    height: 27
                    font.family: Style.fontSemiBold
                    font.pixelSize: 20
                    color: Style.colorLevel5_Base
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    text: bibDetailsForm.statusLine()
                }

                Item {
                    anchors.top: textNumberOfRunning.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 434
                    height: 49

                    SvgImage {
                        id: imgStage
                        objectName: "imgStage"
                        x: 0
                        anchors.verticalCenter: parent.verticalCenter
                        width: 24
                        height: 24
                        source: bibDetailsForm.stageIcon()
                        color: bibDetailsForm.stageColor()

                        Text {
                            objectName: "textStageLap"
                            y: 1.5
                            anchors.horizontalCenter: parent.horizontalCenter
                            font.bold: true
                            font.pixelSize: 16
                            color: Style.colorLevel1_Base
                            text: logicalChannel
                            visible: logicalChannel !== Kov3Enum.QSTART && logicalChannel !== Kov3Enum.QSTOP
                        }
                    }

                    Rectangle {
                        id: rectBib
                        x: 28
                        anchors.verticalCenter: parent.verticalCenter
                        width: 108
                        height: parent.height
                        radius: 4
                        color: itemBibWithName.activeFocus ? Style.colorFocusA_Base : Style.colorLevel2_Base

                        LineInput {
                            id: inputNumber
                            objectName: "inputNumber"
                            anchors.fill: parent
                            text: bibNumber
                            readOnly: !isBibEditable
                            horizontalAlignment: TextInput.AlignHCenter
                            verticalAlignment: TextInput.AlignVCenter
                            font.family: Style.fontMedium
                            font.pixelSize: 32
                            inputMethodHints: Qt.ImhDigitsOnly
                            validator: IntValidator {}
                            maximumLength: 5
                            color: itemBibWithName.activeFocus ? Style.colorFocus1_Base
                                                               : (isBibEditable ? Style.colorLevel6_Base
                                                                                : Style.colorLevel5_Base)

                            onCheckFocus: {
                                if (isBibEditable && !isEditingData)
                                    bibDetailsForm.startBibEntry()
                            }
                            onEditActiveChanged: {
                                isEditingData = editActive
                                editingControl = editActive ? inputNumber : undefined
                            }
                            Keys.onPressed: (event) => {
                                if (event.isAutoRepeat)
                                    return
                                var key = event.key
                                var isDigit = key >= Kov3Enum.QKEY_0 && key <= Kov3Enum.QKEY_9
                                var isEnter = key === Kov3Enum.QKEY_ENTER || key === Kov3Enum.QKEY_RETURN
                                if (!editActive) {
                                    if ((isDigit || isEnter) && isBibEditable && !isEditingData) {
                                        event.accepted = true
                                        bibDetailsForm.startBibEntry()
                                        if (isDigit)
                                            keyEmitter.emitKey(key, inputNumber)
                                    }
                                    return
                                }
                                if (isEnter) {
                                    event.accepted = true
                                    bibDetailsForm.confirmBibEntry()
                                } else if (key === Kov3Enum.QKEY_ESCAPE) {
                                    event.accepted = true
                                    bibDetailsForm.cancelBibEntry()
                                }
                            }
                        }
                    }

                    Column {
                        x: 142
                        anchors.verticalCenter: parent.verticalCenter
                        width: 292

                        Text {
                            objectName: "textName"
                            width: 292
                            height: 44
                            font.family: Style.fontDefault
                            font.pixelSize: 32
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 12
                            color: Style.colorLevel6_Base
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            text: AthletesModel.getName(bibNumber)
                        }

                        Row {
                            id: rowLapBar
                            objectName: "rowLapBar"
                            width: 292
                            height: 4
                            spacing: 4
                            clip: true

                            Repeater {
                                id: repeaterLap
                                model: 0

                                RoundedRectangle {
                                    width: bibDetailsForm.segmentWidth()
                                    height: 4
                                    radius: 2
                                    radiusTopLeft: index === 0
                                    radiusBottomLeft: index === 0
                                    radiusTopRight: index === repeaterLap.count - 1
                                    radiusBottomRight: index === repeaterLap.count - 1
                                    color: bibDetailsForm.segmentColor(index)
                                }
                            }
                        }
                    }
                }
            }
        }

        RoundedRectangle {
            id: rectHeader
            anchors.top: itemBibWithName.bottom
            anchors.topMargin: 15
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 15
            anchors.rightMargin: 15
            height: 52
            radius: 10
            radiusTopLeft: true
            radiusTopRight: true
            color: Style.colorLevel1_Base

            Item {
                id: itemTitleRow
                x: 0
                y: 10
                width: 445
                height: 42

                Text {
                    x: 10
                    y: 5
                    width: 24
                    height: 27
                    font.family: Style.fontDefault
                    font.bold: true
                    font.pixelSize: 20
                    color: Style.colorLevel5_Base
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: "#"
                }
                Text {
                    x: 44
                    y: 5
                    width: 219
                    height: 27
                    font.bold: true
                    font.pixelSize: 20
                    color: Style.colorLevel5_Base
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("Time of Day")
                }
                Text {
                    x: 273
                    y: 5
                    width: 162
                    height: 27
                    font.bold: true
                    font.pixelSize: 20
                    color: Style.colorLevel5_Base
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("Net Time")
                }
            }
        }

        ListViewItem {
            id: listView
            anchors.top: rectHeader.bottom
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 15
            anchors.rightMargin: 15
        }
    }
}
