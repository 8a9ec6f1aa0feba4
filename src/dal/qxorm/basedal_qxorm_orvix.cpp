#include "basedal_qxorm_orvix.h"

#include "dalqueries.h"
#include "dbsession.h"
#include "qxorm.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUuid>

#include <initializer_list>
#include <mutex>

namespace Vq::Kov3::Dal_QxORM {

using Exceptions::VqException;

namespace {

constexpr const char *s_function = "Vq::Kov3::Dal_QxORM::openPool";
constexpr const char *s_file = "basedal_qxorm_orvix";

QSqlError runPragmas(QSqlDatabase &db, std::initializer_list<const char *> pragmas)
{
    for (const char *pragma : pragmas) {
        qx::QxSqlQuery query(QString::fromLatin1(pragma));
        const QSqlError error = qx::dao::call_query(query, &db);
        if (error.isValid())
            return error;
    }
    return {};
}

void onDatabaseOpen(QSqlDatabase &db)
{
    QSqlError error = setConnectionPragmas(db);
    if (!error.isValid())
        error = runPragmas(db, {"PRAGMA journal_mode = WAL;", "PRAGMA synchronous = NORMAL;"});
    if (error.isValid())
        throw qx::dao::sql_error(error);
}

} // namespace

QSqlError setConnectionPragmas(QSqlDatabase &db)
{
    // A race file may come from another device: its schema's functions must
    // not run with side effects.
    return runPragmas(db, {"PRAGMA foreign_keys = ON;", "PRAGMA trusted_schema = OFF;"});
}

// Runs the schema script statement by statement on the connection. A trigger
// whose single body statement ends a line is split by the ";<line end>" cut
// and joined again with the following "END" piece.
void runSchemaScript(QSqlDatabase &db, const QString &scriptPath)
{
    QFile script(scriptPath);
    if (!script.open(QIODevice::ReadOnly))
        throw VqException(QStringLiteral("Bootstrap DB not open"));
    static const QRegularExpression separator(QStringLiteral(";\r?\n"));
    const QStringList pieces = QString::fromUtf8(script.readAll()).split(separator);

    QSqlQuery query(db);
    for (int i = 0; i < pieces.size(); ++i) {
        QString statement = pieces.at(i);
        if (statement.startsWith(QLatin1String("--")) || statement.trimmed().isEmpty())
            continue;
        if (i + 1 < pieces.size() && pieces.at(i + 1).startsWith(QLatin1String("END"))) {
            statement += QStringLiteral(";\r\n") + pieces.at(i + 1);
            ++i;
        }
        if (!query.exec(statement)) {
            const QSqlError error = query.lastError();
            try {
                throw qx::dao::sql_error(error);
            } catch (const qx::dao::sql_error &) {
                throw VqException(QStringLiteral("SQL: ") + statement + QLatin1Char(' ') + error.text(),
                                  std::current_exception());
            }
        }
        query.finish();
    }
    // The script switched enforcement off for itself; this connection stays in
    // the pool, so it must enforce foreign keys like every other one.
    if (!query.exec(QStringLiteral("PRAGMA foreign_keys = ON;")))
        throw qx::dao::sql_error(query.lastError());
}

const QList<QueryIndex> &queryIndexes()
{
    // The event queries look events up by race, bib, run and channel, also in
    // their self-joins; without the first index each lookup reads the whole
    // table. A single bib's ranking position finds the bib's row by the third
    // index and counts the rows before it in the ranking order: the second
    // index holds that order, so the count reads only those entries of the
    // index instead of every row of the set.
    static const QList<QueryIndex> indexes{
        {QStringLiteral("Events"), QStringLiteral("CREATE INDEX IF NOT EXISTS Events_idxBibRun ON Events "
                                                  "(idRace, BibNumber, Run, LogicalChannel)")},
        {QStringLiteral("Rankings"),
         QStringLiteral("CREATE INDEX IF NOT EXISTS Rankings_idxRankingOrder ON Rankings "
                        "(idRankingSet, Run, RankingFlag, RankingPenalty, RankingNetTime, BibNumber)")},
        {QStringLiteral("Rankings"), QStringLiteral("CREATE INDEX IF NOT EXISTS Rankings_idxBibRun ON Rankings "
                                                    "(idRankingSet, BibNumber, Run, LogicalChannel)")},
    };
    return indexes;
}

const QList<UpgradeColumn> &upgradeColumns()
{
    static const QList<UpgradeColumn> columns{
        {QStringLiteral("Synchronizationes"), QStringLiteral("Timeshift"),
         QStringLiteral("ALTER TABLE Synchronizationes ADD COLUMN Timeshift bigint NULL")},
    };
    return columns;
}

namespace {

void bootstrap(QSqlDatabase &db, const QString &databaseName, const QString &scriptPath)
{
    qInfo("Bootstrap DB %s", databaseName.toUtf8().constData());
    runSchemaScript(db, scriptPath);
}

QVersionNumber readSchemaVersion()
{
    qx::QxSqlQuery query(QStringLiteral("SELECT MajorVersion, MinorVersion, RevisionVersion, BuildVersion ")
                         + QStringLiteral("FROM Softwares ") + QStringLiteral("WHERE SoftwareName = 'OrvixDB' ")
                         + QStringLiteral("ORDER BY MajorVersion DESC, MinorVersion DESC, RevisionVersion DESC, "
                                          "BuildVersion DESC ")
                         + QStringLiteral("LIMIT 1 "));
    QSqlDatabase db = qx::QxSqlDatabase::getDatabase();
    const QSqlError error = qx::dao::call_query(query, &db);
    if (error.isValid())
        throw qx::dao::sql_error(error);
    if (query.getSqlResultRowCount() <= 0)
        return QVersionNumber(0, 0, 0);
    return QVersionNumber(query.getSqlResultAt(0, QStringLiteral("MajorVersion")).toInt(),
                          query.getSqlResultAt(0, QStringLiteral("MinorVersion")).toInt(),
                          query.getSqlResultAt(0, QStringLiteral("RevisionVersion")).toInt());
}

void upgrade()
{
    DbSession session;
    // A file whose version row was lost may already have the column; adding it
    // twice would make the file impossible to open.
    for (const UpgradeColumn &added : upgradeColumns()) {
        qx::QxSqlQuery hasColumn(
            QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(:table) WHERE name = :column"));
        hasColumn.bind(QStringLiteral(":table"), added.table);
        hasColumn.bind(QStringLiteral(":column"), added.column);
        session.callQuery(hasColumn);
        if (hasColumn.getSqlResultAt(0, 0).toInt() == 0) {
            qx::QxSqlQuery alter(added.statement);
            session.callQuery(alter);
        }
    }
    insertSchemaVersion(session, currentSchemaVersion());
    session.commit();
}

// Made at every opening, so files created before the indexes get them too.
void ensureQueryIndexes()
{
    QSqlDatabase db = qx::QxSqlDatabase::getDatabase();
    const QStringList tables = db.tables(QSql::Tables);
    for (const QueryIndex &added : queryIndexes()) {
        if (!tables.contains(added.table))
            continue;
        qx::QxSqlQuery index(added.statement);
        const QSqlError error = qx::dao::call_query(index, &db);
        if (error.isValid())
            throw qx::dao::sql_error(error);
    }
}

void closeAllReporting(const VqException &e, quint64 line)
{
    Exceptions::inlineExceptionHandler(e.what(), s_function, s_file, line);
    qx::QxSqlDatabase::closeAllDatabases();
}

} // namespace

QVersionNumber currentSchemaVersion()
{
    return QVersionNumber(1, 1, 0);
}

void setup()
{
    qx::QxSqlDatabase::getSingleton()->setFctDatabaseOpen(&onDatabaseOpen);
}

void openPool()
{
    static std::once_flag once;
    std::call_once(once, &setup);

    // A stray second call must not pull the connections from under the
    // threads that use them.
    if (!qx::QxSqlDatabase::isEmpty()) {
        const VqException e(QCoreApplication::translate("Vq::Kov3::Dal_QxORM", "DB pool already open"));
        Exceptions::inlineExceptionHandler(e.what(), s_function, s_file, __LINE__);
        throw e;
    }
    try {
        const QString databaseName = appProperty("DATABASE_NAME").toString();
        const QVariant scriptProperty = appProperty("DATABASE_SCRIPT");
        const QString scriptPath =
            scriptProperty.isValid() ? scriptProperty.toString() : QStringLiteral(":/OrvixDB.sql");

        persistentClassCount();
        qx::QxClassX::registerAllClasses(true, true);

        qx::QxSqlDatabase *registry = qx::QxSqlDatabase::getSingleton();
        registry->setDriverName(QStringLiteral("QSQLITE"));
        registry->setDatabaseName(databaseName);
        registry->setSessionThrowable(true);
        const QVariant trace = appProperty("DATABASE_TRACE");
        if (trace.isValid() && !trace.toBool())
            registry->setTraceSqlQuery(false);

        QSqlDatabase db = qx::QxSqlDatabase::getDatabase();
        if (db.tables(QSql::Tables).isEmpty())
            bootstrap(db, databaseName, scriptPath);
        if (QVersionNumber::compare(readSchemaVersion(), currentSchemaVersion()) < 0)
            upgrade();
        ensureQueryIndexes();
    } catch (const VqException &e) {
        closeAllReporting(e, __LINE__);
        throw VqException(e.message(), std::current_exception());
    } catch (const qx::dao::sql_error &e) {
        closeAllReporting(VqException(e.get().text()), __LINE__);
        throw VqException(e.get().text(), std::current_exception());
    }
}

void closePool()
{
    try {
        qx::QxSqlDatabase::closeAllDatabases();
    } catch (const qx::dao::sql_error &e) {
        throw VqException(e.get().text(), std::current_exception());
    }
}

void closeThreadConnection()
{
    try {
        qx::QxSqlDatabase::removeDatabaseByThread();
    } catch (const qx::dao::sql_error &e) {
        throw VqException(e.get().text(), std::current_exception());
    }
}

void insertSchemaVersion(qx::QxSession &session, const QVersionNumber &version)
{
    qx::QxSqlQuery query(QStringLiteral("INSERT INTO Softwares (idSoftware, SoftwareName, MajorVersion, "
                                        "MinorVersion, RevisionVersion, BuildVersion) ")
                         + QStringLiteral("VALUES (:idSoftware, :SoftwareName, :MajorVersion, :MinorVersion, "
                                          ":RevisionVersion, :BuildVersion)"));
    query.bind(QStringLiteral(":idSoftware"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    query.bind(QStringLiteral(":SoftwareName"), QStringLiteral("OrvixDB"));
    query.bind(QStringLiteral(":MajorVersion"), version.segmentAt(0));
    query.bind(QStringLiteral(":MinorVersion"), version.segmentAt(1));
    query.bind(QStringLiteral(":RevisionVersion"), version.segmentAt(2));
    query.bind(QStringLiteral(":BuildVersion"), 0);
    session.callQuery(query);
}

} // namespace Vq::Kov3::Dal_QxORM
