#include "changelog.h"

namespace Vq::Kov3::Entities {

ChangeLog::ChangeLog(QObject *parent)
    : BaseEntity(parent)
{
}

ChangeLog::~ChangeLog() = default;

} // namespace Vq::Kov3::Entities
