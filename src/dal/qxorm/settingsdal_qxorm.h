#pragma once

#include "basedal_qxorm.h"
#include "settings.h"
#include "settingsdal.h"

namespace Vq::Kov3::Dal_QxORM {

// Race parameters in the race database. Writing a parameter is an upsert: the
// unique index on (race, name) keeps one row per race and name.
class SettingsDal
    : public BaseDal<Entities::Setting, QList<QSharedPointer<Entities::Setting>>, QVariant, Settings>
    , public Dal::SettingsDal
{
public:
    std::shared_ptr<Settings> toPersistent(QSharedPointer<Entities::Setting> entity) override;
    QSharedPointer<Entities::Setting> toEntity(std::shared_ptr<Settings> row) override;

    QSharedPointer<Entities::Setting> add(QSharedPointer<Entities::Setting> entity) override;
    QSharedPointer<Entities::Setting> update(const QSharedPointer<Entities::Setting> entity) override;
    using BaseDal::update;

    QList<QSharedPointer<Entities::Setting>> listFilter(const QVariant &idRace) override;
    void copyFromRace(const QVariant &sourceRace, const QVariant &targetRace) override;
    QVariant get(const QVariant &idRace, const QString &parameterName) override;

protected:
    void applyDefaultOrder(qx::QxSqlQuery &query) override;
};

} // namespace Vq::Kov3::Dal_QxORM
