#pragma once

#include "basedal_qxorm.h"
#include "programs.h"
#include "programsdal.h"

namespace Vq::Kov3::Dal_QxORM {

// Programs over the mapping layer; used only inside the conversions of the
// configurations.
class ProgramsDal
    : public BaseDal<Entities::Program, QList<QSharedPointer<Entities::Program>>, QString, Programs>
    , public Dal::ProgramsDal
{
public:
    std::shared_ptr<Programs> toPersistent(QSharedPointer<Entities::Program> entity) override;
    QSharedPointer<Entities::Program> toEntity(std::shared_ptr<Programs> row) override;

protected:
    void applyDefaultOrder(qx::QxSqlQuery &query) override;
};

} // namespace Vq::Kov3::Dal_QxORM
