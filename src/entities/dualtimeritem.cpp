#include "dualtimeritem.h"

namespace Vq::Kov3::Entities {

DualTimerItem::DualTimerItem(QObject *parent)
    : BaseEntity(parent)
{
}

DualTimerItem::DualTimerItem(const QVariant &idDualTimerItem, QObject *parent)
    : BaseEntity(parent)
    , m_idDualTimerItem(idDualTimerItem)
{
}

DualTimerItem::~DualTimerItem() = default;

} // namespace Vq::Kov3::Entities
