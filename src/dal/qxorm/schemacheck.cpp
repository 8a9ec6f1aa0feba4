#include "schemacheck.h"

#include "basedal_qxorm_orvix.h"
#include "vqexception.h"

#include <QMap>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>

namespace Vq::Kov3::Dal_QxORM {

namespace {

struct SchemaObject
{
    QString type;
    QString description; // what must be equal, normalised
};

QString normalisedSql(const QString &sql)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return sql.simplified().replace(blanks, QStringLiteral(" "));
}

QString pragmaRows(QSqlDatabase &db, const QString &pragma, const QString &table)
{
    QSqlQuery query(db);
    // The name comes from sqlite_master of the file itself; it is quoted as an
    // identifier so that no name can extend the statement.
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    if (!query.exec(QStringLiteral("PRAGMA %1(\"%2\")").arg(pragma, quoted)))
        return QStringLiteral("?") + query.lastError().text();
    QStringList rows;
    while (query.next()) {
        QStringList fields;
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            fields << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
        rows << fields.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char(';'));
}

// Tables are compared by their columns and foreign keys rather than by their
// text: the upgrade adds a column with ALTER TABLE, which rewrites the text.
QMap<QString, SchemaObject> readSchema(QSqlDatabase &db, QString *error)
{
    QMap<QString, SchemaObject> objects;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master"))) {
        *error = query.lastError().text();
        return objects;
    }
    QList<std::pair<QString, QString>> tables;
    while (query.next()) {
        const QString type = query.value(0).toString();
        const QString name = query.value(1).toString();
        if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) && type != QLatin1String("trigger")
            && type != QLatin1String("view"))
            continue; // SQLite's own bookkeeping
        if (type == QLatin1String("table"))
            tables.append({name, query.value(2).toString()});
        else
            objects.insert(name.toLower(), {type, normalisedSql(query.value(2).toString())});
    }
    query.finish();
    for (const auto &[name, sql] : tables) {
        // A virtual table runs a module's code on every access.
        const bool isVirtual = normalisedSql(sql).startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive);
        objects.insert(name.toLower(),
                       {QStringLiteral("table"), isVirtual ? normalisedSql(sql)
                                                           : pragmaRows(db, QStringLiteral("table_xinfo"), name)
                                                                 + QLatin1Char('#')
                                                                 + pragmaRows(db, QStringLiteral("foreign_key_list"), name)});
    }
    return objects;
}

QMap<QString, SchemaObject> referenceSchema(const QString &scriptPath, QString *error)
{
    const QString name = QStringLiteral("SchemaReference_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    QMap<QString, SchemaObject> objects;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open()) {
            *error = db.lastError().text();
        } else {
            try {
                runSchemaScript(db, scriptPath);
                QSqlQuery index(db);
                if (!index.exec(queryIndexStatement()))
                    *error = index.lastError().text();
                else
                    objects = readSchema(db, error);
            } catch (const std::exception &e) {
                *error = QString::fromUtf8(e.what());
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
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
        if (expected->type != it->type || expected->description != it->description)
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
