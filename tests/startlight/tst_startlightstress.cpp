// The start light's 100 ms step against the GUI thread's stop, mode and
// status changes, with the boards' and the screen's readers of the lamps and
// the countdown text beside them. Built for ThreadSanitizer on its own
// (fuzz/semastandalone.cpp): no application and no race, a cyclic handler
// whose worker thread plays the step's slot, and std::thread for the other
// callers, so that the sanitizer sees every hand-over between the threads.

#include "cyclichandler.h"
#include "datetime.h"
#include "sema.h"
#include "tickclock.h"

#include <QTest>

#include <atomic>
#include <thread>

using namespace Vq::Kov3::UI;

namespace {

using E = SemaEnum;

// Wall time fixed; the stepping thread moves the monotonic time on, so that
// whole sequences play within the run.
class StressClock : public TickClock::Source
{
public:
    QDateTime wallClock() const override { return QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC); }
    qint64 monotonicNanoseconds() const override { return nanos.load(); }
    void advance(qint64 ticks) { nanos += ticks * 20000; }
    std::atomic<qint64> nanos {0};
};

} // namespace

class TestStartLightStress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { TickClock::setSource(nullptr); }
    void changesRaceTheStep_data();
    void changesRaceTheStep();
    void modelsResetRacesTheJobs();
};

void TestStartLightStress::changesRaceTheStep_data()
{
    QTest::addColumn<int>("otherMode");
    QTest::newRow("manual and automatic start") << int(E::SEQUENCE_MODE_AUTOSTART);
    QTest::newRow("manual and automatic sequence") << int(E::SEQUENCE_MODE_AUTO);
}

// 10,000 changes from this thread (each mode change and each activation under
// the state lock as QML takes it; the off look and the board type as the
// settings page sets them), while the handler's slot and a second caller
// step the light and a reader takes what the boards and the screen show:
// nothing hangs, and the light ends stopped and dark with its slot released.
void TestStartLightStress::changesRaceTheStep()
{
    QFETCH(int, otherMode);
    auto clock = std::make_shared<StressClock>();
    TickClock::setSource(clock);
    CyclicHandler handler;
    handler.process();
    Sema light(nullptr);
    light.setCyclicHandler(&handler);
    light.setRunJobsInline(true);
    light.isInternalSound = false;
    // An automatic sequence needs its first start and the grid.
    const qint64 start = DateTime::getDateTime() + 5 * Sema::TicksPerSecond;
    light.startDate = start - start % Sema::TicksPerDay;
    light.startTime = start % Sema::TicksPerDay;
    light.setRepetitionTimeOf(light.getSequenceType(0), 20 * Sema::TicksPerSecond);

    std::atomic<int> sounds {0};
    connect(&light, &Sema::soundPlayed, &light, [&sounds] { ++sounds; }, Qt::DirectConnection);
    std::atomic<bool> done {false};
    // The light's own direct calls of the step, with the time running fast.
    std::thread stepper([&] {
        while (!done.load()) {
            clock->advance(Sema::TicksPerSecond / 10);
            light.countdownStep(0);
        }
    });
    // The boards read the light through its text, the screen its lamps.
    std::thread reader([&] {
        QString text;
        int color = 0;
        while (!done.load()) {
            light.getDisplayText(text, color);
            light.lamps();
            light.numOfPixels();
            light.getNextStart();
            light.sequenceStatus();
        }
    });
    for (int i = 0; i < 10000; ++i) {
        switch (i % 7) {
        case 0: light.setSequenceStatus(true); break;
        case 1:
            light.lock();
            light.setActivationTime();
            light.unlock();
            break;
        case 2: light.setIsOff(i % 2); break;
        case 3:
            light.lock();
            light.setSequenceMode(i % 2 ? otherMode : int(E::SEQUENCE_MODE_MANUAL));
            light.unlock();
            break;
        case 4: light.setSequenceStatus(false); break;
        // The settings page: how the light looks while off, and its boards.
        case 5: light.setOffMode(i / 7 % 4); break;
        case 6: light.setSemaTabType(i / 7 % 5); break;
        }
        light.getIsOff();
        light.getSequenceMode();
    }
    done = true;
    stepper.join();
    reader.join();
    light.setSequenceStatus(false);
    QVERIFY(!light.sequenceStatus());
    QVERIFY(light.getIsOff());
    QVERIFY(!handler.cyclicEvent(Sema::StepEvent));
    QVERIFY2(sounds.load() > 0, "no interval fired: the run never reached the sequence");
    handler.quitHandler();
}

// The automatic start's job runs on the thread pool, whose hand-over the
// sanitizer cannot see through Qt; a thread of ours plays the pool here,
// running jobs of fired start intervals while this thread resets the
// light's models as the open race's reset does.
void TestStartLightStress::modelsResetRacesTheJobs()
{
    Sema light(nullptr);
    light.isGenerateStart = true;
    SemaInterval start;
    start.color = E::SEMA_COLOR_GREEN;
    const Sema::JobSnapshot snapshot {DateTime::getDateTime(), 12u, 1u};
    std::atomic<bool> done {false};
    std::thread pool([&] {
        while (!done.load())
            light.startEventJob(true, start, boost::none, snapshot);
    });
    for (int i = 0; i < 10000; ++i) {
        light.onResetModels();
        light.setModels(nullptr, nullptr);
    }
    done = true;
    pool.join();
    QVERIFY(!light.sequenceStatus());
}

QTEST_GUILESS_MAIN(TestStartLightStress)
#include "tst_startlightstress.moc"
