import QtQuick

// The impulses held back by the line locks.
StandInPage {
    objectName: "LockedMemoryMenu"
    title: qsTr("Locked Memory")
}
