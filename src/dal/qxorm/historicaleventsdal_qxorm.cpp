#include "historicaleventsdal_qxorm.h"

namespace Vq::Kov3::Dal_QxORM {

using Entities::HistoricalEvent;

std::shared_ptr<HistoricalEvents> HistoricalEventsDal::toPersistent(QSharedPointer<HistoricalEvent> entity)
{
    if (!entity)
        return {};
    auto row = std::make_shared<HistoricalEvents>(entity->getId());
    row->setTimestamp(entity->getTimestamp());
    row->setidEvent(entity->getIdEvent());
    row->setidRace(entity->getIdRace());
    row->setLastModifiedDate(entity->getLastModifiedDate());
    row->setRowIndex(entity->getRowIndex());
    row->setBibNumber(entity->getBibNumber());
    row->setRun(entity->getRun());
    row->setTicks(entity->getTicks());
    row->setTicksAux(entity->getTicksAux());
    row->setPhysicalChannel(entity->getPhysicalChannel());
    row->setLogicalChannel(entity->getLogicalChannel());
    row->setPenalty(entity->getPenalty());
    row->setRadioSpeed(entity->getRadioSpeed());
    row->setAux(entity->getAux());
    row->setFlag(entity->getFlag());
    row->setTimeCorrection(entity->getTimeCorrection());
    row->setExtra(entity->getExtra());
    row->setAux2(entity->getAux2());
    row->setDeviceId(entity->getDeviceId());
    row->setX(entity->getX());
    row->setY(entity->getY());
    row->setZ(entity->getZ());
    row->setidSync(entity->getIdSync());
    row->setSyncOrigin(entity->getSyncOrigin());
    row->setDeviceType(entity->getDeviceType());
    row->setDeviceSerialNumber(entity->getDeviceSerialNumber());
    row->setDeviceVersionNumber(entity->getDeviceVersionNumber());
    return row;
}

QSharedPointer<HistoricalEvent> HistoricalEventsDal::toEntity(std::shared_ptr<HistoricalEvents> row)
{
    if (!row)
        return {};
    auto entity = QSharedPointer<HistoricalEvent>::create();
    entity->setId(row->getid());
    entity->setTimestamp(row->getTimestamp());
    entity->setIdEvent(row->getidEvent());
    entity->setIdRace(row->getidRace());
    entity->setLastModifiedDate(row->getLastModifiedDate());
    entity->setRowIndex(row->getRowIndex());
    entity->setBibNumber(row->getBibNumber());
    entity->setRun(row->getRun());
    entity->setTicks(row->getTicks_());
    entity->setTicksAux(row->getTicksAux_());
    entity->setPhysicalChannel(row->getPhysicalChannel());
    entity->setLogicalChannel(row->getLogicalChannel());
    entity->setPenalty(row->getPenalty_());
    entity->setRadioSpeed(row->getRadioSpeed_());
    entity->setAux(row->getAux_());
    entity->setFlag(row->getFlag());
    entity->setTimeCorrection(row->getTimeCorrection_());
    entity->setExtra(row->getExtra_());
    entity->setAux2(row->getAux2_());
    entity->setDeviceId(row->getDeviceId_());
    entity->setX(row->getX_());
    entity->setY(row->getY_());
    entity->setZ(row->getZ_());
    entity->setIdSync(row->getidSync_());
    entity->setSyncOrigin(row->getSyncOrigin_());
    entity->setDeviceType(row->getDeviceType_());
    entity->setDeviceSerialNumber(row->getDeviceSerialNumber_());
    entity->setDeviceVersionNumber(row->getDeviceVersionNumber_());
    return entity;
}

int HistoricalEventsDal::count(const QVariant &idRace)
{
    return guarded([&] {
        qx::QxSqlQuery query(QStringLiteral("SELECT COUNT(id) FROM HistoricalEvents WHERE idRace=:idRace"));
        query.bind(QStringLiteral(":idRace"), idRace);
        qx::dao::throwable::call_query(query);
        return query.getSqlResultRowCount() == 0 ? 0 : query.getSqlResultAt(0, 0).toInt();
    });
}

bool HistoricalEventsDal::existsHistoricalEvent(const QVariant &idRace, int id)
{
    return guarded([&] {
        QString sql = QStringLiteral("SELECT COUNT(id) FROM HistoricalEvents WHERE id=:id ");
        if (idRace.isValid())
            sql += QStringLiteral("AND idRace = :idRace");
        qx::QxSqlQuery query(sql);
        query.bind(QStringLiteral(":id"), id);
        if (idRace.isValid())
            query.bind(QStringLiteral(":idRace"), idRace);
        qx::dao::throwable::call_query(query);
        return query.getSqlResultAt(0, 0).toInt() > 0;
    });
}

// Positions count from the race's lowest history key: position n is the row
// n - 1 keys above it, which holds while the file keeps one race's history.
QSharedPointer<HistoricalEvent> HistoricalEventsDal::getSingleByIdRace(const QString &idRace, int index,
                                                                       bool withRelations)
{
    return guarded([&] {
        qx::QxSqlQuery first(
            QStringLiteral("SELECT Id FROM HistoricalEvents WHERE idRace=:idRace ORDER BY Id ASC LIMIT 1"));
        first.bind(QStringLiteral(":idRace"), idRace);
        qx::dao::throwable::call_query(first);
        const int offset = first.getSqlResultRowCount() == 0 ? 0 : first.getSqlResultAt(0, 0).toInt() - 1;

        qx::QxSqlQuery query;
        query.where(QStringLiteral("HistoricalEvents.idRace")).isEqualTo(idRace);
        query.and_(QStringLiteral("HistoricalEvents.id")).isEqualTo(index + offset);
        Buffer rows;
        if (withRelations)
            qx::dao::throwable::fetch_by_query_with_relation(QStringLiteral("*"), query, rows);
        else
            qx::dao::throwable::fetch_by_query(query, rows, nullptr, QStringList());
        return rows.count() == 1 ? toEntity(rows.getByIndex(0)) : QSharedPointer<HistoricalEvent>();
    });
}

} // namespace Vq::Kov3::Dal_QxORM
