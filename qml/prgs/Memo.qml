import QtQuick

// The memory page, shown over the stopwatch screen.
StandInPage {
    objectName: "Memo"
    title: qsTr("Memory")
    isEmbedded: true
}
