pragma Singleton
import QtQuick

QtObject {
    readonly property string fontFamily: "Noto Sans Disp"
    readonly property string fontFamilyNumbers: "Noto Sans Disp Num"
    readonly property string fontFamilySemiBold: "Noto Sans Disp SemBd"
    readonly property string fontFamilyMedium: "Noto Sans Disp Med"
    readonly property string fontFamilyNumbersMedium: "Noto Sans Disp Num Med"
    readonly property string fontFamilyTiming: "Zelk-Timing"

    readonly property color backgroundColor: "#1e1e1e"
    readonly property color textColor: "#ffffff"
    readonly property int fontSizeTitle: 28
}
