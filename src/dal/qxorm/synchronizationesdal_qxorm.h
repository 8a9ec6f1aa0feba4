#pragma once

#include "basedal_qxorm.h"
#include "synchronizationes.h"
#include "synchronizationesdal.h"

namespace Vq::Kov3::Dal_QxORM {

// The synchronisations over the mapping layer, in database order.
class SynchronizationesDal
    : public BaseDal<Entities::Synchronizatione, QList<QSharedPointer<Entities::Synchronizatione>>, qint64,
                     Synchronizationes>
    , public Dal::SynchronizationesDal
{
public:
    std::shared_ptr<Synchronizationes> toPersistent(QSharedPointer<Entities::Synchronizatione> entity) override;
    QSharedPointer<Entities::Synchronizatione> toEntity(std::shared_ptr<Synchronizationes> row) override;
};

} // namespace Vq::Kov3::Dal_QxORM
