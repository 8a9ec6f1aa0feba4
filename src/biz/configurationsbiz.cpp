#include "configurationsbiz.h"

#include "configurationsdal_qxorm.h"

namespace Vq::Kov3::Biz {

ConfigurationsBiz::ConfigurationsBiz()
    : BaseBiz(QSharedPointer<Dal_QxORM::ConfigurationsDal>::create())
{
}

QList<QSharedPointer<Entities::Configuration>> ConfigurationsBiz::listByProgram(const QString &idProgram,
                                                                               int versionType)
{
    VQ_BIZ_FORWARD(dal->listByProgram(idProgram, versionType))
}

} // namespace Vq::Kov3::Biz
