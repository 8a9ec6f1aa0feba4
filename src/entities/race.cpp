#include "race.h"

namespace Vq::Kov3::Entities {

Race::Race(QObject *parent)
    : BaseEntity(parent)
{
}

Race::Race(const QVariant &idRace, QObject *parent)
    : BaseEntity(parent)
    , m_idRace(idRace)
{
}

Race::~Race() = default;

} // namespace Vq::Kov3::Entities
