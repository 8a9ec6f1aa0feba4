#include "application.h"
#include "cyclichandler.h"
#include "pendingcalls.h"
#include "tickclock.h"
#include "clima.h"
#include "configuration.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "displayboard.h"
#include "displayboardcommand.h"
#include "displayboardslistmodelex.h"
#include "entitymetatypes.h"
#include "event.h"
#include "gps.h"
#include "groupbibslistmodelex.h"
#include "groupslistmodelex.h"
#include "printer.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "ranking.h"
#include "rankingslistmodelex.h"
#include "runningdisplayboard.h"
#include "runningrace.h"
#include "serial.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QTest>
#include <QScopeGuard>
#include <QThreadPool>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
using daofixture::newId;
using daofixture::raceRef;

namespace {

// A ranking of count rows, as a computation would hand it over.
void setRankingRows(RankingsListModelEx &ranking, int count)
{
    QList<QSharedPointer<Vq::Kov3::Entities::Ranking>> rows;
    for (int i = 1; i <= count; ++i) {
        auto row = QSharedPointer<Vq::Kov3::Entities::Ranking>::create(QVariant(QString::number(i)));
        row->setBibNumber(i);
        rows << row;
    }
    ranking.copyRank(rows);
}

constexpr unsigned RecorderId = 900;
constexpr unsigned ThrowerId = 901;

QString optionalText(const std::optional<quint32> &value)
{
    return value ? QString::number(*value) : QStringLiteral("-");
}

QString commandText(const DisplayboardCommand &c)
{
    QString text = QStringLiteral("%1/%2").arg(c.operation).arg(optionalText(c.bib));
    if (c.group)
        text += QStringLiteral("g%1").arg(*c.group);
    return text;
}

QString queueText(const QList<DisplayboardCommand> &commands)
{
    QStringList parts;
    for (const DisplayboardCommand &c : commands)
        parts << commandText(c);
    return parts.join(QLatin1Char(','));
}

qint64 timerValue(TimerSoftware *timer)
{
    const quint32 count = timer->count();
    return count == TimerSoftware::Stopped ? -1 : qint64(count);
}

// What the row functions receive, in order, from any thread.
class Recorder
{
public:
    void record(const DisplayboardCommand &c, unsigned row)
    {
        QMutexLocker locker(&m_lock);
        m_calls << QStringLiteral("%1:%2").arg(c.track).arg(commandText(c));
        m_rows << int(row);
        m_threads << QThread::currentThread()->objectName();
    }
    QStringList calls() const
    {
        QMutexLocker locker(&m_lock);
        return m_calls;
    }
    QList<int> rows() const
    {
        QMutexLocker locker(&m_lock);
        return m_rows;
    }
    QStringList threads() const
    {
        QMutexLocker locker(&m_lock);
        return m_threads;
    }
    void reset()
    {
        QMutexLocker locker(&m_lock);
        m_calls.clear();
        m_rows.clear();
        m_threads.clear();
    }

private:
    mutable QMutex m_lock;
    QStringList m_calls;
    QList<int> m_rows;
    QStringList m_threads;
};

QJsonObject boardRow(int rowIndex, qlonglong functionId)
{
    return QJsonObject {{QStringLiteral("idDisplayboard"), newId()},
                        {QStringLiteral("RowIndex"), rowIndex},
                        {QStringLiteral("DisplayboardIndex"), functionId}};
}

// Stores the rows as they are, bypassing the checks of a board-row document:
// a file written elsewhere may hold any address and function id.
void storeRowsAsIs(DisplayboardsListModelEx *model, RunningRace *race, const QJsonArray &array)
{
    model->clear();
    for (const QJsonValue &value : array) {
        const QJsonObject row = value.toObject();
        auto entity = QSharedPointer<Entities::Displayboard>::create(row.value(QStringLiteral("idDisplayboard")).toString());
        entity->setRowIndex(row.value(QStringLiteral("RowIndex")).toInteger());
        entity->setDisplayboardIndex(row.value(QStringLiteral("DisplayboardIndex")).toInteger());
        entity->setIdRace(race->getRace());
        model->add(entity);
    }
}

int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

QSharedPointer<Entities::Race> loadRace(const QVariant &id, const QString &configuration = QStringLiteral("ST_ST"))
{
    auto race = Biz::RacesBiz().getSingle(id, false);
    race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(configuration, true));
    return race;
}

QVariant addRace(const QString &name)
{
    auto race = raceRef(newId());
    race->setRaceName(name);
    race->setRaceDate(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    race->setIdConfiguration(QSharedPointer<Entities::Configuration>::create(QStringLiteral("ST_ST")));
    Biz::RacesBiz().add(race);
    return race->getIdRace();
}

// A displayboard of a race that is not opened: the program kind and the
// models are set by the test; row 0 records every command it receives.
struct Board
{
    explicit Board(uint kind = 255)
        : race(QSharedPointer<RunningRace>::create(nullptr, Biz::RacesBiz().getSingle(raceId, false), true))
    {
        race->setProgramKind(kind);
        rows = std::make_unique<DisplayboardsListModelEx>(race.data(), nullptr);
        race->displayboardsModel = rows.get();
        board = std::make_unique<RunningDisplayboard>(race.data());
        board->refreshModels();
        board->catalogue.insert(RecorderId, [this](DisplayboardCommand c, unsigned row) {
            recorder.record(c, row);
            return QVariant();
        });
        board->catalogue.insert(ThrowerId, [](DisplayboardCommand c, unsigned) -> QVariant {
            // A function that reads an optional it did not test.
            return QVariant(c.value1.value());
        });
    }
    ~Board()
    {
        board.reset();
        race->displayboardsModel = nullptr;
    }

    void setRows(const QJsonArray &array)
    {
        storeRowsAsIs(rows.get(), race.data(), array);
        board->recreateBdispFunctions();
    }

    // The cyclic handler's part of one 10 ms tick, and the worker's pass it wakes.
    void tick(int count)
    {
        for (int i = 0; i < count; ++i) {
            bool expired[2] {};
            int passes[2] {};
            for (int t = 0; t < 2; ++t) {
                board->pauseTimer(t)->tick();
                expired[t] = board->pauseTimer(t)->count() == 0;
                passes[t] = board->workerPasses(t);
            }
            board->wakeExpiredTracks();
            for (int t = 0; t < 2; ++t) {
                if (expired[t])
                    QTRY_VERIFY_WITH_TIMEOUT(board->workerPasses(t) > passes[t], 5000);
            }
        }
    }

    static QVariant raceId;
    QSharedPointer<RunningRace> race;
    std::unique_ptr<DisplayboardsListModelEx> rows;
    std::unique_ptr<RunningDisplayboard> board;
    Recorder recorder;
};

QVariant Board::raceId;

// One step of a push sequence: "T OP BIB RUN CH [sp=N] [lp=N] [m=MODE]" pushes,
// "tick N" runs N cyclic ticks.
void runStep(Board &b, const QString &step)
{
    const QStringList words = step.simplified().split(QLatin1Char(' '));
    if (words.first() == QLatin1String("tick")) {
        b.tick(words.at(1).toInt());
        return;
    }
    QVERIFY2(words.size() >= 5, qPrintable(step));
    std::optional<quint32> bib, stopPause, lapPause;
    if (words.at(2) != QLatin1String("-"))
        bib = words.at(2).toUInt();
    int mode = 0;
    for (int i = 5; i < words.size(); ++i) {
        const QStringList kv = words.at(i).split(QLatin1Char('='));
        if (kv.first() == QLatin1String("sp"))
            stopPause = kv.at(1).toUInt();
        else if (kv.first() == QLatin1String("lp"))
            lapPause = kv.at(1).toUInt();
        else if (kv.first() == QLatin1String("m"))
            mode = kv.at(1).toInt();
    }
    b.board->sendCommand(words.at(0).toInt(), words.at(1).toInt(), bib, words.at(3).toInt(), words.at(4).toInt(), mode,
                         stopPause, lapPause);
}


// The clock behind every "now": wall time fixed, advanced by the test.
class ManualClock : public TickClock::Source
{
public:
    QDateTime wallClock() const override { return QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC); }
    qint64 monotonicNanoseconds() const override { return nanos.load(); }
    void advance(qint64 ticks) { nanos += ticks * 20000; }
    std::atomic<qint64> nanos {0};
};

// A scheduler that records each registration instead of running it; the test
// plays the slot's callback itself.
class RecordingHandler : public CyclicHandler
{
public:
    struct Registration
    {
        qint64 start = 0;
        qint64 phase = 0;
        unsigned period = 0;
        unsigned flags = 0;
        qint64 window = 0;
        unsigned slot = 0;
        std::function<void(unsigned)> callback;
    };
    boost::optional<unsigned> allocCyclicEvent(qint64 start, qint64 phase, unsigned period, unsigned flags,
                                               const std::function<void(unsigned)> &callback, qint64 window) override
    {
        QMutexLocker locker(&m_lock);
        const unsigned slot = m_next++ % SlotCount;
        m_registrations.append({start, phase, period, flags, window, slot, callback});
        return slot;
    }
    QList<Registration> registrations() const
    {
        QMutexLocker locker(&m_lock);
        return m_registrations;
    }
    // Plays the callback of the slot now held by the id, if any.
    void fire(int id)
    {
        const boost::optional<unsigned> slot = cyclicEvent(id);
        if (!slot)
            return;
        std::function<void(unsigned)> callback;
        {
            QMutexLocker locker(&m_lock);
            for (int i = m_registrations.size() - 1; i >= 0; --i) {
                if (m_registrations.at(i).slot == *slot) {
                    callback = m_registrations.at(i).callback;
                    break;
                }
            }
        }
        if (callback)
            callback(*slot);
    }

private:
    mutable QMutex m_lock;
    QList<Registration> m_registrations;
    unsigned m_next = 0;
};

// A program object of the open race as the board reads it: properties and a worker.
class FakeProgram : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE int getAddPreviousRuns(int) { return 0; }
    Q_INVOKABLE int getDisplayMode() { return displayMode; }
    int displayMode = 0;
};

} // namespace

class TestDisplayboardQueues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void commandRecord();
    void pushSequences_data();
    void pushSequences();
    void groupLookup_data();
    void groupLookup();
    void rowMap();
    void failingRowFunction();
    void executeScroll_data();
    void executeScroll();
    void workersAndCyclicWake();
    void stress();
    void openAndCloseWithQueuedCommands();
    void runningDisplay_data();
    void runningDisplay();
    void runningDisplayRegistrations();
    void serialRunningFeed();
    void clearAndReenable_data();
    void clearAndReenable();
    void removals_data();
    void removals();
    void lockSequences();
    void refreshLastCommand();
    void runningDisplayConcurrency();

private:
    std::unique_ptr<racefixture::RaceFile> m_file;
};

void TestDisplayboardQueues::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixDisplayboardQueues"));
    Entities::registerMetaTypes();
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), nullptr);
    application->createRawEventsLists();
    RunningRace::setPumpInterval(0);
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    Board::raceId = addRace(QStringLiteral("Boards"));
}

void TestDisplayboardQueues::cleanupTestCase()
{
    m_file.reset();
    Dal_QxORM::closeThreadConnection();
    application->deleteVars();
    application.reset();
}

void TestDisplayboardQueues::commandRecord()
{
    const DisplayboardCommand fresh;
    QCOMPARE(fresh.displayType, 255);
    QCOMPARE(fresh.logicalChannel, 65531);
    QCOMPARE(fresh.flag, quint8(1));
    QCOMPARE(fresh.listQuery, quint8(0));
    QVERIFY(!fresh.bib && !fresh.tick && !fresh.group && !fresh.value1 && !fresh.value4 && !fresh.time);
    QVERIFY(fresh.event.isNull());
    QCOMPARE(fresh.operation + fresh.track + fresh.run + fresh.displayMode, 0);
    QVERIFY_THROWS_EXCEPTION(std::bad_optional_access, (void)fresh.bib.value());

    DisplayboardCommand set;
    set.bib = 7;
    set.tick = 300;
    set.group = 2;
    set.value1 = 1;
    set.value2 = 2;
    set.value3 = 64999;
    set.value4 = 9;
    set.time = -5;
    set.event = QSharedPointer<Entities::Event>::create();
    set.displayMode = 4;
    set.displayType = 13;
    set.track = 1;
    set.operation = 128;
    set.run = 3;
    set.logicalChannel = 65535;
    set.flag = 0;
    set.listQuery = 1;
    DisplayboardCommand copy(set);
    QVERIFY(copy.event.isNull());
    DisplayboardCommand assigned;
    assigned = set;
    QVERIFY(assigned.event.isNull());
    for (const DisplayboardCommand *c : {&copy, &assigned}) {
        QCOMPARE(c->bib, set.bib);
        QCOMPARE(c->tick, set.tick);
        QCOMPARE(c->group, set.group);
        QCOMPARE(c->value1, set.value1);
        QCOMPARE(c->value2, set.value2);
        QCOMPARE(c->value3, set.value3);
        QCOMPARE(c->value4, set.value4);
        QCOMPARE(c->time, set.time);
        QCOMPARE(c->displayMode, 4);
        QCOMPARE(c->displayType, 13);
        QCOMPARE(c->track, 1);
        QCOMPARE(c->operation, 128);
        QCOMPARE(c->run, 3);
        QCOMPARE(c->logicalChannel, 65535);
        QCOMPARE(c->flag, quint8(0));
        QCOMPARE(c->listQuery, quint8(1));
    }

    namespace Op = DisplayboardOperation;
    QVERIFY(Op::isResult(128) && Op::isResult(135) && Op::isResult(138) && !Op::isResult(50) && !Op::isResult(512));
    QVERIFY(Op::isRunningTime(512) && Op::isRunningTime(513) && !Op::isRunningTime(128));
    QVERIFY(Op::keepsLastCommand(132) && Op::keepsLastCommand(133) && !Op::keepsLastCommand(128));
    for (int code : {32, 33, 34, 35, 36, 38, 40, 47, 48, 49})
        QVERIFY2(Op::isDescribe(code), qPrintable(QString::number(code)));
    for (int code : {37, 39, 41, 42, 44, 45, 46, 50, 64})
        QVERIFY2(!Op::isDescribe(code), qPrintable(QString::number(code)));
}

void TestDisplayboardQueues::pushSequences_data()
{
    QTest::addColumn<uint>("kind");
    QTest::addColumn<int>("timeMode");
    QTest::addColumn<bool>("followUp");
    QTest::addColumn<QString>("lockedBibRun"); // track 0's locked competitor, "" for none
    QTest::addColumn<QString>("state");        // "cleared", "closing" or ""
    QTest::addColumn<QString>("steps");        // ';'-separated, see runStep
    QTest::addColumn<QString>("calls");        // what row 0 received, in order
    QTest::addColumn<QString>("queue0");
    QTest::addColumn<QString>("queue1");
    QTest::addColumn<int>("last0");
    QTest::addColumn<int>("last1");
    QTest::addColumn<qint64>("timer0");
    QTest::addColumn<qint64>("timer1");

    const QString held = QStringLiteral("0 128 1 1 65535 sp=10;");
    QTest::newRow("free track runs at once") << 0u << 0 << false << "" << ""
        << "0 128 7 1 65535;1 37 8 1 65531" << "0:128/7,1:37/8" << "" << "" << 128 << 37 << qint64(-1) << qint64(-1);
    QTest::newRow("held command makes the next wait") << 0u << 0 << false << "" << ""
        << held + "0 128 7 1 65535" << "0:128/1" << "128/7" << "" << 128 << 64 << qint64(10) << qint64(-1);
    QTest::newRow("expiry wakes the worker") << 0u << 0 << false << "" << ""
        << held + "0 128 7 1 65535;tick 10" << "0:128/1,0:128/7" << "" << "" << 128 << 64 << qint64(-1) << qint64(-1);
    QTest::newRow("start-stop pair waits") << 0u << 0 << false << "" << ""
        << held + "0 512 7 1 0;0 513 7 1 65535;tick 10" << "0:128/1" << "512/7,513/7" << "" << 128 << 64
        << qint64(-1) << qint64(-1);
    QTest::newRow("start-stop pair leaves with the next") << 0u << 0 << false << "" << ""
        << held + "0 512 7 1 0;0 513 7 1 65535;tick 10;0 37 8 1 65531" << "0:128/1,0:37/8" << "" << "" << 37 << 64
        << qint64(-1) << qint64(-1);
    QTest::newRow("512 513 128: only the result") << 0u << 0 << false << "" << ""
        << held + "0 512 7 1 0;0 513 7 1 65535;0 128 7 1 65535;tick 10" << "0:128/1,0:128/7" << "" << "" << 128
        << 64 << qint64(-1) << qint64(-1);
    QTest::newRow("stop skipped after its start") << 0u << 0 << false << "" << ""
        << "0 512 7 1 0 lp=10;0 513 7 1 65535;0 128 7 1 65535;tick 10" << "0:512/7,0:128/7" << "" << "" << 128 << 64
        << qint64(-1) << qint64(-1);
    QTest::newRow("stop runs after a result") << 0u << 0 << false << "" << ""
        << held + "0 513 7 1 65535;0 128 7 1 65535;tick 10" << "0:128/1,0:513/7,0:128/7" << "" << "" << 128 << 64
        << qint64(-1) << qint64(-1);
    QTest::newRow("stop ahead of two results skipped") << 0u << 0 << false << "" << ""
        << held + "0 513 7 1 65535;0 128 7 1 65535;0 128 8 1 65535;tick 10" << "0:128/1,0:128/7,0:128/8" << "" << ""
        << 128 << 64 << qint64(-1) << qint64(-1);
    const QString backlog = QStringLiteral("0 128 1 1 1 lp=500;0 128 2 1 1 lp=500;0 128 3 1 1 lp=500;"
                                           "0 128 4 1 1 lp=500;0 128 5 1 1 lp=500;0 128 6 1 1 lp=500;tick 500");
    QTest::newRow("backlog halves the hold") << 0u << 0 << false << "" << "" << backlog << "0:128/1,0:128/2"
        << "128/3,128/4,128/5,128/6" << "" << 128 << 64 << qint64(250) << qint64(-1);
    QTest::newRow("show jumping keeps the hold") << 4u << 0 << false << "" << "" << backlog << "0:128/1,0:128/2"
        << "128/3,128/4,128/5,128/6" << "" << 128 << 64 << qint64(500) << qint64(-1);
    QTest::newRow("stop result cuts held laps short") << 0u << 0 << false << "" << ""
        << "0 128 1 1 1 lp=500;0 128 2 1 1 lp=500;0 37 5 1 65531;0 128 3 1 1 lp=500;0 128 9 1 65535 sp=300"
        << "0:128/1,0:37/5,0:128/9" << "" << "" << 128 << 64 << qint64(300) << qint64(-1);
    QTest::newRow("stop result after a stop result waits") << 0u << 0 << false << "" << ""
        << "0 128 1 1 65535 sp=500;0 128 2 1 1 lp=500;0 128 9 1 65535 sp=300" << "0:128/1" << "128/9" << "" << 128
        << 64 << qint64(500) << qint64(-1);
    QTest::newRow("same running time dropped") << 0u << 0 << false << "" << ""
        << "0 512 7 1 0;0 512 7 1 0;0 512 8 1 0" << "0:512/7,0:512/8" << "" << "" << 512 << 64 << qint64(-1)
        << qint64(-1);
    QTest::newRow("other run's running time kept") << 1u << 0 << false << "" << "" << "0 512 7 1 0;0 512 7 2 0"
        << "0:512/7,0:512/7" << "" << "" << 512 << 64 << qint64(-1) << qint64(-1);
    QTest::newRow("stopwatch repeats running time") << 10u << 0 << false << "" << "" << "0 512 7 1 0;0 512 7 1 0"
        << "0:512/7,0:512/7" << "" << "" << 512 << 64 << qint64(-1) << qint64(-1);
    QTest::newRow("cleared refuses") << 0u << 0 << false << "" << "cleared" << "0 128 7 1 65535;1 37 8 1 0" << ""
        << "" << "" << 64 << 64 << qint64(-1) << qint64(-1);
    QTest::newRow("closing refuses") << 0u << 0 << false << "" << "closing" << "0 128 7 1 65535;1 37 8 1 0" << ""
        << "" << "" << 64 << 64 << qint64(-1) << qint64(-1);
    QTest::newRow("locked track takes its competitor only") << 0u << 0 << false << "7 1" << ""
        << "0 128 8 1 65535;0 128 7 2 65535;0 128 - 1 65535;0 128 7 1 65535;1 37 8 1 0" << "0:128/7,1:37/8" << "" << ""
        << 128 << 37 << qint64(-1) << qint64(-1);
    QTest::newRow("simple stopwatch locked refuses all") << 2u << 0 << false << "7 1" << "" << "0 128 7 1 65535"
        << "" << "" << "" << 64 << 64 << qint64(-1) << qint64(-1);
    QTest::newRow("time as stop: no hold on track 0") << 0u << 1 << false << "" << ""
        << "0 128 1 1 1 lp=500;0 128 2 1 1 lp=500;1 128 3 1 1 lp=500;1 128 4 1 1 lp=500" << "0:128/1,0:128/2,1:128/3"
        << "" << "128/4" << 128 << 128 << qint64(-1) << qint64(500);
    QTest::newRow("follow-up after a held result") << 0u << 0 << true << "" << "" << "0 128 1 1 65535 sp=301"
        << "0:128/1" << "131/1" << "" << 128 << 64 << qint64(301) << qint64(-1);
    QTest::newRow("follow-up holds half the time") << 0u << 0 << true << "" << ""
        << "0 128 1 1 65535 sp=301;tick 301" << "0:128/1,0:131/1" << "" << "" << 131 << 64 << qint64(150)
        << qint64(-1);
    QTest::newRow("no follow-up without a hold") << 0u << 0 << true << "" << "" << "0 128 1 1 65535" << "0:128/1"
        << "" << "" << 128 << 64 << qint64(-1) << qint64(-1);
    QTest::newRow("refresh and rotation keep the last command") << 0u << 0 << false << "" << ""
        << "0 512 7 1 0;0 133 7 1 65535;1 132 7 1 65535" << "0:512/7,0:133/7,1:132/7" << "" << "" << 512 << 64
        << qint64(-1) << qint64(-1);
    QTest::newRow("tracks hold apart") << 0u << 0 << false << "" << ""
        << "1 128 1 1 65535 sp=20;0 128 2 1 65535 sp=10;1 37 3 1 0;0 37 4 1 0;tick 10"
        << "1:128/1,0:128/2,0:37/4" << "" << "37/3" << 37 << 128 << qint64(-1) << qint64(10);
}

void TestDisplayboardQueues::pushSequences()
{
    QFETCH(uint, kind);
    QFETCH(int, timeMode);
    QFETCH(bool, followUp);
    QFETCH(QString, lockedBibRun);
    QFETCH(QString, state);
    QFETCH(QString, steps);
    QFETCH(QString, calls);
    QFETCH(QString, queue0);
    QFETCH(QString, queue1);
    QFETCH(int, last0);
    QFETCH(int, last1);
    QFETCH(qint64, timer0);
    QFETCH(qint64, timer1);

    Board b(kind);
    b.setRows({boardRow(0, RecorderId)});
    b.board->visualizationTimeMode = timeMode;
    b.board->isResultFollowUpWanted = followUp;
    if (!lockedBibRun.isEmpty()) {
        const QStringList parts = lockedBibRun.split(QLatin1Char(' '));
        b.board->lockedCompetitors[0].bib = parts.at(0).toUInt();
        b.board->lockedCompetitors[0].run = parts.at(1).toInt();
    }
    if (state == QLatin1String("cleared"))
        b.board->isCleared = true;
    else if (state == QLatin1String("closing"))
        b.board->setIsClosing(true);

    for (const QString &step : steps.split(QLatin1Char(';'))) {
        runStep(b, step);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(b.recorder.calls().join(QLatin1Char(',')), calls);
    QCOMPARE(queueText(b.board->queuedCommands(0)), queue0);
    QCOMPARE(queueText(b.board->queuedCommands(1)), queue1);
    QCOMPARE(b.board->lastCommand(0).operation, last0);
    QCOMPARE(b.board->lastCommand(1).operation, last1);
    QCOMPARE(timerValue(b.board->pauseTimer(0)), timer0);
    QCOMPARE(timerValue(b.board->pauseTimer(1)), timer1);
}

void TestDisplayboardQueues::groupLookup_data()
{
    QTest::addColumn<bool>("withGroups");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("bib");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("received");

    QTest::newRow("group mode: index from the bib") << true << 128 << "5" << 4 << "0:128/5g4";
    QTest::newRow("group of the bib") << true << 128 << "15" << 0 << "0:128/15g1";
    QTest::newRow("before start looks up") << true << 37 << "3" << 0 << "0:37/3g0";
    QTest::newRow("running time looks up") << true << 512 << "12" << 0 << "0:512/12g1";
    QTest::newRow("bib outside every group") << true << 128 << "40" << 0 << "0:128/40";
    QTest::newRow("bib 0: no look-up") << true << 128 << "0" << 4 << "0:128/0";
    QTest::newRow("no bib") << true << 128 << "-" << 4 << "0:128/-";
    QTest::newRow("clear: no look-up") << true << 64 << "5" << 4 << "0:64/5";
    QTest::newRow("no groups") << false << 128 << "5" << 4 << "0:128/5";
}

void TestDisplayboardQueues::groupLookup()
{
    QFETCH(bool, withGroups);
    QFETCH(int, operation);
    QFETCH(QString, bib);
    QFETCH(int, mode);
    QFETCH(QString, received);

    Board b(1);
    b.setRows({boardRow(0, RecorderId)});
    GroupBibsListModelEx ranges(b.race.data());
    b.race->groupBibsModel = &ranges;
    GroupsListModelEx groups(b.race.data());
    if (withGroups) {
        groups.addGroup(1, 0, 0, QStringLiteral("A"), 1, 10);
        groups.addGroup(1, 1, 0, QStringLiteral("B"), 11, 20);
        groups.createGroupVector();
    }
    b.board->groupsModel = &groups;
    runStep(b, QStringLiteral("0 %1 %2 1 1 m=%3").arg(operation).arg(bib).arg(mode));
    QCOMPARE(b.recorder.calls().join(QLatin1Char(',')), received);
    b.board->groupsModel = nullptr;
    groups.clearGroups();
    b.race->groupBibsModel = nullptr;
}

void TestDisplayboardQueues::rowMap()
{
    Board b;
    QTest::ignoreMessage(QtWarningMsg, "displayboard row 4 names display function 7777, which does not exist; the "
                                       "row is left out");
    QTest::ignoreMessage(QtWarningMsg, "displayboard row 6 names display function -2, which does not exist; the "
                                       "row is left out");
    b.setRows({boardRow(3, ThrowerId), boardRow(16, RecorderId), boardRow(4, 7777), boardRow(1, RecorderId),
               boardRow(3, RecorderId), boardRow(6, -2)});
    QVERIFY(b.board->hasRowFunction(1));
    QVERIFY(b.board->hasRowFunction(3));
    QVERIFY(!b.board->hasRowFunction(4));
    QVERIFY(!b.board->hasRowFunction(6));
    QVERIFY(b.board->hasRowFunction(16));

    // Rows in ascending order, row 16 never by the dispatcher; the later row 3 wins.
    b.board->sendCommand(0, 128, 7u, 1, 65535, 0, std::nullopt, std::nullopt);
    QCOMPARE(b.recorder.rows(), (QList<int> {1, 3}));
    QCOMPARE(b.board->lastCommand(0).operation, 128);

    b.recorder.reset();
    DisplayboardCommand query;
    query.operation = 133;
    QVERIFY(!b.board->callRowFunction(16, query).isValid());
    QCOMPARE(b.recorder.rows(), (QList<int> {16}));
    QVERIFY(!b.board->callRowFunction(5, query).isValid());
    QCOMPARE(b.recorder.rows(), (QList<int> {16}));
    // A direct call leaves the last command alone.
    QCOMPARE(b.board->lastCommand(0).operation, 128);

    // A rebuild replaces the map whole.
    b.setRows({boardRow(2, RecorderId)});
    QVERIFY(!b.board->hasRowFunction(1));
    QVERIFY(b.board->hasRowFunction(2));
}

void TestDisplayboardQueues::failingRowFunction()
{
    Board b;
    b.setRows({boardRow(1, RecorderId), boardRow(2, ThrowerId), boardRow(5, RecorderId)});
    const QRegularExpression report(
        QStringLiteral("^\\*\\*\\*\\*Exception.*RunningDisplayboard::executeCommands.*bad optional access"));

    // In the sender's thread: rows 1 and 5 drawn, the command gone, the last command unchanged.
    QTest::ignoreMessage(QtCriticalMsg, report);
    b.board->sendCommand(0, 128, 7u, 1, 65535, 0, std::nullopt, std::nullopt);
    QCOMPARE(b.recorder.rows(), (QList<int> {1, 5}));
    QVERIFY(b.board->isCommandQueueEmpty(0));
    QCOMPARE(b.board->lastCommand(0).operation, 64);

    // A held command that fails still lets the next one through when its hold ends.
    b.recorder.reset();
    QTest::ignoreMessage(QtCriticalMsg, report);
    b.board->sendCommand(0, 128, 8u, 1, 65535, 0, 10u, 10u);
    QTest::ignoreMessage(QtCriticalMsg, report);
    b.board->sendCommand(0, 37, 9u, 1, 65531, 0, std::nullopt, std::nullopt);
    QCOMPARE(b.recorder.calls(), (QStringList {"0:128/8", "0:128/8"}));
    b.tick(10);
    QCOMPARE(b.recorder.calls(), (QStringList {"0:128/8", "0:128/8", "0:37/9", "0:37/9"}));
    QVERIFY(b.board->isCommandQueueEmpty(0));
    QCOMPARE(b.recorder.threads().last(), QStringLiteral("ExecuteCommandsByThread0"));

    // The values the function reads make it succeed: the command becomes the last one.
    b.board->pushCommand(0, 130, 9u, 1, 65535, 0, std::nullopt, std::nullopt, 2u, 1u, 9u, 64999u, std::nullopt, 1);
    QCOMPARE(b.board->lastCommand(0).operation, 130);
    QCOMPARE(b.board->lastCommand(0).value3, std::optional<quint32>(9u));
}

void TestDisplayboardQueues::executeScroll_data()
{
    QTest::addColumn<uint>("maxScroll");
    QTest::addColumn<bool>("byPage");
    QTest::addColumn<int>("nextStart"); // as a rotating page function leaves it
    QTest::addColumn<bool>("restart");
    QTest::addColumn<QList<uint>>("positions");

    // Ten ranked competitors, starting from position 1.
    QTest::newRow("by position") << 0u << false << 0 << false << QList<uint> {2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2};
    QTest::newRow("limited to 5") << 5u << false << 0 << false << QList<uint> {2, 3, 4, 5, 1, 2};
    QTest::newRow("after reenable") << 0u << false << 0 << true << QList<uint> {1, 2, 3};
    QTest::newRow("by page: the next start") << 0u << true << 6 << false << QList<uint> {6, 6};
    QTest::newRow("by page: past the ranking") << 0u << true << 11 << false << QList<uint> {1, 1};
    QTest::newRow("by page: at the limit") << 6u << true << 6 << false << QList<uint> {1, 1};
}

void TestDisplayboardQueues::executeScroll()
{
    QFETCH(uint, maxScroll);
    QFETCH(bool, byPage);
    QFETCH(int, nextStart);
    QFETCH(bool, restart);
    QFETCH(QList<uint>, positions);

    Board b(0);
    b.setRows({boardRow(0, RecorderId)});
    RankingsListModelEx ranking(b.race.data(), QVariant(), false, true);
    setRankingRows(ranking, 10);
    b.board->rankingModel = &ranking;
    b.board->maxScrollIndex = maxScroll;
    b.board->isRotatingRankByPage = byPage;
    b.board->pauseScroll = 300;
    b.board->sendCommand(0, 128, 7u, 2, 65535, 1, std::nullopt, std::nullopt);
    b.board->rotatingPosition = 1;
    b.board->rotatingRestart = restart;

    QList<uint> drawn;
    for (int i = 0; i < positions.size(); ++i) {
        if (byPage && i == 0)
            b.board->rotatingNextStart = nextStart;
        b.board->executeScroll();
        drawn << b.board->rotatingPosition;
        QCOMPARE(timerValue(b.board->pauseTimer(1)), qint64(300));
        // No further step while the page holds track 1.
        b.board->executeScroll();
        QCOMPARE(b.recorder.calls().size(), i + 2);
        b.board->pauseTimer(1)->stop();
    }
    QCOMPARE(drawn, positions);
    // The steps carry track 0's competitor; they never become track 1's last command.
    QCOMPARE(b.recorder.calls().last(), QStringLiteral("1:132/7"));
    QCOMPARE(b.board->lastCommand(1).operation, 64);

    // Nothing to rotate: rotation off, an empty ranking, cleared boards.
    const int steps = b.recorder.calls().size();
    b.board->rotatingPosition = 0;
    b.board->executeScroll();
    b.board->rotatingPosition = 1;
    setRankingRows(ranking, 0);
    b.board->executeScroll();
    setRankingRows(ranking, 10);
    b.board->isCleared = true;
    b.board->executeScroll();
    QCOMPARE(b.recorder.calls().size(), steps);
    b.board->rankingModel = nullptr;
}

void TestDisplayboardQueues::workersAndCyclicWake()
{
    Board b;
    b.setRows({boardRow(0, RecorderId)});

    // A free track dispatches in the sender's thread.
    QThread::currentThread()->setObjectName(QStringLiteral("sender"));
    b.board->sendCommand(1, 128, 1u, 1, 65535, 0, 5u, 5u);
    b.board->sendCommand(1, 37, 2u, 1, 0, 0, std::nullopt, std::nullopt);
    QCOMPARE(b.recorder.threads(), QStringList {"sender"});

    // The application's cyclic tick wakes the open race's board: timer 1 expires,
    // is set idle, and the worker of track 1 runs the waiting command.
    for (int i = 0; i < 5; ++i)
        application->timer(1)->tick();
    QCOMPARE(b.board->pauseTimer(1)->count(), 0u);
    RunningDisplayboard::wakeExpiredTracksOfOpenRace();
    QCOMPARE(b.board->pauseTimer(1)->count(), TimerSoftware::Stopped);
    QTRY_COMPARE(b.recorder.threads(), (QStringList {"sender", "ExecuteCommandsByThread1"}));
    QVERIFY(b.board->isCommandQueueEmpty(1));

    // A hold that ran out while its rows were drawn is not brought back by the backlog halving.
    TimerSoftware timer;
    timer.halveIfCounting();
    QCOMPARE(timer.count(), TimerSoftware::Stopped);
    timer.setCount(0);
    timer.halveIfCounting();
    QCOMPARE(timer.count(), 0u);
    timer.setCount(501);
    timer.halveIfCounting();
    QCOMPARE(timer.count(), 250u);

    // A wake with nothing waiting runs nothing; a loaded timer is not stopped by the tick.
    b.board->wakeExecuteCommandsThread(0);
    b.board->sendCommand(0, 128, 3u, 1, 65535, 0, 50u, 50u);
    RunningDisplayboard::wakeExpiredTracksOfOpenRace();
    QCOMPARE(b.board->pauseTimer(0)->count(), 50u);
}

void TestDisplayboardQueues::stress()
{
    Board b;
    b.setRows({boardRow(0, RecorderId), boardRow(7, RecorderId)});
    RankingsListModelEx ranking(b.race.data(), QVariant(), false, true);
    setRankingRows(ranking, 12);
    b.board->rankingModel = &ranking;
    b.board->pauseScroll = 3;
    b.board->rotatingPosition = 1;

    constexpr int Pushers = 4;
    constexpr int PerPusher = 2500;
    std::atomic_bool done {false};
    std::atomic<int> finishedPushers {0};
    QList<QThread *> threads;
    for (int p = 0; p < Pushers; ++p) {
        threads << QThread::create([&b, &finishedPushers, p]() {
            static const int operations[] = {128, 37, 66, 129, 128};
            for (int i = 0; i < PerPusher; ++i) {
                const quint32 id = quint32(p * PerPusher + i + 1);
                const int track = (i / 3) % 2;
                const int channel = i % 7 == 0 ? 65535 : 1;
                const std::optional<quint32> hold = i % 50 == 0 ? std::optional<quint32>(2) : std::nullopt;
                b.board->sendCommand(track, operations[i % 5], id, 1, channel, 0, hold, hold);
            }
            ++finishedPushers;
        });
    }
    threads << QThread::create([&b, &done]() {
        // As the service thread does, one step per pass of its loop.
        while (!done) {
            b.board->executeScroll();
            QThread::usleep(50);
        }
    });
    // The cyclic tick: counts the pause timers down and wakes the workers.
    threads << QThread::create([&b, &done]() {
        while (!done) {
            b.board->pauseTimer(0)->tick();
            b.board->pauseTimer(1)->tick();
            b.board->wakeExpiredTracks();
            QThread::usleep(200);
        }
    });
    for (QThread *t : std::as_const(threads))
        t->start();

    // The GUI thread rebuilds the row map meanwhile.
    QElapsedTimer clock;
    clock.start();
    int rebuilds = 0;
    while (finishedPushers < Pushers && clock.elapsed() < 120000) {
        b.setRows(rebuilds % 2 ? QJsonArray {boardRow(0, RecorderId), boardRow(7, RecorderId)}
                               : QJsonArray {boardRow(7, RecorderId), boardRow(0, RecorderId)});
        ++rebuilds;
        QCoreApplication::processEvents();
    }
    QCOMPARE(int(finishedPushers), Pushers);
    QTRY_VERIFY_WITH_TIMEOUT(b.board->isCommandQueueEmpty(0) && b.board->isCommandQueueEmpty(1), 30000);
    done = true;
    for (QThread *t : std::as_const(threads)) {
        QVERIFY(t->wait(30000));
        delete t;
    }
    QVERIFY(rebuilds > 0);

    // Every command reached each of the two rows at most once.
    QHash<QString, int> seen;
    const QStringList calls = b.recorder.calls();
    for (const QString &call : calls) {
        if (!call.contains(QLatin1String(":132/")))
            ++seen[call];
    }
    int twice = 0;
    for (auto it = seen.begin(); it != seen.end(); ++it)
        twice += it.value() > 2 ? 1 : 0;
    QCOMPARE(twice, 0);
    QVERIFY(seen.size() > Pushers * PerPusher / 4);
    b.board->rankingModel = nullptr;
}

void TestDisplayboardQueues::openAndCloseWithQueuedCommands()
{
    Printer printer;
    Serial serial;
    Clima clima;
    GPS gps;
    const auto cycle = [&](int i) {
        auto race = QSharedPointer<RunningRace>::create(nullptr, loadRace(Board::raceId), i % 2 == 0);
        race->printer = &printer;
        race->serial = &serial;
        race->clima = &clima;
        race->gps = &gps;
        race->init(QString(), false, false);
        RunningDisplayboard *board = race->getDisplayboard();
        QVERIFY(board);
        std::atomic<int> runs {0};
        board->catalogue.insert(RecorderId, [&runs](DisplayboardCommand, unsigned) {
            ++runs;
            return QVariant();
        });
        storeRowsAsIs(race->displayboardsModel, race.data(), {boardRow(0, RecorderId)});
        board->recreateBdispFunctions();
        // Held on both tracks, more waiting behind, one track lock held by a
        // worker of the race when it closes.
        board->sendCommand(0, 128, 1u, 1, 65535, 0, 900u, 900u);
        board->sendCommand(0, 37, 2u, 1, 0, 0, std::nullopt, std::nullopt);
        board->sendCommand(1, 128, 3u, 1, 65535, 0, 900u, 900u);
        board->sendCommand(1, 129, 4u, 1, 65535, 0, 900u, 900u);
        QCOMPARE(int(runs), 2);
        board->wakeExecuteCommandsThread(0);
        board->wakeExecuteCommandsThread(1);
        application->setIsRaceClosing(true);
        race->closeThreads();
        board->sendCommand(0, 37, 5u, 1, 0, 0, std::nullopt, std::nullopt);
        race->closeRace();
        race.reset();
        // The clear of the close reached the row once per track; nothing ran twice.
        QCOMPARE(int(runs), 4);
    };
    // Idle pool threads end at once here, so that the count below sees only
    // threads that something still holds.
    QThreadPool *pool = QThreadPool::globalInstance();
    const int expiry = pool->expiryTimeout();
    pool->setExpiryTimeout(0);
    const auto restore = qScopeGuard([pool, expiry] { pool->setExpiryTimeout(expiry); });
    cycle(0);
    pool->waitForDone();
    QTest::qWait(50);
    const int threads = threadCount();
    for (int i = 1; i <= 100; ++i) {
        cycle(i);
        if (QTest::currentTestFailed())
            return;
    }
    // No worker is left behind.
    pool->waitForDone();
    QTRY_VERIFY2_WITH_TIMEOUT(threadCount() <= threads, qPrintable(QString::number(threadCount())), 5000);
}

// ---- running-time displays ----

namespace {

// A board with a recording scheduler and a controllable clock, and a row
// function that asks the time to show on every refresh.
struct RunningBoard : Board
{
    explicit RunningBoard(uint kind)
        : Board(kind)
        , clock(std::make_shared<ManualClock>())
    {
        TickClock::setSource(clock);
        board->cyclicHandler = &handler;
    }
    ~RunningBoard()
    {
        board->cyclicHandler = nullptr;
        TickClock::setSource(nullptr);
    }
    std::function<void(unsigned)> timeRecorder()
    {
        return [this](unsigned row) {
            qint64 time = 0;
            bool running = false;
            board->getRunningTime(row, &time, nullptr, nullptr, nullptr, nullptr, &running, true);
            QMutexLocker locker(&lock);
            times << time;
        };
    }
    QList<qint64> takeTimes()
    {
        QMutexLocker locker(&lock);
        return std::exchange(times, {});
    }

    std::shared_ptr<ManualClock> clock;
    RecordingHandler handler;
    QMutex lock;
    QList<qint64> times;
};

DisplayboardCommand runningCommand(int track, const std::optional<quint32> &bib, int run, int mode)
{
    DisplayboardCommand c;
    c.operation = DisplayboardOperation::StartRunningTime;
    c.track = track;
    c.bib = bib;
    c.run = run;
    c.displayMode = mode;
    c.logicalChannel = 0xFFFB;
    return c;
}

} // namespace

void TestDisplayboardQueues::runningDisplay_data()
{
    QTest::addColumn<uint>("kind");
    QTest::addColumn<int>("bib"); // -1: the command carries none
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("displayType");
    QTest::addColumn<int>("baud");
    QTest::addColumn<bool>("decimals");
    QTest::addColumn<qint64>("previousTotal"); // 0: none
    QTest::addColumn<int>("result");
    QTest::addColumn<unsigned>("period"); // 0: nothing registered
    QTest::addColumn<int>("drawnAtStart");

    const qint64 minute = 60 * 50000;
    QTest::newRow("backup, default delay, whole seconds") << 11u << -1 << 0 << 100 << 1 << 9600 << false << qint64(0) << 1 << 1000u << 0;
    QTest::newRow("pc online, no delay: drawn at once") << 7u << -1 << 0 << 0 << 1 << 9600 << false << qint64(0) << 1 << 1000u << 1;
    QTest::newRow("decimals: every 100 ms") << 11u << -1 << 0 << 100 << 1 << 9600 << true << qint64(0) << 1 << 100u << 0;
    QTest::newRow("decimals at 1200 baud: every second") << 11u << -1 << 0 << 100 << 1 << 1200 << true << qint64(0) << 1 << 1000u << 0;
    QTest::newRow("display type 16 with decimals: every second") << 11u << -1 << 0 << 100 << 16 << 9600 << true << qint64(0) << 1 << 1000u << 0;
    QTest::newRow("single start, bib 0: time of day") << 0u << 0 << 0 << 100 << 1 << 9600 << false << qint64(0) << 1 << 1000u << 0;
    QTest::newRow("single start without a bib: nothing") << 0u << -1 << 0 << 100 << 1 << 9600 << false << qint64(0) << 0 << 0u << 0;
    QTest::newRow("swimming without a bib: nothing") << 5u << -1 << 0 << 100 << 1 << 9600 << false << qint64(0) << 0 << 0u << 0;
    QTest::newRow("total with earlier runs") << 11u << -1 << 1 << 100 << 1 << 9600 << true << 2 * minute << 1 << 100u << 0;
    QTest::newRow("total with earlier runs, no delay") << 7u << -1 << 1 << 0 << 1 << 9600 << false << minute << 1 << 1000u << 1;
    QTest::newRow("display type 254: no search") << 0u << -1 << 0 << 100 << 254 << 9600 << false << qint64(0) << 1 << 1000u << 0;
}

void TestDisplayboardQueues::runningDisplay()
{
    QFETCH(uint, kind);
    QFETCH(int, bib);
    QFETCH(int, mode);
    QFETCH(int, delayMs);
    QFETCH(int, displayType);
    QFETCH(int, baud);
    QFETCH(bool, decimals);
    QFETCH(qint64, previousTotal);
    QFETCH(int, result);
    QFETCH(unsigned, period);
    QFETCH(int, drawnAtStart);

    RunningBoard b(kind);
    b.race->displayMode = mode;
    b.race->isRunningTimeShownA = false;
    b.board->setTickDelay(delayMs);
    b.board->serialSpeed = baud;
    b.board->isRunningTimeWithDecimal = decimals;
    if (previousTotal) {
        RunningRowInfo info;
        info.previousTotal = previousTotal;
        b.board->setRunningRow(2, info);
    }
    const qint64 delay = qint64(delayMs) * 50;
    const std::optional<quint32> commandBib = bib < 0 ? std::nullopt : std::optional<quint32>(quint32(bib));
    QCOMPARE(b.board->startCyclicDisplay(runningCommand(0, commandBib, 1, mode), displayType, 2, b.timeRecorder(), 0, 3,
                                         true),
             result);
    QCOMPARE(b.takeTimes().size(), drawnAtStart);
    const auto registrations = b.handler.registrations();
    if (period == 0) {
        QVERIFY(registrations.isEmpty());
        QVERIFY(!b.handler.cyclicEvent(3));
        QVERIFY(!b.race->isRunningTimeShownA);
        return;
    }
    QCOMPARE(registrations.size(), 1);
    const RecordingHandler::Registration &r = registrations.first();
    QCOMPARE(r.period, period);
    QCOMPARE(r.flags, 0u);
    QCOMPARE(r.window, qint64(5000));
    QCOMPARE(r.start, delay); // an instant long past: the phase search starts at once
    // The running time was zero at the phase reference: start 0, less the earlier runs.
    QCOMPARE(r.phase, delay - previousTotal);
    QCOMPARE(b.handler.cyclicEvent(3), boost::optional<unsigned>(r.slot));
    QVERIFY(b.race->isRunningTimeShownA);
    // Display type 254 registers without touching the row's record.
    QCOMPARE(b.board->runningRow(2).track, displayType == 254 ? 2 : 0);
    QCOMPARE(b.board->runningRow(2).displayType, displayType == 254 ? 255 : displayType);

    // Each refresh hands the row now less the delay, plus the earlier runs in total display.
    for (int i = 0; i < 3; ++i) {
        b.clock->advance(qint64(period) * 50);
        b.handler.fire(3);
        const QList<qint64> times = b.takeTimes();
        QCOMPARE(times.size(), 1);
        // A row whose record holds no start shows the time of day as it is.
        const qint64 expected =
            displayType == 254 ? TickClock::now() : TickClock::now() - delay + (mode == 1 ? previousTotal : 0);
        QCOMPARE(times.first(), expected);
    }
    b.board->stopCyclicDisplay(0);
    QVERIFY(!b.handler.cyclicEvent(3));
    QVERIFY(!b.board->hasCyclicFunction(0, 2));
    b.handler.fire(3);
    QVERIFY(b.takeTimes().isEmpty());
}

void TestDisplayboardQueues::runningDisplayRegistrations()
{
    RunningBoard b(11);
    const auto first = b.timeRecorder();
    QCOMPARE(b.board->startCyclicDisplay(runningCommand(1, std::nullopt, 1, 0), 1, 0, first, 1, 4, true), 1);
    // A second row joins the running track without a second slot.
    QCOMPARE(b.board->startCyclicDisplay(runningCommand(1, std::nullopt, 1, 0), 1, 5, first, 1, 4, true), 1);
    // The same function again on the same row: 2; another function replaces it: 1.
    QCOMPARE(b.board->startCyclicDisplay(runningCommand(1, std::nullopt, 1, 0), 1, 0, first, 1, 4, true), 2);
    int replaced = 0;
    QCOMPARE(b.board->startCyclicDisplay(runningCommand(1, std::nullopt, 1, 0), 1, 0,
                                         [&replaced](unsigned) { ++replaced; }, 1, 4, true),
             1);
    QCOMPARE(b.handler.registrations().size(), 1);
    QVERIFY(b.handler.cyclicEvent(4));
    QVERIFY(!b.handler.cyclicEvent(3));
    b.handler.fire(4);
    QCOMPARE(replaced, 1);
    QCOMPARE(b.takeTimes().size(), 1); // row 5
    // A failing row function is reported and the others still refresh.
    QCOMPARE(b.board->startCyclicDisplay(runningCommand(1, std::nullopt, 1, 0), 1, 3,
                                         [](unsigned) { throw std::runtime_error("row fails"); }, 1, 4, true),
             1);
    b.handler.fire(4);
    QCOMPARE(replaced, 2);
    QCOMPARE(b.takeTimes().size(), 1);

    // A reference event without a time: nothing to show, no exception.
    RunningRowInfo broken;
    broken.bib = 4;
    broken.startEvent = QSharedPointer<Entities::Event>::create();
    b.board->setRunningRow(16, broken);
    qint64 time = 0;
    QVERIFY(!b.board->getRunningTime(16, &time, nullptr, nullptr, nullptr, nullptr, nullptr, false));
    // A row never started shows the time of day.
    QVERIFY(b.board->getRunningTime(9, &time, nullptr, nullptr, nullptr, nullptr, nullptr, false));
    QCOMPARE(time, TickClock::now());
    b.board->stopCyclicDisplay(1);
}

void TestDisplayboardQueues::serialRunningFeed()
{
    RunningBoard b(11);
    Serial serial;
    serial.setSerialTickType(1, 1);
    b.board->serial = &serial;
    b.race->isRunningTimeShownA = false;
    PendingCalls::take();
    QCOMPARE(b.board->startCyclicDisplay(runningCommand(0, 1u, 1, 0), 1, 16, {}, 0, 5, true), 1);
    QVERIFY(b.race->isRunningTimeShownA);
    QCOMPARE(serial.runningTimeState(), 2);
    auto registrations = b.handler.registrations();
    QCOMPARE(registrations.size(), 1);
    QCOMPARE(registrations.first().period, 100u);
    QCOMPARE(registrations.first().flags, 1u);
    QCOMPARE(registrations.first().window, qint64(500));
    // Start 0 and the default delay of 5000 ticks: the delay is taken back once more.
    QCOMPARE(registrations.first().phase, qint64(0));
    QCOMPARE(b.board->runningRow(16).bib, 1u);
    // A second start while the feed runs changes nothing.
    QCOMPARE(b.board->startCyclicDisplay(runningCommand(0, 1u, 1, 0), 1, 16, {}, 0, 5, true), 2);
    QCOMPARE(b.handler.registrations().size(), 1);

    b.clock->advance(50000);
    QSignalSpy line(&serial, &Serial::sendSocketData);
    b.handler.fire(5);
    const qint64 shown = TickClock::now() - 5000;
    // The feed fills the link's running-time record and sends its line.
    const SerialRunning record = serial.dynamicOutput(0);
    QCOMPARE(record.time(), boost::optional<qint64>(shown));
    QCOMPARE(record.bib, boost::optional<uint>(1));
    QCOMPARE(record.run, boost::optional<uint>(1));
    QCOMPARE(line.count(), 1);
    QVERIFY(line.first().at(0).toByteArray().startsWith("001."));
    // No port sends ticks: the feed says nothing.
    serial.setSerialTickType(1, 0);
    line.clear();
    b.handler.fire(5);
    QVERIFY(line.isEmpty());
    b.board->clear(false, false);
    QVERIFY(!b.handler.cyclicEvent(5));
    b.board->serial = nullptr;
}

// ---- board control ----

void TestDisplayboardQueues::clearAndReenable_data()
{
    QTest::addColumn<uint>("kind");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("cleared");

    QTest::newRow("clear blanks both tracks") << 0u << "clear1" << "0:64/-,1:64/-" << true;
    QTest::newRow("clear twice: once") << 0u << "clear1 clear1" << "0:64/-,1:64/-" << true;
    QTest::newRow("clear keeping names") << 0u << "clearName" << "0:68/-,1:68/-" << true;
    QTest::newRow("dual timer clears with 65") << 6u << "clearName" << "0:65/-,1:65/-" << true;
    QTest::newRow("parallel slalom clears with 65") << 3u << "clear0" << "0:65/-,1:65/-" << false;
    QTest::newRow("clear(false) leaves the boards active") << 0u << "clear0 reenable0" << "0:64/-,1:64/-" << false;
    QTest::newRow("backup redraws a running time of bib 1")
        << 11u << "clear1 reenable0" << "0:64/-,1:64/-,0:44/-,0:512/1" << false;
    QTest::newRow("pc online: the same") << 7u << "clear1 reenable0" << "0:64/-,1:64/-,0:44/-,0:512/1" << false;
    QTest::newRow("reenable without resending only restarts")
        << 11u << "clear1 reenableQuiet" << "0:64/-,1:64/-" << false;
    QTest::newRow("forerunners: no redraw") << 11u << "forerunner clear1 reenable0" << "0:64/-,1:64/-" << false;
    QTest::newRow("reenable(true) on cleared boards: nothing") << 11u << "clear1 reenable1" << "0:64/-,1:64/-" << true;
    QTest::newRow("reenable(false) on active boards: nothing") << 11u << "reenable0" << "" << false;
    QTest::newRow("reenable(true) redraws active boards") << 11u << "reenable1" << "0:44/-,0:512/1" << false;
    QTest::newRow("show jumping: both passes on track 0")
        << 4u << "sjRunning clear1 reenable0" << "0:64/-,1:64/-,0:44/-,0:512/7,0:512/7" << false;
    QTest::newRow("show jumping waiting: before start twice")
        << 4u << "sjWaiting clear1 reenable0" << "0:64/-,1:64/-,0:44/-,0:37/7,0:37/7" << false;
    QTest::newRow("single start without competitor: rows reset only")
        << 0u << "clear1 reenable0" << "0:64/-,1:64/-,0:44/-" << false;
    QTest::newRow("closing: clear does nothing") << 0u << "closing clear0 clear1" << "" << false;
}

void TestDisplayboardQueues::clearAndReenable()
{
    QFETCH(uint, kind);
    QFETCH(QString, steps);
    QFETCH(QString, rows);
    QFETCH(bool, cleared);

    Board b(kind);
    RecordingHandler handler;
    b.board->cyclicHandler = &handler;
    b.setRows({boardRow(0, RecorderId)});
    FakeProgram program, worker;
    b.race->otherProgramObjects[kind < 8 ? kind : 1] = nullptr;
    QSignalSpy clearedChanged(b.board.get(), &FunctionDisplayboard::isClearedChanged);
    // A held result that a clear must end.
    b.board->pauseTimer(1)->setCount(50);
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        if (step == QLatin1String("clear1"))
            b.board->clear(true, false);
        else if (step == QLatin1String("clear0"))
            b.board->clear(false, false);
        else if (step == QLatin1String("clearName"))
            b.board->clear(true, true);
        else if (step == QLatin1String("reenable0"))
            b.board->reenable(false, true);
        else if (step == QLatin1String("reenable1"))
            b.board->reenable(true, true);
        else if (step == QLatin1String("reenableQuiet"))
            b.board->reenable(false, false);
        else if (step == QLatin1String("forerunner"))
            b.race->isForerunnerEnabled = true;
        else if (step == QLatin1String("closing"))
            b.board->setIsClosing(true);
        else if (step.startsWith(QLatin1String("sj"))) {
            worker.setProperty("currentBib", 7);
            worker.setProperty("state", step == QLatin1String("sjRunning") ? 10 : 2);
            program.setProperty("worker", QVariant::fromValue<QObject *>(&worker));
            b.race->otherProgramObjects[4] = &program;
        }
    }
    QCOMPARE(b.recorder.calls().join(QLatin1Char(',')), rows);
    QCOMPARE(b.board->isDisplayboardCleared(), cleared);
    if (steps.contains(QLatin1String("clear")) && !steps.contains(QLatin1String("closing"))) {
        QCOMPARE(timerValue(b.board->pauseTimer(1)), qint64(-1));
        QVERIFY(b.board->queuedCommands(0).isEmpty());
    }
    if (steps.contains(QLatin1String("clear1")) && !steps.contains(QLatin1String("closing")))
        QVERIFY(!clearedChanged.isEmpty());
    if (steps.contains(QLatin1String("sjRunning")))
        QVERIFY(b.race->isRunningTimeShownA);
    b.race->otherProgramObjects[4] = nullptr;
    b.board->setIsClosing(false);
    b.board->cyclicHandler = nullptr;
}

void TestDisplayboardQueues::removals_data()
{
    QTest::addColumn<QStringList>("pushes"); // "T OP BIB RUN CH [sp=N]"
    QTest::addColumn<QString>("removal");
    QTest::addColumn<QString>("queue0");
    QTest::addColumn<QString>("queue1");
    QTest::addColumn<qint64>("timer0");
    QTest::addColumn<qint64>("timer1");

    const QStringList held {QStringLiteral("0 128 5 1 65535 sp=80"), QStringLiteral("0 128 5 1 65535 sp=80"),
                            QStringLiteral("0 128 5 1 65535 sp=80"), QStringLiteral("0 37 6 1 65531")};
    QTest::newRow("results of the competitor, held track's hold ends")
        << held << "results 5 1 65535" << "37/6" << "" << qint64(-1) << qint64(-1);
    QTest::newRow("results of another competitor: the hold stays")
        << held << "results 9 1 65535" << "128/5,128/5,37/6" << "" << qint64(80) << qint64(-1);
    QTest::newRow("bib 0 does nothing") << held << "results 0 1 65535" << "128/5,128/5,37/6" << "" << qint64(80) << qint64(-1);
    QTest::newRow("track 0 empty: track 1 still cleaned")
        << QStringList {QStringLiteral("1 128 3 1 65535 sp=40"), QStringLiteral("1 128 5 1 65535 sp=40"),
                        QStringLiteral("1 128 5 1 65535 sp=40")}
        << "results 5 1 65535" << "" << "" << qint64(-1) << qint64(40);
    QTest::newRow("commands by bib, any operation, stop timer")
        << held << "commands 5 - - stop" << "37/6" << "" << qint64(-1) << qint64(-1);
    QTest::newRow("commands by run without stopping")
        << held << "commands - 1 - keep" << "" << "" << qint64(80) << qint64(-1);
    QTest::newRow("start commands on track 0")
        << QStringList {QStringLiteral("0 128 5 1 65535 sp=80"), QStringLiteral("0 37 6 1 65531"),
                        QStringLiteral("0 37 7 1 65531"), QStringLiteral("0 128 8 1 65535 sp=80"),
                        QStringLiteral("1 128 2 1 65535 sp=80"), QStringLiteral("1 37 2 1 65531")}
        << "starts" << "128/8" << "37/2" << qint64(80) << qint64(80);
}

void TestDisplayboardQueues::removals()
{
    QFETCH(QStringList, pushes);
    QFETCH(QString, removal);
    QFETCH(QString, queue0);
    QFETCH(QString, queue1);
    QFETCH(qint64, timer0);
    QFETCH(qint64, timer1);

    Board b(10);
    b.setRows({boardRow(0, RecorderId)});
    for (const QString &push : pushes)
        runStep(b, push);
    const QStringList words = removal.split(QLatin1Char(' '));
    const auto optionalOf = [](const QString &w) {
        return w == QLatin1String("-") ? std::nullopt : std::optional<quint32>(w.toUInt());
    };
    if (words.first() == QLatin1String("results"))
        b.board->removeResultCommands(words.at(1).toInt(), words.at(2).toInt(), words.at(3).toInt());
    else if (words.first() == QLatin1String("commands"))
        b.board->removeCommands(optionalOf(words.at(1)), optionalOf(words.at(2)), optionalOf(words.at(3)),
                                words.at(4) == QLatin1String("stop"));
    else
        b.board->removeStartCommands();
    QCOMPARE(queueText(b.board->queuedCommands(0)), queue0);
    QCOMPARE(queueText(b.board->queuedCommands(1)), queue1);
    QCOMPARE(timerValue(b.board->pauseTimer(0)), timer0);
    QCOMPARE(timerValue(b.board->pauseTimer(1)), timer1);
    QCOMPARE(b.board->isCommandQueueEmpty(0), queue0.isEmpty());
    b.board->pauseTimer(0)->stop();
    b.board->pauseTimer(1)->stop();
}

void TestDisplayboardQueues::lockSequences()
{
    Board b(10);
    RecordingHandler handler;
    b.board->cyclicHandler = &handler;
    b.setRows({boardRow(0, RecorderId)});
    QSignalSpy locked(b.board.get(), &FunctionDisplayboard::isDisplayboardLockedChanged);

    runStep(b, QStringLiteral("0 128 5 1 65535 sp=80"));
    QCOMPARE(timerValue(b.board->pauseTimer(0)), qint64(80));
    b.recorder.reset();
    // Locking on another competitor ends the hold and shows the new one before its start.
    b.board->lockDisplayboard(0, 7u, 1, 65535);
    QCOMPARE(b.recorder.calls(), QStringList {QStringLiteral("0:37/7")});
    QCOMPARE(timerValue(b.board->pauseTimer(0)), qint64(-1));
    QVERIFY(b.board->isDisplayboardLocked());
    QCOMPARE(locked.size(), 1);
    // Other competitors are held off the locked track, not off track 1.
    runStep(b, QStringLiteral("0 512 8 1 65531"));
    runStep(b, QStringLiteral("1 512 8 1 65531"));
    QCOMPARE(b.recorder.calls().last(), QStringLiteral("1:512/8"));
    QCOMPARE(b.recorder.calls().size(), 2);
    // The same competitor already shown: only the lock is recorded again.
    b.board->lockDisplayboard(0, 7u, 1, 65535);
    b.board->refreshLockedCompetitor(0, 7u, 1, 65535);
    QCOMPARE(b.recorder.calls().size(), 2);
    QCOMPARE(locked.size(), 3);
    // Only track 1 locked: the board does not count as locked.
    b.board->unlockDisplayboard(0, 0u, 0, 65531);
    b.board->lockDisplayboard(1, 9u, 1, 65535);
    QVERIFY(!b.board->isDisplayboardLocked());
    QCOMPARE(b.recorder.calls().last(), QStringLiteral("1:37/9"));
    // Unlocking track 1 stops the running time on track 0 and redraws track 1.
    b.recorder.reset();
    b.board->unlockDisplayboard(1, 9u, 1, 65535);
    QCOMPARE(b.recorder.calls(), (QStringList {QStringLiteral("0:513/0"), QStringLiteral("1:37/9")}));
    QVERIFY(!b.board->lockedCompetitor(1).bib);
    // A lock request is cleared by the unlock.
    b.board->setLockRequest(0, 4u, 1, 0);
    b.board->unlockDisplayboard(0, 4u, 1, 0);
    QVERIFY(!b.board->lockRequest(0).bib);
    // A lock with no bib unlocks and still tells QML.
    const int before = locked.size();
    b.board->lockDisplayboard(0, std::nullopt, 0, 65535);
    QCOMPARE(locked.size(), before + 1);
    QVERIFY(!b.board->isDisplayboardLocked());
    // While cleared, locks are silent.
    b.board->clear(true, false);
    b.board->lockDisplayboard(0, 3u, 1, 65535);
    QCOMPARE(locked.size(), before + 1);
    QVERIFY(b.board->isShowingRunningTime(3, 1) == false);
    b.board->cyclicHandler = nullptr;
}

void TestDisplayboardQueues::refreshLastCommand()
{
    Board b(0);
    b.setRows({boardRow(0, RecorderId)});
    runStep(b, QStringLiteral("0 512 5 1 65531"));
    QVERIFY(b.board->isShowingRunningTime(5, 1));
    QVERIFY(!b.board->isShowingRunningTime(5, 2));
    runStep(b, QStringLiteral("0 128 5 1 65535 sp=80"));
    b.tick(20);
    QCOMPARE(timerValue(b.board->pauseTimer(0)), qint64(60));
    b.recorder.reset();
    // Another competitor or run: nothing.
    b.board->refreshLastCommands(6, 1);
    b.board->refreshLastCommands(5, 2);
    QVERIFY(b.recorder.calls().isEmpty());
    // The result's event is gone (no events here): the row is cleared instead.
    b.board->refreshLastCommands(5, 1);
    QCOMPARE(b.recorder.calls(), QStringList {QStringLiteral("0:64/5")});
    QCOMPARE(timerValue(b.board->pauseTimer(0)), qint64(-1));
    // After a clear-row command nothing is re-sent.
    b.board->refreshLastCommands(5, 1);
    QCOMPARE(b.recorder.calls().size(), 1);
}

void TestDisplayboardQueues::runningDisplayConcurrency()
{
    RunningBoard b(11);
    Serial serial;
    serial.setSerialTickType(2, 1);
    b.board->serial = &serial;
    constexpr int cycles = 10000;
    std::atomic_bool done {false};
    std::atomic<int> readerFailures {0};
    QSharedPointer<Entities::Event> noTicks = QSharedPointer<Entities::Event>::create();

    // The time-to-beat worker's reads of row 16.
    std::thread reader([&]() {
        while (!done) {
            const RunningRowInfo row = b.board->runningRow(16);
            qint64 time = 0;
            try {
                b.board->getRunningTime(16, &time, nullptr, nullptr, nullptr, nullptr, nullptr, false);
            } catch (...) {
                ++readerFailures;
            }
            Q_UNUSED(row)
        }
    });
    const auto tracks = [&](int track) {
        const auto fn = b.timeRecorder();
        for (int i = 0; i < cycles; ++i) {
            const unsigned row = unsigned(i % 16);
            b.board->startCyclicDisplay(runningCommand(track, std::nullopt, 1, 0), 1, row, fn, track, 3 + track, true);
            b.handler.fire(3 + track);
            if (i % 7 == 6)
                b.board->stopCyclicDisplay(track);
        }
        b.board->stopCyclicDisplay(track);
    };
    std::thread track0(tracks, 0);
    std::thread track1(tracks, 1);
    std::thread feed([&]() {
        for (int i = 0; i < cycles; ++i) {
            if (i % 50 == 0) {
                b.handler.stopCyclicEvent(5);
                b.board->startCyclicDisplay(runningCommand(0, quint32(i % 90 + 1), 1, 0), 1, 16, {}, 0, 5, true);
            }
            if (i % 13 == 0) {
                // A reference event without a time keeps the callbacks running.
                RunningRowInfo broken = b.board->runningRow(16);
                broken.startEvent = noTicks;
                broken.start.reset();
                b.board->setRunningRow(16, broken);
            }
            b.handler.fire(5);
        }
    });
    track0.join();
    track1.join();
    feed.join();
    done = true;
    reader.join();
    QCOMPARE(readerFailures.load(), 0);
    QVERIFY(!b.handler.cyclicEvent(3));
    QVERIFY(!b.handler.cyclicEvent(4));
    QVERIFY(!b.takeTimes().isEmpty());
    b.board->serial = nullptr;
    PendingCalls::take();
}

QTEST_GUILESS_MAIN(TestDisplayboardQueues)
#include "tst_displayboardqueues.moc"
