// The real program on one race file across runs: a first run makes the race,
// a second reopens it and is killed, a third recovers it on its own.
// The operator's screen actions are asked for through ORVIX_TEST_ACTION.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <csignal>
#include "../testpaths.h"

namespace {

QVariant sqlValue(const QString &path, const QString &statement)
{
    const QString name = QUuid::createUuid().toString();
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            qFatal("cannot open %s", qPrintable(path));
        QSqlQuery query(db);
        if (!query.exec(statement))
            qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
        if (query.next())
            value = query.value(0);
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

} // namespace

class TestLifecycleProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void makeReopenKillRecover();

private:
    QString dataFolder() const { return m_home.filePath(QStringLiteral("data/ZELK/Orvix")); }
    QString logText() const
    {
        QFile file(dataFolder() + QStringLiteral("/Orvix.log"));
        return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QStringList raceFiles() const
    {
        return QDir(dataFolder()).entryList({QStringLiteral("OrvixDB*.qvb")}, QDir::Files, QDir::Name);
    }
    // Starts the program, waits for the log line, then ends it with the signal.
    void run(const QString &action, const QString &waitFor, int signalNumber);
    QSettings::SettingsMap store() const;

    QTemporaryDir m_home;
};

void TestLifecycleProcess::run(const QString &action, const QString &waitFor, int signalNumber)
{
    QFile::remove(dataFolder() + QStringLiteral("/Orvix.log"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ORVIX_SILENT"), QStringLiteral("1"));
    env.remove(QStringLiteral("ORVIX_TEST_ACTION"));
    if (!action.isEmpty())
        env.insert(QStringLiteral("ORVIX_TEST_ACTION"), action);

    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(testsupport::testPath("ORVIX_EXECUTABLE"), {});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY2_WITH_TIMEOUT(logText().contains(waitFor), qPrintable(waitFor), 30000);
    QVERIFY(!logText().contains(QStringLiteral("Test action failed")));
    ::kill(pid_t(process.processId()), signalNumber);
    QVERIFY(process.waitForFinished(30000));
    if (signalNumber == SIGKILL) {
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    } else {
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }
}

QSettings::SettingsMap TestLifecycleProcess::store() const
{
    QSettings settings(m_home.filePath(QStringLiteral("config/ZELK/Orvix.conf")), QSettings::IniFormat);
    QSettings::SettingsMap map;
    for (const QString &key : settings.allKeys())
        map.insert(key, settings.value(key));
    return map;
}

void TestLifecycleProcess::makeReopenKillRecover()
{
    QVERIFY(m_home.isValid());

    // First run: a new race, as the new-race screens make it; then a clean end.
    run(QStringLiteral("newRace"), QStringLiteral("Test action newRace done"), SIGTERM);
    // Opened whole: the configuration came with its program.
    QVERIFY(logText().contains(QStringLiteral("Test action newRace program ST")));
    // The lines of the race's closing name the function that closes.
    QVERIFY(logText().contains(QStringLiteral("|closeRace||********Init RunningRace closeRace********")));
    QVERIFY(logText().contains(QStringLiteral("|closeThreads||********Init RunningRace closeThreads********")));
    QStringList files = raceFiles();
    QCOMPARE(files.size(), 1);
    static const QRegularExpression name(
        QStringLiteral("^OrvixDB_\\d{4}-\\d\\d-\\d\\d_\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d{3}\\.qvb$"));
    QVERIFY2(name.match(files.first()).hasMatch(), qPrintable(files.first()));
    const QString raceFile = QDir(dataFolder()).filePath(files.first());
    QSettings::SettingsMap settings = store();
    QCOMPARE(settings.value(QStringLiteral("LastRaceDB")).toString(), raceFile);
    QCOMPARE(settings.value(QStringLiteral("ApplicationCorrectlyClosed")).toBool(), true);
    QCOMPARE(settings.value(QStringLiteral("RaceCorrectlyClosed")).toBool(), true);
    QVERIFY(sqlValue(raceFile, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")).toInt() >= 22);
    QCOMPARE(sqlValue(raceFile, QStringLiteral("SELECT COUNT(*) FROM Softwares WHERE SoftwareName = 'Firmware'")).toInt(), 1);
    QCOMPARE(sqlValue(raceFile, QStringLiteral("SELECT idConfiguration FROM Races")).toString(), QStringLiteral("ST_ST"));
    const QString idRace = sqlValue(raceFile, QStringLiteral("SELECT idRace FROM Races")).toString();
    QVERIFY(!idRace.isEmpty());

    // Second run: the last race is continued, a parameter is stored, and the
    // process dies without a chance to close anything.
    run(QStringLiteral("continueLastRace"), QStringLiteral("Test action continueLastRace done"), SIGKILL);
    QVERIFY(logText().contains(QStringLiteral("Race opened ") + idRace + QLatin1Char(' ') + raceFile));
    settings = store();
    QCOMPARE(settings.value(QStringLiteral("ApplicationCorrectlyClosed")).toBool(), false);
    QCOMPARE(settings.value(QStringLiteral("RaceCorrectlyClosed")).toBool(), false);
    QCOMPARE(raceFiles(), files);

    // Third run: nobody asks for anything; the program reopens the race by itself.
    run(QString(), QStringLiteral("Race opened ") + idRace + QLatin1Char(' ') + raceFile, SIGTERM);
    settings = store();
    // The reopened race ran its program and was then closed in order: the
    // clean end clears the recovery mark (that a second abnormal end does not
    // reopen it again is the shell's end-to-end test).
    QCOMPARE(settings.value(QStringLiteral("RaceCorrectlyClosed")).toBool(), true);
    QCOMPARE(settings.value(QStringLiteral("RaceOnceRecovered")).toBool(), false);
    QCOMPARE(settings.value(QStringLiteral("ApplicationCorrectlyClosed")).toBool(), true);
    QCOMPARE(settings.value(QStringLiteral("LastRaceDB")).toString(), raceFile);
    QCOMPARE(raceFiles(), files);
    QVERIFY(!logText().contains(QStringLiteral("ERROR|")));
    // The row committed just before the kill is there, the file is whole.
    QCOMPARE(sqlValue(raceFile, QStringLiteral("SELECT COUNT(*) FROM Settings WHERE ParameterName = 'TestActionMark'")).toInt(), 1);
    QCOMPARE(sqlValue(raceFile, QStringLiteral("SELECT idRace FROM Races")).toString(), idRace);
    QCOMPARE(sqlValue(raceFile, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

QTEST_GUILESS_MAIN(TestLifecycleProcess)
#include "tst_lifecycleprocess.moc"
