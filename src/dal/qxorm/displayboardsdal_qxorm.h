#pragma once

#include "basedal_qxorm.h"
#include "displayboards.h"
#include "displayboardsdal.h"

namespace Vq::Kov3::Dal_QxORM {

// The displayboard rows of a race over the mapping layer.
class DisplayboardsDal
    : public BaseDal<Entities::Displayboard, QList<QSharedPointer<Entities::Displayboard>>, QVariant, Displayboards>
    , public Dal::DisplayboardsDal
{
public:
    std::shared_ptr<Displayboards> toPersistent(QSharedPointer<Entities::Displayboard> entity) override;
    QSharedPointer<Entities::Displayboard> toEntity(std::shared_ptr<Displayboards> row) override;

    QList<QSharedPointer<Entities::Displayboard>> listFilter(const QVariant &idRace) override;
    void copyFromRace(const QVariant &sourceRace, const QVariant &targetRace) override;

protected:
    void applyDefaultOrder(qx::QxSqlQuery &query) override;
};

} // namespace Vq::Kov3::Dal_QxORM
