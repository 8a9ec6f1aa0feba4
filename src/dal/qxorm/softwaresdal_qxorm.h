#pragma once

#include "basedal_qxorm.h"
#include "softwares.h"
#include "softwaresdal.h"

namespace Vq::Kov3::Dal_QxORM {

// The software rows over the mapping layer, listed by name and version.
class SoftwaresDal
    : public BaseDal<Entities::Software, QList<QSharedPointer<Entities::Software>>, QVariant, Softwares>
    , public Dal::SoftwaresDal
{
public:
    std::shared_ptr<Softwares> toPersistent(QSharedPointer<Entities::Software> entity) override;
    QSharedPointer<Entities::Software> toEntity(std::shared_ptr<Softwares> row) override;

protected:
    void applyDefaultOrder(qx::QxSqlQuery &query) override;
};

} // namespace Vq::Kov3::Dal_QxORM
