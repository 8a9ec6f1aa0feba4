import QtQuick
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The page at the bottom of the stack. The start page's rows (continue, load,
// new race) come with the road to a race; until then it shows the logo.
AppStackItem {
    id: firstSelection

    LogoWrapper {
        objectName: "firstSelectionLogo"
    }
}
