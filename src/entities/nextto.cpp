#include "nextto.h"

namespace Vq::Kov3::Entities {

NextTo::NextTo(QObject *parent)
    : BaseEntity(parent)
{
}

NextTo::NextTo(const QVariant &idNextTo, QObject *parent)
    : BaseEntity(parent)
    , m_idNextTo(idNextTo)
{
}

NextTo::~NextTo() = default;

} // namespace Vq::Kov3::Entities
