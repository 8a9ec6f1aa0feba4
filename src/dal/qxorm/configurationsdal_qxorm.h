#pragma once

#include "basedal_qxorm.h"
#include "configurations.h"
#include "configurationsdal.h"

namespace Vq::Kov3::Dal_QxORM {

// Configurations of the timing programs over the mapping layer.
class ConfigurationsDal
    : public BaseDal<Entities::Configuration, QList<QSharedPointer<Entities::Configuration>>, QString,
                     Configurations>
    , public Dal::ConfigurationsDal
{
public:
    std::shared_ptr<Configurations> toPersistent(QSharedPointer<Entities::Configuration> entity) override;
    QSharedPointer<Entities::Configuration> toEntity(std::shared_ptr<Configurations> row) override;

    QList<QSharedPointer<Entities::Configuration>> listByProgram(const QString &idProgram,
                                                                 int versionType) override;

protected:
    void applyDefaultOrder(qx::QxSqlQuery &query) override;
};

} // namespace Vq::Kov3::Dal_QxORM
