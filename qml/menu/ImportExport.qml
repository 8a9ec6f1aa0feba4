import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/menuItems"
import "qrc:/resources/styles"

// The file import and export page; its folder choice and copying come later.
// It takes the parameters its callers pass, shows its title and goes BACK.
// For a spreadsheet export the operator types the file's path meanwhile: OK
// (Return, Enter or F4) hands it back in resultPath, BACK leaves it empty.
PendingPage {
    id: importExport
    objectName: "ImportExport"

    property int mode: -1
    property string importPath: ""
    property string idProgram: ""
    property string fileName: ""
    property string exportFilePath: ""
    property string raceName: ""
    property string raceFilePath: ""
    property string resultPath: ""
    readonly property bool isTypedPath: mode === OrvixEnum.EXPORT_EXCEL

    signal quitFormImportExport()

    title: mode === OrvixEnum.IMPORT_PRESET || mode === OrvixEnum.IMPORT_RACE_DB ? qsTr("Import") : qsTr("Export")
    textF4: isTypedPath ? qsTr("OK") : ""
    defaultFocusItem: isTypedPath ? pathInput : importExport

    onPopping: quitFormImportExport()

    function confirmPath() {
        resultPath = pathInput.text.trim()
        backPressed()
    }

    onFunctionButtonPressed: (event) => {
        if (isTypedPath && event.key === Kov3Enum.QKEY_F4)
            confirmPath()
    }

    Rectangle {
        x: importExport.marginLeft
        y: 120
        width: parent.width - importExport.marginLeft - importExport.marginRight
        height: 52
        radius: 4
        visible: isTypedPath
        color: Style.colorLevel2_Over

        TextInput {
            id: pathInput
            objectName: "exportPath"
            anchors.fill: parent
            anchors.margins: 8
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            focus: isTypedPath
            color: Style.colorLevel6_Base
            font.family: Style.fontDefault
            font.pixelSize: 22
            Keys.onPressed: (event) => {
                if (event.key === Kov3Enum.QKEY_RETURN || event.key === Kov3Enum.QKEY_ENTER) {
                    event.accepted = true
                    importExport.confirmPath()
                }
            }
        }
    }
}
