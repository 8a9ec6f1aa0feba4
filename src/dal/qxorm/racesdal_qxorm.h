#pragma once

#include "basedal_qxorm.h"
#include "races.h"
#include "racesdal.h"

namespace Vq::Kov3::Dal_QxORM {

// Races over the mapping layer: the generic operations and the conversions
// that the other tables' DAOs use for their race. The race's own queries come
// with the DAOs of the remaining tables.
class RacesDal
    : public BaseDal<Entities::Race, QList<QSharedPointer<Entities::Race>>, QVariant, Races>
    , public Dal::RacesDal
{
public:
    std::shared_ptr<Races> toPersistent(QSharedPointer<Entities::Race> entity) override;
    QSharedPointer<Entities::Race> toEntity(std::shared_ptr<Races> row) override;

protected:
    void applyDefaultOrder(qx::QxSqlQuery &query) override;
};

} // namespace Vq::Kov3::Dal_QxORM
