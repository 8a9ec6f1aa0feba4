import QtQuick
import QtQuick.Controls
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// The busy indicator: a loop of stored loader frames. All frames are created
// once; running only switches which one shows.
BusyIndicator {
    id: control

    property int dimension: 100
    property int imgCounter: 0
    property int maxCounter: 100

    // Every start (and stop) begins the loop again at the first frame.
    onRunningChanged: imgCounter = 0

    function frameSource(index) {
        var number = String(index)
        while (number.length < 5)
            number = "0" + number
        return "qrc:/loader/circle_loader_" + number
    }

    contentItem: Item {
        implicitWidth: control.dimension
        implicitHeight: control.dimension

        Timer {
            interval: 17
            repeat: true
            running: control.running
            onTriggered: control.imgCounter = control.imgCounter + 1 >= control.maxCounter ? 0 : control.imgCounter + 1
        }

        Repeater {
            model: control.maxCounter
            Image {
                anchors.centerIn: parent
                width: control.dimension
                height: control.dimension
                visible: index === control.imgCounter
                source: control.frameSource(index)
                smooth: true
            }
        }
    }
}
