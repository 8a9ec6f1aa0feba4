#include "application.h"
#include "basedal_qxorm_orvix.h"
#include "configurationsbiz.h"
#include "cyclicdisplayboard.h"
#include "daofixture.h"
#include "displayboardcommand.h"
#include "entitymetatypes.h"
#include "event.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "result.h"
#include "runningrace.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
namespace Flags = Dal::EventFlags;

namespace {

constexpr qint64 S = 50000;
constexpr qint64 T0 = 10 * 3600 * S;
constexpr qint64 NoTime = -1;
constexpr int NoPhase = -1;

} // namespace

// The show-jumping program as the board's result query asks it, by name.
class FakeShowJumping : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int status MEMBER status)
    Q_PROPERTY(bool isTakePointForPhase2 MEMBER takePoints)

public:
    int status = 0;
    bool takePoints = false;
    int concourse = 1;
    int rankType = 0;
    bool correctionAtEnd = false;
    int tableC = 1;
    QString table;
    Q_INVOKABLE int getConcourseType(int) { return concourse; }
    Q_INVOKABLE int getPhaseRankType(int) { return rankType; }
    // The rankings ask with unsigned runs.
    Q_INVOKABLE int getConcourseType(uint) { return concourse; }
    Q_INVOKABLE int getPhaseRankType(uint) { return rankType; }
    Q_INVOKABLE int getAddPreviousRuns(uint) { return 0; }
    Q_INVOKABLE qint64 getOptimalTime(uint) { return 0; }
    Q_INVOKABLE bool isEqualPenaltyEqualRank(uint) { return false; }
    Q_INVOKABLE bool isEqualPenaltyEqualRankFirstPhase(uint) { return false; }
    Q_INVOKABLE bool isAddTimeCorrectionAtEnd(int) { return correctionAtEnd; }
    Q_INVOKABLE int getAddPenaltyTableC(int) { return tableC; }
    Q_INVOKABLE QString getTableFISE(int) { return table; }
    Q_INVOKABLE QString getTableFISE2(int) { return table; }
    Q_INVOKABLE int getAddPreviousRuns(int) { return 0; }
    Q_INVOKABLE double getTimePenalty(qint64, int) { return 0.0; }
    Q_INVOKABLE int getMaxTime(int) { return 0; }
    Q_INVOKABLE int getMaxTime2(int) { return 0; }
    Q_INVOKABLE int getTimeLimit(int) { return 0; }
    Q_INVOKABLE int getTimeLimit2(int) { return 0; }
};

// A board of the open race whose result query the test calls directly.
class QueryBoard : public CyclicDisplayboard
{
public:
    explicit QueryBoard(RunningRace *race)
        : CyclicDisplayboard(race, nullptr, false)
    {
        refreshModels();
    }
    using FunctionDisplayboard::getShowJumpingResult;
};

class TestShowJumpingResult : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void query_data();
    void query();

private:
    void store(int bib, uint run, uint channel, qint64 ticks, const boost::optional<double> &penalty = boost::none,
               const boost::optional<qint64> &correction = boost::none);

    QTemporaryDir m_dir;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QSharedPointer<RunningRace> m_race;
};

void TestShowJumpingResult::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixShowJumpingResult"));
    Entities::registerMetaTypes();
    qApp->setProperty("DB_DIR", m_dir.path());
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), nullptr);
    application->createRawEventsLists();
    RunningRace::setPumpInterval(0);
}

void TestShowJumpingResult::cleanupTestCase()
{
    application->deleteVars();
    application.reset();
}

void TestShowJumpingResult::init()
{
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    const QVariant id = daofixture::addRace(QStringLiteral("Jumping"));
    auto race = Biz::RacesBiz().getSingle(id, false);
    race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
    m_race = QSharedPointer<RunningRace>::create(nullptr, race, true);
    m_race->init(QString(), false, false);
    application->setRunningRace(m_race);
}

void TestShowJumpingResult::cleanup()
{
    m_race->otherProgramObjects[4] = nullptr;
    application->setRunningRace({});
    application->setIsRaceClosing(true);
    m_race->closeThreads();
    m_race->closeRace();
    m_race.reset();
    application->setIsRaceClosing(false);
    m_file.reset();
    Dal_QxORM::closeThreadConnection();
}

void TestShowJumpingResult::store(int bib, uint run, uint channel, qint64 ticks,
                                  const boost::optional<double> &penalty, const boost::optional<qint64> &correction)
{
    const auto e = m_race->getEventsModel()->store(boost::none, bib, run, channel, 3, ticks, boost::none, boost::none,
                                                   penalty, correction, boost::none,
                                                   quint64(Flags::withKindBits(0, channel)));
    QVERIFY(e);
}

void TestShowJumpingResult::query_data()
{
    QTest::addColumn<int>("bib");
    QTest::addColumn<int>("run");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("phase"); // the command's first value, NoPhase without one
    QTest::addColumn<bool>("program");
    QTest::addColumn<int>("concourse");
    QTest::addColumn<int>("rankType");
    QTest::addColumn<bool>("correctionAtEnd");
    QTest::addColumn<QString>("table"); // with table C added at the end
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<double>("penalty");

    // Bib 5: phase 1 (run 1) 40 s + 2 s correction with 4 faults, phase 2
    // (run 100) 30 s + 1 s correction. Bib 6: phase 1 never finished.
    const bool P = true;
    QTest::newRow("two phases ranked on the run: the phase alone")
        << 5 << 100 << 129 << NoPhase << P << 2 << 2 << false << "" << 0 << 31 * S << 0.0;
    QTest::newRow("ranked on the total: the first phase added")
        << 5 << 100 << 129 << NoPhase << P << 2 << 1 << false << "" << 0 << 73 * S << 0.0;
    QTest::newRow("ranked on the total at phase code 1")
        << 5 << 100 << 128 << 1 << P << 2 << 1 << false << "" << 0 << 73 * S << 0.0;
    QTest::newRow("ranked on the second phase: a jump-off's earlier run")
        << 5 << 100 << 129 << NoPhase << P << 2 << 0 << false << "" << 0 << 42 * S << 4.0;
    QTest::newRow("ranked on the optimal time: the same")
        << 5 << 100 << 129 << NoPhase << P << 2 << 4 << false << "" << 0 << 42 * S << 4.0;
    QTest::newRow("total without the first phase's finish: nothing shown")
        << 6 << 100 << 129 << NoPhase << P << 2 << 1 << false << "" << 0 << NoTime << 0.0;
    QTest::newRow("correction at the end: left out during the ride")
        << 5 << 100 << 128 << 1 << P << 2 << 2 << true << "" << 0 << 30 * S << 0.0;
    // A course of one phase counts its jump-off's total from the start of
    // the course: 30 s + the first 42 s, still without the correction.
    QTest::newRow("correction at the end: the other phase codes too")
        << 5 << 100 << 128 << NoPhase << P << 1 << 0 << true << "" << 0 << 72 * S << 0.0;
    QTest::newRow("correction at the end: counted on the whole run")
        << 5 << 100 << 129 << NoPhase << P << 2 << 2 << true << "" << 0 << 31 * S << 0.0;
    QTest::newRow("correction at the end: 138 too")
        << 5 << 100 << 138 << NoPhase << P << 2 << 2 << true << "" << 0 << 31 * S << 0.0;
    QTest::newRow("jump-off at 100 shows run 1")
        << 5 << 100 << 129 << NoPhase << P << 1 << 0 << false << "" << 0 << 42 * S << 4.0;
    QTest::newRow("one course below 100: no result")
        << 5 << 1 << 129 << NoPhase << P << 1 << 0 << false << "" << 0 << NoTime << 0.0;
    QTest::newRow("the run's own result at other phase codes")
        << 5 << 1 << 128 << NoPhase << P << 1 << 0 << false << "" << 0 << 42 * S << 4.0;
    QTest::newRow("table C at the end: no penalty on the whole run")
        << 5 << 1 << 129 << NoPhase << P << 2 << 2 << false << "C" << 0 << 42 * S << 0.0;
    QTest::newRow("table A keeps it") << 5 << 1 << 129 << NoPhase << P << 2 << 2 << false << "A" << 0 << 42 * S << 4.0;
    QTest::newRow("stopped countdown shows 0")
        << 5 << 1 << 128 << NoPhase << P << 1 << 0 << false << "" << 15 << qint64(0) << 4.0;
    QTest::newRow("program absent: jump-off") << 5 << 100 << 129 << NoPhase << false << 0 << 0 << false << "" << 0
                                              << 42 * S << 4.0;
    QTest::newRow("program absent: below 100") << 5 << 1 << 129 << NoPhase << false << 0 << 0 << false << "" << 0
                                               << NoTime << 0.0;
    QTest::newRow("program absent: the run's own result")
        << 5 << 100 << 128 << NoPhase << false << 0 << 0 << false << "" << 0 << 31 * S << 0.0;
}

void TestShowJumpingResult::query()
{
    QFETCH(int, bib);
    QFETCH(int, run);
    QFETCH(int, operation);
    QFETCH(int, phase);
    QFETCH(bool, program);
    QFETCH(int, concourse);
    QFETCH(int, rankType);
    QFETCH(bool, correctionAtEnd);
    QFETCH(QString, table);
    QFETCH(int, status);
    QFETCH(qint64, time);
    QFETCH(double, penalty);

    FakeShowJumping jumping;
    jumping.concourse = concourse;
    jumping.rankType = rankType;
    jumping.correctionAtEnd = correctionAtEnd;
    jumping.table = table;
    jumping.tableC = table.isEmpty() ? 1 : 0;
    jumping.status = status;
    m_race->otherProgramObjects[4] = program ? &jumping : nullptr;
    m_race->setProgramKind(4);

    store(5, 1, 0, T0, 4.0, 2 * S);
    store(5, 1, 65535, T0 + 40 * S);
    store(5, 100, 0, T0 + 100 * S, boost::none, 1 * S);
    store(5, 100, 65535, T0 + 130 * S);
    store(6, 1, 0, T0 + 200 * S);
    store(6, 100, 0, T0 + 300 * S);
    store(6, 100, 65535, T0 + 330 * S);

    QueryBoard board(m_race.data());
    DisplayboardCommand command;
    command.operation = operation;
    command.bib = quint32(bib);
    command.run = run;
    command.logicalChannel = 65535;
    if (phase != NoPhase)
        command.value1 = phase;
    Result result;
    FunctionDisplayboard::OptionalTicks shown;
    qint64 penaltyTicks = -1;
    int precision = -1;
    double penaltySum = -1;
    if (bib == 6)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no base time for bib 6 run 100")));
    board.getShowJumpingResult(command, result, &shown, &penaltyTicks, &precision, &penaltySum);
    if (time == NoTime) {
        QVERIFY2(!shown, qPrintable(QString::number(shown.value_or(0))));
        return;
    }
    QVERIFY(shown);
    QCOMPARE(*shown, time);
    QCOMPARE(penaltySum, penalty);
    QCOMPARE(penaltyTicks, qint64(penalty * S));
}

QTEST_GUILESS_MAIN(TestShowJumpingResult)
#include "tst_showjumpingresult.moc"
