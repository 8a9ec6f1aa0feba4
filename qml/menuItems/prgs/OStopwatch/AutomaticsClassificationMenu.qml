import QtQuick
import veltrano.Kov3 1.0
import "qrc:/menuItems/prgs"

// How the race is ranked. Leaving always stores the race's parameters and
// passes the configuration on; the live ranking is redone only after a change.
RaceSettingsPage {
    id: classificationMenu
    objectName: "AutomaticsClassificationMenu"
    title: qsTr("Classement")

    property bool isDataForRankingChanged: false

    function rows() {
        return [
            choiceRow("bestTimeFromHeat", qsTr("Best Heats for Results"), currentRace, "bestTimeOfRuns",
                      [{ "value": 0, "text": qsTr("Disabled") }, { "value": 1, "text": qsTr("1") },
                       { "value": 2, "text": qsTr("2") }, { "value": 3, "text": qsTr("3") },
                       { "value": 4, "text": qsTr("4") }, { "value": 5, "text": qsTr("5") }]),
            choiceRow("tieMode", qsTr("Tie Mode"), currentRace, "rankType",
                      [{ "value": Kov3Enum.COMPETITION, "text": qsTr("Same Rank"),
                         "comment": qsTr("1st, 2nd, 2nd, 4th...") },
                       { "value": Kov3Enum.DENSE, "text": qsTr("Same Rank Contiguous"),
                         "comment": qsTr("1st, 2nd, 2nd, 3rd...") },
                       { "value": Kov3Enum.ORDINAL, "text": qsTr("Different Rank"),
                         "comment": qsTr("1st, 2nd, 3rd, 4th...") }]),
            choiceRow("tieOrder", qsTr("Tie Order"), currentRace, "tieMode",
                      [{ "value": Kov3Enum.TIE_FIRST_HIGHER, "text": qsTr("Bib Number Descending"),
                         "comment": qsTr("Ties sorted by higher bib first") },
                       { "value": Kov3Enum.TIE_FIRST_LOWER, "text": qsTr("Bib Number Ascending"),
                         "comment": qsTr("Ties sorted by lower bib first") },
                       { "value": Kov3Enum.TIE_ARRIVAL_ORDER, "text": qsTr("Arrival Order"),
                         "comment": qsTr("Ties follow actual finish order") },
                       { "value": Kov3Enum.TIE_HIGHER_PRECISION, "text": qsTr("Higher Precision"),
                         "comment": qsTr("Ties resolved using full decimal data") }]),
            flagRow("showFinishRanking", qsTr("Show Finish Rank"), RealTimeRankingModel, "isEnabled", yesNoList)
        ]
    }

    function saveSetting(newValue) {
        isDataForRankingChanged = true
        writeSetting(newValue)
    }

    function leave() {
        currentRace.saveRaceParameters()
        if (currentRace.isSendConfigurationFromNet)
            currentRace.sendNetData()
        if (isDataForRankingChanged)
            RealTimeRankingModel.redoRanking(false, true)
    }
}
