import QtQuick
import QtQuick.Controls
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The drawer's menu: leave the race, back to timing, rankings, settings and
// the shortcuts page, each also reached by Shift and its digit from any
// page; under the rows the race's heats, to pick one or add one.
DropDownMenuForm {
    id: dropDown

    isHeatStripVisible: isRaceOpen() && raceQML.idProgram !== "BK"
    heatCount: hasRaceObject() ? currentRace.maxRuns : 0
    currentHeat: hasRaceObject() ? currentRace.currentRun : 0

    readonly property int heatStep: buttonHeatWidth + buttonHeatSpacing

    // ---- State ----

    function hasRaceObject() {
        return typeof currentRace !== "undefined" && currentRace !== null && currentRace !== undefined
    }

    function defaultIndex() {
        return isRaceOpen() ? 1 : 0
    }

    function appendRow(text, iconName, shortCut, isRightImageVisible) {
        listModel.append({ "text": text, "iconName": iconName, "shortCut": shortCut,
                           "isRightImageVisible": isRightImageVisible })
    }

    function loadItems() {
        listModel.clear()
        if (isRaceOpen()) {
            appendRow(qsTr("Exit Race"), "Dropdown_exitRace", 0, false)
            appendRow(qsTr("Timekeeping"), "Dropdown_timekeeping", 1, true)
            if (raceQML.idProgram === "ST")
                appendRow(qsTr("Classement"), "Dropdown_rankings", 2, true)
        }
        appendRow(qsTr("Settings"), "Dropdown_settings", 3, true)
        appendRow(qsTr("Shortcuts"), "Dropdown_shortcuts", 4, true)
        listView.currentIndex = defaultIndex()
    }

    function setCurrentIndexByShortCut(shortCut) {
        for (var n = 0; n < listModel.count; ++n) {
            if (listModel.get(n).shortCut === shortCut) {
                listView.currentIndex = n
                return true
            }
        }
        listView.currentIndex = -1
        return false
    }

    function isRightImageVisible() {
        var index = listView.currentIndex
        if (index < 0 || index >= listModel.count)
            return false
        return listModel.get(index).isRightImageVisible
    }

    // ---- Running an entry ----

    function trackedPageSignalsOff() {
        if (form === undefined || form === null)
            return
        for (var handler of [quitFromShortcuts, quitFromRankings, quitFromSettings]) {
            try {
                form.popping.disconnect(handler)
            } catch (error) {
                // Not connected to this one.
            }
        }
        form = undefined
    }

    function isPageShortcut(shortCut) {
        return shortCut === 2 || shortCut === 3 || shortCut === 4
    }

    // Pushes the page of a destination unless one of its name is open
    // already; false when the shell refused the push.
    function openTracked(isVisible, path, handler) {
        if (!isVisible()) {
            mainForm.waitWhileStackBusy()
            var page = pushMenu(path, { "isTimeKeepingMenu": false })
            if (!page)
                return false
            trackedPageSignalsOff()
            form = page
            page.popping.connect(handler)
        }
        application.hideWaitPlease()
        return true
    }

    function execute() {
        var index = listView.currentIndex
        if (index < 0 || index >= listModel.count)
            return
        var control = mainForm.editActiveControl
        if (control !== undefined && control !== null) {
            var top = stack.currentItem
            if (top && top.objectName === "prgOStopwatchForm" && typeof top.resetFocus === "function")
                top.resetFocus()
            else if (typeof control.setQuit === "function")
                control.setQuit()
        }
        var shortCut = listModel.get(index).shortCut
        drawer.close()
        if (isPageShortcut(shortCut) && isPageShortcut(currentShortcut)) {
            // Pages chosen here never pile up: back to timing first.
            trackedPageSignalsOff()
            mainForm.goToTiming(false)
        }
        switch (shortCut) {
        case 4:
            if (!openTracked(mainForm.isShortcutsVisible, "qrc:/menu/Shortcuts.qml", quitFromShortcuts))
                return
            break
        case 3:
            if (!openTracked(mainForm.isSettingsVisible, "menuItems/SettingsMenu.qml", quitFromSettings))
                return
            break
        case 2:
            if (!openTracked(mainForm.isRankingVisible, "qrc:/menu/Rankings.qml", quitFromRankings))
                return
            break
        case 1:
            mainForm.goToTiming()
            break
        case 0:
            backPressed(true)
            break
        }
        currentShortcut = shortCut
    }

    function endTracking(index) {
        trackedPageSignalsOff()
        currentShortcut = 0
        listView.currentIndex = index
    }

    function quitFromSettings() {
        endTracking(defaultIndex())
    }

    function quitFromShortcuts() {
        endTracking(defaultIndex())
    }

    function quitFromRankings() {
        endTracking(1)
    }

    // ---- Heat strip ----

    function minHeatOffset() {
        return -Math.max(heatCount - 2, 0) * heatStep
    }

    function scrollToHeat(heat) {
        rowHeatButtons.x = heat > 3 ? Math.max(-(heat - 2) * heatStep, minHeatOffset()) : 0
    }

    function shiftButtonsLeft() {
        rowHeatButtons.x = Math.max(rowHeatButtons.x - heatStep, minHeatOffset())
    }

    function shiftButtonsRight() {
        if (rowHeatButtons.x < 0)
            rowHeatButtons.x = Math.min(rowHeatButtons.x + heatStep, 0)
    }

    function selectHeat(heat) {
        if (hasRaceObject())
            currentRace.currentRun = heat
    }

    // One heat more, made current, then the choice of its start list. At the
    // race's limit nothing can be added, which the operator is told.
    function addHeat() {
        if (!hasRaceObject())
            return
        var before = currentRace.maxRuns
        currentRace.maxRuns = before + 1
        if (currentRace.maxRuns === before) {
            infoBar.add(qsTr("No more heats can be added"), 2000, Style.colorYellow)
            return
        }
        currentRace.currentRun = currentRace.maxRuns
        scrollToHeat(currentRace.currentRun)
        pushMenu("menuItems/NewRunMenu.qml", { "newHeat": true })
        drawer.close()
    }

    onIsOpenChanged: {
        if (isOpen && hasRaceObject() && currentRace.currentRun !== 0)
            scrollToHeat(currentRace.currentRun)
    }
    // Fewer heats than the strip scrolled past (another race opened).
    onHeatCountChanged: {
        if (rowHeatButtons.x < minHeatOffset())
            rowHeatButtons.x = minHeatOffset()
    }

    mouseAreaLess.onClickedEvent: shiftButtonsRight()
    mouseAreaMore.onClickedEvent: shiftButtonsLeft()
    mouseAreaAddHeat.onClickedEvent: addHeat()
    mouseAreaClose.onClickedEvent: drawer.close()

    // ---- Keys ----

    // The drawer's keys, before the page frame sees them: the frame keeps
    // Shift, Menu, the paper feed and the swallowing of keys while closing.
    function handleListKey(event) {
        if (isKeysBlocked() || event.isAutoRepeat)
            return
        if (isAltState()) {
            var digit = shortcutFromScanCode(event.nativeScanCode)
            if (digit < 0)
                return
            // Both the badge number and the row position pick an entry; the
            // position, looked at last, wins. Queued twice, it runs once.
            if (setCurrentIndexByShortCut(digit))
                Qt.callLater(dropDown.execute)
            if (digit < listModel.count) {
                listView.currentIndex = digit
                Qt.callLater(dropDown.execute)
            }
            event.accepted = true
            return
        }
        switch (event.key) {
        // Closes also while the drawer is still settling open.
        case Kov3Enum.QKEY_MENU:
            drawer.close()
            event.accepted = true
            break
        case Kov3Enum.QKEY_ARR_RIGHT:
        case Kov3Enum.QKEY_RETURN:
            if (isRightImageVisible())
                Qt.callLater(dropDown.execute)
            event.accepted = true
            break
        case Kov3Enum.QKEY_ARR_LEFT:
            if (isRaceOpen() && listView.currentIndex === 0)
                Qt.callLater(dropDown.execute)
            event.accepted = true
            break
        }
    }

    onListKeyPressed: (event) => dropDown.handleListKey(event)

    Connections {
        target: applicationQML
        function onRaceQMLChanged() {
            dropDown.loadItems()
        }
    }

    Component.onCompleted: loadItems()

    rowDelegate: Rectangle {
        id: row
        objectName: "dropDownRow" + index

        readonly property bool isCurrent: ListView.isCurrentItem
        readonly property color contentColor: isCurrent ? Style.colorFocus1_Base : Style.colorLevel6_Base

        width: ListView.view ? ListView.view.width : 0
        height: dropDown.rowHeight
        radius: 10
        color: isCurrent ? Style.colorFocusA_Base : Style.colorLevel1_Over

        SvgImage {
            id: imgRow
            x: 15
            width: 32
            height: 32
            anchors.verticalCenter: parent.verticalCenter
            source: dropDown.getIcon(model.iconName)
            color: row.isCurrent ? Style.colorFocus1_Base : Style.colorAccent_Base
        }

        Text {
            x: imgRow.x + imgRow.width + 10
            width: rectBadge.x - x - 10
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: model.text
            elide: Text.ElideRight
            font.family: Style.fontSemiBold
            font.pixelSize: 32
            color: row.contentColor
        }

        Rectangle {
            id: rectBadge
            objectName: "shortcutBadge"
            x: parent.width - 15 - 24 - 15 - width
            width: 76
            height: 37
            radius: 5
            anchors.verticalCenter: parent.verticalCenter
            color: row.color
            border.width: 1
            border.color: row.contentColor

            SvgImage {
                id: imgShift
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                source: dropDown.getIcon("Dropdown_shift")
                color: row.contentColor
            }

            Text {
                objectName: "shortcutText"
                x: imgShift.x + imgShift.width + 4
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: "+ " + model.shortCut
                font.family: Style.fontSemiBold
                font.pixelSize: 20
                color: row.contentColor
            }
        }

        SvgImage {
            objectName: "forwardArrow"
            x: parent.width - 15 - width
            anchors.verticalCenter: parent.verticalCenter
            source: dropDown.getIcon("Common_subMenu")
            color: row.isCurrent ? Style.colorFocus0_Base : Style.colorLevel6_Base
            visible: model.isRightImageVisible
        }

        MouseAreaItem {
            anchors.fill: parent
            onClickedEvent: {
                dropDown.listView.currentIndex = index
                dropDown.execute()
            }
        }
    }

    heatDelegate: Rectangle {
        objectName: "heatTile" + (index + 1)

        readonly property bool isCurrent: dropDown.currentHeat === index + 1

        width: dropDown.buttonHeatWidth
        height: 62
        radius: 10
        color: isCurrent ? Style.colorFocusA_Base : Style.colorLevel1_Over

        Text {
            anchors.fill: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: index + 1
            font.family: Style.fontSemiBold
            font.pixelSize: 32
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
            color: parent.isCurrent ? Style.colorFocus1_Base : Style.colorLevel6_Base
        }

        MouseAreaItem {
            anchors.fill: parent
            onClickedEvent: dropDown.selectHeat(index + 1)
        }
    }
}
