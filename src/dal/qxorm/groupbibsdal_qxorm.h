#pragma once

#include "basedal_qxorm.h"
#include "groupbibs.h"
#include "groupbibsdal.h"

namespace Vq::Kov3::Dal_QxORM {

class GroupBibsDal
    : public BaseDal<Entities::GroupBib, QList<QSharedPointer<Entities::GroupBib>>, QVariant, GroupBibs>,
      public Dal::GroupBibsDal
{
public:
    using GroupBibPtr = QSharedPointer<Entities::GroupBib>;
    using GroupBibList = QList<GroupBibPtr>;

    std::shared_ptr<GroupBibs> toPersistent(GroupBibPtr entity) override;
    GroupBibPtr toEntity(std::shared_ptr<GroupBibs> row) override;
    void applyDefaultOrder(qx::QxSqlQuery &query) override;

    GroupBibList listFilter(const QVariant &idRace) override;
    void removeEmptyValues() override;
};

} // namespace Vq::Kov3::Dal_QxORM
