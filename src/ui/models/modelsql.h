#pragma once

#include "vqexception.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantMap>

namespace Vq::Kov3::UI {

// One statement with named binds on the given connection (usually inside the
// caller's transaction); the first column of every row goes to column. A
// failure throws, so the caller's transaction rolls back.
inline void execSql(QSqlDatabase &db, const QString &sql, const QVariantMap &binds,
                    QList<QVariant> *column = nullptr)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw Exceptions::VqException(sql + QStringLiteral(": ") + query.lastError().text());
    for (auto it = binds.begin(); it != binds.end(); ++it)
        query.bindValue(it.key(), it.value());
    if (!query.exec())
        throw Exceptions::VqException(sql + QStringLiteral(": ") + query.lastError().text());
    while (column && query.next())
        column->append(query.value(0));
}

} // namespace Vq::Kov3::UI
