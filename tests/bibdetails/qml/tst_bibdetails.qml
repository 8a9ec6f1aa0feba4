import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtTest
import veltrano.Kov3 1.0
import "qrc:/customcontrols"
import "qrc:/resources/styles"

// The bib details page over a race of its own (setup: the real race, events
// model, rankings and stopwatch program), in a shell whose stack, boxes and
// info bar record what the page asks of them.
Item {
    id: applicationQML
    width: 480
    height: 854

    property var raceQML: undefined
    property int defaultWidth: 480
    property int defaultHeight: 854
    property bool appEmulator: true
    property int toolBarHeight: 32

    function setCursorPosition(cursorPosition, text, forceCursorToBegin) {
        return cursorPosition
    }

    function isApplicationForm(formName) {
        return false
    }

    QtObject {
        id: mainForm
        property var editActiveControl: undefined
        property int backPresses: 0
        function pushMenu(formPath, parameters) {
            return stack.push("qrc:/" + formPath, parameters === undefined ? {} : parameters)
        }
        function backPressed(quitFromTimingMenu, force) {
            ++backPresses
        }
    }

    QtObject {
        id: messageBox
        property var answers: []
        property var asked: []
        function sure(title) {
            asked.push(title)
            return answers.length > 0 ? answers.shift() : true
        }
    }

    // Each answer: [key, text].
    QtObject {
        id: inputBox
        property var answers: []
        property var asked: []
        property string resultString: ""
        function qmlShow(title, text, textF1, textF2, textF3, textF4, textF5, hints) {
            asked.push([title, text, textF1, textF2])
            var answer = answers.length > 0 ? answers.shift() : [Kov3Enum.QKEY_ESCAPE, ""]
            resultString = answer[1]
            return answer[0]
        }
    }

    QtObject {
        id: utils
        property var messages: []
        function showInfoMessage(text, time, color) { messages.push(text) }
    }

    QtObject {
        id: infoBar
        property var messages: []
        function add(text, time, color) { messages.push(text) }
    }

    Item {
        id: mainItem
        property int messageBoxListCounter: 0
        function getLastMessageBox() { return undefined }
    }

    DateTimeUtil {
        id: dateTimeUtil
    }

    StackView {
        id: stack
        width: 480
        height: 822
        initialItem: Item {}
    }

    TestCase {
        id: testCase
        name: "BibDetails"
        when: windowShown

        readonly property real day: 4320000000
        readonly property real second: 50000
        property var page: null

        function init() {
            messageBox.answers = []
            messageBox.asked = []
            inputBox.answers = []
            inputBox.asked = []
            utils.messages = []
            infoBar.messages = []
            mainForm.backPresses = 0
        }

        function cleanup() {
            if (mainForm.editActiveControl)
                mainForm.editActiveControl.setEditActive(false, false)
            mainForm.editActiveControl = undefined
            stack.pop(null, StackView.Immediate)
            page = null
            wait(50)
            setup.closeStopwatchRace()
        }

        // A race of that many laps timed by these impulses ([line, seconds of the day]).
        function race(laps, impulses) {
            setup.openStopwatchRace(laps)
            for (var i = 0; i < impulses.length; ++i) {
                setup.impulse(impulses[i][0], impulses[i][1])
                tryVerify(function() { return setup.settled(i + 1) }, 20000)
            }
        }

        // A lap of bib 1 in run 1 stored as the keyboard stores it.
        function storeLap(lap, seconds) {
            verify(EventsModel.newEvent({ "BibNumber": 1, "Run": 1, "LogicalChannel": lap,
                                          "PhysicalChannel": Kov3Enum.QNO_PHYSICAL_CHANNEL,
                                          "Ticks": setup.dayStart() + seconds * second,
                                          "Flag": lap === Kov3Enum.QSTOP ? EventsListsProxyModel.STOP_BIT_FLAG
                                                                         : EventsListsProxyModel.LAP_BIT_FLAG,
                                          "idRace": currentRace.idRace }))
        }

        function open(bibNumber, run, logicalChannel) {
            page = mainForm.pushMenu("prgs/BibDetails.qml", {
                                         "bibNumber": bibNumber,
                                         "run": run,
                                         "logicalChannel": logicalChannel,
                                         "rankModel": RealTimeRankingModel
                                     })
            verify(page !== null)
            tryCompare(stack, "busy", false)
            page.itemBibWithName.forceActiveFocus()
            return page
        }

        function rowAt(index) {
            page.listView.positionViewAtIndex(index, ListView.Contain)
            return page.listView.itemAtIndex(index)
        }

        function netTexts() {
            var texts = []
            for (var i = 0; i < page.listView.count; ++i) {
                var row = rowAt(i)
                texts.push(row.entry.SplitTimeValue !== undefined ? dateTimeUtil.displayNetTime(row.entry.SplitTimeValue)
                                                                  : (i === 0 ? "" : "No Time"))
            }
            return texts
        }

        function segmentsWidth() {
            var bar = findChild(page, "rowLapBar")
            var total = 0
            for (var i = 0; i < page.repeaterLap.count; ++i)
                total += page.repeaterLap.itemAt(i).width
            return total + bar.spacing * Math.max(0, page.repeaterLap.count - 1)
        }

        function touchBib() {
            mouseClick(page.inputNumber)
            wait(50)
        }

        // The focus on row index of the table, from the header card.
        function focusRow(index) {
            page.itemBibWithName.forceActiveFocus()
            keyClick(Qt.Key_Down)
            for (var i = 0; i < index; ++i)
                keyClick(Qt.Key_Down)
            compare(page.listView.currentIndex, index)
            verify(page.listView.currentItem.activeFocus)
        }

        // Types a time of day as its digits into the focused row and confirms it.
        function typeTime(digits) {
            for (var i = 0; i < digits.length; ++i) {
                keyClick(digits.charCodeAt(i))
                wait(0)
            }
            keyClick(Qt.Key_Return)
            wait(50)
        }

        // ---- Rows, warning, status line, keys and lap bar ----

        function test_table_data() {
            return [
                { tag: "started only", laps: 2, impulses: [["start", 36000]], channel: 0,
                    rows: 4, nets: ["", "No Time", "No Time", "No Time"], warning: true, line: "RUNNING",
                    f: [true, true, true], segments: 3 },
                { tag: "laps and finish", laps: 2,
                    impulses: [["start", 36000], ["lap", 36030], ["stop", 36090]], stored: [[2, 36060]],
                    channel: Kov3Enum.QSTOP, rows: 4, nets: ["", "30.00", "1:00.00", "1:30.00"], warning: false,
                    line: "#1", f: [true, true, true], segments: 3 },
                { tag: "more laps than the race", laps: 2,
                    impulses: [["start", 36000], ["lap", 36010], ["stop", 36050]],
                    stored: [[2, 36020], [3, 36030], [4, 36040]],
                    channel: Kov3Enum.QSTOP, rows: 6, nets: ["", "10.00", "20.00", "30.00", "40.00", "50.00"],
                    warning: false, line: "#1", f: [true, true, true], segments: 5 },
                { tag: "opened on a lap", laps: 2,
                    impulses: [["start", 36000], ["lap", 36030], ["stop", 36090]], stored: [[2, 36060]],
                    channel: 1, rows: 4, nets: ["", "30.00", "No Time", "No Time"], warning: true,
                    line: "#1", f: [true, true, true], segments: 3 },
                { tag: "no laps, DNF", laps: 0, impulses: [["start", 36000]], channel: 0, dnf: true,
                    rows: 2, nets: ["", "No Time"], warning: true, line: "DNF", f: [false, false, false],
                    segments: 1 },
            ]
        }

        function test_table(data) {
            race(data.laps, data.impulses)
            var stored = data.stored === undefined ? [] : data.stored
            for (var i = 0; i < stored.length; ++i)
                storeLap(stored[i][0], stored[i][1])
            if (data.dnf) {
                verify(prgOStopwatch.declareDNF(1, 1))
                tryVerify(function() { return setup.settled(data.impulses.length + 1) }, 20000)
            }
            open(1, 1, data.channel)
            compare(page.listView.count, data.rows)
            compare(netTexts().map(function(t) { return t.trim() }), data.nets)
            compare(page.warning, data.warning)
            compare(findChild(page, "textNumberOfRunning").text, data.line)
            compare([page.isF2Enabled, page.isF3Enabled, page.isF4Enabled], data.f)
            compare(page.textF1, "BACK")
            compare(page.repeaterLap.count, data.segments)
            verify(segmentsWidth() <= 292.01, "lap bar " + segmentsWidth())
            verify(segmentsWidth() >= 291.99, "lap bar " + segmentsWidth())
            compare(findChild(page, "textName").width, 292)
            // The last row closes the card.
            compare(rowAt(data.rows - 1).height, 73)
            compare(rowAt(0).height, 63)
        }

        function test_statusLine_data() {
            return [
                { tag: "running and DSQ", status: STEnum.ROW_STATUS_RUNNING | STEnum.ROW_STATUS_DSQ, rank: 0,
                    line: "RUNNING", f2: "QLF", enabled: [true, false, false] },
                { tag: "DSQ", status: STEnum.ROW_STATUS_DSQ, rank: 2, line: "DSQ", f2: "QLF",
                    enabled: [true, false, false] },
                { tag: "DNF", status: STEnum.ROW_STATUS_DNF, rank: 0, line: "DNF", f2: "DSQ",
                    enabled: [false, false, false] },
                { tag: "DNS", status: STEnum.ROW_STATUS_DNS, rank: 0, line: "DNS", f2: "DSQ",
                    enabled: [false, false, false] },
                { tag: "rank", status: 0, rank: 3, line: "#3", f2: "DSQ", enabled: [true, true, true] },
                { tag: "nothing", status: 0, rank: 0, line: "", f2: "DSQ", enabled: [true, true, true] },
            ]
        }

        function test_statusLine(data) {
            race(0, [["start", 36000]])
            open(1, 1, 0)
            page.status = data.status
            page.rank = data.rank
            compare(findChild(page, "textNumberOfRunning").text, data.line)
            compare(page.textF2, data.f2)
            compare([page.isF2Enabled, page.isF3Enabled, page.isF4Enabled], data.enabled)
            // A DNS athlete counts as arrived: the finish icon.
            compare(String(findChild(page, "imgStage").source).indexOf("Timing_Finish") >= 0,
                    (data.status & STEnum.ROW_STATUS_DNS) !== 0)
        }

        // ---- Times typed on the page ----

        function test_typedTimes_data() {
            return [
                { tag: "finish after midnight", start: 23 * 3600 + 50 * 60, row: 1, digits: "00100000",
                    ticks: day + 10 * 60 * second, net: 20 * 60 },
                { tag: "finish the same day", start: 10 * 3600, row: 1, digits: "10050000",
                    ticks: (10 * 3600 + 5 * 60) * second, net: 5 * 60 },
                { tag: "start the evening before a stored finish", finish: 86400 + 10 * 60, row: 0,
                    channel: Kov3Enum.QSTOP,
                    digits: "23500000", ticks: (23 * 3600 + 50 * 60) * second, net: 20 * 60 },
            ]
        }

        function test_typedTimes(data) {
            race(0, data.start !== undefined ? [["start", data.start]] : [])
            if (data.finish !== undefined) {
                // A finish without start, stored as the keyboard would.
                verify(EventsModel.newEvent({ "BibNumber": 1, "Run": 1, "LogicalChannel": Kov3Enum.QSTOP,
                                              "PhysicalChannel": Kov3Enum.QNO_PHYSICAL_CHANNEL,
                                              "Ticks": setup.dayStart() + data.finish * second,
                                              "Flag": EventsListsProxyModel.STOP_BIT_FLAG,
                                              "idRace": currentRace.idRace }))
            }
            // Opened as the stopwatch opens a running athlete: on the start.
            open(1, 1, data.channel === undefined ? 0 : data.channel)
            focusRow(data.row)
            typeTime(data.digits)
            compare(infoBar.messages, [])
            tryCompare(page, "isEditingData", false)
            var channel = data.row === 0 ? 0 : 65535
            tryVerify(function() {
                return setup.eventsOf(1).indexOf(channel + "/" + (setup.dayStart() + data.ticks)) >= 0
            }, 5000, setup.eventsOf(1).join(" "))
            verify(page.isSomethingChanged)
            tryVerify(function() { return page.listLapTimes[1].SplitTimeValue === data.net * second }, 5000)
            compare(page.listView.currentIndex, data.row)
            compare(page.warning, false)
            // The new finish is ranked: the status line follows.
            if (data.row === 1)
                tryCompare(findChild(page, "textNumberOfRunning"), "text", "#1", 10000)
        }

        function test_raceDateWithoutStoredTimes() {
            race(0, [])
            var raceDay = 20000 * day
            setup.setRaceDate(raceDay)
            open(1, 1, 0)
            focusRow(0)
            typeTime("09000000")
            tryVerify(function() { return setup.eventsOf(1).indexOf("0/" + (raceDay + 9 * 3600 * second)) >= 0 },
                      5000, setup.eventsOf(1).join(" "))
        }

        function test_correctionKeepsTheDay() {
            race(0, [["start", 23 * 3600 + 50 * 60], ["stop", 86400 + 10 * 60]])
            open(1, 1, Kov3Enum.QSTOP)
            compare(page.listLapTimes[1].SplitTimeValue, 20 * 60 * second)
            focusRow(1)
            typeTime("00110000")
            tryVerify(function() {
                return setup.eventsOf(1).indexOf("65535/" + (setup.dayStart() + day + 11 * 60 * second)) >= 0
            }, 5000, setup.eventsOf(1).join(" "))
            tryVerify(function() { return page.listLapTimes[1].SplitTimeValue === 21 * 60 * second }, 5000)
        }

        function test_invalidTimeKeepsTheField() {
            race(0, [["start", 36000]])
            open(1, 1, 0)
            focusRow(1)
            typeTime("99990000")
            compare(infoBar.messages, ["Invalid time"])
            verify(page.isEditingData)
            compare(page.textF1, "CANCEL")
            compare([page.isF2Enabled, page.isF3Enabled, page.isF4Enabled], [false, false, false])
            compare(setup.eventsOf(1).length, 1)
            // F1 cancels the entry and shows the placeholder again.
            keyClick(Qt.Key_F1)
            tryCompare(page, "isEditingData", false)
            compare(mainForm.backPresses, 0)
            compare(rowAt(1).inputTime.displayText,
                    dateTimeUtil.emptyTimeString(Kov3Enum.QFMT_CRONO | currentRace.timePrecision))
        }

        // ---- Reference time ----

        function test_referenceTime() {
            race(3, [["start", 36000], ["lap", 36030], ["stop", 36090]])
            storeLap(3, 36070)
            open(1, 1, Kov3Enum.QSTOP)
            compare(page.isReferenceData, false)
            compare(page.colorTextF4, Style.colorLevel6_Base)

            // Lap 2 is missing: the question, refused, changes nothing.
            messageBox.answers = [false]
            keyClick(Qt.Key_F4)
            compare(messageBox.asked, ["Lap 2 not present. Continue anyway"])
            compare(inputBox.asked.length, 0)
            // Cancelled window, then 0: nothing stored.
            inputBox.answers = [[Kov3Enum.QKEY_F1, "9"], [Kov3Enum.QKEY_F2, "0"]]
            keyClick(Qt.Key_F4)
            keyClick(Qt.Key_F4)
            compare(utils.messages, ["Invalid seconds"])
            compare(page.isReferenceData, false)
            compare(setup.storedRaceParameter("ReferenceBibNumber"), "")
            compare(inputBox.asked[0][1], String(application.secondsReferenceData))

            // Taken with a window of 7 seconds.
            inputBox.answers = [[Kov3Enum.QKEY_F2, "7"]]
            keyClick(Qt.Key_F4)
            compare(page.isReferenceData, true)
            compare(page.colorTextF4, Style.colorAccent_Base)
            verify(page.isSomethingChanged)
            compare(currentRace.isReferenceTimeEnabled, true)
            compare(currentRace.referenceBibNumber, 1)
            compare(setup.storedRaceParameter("ReferenceBibNumber"), "1")
            compare(setup.storedRaceParameter("ReferenceRun"), "1")
            compare(application.secondsReferenceData, 7)
            compare(Number(setup.storedApplicationSetting("SecondsReferenceData")), 7)

            // F4 again clears it.
            keyClick(Qt.Key_F4)
            compare(page.isReferenceData, false)
            compare(currentRace.referenceBibNumber, undefined)
            compare(setup.storedRaceParameter("ReferenceBibNumber"), "")
            compare(page.colorTextF4, Style.colorLevel6_Base)

            // Taken again, then the bib changed: the flag follows the bib.
            inputBox.answers = [[Kov3Enum.QKEY_F2, "7"]]
            messageBox.answers = [true]
            keyClick(Qt.Key_F4)
            compare(page.isReferenceData, true)
            touchBib()
            keyClick(Qt.Key_9)
            keyClick(Qt.Key_Return)
            tryCompare(page, "bibNumber", 9)
            compare(page.isReferenceData, false)
        }

        function test_referenceTimeRefused_data() {
            return [
                { tag: "not arrived", impulses: [["start", 36000]], channel: 0,
                    message: "The athlete must have arrived!" },
                { tag: "opened on the start", impulses: [["start", 36000], ["stop", 36050]], channel: 0,
                    message: "The athlete must have arrived!" },
            ]
        }

        function test_referenceTimeRefused(data) {
            race(0, data.impulses)
            open(1, 1, data.channel)
            keyClick(Qt.Key_F4)
            compare(utils.messages, [data.message])
            compare(inputBox.asked.length, 0)
            compare(page.isReferenceData, false)
            compare(page.isSomethingChanged, false)
            compare(setup.storedRaceParameter("ReferenceBibNumber"), "")
        }

        // ---- The bib field ----

        function test_bibChange() {
            race(0, [["start", 36000]])
            open(1, 1, 0)
            // Keys on the header card alone start nothing; a touch on the field does.
            keyClick(Qt.Key_7)
            verify(!page.isEditingData)
            touchBib()
            verify(page.isEditingData)
            keyClick(Qt.Key_7)
            compare(page.inputNumber.text, "7")
            keyClick(Qt.Key_Return)
            compare(messageBox.asked, ["Change bib number 1 to 7"])
            tryCompare(page, "bibNumber", 7)
            compare(page.isEditingData, false)
            verify(page.isSomethingChanged)
            tryVerify(function() { return setup.eventsOf(7).length === 1 }, 5000, setup.eventsOf(7).join(" "))
            compare(setup.eventsOf(1), [])
            compare(page.listLapTimes[0].TimeValue, setup.dayStart() + 36000 * second)
        }

        function test_bibEntryRefused_data() {
            return [
                { tag: "empty", keys: [Qt.Key_Delete] },
                { tag: "zero", keys: [Qt.Key_0] },
                { tag: "above the highest bib", keys: [Qt.Key_6, Qt.Key_0, Qt.Key_0, Qt.Key_0, Qt.Key_0] },
            ]
        }

        function test_bibEntryRefused(data) {
            race(0, [["start", 36000]])
            open(1, 1, 0)
            touchBib()
            verify(page.isEditingData)
            for (var i = 0; i < data.keys.length; ++i)
                keyClick(data.keys[i])
            keyClick(Qt.Key_Return)
            compare(messageBox.asked, [])
            verify(page.isEditingData)
            compare(page.bibNumber, 1)
            keyClick(Qt.Key_Escape)
            compare(page.isEditingData, false)
            compare(page.inputNumber.text, "1")
            compare(setup.eventsOf(1).length, 1)
        }

        function test_bibOfAnotherRunIsReadOnly() {
            race(0, [["start", 36000]])
            open(1, 2, 0)
            verify(page.inputNumber.readOnly)
            touchBib()
            keyClick(Qt.Key_7)
            keyClick(Qt.Key_Return)
            compare(page.isEditingData, false)
            compare(messageBox.asked, [])
            compare(page.bibNumber, 1)
        }

        // ---- DSQ and DNF ----

        function test_dsqAndQlf() {
            race(0, [["start", 36000], ["stop", 36050]])
            open(1, 1, Kov3Enum.QSTOP)
            keyClick(Qt.Key_F2)
            compare(page.status & STEnum.ROW_STATUS_DSQ, STEnum.ROW_STATUS_DSQ)
            compare(findChild(page, "textNumberOfRunning").text, "DSQ")
            compare(page.textF2, "QLF")
            compare([page.isF2Enabled, page.isF3Enabled, page.isF4Enabled], [true, false, false])
            keyClick(Qt.Key_F2)
            compare(page.status & STEnum.ROW_STATUS_DSQ, 0)
            compare(page.textF2, "DSQ")
            // The page asks nothing itself: the program asks.
            compare(messageBox.asked, [])
        }

        function test_dnf() {
            race(1, [["start", 36000]])
            open(1, 1, 0)
            focusRow(1)
            keyClick(Qt.Key_F3)
            compare(messageBox.asked, [])
            compare(page.logicalChannel, Kov3Enum.QSTOP)
            compare(page.status & STEnum.ROW_STATUS_DNF, STEnum.ROW_STATUS_DNF)
            compare(findChild(page, "textNumberOfRunning").text, "DNF")
            compare([page.isF2Enabled, page.isF3Enabled, page.isF4Enabled], [false, false, false])
            // The table is read again up to the finish; the row stays current.
            compare(page.listView.count, 3)
            compare(page.listView.currentIndex, 1)
            tryVerify(function() { return setup.settled(2) }, 20000)
        }

        function test_touchOnTimeStartsEntry() {
            race(1, [["start", 36000]])
            open(1, 1, 0)
            mouseClick(rowAt(2).inputTime)
            tryCompare(page, "isEditingData", true)
            compare(page.listView.currentIndex, 2)
            compare(page.editingControl, rowAt(2).inputTime)
            // Another row's field takes no touch meanwhile.
            mouseClick(rowAt(1).inputTime)
            wait(50)
            compare(page.editingControl, rowAt(2).inputTime)
            keyClick(Qt.Key_Escape)
            tryCompare(page, "isEditingData", false)
        }

        function test_keysBetweenCardAndTable() {
            race(1, [["start", 36000]])
            open(1, 1, 0)
            keyClick(Qt.Key_Down)
            compare(page.listView.currentIndex, 0)
            verify(page.listView.activeFocus)
            keyClick(Qt.Key_Down)
            compare(page.listView.currentIndex, 1)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            verify(page.itemBibWithName.activeFocus)
            keyClick(Qt.Key_Left)
            compare(mainForm.backPresses, 1)
        }
    }
}
