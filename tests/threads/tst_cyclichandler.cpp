#include "cyclichandler.h"
#include "timer10ms.h"
#include "datetime.h"
#include "testapplication.h"
#include "timersoftware.h"
#include "utils.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>

using namespace Vq::Kov3::UI;

namespace {

constexpr qint64 TickTicks = 500; // one 10 ms tick in 1/50000 s

int countThreadsNamed(const QString &prefix)
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).startsWith(prefix))
            ++count;
    }
    return count;
}

} // namespace

class TestCyclicHandler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void timerTick_data();
    void timerTick();
    void allocationOrder();
    void periodKeepsToItsGrid();
    void futureStartWaits();
    void stoppedSlotNeverRunsAgain();
    void softwareTimersCountOnTheTick();
    void timerEndMayRestartTheTimer();
    void callbackStopsItsOwnSlot();
    void tickLivesInTheHandlerThread();

private:
    CyclicHandler *m_handler = nullptr;
};

void TestCyclicHandler::initTestCase()
{
    createTestApplication();
}

void TestCyclicHandler::cleanupTestCase()
{
    application.reset();
}

void TestCyclicHandler::init()
{
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("CyclicHandler thread"));
    m_handler = new CyclicHandler;
    m_handler->moveToThread(thread);
    connect(thread, &QThread::started, m_handler, &CyclicHandler::process);
    connect(m_handler, &CyclicHandler::finished, thread, &QThread::quit, Qt::DirectConnection);
    thread->start();
    // The slots exist once process has run.
    QTRY_VERIFY(m_handler->slotState(15) == 3 && countThreadsNamed(QStringLiteral("CyclicTask")) == 16);
}

void TestCyclicHandler::cleanup()
{
    // A clean stop: every slot thread ends and the handler with its thread goes.
    QPointer<QThread> thread(m_handler->thread());
    Utils::stopThread(&m_handler, true, boost::none, true);
    QCOMPARE(m_handler, nullptr);
    QVERIFY(thread.isNull());
    // The system thread lingers a moment after its QThread has finished.
    QTRY_COMPARE(countThreadsNamed(QStringLiteral("CyclicTask")), 0);
}

void TestCyclicHandler::tickLivesInTheHandlerThread()
{
    // The tick is the handler's child, so it fires in the handler's thread
    // (checked by the thread's object name: the kernel cuts it at 15 bytes).
    const auto *tick = m_handler->findChild<Vq::Kov3::BizHW::Timer10ms *>();
    QVERIFY(tick);
    QCOMPARE(tick->thread()->objectName(), QStringLiteral("CyclicHandler thread"));
    QCOMPARE(tick->timerType(), Qt::PreciseTimer);
    QCOMPARE(tick->interval(), 10);
    QTRY_VERIFY(tick->isActive());
}

void TestCyclicHandler::timerTick_data()
{
    QTest::addColumn<uint>("start");
    QTest::addColumn<bool>("signalAtExpiry");
    QTest::addColumn<QList<uint>>("counts");
    QTest::addColumn<int>("endAtTick");
    const uint stopped = TimerSoftware::Stopped;
    QTest::newRow("3 with signal") << 3u << true << QList<uint> {2, 1, stopped, stopped} << 3;
    QTest::newRow("3 without signal") << 3u << false << QList<uint> {2, 1, 0, 0} << 0;
    QTest::newRow("1 with signal") << 1u << true << QList<uint> {stopped, stopped} << 1;
    QTest::newRow("0 with signal") << 0u << true << QList<uint> {stopped} << 1;
    QTest::newRow("stopped") << stopped << true << QList<uint> {stopped, stopped} << 0;
}

void TestCyclicHandler::timerTick()
{
    QFETCH(uint, start);
    QFETCH(bool, signalAtExpiry);
    QFETCH(QList<uint>, counts);
    QFETCH(int, endAtTick);
    TimerSoftware timer;
    timer.setSignalAtExpiry(signalAtExpiry);
    timer.value() = start;
    QCOMPARE(timer.startValue(), start);
    QSignalSpy ends(&timer, &TimerSoftware::timerEnd);
    for (int i = 0; i < counts.size(); ++i) {
        timer.tick();
        QCOMPARE(timer.value().get(), counts.at(i));
        QCOMPARE(ends.count(), endAtTick && i + 1 >= endAtTick ? 1 : 0);
    }
    QCOMPARE(timer.isActive(), counts.last() != TimerSoftware::Stopped);
}

void TestCyclicHandler::allocationOrder()
{
    const auto none = [](unsigned) {};
    QCOMPARE(m_handler->allocCyclicEvent(0, 0, 100, 0, none, 5000), boost::optional<unsigned>(15));
    QCOMPARE(m_handler->allocCyclicEvent(0, 0, 100, 1, none, 5000), boost::optional<unsigned>(13));
    QCOMPARE(m_handler->allocCyclicEvent(0, 0, 100, 0, none, 5000), boost::optional<unsigned>(14));
    QVERIFY(!m_handler->allocCyclicEvent(0, 0, 0, 0, none, 5000));
    for (unsigned expected = 12;; --expected) {
        QCOMPARE(m_handler->allocCyclicEvent(0, 0, 100, 0, none, 5000), boost::optional<unsigned>(expected));
        if (expected == 0)
            break;
    }
    // All 16 are busy.
    QVERIFY(!m_handler->allocCyclicEvent(0, 0, 100, 0, none, 5000));
    // Unknown ids and ids without a slot return at once.
    m_handler->stopCyclicEvent(3);
    m_handler->stopCyclicEvent(16);
    m_handler->stopCyclicEvent(-1);
}

void TestCyclicHandler::periodKeepsToItsGrid()
{
    // 3 s keep the suite fast; the same check over 10 s on an idle machine is
    // ORVIX_CYCLIC_SECONDS=10.
    const int seconds = qEnvironmentVariableIsSet("ORVIX_CYCLIC_SECONDS")
        ? qEnvironmentVariableIntValue("ORVIX_CYCLIC_SECONDS")
        : 3;
    const unsigned period = 100;
    const qint64 periodTicks = period * 50;
    QMutex mutex;
    QList<qint64> wakes;
    const qint64 phase = DateTime::getDateTime();
    const auto slot = m_handler->allocCyclicEvent(0, phase, period, 0,
                                                  [&](unsigned) {
                                                      const qint64 now = DateTime::getDateTime();
                                                      QMutexLocker locker(&mutex);
                                                      wakes.append(now);
                                                  },
                                                  5000);
    QVERIFY(slot);
    m_handler->setCyclicEvent(CyclicHandler::RunningTimeEvent, slot);
    QTest::qWait(seconds * 1000);
    m_handler->stopCyclicEvent(CyclicHandler::RunningTimeEvent);

    QMutexLocker locker(&mutex);
    const int expected = seconds * 1000 / int(period);
    QVERIFY2(wakes.size() >= expected - 2 && wakes.size() <= expected + 1, qPrintable(QString::number(wakes.size())));
    QList<qint64> offsets;
    for (qint64 wake : std::as_const(wakes))
        offsets.append((wake - phase) % periodTicks);
    // The wakes keep their place on the period grid (where the slot began within
    // its window): the late ones are no later than the early ones (medians, so one wake delayed by a busy machine does not count).
    const auto median = [](QList<qint64> values) {
        std::sort(values.begin(), values.end());
        return values.at(values.size() / 2);
    };
    const qint64 early = median(offsets.mid(1, 7));
    const qint64 late = median(offsets.mid(offsets.size() - 7));
    qInfo("%lld wakes, drift %lld ticks", qint64(wakes.size()), late - early);
    QVERIFY2(qAbs(late - early) <= TickTicks,
             qPrintable(QStringLiteral("drift %1 ticks (early %2, late %3)").arg(late - early).arg(early).arg(late)));
}

void TestCyclicHandler::futureStartWaits()
{
    std::atomic_int calls {0};
    const qint64 start = DateTime::getDateTime() + 50000; // in one second
    const auto slot = m_handler->allocCyclicEvent(start, 0, 100, 0, [&](unsigned) { ++calls; }, 5000);
    QVERIFY(slot);
    m_handler->setCyclicEvent(7, slot);
    QTest::qWait(300);
    QCOMPARE(m_handler->slotState(*slot), 0);
    QCOMPARE(calls.load(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(calls.load() > 0, 5000);
    QVERIFY(DateTime::getDateTime() >= start);
    QCOMPARE(m_handler->slotState(*slot), 2);
    m_handler->stopCyclicEvent(7);
}

void TestCyclicHandler::stoppedSlotNeverRunsAgain()
{
    std::atomic_int calls {0};
    const auto slot = m_handler->allocCyclicEvent(0, 0, 10, 0,
                                                  [&](unsigned) {
                                                      ++calls;
                                                      QThread::msleep(15); // slower than its period
                                                  },
                                                  5000);
    QVERIFY(slot);
    m_handler->setCyclicEvent(6, slot);
    QTRY_VERIFY(calls.load() >= 3);
    m_handler->stopCyclicEvent(6);
    QVERIFY(!m_handler->cyclicEvent(6));
    const int after = calls.load();
    QTest::qWait(200);
    QCOMPARE(calls.load(), after);

    // The slot is free again and runs its new callback only.
    std::atomic_int newCalls {0};
    const auto again = m_handler->allocCyclicEvent(0, 0, 10, 0, [&](unsigned) { ++newCalls; }, 5000);
    QCOMPARE(again, slot);
    QTRY_VERIFY(newCalls.load() >= 2);
    QCOMPARE(calls.load(), after);
    m_handler->setCyclicEvent(6, again);
    m_handler->stopCyclicEvent(6);
}

void TestCyclicHandler::softwareTimersCountOnTheTick()
{
    TimerSoftware *ending = application->timer(5);
    TimerSoftware *holding = application->timer(34);
    ending->setSignalAtExpiry(true);
    QSignalSpy ends(ending, &TimerSoftware::timerEnd);
    ending->value() = 10;
    holding->value() = 3;
    QTRY_COMPARE(ends.count(), 1);
    QCOMPARE(ending->value().get(), TimerSoftware::Stopped);
    QVERIFY(!ending->isActive());
    QTRY_COMPARE(holding->value().get(), 0u);
    QTest::qWait(50);
    QCOMPARE(holding->value().get(), 0u);
    QVERIFY(holding->isActive());
    QCOMPARE(ends.count(), 1);
    holding->stop();
}

void TestCyclicHandler::timerEndMayRestartTheTimer()
{
    // The receiver runs in the scheduler's thread, on the tick itself: it reads
    // the scheduler and starts the timer again for a second round.
    TimerSoftware *timer = application->timer(6);
    timer->setSignalAtExpiry(true);
    std::atomic_int ends {0};
    std::atomic_int state {-2};
    const auto connection = connect(
        timer, &TimerSoftware::timerEnd, timer,
        [&] {
            state = m_handler->slotState(0);
            if (++ends == 1)
                timer->value() = 3;
        },
        Qt::DirectConnection);
    timer->value() = 3;
    QTRY_COMPARE(ends.load(), 2);
    QVERIFY(state.load() >= 0);
    QCOMPARE(timer->value().get(), TimerSoftware::Stopped);
    disconnect(connection);
    timer->setSignalAtExpiry(false);
}

void TestCyclicHandler::callbackStopsItsOwnSlot()
{
    std::atomic_int calls {0};
    const auto slot = m_handler->allocCyclicEvent(0, 0, 10, 0,
                                                  [&](unsigned) {
                                                      if (++calls == 2)
                                                          m_handler->stopCyclicEvent(7);
                                                  },
                                                  5000);
    QVERIFY(slot);
    m_handler->setCyclicEvent(7, slot);
    QTRY_COMPARE(calls.load(), 2);
    QTRY_VERIFY(!m_handler->cyclicEvent(7));
    QTest::qWait(100);
    QCOMPARE(calls.load(), 2);
    // The slot is free again for the next user.
    const auto again = m_handler->allocCyclicEvent(0, 0, 10, 0, [](unsigned) {}, 5000);
    QVERIFY(again);
    m_handler->setCyclicEvent(7, again);
    m_handler->stopCyclicEvent(7);
}

QTEST_GUILESS_MAIN(TestCyclicHandler)
#include "tst_cyclichandler.moc"
