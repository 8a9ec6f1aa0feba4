import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// A page whose content comes with a later part of the program: its title,
// a short note and BACK.
AppStackItem {
    id: pendingPage

    textF1: qsTr("BACK")
    appearanceF1: 4

    onFunctionButtonPressed: (event) => {
        switch (event.key) {
        case Kov3Enum.QKEY_F1:
        case Kov3Enum.QKEY_ARR_LEFT:
            backPressed()
            break
        }
    }

    Text {
        objectName: "pendingNote"
        x: pendingPage.marginLeft
        y: 40
        width: parent.width - pendingPage.marginLeft - pendingPage.marginRight
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Not available yet")
        color: Style.colorLevel5_Base
        font.family: Style.fontDefault
        font.pixelSize: 28
    }
}
