import QtQuick
import QtQuick.Controls
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// The vertical scrolling container of the pages, with the scroll indicator
// and an optional spring on the content position.
Flickable {
    id: flickable

    property bool scrollIndicator: true
    property int rightPaddingScrollIndicator: 0
    property alias contentAnimation: contentYBehavior

    boundsBehavior: Flickable.StopAtBounds
    boundsMovement: Flickable.StopAtBounds

    Behavior on contentY {
        id: contentYBehavior
        enabled: false
        SpringAnimation {
            spring: 1
            damping: 0.4
        }
    }

    ScrollIndicator.vertical: ScrollIndicatorItem {
        visible: flickable.scrollIndicator
        rightPadding: flickable.rightPaddingScrollIndicator
    }
}
