import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// One key of the on-screen keyboard. A short tap reports `pressed()` (and
// posts `key` when one is set, with multi-tap alternatives in `subText`); a
// press held 1 s or longer types nothing.
Item {
    id: customKeyButton

    width: 55
    height: 55

    property string text: ""
    property var subText: []
    property string imageSource: ""
    property var key: undefined
    property bool closeKeyboard: false
    property int fontPixelSize: 40
    property bool inChanging: false
    property int subTextIndex: 0
    property color keyColor: Style.colorLevel6_Base
    property var virtualKeyboard: undefined

    signal pressed()
    signal released()
    signal close()

    function receiver() {
        return virtualKeyboard !== undefined && virtualKeyboard !== null ? virtualKeyboard.virtualKeyboardItem : undefined
    }

    function hasSubText() {
        return subText !== undefined && subText !== null && subText.length > 0
    }

    onInChangingChanged: {
        if (!inChanging)
            subTextIndex = 0
    }

    // The multi-tap window.
    Timer {
        id: timerT9
        interval: 1000
        repeat: false
        running: customKeyButton.inChanging
        onTriggered: customKeyButton.inChanging = false
    }

    Row {
        id: rowText
        anchors.centerIn: parent

        Text {
            id: label
            text: customKeyButton.text
            color: customKeyButton.keyColor
            font.pixelSize: customKeyButton.fontPixelSize
        }

        Text {
            id: subLabel
            text: customKeyButton.hasSubText() ? customKeyButton.subText.join("") : ""
            color: customKeyButton.keyColor
            font.pixelSize: 20
            leftPadding: 3
            width: spaces.advanceWidth + 3
            visible: customKeyButton.hasSubText()
        }
    }

    TextMetrics {
        id: spaces
        font.pixelSize: 20
        text: "    "
    }

    Image {
        anchors.fill: parent
        fillMode: Image.Pad
        source: customKeyButton.imageSource
        visible: customKeyButton.imageSource !== ""
    }

    Rectangle {
        id: rectPress
        anchors.horizontalCenter: parent.horizontalCenter
        height: parent.height
        width: Math.max(parent.width, rowText.width)
        color: Style.colorLevel6_Base
        opacity: 0

        Behavior on opacity {
            OpacityAnimator {
                duration: 200
                easing.type: Easing.OutCubic
            }
        }
    }

    MouseAreaItem {
        id: keyMouseArea
        anchors.fill: parent

        property bool isPressed: false

        function releaseButton() {
            if (!isPressed)
                return
            isPressed = false
            if (customKeyButton.closeKeyboard)
                return
            if (!customKeyButton.hasSubText() && customKeyButton.key !== undefined)
                keyEmitter.releaseKey(customKeyButton.key, customKeyButton.receiver())
            customKeyButton.released()
            rectPress.opacity = 0
        }

        onPressedEvent: {
            if (customKeyButton.closeKeyboard) {
                customKeyButton.close()
                return
            }
            var target = customKeyButton.receiver()
            if (customKeyButton.hasSubText() && customKeyButton.inChanging) {
                if (customKeyButton.subTextIndex < customKeyButton.subText.length) {
                    keyEmitter.pressKey(Kov3Enum.QKEY_BACK, target)
                    var next = customKeyButton.subText[customKeyButton.subTextIndex]
                    customKeyButton.subTextIndex += 1
                    keyEmitter.pressKey(keyEmitter.getKeyFromString(next), target, next)
                    timerT9.restart()
                }
            } else if (customKeyButton.key !== undefined) {
                keyEmitter.pressKey(customKeyButton.key, target)
                if (customKeyButton.hasSubText())
                    customKeyButton.inChanging = true
            }
            customKeyButton.pressed()
            rectPress.opacity = 1
            isPressed = true
        }

        onReleasedEvent: releaseButton()

        Timer {
            interval: 1000
            repeat: false
            running: keyMouseArea.isPressed
            onTriggered: keyMouseArea.releaseButton()
        }
    }
}
