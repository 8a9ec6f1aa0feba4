import QtQuick
import QtTest

Item {
    width: 480
    height: 854

    ListView {
        id: events
        anchors.fill: parent
        model: EventsModel
        delegate: Text {
            property var row: model.Index
            property var bib: model.BibNumber
            property var ticks: model.Ticks
            property var race: model.idRace
            property var penalty: model.Penalty
            // Writes back through the model's setData.
            function setBib(value) { model.BibNumber = value }
            function setTicks(value) { model.Ticks = value }
            text: model.Index + ": " + model.BibNumber + " "
                  + (model.Ticks === undefined ? "--" : model.Ticks / 50000)
        }
    }

    TestCase {
        name: "EventsModel"
        when: windowShown

        function itemAt(i) {
            events.currentIndex = i
            return events.currentItem
        }

        function test_1_rolesByName() {
            compare(events.count, 2)
            var first = itemAt(0)
            compare(first.row, 1)
            compare(first.bib, 3)
            compare(first.ticks, 150000)
            compare(first.race, raceId)
            compare(first.penalty, undefined)
            compare(first.text, "1: 3 3")
            var second = itemAt(1)
            compare(second.ticks, undefined)
            compare(second.text, "2: 8 --")
        }

        function test_2_editsFromTheDelegate() {
            var first = itemAt(0)
            first.setBib(12)
            tryCompare(first, "bib", 12)
            first.setTicks(undefined)
            tryCompare(first, "ticks", undefined)
            compare(first.text, "1: 12 --")
            first.setTicks(0)
            tryCompare(first, "ticks", 0)
        }

        function test_3_addAndUpdateFromMaps() {
            verify(EventsModel.addQmlObject({ idEvent: "6f1c0d3e-0000-4000-8000-000000000001", BibNumber: 21,
                                              RowIndex: 3, Ticks: null, Penalty: 1.5, idRace: raceId }))
            compare(events.count, 3)
            var third = itemAt(2)
            compare(third.row, 3)
            compare(third.bib, 21)
            compare(third.ticks, undefined)
            compare(third.penalty, 1.5)
            verify(EventsModel.updateQmlObject({ idEvent: "6f1c0d3e-0000-4000-8000-000000000001", Penalty: null,
                                                 Ticks: 100000 }))
            third = itemAt(2)
            tryCompare(third, "ticks", 100000)
            compare(third.penalty, undefined)
            verify(!EventsModel.updateQmlObject({ BibNumber: 5 }))
            verify(EventsModel.remove("6f1c0d3e-0000-4000-8000-000000000001"))
            compare(events.count, 2)
            verify(!EventsModel.empty())
        }

        function test_4_shellLists() {
            var list = ConfigurationsModel.listByProgram("ST", 0)
            compare(list.length, 3)
            compare(list[1].idConfiguration, "ST_AS")
            compare(list[1].ConfigurationName, "Alpine Ski")
            compare(ConfigurationsModel.listByProgram("BK", 1).length, 0)
            compare(RacesModel.rowCount(), 1)
            verify(RacesModel.addQmlObject({ idRace: "6f1c0d3e-0000-4000-8000-000000000002", RaceName: "Plain",
                                             idConfiguration: "ST_ST" }))
            verify(RacesModel.addQmlObject({ idRace: "6f1c0d3e-0000-4000-8000-000000000003", RaceName: "Kept",
                                             idConfiguration: "BK_ST" }, false))
            compare(RacesModel.rowCount(), 3)
        }
    }
}
