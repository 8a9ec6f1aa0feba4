#include "processhome.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// List uploads to the real program, by a PC peer (a Python script) on the
// serial port and by the text-file import, read back from the race file.
class TestSerialListsProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void uploads();
};

void TestSerialListsProcess::uploads()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Two start lists of run 9 through the file: the second replaces the first.
    const QString file = folder.filePath(QStringLiteral("startlist.txt"));
    {
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("$STARTP\r\nMS\r\n9\r\n1\r\n2\r\n3\r\n$STOPP\r\n$STARTP\r\nMS\r\n9\r\n5\r\n6\r\n$STOPP\r\n");
    }
    testsupport::ProcessHome home;
    auto process = home.start({{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")},
                               {QStringLiteral("ORVIX_TEST_SERIAL_FILE"), file}});
    QVERIFY(process->waitForStarted());
    const QRegularExpression done(QStringLiteral("Test action newRace done (\\S+)"));
    QVERIFY2(home.waitFor(QStringLiteral("Test action newRace done")), qPrintable(home.log().right(3000)));
    QVERIFY2(home.waitFor(QStringLiteral("Started SerialPathFinder thread"), 30000), qPrintable(home.log().right(3000)));
    const QString database = done.match(home.log()).captured(1);

    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    python.start(QStringLiteral("python3"), {testsupport::testPath("LIST_PEER_SCRIPT"), QStringLiteral("127.0.0.1"),
                                             QStringLiteral("21968"), database});
    QVERIFY(python.waitForFinished(180000));
    const QString said = QString::fromUtf8(python.readAllStandardOutput()).trimmed();
    QVERIFY2(python.exitCode() == 0, qPrintable(said));
    QCOMPARE(said, QStringLiteral("ok"));
    QVERIFY(home.log().contains(QStringLiteral("JSON frame longer than 8388608 bytes dropped")));

    ::kill(pid_t(process->processId()), SIGTERM);
    QVERIFY(process->waitForFinished(30000));
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestSerialListsProcess)
#include "tst_seriallistsprocess.moc"
