import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// Opening, keys and closing of the locked-events box. Up and Down choose the
// impulse, Left and Right the kinds the all-lines dialog acts on; a function
// key with a caption, Enter or Escape answers with the selected row and the
// kind filter, then the box closes. The native caller deletes it.
RawEventsBoxForm {
    id: box

    readonly property var kindFilterNames: [qsTr("All kinds"), qsTr("Start"), qsTr("Lap"), qsTr("Stop")]
    // The flag bits of start, lap and stop, in the order of the filter.
    readonly property var kindBits: [0, 0x1, 0x2, 0x4]

    kindFilterText: kindFilterNames[kindFilter]

    function textOf(value) {
        return value === undefined || value === null ? "" : String(value)
    }

    function numberOf(value) {
        var n = Number(value)
        return value === undefined || value === null || isNaN(n) ? 0 : n
    }

    function twoDigits(n) {
        return (n < 10 ? "0" : "") + n
    }

    // The time of day of an impulse (ticks of 1/50000 s).
    function timeText(ticks) {
        if (ticks === undefined || ticks === null || ticks === "")
            return "--:--:--.---"
        var ms = Math.floor(Number(ticks) / 50) % 86400000
        if (ms < 0)
            ms += 86400000
        var fraction = String(ms % 1000)
        while (fraction.length < 3)
            fraction = "0" + fraction
        var s = Math.floor(ms / 1000)
        return twoDigits(Math.floor(s / 3600)) + ":" + twoDigits(Math.floor(s / 60) % 60) + ":"
                + twoDigits(s % 60) + "." + fraction
    }

    function kindText(flag) {
        var f = Number(flag)
        if (f & 0x1)
            return qsTr("Start")
        if (f & 0x4)
            return qsTr("Stop")
        if (f & 0x2)
            return qsTr("Lap")
        return ""
    }

    function passesFilter(flag) {
        return kindFilter === 0 || (Number(flag) & kindBits[kindFilter]) !== 0
    }

    function setVisible(strLineName, strTitle, strF1, strF2, strF3, strF4, strF5, escapeKey) {
        lineName = textOf(strLineName)
        headerText = textOf(strTitle)
        textF1 = textOf(strF1)
        textF2 = textOf(strF2)
        textF3 = textOf(strF3)
        textF4 = textOf(strF4)
        textF5 = textOf(strF5)
        escKey = numberOf(escapeKey)
        kindFilter = 0
        listView.currentIndex = listView.count > 0 ? 0 : -1
        visible = true
        if (typeof stack !== "undefined" && stack)
            stack.enabled = false
        forceActiveFocus()
        opening()
    }

    function setFocus() {
        forceActiveFocus()
    }

    function answer(key) {
        if (isClosing)
            return
        setResult(key, listView.currentIndex, kindFilter)
        setClose()
    }

    function setClose() {
        isClosing = true
        visible = false
        closing()
        if (typeof mainItem !== "undefined" && mainItem)
            mainItem.setFocusAfterClosingMessageBox()
    }

    // The answer a pressed key gives, 0 for none.
    function answerFor(key) {
        var captions = [textF1, textF2, textF3, textF4, textF5]
        var n = key - Kov3Enum.QKEY_F1
        if (n >= 0 && n < 5)
            return captions[n] !== "" ? key : 0
        if (key === Kov3Enum.QKEY_ESCAPE)
            return escKey !== 0 ? escKey : key
        if (key === Kov3Enum.QKEY_RETURN || key === Kov3Enum.QKEY_ENTER)
            return key
        return 0
    }

    function handleKey(event) {
        if (isClosing)
            return
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
            event.accepted = true
            if (event.key === Qt.Key_Up)
                listView.decrementCurrentIndex()
            else
                listView.incrementCurrentIndex()
            return
        }
        if (event.key === Qt.Key_Left || event.key === Qt.Key_Right) {
            event.accepted = true
            if (kindFilterShown)
                kindFilter = (kindFilter + (event.key === Qt.Key_Right ? 1 : 3)) % 4
            return
        }
        // A held key answers once.
        if (event.isAutoRepeat) {
            event.accepted = true
            return
        }
        var result = answerFor(event.key)
        if (result === 0)
            return
        event.accepted = true
        answer(result)
    }

    Keys.onPressed: (event) => box.handleKey(event)

    rowDelegate: Rectangle {
        required property int index
        required property var model
        width: ListView.view ? ListView.view.width : 0
        height: 40
        color: ListView.isCurrentItem ? Style.colorGreen : "transparent"
        opacity: box.passesFilter(model.Flag) ? 1 : 0.4

        Text {
            anchors.fill: parent
            anchors.leftMargin: 5
            anchors.rightMargin: 5
            verticalAlignment: Text.AlignVCenter
            font.family: Style.fontDefault
            font.pixelSize: 24
            color: Style.colorFocus6_Base
            text: box.timeText(model.Ticks) + "  " + box.kindText(model.Flag)
                  + (model.BibNumber ? "  #" + model.BibNumber : "")
        }

        MouseArea {
            anchors.fill: parent
            onClicked: box.listView.currentIndex = index
        }
    }

    // The top box keeps the keys; a box below lets them go.
    onActiveFocusChanged: {
        if (activeFocus || isClosing || !visible)
            return
        if (typeof application !== "undefined" && application && application.isClosing)
            return
        if (typeof mainItem === "undefined" || !mainItem)
            return
        if (mainItem.checkLastMessageBox(objectName))
            forceActiveFocus()
    }
}
