import QtQuick
import "qrc:/prgs"

// The rankings of a run.
StandInPage {
    objectName: "RankingMenu"
    title: qsTr("Rankings")

    property var referenceRun
}
