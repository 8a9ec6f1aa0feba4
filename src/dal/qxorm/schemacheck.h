#pragma once

#include <QString>

class QSqlDatabase;

namespace Vq::Kov3::Dal_QxORM {

// A race file that comes from outside (an import) brings its own schema, and
// its triggers and views would run inside every later statement of ours. The
// file is taken only when it is intact and its tables, indexes, views and
// triggers are exactly those our schema script (and its upgrade) create.
//
// Returns an empty text when the file passes, otherwise why it does not.
// The connection should have "PRAGMA trusted_schema = OFF" set before this.
QString raceFileSchemaProblem(QSqlDatabase &db, const QString &scriptPath = QStringLiteral(":/OrvixDB.sql"));

} // namespace Vq::Kov3::Dal_QxORM
