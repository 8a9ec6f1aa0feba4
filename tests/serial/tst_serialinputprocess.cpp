#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include "../testpaths.h"

// The real program's serial input as a PC peer (a Python script) sees it:
// settings read back, an event stored and sent out, stored events asked
// for and a request cancelled, error records, and a record cut off.
class TestSerialInputProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conversation();

private:
    static QString logText(const QTemporaryDir &home)
    {
        QFile file(home.filePath(QStringLiteral("data/ZELK/Orvix/Orvix.log")));
        return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

void TestSerialInputProcess::conversation()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    {
        // Extended records, so that the peer can read the marks of the memory records.
        QSettings store(home.filePath(QStringLiteral("config/ZELK/Orvix.conf")), QSettings::IniFormat);
        store.setValue(QStringLiteral("SerialOutputProtocol"), 1);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ORVIX_TEST_PROGRAM"));
    env.insert(QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ORVIX_SILENT"), QStringLiteral("1"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(testsupport::testPath("ORVIX_EXECUTABLE"), {});
    QVERIFY(process.waitForStarted());
    const QRegularExpression done(QStringLiteral("Test action newRace done (\\S+)"));
    QTRY_VERIFY_WITH_TIMEOUT(done.match(logText(home)).hasMatch(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(logText(home).contains(QStringLiteral("Started SerialPathFinder thread")), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(logText(home).contains(QStringLiteral("Started SerialScheduler thread")), 30000);
    const QString database = done.match(logText(home)).captured(1);

    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    python.start(QStringLiteral("python3"), {testsupport::testPath("INPUT_PEER_SCRIPT"), QStringLiteral("127.0.0.1"),
                                             QStringLiteral("21968"), database});
    QVERIFY(python.waitForFinished(90000));
    const QString said = QString::fromUtf8(python.readAllStandardOutput()).trimmed();
    QVERIFY2(python.exitCode() == 0, qPrintable(said));
    QCOMPARE(said, QStringLiteral("ok"));

    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestSerialInputProcess)
#include "tst_serialinputprocess.moc"
