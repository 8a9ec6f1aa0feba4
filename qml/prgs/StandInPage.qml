import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// A page that the timing screens open before its real content exists: its
// title, a line saying so, and BACK (F1 or Left). Shown inside another page
// (isEmbedded), BACK hides it instead of leaving.
AppStackItem {
    id: standIn

    property bool isEmbedded: false
    property bool isSomethingChanged: false

    textF1: qsTr("BACK")

    function leave() {
        if (isEmbedded)
            visible = false
        else
            backPressed()
    }

    onFunctionButtonPressed: (event) => {
        if (event.key === Kov3Enum.QKEY_F1 || event.key === Kov3Enum.QKEY_ARR_LEFT)
            leave()
    }

    Text {
        anchors.fill: parent
        anchors.margins: 20
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        text: qsTr("Not available yet")
        font.family: Style.fontDefault
        font.pixelSize: 28
        color: Style.colorLevel5_Base
    }
}
