#include "startinglist.h"

namespace Vq::Kov3::Entities {

StartingList::StartingList(QObject *parent)
    : BaseEntity(parent)
{
}

StartingList::StartingList(const QVariant &idStartingList, QObject *parent)
    : BaseEntity(parent)
    , m_idStartingList(idStartingList)
{
}

StartingList::~StartingList() = default;

} // namespace Vq::Kov3::Entities
