import QtQuick
import "qrc:/prgs"

// The order of the starting list.
StandInPage {
    objectName: "StartingListConfigureStandIn"
    title: qsTr("Bibo")

    property var referenceRun
    property int mode: 0
}
