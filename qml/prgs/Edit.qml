import QtQuick
import veltrano.Kov3 1.0

// The list of the race's events.
StandInPage {
    objectName: "EditMenu"
    title: qsTr("Edit")

    property int filterSource: Kov3Enum.QNO_LOGICAL_CHANNEL
    property int filterNandFlag: 0
}
