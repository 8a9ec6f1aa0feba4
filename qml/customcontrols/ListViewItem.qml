import QtQuick
import QtQuick.Controls
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// The list view of the interface: Up and Down move the current row without
// wrapping around and let the key go on at either end and while the shift
// state is held (the page frame feeds the printer's paper then).
ListView {
    id: listView
    objectName: "listView"

    property bool initialized: false
    property int rightPaddingScrollIndicator: 0

    // Hook: pages preselect a row here.
    function refresh() {
    }

    interactive: contentHeight > height
    clip: true
    highlightFollowsCurrentItem: true
    boundsBehavior: Flickable.StopAtBounds
    boundsMovement: Flickable.StopAtBounds

    ScrollIndicator.vertical: ScrollIndicatorItem {
        rotation: listView.rotation
        leftPadding: listView.rotation === 180 ? listView.width - 6 : 0
        rightPadding: listView.rightPaddingScrollIndicator
    }

    function isAltState() {
        return typeof systemHw !== "undefined" && systemHw !== null && systemHw.isAltPressed === true
    }

    Keys.onPressed: (event) => {
        if (event.key !== Kov3Enum.QKEY_ARR_DOWN && event.key !== Kov3Enum.QKEY_ARR_UP)
            return
        if (isAltState()) {
            event.accepted = false
            return
        }
        if (event.key === Kov3Enum.QKEY_ARR_DOWN) {
            if (currentIndex < count - 1) {
                currentIndex += 1
                event.accepted = true
            } else {
                event.accepted = false
            }
        } else {
            if (currentIndex > 0) {
                currentIndex -= 1
                event.accepted = true
            } else {
                event.accepted = false
            }
        }
    }

    Component.onCompleted: {
        listView.refresh()
        initialized = true
    }
}
