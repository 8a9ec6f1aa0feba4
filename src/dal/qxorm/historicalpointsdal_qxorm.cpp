#include "historicalpointsdal_qxorm.h"

namespace Vq::Kov3::Dal_QxORM {

using Entities::HistoricalPoint;

std::shared_ptr<HistoricalPoints> HistoricalPointsDal::toPersistent(QSharedPointer<HistoricalPoint> entity)
{
    if (!entity)
        return {};
    auto row = std::make_shared<HistoricalPoints>(entity->getId());
    row->setTimestamp(entity->getTimestamp());
    row->setidPoint(entity->getIdPoint());
    row->setidRace(entity->getIdRace());
    row->setRowIndex(entity->getRowIndex());
    row->setBibNumber(entity->getBibNumber());
    row->setRun(entity->getRun());
    row->setLogicCh(entity->getLogicCh());
    row->setJudge(entity->getJudge());
    row->setFlag(entity->getFlag());
    row->setValue(entity->getValue());
    row->setExtra(entity->getExtra());
    return row;
}

QSharedPointer<HistoricalPoint> HistoricalPointsDal::toEntity(std::shared_ptr<HistoricalPoints> row)
{
    if (!row)
        return {};
    auto entity = QSharedPointer<HistoricalPoint>::create();
    entity->setId(row->getid());
    entity->setTimestamp(row->getTimestamp());
    entity->setIdPoint(row->getidPoint());
    entity->setIdRace(row->getidRace());
    entity->setRowIndex(row->getRowIndex());
    entity->setBibNumber(row->getBibNumber_());
    entity->setRun(row->getRun_());
    entity->setLogicCh(row->getLogicCh_());
    entity->setJudge(row->getJudge_());
    entity->setFlag(row->getFlag_());
    entity->setValue(row->getValue_());
    entity->setExtra(row->getExtra_());
    return entity;
}

} // namespace Vq::Kov3::Dal_QxORM
