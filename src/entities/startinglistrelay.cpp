#include "startinglistrelay.h"

namespace Vq::Kov3::Entities {

StartingListRelay::StartingListRelay(QObject *parent)
    : BaseEntity(parent)
{
}

StartingListRelay::~StartingListRelay() = default;

} // namespace Vq::Kov3::Entities
