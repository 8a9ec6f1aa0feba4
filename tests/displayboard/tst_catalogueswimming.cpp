// The swimming pages over a swimming program with a settable heat: the text
// frames of the lane and place rows, the drawings of the graphic lane and
// place rows, their describe answers, and the heat rewritten by another
// thread while the pages draw.

#include "availabledisplayboards.h"
#include "result.h"
#include "runningrace.h"
#include "tickclock.h"

#include <mutex>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

using namespace Vq::Kov3::UI;
namespace Op = DisplayboardOperation;

namespace {

constexpr qint64 Second = 50000;
constexpr qint64 t1234 = 12 * Second + 34 * 500;

class FixedClock : public TickClock::Source
{
public:
    QDateTime wallClock() const override { return QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC); }
    qint64 monotonicNanoseconds() const override { return 0; }
};

// One lane as the test sets it: bib, place, rank position, status bits of
// side 0 and laps of side 0 (side 1 left unset unless given).
struct LaneSpec
{
    int lane;
    quint32 bib;
    quint32 place;
    quint32 rankPosition;
    quint32 flags;
    quint32 laps = 0xFFFF;
    quint32 flags1 = 0;
    quint32 laps1 = 0xFFFF;
};

// The swimming program as the pages reach it: settings as properties, the
// heat handed out as a copy, rewritten under its own lock.
class FakeSwimming : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isStaticRankingOnDisplayboard MEMBER staticRanking)
    Q_PROPERTY(int totalLanes MEMBER totalLanes)
    Q_PROPERTY(bool isLaneNumberFrom0 MEMBER fromZero)

public:
    Q_INVOKABLE QVariantMap getHeatStatus(int run)
    {
        std::lock_guard<std::mutex> locker(lock);
        lastRun = run;
        ++reads;
        return status;
    }
    void setHeat(const QList<LaneSpec> &lanes, quint32 leaderLaps = 1, quint32 totalLaps = 1, bool held = false)
    {
        QVariantList records;
        for (int i = 0; i <= 10; ++i)
            records << QVariantMap();
        for (const LaneSpec &l : lanes) {
            records[l.lane] = QVariantMap {{"bib", l.bib},       {"place", l.place}, {"rankPosition", l.rankPosition},
                                           {"flags", l.flags},   {"laps", l.laps},   {"flags1", l.flags1},
                                           {"laps1", l.laps1}};
        }
        std::lock_guard<std::mutex> locker(lock);
        status = {{"leaderLaps", leaderLaps}, {"totalLaps", totalLaps}, {"lanes", records},
                  {"runningDisplayHeld", held}};
    }
    bool staticRanking = false;
    int totalLanes = 10;
    bool fromZero = false;
    int lastRun = -1;
    int reads = 0; // under lock
    std::mutex lock;
    QVariantMap status;
};

class Board : public AvailableDisplayboards
{
public:
    using AvailableDisplayboards::AvailableDisplayboards;
    QMap<quint32, qint64> times;
    SwimmingRanking ranking {3, false, true, 0};

protected:
    void calcRunResultOf(const DisplayboardCommand &command, bool, quint64, Result &result) override
    {
        result = Result();
        result.Run = quint32(command.run);
        if (command.bib && times.contains(*command.bib)) {
            result.BibNumber = *command.bib;
            result.RunTime = times.value(*command.bib);
        }
    }
    bool rankingActive() override { return false; }
    SwimmingRanking swimmingRanking() override { return ranking; }
};

struct DrawingRecorder
{
    explicit DrawingRecorder(DeviceDisplayboard *board)
    {
        QObject::connect(board, &DeviceDisplayboard::drawText, &context,
                         [this](int type, int x, int y, const QString &text, uint op, uint font, bool) {
                             calls << QStringLiteral("%1 %2,%3 f%4 op%5 [%6]").arg(type).arg(x).arg(y).arg(font).arg(op).arg(text);
                         });
        QObject::connect(board, &DeviceDisplayboard::resetRect, &context,
                         [this](int x, int y, int width, int height, uint op) {
                             calls << QStringLiteral("clear %1,%2 %3x%4 op%5").arg(x).arg(y).arg(width).arg(height).arg(op);
                         });
    }
    QObject context;
    QStringList calls;
};

// The text frames of the board stream as "row|column|text".
QStringList textFrames(const QSignalSpy &spy)
{
    QStringList frames;
    for (const QList<QVariant> &call : spy) {
        const QByteArray frame = call.at(0).toByteArray();
        const int etx = frame.indexOf('\x03');
        if (frame.size() < 5 || frame.at(0) != '\x1b' || etx < 0) {
            frames << QStringLiteral("?") + QString::fromLatin1(frame.toHex());
            continue;
        }
        const QByteArray body = frame.mid(1, etx - 1);
        const int row = body.at(0) == ' ' ? -1 : body.at(0) - 'A';
        const int column = (body.at(2) - '0') * 10 + (body.at(3) - '0');
        frames << QStringLiteral("%1|%2|%3").arg(row).arg(column).arg(QString::fromLatin1(body.mid(4)));
    }
    return frames;
}

const quint32 Shown = 1 | 2;           // present and enabled
const quint32 Running = Shown | 4;     // started
const quint32 Armed = Shown | 0x2000;  // armed for the next start
const quint32 Arrived = Shown | 4 | 16;

DisplayboardCommand swimCommand(int operation, int track, std::optional<quint32> bib, qint32 channel = 0xFFFF)
{
    DisplayboardCommand c;
    c.operation = operation;
    c.track = track;
    c.bib = bib;
    c.run = 1;
    c.logicalChannel = channel;
    return c;
}

} // namespace

class TestCatalogueSwimming : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void describe_data();
    void describe();
    void textRows_data();
    void textRows();
    void graphicRows_data();
    void graphicRows();
    void outsideSwimming();
    void widths();
    void timeBesideRollingLanes();
    void rollingLanes_data();
    void rollingLanes();
    void rollingStepCountsLanes();
    void heatRewrittenWhileDrawing();

private:
    std::unique_ptr<RunningRace> m_race;
    std::unique_ptr<Board> m_board;
    std::shared_ptr<FixedClock> m_clock;
    FakeSwimming m_swimming;
};

void TestCatalogueSwimming::init()
{
    m_clock = std::make_shared<FixedClock>();
    TickClock::setSource(m_clock);
    m_race = std::make_unique<RunningRace>();
    m_race->timePrecision = 2;
    m_race->setProgramKind(5);
    m_race->otherProgramObjects[5] = &m_swimming;
    m_board = std::make_unique<Board>(m_race.get(), nullptr, false);
    m_board->buildFunctionTable();
    m_board->times = {{17, t1234}, {21, t1234}, {23, t1234}, {25, t1234}};
    m_swimming.staticRanking = false;
    m_swimming.totalLanes = 10;
    m_swimming.fromZero = false;
    m_swimming.setHeat({});
}

void TestCatalogueSwimming::cleanup()
{
    for (QObject *&slot : m_race->otherProgramObjects)
        slot = nullptr;
    m_board.reset();
    m_race.reset();
    TickClock::setSource(nullptr);
}

void TestCatalogueSwimming::describe_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<unsigned>("row");
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("fromZero");
    QTest::addColumn<QVariant>("answer");

    const QVariant none;
    const QVariant swimmingOnly = QVariantList {5};
    // the describe table of the swimming ids, asked on the row the settings use
    QTest::newRow("117 name") << 117u << 0u << 0 << 34 << false << QVariant("Lane Time");
    QTest::newRow("43 name") << 43u << 0u << 0 << 34 << false << QVariant("LLane RRank Time");
    QTest::newRow("51 name") << 51u << 0u << 0 << 34 << false << QVariant("Lane Rank Time Name");
    QTest::newRow("51 elements") << 51u << 0u << 0 << 33 << false << QVariant(" 4");
    QTest::newRow("43 sample") << 43u << 0u << 0 << 35 << false << QVariant("L12 R34   34:56.78");
    QTest::newRow("117 model") << 117u << 0u << 0 << 32 << false << QVariant("Sanvel");
    QTest::newRow("117 programs") << 117u << 0u << 0 << 40 << false << swimmingOnly;
    QTest::newRow("117 ask") << 117u << 0u << 0 << 48 << false << none;
    QTest::newRow("117 on track 1") << 117u << 0u << 1 << 34 << false << none;
    QTest::newRow("115 row 0") << 115u << 0u << 0 << 34 << false << none;
    QTest::newRow("115 row 4") << 115u << 4u << 0 << 34 << false << QVariant("Lane 4 RRank Time");
    QTest::newRow("115 row 4 from 0") << 115u << 4u << 0 << 34 << true << QVariant("Lane 3 RRank Time");
    QTest::newRow("115 kind") << 115u << 4u << 0 << 36 << false << QVariant("Static");
    QTest::newRow("49 elements") << 49u << 4u << 0 << 33 << false << QVariant(" 4");
    QTest::newRow("49 name") << 49u << 4u << 0 << 34 << false << QVariant("Lane 4 Rank Time Name");
    QTest::newRow("41 sample") << 41u << 4u << 0 << 35 << false << QVariant("Lane 4 R34  34:56.78");
    QTest::newRow("116 name") << 116u << 2u << 0 << 34 << false << QVariant("R 2 LLane Time");
    QTest::newRow("116 sample") << 116u << 2u << 0 << 35 << false << QVariant(" 2 345678");
    QTest::newRow("50 name") << 50u << 2u << 0 << 34 << false << QVariant("R 2 Lane Time Name");
    QTest::newRow("42 row 11") << 42u << 11u << 0 << 34 << false << none;
    // graphic lanes
    QTest::newRow("58 row 1") << 58u << 1u << 0 << 34 << false << QVariant("L1-2  Rank Time");
    QTest::newRow("54 row 1 from 0") << 54u << 1u << 0 << 34 << true << QVariant("L1-3  Rank Time");
    QTest::newRow("46 name with names") << 46u << 1u << 0 << 34 << false << QVariant("L2-4  Rank Time Name");
    QTest::newRow("46 kind") << 46u << 1u << 0 << 36 << false << QVariant("Static");
    QTest::newRow("46 elements") << 46u << 1u << 0 << 33 << false << QVariant("2");
    QTest::newRow("56 row 0") << 56u << 0u << 0 << 34 << false << none;
    QTest::newRow("56 row 6") << 56u << 6u << 0 << 34 << false << none;
    QTest::newRow("54 row 4") << 54u << 4u << 0 << 34 << false << none;
    QTest::newRow("53 row 0") << 53u << 0u << 0 << 34 << false << QVariant("L 1 RRank Time");
    QTest::newRow("45 row 2") << 45u << 2u << 0 << 34 << false << QVariant("L 3 Rank Time Name");
    QTest::newRow("55 row 4") << 55u << 4u << 0 << 34 << false << QVariant("R10-10 Lane Time");
    QTest::newRow("55 row 5") << 55u << 5u << 0 << 34 << false << none;
    QTest::newRow("59 row 1") << 59u << 1u << 0 << 34 << false << QVariant("R1-2  Lane Time");
    QTest::newRow("59 row 1 sample") << 59u << 1u << 0 << 35 << false << QVariant("Ranking 1-2 ");
    QTest::newRow("57 row 1 sample") << 57u << 1u << 0 << 35 << false << QVariant("R1-2  Lane Time Name");
    QTest::newRow("52 programs") << 52u << 1u << 0 << 40 << false << swimmingOnly;
    QTest::newRow("47 row 1 from 0") << 47u << 1u << 0 << 34 << true << QVariant("L 0 RRank Time");
    QTest::newRow("47 row 1 on track 1") << 47u << 1u << 1 << 34 << false << QVariant("L 1 RRank Time  ");
    QTest::newRow("47 row 0") << 47u << 0u << 0 << 32 << false << none;
    QTest::newRow("48 row 3") << 48u << 3u << 0 << 34 << false << QVariant("R 3 LLane Time");
    QTest::newRow("48 sample") << 48u << 3u << 0 << 35 << false << QVariant("R 3 L12");
    QTest::newRow("48 row 11") << 48u << 11u << 0 << 34 << false << none;
    QTest::newRow("60 name") << 60u << 0u << 0 << 34 << false << QVariant("Time & Rol 2 Rank");
    QTest::newRow("61 name") << 61u << 0u << 0 << 34 << false << QVariant("Time & Rol 3Rank");
    QTest::newRow("63 elements") << 63u << 0u << 0 << 33 << false << QVariant("2");
    QTest::newRow("61 second sample") << 61u << 0u << 0 << 38 << false << QVariant("Rt 3R L Time");
    QTest::newRow("62 programs") << 62u << 0u << 1 << 40 << false << swimmingOnly;
    // the LED forms answer their own model and the wrapped page's name
    QTest::newRow("158 model") << 158u << 1u << 0 << 32 << false << QVariant("nDorLED");
    QTest::newRow("158 name") << 158u << 1u << 0 << 34 << false << QVariant("L 1 RRank Time");
    QTest::newRow("166 row 6") << 166u << 6u << 0 << 34 << false << none;
    QTest::newRow("279 model") << 279u << 4u << 0 << 32 << false << QVariant("nSan LED");
    QTest::newRow("279 name") << 279u << 4u << 0 << 34 << false << QVariant("Lane 4 RRank Time");
    QTest::newRow("281 name") << 281u << 0u << 0 << 34 << false << QVariant("Lane Time");
}

void TestCatalogueSwimming::describe()
{
    QFETCH(unsigned, id);
    QFETCH(unsigned, row);
    QFETCH(int, track);
    QFETCH(int, operation);
    QFETCH(bool, fromZero);
    QFETCH(QVariant, answer);
    m_swimming.fromZero = fromZero;
    const QVariant got = m_board->catalogue.value(id)(swimCommand(operation, track, std::nullopt), row);
    QCOMPARE(got.isValid(), answer.isValid());
    if (answer.isValid())
        QCOMPARE(got, answer);
    QVERIFY(AvailableDisplayboards::isCatalogueIdBuilt(id));
}

void TestCatalogueSwimming::textRows_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<unsigned>("row");
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("bib"); // -1: none
    QTest::addColumn<int>("channel");
    QTest::addColumn<QVariantMap>("setup"); // fromZero, staticRanking, rankCount, laneOfFirst
    QTest::addColumn<QStringList>("frames");

    // The time frame of nine characters: its leading blank, then the digits.
    const auto t9 = [](int row) { return QStringList {QStringLiteral("%1|9| ").arg(row), QStringLiteral("%1|10|   12.34").arg(row)}; };
    const QString b18(18, QLatin1Char(' '));
    const QString b36(36, QLatin1Char(' '));
    const QVariantMap plain;
    // lane 3: bib 17, place 1; lane 7: bib 21, rank position 2, place 2; lane 5: bib 23, place 11
    QTest::newRow("51 arrival, lane 3 place 1")
        << 51u << 0u << 0 << 128 << 17 << 0xFFFF << plain << (t9(0) + QStringList {"0|0|L 3 R 1  ", "0|18|" + b18});
    QTest::newRow("51 arrival, lanes from 0")
        << 51u << 0u << 0 << 128 << 17 << 0xFFFF << QVariantMap {{"fromZero", true}}
        << (t9(0) + QStringList {"0|0|L 2 R 1  ", "0|18|" + b18});
    QTest::newRow("43 place 11 shows 1")
        << 43u << 0u << 0 << 128 << 23 << 0xFFFF << plain << (t9(0) + QStringList {"0|0|L 5 R 1  "});
    QTest::newRow("43 place 20 shows 10")
        << 43u << 0u << 0 << 128 << 25 << 0xFFFF << plain << (t9(0) + QStringList {"0|0|L 9 R10  "});
    QTest::newRow("43 bib in no lane")
        << 43u << 0u << 0 << 128 << 99 << 0xFFFF << plain << QStringList {"0|0|         "};
    QTest::newRow("117 on track 1 draws nothing") << 117u << 0u << 1 << 128 << 17 << 0xFFFF << plain << QStringList {};
    QTest::newRow("43 clear") << 43u << 0u << 0 << 64 << -1 << 0xFFFF << plain << QStringList {"0|0|" + b36};
    QTest::newRow("41 result on track 0 draws nothing")
        << 41u << 3u << 0 << 128 << 17 << 0xFFFF << plain << QStringList {};
    QTest::newRow("41 result on track 1 draws lane 3")
        << 41u << 3u << 1 << 128 << 17 << 0xFFFF << plain << (QStringList {"3|0|L 3 R 1  "} + t9(3));
    QTest::newRow("41 another lane's bib leaves the row")
        << 41u << 4u << 1 << 128 << 17 << 0xFFFF << plain << QStringList {};
    QTest::newRow("41 lane not in the heat is blanked")
        << 41u << 2u << 1 << 128 << -1 << 0xFFFF << plain << QStringList {"2|0|" + b36};
    QTest::newRow("115 before start") << 115u << 3u << 1 << 37 << -1 << 0xFFFF << plain << QStringList {"3|0|" + b36};
    QTest::newRow("41 before start") << 41u << 3u << 1 << 37 << -1 << 0xFFFF << plain << QStringList {"3|0|L 3 R    "};
    QTest::newRow("41 static mode waits while the lane is not running")
        << 41u << 4u << 1 << 128 << 19 << 0xFFFF << QVariantMap {{"staticRanking", true}} << QStringList {};
    QTest::newRow("116 place 2 in lane 7")
        << 116u << 2u << 1 << 128 << -1 << 0xFFFF << plain << QStringList {"2|3| ", "2|4|12.34", "2|0| 7"};
    QTest::newRow("42 place 2 in lane 7")
        << 42u << 2u << 1 << 128 << -1 << 0xFFFF << plain << (t9(2) + QStringList {"2|0|R 2 L 7  "});
    QTest::newRow("42 row beyond the ranking")
        << 42u << 6u << 1 << 128 << -1 << 0xFFFF << QVariantMap {{"rankCount", 5}} << QStringList {};
    QTest::newRow("42 first lane armed holds a lap")
        << 42u << 2u << 1 << 128 << -1 << 3 << QVariantMap {{"laneOfFirst", 4}} << QStringList {};
    QTest::newRow("42 first lane unset counts as not armed")
        << 42u << 2u << 1 << 128 << -1 << 3 << QVariantMap {{"laneOfFirst", 0}}
        << (t9(2) + QStringList {"2|0|R 2 L 7  "});
    QTest::newRow("42 first lane out of range counts as not armed")
        << 42u << 2u << 1 << 128 << -1 << 3 << QVariantMap {{"laneOfFirst", 4000}}
        << (t9(2) + QStringList {"2|0|R 2 L 7  "});
    QTest::newRow("42 clear row") << 42u << 2u << 1 << 64 << -1 << 0xFFFF << plain
                                  << QStringList {"2|0|R 2 L   ", "2|9|" + QString(27, QLatin1Char(' '))};
    // lane 3 counted on its other side: laps 0 and 1 of a two-length race
    QTest::newRow("41 lane shown by its other side")
        << 41u << 3u << 1 << 37 << -1 << 0xFFFF << QVariantMap {{"side", 1}} << QStringList {"3|0|L 3 R    "};
    QTest::newRow("41 lane shown only on the side not counted")
        << 41u << 3u << 1 << 37 << -1 << 0xFFFF << QVariantMap {{"side", 0}} << QStringList {"3|0|" + b36};
    QTest::newRow("117 first arrival stops the running time")
        << 117u << 0u << 0 << 512 << 17 << 0xFFFF << QVariantMap {{"firstArrival", true}} << QStringList {};
    QTest::newRow("42 row beyond the pool")
        << 42u << 9u << 1 << 37 << -1 << 0xFFFF << QVariantMap {{"totalLanes", 8}} << QStringList {};
}

void TestCatalogueSwimming::textRows()
{
    QFETCH(unsigned, id);
    QFETCH(unsigned, row);
    QFETCH(int, track);
    QFETCH(int, operation);
    QFETCH(int, bib);
    QFETCH(int, channel);
    QFETCH(QVariantMap, setup);
    QFETCH(QStringList, frames);

    m_swimming.fromZero = setup.value("fromZero").toBool();
    m_swimming.staticRanking = setup.value("staticRanking").toBool();
    m_swimming.totalLanes = setup.value("totalLanes", 10).toInt();
    m_board->ranking = {setup.value("rankCount", 3).toInt(), false, true, setup.value("laneOfFirst", 0).toInt()};
    LaneSpec lane3 {3, 17, 1, 1, Arrived, 1};
    quint32 totalLaps = 1;
    if (setup.contains("side")) {
        // Side 1 counts now; only the side named by the row shows the lane.
        totalLaps = 2;
        lane3 = setup.value("side").toInt() == 1 ? LaneSpec {3, 17, 0, 0, 0, 0, Shown, 1}
                                                  : LaneSpec {3, 17, 0, 0, Shown, 0, 0, 1};
    }
    m_board->stopAfterFirstArrival = setup.value("firstArrival").toBool();
    m_swimming.setProperty("firstArrival", setup.value("firstArrival").toBool() ? 1 : 0);
    m_swimming.setHeat({lane3, {7, 21, 2, 2, Arrived, 1}, {5, 23, 11, 0, Arrived, 1},
                        {9, 25, 20, 0, Arrived, 1}, {4, 19, 0, 0, Armed | 4, 1}},
                       1, totalLaps);
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    const DisplayboardCommand c =
        swimCommand(operation, track, bib < 0 ? std::nullopt : std::optional<quint32>(quint32(bib)), channel);
    QVERIFY(!m_board->catalogue.value(id)(c, row).isValid());
    QCOMPARE(textFrames(out).join(QLatin1Char('\n')), frames.join(QLatin1Char('\n')));
    // The heat read is the command's run.
    if (!frames.isEmpty())
        QCOMPARE(m_swimming.lastRun, 1);
}

void TestCatalogueSwimming::graphicRows_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<QList<unsigned>>("rows");
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("bib"); // -1: none
    QTest::addColumn<QVariantMap>("setup");
    QTest::addColumn<QStringList>("calls"); // every drawing and clear, in order

    const QString end = QStringLiteral("1 0,0 f0 op0 []");
    const QChar sep(0xFF);
    const auto a = [sep](unsigned lane) { return QString::asprintf("%-2.1u", lane) + sep; };
    // A time fitted to 48 pixels: the minutes as a narrow blank.
    const QString t48 = QStringLiteral("  ") + sep + QStringLiteral("12.34");
    const QVariantMap plain;
    // lanes 1 to 10 all in the heat: lane k has bib 100 + k, place k
    QStringList lanes58;
    for (unsigned k = 1; k <= 10; ++k)
        lanes58 << QStringLiteral("1 0,%1 f2 op128 [%2]").arg(12 * (k + 1)).arg(a(k));
    QStringList all58;
    for (int r = 0; r < 5; ++r)
        all58 << lanes58.at(2 * r) << lanes58.at(2 * r + 1) << end;
    QTest::newRow("58 rows 1-5 before start: lane k at 12(k+1)")
        << 58u << QList<unsigned> {1, 2, 3, 4, 5} << 1 << 37 << -1 << plain << all58;
    QStringList all53;
    all53 << "clear 0,16 90x8 op128" << QStringLiteral("1 0,16 f1 op0 [%1    ]").arg(a(1));
    for (int r = 1; r <= 3; ++r) {
        for (int i = 0; i < 3; ++i)
            all53 << QStringLiteral("1 0,%1 f1 op128 [%2]").arg(8 * (3 * r + i)).arg(a(unsigned(3 * r - 1 + i)));
        all53 << end;
    }
    QTest::newRow("53 on row 0, 54 on rows 1-3: lane k at 8(k+1)")
        << 54u << QList<unsigned> {0, 1, 2, 3} << 1 << 37 << -1 << plain << all53;
    QTest::newRow("58 lanes from 0") << 58u << QList<unsigned> {1} << 1 << 37 << -1 << QVariantMap {{"fromZero", true}}
                                     << QStringList {"1 0,24 f2 op128 [" + a(0) + "]", "1 0,36 f2 op128 [" + a(1) + "]", end};
    QTest::newRow("58 result of bib 103 updates lane 3 only")
        << 58u << QList<unsigned> {2} << 1 << 128 << 103 << plain
        << QStringList {"1 0,48 f2 op128 [" + a(3) + "R 3]", "1 42,48 f2 op128 [" + t48 + "]", end};
    QTest::newRow("58 result without bib updates both lanes")
        << 58u << QList<unsigned> {5} << 1 << 128 << -1 << plain
        << QStringList {"1 0,120 f2 op128 [" + a(9) + "R 9]", "1 42,120 f2 op128 [" + t48 + "]",
                        "1 0,132 f2 op128 [" + a(10) + "R10]", "1 42,132 f2 op128 [" + t48 + "]", end};
    QTest::newRow("58 result on track 0 draws nothing") << 58u << QList<unsigned> {2} << 0 << 128 << 103 << plain
                                                         << QStringList {};
    QTest::newRow("47 result of lane 4's bib redraws row 4 only")
        << 47u << QList<unsigned> {1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << 1 << 128 << 104 << plain
        << QStringList {"1 0,96 f2 op128 [L" + QString(sep) + "  4]", "1 40,96 f2 op128 [R" + QString(sep) + "  4]",
                        "1 10,108 f2 op0 [  " + QString(sep) + "  " + QString(sep) + "12.34]"};
    QTest::newRow("48 static mode with the first lane armed still shows")
        << 48u << QList<unsigned> {1} << 1 << 128 << -1 << QVariantMap {{"staticRanking", true}, {"armedFirst", true}}
        << QStringList {"1 0,24 f2 op128 [R" + QString(sep) + "  1]", "1 40,24 f2 op128 [L" + QString(sep) + "  1]",
                        "1 10,36 f2 op0 [  " + QString(sep) + "  " + QString(sep) + "12.34]"};
    QTest::newRow("48 first lane armed holds a lap without static mode")
        << 48u << QList<unsigned> {1} << 1 << 128 << -1 << QVariantMap {{"armedFirst", true}, {"channel", 2}}
        << QStringList {};
    QTest::newRow("55 row 4 draws place 10 only")
        << 55u << QList<unsigned> {4} << 1 << 37 << -1 << plain
        << QStringList {"clear 0,96 90x24 op128", "1 0,96 f1 op128 [" + a(10) + "]", end};
    QTest::newRow("57 place beyond the pool is blanked on clear")
        << 57u << QList<unsigned> {5} << 1 << 68 << -1 << QVariantMap {{"totalLanes", 9}}
        << QStringList {"1 0,120 f2 op128 [" + a(9) + "    ]", "clear 42,120 138x12 op128", "clear 0,132 180x12 op128", end};
}

void TestCatalogueSwimming::graphicRows()
{
    QFETCH(unsigned, id);
    QFETCH(QList<unsigned>, rows);
    QFETCH(int, track);
    QFETCH(int, operation);
    QFETCH(int, bib);
    QFETCH(QVariantMap, setup);
    QFETCH(QStringList, calls);

    m_swimming.fromZero = setup.value("fromZero").toBool();
    m_swimming.staticRanking = setup.value("staticRanking").toBool();
    m_swimming.totalLanes = setup.value("totalLanes", 10).toInt();
    QList<LaneSpec> lanes;
    for (int k = 1; k <= 10; ++k) {
        // In static mode lane 1 (the first) is still swimming.
        const quint32 flags = setup.value("armedFirst").toBool() && k == 1 ? (Running | Armed) : Arrived;
        lanes << LaneSpec {k, quint32(100 + k), quint32(k), quint32(k), flags, 1};
    }
    m_swimming.setHeat(lanes, 1, 1);
    m_board->ranking = {10, false, true, 1};
    for (int k = 1; k <= 10; ++k)
        m_board->times.insert(quint32(100 + k), t1234);
    DrawingRecorder recorder(m_board.get());
    const DisplayboardCommand c = swimCommand(operation, track,
                                              bib < 0 ? std::nullopt : std::optional<quint32>(quint32(bib)),
                                              setup.value("channel", 0xFFFF).toInt());
    // The header page of id 54's preset sits on row 0.
    for (unsigned row : rows)
        m_board->catalogue.value(id == 54 && row == 0 ? 53u : id)(c, row);
    QCOMPARE(recorder.calls.join(QLatin1Char('\n')), calls.join(QLatin1Char('\n')));
}

void TestCatalogueSwimming::outsideSwimming()
{
    // No swimming object: nothing is drawn, the describe answers stay.
    m_race->otherProgramObjects[5] = nullptr;
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    DrawingRecorder recorder(m_board.get());
    for (unsigned id : {41u, 42u, 43u, 45u, 46u, 47u, 48u, 49u, 50u, 51u, 52u, 53u, 54u, 55u, 56u, 57u, 58u, 59u, 115u,
                        116u, 117u}) {
        for (int track : {0, 1}) {
            for (int op : {37, 64, 68, 128, 130, 512})
                m_board->catalogue.value(id)(swimCommand(op, track, 17u), 1);
        }
        QVERIFY(m_board->catalogue.value(id)(swimCommand(32, 0, std::nullopt), 1).isValid());
    }
    QCOMPARE(out.count(), 0);
    QVERIFY2(recorder.calls.isEmpty(), qPrintable(recorder.calls.join(QLatin1Char('\n'))));
}

void TestCatalogueSwimming::widths()
{
    const auto widthOf = [this](unsigned id, int track, unsigned row) {
        m_board->widthSum = 0;
        m_board->catalogue.value(id)(swimCommand(46, track, std::nullopt), row);
        return m_board->widthSum;
    };
    QCOMPARE(widthOf(50, 0, 1), 51);
    QCOMPARE(widthOf(42, 0, 1), 28);
    QCOMPARE(widthOf(46, 0, 1), 77);
    QCOMPARE(widthOf(46, 1, 1), 0);
    QCOMPARE(widthOf(53, 0, 0), 67);
    QCOMPARE(widthOf(47, 0, 1), 97);
    QCOMPARE(widthOf(63, 0, 0), 231);
    QCOMPARE(widthOf(63, 1, 0), 0);
}

void TestCatalogueSwimming::timeBesideRollingLanes()
{
    DrawingRecorder recorder(m_board.get());
    // A result without a bib shows nothing and lets the next command through.
    m_board->pauseTimer(0)->setCount(200);
    m_board->catalogue.value(61)(swimCommand(128, 0, std::nullopt), 2);
    QCOMPARE(m_board->pauseTimer(0)->count(), 0u);
    // A lap result on track 1 draws no rolling lines; a rolling step on track 0 nothing.
    m_board->catalogue.value(60)(swimCommand(128, 1, 17u, 3), 2);
    m_board->catalogue.value(62)(swimCommand(132, 0, std::nullopt), 2);
    QVERIFY2(recorder.calls.isEmpty(), qPrintable(recorder.calls.join(QLatin1Char('\n'))));
    // The heat that holds the running display keeps the row as it is.
    m_swimming.setHeat({{3, 17, 0, 0, Running, 0}}, 0, 1, true);
    m_board->catalogue.value(63)(swimCommand(512, 0, 17u, 0), 2);
    QVERIFY(recorder.calls.isEmpty());
    QVERIFY(!m_board->hasCyclicFunction(0, 2));
    // Without it the running display starts (or, with nobody to time, the row is cleared).
    m_swimming.setHeat({{3, 17, 0, 0, Running, 0}}, 0, 1, false);
    m_board->catalogue.value(63)(swimCommand(512, 0, 17u, 0), 2);
    QVERIFY(m_board->hasCyclicFunction(0, 2) || recorder.calls.contains(QStringLiteral("clear 0,48 180x24 op0")));
    // Before the start: the time 0 in the page's font at the left of the row.
    recorder.calls.clear();
    m_board->catalogue.value(62)(swimCommand(37, 0, std::nullopt), 2);
    QCOMPARE(recorder.calls.size(), 1);
    QVERIFY2(recorder.calls.first().startsWith(QLatin1String("1 0,48 f4 op0 [")), qPrintable(recorder.calls.first()));
    // A clear stops the track and blanks the page's width.
    recorder.calls.clear();
    m_board->catalogue.value(60)(swimCommand(64, 0, std::nullopt), 2);
    QCOMPARE(recorder.calls, QStringList {QStringLiteral("clear 0,48 90x24 op0")});
}

void TestCatalogueSwimming::rollingLanes_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<int>("track");
    QTest::addColumn<quint32>("position"); // the rolling position
    QTest::addColumn<QVariantMap>("setup"); // gap, staticRanking, leaderLap, highest
    QTest::addColumn<QStringList>("calls");

    const QString end = QStringLiteral("1 0,0 f0 op0 []");
    const QChar sep(0xFF);
    const QString t1234 = QStringLiteral("  ") + sep + QStringLiteral("12.34");
    const QString t1384 = QStringLiteral("  ") + sep + QStringLiteral("13.84");
    const QVariantMap plain;
    // lane 3: bib 17 ranked 1; lane 7: bib 21 ranked 2; lane 5: bib 23 ranked 3 without a passage
    QTest::newRow("60 two halves from 1")
        << 60u << 1 << 1u << plain
        << QStringList {"1 0,48 f2 op128 [1 L3 ]", "1 42,48 f2 op128 [" + t1234 + "]", "1 0,60 f2 op128 [2 L7 ]",
                        "1 42,60 f2 op128 [" + t1384 + "]", end};
    QTest::newRow("61 three thirds from 1, the third without a passage")
        << 61u << 1 << 1u << plain
        << QStringList {"1 0,48 f1 op128 [1 L3 ]", "1 42,48 f1 op128 [" + t1234 + "]", "1 0,56 f1 op128 [2 L7 ]",
                        "1 42,56 f1 op128 [" + t1384 + "]", "clear 0,64 90x8 op128", end};
    QTest::newRow("60 position beyond the ranked swimmers is cleared")
        << 60u << 1 << 3u << plain << QStringList {"clear 0,48 90x12 op128", "clear 0,60 90x12 op128", end};
    QTest::newRow("61 lanes from 0") << 61u << 1 << 2u << QVariantMap {{"fromZero", true}}
                                     << QStringList {"1 0,48 f1 op128 [2 L6 ]", "1 42,48 f1 op128 [" + t1384 + "]",
                                                     "clear 0,56 90x8 op128", "clear 0,64 90x8 op128", end};
    QTest::newRow("60 gap to the winner")
        << 60u << 1 << 1u << QVariantMap {{"gap", true}}
        << QStringList {"1 0,48 f2 op128 [1 L3 ]", "1 42,48 f2 op128 [" + t1234 + "]", "1 0,60 f2 op128 [2 L7 ]",
                        "1 42,60 f2 op128 [  " + QString(sep) + "+1.50]", end};
    QTest::newRow("60 static ranking: a follower on another lap than the leader is cleared")
        << 60u << 1 << 1u << QVariantMap {{"staticRanking", true}, {"leaderLap", 2}}
        << QStringList {"1 0,48 f2 op128 [1 L3 ]", "1 42,48 f2 op128 [" + t1234 + "]", "clear 0,60 90x12 op128", end};
    QTest::newRow("60 static ranking on the leader's lap shows")
        << 60u << 1 << 1u << QVariantMap {{"staticRanking", true}, {"leaderLap", 1}}
        << QStringList {"1 0,48 f2 op128 [1 L3 ]", "1 42,48 f2 op128 [" + t1234 + "]", "1 0,60 f2 op128 [2 L7 ]",
                        "1 42,60 f2 op128 [" + t1384 + "]", end};
    QTest::newRow("60 rank above the highest position is cleared")
        << 60u << 1 << 1u << QVariantMap {{"highest", 1}}
        << QStringList {"1 0,48 f2 op128 [1 L3 ]", "1 42,48 f2 op128 [" + t1234 + "]", "clear 0,60 90x12 op128", end};
    // the ranking's rolling page and its rotating-position page take the lanes in swimming
    QTest::newRow("64 rolling page, wide: lanes with their names")
        << 64u << 0 << 1u << plain
        << QStringList {"1 0,48 f2 op128 [1 L3 ]", "1 42,48 f2 op128 [" + t1234 + "]", "clear 95,48 90x12 op128",
                        "1 0,60 f2 op128 [2 L7 ]", "1 42,60 f2 op128 [" + t1384 + "]", "clear 95,60 90x12 op128", end};
    QTest::newRow("17 positions 1 and 2")
        << 17u << 0 << 0u << plain
        << QStringList {"1 0,48 f2 op128 [1 L3 ]", "1 42,48 f2 op128 [" + t1234 + "]", "clear 95,48 90x12 op128",
                        "1 0,60 f2 op128 [2 L7 ]", "1 42,60 f2 op128 [" + t1384 + "]", "clear 95,60 90x12 op128", end};
    QTest::newRow("33 positions 4 to 6 are beyond the ranked swimmers")
        << 33u << 0 << 0u << plain
        << QStringList {"clear 0,48 180x8 op128", "clear 0,56 180x8 op128", "clear 0,64 180x8 op128", end};
}

void TestCatalogueSwimming::rollingLanes()
{
    QFETCH(unsigned, id);
    QFETCH(int, track);
    QFETCH(quint32, position);
    QFETCH(QVariantMap, setup);
    QFETCH(QStringList, calls);

    m_swimming.fromZero = setup.value("fromZero").toBool();
    m_swimming.staticRanking = setup.value("staticRanking").toBool();
    m_board->isRankingTimeInGap = setup.value("gap").toBool();
    m_board->maxScrollIndex = setup.value("highest", 0).toUInt();
    m_board->ranking = {3, false, true, 0};
    if (setup.contains("leaderLap"))
        m_board->ranking.leaderLap = setup.value("leaderLap").toLongLong();
    m_board->times.insert(21, t1234 + 75000);
    m_swimming.setHeat({{3, 17, 1, 1, Arrived, 1}, {7, 21, 2, 2, Arrived, 1}, {5, 23, 3, 3, Running}}, 1, 1);
    m_board->rotatingPosition = position;
    DrawingRecorder recorder(m_board.get());
    const DisplayboardCommand c = swimCommand(Op::Result, track, std::nullopt);
    QVERIFY(!m_board->catalogue.value(id)(c, 2).isValid());
    QCOMPARE(recorder.calls.join(QLatin1Char('\n')), calls.join(QLatin1Char('\n')));
}

void TestCatalogueSwimming::rollingStepCountsLanes()
{
    // A rolling step moves the next start on per lane drawn; a missing lane ends the roll.
    m_board->ranking = {3, false, true, 0};
    m_swimming.setHeat({{3, 17, 1, 1, Arrived, 1}, {7, 21, 2, 2, Arrived, 1}, {5, 23, 3, 3, Running}}, 1, 1);
    m_board->rotatingPosition = 1;
    m_board->rotatingNextStart = 1;
    m_board->rotatingRestart = false;
    m_board->catalogue.value(61)(swimCommand(Op::RotationStep, 1, std::nullopt), 2);
    QCOMPARE(m_board->rotatingNextStart.load(), 4);
    // The same position again draws nothing and counts nothing.
    DrawingRecorder recorder(m_board.get());
    m_board->catalogue.value(61)(swimCommand(Op::RotationStep, 1, std::nullopt), 2);
    QVERIFY(recorder.calls.isEmpty());
    QCOMPARE(m_board->rotatingNextStart.load(), 4);
    // Position 3: lane 5, then two positions beyond the ranked swimmers.
    m_board->rotatingPosition = 3;
    m_board->rotatingNextStart = 3;
    m_board->catalogue.value(61)(swimCommand(Op::RotationStep, 1, std::nullopt), 2);
    QCOMPARE(m_board->rotatingNextStart.load(), 6);
    // The ranking has no row after the page: the roll starts again.
    QVERIFY(m_board->rotatingRestart.load());
}

void TestCatalogueSwimming::heatRewrittenWhileDrawing()
{
    // Another thread rewrites the heat: every lane of one state carries the
    // same place. A page that mixed two states would draw two places in one call.
    m_board->ranking = {10, false, true, 0};
    for (int k = 1; k <= 10; ++k)
        m_board->times.insert(quint32(100 + k), t1234);
    std::atomic_bool stop {false};
    std::thread worker([this, &stop] {
        quint32 generation = 0;
        while (!stop) {
            QList<LaneSpec> lanes;
            const quint32 place = generation % 10 + 1;
            for (int k = 1; k <= 10; ++k)
                lanes << LaneSpec {k, quint32(100 + k), place, place, generation % 7 == 0 ? Armed : Arrived,
                                   generation % 3, 0, generation % 5};
            m_swimming.setHeat(lanes, generation % 3, 2);
            ++generation;
        }
    });
    DrawingRecorder recorder(m_board.get());
    m_swimming.reads = 0;
    int mixed = 0;
    for (int i = 0; i < 10000; ++i) {
        recorder.calls.clear();
        m_board->catalogue.value(55)(swimCommand(128, 1, std::nullopt), 1 + unsigned(i % 4));
        m_board->catalogue.value(54)(swimCommand(128, 1, std::nullopt), 1 + unsigned(i % 3));
        QSet<QString> places;
        for (const QString &call : recorder.calls) {
            const int r = call.indexOf(QLatin1String("R"), call.indexOf(QLatin1Char('[')));
            if (call.contains(QChar(0xFF)) && r > 0)
                places.insert(call.mid(r, 3));
        }
        if (places.size() > 1)
            ++mixed;
    }
    stop = true;
    worker.join();
    QCOMPARE(mixed, 0);
    // One copy of the heat per page call, never a second look.
    QCOMPARE(m_swimming.reads, 20000);
}

QTEST_GUILESS_MAIN(TestCatalogueSwimming)
#include "tst_catalogueswimming.moc"
