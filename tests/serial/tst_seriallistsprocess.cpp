#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include "../testpaths.h"

// List uploads to the real program, by a PC peer (a Python script) on the
// serial port and by the text-file import, read back from the race file.
class TestSerialListsProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void uploads();

private:
    static QString logText(const QTemporaryDir &home)
    {
        QFile file(home.filePath(QStringLiteral("data/ZELK/Orvix/Orvix.log")));
        return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

void TestSerialListsProcess::uploads()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // Two start lists of run 9 through the file: the second replaces the first.
    const QString file = home.filePath(QStringLiteral("startlist.txt"));
    {
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("$STARTP\r\nMS\r\n9\r\n1\r\n2\r\n3\r\n$STOPP\r\n$STARTP\r\nMS\r\n9\r\n5\r\n6\r\n$STOPP\r\n");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ORVIX_TEST_PROGRAM"));
    env.insert(QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace"));
    env.insert(QStringLiteral("ORVIX_TEST_SERIAL_FILE"), file);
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
    const QString database = done.match(logText(home)).captured(1);

    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    python.start(QStringLiteral("python3"), {testsupport::testPath("LIST_PEER_SCRIPT"), QStringLiteral("127.0.0.1"),
                                             QStringLiteral("21968"), database});
    QVERIFY(python.waitForFinished(180000));
    const QString said = QString::fromUtf8(python.readAllStandardOutput()).trimmed();
    QVERIFY2(python.exitCode() == 0, qPrintable(said));
    QCOMPARE(said, QStringLiteral("ok"));
    QVERIFY(logText(home).contains(QStringLiteral("JSON frame longer than 8388608 bytes dropped")));

    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestSerialListsProcess)
#include "tst_seriallistsprocess.moc"
