#include "event.h"

namespace Vq::Kov3::Entities {

Event::Event(QObject *parent)
    : BaseEntity(parent)
{
}

Event::Event(const QVariant &idEvent, QObject *parent)
    : BaseEntity(parent)
    , m_idEvent(idEvent)
{
}

Event::~Event() = default;

} // namespace Vq::Kov3::Entities
