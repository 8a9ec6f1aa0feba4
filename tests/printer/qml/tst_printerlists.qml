import QtQuick
import QtTest
import veltrano.Kov3 1.0

// Each list printout refuses null and an object of the wrong type with an
// error in the log and prints nothing; an empty proxy prints its header and
// its footer only.
TestCase {
    name: "PrinterLists"

    RankingProxyModel { id: rankings }
    StartingListsProxyModel { id: startings }
    EventsListsProxyModel { id: events }
    Item { id: notAModel }

    readonly property var printouts: [
        { name: "printRanking", call: function(o) { printer.printRanking(o, "Arrival", false) }, empty: rankings,
          title: "RANKING\r\n", end: "************************\r\n" },
        { name: "printStartingList", call: function(o) { printer.printStartingList(o, false) }, empty: startings,
          title: "Starting List\r\n", end: "\n" },
        { name: "printEvents", call: function(o) { printer.printEvents(o, "Times of Day", false, 0) }, empty: events,
          title: "***Times of Day***", end: "\n" },
        { name: "printEventsNumbers", call: function(o) { printer.printEventsNumbers(o, "Not Arrived", 0) },
          empty: events, title: "***Not Arrived***", end: "\n" }
    ]

    function test_wrongObjects_data() {
        var rows = []
        for (var i = 0; i < printouts.length; ++i) {
            rows.push({ tag: printouts[i].name + " null", printout: printouts[i], object: null })
            rows.push({ tag: printouts[i].name + " wrong type", printout: printouts[i], object: notAModel })
        }
        rows.push({ tag: "printRanking over an events proxy", printout: printouts[0], object: events })
        return rows
    }

    function test_wrongObjects(data) {
        setup.takePrinted()
        ignoreWarning(new RegExp("^" + data.printout.name + ": "))
        data.printout.call(data.object)
        compare(setup.takePrinted(), "")
    }

    function test_emptyProxies_data() {
        var rows = []
        for (var i = 0; i < printouts.length; ++i)
            rows.push({ tag: printouts[i].name, printout: printouts[i] })
        return rows
    }

    function test_emptyProxies(data) {
        setup.takePrinted()
        data.printout.call(data.printout.empty)
        var text = setup.takePrinted()
        verify(text.indexOf(data.printout.title) === 0, text)
        verify(text.indexOf("Date: ") > 0, text)
        verify(text.indexOf("************************\r\n") > 0, text)
        verify(text.endsWith(data.printout.end), text)
        verify(text.indexOf("Rnk") < 0, text)
    }
}
