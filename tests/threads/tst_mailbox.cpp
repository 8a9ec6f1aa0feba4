#include "testapplication.h"
#include "utils.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>
#include <vector>

using namespace Vq::Kov3::UI;

class TestMailbox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { createTestApplication(); }
    void cleanupTestCase() { application.reset(); }

    void contention_data();
    void contention();
    void takeTimesOutEmpty();
    void takeReturnsPendingAtOnce();
    void takeWithoutLimitWaitsForPost();
    void acknowledgementWakesPoster();
    void takeBlockingServesEvents();
    void find_data();
    void find();
    void semaphores();
    void processEventsRounds_data();
    void processEventsRounds();
    void nestedProcessEventsKeepsMark();
};

void TestMailbox::contention_data()
{
    QTest::addColumn<int>("producers");
    QTest::addColumn<int>("perProducer");
    QTest::newRow("2 x 2000") << 2 << 2000;
    QTest::newRow("8 x 500") << 8 << 500;
}

void TestMailbox::contention()
{
    QFETCH(int, producers);
    QFETCH(int, perProducer);
    Mailbox<MailboxCommand> mailbox;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back(QThread::create([&mailbox, p, perProducer]() {
            for (int i = 0; i < perProducer; ++i) {
                MailboxCommand item;
                item.command = p;
                item.value1 = i;
                mailbox.post(item);
                if (i % 64 == 0)
                    QThread::yieldCurrentThread();
            }
        }));
    }
    for (auto &thread : threads)
        thread->start();

    QVector<int> next(producers, 0);
    int received = 0;
    const int total = producers * perProducer;
    while (received < total) {
        const auto item = mailbox.take(2000);
        QVERIFY2(item, "a posted command never arrived");
        QVERIFY(item->command >= 0 && item->command < producers);
        // Each producer's commands arrive once each, in the order posted.
        QCOMPARE(item->value1.toInt(), next[item->command]);
        ++next[item->command];
        ++received;
    }
    for (auto &thread : threads)
        QVERIFY(thread->wait(5000));
    QVERIFY(!mailbox.take(0));
    for (int p = 0; p < producers; ++p)
        QCOMPARE(next[p], perProducer);
}

void TestMailbox::takeTimesOutEmpty()
{
    Mailbox<MailboxCommand> mailbox;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!mailbox.take(50));
    QVERIFY(clock.elapsed() >= 49);
    QVERIFY(clock.elapsed() < 2000);
}

void TestMailbox::takeReturnsPendingAtOnce()
{
    Utils::postMailbox(3, 11, 1);
    Utils::postMailbox(3, 13);
    QElapsedTimer clock;
    clock.start();
    auto first = Utils::takeMailbox(3, 5000);
    auto second = Utils::takeMailbox(3, 5000);
    QVERIFY(clock.elapsed() < 1000);
    QVERIFY(first && second);
    QCOMPARE(first->command, 11);
    QCOMPARE(first->value1, QVariant(1));
    QCOMPARE(second->command, 13);
    QVERIFY(!second->value1.isValid());
    QVERIFY(!Utils::takeMailbox(3, 0));
}

void TestMailbox::takeWithoutLimitWaitsForPost()
{
    Mailbox<MailboxCommand> mailbox;
    std::unique_ptr<QThread> poster(QThread::create([&mailbox]() {
        QThread::msleep(100);
        MailboxCommand item;
        item.command = 5;
        mailbox.post(item);
    }));
    poster->start();
    const auto item = mailbox.take(-1);
    QVERIFY(item);
    QCOMPARE(item->command, 5);
    QVERIFY(poster->wait(5000));
}

void TestMailbox::acknowledgementWakesPoster()
{
    Mailbox<MailboxCommand> mailbox;
    // Nobody takes: the poster gives up on time.
    QVERIFY(!mailbox.postAndWaitTaken(MailboxCommand(), 100));
    QVERIFY(mailbox.take(0));

    std::unique_ptr<QThread> taker(QThread::create([&mailbox]() {
        QThread::msleep(50);
        mailbox.take(5000);
    }));
    taker->start();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(mailbox.postAndWaitTaken(MailboxCommand(), 10000));
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(taker->wait(5000));
}

void TestMailbox::takeBlockingServesEvents()
{
    // The post comes from a timer of this thread: it fires only because the
    // waiting take serves the thread's events.
    QTimer::singleShot(120, this, []() { Utils::postMailbox(0, 4, QStringLiteral("x")); });
    const auto item = Utils::takeMailboxBlocking(0, 50);
    QVERIFY(item);
    QCOMPARE(item->command, 4);
    QCOMPARE(item->value1.toString(), QStringLiteral("x"));
}

void TestMailbox::find_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QVariant>("value1");
    QTest::addColumn<QVariant>("value2");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QVariant>("out1");
    QTest::addColumn<QVariant>("out2");
    QTest::addColumn<int>("left");
    QTest::newRow("any") << -1 << QVariant() << QVariant() << true << true << QVariant() << QVariant() << 3;
    QTest::newRow("command only, kept") << 13 << QVariant() << QVariant() << false << true << QVariant(7)
                                        << QVariant(1) << 3;
    QTest::newRow("command only, removed") << 13 << QVariant() << QVariant() << true << true << QVariant(7)
                                           << QVariant(1) << 2;
    QTest::newRow("by value1") << 13 << QVariant(8) << QVariant() << true << true << QVariant(8) << QVariant(2)
                               << 2;
    QTest::newRow("by both, none") << 13 << QVariant(8) << QVariant(1) << true << false << QVariant(8)
                                   << QVariant(1) << 3;
    QTest::newRow("missing command") << 14 << QVariant() << QVariant() << true << false << QVariant() << QVariant()
                                     << 3;
}

void TestMailbox::find()
{
    QFETCH(int, command);
    QFETCH(QVariant, value1);
    QFETCH(QVariant, value2);
    QFETCH(bool, remove);
    Mailbox<MailboxCommand> mailbox;
    mailbox.post({11, QVariant(), QVariant()});
    mailbox.post({13, 7, 1});
    mailbox.post({13, 8, 2});
    QTEST(mailbox.find(command, value1, value2, remove), "found");
    QTEST(value1, "out1");
    QTEST(value2, "out2");
    QTEST(mailbox.count(), "left");
}

void TestMailbox::semaphores()
{
    QVERIFY(!Utils::semaphoreCount(SIGNAL_RANKING));
    Utils::signalSemaphore(SIGNAL_RANKING);
    Utils::signalSemaphore(SIGNAL_RANKING);
    QVERIFY(Utils::semaphoreCount(SIGNAL_RANKING));
    QVERIFY(Utils::waitSemaphore(SIGNAL_RANKING, 0));
    QVERIFY(Utils::waitSemaphore(SIGNAL_RANKING, 0));
    QVERIFY(!Utils::waitSemaphore(SIGNAL_RANKING, 0));
    QVERIFY(!Utils::semaphoreCount(SIGNAL_RANKING));

    // A waiter without limit is woken by a signal from another thread.
    std::unique_ptr<QThread> signaller(QThread::create([]() {
        QThread::msleep(50);
        Utils::signalSemaphore(SIGNAL_SERIAL_SCHEDULER);
    }));
    signaller->start();
    QVERIFY(Utils::waitSemaphore(SIGNAL_SERIAL_SCHEDULER, -1));
    QVERIFY(signaller->wait(5000));
}

void TestMailbox::processEventsRounds_data()
{
    QTest::addColumn<uint>("mSec");
    QTest::addColumn<uint>("every");
    QTest::addColumn<int>("rounds");
    QTest::newRow("120/50") << 120u << 50u << 2;
    QTest::newRow("30/50") << 30u << 50u << 1;
    QTest::newRow("default") << 50u << 0u << 1;
}

void TestMailbox::processEventsRounds()
{
    QFETCH(uint, mSec);
    QFETCH(uint, every);
    QFETCH(int, rounds);
    // Each round ends with one pass over the pending events: one posted call per
    // round is served, the next one is posted by the previous.
    int served = 0;
    std::function<void()> repost;
    repost = [&]() {
        ++served;
        QMetaObject::invokeMethod(this, repost, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(this, repost, Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    Utils::processEvents(mSec, every);
    const qint64 slept = clock.elapsed();
    QCOMPARE(served, rounds);
    QVERIFY(slept >= qint64(rounds) * (every ? every : mSec) - 1);
    // Leave nothing queued for the next test.
    repost = []() {};
    QCoreApplication::processEvents();
}

void TestMailbox::nestedProcessEventsKeepsMark()
{
    QVERIFY(!Utils::isInLocalEventLoop());
    bool innerSaw = false;
    bool afterInner = false;
    QMetaObject::invokeMethod(
        this,
        [&]() {
            Utils::processEvents(1);
            innerSaw = true;
            afterInner = Utils::isInLocalEventLoop();
        },
        Qt::QueuedConnection);
    Utils::processEvents(1);
    QVERIFY(innerSaw);
    QVERIFY(afterInner);
    QVERIFY(!Utils::isInLocalEventLoop());
}

QTEST_GUILESS_MAIN(TestMailbox)
#include "tst_mailbox.moc"
