#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include "../testpaths.h"

// The real program's serial link as an outside peer (a Python script) sees it.
class TestSerialProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loopbackByDefault();
    void allAddressesBySetting();
    void portHeldElsewhere();
    void eventRecords_data();
    void eventRecords();

private:
    struct Peer
    {
        int exitCode = -1;
        QString address; // the peer's own "address:port"
    };

    void start(QTemporaryDir &home, QProcess &process, const QMap<QString, QString> &variables = {});
    void stop(QProcess &process);
    static Peer peer(const QString &host, const QByteArray &bytes = {});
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
    static void writeSetting(const QTemporaryDir &home, const QString &key, const QVariant &value)
    {
        QSettings store(home.filePath(QStringLiteral("config/ZELK/Orvix.conf")), QSettings::IniFormat);
        store.setValue(key, value);
    }
};

void TestSerialProcess::start(QTemporaryDir &home, QProcess &process, const QMap<QString, QString> &variables)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("ORVIX_TEST_PROGRAM")})
        env.remove(name);
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        env.insert(it.key(), it.value());
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ORVIX_SILENT"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(testsupport::testPath("ORVIX_EXECUTABLE"), {});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(logText(home).contains(QStringLiteral("Started Handle Protobuf BT Thread")), 30000);
}

void TestSerialProcess::stop(QProcess &process)
{
    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

TestSerialProcess::Peer TestSerialProcess::peer(const QString &host, const QByteArray &bytes)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {testsupport::testPath("PEER_SCRIPT"), host, QStringLiteral("21968"), QString::fromLatin1(bytes.toHex())});
    Peer result;
    if (!python.waitForFinished(15000))
        return result;
    result.exitCode = python.exitCode();
    result.address = QString::fromUtf8(python.readAllStandardOutput()).trimmed();
    return result;
}

void TestSerialProcess::loopbackByDefault()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess process;
    start(home, process);
    // The device settings, and with them the link, come after the window.
    QTRY_VERIFY(logText(home).contains(QStringLiteral("The serial link listens on 127.0.0.1, port 21968")));

    const Peer first = peer(QStringLiteral("127.0.0.1"), QByteArray("\x11R 1\r\n"));
    QCOMPARE(first.exitCode, 0);
    const Peer second = peer(QStringLiteral("127.0.0.1"));
    QCOMPARE(second.exitCode, 0);
    // Each peer is logged with its address, and the bytes it sent arrived.
    QTRY_VERIFY(logText(home).contains(QStringLiteral("Serial link: client %1 connected as input 1000").arg(first.address)));
    QTRY_VERIFY(logText(home).contains(QStringLiteral("Serial link: client %1 connected as input 1001").arg(second.address)));
    QVERIFY(logText(home).contains(QStringLiteral("Data in: \"\\x11R 1\\r\\n\"")));

    const QString other = otherAddress();
    if (!other.isEmpty())
        QCOMPARE(peer(other).exitCode, 3);
    stop(process);
}

void TestSerialProcess::allAddressesBySetting()
{
    const QString other = otherAddress();
    if (other.isEmpty())
        QSKIP("This machine has no address but loopback");
    QTemporaryDir home;
    QVERIFY(home.isValid());
    writeSetting(home, QStringLiteral("ListenOnAllAddresses"), true);
    QProcess process;
    start(home, process);
    QTRY_VERIFY(logText(home).contains(QStringLiteral("The serial link listens on every address, port 21968")));
    const Peer outside = peer(other);
    QCOMPARE(outside.exitCode, 0);
    QCOMPARE(peer(QStringLiteral("127.0.0.1")).exitCode, 0);
    QTRY_VERIFY(logText(home).contains(QStringLiteral("Serial link: client %1 connected").arg(outside.address)));
    stop(process);
}

void TestSerialProcess::portHeldElsewhere()
{
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::LocalHost, 21968));
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess process;
    start(home, process);
    QTRY_VERIFY(logText(home).contains(QStringLiteral("The serial link cannot listen on 127.0.0.1, port 21968: ")));
    // Logged as a warning, with the reason.
    QVERIFY(logText(home).contains(QRegularExpression(
        QStringLiteral("(^|\\n)WARN\\|[^\\n]*The serial link cannot listen on 127\\.0\\.0\\.1, port 21968: \\S"))));
    // The program runs on without its link.
    QTest::qWait(500);
    QCOMPARE(process.state(), QProcess::Running);
    stop(process);
}

void TestSerialProcess::eventRecords_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("expected"); // one pattern a record, as the peer prints it

    // Extended records: program letter, counter, bib, group, run, channel code
    // (blank: the emulator's channels have none), logical channel, kind, payload.
    QTest::newRow("stopwatch, protocol 1")
        << 1 << QStringLiteral("ST")
        << QStringList {QStringLiteral("T 000000 00001 000 001 ___ 000 0 100000000014032026"),
                        QStringLiteral("T 000001 00002 000 001 ___ 000 0 100001000014032026"),
                        QStringLiteral("T 000002 00001 000 001 ___ 255 0 100030123414032026"),
                        QStringLiteral("T 000003 00001 000 001 ___ 255 1 000030[0-9]{4}\\+0000000"),
                        QStringLiteral("T 000004 00001 000 001 ___ 255 2 000030[0-9]{4}\\+0000000"),
                        QStringLiteral("T 000005 00002 000 001 ___ 255 A 100045000014032026"),
                        QStringLiteral("T 000006 00003 000 001 ___ 000 a 100046000014032026")};
    // Fixed-width lines: letter, bib, channel name, time, group, tail.
    QTest::newRow("stopwatch, protocol 5")
        << 5 << QStringLiteral("ST")
        << QStringList {QStringLiteral("_ 0001 C0_ 10:00:00.0000 00 ____"),
                        QStringLiteral("_ 0002 C0_ 10:00:01.0000 00 ____"),
                        QStringLiteral("_ 0001 C1_ 10:00:30.1234 00 ____"),
                        QStringLiteral("_ 0001 RT_ 00:00:30.[0-9_]{4} 00 ____"),
                        QStringLiteral("c 0003 C0_ 10:00:46.0000 00 ____")};
    // The backup race numbers its records with the event's row + 1; no group.
    // Its preset sends times of day only: no total or run times.
    QTest::newRow("backup, protocol 1")
        << 1 << QStringLiteral("BK")
        << QStringList {QStringLiteral("B 000001 00001 000 001 ___ 000 0 100000000014032026"),
                        QStringLiteral("B 000002 00002 000 001 ___ 000 0 100001000014032026"),
                        QStringLiteral("B 000003 00001 000 001 ___ 255 0 100030123414032026"),
                        QStringLiteral("B 000004 00002 000 001 ___ 255 A 100045000014032026"),
                        QStringLiteral("B 000005 00003 000 001 ___ 000 a 100046000014032026")};
}

void TestSerialProcess::eventRecords()
{
    QFETCH(int, protocol);
    QFETCH(QString, program);
    QFETCH(QStringList, expected);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    writeSetting(home, QStringLiteral("SerialOutputProtocol"), protocol);
    QProcess process;
    start(home, process,
          {{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("serialEvents")},
           {QStringLiteral("ORVIX_TEST_PROGRAM"), program}});
    // The peer reads the records as a PC does, by their fixed offsets.
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    python.start(QStringLiteral("python3"), {testsupport::testPath("RECORDS_SCRIPT"), QStringLiteral("127.0.0.1"),
                                             QStringLiteral("21968"), QString::number(protocol),
                                             QString::number(expected.size())});
    QVERIFY(python.waitForFinished(90000));
    QCOMPARE(python.exitCode(), 0);
    const QStringList got = QString::fromLatin1(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (got.size() != expected.size())
        qDebug().noquote() << got.join(QLatin1Char('\n'));
    QCOMPARE(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i) {
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(expected.at(i)));
        QVERIFY2(pattern.match(got.at(i)).hasMatch(), qPrintable(got.at(i) + QStringLiteral(" / ") + expected.at(i)));
    }
    QVERIFY(logText(home).contains(QStringLiteral("Test action serialEvents sent 5 events")));
    stop(process);
}

QTEST_GUILESS_MAIN(TestSerialProcess)
#include "tst_serialprocess.moc"
