#pragma once

#include "qxsqlquery.h"

#include <QCoreApplication>
#include <QString>
#include <QVariant>

namespace Vq::Kov3::Dal_QxORM {

// The rows of one race in a table that carries idRace.
inline qx::QxSqlQuery raceQuery(const QString &table, const QVariant &idRace)
{
    qx::QxSqlQuery query;
    query.where(table + QStringLiteral(".idRace")).isEqualTo(idRace);
    return query;
}

// A global value set on the application object at start-up (paths, switches);
// nothing when no application exists, as in some tests.
inline QVariant appProperty(const char *name)
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app ? app->property(name) : QVariant();
}

} // namespace Vq::Kov3::Dal_QxORM
