#pragma once

#include "basedal_qxorm.h"
#include "points.h"
#include "pointsdal.h"

namespace Vq::Kov3::Dal_QxORM {

class PointsDal : public BaseDal<Entities::Point, QList<QSharedPointer<Entities::Point>>, QVariant, Points>,
                  public Dal::PointsDal
{
public:
    using PointPtr = QSharedPointer<Entities::Point>;
    using PointList = QList<PointPtr>;

    std::shared_ptr<Points> toPersistent(PointPtr entity) override;
    PointPtr toEntity(std::shared_ptr<Points> row) override;
    void applyDefaultOrder(qx::QxSqlQuery &query) override;

    PointList listFilter(const QVariant &idRace) override;
    void copyFromRace(const QVariant &from, const QVariant &to) override;
};

} // namespace Vq::Kov3::Dal_QxORM
