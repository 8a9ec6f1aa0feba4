import QtQuick
import veltrano.Kov3 1.0
import "qrc:/menuItems"

// The file import and export page; its folder choice and copying come later.
// It takes the parameters its callers pass, shows its title and goes BACK.
PendingPage {
    objectName: "ImportExport"

    property int mode: -1
    property string importPath: ""
    property string idProgram: ""
    property string fileName: ""
    property string exportFilePath: ""
    property string raceName: ""
    property string raceFilePath: ""

    title: mode === OrvixEnum.IMPORT_PRESET || mode === OrvixEnum.IMPORT_RACE_DB ? qsTr("Import") : qsTr("Export")
}
