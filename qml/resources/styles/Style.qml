pragma Singleton
import QtQuick

// The palette and font families of every screen, defined once. The values are
// constant for the whole run; nothing assigns them.
Item {
    // Signal colours.
    readonly property color colorGreen: "#009906"
    readonly property color colorRed: "#E50000"
    readonly property color colorYellow: "#EEE230"
    readonly property color colorBlue: "#0056FE"

    // Grey levels of the page surface (there is no level 3).
    readonly property color colorLevel0_Base: "#000000"
    readonly property color colorLevel1_Base: "#1C1C1C"
    readonly property color colorLevel2_Base: "#303030"
    readonly property color colorLevel4_Base: "#646464"
    readonly property color colorLevel5_Base: "#A4A4A4"
    readonly property color colorLevel6_Base: "#FFFFFF"
    readonly property color colorAccent_Base: "#EEE230"

    // Grey levels of what lies over the page: tool bar, drawer, keyboard, status icons.
    readonly property color colorLevel0_Over: "#1C1C1C"
    readonly property color colorLevel1_Over: "#303030"
    readonly property color colorLevel2_Over: "#454545"
    readonly property color colorLevel4_Over: "#646464"
    readonly property color colorLevel5_Over: "#A4A4A4"
    readonly property color colorLevel6_Over: "#FFFFFF"
    readonly property color colorAccent_Over: "#EEE230"

    // The focus look follows the page look; bound, so that it can be set apart here alone.
    readonly property color colorFocus0_Base: colorLevel0_Base
    readonly property color colorFocus1_Base: colorLevel1_Base
    readonly property color colorFocus2_Base: colorLevel2_Base
    readonly property color colorFocus4_Base: colorLevel4_Base
    readonly property color colorFocus5_Base: colorLevel5_Base
    readonly property color colorFocus6_Base: colorLevel6_Base
    readonly property color colorFocusA_Base: colorAccent_Base

    // Side buttons.
    readonly property color colorSideButton: colorLevel1_Over
    readonly property color colorSideButtonDisabled: "#181818"

    // Families of the fonts loaded at start-up.
    readonly property string fontDefault: "Noto Sans Disp"
    readonly property string fontNumbers: "Noto Sans Disp Num"
    readonly property string fontSemiBold: "Noto Sans Disp SemBd"
    readonly property string fontMedium: "Noto Sans Disp Med"
    readonly property string fontNumbersMedium: "Noto Sans Disp Num Med"
    readonly property string fontZelk: "Zelk-Timing"
}
