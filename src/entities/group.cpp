#include "group.h"

namespace Vq::Kov3::Entities {

Group::Group(QObject *parent)
    : BaseEntity(parent)
{
}

Group::Group(const QVariant &idGroup, QObject *parent)
    : BaseEntity(parent)
    , m_idGroup(idGroup)
{
}

Group::~Group() = default;

} // namespace Vq::Kov3::Entities
