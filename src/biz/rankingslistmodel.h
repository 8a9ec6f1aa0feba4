#pragma once

#include "basemodel.h"
#include "ranking.h"
#include "rankingsbiz.h"

namespace Vq::Kov3::Biz {

// The ranked results of a ranking set: one row per bib, run and logical channel.
// The rows belong to a ranking set, not to a race, so there is no race role.
class RankingsListModel
    : public BaseListModel<Entities::Ranking, QList<QSharedPointer<Entities::Ranking>>, QVariant,
                           Dal::RankingsDal, RankingsBiz>
{
    Q_OBJECT

public:
    using Base = BaseListModel<Entities::Ranking, QList<QSharedPointer<Entities::Ranking>>, QVariant,
                               Dal::RankingsDal, RankingsBiz>;

    explicit RankingsListModel(QObject *parent = nullptr, Loader loader = Loader(), bool refreshNow = true);
    ~RankingsListModel() override;

    VQ_LIST_MODEL_INVOKABLES(Entities::Ranking, QVariant)

protected:
    const Columns &columns() const override;
};

} // namespace Vq::Kov3::Biz
