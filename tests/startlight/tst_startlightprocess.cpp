// The real program with a stopwatch race whose start light runs an automatic
// Alpine-ski sequence every 20 s and generates the starts: the stopwatch
// stores one start per repetition, at its grid second. The race file is read
// with Python's sqlite3 (race_tables.py of the stopwatch tests).

#include "processhome.h"

#include <QDateTime>
#include <QProcess>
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
                       "sema:startTime=%1,sema:startDate=%2,sema:repetitionTime=%3,sema:sequenceStatus=true")
            .arg(start % LightDay)
            .arg(start - start % LightDay)
            .arg(repetition);
    auto process = home.start({{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")},
                               {QStringLiteral("ORVIX_TEST_IMPULSES"), tokens}});
    QVERIFY(process->waitForStarted());
    QVERIFY2(home.waitFor(QStringLiteral("Test impulses done 0"), 60000), qPrintable(home.log().right(3000)));
    QVERIFY2(!home.log().contains(QLatin1String("Test setting not taken")), qPrintable(home.log().right(3000)));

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
}

QTEST_MAIN(TestStartLightProcess)
#include "tst_startlightprocess.moc"
