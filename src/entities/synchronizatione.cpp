#include "synchronizatione.h"

namespace Vq::Kov3::Entities {

Synchronizatione::Synchronizatione(QObject *parent)
    : BaseEntity(parent)
{
}

Synchronizatione::~Synchronizatione() = default;

} // namespace Vq::Kov3::Entities
