#include "software.h"

namespace Vq::Kov3::Entities {

Software::Software(QObject *parent)
    : BaseEntity(parent)
{
}

Software::~Software() = default;

} // namespace Vq::Kov3::Entities
