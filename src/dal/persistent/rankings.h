#pragma once

#include "persistentclass.h"

namespace Vq::Kov3::Dal_QxORM {

// Stored ranking rows; one ranking shares one idRankingSet.
#define VQ_RANKINGS_MEMBERS(KEY, COL, OPT, M2O, O2M) \
    KEY(QVariant, idRanking) \
    COL(QVariant, idRankingSet) \
    COL(qint64, BibNumber) \
    COL(qint64, Run) \
    COL(qint64, LogicalChannel) \
    OPT(qint64, Heat) \
    OPT(QString, Sex) \
    OPT(QString, Category) \
    OPT(qint64, Challenge) \
    OPT(qint64, RankingGroup) \
    COL(qint64, Lap) \
    COL(double, Penalty) \
    COL(qint64, NetTime) \
    COL(qint64, EventTime) \
    OPT(qint64, EventIndex) \
    COL(qint64, RankingFlag) \
    COL(qint64, Flag) \
    COL(double, RankingPenalty) \
    COL(qint64, RankingNetTime)

class Rankings
{
    VQ_PERSISTENT_CLASS(Rankings, VQ_RANKINGS_MEMBERS)
};

} // namespace Vq::Kov3::Dal_QxORM
