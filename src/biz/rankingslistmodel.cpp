#include "rankingslistmodel.h"

namespace Vq::Kov3::Biz {

using Entities::Ranking;

RankingsListModel::RankingsListModel(QObject *parent, Loader loader, bool refreshNow)
    : Base(parent, std::move(loader), refreshNow)
{
}

RankingsListModel::~RankingsListModel() = default;

const RankingsListModel::Columns &RankingsListModel::columns() const
{
    static const Columns table{
        VQ_MODEL_ID(Ranking, idRanking, IdRanking),
        VQ_MODEL_COLUMN(Ranking, idRankingSet, IdRankingSet),
        VQ_MODEL_COLUMN(Ranking, BibNumber, BibNumber),
        VQ_MODEL_COLUMN(Ranking, Run, Run),
        VQ_MODEL_COLUMN(Ranking, LogicalChannel, LogicalChannel),
        VQ_MODEL_COLUMN(Ranking, Heat, Heat),
        VQ_MODEL_COLUMN(Ranking, Sex, Sex),
        VQ_MODEL_COLUMN(Ranking, Category, Category),
        VQ_MODEL_COLUMN(Ranking, Challenge, Challenge),
        VQ_MODEL_COLUMN(Ranking, RankingGroup, RankingGroup),
        VQ_MODEL_COLUMN(Ranking, Lap, Lap),
        VQ_MODEL_COLUMN(Ranking, Penalty, Penalty),
        VQ_MODEL_COLUMN(Ranking, NetTime, NetTime),
        VQ_MODEL_COLUMN(Ranking, EventTime, EventTime),
        VQ_MODEL_COLUMN(Ranking, EventIndex, EventIndex),
        VQ_MODEL_COLUMN(Ranking, RankingFlag, RankingFlag),
        VQ_MODEL_COLUMN(Ranking, Flag, Flag),
        VQ_MODEL_COLUMN(Ranking, RankingPenalty, RankingPenalty),
        VQ_MODEL_COLUMN(Ranking, RankingNetTime, RankingNetTime),
    };
    return table;
}

} // namespace Vq::Kov3::Biz
