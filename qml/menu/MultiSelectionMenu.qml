import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// Any subset of a list. The caller passes title, listModel ({value, text})
// and the chosen set, either as an array of values (currentValues) or as a
// ListModel of chosen elements (currentModel), and reads the set back in its
// handler of popping(). Every toggle edits the set passed in at once; there
// is no cancel. A newly checked value goes to the end of the set.
AppStackItem {
    id: multiSelectionMenu
    objectName: "MultiSelectionMenu"

    property var listModel: undefined
    property var currentValues: undefined
    property var currentModel: null
    property var selectionItem: undefined
    // Raised at every toggle: edits inside an array notify nothing.
    property int change: 1
    property alias listView: listView

    readonly property bool isArrayForm: currentValues !== undefined && currentValues !== null
    readonly property bool isCurrentChecked: (change, listView.currentIndex >= 0
                                              && listView.currentIndex < choiceCount()
                                              && isChecked(listModel.get(listView.currentIndex).value))

    textF1: qsTr("BACK")
    appearanceF1: 2
    textF3: isCurrentChecked ? qsTr("UNSELECT") : qsTr("SELECT")
    appearanceF3: 2
    defaultFocusItem: listView

    function choiceCount() {
        return listModel !== undefined && listModel !== null ? listModel.count : 0
    }

    // Where the value stands in the set, -1 when absent.
    function indexInSet(value) {
        if (isArrayForm) {
            for (var n = 0; n < currentValues.length; ++n) {
                if (currentValues[n] === value)
                    return n
            }
        } else if (currentModel !== undefined && currentModel !== null) {
            for (var m = 0; m < currentModel.count; ++m) {
                if (currentModel.get(m).value === value)
                    return m
            }
        }
        return -1
    }

    function isChecked(value) {
        return indexInSet(value) !== -1
    }

    function toggle(index) {
        if (index < 0 || index >= choiceCount())
            return
        var choice = listModel.get(index)
        var at = indexInSet(choice.value)
        if (isArrayForm) {
            if (at === -1)
                currentValues.push(choice.value)
            else
                currentValues.splice(at, 1)
        } else if (currentModel !== undefined && currentModel !== null) {
            if (at === -1)
                currentModel.append({ "value": choice.value, "text": choice.text })
            else
                currentModel.remove(at)
        }
        change++
    }

    onFunctionButtonPressed: (event) => {
        switch (event.key) {
        case Kov3Enum.QKEY_F1:
        case Kov3Enum.QKEY_F2:
        case Kov3Enum.QKEY_ARR_LEFT:
            backPressed()
            break
        case Kov3Enum.QKEY_F3:
        case Kov3Enum.QKEY_F4:
            toggle(listView.currentIndex)
            break
        }
    }

    Component.onCompleted: listView.forceActiveFocus()

    ListViewItem {
        id: listView
        objectName: "listView"
        anchors.fill: parent
        anchors.leftMargin: 15
        anchors.rightMargin: 15
        spacing: 15
        model: multiSelectionMenu.listModel
        focus: true

        delegate: Rectangle {
            id: choiceRow
            objectName: "choiceRow"

            readonly property bool isCurrent: ListView.isCurrentItem
            readonly property bool isChecked: (multiSelectionMenu.change, multiSelectionMenu.isChecked(model.value))

            width: listView.width
            height: 64
            radius: 10
            color: isCurrent ? Style.colorFocusA_Base : Style.colorLevel1_Base

            SvgImage {
                id: mark
                objectName: "mark"
                x: 10
                width: 30
                height: 30
                anchors.verticalCenter: parent.verticalCenter
                source: getIcon(choiceRow.isChecked ? "Common_checkedSquare" : "Common_uncheckedSquare")
                color: choiceRow.isCurrent ? Style.colorFocus0_Base : Style.colorAccent_Base
            }

            Text {
                objectName: "choiceText"
                anchors.left: mark.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: model.text
                elide: Text.ElideRight
                font.family: Style.fontMedium
                font.pixelSize: 32
                color: choiceRow.isCurrent ? Style.colorFocus0_Base : Style.colorLevel6_Base
            }

            MouseAreaItem {
                anchors.fill: parent
                onClickedEvent: {
                    listView.currentIndex = index
                    multiSelectionMenu.toggle(index)
                }
            }
        }
    }
}
