// The real program with a stopwatch race whose start light runs an automatic
// Alpine-ski sequence every 20 s and generates the starts: the stopwatch
// stores one start per repetition, at its grid second. The race file is read
// with Python's sqlite3 (race_tables.py of the stopwatch tests). A display
// clock among the race's boards (the fake clock of the display clock tests)
// receives the sequence's start command.

#include "processhome.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUuid>
#include <QTest>

#include <csignal>

namespace {

constexpr qint64 LightSecond = 50000;
constexpr qint64 LightDay = 4320000000LL;

// Local ticks of now, as the program counts them.
qint64 localTicksNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    return (now.toMSecsSinceEpoch() + qint64(now.offsetFromUtc()) * 1000) * 50;
}

// The instants of the valid starts (logical channel 0) stored in the race file.
QList<qint64> storedStarts(const QString &file)
{
    QList<qint64> starts;
    if (file.isEmpty())
        return starts;
    QProcess python;
    python.start(QStringLiteral("python3"), {testsupport::testPath("ORVIX_RACE_TABLES"), file});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return starts;
    for (const QString &line : QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.size() == 5 && f.at(0) == QLatin1String("E") && f.at(2) == QLatin1String("0")
            && !(f.at(3).toULongLong(nullptr, 16) & 0x8020))
            starts << f.at(4).toLongLong();
    }
    return starts;
}

} // namespace

class TestStartLightProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void automaticStartsReachTheStopwatch();
};

void TestStartLightProcess::automaticStartsReachTheStopwatch()
{
    testsupport::ProcessHome home;
    // The first start far enough ahead for the program to come up.
    const qint64 now = localTicksNow();
    const qint64 start = now - now % LightSecond + 25 * LightSecond;
    const qint64 repetition = 20 * LightSecond;
    const QString tokens =
        QStringLiteral("every=100,prg:startAutoSearch=1,prg:init,sema:sequenceMode=1,sema:isGenerateStart=true,"
                       "sema:startTime=%1,sema:startDate=%2,sema:repetitionTime=%3")
            .arg(start % LightDay)
            .arg(start - start % LightDay)
            .arg(repetition);
    // A display clock on board row 0, imported as the operator would from a file.
    const QString page = home.dataFolder() + QStringLiteral("/../page");
    QVERIFY(QDir().mkpath(page));
    {
        QFile rows(page + QStringLiteral("/1-clock.json"));
        QVERIFY(rows.open(QIODevice::WriteOnly));
        rows.write(QStringLiteral("{\"Header\":{\"Type\":\"Displayboards\",\"Section\":\"\",\"ID\":\"%1\"},"
                                  "\"Data\":[{\"idDisplayboard\":\"%2\",\"RowIndex\":0,\"DisplayboardIndex\":300}]}")
                       .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), QUuid::createUuid().toString(QUuid::WithoutBraces))
                       .toUtf8());
    }
    auto process = home.start({{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")},
                               {QStringLiteral("ORVIX_TEST_IMPULSES"), tokens},
                               {QStringLiteral("ORVIX_TEST_BOARD_PAGE"), page}});
    QVERIFY(process->waitForStarted());
    QProcess clock;
    clock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    clock.start(QStringLiteral("python3"),
                {testsupport::testPath("CLOCK_PEER_SCRIPT"), QStringLiteral("127.0.0.1"), QStringLiteral("-"),
                 QStringLiteral("listen"),
                 QString::number((start + repetition - localTicksNow()) / LightSecond + 10)});
    QVERIFY2(home.waitFor(QStringLiteral("board page visited with 1-clock.json, imported true"), 60000),
             qPrintable(home.log().right(3000)));
    QVERIFY2(home.waitFor(QStringLiteral("Test impulses done 0"), 60000), qPrintable(home.log().right(3000)));
    QVERIFY2(!home.log().contains(QLatin1String("Test setting not taken")), qPrintable(home.log().right(3000)));
    // The light is switched on from the page once the clock is among the boards.
    {
        QFile script(page + QStringLiteral("/2-on.js"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("sema.sequenceStatus = true");
    }

    QList<qint64> starts;
    while (localTicksNow() < start + repetition + 5 * LightSecond)
        QTest::qWait(500);
    QElapsedTimer waited;
    waited.start();
    do {
        starts = storedStarts(home.raceFile());
        if (starts.size() >= 2)
            break;
        QTest::qWait(500);
    } while (!waited.hasExpired(15000));
    const QString log = home.log();
    ::kill(pid_t(process->processId()), SIGTERM);
    if (!process->waitForFinished(30000)) {
        process->kill();
        process->waitForFinished(10000);
    }
    if (starts.size() != 2)
        qWarning().noquote() << log.right(6000);
    QCOMPARE(starts, (QList<qint64> {start, start + repetition}));

    // The clock got the automatic sequence's start: its mode, first start and
    // repetition, and the sequence to run.
    QVERIFY(clock.waitForFinished(60000));
    QCOMPARE(clock.exitCode(), 0);
    QJsonObject startCommand;
    int startCommands = 0;
    const QStringList received =
        QString::fromUtf8(clock.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : received) {
        if (!line.startsWith(QLatin1String("SetStartSequence ")))
            continue;
        ++startCommands;
        startCommand = QJsonDocument::fromJson(line.section(QLatin1Char(' '), 1).toUtf8()).object();
    }
    const QByteArray commands = received.join(QLatin1Char('\n')).toUtf8();
    QVERIFY2(startCommands == 1, commands.constData());
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(start / 50, Qt::UTC);
    QCOMPARE(startCommand.value(QStringLiteral("SequenceMode")).toInt(-1), 1);
    QVERIFY2(startCommand.value(QStringLiteral("StartTime")).toString().startsWith(first.toString(QStringLiteral("HH:mm:ss"))),
             commands.constData());
    QVERIFY2(startCommand.value(QStringLiteral("RepetitionTime")).toString().contains(QLatin1String("00:20")),
             commands.constData());
    QVERIFY(!startCommand.value(QStringLiteral("SequenceId")).toString().isEmpty());
    QVERIFY(!startCommand.value(QStringLiteral("Sequence")).toArray().isEmpty());
}

QTEST_MAIN(TestStartLightProcess)
#include "tst_startlightprocess.moc"
