#pragma once

#include "basebiz.h"
#include "historicalpointsdal.h"
#include "historicalpoint.h"

namespace Vq::Kov3::Biz {

// The history of the judges' points, written by the database's triggers.
class HistoricalPointsBiz : public BaseBiz<Entities::HistoricalPoint, QList<QSharedPointer<Entities::HistoricalPoint>>, qint64, Dal::HistoricalPointsDal>
{
public:
    HistoricalPointsBiz();
};

} // namespace Vq::Kov3::Biz
