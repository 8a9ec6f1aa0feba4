#include "basedal_qxorm_orvix.h"
#include "dbsession.h"
#include "racefixture.h"
#include "softwarefixture.h"
#include "vqdataexception.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

#include "../unprivileged.h"

using namespace racefixture;
using namespace fixture;
using Vq::Kov3::Exceptions::VqDataException;
using Vq::Kov3::Exceptions::VqException;
namespace Pool = Vq::Kov3::Dal_QxORM;

namespace {
// Builds a pre-1.1.0 style file directly, without the pool.
void writeOldFile(const QString &path, bool withTimeshift, const QStringList &versionRows)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE Softwares (idSoftware uniqueidentifier NOT NULL PRIMARY KEY, "
                                      "SoftwareName text NOT NULL, MajorVersion bigint NOT NULL, MinorVersion "
                                      "bigint NOT NULL, RevisionVersion bigint NOT NULL, BuildVersion bigint NOT "
                                      "NULL)")));
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE Synchronizationes (idSynchronization INTEGER PRIMARY KEY "
                                      "AUTOINCREMENT NOT NULL, Origin bigint NOT NULL, Timestamp bigint NOT NULL, "
                                      "Offset bigint NULL, SourceOrigin bigint NULL%1)")
                           .arg(withTimeshift ? QStringLiteral(", Timeshift bigint NULL") : QString())));
        int n = 0;
        for (const QString &row : versionRows)
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Softwares VALUES ('id%1', 'OrvixDB', %2)").arg(++n).arg(row)));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
}

QString schemaVersion()
{
    QSqlDatabase db = qx::QxSqlDatabase::getDatabase();
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT MajorVersion || '.' || MinorVersion || '.' || RevisionVersion FROM Softwares "
                          "WHERE SoftwareName = 'OrvixDB' ORDER BY MajorVersion DESC, MinorVersion DESC, "
                          "RevisionVersion DESC, BuildVersion DESC LIMIT 1"));
    return q.next() ? q.value(0).toString() : QString();
}
} // namespace

class TestDal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void bootstrapCreatesTables_data();
    void bootstrapCreatesTables();
    void bootstrapCreatesTriggersViewSeeds();
    void bootstrapConnectionEnforcesForeignKeys();
    void triggersKeepHistoryAndCheckParents();
    void scriptSplitting_data();
    void scriptSplitting();
    void nullAndEmptyText();
    void upgrade_data();
    void upgrade();
    void unusableFileIsLeftUntouched();
    void readOnlyFileIsLeftUntouched();
    void missingScript();
    void secondOpenPoolKeepsConnections();
    void fourThreadsShareTheFile();
    void closePoolSwitchesEveryThread();
    void failingStatementRollsBackSession();
    void listUpdateIsAllOrNothing();
    void namedBindsKeepValues_data();
    void namedBindsKeepValues();
    void dataExceptionCarriesEntity();
    void readingMissingAndPaging();
};

void TestDal::cleanup()
{
    QCoreApplication::instance()->setProperty("DATABASE_SCRIPT", QVariant());
    Pool::closePool();
}

void TestDal::bootstrapCreatesTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    for (const auto &t : expectedTables())
        QTest::newRow(qPrintable(t.first)) << t.first << t.second;
}

void TestDal::bootstrapCreatesTables()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    RaceFile file;
    file.open();
    QCOMPARE(tableColumns(table), columns);
}

void TestDal::bootstrapCreatesTriggersViewSeeds()
{
    RaceFile file;
    file.open();
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                   "'sqlite_%'")).toInt(), 22);
    QSqlDatabase db = qx::QxSqlDatabase::getDatabase();
    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' ORDER BY rowid")));
    QStringList triggers;
    while (q.next())
        triggers << q.value(0).toString();
    QCOMPARE(triggers, expectedTriggers());
    // The schema script's indexes; the query indexes the pool adds are checked by the DAO tests.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name NOT LIKE "
                                   "'sqlite_%' AND name NOT IN ('Events_idxBibRun', 'Rankings_idxRankingOrder', "
                                   "'Rankings_idxBibRun')"))
                 .toInt(),
             6);
    QCOMPARE(tableColumns(QStringLiteral("vwGroupBibs")), QStringList({"idGroup", "BibNumber"}));
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(idProgram) FROM (SELECT idProgram FROM Programs ORDER BY "
                                   "RowIndex)")).toString(), QStringLiteral("ST,BK"));
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(idConfiguration) FROM (SELECT idConfiguration FROM "
                                   "Configurations ORDER BY idConfiguration)")).toString(),
             QStringLiteral("BK_ST,ST_AS,ST_NS,ST_ST"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Softwares")).toInt(), 1);
    QCOMPARE(schemaVersion(), QStringLiteral("1.1.0"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ChangeLogs")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
}

void TestDal::bootstrapConnectionEnforcesForeignKeys()
{
    RaceFile file;
    file.open();
    QCOMPARE(scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
}

void TestDal::triggersKeepHistoryAndCheckParents()
{
    RaceFile file;
    file.open();
    QString error;
    QVERIFY(!execute(QStringLiteral("INSERT INTO Races (idRace, idConfiguration, RaceName) VALUES ('r', 'XX', 'n')"),
                     &error));
    QVERIFY2(error.contains(QLatin1String("Insert on table Races violates foreign key constraint FK_Races_0_0")),
             qPrintable(error));
    QVERIFY(execute(QStringLiteral("INSERT INTO Races (idRace, idConfiguration, RaceName) VALUES ('r', 'ST_ST', 'n')")));
    QVERIFY(execute(QStringLiteral("INSERT INTO Events (idEvent, idRace, RowIndex, BibNumber, Run, PhysicalChannel, "
                                   "LogicalChannel, Flag) VALUES ('e', 'r', 1, 7, 1, 0, 0, 0)")));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM HistoricalEvents")).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ChangeLogs WHERE idEntity = 'e'")).toInt(), 11);
    QVERIFY(execute(QStringLiteral("UPDATE Events SET Flag = 2 WHERE idEvent = 'e'")));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM HistoricalEvents")).toInt(), 2);
    QCOMPARE(scalar(QStringLiteral("SELECT NewValue FROM ChangeLogs WHERE ColumnName = 'Flag' AND OldValue = '0'"))
                 .toString(), QStringLiteral("2"));
    QVERIFY(execute(QStringLiteral("INSERT INTO NextTos (idNextTo, idRace, RowIndex, BibNumber, Run, LogicalChannel) "
                                   "VALUES ('n1', 'r', 1, 1, 1, 0)")));
    QVERIFY(!execute(QStringLiteral("INSERT INTO NextTos (idNextTo, idRace, RowIndex, BibNumber, Run, LogicalChannel, "
                                    "idEvent) VALUES ('n2', 'r', 1, 1, 1, 0, 'none')"), &error));
    QVERIFY2(error.contains(QLatin1String("Insert on table NextTos violates foreign key constraint FK_NextTos_1_0")),
             qPrintable(error));
    // Cascades work on the connection that ran the script.
    QVERIFY(execute(QStringLiteral("DELETE FROM Races")));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Events")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM NextTos")).toInt(), 0);
}

void TestDal::scriptSplitting_data()
{
    const QString base = QStringLiteral(
        "-- header\r\nSELECT 1;\r\nCREATE TABLE Softwares (idSoftware text, SoftwareName text, MajorVersion int, "
        "MinorVersion int, RevisionVersion int, BuildVersion int);\r\nINSERT INTO Softwares VALUES "
        "('x', 'OrvixDB', 1, 1, 0, 0);\r\nCREATE TABLE T (a int);\r\n");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");
    QTest::newRow("comment piece skipped whole")
        << base + QStringLiteral("-- note\r\nCREATE TABLE Skipped (a int);\r\n") << QStringLiteral("Softwares,T");
    QTest::newRow("comment after blank line runs")
        << base + QStringLiteral("\r\n-- note\r\nCREATE TABLE Kept (a int);\r\n") << QStringLiteral("Kept,Softwares,T");
    QTest::newRow("trigger joined with END")
        << base + QStringLiteral("CREATE TRIGGER tr BEFORE INSERT ON T FOR EACH ROW BEGIN\r\nSELECT 1;\r\nEND;\r\n")
        << QStringLiteral("Softwares,T,tr");
    QTest::newRow("lower-case end is not joined")
        << base + QStringLiteral("CREATE TRIGGER tr BEFORE INSERT ON T FOR EACH ROW BEGIN\r\nSELECT 1;\r\nend;\r\n")
        << QStringLiteral("SQL: CREATE TRIGGER tr");
    QTest::newRow("LF line ends") << QString(base).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  << QStringLiteral("Softwares,T");
}

void TestDal::scriptSplitting()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.sql"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(script.toUtf8());
    }
    QCoreApplication::instance()->setProperty("DATABASE_SCRIPT", path);
    RaceFile file;
    try {
        file.open();
    } catch (const VqException &e) {
        QVERIFY2(e.message().startsWith(expected), qPrintable(e.message()));
        return;
    }
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type IN "
                                   "('table', 'trigger') ORDER BY name)")).toString(), expected);
}

// Null text is NULL (refused by a NOT NULL column); empty text is stored.
void TestDal::nullAndEmptyText()
{
    RaceFile file;
    file.open();
    SoftwaresDal dal;
    auto empty = software(QString(QLatin1String("")));
    QCOMPARE(dal.getSingle(dal.add(empty)->id, false)->name, QString(QLatin1String("")));
    auto null = software(QString());
    try {
        dal.add(null);
        QFAIL("no exception");
    } catch (const VqDataException<Software> &e) {
        QVERIFY2(e.message().contains(QLatin1String("NOT NULL constraint failed: Softwares.SoftwareName")),
                 e.what());
    }
}

void TestDal::upgrade_data()
{
    QTest::addColumn<bool>("withTimeshift");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("upgraded");
    QTest::newRow("1.0.0") << false << QStringList{"1, 0, 0, 0"} << true;
    QTest::newRow("1.0.0 build 99") << false << QStringList{"1, 0, 0, 99"} << true;
    QTest::newRow("no version row") << false << QStringList{} << true;
    QTest::newRow("no version row but column present") << true << QStringList{} << true;
    QTest::newRow("1.1.5") << true << QStringList{"1, 1, 5, 0"} << false;
    QTest::newRow("2.0.0") << false << QStringList{"1, 0, 0, 0", "2, 0, 0, 0"} << false;
}

void TestDal::upgrade()
{
    QFETCH(bool, withTimeshift);
    QFETCH(QStringList, rows);
    QFETCH(bool, upgraded);
    RaceFile file;
    writeOldFile(file.path(), withTimeshift, rows);
    file.open();
    const int expectedRows = int(rows.size()) + (upgraded ? 1 : 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Softwares")).toInt(), expectedRows);
    QCOMPARE(tableColumns(QStringLiteral("Synchronizationes")).contains(QStringLiteral("Timeshift")),
             withTimeshift || upgraded);
    if (upgraded)
        QCOMPARE(schemaVersion(), QStringLiteral("1.1.0"));
    // A second open finds the new version and writes nothing.
    Pool::closePool();
    file.open();
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Softwares")).toInt(), expectedRows);
}

void TestDal::unusableFileIsLeftUntouched()
{
    RaceFile file;
    const QByteArray junk = QByteArray("this is no database, just text\n").repeated(200);
    {
        QFile f(file.path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    try {
        file.open();
        QFAIL("openPool accepted a file that is not a database");
    } catch (const VqException &e) {
        QVERIFY2(QString::fromLocal8Bit(e.what()).contains(QLatin1String("not a database")), e.what());
    }
    QVERIFY(qx::QxSqlDatabase::isEmpty());
    QFile f(file.path());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), junk);
}

void TestDal::readOnlyFileIsLeftUntouched()
{
    VQ_RUN_UNPRIVILEGED();
    RaceFile file;
    {
        QFile f(file.path());
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QFile::setPermissions(file.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    {
        QFile probe(file.path());
        QVERIFY2(!probe.open(QIODevice::WriteOnly | QIODevice::Append), "the file should be read-only");
    }
    QVERIFY_THROWS_EXCEPTION(VqException, file.open());
    QVERIFY(qx::QxSqlDatabase::isEmpty());
    QCOMPARE(QFileInfo(file.path()).size(), 0);
}

void TestDal::missingScript()
{
    RaceFile file;
    QCoreApplication::instance()->setProperty("DATABASE_SCRIPT", QStringLiteral("/nonexistent/OrvixDB.sql"));
    try {
        file.open();
        QFAIL("no exception");
    } catch (const VqException &e) {
        QCOMPARE(e.message(), QStringLiteral("Bootstrap DB not open"));
    }
    QVERIFY(qx::QxSqlDatabase::isEmpty());
    // Nothing was committed: the next open bootstraps the same file.
    QCoreApplication::instance()->setProperty("DATABASE_SCRIPT", QVariant());
    file.open();
    QCOMPARE(schemaVersion(), QStringLiteral("1.1.0"));
}

void TestDal::secondOpenPoolKeepsConnections()
{
    RaceFile file;
    file.open();
    const QString connection = qx::QxSqlDatabase::getDatabase().connectionName();
    try {
        Pool::openPool();
        QFAIL("no exception");
    } catch (const VqException &e) {
        QCOMPARE(e.message(), QStringLiteral("DB pool already open"));
    }
    QVERIFY(!qx::QxSqlDatabase::isEmpty());
    QCOMPARE(qx::QxSqlDatabase::getDatabase().connectionName(), connection);
    QCOMPARE(schemaVersion(), QStringLiteral("1.1.0"));
}

void TestDal::fourThreadsShareTheFile()
{
    RaceFile file;
    file.open();
    constexpr int perThread = 150;
    std::atomic<int> failures{0};
    QStringList errors;
    QMutex errorsMutex;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back(QThread::create([&, t] {
            SoftwaresDal dal;
            try {
                for (int i = 0; i < perThread; ++i) {
                    auto e = dal.add(software(QStringLiteral("t%1-%2").arg(t).arg(i), i));
                    if (i % 10 == 0) {
                        e->minor = 5;
                        dal.update(SoftwareList{e});
                        dal.list(1, 20, false);
                    }
                }
            } catch (const std::exception &e) {
                ++failures;
                QMutexLocker lock(&errorsMutex);
                errors << QString::fromLocal8Bit(e.what());
            }
            Pool::closeThreadConnection();
        }));
    }
    for (auto &t : threads)
        t->start();
    for (auto &t : threads)
        QVERIFY(t->wait(60000));
    QVERIFY2(failures == 0, qPrintable(errors.join(QLatin1Char('\n'))));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Softwares")).toInt(), 1 + 4 * perThread);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Softwares WHERE MinorVersion = 5")).toInt(), 4 * 15);
}

void TestDal::closePoolSwitchesEveryThread()
{
    RaceFile first;
    RaceFile second;
    first.open();
    std::atomic<int> step{0};
    QString seenFirst;
    QString seenSecond;
    QScopedPointer<QThread> worker(QThread::create([&] {
        seenFirst = qx::QxSqlDatabase::getDatabase().databaseName();
        step = 1;
        while (step != 2)
            QThread::msleep(1);
        seenSecond = qx::QxSqlDatabase::getDatabase().databaseName();
        Pool::closeThreadConnection();
    }));
    worker->start();
    while (step != 1)
        QThread::msleep(1);
    Pool::closePool();
    second.open();
    step = 2;
    QVERIFY(worker->wait(10000));
    QCOMPARE(seenFirst, first.path());
    QCOMPARE(seenSecond, second.path());
}

void TestDal::failingStatementRollsBackSession()
{
    RaceFile file;
    file.open();
    auto good = std::make_shared<Softwares>(QVariant(QStringLiteral("new-row")));
    good->setSoftwareName(QStringLiteral("x"));
    auto duplicate = std::make_shared<Softwares>(QVariant(QStringLiteral("9cd770de-8777-4a19-ad9d-492af05b9957")));
    duplicate->setSoftwareName(QStringLiteral("y"));
    try {
        Pool::DbSession session;
        session.insert(good);
        session.insert(duplicate);
        session.commit();
        QFAIL("no exception");
    } catch (const qx::dao::sql_error &e) {
        QVERIFY2(e.get().text().contains(QLatin1String("UNIQUE constraint failed")), e.what());
    }
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Softwares")).toInt(), 1);
}

void TestDal::listUpdateIsAllOrNothing()
{
    RaceFile file;
    file.open();
    SoftwaresDal dal;
    SoftwareList items;
    for (int i = 0; i < 3; ++i)
        items << dal.add(software(QStringLiteral("s%1").arg(i)));
    for (auto &e : items)
        e->major = 9;
    items[1]->id = QString(QLatin1String(""));
    try {
        dal.update(items);
        QFAIL("no exception");
    } catch (const VqDataException<Software> &e) {
        QVERIFY(!e.entity());
        QVERIFY(e.entityClass().isNull());
    }
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Softwares WHERE MajorVersion = 9")).toInt(), 0);
    // Null items are skipped; an empty list commits an empty transaction.
    items[1] = nullptr;
    dal.update(items);
    dal.update(SoftwareList());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Softwares WHERE MajorVersion = 9")).toInt(), 2);
}

void TestDal::namedBindsKeepValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("quote") << QStringLiteral("O'Brien");
    QTest::newRow("double quote") << QStringLiteral("say \"hi\"");
    QTest::newRow("statement") << QStringLiteral("x'); DROP TABLE Softwares; --");
    QTest::newRow("comment") << QStringLiteral("-- not a comment");
    QTest::newRow("tautology") << QStringLiteral("' OR '1'='1");
}

void TestDal::namedBindsKeepValues()
{
    QFETCH(QString, name);
    RaceFile file;
    file.open();
    SoftwaresDal dal;
    const auto added = dal.add(software(name));
    QCOMPARE(dal.getSingle(added->id, false)->name, name);
    qx::QxCollection<QVariant, std::shared_ptr<Softwares>> rows;
    qx::QxSqlQuery byName;
    byName.where(QStringLiteral("Softwares.SoftwareName")).isEqualTo(name);
    qx::dao::throwable::fetch_by_query(byName, rows);
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.getByIndex(0)->getSoftwareName(), name);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Softwares")).toInt(), 2);
}

void TestDal::dataExceptionCarriesEntity()
{
    RaceFile file;
    file.open();
    SoftwaresDal dal;
    auto e = software(QStringLiteral("a"));
    dal.add(e);
    try {
        dal.add(e);
        QFAIL("no exception");
    } catch (const VqDataException<Software> &ex) {
        QCOMPARE(ex.entity().data(), e.data());
        QCOMPARE(ex.entityClass(), QStringLiteral("fixture::StandInSoftware"));
        QVERIFY(QString::fromLocal8Bit(ex.what()).contains(QLatin1String("UNIQUE constraint failed")));
        QVERIFY(ex.nested());
        const VqDataException<Software> copy(ex);
        QCOMPARE(copy.entity().data(), e.data());
    }
    // Null entities do nothing; invalid keys fail with the entity attached.
    QVERIFY(!dal.add({}));
    QVERIFY(!dal.update(QSharedPointer<Software>()));
    QVERIFY(!dal.remove({}));
    auto invalid = software(QStringLiteral("b"));
    invalid->id = QVariant();
    QVERIFY_THROWS_EXCEPTION(VqDataException<Software>, dal.update(invalid));
    QVERIFY_THROWS_EXCEPTION(std::exception, dal.remove(invalid));
    // A row that no longer exists: no error, nothing changes.
    auto gone = software(QStringLiteral("gone"));
    QCOMPARE(dal.update(gone)->name, QStringLiteral("gone"));
    QCOMPARE(dal.remove(gone)->name, QStringLiteral("gone"));
    dal.clear();
    QCOMPARE(dal.list(false).size(), 0);
}

void TestDal::readingMissingAndPaging()
{
    RaceFile file;
    file.open();
    SoftwaresDal dal;
    try {
        dal.getSingle(QStringLiteral("missing"), true);
        QFAIL("no exception");
    } catch (const VqDataException<Software> &e) {
        QVERIFY(!e.entity());
    }
    QVERIFY_THROWS_EXCEPTION(VqDataException<Software>, dal.getSingle(QVariant(), false));
    dal.clear();
    for (int i = 0; i < 25; ++i)
        dal.add(software(QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0'))));
    const auto page3 = dal.list(3, 10, true);
    QCOMPARE(page3.size(), 5);
    QCOMPARE(page3.first()->name, QStringLiteral("n20"));
    QCOMPARE(dal.list(4, 10, false).size(), 0);
    QCOMPARE(dal.list(false).size(), 25);
}

QTEST_GUILESS_MAIN(TestDal)
#include "tst_dal.moc"
