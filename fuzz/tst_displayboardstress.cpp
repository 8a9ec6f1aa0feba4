// The displayboard's two tracks under ThreadSanitizer: four threads push on
// both tracks while the main thread rebuilds the row map, another thread runs
// the rotation step and a third plays the cyclic tick; then boards with held
// and queued commands are made and destroyed 100 times.
#include "application.h"
#include "displayboardslistmodelex.h"
#include "rankingslistmodelex.h"
#include "runningdisplayboard.h"
#include "runningrace.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace Vq::Kov3::UI;

namespace Vq::Kov3::UI {
QSharedPointer<Application> application;
}

namespace {

constexpr unsigned RecorderId = 7;

int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

} // namespace

class TestDisplayboardStress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { application = QSharedPointer<Application>::create(); }
    void cleanupTestCase() { application.reset(); }
    void pushersRebuildsAndScroll();
    void makeAndDestroyWithHeldCommands();
};

void TestDisplayboardStress::pushersRebuildsAndScroll()
{
    RunningRace race;
    DisplayboardsListModelEx rows;
    RankingsListModelEx ranking;
    ranking.setCountAll(12);
    race.displayboardsModel = &rows;
    race.realTimeRankingModel = &ranking;
    RunningDisplayboard board(&race);
    QMutex lock;
    QHash<QString, int> seen;
    board.catalogue.insert(RecorderId, [&](DisplayboardCommand c, unsigned row) {
        if (c.operation == 132)
            return QVariant();
        QMutexLocker locker(&lock);
        ++seen[QStringLiteral("%1:%2:%3").arg(row).arg(c.operation).arg(c.bib.value_or(0))];
        return QVariant();
    });
    rows.setRows({{0, RecorderId}, {7, RecorderId}});
    board.recreateBdispFunctions();
    board.pauseScroll = 3;
    board.rotatingPosition = 1;

    constexpr int Pushers = 4;
    constexpr int PerPusher = 2500;
    std::atomic_bool done {false};
    std::atomic<int> finished {0};
    QList<QThread *> threads;
    for (int p = 0; p < Pushers; ++p) {
        threads << QThread::create([&board, &finished, p]() {
            static const int operations[] = {128, 37, 66, 129, 512, 513};
            for (int i = 0; i < PerPusher; ++i) {
                const quint32 id = quint32(p * PerPusher + i + 1);
                const std::optional<quint32> hold = i % 40 == 0 ? std::optional<quint32>(2) : std::nullopt;
                board.sendCommand((i / 3) % 2, operations[i % 6], id, 1, i % 7 == 0 ? 65535 : 1, 0, hold, hold);
            }
            ++finished;
        });
    }
    threads << QThread::create([&board, &done]() {
        while (!done)
            board.executeScroll();
    });
    threads << QThread::create([&board, &done]() {
        while (!done) {
            board.pauseTimer(0)->tick();
            board.pauseTimer(1)->tick();
            board.wakeExpiredTracks();
            QThread::usleep(200);
        }
    });
    for (QThread *t : std::as_const(threads))
        t->start();
    QElapsedTimer clock;
    clock.start();
    int rebuilds = 0;
    while (finished < Pushers && clock.elapsed() < 300000) {
        rows.setRows(rebuilds % 2 ? QList<QPair<int, int>> {{0, RecorderId}, {7, RecorderId}}
                                  : QList<QPair<int, int>> {{7, RecorderId}, {0, RecorderId}, {3, 99}});
        board.recreateBdispFunctions();
        ++rebuilds;
    }
    QCOMPARE(int(finished), Pushers);
    QTRY_VERIFY_WITH_TIMEOUT(board.isCommandQueueEmpty(0) && board.isCommandQueueEmpty(1), 60000);
    done = true;
    for (QThread *t : std::as_const(threads)) {
        QVERIFY(t->wait(60000));
        delete t;
    }
    QVERIFY(rebuilds > 0);
    QMutexLocker locker(&lock);
    for (auto it = seen.begin(); it != seen.end(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(it.key()));
}

void TestDisplayboardStress::makeAndDestroyWithHeldCommands()
{
    const auto cycle = [](int i) {
        RunningRace race;
        race.programKind = uint(i % 12);
        DisplayboardsListModelEx rows;
        race.displayboardsModel = &rows;
        auto board = std::make_unique<RunningDisplayboard>(&race);
        std::atomic<int> runs {0};
        board->catalogue.insert(RecorderId, [&runs](DisplayboardCommand, unsigned) {
            ++runs;
            return QVariant();
        });
        rows.setRows({{0, RecorderId}});
        board->recreateBdispFunctions();
        board->sendCommand(0, 128, 1u, 1, 65535, 0, 900u, 900u);
        board->sendCommand(0, 37, 2u, 1, 0, 0, std::nullopt, std::nullopt);
        board->sendCommand(1, 128, 3u, 1, 65535, 0, 900u, 900u);
        board->sendCommand(1, 129, 4u, 1, 65535, 0, 900u, 900u);
        board->wakeExecuteCommandsThread(0);
        board->wakeExecuteCommandsThread(1);
        // The close: both track locks, then the board blanked and closed.
        {
            QMutexLocker track0(&board->trackMutex(0));
            QMutexLocker track1(&board->trackMutex(1));
            board->clear(false, false);
            board->setIsClosing(true);
        }
        board->sendCommand(0, 37, 5u, 1, 0, 0, std::nullopt, std::nullopt);
        board.reset();
        QCOMPARE(int(runs), 4);
    };
    cycle(0);
    const int threads = threadCount();
    for (int i = 1; i <= 100; ++i) {
        cycle(i);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(threadCount(), threads);
}

QTEST_GUILESS_MAIN(TestDisplayboardStress)
#include "tst_displayboardstress.moc"
