import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The event list of the race: filter bar, column header, the rows (the
// behaviour's proxyModelTimes and editDetailsDelegate), the function keys and
// the two pages of side commands with their enabling.
AppStackItem {
    id: editForm
    objectName: "EditForm"

    property ListModel sourceListModel: ListModel {}
    property alias listView: listView
    property alias itemSource: itemSource
    property alias rectHeader: rectHeader
    property alias emptyPanel: emptyPanel
    property alias pageArea: pageArea
    property var filterBibNumber: undefined
    property var filterRun: undefined
    property int filterSource: Kov3Enum.QNO_LOGICAL_CHANNEL
    property int filterNandFlag: EventsListsProxyModel.SKIP_FLAG | EventsListsProxyModel.MEMO_FLAG
                                 | EventsListsProxyModel.AUX_BIT_FLAG | EventsListsProxyModel.SPEED_BIT_FLAG
    property bool isSomethingChanged: false

    // Read through the list's focus in its scope: a box over the page keeps
    // the selection.
    property bool isListViewItemSelected: listView.focus && listView.count !== 0 && listView.currentIndex !== -1
                                          && listView.currentItem !== null && listView.currentItem !== undefined
                                          && listView.currentItem.itemModel !== undefined
                                          && listView.currentItem.itemModel !== null
    property bool isCommandForEventEnabled: !isEditingData && isListViewItemSelected
    property bool isForerunner: isListViewItemSelected
                                && ((Number(listView.currentItem.itemModel.Flag) & EventsListsProxyModel.FORERUNNER_FLAG) !== 0
                                    || currentRace.isForerunnerEnabled === true)

    // The current event's flags, 0 without a selection.
    readonly property int currentFlag: isListViewItemSelected ? Number(listView.currentItem.itemModel.Flag) : 0
    readonly property bool isOpenCommand: isCommandForEventEnabled && !isForerunner
    readonly property bool isLiveEvent: isListViewItemSelected && (currentFlag & (Kov3Enum.QANN | Kov3Enum.QSKIP)) === 0

    title: qsTr("Edit")
    textF1: isEditingData ? qsTr("CANCEL") : qsTr("BACK")
    textF2: qsTr("SOURCE")
    textF3: qsTr("BIB")
    textF4: qsTr("FASTBAR")
    isF2Enabled: !isEditingData
    isF3Enabled: !isEditingData
    defaultFocusItem: listView
    heightSideButton: 76.88

    listButtons: [
        [
            { text: qsTr("Edit"), code: OrvixEnum.BUTTON_EDIT_TIME, enabled: isOpenCommand },
            { text: qsTr("Copy"), code: OrvixEnum.BUTTON_COPY, enabled: isOpenCommand && isLiveEvent },
            { text: qsTr("Set as\n\"?\""), code: OrvixEnum.BUTTON_SKIP,
                enabled: isOpenCommand && isLiveEvent && (currentFlag & EventsListsProxyModel.MEMO_FLAG) === 0 },
            { text: isListViewItemSelected && (currentFlag & Kov3Enum.QANN) !== 0 ? qsTr("Restore") : qsTr("Annul"),
                code: OrvixEnum.BUTTON_ANNUL, enabled: isListViewItemSelected && !isForerunner },
            { text: qsTr("DNS"), code: OrvixEnum.BUTTON_DNS,
                enabled: isOpenCommand && isLiveEvent
                         && Number(listView.currentItem.itemModel.LogicalChannel) === Kov3Enum.QSTART },
            { text: qsTr("DNF"), code: OrvixEnum.BUTTON_DNF,
                enabled: isOpenCommand && isLiveEvent
                         && Number(listView.currentItem.itemModel.LogicalChannel) === Kov3Enum.QSTOP },
            { text: qsTr("DSQ"), code: OrvixEnum.BUTTON_DSQ, enabled: isOpenCommand && isLiveEvent },
            { text: qsTr("Next"), code: OrvixEnum.BUTTON_NEXT }
        ],
        [
            { text: qsTr("New\nEvent"), code: OrvixEnum.BUTTON_NEW_EVENT, enabled: !isEditingData },
            { text: qsTr("New\nNet Time"), code: OrvixEnum.BUTTON_NEW_NET_EVENT, enabled: !isEditingData },
            { text: qsTr("View\nMemo"), code: OrvixEnum.BUTTON_VIEW_MEMO, enabled: !isEditingData,
                isReversed: (filterNandFlag & EventsListsProxyModel.MEMO_FLAG) === 0 },
            { text: qsTr("View\n\"?\""), code: OrvixEnum.BUTTON_VIEW_QUESTION_MARK, enabled: !isEditingData,
                isReversed: (filterNandFlag & EventsListsProxyModel.SKIP_FLAG) === 0 },
            { text: qsTr("View\nAnnulled"), code: OrvixEnum.BUTTON_VIEW_ANNULLED, enabled: !isEditingData,
                isReversed: (filterNandFlag & EventsListsProxyModel.ANN_FLAG) === 0 },
            { text: qsTr("Filter\nHeat") + (filterRun !== undefined ? " " + filterRun : ""),
                code: OrvixEnum.BUTTON_FILTER_RUN, enabled: !isEditingData, isReversed: filterRun !== undefined },
            { text: qsTr("Next"), code: OrvixEnum.BUTTON_NEXT }
        ]
    ]

    readonly property bool isBarOpen: buttonListRight.open

    Item {
        id: pageArea
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: buttonListRight.left

        Rectangle {
            id: itemSource
            objectName: "itemSource"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.leftMargin: 15
            anchors.right: parent.right
            anchors.rightMargin: 15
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
            anchors.topMargin: 15
            anchors.left: parent.left
            anchors.leftMargin: 15
            anchors.right: parent.right
            anchors.rightMargin: 15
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
                    anchors.leftMargin: isBarOpen ? 5 : 8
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
                    anchors.leftMargin: isBarOpen ? 5 : 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: isBarOpen ? 28 : 33
                    height: 27
                    text: qsTr("Src")
                    font.family: Style.fontDefault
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
                    anchors.leftMargin: isBarOpen ? 5 : 13
                    anchors.verticalCenter: parent.verticalCenter
                    width: isBarOpen ? 160 : 187
                    height: 27
                    text: qsTr("Time of Day")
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
                    objectName: "txtHeat"
                    anchors.left: txtTimeOfDay.right
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 33
                    height: 27
                    visible: !isBarOpen
                    text: qsTr("Ht")
                    font.family: Style.fontDefault
                    font.pixelSize: 20
                    font.bold: true
                    color: Style.colorLevel5_Base
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }

        ListViewItem {
            id: listView
            anchors.top: rectHeader.bottom
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.leftMargin: 15
            anchors.right: parent.right
            anchors.rightMargin: 15
            model: proxyModelTimes
            delegate: editDetailsDelegate
        }

        RoundedRectangle {
            id: emptyPanel
            objectName: "emptyPanel"
            visible: listView.count === 0
            anchors.top: rectHeader.bottom
            anchors.left: parent.left
            anchors.leftMargin: 15
            anchors.right: parent.right
            anchors.rightMargin: 15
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
