// The pages of the two-track programs: what they describe of themselves in
// each program, what they draw on the graphic boards and write on the text
// tabs for the state of a pair (statuses, bibs, carried times, excluded and
// empty tracks, sides, the track timers), the winner word and the margin at
// every precision, which running displays a stop or clear leaves alive, and
// which track's display hold a result without time ends.

#include "availabledisplayboards.h"
#include "application.h"
#include "event.h"
#include "result.h"
#include "runningrace.h"
#include "tickclock.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Vq::Kov3::UI;

namespace {

constexpr qint64 Second = 50000;
constexpr int Red = 0x20000000;
constexpr int Blue = 0x40000000;

class DualClock : public TickClock::Source
{
public:
    QDateTime wallClock() const override { return QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC); }
    qint64 monotonicNanoseconds() const override { return 0; }
};

// The dual timer or the parallel slalom as the pages read them; the rest of
// its state is set per row as properties.
class DualProgram : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE char getTrackLetter(int track) { return track == 0 ? 'R' : 'B'; }
    Q_INVOKABLE QString getTrackColorString(int track)
    {
        return track == 0 ? QStringLiteral("Red") : QStringLiteral("Blue");
    }
    Q_INVOKABLE bool isShowGap(int run) { return property("noGap").toInt() != run; }
};

// The board with the results answered by the test.
class DualBoard : public AvailableDisplayboards
{
public:
    using AvailableDisplayboards::AvailableDisplayboards;
    // Times by bib; a bib not listed has no result.
    QMap<quint32, qint64> runTimes;
    Result lapRecord;
    bool overTimeLimit = false;
    int lastOperation = -1;

protected:
    void calcRunResultOf(const DisplayboardCommand &command, bool, quint64, Result &result) override
    {
        result = lapRecord;
        result.RunTime = boost::none;
        if (command.bib && runTimes.contains(*command.bib))
            result.RunTime = runTimes.value(*command.bib);
    }
    bool isOverTimeLimitOf(quint32, int) override { return overTimeLimit; }
    bool rankingActive() override { return false; }
    int lastCommandOperation(int) const override { return lastOperation; }
};

struct DualRecorder
{
    explicit DualRecorder(DeviceDisplayboard *board)
    {
        QObject::connect(board, &DeviceDisplayboard::drawText, &context,
                         [this](int type, int x, int y, const QString &text, uint op, uint font, bool) {
                             calls << QStringLiteral("%1 %2,%3 f%4 op%5 [%6]").arg(type).arg(x).arg(y).arg(font).arg(op).arg(text);
                         });
        QObject::connect(board, &DeviceDisplayboard::resetRect, &context,
                         [this](int x, int y, int width, int height, uint op) {
                             calls << QStringLiteral("clear %1,%2 %3x%4 op%5").arg(x).arg(y).arg(width).arg(height).arg(op);
                         });
        QObject::connect(board, &DeviceDisplayboard::sendSocketData, &context,
                         [this](const QByteArray &data) { stream += data; });
    }
    QObject context;
    QStringList calls;
    QByteArray stream;
};

// The text frames of a board stream as "row|column|text".
QStringList dualTextFrames(const QByteArray &stream)
{
    QStringList frames;
    int i = 0;
    while (i < stream.size() && stream.at(i) == '\x1b') {
        const int etx = stream.indexOf('\x03', i);
        if (etx < 0)
            break;
        const QByteArray body = stream.mid(i + 1, etx - i - 1);
        if (body.size() >= 4 && body.at(1) == 'S') {
            const int column = (body.at(2) - '0') * 10 + (body.at(3) - '0');
            frames << QStringLiteral("%1|%2|%3").arg(body.at(0) - 'A').arg(column).arg(QString::fromLatin1(body.mid(4)));
        } else {
            frames << QStringLiteral("?") + QString::fromLatin1(body.toHex());
        }
        i = etx + 2;
    }
    return frames;
}

// What one row states of the race: the program kind, the dual program's
// properties and a few keys of the race and the board ("precision",
// "displayMode", "run", "timers" (bit 0: timer 10, bit 1: timer 11), "lapTime").
struct Setup
{
    uint program = 6;
    QVariantMap state;
};

} // namespace

class TestCatalogueDual : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void describe_data();
    void describe();
    void drawings_data();
    void drawings();
    void winnerAtEachPrecision_data();
    void winnerAtEachPrecision();
    void textFrames_data();
    void textFrames();
    void framesReachPeer();
    void runningStops_data();
    void runningStops();
    void resultHolds_data();
    void resultHolds();
    void stackedRefresh_data();
    void stackedRefresh();
    void everyOperation_data();
    void everyOperation();

private:
    void prepare(uint program, const QVariantMap &state);
    QStringList run(unsigned id, int track, int operation, const QList<int> &values, QByteArray *stream = nullptr);

    QTemporaryDir m_dir;
    std::unique_ptr<RunningRace> m_race;
    std::unique_ptr<DualBoard> m_board;
    std::shared_ptr<DualClock> m_clock;
    DualProgram m_dual;
    int m_run = 1;
    int m_commandMode = 0;
};

void TestCatalogueDual::initTestCase()
{
    // The application holds the display holds and the track timers 10 and 11.
    QStandardPaths::setTestModeEnabled(true);
    application = QSharedPointer<Application>::create(nullptr, nullptr, m_dir.path(), nullptr);
}

void TestCatalogueDual::cleanupTestCase()
{
    application->deleteVars();
    application.reset();
}

void TestCatalogueDual::init()
{
    m_clock = std::make_shared<DualClock>();
    TickClock::setSource(m_clock);
    m_race = std::make_unique<RunningRace>();
    m_race->timePrecision = 2;
    m_race->currentRun = 1;
    m_board = std::make_unique<DualBoard>(m_race.get(), nullptr, false);
    m_board->buildFunctionTable();
    m_board->runTimes = {{12u, 12 * Second}, {15u, 15 * Second}, {21u, 25 * Second + 31 * 500},
                         {22u, 25 * Second + 80 * 500}, {7u, 0}, {64999u, 99 * Second},
                         {15000u, 15 * Second}};
    m_run = 1;
    m_commandMode = 0;
    for (int t : {0, 1, 10, 11})
        application->timer(t)->stop();
}

void TestCatalogueDual::cleanup()
{
    for (const QByteArray &name : m_dual.dynamicPropertyNames())
        m_dual.setProperty(name.constData(), QVariant());
    for (QObject *&slot : m_race->otherProgramObjects)
        slot = nullptr;
    m_board.reset();
    m_race.reset();
    TickClock::setSource(nullptr);
}

void TestCatalogueDual::prepare(uint program, const QVariantMap &state)
{
    m_race->setProgramKind(program);
    if ((program == 3 || program == 6) && !state.contains(QStringLiteral("noProgram")))
        m_race->otherProgramObjects[program] = &m_dual;
    m_race->timePrecision = state.value(QStringLiteral("precision"), 2).toInt();
    m_race->displayMode = state.value(QStringLiteral("displayMode"), 0).toInt();
    m_race->lapToBeStop = 4;
    m_run = state.value(QStringLiteral("run"), 1).toInt();
    m_commandMode = state.value(QStringLiteral("group")).toBool() ? 4 : 0;
    const int timers = state.value(QStringLiteral("timers"), 0).toInt();
    if (timers & 1)
        application->timer(10)->setCount(100);
    if (timers & 2)
        application->timer(11)->setCount(100);
    if (state.contains(QStringLiteral("lapTime"))) {
        m_board->lapRecord.LapTime = state.value(QStringLiteral("lapTime")).toLongLong();
        m_board->lapRecord.LapNumber = 2;
        m_board->lapRecord.LogicalChannel = state.value(QStringLiteral("channel"), 2).toUInt();
    }
    m_board->overTimeLimit = state.value(QStringLiteral("eliminated")).toBool();
    m_board->lastOperation = state.value(QStringLiteral("lastOperation"), -1).toInt();
    for (auto it = state.cbegin(); it != state.cend(); ++it)
        m_dual.setProperty(it.key().toLatin1().constData(), it.value());
}

QStringList TestCatalogueDual::run(unsigned id, int track, int operation, const QList<int> &values,
                                   QByteArray *stream)
{
    DisplayboardCommand c;
    c.operation = operation;
    c.track = track;
    c.run = m_run;
    c.displayMode = m_commandMode;
    c.logicalChannel = 3;
    std::optional<quint32> *fields[] = {&c.value1, &c.value2, &c.value3, &c.value4};
    for (int i = 0; i < 4 && i < values.size(); ++i) {
        if (values.at(i) >= 0)
            *fields[i] = quint32(values.at(i));
    }
    c.bib = track == 0 ? c.value3 : c.value4;
    if (values.size() > 4)
        c.logicalChannel = values.at(4);
    DualRecorder recorder(m_board.get());
    const QVariant answer = m_board->catalogue.value(id)(c, 2);
    if (answer.isValid())
        qWarning() << "an action answered" << answer;
    if (stream)
        *stream = recorder.stream;
    return recorder.calls;
}

// ---------------------------------------------------------------------------

void TestCatalogueDual::describe_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<uint>("program");
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QVariant>("answer");

    const QVariant none;
    const QVariantMap plain;
    const QVariantMap quad {{"configuration", 2}};
    const QVariantList dualKinds {3, 6};
    const QVariantList noKinds {};
    const QString sample14 = QStringLiteral(" 12:34:56.78  ");

    // Id 14: the track-0 block of the pair, the graphic time elsewhere.
    QTest::newRow("14 name in the slalom") << 14u << 3u << plain << 0 << 34 << QVariant(QStringLiteral("Name TimeG R Track"));
    QTest::newRow("14 name in the stopwatch") << 14u << 10u << plain << 0 << 34 << QVariant(QStringLiteral("Graphic Time"));
    QTest::newRow("14 second sample in the dual timer") << 14u << 6u << plain << 0 << 38 << QVariant(QStringLiteral("(Graphic Red Track)"));
    QTest::newRow("14 second sample elsewhere") << 14u << 0u << plain << 0 << 38 << QVariant(QStringLiteral("(Graphic)"));
    QTest::newRow("14 programs") << 14u << 0u << plain << 0 << 40 << QVariant(QVariantList {0, 10, 1, 2, 5, 3, 6, 8});
    QTest::newRow("14 elements") << 14u << 0u << plain << 0 << 33 << QVariant(QStringLiteral("2"));
    QTest::newRow("14 asked on track 1") << 14u << 6u << plain << 1 << 34 << none;
    QTest::newRow("LED graphic of 14") << 8u << 6u << plain << 0 << 32 << QVariant(QStringLiteral("nDorLED"));
    // Id 107: the track-1 block.
    QTest::newRow("107 name in the dual timer") << 107u << 6u << plain << 0 << 34 << QVariant(QStringLiteral("Name TimeG B Track"));
    QTest::newRow("107 second sample") << 107u << 3u << plain << 0 << 38 << QVariant(QStringLiteral("(Graphic Blue Track)"));
    QTest::newRow("107 programs, quad skating too") << 107u << 6u << quad << 0 << 40 << QVariant(dualKinds);
    QTest::newRow("107 asked on track 1") << 107u << 6u << plain << 1 << 34 << none;
    // Ids 311 and 313: number and time per track.
    QTest::newRow("311 name") << 311u << 6u << plain << 0 << 34 << QVariant(QStringLiteral("Num TimeG R Track"));
    QTest::newRow("311 first sample") << 311u << 6u << plain << 0 << 35 << QVariant(QStringLiteral("Num R"));
    QTest::newRow("311 second sample") << 311u << 6u << plain << 0 << 38 << QVariant(QStringLiteral(" 12:34:56.78 "));
    QTest::newRow("313 name") << 313u << 3u << plain << 0 << 34 << QVariant(QStringLiteral("Num TimeG B Track"));
    QTest::newRow("313 asked on track 1") << 313u << 3u << plain << 1 << 34 << none;
    QTest::newRow("313 no prompt") << 313u << 3u << plain << 0 << 48 << none;
    QTest::newRow("LED graphic of 313") << 314u << 3u << plain << 0 << 34 << QVariant(QStringLiteral("Num TimeG B Track"));
    // Split and lap, stacked times and laps.
    QTest::newRow("93 name") << 93u << 0u << plain << 0 << 34 << QVariant(QStringLiteral("Split and Lap"));
    QTest::newRow("93 first sample") << 93u << 0u << plain << 0 << 35 << QVariant(QStringLiteral("T 12:34:56.78"));
    QTest::newRow("93 programs") << 93u << 0u << plain << 0 << 40 << QVariant(QVariantList {0, 10, 1, 2, 8});
    QTest::newRow("93 asked on track 1") << 93u << 0u << plain << 1 << 34 << none;
    QTest::newRow("225 name on track 1") << 225u << 6u << plain << 1 << 34 << QVariant(QStringLiteral("R & B"));
    QTest::newRow("225 programs in quad skating") << 225u << 6u << quad << 0 << 40 << QVariant(noKinds);
    QTest::newRow("226 name") << 226u << 3u << plain << 0 << 34 << QVariant(QStringLiteral("LAP R & B"));
    QTest::newRow("226 second sample") << 226u << 3u << plain << 0 << 38 << QVariant(QStringLiteral("LAP R & B"));
    QTest::newRow("LED graphic of 226") << 217u << 3u << plain << 0 << 32 << QVariant(QStringLiteral("nDorLED"));
    // Names and winner.
    QTest::newRow("104 name") << 104u << 6u << plain << 1 << 34 << QVariant(QStringLiteral("Name Time G R&B"));
    QTest::newRow("104 first sample") << 104u << 6u << plain << 0 << 35 << QVariant(QStringLiteral("Name R & Name B"));
    QTest::newRow("104 second sample") << 104u << 6u << plain << 0 << 38 << QVariant(sample14 + sample14);
    QTest::newRow("104 programs in quad skating") << 104u << 6u << quad << 0 << 40 << QVariant(noKinds);
    QTest::newRow("105 name") << 105u << 3u << plain << 0 << 34 << QVariant(QStringLiteral("Name Red & Blue"));
    QTest::newRow("105 elements") << 105u << 3u << plain << 0 << 33 << QVariant(QStringLiteral("4"));
    QTest::newRow("106 name") << 106u << 3u << plain << 0 << 34 << QVariant(QStringLiteral("Time G R & B"));
    QTest::newRow("106 name without the program") << 106u << 3u << QVariantMap {{"noProgram", true}} << 0 << 34
                                                  << QVariant(QString());
    QTest::newRow("106 first sample") << 106u << 3u << plain << 0 << 35 << QVariant(sample14 + sample14);
    QTest::newRow("LED graphic of 105") << 194u << 6u << plain << 0 << 34 << QVariant(QStringLiteral("Name Red & Blue"));
    // Text-tab track names and track 1's number and time.
    QTest::newRow("237 name") << 237u << 6u << plain << 1 << 34 << QVariant(QStringLiteral("Track Name R|Track Name B"));
    QTest::newRow("237 first sample") << 237u << 6u << plain << 0 << 35 << QVariant(QStringLiteral("Track Name R|Track Name B"));
    QTest::newRow("238 in the single start") << 238u << 0u << plain << 0 << 34 << none;
    QTest::newRow("238 programs in the single start") << 238u << 0u << plain << 0 << 40 << QVariant(noKinds);
    QTest::newRow("238 elements") << 238u << 3u << plain << 0 << 33 << QVariant(QStringLiteral("4"));
    QTest::newRow("239 name") << 239u << 3u << plain << 0 << 34 << QVariant(QStringLiteral("Track Name R"));
    QTest::newRow("240 programs in quad skating") << 240u << 6u << quad << 0 << 40 << QVariant(noKinds);
    QTest::newRow("240 kind") << 240u << 6u << plain << 0 << 36 << QVariant(QStringLiteral("Static"));
    QTest::newRow("241 name") << 241u << 6u << plain << 0 << 34 << QVariant(QStringLiteral("Num Time B Track"));
    QTest::newRow("241 first sample") << 241u << 6u << plain << 0 << 35 << QVariant(QStringLiteral("123 56.78"));
    QTest::newRow("241 asked on track 1") << 241u << 6u << plain << 1 << 34 << none;
    QTest::newRow("LED tab of 241") << 298u << 6u << plain << 0 << 32 << QVariant(QStringLiteral("nSan LED"));
}

void TestCatalogueDual::describe()
{
    QFETCH(unsigned, id);
    QFETCH(uint, program);
    QFETCH(QVariantMap, state);
    QFETCH(int, track);
    QFETCH(int, operation);
    QFETCH(QVariant, answer);
    prepare(program, state);
    DisplayboardCommand c;
    c.operation = operation;
    c.track = track;
    const QVariant got = m_board->catalogue.value(id)(c, 0);
    QCOMPARE(got.isValid(), answer.isValid());
    if (answer.isValid())
        QCOMPARE(got, answer);
    QVERIFY(AvailableDisplayboards::isCatalogueIdBuilt(id));
}

// ---------------------------------------------------------------------------

void TestCatalogueDual::drawings_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<uint>("program");
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QList<int>>("values"); // statuses of tracks 0 and 1, their bibs; -1: none
    QTest::addColumn<QStringList>("calls");

    const QString end = QStringLiteral("1 0,0 f0 op0 []");
    const auto t = [](const char *text) { return QStringLiteral("  \u00ff  \u00ff") + QLatin1String(text); };
    // A time fitted to 55 pixels keeps the narrow blanks of the hours and minutes.
    const auto f = [](const char *text) { return QStringLiteral("\u00ff  \u00ff") + QLatin1String(text); };
    const QVariantMap plain;
    const QVariantMap redLeft {{"leftTrackSideDisplayboard", Red}};
    const QVariantMap redRight {{"leftTrackSideDisplayboard", Blue}};
    const QVariantMap bothTimers {{"timers", 3}, {"leftTrackSideDisplayboard", Red}};
    const QVariantMap noStart {{"startMode", 2}, {"leftTrackSideDisplayboard", Red}};
    // Bibs 12 and 15 finish in 12 and 15 seconds, 21 and 22 in 25.31 and 25.80.

    // Id 14: the track-0 block.
    QTest::newRow("14 track 0 wins") << 14u << 6u << plain << 0 << 128 << QList<int> {2, 2, 12, 15}
                                     << QStringList {"clear 0,48 180x24 op0", "1 60,48 f3 op0 [WINNER]"};
    QTest::newRow("14 track 0 loses") << 14u << 3u << plain << 0 << 130 << QList<int> {2, 2, 22, 21}
                                      << QStringList {"clear 0,48 180x24 op0", "1 0,48 f4 op0 [" + t("+0.49") + "]"};
    QTest::newRow("14 same time in the dual timer") << 14u << 6u << plain << 0 << 128 << QList<int> {2, 2, 12, 12}
                                                    << QStringList {"clear 0,48 180x24 op0", "1 0,48 f4 op0 [" + t("12.00") + "]"};
    QTest::newRow("14 same time without start impulse") << 14u << 3u << noStart << 0 << 128 << QList<int> {2, 2, 12, 12}
                                                        << QStringList {"clear 0,48 180x24 op0", "clear 0,48 180x24 op0"};
    QTest::newRow("14 no carried times") << 14u << 3u
                                         << QVariantMap {{"startMode", 2}, {"displayMode", 1}, {"run", 2}, {"totalOffsetA", 10 * Second}}
                                         << 0 << 128 << QList<int> {2, 2, 12, 15}
                                         << QStringList {"clear 0,48 180x24 op0", "1 60,48 f3 op0 [WINNER]"};
    QTest::newRow("14 both timers: the margin") << 14u << 6u << bothTimers << 0 << 128 << QList<int> {1, 1, 15, 12}
                                                << QStringList {"clear 0,48 180x24 op0", "1 0,48 f4 op0 [" + t("+3.00") + "]"};
    QTest::newRow("14 both timers: the own time") << 14u << 6u << bothTimers << 0 << 128 << QList<int> {1, 1, 12, 15}
                                                  << QStringList {"clear 0,48 180x24 op0", "1 0,48 f4 op0 [" + t("12.00") + "]"};
    QTest::newRow("14 one timer only: the own time") << 14u << 6u << QVariantMap {{"timers", 1}} << 0 << 128
                                                     << QList<int> {1, 1, 15, 12}
                                                     << QStringList {"clear 0,48 180x24 op0", "clear 0,48 180x24 op0",
                                                                     "1 0,48 f4 op0 [" + t("15.00") + "]"};
    QTest::newRow("14 a lone time of 0 wins") << 14u << 3u << plain << 0 << 128 << QList<int> {2, 1, 7, 15}
                                              << QStringList {"clear 0,48 180x24 op0", "clear 0,48 180x24 op0",
                                                              "1 60,48 f3 op0 [WINNER]"};
    QTest::newRow("14 track 1 result: nothing") << 14u << 3u << plain << 1 << 128 << QList<int> {2, 2, 12, 15} << QStringList {};
    QTest::newRow("14 track 1 plain times: track 0's") << 14u << 3u << plain << 1 << 129 << QList<int> {2, 2, 12, 15}
                                                       << QStringList {"1 0,48 f4 op0 [" + t("12.00") + "]"};
    QTest::newRow("14 quad skating: the own result") << 14u << 6u << QVariantMap {{"configuration", 2}} << 0 << 128
                                                     << QList<int> {2, 2, 15, 12}
                                                     << QStringList {"1 0,48 f4 op0 [" + t("15.00") + "]"};
    QTest::newRow("14 quad skating, no time") << 14u << 6u << QVariantMap {{"configuration", 2}} << 0 << 128
                                              << QList<int> {2, 2, 40, 12} << QStringList {"clear 0,48 180x24 op0"};
    QTest::newRow("14 start, nothing to show") << 14u << 3u << plain << 0 << 512 << QList<int> {1, 1, 12, 15}
                                               << QStringList {"clear 0,48 180x24 op0"};
    QTest::newRow("14 clear of the lanes") << 14u << 3u << plain << 0 << 67 << QList<int> {1, 1, 12, 15}
                                           << QStringList {"clear 0,48 180x24 op0"};

    // Id 107: the track-1 block, carried times where the race has no start impulse.
    QTest::newRow("107 track 1 wins") << 107u << 6u << plain << 1 << 128 << QList<int> {2, 2, 15, 12}
                                      << QStringList {"clear 0,48 180x24 op128", "1 60,48 f3 op0 [WINNER]"};
    QTest::newRow("107 carried times turn the result") << 107u << 3u
                                                       << QVariantMap {{"startMode", 2}, {"displayMode", 1}, {"run", 2},
                                                                       {"totalOffsetA", 0}, {"totalOffsetB", 5 * Second}}
                                                       << 1 << 131 << QList<int> {2, 2, 15, 12}
                                                       << QStringList {"clear 0,48 180x24 op128", "1 0,48 f4 op0 [" + t("+2.00") + "]"};
    QTest::newRow("107 carried times not with a start impulse") << 107u << 3u
                                                                << QVariantMap {{"startMode", 0}, {"displayMode", 1}, {"run", 2},
                                                                                {"totalOffsetB", 5 * Second}}
                                                                << 1 << 128 << QList<int> {2, 2, 15, 12}
                                                                << QStringList {"clear 0,48 180x24 op128", "1 60,48 f3 op0 [WINNER]"};
    QTest::newRow("107 carried times not for an excluded track") << 107u << 3u
                                                                 << QVariantMap {{"startMode", 2}, {"displayMode", 1}, {"run", 2},
                                                                                 {"outTracks", Red}, {"totalOffsetB", 5 * Second}}
                                                                 << 1 << 128 << QList<int> {2, 2, 15, 12}
                                                                 << QStringList {"clear 0,48 180x24 op128", "1 60,48 f3 op0 [WINNER]"};
    QTest::newRow("107 same time without start impulse") << 107u << 3u << noStart << 1 << 128 << QList<int> {2, 2, 12, 12}
                                                         << QStringList {"clear 0,48 180x24 op128", "clear 0,48 180x24 op0"};
    QTest::newRow("107 alone, no time") << 107u << 6u << plain << 1 << 128 << QList<int> {1, 2, 12, 40}
                                        << QStringList {"clear 0,48 180x24 op128", end};
    QTest::newRow("107 track 0 result: nothing") << 107u << 6u << plain << 0 << 128 << QList<int> {2, 2, 12, 15} << QStringList {};
    QTest::newRow("107 track 0 plain times: track 1's") << 107u << 6u << plain << 0 << 130 << QList<int> {2, 2, 12, 15}
                                                        << QStringList {"1 0,48 f4 op0 [" + t("15.00") + "]"};
    // The LED board takes the same coordinates, mapped by its output routines.
    QTest::newRow("LED graphic of 107") << 196u << 6u << plain << 1 << 128 << QList<int> {2, 2, 15, 12}
                                        << QStringList {"clear 0,64 256x32 op128", "13 85,64 f3 op0 [WINNER]"};
    QTest::newRow("107 quad skating, no time") << 107u << 6u << QVariantMap {{"configuration", 2}} << 1 << 128
                                               << QList<int> {2, 2, 12, 40} << QStringList {"clear 0,48 180x24 op0"};

    // Ids 311 and 313: number and time of one track.
    QTest::newRow("311 result") << 311u << 6u << plain << 0 << 128 << QList<int> {2, 1, 12, 15}
                                << QStringList {"1 0,48 f2 op128 [N\u00ff   12\u00ff]", "1 10,60 f2 op0 [" + t("12.00") + "]"};
    QTest::newRow("311 a bib of five digits") << 311u << 6u << plain << 0 << 128 << QList<int> {2, 1, 15000, 15}
                                              << QStringList {"1 0,48 f2 op128 [N\u00ff15000\u00ff]",
                                                              "1 10,60 f2 op0 [" + t("15.00") + "]"};
    QTest::newRow("311 no competitor: no result") << 311u << 6u << plain << 0 << 128 << QList<int> {2, 1, 64999, 15}
                                                  << QStringList {"1 0,48 f2 op128 [N\u00ff64999\u00ff]",
                                                                  "clear 0,60 90x12 op0"};
    QTest::newRow("311 without bib") << 311u << 6u << plain << 0 << 37 << QList<int> {0, 0, -1, 15}
                                     << QStringList {"1 0,48 f2 op128 [N\u00ff     \u00ff]", "clear 0,60 90x12 op0"};
    QTest::newRow("311 track 1: nothing") << 311u << 6u << plain << 1 << 128 << QList<int> {2, 2, 12, 15} << QStringList {};
    QTest::newRow("313 result") << 313u << 3u << plain << 1 << 129 << QList<int> {2, 2, 12, 15}
                                << QStringList {"1 0,48 f2 op128 [N\u00ff   15\u00ff]", "1 10,60 f2 op0 [" + t("15.00") + "]"};
    QTest::newRow("313 track 0: nothing") << 313u << 3u << plain << 0 << 128 << QList<int> {2, 2, 12, 15} << QStringList {};
    QTest::newRow("313 start, nothing to show") << 313u << 3u << plain << 1 << 512 << QList<int> {1, 1, 12, 15}
                                                << QStringList {"clear 0,48 90x24 op0", "1 0,48 f2 op128 [N\u00ff   15\u00ff]"};
    QTest::newRow("313 clear keeps the bib") << 313u << 3u << plain << 1 << 67 << QList<int> {1, 1, 12, 15}
                                             << QStringList {"clear 0,60 90x12 op0"};

    // Id 93: split and lap of one competitor.
    QTest::newRow("93 split and lap") << 93u << 0u << QVariantMap {{"lapTime", 3 * Second}} << 0 << 128
                                      << QList<int> {-1, -1, 12, -1}
                                      << QStringList {"1 0,48 f2 op128 [Split]", "1 42,48 f2 op128 [  \u00ff12.00]",
                                                      "1 0,60 f2 op128 [Lap]", "1 42,60 f2 op128 [  \u00ff 3.00]", end};
    QTest::newRow("93 without lap time") << 93u << 0u << plain << 0 << 128 << QList<int> {-1, -1, 12, -1}
                                         << QStringList {"1 0,48 f2 op128 [Split]", "1 42,48 f2 op128 [  \u00ff12.00]",
                                                         "1 0,60 f2 op128 [Lap]", "clear 42,60 48x12 op128", end};
    QTest::newRow("93 track 1: nothing") << 93u << 0u << plain << 1 << 128 << QList<int> {-1, -1, 12, 12} << QStringList {};

    // Ids 225 and 226: both tracks stacked.
    QTest::newRow("225 both times") << 225u << 6u << plain << 1 << 128 << QList<int> {2, 2, 12, 15}
                                    << QStringList {"1 0,48 f2 op128 [R]", "1 0,60 f2 op128 [B]", "1 35,48 f2 op128 [" + f("12.00") + "]",
                                                    "1 35,60 f2 op128 [" + f("15.00") + "]", end};
    QTest::newRow("225 track 1 without bib") << 225u << 3u << plain << 0 << 128 << QList<int> {2, 0, 12, -1}
                                             << QStringList {"1 0,48 f2 op128 [R]", "1 0,60 f2 op128 [B]",
                                                             "1 35,48 f2 op128 [" + f("12.00") + "]", end};
    QTest::newRow("225 clear of track 1") << 225u << 6u << plain << 1 << 64 << QList<int> {2, 2, 12, 15}
                                          << QStringList {"clear 35,60 80x12 op0"};
    QTest::newRow("225 clear of the dual tracks") << 225u << 6u << plain << 1 << 65 << QList<int> {2, 2, 12, 15}
                                                  << QStringList {"clear 0,48 90x24 op0"};
    QTest::newRow("225 start, nothing to show") << 225u << 6u << plain << 0 << 512 << QList<int> {1, 1, 12, 15}
                                                << QStringList {"clear 35,48 55x24 op0", "1 0,48 f2 op128 [R]",
                                                                "1 0,60 f2 op128 [B]"};
    QTest::newRow("226 lap passages") << 226u << 6u << QVariantMap {{"lapTime", 3 * Second}} << 0 << 128
                                      << QList<int> {1, 1, 12, 15}
                                      << QStringList {"1 0,48 f2 op128 [R]", "1 0,60 f2 op128 [B]", "1 12,48 f2 op128 [L2 ]",
                                                      "1 35,48 f2 op128 [" + f(" 3.00") + "]", "1 12,60 f2 op128 [L2 ]",
                                                      "1 35,60 f2 op128 [" + f(" 3.00") + "]", end};
    QTest::newRow("226 finish shows the race's laps") << 226u << 3u << QVariantMap {{"lapTime", 3 * Second}, {"channel", 0xFFFF}}
                                                      << 1 << 128 << QList<int> {2, 2, 12, -1}
                                                      << QStringList {"1 0,48 f2 op128 [R]", "1 0,60 f2 op128 [B]",
                                                                      "1 12,48 f2 op128 [L4 ]",
                                                                      "1 35,48 f2 op128 [" + f(" 3.00") + "]", end};
    QTest::newRow("226 before start shows lap 0") << 226u << 3u << QVariantMap {{"lapTime", 3 * Second}} << 1 << 37
                                                  << QList<int> {0, 0, -1, 15}
                                                  << QStringList {"1 0,48 f2 op128 [R]", "1 0,60 f2 op128 [B]",
                                                                  "1 12,60 f2 op128 [L0 ]", "1 35,60 f2 op128 [" + f(" 0.00") + "]", end};
    QTest::newRow("226 no running display") << 226u << 3u << plain << 0 << 512 << QList<int> {1, 1, 12, 15} << QStringList {};
    QTest::newRow("226 clear of track 0") << 226u << 3u << plain << 0 << 66 << QList<int> {1, 2, 12, 15}
                                          << QStringList {"clear 12,48 78x12 op0"};

    // Id 104: names and times of the pair.
    // Without an athletes model a name clears its field; track 0's first.
    const QStringList names104 {"clear 0,48 90x12 op128", "clear 90,48 90x12 op128"};
    const QStringList names104Right {"clear 90,48 90x12 op128", "clear 0,48 90x12 op128"};
    QTest::newRow("104 winner on the left") << 104u << 6u << redLeft << 0 << 128 << QList<int> {2, 2, 21, 22}
                                            << (names104 + QStringList {"clear 0,60 180x12 op128", "1 8,60 f2 op128 [ Winner  ]",
                                                                        "1 98,60 f2 op0 [" + t("+0.49") + "]"});
    QTest::newRow("104 winner, sides exchanged") << 104u << 6u << redRight << 1 << 131 << QList<int> {2, 2, 21, 22}
                                                 << (names104Right + QStringList {"clear 0,60 180x12 op128",
                                                                             "1 98,60 f2 op128 [ Winner  ]",
                                                                             "1 8,60 f2 op0 [" + t("+0.49") + "]"});
    QTest::newRow("104 same time without start impulse") << 104u << 3u << noStart << 0 << 128 << QList<int> {2, 2, 12, 12}
                                                         << (names104 + QStringList {"clear 0,60 180x12 op128",
                                                                                     "clear 0,60 180x12 op128",
                                                                                     "1 98,60 f2 op0 [SAMETIME]"});
    QTest::newRow("104 same time in the dual timer") << 104u << 6u << redLeft << 0 << 128 << QList<int> {2, 2, 12, 12}
                                                     << (names104 + QStringList {"clear 0,60 180x12 op128",
                                                                                 "1 8,60 f2 op128 [" + t("12.00") + "]",
                                                                                 "1 98,60 f2 op0 [" + t("12.00") + "]"});
    QTest::newRow("104 carried times without start impulse")
        << 104u << 3u
        << QVariantMap {{"startMode", 2}, {"displayMode", 1}, {"run", 2}, {"totalOffsetA", 4 * Second},
                        {"leftTrackSideDisplayboard", Red}}
        << 0 << 128 << QList<int> {2, 2, 12, 15}
        << (names104 + QStringList {"clear 0,60 180x12 op128", "1 98,60 f2 op128 [ Winner  ]",
                                    "1 8,60 f2 op0 [" + t("+1.00") + "]"});
    QTest::newRow("104 both timers, track 1 faster") << 104u << 6u << bothTimers << 1 << 128 << QList<int> {1, 1, 15, 12}
                                                     << (names104 + QStringList {"1 98,60 f2 op128 [" + t("12.00") + "]",
                                                                                 "1 8,60 f2 op0 [" + t("+3.00") + "]"});
    QTest::newRow("104 both timers, equal") << 104u << 6u << bothTimers << 1 << 128 << QList<int> {1, 1, 12, 12}
                                            << (names104 + QStringList {"clear 0,60 90x12 op128",
                                                                        "1 8,60 f2 op128 [" + t("12.00") + "]",
                                                                        "1 98,60 f2 op0 [" + t("12.00") + "]"});
    QTest::newRow("104 track 1 deleted, lone winner of 0") << 104u << 6u
                                                           << QVariantMap {{"leftTrackSideDisplayboard", Red}, {"isDeletedA", Blue}}
                                                           << 0 << 128 << QList<int> {2, 0, 7, 64999}
                                                           << QStringList {"clear 0,48 90x12 op128", "clear 0,60 180x12 op128",
                                                                           "1 8,60 f2 op0 [ Winner  ]"};
    QTest::newRow("104 slalom names the empty track isDeleted") << 104u << 3u
                                                                << QVariantMap {{"leftTrackSideDisplayboard", Red}, {"isDeleted", Red}}
                                                                << 1 << 128 << QList<int> {0, 2, 64999, 15}
                                                                << QStringList {"clear 90,48 90x12 op128", "clear 0,60 180x12 op128",
                                                                                "1 98,60 f2 op0 [" + t("15.00") + "]"};
    QTest::newRow("104 stop result in a run without gaps") << 104u << 6u
                                                           << QVariantMap {{"leftTrackSideDisplayboard", Red}, {"noGap", 1}}
                                                           << 0 << 128 << QList<int> {2, 2, 21, 22, 0xFFFF}
                                                           << QStringList {"clear 0,60 180x12 op128",
                                                                           "1 8,60 f2 op0 [" + t("25.31") + "]",
                                                                           "1 98,60 f2 op0 [" + t("25.80") + "]"};
    QTest::newRow("104 before start, other track waits") << 104u << 6u << redLeft << 0 << 37 << QList<int> {0, 0, 21, 22}
                                                         << QStringList {};
    QTest::newRow("104 before start of track 1") << 104u << 6u << redLeft << 1 << 37 << QList<int> {0, 0, 21, 22}
                                                 << (names104 + QStringList {"clear 0,60 180x12 op128",
                                                                             "1 8,60 f2 op0 [" + t(" 0.00") + "]",
                                                                             "1 98,60 f2 op0 [" + t(" 0.00") + "]"});
    QTest::newRow("104 clear while the other runs") << 104u << 6u << redLeft << 0 << 64 << QList<int> {2, 1, 21, 22}
                                                    << QStringList {"clear 0,48 90x24 op0"};
    QTest::newRow("104 clear of the lanes") << 104u << 6u << redLeft << 0 << 67 << QList<int> {2, 1, 21, 22}
                                            << QStringList {"clear 0,60 180x12 op0"};
    QTest::newRow("104 start, nothing to show") << 104u << 6u << redRight << 1 << 512 << QList<int> {1, 1, 21, 22}
                                                << (QStringList {"clear 0,48 90x24 op0"} + names104Right);

    // Id 105: names only.
    QTest::newRow("105 names") << 105u << 3u << redLeft << 1 << 128 << QList<int> {2, 2, 21, 22}
                               << QStringList {"clear 0,48 180x24 op128", "clear 180,48 180x24 op128", end};
    QTest::newRow("105 before start of track 1 waits for track 0") << 105u << 3u << redLeft << 1 << 37
                                                                   << QList<int> {0, 0, 21, 22} << QStringList {};
    QTest::newRow("105 clear of track 1, red right") << 105u << 6u << redRight << 1 << 66 << QList<int> {1, 1, 21, 22}
                                                     << QStringList {"clear 0,48 180x24 op0"};
    QTest::newRow("105 plain times: nothing") << 105u << 6u << redRight << 1 << 129 << QList<int> {1, 1, 21, 22}
                                              << QStringList {};

    // Id 106: the times in large type.
    QTest::newRow("106 track 1 wins") << 106u << 6u << plain << 1 << 128 << QList<int> {2, 2, 22, 21}
                                      << QStringList {"clear 0,48 360x24 op128", "1 240,48 f3 op128 [WINNER]",
                                                      "1 0,48 f4 op0 [" + t("+0.49") + "]"};
    QTest::newRow("106 same time without start impulse") << 106u << 3u << noStart << 0 << 128 << QList<int> {2, 2, 12, 12}
                                                         << QStringList {"clear 0,48 360x24 op128", "clear 0,48 360x24 op128",
                                                                         "1 180,48 f3 op0 [SAMETIME]"};
    QTest::newRow("106 lone time while the other runs, no start impulse")
        << 106u << 3u << noStart << 0 << 128 << QList<int> {2, 1, 12, 15}
        << QStringList {"clear 0,48 360x24 op128", end};
    QTest::newRow("106 lone time while the other runs") << 106u << 3u << plain << 0 << 128 << QList<int> {2, 1, 12, 15}
                                                        << QStringList {"clear 0,48 360x24 op128",
                                                                        "1 0,48 f4 op0 [" + t("12.00") + "]"};
    QTest::newRow("106 lone time of 0 on track 1") << 106u << 6u << plain << 1 << 131 << QList<int> {1, 2, 12, 7}
                                                   << QStringList {"clear 0,48 360x24 op128", "1 240,48 f3 op0 [WINNER]"};
    QTest::newRow("106 plain times") << 106u << 6u << plain << 0 << 129 << QList<int> {2, 2, 12, 15}
                                     << QStringList {"1 0,48 f4 op128 [" + t("12.00") + "]",
                                                     "1 180,48 f4 op128 [" + t("15.00") + "]", end};
    QTest::newRow("106 clear of track 1") << 106u << 6u << plain << 1 << 65 << QList<int> {1, 1, 12, 15}
                                          << QStringList {"clear 180,48 180x24 op0"};
}

void TestCatalogueDual::drawings()
{
    QFETCH(unsigned, id);
    QFETCH(uint, program);
    QFETCH(QVariantMap, state);
    QFETCH(int, track);
    QFETCH(int, operation);
    QFETCH(QList<int>, values);
    QFETCH(QStringList, calls);
    prepare(program, state);
    QCOMPARE(run(id, track, operation, values).join(QLatin1Char('\n')), calls.join(QLatin1Char('\n')));
}

// ---------------------------------------------------------------------------

void TestCatalogueDual::winnerAtEachPrecision_data()
{
    QTest::addColumn<int>("precision");
    QTest::addColumn<qint64>("gap"); // track 1's time after track 0's 12 s
    QTest::addColumn<QString>("margin"); // the track-1 block's margin; empty: the equal time

    // One unit of each precision in ticks of 1/50000 s.
    const QList<QPair<int, qint64>> units {{0, 5}, {1, 50}, {2, 500}, {3, 5000}, {5, 50000}};
    const QStringList oneUnit {"+0.0001", "+0.001", "+0.01", "+0.1", "+1"};
    const QStringList far {"+1:05.0000", "+1:05.000", "+1:05.00", "+1:05.0", "+1:05"};
    for (int i = 0; i < units.size(); ++i) {
        const auto [precision, unit] = units.at(i);
        QTest::addRow("precision %d, equal", precision) << precision << qint64(0) << QString();
        QTest::addRow("precision %d, one unit", precision) << precision << unit << oneUnit.at(i);
        QTest::addRow("precision %d, far", precision) << precision << 65 * Second << far.at(i);
    }
}

void TestCatalogueDual::winnerAtEachPrecision()
{
    QFETCH(int, precision);
    QFETCH(qint64, gap);
    QFETCH(QString, margin);
    prepare(6, {{"precision", precision}, {"leftTrackSideDisplayboard", Red}});
    m_board->runTimes = {{12u, 12 * Second}, {15u, 12 * Second + gap}};
    const QList<int> finished {2, 2, 12, 15};
    // The block of each track: the winner word on track 0's, the margin on track 1's.
    const QString block0 = run(14, 0, 128, finished).join(QLatin1Char('\n'));
    const QString block1 = run(107, 1, 128, finished).join(QLatin1Char('\n'));
    const QString pair = run(106, 0, 128, finished).join(QLatin1Char('\n'));
    const auto trimmed = [](const QString &drawn) {
        QString text = drawn;
        text.remove(QChar(0xFF));
        return text.simplified();
    };
    if (margin.isEmpty()) {
        QVERIFY2(!block0.contains(QLatin1String("WINNER")) && !block1.contains(QLatin1String("WINNER")), qPrintable(block0));
        QVERIFY2(!pair.contains(QLatin1String("+")), qPrintable(pair));
        QCOMPARE(block0.count(QLatin1String("f4 op0")), 1);
        return;
    }
    QVERIFY2(block0.endsWith(QLatin1String("1 60,48 f3 op0 [WINNER]")), qPrintable(block0));
    const QString last = block1.section(QLatin1Char('\n'), -1);
    QVERIFY2(last.startsWith(QLatin1String("1 0,48 f4 op0 [")), qPrintable(block1));
    QCOMPARE(trimmed(last.section(QLatin1Char('['), 1).chopped(1)), margin);
    QVERIFY2(pair.contains(QLatin1String("1 60,48 f3 op128 [WINNER]")), qPrintable(pair));
    QCOMPARE(trimmed(pair.section(QLatin1Char('\n'), -1).section(QLatin1Char('['), 1).chopped(1)), margin);
}

// ---------------------------------------------------------------------------

void TestCatalogueDual::textFrames_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<uint>("program");
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QStringList>("frames");

    const QString blanks9(9, QLatin1Char(' '));
    const QString blanks18(18, QLatin1Char(' '));
    const QVariantMap redLeft {{"leftTrackSideDisplayboard", Red}};
    const QVariantMap redRight {{"leftTrackSideDisplayboard", Blue}};
    const QVariantMap plain;

    // Without an athletes model a name writes nothing; the empty tracks are blanked.
    QTest::newRow("237 no competitor on track 0, red left") << 237u << 6u << redLeft << 0 << 128 << QList<int> {1, 1, 64999, 15}
                                                            << QStringList {"2|0|" + blanks9, "2|9|" + blanks9};
    QTest::newRow("237 no competitor on track 1, red right") << 237u << 6u << redRight << 1 << 512
                                                             << QList<int> {1, 1, 12, 64999} << QStringList {"2|9|" + blanks9, "2|0|" + blanks9};
    QTest::newRow("237 no competitor on track 0, red right") << 237u << 3u << redRight << 0 << 37
                                                             << QList<int> {0, 0, -1, 15} << QStringList {"2|9|" + blanks9, "2|0|" + blanks9};
    QTest::newRow("238 wide, no competitor on track 1") << 238u << 3u << redLeft << 1 << 131 << QList<int> {1, 1, 12, 64999}
                                                        << QStringList {"2|0|" + blanks18, "2|18|" + blanks18};
    QTest::newRow("239 track 0 empty") << 239u << 6u << redRight << 0 << 128 << QList<int> {1, 1, 64999, 15}
                                       << QStringList {"2|0|" + blanks18};
    QTest::newRow("240 track 1 empty") << 240u << 6u << redLeft << 1 << 128 << QList<int> {1, 1, 12, 64999}
                                       << QStringList {"2|0|" + blanks18};
    QTest::newRow("237 clear") << 237u << 6u << redLeft << 0 << 64 << QList<int> {2, 2, 12, 15} << QStringList {"2|0|" + blanks18};
    QTest::newRow("238 clear") << 238u << 6u << redLeft << 1 << 67 << QList<int> {2, 2, 12, 15}
                               << QStringList {"2|0|" + blanks18 + blanks18};
    QTest::newRow("239 outside the dual programs") << 239u << 0u << plain << 0 << 128 << QList<int> {1, 1, 64999, 15}
                                                   << QStringList {};
    // Id 241: number and time of track 1.
    QTest::newRow("241 hundredths") << 241u << 6u << plain << 1 << 128 << QList<int> {2, 2, 12, 7}
                                    << QStringList {"2|0|  7", "2|3| ", "2|4| 0.00"};
    QTest::newRow("241 thousandths") << 241u << 6u << QVariantMap {{"precision", 1}} << 1 << 128 << QList<int> {2, 2, 12, 15}
                                     << QStringList {"2|0| 15", "2|4|5.000"};
    QTest::newRow("241 eliminated") << 241u << 3u << QVariantMap {{"eliminated", true}} << 1 << 128
                                    << QList<int> {2, 2, 12, 15} << QStringList {"2|0| 15", "2|3| Elim."};
    QTest::newRow("241 without bib") << 241u << 3u << plain << 1 << 37 << QList<int> {0, 0, 12, -1}
                                     << QStringList {"2|0|" + blanks9, "2|3|" + blanks9};
    QTest::newRow("241 a bib above 999 shows dashes") << 241u << 3u << plain << 1 << 128 << QList<int> {2, 2, 12, 15000}
                                                      << QStringList {"2|0|---", "2|3| ", "2|4|15.00"};
    QTest::newRow("241 no competitor: no result") << 241u << 3u << plain << 1 << 128 << QList<int> {2, 2, 12, 64999}
                                                  << QStringList {"2|0|" + blanks9, "2|3|" + blanks9};
    QTest::newRow("241 start, nothing to show") << 241u << 6u << plain << 1 << 512 << QList<int> {1, 1, 12, 15}
                                                << QStringList {"2|0|" + blanks9, "2|0| 15"};
    QTest::newRow("241 start in group mode") << 241u << 6u << QVariantMap {{"group", true}} << 1 << 512
                                             << QList<int> {1, 1, 12, 15} << QStringList {"2|0|" + blanks9, "2|0|   "};
    QTest::newRow("241 track 0: nothing") << 241u << 6u << plain << 0 << 128 << QList<int> {2, 2, 12, 15} << QStringList {};
    QTest::newRow("241 clear while running") << 241u << 6u << plain << 1 << 66 << QList<int> {2, 1, 12, 15}
                                             << QStringList {"2|0|" + blanks9};
}

void TestCatalogueDual::textFrames()
{
    QFETCH(unsigned, id);
    QFETCH(uint, program);
    QFETCH(QVariantMap, state);
    QFETCH(int, track);
    QFETCH(int, operation);
    QFETCH(QList<int>, values);
    QFETCH(QStringList, frames);
    prepare(program, state);
    QByteArray stream;
    const QStringList drawn = run(id, track, operation, values, &stream);
    QVERIFY2(drawn.isEmpty(), qPrintable(drawn.join(QLatin1Char('\n'))));
    QCOMPARE(dualTextFrames(stream).join(QLatin1Char('\n')), frames.join(QLatin1Char('\n')));
}

void TestCatalogueDual::framesReachPeer()
{
    // Track 1's number and time go out on the displayboard port.
    prepare(6, {});
    DualBoard served(m_race.get(), nullptr, true);
    served.buildFunctionTable();
    QVERIFY(served.isListening());
    served.runTimes = {{15u, 15 * Second}};
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, DeviceDisplayboard::Port);
    QVERIFY(peer.waitForConnected(5000));
    QTRY_COMPARE(served.clientCount(), 1);
    DisplayboardCommand c;
    c.operation = 128;
    c.track = 1;
    c.run = 1;
    c.value1 = 2u;
    c.value2 = 2u;
    c.value3 = 12u;
    c.value4 = 15u;
    c.bib = 15u;
    served.catalogue.value(241)(c, 2);
    QByteArray received;
    QTRY_VERIFY((received += peer.readAll()).count('\x03') >= 3);
    QCOMPARE(dualTextFrames(received), (QStringList {"2|0| 15", "2|3| ", "2|4|15.00"}));
}

// ---------------------------------------------------------------------------

void TestCatalogueDual::runningStops_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<uint>("program");
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QList<bool>>("alive"); // the refresh of track 0, of track 1, afterwards

    QTest::newRow("14 clear while track 1 runs") << 14u << 6u << 0 << 64 << QList<int> {2, 1} << QList<bool> {true, true};
    QTest::newRow("14 clear in the single start") << 14u << 0u << 0 << 64 << QList<int> {2, 1} << QList<bool> {false, true};
    QTest::newRow("14 stop") << 14u << 3u << 0 << 513 << QList<int> {2, 1} << QList<bool> {false, true};
    QTest::newRow("107 clear while track 0 runs") << 107u << 3u << 1 << 66 << QList<int> {1, 2} << QList<bool> {true, true};
    QTest::newRow("107 stop refresh") << 107u << 3u << 1 << 42 << QList<int> {1, 2} << QList<bool> {true, false};
    QTest::newRow("311 clear, track 0 running") << 311u << 6u << 0 << 66 << QList<int> {1, 2} << QList<bool> {true, true};
    QTest::newRow("311 clear, track 0 stopped") << 311u << 6u << 0 << 66 << QList<int> {2, 1} << QList<bool> {false, true};
    QTest::newRow("313 clear reads track 0's status") << 313u << 3u << 1 << 64 << QList<int> {2, 1} << QList<bool> {true, false};
    QTest::newRow("313 clear in the stopwatch") << 313u << 10u << 1 << 64 << QList<int> {1, 1} << QList<bool> {true, false};
    QTest::newRow("93 clear") << 93u << 0u << 0 << 66 << QList<int> {} << QList<bool> {false, true};
    QTest::newRow("225 track 0 clear, track 1 stopped") << 225u << 6u << 0 << 64 << QList<int> {1, 2} << QList<bool> {false, true};
    QTest::newRow("225 track 1 clear, track 0 stopped") << 225u << 6u << 1 << 66 << QList<int> {2, 1} << QList<bool> {false, false};
    QTest::newRow("225 track 1 clear, track 0 running") << 225u << 6u << 1 << 66 << QList<int> {1, 1} << QList<bool> {true, true};
    QTest::newRow("225 track 0 stop, track 1 unknown") << 225u << 3u << 0 << 513 << QList<int> {1} << QList<bool> {true, true};
    QTest::newRow("225 stop refresh") << 225u << 3u << 0 << 42 << QList<int> {} << QList<bool> {false, false};
    QTest::newRow("225 clear of the dual tracks, track 1") << 225u << 3u << 1 << 65 << QList<int> {} << QList<bool> {true, false};
    QTest::newRow("226 stop does nothing") << 226u << 3u << 0 << 513 << QList<int> {2, 2} << QList<bool> {true, true};
    QTest::newRow("104 clear, other running") << 104u << 6u << 0 << 64 << QList<int> {2, 1} << QList<bool> {true, true};
    QTest::newRow("104 clear, other stopped") << 104u << 6u << 1 << 66 << QList<int> {2, 2} << QList<bool> {false, false};
    QTest::newRow("105 stop, other unknown") << 105u << 6u << 1 << 513 << QList<int> {} << QList<bool> {true, true};
    QTest::newRow("106 clear of the dual tracks") << 106u << 3u << 0 << 65 << QList<int> {1, 1} << QList<bool> {false, false};
    QTest::newRow("241 clear, own track running") << 241u << 6u << 1 << 68 << QList<int> {2, 1} << QList<bool> {true, true};
    QTest::newRow("241 clear, own track stopped") << 241u << 6u << 1 << 64 << QList<int> {1, 2} << QList<bool> {true, false};
    QTest::newRow("241 stop, track 0 running") << 241u << 6u << 1 << 513 << QList<int> {1, 2} << QList<bool> {true, true};
    QTest::newRow("241 stop, track 0 stopped") << 241u << 6u << 1 << 513 << QList<int> {2, 1} << QList<bool> {true, false};
}

void TestCatalogueDual::runningStops()
{
    QFETCH(unsigned, id);
    QFETCH(uint, program);
    QFETCH(int, track);
    QFETCH(int, operation);
    QFETCH(QList<int>, values);
    QFETCH(QList<bool>, alive);
    prepare(program, {});
    {
        // Another row's refresh too: a stop ends every refresh of its track.
        std::lock_guard<std::recursive_mutex> locker(m_board->cyclicMutex);
        for (auto &functions : m_board->cyclicFunctions) {
            functions.insert(2, [](unsigned) {});
            functions.insert(5, [](unsigned) {});
        }
    }
    QList<int> statuses = values;
    while (statuses.size() < 2)
        statuses << -1;
    run(id, track, operation, statuses + QList<int> {12, 15});
    for (int t = 0; t < 2; ++t) {
        QCOMPARE(m_board->hasCyclicFunction(t, 2), alive.at(t));
        QCOMPARE(m_board->hasCyclicFunction(t, 5), alive.at(t));
    }
}

// ---------------------------------------------------------------------------

void TestCatalogueDual::resultHolds_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<uint>("program");
    QTest::addColumn<int>("track");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QList<bool>>("holding"); // the display hold of track 0, of track 1, afterwards

    // A result without time ends its own track's hold only.
    QTest::newRow("241 keeps track 0's result") << 241u << 6u << 1 << QList<int> {2, 2, 12, 40} << QList<bool> {true, false};
    QTest::newRow("241 with a time holds both") << 241u << 6u << 1 << QList<int> {2, 2, 12, 15} << QList<bool> {true, true};
    QTest::newRow("311 without time") << 311u << 6u << 0 << QList<int> {2, 2, 40, 15} << QList<bool> {false, true};
    QTest::newRow("313 without time") << 313u << 3u << 1 << QList<int> {2, 2, 12, 40} << QList<bool> {true, false};
    QTest::newRow("14 quad skating without time") << 14u << 6u << 0 << QList<int> {2, 2, 40, 15} << QList<bool> {false, true};
    QTest::newRow("14 pair without time keeps the hold") << 14u << 3u << 0 << QList<int> {2, 2, 40, 15}
                                                         << QList<bool> {true, true};
}

void TestCatalogueDual::resultHolds()
{
    QFETCH(unsigned, id);
    QFETCH(uint, program);
    QFETCH(int, track);
    QFETCH(QList<int>, values);
    QFETCH(QList<bool>, holding);
    prepare(program, QByteArray(QTest::currentDataTag()).contains("quad") ? QVariantMap {{"configuration", 2}}
                                                                         : QVariantMap {});
    m_board->pauseTimer(0)->setCount(200);
    m_board->pauseTimer(1)->setCount(200);
    run(id, track, 128, values);
    QCOMPARE(m_board->pauseTimer(0)->isActive() && m_board->pauseTimer(0)->count() != 0, holding.at(0));
    QCOMPARE(m_board->pauseTimer(1)->isActive() && m_board->pauseTimer(1)->count() != 0, holding.at(1));
}

// ---------------------------------------------------------------------------

void TestCatalogueDual::stackedRefresh_data()
{
    QTest::addColumn<uint>("program");
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<bool>("carried");

    // Track 0 runs 10 s, track 1 20 s; both carry a minute from the earlier runs.
    QTest::newRow("dual timer, totals, no gap") << 6u << QVariantMap {{"noGap", 2}, {"displayMode", 1}} << true;
    QTest::newRow("slalom with start impulse") << 3u << QVariantMap {{"noGap", 2}, {"displayMode", 1}, {"startMode", 0}}
                                               << true;
    QTest::newRow("slalom without start impulse") << 3u
                                                  << QVariantMap {{"noGap", 2}, {"displayMode", 1}, {"startMode", 2}}
                                                  << false;
    QTest::newRow("run with gaps") << 6u << QVariantMap {{"displayMode", 1}} << false;
    QTest::newRow("run times shown") << 6u << QVariantMap {{"noGap", 2}, {"displayMode", 0}} << false;
}

void TestCatalogueDual::stackedRefresh()
{
    QFETCH(uint, program);
    QFETCH(QVariantMap, state);
    QFETCH(bool, carried);
    prepare(program, state);
    m_race->currentRun = 2;
    m_race->isRunningTimeShownA = true;
    m_race->isRunningTimeShownB = true;
    const qint64 now = TickClock::now();
    auto startA = QSharedPointer<Vq::Kov3::Entities::Event>::create();
    startA->setTicks(now - 10 * Second);
    auto startB = QSharedPointer<Vq::Kov3::Entities::Event>::create();
    startB->setTicks(now - 20 * Second);
    m_dual.setProperty("startEventA", QVariant::fromValue(startA));
    m_dual.setProperty("startEventB", QVariant::fromValue(startB));
    m_dual.setProperty("totalOffsetA", 60 * Second);
    m_dual.setProperty("totalOffsetB", 60 * Second);
    m_board->tickDelay = 0;
    DualRecorder recorder(m_board.get());
    m_board->refreshMember(CyclicDisplayboard::Refresh::DrawGraphicTwoTracks, 2);
    const QString all = recorder.calls.join(QLatin1Char('\n'));
    QCOMPARE(recorder.calls.size(), 2);
    QVERIFY2(recorder.calls.at(0).startsWith(QLatin1String("1 35,48 f2 op0")), qPrintable(all));
    QVERIFY2(recorder.calls.at(1).startsWith(QLatin1String("1 35,60 f2 op0")), qPrintable(all));
    QCOMPARE(all.contains(QLatin1String("1:10")) && all.contains(QLatin1String("1:20")), carried);
}

void TestCatalogueDual::everyOperation_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<uint>("program");
    for (unsigned id : {14u, 107u, 311u, 313u, 93u, 225u, 226u, 104u, 105u, 106u, 237u, 238u, 239u, 240u, 241u, 8u, 196u,
                        312u, 314u, 184u, 216u, 217u, 193u, 194u, 195u, 294u, 295u, 296u, 297u, 298u}) {
        for (uint program : {0u, 3u, 6u})
            QTest::addRow("%u in program %u", id, program) << id << program;
    }
}

void TestCatalogueDual::everyOperation()
{
    QFETCH(unsigned, id);
    QFETCH(uint, program);
    // Every action of both tracks, on pairs with and without competitors,
    // statuses and times: an empty answer and no refresh left on a row it
    // did not start.
    prepare(program, {{"leftTrackSideDisplayboard", Red}, {"timers", 3}});
    const QList<QList<int>> pairs {{-1, -1, -1, -1}, {2, 2, 12, 15}, {1, 0, 64999, 15}, {0, 1, 12, 64999}, {2, 2, 7, 7}};
    for (int track : {0, 1, 2}) {
        for (int operation : {37, 42, 64, 65, 66, 67, 68, 128, 129, 130, 131, 512, 513}) {
            for (const QList<int> &pair : pairs) {
                DisplayboardCommand c;
                c.operation = operation;
                c.track = track;
                c.run = 1;
                std::optional<quint32> *fields[] = {&c.value1, &c.value2, &c.value3, &c.value4};
                for (int i = 0; i < 4; ++i) {
                    if (pair.at(i) >= 0)
                        *fields[i] = quint32(pair.at(i));
                }
                c.bib = track == 0 ? c.value3 : c.value4;
                QVERIFY(!m_board->catalogue.value(id)(c, 15).isValid());
                QVERIFY(!m_board->hasCyclicFunction(0, 3));
            }
        }
    }
}

QTEST_MAIN(TestCatalogueDual)
#include "tst_cataloguedual.moc"
