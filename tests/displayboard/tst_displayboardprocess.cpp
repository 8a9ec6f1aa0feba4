// The real program's displayboard port as outside boards (Python peers) see it.

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QMap>
#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include "../testpaths.h"

class TestDisplayboardProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void framesReachEveryPeer();
    void boardRowsOfABackupRace();

private:
    static QString logText(const QTemporaryDir &home)
    {
        QFile file(home.filePath(QStringLiteral("data/ZELK/Orvix/Orvix.log")));
        return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
    }
    static QString otherAddress()
    {
        for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
            if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol)
                return address.toString();
        }
        return QString();
    }
    // The program with its own home folder, offscreen and silent, running a test action.
    static void startProgram(QProcess &program, const QTemporaryDir &home, const QMap<QString, QString> &settings)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ORVIX_SILENT"), QStringLiteral("1"));
        for (auto it = settings.begin(); it != settings.end(); ++it)
            env.insert(it.key(), it.value());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.setStandardOutputFile(QProcess::nullDevice());
        program.start(testsupport::testPath("ORVIX_EXECUTABLE"), {});
    }
    static void startPeer(QProcess &peer, const QString &host, const QString &mode)
    {
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer.start(QStringLiteral("python3"), {testsupport::testPath("PEER_SCRIPT"), host, QStringLiteral("21967"), mode});
    }
};

void TestDisplayboardProcess::framesReachEveryPeer()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess program;
    startProgram(program, home,
                 {{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("displayboardFrames")},
                  {QStringLiteral("ORVIX_TEST_PEERS"), QStringLiteral("2")}});
    QVERIFY(program.waitForStarted());

    QProcess first;
    QProcess second;
    startPeer(first, QStringLiteral("127.0.0.1"), QStringLiteral("frames"));
    startPeer(second, QStringLiteral("127.0.0.1"), QStringLiteral("frames"));
    QVERIFY(first.waitForFinished(90000));
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);

    const QString log = logText(home);
    QVERIFY(log.contains(QStringLiteral("The displayboard server listens on 127.0.0.1, port 21967")));
    QCOMPARE(log.count(QStringLiteral("Displayboard: client 127.0.0.1:")), 2);
    QVERIFY(log.contains(QStringLiteral("Test action displayboardFrames sent to 2 clients")));
    // The graphic emulator's picture reached the image provider "images".
    QTRY_VERIFY_WITH_TIMEOUT(logText(home).contains(QRegularExpression(
                                 QStringLiteral("the emulator image in the provider images has [1-9][0-9]* lit dots"))),
                             10000);

    // With the default setting nothing answers on the machine's other addresses.
    const QString other = otherAddress();
    if (!other.isEmpty()) {
        QProcess probe;
        startPeer(probe, other, QStringLiteral("probe"));
        QVERIFY(probe.waitForFinished(15000));
        QCOMPARE(probe.exitCode(), 3);
    }

    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(logText(home).contains(QStringLiteral("********~DeviceDisplayboard********")));
}

void TestDisplayboardProcess::boardRowsOfABackupRace()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString page = home.filePath(QStringLiteral("page"));
    QVERIFY(QDir().mkpath(page));
    QProcess program;
    startProgram(program, home,
                 {{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")},
                  {QStringLiteral("ORVIX_TEST_PROGRAM"), QStringLiteral("BK")},
                  {QStringLiteral("ORVIX_TEST_BOARD_PAGE"), page}});
    QVERIFY(program.waitForStarted());

    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QStringLiteral("python3"),
               {testsupport::testPath("ROWS_PEER_SCRIPT"), QStringLiteral("127.0.0.1"), QStringLiteral("21967"), page});
    QVERIFY(peer.waitForFinished(120000));
    QCOMPARE(peer.exitCode(), 0);

    const QString log = logText(home);
    QVERIFY(log.contains(QStringLiteral("Test action newRace program BK")));
    QVERIFY(log.contains(QStringLiteral("board page visited with 2-import.json, imported true")));
    QVERIFY(log.contains(QStringLiteral("board page visited with 3-bad.json, imported false")));

    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestDisplayboardProcess)
#include "tst_displayboardprocess.moc"
