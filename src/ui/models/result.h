#pragma once

#include "event.h"

#include <QMetaType>
#include <QSharedPointer>
#include <QVariant>
#include <QVector>

#include <boost/optional.hpp>

namespace Vq::Kov3::UI {

// The computed result of one athlete's run at one logical channel, as every
// reader of results sees it (rankings, results list, printouts, boards,
// serial output). Times are ticks; an absent value means "not computed",
// never 0. Each rounded time has an unrounded twin that the rankings prefer.
struct Result
{
    qint32 Index = 0;
    QVariant idEvent;
    quint32 BibNumber = 0;
    quint32 Run = 0;
    quint32 LogicalChannel = 65531;
    quint32 PhysicalChannel = 65535;
    quint32 LapNumber = 0;
    quint32 Lane = 0;
    quint64 Flag = 0; // Kov3Enum::RankFlag bits
    boost::optional<qint64> Aux;
    boost::optional<qint64> Aux2;
    boost::optional<quint32> BestRun;
    boost::optional<qint32> Group;
    boost::optional<double> TotalPenalty;
    boost::optional<double> EventPenalty;
    boost::optional<double> AvgPenalty;
    boost::optional<double> FaultPenalty;
    boost::optional<double> FaultPenaltyTotal;
    boost::optional<double> TimePenalty;
    boost::optional<double> TimePenaltyTotal;
    boost::optional<qint64> RunTime;
    boost::optional<qint64> rankingTime;
    boost::optional<qint64> LapTime;
    boost::optional<qint64> TotalPenaltyTime;
    boost::optional<qint64> TotalTime;
    boost::optional<qint64> rankingTotalTime;
    boost::optional<qint64> PreviousTotalTime;
    boost::optional<qint64> AuxTime;
    boost::optional<qint64> AuxTime2;
    boost::optional<qint64> RadioSpeedTime;
    boost::optional<qint64> Gap;
    boost::optional<qint64> TimeCorrection;
    boost::optional<qint64> SpareTime;
    boost::optional<qint64> Rank;
    boost::optional<double> RadioSpeed;
    boost::optional<double> SpareSpeed;
    boost::optional<double> AverageSpeed;
    boost::optional<double> AverageSpeedStSp;
    boost::optional<quint32> PreviousLogicalChannel;
    boost::optional<qint64> Phase1Time;
    boost::optional<double> Phase1Penalty;
    boost::optional<double> Phase1FaultPenalty;
    boost::optional<double> Phase1TimePenalty;
    boost::optional<qint64> Phase1TimeCorrection;
    QSharedPointer<Entities::Event> ResultEvent;
    QSharedPointer<Entities::Event> StartEvent;
    QSharedPointer<Entities::Event> ReferenceStartEvent;

    void reset() { *this = Result(); }
};

} // namespace Vq::Kov3::UI

Q_DECLARE_METATYPE(Vq::Kov3::UI::Result)
Q_DECLARE_METATYPE(QVector<Vq::Kov3::UI::Result>)
