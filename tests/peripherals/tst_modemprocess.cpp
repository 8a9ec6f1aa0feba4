// The real program with a scripted GSM modem (a Python script) on serial
// port A: the AT initialisation, the stored messages listed and deleted, a
// record from a stored number stored as an event on the SMS channel and one
// from a stranger refused, one result message per stored number for a stop,
// and the recovery after an ERROR and after silence. And a calling modem
// there: a caller's RING answered, the connection's records read, NO CARRIER
// back to the command state (an own call's drop dialled again), the modem
// lines on the printer port.
#include "processhome.h"

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <csignal>

class TestModemProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void smsConversation();
    void callingModem();

private:
    static QString runFakeModem(const testsupport::ProcessHome &home, const QString &database,
                                const QStringList &mode);
};

// Runs the scripted modem against the program; what it said ("ok" or the fault).
QString TestModemProcess::runFakeModem(const testsupport::ProcessHome &home, const QString &database,
                                       const QStringList &mode)
{
    QProcess modem;
    modem.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    modem.start(QStringLiteral("python3"),
                QStringList {testsupport::testPath("FAKE_MODEM_SCRIPT"), QStringLiteral("127.0.0.1"),
                             QStringLiteral("21968"), database}
                    + mode);
    if (!modem.waitForFinished(200000))
        return QStringLiteral("the fake modem did not finish");
    const QString said = QString::fromUtf8(modem.readAllStandardOutput()).trimmed();
    if (modem.exitCode() != 0 || said != QStringLiteral("ok"))
        return said + QStringLiteral("\n") + home.log().right(4000);
    return said;
}

void TestModemProcess::smsConversation()
{
    testsupport::ProcessHome home;
    // A stop of bib 8 in the stopwatch program, stored at once.
    const QString impulses = QStringLiteral(
        "every=500,prg:startAutoSearch=1,prg:stopAutoSearch=1,prg:isStopAutoStore=true,prg:confirmTimeStart=0,"
        "prg:confirmTimeLap=0,prg:confirmTimeStop=0,prg:init,560F,prg:changeBibNumber(1;8),561F");
    auto process = home.start({{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")},
                               {QStringLiteral("ORVIX_TEST_RACE"),
                                QStringLiteral("holdoff=0,modemPhone:+391,modemPhone:+392,modem:modemSerialType=1,"
                                               "modem:modemType=2")},
                               {QStringLiteral("ORVIX_TEST_IMPULSES"), impulses}});
    QVERIFY(process->waitForStarted());
    const auto stop = qScopeGuard([&process] {
        ::kill(pid_t(process->processId()), SIGTERM);
        process->waitForFinished(30000);
    });
    const QRegularExpression done(QStringLiteral("Test action newRace done (\\S+)"));
    QVERIFY2(home.waitFor(QStringLiteral("Test action newRace done"), 60000), qPrintable(home.log().right(3000)));
    const QString database = done.match(home.log()).captured(1);

    const QString said = runFakeModem(home, database, {});
    QVERIFY2(said == QStringLiteral("ok"), qPrintable(said));
    QVERIFY(home.log().contains(QStringLiteral("+399")));
}

// A calling modem with a stored number: answered calls are not dialled
// again when they end, a dropped connection of its own is; a PC at the
// caller's end is served as on a cable.
void TestModemProcess::callingModem()
{
    testsupport::ProcessHome home;
    auto process = home.start({{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")},
                               {QStringLiteral("ORVIX_TEST_RACE"),
                                QStringLiteral("holdoff=0,modemPhone:+391,modem:modemSerialType=1,"
                                               "modem:modemType=1")}});
    QVERIFY(process->waitForStarted());
    const auto stop = qScopeGuard([&process] {
        ::kill(pid_t(process->processId()), SIGTERM);
        process->waitForFinished(30000);
    });
    const QRegularExpression done(QStringLiteral("Test action newRace done (\\S+)"));
    QVERIFY2(home.waitFor(QStringLiteral("Test action newRace done"), 60000), qPrintable(home.log().right(3000)));
    const QString database = done.match(home.log()).captured(1);
    const QString said = runFakeModem(home, database, {QStringLiteral("calling")});
    QVERIFY2(said == QStringLiteral("ok"), qPrintable(said));
}

QTEST_GUILESS_MAIN(TestModemProcess)
#include "tst_modemprocess.moc"
