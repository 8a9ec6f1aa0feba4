#pragma once

#include "dbsession.h"
#include "qxorm.h"
#include "races.h"
#include "vqdataexception.h"

#include <QList>
#include <QSharedPointer>
#include <QUuid>
#include <QVariant>

#include <memory>

// The shapes that the table DAOs' own queries share.
namespace Vq::Kov3::Dal_QxORM::OwnQuery {

// A new row id: a UUID as text without braces.
inline QVariant newId()
{
    return QVariant(QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// Runs body; a mapping-layer error leaves as VqDataException<E> without an entity.
template <typename E, typename Body>
auto guarded(Body &&body) -> decltype(body())
{
    try {
        return body();
    } catch (const qx::dao::sql_error &error) {
        throw Exceptions::VqDataException<E>(error.get().text(), std::current_exception(), QSharedPointer<E>());
    }
}

// The rows matching query on the calling thread's connection, converted in
// result order; withRelations loads every first-level relation.
template <typename Table, typename Convert>
auto fetchList(const qx::QxSqlQuery &query, bool withRelations, Convert toEntity)
{
    qx::QxCollection<QVariant, std::shared_ptr<Table>> rows;
    if (withRelations)
        qx::dao::throwable::fetch_by_query_with_relation(QStringLiteral("*"), query, rows);
    else
        qx::dao::throwable::fetch_by_query(query, rows, nullptr, QStringList());
    QList<decltype(toEntity(std::shared_ptr<Table>()))> result;
    result.reserve(rows.count());
    for (const auto &entry : rows)
        result.append(toEntity(entry.second));
    return result;
}

// Copies the rows matching query into the race `to`, each under a new id, as
// one transaction: the first failure rolls every copy back.
template <typename Table, typename SetKey>
void copyToRace(const qx::QxSqlQuery &query, const QVariant &to, SetKey setKey)
{
    DbSession session;
    qx::QxCollection<QVariant, std::shared_ptr<Table>> rows;
    session.fetchByQuery(query, rows);
    for (const auto &entry : rows) {
        std::shared_ptr<Table> row = entry.second;
        setKey(*row, newId());
        row->setidRace(std::make_shared<Races>(to));
        session.insert(row);
    }
    session.commit();
}

} // namespace Vq::Kov3::Dal_QxORM::OwnQuery
