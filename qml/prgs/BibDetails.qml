import QtQuick

// The passages and the rank of one competitor.
StandInPage {
    objectName: "BibDetailsMenu"
    title: qsTr("Details")

    property var bibNumber
    property var run
    property var logicalChannel
    property var rankModel
}
