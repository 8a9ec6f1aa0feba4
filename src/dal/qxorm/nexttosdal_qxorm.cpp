#include "nexttosdal_qxorm.h"

#include "conversions.h"
#include "event.h"
#include "eventflags.h"
#include "events.h"
#include "eventsdal_qxorm.h"
#include "kov3enum.h"
#include "race.h"
#include "races.h"
#include "racesdal_qxorm.h"

namespace Vq::Kov3::Dal_QxORM {

using Entities::Event;
using Entities::NextTo;
using Entities::Race;

namespace {
// Only entries still in their queue.
const QString s_notSetAside =
    QStringLiteral(" AND (NextTos.Flag & %1) == 0").arg(Dal::EventFlags::NEXTTO_SET_ASIDE_FLAG);
} // namespace

std::shared_ptr<NextTos> NextTosDal::toPersistent(QSharedPointer<NextTo> entity)
{
    if (!entity)
        return {};
    auto row = std::make_shared<NextTos>(entity->getIdNextTo());
    row->setRowIndex(entity->getRowIndex());
    row->setBibNumber(entity->getBibNumber());
    row->setRun(entity->getRun());
    row->setLogicalChannel(entity->getLogicalChannel());
    row->setFlag(entity->getFlag());
    row->setTicks(entity->getTicks());
    row->setidRace(Convert::toKeyRow<Races>(entity->getIdRace(), &Race::getIdRace));
    row->setidEvent(Convert::toKeyRow<Events>(entity->getIdEvent(), &Event::getIdEvent));
    return row;
}

QSharedPointer<NextTo> NextTosDal::toEntity(std::shared_ptr<NextTos> row)
{
    if (!row)
        return {};
    auto entity = QSharedPointer<NextTo>::create();
    entity->setIdNextTo(row->getidNextTo());
    entity->setRowIndex(row->getRowIndex());
    entity->setBibNumber(row->getBibNumber());
    entity->setRun(row->getRun());
    entity->setLogicalChannel(row->getLogicalChannel());
    entity->setFlag(row->getFlag_());
    entity->setTicks(row->getTicks_());
    entity->setIdRace(Convert::toEntity<RacesDal>(row->getidRace()));
    entity->setIdEvent(Convert::toEntity<EventsDal>(row->getidEvent()));
    return entity;
}

QSharedPointer<NextTo> NextTosDal::fetchFirst(const qx::QxSqlQuery &query)
{
    return guarded([&] {
        Buffer rows;
        qx::dao::throwable::fetch_by_query(query, rows);
        return rows.empty() ? QSharedPointer<NextTo>() : toEntity(rows.getByIndex(0));
    });
}

QSharedPointer<NextTo> NextTosDal::getNextTo(const QVariant &idRace, const boost::optional<int> &logicalChannel,
                                             bool onlyLapChannels, const boost::optional<int> &bibNumber,
                                             const boost::optional<bool> &forward)
{
    qx::QxSqlQuery query;
    query.where(QStringLiteral("NextTos.idRace")).isEqualTo(idRace);
    if (logicalChannel)
        query.and_(QStringLiteral("NextTos.LogicalChannel")).isEqualTo(*logicalChannel);
    if (onlyLapChannels)
        query.and_(QStringLiteral("NextTos.LogicalChannel"))
            .isLessThanOrEqualTo(qint64(UI::Kov3Enum::QMAX_LAP_NUMBER));
    query.freeText(s_notSetAside);

    const bool hasBib = bibNumber && *bibNumber != 0;
    if (hasBib && forward && logicalChannel) {
        // The entry after or before the bib's own (highest) position in the queue.
        query.freeText(QStringLiteral(" AND NextTos.RowIndex %1 (SELECT ref.RowIndex FROM NextTos ref "
                                      "WHERE ref.LogicalChannel = :refChannel AND ref.BibNumber = :refBib "
                                      "AND ref.idRace = :refRace ORDER BY ref.RowIndex DESC LIMIT 1)")
                           .arg(*forward ? QLatin1Char('>') : QLatin1Char('<')));
        query.bind(QStringLiteral(":refChannel"), *logicalChannel);
        query.bind(QStringLiteral(":refBib"), *bibNumber);
        query.bind(QStringLiteral(":refRace"), idRace);
        const QStringList order{QStringLiteral("NextTos.RowIndex"), QStringLiteral("NextTos.Ticks"),
                                QStringLiteral("NextTos.BibNumber")};
        if (*forward)
            query.orderAsc(order);
        else
            query.orderDesc(order);
    } else if (hasBib) {
        query.and_(QStringLiteral("NextTos.BibNumber")).isEqualTo(*bibNumber);
    } else {
        const QStringList order{QStringLiteral("NextTos.LogicalChannel"), QStringLiteral("NextTos.RowIndex"),
                                QStringLiteral("NextTos.Ticks"), QStringLiteral("NextTos.BibNumber")};
        if (!forward || *forward)
            query.orderAsc(order);
        else
            query.orderDesc(order);
    }
    query.limit(1);
    return fetchFirst(query);
}

QSharedPointer<NextTo> NextTosDal::existsNextTo(const QVariant &idRace, int bibNumber, int run, int logicalChannel)
{
    qx::QxSqlQuery query;
    query.where(QStringLiteral("NextTos.idRace")).isEqualTo(idRace);
    query.and_(QStringLiteral("NextTos.BibNumber")).isEqualTo(bibNumber);
    query.and_(QStringLiteral("NextTos.Run")).isEqualTo(run);
    query.and_(QStringLiteral("NextTos.LogicalChannel")).isEqualTo(logicalChannel);
    query.freeText(s_notSetAside);
    query.freeText(QStringLiteral(" LIMIT 1"));
    return fetchFirst(query);
}

qint64 NextTosDal::setRowIndex(const QVariant &idRace, QSharedPointer<NextTo> entry)
{
    if (!entry)
        throw Exception(QStringLiteral("No next-to-start entry to place"), nullptr, entry);
    return guarded([&] {
        QString sql = QStringLiteral("SELECT MAX(RowIndex) FROM NextTos WHERE idRace = :idRace AND "
                                     "LogicalChannel = :LogicalChannel ");
        if (entry->getTicks())
            sql += QStringLiteral("AND (Ticks < :Ticks OR (Ticks = :Ticks AND BibNumber < :BibNumber))");
        qx::QxSqlQuery last(sql);
        last.bind(QStringLiteral(":idRace"), idRace);
        last.bind(QStringLiteral(":LogicalChannel"), entry->getLogicalChannel());
        if (entry->getTicks()) {
            last.bind(QStringLiteral(":Ticks"), *entry->getTicks());
            last.bind(QStringLiteral(":BibNumber"), entry->getBibNumber());
        }
        qx::dao::throwable::call_query(last);
        const QVariant maximum = last.getSqlResultRowCount() > 0 ? last.getSqlResultAt(0, 0) : QVariant();
        const qint64 position = maximum.isNull() ? 0 : maximum.toLongLong() + 1;
        entry->setRowIndex(position);

        qx::QxSqlQuery shift(QStringLiteral("UPDATE NextTos SET RowIndex = RowIndex + 1 WHERE idRace = :idRace "
                                            "AND RowIndex >= :RowIndex AND LogicalChannel = :LogicalChannel"));
        shift.bind(QStringLiteral(":idRace"), idRace);
        shift.bind(QStringLiteral(":RowIndex"), position);
        shift.bind(QStringLiteral(":LogicalChannel"), entry->getLogicalChannel());
        qx::dao::throwable::call_query(shift);
        return position;
    });
}

void NextTosDal::applyDefaultOrder(qx::QxSqlQuery &query)
{
    query.orderAsc(QStringLiteral("NextTos.LogicalChannel"), QStringLiteral("NextTos.RowIndex"),
                   QStringLiteral("NextTos.Ticks"), QStringLiteral("NextTos.BibNumber"));
}

} // namespace Vq::Kov3::Dal_QxORM
