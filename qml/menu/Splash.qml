import QtQuick
import QtQuick.Window
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The logo and the version for two seconds while the program starts; its end
// completes the start-up.
Window {
    id: splash
    objectName: "splashWindow"
    title: "Splash Window"
    flags: Qt.SplashScreen
    color: Style.colorLevel0_Base

    property int timeoutInterval: 2000
    property bool isEnabled: true

    signal timeout()

    width: splashImage.width + 50
    height: splashImage.height + 50
    x: (Screen.width - width) / 2
    y: (Screen.height - height) / 2
    visible: isEnabled

    Component.onCompleted: {
        if (isEnabled)
            visible = true
    }

    Rectangle {
        anchors.fill: parent
        color: splash.color
    }

    LogoWrapper {
        id: splashImage
        objectName: "splashImage"
        anchors.top: undefined
        anchors.horizontalCenter: undefined
        anchors.centerIn: parent
    }

    // The device shows that it is busy; the desktop starts too fast for it.
    OrvixBusyIndicatorItem {
        objectName: "splashBusy"
        anchors.fill: parent
        visible: !appEmulator
        running: visible && splash.visible
    }

    Timer {
        objectName: "splashTimer"
        interval: splash.timeoutInterval
        running: splash.isEnabled
        onTriggered: {
            splash.visible = false
            splash.timeout()
        }
    }
}
