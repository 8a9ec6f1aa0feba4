import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The impulses held back while their timing lines were locked: source box,
// column header, the rows (the behaviour's proxyModelTimes and
// lockedMemoryDelegate), the function keys and the side commands with their
// enabling.
AppStackItem {
    id: lockedMemoryForm
    objectName: "LockedMemoryForm"

    property ListModel sourceListModel: ListModel {}
    property var filterBibNumber: undefined
    property var filterRun: undefined
    property int filterSource: Kov3Enum.QNO_LOGICAL_CHANNEL
    property alias listView: listView
    property alias itemSource: itemSource
    property alias rectHeader: rectHeader
    property alias emptyPanel: emptyPanel
    property alias pageArea: pageArea
    readonly property bool isRowSelected: listView.focus && listView.count !== 0 && listView.currentIndex !== -1
    property bool isCommandForEventEnabled: !isEditingData && isRowSelected

    title: qsTr("LCK Memory")
    textF1: isEditingData ? qsTr("CANCEL") : qsTr("BACK")
    textF2: qsTr("HANDLE")
    textF3: qsTr("HND ALL", "HANDLE ALL")
    textF4: qsTr("FASTBAR")
    isF2Enabled: isCommandForEventEnabled
    isF3Enabled: isCommandForEventEnabled
    defaultFocusItem: listView
    heightSideButton: 76.88

    listButtons: [
        [
            { text: qsTr("Edit"), code: OrvixEnum.BUTTON_EDIT_TIME, enabled: isCommandForEventEnabled },
            { text: qsTr("Copy"), code: OrvixEnum.BUTTON_COPY, enabled: isCommandForEventEnabled },
            { text: qsTr("Source"), code: OrvixEnum.BUTTON_SOURCE, enabled: isCommandForEventEnabled },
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
                anchors.right: parent.right
                anchors.rightMargin: 15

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
                    objectName: "txtShowSource"
                    anchors.top: parent.top
                    anchors.left: txtTitle.right
                    anchors.leftMargin: 8
                    anchors.right: parent.right
                    height: 27
                    verticalAlignment: Text.AlignVCenter
                    text: filterSource === Kov3Enum.QNO_LOGICAL_CHANNEL ? qsTr("All")
                                                                        : utils.getLogicalChannelString(filterSource)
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
                    anchors.right: parent.right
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
            anchors.leftMargin: 15
            anchors.right: parent.right
            anchors.rightMargin: 15
            model: proxyModelTimes
            delegate: lockedMemoryDelegate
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
