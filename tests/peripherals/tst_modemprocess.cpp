// The real program with a scripted GSM modem (a Python script) on serial
// port A: the AT initialisation, the stored messages listed and deleted, a
// record from a stored number stored as an event on the SMS channel and one
// from a stranger refused, one result message per stored number for a stop,
// and the recovery after an ERROR and after silence.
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
};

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

    QProcess modem;
    modem.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    modem.start(QStringLiteral("python3"), {testsupport::testPath("FAKE_MODEM_SCRIPT"), QStringLiteral("127.0.0.1"),
                                            QStringLiteral("21968"), database});
    QVERIFY(modem.waitForFinished(200000));
    const QString said = QString::fromUtf8(modem.readAllStandardOutput()).trimmed();
    QVERIFY2(modem.exitCode() == 0, qPrintable(said + QStringLiteral("\n") + home.log().right(4000)));
    QCOMPARE(said, QStringLiteral("ok"));
    QVERIFY(home.log().contains(QStringLiteral("+399")));
}

QTEST_GUILESS_MAIN(TestModemProcess)
#include "tst_modemprocess.moc"
