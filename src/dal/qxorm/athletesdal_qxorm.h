#pragma once

#include "athletes.h"
#include "athletesdal.h"
#include "basedal_qxorm.h"

namespace Vq::Kov3::Dal_QxORM {

// The athletes over the mapping layer.
class AthletesDal
    : public BaseDal<Entities::Athlete, QList<QSharedPointer<Entities::Athlete>>, QVariant, Athletes>
    , public Dal::AthletesDal
{
public:
    std::shared_ptr<Athletes> toPersistent(QSharedPointer<Entities::Athlete> entity) override;
    QSharedPointer<Entities::Athlete> toEntity(std::shared_ptr<Athletes> row) override;

    QSharedPointer<Entities::Athlete> getSingleByBib(const QVariant &idRace, int bibNumber,
                                                     bool withRelations) override;
    QList<QSharedPointer<Entities::Athlete>> listFilter(const QVariant &idRace) override;
    void copyFromRace(const QVariant &sourceRace, const QVariant &targetRace) override;
    void removeEmptyValues() override;
    bool isEmpty(const QVariant &idRace) override;

protected:
    void applyDefaultOrder(qx::QxSqlQuery &query) override;
};

} // namespace Vq::Kov3::Dal_QxORM
