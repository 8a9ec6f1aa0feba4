// The text-tab pages of one competitor and their LED forms: what each page
// describes of itself by program kind, precision and speed unit; the exact
// frames its actions put on the displayboard port (read back by a peer); the
// line-protocol speed line; and the serial tick's share of the commands.

#include "availabledisplayboards.h"
#include "processhome.h"
#include "result.h"
#include "runningrace.h"
#include "serial.h"
#include "tickclock.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using namespace Vq::Kov3::UI;

namespace {

constexpr qint64 TxtSecond = 50000;
constexpr qint64 TxtTime1234 = 12 * TxtSecond + 34 * 500; // 12.34

class TxtClock : public TickClock::Source
{
public:
    QDateTime wallClock() const override { return QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC); }
    qint64 monotonicNanoseconds() const override { return 0; }
};

// The swimming program as the lap counter and the tick read it.
class FakeSwimming : public QObject
{
    Q_OBJECT

public:
    int totalLaps = 8;
    int currentLaps = 0;
    int flags = 0;
    Q_INVOKABLE int getTotalLaps(int) { return totalLaps; }
    Q_INVOKABLE int getCurrentLaps(int) { return currentLaps; }
    Q_INVOKABLE QVariantMap getHeatStatus() { return {{QStringLiteral("flags"), flags}}; }
};

// The board with the results answered by the test and the last command of
// track 0 set by it; the serial results are recorded.
class TxtBoard : public AvailableDisplayboards
{
public:
    using AvailableDisplayboards::AvailableDisplayboards;
    Result runResult;
    qint64 penaltyTicks = 0;
    bool overTimeLimit = false;
    int lastOperation = -1;
    int lastMode = -1;
    QList<DisplayboardCommand> serialResults;
    // False: results without a row reach the serial link itself.
    bool recordSerial = true;

    void displayResult(const DisplayboardCommand &command, OptionalTicks *time, int displayType,
                       const boost::optional<unsigned> &row, int column, const boost::optional<unsigned> &flags,
                       Result *result, qint64 *penalty, int *precision, double *penaltySum) override
    {
        if (!row && recordSerial) {
            serialResults << command;
            return;
        }
        AvailableDisplayboards::displayResult(command, time, displayType, row, column, flags, result, penalty,
                                              precision, penaltySum);
    }

protected:
    void calcRunResultOf(const DisplayboardCommand &, bool, quint64, Result &result) override { result = runResult; }
    bool isOverTimeLimitOf(quint32, int) override { return overTimeLimit; }
    void getShowJumpingResult(const DisplayboardCommand &, Result &result, OptionalTicks *time, qint64 *penalty, int *,
                              double *penaltySum) override
    {
        result = runResult;
        *time = runResult.RunTime;
        if (penalty)
            *penalty = penaltyTicks;
        if (penaltySum)
            *penaltySum = double(penaltyTicks) / TxtSecond;
    }
    bool rankingActive() override { return false; }
    int lastCommandOperation(int) const override { return lastOperation; }
    int lastCommandDisplayMode(int) const override { return lastMode; }
};

// Splits the stream into its ESC-framed text frames ("row|column|text"),
// checking each check byte; other frames as "?hex", raw lines as "raw:...".
QStringList txtParseFrames(const QByteArray &stream, QString *error)
{
    QStringList frames;
    int i = 0;
    while (i < stream.size()) {
        if (stream.at(i) != '\x1b') {
            const int cr = stream.indexOf('\r', i);
            if (cr < 0) {
                *error = QStringLiteral("no ESC at %1").arg(i);
                return frames;
            }
            frames << QStringLiteral("raw:") + QString::fromLatin1(stream.mid(i, cr - i + 1).toHex());
            i = cr + 1;
            continue;
        }
        const int etx = stream.indexOf('\x03', i);
        if (etx < 0 || etx + 1 >= stream.size()) {
            *error = QStringLiteral("unterminated frame at %1").arg(i);
            return frames;
        }
        int sum = 0;
        for (int k = i; k <= etx; ++k)
            sum += uchar(stream.at(k));
        if (uchar(stream.at(etx + 1)) != sum % 128) {
            *error = QStringLiteral("bad check byte at %1").arg(etx + 1);
            return frames;
        }
        const QByteArray body = stream.mid(i + 1, etx - i - 1);
        if (body.size() < 4 || body.at(1) != 'S') {
            frames << QStringLiteral("?%1").arg(QString::fromLatin1(body.toHex()));
        } else {
            const int row = body.at(0) == ' ' ? -1 : body.at(0) - 'A';
            const int column = (body.at(2) - '0') * 10 + (body.at(3) - '0');
            frames << QStringLiteral("%1|%2|%3").arg(row).arg(column).arg(QString::fromLatin1(body.mid(4)));
        }
        i = etx + 2;
    }
    return frames;
}

QVariant txtAsk(AvailableDisplayboards &board, unsigned id, int operation, int track = 0)
{
    DisplayboardCommand c;
    c.operation = operation;
    c.track = track;
    c.logicalChannel = 0xFFFB;
    return board.catalogue.value(id)(c, 0);
}

// A competitor's command: bib 12 in run 1 at the finish, the run's mode.
DisplayboardCommand txtFinishCommand(int operation, int track, int displayMode = 0)
{
    DisplayboardCommand c;
    c.operation = operation;
    c.track = track;
    c.bib = 12u;
    c.run = 1;
    c.logicalChannel = 0xFFFF;
    c.displayMode = displayMode;
    return c;
}

// The settings of one action row.
struct TxtCase
{
    uint program = 0;
    int precision = 2;
    int operation = 128;
    int bib = 12; // -1: none
    int mode = 0;
    int channel = 0xFFFF;
    bool withTime = true;
    double averageSpeed = -1; // < 0: none
    double radioSpeed = -1;
    int speedUnit = 1;
    uint lapsOfRace = 0;
    int track = 0;
    int lastMode = -1; // the display mode of track 0's last command; -1: none
};

} // namespace

Q_DECLARE_METATYPE(TxtCase)

class TestCatalogueText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void offered();
    void describe_data();
    void describe();
    void trackOne();
    void widths();
    void frames_data();
    void frames();
    void speedLine_data();
    void speedLine();
    void tick_data();
    void tick();
    void tickStops_data();
    void tickStops();
    void tickSerialRecords_data();
    void tickSerialRecords();
    void holdRelease_data();
    void holdRelease();
    void textTabsOfAStopwatchRace();

private:
    std::unique_ptr<RunningRace> m_race;
    std::unique_ptr<TxtBoard> m_board;
    std::shared_ptr<TxtClock> m_clock;
    FakeSwimming m_swimming;
};

void TestCatalogueText::init()
{
    m_clock = std::make_shared<TxtClock>();
    TickClock::setSource(m_clock);
    m_race = std::make_unique<RunningRace>();
    m_race->timePrecision = 2;
    m_race->speedUnitText = {{0, QStringLiteral("m/s")}, {1, QStringLiteral("kmh")}, {2, QStringLiteral("mph")},
                             {3, QStringLiteral("knt")}};
    m_board = std::make_unique<TxtBoard>(m_race.get(), nullptr, false);
    m_board->buildFunctionTable();
}

void TestCatalogueText::cleanup()
{
    for (QObject *&slot : m_race->otherProgramObjects)
        slot = nullptr;
    m_board.reset();
    m_race.reset();
    TickClock::setSource(nullptr);
}

void TestCatalogueText::offered()
{
    // The pages of this share and the LED forms that wrap them are offered.
    for (unsigned id : {5u, 6u, 9u, 10u, 11u, 12u, 35u, 37u, 39u, 78u, 81u, 82u, 103u, 124u, 135u, 221u, 224u, 227u,
                        230u, 299u, 302u, 306u, 246u, 247u, 248u, 249u, 250u, 251u, 260u, 261u, 262u, 275u, 276u,
                        278u, 282u, 286u, 287u, 303u, 307u})
        QVERIFY2(AvailableDisplayboards::isCatalogueIdBuilt(id), qPrintable(QString::number(id)));
    // An empty id is not.
    QVERIFY(!AvailableDisplayboards::isCatalogueIdBuilt(95));
}

void TestCatalogueText::describe_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<uint>("program");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("speedUnit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("elements");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("sample");
    QTest::addColumn<QVariantList>("programs");

    const QVariantList common {0, 10, 1, 2, 8};
    const QVariant none;
    const auto text = [](const char *s) { return QVariant(QString::fromLatin1(s)); };
    QTest::newRow("5") << 5u << 0u << 2 << 1 << "R Rank N Num" << "Sanvel" << "1" << "Static" << text("R12 N345")
                       << common;
    QTest::newRow("6") << 6u << 0u << 2 << 1 << "RRank NNum Time" << "Sanvel" << "2" << "Dynamic"
                       << text("R12 N345  34:56.78") << QVariantList {0, 10, 1, 2, 5, 8};
    QTest::newRow("6 swimming") << 6u << 5u << 3 << 1 << "RRank LLane Time" << "Sanvel" << "2" << "Dynamic"
                                << text("R12 L345 2:34:56.7") << QVariantList {0, 10, 1, 2, 5, 8};
    QTest::newRow("9 SEC") << 9u << 0u << 5 << 1 << "Static Split Time" << "Sanvel" << "1" << "Static"
                           << text(" 12:34:56") << common;
    QTest::newRow("10") << 10u << 0u << 2 << 1 << "Static LAP Time" << "Sanvel" << "1" << "Static"
                        << text(" 34:56.78") << common;
    QTest::newRow("11 km/h") << 11u << 0u << 2 << 1 << "Average Speed" << "Sanvel" << "1" << "Static"
                             << text("123.45kmh") << common;
    QTest::newRow("227 knots") << 227u << 0u << 2 << 3 << "Average Speed" << "ZELK" << "1" << "Static"
                               << text("123.45knt") << common;
    QTest::newRow("12 m/s") << 12u << 0u << 2 << 0 << "Speed lap" << "Sanvel" << "1" << "Static" << text("123.45m/s")
                            << common;
    QTest::newRow("12 unknown unit") << 12u << 0u << 2 << 7 << "Speed lap" << "Sanvel" << "1" << "Static" << none
                                     << common;
    QTest::newRow("37 mph") << 37u << 0u << 2 << 2 << "Radio Speed" << "Sanvel" << "1" << "Static" << text("123.45mph")
                            << common;
    QTest::newRow("35") << 35u << 0u << 2 << 1 << "L Lap N Num" << "Sanvel" << "1" << "Static" << text("L123 N345")
                        << common;
    QTest::newRow("78") << 78u << 0u << 2 << 1 << "Dynamic Lap Time" << "Sanvel" << "1" << "Dynamic"
                        << text(" 34:56.78") << common;
    QTest::newRow("224") << 224u << 2u << 2 << 1 << "Lap counter" << "Sanvel" << "1" << "Static" << text("Lap 1234")
                         << QVariantList {2, 5};
    QTest::newRow("39 MIL") << 39u << 4u << 1 << 1 << "Num Time Point" << "Sanvel" << "2" << "Dynamic"
                            << text("N123 34.567 P45.67") << QVariantList {4};
    QTest::newRow("39 unknown precision") << 39u << 4u << 4 << 1 << "Num Time Point" << "Sanvel" << "2" << "Dynamic"
                                          << none << QVariantList {4};
    QTest::newRow("82") << 82u << 0u << 2 << 1 << "Num Time" << "nSan Pix" << "1" << "Dynamic" << text("123 56.78")
                        << QVariantList {0, 10, 1, 2, 4, 8};
    QTest::newRow("135") << 135u << 0u << 2 << 1 << "Num Speed" << "nSan Pix" << "1" << "Dynamic"
                         << text("123 123.4") << common;
    QTest::newRow("230") << 230u << 0u << 3 << 1 << "Num Time (Narrow)" << "nSan LED" << "1" << "Dynamic"
                         << text("123  56.7") << QVariantList {0, 10, 1, 2, 4, 8};
    QTest::newRow("299") << 299u << 0u << 2 << 1 << "Num Time (Narrow) + Rank" << "nSan LED" << "1" << "Dynamic"
                         << text("123 56.78") << QVariantList {0, 10, 1, 2, 4, 8};
    QTest::newRow("103") << 103u << 0u << 2 << 1 << "Num Time + Rank" << "Sanvel" << "1" << "Dynamic"
                         << text("123 56.78") << QVariantList {0, 10, 1, 2, 4, 8};
    QTest::newRow("124") << 124u << 0u << 2 << 1 << "Num Time" << "Sanvel" << "2" << "Dynamic"
                         << text("123 12:34:56.78") << common;
    QTest::newRow("81") << 81u << 4u << 2 << 1 << "Horse Name" << "Sanvel" << "2" << "Static" << text("Name")
                        << QVariantList {4};
    QTest::newRow("221") << 221u << 4u << 2 << 1 << "Penalty" << "Sanvel" << "1" << "Static" << text("Penalty")
                         << QVariantList {4};
    QTest::newRow("302 dual timer") << 302u << 6u << 2 << 1 << "Best time" << "Sanvel" << "1" << "Static"
                                    << text(" 34:56.78") << QVariantList {0, 10, 1, 2, 5, 3, 6, 8};
    QTest::newRow("306") << 306u << 1u << 2 << 1 << "Group Name" << "Sanvel" << "2" << "Static" << text("Group")
                         << QVariantList {0, 10, 1, 4, 8};
    // The LED forms answer their own model and the wrapped page's rest.
    QTest::newRow("246 wraps 5") << 246u << 0u << 2 << 1 << "R Rank N Num" << "nSan LED" << "1" << "Static"
                                 << text("R12 N345") << common;
    QTest::newRow("250 wraps 11") << 250u << 0u << 2 << 0 << "Average Speed" << "nSan LED" << "1" << "Static"
                                  << text("123.45m/s") << common;
    QTest::newRow("287 wraps 224") << 287u << 5u << 2 << 1 << "Lap counter" << "nSan LED" << "1" << "Static"
                                   << text("Lap 1234") << QVariantList {2, 5};
    QTest::newRow("307 wraps 306") << 307u << 1u << 2 << 1 << "Group Name" << "nSan LED" << "2" << "Static"
                                   << text("Group") << QVariantList {0, 10, 1, 4, 8};
}

void TestCatalogueText::describe()
{
    QFETCH(unsigned, id);
    QFETCH(uint, program);
    QFETCH(int, precision);
    QFETCH(int, speedUnit);
    QFETCH(QString, name);
    QFETCH(QString, model);
    QFETCH(QString, elements);
    QFETCH(QString, kind);
    QFETCH(QVariant, sample);
    QFETCH(QVariantList, programs);
    m_race->setProgramKind(program);
    m_race->timePrecision = precision;
    m_race->speedUnit = speedUnit;
    QCOMPARE(txtAsk(*m_board, id, 34).toString(), name);
    QCOMPARE(txtAsk(*m_board, id, 32).toString(), model);
    QCOMPARE(txtAsk(*m_board, id, 33).toString(), elements);
    QCOMPARE(txtAsk(*m_board, id, 36).toString(), kind);
    QCOMPARE(txtAsk(*m_board, id, 35), sample);
    QCOMPARE(txtAsk(*m_board, id, 40).toList(), programs);
    QVERIFY(!txtAsk(*m_board, id, 48).isValid());
    QVERIFY(!txtAsk(*m_board, id, 99).isValid());
}

void TestCatalogueText::trackOne()
{
    // Track 1 asks nothing of these pages; the lap counter takes its results
    // in swimming races only.
    for (unsigned id : {5u, 6u, 9u, 11u, 227u, 39u, 103u, 221u, 302u, 248u})
        QVERIFY2(!txtAsk(*m_board, id, 32, 1).isValid(), qPrintable(QString::number(id)));
    QVERIFY(!txtAsk(*m_board, 224, 34, 1).isValid());
    QCOMPARE(txtAsk(*m_board, 221, 47).toString(), QStringLiteral("_bd_visual7D"));
    QVERIFY(!txtAsk(*m_board, 224, 47).isValid());
}

void TestCatalogueText::widths()
{
    m_board->widthSum = 10;
    m_board->widthMax = 0;
    for (unsigned id : {5u, 9u, 39u, 302u})
        txtAsk(*m_board, id, 46);
    QCOMPARE(m_board->widthSum, 10 + 14 + 28 + 33 + 24);
    QCOMPARE(m_board->widthMax, 33u);
    // 103 asks for the rank after each result; 82 does not.
    m_board->isResultFollowUpWanted = false;
    txtAsk(*m_board, 82, 45);
    QVERIFY(!m_board->isResultFollowUpWanted);
    txtAsk(*m_board, 103, 45);
    QVERIFY(m_board->isResultFollowUpWanted);
}

void TestCatalogueText::frames_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<TxtCase>("setting");
    QTest::addColumn<QStringList>("frames");

    const QString blanks9(9, QLatin1Char(' '));
    const QString blanks18(18, QLatin1Char(' '));
    const auto with = [](auto change) {
        TxtCase c;
        change(c);
        return c;
    };
    // Rank and number labels.
    QTest::newRow("5 before start") << 5u << with([](TxtCase &c) { c.operation = 37; c.bib = 7; })
                                    << QStringList {"2|0|R   N  7"};
    QTest::newRow("5 bib 1000") << 5u << with([](TxtCase &c) { c.operation = 37; c.bib = 1000; })
                                << QStringList {"2|0|R   N--- "};
    QTest::newRow("5 start of a group") << 5u << with([](TxtCase &c) { c.operation = 512; c.mode = 4; })
                                        << QStringList {"2|0|R   N--- "};
    QTest::newRow("5 clear") << 5u << with([](TxtCase &c) { c.operation = 66; }) << QStringList {"2|0|" + blanks9};
    QTest::newRow("6 no time") << 6u << with([](TxtCase &c) { c.withTime = false; })
                               << QStringList {"2|0|R   N             "};
    QTest::newRow("6 no time, swimming") << 6u << with([](TxtCase &c) { c.withTime = false; c.program = 5; })
                                         << QStringList {"2|0|R   L             "};
    QTest::newRow("6 penalty page: time only") << 6u << with([](TxtCase &c) { c.operation = 134; })
                                               << QStringList {"2|9| ", "2|10|   12.34"};
    QTest::newRow("6 track 1: nothing") << 6u << with([](TxtCase &c) { c.track = 1; }) << QStringList {};
    // Static split and lap times; the group rule.
    QTest::newRow("9 result in lap mode shows the run time")
        << 9u << with([](TxtCase &c) { c.mode = 2; }) << QStringList {"2|0| ", "2|1|   12.34"};
    QTest::newRow("9 before start") << 9u << with([](TxtCase &c) { c.operation = 37; })
                                    << QStringList {"2|0|" + blanks9};
    QTest::newRow("9 group after a competitor clears")
        << 9u << with([](TxtCase &c) { c.mode = 4; c.lastMode = 0; }) << QStringList {"2|0|" + blanks9};
    QTest::newRow("10 before start: zeroed") << 10u << with([](TxtCase &c) { c.operation = 37; })
                                             << QStringList {"2|0| ", "2|1|    0.00"};
    QTest::newRow("12 group after a competitor clears")
        << 12u << with([](TxtCase &c) { c.mode = 4; c.lastMode = 0; }) << QStringList {"2|0|" + blanks18};
    // Speeds, C locale.
    QTest::newRow("11 average speed") << 11u << with([](TxtCase &c) { c.averageSpeed = 123.456; })
                                      << QStringList {"2|0|123.46kmh"};
    QTest::newRow("11 no speed") << 11u << with([](TxtCase &c) { c.averageSpeed = -1; })
                                 << QStringList {"2|0|---.--   "};
    QTest::newRow("12 speed with number") << 12u << with([](TxtCase &c) { c.averageSpeed = 37.5; c.speedUnit = 3; })
                                          << QStringList {"2|0| 37.50knt N.   12"};
    QTest::newRow("12 no bib") << 12u << with([](TxtCase &c) { c.bib = -1; })
                               << QStringList {"2|0|---.--kmh N.     "};
    QTest::newRow("37 before start") << 37u << with([](TxtCase &c) { c.operation = 37; c.bib = 42; })
                                     << QStringList {"2|0|---.--kmh N.   42"};
    QTest::newRow("37 radio speed") << 37u << with([](TxtCase &c) { c.radioSpeed = 80.5; c.speedUnit = 0; })
                                    << QStringList {"2|0| 80.50m/s N.   12"};
    QTest::newRow("227 speed line") << 227u << with([](TxtCase &c) { c.averageSpeed = 123.45; })
                                    << QStringList {"raw:" + QString::fromLatin1(QByteArray("    S  1    1 23.45\r").toHex())};
    QTest::newRow("135 speed") << 135u << with([](TxtCase &c) { c.averageSpeed = 37.456; })
                               << QStringList {QStringLiteral("2|0|12   37\u00fd45kmh")};
    QTest::newRow("135 no speed, no bib") << 135u << with([](TxtCase &c) { c.bib = -1; })
                                          << QStringList {"2|0|---" + QString(10, QLatin1Char(' '))};
    // Laps.
    QTest::newRow("35 stop of bib 7") << 35u << with([](TxtCase &c) { c.bib = 7; }) << QStringList {"2|0|L F N  7"};
    QTest::newRow("35 lap 3 of bib 12") << 35u << with([](TxtCase &c) { c.channel = 3; })
                                        << QStringList {"2|0|L 3 N 12"};
    QTest::newRow("35 lap 120") << 35u << with([](TxtCase &c) { c.channel = 120; }) << QStringList {"2|0|L-- N 12"};
    QTest::newRow("35 lap 3 of bib 1000") << 35u << with([](TxtCase &c) { c.channel = 3; c.bib = 1000; })
                                          << QStringList {"2|0|L 3 N--- "};
    QTest::newRow("35 no time, no bib") << 35u << with([](TxtCase &c) { c.withTime = false; c.bib = -1; })
                                        << QStringList {"2|0|L   N---"};
    QTest::newRow("224 before start, 10 laps") << 224u << with([](TxtCase &c) { c.operation = 37; c.lapsOfRace = 10; })
                                               << QStringList {"2|0|TO GO 10  "};
    QTest::newRow("224 lap 3 of 10") << 224u << with([](TxtCase &c) { c.channel = 3; c.lapsOfRace = 10; })
                                     << QStringList {"2|0|TO GO 7   "};
    QTest::newRow("224 lap 12 of 10") << 224u << with([](TxtCase &c) { c.channel = 12; c.lapsOfRace = 10; })
                                      << QStringList {"2|0|TO GO 0   "};
    QTest::newRow("224 stop") << 224u << with([](TxtCase &c) { c.lapsOfRace = 10; }) << QStringList {"2|0|TO GO 0   "};
    QTest::newRow("224 lap 3 without laps") << 224u << with([](TxtCase &c) { c.channel = 3; })
                                            << QStringList {"2|0|LAP  3   "};
    QTest::newRow("224 swimming, extra touch: never below 0")
        << 224u << with([](TxtCase &c) { c.channel = 9; c.program = 5; }) << QStringList {"2|0|TO GO 0   "};
    QTest::newRow("224 swimming, track 1") << 224u << with([](TxtCase &c) { c.channel = 3; c.program = 5; c.track = 1; })
                                           << QStringList {"2|0|TO GO 5   "};
    QTest::newRow("224 track 1 outside swimming") << 224u << with([](TxtCase &c) { c.channel = 3; c.track = 1; })
                                                  << QStringList {};
    QTest::newRow("78 clear") << 78u << with([](TxtCase &c) { c.operation = 64; }) << QStringList {"2|0|" + blanks9};
    // Number and time.
    QTest::newRow("39 result with points")
        << 39u << with([](TxtCase &c) { c.program = 4; }) << QStringList {"2|4| ", "2|5|  12.34", "2|0| 12", "2|12|P12.50"};
    QTest::newRow("39 bib 1000") << 39u << with([](TxtCase &c) { c.program = 4; c.bib = 1000; c.withTime = false; })
                                 << QStringList {"2|4|", "2|0|---"};
    QTest::newRow("103 CEN") << 103u << TxtCase {} << QStringList {"2|0| 12", "2|3| ", "2|4|12.34"};
    QTest::newRow("103 DEC") << 103u << with([](TxtCase &c) { c.precision = 3; }) << QStringList {"2|0| 12", "2|4| 12.3"};
    QTest::newRow("103 no time") << 103u << with([](TxtCase &c) { c.withTime = false; })
                                 << QStringList {"2|0|" + blanks9, "2|3|" + blanks9};
    QTest::newRow("82 result") << 82u << TxtCase {} << QStringList {QStringLiteral("2|0|12 \u00ff\u00ff \u00ff12\u00fd34  ")};
    QTest::newRow("82 start of a group") << 82u << with([](TxtCase &c) { c.operation = 512; c.mode = 4; })
                                         << QStringList {"2|0|" + blanks9, "2|0|   "};
    QTest::newRow("82 over the time limit") << 82u << with([](TxtCase &c) { c.program = 4; })
                                            << QStringList {"2|3| Elim."};
    QTest::newRow("124 result") << 124u << TxtCase {} << QStringList {"2|0|12 ", "2|3| ", "2|4|   12.34"};
    QTest::newRow("124 clear: 27 blanks") << 124u << with([](TxtCase &c) { c.operation = 66; })
                                          << QStringList {"2|0|" + QString(27, QLatin1Char(' '))};
    // Penalty, best time.
    QTest::newRow("221 penalty") << 221u << with([](TxtCase &c) { c.program = 4; c.precision = 5; })
                                 << QStringList {"2|0| ", "2|1|     P12"};
    QTest::newRow("221 no time: nothing") << 221u << with([](TxtCase &c) { c.program = 4; c.withTime = false; })
                                          << QStringList {};
    QTest::newRow("302 without bib") << 302u << with([](TxtCase &c) { c.bib = -1; }) << QStringList {"2|0|" + blanks9};
}

void TestCatalogueText::frames()
{
    QFETCH(unsigned, id);
    QFETCH(TxtCase, setting);
    QFETCH(QStringList, frames);

    m_race->setProgramKind(setting.program);
    m_race->timePrecision = setting.precision;
    m_race->speedUnit = setting.speedUnit;
    m_race->lapToBeStop = setting.lapsOfRace;
    m_swimming.totalLaps = 8;
    m_swimming.currentLaps = 0;
    if (setting.program == 5)
        m_race->otherProgramObjects[5] = &m_swimming;
    TxtBoard served(m_race.get(), nullptr, true);
    served.buildFunctionTable();
    QVERIFY(served.isListening());
    served.runResult.BibNumber = setting.bib < 0 ? 0 : quint32(setting.bib);
    served.runResult.Run = 1;
    served.runResult.LogicalChannel = quint32(setting.channel);
    if (setting.withTime)
        served.runResult.RunTime = TxtTime1234;
    if (setting.averageSpeed >= 0)
        served.runResult.AverageSpeed = setting.averageSpeed;
    if (setting.radioSpeed >= 0)
        served.runResult.RadioSpeed = setting.radioSpeed;
    served.penaltyTicks = 625000; // 12.5 points
    served.lastMode = setting.lastMode;
    served.overTimeLimit = QByteArray(QTest::currentDataTag()).contains("time limit");
    served.lastOperation = setting.lastMode < 0 ? -1 : 128;
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, DeviceDisplayboard::Port);
    QVERIFY(peer.waitForConnected(5000));
    QTRY_COMPARE(served.clientCount(), 1);

    QSignalSpy out(&served, &DeviceDisplayboard::sendSocketData);
    DisplayboardCommand c;
    c.operation = setting.operation;
    if (setting.bib >= 0)
        c.bib = quint32(setting.bib);
    c.run = 1;
    c.logicalChannel = setting.channel;
    c.displayMode = setting.mode;
    c.track = setting.track;
    QVERIFY(!served.catalogue.value(id)(c, 2).isValid());
    QByteArray expected;
    for (const QList<QVariant> &call : out)
        expected += call.at(0).toByteArray();
    QByteArray received;
    if (!expected.isEmpty())
        QTRY_VERIFY((received += peer.readAll()).size() >= expected.size());
    QCOMPARE(received, expected);
    QString error;
    const QStringList parsed = txtParseFrames(received, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(parsed.join(QLatin1Char('\n')), frames.join(QLatin1Char('\n')));
}

void TestCatalogueText::speedLine_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("speed");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("123.45 km/h") << 1 << 123.45 << QByteArray("    S  1    1 23.45\r");
    QTest::newRow("7.5 m/s") << 2 << 7.5 << QByteArray("    S  2    0 07.50\r");
    QTest::newRow("999.99 knots") << 3 << 999.99 << QByteArray("    S  3    9 99.99\r");
    // What does not fit the 20 bytes is no line at all (the row shows blank).
    QTest::newRow("1000 km/h") << 1 << 1000.0 << QByteArray();
    QTest::newRow("rounds up to 100") << 1 << 199.999 << QByteArray();
    QTest::newRow("negative") << 1 << -3.0 << QByteArray();
    QTest::newRow("not a number") << 1 << std::nan("") << QByteArray();
}

void TestCatalogueText::speedLine()
{
    QFETCH(int, unit);
    QFETCH(double, speed);
    QFETCH(QByteArray, line);
    QCOMPARE(AvailableDisplayboards::lineProtocolSpeedLine(unit, speed), line);
}

void TestCatalogueText::tick_data()
{
    QTest::addColumn<uint>("program");
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("sent"); // display mode of the result sent; -1: nothing sent
    QTest::newRow("single start, result") << 0u << 0 << 128 << 0;
    QTest::newRow("single start, before start") << 0u << 0 << 37 << 0;
    QTest::newRow("single start, second page") << 0u << 0 << 129 << 0;
    QTest::newRow("single start, track 1 ignored") << 0u << 1 << 128 << -1;
    QTest::newRow("PC online, track 1 ignored") << 7u << 1 << 128 << -1;
    QTest::newRow("simple stopwatch, second page") << 2u << 0 << 129 << -1;
    QTest::newRow("simple stopwatch, track 1 before start: gap") << 2u << 1 << 37 << 6;
    QTest::newRow("swimming, track 0 ignored") << 5u << 0 << 128 << -1;
    QTest::newRow("swimming, track 1 result") << 5u << 1 << 128 << 0;
    QTest::newRow("dual timer, track 1 second page") << 6u << 1 << 129 << -1;
    QTest::newRow("clear of names kept: nothing") << 0u << 0 << 68 << -1;
}

void TestCatalogueText::tick()
{
    QFETCH(uint, program);
    QFETCH(int, track);
    QFETCH(int, operation);
    QFETCH(int, sent);
    m_race->setProgramKind(program);
    DisplayboardCommand c = txtFinishCommand(operation, track);
    QVERIFY(!m_board->displayTick(c).isValid());
    if (sent < 0) {
        QVERIFY(m_board->serialResults.isEmpty());
    } else {
        QCOMPARE(m_board->serialResults.size(), 1);
        QCOMPARE(m_board->serialResults.first().displayMode, sent);
        QCOMPARE(m_board->serialResults.first().track, track);
    }
    // The describe answers of the tick are plain texts, none in swimming on track 0.
    c.operation = 34;
    c.track = 0;
    QCOMPARE(m_board->displayTick(c), program == 5 ? QVariant() : QVariant(QStringLiteral("Tick")));
}

void TestCatalogueText::tickStops_data()
{
    QTest::addColumn<uint>("program");
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("otherState"); // value2 on track 0, value1 on track 1; -1: none
    QTest::addColumn<int>("heatFlags");
    QTest::addColumn<bool>("stops");
    QTest::newRow("single start, stop of the refresh") << 0u << 0 << 42 << -1 << 0 << true;
    QTest::newRow("single start, end of the running time") << 0u << 0 << 513 << -1 << 0 << true;
    QTest::newRow("dual, no state of the other track") << 6u << 0 << 513 << -1 << 0 << false;
    QTest::newRow("dual, other track stopped") << 6u << 0 << 513 << 2 << 0 << true;
    QTest::newRow("dual, other track running") << 6u << 0 << 513 << 1 << 0 << false;
    QTest::newRow("slalom, track 1 reads value1") << 3u << 1 << 64 << 2 << 0 << true;
    QTest::newRow("swimming, heat ready") << 5u << 1 << 64 << -1 << 1 << true;
    QTest::newRow("swimming, heat under way") << 5u << 1 << 64 << -1 << 2 << false;
    QTest::newRow("swimming, all arrived") << 5u << 1 << 66 << -1 << 8 << true;
    QTest::newRow("simple stopwatch, track 1") << 2u << 1 << 513 << -1 << 0 << true;
    QTest::newRow("clear of both tracks: nothing") << 0u << 0 << 65 << -1 << 0 << false;
    // A start that finds no started competitor stops the tick at once.
    QTest::newRow("start without a started competitor") << 0u << 0 << 512 << -1 << 0 << true;
    QTest::newRow("swimming, track 0 start ignored") << 5u << 0 << 512 << -1 << 0 << false;
}

void TestCatalogueText::tickStops()
{
    QFETCH(uint, program);
    QFETCH(int, track);
    QFETCH(int, operation);
    QFETCH(int, otherState);
    QFETCH(int, heatFlags);
    QFETCH(bool, stops);
    Serial serial;
    m_board->serial = &serial;
    m_race->setProgramKind(program);
    m_swimming.flags = heatFlags;
    if (program == 5)
        m_race->otherProgramObjects[5] = &m_swimming;
    serial.setRunningTimeState(2);
    DisplayboardCommand c;
    c.operation = operation;
    c.track = track;
    if (otherState >= 0) {
        if (track == 0)
            c.value2 = quint32(otherState);
        else
            c.value1 = quint32(otherState);
    }
    m_board->displayTick(c);
    QCOMPARE(serial.runningTimeState(), stops ? 0 : 2);
    m_board->serial = nullptr;
}

void TestCatalogueText::tickSerialRecords_data()
{
    QTest::addColumn<int>("ticksA"); // tick type of the first port (the one the peers read)
    QTest::addColumn<int>("ticksB"); // of the second port
    QTest::addColumn<int>("protocol");
    QTest::addColumn<uint>("program");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("bytes");
    // ticks: 0 off, 1 seconds, 2 tenths
    // bib 12, mode letter, hhmmss and 1/10000 s, day 0, run 1, lap 3, no rank
    const QByteArray run = "\x14  00012a00010120000001003---  \r\n";
    QTest::newRow("tenths port, run time") << 2 << 0 << 1 << 0u << 0 << run;
    QTest::newRow("seconds port takes the tenths too") << 1 << 0 << 1 << 0u << 0 << run;
    QTest::newRow("total time") << 2 << 0 << 1 << 0u << 1
                                << QByteArray("\x14  00012b00020500000001003---  \r\n");
    QTest::newRow("lap time") << 2 << 0 << 1 << 0u << 2 << QByteArray("\x14  00012c00002050000001003---  \r\n");
    QTest::newRow("group: no time chosen, nothing sent") << 2 << 0 << 1 << 0u << 4 << QByteArray();
    // the penalty sum (4 s), then the further show-jumping values (none here)
    QTest::newRow("show jumping adds its penalty records")
        << 2 << 0 << 1 << 4u << 0
        << (run + "\x14  00012p0000040000 001003---  \r\n\x14  00012k0000000000 001003---  \r\n"
                  "\x14  00012x0000000000+001003---  \r\n\x14  00012j0000000000 001003---  \r\n");
    QTest::newRow("firm protocol: the result line") << 2 << 0 << 2 << 0u << 0
                                                    << QByteArray("012C        1:01.20 00\r");
    QTest::newRow("only the second port: nothing reaches the peers") << 0 << 2 << 1 << 0u << 0 << QByteArray();
    QTest::newRow("no port sends ticks: nothing") << 0 << 0 << 1 << 0u << 0 << QByteArray();
}

void TestCatalogueText::tickSerialRecords()
{
    // The tick's result lines as the serial link writes them for its ports.
    QFETCH(int, ticksA);
    QFETCH(int, ticksB);
    QFETCH(int, protocol);
    QFETCH(uint, program);
    QFETCH(int, mode);
    QFETCH(QByteArray, bytes);
    Serial serial;
    serial.setSerialTickType(SerialEnum::SER_PCA, SerialEnum::SerialTickType(ticksA));
    serial.setSerialTickType(SerialEnum::SER_PCB, SerialEnum::SerialTickType(ticksB));
    serial.setOutputProtocol(SerialEnum::ProtocolType(protocol));
    serial.setCurrentRace(m_race.get());
    QByteArray sent;
    connect(&serial, &Serial::sendSocketData, this, [&sent](const QByteArray &data, quint32) { sent += data; },
            Qt::DirectConnection);
    m_board->serial = &serial;
    m_board->recordSerial = false;
    m_race->setProgramKind(program);
    m_board->runResult = Result();
    m_board->runResult.RunTime = 61 * TxtSecond + 2 * TxtSecond / 10; // 1:01.20
    m_board->runResult.TotalTime = 125 * TxtSecond;                   // 2:05.00
    m_board->runResult.LapTime = 20 * TxtSecond + 5 * TxtSecond / 10; // 20.50
    m_board->runResult.LogicalChannel = 3;
    m_board->penaltyTicks = 4 * TxtSecond;
    m_board->displayTick(txtFinishCommand(128, 0, mode));
    serial.setCurrentRace(nullptr);
    m_board->serial = nullptr;
    QCOMPARE(sent, bytes);
}

void TestCatalogueText::holdRelease_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<uint>("program");
    QTest::addColumn<bool>("released");
    QTest::newRow("6 rank and number") << 6u << 0u << true;
    QTest::newRow("103 number, time and rank") << 103u << 0u << true;
    QTest::newRow("124 wide number and time") << 124u << 0u << true;
    QTest::newRow("221 penalty keeps its hold") << 221u << 4u << false;
}

void TestCatalogueText::holdRelease()
{
    // A result without a time: the next queued command of track 0 shows at
    // once, unless the page keeps its row.
    QFETCH(unsigned, id);
    QFETCH(uint, program);
    QFETCH(bool, released);
    m_race->setProgramKind(program);
    m_board->runResult = Result();
    m_board->pauseTimer(0)->setCount(200);
    const DisplayboardCommand c = txtFinishCommand(128, 0);
    m_board->catalogue.value(id)(c, 1);
    QCOMPARE(m_board->pauseTimer(0)->count() == 0, released);
    // With a time nothing releases the hold.
    m_board->runResult.RunTime = TxtTime1234;
    m_board->pauseTimer(0)->setCount(200);
    m_board->catalogue.value(id)(c, 1);
    QCOMPARE(m_board->pauseTimer(0)->count(), 200u);
}

// The real program: text-tab board rows imported into a new stopwatch race;
// the event generator starts bib 1, takes a lap and stops him while a Python
// peer checks each row's frames.
void TestCatalogueText::textTabsOfAStopwatchRace()
{
    if (qEnvironmentVariableIsEmpty("ORVIX_EXECUTABLE"))
        QSKIP("the end-to-end run needs the program (ORVIX_EXECUTABLE)");
    testsupport::ProcessHome home;
    QTemporaryDir page;
    QVERIFY(page.isValid());
    // The import comes first; bib 1 starts six seconds in, laps three seconds
    // later and stops three seconds after that.
    const QString tokens = QStringLiteral(
        "every=500,prg:startAutoSearch=1,prg:stopAutoSearch=1,prg:isStopAutoStore=true,prg:confirmTimeStart=0,"
        "prg:confirmTimeLap=0,prg:confirmTimeStop=0,prg:isLapModeAuto=true,prg:init,"
        "561R,561R,561R,561R,561R,561R,561R,561R,561R,561R,561R,561R,560F,561R,561R,561R,561R,561R,563F,561R,"
        "561R,561R,561R,561R,561F,561R,561R,561R,561R");
    const int peer = home.runWithPeer({{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")},
                                       {QStringLiteral("ORVIX_TEST_RACE"), QStringLiteral("holdoff=0")},
                                       {QStringLiteral("ORVIX_TEST_BOARD_PAGE"), page.path()},
                                       {QStringLiteral("ORVIX_TEST_IMPULSES"), tokens}},
                                      {testsupport::testPath("TEXT_PEER_SCRIPT"), QStringLiteral("127.0.0.1"),
                                       QStringLiteral("21967"), page.path(), QStringLiteral("60")});
    QVERIFY2(peer == 0, qPrintable(home.log().right(3000)));
    QVERIFY(home.log().contains(QStringLiteral("board page visited with 1-texttabs.json, imported true")));
}

QTEST_MAIN(TestCatalogueText)
#include "tst_cataloguetext.moc"
