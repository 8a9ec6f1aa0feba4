import QtQuick
import QtQuick.Controls
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The start or the finish line of the stopwatch screen: the bib waiting on the
// line, its time, the impulses buffered on the line, the group (start) or the
// rank (finish) and the gauge of the confirm window. The screen writes every
// value from the program's signals; the panel only shows them.
FocusScope {
    id: panel

    property int itemIndex: 0
    property int status: 0
    property string image: ""
    property alias bibNumber: inputNumber.text
    property int rank: 0
    property int run: 0
    property string queueCount: "1"
    property string text: ""
    property var runningTime
    property string runningTimeString: ""
    property string gap: ""
    property var time
    property int logicalChannel: 0
    property int flag: 0
    property string categoryHeader: qsTr("Group")
    property string category: ""
    property color color: Style.colorGreen
    property int gaugeValue: -1
    property int gaugeMaxValue: 10
    property alias inputNumber: inputNumber

    readonly property bool isGaugeRunning: gaugeValue !== -1 && gaugeValue !== gaugeMaxValue
    readonly property bool isRankShown: itemIndex === Kov3Enum.QSTOP
    readonly property bool isForerunner: typeof currentRace !== "undefined" && currentRace !== null
                                         && currentRace.isForerunnerEnabled === true
    readonly property bool isSidePanelOpen: typeof buttonListRight !== "undefined" && buttonListRight !== null
                                            && buttonListRight.open === true
    readonly property color numberTextColor: panel.activeFocus ? Style.colorFocus1_Base
                                                               : (isGaugeRunning ? Style.colorAccent_Base
                                                                                 : Style.colorLevel6_Base)
    readonly property string forerunnerText: qsTr("F", "Forerunner")
                                             + (typeof application !== "undefined" && application
                                                ? application.languageChanged : "")

    signal checkBibNumberFocus(var control)

    height: 106
    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.leftMargin: 5
    anchors.rightMargin: 5

    function getBibNumber() {
        var value = parseInt(inputNumber.text, 10)
        return isNaN(value) ? 0 : value
    }

    // A line that starts again, or that ends without a result, shows no rank
    // until the program reports a new one.
    onStatusChanged: {
        var resetting = STEnum.ROW_STATUS_RUNNING | STEnum.ROW_STATUS_CLEARED | STEnum.ROW_STATUS_DNF
                | STEnum.ROW_STATUS_DNS | STEnum.ROW_STATUS_DSQ
        if ((status & resetting) !== 0)
            rank = 0
    }

    Rectangle {
        id: background
        anchors.fill: parent
        radius: 10
        color: panel.color

        Column {
            anchors.fill: parent
            anchors.margins: 10
            spacing: 10

            Item {
                id: headerLine
                width: parent.width
                height: 27

                SvgImage {
                    id: imgHeader
                    width: 24
                    height: 24
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    source: getIcon(panel.image)
                    color: Style.colorLevel6_Base
                }

                Text {
                    id: txtTitle
                    anchors.left: imgHeader.right
                    anchors.leftMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    text: panel.text
                    font.family: Style.fontDefault
                    font.bold: true
                    font.pixelSize: 20
                    color: Style.colorLevel6_Base
                }

                Text {
                    id: txtRank
                    objectName: "txtRank"
                    anchors.left: txtTitle.right
                    anchors.leftMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    visible: panel.isRankShown
                    text: (panel.isSidePanelOpen ? qsTr("RK") : qsTr("Rank")) + " "
                          + (panel.rank === 0 ? "-" : String(panel.rank))
                    font.family: Style.fontDefault
                    font.bold: true
                    font.pixelSize: 18
                    color: Style.colorLevel6_Base
                }

                Row {
                    id: rowRight
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 0

                    Text {
                        id: txtCategoryHeader
                        objectName: "txtCategoryHeader"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: panel.category !== ""
                        text: panel.categoryHeader
                        font.family: Style.fontDefault
                        font.bold: true
                        font.pixelSize: 20
                        color: Style.colorLevel6_Base
                    }

                    Item {
                        width: 4
                        height: 1
                        visible: txtCategoryHeader.visible
                    }

                    Text {
                        id: txtCategory
                        objectName: "txtCategory"
                        anchors.verticalCenter: parent.verticalCenter
                        text: panel.category
                        font.family: Style.fontNumbers
                        font.pixelSize: 18
                        color: Style.colorLevel6_Base
                    }

                    Item {
                        width: 10
                        height: 1
                        visible: panel.category !== "" && panel.queueCount !== ""
                    }

                    Text {
                        id: txtBuffer
                        objectName: "txtBuffer"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: panel.queueCount !== ""
                        text: qsTr("Buffer")
                        font.family: Style.fontDefault
                        font.bold: true
                        font.pixelSize: 20
                        color: Style.colorLevel6_Base
                    }

                    Item {
                        width: 6
                        height: 1
                        visible: txtBuffer.visible
                    }

                    Text {
                        id: txtQueueCount
                        objectName: "txtQueueCount"
                        anchors.verticalCenter: parent.verticalCenter
                        text: panel.queueCount
                        font.family: Style.fontNumbers
                        font.pixelSize: 18
                        color: Style.colorLevel6_Base
                    }
                }
            }

            Item {
                id: numberLine
                width: parent.width
                height: 49

                Rectangle {
                    id: rectNumber
                    objectName: "rectNumber"
                    width: 106
                    height: parent.height
                    radius: 4
                    clip: true
                    color: {
                        if (panel.activeFocus) {
                            var accent = Style.colorFocusA_Base
                            return panel.isGaugeRunning ? Qt.rgba(accent.r, accent.g, accent.b, 0.5) : accent
                        }
                        var level = Style.colorLevel2_Base
                        return Qt.rgba(level.r, level.g, level.b, 0.5)
                    }

                    Text {
                        anchors.fill: parent
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: "#"
                        color: inputNumber.color
                        font: inputNumber.font
                        opacity: 0.5
                        visible: !inputNumber.activeFocus && inputNumber.text === ""
                    }

                    LineInput {
                        id: inputNumber
                        objectName: "inputNumber"
                        anchors.fill: parent
                        horizontalAlignment: TextInput.AlignHCenter
                        verticalAlignment: TextInput.AlignVCenter
                        color: panel.numberTextColor
                        font.family: Style.fontMedium
                        font.pixelSize: 32
                        inputMethodHints: Qt.ImhDigitsOnly
                        validator: IntValidator {
                            bottom: 0
                            top: Kov3Enum.QMAX_ATHLETE_NUMBER
                        }
                        maximumLength: 5
                        opacity: panel.isGaugeRunning ? 0.5 : 1.0

                        onCheckFocus: panel.checkBibNumberFocus(inputNumber)

                        Text {
                            anchors.fill: parent
                            anchors.leftMargin: 4
                            horizontalAlignment: Text.AlignLeft
                            verticalAlignment: Text.AlignVCenter
                            visible: panel.isForerunner
                            text: panel.forerunnerText
                            color: inputNumber.color
                            font: inputNumber.font
                            opacity: !inputNumber.activeFocus && inputNumber.text === "" ? 0.5 : 1
                        }

                        // What is left of the confirm window: a band that
                        // shrinks from the field's full width to nothing.
                        Item {
                            id: gaugeOverlay
                            objectName: "gaugeOverlay"
                            x: 0
                            height: parent.height
                            clip: true
                            visible: panel.isGaugeRunning
                            width: (panel.gaugeValue === -1 || panel.gaugeMaxValue === 0) ? 0
                                   : parent.width * (panel.gaugeMaxValue - panel.gaugeValue) / panel.gaugeMaxValue

                            Rectangle {
                                width: inputNumber.width
                                height: inputNumber.height
                                radius: rectNumber.radius
                                color: panel.activeFocus ? Style.colorFocusA_Base : Style.colorLevel2_Base

                                Text {
                                    anchors.fill: parent
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    text: inputNumber.text
                                    font.family: Style.fontMedium
                                    font.pixelSize: 32
                                    color: panel.activeFocus ? Style.colorFocus1_Base : Style.colorAccent_Base
                                }

                                Text {
                                    anchors.fill: parent
                                    anchors.leftMargin: 4
                                    horizontalAlignment: Text.AlignLeft
                                    verticalAlignment: Text.AlignVCenter
                                    visible: panel.isForerunner
                                    text: panel.forerunnerText
                                    font.family: Style.fontMedium
                                    font.pixelSize: 32
                                    color: panel.activeFocus ? Style.colorFocus1_Base : Style.colorAccent_Base
                                    opacity: !inputNumber.activeFocus && inputNumber.text === "" ? 0.5 : 1
                                }
                            }
                        }
                    }
                }

                Text {
                    id: txtTime
                    objectName: "txtTime"
                    anchors.left: rectNumber.right
                    anchors.leftMargin: 5
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignRight
                    text: panel.runningTimeString
                    font.family: Style.fontNumbers
                    font.pixelSize: 32
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 12
                    color: Style.colorLevel6_Base
                }
            }
        }

        // A tap gives the panel the focus and goes on to the field beneath.
        MouseAreaItem {
            anchors.fill: parent
            propagateComposedEvents: true
            onClickedEvent: {
                if (!panel.activeFocus)
                    panel.forceActiveFocus()
            }
        }
    }
}
