#pragma once

#include "basedal.h"
#include "historicalpoint.h"

namespace Vq::Kov3::Dal {

// Every stored version of the race's judges' points, written by the database.
class HistoricalPointsDal
    : public virtual BaseDal<Entities::HistoricalPoint, QList<QSharedPointer<Entities::HistoricalPoint>>, qint64>
{
public:
    ~HistoricalPointsDal() override = default;
};

} // namespace Vq::Kov3::Dal
