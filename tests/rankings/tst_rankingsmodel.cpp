#include "application.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "entitymetatypes.h"
#include "event.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "group.h"
#include "groupbib.h"
#include "groupbibsbiz.h"
#include "groupsbiz.h"
#include "groupslistmodelex.h"
#include "handlerankingthread.h"
#include "kov3enum.h"
#include "printer.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "ranking.h"
#include "rankingsbiz.h"
#include "rankingslistmodelex.h"
#include "raweventslistmodel.h"
#include "runningrace.h"
#include "startinglist.h"
#include "startinglistsbiz.h"
#include "startinglistslistmodelex.h"

#include <QAbstractItemModelTester>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <atomic>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
namespace Flags = Dal::EventFlags;
using EventPtr = QSharedPointer<Entities::Event>;
using RankingPtr = QSharedPointer<Entities::Ranking>;

namespace {

constexpr qint64 S = 50000; // ticks per second
constexpr qint64 T0 = 10 * 3600 * S;
constexpr qint64 NP = Flags::NP_FLAG;
constexpr qint64 NA = Flags::NA_FLAG;
constexpr qint64 SQ = Flags::SQ_FLAG;
constexpr uint DefaultNand = 0x0148A3A9;

// One event of a fixture race: bib, run, channel, ticks after 10:00, flags, penalty.
struct Row
{
    int bib;
    uint run;
    uint channel;
    qint64 ticks;
    qint64 flags = 0;
    boost::optional<double> penalty;
};

// A start at `start` seconds and a finish `net` seconds later (ticks allowed for fractions).
QVector<Row> runOf(int bib, uint run, qint64 startTicks, qint64 netTicks, qint64 stopFlags = 0,
                   boost::optional<double> penalty = boost::none)
{
    return {{bib, run, 0, startTicks}, {bib, run, 65535, startTicks + netTicks, stopFlags, penalty}};
}

// What a case sets on the race and on the model before ranking.
struct Setup
{
    int tieMode = Kov3Enum::TIE_FIRST_HIGHER;
    int rankType = Kov3Enum::COMPETITION;
    int resultType = Kov3Enum::RANK_RUN;
    uint rankRun = 1;
    uint nandBits = DefaultNand;
    QVariant rankGroup;
    uint bestOf = 0;
    bool groups = false;
    int penaltyOrder = 0; // 0: higher penalties first
};

QString describe(const RankingPtr &r)
{
    return QStringLiteral("%1/%2/%3")
        .arg(r->getBibNumber())
        .arg(r->property("Rank").toInt())
        .arg(r->getRankingFlag());
}

// Everything a row carries but its id: two computations of the same events agree on it.
QString fullRow(const RankingPtr &r)
{
    const auto opt = [](const boost::optional<qlonglong> &v) { return v ? QString::number(*v) : QStringLiteral("-"); };
    return QStringLiteral("%1 run %2 lc %3 heat %4 grp %5 lap %6 net %7 rnet %8 pen %9 rpen %10 flag %11 rflag %12 "
                          "evt %13 idx %14 rank %15")
        .arg(r->getBibNumber())
        .arg(r->getRun())
        .arg(r->getLogicalChannel())
        .arg(opt(r->getHeat()), opt(r->getRankingGroup()))
        .arg(r->getLap())
        .arg(r->getNetTime())
        .arg(r->getRankingNetTime())
        .arg(r->getPenalty())
        .arg(r->getRankingPenalty())
        .arg(r->getFlag())
        .arg(r->getRankingFlag())
        .arg(r->getEventTime())
        .arg(opt(r->getEventIndex()))
        .arg(r->property("Rank").toInt());
}

QStringList rowsOf(RankingsListModelEx &model, QString (*form)(const RankingPtr &) = describe)
{
    QStringList out;
    for (int i = 0; i < model.rowCount(); ++i) {
        RankingPtr row;
        if (model.getRankData(i, row))
            out << form(row);
    }
    return out;
}

QVariant newSet()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

Q_DECLARE_METATYPE(QVector<Row>)
Q_DECLARE_METATYPE(Setup)

class TestRankings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void ranking_data();
    void ranking();
    void incrementalEqualsFull_data();
    void incrementalEqualsFull();
    void rankDisplayEdges();
    void rankPurgeAndPositions();
    void filtersAndRoles();
    void lifecycleAndForerunners();
    void updateListDiff();
    void rankAndGap();
    void bibo_data();
    void bibo();
    void gundersenList_data();
    void gundersenList();
    void liveRankingFollowsTimedRace();
    void burstOfRefreshRequests();

private:
    QList<EventPtr> store(const QVector<Row> &rows);
    void addGroup(qlonglong run, qlonglong index, int from, int to);
    void apply(const Setup &setup, RankingsListModelEx &model);
    Result resultOf(const EventPtr &stop);

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_raceId;
    QSharedPointer<RunningRace> m_race;
    EventsListModelEx *m_events = nullptr;
    Printer *m_printer = nullptr;
};

void TestRankings::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixRankings"));
    Entities::registerMetaTypes();
    m_engine = new QQmlEngine(this);
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), m_engine->rootContext());
    application->createRawEventsLists();
    RunningRace::setPumpInterval(0);
    m_printer = new Printer(this);
}

void TestRankings::cleanupTestCase()
{
    application->deleteVars();
    application.reset();
}

void TestRankings::init()
{
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    m_raceId = daofixture::addRace(QStringLiteral("Rankings"));
    auto race = Biz::RacesBiz().getSingle(m_raceId, false);
    race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
    m_race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), race, true);
    m_race->init(QString(), false, false);
    application->setRunningRace(m_race);
    m_events = m_race->getEventsModel();
    QVERIFY(m_events);
    m_race->printer = m_printer;
    m_race->resetRunsForTotal(true);
    QVERIFY(m_race->setTimePrecision(2));
    m_race->setTimeRounding(0);
    m_race->publishTimeParametersFor();
}

void TestRankings::cleanup()
{
    application->setRunningRace({});
    application->setIsRaceClosing(true);
    m_race->closeThreads();
    m_race->closeRace();
    m_race.reset();
    m_events = nullptr;
    for (int k = 0; k < RawEventsListModel::ListCount; ++k)
        application->getRawEventsList(k)->clear();
    m_file.reset();
    Dal_QxORM::closeThreadConnection();
}

QList<EventPtr> TestRankings::store(const QVector<Row> &rows)
{
    QList<EventPtr> stored;
    for (const Row &r : rows) {
        stored.append(m_events->store(boost::none, r.bib, r.run, r.channel, 3, T0 + r.ticks, boost::none, boost::none,
                                      r.penalty, boost::none, boost::none,
                                      quint64(Flags::withKindBits(r.flags, r.channel))));
        if (!stored.last())
            qFatal("fixture event not stored");
    }
    return stored;
}

void TestRankings::addGroup(qlonglong run, qlonglong index, int from, int to)
{
    auto group = QSharedPointer<Entities::Group>::create(QVariant(daofixture::newId()));
    group->setIdRace(daofixture::raceRef(m_raceId));
    group->setRun(run);
    group->setGroupIndex(index);
    group->setGroupName(QStringLiteral("G%1").arg(index + 1));
    const QVariant id = Biz::GroupsBiz().add(group)->getIdGroup();
    auto bibs = QSharedPointer<Entities::GroupBib>::create(QVariant(daofixture::newId()));
    bibs->setIdGroup(QSharedPointer<Entities::Group>::create(id));
    bibs->setBibFrom(from);
    bibs->setBibTo(to);
    Biz::GroupBibsBiz().add(bibs);
}

void TestRankings::apply(const Setup &setup, RankingsListModelEx &model)
{
    m_race->tieMode = setup.tieMode;
    m_race->rankType = setup.rankType;
    m_race->bestTimeOfRuns = setup.bestOf;
    m_race->penaltyOrder = setup.penaltyOrder;
    model.setRankResultType(Kov3Enum::RankDisplayMode(setup.resultType));
    model.setRankRun(setup.rankRun);
    model.setRankNandbit(setup.nandBits);
    model.setRankGroup(setup.rankGroup);
}

Result TestRankings::resultOf(const EventPtr &stop)
{
    Result result;
    m_events->calcRunResult(QVariant(), 0, 0, 0, stop, 0, result, nullptr, m_race->bestTimeOfRuns, 0, true, true,
                            false);
    return result;
}

// ---- the full computation against tables ----

void TestRankings::ranking_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QVector<Row>>("rows");
    QTest::addColumn<QStringList>("expected"); // bib/position/ranking flag, in order

    // Bibs 3 and 5 share 30.00 s; 7 leads with 29.50 s.
    const QVector<Row> tie = runOf(3, 1, 0, 30 * S) + runOf(5, 1, 2 * S, 30 * S) + runOf(7, 1, 4 * S, 29 * S + S / 2);
    Setup s;
    QTest::newRow("competition, first higher") << s << tie << QStringList{"7/1/0", "5/2/0", "3/2/0"};
    s.rankType = Kov3Enum::ORDINAL;
    QTest::newRow("ordinal, first higher") << s << tie << QStringList{"7/1/0", "5/2/0", "3/3/0"};
    s.tieMode = Kov3Enum::TIE_FIRST_LOWER;
    QTest::newRow("ordinal, first lower") << s << tie << QStringList{"7/1/0", "3/2/0", "5/3/0"};
    // Bib 5 starts earlier and so finishes first with the same net time.
    const QVector<Row> arrival = runOf(3, 1, 2 * S, 30 * S) + runOf(5, 1, 0, 30 * S) + runOf(7, 1, 4 * S, 29 * S);
    s.tieMode = Kov3Enum::TIE_ARRIVAL_ORDER;
    QTest::newRow("ordinal, arrival order") << s << arrival << QStringList{"7/1/0", "5/2/0", "3/3/0"};
    // 30.004 s and 30.001 s both show 30.00 s: only the higher precision tells them apart.
    const QVector<Row> precise =
        runOf(3, 1, 0, 30 * S + 200) + runOf(5, 1, 2 * S, 30 * S + 50) + runOf(7, 1, 4 * S, 29 * S);
    s = Setup();
    QTest::newRow("higher precision off: a tie") << s << precise << QStringList{"7/1/0", "5/2/0", "3/2/0"};
    s.tieMode = Kov3Enum::TIE_HIGHER_PRECISION;
    QTest::newRow("higher precision") << s << precise << QStringList{"7/1/0", "5/2/0", "3/3/0"};
    s = Setup();
    s.rankType = Kov3Enum::DENSE;
    QTest::newRow("dense") << s << tie + runOf(9, 1, 6 * S, 31 * S)
                           << QStringList{"7/1/0", "5/2/0", "3/2/0", "9/3/0"};

    // Did not start (NP on the start), did not finish (NA), disqualified (SQ).
    const QVector<Row> marks = runOf(1, 1, 0, 30 * S) + runOf(2, 1, S, 25 * S, SQ) + runOf(3, 1, 2 * S, 20 * S, NA)
        + QVector<Row>{{4, 1, 0, 3 * S, NP}};
    s = Setup();
    QTest::newRow("marks left out by default") << s << marks << QStringList{"1/1/0"};
    s.nandBits = DefaultNand & ~uint(NP | NA | SQ);
    QTest::newRow("marks after the classified")
        << s << marks << QStringList{"1/1/0", "2/2/16", "3/3/32", "4/4/64"};

    // The penalty ranks before the time: lower first, or higher first (points) by default.
    s = Setup();
    const QVector<Row> penalties = runOf(1, 1, 0, 30 * S, 0, 2.0) + runOf(2, 1, S, 31 * S);
    QTest::newRow("penalties, higher first") << s << penalties << QStringList{"1/1/0", "2/2/0"};
    s.penaltyOrder = 1;
    QTest::newRow("penalties, lower first") << s << penalties << QStringList{"2/1/0", "1/2/0"};
    s.penaltyOrder = 0;
    // Totals of two runs: 30 + 40 against 35 + 30.
    const QVector<Row> twoRuns = runOf(1, 1, 0, 30 * S) + runOf(2, 1, S, 35 * S) + runOf(1, 2, 100 * S, 40 * S)
        + runOf(2, 2, 101 * S, 30 * S);
    s.rankRun = 2;
    QTest::newRow("run 2 alone") << s << twoRuns << QStringList{"2/1/0", "1/2/0"};
    s.resultType = Kov3Enum::RANK_TOTAL;
    QTest::newRow("totals of two runs") << s << twoRuns << QStringList{"2/1/0", "1/2/0"};
    s.rankRun = 1;
    s.resultType = Kov3Enum::RANK_RUN;
    QTest::newRow("run 1 alone") << s << twoRuns << QStringList{"1/1/0", "2/2/0"};
    s.rankRun = 1000;
    QTest::newRow("all runs, run by run") << s << twoRuns << QStringList{"1/1/0", "2/2/0", "2/1/0", "1/2/0"};
    // Best of two runs: each athlete once, with his better run (1: 30 s, 2: 30 s; 3: 33 s).
    s = Setup();
    s.bestOf = 1;
    s.rankRun = 2;
    s.resultType = Kov3Enum::RANK_TOTAL;
    QTest::newRow("best of two runs")
        << s << twoRuns + runOf(3, 1, 2 * S, 33 * S) + runOf(3, 2, 102 * S, 36 * S)
        << QStringList{"2/1/0", "1/1/0", "3/3/0"};

    // Groups: each ranked within its own, one block after the other.
    s = Setup();
    s.groups = true;
    s.rankGroup = -1;
    const QVector<Row> grouped =
        runOf(1, 1, 0, 30 * S) + runOf(2, 1, S, 25 * S) + runOf(6, 1, 2 * S, 40 * S) + runOf(7, 1, 3 * S, 35 * S);
    QTest::newRow("by group") << s << grouped << QStringList{"2/1/0", "1/2/0", "7/1/0", "6/2/0"};
    s.rankGroup = 2;
    QTest::newRow("second group only") << s << grouped << QStringList{"7/1/0", "6/2/0"};
}

void TestRankings::ranking()
{
    QFETCH(Setup, setup);
    QFETCH(QVector<Row>, rows);
    QFETCH(QStringList, expected);
    if (setup.groups) {
        addGroup(1, 0, 1, 5);
        addGroup(1, 1, 6, 9);
        m_race->groupsModel->refresh();
    }
    store(rows);
    RankingsListModelEx model(m_race.data(), newSet(), false, true);
    apply(setup, model);
    model.calcRanking(true);
    QVERIFY(model.rankingReady());
    const QStringList made = rowsOf(model);
    if (made != expected)
        qDebug() << made;
    QCOMPARE(made, expected);
    // The rows are in the database, numbered the same by the bib query.
    RankingPtr first;
    QVERIFY(model.getRankData(0, first));
    QCOMPARE(model.rankOfBibInDatabase(int(first->getBibNumber()), int(first->getLogicalChannel()),
                                       first->getRankingGroup() ? boost::optional<int>(int(*first->getRankingGroup()))
                                                                : boost::none,
                                       boost::none),
             first->property("Rank").toInt());
}

// ---- incremental ranking against a full recompute ----

void TestRankings::incrementalEqualsFull_data()
{
    QTest::addColumn<int>("tieMode");
    QTest::newRow("first higher") << int(Kov3Enum::TIE_FIRST_HIGHER);
    QTest::newRow("arrival order") << int(Kov3Enum::TIE_ARRIVAL_ORDER);
    QTest::newRow("higher precision") << int(Kov3Enum::TIE_HIGHER_PRECISION);
}

void TestRankings::incrementalEqualsFull()
{
    QFETCH(int, tieMode);
    m_race->tieMode = tieMode;
    m_race->penaltyOrder = 1;
    RankingsListModelEx incremental(m_race.data(), newSet(), false, true);
    RankingsListModelEx full(m_race.data(), newSet(), false, true);
    incremental.calcRanking(true); // no events: complete and empty
    QVERIFY(incremental.rankingReady());

    // Unrounded net times, so that the higher-precision time differs from the shown one.
    const QList<QVector<Row>> arrivals = {
        runOf(4, 1, 0, 31 * S + 120),  runOf(8, 1, S, 29 * S + 40),   runOf(2, 1, 2 * S, 31 * S + 300),
        runOf(6, 1, 3 * S, 33 * S),    runOf(5, 1, 4 * S, 28 * S + 7), runOf(9, 1, 5 * S, 30 * S, SQ),
    };
    QList<EventPtr> stops;
    for (const QVector<Row> &rows : arrivals) {
        const QList<EventPtr> stored = store(rows);
        stops << stored.last();
        incremental.rankDisplay(resultOf(stored.last()), Kov3Enum::SHOW_MANCHE);
        full.calcRanking(true);
        QVERIFY(incremental.refresh());
        QCOMPARE(rowsOf(incremental, fullRow), rowsOf(full, fullRow));
    }
    // A correction of a stored result (a penalty added later) updates its row.
    QVERIFY(m_events->addPenalty(stops.at(1), 2.0));
    incremental.rankDisplay(resultOf(stops.at(1)), Kov3Enum::SHOW_MANCHE);
    full.calcRanking(true);
    QVERIFY(incremental.refresh());
    QCOMPARE(rowsOf(incremental, fullRow), rowsOf(full, fullRow));
    QCOMPARE(incremental.getRank(8, 1), 5);
}

void TestRankings::rankDisplayEdges()
{
    RankingsListModelEx model(m_race.data(), newSet(), false, false);
    QSignalSpy finished(&model, &RankingsListModelEx::rankingThreadFinished);
    const QList<EventPtr> first = store(runOf(3, 1, 0, 30 * S));

    // Before the first computation: nothing ranked, a recompute queued.
    QCOMPARE(model.rankDisplay(resultOf(first.last()), Kov3Enum::SHOW_MANCHE), 0);
    QTRY_VERIFY_WITH_TIMEOUT(model.rankingReady() && model.rowCount() == 1, 10000);
    QTRY_VERIFY(finished.count() >= 1);

    // A result of another run than the race's current one is not ranked.
    const QList<EventPtr> other = store(runOf(4, 2, S, 20 * S));
    QCOMPARE(model.rankDisplay(resultOf(other.last()), Kov3Enum::SHOW_MANCHE), 0);
    // A forerunner is never ranked.
    Result forerunner = resultOf(first.last());
    forerunner.Flag |= Kov3Enum::QRANK_FORERUNNER;
    QCOMPARE(model.rankDisplay(forerunner, Kov3Enum::SHOW_MANCHE), 0);
    // Another display mode ranks nothing.
    QCOMPARE(model.rankDisplay(resultOf(first.last()), 5), 0);

    // A new athlete is ranked at once; the same result twice writes one row.
    const QList<EventPtr> second = store(runOf(5, 1, 2 * S, 25 * S));
    QCOMPARE(model.rankDisplay(resultOf(second.last()), Kov3Enum::SHOW_MANCHE), 1);
    QCOMPARE(model.rankDisplay(resultOf(second.last()), Kov3Enum::SHOW_MANCHE), 1);
    QCOMPARE(Biz::RankingsBiz().count(model.rankingSet(), boost::none, boost::none), 2);
    QTRY_COMPARE(rowsOf(model), (QStringList{"5/1/0", "3/2/0"}));

    // A disabled model ranks nothing, and its recompute leaves no rows and no ranking.
    model.isEnabled = false;
    QCOMPARE(model.rankDisplay(resultOf(second.last()), Kov3Enum::SHOW_MANCHE), 0);
    model.calcRanking(true);
    QVERIFY(!model.rankingReady());
    QCOMPARE(model.count(), 0);
    QCOMPARE(Biz::RankingsBiz().count(model.rankingSet(), boost::none, boost::none), 0);
}

void TestRankings::rankPurgeAndPositions()
{
    store(runOf(1, 1, 0, 30 * S) + runOf(2, 1, S, 25 * S, SQ) + runOf(3, 1, 2 * S, 28 * S)
          + runOf(4, 1, 3 * S, 32 * S));
    RankingsListModelEx model(m_race.data(), newSet(), false, true);
    model.setRankNandbit(DefaultNand & ~uint(SQ));
    model.calcRanking(true);
    QCOMPARE(rowsOf(model), (QStringList{"3/1/0", "1/2/0", "4/3/0", "2/4/16"}));

    // Leader, previous and next around an athlete; none of them disqualified.
    RankingPtr row, leader, previous, next;
    QCOMPARE(model.rankingPosition(4, 1, 65535u, boost::none, &row, &leader, &previous, &next), 3);
    QCOMPARE(row->getBibNumber(), 4);
    QCOMPARE(leader->getBibNumber(), 3);
    QCOMPARE(previous->getBibNumber(), 1);
    QVERIFY(!next); // the disqualified one is no next
    QCOMPARE(model.rankingPosition(3, 1, 65535u, boost::none, &row, &leader), 1);
    QCOMPARE(leader, row); // a classified leader is his own leader
    QCOMPARE(model.rankingPosition(99, 1, 65535u, boost::none, &row, &leader), 0);
    QVERIFY(!row && !leader);
    // Straight from the database without any neighbour.
    QCOMPARE(model.rankingPosition(4, 1, 65535u, boost::none, &row), 3);

    // Times for the boards: the gap to the leader, the penalty in ticks.
    QCOMPARE(model.rankingPosition(4, 1, 65535u, boost::none, &row, &leader), 3);
    qint64 net = 0, penalty = -1;
    int precision = -1, lapGap = 7;
    model.getRankTimes(row, leader, &net, &penalty, &precision, &lapGap, true);
    QCOMPARE(net, qint64(4 * S));
    QCOMPARE(penalty, qint64(0));
    QCOMPARE(lapGap, 0);

    // Purging: bib or run 0 change nothing; an athlete's rows go.
    QVERIFY(!model.rankPurge(0, 1, 65535, false, false));
    QVERIFY(!model.rankPurge(1, 0, 65535, false, false));
    QVERIFY(model.rankPurge(1, 1, 65535, false, false));
    QVERIFY(model.refresh());
    QCOMPARE(rowsOf(model), (QStringList{"3/1/0", "4/2/0", "2/3/16"}));
    // While the ranking is not complete, a purge queues a recompute instead.
    model.clearRank();
    QVERIFY(!model.rankPurge(3, 1, 65535, false, false));
    QVERIFY(!model.rankingReady());
    QCOMPARE(model.rankingPosition(3, 1, 65535u, boost::none, &row, &leader), 0);
}

void TestRankings::filtersAndRoles()
{
    RankingsListModelEx model(m_race.data(), newSet(), false, true);
    QSignalSpy group(&model, &RankingsListModelEx::rankGroupChanged);
    model.setRankGroup(3);
    QCOMPARE(model.getRankGroup(), QVariant(3));
    QCOMPARE(*model.rankGroupIndex(), 2);
    model.setRankGroup(3);
    model.setRankGroup(-1);
    QCOMPARE(model.getRankGroup(), QVariant(-1));
    model.setRankGroup(-1);
    model.setRankGroup(QVariant());
    QVERIFY(!model.getRankGroup().isValid());
    QCOMPARE(group.count(), 3);

    // Runs above 99 are the second phase only in show jumping.
    model.setRankRun(105);
    QCOMPARE(model.getRankRun(), 105u);
    model.setRankNandbit(0xFFFFFFFFu);
    QCOMPARE(model.rankSearch().nandBits, quint64(0xFFFFFFFFu));
    model.setRankLogicalChannel(3);
    QCOMPARE(model.rankLogicalChannel, 3);

    // resetFilter puts the defaults back without a signal.
    QSignalSpy run(&model, &RankingsListModelEx::rankRunChanged);
    model.resetFilter();
    QCOMPARE(run.count(), 0);
    QCOMPARE(model.getRankRun(), 1u);
    QCOMPARE(model.getRankNandbit(), DefaultNand);
    QCOMPARE(model.getRankLogicalChannel(), 65535u);
    RankingsListModelEx realTime(m_race.data(), newSet(), true, true);
    QCOMPARE(realTime.getRankLogicalChannel(), 65531u);

    // Roles: each name once; the athlete-aware ones serve Sex and Category.
    const QHash<int, QByteArray> names = model.roleNames();
    QCOMPARE(names.value(356), QByteArray("RankingPosition"));
    QCOMPARE(names.value(369), QByteArray("TimeGap"));
    QCOMPARE(names.keys(QByteArray("Sex")), QList<int>{361});
    QCOMPARE(names.keys(QByteArray("Category")), QList<int>{363});

    store(runOf(1, 1, 0, 30 * S) + runOf(2, 1, S, 32 * S) + runOf(3, 1, 2 * S, 35 * S));
    model.calcRanking(true);
    QCOMPARE(model.data(model.index(0), 369), QVariant(QString()));
    QCOMPARE(model.data(model.index(2), 369).toLongLong(), 5 * S);
    QCOMPARE(model.data(model.index(1), 356).toInt(), 2);
    QCOMPARE(model.data(model.index(1), 357), QVariant(QString())); // no athlete: empty surname
    QVERIFY(!model.data(model.index(1), 362).isValid());           // no athlete: no birth date
    QCOMPARE(model.data(model.index(1), 371).toString(), QStringLiteral("1"));
    QVERIFY(!model.data(model.index(7), 259).isValid());
}

void TestRankings::lifecycleAndForerunners()
{
    store(runOf(1, 1, 0, 30 * S) + runOf(2, 1, S, 32 * S));
    Biz::RankingsBiz rankings;
    auto first = std::make_unique<RankingsListModelEx>(m_race.data(), newSet(), false, true);
    first->calcRanking(true);
    QCOMPARE(rankings.count(first->rankingSet(), boost::none, boost::none), 2);

    // Forerunners running: an empty view; afterwards the ranking is back.
    m_race->setIsForerunnerEnabled(true);
    QCOMPARE(first->rowCount(), 0);
    m_race->setIsForerunnerEnabled(false);
    QCOMPARE(rowsOf(*first), (QStringList{"1/1/0", "2/2/0"}));

    // A new model starts from an empty table; a model takes its own rows with it.
    auto second = std::make_unique<RankingsListModelEx>(m_race.data(), newSet(), false, true);
    QCOMPARE(rankings.count(first->rankingSet(), boost::none, boost::none), 0);
    second->calcRanking(true);
    first->calcRanking(true);
    const QVariant secondSet = second->rankingSet();
    second.reset();
    QCOMPARE(rankings.count(secondSet, boost::none, boost::none), 0);
    QCOMPARE(rankings.count(first->rankingSet(), boost::none, boost::none), 2);
}

void TestRankings::updateListDiff()
{
    RankingsListModelEx model(m_race.data(), newSet(), false, true);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto row = [](int bib, qint64 net) {
        auto r = RankingPtr::create(QVariant(daofixture::newId()));
        r->setBibNumber(bib);
        r->setRun(1);
        r->setNetTime(net);
        return r;
    };
    QList<RankingPtr> list{row(1, 10), row(2, 20), row(3, 30)};
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.updateList(list);
    QCOMPARE(inserted.count(), 3);
    model.updateList(list);
    QCOMPARE(changed.count(), 0);
    // Rows 0 and 2 change: one notification over their span, row 1 keeps its pointer.
    const RankingPtr kept = list.at(1);
    model.updateList({row(1, 11), row(2, 20), row(3, 31), row(4, 40), row(5, 50)});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 0);
    QCOMPARE(changed.at(0).at(1).value<QModelIndex>().row(), 2);
    QCOMPARE(inserted.count(), 5);
    RankingPtr second;
    QVERIFY(model.getRankData(1, second));
    QCOMPARE(second, kept);
    model.updateList({});
    QCOMPARE(removed.count(), 5);
    QCOMPARE(model.rowCount(), 0);
}

void TestRankings::rankAndGap()
{
    store(runOf(1, 1, 0, 30 * S) + runOf(2, 1, S, 32 * S + S / 2) + runOf(3, 1, 2 * S, 25 * S, SQ));
    RankingsListModelEx model(m_race.data(), newSet(), false, true);
    model.setRankNandbit(DefaultNand & ~uint(SQ));
    model.calcRanking(true);
    QCOMPARE(model.getRank(1, 1), 1);
    QCOMPARE(model.getRank(2, 1), 2);
    QCOMPARE(model.getRank(3, 1), 0); // disqualified: no rank
    QCOMPARE(model.getRank(9, 1), 0);
    QCOMPARE(model.getGap(1, 1), QString());
    QVERIFY(!model.getGap(2, 1).isEmpty());
    QVariantMap leader = model.getRankAndGap(1, 1);
    QCOMPARE(leader.value(QStringLiteral("Rank")).toInt(), 1);
    QCOMPARE(leader.value(QStringLiteral("Gap")).toString(), QString());
    QVariantMap second = model.getRankAndGap(2, 1);
    QCOMPARE(second.value(QStringLiteral("Rank")).toInt(), 2);
    QCOMPARE(second.value(QStringLiteral("Gap")).toString(), model.getGap(2, 1));
    QVariantMap out = model.getRankAndGap(3, 1);
    QCOMPARE(out.value(QStringLiteral("Rank")).toInt(), 0);
    QCOMPARE(out.value(QStringLiteral("Group")).toString(), QString());
    // The n-th of the ranking and its leader.
    RankingPtr row, first;
    QVERIFY(model.getNthRankData(2, false, boost::none, row, &first));
    QCOMPARE(row->getBibNumber(), 2);
    QCOMPARE(first->getBibNumber(), 1);
    QVERIFY(!model.getNthRankData(4, false, boost::none, row, &first));
    QVERIFY(!row && !first);
    QCOMPARE(model.countAll(), 3u);
}

// ---- start lists from the ranking ----

void TestRankings::bibo_data()
{
    QTest::addColumn<QVector<Row>>("rows");
    QTest::addColumn<int>("inverted");
    QTest::addColumn<QVariant>("inserted");
    QTest::addColumn<bool>("extract");
    QTest::addColumn<QList<int>>("order");

    // Ranked 1, 2, 3, 4, 5 by their times.
    QVector<Row> five;
    for (int bib = 1; bib <= 5; ++bib)
        five += runOf(bib, 1, bib * S, (20 + bib) * S);
    QTest::newRow("three reversed") << five << 3 << QVariant() << false << QList<int>{3, 2, 1, 4, 5};
    QTest::newRow("three reversed only") << five << 3 << QVariant() << true << QList<int>{3, 2, 1};
    QTest::newRow("more than the ranking") << five << 10 << QVariant() << false << QList<int>{5, 4, 3, 2, 1};
    QTest::newRow("nothing to insert") << five << 3 << QVariant(0) << false << QList<int>{};
    QTest::newRow("two inserted") << five << 3 << QVariant(2) << false << QList<int>{3, 2};
    // 3rd and 4th tie (the higher bib first): four are reversed.
    QVector<Row> tied = five;
    tied[7].ticks = tied[6].ticks + 23 * S;
    QTest::newRow("a tie at the border") << tied << 3 << QVariant() << false << QList<int>{3, 4, 2, 1, 5};
    // 2nd and 3rd tie (3 ranked before 2): two inserted become three.
    QVector<Row> tiedTwo = five;
    tiedTwo[5].ticks = tiedTwo[4].ticks + 22 * S;
    QTest::newRow("inserted widened over a tie") << tiedTwo << 0 << QVariant(2) << false << QList<int>{1, 3, 2};
}

void TestRankings::bibo()
{
    QFETCH(QVector<Row>, rows);
    QFETCH(int, inverted);
    QFETCH(QVariant, inserted);
    QFETCH(bool, extract);
    QFETCH(QList<int>, order);
    store(rows);
    // An existing entry of run 2 at row index 7: new entries follow it.
    auto existing = QSharedPointer<Entities::StartingList>::create(QVariant(daofixture::newId()));
    existing->setIdRace(daofixture::raceRef(m_raceId));
    existing->setRun(2);
    existing->setBibNumber(99);
    existing->setRowIndex(7);
    Biz::StartingListsBiz().add(existing);

    RankingsListModelEx model(m_race.data(), newSet(), false, true);
    model.calcRanking(true);
    QVERIFY(model.bibo(inverted, inserted, 2, extract));
    QList<int> made;
    qlonglong expectedIndex = 8;
    const auto entries = Biz::StartingListsBiz().listFilter(m_raceId, 2, boost::none, false);
    for (const auto &entry : entries) {
        if (entry->getBibNumber().value_or(0) == 99)
            continue;
        QCOMPARE(entry->getRowIndex().value_or(0), expectedIndex++);
        made << int(entry->getBibNumber().value_or(0));
    }
    QCOMPARE(made, order);
}

void TestRankings::gundersenList_data()
{
    QTest::addColumn<QString>("startBib");
    QTest::addColumn<QString>("maxTime");
    QTest::addColumn<bool>("iaaf");
    QTest::addColumn<QList<int>>("bibs");
    QTest::addColumn<QList<int>>("gaps"); // seconds, -1: none

    QTest::newRow("capped at 30 s") << QString() << QStringLiteral("00:00:30") << false << QList<int>{1, 2, 3}
                                    << QList<int>{-1, 1, 30};
    QTest::newRow("unreadable maximum: no cap") << QString() << QStringLiteral("x") << false
                                                << QList<int>{1, 2, 3} << QList<int>{-1, 1, 34};
    QTest::newRow("new bibs from 101") << QStringLiteral("101") << QString() << false << QList<int>{101, 102, 103}
                                       << QList<int>{-1, 1, 34};
    QTest::newRow("IAAF rounding") << QString() << QString() << true << QList<int>{1, 2, 3}
                                   << QList<int>{-1, 1, 33};
}

void TestRankings::gundersenList()
{
    QFETCH(QString, startBib);
    QFETCH(QString, maxTime);
    QFETCH(bool, iaaf);
    QFETCH(QList<int>, bibs);
    QFETCH(QList<int>, gaps);
    m_race->setIsIaafRule(iaaf);
    m_race->publishTimeParametersFor();
    // 61.3 s, 62.9 s and 95.0 s.
    store(runOf(1, 1, 0, 61 * S + 15000) + runOf(2, 1, S, 62 * S + 45000) + runOf(3, 1, 2 * S, 95 * S));
    RankingsListModelEx model(m_race.data(), newSet(), false, true);
    model.calcRanking(true);
    QCOMPARE(model.rowCount(), 3);
    QVERIFY(model.gundersenList(QVariant(), 2, startBib, maxTime, QStringLiteral("10:00:00"),
                                QStringLiteral("17/12/2026")));
    const auto entries = Biz::StartingListsBiz().listFilter(m_raceId, 2, boost::none, false);
    QCOMPARE(entries.size(), 3);
    const qlonglong reference = startBib.isEmpty() ? 1 : startBib.toLongLong();
    for (int i = 0; i < entries.size(); ++i) {
        const auto &entry = entries.at(i);
        QCOMPARE(entry->getBibNumber().value_or(0), qlonglong(bibs.at(i)));
        QCOMPARE(entry->getReference().value_or(0), reference);
        if (!startBib.isEmpty())
            QCOMPARE(entry->getAux().value_or(0), qlonglong(i + 1));
        if (gaps.at(i) < 0) {
            QVERIFY(!entry->getGap());
            QCOMPARE(entry->getStartTime()->time(), QTime(10, 0));
            QCOMPARE(entry->getStartTime()->date(), QDate(2026, 12, 17));
        } else {
            QCOMPARE(entry->getGap()->time(), QTime(0, 0).addSecs(gaps.at(i)));
            QVERIFY(!entry->getStartTime());
        }
    }
    // An empty ranking inserts nothing.
    RankingsListModelEx empty(m_race.data(), newSet(), false, true);
    QVERIFY(empty.gundersenList(QVariant(), 3));
    QCOMPARE(Biz::StartingListsBiz().listFilter(m_raceId, 3, boost::none, false).size(), 0);
}

// ---- threads ----

// The race is timed from a worker thread, as the stopwatch does it; the view
// follows in the GUI thread under the model tester's eye.
void TestRankings::liveRankingFollowsTimedRace()
{
    RankingsListModelEx *live = m_race->getRealTimeRankingModel();
    QVERIFY(live);
    live->isEnabled = true;
    QAbstractItemModelTester tester(live, QAbstractItemModelTester::FailureReportingMode::QtTest);
    constexpr int athletes = 20;
    std::atomic_int ranked {0};
    std::atomic_bool done {false};
    QThread *worker = QThread::create([&] {
        for (int bib = 1; bib <= athletes; ++bib) {
            // Later bibs are faster: every finish reorders the ranking.
            const QList<EventPtr> stored = store(runOf(bib, 1, bib * S, (60 - bib) * S));
            if (live->rankDisplay(resultOf(stored.last()), Kov3Enum::SHOW_MANCHE) > 0)
                ++ranked;
            QThread::msleep(5);
        }
        Dal_QxORM::closeThreadConnection();
        done = true;
    });
    worker->start();
    QTRY_VERIFY_WITH_TIMEOUT(done.load(), 60000);
    worker->wait();
    delete worker;
    // The first results queued a recompute; the later ones were ranked at once.
    QVERIFY(ranked.load() > 0);
    QStringList expected;
    for (int bib = athletes; bib >= 1; --bib)
        expected << QStringLiteral("%1/%2/0").arg(bib).arg(athletes - bib + 1);
    QTRY_COMPARE_WITH_TIMEOUT(rowsOf(*live), expected, 20000);
}

// A burst of recompute requests ends in one ranking, the same as one from scratch.
void TestRankings::burstOfRefreshRequests()
{
    QVector<Row> rows;
    for (int bib = 1; bib <= 40; ++bib)
        rows += runOf(bib, 1, bib * S, (30 + (bib * 7) % 23) * S);
    store(rows);
    RankingsListModelEx reference(m_race.data(), newSet(), false, true);
    reference.calcRanking(true);
    const QStringList expected = rowsOf(reference, fullRow);
    QCOMPARE(expected.size(), 40);

    RankingsListModelEx model(m_race.data(), newSet(), false, false);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (int i = 0; i < 100; ++i)
        model.redoRanking(i % 10 == 0, false);
    QCOMPARE(model.redoCount(), 100);
    // Every request taken and the last computation over: one ranking, as from scratch.
    QTRY_VERIFY_WITH_TIMEOUT(!model.rankingWorker()->isBusy(), 60000);
    QVERIFY(model.rankingReady());
    QTRY_COMPARE_WITH_TIMEOUT(rowsOf(model, fullRow), expected, 20000);
    QCOMPARE(Biz::RankingsBiz().count(model.rankingSet(), boost::none, boost::none), 40);
    QVERIFY(model.rankingWorker()->createdCount() >= 1);
    QVERIFY(model.rankingWorker()->createdCount() <= model.rankingWorker()->startedCount());
    QCOMPARE(rowsOf(model, fullRow), expected);
}

QTEST_MAIN(TestRankings)
#include "tst_rankingsmodel.moc"
