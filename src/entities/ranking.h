#pragma once

#include "baseentity.h"
#include "entityshape.h"

namespace Vq::Kov3::Entities {

// A row of Rankings: one row of a stored ranking; the rows of one computation share idRankingSet.
class Ranking : public BaseEntity
{
    Q_OBJECT
    VQ_KEY(QVariant, idRanking, IdRanking)
    VQ_COLUMN(QVariant, idRankingSet, IdRankingSet)
    VQ_COLUMN(qlonglong, BibNumber, BibNumber)
    VQ_COLUMN(qlonglong, Run, Run)
    VQ_COLUMN(qlonglong, LogicalChannel, LogicalChannel)
    VQ_OPTIONAL(qlonglong, Heat, Heat)
    VQ_OPTIONAL(QString, Sex, Sex)
    VQ_OPTIONAL(QString, Category, Category)
    VQ_OPTIONAL(qlonglong, Challenge, Challenge)
    VQ_OPTIONAL(qlonglong, RankingGroup, RankingGroup)
    VQ_COLUMN(qlonglong, Lap, Lap)
    VQ_COLUMN(double, Penalty, Penalty)
    VQ_COLUMN(qlonglong, NetTime, NetTime)
    VQ_COLUMN(qlonglong, EventTime, EventTime)
    VQ_OPTIONAL(qlonglong, EventIndex, EventIndex)
    VQ_COLUMN(qlonglong, RankingFlag, RankingFlag)
    VQ_COLUMN(qlonglong, Flag, Flag)
    VQ_COLUMN(double, RankingPenalty, RankingPenalty)
    VQ_COLUMN(qlonglong, RankingNetTime, RankingNetTime)

public:
    explicit Ranking(QObject *parent = nullptr);
    explicit Ranking(const QVariant &idRanking, QObject *parent = nullptr);
    ~Ranking() override;
};

} // namespace Vq::Kov3::Entities
