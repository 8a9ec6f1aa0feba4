#include "historicalevent.h"

namespace Vq::Kov3::Entities {

HistoricalEvent::HistoricalEvent(QObject *parent)
    : BaseEntity(parent)
{
}

HistoricalEvent::~HistoricalEvent() = default;

} // namespace Vq::Kov3::Entities
