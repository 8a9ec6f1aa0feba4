#include "log.h"

namespace Vq::Kov3::Entities {

Log::Log(QObject *parent)
    : BaseEntity(parent)
{
}

Log::~Log() = default;

} // namespace Vq::Kov3::Entities
