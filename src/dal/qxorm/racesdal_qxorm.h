#pragma once

#include "basedal_qxorm.h"
#include "races.h"
#include "racesdal.h"

namespace Vq::Kov3::Dal_QxORM {

// Races over the mapping layer: the generic operations and the conversions of
// a race with its configuration and its ten lists of rows, which the other
// tables' DAOs borrow for their own race.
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
