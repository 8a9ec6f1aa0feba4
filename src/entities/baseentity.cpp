#include "baseentity.h"

namespace Vq::Kov3::Entities {

BaseEntity::BaseEntity(QObject *parent)
    : QObject(parent)
{
}

BaseEntity::~BaseEntity() = default;

} // namespace Vq::Kov3::Entities
