// The real program with a display clock among its race's boards: a fake
// clock (clockpeer.py) reads the commands the pages send on the boards'
// channel and answers on the serial link.

#include "processhome.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <csignal>

class TestPendrelProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandsReachAFakeClock();
};

void TestPendrelProcess::commandsReachAFakeClock()
{
    testsupport::ProcessHome home;
    const QString page = home.dataFolder() + QStringLiteral("/../page");
    QVERIFY(QDir().mkpath(page));
    auto program = home.start({{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")},
                               {QStringLiteral("ORVIX_TEST_BOARD_PAGE"), page},
                               {QStringLiteral("ORVIX_TEST_CLOCK_TIMEOUT_MS"), QStringLiteral("1500")}});
    QVERIFY(program->waitForStarted());

    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QStringLiteral("python3"), {testsupport::testPath("CLOCK_PEER_SCRIPT"), QStringLiteral("127.0.0.1"), page,
                                           QStringLiteral("commands")});
    QVERIFY(peer.waitForFinished(150000));
    const QString log = home.log();
    ::kill(pid_t(program->processId()), SIGTERM);
    QVERIFY(program->waitForFinished(30000));
    if (peer.exitCode() != 0)
        qWarning().noquote() << log.right(4000);
    QCOMPARE(peer.exitCode(), 0);
    QCOMPARE(program->exitCode(), 0);

    // What the pages were told: the refused pass phrase, the clock's error
    // and the time-out, each once.
    QVERIFY(log.contains(QStringLiteral("board page visited with 02-clock.json, imported true")));
    QCOMPARE(log.count(QStringLiteral("clock error: Select the display clock before setting its network")), 1);
    QCOMPARE(log.count(QStringLiteral("clock error: Sequence running")), 1);
    QCOMPARE(log.count(QStringLiteral("clock error: Error sending data to Pendrel")), 1);
    QCOMPARE(log.count(QStringLiteral("clock error: ")), 3);
    // The clock's version reached the pages once: the malformed message did not.
    QCOMPARE(log.count(QStringLiteral("clock version: ")), 1);
    QVERIFY(log.contains(QStringLiteral("clock version: 3.2")));
}

QTEST_GUILESS_MAIN(TestPendrelProcess)
#include "tst_pendrelprocess.moc"
