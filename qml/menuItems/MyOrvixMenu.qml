import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"

// The settings of the device itself, with or without an open race.
MenuItem {
    id: myOrvixMenu
    objectName: "MyOrvixMenu"
    title: qsTr("My Orvix")

    function loadItems() {
        listModel.clear()
        var rows = [[qsTr("Language & Region"), "SettingsMyOrvix_languageRegion", "menuItems/MyOrvixLanguageAndRegionMenu.qml"],
                    [qsTr("Notifications"), "SettingsMyOrvix_notifications", "menuItems/MyOrvixNotificationsMenu.qml"],
                    [qsTr("Shortcuts"), "SettingsMyOrvix_shortcuts", "menu/Shortcuts.qml"],
                    [qsTr("Screen"), "SettingsMyOrvix_screen", "menuItems/MyOrvixScreenMenu.qml"],
                    [qsTr("System Status"), "SettingsMyOrvix_systemStatus", "menuItems/MyOrvixSystemStatusMenu.qml"],
                    [qsTr("About"), "SettingsMyOrvix_about", "menuItems/MyOrvixAboutMenu.qml"]]
        for (var n = 0; n < rows.length; ++n)
            listModel.append({ "text": rows[n][0], "iconName": rows[n][1], "deeperMenu": rows[n][2] })
    }
}
