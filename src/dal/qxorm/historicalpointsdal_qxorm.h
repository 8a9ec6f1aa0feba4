#pragma once

#include "basedal_qxorm.h"
#include "historicalpoints.h"
#include "historicalpointsdal.h"

namespace Vq::Kov3::Dal_QxORM {

// The judges' points history over the mapping layer; its rows come from the
// schema's triggers only.
class HistoricalPointsDal
    : public BaseDal<Entities::HistoricalPoint, QList<QSharedPointer<Entities::HistoricalPoint>>, qint64,
                     HistoricalPoints>
    , public Dal::HistoricalPointsDal
{
public:
    std::shared_ptr<HistoricalPoints> toPersistent(QSharedPointer<Entities::HistoricalPoint> entity) override;
    QSharedPointer<Entities::HistoricalPoint> toEntity(std::shared_ptr<HistoricalPoints> row) override;
};

} // namespace Vq::Kov3::Dal_QxORM
