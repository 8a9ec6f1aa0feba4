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
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QTest>
#include <QThread>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace Vq::Kov3::UI;

namespace Vq::Kov3::UI {
QSharedPointer<Application> application;
}

namespace {

constexpr unsigned RecorderId = 7;

void setRows(DisplayboardsListModelEx &model, const QList<QPair<int, int>> &rows)
{
    QJsonArray array;
    for (const auto &row : rows)
        array.append(QJsonObject {{QStringLiteral("RowIndex"), row.first}, {QStringLiteral("DisplayboardIndex"), row.second}});
    model.convertJSonArray(array);
}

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
    DisplayboardsListModelEx rows(&race, nullptr);
    RankingsListModelEx ranking;
    ranking.setCountAll(12);
    race.displayboardsModel = &rows;
    race.realTimeRankingModel = &ranking;
    RunningDisplayboard board(&race);
    std::mutex lock;
    QHash<QString, int> seen;
    board.catalogue.insert(RecorderId, [&](DisplayboardCommand c, unsigned row) {
        if (c.operation == 132)
            return QVariant();
        std::lock_guard<std::mutex> locker(lock);
        ++seen[QStringLiteral("%1:%2:%3:%4").arg(c.track).arg(row).arg(c.operation).arg(c.bib.value_or(0))];
        return QVariant();
    });
    setRows(rows, {{0, RecorderId}, {7, RecorderId}});
    board.recreateBdispFunctions();
    board.pauseScroll = 3;
    board.rotatingPosition = 1;

    constexpr int Pushers = 4;
    constexpr int PerPusher = 2500;
    std::atomic_bool done {false};
    std::atomic<int> finished {0};
    // Standard threads: Qt is not instrumented, its own thread teardown would be reported.
    std::vector<std::thread> threads;
    for (int p = 0; p < Pushers; ++p) {
        threads.emplace_back([&board, &finished, p]() {
            static const int operations[] = {128, 37, 66, 129, 512, 513};
            for (int i = 0; i < PerPusher; ++i) {
                const quint32 id = quint32(p * PerPusher + i + 1);
                const std::optional<quint32> hold = i % 40 == 0 ? std::optional<quint32>(2) : std::nullopt;
                board.sendCommand((i / 3) % 2, operations[i % 6], id, 1, i % 7 == 0 ? 65535 : 1, 0, hold, hold);
            }
            ++finished;
        });
    }
    threads.emplace_back([&board, &done]() {
        // As the service thread does, one step per pass of its loop.
        while (!done) {
            board.executeScroll();
            QThread::usleep(50);
        }
    });
    threads.emplace_back([&board, &done]() {
        while (!done) {
            board.pauseTimer(0)->tick();
            board.pauseTimer(1)->tick();
            board.wakeExpiredTracks();
            QThread::usleep(200);
        }
    });
    QElapsedTimer clock;
    clock.start();
    int rebuilds = 0;
    while (finished < Pushers && clock.elapsed() < 300000) {
        setRows(rows, rebuilds % 2 ? QList<QPair<int, int>> {{0, RecorderId}, {7, RecorderId}}
                                  : QList<QPair<int, int>> {{7, RecorderId}, {0, RecorderId}, {3, RecorderId}});
        board.recreateBdispFunctions();
        ++rebuilds;
        // At the pace of an operator's settings page, not a spin that starves the pushers.
        QThread::usleep(500);
    }
    QCOMPARE(int(finished), Pushers);
    // A start directly followed by its stop waits for the next command of its
    // track: one last command on each lets every queue run dry.
    board.sendCommand(0, 37, 0u, 1, 0, 0, std::nullopt, std::nullopt);
    board.sendCommand(1, 37, 0u, 1, 0, 0, std::nullopt, std::nullopt);
    QTRY_VERIFY_WITH_TIMEOUT(board.isCommandQueueEmpty(0) && board.isCommandQueueEmpty(1), 60000);
    done = true;
    for (std::thread &t : threads)
        t.join();
    QVERIFY(rebuilds > 0);
    std::lock_guard<std::mutex> locker(lock);
    for (auto it = seen.begin(); it != seen.end(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(it.key()));
}

void TestDisplayboardStress::makeAndDestroyWithHeldCommands()
{
    const auto cycle = [](int i) {
        RunningRace race;
        race.programKind = uint(i % 12);
        DisplayboardsListModelEx rows(&race, nullptr);
        race.displayboardsModel = &rows;
        auto board = std::make_unique<RunningDisplayboard>(&race);
        std::atomic<int> runs {0};
        board->catalogue.insert(RecorderId, [&runs](DisplayboardCommand, unsigned) {
            ++runs;
            return QVariant();
        });
        setRows(rows, {{0, RecorderId}});
        board->recreateBdispFunctions();
        board->sendCommand(0, 128, 1u, 1, 65535, 0, 900u, 900u);
        board->sendCommand(0, 37, 2u, 1, 0, 0, std::nullopt, std::nullopt);
        board->sendCommand(1, 128, 3u, 1, 65535, 0, 900u, 900u);
        board->sendCommand(1, 129, 4u, 1, 65535, 0, 900u, 900u);
        board->wakeExecuteCommandsThread(0);
        board->wakeExecuteCommandsThread(1);
        // The close: both track locks, then the board blanked and closed.
        {
            std::lock_guard<std::recursive_mutex> track0(board->trackMutex(0));
            std::lock_guard<std::recursive_mutex> track1(board->trackMutex(1));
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
