#include "rundefinition.h"

namespace Vq::Kov3::Entities {

RunDefinition::RunDefinition(QObject *parent)
    : BaseEntity(parent)
{
}

RunDefinition::RunDefinition(const QVariant &idRunDefinition, QObject *parent)
    : BaseEntity(parent)
    , m_idRunDefinition(idRunDefinition)
{
}

RunDefinition::~RunDefinition() = default;

} // namespace Vq::Kov3::Entities
