// The real program on an X server of its own (Xvfb, xcb platform, software
// Qt Quick backend): the splash comes before the main window, the interface
// scales with the window, and a race left open by a killed run comes back
// once; an unreadable last race gives a plain start.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include "../testpaths.h"
#include "../xvfbserver.h"

class TestShellProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void splashThenScaledWindow();
    void raceLeftOpenComesBackOnce();
    void unreadableLastRace();

private:
    QProcessEnvironment environment(const QTemporaryDir &home, const QString &action) const;
    void start(QProcess &process, const QTemporaryDir &home, const QString &action = QString(),
               const QStringList &arguments = {});
    static void stop(QProcess &process, int signalNumber);
    static QString dataFolder(const QTemporaryDir &home)
    {
        return home.filePath(QStringLiteral("data/ZELK/Orvix"));
    }
    static QString logText(const QTemporaryDir &home)
    {
        QFile file(dataFolder(home) + QStringLiteral("/Orvix.log"));
        return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
    }
    static QVariant setting(const QTemporaryDir &home, const QString &key)
    {
        QSettings settings(home.filePath(QStringLiteral("config/ZELK/Orvix.conf")), QSettings::IniFormat);
        return settings.value(key);
    }
    static QStringList raceFiles(const QTemporaryDir &home)
    {
        return QDir(dataFolder(home)).entryList({QStringLiteral("OrvixDB*.qvb")}, QDir::Files, QDir::Name);
    }
    // The id of the mapped window whose title begins so, or empty.
    QString visibleWindow(const QString &titleStart) const;
    QImage grab(const QString &windowId) const;
    QString run(const QString &program, const QStringList &arguments) const;

    testsupport::XvfbServer m_xvfb;
    QString m_display;
};

void TestShellProcess::initTestCase()
{
    // The scripts install these (xvfb, x11-utils, x11-apps, imagemagick).
    const QString missing = testsupport::missingTool({"Xvfb", "xwininfo", "xwd", "convert"});
    if (!missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(missing)));
    // A screen wide and tall enough for the window at twice its size.
    QVERIFY2(m_xvfb.start(QStringLiteral("2560x2048x24")), "Xvfb");
    m_display = m_xvfb.display();
}

QProcessEnvironment TestShellProcess::environment(const QTemporaryDir &home, const QString &action) const
{
    return m_xvfb.programEnvironment(home.path(), action);
}

void TestShellProcess::start(QProcess &process, const QTemporaryDir &home, const QString &action,
                             const QStringList &arguments)
{
    QFile::remove(dataFolder(home) + QStringLiteral("/Orvix.log"));
    process.setProcessEnvironment(environment(home, action));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(testsupport::testPath("ORVIX_EXECUTABLE"), arguments);
    QVERIFY(process.waitForStarted());
}

void TestShellProcess::stop(QProcess &process, int signalNumber)
{
    ::kill(pid_t(process.processId()), signalNumber);
    QVERIFY(process.waitForFinished(30000));
    if (signalNumber == SIGKILL) {
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    } else {
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }
}

QString TestShellProcess::run(const QString &program, const QStringList &arguments) const
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString TestShellProcess::visibleWindow(const QString &titleStart) const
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

QImage TestShellProcess::grab(const QString &windowId) const
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                         QStringLiteral("xwd -silent -id %1 | convert xwd:- png:-").arg(windowId)});
    process.waitForFinished(20000);
    return QImage::fromData(process.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

namespace {

// The share of pixels below the tool bar (whose clock moves) that differ
// clearly between two pictures of the same size.
double shellDifferingShare(const QImage &a, const QImage &b)
{
    int differing = 0;
    int counted = 0;
    for (int y = 40; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int delta = qMax(qAbs(qRed(p) - qRed(q)), qMax(qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))));
            differing += delta > 64 ? 1 : 0;
            ++counted;
        }
    }
    return counted ? double(differing) / counted : 1.0;
}

} // namespace

void TestShellProcess::splashThenScaledWindow()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess process;
    start(process, home);

    // The main window maps only once the splash has gone, two seconds later.
    QElapsedTimer clock;
    clock.start();
    qint64 splashSeen = -1;
    QString mainWindow;
    while (clock.elapsed() < 40000 && mainWindow.isEmpty()) {
        // The main window first: the splash is unmapped before it is mapped.
        mainWindow = visibleWindow(QStringLiteral("Orvix - "));
        const bool splash = !visibleWindow(QStringLiteral("Splash Window")).isEmpty();
        if (!mainWindow.isEmpty()) {
            QVERIFY2(!splash, "the splash is still up with the main window");
            break;
        }
        if (splash && splashSeen < 0)
            splashSeen = clock.elapsed();
        QTest::qWait(50);
    }
    QVERIFY2(splashSeen >= 0, "no splash before the main window");
    QVERIFY2(!mainWindow.isEmpty(), "no main window");
    QVERIFY2(clock.elapsed() - splashSeen >= 1500, qPrintable(QString::number(clock.elapsed() - splashSeen)));
    QVERIFY(logText(home).contains(QStringLiteral("Start-up: no race to reopen")));

    QTest::qWait(1000);
    const QImage own = grab(mainWindow);
    QCOMPARE(own.size(), QSize(480, 854));
    stop(process, SIGTERM);

    // The same interface in a window of twice the size.
    QProcess twiceProcess;
    start(twiceProcess, home, QString(), {QStringLiteral("-qwindowgeometry"), QStringLiteral("960x1708+0+0")});
    QString twiceWindow;
    QTRY_VERIFY_WITH_TIMEOUT(!(twiceWindow = visibleWindow(QStringLiteral("Orvix - "))).isEmpty(), 40000);
    QTest::qWait(1000);
    const QImage twice = grab(twiceWindow);
    QCOMPARE(twice.size(), QSize(960, 1708));
    // Drawn twice as large: scaled back it is the picture at the window's own
    // size, while its top left quarter is not.
    const QImage scaledBack = twice.scaled(480, 854, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double scaledShare = shellDifferingShare(own, scaledBack);
    const double quarterShare = shellDifferingShare(own, twice.copy(0, 0, 480, 854));
    qInfo() << "differing share scaled back" << scaledShare << "top left quarter" << quarterShare;
    QVERIFY2(scaledShare < 0.01, qPrintable(QString::number(scaledShare)));
    QVERIFY2(quarterShare > 0.05, qPrintable(QString::number(quarterShare)));
    stop(twiceProcess, SIGTERM);
}

void TestShellProcess::raceLeftOpenComesBackOnce()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    {
        // A race is made and the process dies with it open.
        QProcess process;
        start(process, home, QStringLiteral("newRace"));
        QTRY_VERIFY_WITH_TIMEOUT(logText(home).contains(QStringLiteral("Test action newRace done")), 40000);
        stop(process, SIGKILL);
    }
    const QStringList files = raceFiles(home);
    QCOMPARE(files.size(), 1);
    const QString raceFile = QDir(dataFolder(home)).filePath(files.first());
    QCOMPARE(setting(home, QStringLiteral("RaceCorrectlyClosed")).toBool(), false);
    {
        // The next start opens it again by itself and starts its program.
        QProcess process;
        start(process, home);
        QTRY_VERIFY_WITH_TIMEOUT(logText(home).contains(QStringLiteral("createQMLRace ST ST_ST")), 40000);
        const QString text = logText(home);
        QVERIFY(text.contains(QStringLiteral("Start-up: reopening the race left open in ") + raceFile));
        QVERIFY(text.contains(QStringLiteral("Race opened ")));
        QVERIFY(text.contains(raceFile));
        QCOMPARE(setting(home, QStringLiteral("RaceOnceRecovered")).toBool(), true);
        stop(process, SIGKILL);
    }
    {
        // Once only: after another abnormal end the start is a plain one.
        QProcess process;
        start(process, home);
        QTRY_VERIFY_WITH_TIMEOUT(logText(home).contains(QStringLiteral("Start-up: no race to reopen")), 40000);
        QTest::qWait(500);
        QVERIFY(!logText(home).contains(QStringLiteral("Race opened ")));
        stop(process, SIGTERM);
    }
    QCOMPARE(raceFiles(home), files);
}

void TestShellProcess::unreadableLastRace()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    {
        QProcess process;
        start(process, home, QStringLiteral("newRace"));
        QTRY_VERIFY_WITH_TIMEOUT(logText(home).contains(QStringLiteral("Test action newRace done")), 40000);
        stop(process, SIGKILL);
    }
    const QStringList files = raceFiles(home);
    QCOMPARE(files.size(), 1);
    {
        // Garbage in place of the file, and no journal left beside it to read instead.
        const QString path = QDir(dataFolder(home)).filePath(files.first());
        for (const char *side : {"-wal", "-shm", "-journal"})
            QFile::remove(path + QLatin1String(side));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(4096, 'x'));
    }
    QProcess process;
    start(process, home);
    QTRY_VERIFY_WITH_TIMEOUT(logText(home).contains(QStringLiteral("Start-up: no race to reopen"))
                                 || logText(home).contains(QStringLiteral("Race recovery failed")),
                             40000);
    QTest::qWait(1000);
    QCOMPARE(process.state(), QProcess::Running);
    const QString text = logText(home);
    QVERIFY2(!text.contains(QStringLiteral("Race opened ")), qPrintable(text.right(3000)));
    QVERIFY(!text.contains(QStringLiteral("createQMLRace")));
    QVERIFY(!visibleWindow(QStringLiteral("Orvix - ")).isEmpty());
    stop(process, SIGTERM);
}

QTEST_GUILESS_MAIN(TestShellProcess)
#include "tst_shellprocess.moc"
