#pragma once

#include "basedal_qxorm.h"
#include "startinglistrelays.h"
#include "startinglistrelaysdal.h"

namespace Vq::Kov3::Dal_QxORM {

// The members of relay entries: only their conversions are used.
class StartingListRelaysDal
    : public BaseDal<Entities::StartingListRelay, QList<QSharedPointer<Entities::StartingListRelay>>, QVariant,
                     StartingListRelays>
    , public Dal::StartingListRelaysDal
{
public:
    std::shared_ptr<StartingListRelays> toPersistent(QSharedPointer<Entities::StartingListRelay> entity) override;
    QSharedPointer<Entities::StartingListRelay> toEntity(std::shared_ptr<StartingListRelays> row) override;
};

} // namespace Vq::Kov3::Dal_QxORM
