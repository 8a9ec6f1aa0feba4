// The stopwatch screen in the real program on an X server of its own: a new
// "ST" race is made and left open, the next start brings it back on the
// stopwatch screen, and the operator times one competitor there with the keys
// and the tool bar's line buttons (impulses through the event generator): the
// screen shows the ranked row and the race file holds the start and the finish.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include "../testpaths.h"
#include "../xvfbserver.h"

namespace {

// The tool bar's line buttons at the window's nominal size: C0 (start line)
// and C1 (stop line).
constexpr int ChannelButtonY = 16;
constexpr int StartButtonX = 303;
constexpr int StopButtonX = 336;

} // namespace

class TestStopwatchScreenProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void competitorTimedOnTheScreen();

private:
    QProcessEnvironment environment(const QTemporaryDir &home, const QString &action) const;
    void start(QProcess &process, const QTemporaryDir &home, const QString &action = QString());
    QString run(const QString &program, const QStringList &arguments) const;
    QString visibleWindow(const QString &titleStart) const;
    void key(const QString &windowId, const QString &name) const;
    void click(const QString &windowId, int x, int y) const;
    static QString dataFolder(const QTemporaryDir &home) { return home.filePath(QStringLiteral("data/ZELK/Orvix")); }
    static QString logText(const QTemporaryDir &home)
    {
        QFile file(dataFolder(home) + QStringLiteral("/Orvix.log"));
        return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
    }

    testsupport::XvfbServer m_xvfb;
    QString m_display;
};

void TestStopwatchScreenProcess::initTestCase()
{
    const QString missing = testsupport::missingTool({"Xvfb", "xwininfo", "xdotool"});
    if (!missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(missing)));
    QVERIFY2(m_xvfb.start(QStringLiteral("1280x1024x24")), "Xvfb");
    m_display = m_xvfb.display();
}

QProcessEnvironment TestStopwatchScreenProcess::environment(const QTemporaryDir &home, const QString &action) const
{
    return m_xvfb.programEnvironment(home.path(), action);
}

void TestStopwatchScreenProcess::start(QProcess &process, const QTemporaryDir &home, const QString &action)
{
    process.setProcessEnvironment(environment(home, action));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(testsupport::testPath("ORVIX_EXECUTABLE"), {});
    QVERIFY(process.waitForStarted());
}

QString TestStopwatchScreenProcess::run(const QString &program, const QStringList &arguments) const
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString TestStopwatchScreenProcess::visibleWindow(const QString &titleStart) const
{
    static const QRegularExpression line(QStringLiteral("^\\s*(0x[0-9a-f]+) \"([^\"]*)\":"));
    const QStringList lines = run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")})
                                  .split(QLatin1Char('\n'));
    for (const QString &text : lines) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch() || !match.captured(2).startsWith(titleStart))
            continue;
        const QString id = match.captured(1);
        if (run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}).contains(QStringLiteral("IsViewable")))
            return id;
    }
    return QString();
}

// A device key as the keyboard gives it to the focused main window.
void TestStopwatchScreenProcess::key(const QString &windowId, const QString &name) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId});
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), name});
    QTest::qWait(400);
}

// A press and release at a point of the main window.
void TestStopwatchScreenProcess::click(const QString &windowId, int x, int y) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), windowId,
                                    QString::number(x), QString::number(y)});
    run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    QTest::qWait(800);
}

void TestStopwatchScreenProcess::competitorTimedOnTheScreen()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    {
        // A new "ST" race, left open by a process that dies.
        QProcess process;
        start(process, home, QStringLiteral("newRace"));
        QTRY_VERIFY_WITH_TIMEOUT(logText(home).contains(QStringLiteral("Test action newRace done")), 60000);
        ::kill(pid_t(process.processId()), SIGKILL);
        QVERIFY(process.waitForFinished(30000));
    }
    const QStringList files = QDir(dataFolder(home)).entryList({QStringLiteral("OrvixDB*.qvb")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString raceFile = QDir(dataFolder(home)).filePath(files.first());

    QProcess process;
    start(process, home);
    QTRY_VERIFY_WITH_TIMEOUT(logText(home).contains(QStringLiteral("Stopwatch screen: program started")), 60000);
    QString window;
    QTRY_VERIFY_WITH_TIMEOUT(!(window = visibleWindow(QStringLiteral("Orvix - "))).isEmpty(), 30000);
    QTest::qWait(1500);

    // Bib 7 typed and handed to the start with the green key, then the start
    // line's impulse from the tool bar.
    key(window, QStringLiteral("7"));
    key(window, QStringLiteral("Return"));
    click(window, StartButtonX, ChannelButtonY);
    QTest::qWait(1500);
    // Bib 7 to the finish with the red key, the stop line's impulse, and the
    // red key confirms.
    key(window, QStringLiteral("7"));
    key(window, QStringLiteral("KP_Enter"));
    click(window, StopButtonX, ChannelButtonY);
    key(window, QStringLiteral("KP_Enter"));

    QTRY_VERIFY_WITH_TIMEOUT(logText(home).contains(QRegularExpression(
                                 QStringLiteral("Stopwatch row 1: bib 7 run 1 time \\d[\\d:.]* rank 1"))),
                             30000);
    QCOMPARE(process.state(), QProcess::Running);
    QVERIFY2(!logText(home).contains(QStringLiteral("qrc:/prgs/")), "the screen reported errors");
    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(30000));

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("race"));
        db.setDatabaseName(raceFile);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("SELECT LogicalChannel, Run FROM Events WHERE BibNumber = 7 "
                                          "AND (Flag & 32) = 0 ORDER BY LogicalChannel")));
        QList<int> channels;
        while (query.next()) {
            channels << query.value(0).toInt();
            QCOMPARE(query.value(1).toInt(), 1);
        }
        QCOMPARE(channels, (QList<int>{0, 65535}));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("race"));
}

QTEST_GUILESS_MAIN(TestStopwatchScreenProcess)
#include "tst_stopwatchscreenprocess.moc"
