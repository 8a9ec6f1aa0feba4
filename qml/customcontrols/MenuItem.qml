import QtQuick
import QtQuick.Controls
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// The list-menu page: a scrolling column of header, rows and footer over
// listModel. A row opens its deeper page or runs the page's action; pages
// fill the model in loadItems() and replace the hooks they need.
AppStackItem {
    id: menuItem

    property ListModel listModel: ListModel {}
    property var menuDelegate: defaultMenuDelegate
    property bool isGrouped: false
    property var selectedItem: undefined
    property alias flickableItem: flickableItem
    property alias listView: listView
    property alias header: header
    property alias footer: footer
    property alias sectionHeading: sectionHeading

    signal currentIndexChanged(var index)
    signal exitFromDeeperMenu()

    textF1: qsTr("BACK")
    appearanceF1: 2
    textF3: qsTr("SELECT")
    appearanceF3: 2
    defaultFocusItem: listView

    // ---- Hooks that pages replace ----

    function executeFunction() {
    }

    function functionButtons(event) {
        switch (event.key) {
        case Kov3Enum.QKEY_F1:
        case Kov3Enum.QKEY_F2:
        case Kov3Enum.QKEY_ARR_LEFT:
            menuItem.backPressed()
            break
        case Kov3Enum.QKEY_ARR_RIGHT:
        case Kov3Enum.QKEY_RETURN:
        case Kov3Enum.QKEY_F3:
        case Kov3Enum.QKEY_F4:
            menuItem.goDeeper()
            break
        }
    }

    // Opens the current row's deeper page, or runs the page's action for a
    // row without one. An unavailable row opens nothing.
    function goDeeper() {
        var index = listView.currentIndex
        if (index < 0 || index >= listModel.count)
            return
        var row = listModel.get(index)
        selectedItem = row
        var parameters = row.parameters !== undefined ? row.parameters : undefined
        if (row.deeperMenu !== undefined && row.deeperMenu !== "") {
            if (row.isUnavailable === true)
                return
            var page = menuItem.pushMenu(row.deeperMenu, parameters)
            if (page && page.popping)
                page.popping.connect(menuItem.exitFromDeeperMenu)
            return
        }
        menuItem.executeFunction()
    }

    function setListModelValue(id, field, value) {
        for (var n = 0; n < listModel.count; ++n) {
            if (listModel.get(n).id === id) {
                listModel.setProperty(n, field, value)
                return
            }
        }
    }

    function getListModelValue(id, field) {
        for (var n = 0; n < listModel.count; ++n) {
            var row = listModel.get(n)
            if (row.id === id)
                return row[field]
        }
        return undefined
    }

    // Keeps the current row in view; the header shows above the first row
    // and the footer below the last.
    function followCurrentRow(index) {
        menuItem.currentIndexChanged(index)
        menuItem.ensureVisible(flickableItem, listView, index)
        if (index === 0 && header.children.length > 0) {
            flickableItem.contentY = 0
        } else if (index >= 0 && index === listModel.count - 1 && footer.children.length > 0
                   && column.height > flickableItem.height) {
            flickableItem.contentY = column.height - flickableItem.height
        }
    }

    onFunctionButtonPressed: (event) => menuItem.functionButtons(event)

    Component.onCompleted: menuItem.loadItems()

    Component {
        id: defaultMenuDelegate

        RowItem {
            id: row
            iconName: model.iconName !== undefined && model.iconName !== null ? model.iconName : ""
            text: model.text !== undefined && model.text !== null ? model.text : ""
            isGrouped: menuItem.isGrouped
            isRightImageVisible: model.deeperMenu !== undefined
            enabled: model.enabled !== false
            onRowSelected: menuItem.goDeeper()

            // Dims a row whose deeper page cannot be opened now.
            RoundedRectangle {
                objectName: "unavailableVeil"
                anchors.fill: parent
                radius: row.radius
                radiusTopLeft: !row.isTopSquared
                radiusTopRight: !row.isTopSquared
                radiusBottomLeft: !row.isBottomSquared
                radiusBottomRight: !row.isBottomSquared
                color: Style.colorLevel1_Base
                opacity: 0.5
                visible: model.isUnavailable === true
            }
        }
    }

    Component {
        id: sectionHeading

        Column {
            id: heading
            objectName: "sectionHeading"
            width: listView.width

            readonly property string group: section !== undefined && section !== null ? String(section) : ""
            readonly property bool hasTitle: group !== "" && isNaN(group) && group.indexOf(",") >= 0

            Rectangle {
                objectName: "sectionGap"
                width: parent.width
                height: heading.group.indexOf("0") === 0 ? 0 : 15
                color: Style.colorLevel0_Base
            }

            RoundedRectangle {
                objectName: "sectionTitle"
                width: parent.width
                height: 47
                radius: 10
                radiusTopLeft: true
                radiusTopRight: true
                color: Style.colorLevel1_Base
                visible: heading.hasTitle

                Text {
                    x: 10
                    height: 27
                    anchors.verticalCenter: parent.verticalCenter
                    verticalAlignment: Text.AlignVCenter
                    text: heading.hasTitle ? heading.group.split(",")[1] : ""
                    font.family: Style.fontDefault
                    font.bold: true
                    font.pixelSize: 20
                    color: Style.colorLevel6_Base
                }
            }
        }
    }

    FlickableItem {
        id: flickableItem
        objectName: "flickableItem"
        anchors.fill: parent
        clip: true
        flickableDirection: Flickable.VerticalFlick
        contentWidth: width
        contentHeight: column.height
        rightPaddingScrollIndicator: menuItem.marginRight - 3

        Column {
            id: column
            objectName: "menuColumn"
            width: flickableItem.width

            Column {
                id: header
                objectName: "header"
                x: menuItem.marginLeft
                width: parent.width - menuItem.marginLeft - menuItem.marginRight
            }

            Item {
                width: 1
                height: header.children.length > 0 ? 15 : 0
            }

            ListViewItem {
                id: listView
                x: menuItem.marginLeft
                width: parent.width - menuItem.marginLeft - menuItem.marginRight
                height: contentHeight
                spacing: menuItem.isGrouped ? 0 : 15
                delegate: menuItem.menuDelegate
                model: menuItem.listModel
                section.property: "group"
                section.criteria: ViewSection.FullString
                section.delegate: sectionHeading
                focus: true
                onCurrentIndexChanged: menuItem.followCurrentRow(currentIndex)
            }

            Item {
                width: 1
                height: footer.children.length > 0 ? 15 : 0
            }

            Column {
                id: footer
                objectName: "footer"
                x: menuItem.marginLeft
                width: parent.width - menuItem.marginLeft - menuItem.marginRight
            }
        }
    }
}
