import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The help page of the key combinations: the paper feed, the drawer's
// entries and the stopwatch's annulling and recovering of the last impulse.
// The texts are translated when the page opens.
ShortcutsForm {
    id: shortcuts

    function line(nameOfLine, nameOfIcon1, nameOfIcon2, textOfIcon2, textOfAnd, nameOfIcon3, textOfIcon3) {
        return { "nameOfLine": nameOfLine, "nameOfIcon1": nameOfIcon1, "nameOfIcon2": nameOfIcon2,
                 "textOfIcon2": textOfIcon2, "textOfAnd": textOfAnd, "nameOfIcon3": nameOfIcon3,
                 "textOfIcon3": textOfIcon3 }
    }

    function fillModels() {
        listModel.clear()
        printerModel.clear()
        printerModel.append(line(qsTr("Scroll Paper Up"), "SettingsShortcut_Shift", "SettingsShortcut_ArrowUp", "", "", "", ""))
        printerModel.append(line(qsTr("Scroll Paper Down"), "SettingsShortcut_Shift", "SettingsShortcut_ArrowDown", "", "", "", ""))
        dropDownModel.clear()
        var entries = [qsTr("Exit Race"), qsTr("Timekeeping"), qsTr("Ranking"), qsTr("Settings"), qsTr("Shortcuts")]
        for (var n = 0; n < entries.length; ++n)
            dropDownModel.append(line(entries[n], "SettingsShortcut_Shift", "", String(n), "", "", ""))
        stopwatchModel.clear()
        var and = qsTr("and")
        stopwatchModel.append(line(qsTr("Annul Last Start"), "SettingsShortcut_Delete", "", "", and, "", "OK"))
        stopwatchModel.append(line(qsTr("Annul Last Stop"), "SettingsShortcut_Delete", "", "", and, "SettingsShortcut_Power", "OK"))
        stopwatchModel.append(line(qsTr("Recovery Last Start"), "SettingsShortcut_Shift", "SettingsShortcut_Delete", "", and, "", "OK"))
        stopwatchModel.append(line(qsTr("Recovery Last Stop"), "SettingsShortcut_Shift", "SettingsShortcut_Delete", "", and, "SettingsShortcut_Power", "OK"))
        listModel.append({ "name": qsTr("Printer"), "deeperModel": printerModel })
        listModel.append({ "name": qsTr("DropDown Menu"), "deeperModel": dropDownModel })
        listModel.append({ "name": qsTr("Stopwatch"), "deeperModel": stopwatchModel })
    }

    Component.onCompleted: fillModels()

    onFunctionButtonPressed: (event) => {
        switch (event.key) {
        case Kov3Enum.QKEY_F1:
        case Kov3Enum.QKEY_ARR_LEFT:
            backPressed()
            break
        }
    }

    sectionDelegate: Column {
        id: section
        objectName: "shortcutsSection" + index
        width: ListView.view ? ListView.view.width : 450

        property var rows: model.deeperModel

        RoundedRectangle {
            objectName: "sectionHeader"
            width: 450
            height: 47
            radius: 10
            radiusTopLeft: true
            radiusTopRight: true
            color: Style.colorLevel2_Base

            Text {
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: String(model.name).toUpperCase()
                font.family: Style.fontDefault
                font.pixelSize: 20
                font.bold: true
                color: Style.colorLevel6_Base
            }
        }

        ListView {
            objectName: "sectionRows"
            width: parent.width
            height: shortcuts.innerElementHeight * count
            interactive: false
            model: section.rows
            delegate: shortcutRow
        }
    }

    Component {
        id: shortcutRow

        RoundedRectangle {
            id: row
            objectName: "shortcutRow"
            width: ListView.view ? ListView.view.width : 450
            height: shortcuts.innerElementHeight
            radius: 10
            radiusBottomLeft: isLast
            radiusBottomRight: isLast
            color: Style.colorLevel1_Base

            readonly property bool isLast: ListView.view ? index === ListView.view.count - 1 : false
            readonly property bool hasSecondKey: model.nameOfIcon2 !== "" || model.textOfIcon2 !== ""
            readonly property bool hasThirdKey: model.nameOfIcon3 !== "" || model.textOfIcon3 !== ""

            Text {
                x: 15
                width: keys.x - x - 7
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: model.nameOfLine
                elide: Text.ElideRight
                font.family: Style.fontSemiBold
                font.pixelSize: 20
                color: Style.colorLevel6_Base
            }

            Row {
                id: keys
                objectName: "keys"
                anchors.right: parent.right
                anchors.rightMargin: 9
                anchors.verticalCenter: parent.verticalCenter
                spacing: 7

                Rectangle {
                    id: firstBox
                    objectName: "firstBox"
                    width: row.hasSecondKey ? 84 : 44
                    height: 37
                    radius: 5
                    border.width: 1
                    border.color: Style.colorLevel6_Base
                    color: Style.colorLevel1_Base

                    SvgImage {
                        id: icon1
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        source: shortcuts.getIcon(model.nameOfIcon1)
                        color: Style.colorLevel6_Base
                    }
                    Text {
                        x: icon1.x + icon1.width + 3
                        anchors.verticalCenter: parent.verticalCenter
                        text: "+"
                        visible: row.hasSecondKey
                        font.family: Style.fontSemiBold
                        font.pixelSize: 20
                        color: Style.colorLevel6_Base
                    }
                    SvgImage {
                        objectName: "icon2"
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        source: shortcuts.getIcon(model.nameOfIcon2)
                        color: Style.colorLevel6_Base
                        visible: model.nameOfIcon2 !== "" && model.textOfIcon2 === ""
                    }
                    Text {
                        objectName: "text2"
                        anchors.right: parent.right
                        anchors.rightMargin: 18
                        anchors.verticalCenter: parent.verticalCenter
                        text: model.textOfIcon2
                        visible: model.textOfIcon2 !== "" && model.nameOfIcon2 === ""
                        font.family: Style.fontSemiBold
                        font.pixelSize: 20
                        color: Style.colorLevel6_Base
                    }
                }

                Text {
                    objectName: "textAnd"
                    anchors.verticalCenter: parent.verticalCenter
                    text: model.textOfAnd
                    visible: model.textOfAnd !== ""
                    font.family: Style.fontMedium
                    font.pixelSize: 20
                    color: Style.colorLevel6_Base
                }

                Rectangle {
                    objectName: "thirdBox"
                    width: model.nameOfIcon3 !== "" ? 70 : 48
                    height: 37
                    radius: 5
                    border.width: 1
                    border.color: Style.colorLevel6_Base
                    color: Style.colorLevel1_Base
                    visible: row.hasThirdKey

                    Text {
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: model.textOfIcon3
                        font.family: Style.fontDefault
                        font.pixelSize: 20
                        font.bold: true
                        color: Style.colorLevel6_Base
                    }
                    SvgImage {
                        width: 16
                        height: 16
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        source: shortcuts.getIcon(model.nameOfIcon3)
                        color: Style.colorLevel6_Base
                        visible: model.nameOfIcon3 !== ""
                    }
                }
            }
        }
    }
}
