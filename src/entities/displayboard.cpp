#include "displayboard.h"

namespace Vq::Kov3::Entities {

Displayboard::Displayboard(QObject *parent)
    : BaseEntity(parent)
{
}

Displayboard::Displayboard(const QVariant &idDisplayboard, QObject *parent)
    : BaseEntity(parent)
    , m_idDisplayboard(idDisplayboard)
{
}

Displayboard::~Displayboard() = default;

} // namespace Vq::Kov3::Entities
