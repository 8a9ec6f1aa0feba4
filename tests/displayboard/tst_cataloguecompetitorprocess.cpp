// The graphic competitor pages in the running program: board rows of a race
// bound to the pages' LED forms, a command pushed through the dispatcher, and
// the dots the board's own emulator worker lights on a 2 x 4 module layout.

#include "application.h"
#include "availabledisplayboards.h"
#include "configuration.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "displayboard.h"
#include "displayboardslistmodelex.h"
#include "emulatordisplayboardthread.h"
#include "entitymetatypes.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "ranking.h"
#include "rankingslistmodelex.h"
#include "result.h"
#include "runningdisplayboard.h"
#include "runningrace.h"

#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
using daofixture::newId;
using daofixture::raceRef;

namespace {

QVariant addCompetitorRace()
{
    auto race = raceRef(newId());
    race->setRaceName(QStringLiteral("Competitor pages"));
    race->setRaceDate(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    race->setIdConfiguration(QSharedPointer<Entities::Configuration>::create(QStringLiteral("ST_ST")));
    Biz::RacesBiz().add(race);
    return race->getIdRace();
}

// Whether any dot inside the area is lit, and none outside the given rows.
int litIn(const EmulatorDisplayboardThread *worker, int left, int top, int right, int bottom)
{
    int lit = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            lit += worker->isDotLit(x, y) ? 1 : 0;
    return lit;
}

constexpr qint64 ArrivalSecond = 50000;

// Results and rankings answered per bib, so that each arrival line read back
// from the stored events shows its own competitor.
class ArrivalsBoard : public AvailableDisplayboards
{
public:
    using AvailableDisplayboards::AvailableDisplayboards;
    QMap<quint32, qint64> times;                     // bib -> net time
    QList<FunctionDisplayboard::RankingPtr> ranking; // in ranking order

protected:
    void calcRunResultOf(const DisplayboardCommand &command, bool, quint64, Result &result) override
    {
        result = Result();
        result.BibNumber = command.bib.value_or(0);
        if (command.bib && times.contains(*command.bib))
            result.RunTime = times.value(*command.bib);
    }
    void getShowJumpingResult(const DisplayboardCommand &command, Result &result, OptionalTicks *time, qint64 *penalty,
                              int *precision, double *) override
    {
        calcRunResultOf(command, false, 0, result);
        *time = result.RunTime;
        if (penalty)
            *penalty = 0;
        if (precision)
            *precision = 2;
    }
    unsigned rankingRankingPosition(unsigned bib, unsigned, unsigned, const QVariant &, RankingPtr *row,
                                    RankingPtr *leader, RankingPtr *, RankingPtr *) override
    {
        for (int i = 0; i < ranking.size(); ++i) {
            if (ranking.at(i)->getBibNumber() != qint64(bib))
                continue;
            if (row)
                *row = ranking.at(i);
            if (leader)
                *leader = ranking.first();
            return unsigned(i + 1);
        }
        return 0;
    }
};

} // namespace

class TestCatalogueCompetitorProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void ledPagesOnTheEmulator();
    void lastArrivalsFromStoredEvents_data();
    void lastArrivalsFromStoredEvents();

private:
    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_raceId;
};

void TestCatalogueCompetitorProcess::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixCatalogueCompetitor"));
    Entities::registerMetaTypes();
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), nullptr);
    application->createRawEventsLists();
    RunningRace::setPumpInterval(0);
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    m_raceId = addCompetitorRace();
}

void TestCatalogueCompetitorProcess::cleanupTestCase()
{
    m_file.reset();
    Dal_QxORM::closeThreadConnection();
    application->deleteVars();
    application.reset();
}

void TestCatalogueCompetitorProcess::ledPagesOnTheEmulator()
{
    auto race = QSharedPointer<RunningRace>::create(nullptr, Biz::RacesBiz().getSingle(m_raceId, false), true);
    race->setProgramKind(1);
    race->emulatorDisplayboardType = 1; // the graphic emulator
    race->emulatorDisplayboardColumns = 2;
    race->emulatorDisplayboardRows = 4;
    DisplayboardsListModelEx rows(race.data(), nullptr);
    race->displayboardsModel = &rows;
    auto board = std::make_unique<RunningDisplayboard>(race.data());
    board->refreshModels();
    EmulatorDisplayboardThread *worker = board->emulatorWorker();
    QVERIFY(worker);
    QTRY_VERIFY(worker->thread()->isRunning());
    QTest::qWait(50); // the worker connects once its thread runs

    // Row 0 the LED form of the rank, number and time row (id 4 of 7), row 2
    // the LED form of the rank, number, name and time row (id 223 of 13).
    rows.clear();
    for (const auto &[rowIndex, id] : {std::pair<int, int> {0, 4}, std::pair<int, int> {2, 223}}) {
        auto entity = QSharedPointer<Entities::Displayboard>::create(newId());
        entity->setRowIndex(rowIndex);
        entity->setDisplayboardIndex(id);
        entity->setIdRace(race->getRace());
        rows.add(entity);
    }
    board->recreateBdispFunctions();
    QVERIFY(board->hasRowFunction(0));
    QVERIFY(board->hasRowFunction(2));

    // Before the start: rank placeholder, the number and the time 0.
    board->sendCommand(0, 37, 12u, 1, 65535, 0, std::nullopt, std::nullopt);
    // Board rows of 24 pixels become LED rows of 32 dots: row 0 in dots 0 to
    // 31 of the first module, row 2 in dots 64 to 95, over both modules.
    QTRY_VERIFY(litIn(worker, 0, 0, 128, 32) > 20);
    QTRY_VERIFY(litIn(worker, 0, 64, 256, 96) > 20);
    QCOMPARE(litIn(worker, 0, 32, 256, 64) + litIn(worker, 0, 96, 256, 128) + litIn(worker, 128, 0, 256, 32), 0);
    // The number field: "N" at x 40, mapped to dot 56 of the row's top line.
    QVERIFY(litIn(worker, 56, 0, 64, 16) > 0);

    // A clear of both rows leaves the emulator dark.
    board->sendCommand(0, 64, 12u, 1, 65535, 0, std::nullopt, std::nullopt);
    QTRY_COMPARE(worker->litDots(), 0);

    board.reset();
    race->displayboardsModel = nullptr;
}

void TestCatalogueCompetitorProcess::lastArrivalsFromStoredEvents_data()
{
    QTest::addColumn<uint>("program");
    QTest::addColumn<int>("operation");
    QTest::addColumn<quint32>("bib");
    QTest::addColumn<bool>("lapsMode");
    QTest::addColumn<QStringList>("calls");

    // One arrival line of the row at y 48: rank and number, then the time or
    // the laps behind the leader.
    const auto number = [](int y, const char *rankAndBib) {
        return QStringLiteral("1 0,%1 f1 op128 [%2]").arg(y).arg(QString::fromLatin1(rankAndBib).replace(u'|', QChar(0xFF)));
    };
    const auto time = [](int y, const char *seconds) {
        return QStringLiteral("1 42,%1 f1 op128 [  \u00ff%2]").arg(y).arg(QLatin1String(seconds));
    };
    const QString end = QStringLiteral("1 0,0 f0 op0 []");
    QTest::newRow("single start: other channels and masked flags skipped")
        << 0u << 128 << 7u << false
        << QStringList {number(48, "1 |  7"), time(48, "57.00"), number(56, "3 |  3"), time(56, "53.00"),
                        number(64, "4 |  2"), time(64, "52.00"), end};
    // Show jumping does not mask skipped arrivals, the dual programs keep the
    // disqualified ones.
    QTest::newRow("show jumping: a skipped arrival counts")
        << 4u << 128 << 7u << false
        << QStringList {number(48, "1 |  7"), time(48, "57.00"), number(56, "2 |  6"), time(56, "56.00"),
                        number(64, "3 |  3"), time(64, "53.00"), end};
    QTest::newRow("parallel slalom: a disqualified arrival counts")
        << 3u << 128 << 7u << false
        << QStringList {number(48, "1 |  7"), time(48, "57.00"), number(56, "  |  9"), time(56, "59.00"),
                        number(64, "3 |  3"), time(64, "53.00"), end};
    QTest::newRow("one arrival before: the last line cleared")
        << 0u << 128 << 3u << false
        << QStringList {number(48, "3 |  3"), time(48, "53.00"), number(56, "4 |  2"), time(56, "52.00"),
                        "clear 0,64 180x8 op128", end};
    QTest::newRow("first arrival: both lines cleared")
        << 0u << 128 << 2u << false
        << QStringList {number(48, "4 |  2"), time(48, "52.00"), "clear 0,56 180x16 op128", end};
    QTest::newRow("result without an own arrival: no others")
        << 0u << 128 << 12u << false
        << QStringList {number(48, "  | 12"), "clear 42,48 48x8 op128", "clear 0,56 180x16 op128", end};
    // Before the start and when the time starts, the two latest arrivals of
    // the run, whoever they are.
    QTest::newRow("before the start: the latest arrivals")
        << 0u << 37 << 12u << false
        << QStringList {number(48, "  | 12"), time(48, " 0.00"), number(56, "1 |  7"), time(56, "57.00"),
                        number(64, "3 |  3"), time(64, "53.00"), end};
    QTest::newRow("start: the latest arrivals")
        << 0u << 512 << 12u << false
        << QStringList {number(48, "  |  12"), "clear 0,48 180x8 op128", number(56, "1 |  7"), time(56, "57.00"),
                        number(64, "3 |  3"), time(64, "53.00"), end};
    QTest::newRow("counting laps: laps behind the leader instead of the time")
        << 0u << 128 << 7u << true
        << QStringList {number(48, "1 |  7"), time(48, "57.00"), number(56, "3 |  3"), "clear 42,56 48x8 op128",
                        "1 42,56 f1 op128 [-2 laps ]", number(64, "4 |  2"), "clear 42,64 48x8 op128",
                        "1 42,64 f1 op128 [-2 laps ]", end};
}

void TestCatalogueCompetitorProcess::lastArrivalsFromStoredEvents()
{
    QFETCH(uint, program);
    QFETCH(int, operation);
    QFETCH(quint32, bib);
    QFETCH(bool, lapsMode);
    QFETCH(QStringList, calls);

    namespace F = Dal::EventFlags;
    auto entity = Biz::RacesBiz().getSingle(addCompetitorRace(), false);
    entity->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
    auto race = QSharedPointer<RunningRace>::create(nullptr, entity, true);
    race->init(QString(), false, false);
    application->setRunningRace(race);
    race->timePrecision = 2;
    race->setProgramKind(program);
    QObject singleStart;
    singleStart.setProperty("lastLapsMode", lapsMode ? 1 : 0);
    race->otherProgramObjects[RunningRace::SingleStartProgramSlot] = &singleStart;

    // In order: a start, two arrivals, a disqualified one, a lap, an arrival
    // annulled by its judge, one skipped, the competitor's own, and one of the
    // second run.
    EventsListModelEx *events = race->getEventsModel();
    QVERIFY(events);
    const qint64 t0 = 10 * 3600 * ArrivalSecond;
    const struct
    {
        int bib;
        uint run;
        uint channel;
        quint64 flags;
    } stored[] = {{1, 1, 0, 0},
                  {2, 1, 65535, 0},
                  {3, 1, 65535, 0},
                  {9, 1, 65535, quint64(F::SQ_FLAG)},
                  {4, 1, 1, 0},
                  {5, 1, 65535, quint64(F::NA_FLAG)},
                  {6, 1, 65535, quint64(F::SKIP_FLAG)},
                  {7, 1, 65535, 0},
                  {8, 2, 65535, 0}};
    qint64 ticks = t0;
    for (const auto &e : stored) {
        const quint64 kind = e.channel == 0 ? F::START_BIT_FLAG
            : e.channel == 65535             ? F::STOP_BIT_FLAG
                                             : F::LAP_BIT_FLAG;
        QVERIFY(events->store(boost::none, e.bib, e.run, e.channel, e.channel == 0 ? 1 : 3, ticks += ArrivalSecond,
                              boost::none, boost::none, boost::none, boost::none, boost::none, e.flags | kind));
    }

    ArrivalsBoard board(race.data(), nullptr, false);
    board.buildFunctionTable();
    board.refreshModels();
    for (quint32 b = 2; b <= 9; ++b)
        board.times.insert(b, (50 + b) * ArrivalSecond);
    // Bib 7 leads on its third lap, bib 3 is two laps behind.
    const auto rankingRow = [](qint64 b, qint64 lap) {
        FunctionDisplayboard::RankingPtr row(new Entities::Ranking());
        row->setBibNumber(b);
        row->setRun(1);
        row->setNetTime((50 + b) * ArrivalSecond);
        row->setLap(lap);
        return row;
    };
    board.ranking = {rankingRow(7, 3), rankingRow(6, 3), rankingRow(3, 1), rankingRow(2, 1)};
    RankingsListModelEx rankings(race.data(), QVariant(), false, true);
    rankings.copyRank(board.ranking);
    board.rankingModel = &rankings;

    QStringList drawn;
    QObject context;
    QObject::connect(&board, &DeviceDisplayboard::drawText, &context,
                     [&](int type, int x, int y, const QString &text, uint op, uint font, bool) {
                         drawn << QStringLiteral("%1 %2,%3 f%4 op%5 [%6]").arg(type).arg(x).arg(y).arg(font).arg(op).arg(text);
                     });
    QObject::connect(&board, &DeviceDisplayboard::resetRect, &context, [&](int x, int y, int width, int height, uint op) {
        drawn << QStringLiteral("clear %1,%2 %3x%4 op%5").arg(x).arg(y).arg(width).arg(height).arg(op);
    });
    DisplayboardCommand c;
    c.operation = operation;
    c.bib = bib;
    c.run = 1;
    c.logicalChannel = 65535;
    c.displayType = 255;
    board.catalogue.value(102)(c, 2);

    race->otherProgramObjects[RunningRace::SingleStartProgramSlot] = nullptr;
    application->setRunningRace({});
    race->closeThreads();
    race->closeRace();
    QCOMPARE(drawn.join(QLatin1Char('\n')), calls.join(QLatin1Char('\n')));
}

QTEST_MAIN(TestCatalogueCompetitorProcess)
#include "tst_cataloguecompetitorprocess.moc"
