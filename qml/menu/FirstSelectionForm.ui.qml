import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The start page's layout: logo, caption and the list of choices.
AppStackItem {
    id: formFirstSelection
    objectName: "FormFirstSelection"

    property ListModel listModel: ListModel {}
    property alias listView: listView

    defaultFocusItem: listView

    LogoWrapper {
        id: logoWrapper
        objectName: "logoWrapper"
    }

    Text {
        objectName: "caption"
        anchors.top: logoWrapper.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        text: "ZELK-TIMING 80 Years"
        color: Style.colorAccent_Base
        font.family: Style.fontZelk
        font.pixelSize: 20
    }

    ListViewItem {
        id: listView
        objectName: "listViewFirstSelection"
        y: 374
        x: formFirstSelection.marginLeft
        width: parent.width - formFirstSelection.marginLeft - formFirstSelection.marginRight
        height: parent.height - y
        spacing: 15
        model: formFirstSelection.listModel
        focus: true
        delegate: RowItem {
            height: 70
            text: model.text
            font.family: Style.fontSemiBold
            isRightImageVisible: true
            rightImageName: model.icon
            rightImageSize: 40
            rightImageMargin: 20
            onRowSelected: formFirstSelection.rowChosen(model.keyFunction)
        }
    }

    signal rowChosen(string keyFunction)
}
