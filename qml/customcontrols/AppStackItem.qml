import QtQuick
import QtQuick.Controls
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// The frame of every page of the stack: background, header with title and
// breadcrumb, the content area, the function-key bar and the side-button list
// (the fast bar). The device keys reach the page through the handlers at the
// bottom of this file and come out as functionButtonPressed/Released.
BaseForm {
    id: form
    objectName: "Form"

    width: defaultWidth
    height: defaultHeight - toolBarHeight
    clip: true

    property Item defaultFocusItem: form
    property bool isClosing: false

    property string textF1: ""
    property string textF2: ""
    property string textF3: ""
    property string textF4: ""
    property bool isF1Enabled: true
    property bool isF2Enabled: true
    property bool isF3Enabled: true
    property bool isF4Enabled: true
    property int appearanceF1: 1
    property int appearanceF2: 1
    property int appearanceF3: 1
    property int appearanceF4: 1
    property color colorTextF1: Style.colorLevel6_Base
    property color colorTextF2: Style.colorLevel6_Base
    property color colorTextF3: Style.colorLevel6_Base
    property color colorTextF4: buttonListRight.open ? Style.colorAccent_Base : Style.colorLevel6_Base
    property color colorBackgroundF1: Style.colorLevel1_Base
    property color colorBackgroundF2: Style.colorLevel1_Base
    property color colorBackgroundF3: Style.colorLevel1_Base
    property color colorBackgroundF4: Style.colorLevel1_Base
    property int rowHeight: 62
    property string breadCrumbText: ""
    property string title: ""
    property color color: Style.colorLevel0_Base
    default property alias _contentChildren: content.data
    property bool isVirtualKeyboardAlwaysVisible: false
    property bool canCloseVirtualKeyboard: true
    property int transitionDuration: 200
    property var virtualKeyboard: undefined
    property bool bottomButtonsVisible: textF1 !== "" || textF2 !== "" || textF3 !== "" || textF4 !== ""
    property string arrowRightString: "<img src=\"qrc:/icons/Common_pathSeparator_yellow\" height=\"30\" align=\"middle\">"
    property var listButtons: []
    property bool isShowFastBarCommand: bottomButtonsVisible && textF4 === qsTr("FASTBAR")
    property bool disableKeys: false
    property int topFirstButton: 39
    property int shiftControl: 0
    property bool isTimeKeepingMenu: true
    property real heightSideButton: 79
    property string forcedBreadCrumbText: ""
    property bool isEditingData: false
    property var startKeyTime: undefined
    property var printerAutorepeatTime: undefined
    property int topSpace: 0
    property alias buttonListRight: buttonListRight
    property alias bottomButtons: bottomButtons
    property alias content: content
    // Where a touch on a bottom button posts its key; the page on top of the
    // stack when unset (a box that is no page sets itself).
    property var bottomButtonsReceiver: null

    signal functionButtonPressed(var event)
    signal functionButtonReleased(var event)
    signal functionButtonLongPressed(var key)
    signal lateralButtonPressed(var code)
    signal popping()

    // ---- Hooks that pages replace ----

    function loadSettings() {
    }

    function loadItems() {
    }

    // ---- Resources ----

    function getIcon(path) {
        return path === undefined || path === null || path === "" ? "" : "qrc:/icons/" + path
    }

    function getImage(path) {
        return path === undefined || path === null || path === "" ? "" : "qrc:/resources/" + path
    }

    function getProductImage(path) {
        return path === undefined || path === null || path === "" ? "" : "qrc:/products/" + path
    }

    function getDeviceImage(deviceType, isNoRadio) {
        switch (deviceType) {
        case "BRL":
            return getProductImage("brisel")
        case "LMK":
            return getProductImage(isNoRadio ? "lumask" : "lumaskRadio")
        case "PDK":
            return getProductImage("pendrel")
        }
        return ""
    }

    // Scrolls flickable so that the delegate at index of listView shows whole.
    function ensureVisible(flickable, listView, index) {
        if (!flickable || !listView || !listView.focus || index === -1)
            return
        var delegate = listView.itemAtIndex ? listView.itemAtIndex(index) : null
        if (!delegate)
            return
        var top = delegate.mapToItem(flickable.contentItem, 0, 0).y
        var bottom = top + delegate.height
        if (top < flickable.contentY)
            flickable.contentY = top
        else if (bottom > flickable.contentY + flickable.height)
            flickable.contentY = bottom - flickable.height
    }

    // ---- Navigation through the shell ----

    function backPressed(quitFromTimingMenu, force) {
        if (isEditingData)
            return
        mainForm.backPressed(quitFromTimingMenu === undefined ? false : quitFromTimingMenu,
                             force === undefined ? false : force)
    }

    function pushMenu(formPath, parameters) {
        return mainForm.pushMenu(formPath, parameters)
    }

    // ---- Function keys ----

    function buttonTexts() {
        return [textF1, textF2, textF3, textF4]
    }

    function buttonAppearances() {
        return [appearanceF1, appearanceF2, appearanceF3, appearanceF4]
    }

    // Each shown button carries the key of the first slot it covers.
    function setBottomButtons() {
        var buttons = [bottomButtonF1, bottomButtonF2, bottomButtonF3, bottomButtonF4]
        var texts = buttonTexts()
        var appearances = buttonAppearances()
        var key = Kov3Enum.QKEY_F1
        for (var n = 0; n < 4; ++n) {
            if (texts[n] !== "" && appearances[n] !== 0) {
                buttons[n].key = key
                key += appearances[n]
            }
        }
    }

    onTextF1Changed: setBottomButtons()
    onTextF2Changed: setBottomButtons()
    onTextF3Changed: setBottomButtons()
    onTextF4Changed: setBottomButtons()
    onAppearanceF1Changed: setBottomButtons()
    onAppearanceF2Changed: setBottomButtons()
    onAppearanceF3Changed: setBottomButtons()
    onAppearanceF4Changed: setBottomButtons()

    // A physical F1 to F4 addresses a slot of the bar: the result is the
    // logical key of the button over it, 0 for an empty slot or a disabled button.
    function checkKeyPressed(key) {
        if (key < Kov3Enum.QKEY_F1 || key > Kov3Enum.QKEY_F4)
            return key
        var slot = key - Kov3Enum.QKEY_F1
        var covered = 0
        var texts = buttonTexts()
        var appearances = buttonAppearances()
        var enabledFlags = [isF1Enabled, isF2Enabled, isF3Enabled, isF4Enabled]
        for (var n = 0; n < 4; ++n) {
            if (texts[n] === "" || appearances[n] === 0)
                continue
            covered += appearances[n]
            if (slot < covered)
                return enabledFlags[n] ? Kov3Enum.QKEY_F1 + n : 0
        }
        return 0
    }

    // ---- Breadcrumb ----

    function isRaceOpen() {
        return typeof raceQML !== "undefined" && raceQML !== undefined && raceQML !== null
    }

    function raceCrumb() {
        var text = application.getRaceName(raceQML.idProgram)
        if (isTimeKeepingMenu)
            text += arrowRightString + qsTr("Timekeeping")
        return text
    }

    function appendCrumb(text, crumb) {
        return (text === undefined || text === null || text === "" ? "" : text + arrowRightString) + crumb
    }

    function hasStack() {
        return typeof stack !== "undefined" && stack !== null
    }

    // The crumbs of the pages below, from the titles in the stack now.
    function createBreadCrumbText() {
        if (!hasStack())
            return
        var index = -1
        for (var k = 0; k < stack.depth; ++k) {
            if (stack.get(k, StackView.DontLoad) === form) {
                index = k
                break
            }
        }
        if (index < 0)
            return
        var text = ""
        for (var d = 1; d <= index; ++d) {
            var page = stack.get(d)
            if (!page || page.title === undefined || page.title === "") {
                text = ""
                continue
            }
            var below = stack.get(d - 1)
            if (page.forcedBreadCrumbText !== undefined && page.forcedBreadCrumbText !== "")
                text = appendCrumb(text, page.forcedBreadCrumbText)
            else if (below && below.title !== undefined && below.title !== "")
                text = appendCrumb(text, below.title)
            else if (isRaceOpen())
                text = raceCrumb()
        }
        breadCrumbText = text
    }

    // One step of shortening a breadcrumb that does not fit: the crumbs
    // before the last ones give way to "···"; two crumbs are never shortened.
    function shortenBreadCrumb() {
        if (breadCrumbText === "" || breadCrumbLine.implicitWidth <= form.width - 40)
            return
        var separator = arrowRightString
        var dots = "\u00b7\u00b7\u00b7" + separator
        var original = breadCrumbText
        var text = original
        var last = original.lastIndexOf(separator)
        var first = text.indexOf(dots)
        if (first < 0) {
            first = text.indexOf(separator)
        } else if (first === 0) {
            text = text.substring(dots.length)
            breadCrumbText = text
            first = text.indexOf(separator)
        }
        if (first >= 0 && first !== last)
            breadCrumbText = "\u00b7\u00b7\u00b7" + text.substring(first)
    }

    Component.onCompleted: {
        if (title !== "") {
            var isTop = hasStack() && stack.depth > 1
                    && (stack.get(stack.depth - 1, StackView.DontLoad) === form || stack.currentItem === form)
            if (isTop) {
                var below = stack.get(stack.depth - 2)
                if (forcedBreadCrumbText !== "")
                    breadCrumbText = appendCrumb(below ? below.breadCrumbText : "", forcedBreadCrumbText)
                else if (below && below.title !== undefined && below.title !== "")
                    breadCrumbText = appendCrumb(below.breadCrumbText, below.title)
                else if (isRaceOpen())
                    breadCrumbText = raceCrumb()
            } else if (isRaceOpen()) {
                breadCrumbText = raceCrumb()
            }
        }
        setBottomButtons()
    }

    onPopping: {
        // A program form stays usable while the race closes behind it.
        var isProgramForm = typeof isApplicationForm === "function" && isApplicationForm(objectName)
        if (!isProgramForm)
            isClosing = true
    }

    Connections {
        target: typeof application !== "undefined" ? application : null
        ignoreUnknownSignals: true
        function onCurrentLanguageChanged() {
            form.loadItems()
            form.loadSettings()
            form.createBreadCrumbText()
        }
    }

    // ---- On-screen keyboard target ----

    function updateKeyboardTarget() {
        if (typeof mainItem === "undefined" || !mainItem)
            return
        var box = mainItem.getLastMessageBox()
        if (virtualKeyboard === undefined || virtualKeyboard === null)
            return
        var target = undefined
        var isCurrent = hasStack() && stack.currentItem === form
        if (box === form || ((box === undefined || box === null) && isCurrent)) {
            if (mainForm.activeFocusItem)
                target = mainForm.activeFocusItem
            else if (mainForm.activeFocusControl)
                target = mainForm.activeFocusControl
        }
        if (virtualKeyboard.virtualKeyboardItem !== target)
            virtualKeyboard.virtualKeyboardItem = target
    }

    Connections {
        target: typeof mainForm !== "undefined" ? mainForm : null
        ignoreUnknownSignals: true
        function onActiveFocusItemChanged() {
            form.updateKeyboardTarget()
        }
        function onActiveFocusControlChanged() {
            form.updateKeyboardTarget()
        }
    }

    // ---- Children ----

    Item {
        id: itemTopSpace
        anchors.top: parent.top
        width: parent.width
        height: form.topSpace
        visible: form.topSpace !== 0
    }

    Rectangle {
        id: background
        anchors.top: itemTopSpace.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        color: form.color
    }

    // Touches on empty parts of the page reach nothing underneath.
    MouseAreaItem {
        id: touchCatcher
        anchors.fill: background
    }

    Item {
        id: menuHeader
        anchors.top: itemTopSpace.bottom
        width: parent.width
        height: form.breadCrumbText !== "" ? 120 : (form.title !== "" ? 84 : 0)

        Column {
            id: headerColumn
            y: 13
            width: form.width - 40
            anchors.horizontalCenter: parent.horizontalCenter

            Text {
                id: breadCrumbLine
                height: 38
                text: form.breadCrumbText
                textFormat: Text.RichText
                verticalAlignment: Text.AlignVCenter
                font.family: Style.fontDefault
                font.pixelSize: 28
                color: Style.colorLevel5_Base
                visible: text !== ""
                onWidthChanged: Qt.callLater(form.shortenBreadCrumb)
            }

            Text {
                id: titleLine
                width: parent.width
                height: 54
                text: form.title
                verticalAlignment: Text.AlignVCenter
                font.family: Style.fontSemiBold
                font.pixelSize: 40
                color: Style.colorLevel6_Base
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
            }
        }
    }

    FocusScope {
        id: content
        anchors.top: menuHeader.bottom
        anchors.bottom: bottomButtons.top
        anchors.bottomMargin: -form.shiftControl
        width: parent.width
        z: 1

        Behavior on height {
            NumberAnimation {
                duration: 200
                easing.type: Easing.OutCubic
            }
        }

        Item {
            id: buttonListRight
            objectName: "buttonListRight"

            property bool open: false
            property int currentIndex: 0
            property bool executeTransition: true

            width: 120
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            z: 20
            x: open ? content.width - 120 : content.width
            opacity: open ? 1 : 0

            Behavior on x {
                NumberAnimation {
                    duration: form.transitionDuration
                    easing.type: Easing.OutCubic
                }
            }
            Behavior on opacity {
                OpacityAnimator {
                    duration: form.transitionDuration
                    easing.type: Easing.OutCubic
                }
            }

            onOpenChanged: {
                executeTransition = true
                currentIndex = open ? 0 : -1
            }

            // y of the page-turn button: as low as a second button still fits.
            function nextButtonY() {
                var y = 0
                while (y + 2 * form.heightSideButton <= height)
                    y += form.heightSideButton + 5
                return y
            }

            Repeater {
                id: sideButtonRepeater
                model: {
                    var pages = form.listButtons
                    var index = buttonListRight.currentIndex
                    if (!buttonListRight.open || !pages || index < 0 || index >= pages.length)
                        return []
                    return pages[index]
                }

                delegate: SideButton {
                    id: sideButton

                    property int spacing: 5
                    readonly property var descriptor: modelData

                    width: buttonListRight.width
                    height: form.heightSideButton
                    text: descriptor.text !== undefined ? descriptor.text : ""
                    code: descriptor.code
                    isReversed: descriptor.isReversed === undefined ? false : descriptor.isReversed
                    enabled: {
                        var value = descriptor.enabled
                        if (value === undefined)
                            return true
                        // A member made with Qt.binding: evaluated here, so
                        // its dependencies become this binding's.
                        return typeof value === "function" ? value() : value
                    }
                    totalPages: form.listButtons.length
                    currentPage: buttonListRight.currentIndex
                    y: isNext ? buttonListRight.nextButtonY() : index * (form.heightSideButton + spacing)
                    x: 120
                    opacity: 0

                    Behavior on x {
                        enabled: buttonListRight.executeTransition
                        NumberAnimation {
                            duration: form.transitionDuration
                            easing.type: Easing.OutCubic
                        }
                    }
                    Behavior on opacity {
                        enabled: buttonListRight.executeTransition
                        OpacityAnimator {
                            duration: form.transitionDuration
                            easing.type: Easing.OutCubic
                        }
                    }

                    Component.onCompleted: {
                        x = 0
                        opacity = 1
                    }
                    onOpacityChanged: {
                        if (opacity === 1)
                            buttonListRight.executeTransition = false
                    }

                    onClickedEvent: {
                        if (isNext) {
                            buttonListRight.executeTransition = true
                            var count = form.listButtons.length
                            buttonListRight.currentIndex = count > 0 ? (buttonListRight.currentIndex + 1) % count : 0
                        } else {
                            form.lateralButtonPressed(code)
                        }
                    }
                }
            }
        }
    }

    Item {
        id: bottomButtons
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 5
        anchors.rightMargin: 5
        height: form.bottomButtonsVisible ? form.heightBottomButtons : 0
        clip: true
        visible: form.bottomButtonsVisible

        Row {
            id: bottomButtonsRow
            anchors.fill: parent
            spacing: 5

            BottomButton {
                id: bottomButtonF1
                objectName: "bottomButtonF1"
                appearance: form.appearanceF1
                text: form.textF1
                foreColor: form.colorTextF1
                backColor: form.colorBackgroundF1
                enabled: form.isF1Enabled
                key: Kov3Enum.QKEY_F1
                keyReceiver: form.bottomButtonsReceiver
            }
            BottomButton {
                id: bottomButtonF2
                objectName: "bottomButtonF2"
                appearance: form.appearanceF2
                text: form.textF2
                foreColor: form.colorTextF2
                backColor: form.colorBackgroundF2
                enabled: form.isF2Enabled
                key: Kov3Enum.QKEY_F2
                keyReceiver: form.bottomButtonsReceiver
            }
            BottomButton {
                id: bottomButtonF3
                objectName: "bottomButtonF3"
                appearance: form.appearanceF3
                text: form.textF3
                foreColor: form.colorTextF3
                backColor: form.colorBackgroundF3
                enabled: form.isF3Enabled
                key: Kov3Enum.QKEY_F3
                keyReceiver: form.bottomButtonsReceiver
            }
            BottomButton {
                id: bottomButtonF4
                objectName: "bottomButtonF4"
                appearance: form.appearanceF4
                text: form.textF4
                foreColor: form.colorTextF4
                backColor: form.colorBackgroundF4
                enabled: form.isF4Enabled
                key: Kov3Enum.QKEY_F4
                keyReceiver: form.bottomButtonsReceiver
            }
        }
    }

    // ---- Device keys ----

    function isAltState() {
        return typeof systemHw !== "undefined" && systemHw !== null && systemHw.isAltPressed
    }

    function hasPrinter() {
        return typeof printer !== "undefined" && printer !== null && printer !== undefined
    }

    function isKeysBlocked() {
        return !form.enabled || application.isRaceClosing || application.isClosing || form.disableKeys
    }

    function isAcceptedWithoutMapping(key) {
        return key === 0 || (key >= Kov3Enum.QKEY_F1 && key <= Kov3Enum.QKEY_F9)
    }

    function feedPaper(key) {
        if (printer.isOutOfPaper)
            printer.isOutOfPaper = false
        if (key === Kov3Enum.QKEY_ARR_UP)
            printer.printForward()
        else
            printer.printBackward()
    }

    // The drop-down shortcut of a digit key, by the platform's key code of the
    // digits row (the key code of a digit changes while shift is held);
    // -1 for none. Posted keys carry no scan code and never pick an entry.
    function shortcutFromScanCode(scanCode) {
        if (Qt.platform.os === "windows") {
            if (scanCode >= 2 && scanCode <= 10)
                return scanCode - 1
            return scanCode === 11 ? 0 : -1
        }
        if (scanCode >= 10 && scanCode <= 18)
            return scanCode - 9
        return scanCode === 19 ? 0 : -1
    }

    function closeWindow() {
        var window = form.ApplicationWindow.window
        if (window)
            window.close()
    }

    function handleAutoRepeat(event) {
        event.accepted = true
        if (!isClosing) {
            if (event.key === Kov3Enum.QKEY_ENTER) {
                var second = Math.trunc(dateTimeUtil.getDateTime() / DateTimeUtil.QSEC1)
                if (startKeyTime === undefined || startKeyTime > second + 1)
                    startKeyTime = second
                else if (second > startKeyTime + 2)
                    Qt.callLater(form.closeWindow)
            } else {
                startKeyTime = undefined
            }
        }
        if (!hasPrinter())
            return
        if (isAltState() && (event.key === Kov3Enum.QKEY_ARR_UP || event.key === Kov3Enum.QKEY_ARR_DOWN)) {
            event.accepted = true
            var tenth = Math.trunc(dateTimeUtil.getDateTime() / DateTimeUtil.QDEC1)
            if (printerAutorepeatTime === undefined || Math.abs(tenth - printerAutorepeatTime) > 1) {
                printerAutorepeatTime = tenth
                feedPaper(event.key)
            }
        }
    }

    function handleKeyPress(event) {
        if (isKeysBlocked()) {
            event.accepted = true
            return
        }
        var copy = {
            key: event.key,
            text: event.text,
            modifiers: event.modifiers,
            nativeScanCode: event.nativeScanCode,
            isAutoRepeat: event.isAutoRepeat,
            count: event.count,
            accepted: event.accepted
        }
        if (event.isAutoRepeat) {
            handleAutoRepeat(event)
            return
        }
        var shift = (event.modifiers & Qt.ShiftModifier) !== 0
        if (!shift) {
            copy.key = checkKeyPressed(event.key)
            if (copy.key === 0)
                return
        }
        if (appEmulator && (event.modifiers & Qt.ControlModifier) && event.key === Qt.Key_F12) {
            if (application.currentLanguage !== "en_EN") {
                messageBox.show(qsTr("Please select English"), 1500)
                return
            }
            saveSnapshot()
        }
        if (isAltState() && (event.key === Kov3Enum.QKEY_ARR_UP || event.key === Kov3Enum.QKEY_ARR_DOWN)) {
            event.accepted = true
            if (!hasPrinter())
                return
            feedPaper(event.key)
        }
        if (isAcceptedWithoutMapping(event.key))
            event.accepted = true
        if (typeof mainItem !== "undefined" && mainItem && mainItem.messageBoxListCounter === 0
                && event.key === Kov3Enum.QKEY_F4 && !shift && isShowFastBarCommand) {
            buttonListRight.open = !buttonListRight.open
            return
        }
        if (event.key === Kov3Enum.QKEY_SHIFT)
            systemHw.isAltPressed = true
        if (event.key === Kov3Enum.QKEY_MENU) {
            if (drawer.opened)
                drawer.close()
            else
                drawer.open()
        }
        if (isAltState()) {
            var shortCut = shortcutFromScanCode(event.nativeScanCode)
            if (shortCut >= 0 && dropDown.setCurrentIndexByShortCut(shortCut)) {
                event.accepted = true
                Qt.callLater(dropDown.execute)
                return
            }
        }
        functionButtonPressed(copy)
    }

    function handleKeyRelease(event) {
        if (isKeysBlocked()) {
            event.accepted = true
            return
        }
        if (event.isAutoRepeat)
            return
        startKeyTime = undefined
        if (isAcceptedWithoutMapping(event.key))
            event.accepted = true
        var shift = (event.modifiers & Qt.ShiftModifier) !== 0
        if (event.key === Kov3Enum.QKEY_F4 && !shift && isShowFastBarCommand)
            return
        if (event.key === Kov3Enum.QKEY_SHIFT)
            systemHw.isAltPressed = false
        if (isAltState() && event.key >= Kov3Enum.QKEY_0 && event.key <= Kov3Enum.QKEY_9) {
            event.accepted = true
            return
        }
        if (!isClosing)
            functionButtonReleased(event)
    }

    Keys.onPressed: (event) => form.handleKeyPress(event)
    Keys.onReleased: (event) => form.handleKeyRelease(event)
}
