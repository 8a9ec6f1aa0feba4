#include "testapplication.h"
#include "threadworker.h"
#include "utils.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace Vq::Kov3::UI;

namespace {

// Ignores quit while its loop runs, until the test lets it go.
class StubbornWorker : public QObject
{
    Q_OBJECT

public:
    static std::atomic_bool release;

public Q_SLOTS:
    void process()
    {
        while (!release)
            QThread::msleep(5);
        Q_EMIT finished();
    }

Q_SIGNALS:
    void quit();
    void finished();
};
std::atomic_bool StubbornWorker::release {false};

// Ends only on the second quit it sees.
class SecondQuitWorker : public ThreadWorker
{
    Q_OBJECT

public:
    void quitHandler() override
    {
        if (++m_quits >= 2)
            ThreadWorker::quitHandler();
    }

private:
    int m_quits = 0;
};

// Sleeps on a semaphore without limit; quit only sets a flag.
class SemaphoreWorker : public QObject
{
    Q_OBJECT

public:
    SemaphoreWorker()
    {
        connect(this, &SemaphoreWorker::quit, this, [this]() { m_quit = true; }, Qt::DirectConnection);
    }

public Q_SLOTS:
    void process()
    {
        while (!m_quit)
            Utils::waitSemaphore(SIGNAL_SERIAL_SCHEDULER, -1);
        Q_EMIT finished();
    }

Q_SIGNALS:
    void quit();
    void finished();

private:
    std::atomic_bool m_quit {false};
};

template<typename T>
T *startWorker(const QString &name)
{
    auto *thread = new QThread;
    thread->setObjectName(name);
    auto *worker = new T;
    worker->moveToThread(thread);
    QObject::connect(thread, &QThread::started, worker, &T::process);
    QObject::connect(worker, &T::finished, thread, &QThread::quit, Qt::DirectConnection);
    thread->start();
    return worker;
}

} // namespace

class TestStopThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { createTestApplication(); }
    void cleanupTestCase() { application.reset(); }

    void honouringWorker_data();
    void honouringWorker();
    void finishedThreadIsReleasedAtOnce();
    void quitIsRepeated();
    void semaphoreWakesWorker();
    void stubbornWorkerIsNeverDeletedWhileRunning();
};

void TestStopThread::honouringWorker_data()
{
    QTest::addColumn<bool>("emitQuit");
    QTest::newRow("stopThread asks") << true;
    QTest::newRow("asked before") << false;
}

void TestStopThread::honouringWorker()
{
    QFETCH(bool, emitQuit);
    ThreadWorker *worker = startWorker<ThreadWorker>(QStringLiteral("Honouring"));
    QPointer<ThreadWorker> watchWorker(worker);
    QPointer<QThread> watchThread(worker->thread());
    if (!emitQuit)
        Q_EMIT worker->quit();
    QElapsedTimer clock;
    clock.start();
    Utils::stopThread(&worker, emitQuit, boost::none, true);
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(worker, nullptr);
    QVERIFY(watchWorker.isNull());
    // Without emitQuit the thread goes through deleteLater.
    QTRY_VERIFY(watchThread.isNull());
}

void TestStopThread::finishedThreadIsReleasedAtOnce()
{
    ThreadWorker *worker = startWorker<ThreadWorker>(QStringLiteral("Finished"));
    QPointer<QThread> watchThread(worker->thread());
    Q_EMIT worker->quit();
    QVERIFY(worker->thread()->wait(5000));
    Utils::stopThread(&worker, false, boost::none, false);
    QCOMPARE(worker, nullptr);
    QVERIFY(watchThread.isNull());
}

void TestStopThread::quitIsRepeated()
{
    // The first quit is ignored; the one repeated after ten waits ends it.
    SecondQuitWorker *worker = startWorker<SecondQuitWorker>(QStringLiteral("Second quit"));
    QPointer<SecondQuitWorker> watchWorker(worker);
    Utils::stopThread(&worker, true, boost::none, true);
    QCOMPARE(worker, nullptr);
    QVERIFY(watchWorker.isNull());
}

void TestStopThread::semaphoreWakesWorker()
{
    SemaphoreWorker *worker = startWorker<SemaphoreWorker>(QStringLiteral("Semaphore"));
    QPointer<SemaphoreWorker> watchWorker(worker);
    QElapsedTimer clock;
    clock.start();
    Utils::stopThread(&worker, true, SIGNAL_SERIAL_SCHEDULER, true);
    QVERIFY(clock.elapsed() < 1000);
    QCOMPARE(worker, nullptr);
    QVERIFY(watchWorker.isNull());
}

void TestStopThread::stubbornWorkerIsNeverDeletedWhileRunning()
{
    StubbornWorker::release = false;
    StubbornWorker *worker = startWorker<StubbornWorker>(QStringLiteral("Stubborn"));
    QPointer<StubbornWorker> watchWorker(worker);
    QPointer<QThread> watchThread(worker->thread());
    QTest::ignoreMessage(QtCriticalMsg, "Thread Stubborn did not stop in time; released once it ends");
    Utils::stopThread(&worker, true, boost::none, true, 12);
    // Given up: the owner's pointer is cleared, both objects are still alive.
    QCOMPARE(worker, nullptr);
    QVERIFY(!watchWorker.isNull());
    QVERIFY(!watchThread.isNull());
    QVERIFY(watchThread->isRunning());
    QTest::qWait(200);
    QVERIFY(!watchWorker.isNull());

    // Once it ends, both go.
    StubbornWorker::release = true;
    QTRY_VERIFY(watchWorker.isNull());
    QTRY_VERIFY(watchThread.isNull());
}

QTEST_GUILESS_MAIN(TestStopThread)
#include "tst_stopthread.moc"
