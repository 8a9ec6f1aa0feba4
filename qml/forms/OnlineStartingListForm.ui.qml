import QtQuick
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The next starters beside the ranking window, in the same frame: a header
// band over one row per entry, drawn at the design size and stretched with
// the window.
BaseWindow {
    id: window
    title: "OnlineStartingList"
    color: Style.colorLevel6_Base

    property bool isParallelOrDualTimer: false
    property int defaultWidth: 600
    property int defaultHeight: 400
    property int rankingPositionWidth: 65
    property int bibNumberWidth: 65
    property int nameWidth: isParallelOrDualTimer ? 300 : 200
    property int startTimeWidth: 200
    property int headerListViewPixelSize: 18
    property int listViewRowHeight: 40
    property alias listViewStartingList: listViewStartingList
    property alias listDelegate: listViewStartingList.delegate

    width: defaultWidth
    height: defaultHeight

    Rectangle {
        width: window.defaultWidth
        height: window.defaultHeight
        color: Style.colorLevel0_Base
        transform: Scale {
            origin.x: 0
            origin.y: 0
            xScale: window.width / window.defaultWidth
            yScale: window.height / window.defaultHeight
        }

        Rectangle {
            id: header
            y: 5
            width: parent.width
            height: 29
            color: Style.colorLevel0_Base

            Row {
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 4
                HeaderLabel { width: window.rankingPositionWidth; text: "#" }
                HeaderLabel { width: window.bibNumberWidth; text: qsTr("Bib") }
                HeaderLabel { width: window.nameWidth; text: qsTr("Name") }
                HeaderLabel {
                    width: window.startTimeWidth
                    visible: !window.isParallelOrDualTimer
                    text: qsTr("Start Time")
                }
            }
        }

        Rectangle {
            anchors.top: header.bottom
            width: parent.width
            height: 1
            color: Style.colorLevel6_Base
        }

        ListViewItem {
            id: listViewStartingList
            objectName: "listViewStartingList"
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            width: parent.width
        }
    }

    component HeaderLabel: Text {
        height: window.headerListViewPixelSize + 4
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: window.headerListViewPixelSize
        color: Style.colorLevel6_Base
    }
}
