import QtQuick
import "qrc:/prgs"

// The starting list.
StandInPage {
    objectName: "StartingListMenu"
    title: qsTr("Start Lists")

    property var referenceRun
    property bool setImmediatlyNewItem: false
}
