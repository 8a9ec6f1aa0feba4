import QtQuick
import veltrano.Kov3 1.0
import "qrc:/menu"

// What this device is and which software it runs. Rows without a text on
// this build are left out.
InfoPage {
    objectName: "MyOrvixAboutMenu"
    title: qsTr("About")
    textF1: qsTr("BACK")
    appearanceF1: 4
    textF3: ""
    appearanceF3: 0

    function addRow(id, header, text, always) {
        if (always || (text !== undefined && text !== null && text !== ""))
            listModel.append({ "id": id, "header": header, "text": text })
    }

    function loadSettings() {
        listModel.clear()
        addRow("serialNumber", qsTr("SERIAL NUMBER"), application.getSerialNumber(), false)
        addRow("hostName", qsTr("HOST NAME"), application.getHostname(), false)
        addRow("version", qsTr("VERSION"), application.getVersionNumber(), true)
        addRow("buildDate", qsTr("VERSION DATE"), application.getAppBuildDate(), true)
        addRow("buildInfo", qsTr("BUILD INFO"), application.getAppBuildInfo(), false)
        addRow("osBuildDate", qsTr("OS BUILD DATE"), application.getOsBuildDate(), false)
        addRow("tuVersion", qsTr("TU VERSION"), application.getTuVersionNumber(), false)
    }
}
