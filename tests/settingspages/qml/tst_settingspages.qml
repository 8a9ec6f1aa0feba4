import QtQuick
import QtQuick.Controls
import QtTest
import veltrano.Kov3 1.0
import "qrc:/forms"

// A page stack as the shell keeps it, with the host of the input box; the
// pages are pushed by path and driven by keys.
Item {
    id: applicationQML
    width: 480
    height: 854

    property int defaultWidth: 480
    property int defaultHeight: 854
    property int toolBarHeight: 32
    property var raceQML: undefined

    function isApplicationForm(formName) {
        return false
    }

    function saveSnapshot() {
    }

    function setCursorPosition(position, text, toBegin) {
        return position
    }

    Utils {
        id: utils
    }

    DateTimeUtil {
        id: dateTimeUtil
    }

    QtObject {
        id: mainForm
        property var activeFocusItem: null
        property var activeFocusControl: null
        property var editActiveControl: undefined
        // While set, going back is refused, as within the shell's hold-off.
        property bool refuseBack: false

        function pushMenu(formPath, parameters) {
            var url = String(formPath)
            if (url.indexOf("qrc:") !== 0 && url.indexOf("file:") !== 0)
                url = "qrc:/" + url
            return stack.push(url, parameters === undefined ? {} : parameters, StackView.Immediate)
        }

        function backPressed(quitFromTimingMenu, force) {
            if (refuseBack || stack.depth <= 1)
                return
            stack.currentItem.popping()
            stack.pop(StackView.Immediate)
        }
    }

    QtObject {
        id: messageBox
        function show(text, timeout) {
        }
    }

    QtObject {
        id: drawer
        property bool opened: false
        function open() {
        }
        function close() {
        }
    }

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: Item {
            objectName: "initialPage"
        }
        onCurrentItemChanged: {
            if (currentItem && currentItem.defaultFocusItem)
                currentItem.defaultFocusItem.forceActiveFocus()
        }
    }

    // What the native input box looks for in the window.
    Item {
        id: mainItem
        objectName: "mainItem"
        anchors.fill: parent
        z: 10
        property int messageBoxListCounter: 0
        property var lastBox: null

        function addInputBox() {
            var box = compInputBox.createObject(mainItem)
            box.anchors.fill = mainItem
            box.visibleChanged.connect(function() {
                if (!box.visible && lastBox === box) {
                    lastBox = null
                    --messageBoxListCounter
                }
            })
            lastBox = box
            ++messageBoxListCounter
            return box
        }

        function getLastMessageBox() {
            return lastBox
        }

        function removeMessageBox(box) {
        }

        function setFocusAfterClosingMessageBox() {
            stack.enabled = true
            if (stack.currentItem && stack.currentItem.defaultFocusItem)
                stack.currentItem.defaultFocusItem.forceActiveFocus()
        }

        Component {
            id: compInputBox
            InputBox {
                Component.onDestruction: mainItem.removeMessageBox(this)
            }
        }
    }

    SignalSpy {
        id: infoSpy
        target: infoBarMessage
        signalName: "showInfoMessage"
    }

    TestCase {
        id: testCase
        name: "SettingsPages"
        when: windowShown

        property var pending: []

        Timer {
            id: operator
            interval: 30
            repeat: true
            // Each step runs once the box of the waiting call is there.
            onTriggered: {
                if (testCase.pending.length === 0 || mainItem.messageBoxListCounter === 0)
                    return
                var step = testCase.pending.shift()
                step()
                if (testCase.pending.length === 0)
                    stop()
            }
        }

        function initTestCase() {
            setup.useWindowOf(mainItem)
        }

        function cleanup() {
            mainForm.refuseBack = false
            // A Shift whose release reached a page already gone stays held.
            systemHw.isAltPressed = false
            while (stack.depth > 1)
                stack.pop(StackView.Immediate)
            application.dateFormat = Kov3Enum.DATE_FORMAT_DD_MM_YYYY
            infoSpy.clear()
        }

        function openPage(path, parameters) {
            var page = mainForm.pushMenu(path, parameters)
            verify(page, path)
            tryVerify(function() { return page.listView.activeFocus }, 2000, "the list has the keys")
            if (page.listModel.count > 0)
                tryVerify(function() { return page.listView.itemAtIndex(page.listModel.count - 1) !== null }, 2000)
            return page
        }

        function moveTo(list, index) {
            for (var n = 0; n < 100 && list.currentIndex < index; ++n)
                keyClick(Qt.Key_Down)
            for (var m = 0; m < 100 && list.currentIndex > index; ++m)
                keyClick(Qt.Key_Up)
            compare(list.currentIndex, index, "stack enabled " + stack.enabled + ", alt " + systemHw.isAltPressed
                    + ", focus " + list.activeFocus)
        }

        function typeText(text) {
            for (var n = 0; n < text.length; ++n)
                keyClick(text.charAt(n))
        }

        function rowText(page, row) {
            var delegate = page.listView.itemAtIndex(row)
            if (delegate.isChoice)
                return findChild(delegate, "settingValue").text
            var name = delegate.isTime ? "txtTime" : delegate.isDate ? "txtDate" : "txtValue"
            return findChild(delegate, name).text
        }

        function lastSaved(page) {
            return page.saved.length > 0 ? page.saved[page.saved.length - 1] : undefined
        }

        // ---- Settings page base ----

        // Row, keys (text typed; "!" names a key), what saveSetting received
        // ("none": nothing) and the text shown afterwards.
        function test_rowKinds_data() {
            var sec = DateTimeUtil.QSEC1
            return [
                { tag: "choice picked", row: 0, keys: ["!Return", "!Down", "!Return"], saved: 1, shown: "On" },
                { tag: "choice cancelled", row: 0, keys: ["!Return", "!Down", "!F1"], saved: 0, shown: "Off" },
                { tag: "number without limits", row: 2, keys: ["!Return", "42", "!Return"], saved: 42, shown: "42" },
                { tag: "number above max", row: 3, keys: ["!Return", "!Delete", "101", "!Return"], saved: "none",
                  editing: true },
                { tag: "number at max", row: 3, keys: ["!Return", "!Delete", "100", "!Return"], saved: 100, shown: "100" },
                { tag: "number below min", row: 3, keys: ["!Return", "!Delete", "0", "!Return"], saved: "none",
                  editing: true },
                { tag: "number emptied, no undefined", row: 3, keys: ["!Return", "!Delete", "!Return"], saved: "none",
                  shown: "5" },
                { tag: "number emptied, undefined allowed", row: 4, keys: ["!Return", "!Delete", "!Return"],
                  saved: undefined, shown: "" },
                { tag: "number confirmed by F3", row: 4, keys: ["!Return", "!Delete", "0", "!F3"], saved: 0, shown: "0" },
                { tag: "number cancelled by F1", row: 4, keys: ["!Return", "!Delete", "9", "!F1"], saved: "none",
                  shown: "7" },
                { tag: "time", row: 5, keys: ["!Return", "123456", "!Return"], saved: (12 * 3600 + 34 * 60 + 56) * sec,
                  shown: "12:34:56" },
                { tag: "time invalid", row: 5, keys: ["!Return", "996", "!Return"], saved: undefined, shown: "" },
                { tag: "time escaped", row: 5, keys: ["!Return", "1234", "!Escape"], saved: "none", shown: "" }
            ]
        }

        function test_rowKinds(data) {
            var page = openPage(Qt.resolvedUrl("pages/KindsPage.qml").toString())
            moveTo(page.listView, data.row)
            for (var n = 0; n < data.keys.length; ++n) {
                var key = data.keys[n]
                if (key.charAt(0) === "!") {
                    keyClick(Qt["Key_" + key.substring(1)])
                    if (key === "!Return" && stack.currentItem !== page)
                        tryVerify(function() { return stack.currentItem.listView.activeFocus }, 2000)
                } else {
                    typeText(key)
                }
            }
            tryVerify(function() { return stack.currentItem === page }, 2000, "back on the page")
            if (data.saved === "none") {
                compare(page.saved.length, 0, "nothing handed on")
                verify(!page.somethingChanged)
            } else {
                compare(page.saved.length, 1)
                compare(lastSaved(page)[0], page.listModel.get(data.row).id)
                compare(lastSaved(page)[1], data.saved)
                verify(page.somethingChanged)
            }
            if (data.editing) {
                verify(page.isEditingData, "the edit stays open")
                keyClick(Qt.Key_Escape)
                verify(!page.isEditingData)
                compare(rowText(page, data.row), "5", "Escape brings back the old text")
            } else {
                verify(!page.isEditingData)
                compare(rowText(page, data.row), data.shown)
            }
        }

        // Dates read back right and entered under each date format.
        function test_dateRow_data() {
            return [
                { tag: "day first with /", format: Kov3Enum.DATE_FORMAT_DD_MM_YYYY, typed: "31122025", shown: "31/12/2025",
                  edited: "31/12/2025" },
                { tag: "month first", format: Kov3Enum.DATE_FORMAT_MM_DD_YYYY, typed: "12312025", shown: "12/31/2025",
                  edited: "12/31/2025" },
                // Dates are shown with "/" whatever the separator of the entry.
                { tag: "day first with .", format: Kov3Enum.DATE_FORMAT_DD_MM_YYYY_POINT, typed: "31122025",
                  shown: "31/12/2025", edited: "31.12.2025" }
            ]
        }

        function test_dateRow(data) {
            application.dateFormat = data.format
            var page = openPage(Qt.resolvedUrl("pages/KindsPage.qml").toString())
            moveTo(page.listView, 6)
            keyClick(Qt.Key_Return)
            verify(page.isEditingData)
            var field = findChild(page.listView.itemAtIndex(6), "txtDate")
            compare(field.displayText, page.emptyDateString, "an empty date shows the blank of its mask")
            typeText(data.typed)
            keyClick(Qt.Key_Return)
            compare(page.saved.length, 1)
            var ticks = lastSaved(page)[1]
            compare(dateTimeUtil.displayDate(ticks), data.shown)
            compare(rowText(page, 6), data.shown)
            // The same value read back into the field when it is edited again.
            keyClick(Qt.Key_Return)
            compare(field.displayText, data.edited)
            keyClick(Qt.Key_Escape)
            compare(rowText(page, 6), data.shown)
        }

        function test_setAndMenuRows() {
            var page = openPage(Qt.resolvedUrl("pages/KindsPage.qml").toString())
            compare(rowText(page, 1), "DSQ")
            moveTo(page.listView, 1)
            keyClick(Qt.Key_Return)
            var multi = stack.currentItem
            compare(multi.objectName, "MultiSelectionMenu")
            compare(multi.title, "Set")
            tryVerify(function() { return multi.listView.activeFocus }, 2000)
            keyClick(Qt.Key_F3)
            keyClick(Qt.Key_F1)
            tryVerify(function() { return stack.currentItem === page }, 2000)
            compare(lastSaved(page)[0], "set")
            compare(JSON.stringify(lastSaved(page)[1]), JSON.stringify([{ "value": 2, "text": "DSQ" }, { "value": 0, "text": "DNS" }]))
            compare(rowText(page, 1), "DNS, DSQ", "in the order of the choices")
            verify(page.somethingChanged)
            moveTo(page.listView, 7)
            verify(page.listView.itemAtIndex(7).isMenu)
            keyClick(Qt.Key_Right)
            compare(page.executed, ["menu"])
            compare(page.textF1, "BACK")
            compare(page.textF3, "SELECT")
        }

        function test_noneAndLanguageReload() {
            var page = openPage(Qt.resolvedUrl("pages/KindsPage.qml").toString(),
                                { "initial": { "currentValue": 5 } })
            var value = findChild(page.listView.itemAtIndex(0), "settingValue")
            compare(value.text, "None")
            compare(value.opacity, 0.5)
            var loads = page.loads
            application.currentLanguageChanged()
            compare(page.loads, loads + 1, "the rows are built again")
        }

        // ---- Single-choice page ----

        function openChoices(count, currentValue) {
            var values = []
            for (var n = 0; n < count; ++n)
                values.push({ "value": n, "text": "Choice " + n })
            var model = Qt.createQmlObject("import QtQuick; ListModel {}", testCase)
            model.append(values)
            var page = mainForm.pushMenu("qrc:/menu/SelectionMenu.qml",
                                         { "title": "Pick", "currentValue": currentValue, "listModel": model })
            tryVerify(function() { return page.listView.activeFocus }, 2000)
            var received = { "count": 0 }
            page.popping.connect(function() {
                received.count++
                received.value = page.currentValue
                received.cancel = page.isCancel
            })
            return { "page": page, "received": received }
        }

        function test_selectionKeys_data() {
            return [
                { tag: "Return", key: Qt.Key_Return, value: 4, cancel: false },
                { tag: "Right", key: Qt.Key_Right, value: 4, cancel: false },
                { tag: "F3", key: Qt.Key_F3, value: 4, cancel: false },
                { tag: "F4", key: Qt.Key_F4, value: 4, cancel: false },
                { tag: "Shift F4", key: Qt.Key_F4, shift: true, value: 4, cancel: false },
                { tag: "Left", key: Qt.Key_Left, value: 2, cancel: true },
                { tag: "F1", key: Qt.Key_F1, value: 2, cancel: true },
                { tag: "F2", key: Qt.Key_F2, value: 2, cancel: true },
                { tag: "Shift F2", key: Qt.Key_F2, shift: true, value: 2, cancel: true },
                { tag: "Enter", key: Qt.Key_Enter, stays: true }
            ]
        }

        function test_selectionKeys(data) {
            var opened = openChoices(6, 2)
            compare(opened.page.listView.currentIndex, 2, "the current value is the current row")
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            keyClick(data.key, data.shift ? Qt.ShiftModifier : Qt.NoModifier)
            if (data.stays) {
                compare(stack.currentItem, opened.page)
                compare(opened.received.count, 0)
                return
            }
            tryVerify(function() { return stack.currentItem !== opened.page }, 2000)
            compare(opened.received.count, 1)
            compare(opened.received.value, data.value)
            compare(opened.received.cancel, data.cancel)
        }

        function test_selectionOpening() {
            var opened = openChoices(30, 19)
            var list = opened.page.listView
            compare(list.currentIndex, 19)
            verify(list.contentY > 0, "scrolled to the current row")
            var row = list.itemAtIndex(19)
            var middle = row.y - list.contentY + row.height / 2
            verify(Math.abs(middle - list.height / 2) < row.height, "the row stands in the middle")
            mainForm.backPressed()
            // A string of the same digits marks nothing; F3 picks the first row.
            opened = openChoices(3, "1")
            tryVerify(function() { return opened.page.listView.itemAtIndex(1) !== null }, 2000)
            compare(opened.page.listView.currentIndex, 0)
            compare(opened.page.listView.itemAtIndex(1).isChosen, false)
            keyClick(Qt.Key_F3)
            compare(opened.received.value, 0)
        }

        function test_selectionRefusedBackAndRemoval() {
            var opened = openChoices(4, 1)
            tryVerify(function() { return opened.page.listView.itemAtIndex(2) !== null }, 2000)
            mainForm.refuseBack = true
            opened.page.listView.currentIndex = 2
            keyClick(Qt.Key_Return)
            compare(stack.currentItem, opened.page, "going back was refused")
            verify(opened.page.listView.itemAtIndex(2).isChosen, "the mark moved")
            mainForm.refuseBack = false
            keyClick(Qt.Key_F1)
            compare(opened.received.value, 2, "the pick survives the later cancel")
            compare(opened.received.cancel, true)
            // Removed by the shell, as a jump to timing does.
            opened = openChoices(4, 3)
            keyClick(Qt.Key_Up)
            stack.currentItem.popping()
            stack.pop(StackView.Immediate)
            compare(opened.received.value, 3)
            compare(opened.received.cancel, false)
        }

        // ---- Multiple-choice page ----

        function test_multiSelection_data() {
            return [
                { tag: "array", start: [2], toggles: [0, 2, 2], result: [0, 2] },
                { tag: "array twice", start: [1, 1], toggles: [1], result: [1] },
                { tag: "model", start: [2], toggles: [0, 2, 1], result: [0, 1], model: true }
            ]
        }

        function test_multiSelection(data) {
            var choices = Qt.createQmlObject("import QtQuick; ListModel {}", testCase)
            choices.append([{ "value": 0, "text": "DNS" }, { "value": 1, "text": "DNF" }, { "value": 2, "text": "DSQ" }])
            var parameters = { "title": "Statuses", "listModel": choices }
            var array = data.start.slice()
            var model = Qt.createQmlObject("import QtQuick; ListModel {}", testCase)
            for (var n = 0; n < data.start.length; ++n)
                model.append({ "value": data.start[n], "text": choices.get(data.start[n]).text })
            if (data.model)
                parameters.currentModel = model
            else
                parameters.currentValues = array
            var page = mainForm.pushMenu("qrc:/menu/MultiSelectionMenu.qml", parameters)
            tryVerify(function() { return page.listView.activeFocus }, 2000)
            var received
            page.popping.connect(function() {
                if (data.model) {
                    received = []
                    for (var m = 0; m < page.currentModel.count; ++m)
                        received.push(page.currentModel.get(m).value)
                } else {
                    received = page.currentValues.slice()
                }
            })
            for (var t = 0; t < data.toggles.length; ++t) {
                moveTo(page.listView, data.toggles[t])
                var before = page.textF3
                keyClick(Qt.Key_F3)
                if (!(data.tag === "array twice"))
                    verify(page.textF3 !== before, "the F3 text follows the toggle")
            }
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Right)
            compare(stack.currentItem, page, "Return and Right do nothing here")
            keyClick(Qt.Key_Left)
            compare(received, data.result)
        }

        // ---- Info page base ----

        function infoPage() {
            return openPage(Qt.resolvedUrl("pages/InfoKindsPage.qml").toString())
        }

        function answerWith(steps) {
            pending = steps
            operator.start()
        }

        function typing(text, confirmKey) {
            var steps = []
            for (var n = 0; n < text.length; ++n)
                steps.push(function(c) { return function() { keyClick(c) } }(text.charAt(n)))
            steps.push(function() { keyClick(confirmKey === undefined ? Qt.Key_F3 : confirmKey) })
            return steps
        }

        function test_insertValue_data() {
            return [
                { tag: "leading zeros", typed: "007", max: undefined, result: 7, text: "007" },
                { tag: "at max", typed: "100", max: 100, result: 100, text: "100" },
                { tag: "above max", typed: "101", max: 100, result: 55, text: "100", message: "Max is 100" },
                { tag: "cancelled", typed: "9", key: Qt.Key_F1, result: 55, text: "100" }
            ]
        }

        function test_insertValue(data) {
            var page = infoPage()
            answerWith(typing(data.typed, data.key))
            compare(page.insertValue("port", "Port", 55, data.max), data.result)
            compare(page.getListModelValue("port", "text"), data.text)
            if (data.message !== undefined) {
                compare(infoSpy.count, 1)
                compare(infoSpy.signalArguments[0][0], data.message)
                compare(infoSpy.signalArguments[0][1], 3000)
            } else {
                compare(infoSpy.count, 0)
            }
        }

        function test_insertIPAddress_data() {
            return [
                { tag: "empty start cancelled", start: "", typed: "", key: Qt.Key_F1, result: "" },
                { tag: "cancelled", start: "10.0.0.1", typed: "1", key: Qt.Key_F1, result: "10.0.0.1" },
                // The digits fill the mask's groups from the first one.
                { tag: "typed over the blank", start: "", typed: "192168001010", result: "192.168.1.10" },
                { tag: "typed over an address", start: "10.0.0.1", typed: "172016000009", result: "172.16.0.9" },
                { tag: "group above 255", start: "10.0.0.1", typed: "300000000001", result: "10.0.0.1",
                  message: "Format must be <0..255>.<0..255>.<0.255>.<0..255>" }
            ]
        }

        function test_insertIPAddress(data) {
            var page = infoPage()
            var seen = ""
            var steps = typing(data.typed, data.key)
            steps.unshift(function() { seen = mainItem.lastBox.textField.displayText })
            answerWith(steps)
            compare(page.insertIPAddress(data.start), data.result)
            if (data.start === "")
                compare(seen, "000.000.000.000")
            if (data.message !== undefined) {
                compare(infoSpy.count, 1)
                compare(infoSpy.signalArguments[0][0], data.message)
                compare(page.getListModelValue("ipAddress", "text"), "")
            } else {
                compare(infoSpy.count, 0)
                compare(page.getListModelValue("ipAddress", "text"), data.key === undefined ? data.result : "")
            }
        }

        function test_isValidIPv4_data() {
            return [
                { tag: "plain", ip: "10.0.0.1", valid: true },
                { tag: "zeros", ip: "0.0.0.0", valid: true },
                { tag: "top", ip: "255.255.255.255", valid: true },
                { tag: "three parts", ip: "10.0.0", valid: false },
                { tag: "five parts", ip: "10.0.0.1.2", valid: false },
                { tag: "leading zero", ip: "10.00.0.1", valid: false },
                { tag: "above 255", ip: "10.0.0.256", valid: false },
                { tag: "space", ip: "10.0. 0.1", valid: false },
                { tag: "sign", ip: "+1.0.0.1", valid: false },
                { tag: "exponent", ip: "1e2.0.0.1", valid: false },
                { tag: "empty part", ip: "10..0.1", valid: false }
            ]
        }

        function test_isValidIPv4(data) {
            var page = infoPage()
            compare(page.isValidIPv4(data.ip), data.valid)
        }

        function test_infoRows() {
            var page = infoPage()
            compare(findChild(page.listView.itemAtIndex(0), "infoValue").text, "On")
            compare(page.listView.itemAtIndex(1).rightImageName, "InputField_lock")
            compare(page.listView.itemAtIndex(2).rightImageName, "InputField_edit")
            moveTo(page.listView, 1)
            verify(!page.canSelect())
            keyClick(Qt.Key_Return)
            compare(stack.currentItem, page, "a locked choice opens nothing")
            compare(page.executed, ["locked"])
            page.forceActiveFocus()
            verify(page.canSelect(), "an unfocused list can always select")
            page.listView.forceActiveFocus()
            moveTo(page.listView, 0)
            keyClick(Qt.Key_Return)
            compare(stack.currentItem.title, "Mode")
            keyClick(Qt.Key_F1)
            compare(page.saved, [["mode", 1]], "a cancel hands on the value passed in")
        }

        // ---- The device's own pages ----

        function test_languageAndRegion() {
            application.currentLanguage = "en_EN"
            var page = openPage("menuItems/MyOrvixLanguageAndRegionMenu.qml")
            compare(rowText(page, 0), "English")
            var languageSpy = Qt.createQmlObject("import QtTest; SignalSpy { signalName: 'currentLanguageChanged' }", testCase)
            languageSpy.target = application
            moveTo(page.listView, 0)
            keyClick(Qt.Key_Return)
            var choices = stack.currentItem
            compare(choices.listModel.get(1).text, "Deutsch")
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            tryVerify(function() { return stack.currentItem === page }, 2000)
            compare(application.currentLanguage, "de_DE")
            compare(languageSpy.count, 1)
            tryVerify(function() { return page.listView.itemAtIndex(0) !== null })
            compare(rowText(page, 0), "Deutsch", "the rows were built again")
            // The same language again writes nothing.
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Return)
            tryVerify(function() { return stack.currentItem === page }, 2000)
            compare(languageSpy.count, 1)
            application.currentLanguage = "en_EN"
            // Date format.
            moveTo(page.listView, 1)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            tryVerify(function() { return stack.currentItem === page }, 2000)
            compare(application.dateFormat, Kov3Enum.DATE_FORMAT_DD_MM_YYYY_POINT)
            compare(rowText(page, 1), "DD.MM.YYYY")
        }

        function test_notifications() {
            application.beepEnabled = false
            var page = openPage("menuItems/MyOrvixNotificationsMenu.qml")
            compare(rowText(page, 0), "Disabled")
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            tryVerify(function() { return stack.currentItem === page }, 2000)
            verify(application.beepEnabled)
            application.beepEnabled = false
        }

        function screenRow(page, id) {
            for (var n = 0; n < page.listModel.count; ++n) {
                if (page.listModel.get(n).id === id)
                    return n
            }
            return -1
        }

        function test_screen() {
            systemHw.ambientLightEnabled = false
            systemHw.brightness = 7
            application.isTapHandlerEnabled = false
            var page = openPage("menuItems/MyOrvixScreenMenu.qml")
            var brightness = screenRow(page, "brightness")
            verify(brightness > 0)
            compare(findChild(page.listView.itemAtIndex(brightness), "infoValue").text, "70%")
            moveTo(page.listView, brightness)
            keyClick(Qt.Key_Return)
            moveTo(stack.currentItem.listView, 3)
            compare(stack.currentItem.listModel.get(3).text, "30%")
            keyClick(Qt.Key_Return)
            tryVerify(function() { return stack.currentItem === page }, 2000)
            compare(systemHw.brightness, 3)
            // Touch point: Enable stands first.
            var touch = screenRow(page, "touchPoint")
            moveTo(page.listView, touch)
            keyClick(Qt.Key_Return)
            compare(stack.currentItem.listModel.get(0).text, "Enable")
            moveTo(stack.currentItem.listView, 0)
            keyClick(Qt.Key_Return)
            tryVerify(function() { return stack.currentItem === page }, 2000)
            verify(application.isTapHandlerEnabled)
            // Automatic brightness takes the Brightness row away, manual brings it back.
            moveTo(page.listView, screenRow(page, "brightnessMode"))
            keyClick(Qt.Key_Return)
            moveTo(stack.currentItem.listView, 1)
            keyClick(Qt.Key_Return)
            tryVerify(function() { return screenRow(page, "brightness") === -1 }, 2000)
            verify(systemHw.ambientLightEnabled)
            tryVerify(function() { return page.listView.activeFocus }, 2000)
            moveTo(page.listView, screenRow(page, "brightnessMode"))
            keyClick(Qt.Key_Return)
            moveTo(stack.currentItem.listView, 0)
            keyClick(Qt.Key_Return)
            tryVerify(function() { return screenRow(page, "brightness") !== -1 }, 2000)
            compare(page.listModel.get(screenRow(page, "brightness")).currentValue, 30)
            application.isTapHandlerEnabled = false
        }

        function test_about_data() {
            return [{ tag: "F1", key: Qt.Key_F1 }, { tag: "F2", key: Qt.Key_F2 }, { tag: "F3", key: Qt.Key_F3 },
                    { tag: "F4", key: Qt.Key_F4 }]
        }

        function test_about(data) {
            var page = openPage("menuItems/MyOrvixAboutMenu.qml")
            compare(page.listModel.count, 2)
            compare(page.listModel.get(0).header, "VERSION")
            compare(page.listModel.get(0).text, application.getVersionNumber())
            verify(page.listModel.get(0).text !== "")
            compare(page.listModel.get(1).header, "VERSION DATE")
            compare(page.listModel.get(1).text, application.getAppBuildDate())
            keyClick(Qt.Key_Return)
            compare(stack.currentItem, page)
            keyClick(data.key)
            tryVerify(function() { return stack.currentItem !== page }, 2000, "every function key goes back")
        }

        function test_myOrvixMenu() {
            var page = openPage("menuItems/MyOrvixMenu.qml")
            var targets = []
            for (var n = 0; n < page.listModel.count; ++n)
                targets.push(page.listModel.get(n).deeperMenu)
            compare(targets, ["menuItems/MyOrvixLanguageAndRegionMenu.qml", "menuItems/MyOrvixNotificationsMenu.qml",
                              "menu/Shortcuts.qml", "menuItems/MyOrvixScreenMenu.qml",
                              "menuItems/MyOrvixSystemStatusMenu.qml", "menuItems/MyOrvixAboutMenu.qml"])
            moveTo(page.listView, 3)
            keyClick(Qt.Key_Return)
            compare(stack.currentItem.objectName, "MyOrvixScreenMenu")
        }
    }
}
