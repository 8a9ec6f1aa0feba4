import QtQuick

// The time of one event.
StandInPage {
    objectName: "EditTimeMenu"
    title: qsTr("Edit Time")

    property var model
    property var sourceModel
    property bool eventIsChanged: false
}
