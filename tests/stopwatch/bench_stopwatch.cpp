// A mass start of 1,000 athletes who finish within 10 s of each other: the
// stop impulses arrive every 10 ms through the intake (the event generator's
// message), and the latency of each from its arrival to its ranked row in
// the stopwatch worker (the row's rank published) is measured, beside the
// bare intake path of the same impulses (journal and raw-event list, no
// program). Prints the p50, p99 and maximum of both and their ratio.
//
// Run: QT_QPA_PLATFORM=offscreen [ORVIX_BENCH_ATHLETES=n] QTEST_FUNCTION_TIMEOUT=900000 ./bench_stopwatch

#include "stopwatchfixture.h"

#include "kov3enum.h"
#include "stenum.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace stopwatchfixture;
namespace Flags = Dal::EventFlags;

namespace {

struct Figures
{
    double p50 = 0, p99 = 0, max = 0;
};

Figures figuresOf(QVector<qint64> nanos)
{
    Figures f;
    if (nanos.isEmpty())
        return f;
    std::sort(nanos.begin(), nanos.end());
    const auto at = [&](double q) { return nanos.at(qMin(int(nanos.size()) - 1, int(q * nanos.size()))) / 1e6; };
    f.p50 = at(0.50);
    f.p99 = at(0.99);
    f.max = nanos.last() / 1e6;
    return f;
}

int athletesFromEnvironment()
{
    const int n = qEnvironmentVariableIntValue("ORVIX_BENCH_ATHLETES");
    return n > 0 ? n : 1000;
}

} // namespace

class BenchStopwatch : public QObject, public Fixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplication("OrvixStopwatchBench"); }
    void cleanupTestCase() { tearDownApplication(); }
    void massStartFinish();

private:
    // Sends the finish impulses every 10 ms; returns each one's latency
    // (ns) as measured by arrived(bib-independent index).
    QVector<qint64> runFinishes(int athletes, bool throughProgram);
};

QVector<qint64> BenchStopwatch::runFinishes(int athletes, bool throughProgram)
{
    QElapsedTimer clock;
    clock.start();
    QVector<qint64> sentAt(athletes, -1);
    QVector<qint64> latency;
    latency.reserve(athletes);
    QMutex lock;
    int done = 0;
    QSet<int> seen;
    QEventLoop loop;
    QMetaObject::Connection ranked;
    if (throughProgram) {
        // The row's rank is published once its result has been ranked: one per finish.
        // A finish is ranked when the stop row publishes the rank of that
        // very stop (told apart by its instant).
        OStopwatchThread *worker = program()->worker();
        ranked = connect(worker, &OStopwatchThread::stopRankChanged, worker,
                         [&, worker](int index, int, const QString &) {
                             if (index != OStopwatchThread::StopRow)
                                 return;
                             const auto row = worker->getRow(OStopwatchThread::StopRow);
                             const EventPtr last = row ? row->lastEvent : EventPtr();
                             if (!last || last->getLogicalChannel() != 65535 || !last->getTicks())
                                 return;
                             const qint64 k = (*last->getTicks() - (T0 + 120 * S)) / 500;
                             QMutexLocker locker(&lock);
                             if (k < 0 || k >= athletes || sentAt.at(int(k)) < 0 || seen.contains(int(k)))
                                 return;
                             seen.insert(int(k));
                             latency << clock.nsecsElapsed() - sentAt.at(int(k));
                             if (++done == athletes)
                                 QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
                         },
                         Qt::DirectConnection);
    }
    int next = 0;
    QTimer feed;
    feed.setTimerType(Qt::PreciseTimer);
    feed.setInterval(10);
    connect(&feed, &QTimer::timeout, this, [&]() {
        if (next >= athletes) {
            feed.stop();
            return;
        }
        {
            QMutexLocker locker(&lock);
            sentAt[next] = clock.nsecsElapsed();
        }
        send(StopLine, T0 + 120 * S + next * 500);
        if (!throughProgram) {
            // The bare path ends when the impulse waits in its list.
            latency << clock.nsecsElapsed() - sentAt.at(next);
            if (++done == athletes)
                loop.quit();
        }
        ++next;
    });
    feed.start();
    QTimer::singleShot(240000, &loop, &QEventLoop::quit);
    loop.exec();
    feed.stop();
    disconnect(ranked);
    return latency;
}

void BenchStopwatch::massStartFinish()
{
    const int athletes = athletesFromEnvironment();

    // The bare intake path: the same impulses, no program to take them.
    newRace(athletes);
    openRace();
    program()->suspendThread();
    const QVector<qint64> bare = runFinishes(athletes, false);
    closeRace();
    dropRace();

    // Through the stopwatch: every athlete started at T0, then the finishes.
    newRace(athletes);
    openRace([](PrgOStopwatch *p) {
        p->startAutoSearch = STEnum::SEARCH_START_AUTO_UP;
        p->stopAutoSearch = STEnum::SEARCH_STOP_AUTO_FINISH;
        p->isStopAutoStore = true;
        p->confirmTimeStart = 0;
        p->confirmTimeLap = 0;
        p->confirmTimeStop = 0;
        p->isSkipIsOutAcceptanceWindow = false;
    });
    for (int bib = 1; bib <= athletes; ++bib)
        events()->store(boost::none, bib, 1, 0, 1, T0, boost::none, boost::none, boost::none, boost::none,
                        boost::none, quint64(Flags::START_BIT_FLAG));
    std::printf("starts stored\n");
    std::fflush(stdout);
    program()->refresh();
    // Rows rebuilt, then the finish is told to expect the first athlete in its queue.
    QTRY_COMPARE_WITH_TIMEOUT(program()->worker()->rowCount(), athletes + 1, 120000);
    QVERIFY(program()->confirmStopNumberEvent());
    QTRY_VERIFY_WITH_TIMEOUT(program()->getRowIndex(OStopwatchThread::StopRow) > 0, 120000);
    std::printf("rows rebuilt\n");
    std::fflush(stdout);
    const QVector<qint64> timed = runFinishes(athletes, true);
    QCOMPARE(int(timed.size()), athletes);
    const int stops = events()->count(false, boost::none) - athletes;

    const Figures b = figuresOf(bare);
    const Figures t = figuresOf(timed);
    std::printf("\nmass start, %d athletes finishing 10 ms apart (%d finishes stored)\n", athletes, stops);
    std::printf("%-34s %10s %10s %10s\n", "path", "p50 ms", "p99 ms", "max ms");
    std::printf("%-34s %10.3f %10.3f %10.3f\n", "bare intake (journal + list)", b.p50, b.p99, b.max);
    std::printf("%-34s %10.3f %10.3f %10.3f\n", "intake -> stopwatch ranked row", t.p50, t.p99, t.max);
    std::printf("p99 ratio stopwatch / bare intake: %.2f\n", b.p99 > 0 ? t.p99 / b.p99 : 0.0);
    std::fflush(stdout);
    closeRace();
    dropRace();
}

QTEST_MAIN(BenchStopwatch)
#include "bench_stopwatch.moc"
