// The OSM6 and Ares tabs in a pool at the start of a running time: the tab
// looks for the first place whose lane has not arrived yet (with the swimming
// worker only place 1) and runs the time of that lane's swimmer; before any
// ranking exists it keeps the command's own bib. The swimmers' start events
// are stored in a real race file, since only a competitor under way gets a
// running time.

#include "availabledisplayboards.h"
#include "datetime.h"
#include "stopwatchfixture.h"

using namespace stopwatchfixture;

namespace {

// The swimming program's heat table as the tabs read it: lane 3 holds
// place 1 (bib 30), lane 5 place 2 (bib 50).
class SwsSwimming : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int totalLanes MEMBER totalLanes)
    Q_PROPERTY(bool hasWorker MEMBER hasWorker)

public:
    void setFlags(quint32 lane3, quint32 lane5)
    {
        QVariantList records;
        for (int i = 0; i <= 10; ++i)
            records << QVariantMap();
        records[3] = QVariantMap {{"place", 1u}, {"rankPosition", 1u}, {"bib", 30u}, {"laps", 1u}, {"flags", lane3}};
        records[5] = QVariantMap {{"place", 2u}, {"rankPosition", 2u}, {"bib", 50u}, {"laps", 1u}, {"flags", lane5}};
        status = {{"leaderLaps", 1u}, {"totalLaps", 2u}, {"lanes", records}};
    }
    Q_INVOKABLE QVariantMap getHeatStatus(int) { return status; }
    QVariantMap status;
    int totalLanes = 8;
    bool hasWorker = false;
};

// The board with the number of ranking rows answered by the test.
class SwsBoard : public AvailableDisplayboards
{
public:
    using AvailableDisplayboards::AvailableDisplayboards;
    unsigned rankRows = 0;

protected:
    unsigned rankingRowCount() override { return rankRows; }
};

constexpr quint32 SwsArrived = 1 | 2 | 16;
constexpr quint32 SwsInWater = 1 | 2 | 4;

} // namespace

class TestCatalogueLineSwimStart : public QObject, public Fixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplication("OrvixCatalogueLineSwimStart"); }
    void cleanupTestCase() { tearDownApplication(); }
    void cleanup()
    {
        if (m_race) {
            m_race->otherProgramObjects[5] = nullptr;
            m_race->setProgramKind(2);
        }
        dropRace();
    }
    void runningTimePlace_data();
    void runningTimePlace();
};

void TestCatalogueLineSwimStart::runningTimePlace_data()
{
    QTest::addColumn<bool>("worker");
    QTest::addColumn<unsigned>("rankRows");
    QTest::addColumn<quint32>("lane3Flags"); // place 1
    QTest::addColumn<quint32>("lane5Flags"); // place 2
    QTest::addColumn<int>("bib");            // -1: none
    QTest::addColumn<int>("shownBib");       // -1: no running time started

    QTest::newRow("no ranking: the command's bib, no place searched")
        << false << 0u << SwsInWater << SwsInWater << 50 << 50;
    QTest::newRow("no ranking, with worker: the command's bib") << true << 0u << SwsInWater << SwsInWater << 50 << 50;
    QTest::newRow("no ranking, bib 0: the heat's time") << false << 0u << SwsInWater << SwsInWater << 0 << 0;
    QTest::newRow("no ranking, no bib: nothing to run") << false << 0u << SwsInWater << SwsInWater << -1 << -1;
    QTest::newRow("place 1 in the water") << false << 2u << SwsInWater << SwsInWater << -1 << 30;
    QTest::newRow("place 1 arrived: place 2") << false << 2u << SwsArrived << SwsInWater << -1 << 50;
    QTest::newRow("place 1 arrived, with worker: place 1 only") << true << 2u << SwsArrived << SwsInWater << -1 << 30;
    QTest::newRow("every place arrived: nothing") << false << 2u << SwsArrived << SwsArrived << -1 << -1;
    QTest::newRow("the command's bib arrived: nothing") << false << 2u << SwsArrived << SwsInWater << 30 << -1;
    QTest::newRow("the command's bib in the water") << false << 2u << SwsArrived << SwsInWater << 50 << 50;
    QTest::newRow("with worker, place 1 not the command's bib: nothing")
        << true << 2u << SwsInWater << SwsInWater << 50 << -1;
}

void TestCatalogueLineSwimStart::runningTimePlace()
{
    QFETCH(bool, worker);
    QFETCH(unsigned, rankRows);
    QFETCH(quint32, lane3Flags);
    QFETCH(quint32, lane5Flags);
    QFETCH(int, bib);
    QFETCH(int, shownBib);

    newRace(0);
    openRaceOf(QStringLiteral("ST_ST"), true);
    QVERIFY(events());
    // Both swimmers started 10 s ago, neither has a stop event.
    qint64 now = 0;
    DateTime::getCurrentTicks(now);
    for (int swimmer : {30, 50})
        QVERIFY(events()->store(boost::none, swimmer, 1, 0, 1, now - 10 * S, boost::none, boost::none, boost::none,
                                boost::none, boost::none, 0));
    QVERIFY(events()->isRunning(30, 1, 0));

    SwsSwimming swimming;
    swimming.hasWorker = worker;
    swimming.setFlags(lane3Flags, lane5Flags);
    m_race->setProgramKind(5);
    m_race->otherProgramObjects[5] = &swimming;

    for (unsigned id : {222u, 123u}) {
        SwsBoard board(m_race.data(), nullptr, false);
        board.buildFunctionTable();
        board.rankRows = rankRows;
        DisplayboardCommand c;
        c.operation = 512;
        c.track = 1;
        c.run = 1;
        c.displayType = 12;
        if (bib >= 0)
            c.bib = quint32(bib);
        board.catalogue.value(id)(c, 0);
        if (shownBib < 0) {
            QVERIFY(!board.hasCyclicFunction(1, 0));
            continue;
        }
        QVERIFY(board.hasCyclicFunction(1, 0));
        const RunningRowInfo row = board.runningRow(0);
        QCOMPARE(row.bib, quint32(shownBib));
        QCOMPARE(row.track, 1);
        board.catalogue.value(id)([] {
            DisplayboardCommand stop;
            stop.operation = 513;
            stop.track = 1;
            return stop;
        }(), 0);
    }
}

QTEST_MAIN(TestCatalogueLineSwimStart)
#include "tst_catalogueline_swimstart.moc"
