import QtQuick
import veltrano.Kov3 1.0
import "qrc:/resources/styles"

// The rows of the live ranking that finished, in ranking order.
OnlineRankingForm {
    id: onlineRanking

    existPenalty: currentRace ? currentRace.isShowJumping() : false
    penaltyHeader: currentRace && currentRace.penaltyPointVisualizationMode === Kov3Enum.PTS
                   ? qsTr("Points") : qsTr("Penalty")

    function hasValue(value) {
        return value !== undefined && value !== null && value !== ""
    }

    function getNetTime(netTime, rankingFlag) {
        if (!hasValue(netTime))
            return ""
        if (rankingFlag & Kov3Enum.QRANK_SQ)
            return qsTr("DSQ", "DISQUALIFIED")
        if (rankingFlag & Kov3Enum.QRANK_EL)
            return qsTr("DEL", "DELETED")
        if (rankingFlag & Kov3Enum.QRANK_NA)
            return qsTr("DNF", "DID NOT FINISHED")
        if (rankingFlag & Kov3Enum.QRANK_NP)
            return qsTr("DNS", "DID NOT STARTED")
        return dateTimeUtil.displayNetTime(netTime)
    }

    function getPenalty(penalty) {
        return hasValue(penalty) ? dateTimeUtil.displayPenalty(penalty) : ""
    }

    function fullName(surname, name) {
        return ((hasValue(surname) ? String(surname) : "") + " " + (hasValue(name) ? String(name) : "")).trim()
    }

    RankingProxyModel {
        id: proxy
        rankingSet: currentRace ? currentRace.idRace : undefined
        logicalChannel: Kov3Enum.QSTOP
        sortOrder: Qt.AscendingOrder
        sortRole: "RankingPosition"
        source: typeof RealTimeRankingModel !== "undefined" ? RealTimeRankingModel : null
    }

    listViewRanking.model: proxy
    listDelegate: Rectangle {
        width: onlineRanking.defaultWidth
        height: onlineRanking.listViewRowHeight
        color: Style.colorLevel0_Base

        Row {
            anchors.fill: parent
            SideWindowCell {
                width: onlineRanking.rankingPositionWidth
                horizontalAlignment: Text.AlignHCenter
                text: onlineRanking.hasValue(model.RankingPosition) ? model.RankingPosition : ""
            }
            SideWindowCell {
                width: onlineRanking.bibNumberWidth
                horizontalAlignment: Text.AlignHCenter
                text: onlineRanking.hasValue(model.BibNumber) ? model.BibNumber : ""
            }
            SideWindowCell {
                width: onlineRanking.penaltyWidth
                visible: onlineRanking.existPenalty
                horizontalAlignment: Text.AlignRight
                text: onlineRanking.existPenalty ? onlineRanking.getPenalty(model.Penalty) : ""
            }
            SideWindowCell {
                objectName: "netTime"
                width: onlineRanking.netTimeWidth
                horizontalAlignment: Text.AlignRight
                text: onlineRanking.getNetTime(model.NetTime, model.RankingFlag)
            }
            SideWindowCell {
                width: onlineRanking.nameWidth
                horizontalAlignment: Text.AlignLeft
                text: onlineRanking.fullName(model.Surname, model.Name)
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
