#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include "../testpaths.h"
#include "../threadnames.h"

// Starts the real executable as an operator would, in a throw-away home.
class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startAndStop_data();
    void startAndStop();
    void settingsSurviveRestart();
    void fatalSignalLine();

private:
    static QString logPath(const QTemporaryDir &home)
    {
        return home.filePath(QStringLiteral("data/ZELK/Orvix/Orvix.log"));
    }
    static QString logText(const QTemporaryDir &home)
    {
        QFile file(logPath(home));
        return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

void TestStartup::startAndStop_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestStartup::startAndStop()
{
    QFETCH(int, signalNumber);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(testsupport::testPath("ORVIX_EXECUTABLE"), {});
    QVERIFY(process.waitForStarted());

    // The window is up once init has finished.
    QTRY_VERIFY_WITH_TIMEOUT(logText(home).contains(QStringLiteral("Started Handle Protobuf BT Thread")), 30000);
    QCOMPARE(process.state(), QProcess::Running);

    // Every long-lived worker and every cyclic slot runs in a thread of its own name.
    QStringList expected = {QStringLiteral("CyclicHandler t"), QStringLiteral("HandleEvents th"),
                            QStringLiteral("SerialPathFinde"), QStringLiteral("SerialScheduler"),
                            QStringLiteral("Service thread"), QStringLiteral("Handle Protobuf")};
    for (int slot = 0; slot < 16; ++slot)
        expected.append(QStringLiteral("CyclicTask %1").arg(slot));
    for (const QString &name : std::as_const(expected))
        QTRY_VERIFY2_WITH_TIMEOUT(testsupport::threadNames(process.processId()).contains(name), qPrintable(name), 10000);

    ::kill(pid_t(process.processId()), signalNumber);
    QVERIFY(process.waitForFinished(30000));
    const QString text = logText(home);
    // A failure shows the end of the log: that is where a shutdown goes wrong.
    const QByteArray tail = text.right(3000).toLocal8Bit();
    QVERIFY2(process.exitStatus() == QProcess::NormalExit, tail.constData());
    QVERIFY2(process.exitCode() == 0, tail.constData());

    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    const QRegularExpression start(
        QStringLiteral("^(DEBUG|WARN|ERROR)\\|\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\|"));
    QVERIFY2(start.match(lines.first()).hasMatch(), qPrintable(lines.first()));
    // The log starts where init installs its handler: with the version line,
    // the text quoted by the debug stream.
    const QRegularExpression version(QStringLiteral("^DEBUG\\|[^|]+\\|init\\|\\|\"Version: [^\"]*\"$"));
    QVERIFY2(version.match(lines.first()).hasMatch(), qPrintable(lines.first()));
    QVERIFY2(text.contains(QStringLiteral("||") + QString::fromLatin1(signalNumber == SIGTERM ? "SIGTERM" : "SIGINT")),
             tail.constData());
    QVERIFY2(text.contains(QStringLiteral("|aboutToQuit||********Application::aboutToQuit********")), tail.constData());
    QStringList errors;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("ERROR|")) || line.contains(QLatin1String("did not stop in time"))
            || line.contains(QLatin1String("cannot be stopped from another thread")))
            errors.append(line);
    }
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    // Each worker ended by itself, in its own thread, before the program did.
    for (const char *worker : {"HandleEvents thread", "SerialPathFinder thread", "SerialScheduler thread",
                               "Service thread", "Handle Protobuf BT Thread"}) {
        QVERIFY2(text.contains(QStringLiteral("|quitHandler||Stopped ") + QString::fromLatin1(worker)),
                 qPrintable(QString::fromLatin1(worker) + QLatin1Char('\n') + QString::fromLocal8Bit(tail)));
    }
    QVERIFY2(text.contains(QStringLiteral("|quitHandler||CyclicHandler::quitHandler")), tail.constData());

    QSettings settings(home.filePath(QStringLiteral("config/ZELK/Orvix.conf")), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("ApplicationCorrectlyClosed")).toBool(), true);
}

// Two runs of the real program on one store: what the first run and the
// operator left there is what the second run starts from.
void TestStartup::settingsSurviveRestart()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ORVIX_SILENT"), QStringLiteral("1"));
    const QString storePath = home.filePath(QStringLiteral("config/ZELK/Orvix.conf"));

    const auto run = [&]() {
        QFile::remove(logPath(home));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(testsupport::testPath("ORVIX_EXECUTABLE"), {});
        QVERIFY(process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(logText(home).contains(QStringLiteral("Started Handle Protobuf BT Thread")),
                                 30000);
        ::kill(pid_t(process.processId()), SIGTERM);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
    };

    run();
    QString firstRecord;
    {
        QSettings store(storePath, QSettings::IniFormat);
        firstRecord = store.value(QStringLiteral("LastSynchronization")).toString();
        QVERIFY(firstRecord.startsWith(QStringLiteral("{\"Origin\":0,\"Timestamp\":")));
        // The operator's choices, as the settings pages store them; one value spoilt by hand.
        store.setValue(QStringLiteral("BeepEnabled"), false);
        store.setValue(QStringLiteral("DateFormat"), 2);
        store.setValue(QStringLiteral("CurrentLanguage"), QStringLiteral("de_DE"));
        store.setValue(QStringLiteral("PIN"), QStringLiteral("not a number"));
    }

    run();
    const QString text = logText(home);
    QVERIFY2(text.contains(QStringLiteral("Setting PIN holds an unreadable value")), qPrintable(text.left(2000)));
    QVERIFY(!text.contains(QStringLiteral("Translation file not found")));
    QSettings store(storePath, QSettings::IniFormat);
    QCOMPARE(store.value(QStringLiteral("BeepEnabled")).toBool(), false);
    QCOMPARE(store.value(QStringLiteral("DateFormat")).toInt(), 2);
    QCOMPARE(store.value(QStringLiteral("CurrentLanguage")).toString(), QStringLiteral("de_DE"));
    QCOMPARE(store.value(QStringLiteral("ApplicationCorrectlyClosed")).toBool(), true);
    // A clean end: the second run started a fresh synchronisation record.
    QVERIFY(store.value(QStringLiteral("LastSynchronization")).toString() != firstRecord);
}

// A fatal signal leaves one line of the log's form (time stamp included)
// before the process ends the way the signal ends it.
void TestStartup::fatalSignalLine()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(testsupport::testPath("ORVIX_EXECUTABLE"), {});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(logText(home).contains(QStringLiteral("Started Handle Protobuf BT Thread")), 30000);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ::kill(pid_t(process.processId()), SIGSEGV);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    const QStringList lines = logText(home).split(QLatin1Char('\n'));
    const QRegularExpression fatal(QStringLiteral("^ERROR\\|([^|]*)\\|fatalHandler\\|\\|SIGSEGV$"));
    QRegularExpressionMatch match;
    for (const QString &line : lines) {
        match = fatal.match(line);
        if (match.hasMatch())
            break;
    }
    QVERIFY2(match.hasMatch(), qPrintable(logText(home).right(2000)));
    const QDateTime stamp = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    QVERIFY2(stamp.isValid(), qPrintable(match.captured(1)));
    QVERIFY2(stamp >= before && stamp <= after, qPrintable(match.captured(1)));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
