import QtQuick
import veltrano.Kov3 1.0
import "qrc:/menu"

// Language and date format; each choice is written at once, and the
// application stores it.
SettingsPage {
    id: languageMenu
    objectName: "MyOrvixLanguageAndRegionMenu"
    title: qsTr("Language & Region")

    // The order of the language choices; the names are written as each
    // language writes itself.
    readonly property var languageCodes: ["en_EN", "de_DE", "it_IT", "es_ES", "fr_FR"]

    function loadSettings() {
        listModel.clear()
        var language = languageCodes.indexOf(application.currentLanguage)
        listModel.append({
            "id": "language", "text": qsTr("Language"),
            "currentValue": language >= 0 ? language : undefined,
            "values": [{ "value": 0, "text": "English" }, { "value": 1, "text": "Deutsch" },
                       { "value": 2, "text": "Italiano" }, { "value": 3, "text": "Español" },
                       { "value": 4, "text": "Français" }]
        })
        listModel.append({
            "id": "dateFormat", "text": qsTr("Date Format"), "currentValue": application.dateFormat,
            "values": [{ "value": Kov3Enum.DATE_FORMAT_DD_MM_YYYY, "text": qsTr("DD/MM/YYYY") },
                       { "value": Kov3Enum.DATE_FORMAT_MM_DD_YYYY, "text": qsTr("MM/DD/YYYY") },
                       { "value": Kov3Enum.DATE_FORMAT_DD_MM_YYYY_POINT, "text": qsTr("DD.MM.YYYY") },
                       { "value": Kov3Enum.DATE_FORMAT_DD_MM_YYYY_LINE, "text": qsTr("DD-MM-YYYY") }]
        })
    }

    function saveSetting(newValue) {
        if (!selectedItem)
            return
        var id = selectedItem.id
        selectedItem.currentValue = newValue
        if (id === "language") {
            // No value (a language not offered here) writes nothing.
            if (newValue !== undefined && newValue !== null && languageCodes[newValue] !== undefined)
                application.currentLanguage = languageCodes[newValue]
        } else if (id === "dateFormat") {
            if (newValue !== undefined && newValue !== null)
                application.dateFormat = newValue
        }
    }
}
