import QtQuick
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The live finish ranking beside the main window: a header band over one
// row per ranked result, drawn at the design size and stretched with the
// window.
BaseWindow {
    id: window
    title: "OnlineRanking"
    color: Style.colorLevel6_Base

    property bool existPenalty: false
    property int defaultWidth: 600 + (existPenalty ? 100 : 0)
    property int defaultHeight: 400
    property int rankingPositionWidth: 65
    property int bibNumberWidth: 65
    property int penaltyWidth: existPenalty ? 100 : 0
    property int netTimeWidth: 100
    property int nameWidth: 250
    property int headerListViewPixelSize: 18
    property int listViewRowHeight: 40
    property string penaltyHeader: qsTr("Penalty")
    property alias listViewRanking: listViewRanking
    property alias listDelegate: listViewRanking.delegate

    width: defaultWidth
    height: defaultHeight

    Rectangle {
        id: content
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
                HeaderLabel { width: window.rankingPositionWidth; text: qsTr("Rank") }
                HeaderLabel { width: window.bibNumberWidth; text: qsTr("Bib") }
                HeaderLabel { width: window.penaltyWidth; visible: window.existPenalty; text: window.penaltyHeader }
                HeaderLabel { width: window.netTimeWidth; text: qsTr("Time") }
                HeaderLabel { width: window.nameWidth; text: qsTr("Name") }
            }
        }

        Rectangle {
            id: headerLine
            anchors.top: header.bottom
            width: parent.width
            height: 1
            color: Style.colorLevel6_Base
        }

        ListViewItem {
            id: listViewRanking
            objectName: "listViewRanking"
            anchors.top: header.bottom
            anchors.topMargin: 1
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
