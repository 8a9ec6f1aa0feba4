import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// The box of one timing line input in the tool bar. In the desktop build a
// tap on it is an impulse on that input: a falling edge at once and the
// rising edge 300 ms later.
Rectangle {
    id: rectChannel

    property int channelNumber: 0
    property int status: OrvixEnum.STATE_LINE_OK
    property bool isFalling: false

    // The tool bar has started the pulse of the press being delivered now;
    // the box's own press, which follows in the same delivery, takes it over.
    property bool relayPending: false
    // The pulse of the box's current press came from the tool bar.
    property bool pressRelayed: false

    width: 28
    height: 28
    radius: 3
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    color: Style.colorLevel0_Over

    function isActive() {
        return (typeof appEmulator !== "undefined" && appEmulator === true)
                || (typeof isDebug !== "undefined" && isDebug === true)
    }

    function eventType() {
        switch (rectChannel.channelNumber) {
        case 1:
            return EventGenerator.EVT_GEN_TYPE_C1
        case 3:
            return EventGenerator.EVT_GEN_TYPE_C3
        case 4:
            return EventGenerator.EVT_GEN_TYPE_C4
        }
        return EventGenerator.EVT_GEN_TYPE_C0
    }

    function pulseColor() {
        switch (rectChannel.channelNumber) {
        case 0:
            return Style.colorGreen
        case 1:
            return Style.colorRed
        case 3:
            return Style.colorYellow
        case 4:
            return Style.colorBlue
        }
        return Style.colorLevel0_Over
    }

    function lockIcon() {
        switch (rectChannel.channelNumber) {
        case 0:
        case 1:
        case 3:
        case 4:
            return getIcon("StatusBar_C" + rectChannel.channelNumber + "Status_locked")
        }
        return ""
    }

    // One pulse; presses while one runs are ignored.
    function generateEvent() {
        if (rectChannel.isFalling)
            return
        rectChannel.isFalling = true
        eventGenerator.generateEvent(eventType(), true)
        risingTimer.start()
    }

    function clearRelay() {
        rectChannel.relayPending = false
    }

    Timer {
        id: risingTimer
        interval: 300
        repeat: false
        onTriggered: {
            if (!rectChannel.isFalling)
                return
            rectChannel.isFalling = false
            eventGenerator.generateEvent(rectChannel.eventType(), false)
        }
    }

    Text {
        id: txtChannel
        objectName: "txtChannel"
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        text: "C" + rectChannel.channelNumber
        font.family: Style.fontDefault
        font.pixelSize: 20
        font.bold: true
        color: Style.colorLevel6_Over
    }

    SvgImage {
        id: lockImage
        objectName: "lockImage"
        width: 23
        height: 27
        anchors.centerIn: parent
        source: rectChannel.lockIcon()
        visible: false
    }

    MouseAreaItem {
        id: mouseArea
        objectName: "mouseArea"
        anchors.fill: parent

        onPressed: {
            rectChannel.pressRelayed = rectChannel.relayPending
            rectChannel.relayPending = false
        }
        // One physical press gives one pulse: the tool bar's relay has
        // started it already when the press began there.
        onPressedEvent: {
            if (!rectChannel.isActive())
                return
            if (rectChannel.pressRelayed) {
                rectChannel.pressRelayed = false
                return
            }
            rectChannel.generateEvent()
        }
    }

    Connections {
        target: typeof mainItem !== "undefined" ? mainItem : null
        ignoreUnknownSignals: true
        function onToolbarPressed(x, y) {
            if (!rectChannel.isActive() || !isInside(rectChannel, x, y))
                return
            rectChannel.generateEvent()
            rectChannel.relayPending = true
            Qt.callLater(rectChannel.clearRelay)
        }
    }

    states: [
        State {
            name: "ok"
            when: rectChannel.status === OrvixEnum.STATE_LINE_OK
            PropertyChanges { target: rectChannel; color: Style.colorLevel0_Over }
            PropertyChanges { target: txtChannel; color: Style.colorLevel6_Over; visible: true }
            PropertyChanges { target: lockImage; visible: false }
        },
        State {
            name: "falling"
            when: rectChannel.status === OrvixEnum.STATE_LINE_FALLING
            PropertyChanges { target: rectChannel; color: Style.colorLevel0_Over }
            PropertyChanges { target: txtChannel; color: rectChannel.pulseColor(); visible: true }
            PropertyChanges { target: lockImage; visible: false }
        },
        State {
            name: "locked"
            when: rectChannel.status === OrvixEnum.STATE_LINE_LOCKED
            PropertyChanges { target: rectChannel; color: Style.colorYellow }
            PropertyChanges { target: txtChannel; visible: false }
            PropertyChanges { target: lockImage; visible: true }
        },
        State {
            name: "error"
            when: rectChannel.status === OrvixEnum.STATE_LINE_ERROR
            PropertyChanges { target: rectChannel; color: Style.colorRed }
            PropertyChanges { target: txtChannel; color: Style.colorLevel6_Over; visible: true }
            PropertyChanges { target: lockImage; visible: false }
        }
    ]
}
