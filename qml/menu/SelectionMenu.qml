import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// One choice out of a list: rows {text, value}, the row of currentValue
// marked and current at the start. F3, F4, Right, Return or a touch take the
// current row's value; F1, F2 and Left leave with currentValue unchanged.
AppStackItem {
    id: selectionMenu
    objectName: "SelectionMenu"

    property var currentValue: undefined
    property var listModel: undefined
    // A row was chosen; false when the page was left without a choice.
    property bool isChosen: false
    property alias listView: listView

    // Each button takes two keys: F1 and F2 leave, F3 and F4 choose.
    textF1: qsTr("BACK")
    textF3: qsTr("SELECT")
    appearanceF1: 2
    appearanceF3: 2
    defaultFocusItem: listView

    function choose(index) {
        if (!listModel || index < 0 || index >= listModel.count)
            return
        currentValue = listModel.get(index).value
        isChosen = true
        backPressed()
    }

    onFunctionButtonPressed: (event) => {
        if (event.isAutoRepeat)
            return
        switch (event.key) {
        case Kov3Enum.QKEY_F1:
        case Kov3Enum.QKEY_F2:
        case Kov3Enum.QKEY_ARR_LEFT:
            backPressed()
            break
        case Kov3Enum.QKEY_F3:
        case Kov3Enum.QKEY_F4:
        case Kov3Enum.QKEY_ARR_RIGHT:
        case Kov3Enum.QKEY_RETURN:
        case Kov3Enum.QKEY_ENTER:
            choose(listView.currentIndex)
            break
        }
    }

    ListViewItem {
        id: listView
        anchors.fill: parent
        anchors.margins: 15
        spacing: 5
        model: selectionMenu.listModel

        function refresh() {
            if (!selectionMenu.listModel)
                return
            for (var i = 0; i < selectionMenu.listModel.count; ++i) {
                if (selectionMenu.listModel.get(i).value === selectionMenu.currentValue) {
                    currentIndex = i
                    return
                }
            }
        }

        delegate: Rectangle {
            id: rowItem
            readonly property bool isCurrent: ListView.isCurrentItem && listView.activeFocus
            width: ListView.view ? ListView.view.width : 0
            height: 73
            radius: 10
            color: isCurrent ? Style.colorFocusA_Base : Style.colorLevel1_Base

            Text {
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.right: checkMark.left
                anchors.verticalCenter: parent.verticalCenter
                text: model.text
                elide: Text.ElideRight
                font.family: Style.fontMedium
                font.pixelSize: 28
                color: rowItem.isCurrent ? Style.colorFocus0_Base : Style.colorLevel6_Base
            }

            SvgImage {
                id: checkMark
                width: 24
                height: 24
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                source: getIcon("InputField_accept")
                color: rowItem.isCurrent ? Style.colorFocus0_Base : Style.colorAccent_Base
                visible: model.value === selectionMenu.currentValue
            }

            MouseAreaItem {
                anchors.fill: parent
                onClickedEvent: selectionMenu.choose(index)
            }
        }
    }
}
