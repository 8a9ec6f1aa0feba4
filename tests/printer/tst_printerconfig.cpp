// The configuration printouts as the exact fragments they emit: speed bases in
// both forms and both sets, time precision and display mode, the blocks of
// each program kind over a fixture program object, the runs left out of the
// total, names, the displayboard settings, the release version, and the whole
// report for the stopwatch and backup presets; out-of-range stored values,
// no open race and a disabled printer.

#include "application.h"
#include "bizhw.h"
#include "entitymetatypes.h"
#include "kov3enum.h"
#include "pendingprograms.h"
#include "printer.h"
#include "runningrace.h"
#include "serial.h"
#include "utils.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <functional>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;

namespace {

// The fragments joined by "|", a large line feed marked by a leading "^";
// carriage returns and line feeds written as \r and \n.
class ConfigPrinted : public QObject
{
public:
    explicit ConfigPrinted(Printer &printer)
    {
        connect(&printer, &Printer::newText, this, [this](const QString &text, bool largeLF) {
            m_texts.append((largeLF ? QStringLiteral("^") : QString()) + text);
        }, Qt::DirectConnection);
    }
    QString take()
    {
        QString text = m_texts.join(QLatin1Char('|'));
        m_texts.clear();
        text.replace(QLatin1String("\r"), QLatin1String("\\r")).replace(QLatin1String("\n"), QLatin1String("\\n"));
        if (qEnvironmentVariableIsSet("DUMP"))
            qDebug().noquote() << "DUMP" << text;
        return text;
    }

private:
    QStringList m_texts;
};

using RaceSetup = std::function<void(RunningRace &)>;

} // namespace

Q_DECLARE_METATYPE(RaceSetup)

class TestPrinterConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void speedBases_data();
    void speedBases();
    void timePrecision_data();
    void timePrecision();
    void programBlocks_data();
    void programBlocks();
    void showJumping_data();
    void showJumping();
    void runsForTotal_data();
    void runsForTotal();
    void namesAndBoard();
    void releaseVersion();
    void globalConfiguration_data();
    void globalConfiguration();
    void nothingWithoutARaceOrWhenOff();

private:
    void useRace(int programKind);

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<Printer> m_printer;
    QSharedPointer<RunningRace> m_race;
};

void TestPrinterConfig::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixPrinterConfig"));
    Entities::registerMetaTypes();
    m_engine = new QQmlEngine(this);
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), m_engine->rootContext());
    application->createRawEventsLists();
    RunningRace::setPumpInterval(0);
}

void TestPrinterConfig::cleanupTestCase()
{
    application->deleteVars();
    application.reset();
}

void TestPrinterConfig::init()
{
    QSettings().clear();
    m_printer = std::make_unique<Printer>();
}

void TestPrinterConfig::cleanup()
{
    m_printer.reset();
    m_race.reset();
}

// A race without a file: only the values the printouts read.
void TestPrinterConfig::useRace(int programKind)
{
    m_race = QSharedPointer<RunningRace>::create(nullptr, QSharedPointer<Entities::Race>(), true);
    m_race->setProgramKind(uint(programKind));
    m_race->timePrecision = 2;
    m_race->isOnlySeconds = false;
    m_printer->setCurrentRace(m_race.data());
}

// ---------------------------------------------------------------------------

void TestPrinterConfig::speedBases_data()
{
    QTest::addColumn<RaceSetup>("setup");
    QTest::addColumn<bool>("radio");
    QTest::addColumn<QString>("expected");

    QTest::newRow("laps 1-3 equal, lap 4 apart, metre form")
        << RaceSetup([](RunningRace &r) {
               for (int lap = 1; lap <= 3; ++lap)
                   r.setAverageSpeedLength(lap, 10000);
               r.setAverageSpeedLength(4, 12000);
           })
        << false << "AVERAGE SPEED BASE\\r\\n|L.Lap1..3:100m 0cm\\r\\n|L.Lap4:120m 0cm\\r\\n|^\\r|^\\n";
    QTest::newRow("a run ending at the last lap")
        << RaceSetup([](RunningRace &r) {
               for (int lap = 10; lap <= Kov3Enum::QMAX_LAP_NUMBER; ++lap)
                   r.setAverageSpeedLength(lap, 5000);
               r.setAverageSpeedLength(Kov3Enum::QSTOP, 700);
           })
        << false << "AVERAGE SPEED BASE\\r\\n|L.Lap10..61440:50m 0cm\\r\\n|L.LapF-Stop:7m 0cm\\r\\n|^\\r|^\\n";
    // The metre form keeps its thousands.
    QTest::newRow("1234.56 m, start to stop")
        << RaceSetup([](RunningRace &r) { r.setAverageSpeedLength(Kov3Enum::QSTART, 123456); })
        << false << "AVERAGE SPEED BASE\\r\\n|L.Start-Stop:1234m 56cm\\r\\n|^\\r|^\\n";
    QTest::newRow("kilometre form")
        << RaceSetup([](RunningRace &r) {
               r.speedMaxRange = Kov3Enum::KM_M;
               r.setAverageSpeedLength(1, 1250000);
               r.setAverageSpeedLength(2, 1250000);
           })
        << false << "AVERAGE SPEED BASE\\r\\n|L.Lap1..2:12km 500m\\r\\n|^\\r|^\\n";
    QTest::newRow("trials of the vintage cars")
        << RaceSetup([](RunningRace &r) {
               r.setProgramKind(9);
               r.setAverageSpeedLength(2, 100);
               r.setAverageSpeedLength(Kov3Enum::QSTOP, 200);
           })
        << false << "AVERAGE SPEED BASE\\r\\n|L.Tr2:1m 0cm\\r\\n|L.TrF-Stop:2m 0cm\\r\\n|^\\r|^\\n";
    QTest::newRow("one lap and one split")
        << RaceSetup([](RunningRace &r) {
               r.isMultibase = false;
               r.setProgramKind(9);
               r.setAverageSpeedLength(Kov3Enum::QLAP_GENERIC, 40000);
               r.setAverageSpeedLength(Kov3Enum::QAUX, 15050);
           })
        << false << "AVERAGE SPEED BASE\\r\\n|L.Lap:400m 0cm\\r\\n|L.Split:150m 50cm\\r\\n|^\\r|^\\n";
    QTest::newRow("nothing defined, single base")
        << RaceSetup([](RunningRace &r) { r.isMultibase = false; })
        << false << "AVERAGE SPEED BASE\\r\\n|^Nothing definited Base|^\\r|^\\n";
    QTest::newRow("radio: only lap 15")
        << RaceSetup([](RunningRace &r) { r.setRadioSpeedLength(15, 2550); })
        << true << "RADIO SPEED BASE\\r\\n|L.Lap15:25m 50cm\\r\\n|^\\r|^\\n";
    QTest::newRow("radio: only a stop")
        << RaceSetup([](RunningRace &r) { r.setRadioSpeedLength(Kov3Enum::QSTOP, 1001); })
        << true << "RADIO SPEED BASE\\r\\n|Stop:10m 1cm\\r\\n|^\\r|^\\n";
    QTest::newRow("radio: single base and start")
        << RaceSetup([](RunningRace &r) {
               r.isMultibase = false;
               r.setRadioSpeedLength(Kov3Enum::QSTART, 500);
               r.setRadioSpeedLength(1, 1500);
           })
        << true << "RADIO SPEED BASE\\r\\n|L.Start:5m 0cm\\r\\n|L.Lap:15m 0cm\\r\\n|^\\r|^\\n";
    QTest::newRow("radio: nothing")
        << RaceSetup([](RunningRace &) {}) << true << "RADIO SPEED BASE\\r\\n|^No defined basis|^\\r|^\\n";
}

void TestPrinterConfig::speedBases()
{
    QFETCH(RaceSetup, setup);
    QFETCH(bool, radio);
    QFETCH(QString, expected);
    useRace(10);
    setup(*m_race);
    ConfigPrinted printed(*m_printer);
    m_printer->printSpeedBases(radio);
    QCOMPARE(printed.take(), expected);
    // Reading never adds a base.
    QCOMPARE(m_race->getAverageSpeedLength(Kov3Enum::QMAX_LAP_NUMBER + 1), 0u);
}

void TestPrinterConfig::timePrecision_data()
{
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("rounding");
    QTest::addColumn<bool>("iaaf");
    QTest::addColumn<bool>("cronoCut");
    QTest::addColumn<QString>("expected");

    QTest::newRow("1/100 s, cut off")
        << 2 << 0 << false << false
        << "^Net Time Accu.:|^1/100s|^\\r|^\\n|^Round off method|^\\r|^\\n|^Round off Chrono: |^No\\r\\n|^\\r|^\\n";
    QTest::newRow("1/1000 s, round up 5")
        << 1 << 5 << false << true
        << "^Net Time Accu.:|^1/1000s|^\\r|^\\n|^Round up method>=.5|^\\r|^\\n|^Round off Chrono: |^Yes\\r\\n|^\\r|^\\n";
    QTest::newRow("IAAF whatever the cut")
        << 3 << 0 << true << false
        << "^Net Time Accu.:|^1/10s|^\\r|^\\n|^IAAF Rule|^\\r|^\\n|^Round off Chrono: |^No\\r\\n|^\\r|^\\n";
    // A stored value outside the table prints no value and no failure.
    QTest::newRow("precision out of range")
        << 7 << 0 << false << false
        << "^Net Time Accu.:|^|^\\r|^\\n|^Round off method|^\\r|^\\n|^Round off Chrono: |^No\\r\\n|^\\r|^\\n";
}

void TestPrinterConfig::timePrecision()
{
    QFETCH(int, precision);
    QFETCH(int, rounding);
    QFETCH(bool, iaaf);
    QFETCH(bool, cronoCut);
    QFETCH(QString, expected);
    useRace(10);
    m_race->timePrecision = precision;
    if (rounding != 0) {
        m_race->setTimePrecision(precision);
        m_race->setTimeRounding(rounding);
    }
    m_race->isIaafRule = iaaf;
    m_race->isCronoCut = cronoCut;
    ConfigPrinted printed(*m_printer);
    m_printer->printTimePrecision();
    QCOMPARE(printed.take(), expected);

    m_race->displayMode = Kov3Enum::SHOW_TOTAL;
    m_printer->printTotalTimesShowMode();
    QCOMPARE(printed.take(), QStringLiteral("Show net Times:|^Total\\r\\n"));
    m_race->displayMode = 4;
    m_printer->printTotalTimesShowMode();
    QCOMPARE(printed.take(), QStringLiteral("Show net Times:"));
}

void TestPrinterConfig::programBlocks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<RaceSetup>("setup");
    QTest::addColumn<QString>("expected");

    QTest::newRow("single start")
        << 0
        << RaceSetup([](RunningRace &r) {
               auto *p = new PrgSingleStart(&r);
               p->isStopAutoSearch = false;
               p->isLockKeyDeleteEvent = true;
               p->isPrintAllNetTimesAtStop = true;
               p->lastLapsMode = 1;
               r.prgSingleStart = p;
               r.lapToBeStop = 3;
               r.displayMode = Kov3Enum::SHOW_LAP;
           })
        << "Auto Research mode\\r\\n|^next start:|^Yes\\r\\n|^Auto Research arriv.:|^No\\r\\n|^Auto Assign arrivals:"
           "|^Yes\\r\\n|Last lap Relay:\\r\\n|^3\\r\\n|'LCK' Keys activity:\\r\\n|^Delete event\\r\\n|Show net Times:"
           "|^Lap\\r\\n|^Times of Day printout:Yes\\r\\n|Print intermed.:\\r\\nat arrival\\r\\n"
           "|^Take previous laps:Yes\\r\\n|^Auto lines block after every event: No\\r\\n";
    QTest::newRow("single start, relay off")
        << 1
        << RaceSetup([](RunningRace &r) {
               r.prgSingleStart = new PrgSingleStart(&r);
               r.lapToBeStop = 0;
               r.displayMode = 7;
           })
        << "Auto Research mode\\r\\n|^next start:|^Yes\\r\\n|^Auto Research arriv.:|^Yes\\r\\n|^Auto Assign arrivals:"
           "|^Yes\\r\\n|Last lap Relay:\\r\\n|^Disabled\\r\\n|'LCK' Keys activity:\\r\\n|^Keep events\\r\\n"
           "|Show net Times:|^Times of Day printout:Yes\\r\\n|Print intermed.:\\r\\nevery event\\r\\n"
           "|^Auto lines block after every event: No\\r\\n";
    QTest::newRow("dual timer")
        << 6
        << RaceSetup([](RunningRace &r) {
               auto *p = new PrgDualTimer(&r);
               p->isHandleHalfTurn = true;
               p->timeLapBlocked = 4;
               r.prgDualTimer = p;
               r.lapToBeStop = 2;
           })
        << "Show net Times:|^Run\\r\\n|^Times of Day printout:Yes\\r\\n|^Discard half turn:Yes\\r\\n|Holdoff time:\\r\\n"
           "|^4s\\r\\n|Number of events (Lap>>Stop):  2\\r\\n";
    QTest::newRow("parallel slalom, unique start")
        << 3
        << RaceSetup([](RunningRace &r) {
               auto *p = new PrgParallelSlalom(&r);
               p->maxGap = 12345;
               p->startMode = 1;
               r.prgParallelSlalom = p;
           })
        << "^Times of Day printout:Yes\\r\\n|Print intermed.:\\r\\nevery event\\r\\n|\\r\\n|^Set auto max gap:No\\r\\n"
           "|^Max gap[1/10s]:2\\r\\n|^Auto lines block after every event: No\\r\\n|START Setup:\\r\\n|^Unique|^\\r|^\\n";
    QTest::newRow("parallel slalom, divided start, unknown mode")
        << 3
        << RaceSetup([](RunningRace &r) {
               auto *p = new PrgParallelSlalom(&r);
               p->startMode = 0;
               p->isStartLikeStop = true;
               r.prgParallelSlalom = p;
           })
        << "^Times of Day printout:Yes\\r\\n|Print intermed.:\\r\\nevery event\\r\\n|\\r\\n|^Set auto max gap:No\\r\\n"
           "|^Max gap[1/10s]:0\\r\\n|^Auto lines block after every event: No\\r\\n"
           "|START like STOP event:\\r\\nYes\\r\\n|START Setup:\\r\\n|^Divided|^\\r|^\\n";
    QTest::newRow("PC online")
        << 7 << RaceSetup([](RunningRace &r) {
               auto *p = new PrgPcOnline(&r);
               p->timeToConfirm = 12;
               r.prgPcOnline = p;
           })
        << "Confirm time:12s\\r\\n";
    QTest::newRow("simple stopwatch, countdown")
        << 2
        << RaceSetup([](RunningRace &r) {
               auto *p = new PrgSimpleStopwatch(&r);
               p->configuration = PrgSimpleStopwatch::COUNTDOWN;
               p->startTime = 65 * 50000;
               r.prgSimpleStopwatch = p;
           })
        << "Start time:\\r\\n|^    1:05.00\\r\\n|Print only split time:No\\r\\n|START like STOP event:No\\r\\n"
           "|Auto confirm after STOP:No\\r\\n|Show net Times:|^Run\\r\\n|Print net times:\\r\\nevery event\\r\\n";
    QTest::newRow("simple stopwatch, plain")
        << 2
        << RaceSetup([](RunningRace &r) {
               auto *p = new PrgSimpleStopwatch(&r);
               p->timeLapBlocked = 250;
               p->stopTimeAfterArrival = 3;
               r.prgSimpleStopwatch = p;
           })
        << "Holdoff time:\\r\\n|^2s\\r\\n|Stop chrono after arrival number:\\r\\n|^3|^\\r|^\\n"
           "|Stop Displayboard after first:|^Disabled|^\\r|^\\n|Print only split time:No\\r\\n"
           "|START like STOP event:No\\r\\n|Auto confirm after STOP:No\\r\\n|Show net Times:|^Run\\r\\n"
           "|Print net times:\\r\\nevery event\\r\\n";
    QTest::newRow("simple stopwatch, match clock")
        << 2
        << RaceSetup([](RunningRace &r) {
               auto *p = new PrgSimpleStopwatch(&r);
               p->configuration = PrgSimpleStopwatch::CRONO_BASE_PARTITA;
               r.prgSimpleStopwatch = p;
           })
        << "Print only split time:No\\r\\n|Show net Times:|^Run\\r\\n";
    QTest::newRow("training light")
        << 8
        << RaceSetup([](RunningRace &r) {
               auto *p = new PrgTrainingLight(&r);
               p->confirmTimeStart = 300000;
               p->confirmTimeStop = 50000;
               r.prgTrainingLight = p;
               r.displayMode = Kov3Enum::SHOW_LAP;
           })
        << "Show net Times:|^Times of Day printout:Yes\\r\\n|Print intermed.:\\r\\nevery event\\r\\n"
           "|Start Confirm Time[s]:6\\r\\n|Lap Confirm Time[s]:0\\r\\n|Stop Confirm Time[s]:1\\r\\n";
}

void TestPrinterConfig::programBlocks()
{
    QFETCH(int, kind);
    QFETCH(RaceSetup, setup);
    QFETCH(QString, expected);
    useRace(kind);
    setup(*m_race);
    ConfigPrinted printed(*m_printer);
    switch (kind) {
    case 0:
    case 1:
        m_printer->printConfigSoftwarePseg();
        break;
    case 2:
        m_printer->printConfigSoftwareSimpleStopwatch();
        break;
    case 3:
        m_printer->printConfigSoftwareParallelSlalom();
        break;
    case 6:
        m_printer->printConfigSoftwareDualTimer();
        break;
    case 7:
        m_printer->printConfigSoftwarePcOnline();
        break;
    case 8:
        m_printer->printConfigSoftwareTrainingLight();
        break;
    }
    QCOMPARE(printed.take(), expected);
}

void TestPrinterConfig::showJumping_data()
{
    QTest::addColumn<RaceSetup>("setup");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    QTest::newRow("one phase")
        << RaceSetup([](RunningRace &r) {
               auto *sj = new PrgShowJumping(&r);
               sj->tableFISE = QStringLiteral("A");
               sj->secondsForPoint = 200000;
               sj->coeffMaxTime = 1;
               sj->addPreviousRuns = 2;
               r.prgShowJumping = sj;
           })
        << QStringList {"Concourse:\\r\\nSingle|^\\r|^\\n", "^Table: A\\r\\n", "every 4.00 sec.",
                        "^Add previous run: Time & penalties at the end\\r\\n", "Penalty Ranking: Ascending",
                        "^Point accuracy: |^Units|^\\r\\n"}
        << QStringList {"Phase 2", "Ranking based on", "Ph1 finish sig.", "Ph2 start sig."};
    QTest::newRow("two scores, points mode")
        << RaceSetup([](RunningRace &r) {
               auto *sj = new PrgShowJumping(&r);
               sj->concourseType = 2;
               sj->tableFISE = QStringLiteral("A");
               sj->tableFISE2 = QStringLiteral("C");
               sj->secondsForPoint2 = 62500;
               sj->isSubtractPenaltyIfMaxTime = true;
               sj->typeOfStop1 = 0xFFFF;
               sj->phaseRankType = 3;
               sj->isTakeDisqualified = true;
               r.prgShowJumping = sj;
               r.penaltyPointVisualizationMode = 1;
           })
        << QStringList {"2, two scores", "Race to point\\r\\nDisqualified included\\r\\n", "^Phase 2:\\r\\n",
                        "every 1.25 sec.", "Pts T>Tmax", "^Ph1 finish sig.: STOP\\r\\n",
                        "Points Ranking: Descending", "^Ranking based on: Point 2nd/Time 1st phase\\r\\n",
                        "Take point for 2nd phase"}
        << QStringList {"Ph2 start sig.", "Add previous run", "Table Phase"};
    QTest::newRow("barrage, out-of-range stored values")
        << RaceSetup([](RunningRace &r) {
               auto *sj = new PrgShowJumping(&r);
               sj->concourseType = 3;
               sj->typeOfStart2 = 2;
               sj->phaseRankType = 9;
               sj->addPreviousRuns = -1;
               r.prgShowJumping = sj;
               r.setPointPrecision(50);
           })
        << QStringList {"Consecutive Barrage", "^Table Phase 1: \\r\\n", "^Ph2 start sig.: RADIO LAP 2\\r\\n",
                        "^Point accuracy: |^Thousandths|^\\r\\n"}
        << QStringList {"Ranking based on", "Add previous run"};
}

void TestPrinterConfig::showJumping()
{
    QFETCH(RaceSetup, setup);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    useRace(4);
    setup(*m_race);
    ConfigPrinted printed(*m_printer);
    m_printer->printConfigSoftwareShowJumping();
    const QString text = printed.take();
    for (const QString &part : present)
        QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in ") + text));
    for (const QString &part : absent)
        QVERIFY2(!text.contains(part), qPrintable(part + QStringLiteral(" in ") + text));
}

void TestPrinterConfig::runsForTotal_data()
{
    QTest::addColumn<QList<int>>("excluded");
    QTest::addColumn<QString>("lines");

    QTest::newRow("none") << QList<int> {} << "No runs excluded\\r\\n";
    QTest::newRow("2-4 and 7") << QList<int> {2, 3, 4, 7} << "Runs 2..4\\r\\n|Run 7\\r\\n";
    QTest::newRow("the last two") << QList<int> {998, 999} << "Runs 998..999\\r\\n";
}

void TestPrinterConfig::runsForTotal()
{
    QFETCH(QList<int>, excluded);
    QFETCH(QString, lines);
    useRace(0);
    m_race->resetRunsForTotal(true);
    for (int run : excluded)
        m_race->setRunsForTotal(run, false);
    ConfigPrinted printed(*m_printer);
    m_printer->printRunForTotalTime();
    QCOMPARE(printed.take(),
             QStringLiteral("Runs excluded for\\r\\n|Total time calculation\\r\\n|") + lines + QStringLiteral("|^\\r|^\\n"));
}

void TestPrinterConfig::namesAndBoard()
{
    useRace(0);
    ConfigPrinted printed(*m_printer);
    m_printer->setIsNationPrintoutEnabled(true);
    m_printer->printEnableNamePrintout();
    QCOMPARE(printed.take(), QStringLiteral("Names printout:|^ No\\r\\n"));
    m_printer->setIsNamePrintoutEnabled(true);
    m_printer->printEnableNamePrintout();
    QCOMPARE(printed.take(), QStringLiteral("Names printout:| Yes\\r\\n|Nation printout:\\r\\n|^ Yes\\r\\n"));

    // No board rows with a function: the settings and the closing feed.
    m_printer->printConfigDisplayboard();
    QCOMPARE(printed.take(), QStringLiteral("DISPLAYB. CONFIGURATION\\r\\n\\r\\n|Visualization pause\\r\\n|STOP  "
                                            "|   0 s\\r\\n|LAP   |   0 s\\r\\n|Virtual Scoreboard:\\r\\n|^\\r|^\\n"));
}

void TestPrinterConfig::releaseVersion()
{
    application->setRadioChannel(5);
    ConfigPrinted printed(*m_printer);
    m_printer->printReleaseVersion();
    const QString expected = QStringLiteral("Version %1\\r\\n|of %2\\r\\n|^\\r|^\\n|Stavik Ch./Group Id:\\r\\n5 (1010000)|^\\r|^\\r|^\\n")
                                 .arg(Utils::getVersionNumber(true), application->getAppBuildDate());
    QCOMPARE(printed.take(), expected);
    // The notice of a printer that is off goes out whatever the switch.
    m_printer->setIsEnabled(false);
    m_printer->printReleaseVersion();
    QCOMPARE(printed.take(), QStringLiteral("PRINTER OFF\\r\\n\\r\\n"));
    application->setRadioChannel(0);
}

void TestPrinterConfig::globalConfiguration_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<RaceSetup>("setup");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // The stopwatch and the backup: no program block.
    QTest::newRow("stopwatch, 1/100 s, cut off")
        << 10 << RaceSetup([](RunningRace &) {})
        << QStringList {"************************\\r\\n|KOVPRO CONFIGURATION\\r\\n", "Net times accuracy:\\r\\n|1/100s\\r\\n",
                        "|Cut off approximation\\r\\n|HARDWARE CONFIGURATION\\r\\n\\r\\n",
                        "Stavik Ch./Group Id: 0\\r\\n", "Computer A Serial:\\r\\n|Speed=|",
                        "Server TCP:\\r\\n|On-Line Data: | No\\r\\n", "END KOVPRO CONFIG."}
        << QStringList {"Computer USB Serial:\\r\\n|Speed=", "Server TCP:\\r\\n|Speed="};
    QTest::newRow("backup, round up 9")
        << 11 << RaceSetup([](RunningRace &r) {
               r.setTimeRounding(9);
               r.isCronoCut = true;
           })
        << QStringList {"|1/100s\\r\\n|Round up >=.9\\r\\n|^Round off chrono.=Yes\\r\\n|HARDWARE CONFIGURATION"}
        << QStringList {"IAAF Rule"};
    QTest::newRow("1/10000 s") << 11 << RaceSetup([](RunningRace &r) { r.setTimePrecision(0); })
                               << QStringList {"|1/10000s\\r\\n|Cut off approximation"} << QStringList {};
    QTest::newRow("IAAF without cut: no rounding line")
        << 10 << RaceSetup([](RunningRace &r) {
               r.setTimePrecision(5);
               r.isIaafRule = true;
           })
        << QStringList {"|1s\\r\\n|HARDWARE CONFIGURATION"} << QStringList {"IAAF Rule", "Round"};
    QTest::newRow("IAAF with cut")
        << 10 << RaceSetup([](RunningRace &r) {
               r.isIaafRule = true;
               r.isCronoCut = true;
           })
        << QStringList {"|IAAF Rule\\r\\n|HARDWARE"} << QStringList {"Round off chrono"};
    QTest::newRow("PC online: its block only")
        << 7 << RaceSetup([](RunningRace &r) { r.prgPcOnline = new PrgPcOnline(&r); })
        << QStringList {"Confirm time:0s\\r\\n|HARDWARE"} << QStringList {"SPEED BASE", "DISPLAYB."};
    QTest::newRow("training light: block, speed bases, board")
        << 8 << RaceSetup([](RunningRace &r) { r.prgTrainingLight = new PrgTrainingLight(&r); })
        << QStringList {"Start Confirm Time", "^SPEED BASE\\r\\n|Speed base range:\\r\\n|^Meter/Centimeter\\r\\n",
                        "DISPLAYB. CONFIGURATION"}
        << QStringList {};
}

void TestPrinterConfig::globalConfiguration()
{
    QFETCH(int, kind);
    QFETCH(RaceSetup, setup);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    useRace(kind);
    setup(*m_race);
    ConfigPrinted printed(*m_printer);
    m_printer->printGlobalConfiguration();
    const QString text = printed.take();
    for (const QString &part : present)
        QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in ") + text));
    for (const QString &part : absent)
        QVERIFY2(!text.contains(part), qPrintable(part + QStringLiteral(" in ") + text));
    // The key table and the lines block are always there, each key's heading repeated.
    QCOMPARE(text.count(QStringLiteral("Keys activity")), 4);
    QVERIFY(text.contains(QStringLiteral("Start || START  |\\r\\n")));
    QVERIFY(text.contains(QStringLiteral("Config. Lines N/O N/C")));
    QVERIFY(text.contains(QStringLiteral("AUX  = |^ Norm.Open\\r\\n")));
}

void TestPrinterConfig::nothingWithoutARaceOrWhenOff()
{
    ConfigPrinted printed(*m_printer);
    // No open race.
    m_printer->printGlobalConfiguration();
    m_printer->printTotalTimesShowMode();
    m_printer->printTimePrecision();
    m_printer->printSpeedBases(false);
    m_printer->printConfigSoftwarePseg();
    QCOMPARE(printed.take(), QString());
    // An open race whose program object is missing prints no block.
    useRace(0);
    m_printer->printConfigSoftwarePseg();
    m_printer->printConfigSoftwareShowJumping();
    QCOMPARE(printed.take(), QString());
    // A disabled printer prints no configuration at all.
    m_printer->setIsEnabled(false);
    m_printer->printGlobalConfiguration();
    m_printer->printTimePrecision();
    m_printer->printAllSpeedBases();
    QCOMPARE(printed.take(), QString());
}

QTEST_MAIN(TestPrinterConfig)
#include "tst_printerconfig.moc"
