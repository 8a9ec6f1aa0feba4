#include "athlete.h"

namespace Vq::Kov3::Entities {

Athlete::Athlete(QObject *parent)
    : BaseEntity(parent)
{
}

Athlete::Athlete(const QVariant &idAthlete, QObject *parent)
    : BaseEntity(parent)
    , m_idAthlete(idAthlete)
{
}

Athlete::~Athlete() = default;

} // namespace Vq::Kov3::Entities
