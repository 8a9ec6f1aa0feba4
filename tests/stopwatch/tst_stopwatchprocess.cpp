// The stopwatch races of the real program: a new stopwatch race opened by the
// test action, its settings set and its workers started, then the impulses
// pressed on the event generator as the tool bar presses them (560 start,
// 561 stop, 563 first lap; a release "R" makes nothing and only lets time
// pass) and the operator's declarations in between. The race file is read
// with Python's sqlite3 (race_tables.py): the stored events, and
// per finish of run 1 the net time (the stop less the start, cut to
// hundredths), the rank and the gap to the leader.

#include "processhome.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <csignal>

namespace {

// Bibs from 1 up at the start, the finish expecting the first on course,
// stops stored at once, no confirm windows.
const QString swpSettings = QStringLiteral(
    "prg:startAutoSearch=1,prg:stopAutoSearch=1,prg:isStopAutoStore=true,prg:confirmTimeStart=0,"
    "prg:confirmTimeLap=0,prg:confirmTimeStop=0,prg:isLapModeAuto=true,prg:isSkipIsOutAcceptanceWindow=false");

// A hundredth of a second in ticks (50,000 a second).
constexpr qint64 swpPrecisionTicks = 500;

struct RaceTables
{
    QStringList events;            // "bib/channel/flags"
    QMap<int, qint64> starts, stops; // valid start and stop instants per bib
    QStringList results;           // "bib:rank"
    QMap<int, qint64> nets, gaps;
};

RaceTables readRace(const QString &file)
{
    RaceTables t;
    if (file.isEmpty())
        return t;
    QProcess python;
    python.start(QStringLiteral("python3"), {testsupport::testPath("ORVIX_RACE_TABLES"), file});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return t;
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.at(0) == QLatin1String("E") && f.size() == 5) {
            t.events << f.at(1) + QLatin1Char('/') + f.at(2) + QLatin1Char('/') + f.at(3);
            const quint64 flags = f.at(3).toULongLong(nullptr, 16);
            // Valid: neither annulled (0x20), skipped (0x8000) nor declared (DNS 0x80, DNF 0x100).
            if (flags & (0x20 | 0x8000 | 0x80 | 0x100))
                continue;
            if (f.at(2) == QLatin1String("0"))
                t.starts[f.at(1).toInt()] = f.at(4).toLongLong();
            else if (f.at(2) == QLatin1String("65535"))
                t.stops[f.at(1).toInt()] = f.at(4).toLongLong();
        } else if (f.at(0) == QLatin1String("R") && f.size() == 5) {
            t.results << f.at(1) + QLatin1Char(':') + f.at(3);
            t.nets[f.at(1).toInt()] = f.at(2).toLongLong();
            t.gaps[f.at(1).toInt()] = f.at(4).toLongLong();
        }
    }
    return t;
}

} // namespace

class TestStopwatchProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void race_data();
    void race();
    void numberLinesOnTheSerialLink();
};

// Each race: the steps after the settings (every=500 spaces the presses by
// half a second), the stored events, and the finishes of run 1
// in rank order as "bib:rank". Net times are the stop less the start of the
// bib, gaps the net time less the leader's.
void TestStopwatchProcess::race_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("results");

    // Bib 2 starts a second after bib 1 and arrives half a second after it:
    // first, half a second ahead. The laps go to the one the finish expects,
    // then to the next on course.
    QTest::newRow("start, laps, stop")
        << QStringLiteral("560F,561R,560F,563F,563F,561F,561F")
        << QStringList {"1/0/1", "2/0/1", "1/1/2", "2/1/2", "1/65535/4", "2/65535/4"}
        << QStringList {"2:1", "1:2"};

    // The finish takes the athlete who started next after the one who has
    // just arrived; a stop nobody can take is kept as a skipped event under
    // the bib of the last stop.
    QTest::newRow("last arrived, a stop too many")
        << QStringLiteral("prg:stopAutoSearch=3,560F,560F,560F,561F,561R,561F,561R,561R,561F,561F")
        << QStringList {"1/0/1", "2/0/1", "3/0/1", "1/65535/4", "2/65535/4", "3/65535/4", "3/65535/8004"}
        << QStringList {"1:1", "2:2", "3:3"};

    // The operator answers yes to the questions. Bib 1 declared DNS before
    // the start: the start goes to bib 2, who is then declared DNF;
    // bib 3 is the only finish ranked.
    QTest::newRow("DNS and DNF")
        << QStringLiteral("box:confirm,prg:onDeclareDNS(1;1),560F,560F,prg:declareDNF(2;1),561F")
        << QStringList {"1/0/81", "2/0/1", "3/0/1", "2/65535/104", "3/65535/4"}
        << QStringList {"3:1"};

    // The bib on course changed by the operator: the start is kept annulled
    // under the old bib and stored again under the new one, which finishes.
    QTest::newRow("bib changed on course")
        << QStringLiteral("560F,prg:changeBibNumber(1;8),561F")
        << QStringList {"1/0/21", "8/0/1", "8/65535/4"}
        << QStringList {"8:1"};
}

void TestStopwatchProcess::race()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, events);
    QFETCH(QStringList, results);

    testsupport::ProcessHome home;
    const QString tokens = QStringLiteral("every=500,") + swpSettings + QStringLiteral(",prg:init,") + steps;
    int presses = 0;
    for (const QString &token : tokens.split(QLatin1Char(','))) {
        if (QRegularExpression(QStringLiteral("^\\d+[FR]$")).match(token).hasMatch())
            ++presses;
    }
    auto process = home.start({{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")},
                               {QStringLiteral("ORVIX_TEST_RACE"), QStringLiteral("holdoff=0")},
                               {QStringLiteral("ORVIX_TEST_IMPULSES"), tokens}});
    QVERIFY(process->waitForStarted());
    QVERIFY2(home.waitFor(QStringLiteral("Test impulses done %1").arg(presses), 120000),
             qPrintable(home.log().right(3000)));
    QVERIFY2(!home.log().contains(QLatin1String("Test step not taken")), qPrintable(home.log().right(3000)));

    // The worker stores and ranks the last impulses a moment later.
    RaceTables t;
    QElapsedTimer waited;
    waited.start();
    do {
        QTest::qWait(200);
        t = readRace(home.raceFile());
    } while ((t.events.size() < events.size() || t.results.size() < results.size()) && !waited.hasExpired(30000));
    ::kill(pid_t(process->processId()), SIGTERM);
    if (!process->waitForFinished(30000)) {
        process->kill();
        process->waitForFinished(10000);
    }

    // Declared events carry the instant of the declaration on another
    // clock than the impulses: the events are compared as sets.
    std::sort(t.events.begin(), t.events.end());
    std::sort(events.begin(), events.end());
    if (t.events != events || t.results != results)
        qWarning().noquote() << "stored:" << t.events.join(QLatin1Char(' ')) << "ranked:"
                             << t.results.join(QLatin1Char(' '));
    QCOMPARE(t.events, events);
    QCOMPARE(t.results, results);
    qint64 leader = -1;
    for (const QString &result : std::as_const(results)) {
        const int bib = result.section(QLatin1Char(':'), 0, 0).toInt();
        QVERIFY(t.starts.contains(bib) && t.stops.contains(bib));
        // The race's precision: hundredths, the rest cut off.
        const qint64 exact = t.stops.value(bib) - t.starts.value(bib);
        const qint64 net = exact - exact % swpPrecisionTicks;
        QCOMPARE(t.nets.value(bib), net);
        if (leader < 0)
            leader = net;
        QCOMPARE(t.gaps.value(bib), net - leader);
    }
}

// A peer of the serial link sees the start row's number change: "s" with
// four digits and a carriage return.
void TestStopwatchProcess::numberLinesOnTheSerialLink()
{
    testsupport::ProcessHome home;
    // Releases only let time pass while the peer connects.
    const QString tokens = QStringLiteral("every=500,") + swpSettings
        + QStringLiteral(",prg:init,561R,561R,561R,561R,561R,561R,560F,561R,561F,561R");
    auto process = home.start({{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")},
                               {QStringLiteral("ORVIX_TEST_RACE"), QStringLiteral("holdoff=0")},
                               {QStringLiteral("ORVIX_TEST_IMPULSES"), tokens}});
    QVERIFY(process->waitForStarted());
    const auto stop = qScopeGuard([&process]() {
        ::kill(pid_t(process->processId()), SIGTERM);
        if (!process->waitForFinished(30000))
            process->kill();
    });
    // The link starts listening after the race is open, a moment later
    // under load.
    QVERIFY2(home.waitFor(QStringLiteral("The serial link listens on 127.0.0.1")), qPrintable(home.log().right(3000)));
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, 21968);
    QVERIFY2(peer.waitForConnected(10000), qPrintable(peer.errorString()));
    QVERIFY2(home.waitFor(QStringLiteral("Test impulses done 10"), 120000), qPrintable(home.log().right(3000)));
    QByteArray received;
    QTRY_VERIFY2_WITH_TIMEOUT((received += peer.readAll()).contains("s0002\r"), received.toPercentEncoding().constData(),
                              10000);
    // Bib 1 stood in the start row until its start, then bib 2; each number once.
    QCOMPARE(received.count("s0001\r"), 1);
    QCOMPARE(received.count("s0002\r"), 1);
}

QTEST_GUILESS_MAIN(TestStopwatchProcess)
#include "tst_stopwatchprocess.moc"
