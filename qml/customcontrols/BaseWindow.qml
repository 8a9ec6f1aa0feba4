import QtQuick
import QtQuick.Window

// Root of the desktop side windows of the emulator; each window sets its own
// title, size and colour.
Window {
    objectName: "baseForm"
}
