import QtQuick
import QtQuick.Controls
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/forms"
import "qrc:/resources/styles"

// The stopwatch screen's layout: the INPUT bar, the START panel, the list of
// competitors with the start being confirmed above them, the notice of an
// empty race, the FINISH panel, the DISP box and the side-button pages. The
// program's worker finds this form's signals by their signatures and its
// fields by their object names: neither may be renamed.
AppStackItem {
    id: prgOStopwatchForm
    objectName: "prgOStopwatchForm"

    property ListModel listModel: ListModel {}
    property string categoryHeader: ""
    property string category: ""
    // -1: no gauge until the program reports one.
    property int bdispGaugeValue: -1
    property int startStatus: 0
    property int finishStatus: 0
    property string startQueueCount: "0"
    property string finishQueueCount: "0"
    property string displayboardNumber: ""
    property int currentUiStatus: STEnum.STATUS_SELECTED_BIB_NUMBER

    property alias prgOStopwatchForm: prgOStopwatchForm
    property alias rectStart: rectStart
    property alias rectFinish: rectFinish
    property alias listView: listView
    property alias inputNumber: inputNumber
    property alias inputDispNumber: inputDispNumber
    property alias rectRaceIsEmpty: rectRaceIsEmpty
    property alias itemInput: itemInput
    property alias itemMain: itemMain
    property alias itemDisp: itemDisp

    signal init()
    signal show()
    signal checkBibNumberFocus(int row, var object)
    signal declareRowDNF(int row)
    signal declareRowAnnul(int row, bool ask)
    signal recoverLastAnnulledEvent(int row)
    signal annullLastEvent(int row)
    signal declareRowDSQ(int row)
    signal declareDNS(int bibNumber, int run)
    signal setCategory()
    signal setDispBibNumber(string bibNumberString)
    signal enableConfirmGauge()

    readonly property bool hasProgram: typeof prgOStopwatch !== "undefined" && prgOStopwatch !== null
    readonly property bool hasRace: typeof currentRace !== "undefined" && currentRace !== null
    readonly property bool isForerunner: hasRace && currentRace.isForerunnerEnabled === true
    readonly property int programUiStatus: hasProgram ? prgOStopwatch.currentUiStatus : currentUiStatus
    readonly property string forerunnerText: qsTr("F", "Forerunner")
                                             + (typeof application !== "undefined" && application
                                                ? application.languageChanged : "")

    textF1: " "
    textF2: " "
    textF3: " "
    textF4: qsTr("FASTBAR")
    heightSideButton: 79.29
    isShowFastBarCommand: !memo.visible
    buttonListRight.anchors.topMargin: itemMain.y
    buttonListRight.anchors.bottom: itemDisp.top
    buttonListRight.anchors.bottomMargin: 5

    listButtons: [
        [
            { text: qsTr("F.Runner"), code: OrvixEnum.BUTTON_FORERUNNER, enabled: isStatusSelected() },
            { text: qsTr("Start Lists"), code: OrvixEnum.BUTTON_START_LISTS, enabled: isStatusSelected() },
            { text: qsTr("Rankings"), code: OrvixEnum.BUTTON_RANKINGS, enabled: isStatusSelected() },
            { text: qsTr("Bibo"), code: OrvixEnum.BUTTON_BIBO, enabled: isStatusSelected() },
            { text: qsTr("Set Group"), code: OrvixEnum.BUTTON_SET_GROUP,
                enabled: !isForerunner && isStatusSelected() },
            { text: qsTr("Edit Time"), code: OrvixEnum.BUTTON_EDIT_TIME,
                enabled: !isForerunner
                         && ((programUiStatus & STEnum.STATUS_SELECTED_ROW_BIB_NUMBER) !== 0
                             || ((programUiStatus & STEnum.STATUS_SELECTED_START_BIB_NUMBER) !== 0
                                 && (startStatus & STEnum.ROW_STATUS_STARTED) !== 0)
                             || ((programUiStatus & STEnum.STATUS_SELECTED_STOP_BIB_NUMBER) !== 0
                                 && (finishStatus & STEnum.ROW_STATUS_SHOW_STOP) !== 0)) },
            { text: qsTr("Next"), code: OrvixEnum.BUTTON_NEXT }
        ],
        [
            { text: qsTr("C0 LCK"), code: OrvixEnum.BUTTON_C0_LCK, enabled: !systemHw.allLineStatusLocked,
                isReversed: systemHw.lineStatusStartLocked || systemHw.allLineStatusLocked },
            { text: qsTr("C1 LCK"), code: OrvixEnum.BUTTON_C1_LCK, enabled: !systemHw.allLineStatusLocked,
                isReversed: systemHw.lineStatusStopLocked || systemHw.allLineStatusLocked },
            { text: qsTr("C3 LCK"), code: OrvixEnum.BUTTON_C3_LCK, enabled: !systemHw.allLineStatusLocked,
                isReversed: systemHw.lineStatusLapLocked || systemHw.allLineStatusLocked },
            { text: qsTr("C4 LCK"), code: OrvixEnum.BUTTON_C4_LCK, enabled: !systemHw.allLineStatusLocked,
                isReversed: systemHw.lineStatusAuxLocked || systemHw.allLineStatusLocked },
            { text: qsTr("LCK All"), code: OrvixEnum.BUTTON_LCK_ALL, isReversed: systemHw.allLineStatusLocked },
            { text: qsTr("LCK\nMemory"), code: OrvixEnum.BUTTON_LCK_MEMORY, enabled: isStatusSelected() },
            { text: qsTr("Next"), code: OrvixEnum.BUTTON_NEXT }
        ],
        [
            { text: qsTr("Resend\nEvents"), code: OrvixEnum.BUTTON_RESEND_EVENTS, enabled: isStatusSelected() },
            { text: qsTr("Next"), code: OrvixEnum.BUTTON_NEXT }
        ]
    ]

    // ---- INPUT ----

    FocusScope {
        id: itemInput
        objectName: "itemInput"
        x: 5
        y: 0
        width: parent.width - 10
        height: 73

        onActiveFocusChanged: {
            if (activeFocus && currentUiStatus !== STEnum.STATUS_SELECTED_BIB_NUMBER
                    && currentUiStatus !== STEnum.STATUS_EDIT_BIB_NUMBER)
                changeFocus(function() { setCurrentStatus(STEnum.STATUS_SELECTED_BIB_NUMBER) })
        }

        Rectangle {
            id: rectInput
            anchors.fill: parent
            anchors.topMargin: 5
            anchors.bottomMargin: 5
            color: Style.colorLevel2_Base
            radius: 10

            SvgImage {
                id: imgInput
                width: 24
                height: 24
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                source: getIcon("Timing_Input")
                color: Style.colorAccent_Base
            }

            Text {
                anchors.left: imgInput.right
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("INPUT")
                font.family: Style.fontDefault
                font.bold: true
                font.pixelSize: 20
                color: Style.colorLevel5_Base
            }

            Rectangle {
                id: rectBibNumber
                objectName: "rectBibNumber"
                width: 106
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.topMargin: 7
                anchors.bottomMargin: 7
                anchors.horizontalCenter: parent.horizontalCenter
                radius: 4
                color: itemInput.activeFocus ? Style.colorAccent_Base : Style.colorLevel2_Over

                Text {
                    anchors.fill: parent
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: "#"
                    color: inputNumber.color
                    font: inputNumber.font
                    opacity: 0.5
                    visible: !inputNumber.activeFocus && inputNumber.text === ""
                }

                LineInput {
                    id: inputNumber
                    objectName: "inputNumber"
                    anchors.fill: parent
                    horizontalAlignment: TextInput.AlignHCenter
                    verticalAlignment: TextInput.AlignVCenter
                    color: itemInput.activeFocus ? Style.colorLevel1_Base : Style.colorLevel6_Base
                    font.family: Style.fontMedium
                    font.pixelSize: 32
                    inputMethodHints: Qt.ImhDigitsOnly
                    validator: IntValidator {
                        bottom: 0
                        top: Kov3Enum.QMAX_ATHLETE_NUMBER
                    }
                    maximumLength: 5

                    function getBibNumber() {
                        var value = parseInt(text, 10)
                        return isNaN(value) ? 0 : value
                    }

                    // The typed bib goes to the start with the green key and
                    // to the finish with the red one; 0 empties that panel.
                    // false when the program refused the bib: the entry stays open.
                    function commitBib(isStart) {
                        if (text !== "") {
                            var accepted = isStart ? prgOStopwatch.checkStartNumber(text, true)
                                                   : prgOStopwatch.checkStopNumber(text, true)
                            if (!accepted)
                                return false
                            var panel = isStart ? rectStart : rectFinish
                            panel.bibNumber = getBibNumber() === 0 ? "" : text
                        }
                        text = ""
                        setEditActive(false, false)
                        setCurrentStatus(STEnum.STATUS_SELECTED_BIB_NUMBER)
                        return true
                    }

                    onActiveFocusChanged: {
                        if (activeFocus)
                            itemInput.focus = true
                    }

                    onCheckFocus: {
                        changeFocus(function() {
                            setCurrentStatus(STEnum.STATUS_EDIT_BIB_NUMBER)
                            inputNumber.setEditActive(true, true, "", false, true)
                        })
                    }

                    Keys.onPressed: (event) => {
                        if (event.isAutoRepeat)
                            return
                        if (event.key === Kov3Enum.QKEY_RETURN || event.key === Kov3Enum.QKEY_ENTER) {
                            event.accepted = true
                            commitBib(event.key === Kov3Enum.QKEY_RETURN)
                        } else if (event.key === Kov3Enum.QKEY_F1 || event.key === Kov3Enum.QKEY_ESCAPE) {
                            event.accepted = true
                            text = ""
                            setEditActive(false, false)
                            setCurrentStatus(STEnum.STATUS_SELECTED_BIB_NUMBER)
                        }
                    }
                }
            }

            SvgImage {
                id: imgHeat
                width: 32
                height: 32
                anchors.right: txtHeaderHeat.left
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                source: getIcon("Timing_Heat")
                color: Style.colorAccent_Base
            }

            Text {
                id: txtHeaderHeat
                anchors.right: txtHeat.left
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("HEAT")
                font.family: Style.fontDefault
                font.bold: true
                font.pixelSize: 20
                color: Style.colorLevel5_Base
            }

            Text {
                id: txtHeat
                objectName: "txtHeat"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: !hasRace || currentRace.currentRun === 0 ? qsTr("Auto", "Automatic")
                                                               : String(currentRace.currentRun)
                font.family: Style.fontDefault
                font.pixelSize: 20
                color: Style.colorLevel6_Base
            }
        }

        MouseAreaItem {
            anchors.fill: parent
            propagateComposedEvents: true
            onClickedEvent: {
                if (!itemInput.activeFocus)
                    itemInput.forceActiveFocus()
            }
        }
    }

    // ---- Main column ----

    Item {
        id: itemMain
        objectName: "itemMain"
        anchors.left: parent.left
        anchors.right: buttonListRight.left
        anchors.top: itemInput.bottom
        anchors.bottom: parent.bottom

        OStopwatchStartStop {
            id: rectStart
            objectName: "rectStart"
            anchors.top: parent.top
            text: qsTr("START")
            logicalChannel: 0
            itemIndex: 0
            color: Style.colorGreen
            image: "Timing_Start"
            queueCount: hasProgram && Number(prgOStopwatch.confirmTimeStart) === 0 && startQueueCount === "0"
                        ? "" : startQueueCount
            categoryHeader: prgOStopwatchForm.categoryHeader
            category: prgOStopwatchForm.category
            runningTimeString: hasRace ? dateTimeUtil.emptyTimeString(Kov3Enum.QFMT_CRONO | currentRace.timePrecision) : ""

            onCheckBibNumberFocus: (control) => {
                changeFocus(function() { prgOStopwatchForm.checkBibNumberFocus(0, rectStart.inputNumber) })
            }
            onActiveFocusChanged: {
                if (activeFocus && currentUiStatus !== STEnum.STATUS_SELECTED_START_BIB_NUMBER
                        && currentUiStatus !== STEnum.STATUS_EDIT_START_BIB_NUMBER)
                    changeFocus(function() { setCurrentStatus(STEnum.STATUS_SELECTED_START_BIB_NUMBER) })
            }
        }

        ListViewItem {
            id: listView
            objectName: "listView"
            anchors.top: rectStart.bottom
            anchors.topMargin: 5
            anchors.bottom: rectFinish.top
            anchors.bottomMargin: 5
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 5
            model: listModel
            delegate: listViewDelegate
            header: listViewHeader

            signal resetContentY()
            onResetContentY: positionViewAtBeginning()
        }

        Component {
            id: listViewHeader

            Item {
                id: header
                objectName: "listViewHeader"
                property var runningTime: 0
                property string runningTimeString: ""
                readonly property bool isShown: hasProgram && Number(prgOStopwatch.confirmTimeStart) !== 0
                                                && (startStatus & STEnum.ROW_STATUS_STARTED) !== 0
                width: listView.width
                height: 0
                clip: true
                visible: isShown

                function showChanged() {
                    if (isShown) {
                        var isAtTop = listView.contentY === 0 || listView.atYBeginning
                        height = 95
                        startRowDummy.setReferenceTime()
                        // Once the list has laid the taller header out.
                        if (isAtTop)
                            Qt.callLater(listView.resetContentY)
                    } else {
                        height = 0
                        runningTime = 0
                        runningTimeString = ""
                    }
                }

                onIsShownChanged: showChanged()
                Component.onCompleted: {
                    if (isShown)
                        showChanged()
                }

                OStopwatchRow {
                    id: startRowDummy
                    objectName: "startRowDummy"
                    y: 0
                    status: rectStart.status
                    runningTime: header.runningTime
                    runningTimeString: header.runningTimeString
                    bibNumber: rectStart.bibNumber
                    rectNumber.opacity: 0.5
                }
            }
        }

        Rectangle {
            id: rectRaceIsEmpty
            objectName: "rectRaceIsEmpty"
            height: 85
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 5
            anchors.rightMargin: 5
            anchors.verticalCenter: listView.verticalCenter
            radius: 10
            color: Style.colorLevel1_Base
            visible: typeof EventsModel !== "undefined" && EventsModel !== null && EventsModel.rowCount() === 0

            Text {
                id: txtRaceIsEmpty
                objectName: "txtRaceIsEmpty"
                anchors.top: parent.top
                anchors.horizontalCenter: parent.horizontalCenter
                height: 64
                verticalAlignment: Text.AlignVCenter
                text: qsTr("The race is empty")
                font.family: Style.fontMedium
                font.pixelSize: 32
                color: Style.colorLevel6_Base
            }

            Row {
                id: rowLapBar
                objectName: "rowLapBar"
                anchors.top: txtRaceIsEmpty.bottom
                anchors.topMargin: 8
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                height: 4
                spacing: 4

                readonly property int laps: hasRace ? currentRace.numberOfLaps : 0

                Repeater {
                    model: rowLapBar.laps + 1

                    RoundedRectangle {
                        width: (rowLapBar.width - 4 * rowLapBar.laps) / (rowLapBar.laps + 1)
                        height: 4
                        radius: 2
                        color: Style.colorLevel5_Base
                        radiusTopLeft: index === 0
                        radiusBottomLeft: index === 0
                        radiusTopRight: index === rowLapBar.laps
                        radiusBottomRight: index === rowLapBar.laps
                    }
                }
            }
        }

        OStopwatchStartStop {
            id: rectFinish
            objectName: "rectFinish"
            anchors.bottom: parent.bottom
            text: qsTr("FINISH")
            logicalChannel: Kov3Enum.QSTOP
            itemIndex: Kov3Enum.QSTOP
            color: Style.colorRed
            image: "Timing_Finish"
            queueCount: hasProgram && prgOStopwatch.isStopAutoStore && Number(prgOStopwatch.confirmTimeStop) === 0
                        ? "" : finishQueueCount
            runningTimeString: hasRace ? dateTimeUtil.emptyTimeString(Kov3Enum.QFMT_RUNNING | currentRace.timePrecision) : ""

            onCheckBibNumberFocus: (control) => {
                changeFocus(function() {
                    prgOStopwatchForm.checkBibNumberFocus(Kov3Enum.QSTOP, rectFinish.inputNumber)
                })
            }
            onActiveFocusChanged: {
                if (activeFocus && currentUiStatus !== STEnum.STATUS_SELECTED_STOP_BIB_NUMBER
                        && currentUiStatus !== STEnum.STATUS_EDIT_STOP_BIB_NUMBER)
                    changeFocus(function() { setCurrentStatus(STEnum.STATUS_SELECTED_STOP_BIB_NUMBER) })
            }
        }
    }

    // ---- DISP ----

    FocusScope {
        id: itemDisp
        objectName: "itemDisp"
        anchors.left: buttonListRight.left
        anchors.bottom: parent.bottom
        width: buttonListRight.width
        height: rectFinish.height

        readonly property bool isGaugeRunning: bdispGaugeValue !== -1 && bdispGaugeValue !== 100
                                               && !inputDispNumber.editActive

        RoundedRectangle {
            id: rectDisp
            anchors.fill: parent
            color: Style.colorLevel2_Base
            radius: 10
            radiusTopLeft: true
            radiusBottomLeft: true

            Column {
                anchors.fill: parent
                anchors.margins: 10
                spacing: 10

                Row {
                    height: 27
                    spacing: 10

                    SvgImage {
                        width: 24
                        height: 24
                        anchors.verticalCenter: parent.verticalCenter
                        source: getIcon("Timing_Display")
                        color: Style.colorAccent_Base
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("DISP.")
                        font.family: Style.fontDefault
                        font.bold: true
                        font.pixelSize: 20
                        color: Style.colorLevel5_Base
                    }
                }

                Rectangle {
                    id: rectinputDispNumber
                    objectName: "rectinputDispNumber"
                    width: parent.width
                    height: 49
                    radius: 4
                    clip: true
                    color: {
                        if (itemDisp.activeFocus) {
                            var accent = Style.colorFocusA_Base
                            return itemDisp.isGaugeRunning ? Qt.rgba(accent.r, accent.g, accent.b, 0.5) : accent
                        }
                        return Style.colorLevel2_Over
                    }

                    Text {
                        anchors.fill: parent
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: "#"
                        color: inputDispNumber.color
                        font: inputDispNumber.font
                        opacity: 0.5
                        visible: !inputDispNumber.activeFocus && inputDispNumber.text === ""
                    }

                    LineInput {
                        id: inputDispNumber
                        objectName: "inputDispNumber"
                        anchors.fill: parent
                        horizontalAlignment: TextInput.AlignHCenter
                        verticalAlignment: TextInput.AlignVCenter
                        color: itemDisp.activeFocus ? Style.colorFocus1_Base
                                                    : (itemDisp.isGaugeRunning ? Style.colorAccent_Base
                                                                               : Style.colorLevel6_Base)
                        text: displayboardNumber
                        font.family: Style.fontMedium
                        font.pixelSize: 32
                        inputMethodHints: Qt.ImhDigitsOnly
                        validator: IntValidator {}
                        maximumLength: 5
                        opacity: text === "#" ? 0.5 : 1.0

                        function confirm() {
                            if (text !== "" && isNaN(parseInt(text, 10)))
                                return
                            var typed = text
                            displayboardNumber = typed
                            setEditActive(false, false)
                            text = Qt.binding(function() { return displayboardNumber })
                            prgOStopwatchForm.setDispBibNumber(typed)
                            prgOStopwatch.resetSetCurrentUiStatus()
                        }

                        // Typing is discarded and the status reset as by F1.
                        function cancel() {
                            text = Qt.binding(function() { return displayboardNumber })
                            setEditActive(false, false)
                            prgOStopwatch.resetSetCurrentUiStatus()
                        }

                        // Nobody else ends this entry: left for another field, it
                        // is cancelled at once, so that the selection can move
                        // without waiting for a status that would never come.
                        onSetQuit: {
                            if (editActive)
                                cancel()
                        }

                        onCheckFocus: {
                            var control = mainForm.editActiveControl
                            if (control !== undefined && control !== null) {
                                if (control.canLostFocus === false)
                                    return
                                control.setQuit()
                            }
                            if (waitStatusSelected()) {
                                setCurrentStatus(STEnum.STATUS_EDIT_DISP_BIB_NUMBER)
                                inputDispNumber.setEditActive(true, true, "", false, true)
                            }
                        }

                        Keys.onPressed: (event) => {
                            if (event.isAutoRepeat)
                                return
                            if (event.key === Kov3Enum.QKEY_RETURN || event.key === Kov3Enum.QKEY_ENTER) {
                                event.accepted = true
                                confirm()
                            } else if (event.key === Kov3Enum.QKEY_F1 || event.key === Kov3Enum.QKEY_ESCAPE) {
                                event.accepted = true
                                cancel()
                            }
                        }

                        Text {
                            anchors.fill: parent
                            anchors.leftMargin: 4
                            horizontalAlignment: Text.AlignLeft
                            verticalAlignment: Text.AlignVCenter
                            visible: isForerunner
                            text: forerunnerText
                            color: inputDispNumber.color
                            font: inputDispNumber.font
                            opacity: !inputDispNumber.activeFocus && inputDispNumber.text === "" ? 0.5 : 1
                        }
                    }

                    // The part of the displayboard's time that is left.
                    Item {
                        id: dispGauge
                        objectName: "dispGauge"
                        x: 0
                        height: parent.height
                        clip: true
                        visible: itemDisp.isGaugeRunning
                        width: bdispGaugeValue === -1 ? 0 : parent.width * (100 - bdispGaugeValue) / 100

                        Rectangle {
                            width: rectinputDispNumber.width
                            height: rectinputDispNumber.height
                            radius: rectinputDispNumber.radius
                            color: itemDisp.activeFocus ? Style.colorFocusA_Base : Style.colorLevel4_Base

                            Text {
                                id: txtDispGauge
                                anchors.fill: parent
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                text: inputDispNumber.text
                                font.family: Style.fontMedium
                                font.pixelSize: 32
                                color: itemDisp.activeFocus ? Style.colorFocus1_Base : Style.colorAccent_Base

                                Text {
                                    anchors.fill: parent
                                    anchors.leftMargin: 4
                                    horizontalAlignment: Text.AlignLeft
                                    verticalAlignment: Text.AlignVCenter
                                    visible: isForerunner
                                    text: forerunnerText
                                    color: txtDispGauge.color
                                    font: txtDispGauge.font
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
