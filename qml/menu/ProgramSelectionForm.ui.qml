import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"

// The program choice of a new race: one row per timing program.
MenuItem {
    id: formProgramSelection
    objectName: "ProgramSelection"
    title: qsTr("Program")
}
