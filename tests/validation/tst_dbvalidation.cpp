// Signing of exported race files and the checks on import.

#include "basedal_qxorm_orvix.h"
#include "dbvalidation.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using Vq::Kov3::UI::DBValidation;

namespace {

const QString NullId = QStringLiteral("00000000-0000-0000-0000-000000000000");

// Runs statements on a file through a connection of its own, closed at once,
// as another program touching an exported file would.
QVariant sqlOnFile(const QString &path, const QStringList &statements)
{
    const QString name = QUuid::createUuid().toString();
    QVariant last;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(path));
        QSqlQuery query(db);
        for (const QString &statement : statements) {
            if (!query.exec(statement))
                qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
            if (query.next())
                last = query.value(0);
            query.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return last;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDbValidation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void copyPathFollowsDataFolder();
    void signedExportPassesTheCheck();
    void emptySignatureIsAccepted();
    void refusedFiles_data();
    void refusedFiles();
    void signingAFileThatIsNoRaceFileDeletesIt();
    void resignedSchemaChangesAreRefused_data();
    void resignedSchemaChangesAreRefused();
    void upgradedFileIsAccepted();

private:
    // A race file made by the program itself, with one race, then exported
    // (copied) and signed.
    QString makeRaceFile(const QString &name);
    QString makeSignedExport();

    QTemporaryDir m_dir;
    QString m_raceFile;
};

void TestDbValidation::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QCoreApplication::instance()->setProperty("DB_DIR", m_dir.path());
    m_raceFile = makeRaceFile(QStringLiteral("OrvixDB_race.qvb"));
}

void TestDbValidation::init()
{
    for (const QString &name : {QStringLiteral("export.qvb"), QStringLiteral("import.qvb")}) {
        QFile::remove(m_dir.filePath(name));
    }
}

QString TestDbValidation::makeRaceFile(const QString &name)
{
    const QString path = m_dir.filePath(name);
    QCoreApplication::instance()->setProperty("DATABASE_NAME", path);
    Vq::Kov3::Dal_QxORM::openPool();
    Vq::Kov3::Dal_QxORM::closePool();
    sqlOnFile(path, {QStringLiteral("INSERT INTO Races (idRace, idConfiguration, RaceName) "
                                    "SELECT 'r1', idConfiguration, 'Final' FROM Configurations LIMIT 1")});
    return path;
}

QString TestDbValidation::makeSignedExport()
{
    const QString exported = m_dir.filePath(QStringLiteral("export.qvb"));
    QFile::remove(exported);
    if (!QFile::copy(m_raceFile, exported))
        return {};
    DBValidation validation;
    if (!validation.signDatabase(exported))
        return {};
    return exported;
}

void TestDbValidation::copyPathFollowsDataFolder()
{
    const QString exported = makeSignedExport();
    QVERIFY(!exported.isEmpty());
    // The temporary copy lives at "<DB_DIR>//TempDB" only while a call runs.
    QVERIFY(!QFile::exists(m_dir.path() + QStringLiteral("//TempDB")));
    QCOMPARE(sqlOnFile(exported, {QStringLiteral("SELECT COUNT(*) FROM Softwares WHERE idSoftware = '%1'").arg(NullId)})
                 .toInt(),
             1);
    // The program's own version rows stay.
    QVERIFY(sqlOnFile(exported, {QStringLiteral("SELECT COUNT(*) FROM Softwares WHERE SoftwareName = 'OrvixDB'")})
                .toInt()
            >= 1);
}

void TestDbValidation::signedExportPassesTheCheck()
{
    const QString exported = makeSignedExport();
    QVERIFY(!exported.isEmpty());
    const QString signature =
        sqlOnFile(exported, {QStringLiteral("SELECT SoftwareName FROM Softwares WHERE idSoftware = '%1'").arg(NullId)})
            .toString();
    QCOMPARE(QByteArray::fromBase64(signature.toLatin1()).size(), 32);
    // The indexes the program adds at every opening are part of the accepted schema.
    QCOMPARE(sqlOnFile(exported, {QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN "
                                                 "('Events_idxBibRun', 'Rankings_idxRankingOrder', "
                                                 "'Rankings_idxBibRun')")})
                 .toInt(),
             3);

    const QString imported = m_dir.filePath(QStringLiteral("import.qvb"));
    DBValidation validation;
    QVERIFY2(validation.checkSignatureDatabase(exported, imported), qPrintable(validation.errorString()));
    QCOMPARE(sqlOnFile(imported, {QStringLiteral("SELECT RaceName FROM Races WHERE idRace = 'r1'")}).toString(),
             QStringLiteral("Final"));
    // The imported copy carries an empty signature row, as after any check.
    QCOMPARE(sqlOnFile(imported, {QStringLiteral("SELECT SoftwareName FROM Softwares WHERE idSoftware = '%1'").arg(NullId)})
                 .toString(),
             QString());
    QVERIFY(!QFile::exists(m_dir.path() + QStringLiteral("//TempDB")));
}

void TestDbValidation::emptySignatureIsAccepted()
{
    const QString exported = makeSignedExport();
    QVERIFY(!exported.isEmpty());
    sqlOnFile(exported, {QStringLiteral("UPDATE Softwares SET SoftwareName = '' WHERE idSoftware = '%1'").arg(NullId)});
    DBValidation validation;
    QVERIFY2(validation.checkSignatureDatabase(exported, m_dir.filePath(QStringLiteral("import.qvb"))),
             qPrintable(validation.errorString()));
}

void TestDbValidation::refusedFiles_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    QTest::newRow("row changed after export") << "UPDATE Races SET RaceName = 'Other' WHERE idRace = 'r1'"
                                              << "does not match";
    QTest::newRow("signature altered") << "UPDATE Softwares SET SoftwareName = 'AAAA' WHERE idSoftware = '" + NullId + "'"
                                       << "does not match";
    QTest::newRow("signature row missing") << "DELETE FROM Softwares WHERE idSoftware = '" + NullId + "'"
                                           << "no export signature";
    QTest::newRow("foreign trigger")
        << "CREATE TRIGGER Evil AFTER DELETE ON Softwares BEGIN DELETE FROM Races; END" << "unknown trigger";
    QTest::newRow("foreign table") << "CREATE TABLE Extra (a int)" << "unknown table";
    QTest::newRow("changed column") << "ALTER TABLE Races ADD COLUMN Secret text" << "differs";
    QTest::newRow("dropped view") << "DROP VIEW vwGroupBibs" << "missing view";
    QTest::newRow("not a database") << "!garbage" << "Not a race database";
    QTest::newRow("truncated") << "!truncate" << "";
    QTest::newRow("missing file") << "!remove" << "Can't copy";
}

void TestDbValidation::refusedFiles()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    const QString exported = makeSignedExport();
    QVERIFY(!exported.isEmpty());
    if (damage == QLatin1String("!garbage"))
        writeBytes(exported, QByteArray("SQLite format 3\0 but not really", 32).repeated(200));
    else if (damage == QLatin1String("!truncate"))
        writeBytes(exported, readBytes(exported).left(4096 + 100));
    else if (damage == QLatin1String("!remove"))
        QFile::remove(exported);
    else
        sqlOnFile(exported, {damage});
    const QByteArray before = readBytes(exported);

    const QString imported = m_dir.filePath(QStringLiteral("import.qvb"));
    DBValidation validation;
    QVERIFY(!validation.checkSignatureDatabase(exported, imported));
    QVERIFY2(validation.errorString().contains(reason), qPrintable(validation.errorString()));
    QVERIFY(!QFile::exists(imported));
    QVERIFY(!QFile::exists(imported + QStringLiteral("-wal")));
    QCOMPARE(readBytes(exported), before);
    QVERIFY(!QFile::exists(m_dir.path() + QStringLiteral("//TempDB")));
}

void TestDbValidation::signingAFileThatIsNoRaceFileDeletesIt()
{
    const QString path = m_dir.filePath(QStringLiteral("export.qvb"));
    sqlOnFile(path, {QStringLiteral("CREATE TABLE Something (a int)")});
    DBValidation validation;
    QVERIFY(!validation.signDatabase(path));
    QVERIFY(!QFile::exists(path));
}

// The signature has no key: whoever changes a file can sign it again. Only
// the schema itself tells a changed file. Text edits go through
// writable_schema, as a tool would make them, leaving the pages alone.
void TestDbValidation::resignedSchemaChangesAreRefused_data()
{
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<QString>("object");
    const auto edit = [](const QString &name, const QString &from, const QString &to) {
        return QStringList{QStringLiteral("PRAGMA writable_schema = ON"),
                           QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, '%1', '%2') WHERE name = '%3'")
                               .arg(from, to, name),
                           QStringLiteral("PRAGMA writable_schema = OFF")};
    };
    QTest::newRow("CHECK added") << edit("Races", "[RaceName] text NOT NULL",
                                         "[RaceName] text NOT NULL CHECK (RaceName <> ''Forbidden'')")
                                 << "races";
    QTest::newRow("COLLATE added") << edit("Races", "[RaceName] text NOT NULL",
                                           "[RaceName] text NOT NULL COLLATE NOCASE")
                                   << "races";
    QTest::newRow("COLLATE removed") << edit("Logs", "NOT NULL COLLATE NOCASE", "NOT NULL") << "logs";
    QTest::newRow("DEFAULT changed") << edit("Races", "[Place] text NULL", "[Place] text NULL DEFAULT ''x''")
                                     << "races";
    QTest::newRow("UNIQUE dropped from an index")
        << edit("Settings_idxSettings", "CREATE UNIQUE INDEX", "CREATE INDEX") << "settings_idxsettings";
    QTest::newRow("UNIQUE index made plain")
        << QStringList{"DROP INDEX Groups_idxGroups",
                       "CREATE INDEX Groups_idxGroups ON Groups (idRace ASC, Run ASC, GroupIndex ASC)"}
        << "groups_idxgroups";
    QTest::newRow("extra index") << QStringList{"CREATE INDEX Races_byName ON Races (RaceName)"} << "races_byname";
    QTest::newRow("missing index") << QStringList{"DROP INDEX Rankings_idxRankings"} << "rankings_idxrankings";
    QTest::newRow("ranking order index changed")
        << QStringList{"DROP INDEX Rankings_idxRankingOrder",
                       "CREATE INDEX Rankings_idxRankingOrder ON Rankings (idRankingSet, Run)"}
        << "rankings_idxrankingorder";
    QTest::newRow("extra trigger")
        << QStringList{"CREATE TRIGGER Quiet AFTER INSERT ON Logs BEGIN SELECT 1; END"} << "quiet";
    QTest::newRow("missing trigger") << QStringList{"DROP TRIGGER PointsHistoricalInsert"}
                                     << "pointshistoricalinsert";
    QTest::newRow("trigger body changed")
        << edit("fki_Races_idConfiguration_Configurations_idConfiguration", "IS NULL; END", "IS NULL AND 0; END")
        << "fki_races_idconfiguration_configurations_idconfiguration";
    QTest::newRow("extra view") << QStringList{"CREATE VIEW vwRaces AS SELECT * FROM Races"} << "vwraces";
    QTest::newRow("missing view") << QStringList{"DROP VIEW vwGroupBibs"} << "vwgroupbibs";
    QTest::newRow("view changed") << edit("vwGroupBibs", "BibFrom < BibTo", "BibFrom <= BibTo") << "vwgroupbibs";
}

void TestDbValidation::resignedSchemaChangesAreRefused()
{
    QFETCH(QStringList, change);
    QFETCH(QString, object);
    const QString exported = makeSignedExport();
    QVERIFY(!exported.isEmpty());
    sqlOnFile(exported, change);
    {
        DBValidation validation;
        QVERIFY2(validation.signDatabase(exported), qPrintable(validation.errorString()));
    }
    const QByteArray before = readBytes(exported);

    const QString imported = m_dir.filePath(QStringLiteral("import.qvb"));
    DBValidation validation;
    QVERIFY(!validation.checkSignatureDatabase(exported, imported));
    QVERIFY2(validation.errorString().startsWith(QLatin1String("Not a race database of this program")),
             qPrintable(validation.errorString()));
    QVERIFY2(validation.errorString().contains(QLatin1Char('"') + object + QLatin1Char('"')),
             qPrintable(validation.errorString()));
    QVERIFY(!QFile::exists(imported));
    QCOMPARE(readBytes(exported), before);
}

// A file made before the upgrade's columns existed carries them as the
// upgrade added them, at the end of the table's text.
void TestDbValidation::upgradedFileIsAccepted()
{
    const QString exported = makeSignedExport();
    QVERIFY(!exported.isEmpty());
    sqlOnFile(exported, {QStringLiteral("ALTER TABLE Synchronizationes DROP COLUMN Timeshift"),
                         QStringLiteral("ALTER TABLE Synchronizationes ADD COLUMN Timeshift bigint NULL")});
    {
        DBValidation validation;
        QVERIFY2(validation.signDatabase(exported), qPrintable(validation.errorString()));
    }
    DBValidation validation;
    QVERIFY2(validation.checkSignatureDatabase(exported, m_dir.filePath(QStringLiteral("import.qvb"))),
             qPrintable(validation.errorString()));
}

QTEST_GUILESS_MAIN(TestDbValidation)
#include "tst_dbvalidation.moc"
