#include "settingsdal_qxorm.h"

#include "conversions.h"
#include "race.h"
#include "races.h"
#include "racesdal_qxorm.h"

#include <QUuid>

namespace Vq::Kov3::Dal_QxORM {

using Entities::Race;
using Entities::Setting;

std::shared_ptr<Settings> SettingsDal::toPersistent(QSharedPointer<Setting> entity)
{
    if (!entity)
        return {};
    auto row = std::make_shared<Settings>(entity->getIdSetting());
    row->setParameterName(entity->getParameterName());
    row->setDataValue(entity->getDataValue());
    row->setidRace(Convert::toKeyRow<Races>(entity->getIdRace(), &Race::getIdRace));
    return row;
}

QSharedPointer<Setting> SettingsDal::toEntity(std::shared_ptr<Settings> row)
{
    if (!row)
        return {};
    auto entity = QSharedPointer<Setting>::create();
    entity->setIdSetting(row->getidSetting());
    entity->setParameterName(row->getParameterName());
    entity->setDataValue(row->getDataValue());
    entity->setIdRace(Convert::toEntity<RacesDal>(row->getidRace()));
    return entity;
}

QSharedPointer<Setting> SettingsDal::add(QSharedPointer<Setting> entity)
{
    if (!entity)
        return entity;
    // The statement needs the race; without one the row cannot be placed.
    if (!entity->getIdRace())
        throw Exception(QStringLiteral("Setting %1 has no race").arg(entity->getParameterName()), nullptr,
                        entity);
    return guarded([&] {
        qx::QxSqlQuery query(QStringLiteral("INSERT OR REPLACE INTO Settings(idSetting, idRace, ParameterName, "
                                            "DataValue) VALUES (:idSetting, :idRace, :ParameterName, :DataValue)"));
        query.bind(QStringLiteral(":idSetting"), entity->getIdSetting());
        query.bind(QStringLiteral(":idRace"), entity->getIdRace()->getIdRace());
        query.bind(QStringLiteral(":ParameterName"), entity->getParameterName());
        query.bind(QStringLiteral(":DataValue"), entity->getDataValue());
        qx::dao::throwable::call_query(query);
        return entity;
    });
}

QSharedPointer<Setting> SettingsDal::update(const QSharedPointer<Setting> entity)
{
    return add(entity);
}

QList<QSharedPointer<Setting>> SettingsDal::listFilter(const QVariant &idRace)
{
    qx::QxSqlQuery query;
    query.where(QStringLiteral("Settings.idRace")).isEqualTo(idRace);
    applyDefaultOrder(query);
    return fetch(query, true);
}

void SettingsDal::copyFromRace(const QVariant &sourceRace, const QVariant &targetRace)
{
    qx::QxSqlQuery query;
    query.where(QStringLiteral("Settings.idRace")).isEqualTo(sourceRace);
    applyDefaultOrder(query);
    copyToRace<Races>(query, targetRace, &Settings::setidSetting);
}

QVariant SettingsDal::get(const QVariant &idRace, const QString &parameterName)
{
    return guarded([&] {
        qx::QxSqlQuery query(QStringLiteral("SELECT DataValue FROM Settings WHERE idRace=:idRace AND "
                                            "ParameterName=:ParameterName"));
        query.bind(QStringLiteral(":idRace"), idRace);
        query.bind(QStringLiteral(":ParameterName"), parameterName);
        qx::dao::throwable::call_query(query);
        if (query.getSqlResultRowCount() <= 0)
            return QVariant();
        return QVariant(query.getSqlResultAt(0, 0).toString());
    });
}

void SettingsDal::applyDefaultOrder(qx::QxSqlQuery &query)
{
    query.orderAsc(QStringLiteral("Settings.ParameterName"));
}

} // namespace Vq::Kov3::Dal_QxORM
