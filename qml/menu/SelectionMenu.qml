import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// One value picked from a list. The caller passes title, currentValue and
// listModel ({value, text, optional comment}) and reads currentValue back in
// its handler of popping(); a pick sets it and goes back, a cancel leaves it
// as it was. Values match by strict equality only.
AppStackItem {
    id: selectionMenu
    objectName: "SelectionMenu"

    property var listModel: undefined
    property var currentValue: undefined
    property var selectionItem: undefined
    property bool isCancel: false
    // A row was chosen; false when the page was left without a choice.
    property bool isChosen: false
    property alias listView: listView

    textF1: qsTr("BACK")
    appearanceF1: 2
    textF3: qsTr("SELECT")
    appearanceF3: 2
    defaultFocusItem: listView

    function choiceCount() {
        return listModel !== undefined && listModel !== null ? listModel.count : 0
    }

    function choiceAt(index) {
        return listModel.get(index)
    }

    function select(index) {
        if (index < 0 || index >= choiceCount())
            return
        currentValue = choiceAt(index).value
        isChosen = true
        backPressed()
    }

    // The row of the value passed in becomes the current row, in the middle
    // of the list where the list allows it.
    function refresh() {
        if (currentValue === undefined)
            return
        for (var n = 0; n < choiceCount(); ++n) {
            if (choiceAt(n).value === currentValue) {
                listView.currentIndex = n
                break
            }
        }
        if (listView.currentIndex !== -1)
            listView.positionViewAtIndex(listView.currentIndex, ListView.Center)
    }

    onFunctionButtonPressed: (event) => {
        if (event.isAutoRepeat)
            return
        switch (event.key) {
        case Kov3Enum.QKEY_F1:
        case Kov3Enum.QKEY_F2:
        case Kov3Enum.QKEY_ARR_LEFT:
            isCancel = true
            backPressed()
            break
        case Kov3Enum.QKEY_F3:
        case Kov3Enum.QKEY_F4:
        case Kov3Enum.QKEY_ARR_RIGHT:
        case Kov3Enum.QKEY_RETURN:
            select(listView.currentIndex)
            break
        }
    }

    Component.onCompleted: {
        refresh()
        listView.forceActiveFocus()
    }

    ListViewItem {
        id: listView
        objectName: "listView"
        anchors.fill: parent
        anchors.leftMargin: 15
        anchors.rightMargin: 15
        spacing: 15
        model: selectionMenu.listModel
        focus: true

        delegate: Rectangle {
            id: choiceRow
            objectName: "choiceRow"

            readonly property bool isCurrent: ListView.isCurrentItem
            readonly property bool isChosen: model.value === selectionMenu.currentValue
            readonly property string commentText: model.comment !== undefined && model.comment !== null
                                                  ? model.comment : ""

            width: listView.width
            height: commentText !== "" ? 93 : 64
            radius: 10
            color: isCurrent ? Style.colorFocusA_Base : Style.colorLevel1_Base

            SvgImage {
                id: mark
                x: 10
                width: 30
                height: 30
                anchors.verticalCenter: parent.verticalCenter
                source: getIcon(choiceRow.isChosen ? "Common_checked" : "Common_unchecked")
                color: choiceRow.isCurrent ? Style.colorFocus0_Base : Style.colorAccent_Base
            }

            Column {
                anchors.left: mark.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    objectName: "choiceText"
                    width: parent.width
                    text: model.text
                    elide: Text.ElideRight
                    font.family: Style.fontMedium
                    font.pixelSize: 32
                    color: choiceRow.isCurrent ? Style.colorFocus0_Base : Style.colorLevel6_Base
                }

                Text {
                    width: parent.width
                    text: choiceRow.commentText
                    visible: text !== ""
                    elide: Text.ElideRight
                    font.family: Style.fontDefault
                    font.bold: true
                    font.pixelSize: 20
                    color: choiceRow.isCurrent ? Style.colorFocus0_Base : Style.colorLevel5_Base
                }
            }

            MouseAreaItem {
                anchors.fill: parent
                onClickedEvent: {
                    listView.currentIndex = index
                    selectionMenu.select(index)
                }
            }
        }
    }
}
