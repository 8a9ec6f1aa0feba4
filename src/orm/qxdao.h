#pragma once

#include "qxclass.h"
#include "qxcollection.h"
#include "qxdaoengine.h"
#include "qxsqlerror.h"
#include "qxsqlquery.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <memory>

// The data-access operations on registered classes. Without a database
// argument every operation runs on the calling thread's connection. The plain
// forms return the error; the forms in qx::dao::throwable throw sql_error.
// Relations ("*" or names joined by "|") load one level deep: many-to-one
// targets are joined under their table's name (so conditions may name them and
// a LIMIT pages root rows), each one-to-many list comes from its own query.
namespace qx::dao {

namespace detail {
template <typename T>
const IxClass &classOf()
{
    return QxClass<T>::get();
}

template <typename Collection>
RowSink sinkInto(Collection &collection)
{
    return [&collection](const QVariant &key, std::shared_ptr<void> object) {
        using Key = std::decay_t<decltype(collection.getKeyByIndex(0))>;
        using Ptr = std::decay_t<decltype(collection.getByIndex(0))>;
        collection.insert(key.value<Key>(), std::static_pointer_cast<typename Ptr::element_type>(object));
    };
}

inline void raise(const QSqlError &error)
{
    if (error.isValid())
        throw sql_error(error);
}
} // namespace detail

template <typename T>
QSqlError fetch_by_id(std::shared_ptr<T> &p, QSqlDatabase *db = nullptr, const QStringList &columns = {})
{
    if (!p)
        return {};
    if (!columns.isEmpty())
        return detail::unsupportedColumns();
    return detail::fetchById(detail::classOf<T>(), p.get(), db, QString());
}

template <typename T>
QSqlError fetch_by_id_with_relation(const QString &relation, std::shared_ptr<T> &p, QSqlDatabase *db = nullptr)
{
    if (!p)
        return {};
    return detail::fetchById(detail::classOf<T>(), p.get(), db, relation);
}

template <typename Collection>
QSqlError fetch_by_query(const QxSqlQuery &query, Collection &collection, QSqlDatabase *db = nullptr,
                         const QStringList &columns = {})
{
    using T = typename std::decay_t<decltype(collection.getByIndex(0))>::element_type;
    if (!columns.isEmpty())
        return detail::unsupportedColumns();
    return detail::fetchByQuery(detail::classOf<T>(), query, detail::sinkInto(collection), db, QString());
}

template <typename Collection>
QSqlError fetch_by_query_with_relation(const QString &relation, const QxSqlQuery &query, Collection &collection,
                                       QSqlDatabase *db = nullptr)
{
    using T = typename std::decay_t<decltype(collection.getByIndex(0))>::element_type;
    return detail::fetchByQuery(detail::classOf<T>(), query, detail::sinkInto(collection), db, relation);
}

// Writes the own columns and the foreign keys of many-to-one members (the
// related object's key only); an auto-increment key is read back.
template <typename T>
QSqlError insert(std::shared_ptr<T> &p, QSqlDatabase *db = nullptr, bool /*batch*/ = false)
{
    if (!p)
        return {};
    return detail::insert(detail::classOf<T>(), p.get(), db);
}

// One UPDATE of every mapped column by key; a key no row has changes nothing.
template <typename T>
QSqlError update(std::shared_ptr<T> &p, QSqlDatabase *db = nullptr, const QxSqlQuery &query = QxSqlQuery(),
                 const QStringList &columns = {}, bool /*batch*/ = false)
{
    if (!p)
        return {};
    return detail::update(detail::classOf<T>(), p.get(), db, query, columns);
}

template <typename T>
QSqlError delete_by_id(std::shared_ptr<T> &p, QSqlDatabase *db = nullptr, bool /*softDeleteCheck*/ = true)
{
    if (!p)
        return {};
    return detail::deleteById(detail::classOf<T>(), p.get(), db);
}

template <typename T>
QSqlError delete_all(const QxSqlQuery &query = QxSqlQuery(), QSqlDatabase *db = nullptr,
                     bool /*softDeleteCheck*/ = true)
{
    return detail::deleteByQuery(detail::classOf<T>(), query, db);
}

template <typename T>
QSqlError delete_by_query(const QxSqlQuery &query, QSqlDatabase *db = nullptr, bool /*softDeleteCheck*/ = true)
{
    return detail::deleteByQuery(detail::classOf<T>(), query, db);
}

template <typename T>
QSqlError count(long &n, const QxSqlQuery &query = QxSqlQuery(), QSqlDatabase *db = nullptr)
{
    return detail::count(detail::classOf<T>(), n, query, db);
}

// Runs a complete statement; a SELECT's rows are stored in the query.
inline QSqlError call_query(QxSqlQuery &query, QSqlDatabase *db = nullptr)
{
    return detail::callQuery(query, db);
}

namespace throwable {

template <typename T>
void fetch_by_id(std::shared_ptr<T> &p, QSqlDatabase *db = nullptr, const QStringList &columns = {})
{
    detail::raise(dao::fetch_by_id(p, db, columns));
}

template <typename T>
void fetch_by_id_with_relation(const QString &relation, std::shared_ptr<T> &p, QSqlDatabase *db = nullptr)
{
    detail::raise(dao::fetch_by_id_with_relation(relation, p, db));
}

template <typename Collection>
void fetch_by_query(const QxSqlQuery &query, Collection &collection, QSqlDatabase *db = nullptr,
                    const QStringList &columns = {})
{
    detail::raise(dao::fetch_by_query(query, collection, db, columns));
}

template <typename Collection>
void fetch_by_query_with_relation(const QString &relation, const QxSqlQuery &query, Collection &collection,
                                  QSqlDatabase *db = nullptr)
{
    detail::raise(dao::fetch_by_query_with_relation(relation, query, collection, db));
}

template <typename T>
void insert(std::shared_ptr<T> &p, QSqlDatabase *db = nullptr, bool batch = false)
{
    detail::raise(dao::insert(p, db, batch));
}

template <typename T>
void update(std::shared_ptr<T> &p, QSqlDatabase *db = nullptr, const QxSqlQuery &query = QxSqlQuery(),
            const QStringList &columns = {}, bool batch = false)
{
    detail::raise(dao::update(p, db, query, columns, batch));
}

template <typename T>
void delete_by_id(std::shared_ptr<T> &p, QSqlDatabase *db = nullptr, bool softDeleteCheck = true)
{
    detail::raise(dao::delete_by_id(p, db, softDeleteCheck));
}

template <typename T>
void delete_all(const QxSqlQuery &query = QxSqlQuery(), QSqlDatabase *db = nullptr, bool softDeleteCheck = true)
{
    detail::raise(dao::delete_all<T>(query, db, softDeleteCheck));
}

// One DELETE statement: atomic on its own, inside or outside a session.
template <typename T>
void delete_by_query(const QxSqlQuery &query, QSqlDatabase *db = nullptr, bool softDeleteCheck = true)
{
    detail::raise(dao::delete_by_query<T>(query, db, softDeleteCheck));
}

template <typename T>
void count(long &n, const QxSqlQuery &query = QxSqlQuery(), QSqlDatabase *db = nullptr)
{
    detail::raise(dao::count<T>(n, query, db));
}

inline void call_query(QxSqlQuery &query, QSqlDatabase *db = nullptr)
{
    detail::raise(dao::call_query(query, db));
}

} // namespace throwable
} // namespace qx::dao
