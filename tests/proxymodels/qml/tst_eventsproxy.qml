import QtQuick
import QtTest
import veltrano.Kov3 1.0

Item {
    width: 480
    height: 854

    // Declared as the event screens declare it: filters first, the source last.
    EventsListsProxyModel {
        id: proxy
        sortRoles: ["RowIndex", "Ticks"]
        sortOrder: Qt.DescendingOrder
        nandFlag: EventsListsProxyModel.SKIP_FLAG | EventsListsProxyModel.AUX_BIT_FLAG
                  | EventsListsProxyModel.SPEED_BIT_FLAG
        logicalType: EventsListsProxyModel.STOP_LOGICAL_TYPE
        run: 1
        source: EventsModel
    }

    ListView {
        id: list
        anchors.fill: parent
        model: proxy
        delegate: Text {
            property var bib: model.BibNumber
            property var rowIndex: model.RowIndex
            text: model.RowIndex + ": " + model.BibNumber
        }
    }

    TestCase {
        name: "EventsProxy"
        when: windowShown

        function bibsShown() {
            var bibs = []
            for (var i = 0; i < proxy.count; ++i)
                bibs.push(proxy.get(i).BibNumber)
            return bibs.join(",")
        }

        function test_1_eventsFromAWorkerAppearInOrder() {
            compare(proxy.count, 0)
            compare(list.count, 0)
            setup.addEventsFromWorker(5, 1)
            tryCompare(proxy, "count", 5, 10000)
            tryVerify(function() { return setup.workerDone() })
            compare(list.count, 5)
            // Newest first, every value a text.
            compare(bibsShown(), "5,4,3,2,1")
            compare(proxy.get(0).BibNumber, "5")
            compare(proxy.getData(4, "BibNumber"), "1")
        }

        function test_2_currentRowStaysOnItsEvent() {
            list.currentIndex = 2
            compare(list.currentItem.bib, 3)
            var rowIndex = list.currentItem.rowIndex
            setup.addEventsFromWorker(3, 6)
            tryCompare(proxy, "count", 8, 10000)
            tryVerify(function() { return setup.workerDone() })
            compare(list.count, 8)
            compare(bibsShown(), "8,7,6,5,4,3,2,1")
            compare(list.currentIndex, 5)
            compare(list.currentItem.bib, 3)
            compare(list.currentItem.rowIndex, rowIndex)
        }

        function test_3_filterChangedFromQml() {
            proxy.bibNumber = 4
            compare(proxy.count, 1)
            compare(list.count, 1)
            proxy.bibNumber = undefined
            compare(proxy.count, 8)
            proxy.discardBibs = [1, 2]
            compare(bibsShown(), "8,7,6,5,4,3")
            proxy.discardBibs = []
            compare(proxy.roleKey("BibNumber"), 260)
        }
    }
}
