import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The race list's layout: logo, column heads, the races and the side panel.
AppStackItem {
    id: raceListForm
    objectName: "RaceList"

    property alias listView: listView
    property alias proxyModelRaces: proxyModelRaces
    readonly property int sidePanelEdge: buttonListRight.x

    textF1: qsTr("BACK")
    textF2: qsTr("DELETE")
    textF3: qsTr("LOAD")
    textF4: qsTr("FASTBAR")
    defaultFocusItem: listView

    signal rowChosen()

    // The side panel starts level with the list, under the column heads.
    Component.onCompleted: buttonListRight.anchors.topMargin = listView.y

    RacesListsProxyModel {
        id: proxyModelRaces
        sortOrder: Qt.DescendingOrder
        sortRole: "RaceDate"
        source: RacesFileSystemListModel
    }

    LogoWrapper {
        id: logoWrapper
        objectName: "logoWrapper"
    }

    Text {
        objectName: "headProgram"
        x: 35
        y: logoWrapper.height + 48
        text: qsTr("Program")
        font.family: Style.fontSemiBold
        font.pixelSize: 20
        color: Style.colorLevel6_Base
    }

    Text {
        objectName: "headLastChange"
        y: logoWrapper.height + 48
        x: raceListForm.sidePanelEdge - 35 - width
        text: qsTr("Last Change")
        font.family: Style.fontSemiBold
        font.pixelSize: 20
        color: Style.colorLevel6_Base
    }

    ListViewItem {
        id: listView
        objectName: "listViewRaces"
        x: 15
        y: 314
        width: raceListForm.sidePanelEdge - 30
        height: parent.height - y
        spacing: 15
        model: proxyModelRaces
        focus: true
        delegate: RowItem {
            id: raceRow
            height: 70
            text: utils.getProgramName(model.idProgram)
            font.family: Style.fontSemiBold

            onRowSelected: raceListForm.rowChosen()

            Text {
                objectName: "raceDate"
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                font.family: Style.fontSemiBold
                font.pixelSize: 24
                color: raceRow.isSelected ? Style.colorLevel0_Base : Style.colorLevel6_Base
                text: {
                    var date = new Date(model.RaceDate)
                    var time = Qt.formatTime(date, "HH:mm")
                    return buttonListRight.open ? time
                                                : Qt.formatDate(date, application.dateFormatString) + ", " + time
                }
            }
        }
    }
}
