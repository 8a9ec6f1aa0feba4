import QtQuick
import "qrc:/resources/styles"

// One cell of a side window's table row: its text in the window's colour,
// centred vertically, with a 4 px inner margin when aligned to a side.
Text {
    height: parent ? parent.height : 0
    leftPadding: horizontalAlignment === Text.AlignLeft ? 4 : 0
    rightPadding: horizontalAlignment === Text.AlignRight ? 4 : 0
    verticalAlignment: Text.AlignVCenter
    color: Style.colorLevel6_Base
    font.pixelSize: 18
    elide: horizontalAlignment === Text.AlignLeft ? Text.ElideRight : Text.ElideNone
}
