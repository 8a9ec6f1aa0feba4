import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The drawer's menu: the rows of the global destinations, each with its
// Shift+digit badge, and under them the strip of the race's heats.
AppStackItem {
    id: dropDownForm
    objectName: "dropDown"

    property bool isOpen: false
    property int buttonHeatWidth: 62
    property int buttonHeatSpacing: 10
    property int currentShortcut: 0
    property var form: undefined
    property ListModel listModel: ListModel {}
    property bool isHeatStripVisible: false
    property int heatCount: 0
    property int currentHeat: 0
    property bool isLeftScrollVisible: heatCount > 2 && rowHeatButtons.x !== 0
    property bool isRightScrollVisible: heatCount > 2
                                        && rowHeatButtons.x !== -(heatCount - 2) * (buttonHeatWidth + buttonHeatSpacing)
    property int listHeight: (rowHeight + 15) * listModel.count

    property alias listView: listView
    property alias listFrame: listFrame
    property alias rowHeatSelection: rowHeatSelection
    property alias rowHeatButtons: rowHeatButtons
    property alias repInternalHeat: repInternalHeat
    property alias itemHeatButtons: itemHeatButtons
    property alias rectLess: rectLess
    property alias rectMore: rectMore
    property alias rectAddHeat: rectAddHeat
    property alias mouseAreaLess: mouseAreaLess
    property alias mouseAreaMore: mouseAreaMore
    property alias mouseAreaAddHeat: mouseAreaAddHeat
    property alias mouseAreaClose: mouseAreaClose
    property Component rowDelegate
    property Component heatDelegate

    // A key that reached the list's frame, for the menu to act on.
    signal listKeyPressed(var event)

    height: isHeatStripVisible ? 20 + listHeight + 64 + 28 : 40 + listHeight
    color: Style.colorFocus1_Base
    defaultFocusItem: listView

    // Takes the keys of the list before the page frame does; the list
    // itself only moves its highlight.
    FocusScope {
        id: listFrame
        objectName: "listFrame"
        x: 20
        y: 20
        width: dropDownForm.width - 40
        height: dropDownForm.listHeight
        focus: true

        Keys.onPressed: (event) => dropDownForm.listKeyPressed(event)

        ListViewItem {
            id: listView
            objectName: "dropDownList"
            anchors.fill: parent
            focus: true
            spacing: 15
            interactive: false
            model: dropDownForm.listModel
            delegate: dropDownForm.rowDelegate
        }
    }

    Row {
        id: rowHeatSelection
        objectName: "rowHeatSelection"
        x: 20
        y: listFrame.y + listFrame.height
        width: listFrame.width
        height: 64
        spacing: 10
        visible: dropDownForm.isHeatStripVisible

        Rectangle {
            id: rectHeatLabel
            objectName: "rectHeatLabel"
            width: 152
            height: 62
            radius: 10
            color: Style.colorLevel1_Over

            SvgImage {
                id: imgHeat
                x: 15
                width: 32
                height: 32
                anchors.verticalCenter: parent.verticalCenter
                source: dropDownForm.getIcon("Dropdown_heat")
                color: Style.colorAccent_Over
            }

            Text {
                x: imgHeat.x + imgHeat.width + 10
                width: parent.width - x - 10
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Heat")
                font.family: Style.fontSemiBold
                font.pixelSize: 32
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                color: Style.colorLevel6_Base
            }
        }

        Rectangle {
            id: rectLess
            objectName: "rectLess"
            width: dropDownForm.buttonHeatWidth
            height: 62
            radius: 10
            color: Style.colorLevel1_Over
            visible: dropDownForm.isLeftScrollVisible

            SvgImage {
                anchors.centerIn: parent
                rotation: 180
                source: dropDownForm.getIcon("Common_subMenu")
                color: Style.colorLevel6_Base
            }

            MouseAreaItem {
                id: mouseAreaLess
                objectName: "mouseAreaLess"
                anchors.fill: parent
            }
        }

        Item {
            id: itemHeatButtons
            objectName: "itemHeatButtons"
            width: rowHeatSelection.width - 152 - 10
                   - (rectLess.visible ? dropDownForm.buttonHeatWidth + 10 : 0)
                   - (rectMore.visible ? dropDownForm.buttonHeatWidth + 10 : 0)
            height: 62
            clip: true

            Row {
                id: rowHeatButtons
                objectName: "rowHeatButtons"
                height: 62
                spacing: dropDownForm.buttonHeatSpacing

                Repeater {
                    id: repInternalHeat
                    objectName: "repInternalHeat"
                    model: dropDownForm.heatCount
                    delegate: dropDownForm.heatDelegate
                }

                Rectangle {
                    id: rectAddHeat
                    objectName: "rectAddHeat"
                    width: dropDownForm.buttonHeatWidth
                    height: 62
                    radius: 10
                    color: Style.colorLevel1_Over

                    Text {
                        anchors.fill: parent
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: "+"
                        font.family: Style.fontSemiBold
                        font.pixelSize: 32
                        color: Style.colorLevel6_Base
                    }

                    MouseAreaItem {
                        id: mouseAreaAddHeat
                        objectName: "mouseAreaAddHeat"
                        anchors.fill: parent
                    }
                }
            }
        }

        Rectangle {
            id: rectMore
            objectName: "rectMore"
            width: dropDownForm.buttonHeatWidth
            height: 62
            radius: 10
            color: Style.colorLevel1_Over
            visible: dropDownForm.isRightScrollVisible

            SvgImage {
                anchors.centerIn: parent
                source: dropDownForm.getIcon("Common_subMenu")
                color: Style.colorLevel6_Base
            }

            MouseAreaItem {
                id: mouseAreaMore
                objectName: "mouseAreaMore"
                anchors.fill: parent
            }
        }
    }

    // A tap along the bottom edge closes the drawer.
    MouseAreaItem {
        id: mouseAreaClose
        objectName: "mouseAreaClose"
        x: 0
        y: dropDownForm.height - 24
        width: dropDownForm.width
        height: 24
    }
}
