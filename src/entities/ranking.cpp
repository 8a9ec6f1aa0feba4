#include "ranking.h"

namespace Vq::Kov3::Entities {

Ranking::Ranking(QObject *parent)
    : BaseEntity(parent)
{
}

Ranking::Ranking(const QVariant &idRanking, QObject *parent)
    : BaseEntity(parent)
    , m_idRanking(idRanking)
{
}

Ranking::~Ranking() = default;

} // namespace Vq::Kov3::Entities
