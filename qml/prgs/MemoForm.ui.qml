import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The race's memo events of one source: the band left free at the top (the
// stopwatch screen's input bar and START box stay usable above it), the
// "MEMO" source bar, the column header and the rows (the behaviour's
// proxyModelTimes and memoDetailsDelegate), the function keys and the side
// commands with their enabling.
AppStackItem {
    id: memoForm
    objectName: "MemoForm"

    property ListModel sourceListModel: ListModel {}
    property bool isSomethingChanged: false
    property alias listView: listView
    property alias itemSource: itemSource
    property alias rectHeader: rectHeader
    property alias emptyPanel: emptyPanel
    property alias pageArea: pageArea

    // The stopwatch screen around the page, when there is one: only its input
    // bar and START box lie in the band this page leaves uncovered.
    readonly property int hostUiStatus: typeof prgOStopwatchForm !== "undefined" && prgOStopwatchForm
                                        ? prgOStopwatchForm.currentUiStatus : 0
    readonly property bool isHostEditing: hostUiStatus === STEnum.STATUS_EDIT_BIB_NUMBER
                                          || hostUiStatus === STEnum.STATUS_EDIT_START_BIB_NUMBER
    readonly property bool isInEdit: isEditingData || isHostEditing
    readonly property bool isRowSelected: listView.activeFocus && listView.count !== 0 && listView.currentIndex !== -1
    property bool isCommandForEventEnabled: !isEditingData && isRowSelected

    title: ""
    textF1: qsTr("BACK")
    textF2: qsTr("SOURCE")
    textF3: qsTr("COPY")
    textF4: qsTr("FASTBAR")
    isF3Enabled: listView.activeFocus
    topSpace: 184
    defaultFocusItem: listView
    heightSideButton: 76.88

    listButtons: [
        [
            { text: qsTr("Edit"), code: OrvixEnum.BUTTON_EDIT_TIME, enabled: isCommandForEventEnabled },
            { text: qsTr("Delete"), code: OrvixEnum.BUTTON_ANNUL, enabled: isRowSelected },
            { text: qsTr("Delete All"), code: OrvixEnum.BUTTON_ANNUL_ALL, enabled: listView.count !== 0 }
        ]
    ]

    readonly property bool isBarOpen: buttonListRight.open

    Item {
        id: pageArea
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: buttonListRight.left

        RoundedRectangle {
            id: itemSource
            objectName: "itemSource"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.leftMargin: 5
            anchors.right: parent.right
            anchors.rightMargin: 5
            height: 47
            radius: 10
            radiusTopLeft: true
            radiusTopRight: true
            color: Style.colorLevel1_Base
            enabled: !isEditingData

            SvgImage {
                id: imgMemo
                width: 24
                height: 24
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                source: getIcon("Settings_printouts")
                color: Style.colorLevel6_Base
            }

            Text {
                anchors.left: imgMemo.right
                anchors.leftMargin: 5
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("MEMO")
                font.family: Style.fontDefault
                font.pixelSize: 20
                font.bold: true
                color: Style.colorLevel6_Base
            }

            Row {
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Text {
                    text: qsTr("SOURCE", "Reduced")
                    font.family: Style.fontDefault
                    font.pixelSize: 20
                    font.bold: true
                    color: Style.colorLevel6_Base
                }

                Text {
                    id: txtShowSource
                    objectName: "txtShowSource"
                    text: currentRace.memoFilterSource === Kov3Enum.QNO_LOGICAL_CHANNEL
                          ? qsTr("All") : utils.getLogicalChannelString(currentRace.memoFilterSource)
                    font.family: Style.fontDefault
                    font.pixelSize: 20
                    font.bold: true
                    color: Style.colorAccent_Base
                }
            }
        }

        Rectangle {
            id: rectHeader
            objectName: "rectHeader"
            anchors.top: itemSource.bottom
            anchors.left: parent.left
            anchors.leftMargin: 5
            anchors.right: parent.right
            anchors.rightMargin: 5
            height: 42
            color: Style.colorLevel1_Base

            Item {
                id: itemTitleRow
                anchors.fill: parent

                Text {
                    id: txtBib
                    objectName: "txtBib"
                    anchors.left: parent.left
                    anchors.leftMargin: isBarOpen ? 5 : 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: isBarOpen ? 96 : 106
                    height: 27
                    text: qsTr("Bib")
                    font.family: Style.fontDefault
                    font.pixelSize: 20
                    font.bold: true
                    color: Style.colorLevel5_Base
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    Behavior on width { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                }

                Text {
                    id: txtLogicalChannel
                    objectName: "txtLogicalChannel"
                    anchors.left: txtBib.right
                    anchors.leftMargin: isBarOpen ? 0 : 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: isBarOpen ? 47 : 89
                    height: 27
                    text: qsTr("Src")
                    font.pixelSize: 20
                    font.bold: true
                    color: Style.colorLevel5_Base
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    Behavior on width { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                    Behavior on anchors.leftMargin { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                }

                Text {
                    objectName: "txtTimeOfDay"
                    anchors.left: txtLogicalChannel.right
                    anchors.leftMargin: isBarOpen ? 0 : 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: isBarOpen ? 174 : 214
                    height: 27
                    text: qsTr("Time of Day")
                    font.pixelSize: 20
                    font.bold: true
                    color: Style.colorLevel5_Base
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    Behavior on width { NumberAnimation { duration: transitionDuration; easing.type: Easing.OutCubic } }
                }
            }
        }

        ListViewItem {
            id: listView
            objectName: "listView"
            anchors.top: rectHeader.bottom
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.leftMargin: 5
            anchors.right: parent.right
            anchors.rightMargin: 5
            model: proxyModelTimes
            delegate: memoDetailsDelegate

            onActiveFocusChanged: {
                if (activeFocus)
                    return
                if (isEditingData && currentItem) {
                    currentItem.inputNumber.text = ""
                    currentItem.inputNumber.setEditActive(false, false)
                }
                isEditingData = false
            }
        }

        RoundedRectangle {
            id: emptyPanel
            objectName: "emptyPanel"
            visible: listView.count === 0
            anchors.top: rectHeader.bottom
            anchors.left: parent.left
            anchors.leftMargin: 5
            anchors.right: parent.right
            anchors.rightMargin: 5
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
