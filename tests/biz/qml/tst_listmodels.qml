import QtQuick
import QtTest

Item {
    width: 480
    height: 854

    ListView {
        id: configurations
        anchors.fill: parent
        model: configurationsModel
        // Roles reach a delegate by their names through the model object.
        delegate: Text {
            property var index1: model.Index
            property var versionType: model.VersionType
            text: model.Index + " " + model.idConfiguration + " " + model.ConfigurationName + " " + model.idProgram
        }
    }

    ListView {
        id: races
        anchors.fill: parent
        model: racesModel
        delegate: Text {
            property var category: model.Category
            text: model.Index + " " + model.RaceName + " " + (model.Category === undefined ? "-" : model.Category)
                  + " " + model.idConfiguration
        }
    }

    TestCase {
        name: "ListModels"
        when: windowShown

        function test_configurationRoles() {
            compare(configurations.count, 4)
            var texts = []
            for (var i = 0; i < configurations.count; ++i) {
                configurations.currentIndex = i
                texts.push(configurations.currentItem.text)
            }
            verify(texts.indexOf("1 BK_ST Standard BK") >= 0, texts.join("|"))
            verify(texts.indexOf("3 ST_AS Alpine Ski ST") >= 0, texts.join("|"))
            configurations.currentIndex = 0
            compare(configurations.currentItem.index1, 1)
            compare(configurations.currentItem.versionType, 0)
        }

        function test_raceAddedFromQml() {
            compare(races.count, 1)
            races.currentIndex = 0
            compare(races.currentItem.text, "1 First race - ST_ST")
            verify(racesModel.addQmlObject({ idRace: "9b2e6c1e-0000-4000-8000-000000000001", RaceName: "From QML",
                                             Category: null, idConfiguration: "BK_ST" }))
            compare(races.count, 2)
            races.currentIndex = 1
            tryCompare(races.currentItem, "text", "2 From QML - BK_ST")
            compare(races.currentItem.category, undefined)
            verify(!racesModel.empty())
        }
    }
}
