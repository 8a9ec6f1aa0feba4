#include "softwaresdal_qxorm.h"

namespace Vq::Kov3::Dal_QxORM {

using Entities::Software;

std::shared_ptr<Softwares> SoftwaresDal::toPersistent(QSharedPointer<Software> entity)
{
    if (!entity)
        return {};
    auto row = std::make_shared<Softwares>(entity->getIdSoftware());
    row->setSoftwareName(entity->getSoftwareName());
    row->setMajorVersion(entity->getMajorVersion());
    row->setMinorVersion(entity->getMinorVersion());
    row->setRevisionVersion(entity->getRevisionVersion());
    row->setBuildVersion(entity->getBuildVersion());
    return row;
}

QSharedPointer<Software> SoftwaresDal::toEntity(std::shared_ptr<Softwares> row)
{
    if (!row)
        return {};
    auto entity = QSharedPointer<Software>::create();
    entity->setIdSoftware(row->getidSoftware());
    entity->setSoftwareName(row->getSoftwareName());
    entity->setMajorVersion(row->getMajorVersion());
    entity->setMinorVersion(row->getMinorVersion());
    entity->setRevisionVersion(row->getRevisionVersion());
    entity->setBuildVersion(row->getBuildVersion());
    return entity;
}

void SoftwaresDal::applyDefaultOrder(qx::QxSqlQuery &query)
{
    query.orderAsc(QStringLiteral("Softwares.SoftwareName"), QStringLiteral("Softwares.MajorVersion"),
                   QStringLiteral("Softwares.MinorVersion"));
}

} // namespace Vq::Kov3::Dal_QxORM
