// The start light over an open stopwatch race: the interval tables and their
// presets, the sequence step driven by a test clock, the automatic starts
// that reach the stopwatch, the start checks, the stop paths racing the step,
// and the automatic-sequence dialog against a test box.

#include "stopwatchfixture.h"

#include "cyclichandler.h"
#include "datetime.h"
#include "inputbox.h"
#include "printer.h"
#include "sema.h"
#include "tickclock.h"

#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <thread>

using namespace stopwatchfixture;

namespace Vq::Kov3::UI {

// Puts the light in a chosen state without running a sequence up to it.
class SemaTestAccess
{
public:
    static void arm(Sema *sema, qint64 nextStart, int interval, bool off)
    {
        QMutexLocker locker(&sema->stateMutex);
        sema->nextStart = nextStart;
        sema->currentInterval = interval;
        sema->isOff = off;
    }
    static void setActivation(Sema *sema, qint64 ticks) { sema->activationTime = ticks; }
    static boost::optional<qint64> redTrackStart(Sema *sema) { return sema->redTrackStart; }
};

} // namespace Vq::Kov3::UI

namespace {

using E = SemaEnum;

// Wall time fixed, advanced only by the test.
class LightClock : public TickClock::Source
{
public:
    QDateTime wallClock() const override { return QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC); }
    qint64 monotonicNanoseconds() const override { return nanos.load(); }
    void advance(qint64 ticks) { nanos += ticks * 20000; }
    std::atomic<qint64> nanos {0};
};

// The start-light box of the dialog: shows its five lines and answers with
// the next scripted key.
class TestBox : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void setVisible(const QVariant &rep, const QVariant &time, const QVariant &seq, const QVariant &onOff,
                                const QVariant &quit)
    {
        log->shown.append(QStringList {rep.toString(), time.toString(), seq.toString(), onOff.toString(), quit.toString()});
        if (!keys || keys->isEmpty())
            return;
        const int key = keys->takeFirst();
        QTimer::singleShot(0, this, [this, key] { Q_EMIT setResult(key); });
    }
    Q_INVOKABLE void setClose() { ++log->closed; }

    // What every box of one dialog showed, kept beyond the boxes it deletes.
    struct Log
    {
        QList<QStringList> shown;
        int closed = 0;
        int made = 0;
    };
    std::shared_ptr<Log> log;
    std::shared_ptr<QList<int>> keys;

Q_SIGNALS:
    void setResult(int key);
};

constexpr int F1 = 16777264, F2 = 16777265, F3 = 16777266, F4 = 16777267, F5 = 16777268, Menu = 16777301;

qint64 second(qint64 ticks)
{
    return ticks - ticks % S;
}

} // namespace

class TestStartLight : public QObject, public Fixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplication("OrvixStartLight"); }
    void cleanupTestCase() { tearDownApplication(); }
    void init();
    void cleanup();

    void presets_data();
    void presets();
    void repetitionMinimum();
    void autoSequence();
    void falseStart_data();
    void falseStart();
    void trackCheck_data();
    void trackCheck();
    void stopsRaceTheStep();
    void dialog_data();
    void dialog();
    void dialogWithoutBox();

private:
    Sema *sema() const { return m_race->getSema(); }
    // Steps the clock and the light every 100 ms up to the tick value.
    void runUntil(qint64 until);

    std::shared_ptr<LightClock> m_clock;
    CyclicHandler m_handler; // never started: the test plays the step itself
    qint64 m_base = 0;
};

void TestStartLight::init()
{
    m_clock = std::make_shared<LightClock>();
    TickClock::setSource(m_clock);
    m_base = DateTime::getDateTime();
    newRace(3);
    openRace();
    sema()->setCyclicHandler(&m_handler);
    sema()->setModels(m_race->getDisplayboard(), events());
    sema()->setRunJobsInline(true);
    // The tones are heard through the signal only.
    sema()->isInternalSound = false;
}

void TestStartLight::cleanup()
{
    dropRace();
    TickClock::setSource(nullptr);
}

void TestStartLight::runUntil(qint64 until)
{
    while (DateTime::getDateTime() < until) {
        m_clock->advance(5000);
        sema()->countdownStep(0);
    }
}

// Each preset under its type: its number of intervals, first and last time,
// and the minimum repetition time it gives in the automatic mode.
void TestStartLight::presets_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("firstTime");
    QTest::addColumn<qint64>("lastTime");
    QTest::addColumn<qint64>("minimum");
    QTest::newRow("alpine") << 0 << 9 << -10 * S << 10 * S << 20 * S;
    QTest::newRow("nordic") << 1 << 9 << -10 * S << 10 * S << 20 * S;
    QTest::newRow("nordic 15") << 2 << 9 << -12 * S << 2 * S << 15 * S;
    QTest::newRow("rally") << 3 << 8 << -10 * S << 21 * S << 31 * S;
    QTest::newRow("shakedown") << 4 << 8 << -10 * S << 16 * S << 26 * S;
    QTest::newRow("personal 1") << 5 << 0 << 0LL << 0LL << 0LL;
    QTest::newRow("up hill no countdown") << 8 << 3 << -10 * S << 11 * S << 21 * S;
    QTest::newRow("up hill countdown") << 9 << 8 << -10 * S << 11 * S << 21 * S;
}

void TestStartLight::presets()
{
    QFETCH(int, type);
    QFETCH(int, count);
    QFETCH(qint64, firstTime);
    QFETCH(qint64, lastTime);
    QFETCH(qint64, minimum);
    Sema light(nullptr);
    const QVariantList times = light.getListIntervalTime(type);
    QCOMPARE(times.size(), count);
    if (count) {
        QCOMPARE(times.first().toLongLong(), firstTime);
        QCOMPARE(times.last().toLongLong(), lastTime);
    }
    QCOMPARE(light.getListSequenceType(), QVariantList {0});
    QVERIFY(!light.repetitionTime().isValid());
    QCOMPARE(light.repetitionTimeString(), QString());
    light.sequenceMode = E::SEQUENCE_MODE_AUTO;
    QCOMPARE(light.repetitionTimeString(), QStringLiteral("--:--:--"));
    light.clearSequenceType();
    light.getSequenceType(0);
    light.setSequenceType(0, type);
    QCOMPARE(light.getMinRepetitionTime(), minimum);
    // The identifiers towards the display clock, the type 2 one in lower case.
    QCOMPARE(light.getIdSequenceType(2), QStringLiteral("99a229cb-3366-44f3-a29f-de19136cbc34"));
    QCOMPARE(light.getStringSequenceType(10), QString());
    // A preset overwrites its indexes only.
    light.setIntervalTime(8, 3, 99);
    light.configurationRally(3);
    QCOMPARE(light.getIntervalTime(8, 3), qint64(99));
}

// A repetition time below the minimum is shown and removed; the minimum stays.
void TestStartLight::repetitionMinimum()
{
    Sema light(nullptr);
    light.sequenceMode = E::SEQUENCE_MODE_AUTO;
    QSignalSpy message(application.data(), &Application::showMessageBox);
    light.setRepetitionTime(qlonglong(20 * S));
    light.calculateRepetitionTime();
    QCOMPARE(light.repetitionTime().toLongLong(), 20 * S);
    QCOMPARE(message.count(), 0);
    light.setRepetitionTime(qlonglong(20 * S - 1));
    light.calculateRepetitionTime();
    QVERIFY(!light.repetitionTime().isValid());
    QCOMPARE(message.count(), 1);
    QVERIFY(message.first().first().toString().endsWith(QStringLiteral("00:00:20")));
    // A start time written with a date keeps the time of day only.
    light.setStartTime(qlonglong(3 * Sema::TicksPerDay + 10 * 3600 * S));
    QCOMPARE(light.getStartTime().toLongLong(), 10 * 3600 * S);
}

// An automatic Alpine-ski sequence repeated every 25 s: every interval sounds
// in its own second, each start lies on the grid, and the stopwatch stores one
// automatic start per repetition.
void TestStartLight::autoSequence()
{
    const qint64 start = second(m_base) + 30 * S;
    const qint64 repetition = 25 * S;
    Sema *light = sema();
    light->setSequenceMode(E::SEQUENCE_MODE_AUTO);
    light->isGenerateStart = true;
    light->setStartTime(qlonglong(DateTime::getTimeOfDay(start)));
    light->setStartDate(qlonglong(start - DateTime::getTimeOfDay(start)));
    light->setRepetitionTime(qlonglong(repetition));
    QList<QPair<qint64, uint>> sounds;
    connect(light, &Sema::soundPlayed, this,
            [&sounds](uint frequency, uint) { sounds << qMakePair(DateTime::getDateTime(), frequency); },
            Qt::DirectConnection);
    light->setSequenceStatus(true);
    QVERIFY(light->sequenceStatus());
    QVERIFY(!light->getIsOff());
    QCOMPARE(light->getNextStart(), boost::optional<qint64>(start));

    runUntil(start + 2 * repetition + 12 * S);
    QCOMPARE(light->getNextStart(), boost::optional<qint64>(start + 3 * repetition));
    const QList<QPair<int, uint>> perSequence {{-10, 460}, {-5, 922}, {-4, 922}, {-3, 922},
                                               {-2, 922},  {-1, 922}, {0, 1840}};
    QCOMPARE(sounds.size(), 3 * perSequence.size());
    for (int i = 0; i < sounds.size(); ++i) {
        const qint64 planned = start + (i / perSequence.size()) * repetition + perSequence.at(i % perSequence.size()).first * S;
        QCOMPARE(second(sounds.at(i).first), planned);
        QCOMPARE(sounds.at(i).second, perSequence.at(i % perSequence.size()).second);
    }
    // The final silent interval put the lamps out; the next start waits.
    QVERIFY(!light->lamps().red && !light->lamps().green);

    QTRY_COMPARE_WITH_TIMEOUT(events()->count(false, boost::none), 3, 20000);
    QList<qint64> stored;
    for (int i = 0; i < events()->rowCount(); ++i)
        stored << events()->get(i)->getTicks().value_or(0);
    std::sort(stored.begin(), stored.end());
    QCOMPARE(stored, (QList<qint64> {start, start + repetition, start + 2 * repetition}));

    // Stopping the light ends the sequence and blanks the countdown.
    light->setSequenceStatus(false);
    QVERIFY(!light->sequenceStatus());
    QVERIFY(light->getIsOff());
    QCOMPARE(light->getDisplayTextOnly(), QString());
}

void TestStartLight::falseStart_data()
{
    QTest::addColumn<qint64>("offset");       // impulse - planned start
    QTest::addColumn<int>("physical");        // 5: start key; 1: start line
    QTest::addColumn<int>("interval");        // the step's next interval
    QTest::addColumn<bool>("withAuto");       // an automatic start is stored
    QTest::addColumn<bool>("generate");
    QTest::addColumn<bool>("skipOutOfWindow");
    QTest::addColumn<bool>("off");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<qint64>("autoFlags");    // -1: none stored
    QTest::addColumn<qint64>("impulseFlags"); // flags of the stored impulse, -1: none

    const qint64 skipped = 0x1408000;
    QTest::newRow("early, automatic start made skipped") << qint64(-15000) << 5 << 6 << true << true << false << false
                                                          << true << "SCART IN " << qint64(0x801 | skipped) << qint64(0x1);
    QTest::newRow("late, outside the window") << qint64(100000) << 5 << 8 << true << true << false << false << true
                                              << "SCART OUT" << qint64(0x801) << qint64(0x1 | skipped);
    QTest::newRow("early without an automatic start") << qint64(-15000) << 5 << 6 << false << true << false << false
                                                      << false << "SCART IN " << qint64(-1) << qint64(-1);
    QTest::newRow("no automatic starts made") << qint64(-15000) << 5 << 6 << true << false << false << false << false
                                              << "SCART IN " << qint64(0x801) << qint64(-1);
    QTest::newRow("light off, line impulse skipped") << qint64(-15000) << 1 << 6 << false << true << true << true
                                                     << true << "" << qint64(-1) << qint64(0x8000);
    QTest::newRow("light off, key left to the program") << qint64(-15000) << 5 << 6 << false << true << true << true
                                                        << false << "" << qint64(-1) << qint64(-1);
}

void TestStartLight::falseStart()
{
    QFETCH(qint64, offset);
    QFETCH(int, physical);
    QFETCH(int, interval);
    QFETCH(bool, withAuto);
    QFETCH(bool, generate);
    QFETCH(bool, skipOutOfWindow);
    QFETCH(bool, off);
    QFETCH(bool, handled);
    QFETCH(QString, printed);
    QFETCH(qint64, autoFlags);
    QFETCH(qint64, impulseFlags);

    const qint64 start = second(m_base) + 60 * S;
    Sema *light = sema();
    light->isCheckFalseStart = true;
    light->isGenerateStart = generate;
    light->isSkipOutOfWindow = skipOutOfWindow;
    SemaTestAccess::arm(light, start, interval, off);
    if (withAuto)
        QVERIFY(events()->storeTime(boost::none, 1, 1, 0, 9, start, 0x801));
    Printer printer;
    printer.setIsEnabled(true);
    light->setPrinter(&printer);
    QString text;
    connect(&printer, &Printer::newText, this, [&text](const QString &t, bool) { text += t; },
            Qt::DirectConnection);

    auto impulse = QSharedPointer<Entities::Event>::create();
    impulse->setTicks(start + offset);
    impulse->setPhysicalChannel(physical);
    impulse->setLogicalChannel(0);
    impulse->setRun(1);
    QCOMPARE(light->checkFalseStart(impulse, 1u, 1), handled);
    if (!printed.isEmpty())
        QVERIFY2(text.contains(printed), qPrintable(text));
    else
        QVERIFY2(!text.contains(QStringLiteral("SCART")), qPrintable(text));

    qint64 foundAuto = -1, foundImpulse = -1;
    for (int i = 0; i < events()->rowCount(); ++i) {
        const auto e = events()->get(i);
        const qint64 flags = e->getFlag() & 0x7FFFFFFF & ~qint64(Dal::EventFlags::RAW_EVENT_CONFIRMED_FLAG | Dal::EventFlags::OWNER_FLAG);
        if (e->getPhysicalChannel() == 9)
            foundAuto = flags & (0x801 | 0x1408000);
        else
            foundImpulse = flags & (0x801 | 0x1408000);
    }
    QCOMPARE(foundAuto, autoFlags);
    QCOMPARE(foundImpulse, impulseFlags);
    light->setPrinter(nullptr);
}

// The track check of a red-track impulse against its start (the reference).
void TestStartLight::trackCheck_data()
{
    QTest::addColumn<qint64>("difference");
    QTest::addColumn<int>("alarms");
    QTest::newRow("judged delay") << qint64(2500) << 0;
    QTest::newRow("before the start: false start") << qint64(-2500) << 1;
    QTest::newRow("not judged: kept for later") << qint64(10000) << 0;
}

void TestStartLight::trackCheck()
{
    QFETCH(qint64, difference);
    QFETCH(int, alarms);
    Sema *light = sema();
    light->setSetTimeFalseStart(100); // 5000 ticks
    QSignalSpy sounds(light, &Sema::soundPlayed);
    auto reference = QSharedPointer<Entities::Event>::create();
    reference->setTicks(m_base);
    auto impulse = QSharedPointer<Entities::Event>::create();
    impulse->setTicks(m_base + difference);
    impulse->setLogicalChannel(65527);
    QVERIFY(light->checkFalseStart(impulse, boost::none, 1, &reference));
    QCOMPARE(sounds.count(), alarms);
    const bool kept = difference >= 5000;
    QCOMPARE(bool(SemaTestAccess::redTrackStart(light)), kept);
    // Nothing set: the program judges its impulses itself.
    light->setSetTimeFalseStart(0);
    QVERIFY(!light->checkFalseStart(impulse, boost::none, 1, &reference));
}

// Stop, mode and status changes while the real 100 ms step runs on the
// handler's thread, the state held by the GUI thread meanwhile: nothing hangs
// and the light ends inactive and off.
void TestStartLight::stopsRaceTheStep()
{
    TickClock::setSource(nullptr);
    QThread thread;
    auto *handler = new CyclicHandler();
    handler->moveToThread(&thread);
    connect(&thread, &QThread::started, handler, &CyclicHandler::process);
    connect(&thread, &QThread::finished, handler, &QObject::deleteLater);
    thread.start();
    Sema *light = sema();
    light->setCyclicHandler(handler);
    std::atomic<bool> done {false};
    // A second caller of the step, as the light's own direct calls are.
    std::thread stepper([&] {
        while (!done.load())
            light->countdownStep(0);
    });
    for (int i = 0; i < 10000; ++i) {
        switch (i % 5) {
        case 0: light->setSequenceStatus(true); break;
        case 1:
            light->lock();
            light->setActivationTime();
            light->unlock();
            break;
        case 2: light->setIsOff(true); break;
        case 3:
            light->lock();
            light->setSequenceMode(i % 2 ? E::SEQUENCE_MODE_AUTOSTART : E::SEQUENCE_MODE_MANUAL);
            light->unlock();
            break;
        case 4: light->setSequenceStatus(false); break;
        }
    }
    done = true;
    stepper.join();
    light->setSequenceStatus(false);
    QVERIFY(!light->sequenceStatus());
    QVERIFY(light->getIsOff());
    QVERIFY(!handler->cyclicEvent(Sema::StepEvent));
    QMetaObject::invokeMethod(handler, "quitHandler", Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    light->setCyclicHandler(&m_handler);
}

void TestStartLight::dialog_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("inputKey");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("sequenceType");
    QTest::addColumn<QVariant>("repetition");
    QTest::addColumn<QVariant>("startTime");
    QTest::addColumn<bool>("off");

    const int A = E::SEQUENCE_MODE_AUTO, AS = E::SEQUENCE_MODE_AUTOSTART;
    const QVariant none;
    QTest::newRow("F3 steps the type") << A << QList<int> {F3, F5} << 0 << "" << 1 << none << none << true;
    QTest::newRow("F3 seven times comes back") << A << QList<int> {F3, F3, F3, F3, F3, F3, F3, Menu} << 0 << "" << 0
                                               << none << none << true;
    QTest::newRow("F1 confirmed") << A << QList<int> {F1, F5} << F2 << "00:01:30" << 0 << QVariant(qlonglong(90 * S))
                                  << none << true;
    QTest::newRow("F1 with Enter") << A << QList<int> {F1, F5} << 16777220 << "00:01:30" << 0
                                   << QVariant(qlonglong(90 * S)) << none << true;
    QTest::newRow("F1 cancelled") << A << QList<int> {F1, F5} << F1 << "00:01:30" << 0 << none << none << true;
    QTest::newRow("F1, input box not shown") << A << QList<int> {F1, F5} << 0 << "00:01:30" << 0 << none << none << true;
    QTest::newRow("F2 confirmed") << A << QList<int> {F2, F5} << F2 << "10:15:00" << 0 << none
                                  << QVariant(qlonglong(1845000000)) << true;
    QTest::newRow("F2 zero changes nothing") << A << QList<int> {F2, F5} << F2 << "00:00:00" << 0 << none << none << true;
    QTest::newRow("autostart: F4 switches on") << AS << QList<int> {F4, F5} << 0 << "" << 0 << none << none << false;
    QTest::newRow("autostart: F1 to F3 do nothing") << AS << QList<int> {F1, F2, F3, Menu} << F2 << "00:01:30" << 0
                                                    << none << none << true;
    QTest::newRow("manual: nothing shown") << int(E::SEQUENCE_MODE_MANUAL) << QList<int> {F3, F5} << 0 << "" << 0
                                           << none << none << true;
}

void TestStartLight::dialog()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, keys);
    QFETCH(int, inputKey);
    QFETCH(QString, typed);
    QFETCH(int, sequenceType);
    QFETCH(QVariant, repetition);
    QFETCH(QVariant, startTime);
    QFETCH(bool, off);

    Sema *light = sema();
    light->setSequenceMode(mode);
    SemaTestAccess::setActivation(light, m_base);
    auto script = std::make_shared<QList<int>>(keys);
    auto log = std::make_shared<TestBox::Log>();
    light->setBoxFactory([log, script]() -> QObject * {
        auto *box = new TestBox;
        box->keys = script;
        box->log = log;
        ++log->made;
        return box;
    });
    application->inputBox()->setScript([inputKey, typed](const QString &, QString &text, const QStringList &) {
        if (inputKey != 0)
            text = typed;
        return inputKey;
    });
    light->modifyAutoSequence();
    QCoreApplication::processEvents();
    application->inputBox()->setScript({});

    if (mode == E::SEQUENCE_MODE_MANUAL) {
        QCOMPARE(log->made, 0);
    } else {
        QVERIFY(!log->shown.isEmpty());
        // Each input box closes the box it replaces; the last one closes on leaving.
        QCOMPARE(log->closed, log->made);
        const QStringList first = log->shown.first();
        if (mode == E::SEQUENCE_MODE_AUTO)
            QCOMPARE(first, (QStringList {"Rep:--:--:--", "Time:--:--:--", "Seq:Alpine ski", "OFF", "Quit"}));
        else
            QCOMPARE(first, (QStringList {"", "", "", "OFF", "Quit"}));
    }
    QCOMPARE(light->getSequenceType(0), sequenceType);
    QCOMPARE(light->repetitionTime(), repetition);
    QCOMPARE(light->getStartTime(), startTime);
    if (startTime.isValid())
        QCOMPARE(light->getStartDate().toLongLong(), DateTime::getDate());
    QCOMPARE(light->getIsOff(), off);
}

// No box (this build's main window offers none): the dialog ends at once.
void TestStartLight::dialogWithoutBox()
{
    Sema *light = sema();
    light->setSequenceMode(E::SEQUENCE_MODE_AUTO);
    SemaTestAccess::setActivation(light, m_base);
    light->modifyAutoSequence();
    light->setBoxFactory([]() -> QObject * { return nullptr; });
    light->modifyAutoSequence();
    QCOMPARE(light->getSequenceType(0), 0);
    QVERIFY(light->getIsOff());
}

QTEST_MAIN(TestStartLight)
#include "tst_startlight.moc"
