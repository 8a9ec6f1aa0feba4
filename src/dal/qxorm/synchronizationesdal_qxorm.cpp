#include "synchronizationesdal_qxorm.h"

namespace Vq::Kov3::Dal_QxORM {

using Entities::Synchronizatione;

std::shared_ptr<Synchronizationes> SynchronizationesDal::toPersistent(QSharedPointer<Synchronizatione> entity)
{
    if (!entity)
        return {};
    auto row = std::make_shared<Synchronizationes>(entity->getIdSynchronization());
    row->setOrigin(entity->getOrigin());
    row->setTimestamp(entity->getTimestamp());
    row->setOffset(entity->getOffset());
    row->setSourceOrigin(entity->getSourceOrigin());
    row->setTimeshift(entity->getTimeshift());
    return row;
}

QSharedPointer<Synchronizatione> SynchronizationesDal::toEntity(std::shared_ptr<Synchronizationes> row)
{
    if (!row)
        return {};
    auto entity = QSharedPointer<Synchronizatione>::create();
    entity->setIdSynchronization(row->getidSynchronization());
    entity->setOrigin(row->getOrigin());
    entity->setTimestamp(row->getTimestamp());
    entity->setOffset(row->getOffset_());
    entity->setSourceOrigin(row->getSourceOrigin_());
    entity->setTimeshift(row->getTimeshift_());
    return entity;
}

} // namespace Vq::Kov3::Dal_QxORM
