#include "settingsbiz.h"

#include "jsonsettingsdal.h"
#include "settingsdal_qxorm.h"
#include "xmlsettingsdal.h"

namespace Vq::Kov3::Biz {

SettingsBiz::SettingsBiz()
    : BaseBiz(QSharedPointer<Dal_QxORM::SettingsDal>::create())
{
}

QSharedPointer<Entities::Setting> SettingsBiz::add(QSharedPointer<Entities::Setting> entity)
{
    try {
        validate(entity);
        return dal->add(entity);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        throw;
    }
}

QVariant SettingsBiz::get(const QVariant &idRace, const QString &parameterName)
{
    VQ_BIZ_FORWARD(dal->get(idRace, parameterName))
}

// The new store is made before the old one is let go, so a failure leaves
// the service as it was.
void SettingsBiz::useJsonDal(QJsonObject *json)
{
    dal = QSharedPointer<Dal_QxORM::JsonSettingsDal>::create(json);
}

void SettingsBiz::useDatabaseDal()
{
    dal = QSharedPointer<Dal_QxORM::SettingsDal>::create();
}

void SettingsBiz::useXmlDal(const QString &fileName)
{
    dal = QSharedPointer<Dal_QxORM::XmlSettingsDal>::create(fileName);
}

} // namespace Vq::Kov3::Biz
