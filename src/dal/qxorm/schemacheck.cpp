#include "schemacheck.h"

#include "basedal_qxorm_orvix.h"
#include "sideconnection.h"
#include "vqexception.h"

#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace Vq::Kov3::Dal_QxORM {

namespace {

struct SchemaObject
{
    QString type;
    QStringList texts; // the normalised CREATE texts accepted
};

// Only the layout of the text is free: blanks and line ends.
QString normalisedSql(const QString &sql)
{
    return sql.simplified();
}

// Every object with its CREATE text, SQLite's own tables (sequences,
// statistics) and the automatic indexes aside: those have no text of their
// own, the table's text makes them.
QMap<QString, SchemaObject> readSchema(QSqlDatabase &db, QString *error)
{
    QMap<QString, SchemaObject> objects;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master"))) {
        *error = query.lastError().text();
        return objects;
    }
    while (query.next()) {
        const QString type = query.value(0).toString();
        const QString name = query.value(1).toString();
        const bool own = name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
        const bool bookkeeping = (type == QLatin1String("table") && own)
            || (type == QLatin1String("index") && own && query.isNull(2));
        if (bookkeeping)
            continue;
        objects.insert(name.toLower(), {type, {normalisedSql(query.value(2).toString())}});
    }
    return objects;
}

// Our schema, made in memory by the bootstrap script and the indexes every
// opening adds. With upgraded set, the upgrade's columns are dropped and added
// again as the upgrade adds them to older files, whose table text then
// differs from the script's.
QMap<QString, SchemaObject> builtSchema(const QString &scriptPath, bool upgraded, QString *error)
{
    QMap<QString, SchemaObject> objects;
    SideConnection connection(QStringLiteral("SchemaReference"));
    if (!connection.open(QStringLiteral(":memory:"), QString(), error, SideConnection::OpenFlags()))
        return objects;
    QSqlDatabase &db = connection.database();
    try {
        runSchemaScript(db, scriptPath);
        QStringList statements;
        for (const QueryIndex &added : queryIndexes())
            statements << added.statement;
        if (upgraded) {
            for (const UpgradeColumn &added : upgradeColumns()) {
                statements << QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN \"%2\"").arg(added.table, added.column)
                           << added.statement;
            }
        }
        QSqlQuery query(db);
        for (const QString &statement : std::as_const(statements)) {
            if (!query.exec(statement)) {
                *error = statement + QStringLiteral(": ") + query.lastError().text();
                return objects;
            }
        }
    } catch (const std::exception &e) {
        *error = QString::fromUtf8(e.what());
        return objects;
    }
    return readSchema(db, error);
}

QMap<QString, SchemaObject> referenceSchema(const QString &scriptPath, QString *error)
{
    QMap<QString, SchemaObject> objects = builtSchema(scriptPath, false, error);
    if (!error->isEmpty())
        return objects;
    const QMap<QString, SchemaObject> upgraded = builtSchema(scriptPath, true, error);
    for (auto it = upgraded.cbegin(); it != upgraded.cend(); ++it) {
        auto own = objects.find(it.key());
        if (own != objects.end() && !own->texts.contains(it->texts.first()))
            own->texts.append(it->texts.first());
    }
    return objects;
}

} // namespace

QString raceFileSchemaProblem(QSqlDatabase &db, const QString &scriptPath)
{
    QSqlQuery integrity(db);
    if (!integrity.exec(QStringLiteral("PRAGMA integrity_check")))
        return QStringLiteral("integrity check failed: ") + integrity.lastError().text();
    if (!integrity.next())
        return QStringLiteral("integrity check gave no answer");
    const QString verdict = integrity.value(0).toString();
    if (verdict != QLatin1String("ok"))
        return QStringLiteral("file is damaged: ") + verdict;
    integrity.finish();

    QString error;
    const QMap<QString, SchemaObject> reference = referenceSchema(scriptPath, &error);
    if (!error.isEmpty())
        return QStringLiteral("reference schema unavailable: ") + error;
    const QMap<QString, SchemaObject> actual = readSchema(db, &error);
    if (!error.isEmpty())
        return QStringLiteral("cannot read the schema: ") + error;

    for (auto it = actual.cbegin(); it != actual.cend(); ++it) {
        const auto expected = reference.constFind(it.key());
        if (expected == reference.cend())
            return QStringLiteral("unknown %1 \"%2\"").arg(it->type, it.key());
        if (expected->type != it->type || !expected->texts.contains(it->texts.first()))
            return QStringLiteral("%1 \"%2\" differs from this program's schema").arg(it->type, it.key());
    }
    for (auto it = reference.cbegin(); it != reference.cend(); ++it) {
        // Every opening adds the query index again, so a file may lack it.
        if (!actual.contains(it.key()) && it.key() != QLatin1String("events_idxbibrun"))
            return QStringLiteral("missing %1 \"%2\"").arg(it->type, it.key());
    }
    return {};
}

} // namespace Vq::Kov3::Dal_QxORM
