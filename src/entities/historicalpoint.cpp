#include "historicalpoint.h"

namespace Vq::Kov3::Entities {

HistoricalPoint::HistoricalPoint(QObject *parent)
    : BaseEntity(parent)
{
}

HistoricalPoint::~HistoricalPoint() = default;

} // namespace Vq::Kov3::Entities
