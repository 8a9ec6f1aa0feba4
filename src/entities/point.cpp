#include "point.h"

namespace Vq::Kov3::Entities {

Point::Point(QObject *parent)
    : BaseEntity(parent)
{
}

Point::Point(const QVariant &idPoint, QObject *parent)
    : BaseEntity(parent)
    , m_idPoint(idPoint)
{
}

Point::~Point() = default;

} // namespace Vq::Kov3::Entities
