// Race database files through the application object: creation, opening,
// closing, deletion, the last race file, export and import. The end-to-end
// runs of the real program are in tst_lifecycleprocess.cpp.

#include "application.h"
#include "configuration.h"
#include "configurationsbiz.h"
#include "race.h"
#include "racesfilesystemlistmodel.h"
#include "racesbiz.h"
#include "runningrace.h"
#include "setting.h"
#include "settingsbiz.h"
#include "utils.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QVersionNumber>

using namespace Vq::Kov3;
using UI::application;

namespace {

const QString NullId = QStringLiteral("00000000-0000-0000-0000-000000000000");
const QRegularExpression RaceFileName(
    QStringLiteral("^OrvixDB_\\d{4}-\\d\\d-\\d\\d_\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d{3}\\.qvb$"));

// Runs statements on a file through a connection of its own, closed at once,
// as another program would; the rows of the last statement come back.
QList<QVariantList> sqlOnFile(const QString &path, const QStringList &statements)
{
    const QString name = QUuid::createUuid().toString();
    QList<QVariantList> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(path));
        QSqlQuery query(db);
        for (const QString &statement : statements) {
            rows.clear();
            if (!query.exec(statement))
                qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
            while (query.next()) {
                QVariantList row;
                for (int i = 0; i < query.record().count(); ++i)
                    row.append(query.value(i));
                rows.append(row);
            }
            query.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

QVariant sqlValue(const QString &path, const QString &statement)
{
    const QList<QVariantList> rows = sqlOnFile(path, {statement});
    return rows.isEmpty() ? QVariant() : rows.first().value(0);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

// Every file below a folder with a digest of its content.
QMap<QString, QByteArray> snapshotOf(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        files.insert(info.fileName(), QCryptographicHash::hash(readBytes(info.filePath()), QCryptographicHash::Sha256));
    }
    return files;
}

} // namespace

class TestLifecycle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void newDatabaseMakesARaceFile();
    void newDatabaseFilePath_data();
    void newDatabaseFilePath();
    void newRaceAndUndo();
    void failedOpeningLeavesNoRace();
    void raceWithoutItsProgramIsRefused();
    void callsDuringOpeningLeaveTheRace();
    void loadDatabaseRefuses_data();
    void loadDatabaseRefuses();
    void loadDatabaseOpensAndRemembers();
    void lastRaceOfAMissingFile();
    void deleteDatabaseTakesOnlyTheCurrentFile();
    void defaultConfigurationAndName_data();
    void defaultConfigurationAndName();

    void exportOfTheOpenRaceHasItsLatestRows();
    void exportNeverOverwritesTheRace_data();
    void exportNeverOverwritesTheRace();
    void exportThenImport();
    void importedCopyIsARowOfItsOwn();
    void importRefuses_data();
    void importRefuses();
    void importWritesOnlyIntoTheRaceFolder();
    void presetIdentifiers();
    void logExport();

private:
    // A new race file with one race of the stopwatch program, open as the race.
    QVariant openNewRace();
    // A race of the stopwatch program stored in the current file, not opened.
    QSharedPointer<Entities::Race> addRace();
    void addSettings(int count);
    QString exportFolder() const { return m_home.filePath(QStringLiteral("exports")); }
    QStringList raceFiles() const;

    QTemporaryDir m_home;
    QString m_races;
    QQmlApplicationEngine *m_engine = nullptr;
};

void TestLifecycle::initTestCase()
{
    QVERIFY(m_home.isValid());
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvix"));
    m_races = m_home.filePath(QStringLiteral("races"));
    QVERIFY(QDir().mkpath(m_races));
    QVERIFY(QDir().mkpath(exportFolder()));
    qApp->setProperty("DB_DIR", m_home.path());
    qApp->setProperty("DATABASE_DIRECTORY", m_races);
    qApp->setProperty("DATABASE_TRACE", false);
    qApp->setProperty("LOGFILE", m_home.filePath(QStringLiteral("logs/Orvix.log")));
    qApp->setProperty("DATABASE_SCRIPT_RAW_EVENTS", QStringLiteral(":/RawEventsDB.sql"));
    qApp->setProperty("DATABASE_NAME_RAW_EVENTS", m_home.filePath(QStringLiteral("RawEventsDB.db")));
    m_engine = new QQmlApplicationEngine(this);
    application = QSharedPointer<UI::Application>::create(nullptr, m_engine, m_races, m_engine->rootContext());
    application->racesFileSystemListModel();
}

void TestLifecycle::init()
{
    QSettings settings;
    for (const char *key : {"LastRaceDB", "OldLastRaceDB", "DatabaseExportDirectory"})
        settings.remove(QString::fromLatin1(key));
    application->setProperty("databaseExportDirectory", QString());
}

void TestLifecycle::cleanup()
{
    application->closeRace(false);
    application->closeDatabase();
    QCOMPARE(application->databaseFileName(), QString());
}

void TestLifecycle::cleanupTestCase()
{
    application.reset();
}

QStringList TestLifecycle::raceFiles() const
{
    return QDir(m_races).entryList({QStringLiteral("*.qvb")}, QDir::Files, QDir::Name);
}

QVariant TestLifecycle::openNewRace()
{
    if (!application->newDatabase())
        return QVariant();
    const QSharedPointer<Entities::Race> race = addRace();
    application->newRace(race, QString(), false, false);
    return race->getIdRace();
}

QSharedPointer<Entities::Race> TestLifecycle::addRace()
{
    auto race = QSharedPointer<Entities::Race>::create(QVariant(UI::Application::generateGUID()));
    race->setRaceName(QStringLiteral("Final"));
    race->setIdConfiguration(QSharedPointer<Entities::Configuration>::create(QStringLiteral("ST_ST")));
    const QSharedPointer<Entities::Race> stored = Biz::RacesBiz().add(race);
    // Opened as the program selection opens it: the configuration with its program.
    stored->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
    return stored;
}

void TestLifecycle::addSettings(int count)
{
    auto race = QSharedPointer<Entities::Race>::create(application->idRace());
    for (int i = 0; i < count; ++i) {
        auto setting = QSharedPointer<Entities::Setting>::create(QVariant(UI::Application::generateGUID()));
        setting->setParameterName(QStringLiteral("P%1").arg(i));
        setting->setDataValue(QString::number(i));
        setting->setIdRace(race);
        Biz::SettingsBiz().add(setting);
    }
}

void TestLifecycle::newDatabaseMakesARaceFile()
{
    QSignalSpy lastRace(application.data(), &UI::Application::lastRaceDBChanged);
    QVERIFY(application->newDatabase());
    const QString path = application->databaseFileName();
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(m_races).absoluteFilePath());
    QVERIFY2(RaceFileName.match(application->databaseName()).hasMatch(), qPrintable(application->databaseName()));
    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(qApp->property("DATABASE_NAME").toString(), path);
    QVERIFY(m_engine->rootContext()->contextProperty(QStringLiteral("RacesModel")).value<QObject *>());
    QVERIFY(m_engine->rootContext()->contextProperty(QStringLiteral("ConfigurationsModel")).value<QObject *>());
    QVERIFY(!application->isRaceExist());
    QVERIFY(!application->idRace().isValid());
    // The last race changes only when a race is made in the file.
    QCOMPARE(lastRace.count(), 0);

    // The schema of the script and the program's own version row.
    QVERIFY(sqlValue(path, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")).toInt() >= 22);
    QCOMPARE(sqlValue(path, QStringLiteral("SELECT COUNT(*) FROM Configurations WHERE idConfiguration = 'ST_ST'")).toInt(), 1);
    const QList<QVariantList> firmware = sqlOnFile(path, {QStringLiteral(
        "SELECT idSoftware, MajorVersion, MinorVersion, RevisionVersion, BuildVersion FROM Softwares "
        "WHERE SoftwareName = 'Firmware'")});
    QCOMPARE(firmware.size(), 1);
    QVERIFY(!QUuid::fromString(firmware.first().at(0).toString()).isNull());
    QCOMPARE(firmware.first().at(0).toString().size(), 36);
    const QVersionNumber version = QVersionNumber::fromString(UI::Utils::getVersionNumber(true));
    QCOMPARE(firmware.first().at(1).toInt(), version.segmentAt(0));
    QCOMPARE(firmware.first().at(2).toInt(), version.segmentAt(1));
    QCOMPARE(firmware.first().at(3).toInt(), version.segmentAt(2));
    QCOMPARE(firmware.first().at(4).toInt(), 0);

    // A second file while one is current: refused, nothing made.
    const QStringList before = raceFiles();
    QVERIFY(!application->newDatabase());
    QVERIFY(application->getLastDatabaseError().contains(QStringLiteral("already open")));
    QCOMPARE(raceFiles(), before);
    QCOMPARE(application->databaseFileName(), path);

    application->closeDatabase();
    QCOMPARE(application->databaseName(), QString());
    QVERIFY(!m_engine->rootContext()->contextProperty(QStringLiteral("RacesModel")).value<QObject *>());
    application->closeDatabase();
    QCOMPARE(application->databaseFileName(), QString());
    QVERIFY(QFile::exists(path));
}

void TestLifecycle::newDatabaseFilePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("new name") << QString() << QStringLiteral("*");
    QTest::newRow("given name") << QStringLiteral("OrvixDB_given.qvb") << QStringLiteral("OrvixDB_given.qvb");
    QTest::newRow("parent folder") << QStringLiteral("../OrvixDB_out.qvb") << QString();
    QTest::newRow("absolute") << QStringLiteral("/tmp/OrvixDB_out.qvb") << QString();
    QTest::newRow("sub folder") << QStringLiteral("a/OrvixDB_out.qvb") << QString();
    QTest::newRow("dot dot") << QStringLiteral("..") << QString();
}

void TestLifecycle::newDatabaseFilePath()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const QString path = application->getNewDatabaseFilePath(name);
    if (expected == QLatin1String("*")) {
        QCOMPARE(QFileInfo(path).path(), m_races);
        QVERIFY(RaceFileName.match(QFileInfo(path).fileName()).hasMatch());
        QVERIFY(RaceFileName.match(application->getNewDatabaseFileName()).hasMatch());
    } else if (expected.isEmpty()) {
        QCOMPARE(path, QString());
    } else {
        QCOMPARE(path, QDir(m_races).filePath(expected));
    }
}

void TestLifecycle::newRaceAndUndo()
{
    // File A is the last race before the new one.
    QVERIFY(openNewRace().isValid());
    const QString fileA = application->databaseFileName();
    application->closeRace(false);
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("LastRaceDB")).toString(), fileA);

    QSignalSpy opened(application.data(), &UI::Application::raceIsOpen);
    const QVariant idRace = openNewRace();
    QVERIFY(idRace.isValid());
    const QString fileB = application->databaseFileName();
    QVERIFY(fileA != fileB);
    QCOMPARE(opened.count(), 1);
    QVERIFY(application->isRaceExist());
    QCOMPARE(application->idRace(), idRace);
    QVERIFY(m_engine->rootContext()->contextProperty(QStringLiteral("currentRace")).value<QObject *>());
    QCOMPARE(application->lastRaceDB(), fileB);
    QCOMPARE(settings.value(QStringLiteral("LastRaceDB")).toString(), fileB);
    QCOMPARE(settings.value(QStringLiteral("OldLastRaceDB")).toString(), fileA);

    // Leaving the settings of the race being created: it goes, A is last again.
    application->closeRace(true);
    QVERIFY(!application->isRaceExist());
    QVERIFY(!QFile::exists(fileB));
    QVERIFY(!QFile::exists(fileB + QStringLiteral("-wal")));
    QVERIFY(QFile::exists(fileA));
    QSignalSpy lastRace(application.data(), &UI::Application::lastRaceDBChanged);
    application->recoveryOldLastRaceDB();
    QCOMPARE(lastRace.count(), 1);
    QCOMPARE(application->lastRaceDB(), fileA);
    QCOMPARE(settings.value(QStringLiteral("LastRaceDB")).toString(), fileA);
    QVERIFY(!settings.contains(QStringLiteral("OldLastRaceDB")));
    application->recoveryOldLastRaceDB();
    QCOMPARE(lastRace.count(), 1);
    QCOMPARE(application->lastRaceDB(), fileA);
}

void TestLifecycle::failedOpeningLeavesNoRace()
{
    // A preset file that is missing makes the race's init fail half way.
    QVERIFY(application->newDatabase());
    const QString file = application->databaseFileName();
    const QSharedPointer<Entities::Race> race = addRace();
    QSignalSpy opened(application.data(), &UI::Application::raceIsOpen);
    QSignalSpy lastRace(application.data(), &UI::Application::lastRaceDBChanged);
    QTemporaryDir dir;
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             application->newRace(race, dir.filePath(QStringLiteral("missing.qvi")), false, false));
    QVERIFY(!application->isRaceExist());
    QVERIFY(!application->runningRace());
    QVERIFY(!application->idRace().isValid());
    QVERIFY(!m_engine->rootContext()->contextProperty(QStringLiteral("currentRace")).value<QObject *>());
    QCOMPARE(opened.count(), 0);
    QCOMPARE(lastRace.count(), 0);
    QVERIFY(!QSettings().contains(QStringLiteral("LastRaceDB")));
    // The file stays current and its race opens as it should.
    QCOMPARE(application->databaseFileName(), file);
    QVERIFY(application->loadRaceFromId(race->getIdRace()));
    QCOMPARE(application->idRace(), race->getIdRace());
    QCOMPARE(opened.count(), 1);
}

// A configuration that holds only its id would open half a race: no program
// object, none of its models.
void TestLifecycle::raceWithoutItsProgramIsRefused()
{
    QVERIFY(application->newDatabase());
    const QSharedPointer<Entities::Race> race = addRace();
    race->setIdConfiguration(QSharedPointer<Entities::Configuration>::create(QStringLiteral("ST_ST")));
    QSignalSpy opened(application.data(), &UI::Application::raceIsOpen);
    QVERIFY_THROWS_EXCEPTION(std::exception, application->newRace(race, QString(), false, false));
    QVERIFY(!application->runningRace());
    QCOMPARE(opened.count(), 0);
    race->setIdConfiguration(QSharedPointer<Entities::Configuration>());
    QVERIFY_THROWS_EXCEPTION(std::exception, application->newRace(race, QString(), false, false));
    QVERIFY(!application->runningRace());
    // Through the races model, as the program selection does, it opens whole.
    QVERIFY(application->loadRaceFromId(race->getIdRace()));
    QVERIFY(application->runningRace());
    QCOMPARE(application->runningRace()->programCode(), QStringLiteral("ST"));
}

void TestLifecycle::callsDuringOpeningLeaveTheRace()
{
    // The race's init serves events: a close or another opening asked for
    // meanwhile must leave the race being opened alone.
    QVERIFY(application->newDatabase());
    const QSharedPointer<Entities::Race> race = addRace();
    const QSharedPointer<Entities::Race> other = addRace();
    QSignalSpy closed(application.data(), &UI::Application::raceIsClosed);
    bool closeServed = false;
    bool otherOpened = true;
    QMetaObject::invokeMethod(
        application.data(),
        [&]() {
            closeServed = true;
            application->closeRace(false);
            otherOpened = application->loadRaceFromId(other->getIdRace());
        },
        Qt::QueuedConnection);
    QTest::ignoreMessage(QtWarningMsg, "closeRace: a race is opening; not closed");
    application->newRace(race, QString(), false, false);
    QVERIFY(closeServed);
    QVERIFY(!otherOpened);
    QVERIFY(application->getLastDatabaseError().contains(QStringLiteral("already opening")));
    QCOMPARE(closed.count(), 0);
    QCOMPARE(application->idRace(), race->getIdRace());
    QVERIFY(!application->runningRace()->ownedObjects().isEmpty());
    QCOMPARE(m_engine->rootContext()->contextProperty(QStringLiteral("currentRace")).value<QObject *>(),
             application->runningRace().data());
    // Once open, the race closes as usual.
    application->closeRace(false);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!application->isRaceExist());
}

void TestLifecycle::loadDatabaseRefuses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << "missing" << "Not a race database file";
    QTest::newRow("folder") << "folder" << "Not a race database file";
    QTest::newRow("outside the race folder") << "outside" << "not in the race folder";
    QTest::newRow("link leading outside") << "link" << "not in the race folder";
    QTest::newRow("not a database") << "garbage" << "Unable to open the race database";
    QTest::newRow("race open") << "raceOpen" << "A race is open";
}

void TestLifecycle::loadDatabaseRefuses()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // A good race file, remembered as the last race, with its undo key.
    QVERIFY(openNewRace().isValid());
    const QString good = application->databaseFileName();
    application->closeRace(false);
    QSettings settings;

    QString path;
    QTemporaryDir outside;
    if (kind == QLatin1String("missing")) {
        path = QDir(m_races).filePath(QStringLiteral("OrvixDB_missing.qvb"));
    } else if (kind == QLatin1String("folder")) {
        path = m_races;
    } else if (kind == QLatin1String("outside")) {
        path = outside.filePath(QStringLiteral("OrvixDB_outside.qvb"));
        QVERIFY(QFile::copy(good, path));
    } else if (kind == QLatin1String("link")) {
        const QString target = outside.filePath(QStringLiteral("OrvixDB_target.qvb"));
        QVERIFY(QFile::copy(good, target));
        path = QDir(m_races).filePath(QStringLiteral("OrvixDB_link.qvb"));
        QVERIFY(QFile::link(target, path));
    } else if (kind == QLatin1String("garbage")) {
        path = QDir(m_races).filePath(QStringLiteral("OrvixDB_garbage.qvb"));
        writeBytes(path, QByteArray("not a database at all ").repeated(300));
    } else if (kind == QLatin1String("raceOpen")) {
        QVERIFY(application->loadDatabase(good));
        QVERIFY(application->loadRaceFromId(sqlValue(good, QStringLiteral("SELECT idRace FROM Races"))));
        path = good;
    }
    settings.setValue(QStringLiteral("OldLastRaceDB"), QStringLiteral("/previous.qvb"));
    const QByteArray before = QFileInfo(path).isFile() ? readBytes(path) : QByteArray();
    const QString current = application->databaseFileName();

    QSignalSpy lastRace(application.data(), &UI::Application::lastRaceDBChanged);
    QVERIFY(!application->loadDatabase(path));
    QVERIFY2(application->getLastDatabaseError().contains(reason), qPrintable(application->getLastDatabaseError()));
    QCOMPARE(lastRace.count(), 0);
    QCOMPARE(settings.value(QStringLiteral("LastRaceDB")).toString(), good);
    QCOMPARE(settings.value(QStringLiteral("OldLastRaceDB")).toString(), QStringLiteral("/previous.qvb"));
    // No half-open file: either the one that was current, or none.
    QCOMPARE(application->databaseFileName(), current);
    if (kind != QLatin1String("folder") && kind != QLatin1String("raceOpen") && kind != QLatin1String("missing"))
        QCOMPARE(readBytes(path), before);
    if (kind == QLatin1String("missing"))
        QVERIFY(!QFile::exists(path));
    if (kind == QLatin1String("garbage") || kind == QLatin1String("link"))
        QFile::remove(path);
}

void TestLifecycle::loadDatabaseOpensAndRemembers()
{
    const QVariant idRace = openNewRace();
    const QString file = application->databaseFileName();
    application->closeRace(false);
    QSettings settings;
    settings.setValue(QStringLiteral("OldLastRaceDB"), QStringLiteral("/previous.qvb"));
    application->setLastRaceDBMember(QString());

    QSignalSpy lastRace(application.data(), &UI::Application::lastRaceDBChanged);
    QVERIFY(application->loadDatabase(file));
    QCOMPARE(lastRace.count(), 1);
    QCOMPARE(application->lastRaceDB(), file);
    QCOMPARE(settings.value(QStringLiteral("LastRaceDB")).toString(), file);
    QVERIFY(!settings.contains(QStringLiteral("OldLastRaceDB")));
    QVERIFY(m_engine->rootContext()->contextProperty(QStringLiteral("RacesModel")).value<QObject *>());

    // The first screen's offer: the last race, read from the race list.
    QVERIFY(application->checkLastRaceDB());
    const QJSValue last = application->getLastRace();
    QVERIFY(last.isObject());
    QCOMPARE(last.property(QStringLiteral("Path")).toString(), file);
    QCOMPARE(last.property(QStringLiteral("idRace")).toString(), idRace.toString());
    QCOMPARE(last.property(QStringLiteral("idConfiguration")).toString(), QStringLiteral("ST_ST"));
    QCOMPARE(application->getLastRaceByIdConfiguration(QStringLiteral("x")).property(QStringLiteral("Path")).toString(),
             file);

    QVERIFY(application->loadRaceFromId(idRace));
    QVERIFY(application->isRaceExist());
    QCOMPARE(application->idRace().toString(), idRace.toString());
    // Opening a stored race leaves the keys as loadDatabase set them.
    QCOMPARE(settings.value(QStringLiteral("LastRaceDB")).toString(), file);
    QVERIFY(!settings.contains(QStringLiteral("OldLastRaceDB")));
}

void TestLifecycle::lastRaceOfAMissingFile()
{
    application->setLastRaceDBMember(QString());
    QSignalSpy lastRace(application.data(), &UI::Application::lastRaceDBChanged);
    QVERIFY(application->getLastRace().isUndefined());
    QVERIFY(!application->checkLastRaceDB());
    QCOMPARE(lastRace.count(), 0);

    QVERIFY(openNewRace().isValid());
    const QString file = application->databaseFileName();
    application->closeRace(true);
    lastRace.clear();
    QCOMPARE(application->lastRaceDB(), file);
    QVERIFY(application->getLastRace().isUndefined());
    QCOMPARE(application->lastRaceDB(), QString());
    QCOMPARE(lastRace.count(), 1);
    // The key keeps its value.
    QCOMPARE(QSettings().value(QStringLiteral("LastRaceDB")).toString(), file);
}

void TestLifecycle::deleteDatabaseTakesOnlyTheCurrentFile()
{
    // Nothing current: nothing goes.
    const auto before = snapshotOf(m_races);
    application->deleteDatabase();
    QVERIFY(QFileInfo(m_races).isDir());
    QCOMPARE(snapshotOf(m_races), before);

    QVERIFY(application->newDatabase());
    const QString file = application->databaseFileName();
    {
        // Another connection keeps the journals alive after the pool closed,
        // as a worker that has not yet let go would.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(file);
        QVERIFY(other.open());
        QSqlQuery query(other);
        QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM Races")));
        query.finish();
        QVERIFY(QFile::exists(file + QStringLiteral("-wal")));
        QVERIFY(QFile::exists(file + QStringLiteral("-shm")));
        application->deleteDatabase();
        QCOMPARE(application->databaseFileName(), QString());
        for (const char *suffix : {"", "-wal", "-shm"})
            QVERIFY2(!QFile::exists(file + QLatin1String(suffix)), suffix);
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QCOMPARE(snapshotOf(m_races), before);
}

void TestLifecycle::defaultConfigurationAndName_data()
{
    QTest::addColumn<QString>("idProgram");
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<QString>("name");
    QTest::newRow("ST") << "ST" << "ST_ST" << "Stopwatch";
    QTest::newRow("ST with more") << "STX_1" << "ST_ST" << "Stopwatch";
    QTest::newRow("BK") << "BK" << "BK_ST" << "Backup";
    QTest::newRow("PA") << "PA" << "" << "Parallel";
    QTest::newRow("lower case") << "st" << "" << "";
    QTest::newRow("empty") << "" << "" << "";
}

void TestLifecycle::defaultConfigurationAndName()
{
    QFETCH(QString, idProgram);
    QFETCH(QString, configuration);
    QFETCH(QString, name);
    QCOMPARE(application->getDefaultRaceConfig(idProgram), configuration);
    QCOMPARE(application->getRaceName(idProgram), name);
}

void TestLifecycle::exportOfTheOpenRaceHasItsLatestRows()
{
    QVERIFY(openNewRace().isValid());
    addSettings(50);
    const QString file = application->databaseFileName();
    // The rows are committed but still in the write-ahead log: a copy of the
    // main file alone would not have them.
    QVERIFY(QFileInfo(file + QStringLiteral("-wal")).size() > 0);

    const QString dest = QDir(exportFolder()).filePath(QStringLiteral("open.qvb"));
    QVERIFY2(application->exportDB(dest), qPrintable(application->getLastDatabaseError()));
    QCOMPARE(sqlValue(dest, QStringLiteral("SELECT COUNT(*) FROM Settings WHERE ParameterName GLOB 'P[0-9]*'")).toInt(), 50);
    QCOMPARE(sqlValue(dest, QStringLiteral("SELECT COUNT(*) FROM Softwares WHERE idSoftware = '%1'").arg(NullId)).toInt(), 1);
    QCOMPARE(application->databaseExportDirectory(), exportFolder());
    QCOMPARE(QSettings().value(QStringLiteral("DatabaseExportDirectory")).toString(), exportFolder());
    // No leftover of the copy beside the export.
    QCOMPARE(QDir(exportFolder()).entryList({QStringLiteral(".open*")}, QDir::Files | QDir::Hidden), QStringList());
    QFile::remove(dest);
}

void TestLifecycle::exportNeverOverwritesTheRace_data()
{
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<bool>("log");   // the log export instead of the race export
    QTest::newRow("same name") << "same" << false;
    QTest::newRow("dot folder") << "dot" << false;
    QTest::newRow("parent folder") << "parent" << false;
    QTest::newRow("linked folder") << "link" << false;
    QTest::newRow("its journal") << "wal" << false;
    QTest::newRow("missing folder") << "nofolder" << false;
    QTest::newRow("log, linked folder") << "link" << true;
    QTest::newRow("log, its journal") << "wal" << true;
}

void TestLifecycle::exportNeverOverwritesTheRace()
{
    QFETCH(QString, spelling);
    QFETCH(bool, log);
    QVERIFY(openNewRace().isValid());
    addSettings(5);
    const QString file = application->databaseFileName();
    const QString name = QFileInfo(file).fileName();
    QTemporaryDir other;
    QString dest;
    if (spelling == QLatin1String("same"))
        dest = file;
    else if (spelling == QLatin1String("dot"))
        dest = m_races + QStringLiteral("/./") + name;
    else if (spelling == QLatin1String("parent"))
        dest = m_races + QStringLiteral("/../races//") + name;
    else if (spelling == QLatin1String("link")) {
        QVERIFY(QFile::link(m_races, other.filePath(QStringLiteral("alias"))));
        dest = other.filePath(QStringLiteral("alias/")) + name;
    } else if (spelling == QLatin1String("wal"))
        dest = file + QStringLiteral("-wal");
    else
        dest = other.filePath(QStringLiteral("none/x.qvb"));
    const QByteArray before = readBytes(file);
    const QByteArray walBefore = readBytes(file + QStringLiteral("-wal"));

    if (log) {
        const QString logFile = qApp->property("LOGFILE").toString();
        QVERIFY(QDir().mkpath(QFileInfo(logFile).path()));
        writeBytes(logFile, "log line\n");
        QVERIFY(!application->copyLogFile(dest));
        QVERIFY(application->getLastDatabaseError().contains(QStringLiteral("overwrite the race database")));
    } else {
        QVERIFY(!application->exportDB(dest));
        QVERIFY(!application->getLastDatabaseError().isEmpty());
    }
    QCOMPARE(readBytes(file), before);
    QCOMPARE(readBytes(file + QStringLiteral("-wal")), walBefore);
    QCOMPARE(application->databaseExportDirectory(), QString());
    QVERIFY(!QSettings().contains(QStringLiteral("DatabaseExportDirectory")));
    // The race goes on in its file.
    addSettings(1);
}

void TestLifecycle::exportThenImport()
{
    const QVariant idRace = openNewRace();
    addSettings(20);
    const QString source = application->databaseFileName();
    const QString dest = QDir(exportFolder()).filePath(QStringLiteral("roundtrip.qvb"));
    QVERIFY2(application->exportDB(dest), qPrintable(application->getLastDatabaseError()));
    application->closeRace(false);
    // Only the rows this test wrote: the race keeps its own parameters there too.
    const QString rowsQuery = QStringLiteral("SELECT idSetting, ParameterName, DataValue FROM Settings "
                                             "WHERE ParameterName GLOB 'P[0-9]*' ORDER BY idSetting");
    const QList<QVariantList> settingsRows = sqlOnFile(source, {rowsQuery});
    const QList<QVariantList> raceRows = sqlOnFile(source, {QStringLiteral("SELECT * FROM Races")});
    QCOMPARE(settingsRows.size(), 20);

    application->setProperty("databaseExportDirectory", QString());
    const QStringList before = raceFiles();
    QVERIFY2(application->importDB(dest), qPrintable(application->getLastDatabaseError()));
    const QString imported = application->databaseFileName();
    QVERIFY(imported != source);
    QCOMPARE(QFileInfo(imported).path(), m_races);
    QVERIFY(RaceFileName.match(QFileInfo(imported).fileName()).hasMatch());
    QCOMPARE(raceFiles().size(), before.size() + 1);
    QVERIFY(application->isRaceExist());
    QCOMPARE(application->idRace().toString(), idRace.toString());
    QCOMPARE(application->lastRaceDB(), imported);
    QCOMPARE(application->databaseExportDirectory(), exportFolder());
    // The imported race is the last race and a row of the race list.
    QCOMPARE(application->getLastRace().property(QStringLiteral("Path")).toString(), imported);

    application->closeRace(false);
    QCOMPARE(sqlOnFile(imported, {rowsQuery}), settingsRows);
    QCOMPARE(sqlOnFile(imported, {QStringLiteral("SELECT * FROM Races")}), raceRows);
    QCOMPARE(sqlValue(imported, QStringLiteral("SELECT SoftwareName FROM Softwares WHERE idSoftware = '%1'").arg(NullId))
                 .toString(),
             QString());
    QFile::remove(dest);
}

// The import keeps the race's id: the original and the copy are two rows, and
// deleting either leaves the other in its place and listed.
void TestLifecycle::importedCopyIsARowOfItsOwn()
{
    const QVariant idRace = openNewRace();
    const QString source = application->databaseFileName();
    const QString dest = QDir(exportFolder()).filePath(QStringLiteral("twice.qvb"));
    QVERIFY2(application->exportDB(dest), qPrintable(application->getLastDatabaseError()));
    application->closeRace(false);
    application->closeDatabase();
    Biz::RacesFileSystemListModel *model = application->racesFileSystemListModel();
    QVERIFY(model->refresh());
    const auto listed = [model] {
        QStringList paths;
        for (int i = 0; i < model->rowCount(); ++i)
            paths << model->dataAt(i, 265).toString();
        return paths;
    };
    const int before = model->rowCount();
    const auto importCopy = [&] {
        if (!application->importDB(dest))
            return QString();
        const QString imported = application->databaseFileName();
        application->closeRace(false);
        application->closeDatabase();
        return imported;
    };

    const QString first = importCopy();
    QVERIFY2(!first.isEmpty(), qPrintable(application->getLastDatabaseError()));
    QCOMPARE(model->rowCount(), before + 1);
    QVERIFY(listed().contains(source) && listed().contains(first));
    QVERIFY(model->remove(idRace, first));
    QVERIFY(!QFile::exists(first));
    QVERIFY(QFile::exists(source));
    QCOMPARE(model->rowCount(), before);
    QVERIFY(listed().contains(source));

    const QString second = importCopy();
    QVERIFY2(!second.isEmpty(), qPrintable(application->getLastDatabaseError()));
    QVERIFY(model->remove(idRace, source));
    QVERIFY(!QFile::exists(source));
    QVERIFY(QFile::exists(second));
    QCOMPARE(model->rowCount(), before);
    QVERIFY(listed().contains(second));
    QVERIFY(model->refresh());
    QVERIFY(listed().contains(second) && !listed().contains(source));
    QFile::remove(dest);
}

void TestLifecycle::importRefuses_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    QTest::newRow("signature row missing") << "DELETE FROM Softwares WHERE idSoftware = '" + NullId + "'"
                                           << "no export signature";
    QTest::newRow("signature altered") << "UPDATE Softwares SET SoftwareName = 'AAAA' WHERE idSoftware = '" + NullId + "'"
                                       << "does not match";
    QTest::newRow("row changed") << "UPDATE Races SET RaceName = 'Other'" << "does not match";
    QTest::newRow("foreign trigger") << "CREATE TRIGGER Evil AFTER INSERT ON Events BEGIN DELETE FROM Races; END"
                                     << "trigger";
    QTest::newRow("not a database") << "!garbage" << "Refused";
    QTest::newRow("truncated") << "!truncate" << "Refused";
    QTest::newRow("empty file") << "!empty" << "Refused";
    QTest::newRow("missing file") << "!remove" << "No file to import";
    QTest::newRow("folder") << "!folder" << "No file to import";
    QTest::newRow("race open") << "!raceOpen" << "A race is open";
}

void TestLifecycle::importRefuses()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    // One signed export serves every row; each row damages its own copy.
    const QString pristine = m_home.filePath(QStringLiteral("pristine.qvb"));
    if (!QFile::exists(pristine)) {
        QVERIFY(openNewRace().isValid());
        addSettings(3);
        QVERIFY(application->exportDB(pristine));
        application->closeRace(false);
    }
    QString exported = QDir(exportFolder()).filePath(QStringLiteral("damaged.qvb"));
    QFile::remove(exported);
    QVERIFY(QFile::copy(pristine, exported));
    if (damage == QLatin1String("!raceOpen"))
        QVERIFY(openNewRace().isValid());
    if (damage == QLatin1String("!garbage"))
        writeBytes(exported, QByteArray("SQLite format 3\0 but not really", 32).repeated(200));
    else if (damage == QLatin1String("!truncate"))
        writeBytes(exported, readBytes(exported).left(4096 + 100));
    else if (damage == QLatin1String("!empty"))
        writeBytes(exported, QByteArray());
    else if (damage == QLatin1String("!remove"))
        QFile::remove(exported);
    else if (damage == QLatin1String("!folder"))
        exported = exportFolder();
    else if (!damage.startsWith(QLatin1Char('!')))
        sqlOnFile(exported, {damage});

    QSettings settings;
    settings.setValue(QStringLiteral("DatabaseExportDirectory"), QStringLiteral("/earlier"));
    application->setProperty("databaseExportDirectory", QStringLiteral("/earlier"));
    const QString lastRace = settings.value(QStringLiteral("LastRaceDB")).toString();
    const QString current = application->databaseFileName();
    const auto racesBefore = snapshotOf(m_races);
    const auto exportsBefore = snapshotOf(exportFolder());

    QVERIFY(!application->importDB(exported));
    QVERIFY2(application->getLastDatabaseError().contains(reason), qPrintable(application->getLastDatabaseError()));
    QCOMPARE(snapshotOf(m_races), racesBefore);
    QCOMPARE(snapshotOf(exportFolder()), exportsBefore);
    QCOMPARE(settings.value(QStringLiteral("LastRaceDB")).toString(), lastRace);
    QCOMPARE(settings.value(QStringLiteral("DatabaseExportDirectory")).toString(), QStringLiteral("/earlier"));
    QCOMPARE(application->databaseExportDirectory(), QStringLiteral("/earlier"));
    QCOMPARE(application->databaseFileName(), current);
    QVERIFY(!QFile::exists(m_home.filePath(QStringLiteral("TempDB"))));
    if (QFileInfo(exported).isFile())
        QFile::remove(exported);
}

void TestLifecycle::importWritesOnlyIntoTheRaceFolder()
{
    QVERIFY(openNewRace().isValid());
    // A source in a folder of the operator's choice, named through ".." and
    // with a name that looks like a path of the race folder's parent.
    QTemporaryDir outside;
    QVERIFY(QDir().mkpath(outside.filePath(QStringLiteral("sub"))));
    const QString exported = outside.filePath(QStringLiteral("OrvixDB_..qvb"));
    QVERIFY(application->exportDB(exported));
    application->closeRace(false);
    const auto outsideBefore = snapshotOf(outside.path());
    const auto homeBefore = snapshotOf(m_home.path());
    const QStringList before = raceFiles();

    QVERIFY2(application->importDB(outside.filePath(QStringLiteral("sub/../OrvixDB_..qvb"))),
             qPrintable(application->getLastDatabaseError()));
    const QString imported = application->databaseFileName();
    QCOMPARE(QFileInfo(imported).canonicalPath(), QFileInfo(m_races).canonicalFilePath());
    QCOMPARE(raceFiles().size(), before.size() + 1);
    QCOMPARE(snapshotOf(outside.path()), outsideBefore);
    QCOMPARE(snapshotOf(m_home.path()), homeBefore);
    application->closeRace(false);

    // A closing race deletes its own file only, never one outside the race
    // folder, which cannot be opened as the current file in the first place.
    QTemporaryDir elsewhere;
    const QString foreign = elsewhere.filePath(QStringLiteral("OrvixDB_foreign.qvb"));
    QVERIFY(QFile::copy(imported, foreign));
    const QString link = QDir(m_races).filePath(QStringLiteral("OrvixDB_zz_link.qvb"));
    QVERIFY(QFile::link(foreign, link));
    QVERIFY(!application->loadDatabase(link));
    application->deleteDatabase();
    QVERIFY(QFile::exists(foreign));
    QFile::remove(link);
}

void TestLifecycle::presetIdentifiers()
{
    const QString preset = m_home.filePath(QStringLiteral("preset.qvi"));
    {
        Biz::SettingsBiz writer;
        writer.useXmlDal(preset);
        auto setting = QSharedPointer<Entities::Setting>::create(QVariant(UI::Application::generateGUID()));
        setting->setParameterName(QStringLiteral("IdConfiguration"));
        setting->setDataValue(QStringLiteral("BK_ST"));
        writer.add(setting);
    }
    QCOMPARE(application->importIdConfiguration(preset), QStringLiteral("BK_ST"));
    QCOMPARE(application->importIdProgram(preset), QStringLiteral("BK"));

    const QString other = m_home.filePath(QStringLiteral("other.qvi"));
    writeBytes(other, "<SettingsMap><Something>1</Something></SettingsMap>");
    QCOMPARE(application->importIdProgram(other), QString());
    const QString garbage = m_home.filePath(QStringLiteral("garbage.qvi"));
    writeBytes(garbage, "not xml at all");
    QCOMPARE(application->importIdConfiguration(garbage), QString());
    QCOMPARE(readBytes(garbage), QByteArray("not xml at all"));
    QCOMPARE(application->importIdProgram(m_home.filePath(QStringLiteral("missing.qvi"))), QString());
}

void TestLifecycle::logExport()
{
    const QString logFile = qApp->property("LOGFILE").toString();
    const QString logs = QFileInfo(logFile).path();
    QVERIFY(QDir().mkpath(logs));
    writeBytes(logFile, "log line\n");
    writeBytes(logs + QStringLiteral("/syslog"), "sys 0\n");
    writeBytes(logs + QStringLiteral("/syslog.1"), "sys 1\n");
    writeBytes(logs + QStringLiteral("/other.txt"), "other\n");
    QTemporaryDir dest;
    QVERIFY(application->copyLogFile(dest.filePath(QStringLiteral("Orvix.log"))));
    QCOMPARE(readBytes(dest.filePath(QStringLiteral("Orvix.log"))), QByteArray("log line\n"));
    QCOMPARE(readBytes(dest.filePath(QStringLiteral("syslog"))), QByteArray("sys 0\n"));
    QCOMPARE(readBytes(dest.filePath(QStringLiteral("syslog.1"))), QByteArray("sys 1\n"));
    QVERIFY(!QFile::exists(dest.filePath(QStringLiteral("other.txt"))));
    QCOMPARE(application->databaseExportDirectory(), dest.path());

    QFile::remove(logFile);
    QVERIFY(!application->copyLogFile(dest.filePath(QStringLiteral("again.log"))));
    // The log onto itself: refused, the log stays.
    writeBytes(logFile, "log line\n");
    QVERIFY(!application->copyLogFile(logFile));
    QCOMPARE(readBytes(logFile), QByteArray("log line\n"));
}

QTEST_MAIN(TestLifecycle)
#include "tst_lifecycle.moc"
