// The real program with a display clock among its race's boards: a fake
// clock (clockpeer.py) reads the commands the pages send on the boards'
// channel and answers on the serial link.

#include "processhome.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

// Runs the program on a new race of `program` ("ST", or "BK" for the backup
// program) with the fake clock in `mode`; the program's log, or a null text
// after a failed check.
QString runWithFakeClock(const QString &program, const QString &mode)
{
    testsupport::ProcessHome home;
    const QString page = home.dataFolder() + QStringLiteral("/../page");
    if (!QDir().mkpath(page))
        return QString();
    auto process = home.start({{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")},
                               {QStringLiteral("ORVIX_TEST_PROGRAM"), program},
                               {QStringLiteral("ORVIX_TEST_BOARD_PAGE"), page},
                               {QStringLiteral("ORVIX_TEST_CLOCK_TIMEOUT_MS"), QStringLiteral("1500")}});
    if (!process->waitForStarted())
        return QString();

    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QStringLiteral("python3"), {testsupport::testPath("CLOCK_PEER_SCRIPT"), QStringLiteral("127.0.0.1"), page, mode});
    const bool peerDone = peer.waitForFinished(150000);
    const QString log = home.log();
    ::kill(pid_t(process->processId()), SIGTERM);
    const bool programDone = process->waitForFinished(30000);
    if (!peerDone || peer.exitCode() != 0 || !programDone || process->exitCode() != 0) {
        qWarning().noquote() << log.right(4000);
        qWarning() << "peer" << peerDone << peer.exitCode() << "program" << programDone << process->exitCode();
        return QString();
    }
    return log;
}

} // namespace

class TestPendrelProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandsReachAFakeClock();
    void startSequenceInABackupRace();
};

void TestPendrelProcess::commandsReachAFakeClock()
{
    const QString log = runWithFakeClock(QStringLiteral("ST"), QStringLiteral("commands"));
    QVERIFY(!log.isNull());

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

void TestPendrelProcess::startSequenceInABackupRace()
{
    // The backup program's times of day carry their four decimals without
    // the '_' that marks them in the other races.
    const QString log = runWithFakeClock(QStringLiteral("BK"), QStringLiteral("starts"));
    QVERIFY(!log.isNull());
    QVERIFY(log.contains(QStringLiteral("Test action newRace program BK")));
}

QTEST_GUILESS_MAIN(TestPendrelProcess)
#include "tst_pendrelprocess.moc"
