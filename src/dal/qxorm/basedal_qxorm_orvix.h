#pragma once

#include <QList>
#include <QString>
#include <QVersionNumber>

class QSqlDatabase;
class QSqlError;

namespace qx {
class QxSession;
}

// The race database's connection pool: one connection per thread, opened on
// the thread's first access; creation of a new race file from the embedded
// schema script and the upgrade of older files.
namespace Vq::Kov3::Dal_QxORM {

// Opens the file named by the application's "DATABASE_NAME" on the calling
// thread, bootstraps an empty file and upgrades an older schema. Throws
// VqException; on any failure except "already open" every connection is closed.
void openPool();
// Installs the on-open callback; once per process (openPool calls it).
void setup();
// Forgets every connection: each thread drops its own on its next access.
void closePool();
// Closes the calling thread's connection (a worker's last database step).
void closeThreadConnection();
// Writes one "OrvixDB" version row inside the session.
void insertSchemaVersion(qx::QxSession &session, const QVersionNumber &version);

// Enforces foreign keys and keeps the schema's functions from running with
// side effects: what every connection to a race file needs, the pool's and any
// side connection alike. Returns the first failure.
QSqlError setConnectionPragmas(QSqlDatabase &db);

// Runs a schema script (":/OrvixDB.sql" or the like) on a connection. Throws
// VqException naming the failing statement.
void runSchemaScript(QSqlDatabase &db, const QString &scriptPath);
// An index every opening adds: to the events table, and to the rankings.
struct QueryIndex
{
    QString table;
    QString statement; // the CREATE INDEX IF NOT EXISTS that adds it
};
const QList<QueryIndex> &queryIndexes();

// A column the upgrade adds to files made before it existed.
struct UpgradeColumn
{
    QString table;
    QString column;
    QString statement; // the ALTER TABLE that adds it
};
const QList<UpgradeColumn> &upgradeColumns();

// The schema version this program creates and expects.
QVersionNumber currentSchemaVersion();

// Makes sure every persistent class is linked in and known to the factory.
int persistentClassCount();

} // namespace Vq::Kov3::Dal_QxORM
