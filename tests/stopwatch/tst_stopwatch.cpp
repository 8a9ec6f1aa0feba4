// The stopwatch program timing races: impulses go through the event intake
// into the raw-event lists, the program's worker credits them to the rows'
// competitors in its own thread, and the stored events, net times, ranks and
// gaps are checked against a table per race. Then the worker's life with the
// race, and the presets.

#include "stopwatchfixture.h"

#include "kov3enum.h"
#include "result.h"
#include "handlebibnumberthread.h"
#include "infobarmessage.h"
#include "cyclichandlerex.h"
#include "datetime.h"
#include "utils.h"
#include "stenum.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

using namespace stopwatchfixture;
namespace Flags = Dal::EventFlags;

namespace {

// A step of a race: an impulse (channel, seconds after T0) or an operator action.
struct Step
{
    enum Kind { Impulse, StartBib, DNS, DNF, ChangeBib } kind = Impulse;
    int channel = 0;
    double seconds = 0;
    int bib = 0;
    int other = 0;
    bool expected = true;
};

Step imp(int channel, double seconds)
{
    Step s;
    s.channel = channel;
    s.seconds = seconds;
    return s;
}

Step op(Step::Kind kind, int bib, int other = 0, bool expected = true)
{
    Step s;
    s.kind = kind;
    s.bib = bib;
    s.other = other;
    s.expected = expected;
    return s;
}

struct Settings
{
    int startAutoSearch = STEnum::SEARCH_START_AUTO_UP;
    int stopAutoSearch = STEnum::SEARCH_STOP_AUTO_FINISH;
};

// A row's number field as the keypad entry sees it: the shown text, the keys
// it reports, and the slots the entry drives. The operator types by setText
// and press.
class BibField : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString displayText READ displayText NOTIFY displayTextChanged)

public:
    explicit BibField(QObject *parent)
        : QObject(parent)
    {
    }
    QString displayText() const { return m_text; }
    void type(const QString &text)
    {
        m_text = text;
        Q_EMIT displayTextChanged();
    }
    void press(int key) { Q_EMIT keyPressed(key, 0); }
    bool isEditActive() const { return m_editActive; }

public Q_SLOTS:
    void selectAll() {}
    void setText(QVariant text) { type(text.toString()); }
    void setFocus(QVariant) {}
    void setError() {}
    void setActiveFocus() {}
    void setKeyFilter(QVariant) {}
    void setEditActive(QVariant isActive, QVariant, QVariant, QVariant, QVariant)
    {
        m_editActive = isActive.toBool();
    }

Q_SIGNALS:
    void keyPressed(int key, int modifiers);
    void setQuit();
    void displayTextChanged();

private:
    QString m_text;
    bool m_editActive = false;
};

} // namespace

Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(Settings)

class TestStopwatch : public QObject, public Fixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplication("OrvixStopwatch"); }
    void cleanupTestCase() { tearDownApplication(); }
    void cleanup() { dropRace(); }

    void race_data();
    void race();
    void workerLivesWithTheRace();
    void presets_data();
    void presets();
    void rowsOutOfRange();
    void bibEntry_data();
    void bibEntry();
    void closingReleasesBibEntry();
    void runningTimeCountsUp();

private:
    // Asks the bib-entry worker for the keypad on the row's field, as the
    // form does when the field takes the focus; waits until the entry waits.
    void focusRow(int row, BibField *field);
    // Every event of the race, skipped and annulled ones included.
    QList<EventPtr> allEvents() const
    {
        QList<EventPtr> out;
        for (int i = 0; i < events()->rowCount(); ++i)
            out << events()->get(i);
        return out;
    }
    // Waits until the worker has taken every waiting impulse and turned a few times more.
    void settle(int storedEvents);
};

void TestStopwatch::settle(int storedEvents)
{
    QTRY_COMPARE_WITH_TIMEOUT(events()->count(false, boost::none), storedEvents, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(RawEventsListModel::countLiveEvents() == 0, 20000);
    OStopwatchThread *worker = program()->worker();
    const quint64 turns = worker->loopIterations();
    QTRY_VERIFY_WITH_TIMEOUT(worker->loopIterations() >= turns + 3, 20000);
}

// Each race: its settings, its steps in order (each waits for its event), the
// stored events, then per bib of run 1: rank, gap text and net time (ticks).
void TestStopwatch::race_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("results");

    // Two athletes from the start list, laps credited to the one the finish
    // expects and then to the next running one, finishes in start order.
    QTest::newRow("start, laps, stop, bibs from the lists")
        << Settings {}
        << QList<Step> {imp(StartLine, 0), imp(StartLine, 10), imp(LapLine, 30), imp(LapLine, 45),
                        imp(StopLine, 62.5), imp(StopLine, 70)}
        << QStringList {"1/0/0.00/1", "2/0/10.00/1", "1/1/30.00/2", "2/1/45.00/2", "1/65535/62.50/4",
                        "2/65535/70.00/4"}
        << QStringList {"1:2:+2.50:3125000", "2:1::3000000"};

    // The finish takes the athlete who started next after the one who has
    // just arrived; a stop nobody can take is kept as a skipped event under
    // the bib of the last stop.
    Settings lastArrived;
    lastArrived.stopAutoSearch = STEnum::SEARCH_STOP_LAST_ARRIVED;
    QTest::newRow("last arrived, a stop too many")
        << lastArrived
        << QList<Step> {imp(StartLine, 0), imp(StartLine, 5), imp(StartLine, 10), imp(StopLine, 50),
                        imp(StopLine, 53), imp(StopLine, 59), imp(StopLine, 61)}
        << QStringList {"1/0/0.00/1", "2/0/5.00/1", "3/0/10.00/1", "1/65535/50.00/4", "2/65535/53.00/4",
                        "3/65535/59.00/4", "3/65535/61.00/8004"}
        << QStringList {"1:3:+2.00:2500000", "2:1::2400000", "3:2:+1.00:2450000"};

    // DNS and DNF declared by the operator, with the yes of the question.
    QTest::newRow("DNS and DNF")
        << Settings {}
        << QList<Step> {op(Step::DNS, 1), imp(StartLine, 0), imp(StartLine, 20), op(Step::DNF, 2),
                        imp(StopLine, 75)}
        << QStringList {"1/0/-/81", "2/0/0.00/1", "3/0/20.00/1", "2/65535/-/104", "3/65535/75.00/4"}
        << QStringList {"1:0::", "2:0::", "3:1::2750000"};

    // Bibs typed by the operator: the start row takes 7, the finish follows the
    // start; bib 7 becomes 8 on the screen and in the stored events (the
    // event of 7 annulled, a new one for 8); a bib nobody holds is refused.
    Settings manual;
    manual.startAutoSearch = STEnum::SEARCH_START_MANUAL;
    manual.stopAutoSearch = STEnum::SEARCH_STOP_AUTO_START;
    QTest::newRow("typed bibs and a bib change")
        << manual
        << QList<Step> {op(Step::StartBib, 7), imp(StartLine, 0), op(Step::ChangeBib, 7, 8),
                        op(Step::ChangeBib, 99, 5, false), imp(StopLine, 42)}
        << QStringList {"7/0/0.00/21", "8/0/0.00/1", "8/65535/42.00/4"}
        << QStringList {"7:0::", "8:1::2100000"};
}

void TestStopwatch::race()
{
    QFETCH(Settings, settings);
    QFETCH(QList<Step>, steps);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, results);

    newRace(10);
    openRace([&](PrgOStopwatch *p) {
        p->startAutoSearch = settings.startAutoSearch;
        p->stopAutoSearch = settings.stopAutoSearch;
        p->isStopAutoStore = true;
        p->confirmTimeStart = 0;
        p->confirmTimeLap = 0;
        p->confirmTimeStop = 0;
        p->isLapModeAuto = true;
        p->isSkipIsOutAcceptanceWindow = false;
    });
    QVERIFY(program()->worker());
    QTRY_COMPARE(nativeThreadsNamed(QStringLiteral("OStopwatchThread")), 1);
    int count = 0;
    settle(0);
    for (const Step &step : std::as_const(steps)) {
        switch (step.kind) {
        case Step::Impulse:
            send(step.channel, T0 + qint64(step.seconds * S));
            ++count;
            break;
        case Step::StartBib:
            QCOMPARE(program()->checkStartNumber(QString::number(step.bib), true), step.expected);
            break;
        case Step::DNS:
            QMetaObject::invokeMethod(program()->worker(), "onDeclareDNS", Qt::QueuedConnection,
                                      Q_ARG(int, step.bib), Q_ARG(int, 1));
            ++count;
            break;
        case Step::DNF:
            QCOMPARE(program()->declareDNF(step.bib, 1), step.expected);
            count += step.expected ? 1 : 0;
            break;
        case Step::ChangeBib:
            QCOMPARE(program()->changeBibNumber(step.bib, step.other), step.expected);
            // The event changed is kept annulled beside the new one.
            count += step.expected ? 1 : 0;
            break;
        }
        settle(count);
    }

    QStringList actual;
    for (const auto &e : allEvents())
        actual << describe(e);
    std::sort(actual.begin(), actual.end());
    QStringList expectedStored = stored;
    std::sort(expectedStored.begin(), expectedStored.end());
    if (actual != expectedStored)
        qWarning().noquote() << "stored:" << actual.join(QLatin1Char(' '));
    QCOMPARE(actual, expectedStored);

    RankingsListModelEx *live = m_race->getRealTimeRankingModel();
    for (const QString &line : std::as_const(results)) {
        const QStringList f = line.split(QLatin1Char(':'));
        const uint bib = f.at(0).toUInt();
        const int rank = f.at(1).toInt();
        QTRY_COMPARE_WITH_TIMEOUT(live->getRank(bib, 1, 65535), rank, 20000);
        if (rank == 0)
            continue;
        QCOMPARE(live->getGap(bib, 1, 65535).trimmed(), f.at(2));
        const EventPtr stop = events()->findLastEvent(QVariant(), int(bib), 1, 65535, {}, 0,
                                                      quint64(Flags::DEFAULT_EXCLUDED_MASK));
        QVERIFY(stop);
        Result r;
        events()->calcRunResult(QVariant(), 0, 0, 0, stop, 0, r, nullptr, 0);
        QCOMPARE(r.RunTime.value_or(-1), f.at(3).toLongLong());
    }
}

// The worker is born with the program's first screen and ends with the
// race, however often it is opened and closed while impulses arrive; every
// impulse ends up stored once, at the latest when the race is opened again.
void TestStopwatch::workerLivesWithTheRace()
{
    newRace(60);
    constexpr int cycles = 50;
    int sent = 0;
    qint64 at = T0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        openRace({}, cycle == 0);
        QTRY_COMPARE(nativeThreadsNamed(QStringLiteral("OStopwatchThread")), 1);
        for (int i = 0; i < 3; ++i) {
            send(i == 2 ? StopLine : StartLine, at += S);
            ++sent;
        }
        // Close at a different moment of the worker's work each time.
        QTest::qWait(cycle % 7);
        closeRace();
        QCOMPARE(nativeThreadsNamed(QStringLiteral("OStopwatchThread")), 0);
    }
    openRace({}, false);
    QTRY_COMPARE_WITH_TIMEOUT(events()->count(false, boost::none), sent, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(RawEventsListModel::countLiveEvents() == 0, 20000);
    // Each impulse once: no two stored events of the same instant.
    QSet<qint64> instants;
    for (const auto &e : allEvents())
        instants.insert(e->getTicks().value_or(-1));
    QCOMPARE(int(instants.size()), sent);
    closeRace();
    QCOMPARE(nativeThreadsNamed(QStringLiteral("OStopwatchThread")), 0);
}

// The three presets write their own values and leave the others alone.
void TestStopwatch::presets_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("configuration");
    QTest::addColumn<int>("precisionUnit");
    QTest::addColumn<int>("confirmStart");
    QTest::addColumn<int>("confirmLap");
    QTest::addColumn<int>("confirmStop");
    QTest::addColumn<int>("startSearch");
    QTest::addColumn<int>("stopSearch");
    QTest::addColumn<bool>("blocks");
    QTest::addColumn<int>("tieMode");

    QTest::newRow("standard") << "ST_ST" << int(STEnum::STANDARD) << 500 << 0 << 0 << 0
                              << int(STEnum::SEARCH_START_MANUAL) << int(STEnum::SEARCH_STOP_MANUAL) << false << 0;
    QTest::newRow("alpine ski") << "ST_AS" << int(STEnum::ALPINE_SKI) << 500 << 0 << 150000 << 300000
                                << int(STEnum::SEARCH_START_AUTO_UP) << int(STEnum::SEARCH_STOP_LAST_ARRIVED) << true
                                << 0;
    QTest::newRow("nordic ski") << "ST_NS" << int(STEnum::NORDIC_SKI) << 5000 << 0 << 150000 << 300000
                                << int(STEnum::SEARCH_START_AUTO_UP) << int(STEnum::SEARCH_STOP_AUTO_FINISH) << false
                                << 1;
}

void TestStopwatch::presets()
{
    QFETCH(QString, code);
    QFETCH(int, configuration);
    QFETCH(int, precisionUnit);
    QFETCH(int, confirmStart);
    QFETCH(int, confirmLap);
    QFETCH(int, confirmStop);
    QFETCH(int, startSearch);
    QFETCH(int, stopSearch);
    QFETCH(bool, blocks);
    QFETCH(int, tieMode);

    newRace(1);
    openRace();
    PrgOStopwatch *p = program();
    p->isBlockStartEvents = false;
    p->isBlockStopEvents = false;
    p->isLapModeAuto = false;
    p->setIdConfiguration(code);
    QCOMPARE(p->configuration, configuration);
    QCOMPARE(int(m_race->getPrecisionUnit()), precisionUnit);
    QCOMPARE(p->confirmTimeStart, confirmStart);
    QCOMPARE(p->confirmTimeLap, confirmLap);
    QCOMPARE(p->confirmTimeStop, confirmStop);
    QCOMPARE(p->startAutoSearch, startSearch);
    QCOMPARE(p->stopAutoSearch, stopSearch);
    QCOMPARE(p->isBlockStartEvents, blocks);
    QCOMPARE(p->isBlockStopEvents, blocks);
    QCOMPARE(m_race->tieMode, tieMode);
    QCOMPARE(m_race->displayMode, int(Kov3Enum::SHOW_TOTAL));
    QVERIFY(p->isStopAutoStore);
    // Left alone by every preset.
    QCOMPARE(p->isLapModeAuto, false);
    QCOMPARE(m_race->getPhysic2Logic(StopLine), 65535u);
    QCOMPARE(m_race->getPhysic2Logic(176 + 14), uint(Kov3Enum::QLAP_GENERIC));
}

void TestStopwatch::rowsOutOfRange()
{
    newRace(3);
    openRace();
    OStopwatchThread *worker = program()->worker();
    QVERIFY(worker->getRow(0));
    QVERIFY(worker->getRow(OStopwatchThread::StopRow));
    QVERIFY(!worker->getRow(-1));
    QVERIFY(!worker->getRow(1));
    QVERIFY(!worker->getRow(65536));
    QCOMPARE(program()->getRowIndex(5), -1);
}

// Bibs from the starting list upwards, the finish expecting the first on
// course, every impulse taken at once.
static void withoutConfirmWindows(PrgOStopwatch *p)
{
    p->startAutoSearch = STEnum::SEARCH_START_AUTO_UP;
    p->stopAutoSearch = STEnum::SEARCH_STOP_AUTO_FINISH;
    p->isStopAutoStore = true;
    p->confirmTimeStart = 0;
    p->confirmTimeLap = 0;
    p->confirmTimeStop = 0;
}

void TestStopwatch::focusRow(int row, BibField *field)
{
    HandleBibNumberThread *entry = program()->bibEntryWorker();
    QVERIFY(entry);
    const auto shown = program()->worker()->getRow(row);
    QVERIFY(shown);
    field->type(shown->bibNumber ? QString::number(*shown->bibNumber) : QString());
    QMetaObject::invokeMethod(entry, "onBibNumberCheckFocus", Qt::QueuedConnection, Q_ARG(int, row),
                              Q_ARG(QVariant, QVariant::fromValue<QObject *>(field)));
    QTRY_VERIFY(entry->control().isEntryActive());
    QTRY_VERIFY(field->isEditActive());
}

// The keypad entry on a row's number field: the keys typed (a text, then
// the key that ends it; several rounds when the entry stays open), the bib
// the row shows after it, the state the screen is left in, the message told
// and the events stored. A start impulse at 0 puts bib 1 on the first list
// row beforehand when "started" is set. An event changed is kept annulled
// (flag 0x20) beside the new one.
void TestStopwatch::bibEntry_data()
{
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("bib");
    QTest::addColumn<int>("uiStatus");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("stored");

    const int selStart = STEnum::STATUS_SELECTED_START_BIB_NUMBER;
    const int selStop = STEnum::STATUS_SELECTED_STOP_BIB_NUMBER;
    const int selRow = STEnum::STATUS_SELECTED_ROW_BIB_NUMBER;
    const int selAny = STEnum::STATUS_SELECTED_BIB_NUMBER;
    const int ret = Qt::Key_Return;
    const auto k = [](const QString &text, int key) { return text + QLatin1Char('|') + QString::number(key); };

    QTest::newRow("start row takes the typed bib") << false << 0 << QStringList {k("5", ret)} << 5 << selStart
                                                   << QString() << QStringList {"5/0/0.00/1"};
    QTest::newRow("list row renumbered with its start")
        << true << 1 << QStringList {k("7", ret)} << 7 << selRow << QString()
        << QStringList {"1/0/0.00/21", "7/0/0.00/1"};
    QTest::newRow("list row: 0 refused, escape keeps the bib")
        << true << 1 << QStringList {k("0", ret), k("0", Qt::Key_Escape)} << 1 << selRow << QString()
        << QStringList {"1/0/0.00/1"};
    QTest::newRow("stop row: annul of a bib without stop")
        << true << 65535 << QStringList {k("42", Qt::Key_F2)} << 1 << selStop
        << QStringLiteral("C1 bib number 42 doesn't exist") << QStringList {"1/0/0.00/1"};
    QTest::newRow("start row: annul of a bib without start")
        << false << 0 << QStringList {k("9", Qt::Key_F2)} << 1 << selStart
        << QStringLiteral("C0 bib number 9 doesn't exist") << QStringList {"1/0/0.00/1"};
    QTest::newRow("list row: F3 declares the DNF")
        << true << 1 << QStringList {k("1", Qt::Key_F3)} << 1 << selAny << QString()
        << QStringList {"1/0/0.00/1", "1/65535/-/104"};
}

void TestStopwatch::bibEntry()
{
    QFETCH(bool, started);
    QFETCH(int, row);
    QFETCH(QStringList, keys);
    QFETCH(int, bib);
    QFETCH(int, uiStatus);
    QFETCH(QString, message);
    QFETCH(QStringList, stored);

    newRace(10);
    openRace(withoutConfirmWindows);
    QTRY_COMPARE(nativeThreadsNamed(QStringLiteral("Thread")), 1);
    settle(0);
    if (started) {
        send(StartLine, T0);
        settle(1);
    }
    InfoBarMessage *bar = application->infoBarMessage();
    QVERIFY(bar);
    QSignalSpy told(bar, &InfoBarMessage::showInfoMessage);
    QObject screen;
    auto *field = new BibField(&screen);
    focusRow(row, field);
    QCOMPARE(program()->currentUiStatus & STEnum::STATUS_EDIT, row == 0 ? int(STEnum::STATUS_EDIT_START_BIB_NUMBER)
                                                                 : row == 65535 ? int(STEnum::STATUS_EDIT_STOP_BIB_NUMBER)
                                                                                : int(STEnum::STATUS_EDIT_ROW_BIB_NUMBER));
    for (int i = 0; i < keys.size(); ++i) {
        const QStringList typed = keys.at(i).split(QLatin1Char('|'));
        field->type(typed.at(0));
        field->press(typed.at(1).toInt());
        if (i + 1 < keys.size()) {
            // Refused: the entry stays open for the next round.
            QTest::qWait(200);
            QVERIFY(program()->bibEntryWorker()->control().isEntryActive());
        }
    }
    QTRY_VERIFY(!field->isEditActive());
    QTRY_COMPARE(program()->currentUiStatus, uiStatus);
    const auto shown = program()->worker()->getRow(row == 65535 ? 65535 : row);
    if (uiStatus != STEnum::STATUS_SELECTED_BIB_NUMBER)
        QCOMPARE(int(shown->bibNumber.value_or(0)), row == 65535 && !started ? 0 : bib);
    if (!message.isEmpty()) {
        QTRY_VERIFY(!told.isEmpty());
        QCOMPARE(told.last().at(0).toString(), message);
    }

    // The start line of a start row that was being edited is open again.
    if (!started && row == 0)
        send(StartLine, T0);
    const int expectedCount = int(stored.size());
    QTRY_COMPARE_WITH_TIMEOUT(events()->count(false, boost::none), expectedCount, 20000);
    QStringList actual;
    for (const auto &e : allEvents())
        actual << describe(e);
    std::sort(actual.begin(), actual.end());
    if (actual != stored)
        qWarning().noquote() << "stored:" << actual.join(QLatin1Char(' '));
    QCOMPARE(actual, stored);
}

// An entry waiting for the operator holds no lock: the worker keeps timing;
// closing the race lets the entry go, and no bib-entry thread is left.
void TestStopwatch::closingReleasesBibEntry()
{
    newRace(10);
    openRace(withoutConfirmWindows);
    QTRY_COMPARE(nativeThreadsNamed(QStringLiteral("Thread")), 1);
    settle(0);
    send(StartLine, T0);
    settle(1);
    QObject screen;
    auto *field = new BibField(&screen);
    focusRow(1, field);
    // Impulses are taken while the operator types on the list row.
    send(StartLine, T0 + 5 * S);
    send(StopLine, T0 + 60 * S);
    settle(3);
    QVERIFY(program()->bibEntryWorker()->control().isEntryActive());
    field->type(QStringLiteral("3"));
    QElapsedTimer clock;
    clock.start();
    closeRace();
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(nativeThreadsNamed(QStringLiteral("Thread")), 0);
    QCOMPARE(nativeThreadsNamed(QStringLiteral("OStopwatchThread")), 0);
}

// The running time of a competitor on course counts up every tenth on his
// list row and on the stop row that expects him, from the scheduler slot the
// worker asks for when the stop row takes him; his finish ends it on both
// rows, and the race's close frees the slot.
void TestStopwatch::runningTimeCountsUp()
{
    auto *schedulerThread = new QThread;
    auto *scheduler = new CyclicHandlerEx;
    scheduler->moveToThread(schedulerThread);
    connect(schedulerThread, &QThread::started, scheduler, &CyclicHandler::process);
    connect(scheduler, &CyclicHandler::finished, schedulerThread, &QThread::quit, Qt::DirectConnection);
    schedulerThread->start();
    QTRY_VERIFY(scheduler->slotState(15) == 3);
    const auto stopScheduler = qScopeGuard([&scheduler]() { Utils::stopThread(&scheduler, true, boost::none, true); });

    newRace(10);
    openRace([scheduler](PrgOStopwatch *p) {
        withoutConfirmWindows(p);
        p->setCyclicHandler(scheduler);
    });
    settle(0);
    QVERIFY(!scheduler->cyclicEvent(CyclicHandler::RunningTimeEvent));
    QSignalSpy times(program(), &PrgOStopwatch::timeChanged);

    // Bib 1 started 3 s ago: shown, from 3 s on, counting up on both rows.
    const qint64 started = DateTime::getDateTime() - 3 * S;
    send(StartLine, started);
    settle(1);
    QVERIFY(scheduler->cyclicEvent(CyclicHandler::RunningTimeEvent));
    const auto runningOf = [&times](int row) {
        QList<qint64> values;
        for (const auto &args : std::as_const(times))
            if (args.at(0).toInt() == row && args.at(1).isValid())
                values << args.at(1).toLongLong();
        return values;
    };
    QTRY_VERIFY_WITH_TIMEOUT(runningOf(1).size() >= 5 && runningOf(OStopwatchThread::StopRow).size() >= 5, 5000);
    for (const int row : {1, int(OStopwatchThread::StopRow)}) {
        const QList<qint64> values = runningOf(row);
        QVERIFY2(values.first() >= 2 * S && values.first() < 30 * S, qPrintable(QString::number(values.first())));
        QVERIFY(std::is_sorted(values.cbegin(), values.cend()));
        QVERIFY(values.last() > values.first());
    }
    const qint64 shownBefore = runningOf(1).last();

    // The finish: the rows show the result, no running time follows.
    send(StopLine, DateTime::getDateTime());
    settle(2);
    QTRY_VERIFY_WITH_TIMEOUT(program()->getRowStatus(1, 1) != STEnum::ROW_STATUS_RUNNING, 5000);
    QTest::qWait(300);
    times.clear();
    QTest::qWait(500);
    QCOMPARE(runningOf(1), QList<qint64>());
    QVERIFY(shownBefore >= 3 * S);

    closeRace();
    QVERIFY(!scheduler->cyclicEvent(CyclicHandler::RunningTimeEvent));
}

QTEST_MAIN(TestStopwatch)
#include "tst_stopwatch.moc"
