import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// The next starters of the current run, numbered from 1. The cap of rows
// counts the current run's entries only, so entries of other runs ahead in
// the next-start list never shorten it.
OnlineStartingListForm {
    id: onlineStartingList

    readonly property int maxRows: 20

    isParallelOrDualTimer: currentRace ? currentRace.isParallelOrDualTimer() : false

    function hasValue(value) {
        return value !== undefined && value !== null && value !== ""
    }

    function fullName(surname, name) {
        return ((hasValue(surname) ? String(surname) : "") + " " + (hasValue(name) ? String(name) : "")).trim()
    }

    function getStartTime(startTime) {
        if (!hasValue(startTime))
            return ""
        var date = new Date(startTime)
        if (isNaN(date.getTime()))
            return ""
        return Qt.formatDateTime(date, "hh:mm:ss " + application.dateFormatString)
    }

    StartingListsProxyModel {
        id: proxy
        idRace: currentRace ? currentRace.idRace : undefined
        run: currentRace ? currentRace.currentRun : undefined
        source: typeof NextStartingListModel !== "undefined" ? NextStartingListModel : null
    }

    listViewStartingList.model: proxy
    listDelegate: Rectangle {
        readonly property bool shown: index < onlineStartingList.maxRows
        width: onlineStartingList.defaultWidth
        height: shown ? onlineStartingList.listViewRowHeight : 0
        visible: shown
        color: Style.colorLevel0_Base

        Row {
            anchors.fill: parent
            SideWindowCell {
                width: onlineStartingList.rankingPositionWidth
                horizontalAlignment: Text.AlignHCenter
                text: index + 1
            }
            SideWindowCell {
                width: onlineStartingList.bibNumberWidth
                horizontalAlignment: Text.AlignHCenter
                text: onlineStartingList.hasValue(model.BibNumber) && Number(model.BibNumber) !== 0 ? model.BibNumber : ""
            }
            SideWindowCell {
                width: onlineStartingList.nameWidth
                horizontalAlignment: Text.AlignLeft
                text: onlineStartingList.fullName(model.Surname, model.Name)
            }
            SideWindowCell {
                width: onlineStartingList.startTimeWidth
                visible: !onlineStartingList.isParallelOrDualTimer
                horizontalAlignment: Text.AlignLeft
                text: onlineStartingList.getStartTime(model.StartTime)
            }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Style.colorLevel1_Base
        }
    }
}
