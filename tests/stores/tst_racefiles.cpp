#include "basedal_qxorm_orvix.h"
#include "configuration.h"
#include "program.h"
#include "qxorm.h"
#include "racesfilesystemdal_qxorm.h"
#include "sideconnection.h"
#include "vqexception.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <thread>

#include <unistd.h>

#include "../unprivileged.h"

using Vq::Kov3::Dal_QxORM::RacesFileSystemDal;
using Vq::Kov3::Entities::Race;
using Vq::Kov3::Exceptions::VqException;

namespace {

struct RaceRow
{
    QString id;
    QString name;
    QString configuration = QStringLiteral("ST_AS");
    QVariant category = QStringLiteral("U16");
    QVariant sex = QStringLiteral("F");
    QVariant date = QStringLiteral("2024-05-01T10:30:00");
    QVariant place = QStringLiteral("Bormio");
};

void setAppProperty(const char *name, const QVariant &value)
{
    QCoreApplication::instance()->setProperty(name, value);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void execOn(const QString &path, const QString &sql)
{
    const QString name = QStringLiteral("edit");
    const auto drop = qScopeGuard([&name] { QSqlDatabase::removeDatabase(name); });
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    QVERIFY(db.open());
    QSqlQuery query(db);
    QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
    query.finish();
    db.close();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

class TestRaceFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listing();
    void missingFolderListsNothing();
    void openRaceReadsOneFile();
    void openRaceNeverCreatesAFile();
    void addChecksTheFile();
    void updateReloadsFromTheFile();
    void storeEnforcesForeignKeys_data();
    void storeEnforcesForeignKeys();
    void removeDeletesOnlyTheRowsOwnFile_data();
    void removeDeletesOnlyTheRowsOwnFile();
    void removeWithoutPathTouchesNothing();
    void clearSparesTheOpenRace();
    void unsupportedOperationsDoNothing();
    void listingsAtOnceAndFromAWorker();

private:
    // A race file made from the program's own schema, holding the given races.
    void makeRaceFile(const QString &path, const QList<RaceRow> &races);
    QString folderPath(const QString &name) const { return m_folder->filePath(name); }

    QTemporaryDir m_templateDir;
    QString m_template;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestRaceFiles::initTestCase()
{
    QVERIFY(m_templateDir.isValid());
    m_template = m_templateDir.filePath(QStringLiteral("template.qvb"));
    setAppProperty("DATABASE_NAME", m_template);
    Vq::Kov3::Dal_QxORM::openPool();
    Vq::Kov3::Dal_QxORM::closePool();
    Vq::Kov3::Dal_QxORM::closeThreadConnection();
    setAppProperty("DATABASE_NAME", QVariant());
    QVERIFY(QFileInfo(m_template).size() > 0);
}

void TestRaceFiles::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    setAppProperty("DATABASE_DIRECTORY", m_folder->path());
    setAppProperty("DATABASE_NAME", QVariant());
}

void TestRaceFiles::cleanup()
{
    m_folder.reset();
}

void TestRaceFiles::makeRaceFile(const QString &path, const QList<RaceRow> &races)
{
    QVERIFY(QFile::copy(m_template, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QString name = QStringLiteral("fixture");
    const auto drop = qScopeGuard([&name] { QSqlDatabase::removeDatabase(name); });
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        // Lets a race point at a configuration that the file lacks.
        QVERIFY(QSqlQuery(db).exec(
            QStringLiteral("DROP TRIGGER fki_Races_idConfiguration_Configurations_idConfiguration")));
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys = OFF")));
        for (const RaceRow &race : races) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO Races(idRace, idConfiguration, Category, RaceName, Sex, RaceDate, "
                                     "Place) VALUES (:id, :conf, :cat, :name, :sex, :date, :place)"));
            q.bindValue(QStringLiteral(":id"), race.id);
            q.bindValue(QStringLiteral(":conf"), race.configuration);
            q.bindValue(QStringLiteral(":cat"), race.category);
            q.bindValue(QStringLiteral(":name"), race.name);
            q.bindValue(QStringLiteral(":sex"), race.sex);
            q.bindValue(QStringLiteral(":date"), race.date);
            q.bindValue(QStringLiteral(":place"), race.place);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        db.close();
    }
}

void TestRaceFiles::listing()
{
    // The locked file must be unreadable, which it is not to root.
    VQ_RUN_UNPRIVILEGED();
    const QString older = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString newer = QUuid::createUuid().toString(QUuid::WithoutBraces);
    makeRaceFile(folderPath("OrvixDB_2024-01-02_10.00.00.000.qvb"), {{newer, "Newer"}});
    makeRaceFile(folderPath("OrvixDB_2024-01-01_09.00.00.000.qvb"),
                 {{older, "Older", "BK_ST", QVariant(), QVariant(), QVariant(), QVariant()}});
    makeRaceFile(folderPath("ORVIXDB_UPPER.QVB"), {{"upper", "Upper"}});
    makeRaceFile(folderPath("OrvixDB with spaces.qvb"), {{"spaces", "With spaces"}});
    makeRaceFile(folderPath("OrvixDB_backup.qvb.bak"), {{"bak", "Backup copy"}});
    makeRaceFile(folderPath("Other.qvb"), {{"other", "Other"}});
    makeRaceFile(folderPath("OrvixDB_norace.qvb"), {});
    makeRaceFile(folderPath("OrvixDB_noconfiguration.qvb"), {{"noconf", "No configuration", "XX_XX"}});
    writeFile(folderPath("OrvixDB_garbage.qvb"), QByteArray("this is not a database, only some text\n").repeated(200));
    writeFile(folderPath("OrvixDB_zero.qvb"), QByteArray());
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("OrvixDB_folder.qvb")));
    makeRaceFile(folderPath("OrvixDB_locked.qvb"), {{"locked", "Locked"}});
    QFile::setPermissions(folderPath("OrvixDB_locked.qvb"), QFileDevice::Permissions());
    const QStringList before = entries(m_folder->path());

    RacesFileSystemDal dal;
    const QList<QSharedPointer<Race>> races = dal.list(true);
    QStringList names;
    for (const auto &race : races)
        names << race->getRaceName();
    QCOMPARE(names, (QStringList{"Upper", "With spaces", "Older", "Newer"}));

    const auto &withNulls = races.at(2);
    QCOMPARE(withNulls->getIdRace(), QVariant(older));
    QCOMPARE(withNulls->getCategory(), boost::optional<QString>(QString()));
    QCOMPARE(withNulls->getSex(), boost::optional<QString>(QString()));
    QCOMPARE(withNulls->getPlace(), boost::optional<QString>(QString()));
    QVERIFY(withNulls->getRaceDate().has_value() && !withNulls->getRaceDate()->isValid());
    QCOMPARE(withNulls->getIdConfiguration()->getIdConfiguration(), QStringLiteral("BK_ST"));
    QCOMPARE(withNulls->getIdConfiguration()->getIdProgram()->getProgramName(), QStringLiteral("Backup"));
    QCOMPARE(races.at(1)->property("Path").toString(), folderPath("OrvixDB with spaces.qvb"));

    QCOMPARE(dal.list(3, 10, true).size(), races.size());
    QCOMPARE(dal.list(false).size(), races.size());
    // Listing leaves the folder's race files as they were; only SQLite's own
    // companions of the read files may appear.
    QStringList after = entries(m_folder->path());
    after.erase(std::remove_if(after.begin(), after.end(),
                               [](const QString &n) { return n.endsWith("-wal") || n.endsWith("-shm"); }),
                after.end());
    QCOMPARE(after, before);
    QCOMPARE(QFileInfo(folderPath("OrvixDB_zero.qvb")).size(), 0);
}

void TestRaceFiles::missingFolderListsNothing()
{
    setAppProperty("DATABASE_DIRECTORY", folderPath("missing"));
    RacesFileSystemDal dal;
    QVERIFY(dal.list(true).isEmpty());
    dal.clear();
    QVERIFY(!QFileInfo::exists(folderPath("missing")));
}

void TestRaceFiles::openRaceReadsOneFile()
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString path = m_templateDir.filePath(QStringLiteral("elsewhere name.qvb"));
    makeRaceFile(path, {{id, "Cup"}});
    RacesFileSystemDal dal;
    const auto race = dal.openRace(path);
    QVERIFY(race);
    QCOMPARE(race->getIdRace(), QVariant(id));
    QCOMPARE(race->getRaceName(), QStringLiteral("Cup"));
    QCOMPARE(race->getCategory(), boost::optional<QString>(QStringLiteral("U16")));
    QCOMPARE(race->getSex(), boost::optional<QString>(QStringLiteral("F")));
    QCOMPARE(race->getPlace(), boost::optional<QString>(QStringLiteral("Bormio")));
    QCOMPARE(race->getRaceDate(), boost::optional<QDateTime>(QDateTime(QDate(2024, 5, 1), QTime(10, 30))));
    const auto configuration = race->getIdConfiguration();
    QVERIFY(configuration);
    QCOMPARE(configuration->getIdConfiguration(), QStringLiteral("ST_AS"));
    QCOMPARE(configuration->getConfigurationName(), QStringLiteral("Alpine Ski"));
    QCOMPARE(configuration->getIdProgram()->getIdProgram(), QStringLiteral("ST"));
    QCOMPARE(configuration->getIdProgram()->getProgramName(), QStringLiteral("Stopwatch"));
    QCOMPARE(race->property("Path"), QVariant(path));
    QFile::remove(path);
}

void TestRaceFiles::openRaceNeverCreatesAFile()
{
    RacesFileSystemDal dal;
    const QString path = folderPath("OrvixDB_missing.qvb");
    QVERIFY(dal.openRace(path).isNull());
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(dal.openRace(m_folder->path()).isNull()); // a folder
    QVERIFY(entries(m_folder->path()).isEmpty());
}

void TestRaceFiles::addChecksTheFile()
{
    const QString path = folderPath("OrvixDB_a.qvb");
    makeRaceFile(path, {{"a", "A"}});
    RacesFileSystemDal dal;
    auto race = QSharedPointer<Race>::create();
    QVERIFY(dal.add(race).isNull()); // no path
    race->setProperty("Path", path);
    QCOMPARE(dal.add(race), race);

    const QString missing = folderPath("OrvixDB_missing.qvb");
    race->setProperty("Path", missing);
    try {
        dal.add(race);
        QFAIL("a missing race file was accepted");
    } catch (const VqException &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Error to open database ") + missing + QStringLiteral(": ")),
                 qPrintable(e.message()));
    }
    QVERIFY_THROWS_EXCEPTION(VqException, dal.update(race));
    QVERIFY(!QFileInfo::exists(missing));
}

void TestRaceFiles::updateReloadsFromTheFile()
{
    const QString path = folderPath("OrvixDB_u.qvb");
    makeRaceFile(path, {{"u", "Before"}});
    RacesFileSystemDal dal;
    const auto race = dal.openRace(path);
    QVERIFY(race);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE Races SET RaceName = 'After', Place = NULL")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("edit"));
    race->setRaceName(QStringLiteral("Edited in memory"));
    QCOMPARE(dal.update(race), race);
    QCOMPARE(race->getRaceName(), QStringLiteral("After"));
    QCOMPARE(race->getPlace(), boost::optional<QString>(QString()));

    const QString empty = folderPath("OrvixDB_empty.qvb");
    makeRaceFile(empty, {});
    race->setProperty("Path", empty);
    QCOMPARE(dal.update(race), race);
    QCOMPARE(race->getRaceName(), QStringLiteral("After"));
    QVERIFY(!race.isNull());
}

void TestRaceFiles::storeEnforcesForeignKeys_data()
{
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<bool>("written");
    QTest::newRow("configuration of the file") << "BK_ST" << true;
    QTest::newRow("configuration the file lacks") << "XX_XX" << false;
}

void TestRaceFiles::storeEnforcesForeignKeys()
{
    QFETCH(QString, configuration);
    QFETCH(bool, written);
    const QString path = folderPath("OrvixDB_s.qvb");
    makeRaceFile(path, {{"s", "Before"}});
    // Only the foreign key itself is left to guard the configuration, as in a
    // file whose schema has no such trigger.
    execOn(path, QStringLiteral("DROP TRIGGER fku_Races_idConfiguration_Configurations_idConfiguration"));

    RacesFileSystemDal dal;
    const auto race = dal.openRace(path);
    QVERIFY(race);
    race->setRaceName(QStringLiteral("After"));
    race->setIdConfiguration(QSharedPointer<Vq::Kov3::Entities::Configuration>::create(configuration));
    if (written)
        QCOMPARE(dal.store(race), race);
    else
        QVERIFY_THROWS_EXCEPTION(VqException, dal.store(race));
    const auto stored = dal.openRace(path);
    QVERIFY(stored);
    QCOMPARE(stored->getRaceName(), written ? QStringLiteral("After") : QStringLiteral("Before"));
    QCOMPARE(stored->getIdConfiguration()->getIdConfiguration(), written ? configuration : QStringLiteral("ST_AS"));
}

void TestRaceFiles::removeDeletesOnlyTheRowsOwnFile_data()
{
    QTest::addColumn<QString>("target"); // what Path names
    QTest::addColumn<bool>("deleted");
    QTest::newRow("own file") << "own" << true;
    QTest::newRow("another race's file") << "other" << false;
    QTest::newRow("outside the folder") << "outside" << false;
    QTest::newRow("climbing out with ..") << "dotdot" << false;
    QTest::newRow("link in the folder") << "link" << false;
    QTest::newRow("not a race file name") << "notes" << false;
    QTest::newRow("the open race") << "open" << false;
}

void TestRaceFiles::removeDeletesOnlyTheRowsOwnFile()
{
    QFETCH(QString, target);
    QFETCH(bool, deleted);
    const QString own = folderPath("OrvixDB_own.qvb");
    const QString other = folderPath("OrvixDB_other.qvb");
    makeRaceFile(own, {{"own", "Own"}});
    makeRaceFile(other, {{"other", "Other"}});
    writeFile(own + "-journal", QByteArray());
    writeFile(own + "-wal", QByteArray());
    writeFile(own + "-shm", QByteArray());
    QTemporaryDir outsideDir;
    const QString outside = outsideDir.filePath(QStringLiteral("OrvixDB_own.qvb"));
    makeRaceFile(outside, {{"own", "Own"}});
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("sub")));
    QVERIFY(QFile::link(outside, folderPath("OrvixDB_link.qvb")));
    makeRaceFile(folderPath("notes.txt"), {{"own", "Own"}});

    QString path = own;
    if (target == "other")
        path = other;
    else if (target == "outside")
        path = outside;
    else if (target == "dotdot")
        path = m_folder->path() + QStringLiteral("/sub/../../") + QFileInfo(outsideDir.path()).fileName()
            + QStringLiteral("/OrvixDB_own.qvb");
    else if (target == "link")
        path = folderPath("OrvixDB_link.qvb");
    else if (target == "notes")
        path = folderPath("notes.txt");
    else if (target == "open")
        setAppProperty("DATABASE_NAME", own);

    RacesFileSystemDal dal;
    auto race = QSharedPointer<Race>::create(QVariant(QStringLiteral("own")));
    race->setProperty("Path", path);
    if (deleted) {
        QVERIFY(dal.remove(race).isNull());
        QVERIFY(!QFileInfo::exists(own));
        QVERIFY(!QFileInfo::exists(own + "-journal"));
        QVERIFY(!QFileInfo::exists(own + "-wal"));
        QVERIFY(!QFileInfo::exists(own + "-shm"));
    } else {
        QVERIFY_THROWS_EXCEPTION(VqException, dal.remove(race));
        QVERIFY(QFileInfo::exists(own));
        QVERIFY(QFileInfo::exists(own + "-wal"));
    }
    QVERIFY(QFileInfo::exists(other));
    QVERIFY(QFileInfo::exists(outside));
    QVERIFY(QFileInfo::exists(folderPath("notes.txt")));
}

void TestRaceFiles::removeWithoutPathTouchesNothing()
{
    makeRaceFile(folderPath("OrvixDB_keep.qvb"), {{"keep", "Keep"}});
    RacesFileSystemDal dal;
    QVERIFY(dal.remove(QSharedPointer<Race>::create(QVariant(QStringLiteral("keep")))).isNull());
    QVERIFY(dal.remove(QSharedPointer<Race>()).isNull());
    QCOMPARE(entries(m_folder->path()), QStringList{"OrvixDB_keep.qvb"});
}

void TestRaceFiles::clearSparesTheOpenRace()
{
    makeRaceFile(folderPath("OrvixDB_1.qvb"), {{"1", "One"}});
    makeRaceFile(folderPath("OrvixDB_2.qvb"), {});
    makeRaceFile(folderPath("OrvixDB_open.qvb"), {{"open", "Open"}});
    writeFile(folderPath("OrvixDB_1.qvb-wal"), QByteArray());
    writeFile(folderPath("notes.txt"), "x");
    setAppProperty("DATABASE_NAME", folderPath("OrvixDB_open.qvb"));
    RacesFileSystemDal dal;
    try {
        dal.clear();
        QFAIL("the open race's file was not reported as kept");
    } catch (const VqException &e) {
        QVERIFY2(e.message().contains(QStringLiteral("OrvixDB_open.qvb")), qPrintable(e.message()));
    }
    QCOMPARE(entries(m_folder->path()), (QStringList{"OrvixDB_open.qvb", "notes.txt"}));

    setAppProperty("DATABASE_NAME", QVariant());
    dal.clear();
    QCOMPARE(entries(m_folder->path()), QStringList{"notes.txt"});
}

void TestRaceFiles::unsupportedOperationsDoNothing()
{
    makeRaceFile(folderPath("OrvixDB_x.qvb"), {{"x", "X"}});
    RacesFileSystemDal dal;
    QVERIFY(dal.getSingle(QStringLiteral("x"), true).isNull());
    auto race = dal.list(true).value(0);
    QVERIFY(race);
    race->setRaceName(QStringLiteral("Changed"));
    dal.update(QList<QSharedPointer<Race>>{race});
    QCOMPARE(dal.list(true).value(0)->getRaceName(), QStringLiteral("X"));
}

// Each listing reads through a connection of its own: a second instance, or
// one in another thread, neither takes over nor removes the first one's.
void TestRaceFiles::listingsAtOnceAndFromAWorker()
{
    makeRaceFile(folderPath("OrvixDB_a.qvb"), {{QUuid::createUuid().toString(QUuid::WithoutBraces), "A"}});
    makeRaceFile(folderPath("OrvixDB_b.qvb"), {{QUuid::createUuid().toString(QUuid::WithoutBraces), "B"}});
    RacesFileSystemDal first;
    QCOMPARE(first.list(true).size(), 2);
    {
        RacesFileSystemDal second;
        QCOMPARE(second.list(true).size(), 2);
        QCOMPARE(first.list(true).size(), 2);
    }
    QCOMPARE(first.list(true).size(), 2);

    qsizetype ownCount = -1;
    qsizetype sharedCount = -1;
    std::thread worker([&] {
        RacesFileSystemDal own;
        ownCount = own.list(true).size();
        sharedCount = first.list(true).size();
    });
    // The listing in this thread runs while the worker lists.
    const qsizetype here = first.list(true).size();
    worker.join();
    QCOMPARE(here, 2);
    QCOMPARE(ownCount, 2);
    QCOMPARE(sharedCount, 2);
    QCOMPARE(first.list(true).size(), 2);
    QVERIFY(first.openRace(folderPath("OrvixDB_a.qvb")));

    // A side connection serves only the thread that made it.
    Vq::Kov3::Dal_QxORM::SideConnection connection(QStringLiteral("test"));
    QVERIFY(connection.open(folderPath("OrvixDB_a.qvb")));
    bool refused = false;
    std::thread other([&] {
        try {
            connection.database();
        } catch (const VqException &) {
            refused = true;
        }
    });
    other.join();
    QVERIFY(refused);
    QVERIFY(connection.database().isOpen());
    QVERIFY(!connection.open(folderPath("OrvixDB_missing.qvb")));
    QVERIFY(!QFile::exists(folderPath("OrvixDB_missing.qvb")));
}

QTEST_GUILESS_MAIN(TestRaceFiles)
#include "tst_racefiles.moc"
