#include "historicaleventsdal_qxorm.h"

#include "eventcolumnconversions.h"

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
    Convert::eventColumnsToRow(*entity, *row);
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
    Convert::eventColumnsToEntity(*row, *entity);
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

QList<QSharedPointer<HistoricalEvent>> HistoricalEventsDal::getRangeByIdRace(const QString &idRace, int index,
                                                                             int count)
{
    return guarded([&] {
        QList<QSharedPointer<HistoricalEvent>> result;
        if (index < 1 || count < 1)
            return result;
        qx::QxSqlQuery first(
            QStringLiteral("SELECT Id FROM HistoricalEvents WHERE idRace=:idRace ORDER BY Id ASC LIMIT 1"));
        first.bind(QStringLiteral(":idRace"), idRace);
        qx::dao::throwable::call_query(first);
        if (first.getSqlResultRowCount() == 0)
            return result;
        const qint64 firstId = qint64(index) + first.getSqlResultAt(0, 0).toLongLong() - 1;

        qx::QxSqlQuery query;
        query.where(QStringLiteral("HistoricalEvents.idRace")).isEqualTo(idRace);
        query.and_(QStringLiteral("HistoricalEvents.id")).isCustomOperator(QStringLiteral(">="), firstId);
        query.and_(QStringLiteral("HistoricalEvents.id")).isLessThanOrEqualTo(firstId + count - 1);
        query.orderAsc(QStringLiteral("HistoricalEvents.id"));
        Buffer rows;
        qx::dao::throwable::fetch_by_query(query, rows, nullptr, QStringList());
        // Positions are ids from the race's first row on: a gap ends the range.
        for (int i = 0; i < rows.count(); ++i) {
            QSharedPointer<HistoricalEvent> row = toEntity(rows.getByIndex(i));
            if (!row || row->getId() != firstId + i)
                break;
            result.append(row);
        }
        return result;
    });
}

} // namespace Vq::Kov3::Dal_QxORM
