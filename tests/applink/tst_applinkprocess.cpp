// The real program's app link, seen by an outside peer in Python on port
// 21968: information, the journal in packets with one in flight and resends,
// events and lists stored and acknowledged, a serial peer beside the app;
// and without a race nothing stored and nothing acknowledged.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include "../testpaths.h"

namespace {

class Home
{
public:
    QString dataFolder() const { return m_dir.filePath(QStringLiteral("data/ZELK/Orvix")); }
    QString log() const
    {
        QFile file(dataFolder() + QStringLiteral("/Orvix.log"));
        return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QString raceFile() const
    {
        const QStringList files = QDir(dataFolder()).entryList({QStringLiteral("OrvixDB*.qvb")}, QDir::Files);
        return files.size() == 1 ? QDir(dataFolder()).filePath(files.first()) : QString();
    }
    std::unique_ptr<QProcess> start(const QMap<QString, QString> &variables)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ORVIX_SILENT"), QStringLiteral("1"));
        for (const QString &name : {QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("ORVIX_TEST_RACE"),
                                    QStringLiteral("ORVIX_TEST_IMPULSES")})
            env.remove(name);
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            env.insert(it.key(), it.value());
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(testsupport::testPath("ORVIX_EXECUTABLE"), {});
        return process;
    }
    bool waitFor(const QString &text, int timeoutMs = 60000) const
    {
        QElapsedTimer timer;
        timer.start();
        while (!log().contains(text)) {
            if (timer.hasExpired(timeoutMs))
                return false;
            QTest::qSleep(20);
        }
        return true;
    }

private:
    QTemporaryDir m_dir;
};

bool stopProgram(QProcess &process)
{
    ::kill(pid_t(process.processId()), SIGTERM);
    return process.waitForFinished(30000);
}

} // namespace

class TestAppLinkProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void withARace();
    void withoutARace();

private:
    // Runs the peer; its lines go to the test's log.
    bool runPeer(const QStringList &arguments);

    QTemporaryDir m_classes;
};

void TestAppLinkProcess::initTestCase()
{
    const QString protoc = QStandardPaths::findExecutable(QStringLiteral("protoc"));
    if (protoc.isEmpty() || !QFile::exists(QStringLiteral("/usr/bin/python3")))
        QSKIP("protoc or python3 missing");
    QProcess generate;
    generate.start(protoc, {QStringLiteral("-I") + testsupport::testPath("ORVIX_PROTO_DIR"),
                            QStringLiteral("--python_out=") + m_classes.path(), QStringLiteral("events.proto"),
                            QStringLiteral("athletes.proto"), QStringLiteral("protobuf_envelope.proto")});
    QVERIFY(generate.waitForFinished(60000));
    QCOMPARE(generate.exitCode(), 0);
}

bool TestAppLinkProcess::runPeer(const QStringList &arguments)
{
    QProcess peer;
    peer.setProcessChannelMode(QProcess::MergedChannels);
    peer.start(QStringLiteral("/usr/bin/python3"),
               QStringList {testsupport::testPath("PEER_SCRIPT"), m_classes.path()} + arguments);
    if (!peer.waitForStarted() || !peer.waitForFinished(240000))
        return false;
    const QByteArray output = peer.readAll();
    qInfo().noquote() << QString::fromUtf8(output).trimmed();
    return peer.exitCode() == 0 && output.contains("done");
}

void TestAppLinkProcess::withARace()
{
    Home home;
    // A stopwatch race in memo mode: every start and finish impulse becomes an event.
    QStringList impulses {QStringLiteral("set:isInMemo=true"), QStringLiteral("set:memoFilterSource=65531")};
    for (int i = 0; i < 13; ++i)
        impulses << QStringLiteral("560F") << QStringLiteral("561F");
    auto process = home.start({{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")},
                               {QStringLiteral("ORVIX_TEST_RACE"), QStringLiteral("holdoff=0")},
                               {QStringLiteral("ORVIX_TEST_IMPULSES"), impulses.join(QLatin1Char(','))}});
    QVERIFY(process->waitForStarted());
    QVERIFY2(home.waitFor(QStringLiteral("Test impulses done 26")), qPrintable(home.log().right(3000)));
    QVERIFY(home.waitFor(QStringLiteral("Started Handle Protobuf BT Thread")));
    QVERIFY(!home.raceFile().isEmpty());
    QVERIFY2(runPeer({QStringLiteral("race"), home.raceFile()}), qPrintable(home.log().right(6000)));
    // The serial peer's record reached the interpreter while the app spoke.
    QVERIFY(home.log().contains(QStringLiteral("Data in: \"\\x11R 7\\r\\n\"")));
    QVERIFY(stopProgram(*process));
    QCOMPARE(process->exitCode(), 0);
}

void TestAppLinkProcess::withoutARace()
{
    Home home;
    auto process = home.start({});
    QVERIFY(process->waitForStarted());
    QVERIFY(home.waitFor(QStringLiteral("Started Handle Protobuf BT Thread")));
    QVERIFY2(runPeer({QStringLiteral("norace")}), qPrintable(home.log().right(6000)));
    // Nothing was stored: no race file was made.
    QVERIFY(home.raceFile().isEmpty());
    QVERIFY(stopProgram(*process));
    QCOMPARE(process->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestAppLinkProcess)
#include "tst_applinkprocess.moc"
