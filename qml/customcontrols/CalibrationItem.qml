import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// The layout of the calibration pages: phase, main message, a countdown bar
// that fills as the time runs out, and three information lines.
Column {
    id: calibrationItem

    property string phaseString: ""
    property string mainString: ""
    property string auxInfoLine1: ""
    property string auxInfoLine2: ""
    property string auxInfoLine3: ""
    property string colorMainString: Style.colorAccent_Base
    property string colorProgressBar: Style.colorAccent_Base
    property int timeRemaning: -1
    property alias maxValue: ppTimer.maxValue
    property string initialMainString: ""
    property bool showTimeRemaningWaitFor: true

    width: 480
    spacing: 0

    function twoDigits(number) {
        return number < 10 ? "0" + number : String(number)
    }

    // Pages that want another text set mainString after changing the time.
    function updateMainString() {
        if (timeRemaning > 0) {
            if (showTimeRemaningWaitFor) {
                var minutes = Math.floor(timeRemaning / 60)
                var seconds = timeRemaning % 60
                mainString = qsTr("Wait for ") + twoDigits(minutes) + ":" + twoDigits(seconds)
            }
        } else if (initialMainString !== "") {
            mainString = initialMainString
            initialMainString = ""
        } else {
            mainString = ""
        }
    }

    Text {
        id: textPhase
        anchors.horizontalCenter: parent.horizontalCenter
        text: calibrationItem.phaseString
        font.family: Style.fontSemiBold
        font.pixelSize: 20
        color: Style.colorLevel6_Base
    }

    Text {
        id: textMain
        x: 20
        width: calibrationItem.width - 40
        text: calibrationItem.mainString
        font.family: Style.fontMedium
        font.pixelSize: 32
        color: calibrationItem.colorMainString
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 10
    }

    Item {
        width: 1
        height: 42
    }

    PSSProgressBar {
        id: ppTimer
        objectName: "ppTimer"
        width: 370
        height: 8
        anchors.horizontalCenter: parent.horizontalCenter
        maxValue: 100
        background: "#3c380c"
        foreground: calibrationItem.colorProgressBar
        hasRadius: true
        visible: calibrationItem.timeRemaning !== -1
        value: maxValue - calibrationItem.timeRemaning
        onValueChanged: calibrationItem.updateMainString()
    }

    Item {
        width: 1
        height: 42
    }

    Text {
        id: textAux1
        anchors.horizontalCenter: parent.horizontalCenter
        text: calibrationItem.auxInfoLine1
        font.family: Style.fontDefault
        font.pixelSize: 20
        font.bold: true
        color: Style.colorLevel6_Base
    }

    Text {
        id: textAux2
        anchors.horizontalCenter: parent.horizontalCenter
        text: calibrationItem.auxInfoLine2
        font.family: Style.fontDefault
        font.pixelSize: 20
        color: Style.colorLevel6_Base
    }

    Text {
        id: textAux3
        anchors.horizontalCenter: parent.horizontalCenter
        text: calibrationItem.auxInfoLine3
        font.family: Style.fontDefault
        font.pixelSize: 20
        color: Style.colorLevel6_Base
        fontSizeMode: Text.HorizontalFit
    }
}
