import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The backup timer's screen layout: the INPUT area (the bib for the waiting
// time with its confirmation gauge, the time, its channel and the memory
// count), the filter bar, the column header, the list of the race's events
// and the two pages of side buttons. The program's worker finds this form's
// fields by their object names and its signals by their signatures: neither
// may be renamed.
AppStackItem {
    id: prgOBackupForm
    objectName: "prgOBackupForm"

    property int gaugeValue: -1
    property int gaugeMaxValue: 10
    property var filterBibNumber: undefined
    property var filterRun: undefined
    property int filterSource: Kov3Enum.QNO_LOGICAL_CHANNEL
    property ListModel sourceListModel: ListModel {}
    property ListModel listModel: ListModel {}
    property int currentUiStatus: BKEnum.STATUS_SELECTED_BIB_NUMBER

    property alias prgOBackupForm: prgOBackupForm
    property alias listView: listView
    property alias inputNumber: inputNumber
    property alias itemInput: itemInput
    property alias txtTime: txtTime
    property alias txtMemoryEvents: txtMemoryEvents
    property alias txtLogicalChannel: txtLogicalChannel
    property alias itemMain: itemMain
    property alias rectNumber: rectNumber
    property alias gaugeOverlay: gaugeOverlay
    property alias emptyNotice: emptyNotice

    signal init()
    signal show()
    signal quitFromSettings()
    signal keyPressed(int key, int modifiers)
    signal annulEvent()
    signal skipEvent()
    signal annulAllEvents()
    signal skipAllEvents()

    readonly property bool hasProgram: typeof prgOBackup !== "undefined" && prgOBackup !== null
    readonly property bool hasRace: typeof currentRace !== "undefined" && currentRace !== null
    readonly property int programUiStatus: hasProgram ? prgOBackup.currentUiStatus : currentUiStatus
    readonly property bool isBarOpen: buttonListRight.open
    readonly property bool isGaugeRunning: gaugeValue !== -1 && gaugeValue !== gaugeMaxValue
    readonly property bool isAnnulledListed: (Number(proxyModelTimes.nandFlag) & EventsListsProxyModel.ANN_FLAG) === 0

    textF1: " "
    textF2: " "
    textF3: " "
    textF4: qsTr("FASTBAR")
    heightSideButton: 77
    buttonListRight.anchors.topMargin: itemMain.y

    listButtons: [
        [
            { text: qsTr("Edit Time"), code: OrvixEnum.BUTTON_EDIT_TIME,
                enabled: (programUiStatus & BKEnum.STATUS_SELECTED_ROW_BIB_NUMBER) !== 0 },
            { text: qsTr("Copy"), code: OrvixEnum.BUTTON_COPY,
                enabled: (programUiStatus & BKEnum.STATUS_SELECTED_ROW_BIB_NUMBER) !== 0 && isAnnulledListed },
            { text: qsTr("Search\nBib"), code: OrvixEnum.BUTTON_SEARCH_BIB,
                enabled: (programUiStatus & BKEnum.STATUS_SELECTED) !== 0 },
            { text: qsTr("Always\nIn Edit"), code: OrvixEnum.BUTTON_ALWAYS_IN_EDIT,
                isReversed: hasProgram && prgOBackup.isAlwaysInEdit === true,
                enabled: (programUiStatus & BKEnum.STATUS_SELECTED) !== 0 },
            { text: qsTr("View\nAnnulled"), code: OrvixEnum.BUTTON_VIEW_ANNULLED, isReversed: isAnnulledListed,
                enabled: (programUiStatus & BKEnum.STATUS_SELECTED) !== 0 },
            { text: qsTr("Resend\nEvents"), code: OrvixEnum.BUTTON_RESEND_EVENTS,
                enabled: (programUiStatus & BKEnum.STATUS_SELECTED) !== 0 },
            { text: qsTr("Export\nExcel"), code: OrvixEnum.BUTTON_EXPORT_EXCEL,
                enabled: (programUiStatus & BKEnum.STATUS_SELECTED) !== 0 },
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
            { text: qsTr("LCK\nMemory"), code: OrvixEnum.BUTTON_LCK_MEMORY,
                enabled: (programUiStatus & BKEnum.STATUS_SELECTED) !== 0 },
            { text: qsTr("Next"), code: OrvixEnum.BUTTON_NEXT }
        ]
    ]

    // ---- INPUT ----

    FocusScope {
        id: itemInput
        objectName: "itemInput"
        x: 5
        y: 0
        width: 470
        height: 119

        onActiveFocusChanged: {
            if (activeFocus && isStatusSelected() && currentUiStatus !== BKEnum.STATUS_SELECTED_BIB_NUMBER)
                setCurrentStatus(BKEnum.STATUS_SELECTED_BIB_NUMBER)
        }

        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 5
            anchors.bottomMargin: 5
            color: Style.colorLevel2_Base
            radius: 10

            Column {
                anchors.fill: parent
                anchors.margins: 10
                spacing: 10

                Item {
                    width: parent.width
                    height: 27

                    SvgImage {
                        id: imgInput
                        width: 24
                        height: 24
                        anchors.left: parent.left
                        anchors.top: parent.top
                        source: getIcon("Timing_Input")
                        color: Style.colorAccent_Base
                    }

                    Text {
                        anchors.left: imgInput.right
                        anchors.leftMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("INPUT")
                        font.bold: true
                        font.pixelSize: 20
                        color: Style.colorLevel6_Base
                    }

                    Text {
                        id: txtHeaderLogicalChannel
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Channel")
                        font.bold: true
                        font.pixelSize: 18
                        color: Style.colorLevel6_Base
                    }

                    Text {
                        id: txtLogicalChannel
                        objectName: "txtLogicalChannel"
                        anchors.left: txtHeaderLogicalChannel.right
                        anchors.leftMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("-")
                        font.pixelSize: 18
                        color: Style.colorLevel6_Base
                    }

                    Text {
                        anchors.right: txtMemoryEvents.left
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Memo")
                        font.bold: true
                        font.pixelSize: 18
                        color: Style.colorLevel6_Base
                    }

                    Text {
                        id: txtMemoryEvents
                        objectName: "txtMemoryEvents"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("-")
                        font.pixelSize: 18
                        color: Style.colorLevel6_Base
                    }
                }

                Item {
                    width: parent.width
                    height: 49

                    Rectangle {
                        id: rectNumber
                        objectName: "rectNumber"
                        width: 106
                        height: 49
                        radius: 4
                        clip: true
                        color: {
                            var base = itemInput.activeFocus ? Style.colorFocusA_Base : Style.colorLevel2_Over
                            return isGaugeRunning ? Qt.rgba(base.r, base.g, base.b, 0.5) : base
                        }

                        Text {
                            anchors.fill: inputNumber
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: "#"
                            font: inputNumber.font
                            color: inputNumber.color
                            opacity: 0.5
                            visible: !inputNumber.activeFocus && inputNumber.text === ""
                        }

                        LineInput {
                            id: inputNumber
                            objectName: "inputNumber"
                            anchors.fill: parent
                            horizontalAlignment: TextInput.AlignHCenter
                            verticalAlignment: TextInput.AlignVCenter
                            font.family: Style.fontMedium
                            font.pixelSize: 32
                            color: itemInput.activeFocus ? Style.colorFocus1_Base
                                                         : (isGaugeRunning ? Style.colorAccent_Base : Style.colorLevel6_Base)
                            inputMethodHints: Qt.ImhDigitsOnly
                            validator: IntValidator {}
                            maximumLength: 5

                            // Over its width the box shows solid, with its own
                            // copy of the bib: the time left to confirm.
                            Item {
                                id: gaugeOverlay
                                objectName: "gaugeOverlay"
                                x: 0
                                height: parent.height
                                width: gaugeValue !== -1 && gaugeMaxValue !== 0
                                       ? inputNumber.width * (gaugeMaxValue - gaugeValue) / gaugeMaxValue : 0
                                visible: isGaugeRunning
                                clip: true

                                Rectangle {
                                    width: rectNumber.width
                                    height: rectNumber.height
                                    radius: rectNumber.radius
                                    color: itemInput.activeFocus ? Style.colorFocusA_Base : Style.colorLevel2_Over

                                    Text {
                                        anchors.fill: parent
                                        horizontalAlignment: Text.AlignHCenter
                                        verticalAlignment: Text.AlignVCenter
                                        text: inputNumber.text === "" ? "#" : inputNumber.text
                                        opacity: inputNumber.text === "" ? 0.5 : 1.0
                                        font.family: Style.fontMedium
                                        font.pixelSize: 32
                                        color: itemInput.activeFocus ? Style.colorFocus1_Base : Style.colorAccent_Base
                                    }
                                }
                            }
                        }
                    }

                    Text {
                        id: txtTime
                        objectName: "txtTime"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: hasRace ? dateTimeUtil.emptyTimeString(Kov3Enum.QFMT_CRONO | currentRace.timePrecision) : ""
                        font.family: Style.fontNumbers
                        font.pixelSize: 32
                        color: Style.colorLevel6_Base
                    }
                }
            }
        }

        // Above everything of the area: takes the focus and lets the click on.
        MouseArea {
            anchors.fill: parent
            propagateComposedEvents: true
            onPressed: (mouse) => {
                if (!itemInput.activeFocus)
                    itemInput.forceActiveFocus()
                mouse.accepted = false
            }
        }
    }

    // ---- Main area ----

    Item {
        id: itemMain
        objectName: "itemMain"
        anchors.top: itemInput.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.leftMargin: 5
        anchors.right: buttonListRight.left
        anchors.rightMargin: 5

        Rectangle {
            id: itemSource
            objectName: "itemSource"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            height: 47
            radius: 10
            color: Style.colorLevel1_Base
            enabled: !isEditingData

            Item {
                height: 27
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.right: itemBibSelection.left
                anchors.rightMargin: 8

                Text {
                    id: txtTitle
                    anchors.top: parent.top
                    anchors.left: parent.left
                    height: 27
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("SOURCE", "Reduced")
                    font.family: Style.fontDefault
                    font.pixelSize: 20
                    font.bold: true
                    color: Style.colorLevel6_Base
                }

                Text {
                    id: txtShowSource
                    objectName: "txtShowSource"
                    anchors.top: parent.top
                    anchors.left: txtTitle.right
                    anchors.leftMargin: 8
                    anchors.right: parent.right
                    height: 27
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    text: filterSource === Kov3Enum.QNO_LOGICAL_CHANNEL ? qsTr("All")
                                                                        : utils.getLogicalChannelString(filterSource)
                    font.family: Style.fontDefault
                    font.pixelSize: 20
                    font.bold: true
                    color: Style.colorAccent_Base
                }
            }

            Item {
                id: itemBibSelection
                width: 68
                height: 27
                anchors.verticalCenter: parent.verticalCenter
                anchors.right: parent.right
                anchors.rightMargin: 15

                Text {
                    anchors.top: parent.top
                    anchors.right: txtShowBibSelection.left
                    anchors.rightMargin: 8
                    height: 27
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("BIB", "Reduced")
                    font.family: Style.fontDefault
                    font.pixelSize: 20
                    font.bold: true
                    color: Style.colorLevel6_Base
                }

                Text {
                    id: txtShowBibSelection
                    objectName: "txtShowBibSelection"
                    anchors.top: parent.top
                    anchors.right: parent.right
                    height: 27
                    verticalAlignment: Text.AlignVCenter
                    text: filterBibNumber === undefined || filterBibNumber === "" ? qsTr("All", "All bibs")
                                                                                 : String(filterBibNumber)
                    font.family: Style.fontDefault
                    font.pixelSize: 20
                    font.bold: true
                    color: Style.colorAccent_Base
                }
            }
        }

        RoundedRectangle {
            id: rectHeader
            objectName: "rectHeader"
            anchors.top: itemSource.bottom
            anchors.topMargin: 5
            anchors.left: parent.left
            anchors.right: parent.right
            height: 52
            radius: 10
            radiusTopLeft: true
            radiusTopRight: true
            color: Style.colorLevel1_Base

            Item {
                id: itemTitleRow
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.topMargin: 10
                height: 42

                Text {
                    id: txtBib
                    objectName: "txtBib"
                    anchors.left: parent.left
                    anchors.leftMargin: isBarOpen ? 8 : 15
                    anchors.verticalCenter: parent.verticalCenter
                    width: isBarOpen ? 121 : 142
                    height: 27
                    text: qsTr("Bib")
                    font.family: Style.fontDefault
                    font.pixelSize: 20
                    font.bold: true
                    color: Style.colorLevel5_Base
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    Behavior on width { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                    Behavior on anchors.leftMargin { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                }

                Text {
                    id: txtSource
                    objectName: "txtSource"
                    anchors.left: txtBib.right
                    anchors.leftMargin: isBarOpen ? 5 : 25
                    anchors.verticalCenter: parent.verticalCenter
                    width: isBarOpen ? 43 : 50
                    height: 27
                    text: qsTr("Src")
                    font.pixelSize: 20
                    font.bold: true
                    color: Style.colorLevel5_Base
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    Behavior on anchors.leftMargin { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                }

                Text {
                    id: txtTimeOfDay
                    objectName: "txtTimeOfDay"
                    anchors.left: txtSource.right
                    anchors.leftMargin: isBarOpen ? 5 : 25
                    anchors.verticalCenter: parent.verticalCenter
                    width: isBarOpen ? 160 : 187
                    height: 27
                    text: qsTr("Time of Day")
                    font.pixelSize: 20
                    font.bold: true
                    color: Style.colorLevel5_Base
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    Behavior on width { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                    Behavior on anchors.leftMargin { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                }
            }
        }

        ListViewItem {
            id: listView
            objectName: "listView"
            anchors.top: rectHeader.bottom
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            model: proxyModelTimes
            delegate: listViewDelegate
            onCurrentIndexChanged: setButtonsText()
        }

        RoundedRectangle {
            id: emptyNotice
            objectName: "emptyNotice"
            visible: listView.count === 0
            anchors.top: rectHeader.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            height: 69
            radius: 10
            radiusBottomLeft: true
            radiusBottomRight: true
            color: Style.colorLevel1_Base

            Text {
                anchors.left: parent.left
                anchors.leftMargin: 5
                anchors.right: parent.right
                anchors.rightMargin: 5
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 24
                height: 27
                text: qsTr("No event found")
                font.family: Style.fontDefault
                font.pixelSize: 26
                fontSizeMode: Text.HorizontalFit
                color: Style.colorLevel6_Base
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
