#include "groupbib.h"

namespace Vq::Kov3::Entities {

GroupBib::GroupBib(QObject *parent)
    : BaseEntity(parent)
{
}

GroupBib::GroupBib(const QVariant &idGroupBib, QObject *parent)
    : BaseEntity(parent)
    , m_idGroupBib(idGroupBib)
{
}

GroupBib::~GroupBib() = default;

} // namespace Vq::Kov3::Entities
