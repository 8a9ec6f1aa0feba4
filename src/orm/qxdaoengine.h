#pragma once

#include "qxclass.h"
#include "qxsqlquery.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <functional>
#include <memory>

// The untyped core behind the qx::dao templates: every operation works on an
// IxClass description and a void* object, so its code exists once.
namespace qx::dao::detail {

using RowSink = std::function<void(const QVariant &key, std::shared_ptr<void> object)>;

// The library's invalid-key rule: text keys must not be empty; any other key
// must be non-null and convert to a 64-bit integer other than 0.
bool isValidKey(const QVariant &key);

QSqlError fetchById(const IxClass &c, void *object, QSqlDatabase *db, const QString &relations);
QSqlError fetchByQuery(const IxClass &c, const QxSqlQuery &query, const RowSink &sink, QSqlDatabase *db,
                       const QString &relations);
QSqlError insert(const IxClass &c, void *object, QSqlDatabase *db);
QSqlError update(const IxClass &c, const void *object, QSqlDatabase *db, const QxSqlQuery &query,
                 const QStringList &columns);
QSqlError deleteById(const IxClass &c, const void *object, QSqlDatabase *db);
QSqlError deleteByQuery(const IxClass &c, const QxSqlQuery &query, QSqlDatabase *db);
QSqlError count(const IxClass &c, long &n, const QxSqlQuery &query, QSqlDatabase *db);
QSqlError callQuery(QxSqlQuery &query, QSqlDatabase *db);
QSqlError unsupportedColumns();

} // namespace qx::dao::detail
