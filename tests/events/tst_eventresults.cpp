#include "application.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "entitymetatypes.h"
#include "event.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "groupbibslistmodelex.h"
#include "groupslistmodelex.h"
#include "kov3enum.h"
#include "pendingcalls.h"
#include "printer.h"
#include "qxsqldatabase.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "rankingslistmodelex.h"
#include "raweventslistmodel.h"
#include "runningrace.h"
#include "serial.h"
#include "serialcapture.h"

#include <QQmlEngine>
#include <QStandardPaths>
#include <QTest>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
namespace Flags = Dal::EventFlags;
using EventPtr = QSharedPointer<Entities::Event>;
using OptTicks = boost::optional<qint64>;



namespace {

constexpr qint64 S = 50000; // ticks per second
constexpr qint64 T0 = 10 * 3600 * S;

QSharedPointer<Entities::Race> loadRace(const QVariant &id)
{
    auto race = Biz::RacesBiz().getSingle(id, false);
    race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
    return race;
}

EventPtr bare(boost::optional<qint64> ticks, boost::optional<qint64> ticksAux = boost::none)
{
    auto e = EventPtr::create();
    e->setTicks(ticks);
    e->setTicksAux(ticksAux);
    return e;
}

// One event of a fixture race: bib, run, channel, seconds after 10:00 (in
// ticks), flags, optional time correction and penalty.
struct Row
{
    int bib;
    uint run;
    uint channel;
    qint64 ticks;
    qint64 flags = 0;
    OptTicks correction;
    boost::optional<double> penalty;
};

// What calcRunResult is expected to give for one bib, run and channel.
struct Expected
{
    OptTicks runTime;
    OptTicks rankingTime;
    OptTicks totalTime;
    OptTicks rankingTotalTime;
    OptTicks lapTime;
    quint64 rankFlag = 0;
    uint logicalChannel = 65535;
    bool startReturned = true;
};

} // namespace

Q_DECLARE_METATYPE(QVector<Row>)
Q_DECLARE_METATYPE(Expected)

class TestEventResults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void netTime_data();
    void netTime();
    void netTimeNeedsBothTimes();

    void runResults_data();
    void runResults();
    void bestOfBase_data();
    void bestOfBase();
    void twoCourseOutOfRace();
    void skippedLapAndMissingKeys();
    void lapsAndSpeeds();
    void penaltyTime();
    void queries();
    void groupStartCacheAboveRun999_data();
    void groupStartCacheAboveRun999();

    void changeOutput_data();
    void changeOutput();

private:
    void setKind(uint kind);
    void setPrecision(uint precision, qint64 roundingTenths, bool iaaf);
    QList<EventPtr> store(const QVector<Row> &rows);

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_raceId;
    QSharedPointer<RunningRace> m_race;
    EventsListModelEx *m_model = nullptr;
    Printer *m_printer = nullptr;
    Serial *m_serial = nullptr;
};

void TestEventResults::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixEventResults"));
    Entities::registerMetaTypes();
    m_engine = new QQmlEngine(this);
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), m_engine->rootContext());
    application->createRawEventsLists();
    RunningRace::setPumpInterval(0);
    m_printer = new Printer(this);
    m_serial = new Serial(this);
    captureSerialRecords(m_serial, this);
    // The result printouts asked of the printer, in call order.
    connect(m_printer, &Printer::resultBlockPrinted, this, [](qlonglong bib, qlonglong run, bool numberLine) {
        PendingCalls::record(QStringLiteral("Printer::printAllLaps %1 %2 %3").arg(bib).arg(run).arg(int(numberLine)));
    }, Qt::DirectConnection);
    connect(m_printer, &Printer::netTimesPrinted, this, [](qlonglong bib, bool isStop, const QVariant &runTime) {
        PendingCalls::record(QStringLiteral("Printer::printNetTimes %1 %2 %3")
                                 .arg(bib)
                                 .arg(int(isStop))
                                 .arg(runTime.isValid() ? runTime.toString() : QStringLiteral("-")));
    }, Qt::DirectConnection);
    // The printed fragments take their place among the other output calls.
    connect(m_printer, &Printer::newText, this, [](const QString &text) {
        PendingCalls::record(QStringLiteral("Printer::newText ") + text);
    }, Qt::DirectConnection);
}

void TestEventResults::cleanupTestCase()
{
    application->deleteVars();
    application.reset();
}

void TestEventResults::init()
{
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    m_raceId = daofixture::addRace(QStringLiteral("Results"));
    m_race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), loadRace(m_raceId), true);
    m_race->init(QString(), false, false);
    application->setRunningRace(m_race);
    m_model = m_race->getEventsModel();
    QVERIFY(m_model);
    // The application's printer and serial link, which the shell makes at start-up.
    m_race->printer = m_printer;
    m_printer->setCurrentRace(m_race.data());
    m_race->serial = m_serial;
    m_serial->setCurrentRace(m_race.data());
    Q_EMIT application->resetModels();
    m_race->resetRunsForTotal(true);
    setPrecision(2, 0, false);
    PendingCalls::take();
}

void TestEventResults::cleanup()
{
    application->setRunningRace({});
    application->setIsRaceClosing(true);
    m_race->closeThreads();
    m_race->closeRace();
    m_serial->setCurrentRace(nullptr);
    m_race.reset();
    m_model = nullptr;
    for (int k = 0; k < RawEventsListModel::ListCount; ++k)
        application->getRawEventsList(k)->clear();
    m_file.reset();
    Dal_QxORM::closeThreadConnection();
}

void TestEventResults::setKind(uint kind)
{
    m_race->setProgramKind(kind);
    m_race->publishTimeParametersFor();
}

void TestEventResults::setPrecision(uint precision, qint64 roundingTenths, bool iaaf)
{
    QVERIFY(m_race->setTimePrecision(precision));
    m_race->setTimeRounding(roundingTenths);
    m_race->isIaafRule = iaaf;
    m_race->publishTimeParametersFor();
}

QList<EventPtr> TestEventResults::store(const QVector<Row> &rows)
{
    QList<EventPtr> stored;
    for (const Row &r : rows) {
        // Kind bits as the programs set them when they store an event.
        stored.append(m_model->store(boost::none, r.bib, r.run, r.channel, 3, T0 + r.ticks, boost::none, boost::none,
                                     r.penalty, r.correction, boost::none,
                                     quint64(Flags::withKindBits(r.flags, r.channel))));
        if (!stored.last())
            qFatal("fixture event not stored");
    }
    return stored;
}

// ---- net time ----

void TestEventResults::netTime_data()
{
    QTest::addColumn<uint>("precision");
    QTest::addColumn<qint64>("rounding");
    QTest::addColumn<bool>("iaaf");
    QTest::addColumn<uint>("kind");
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<OptTicks>("aAux");
    QTest::addColumn<OptTicks>("bAux");
    QTest::addColumn<bool>("round");
    QTest::addColumn<qint64>("expected");

    const OptTicks none;
    // 12.34567 s = 617283.5 -> 617284 ticks (a 1/50000 s grid)
    QTest::newRow("ten-thousandths cut") << 0u << qint64(0) << false << 10u << T0 + 617284 << T0 << none << none << true << qint64(617280);
    QTest::newRow("thousandths cut") << 1u << qint64(0) << false << 10u << T0 + 617284 << T0 << none << none << true << qint64(617250);
    QTest::newRow("hundredths cut") << 2u << qint64(0) << false << 10u << T0 + 617284 << T0 << none << none << true << qint64(617000);
    QTest::newRow("tenths cut") << 3u << qint64(0) << false << 10u << T0 + 617284 << T0 << none << none << true << qint64(615000);
    QTest::newRow("seconds cut") << 5u << qint64(0) << false << 10u << T0 + 617284 << T0 << none << none << true << qint64(600000);
    QTest::newRow("unrounded") << 5u << qint64(0) << false << 10u << T0 + 617284 << T0 << none << none << false << qint64(617284);
    // Rounding threshold 5 tenths of the unit: 250 of 500 ticks.
    QTest::newRow("hundredths below threshold") << 2u << qint64(5) << false << 10u << T0 + 617249 << T0 << none << none << true << qint64(617000);
    QTest::newRow("hundredths at threshold") << 2u << qint64(5) << false << 10u << T0 + 617250 << T0 << none << none << true << qint64(617500);
    QTest::newRow("iaaf any remainder up") << 2u << qint64(0) << true << 10u << T0 + 617001 << T0 << none << none << true << qint64(617500);
    QTest::newRow("iaaf exact stays") << 2u << qint64(0) << true << 10u << T0 + 617000 << T0 << none << none << true << qint64(617000);
    QTest::newRow("negative cut towards zero") << 2u << qint64(0) << false << 10u << T0 << T0 + 617284 << none << none << true << qint64(-617000);
    // 23:59:50 to 00:00:10 of the next day: the ticks run on past midnight.
    QTest::newRow("across midnight") << 2u << qint64(0) << false << 10u << 24 * 3600 * S + 10 * S << 24 * 3600 * S - 10 * S << none << none << true << 20 * S;
    // The paused time of a simple stopwatch does not count.
    QTest::newRow("simple stopwatch pause") << 2u << qint64(0) << false << 2u << T0 + 30 * S << T0 << OptTicks(5 * S) << none << true << 25 * S;
    QTest::newRow("pause of both") << 2u << qint64(0) << false << 2u << T0 + 30 * S << T0 << OptTicks(5 * S) << OptTicks(2 * S) << true << 27 * S;
    QTest::newRow("pause ignored elsewhere") << 2u << qint64(0) << false << 10u << T0 + 30 * S << T0 << OptTicks(5 * S) << none << true << 30 * S;
}

void TestEventResults::netTime()
{
    QFETCH(uint, precision);
    QFETCH(qint64, rounding);
    QFETCH(bool, iaaf);
    QFETCH(uint, kind);
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(OptTicks, aAux);
    QFETCH(OptTicks, bAux);
    QFETCH(bool, round);
    QFETCH(qint64, expected);
    setKind(kind);
    setPrecision(precision, rounding, iaaf);
    QCOMPARE(EventsListModelEx::elapsedTime(bare(a, aAux), bare(b, bAux), round), expected);
}

void TestEventResults::netTimeNeedsBothTimes()
{
    QVERIFY_THROWS_EXCEPTION(std::exception, EventsListModelEx::elapsedTime(bare(T0), bare(boost::none), true));
    QVERIFY_THROWS_EXCEPTION(std::exception, EventsListModelEx::elapsedTime(bare(boost::none), bare(T0), true));
    // The base computation turns the failure into code 0.
    setKind(0);
    auto rows = store({{5, 1, 0, 0}, {5, 2, 0, 100 * S}, {5, 2, 65535, 150 * S}});
    EventPtr finish1 = m_model->store(boost::none, 5, 1, 65535, 3, boost::none, boost::none, boost::none, boost::none,
                                      boost::none, boost::none, 0);
    QVERIFY(finish1);
    boost::optional<qint64> base;
    QCOMPARE(m_model->calcBaseTime(QVariant(), 5, 2, {}, boost::none, base), quint64(0));
    QVERIFY(!base);
}

// ---- results ----

void TestEventResults::runResults_data()
{
    QTest::addColumn<uint>("kind");
    QTest::addColumn<QVector<Row>>("rows");
    QTest::addColumn<int>("bib");
    QTest::addColumn<uint>("run");
    QTest::addColumn<uint>("channel");
    QTest::addColumn<int>("rankMode");
    QTest::addColumn<Expected>("expected");

    const qint64 NP = Flags::NP_FLAG;
    const qint64 SQ = Flags::SQ_FLAG;
    const qint64 EL = Flags::EL_FLAG;
    const qint64 NA = Flags::NA_FLAG;
    const int total = Kov3Enum::RANK_TOTAL;

    // 50.0043 s = 2500215 ticks: hundredths cut it to 2500000.
    QTest::newRow("finish, rounded and unrounded")
        << 10u << QVector<Row>{{5, 1, 0, 0}, {5, 1, 65535, 2500215}} << 5 << 1u << 65535u << 0
        << Expected{2500000, 2500215, 2500000, 2500215, boost::none, 0, 65535, true};
    QTest::newRow("time correction in the total only")
        << 10u << QVector<Row>{{5, 1, 0, 0}, {5, 1, 65535, 100 * S, 0, OptTicks(2 * S)}} << 5 << 1u << 65535u << 0
        << Expected{100 * S, 100 * S, 102 * S, 102 * S, boost::none, 0, 65535, true};
    // A start marked NP is no start: the finish stands alone, without a time.
    QTest::newRow("start with NP")
        << 0u << QVector<Row>{{5, 1, 0, 0, NP}, {5, 1, 65535, 100 * S}} << 5 << 1u << 65535u << 0
        << Expected{boost::none, boost::none, boost::none, boost::none, boost::none, 0, 65535, false};
    QTest::newRow("finish with SQ is not a result")
        << 0u << QVector<Row>{{5, 1, 0, 0}, {5, 1, 65535, 100 * S, SQ}} << 5 << 1u << 65535u << 0
        << Expected{boost::none, boost::none, boost::none, boost::none, boost::none, 0, 65531, true};
    QTest::newRow("start with EL")
        << 0u << QVector<Row>{{5, 1, 0, 0, EL}, {5, 1, 65535, 100 * S}} << 5 << 1u << 65535u << 0
        << Expected{boost::none, boost::none, boost::none, boost::none, boost::none, Kov3Enum::QRANK_EL, 65535, true};
    // Run 2 on top of run 1: the total is the race-precision rounding of
    // 50.0043 + 48.12 (unrounded twin: run 1 counted plus run 2 unrounded).
    QTest::newRow("two runs total")
        << 0u << QVector<Row>{{5, 1, 0, 0}, {5, 1, 65535, 2500215}, {5, 2, 0, 1000 * S}, {5, 2, 65535, 1000 * S + 2406000 + 123}}
        << 5 << 2u << 65535u << total
        << Expected{2406000, 2406123, 2500000 + 2406000, 2500000 + 2406123, boost::none, 0, 65535, true};
    QTest::newRow("two runs without totals")
        << 0u << QVector<Row>{{5, 1, 0, 0}, {5, 1, 65535, 2500215}, {5, 2, 0, 1000 * S}, {5, 2, 65535, 1000 * S + 2406000}}
        << 5 << 2u << 65535u << 0 << Expected{2406000, 2406000, 2406000, 2406000, boost::none, 0, 65535, true};
    QTest::newRow("earlier run missing")
        << 0u << QVector<Row>{{5, 1, 0, 0}, {5, 1, 65535, 60 * S}, {5, 2, 0, 500 * S}, {5, 3, 0, 1000 * S}, {5, 3, 65535, 1050 * S}}
        << 5 << 3u << 65535u << total
        << Expected{50 * S, 50 * S, boost::none, boost::none, boost::none, Kov3Enum::QRANK_SQ, 65535, true};
    QTest::newRow("lap 1 of a run")
        << 10u << QVector<Row>{{5, 1, 0, 0}, {5, 1, 1, 20 * S}, {5, 1, 65535, 50 * S}} << 5 << 1u << 1u << 0
        << Expected{20 * S, 20 * S, 20 * S, 20 * S, 20 * S, 0, 1, true};
    QTest::newRow("finish after lap 3")
        << 10u << QVector<Row>{{5, 1, 0, 0}, {5, 1, 1, 20 * S}, {5, 1, 2, 41 * S}, {5, 1, 3, 60 * S}, {5, 1, 65535, 83 * S}}
        << 5 << 1u << 65535u << 0 << Expected{83 * S, 83 * S, 83 * S, 83 * S, 23 * S, 0, 65535, true};
    QTest::newRow("stopwatch: disqualified finish marked")
        << 10u << QVector<Row>{{5, 1, 0, 0}, {5, 1, 65535, 40 * S, SQ}} << 5 << 1u << 65535u << 0
        << Expected{boost::none, boost::none, boost::none, boost::none, boost::none, Kov3Enum::QRANK_SQ, 65535, true};
    QTest::newRow("finish without arrival")
        << 10u << QVector<Row>{{5, 1, 0, 0}, {5, 1, 65535, 40 * S, NA}} << 5 << 1u << 65535u << 0
        << Expected{boost::none, boost::none, boost::none, boost::none, boost::none, 0, 65531, true};
    QTest::newRow("nothing for bib 0")
        << 10u << QVector<Row>{{5, 1, 0, 0}, {5, 1, 65535, 40 * S}} << 0 << 1u << 65535u << 0
        << Expected{boost::none, boost::none, boost::none, boost::none, boost::none, 0, 65531, false};
    QTest::newRow("run 1000 of a stopwatch")
        << 10u << QVector<Row>{{5, 1000, 0, 0}, {5, 1000, 65535, 40 * S}} << 5 << 1000u << 65535u << 0
        << Expected{40 * S, 40 * S, 40 * S, 40 * S, boost::none, 0, 65535, true};
}

void TestEventResults::runResults()
{
    QFETCH(uint, kind);
    QFETCH(QVector<Row>, rows);
    QFETCH(int, bib);
    QFETCH(uint, run);
    QFETCH(uint, channel);
    QFETCH(int, rankMode);
    QFETCH(Expected, expected);
    setKind(kind);
    store(rows);
    Result result;
    EventPtr found;
    const EventPtr start =
        m_model->calcRunResult(QVariant(), uint(bib), run, channel, {}, rankMode, result, &found, 0);
    QCOMPARE(result.RunTime, expected.runTime);
    QCOMPARE(result.rankingTime, expected.rankingTime);
    QCOMPARE(result.TotalTime, expected.totalTime);
    QCOMPARE(result.rankingTotalTime, expected.rankingTotalTime);
    QCOMPARE(result.LapTime, expected.lapTime);
    QCOMPARE(result.Flag, expected.rankFlag);
    QCOMPARE(result.LogicalChannel, expected.logicalChannel);
    QCOMPARE(bool(start), expected.startReturned);
    if (expected.runTime) {
        QVERIFY(found);
        QCOMPARE(result.ResultEvent, found);
        QCOMPARE(result.BibNumber, quint32(bib));
        QCOMPARE(result.Run, run);
    }
}

void TestEventResults::bestOfBase_data()
{
    QTest::addColumn<QVector<Row>>("rows");
    QTest::addColumn<int>("order");
    QTest::addColumn<uint>("bestOf");
    QTest::addColumn<OptTicks>("base");
    QTest::addColumn<int>("bestRun");

    const QVector<Row> threeRuns {{5, 1, 0, 0}, {5, 1, 65535, 60 * S}, {5, 2, 0, 1000 * S}, {5, 2, 65535, 1058 * S},
                                  {5, 3, 0, 2000 * S}, {5, 3, 65535, 2065 * S}};
    QTest::newRow("best 2 of 60, 58, 65") << threeRuns << int(Kov3Enum::PENALTY_DESC) << 2u << OptTicks(118 * S) << 2;
    QTest::newRow("best 1") << threeRuns << int(Kov3Enum::PENALTY_DESC) << 1u << OptTicks(58 * S) << 2;
    QTest::newRow("best 2 with one valid run")
        << QVector<Row>{{5, 1, 0, 0}, {5, 1, 65535, 60 * S}, {5, 2, 0, 1000 * S}} << int(Kov3Enum::PENALTY_DESC) << 2u
        << OptTicks() << -1;
    // A run of 70 s without penalty before a run of 60 s with penalty 4.
    QTest::newRow("lower penalty first")
        << QVector<Row>{{5, 1, 0, 0}, {5, 1, 65535, 60 * S, 0, OptTicks(), 4.0}, {5, 2, 0, 1000 * S},
                        {5, 2, 65535, 1070 * S}}
        << int(Kov3Enum::PENALTY_ASC) << 1u << OptTicks(70 * S) << 2;
    QTest::newRow("higher penalty first")
        << QVector<Row>{{5, 1, 0, 0}, {5, 1, 65535, 60 * S, 0, OptTicks(), 4.0}, {5, 2, 0, 1000 * S},
                        {5, 2, 65535, 1070 * S}}
        << int(Kov3Enum::PENALTY_DESC) << 1u << OptTicks(60 * S) << 1;
}

void TestEventResults::bestOfBase()
{
    QFETCH(QVector<Row>, rows);
    QFETCH(int, order);
    QFETCH(uint, bestOf);
    QFETCH(OptTicks, base);
    QFETCH(int, bestRun);
    setKind(0);
    m_race->penaltyOrder = order;
    store(rows);
    boost::optional<qint64> got;
    int best = -1;
    double penalty = -1;
    const quint64 code = m_model->calcBaseTime(QVariant(), 5, 1, {}, bestOf, got, &penalty, &best);
    QCOMPARE(code, quint64(1));
    QCOMPARE(got, base);
    QCOMPARE(best, bestRun);
}

void TestEventResults::twoCourseOutOfRace()
{
    setKind(6);
    const auto rows = store({{5, 1, 0, 0}, {5, 1, 65535, 30 * S, Flags::NA_FLAG}, {5, 2, 0, 100 * S},
                             {5, 2, 65535, 130 * S, Flags::NA_FLAG | Flags::ROWING_FLAG}});
    Result result;
    m_model->calcRunResult(QVariant(), 0, 0, 0, rows.at(1), 0, result, nullptr, 0);
    QCOMPARE(result.Flag, quint64(Kov3Enum::QRANK_NA));
    QCOMPARE(result.RunTime, OptTicks(43200000000LL));
    // Run 2 totals over run 1, which did not arrive: ten days plus 100 days.
    m_model->calcRunResult(QVariant(), 0, 0, 0, rows.at(3), Kov3Enum::RANK_TOTAL, result, nullptr, 0);
    QCOMPARE(result.RunTime, OptTicks(432000000000LL));
    QCOMPARE(result.PreviousTotalTime, OptTicks(43200000000LL));
    QCOMPARE(result.TotalTime, OptTicks(43200000000LL + 432000000000LL));
    QCOMPARE(result.Flag, quint64(Kov3Enum::QRANK_NA));
    boost::optional<qint64> base;
    QCOMPARE(m_model->calcBaseTime(QVariant(), 5, 2, {}, boost::none, base), quint64(256));
    QCOMPARE(base, OptTicks(43200000000LL));
}

void TestEventResults::skippedLapAndMissingKeys()
{
    setKind(10);
    const auto rows = store({{5, 1, 0, 0}, {5, 1, 1, 10 * S, Flags::SKIP_LAP_FLAG}, {5, 1, 2, 20 * S, Flags::MEMO_FLAG}});
    Result result;
    result.RunTime = 1;
    QVERIFY(!m_model->calcRunResult(QVariant(), 0, 0, 0, rows.at(1), 0, result, nullptr, 0));
    QVERIFY(!result.RunTime);
    QVERIFY(!m_model->calcRunResult(QVariant(), 0, 0, 0, rows.at(2), 0, result, nullptr, 0));
    QVERIFY(!m_model->calcRunResult(QVariant(), 5, 1, 65531, {}, 0, result, nullptr, 0));
    QVERIFY(!m_model->calcRunResult(QVariant(), 5, 0, 65535, {}, 0, result, nullptr, 0));
    QCOMPARE(EventsListModelEx::toRankingFlag(quint64(Flags::FG_FLAG | Flags::SQ_FLAG)), quint64(Kov3Enum::QRANK_FG));
    QCOMPARE(EventsListModelEx::toRankingFlag(quint64(Flags::NA_FLAG | Flags::NP_FLAG)), quint64(Kov3Enum::QRANK_NP));
    QCOMPARE(EventsListModelEx::toRankingFlag(0), quint64(0));
    // A given finish marked NP is the athlete's result mark.
    const auto np = store({{6, 1, 0, 0}, {6, 1, 65535, 10 * S, Flags::NP_FLAG}});
    setKind(0);
    const EventPtr start = m_model->calcRunResult(QVariant(), 0, 0, 0, np.at(1), 0, result, nullptr, 0);
    QCOMPARE(result.Flag, quint64(Kov3Enum::QRANK_NP));
    QCOMPARE(result.LogicalChannel, 65535u);
    QCOMPARE(result.BibNumber, 6u);
    QCOMPARE(start, np.at(0));
    QVERIFY(!result.RunTime);
}

void TestEventResults::lapsAndSpeeds()
{
    setKind(10);
    m_race->speedUnit = Kov3Enum::SPEED_UNIT_KMH;
    m_race->isMultibase = false;
    m_race->setAverageSpeedLength(int(Flags::QLAP_GENERIC), 40000);
    boost::optional<double> speed;
    m_model->calcSpeed(40000, 20 * S, speed);
    QCOMPARE(speed, boost::optional<double>(72.0));
    boost::optional<double> untouched;
    m_model->calcSpeed(40000, 0, untouched);
    QVERIFY(!untouched);

    const auto rows = store({{5, 1, 0, 0}, {5, 1, 1, 20 * S}, {5, 1, 2, 40 * S}, {5, 1, 3, 60 * S},
                             {5, 1, 65535, 80 * S}});
    QCOMPARE(m_model->getAvgSpeedBase(rows.at(4), rows.at(3)), 160000u);
    Result result;
    m_model->calcRunResult(QVariant(), 0, 0, 0, rows.at(4), 0, result, nullptr, 0);
    QCOMPARE(result.LapTime, OptTicks(20 * S));
    QCOMPARE(result.PreviousLogicalChannel, boost::optional<quint32>(3));
    QCOMPARE(result.AverageSpeed, boost::optional<double>(72.0));
    QCOMPARE(result.AverageSpeedStSp, boost::optional<double>(72.0));

    // Multibase with no length for lap 2: no average speed at lap 3.
    m_race->isMultibase = true;
    m_race->setAverageSpeedLength(1, 40000);
    m_race->setAverageSpeedLength(3, 40000);
    QCOMPARE(m_model->getAvgSpeedBase(rows.at(3), rows.at(2)), 0u);
    m_race->setAverageSpeedLength(2, 40000);
    QCOMPARE(m_model->getAvgSpeedBase(rows.at(3), rows.at(2)), 120000u);
    QVERIFY(m_model->existAvgSpeedBaseSt(3));
    QVERIFY(!m_model->existAvgSpeedBaseSt(4));
}

void TestEventResults::penaltyTime()
{
    setKind(10);
    m_race->penaltyMode = Kov3Enum::PENALTY_MODE_TIME;
    m_race->setPointPrecision(500);
    const auto rows = store({{5, 1, 0, 0}, {5, 1, 1, 30 * S, 0, OptTicks(), 1.2345}, {5, 1, 65535, 100 * S, 0, OptTicks(), 0.3}});
    Result result;
    m_model->calcRunResult(QVariant(), 0, 0, 0, rows.at(2), 0, result, nullptr, 0);
    // Lap penalty rounded to hundredths (1.23) plus the finish's own 0.3.
    QVERIFY(result.TotalPenalty);
    QCOMPARE(*result.TotalPenalty, 1.53);
    QCOMPARE(result.TotalTime, OptTicks(100 * S));
    QCOMPARE(result.TotalPenaltyTime, OptTicks(100 * S + 76500));
    // A start without start: the penalty of an NP event does not count.
    const auto np = store({{6, 1, 0, 0}, {6, 1, 65535, 10 * S, Flags::NP_FLAG, OptTicks(), 5.0}});
    QCOMPARE(m_model->calcEventPenalty(np.at(1), np.at(0), true, true), 0.0);
}

void TestEventResults::queries()
{
    setKind(10);
    const auto rows = store({{5, 1, 0, 0}, {5, 1, 1, 10 * S}, {5, 1, 2, 20 * S}, {5, 1, 3, 30 * S},
                             {5, 1, 3, 29 * S}, {5, 1, 65535, 40 * S}, {5, 1, 65526, 41 * S}, {5, 3, 0, 50 * S},
                             {7, 1, 0, 60 * S, Flags::NP_FLAG}, {7, 1, 65535, 70 * S}});
    EventSearch search;
    m_model->initEventSearch(search, 0);
    search.BibNumber = 5;
    search.Run = 1;
    search.nandBits = quint64(Flags::NOT_VALID_MASK);
    uint laps = 0;
    QCOMPARE(m_model->findMaxLogicCh(search, boost::none, nullptr, &laps), rows.at(5));
    QCOMPARE(laps, 4u);
    QByteArray mask(3, '\1');
    mask[2] = 0;
    QCOMPARE(m_model->findMaxLogicCh(search, boost::none, &mask, &laps), rows.at(5));
    QCOMPARE(laps, 2u);
    // Two passages of lap 3: the earlier counts.
    QCOMPARE(m_model->searchMaxLap(QVariant(), 5, 1, 0, 0), rows.at(4));
    QCOMPARE(m_model->searchLastPassage(5, 1, 0, 0), rows.at(5));
    QCOMPARE(m_model->searchNextRun(5, 0, {}, 65531), 4);
    QCOMPARE(m_model->searchNextRun(0, 0, {}, 65531), 1);
    QCOMPARE(m_model->searchNextRun(0, 7, {}, 65531), 7);
    QVERIFY(!m_model->findStart(QVariant(), 7, 1, {}, true, false));
    QCOMPARE(m_model->findStop(QVariant(), 7, 1, {}), rows.at(9));
    QVERIFY(!m_model->findStart(QVariant(), 0, 1, {}, true, false));
    QVERIFY(!m_model->findStop(QVariant(), 5, 0, {}));
    QCOMPARE(m_model->findLastEvent(QVariant(), 0, 0, 0, rows.at(3), 0, 0), rows.at(4));
    QVERIFY(m_model->existStart(5, 1));
    QVERIFY(!m_model->existStop(5, 3));
    QVERIFY(!m_model->existMissedGate(5, 1));
    QVERIFY(!m_model->isDisqualified(9, 1).isValid());
    QCOMPARE(m_model->isDisqualified(5, 1), QVariant(false));
    QCOMPARE(m_model->searchLapNumber(0, 1), 61443u);
    QVERIFY(m_model->isRunning(5, 3));
    QCOMPARE(m_model->searchLapNumber(5, 3), 1u);
    QCOMPARE(m_model->searchLapNumber(5, 1), 61442u);
    QCOMPARE(m_model->getNumberOfPassages(1, 0), 2);
    m_race->setPointPrecision(500);
    QCOMPARE(m_model->roundToPointPrecision(1.2345), boost::optional<double>(1.23));
    QVERIFY(!m_model->roundToPointPrecision(boost::none));
}

void TestEventResults::groupStartCacheAboveRun999_data()
{
    QTest::addColumn<uint>("run");
    QTest::newRow("run 1") << 1u;
    QTest::newRow("run 1100") << 1100u;
}

void TestEventResults::groupStartCacheAboveRun999()
{
    // Two groups hold bib 5; each group's start carries the group index + 1
    // as its bib. The earlier of the two starts counts, in any run, also
    // above 999, where the start cache must still serve.
    QFETCH(uint, run);
    setKind(1);
    GroupsListModelEx *groups = m_race->groupsModel;
    QVERIFY(groups && m_race->groupBibsModel);
    const QString group0 = daofixture::newId();
    const QString group1 = daofixture::newId();
    QVERIFY(groups->addQmlObject({{"idGroup", group0}, {"Run", 1}, {"GroupIndex", 0}, {"idRace", m_raceId}}));
    QVERIFY(groups->addQmlObject({{"idGroup", group1}, {"Run", 1}, {"GroupIndex", 1}, {"idRace", m_raceId}}));
    QVERIFY(m_race->groupBibsModel->addQmlObject(
        {{"idGroupBib", daofixture::newId()}, {"BibFrom", 1}, {"BibTo", 10}, {"idGroup", group0}}));
    QVERIFY(m_race->groupBibsModel->addQmlObject(
        {{"idGroupBib", daofixture::newId()}, {"BibFrom", 5}, {"BibTo", 20}, {"idGroup", group1}}));
    groups->refresh();
    QList<int> ofBib;
    groups->getGroupsOfBib(5, run, ofBib);
    QCOMPARE(ofBib, QList<int>({0, 1}));

    const auto rows = store({{1, run, 0, 10 * S}, {2, run, 0, 5 * S}, {5, run, 65535, 65 * S}});
    for (int pass = 0; pass < 2; ++pass) { // the second pass reads the cache
        boost::optional<int> group;
        QCOMPARE(m_model->findStart(QVariant(), 5, int(run), {}, true, false, &group), rows.at(1));
        QCOMPARE(group, boost::optional<int>(0));
    }
    boost::optional<int> group;
    QCOMPARE(m_model->findStart(QVariant(), 5, int(run), {}, false, false, &group), rows.at(0));
    QCOMPARE(group, boost::optional<int>(0));

    Result result;
    QCOMPARE(m_model->calcRunResult(QVariant(), 0, 0, 0, rows.at(2), 0, result, nullptr, 0), rows.at(1));
    QCOMPARE(result.RunTime, OptTicks(60 * S));
    QCOMPARE(result.Group, boost::optional<qint32>(0));
}

// ---- change output ----

void TestEventResults::changeOutput_data()
{
    QTest::addColumn<uint>("kind");
    QTest::addColumn<QVector<Row>>("rows");
    QTest::addColumn<bool>("print");
    QTest::addColumn<int>("fromLink");
    QTest::addColumn<bool>("printFromNet");
    QTest::addColumn<bool>("rankingEnabled");
    QTest::addColumn<QStringList>("calls");

    const qint64 ANN = Flags::ANN_FLAG;
    const QString rows16a = QStringLiteral("RunningDisplayboard::callRowFunction 0 %1 133 5");
    const QString rows16b = QStringLiteral("RunningDisplayboard::callRowFunction 1 %1 133 5");
    // Row 0 shows a new stopwatch race's own board row; the others have no function.
    QStringList board;
    for (int row = 1; row < 16; ++row)
        board << rows16a.arg(row);
    for (int row = 1; row < 16; ++row)
        board << rows16b.arg(row);

    QTest::newRow("aux event: nothing") << 10u << QVector<Row>{{5, 1, 65534, 0, Flags::AUX_BIT_FLAG}} << true << 0
                                        << true << true << QStringList();
    QTest::newRow("annulled skip: nothing") << 10u << QVector<Row>{{5, 1, 65535, 0, ANN | Flags::SKIP_FLAG}} << true
                                            << 0 << true << true << QStringList();
    QTest::newRow("annulled bib 0 in single start: record a only")
        << 0u << QVector<Row>{{0, 1, 65535, 0, ANN}} << false << 0 << true << false
        << QStringList{QStringLiteral("Serial::record a 0 255")};
    QTest::newRow("skip bib 0 in single start: no letter")
        << 0u << QVector<Row>{{0, 1, 65535, 0, Flags::SKIP_FLAG}} << false << 0 << true << false
        << QStringList();
    QTest::newRow("skip bib 0 in backup: record S")
        << 11u << QVector<Row>{{0, 1, 65535, 0, Flags::SKIP_FLAG}} << false << 0 << true << false
        << QStringList{QStringLiteral("Serial::record S 0 255")};
    QTest::newRow("NP and KEYB: record P, no results")
        << 10u << QVector<Row>{{5, 1, 65535, 0, Flags::NP_FLAG | Flags::KEYB_FLAG}} << false << 0 << true << false
        << QStringList{QStringLiteral("Serial::record P 5 255")};
    QTest::newRow("keyboard start: its record, no later results")
        << 10u << QVector<Row>{{5, 1, 0, 0, Flags::KEYB_FLAG}} << false << 0 << true << false
        << QStringList{QStringLiteral("Serial::record K 5 0")};
    QTest::newRow("plain start: its record, no later results")
        << 10u << QVector<Row>{{5, 1, 0, 0}} << false << 0 << true << false
        << QStringList{QStringLiteral("Serial::record 0 5 0")};
    QTest::newRow("finish with ranking, boards and printouts")
        << 10u << QVector<Row>{{5, 1, 0, 0}, {5, 1, 65535, 30 * S}} << true << 0 << true << true
        << (QStringList{QStringLiteral("Serial::record 0 5 255"), QStringLiteral("Serial::record 1 5 255"), QStringLiteral("Serial::record 2 5 255")}
            + board
            + QStringList{QStringLiteral("Printer::newText  0005 FT  "),
                          QStringLiteral("Printer::newText 10:00:30.0000\r\n"),
                          QStringLiteral("Printer::printAllLaps 5 1 1"),
                          QStringLiteral("Printer::newText       RT  "),
                          QStringLiteral("Printer::newText       30.00\r\n"),
                          QStringLiteral("Printer::newText \r\n")});
    QTest::newRow("finish from the link without printing from the net")
        << 10u << QVector<Row>{{5, 1, 0, 0}, {5, 1, 65535, 30 * S}} << true << 1 << false << false
        << QStringList{QStringLiteral("Serial::record 0 5 255"), QStringLiteral("Serial::record 1 5 255"), QStringLiteral("Serial::record 2 5 255")};
    QTest::newRow("backup finish: event line only")
        << 11u << QVector<Row>{{5, 1, 65535, 30 * S}} << true << 0 << true << false
        << QStringList{QStringLiteral("Serial::record 0 5 255"), QStringLiteral("Serial::record 1 5 255"),
                       QStringLiteral("Printer::newText  0005 C1  "),
                       QStringLiteral("Printer::newText 10:00:30.0000\r\n")};
    QTest::newRow("swimming: no ranking, no printing")
        << 5u << QVector<Row>{{5, 1, 65535, 30 * S}} << true << 0 << true << true
        << QStringList{QStringLiteral("Serial::record 0 5 255")};
    QTest::newRow("show-jumping finish: event line, no ranking")
        << 4u << QVector<Row>{{5, 1, 0, 0}, {5, 1, 65535, 30 * S}} << true << 0 << true << true
        << QStringList{QStringLiteral("Serial::record 0 5 255"), QStringLiteral("Serial::record 1 5 255"),
                       QStringLiteral("Serial::record 2 5 255"),
                       QStringLiteral("Printer::newText  0005 FT  "),
                       QStringLiteral("Printer::newText 10:00:30.0000\r\n"),
                       QStringLiteral("Printer::printNetTimes 5 1 -")};
}

void TestEventResults::changeOutput()
{
    QFETCH(uint, kind);
    QFETCH(QVector<Row>, rows);
    QFETCH(bool, print);
    QFETCH(int, fromLink);
    QFETCH(bool, printFromNet);
    QFETCH(bool, rankingEnabled);
    QFETCH(QStringList, calls);
    setKind(kind);
    m_race->isPrintDataFromNet = printFromNet;
    // Skipped events leave as records of their own.
    m_serial->setIsSkippedOnline(true);
    QVERIFY(m_race->getRealTimeRankingModel());
    m_race->getRealTimeRankingModel()->isEnabled = rankingEnabled;
    // A complete (empty) ranking: a finish is then ranked at once and its result reaches the boards.
    if (rankingEnabled)
        m_race->getRealTimeRankingModel()->calcRanking(true);
    const auto stored = store(rows);
    PendingCalls::take();
    const EventPtr event = stored.last();
    m_model->handleEvent(event, false, fromLink, 1, print);
    const QStringList made = PendingCalls::take();
    if (made != calls)
        qDebug() << made;
    QCOMPARE(made, calls);
}

QTEST_MAIN(TestEventResults)
#include "tst_eventresults.moc"
