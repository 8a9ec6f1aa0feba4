// The line-protocol ("ZELK") pages, the gap rows, the OSM6 and Ares tabs and
// the other makers' one-line displays: their describe answers and, per
// operation, the bytes they put on the displayboard port, written by hand
// from the boards' line and frame layouts. The end-to-end case starts the
// real program on a new stopwatch race (its preset row shows the running
// time on a line-protocol board) and reads the lines with a Python peer.

#include "availabledisplayboards.h"
#include "processhome.h"
#include "ranking.h"
#include "result.h"
#include "runningrace.h"
#include "tickclock.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <memory>

using namespace Vq::Kov3::UI;

namespace {

constexpr qint64 LnSecond = 50000;
constexpr qint64 LnT1234 = 12 * LnSecond + 34 * 500;                 // 12.34
constexpr qint64 LnT10203 = 62 * LnSecond + 345 * 50;                // 1:02.345
constexpr qint64 LnT1020345 = 3723 * LnSecond + 45 * 500;            // 1:02:03.45
const QByteArray lnBlankRow0 = QByteArray(23, ' ') + '\r';

class LnClock : public TickClock::Source
{
public:
    QDateTime wallClock() const override { return QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC); }
    qint64 monotonicNanoseconds() const override { return 0; }
};

// A two-track program as the tab pages read it: the bibs on its tracks.
class LnDual : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE char getTrackLetter(int track) { return track == 0 ? 'R' : 'B'; }
    Q_INVOKABLE QString getTrackColorString(int track) { return track == 0 ? QStringLiteral("Red") : QStringLiteral("Blue"); }
};

// The swimming program's heat table as the pages read it (a copy per call).
// By default lane 3 holds place 1 (bib 30) and lane 5 place 2 (bib 50), one
// lap, both finished.
class LnSwimming : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int totalLanes MEMBER totalLanes)
    Q_PROPERTY(bool hasWorker MEMBER hasWorker)

public:
    struct Lane
    {
        int lane;
        quint32 place;
        quint32 rankPosition;
        quint32 bib;
        quint32 laps;
        quint32 flags;
    };
    LnSwimming() { setLanes({{3, 1, 1, 30, 1, 1 | 2 | 4 | 16}, {5, 2, 2, 50, 1, 1 | 2 | 4 | 16}}); }
    void setLanes(const QList<Lane> &lanes, quint32 leaderLaps = 1, quint32 totalLaps = 1)
    {
        QVariantList records;
        for (int i = 0; i <= 10; ++i)
            records << QVariantMap();
        for (const Lane &l : lanes)
            records[l.lane] = QVariantMap {{"place", l.place}, {"rankPosition", l.rankPosition}, {"bib", l.bib},
                                           {"laps", l.laps},   {"flags", l.flags}};
        status = {{"leaderLaps", leaderLaps}, {"totalLaps", totalLaps}, {"lanes", records}};
    }
    Q_INVOKABLE QVariantMap getHeatStatus(int) { return status; }
    Q_INVOKABLE int getValueFromLaneNumber(int lane) { return lane; }
    QVariantMap status;
    int totalLanes = 8;
    bool hasWorker = false;
};

// The board with results, ranking rows and the rows' entered positions
// answered by the test.
class LnBoard : public AvailableDisplayboards
{
public:
    using AvailableDisplayboards::AvailableDisplayboards;
    QMap<quint32, qint64> runTimes;     // by bib
    QList<qint64> rankingNets;          // net times of positions 1, 2, ...
    boost::optional<qlonglong> askedData;
    QList<qint32> resultChannels;       // the logical channel of each result asked for

protected:
    void calcRunResultOf(const DisplayboardCommand &command, bool, quint64, Result &result) override
    {
        result = Result();
        resultChannels << command.logicalChannel;
        if (command.bib && runTimes.contains(*command.bib))
            result.RunTime = runTimes.value(*command.bib);
    }
    bool rankingActive() override { return !rankingNets.isEmpty(); }
    bool rankingGetNthRankData(unsigned position, bool, const QVariant &, RankingPtr *nth, RankingPtr *leader) override
    {
        if (position < 1 || int(position) > rankingNets.size())
            return false;
        auto entry = RankingPtr::create();
        entry->setBibNumber(100 + position);
        entry->setNetTime(rankingNets.at(int(position) - 1));
        *nth = entry;
        if (leader)
            *leader = entry;
        return true;
    }
    void rankingRankTimes(const RankingPtr &row, const RankingPtr &, qint64 *netTime, qint64 *, int *, int *,
                          bool) override
    {
        *netTime = row->getNetTime();
    }
    boost::optional<qlonglong> rowAskedData(unsigned) override { return askedData; }
    unsigned rankingRowCount() override { return unsigned(rankingNets.size()); }
};

DisplayboardCommand lnCommand(int operation, std::optional<quint32> bib, int track = 0)
{
    DisplayboardCommand c;
    c.operation = operation;
    c.bib = bib;
    c.run = 1;
    c.track = track;
    c.logicalChannel = 0xFFFF;
    return c;
}

QByteArray lnSent(const QSignalSpy &spy)
{
    QByteArray bytes;
    for (const QList<QVariant> &call : spy)
        bytes += call.at(0).toByteArray();
    return bytes;
}

// A time line of board row 0: bib, channel, four blanks, field, rank, blank, CR.
QByteArray lnRow0(const char *bib, char channel, const char *field, const char *rank)
{
    return QByteArray(bib) + channel + "    " + field + rank + " \r";
}

// One line of the OSM6/Ares tab: the header, a line feed per line number,
// the first character, a blank, STX, the next 11 characters, a blank, EOT.
QByteArray lnTab(int line, const QByteArray &text)
{
    const QByteArray padded = text.leftJustified(12, ' ', true);
    return QByteArray("\x01\x14S02\x02\x08") + QByteArray(line, '\n') + padded.at(0) + " \x02" + padded.mid(1)
        + " \x04";
}

// The swimming ranking page's counter clear line of a board row.
QByteArray lnCounterClear(char letter)
{
    return QByteArray(1, letter) + "   C" + QByteArray(16, ' ') + '\r';
}

using LnLanes = QList<LnSwimming::Lane>;
constexpr quint32 LnFinished = 1 | 2 | 16;
constexpr quint32 LnSwimmingLane = 1 | 2 | 4;

} // namespace

Q_DECLARE_METATYPE(LnLanes)

class TestCatalogueLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void describe_data();
    void describe();
    void runningPageLines_data();
    void runningPageLines();
    void gapLines();
    void positionPages_data();
    void positionPages();
    void showJumpingStartLine();
    void makersFrames_data();
    void makersFrames();
    void osm6Tab();
    void swimmingRankingLines();
    void swimmingRankingLanes_data();
    void swimmingRankingLanes();
    void osm6SwimmingTab_data();
    void osm6SwimmingTab();
    void displayClockTexts_data();
    void displayClockTexts();
    void lineBoardOfAStopwatchRace();
    void makersBoardsOfAStopwatchRace();

private:
    std::unique_ptr<RunningRace> m_race;
    std::unique_ptr<LnBoard> m_board;
    std::shared_ptr<LnClock> m_clock;
    LnDual m_dual;
};

void TestCatalogueLine::init()
{
    m_clock = std::make_shared<LnClock>();
    TickClock::setSource(m_clock);
    m_race = std::make_unique<RunningRace>();
    m_race->timePrecision = 2;
    m_board = std::make_unique<LnBoard>(m_race.get(), nullptr, false);
    m_board->buildFunctionTable();
}

void TestCatalogueLine::cleanup()
{
    for (const QByteArray &name : m_dual.dynamicPropertyNames())
        m_dual.setProperty(name.constData(), QVariant());
    for (QObject *&slot : m_race->otherProgramObjects)
        slot = nullptr;
    m_board.reset();
    m_race.reset();
    TickClock::setSource(nullptr);
}

void TestCatalogueLine::describe_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<uint>("program");
    QTest::addColumn<int>("track");
    QTest::addColumn<unsigned>("row");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QVariant>("answer");

    const auto list = [](std::initializer_list<int> kinds) {
        QVariantList l;
        for (int k : kinds)
            l << k;
        return QVariant(l);
    };
    const auto text = [](const char *t) { return QVariant(QString::fromLatin1(t)); };
    QTest::newRow("83 name") << 83u << 0u << 0 << 0u << 34 << text("Running Time");
    QTest::newRow("83 model") << 83u << 0u << 0 << 0u << 32 << text("ZELK");
    QTest::newRow("83 kinds") << 83u << 0u << 0 << 0u << 40 << list({0, 10, 1, 2, 5, 3, 6, 8});
    QTest::newRow("83 on track 1 too") << 83u << 0u << 1 << 0u << 34 << text("Running Time");
    QTest::newRow("84 swimming name") << 84u << 5u << 0 << 0u << 34 << text("Rank Lane Time");
    QTest::newRow("84 sample") << 84u << 0u << 0 << 0u << 35 << text("123 4567  34:56.78");
    QTest::newRow("120 outside the two-track programs") << 120u << 0u << 0 << 0u << 40 << list({});
    QTest::newRow("121 in the parallel slalom") << 121u << 3u << 0 << 0u << 34 << text("Rank Num Time B");
    QTest::newRow("85 name") << 85u << 0u << 0 << 0u << 34 << text("Gap");
    QTest::newRow("85 track 1 answers nothing") << 85u << 0u << 1 << 0u << 34 << QVariant();
    QTest::newRow("87 second sample") << 87u << 0u << 0 << 0u << 38 << text("               ");
    QTest::newRow("88 elements") << 88u << 0u << 0 << 0u << 33 << text("2");
    QTest::newRow("89 sample, seconds") << 89u << 4u << 0 << 0u << 35 << text("N123 R12 P45.67 123456");
    QTest::newRow("90 sample, seconds") << 90u << 4u << 0 << 0u << 35 << text("N123 123456 P45.67");
    QTest::newRow("136 literal name") << 136u << 6u << 0 << 0u << 34 << text("Speed Track");
    QTest::newRow("108 kinds") << 108u << 3u << 0 << 0u << 40 << list({3, 6});
    QTest::newRow("308 row 12 model") << 308u << 5u << 0 << 12u << 32 << QVariant();
    QTest::newRow("308 row 3 name") << 308u << 5u << 0 << 3u << 34 << text("R 4 LLane Time");
    QTest::newRow("327 prompt") << 327u << 0u << 0 << 0u << 48 << text("Enter the position");
    QTest::newRow("328 kind") << 328u << 0u << 0 << 0u << 36 << text("Static");
    QTest::newRow("123 name") << 123u << 0u << 0 << 0u << 34 << text("TAB Ares2");
    QTest::newRow("123 name in a pool") << 123u << 5u << 0 << 0u << 34 << text("TAB Ares");
    QTest::newRow("122 model") << 122u << 0u << 0 << 0u << 32 << text("ARES");
    QTest::newRow("222 model") << 222u << 0u << 0 << 0u << 32 << text("OSM6");
    QTest::newRow("222 on row 4 offers nothing") << 222u << 0u << 0 << 4u << 40 << list({});
    QTest::newRow("36 name") << 36u << 0u << 0 << 0u << 34 << text("Graphic Gap");
    QTest::newRow("94 track 1 answers nothing") << 94u << 0u << 1 << 0u << 34 << QVariant();
    QTest::newRow("101 model") << 101u << 0u << 1 << 0u << 32 << text("Sanvel");
    QTest::newRow("325 model") << 325u << 0u << 0 << 0u << 32 << text("Gemini");
    QTest::newRow("300 model") << 300u << 0u << 0 << 0u << 32 << text("Pendrel");
    QTest::newRow("323 sample at hundredths") << 323u << 0u << 0 << 0u << 35 << text(" 56.78");
    QTest::newRow("326 kinds") << 326u << 0u << 0 << 0u << 40 << list({0, 10, 1, 2, 5, 4, 8});
    QTest::newRow("326 track 1 answers nothing") << 326u << 0u << 1 << 0u << 34 << QVariant();
}

void TestCatalogueLine::describe()
{
    QFETCH(unsigned, id);
    QFETCH(uint, program);
    QFETCH(int, track);
    QFETCH(unsigned, row);
    QFETCH(int, operation);
    QFETCH(QVariant, answer);
    m_race->setProgramKind(program);
    if (program == 3 || program == 6)
        m_race->otherProgramObjects[program] = &m_dual;
    if (QByteArray(QTest::currentDataTag()).contains("seconds"))
        m_race->timePrecision = 5;
    DisplayboardCommand c;
    c.operation = operation;
    c.track = track;
    c.logicalChannel = 0xFFFB;
    const QVariant actual = m_board->catalogue.value(id)(c, row);
    if (!answer.isValid()) {
        QVERIFY2(!actual.isValid(), qPrintable(actual.toString()));
        return;
    }
    QCOMPARE(actual, answer);
}

void TestCatalogueLine::runningPageLines_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<uint>("program");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("track");
    QTest::addColumn<unsigned>("row");
    QTest::addColumn<int>("bib");      // -1: none
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("bytes");

    const char *cen = "      12.34 ";
    QTest::newRow("stop, manche mode: C") << 83u << 0u << 2 << 0 << 0u << 7 << 0xFFFF << 0 << lnRow0("007", 'C', cen, "  ");
    QTest::newRow("stop, total mode: D") << 83u << 0u << 2 << 0 << 0u << 7 << 0xFFFF << 1 << lnRow0("007", 'D', cen, "  ");
    QTest::newRow("lap 1: A") << 83u << 0u << 2 << 0 << 0u << 7 << 1 << 1 << lnRow0("007", 'A', cen, "  ");
    QTest::newRow("lap 3: E") << 83u << 0u << 2 << 0 << 0u << 7 << 3 << 1 << lnRow0("007", 'E', cen, "  ");
    QTest::newRow("lap 9: I") << 83u << 0u << 2 << 0 << 0u << 7 << 9 << 1 << lnRow0("007", 'I', cen, "  ");
    QTest::newRow("bib 1") << 83u << 0u << 2 << 0 << 0u << 1 << 0xFFFF << 1 << lnRow0("001", 'D', cen, "  ");
    QTest::newRow("bib 999") << 83u << 0u << 2 << 0 << 0u << 999 << 0xFFFF << 1 << lnRow0("999", 'D', cen, "  ");
    QTest::newRow("bib 1000 blank, never cut") << 83u << 0u << 2 << 0 << 0u << 1000 << 0xFFFF << 1
                                              << lnRow0("   ", 'D', cen, "  ");
    QTest::newRow("bib 0: blank row") << 83u << 0u << 2 << 0 << 0u << 0 << 0xFFFF << 1 << lnBlankRow0;
    QTest::newRow("without time: blank row") << 83u << 0u << 2 << 0 << 0u << 8 << 0xFFFF << 1 << lnBlankRow0;
    QTest::newRow("lettered row 2") << 84u << 0u << 2 << 0 << 2u << 7 << 0xFFFF << 1
                                   << QByteArray("B007     ") + cen + "  \r";
    QTest::newRow("thousandths") << 83u << 0u << 1 << 0 << 0u << 7 << 0xFFFF << 1
                                 << lnRow0("007", 'D', "      12.340", "  ");
    QTest::newRow("tenths") << 83u << 0u << 3 << 0 << 0u << 7 << 0xFFFF << 1 << lnRow0("007", 'D', "      12.3  ", "  ");
    QTest::newRow("seconds: no point") << 83u << 0u << 5 << 0 << 0u << 7 << 0xFFFF << 1
                                       << lnRow0("007", 'D', "      12    ", "  ");
    // The simple stopwatch ranks every stop first.
    QTest::newRow("simple stopwatch: rank 1") << 83u << 2u << 2 << 0 << 0u << 7 << 0xFFFF << 1
                                              << lnRow0("007", 'D', cen, "01");
    QTest::newRow("120 on track 0: nothing") << 120u << 6u << 2 << 0 << 0u << 7 << 0xFFFF << 1 << QByteArray();
    QTest::newRow("120 on track 1") << 120u << 0u << 2 << 1 << 0u << 7 << 0xFFFF << 1 << lnRow0("007", 'D', cen, "  ");
}

void TestCatalogueLine::runningPageLines()
{
    QFETCH(unsigned, id);
    QFETCH(uint, program);
    QFETCH(int, precision);
    QFETCH(int, track);
    QFETCH(unsigned, row);
    QFETCH(int, bib);
    QFETCH(int, channel);
    QFETCH(int, mode);
    QFETCH(QByteArray, bytes);
    m_race->setProgramKind(program);
    m_race->timePrecision = precision;
    if (bib >= 0 && bib != 8)
        m_board->runTimes.insert(quint32(bib), LnT1234);
    m_board->pauseTimer(track)->setCount(300);
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    DisplayboardCommand c = lnCommand(128, bib < 0 ? std::nullopt : std::optional<quint32>(quint32(bib)), track);
    c.logicalChannel = channel;
    c.displayMode = mode;
    QVERIFY(!m_board->catalogue.value(id)(c, row).isValid());
    QCOMPARE(lnSent(out), bytes);
    // A result without a time lets the track's next command through at once.
    if (QByteArray(QTest::currentDataTag()).contains("without time"))
        QCOMPARE(m_board->pauseTimer(track)->count(), 0u);
}

void TestCatalogueLine::gapLines()
{
    // Without a bib nothing is found: the gap row is blanked.
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    QVERIFY(!m_board->catalogue.value(85)(lnCommand(128, std::nullopt), 1).isValid());
    QCOMPARE(lnSent(out), QByteArray("A") + QByteArray(22, ' ') + '\r');
    out.clear();
    QVERIFY(!m_board->catalogue.value(85)(lnCommand(128, 0u), 1).isValid());
    QCOMPARE(lnSent(out), QByteArray("A") + QByteArray(22, ' ') + '\r');
    // A simple stopwatch gaps on its second track: a track-0 result does nothing.
    out.clear();
    m_race->setProgramKind(2);
    QVERIFY(!m_board->catalogue.value(85)(lnCommand(128, 3u), 1).isValid());
    QCOMPARE(lnSent(out), QByteArray());
    // The text-tab gap writes text-tab frames even in its LED form.
    m_race->setProgramKind(0);
    DisplayboardCommand c = lnCommand(64, 3u);
    c.displayType = 15;
    m_board->catalogue.value(101)(c, 2);
    const QByteArray frames = lnSent(out);
    QVERIFY2(frames.startsWith("\x1b" "CS00         \x03"), frames.toHex().constData());
    // The leader's lead reads as a negative gap, never as a time: row 1 of
    // the line protocol with the rank beside it.
    out.clear();
    m_board->displayTimeByType(1, 4, 1, -(LnSecond + LnSecond / 4), 2, 1, false);
    QCOMPARE(lnSent(out), QByteArray("A        ") + "      -1.25 " + "01\r");
    out.clear();
    m_board->displayTimeByType(1, 4, 1, 0, 2, 1, false);
    QCOMPARE(lnSent(out), QByteArray("A        ") + "       0.00 " + "01\r");
    // The pages that show time-to-beat data are counted.
    m_board->timeToBeatPageCount = 0;
    for (unsigned id : {36u, 94u, 101u, 85u, 86u})
        m_board->catalogue.value(id)(lnCommand(45, std::nullopt), 0);
    QCOMPARE(m_board->timeToBeatPageCount.load(), 5);
    // The text-tab gap adds no width.
    m_board->widthSum = 0;
    m_board->catalogue.value(101)(lnCommand(46, std::nullopt), 0);
    QCOMPARE(m_board->widthSum, 0);
}

void TestCatalogueLine::positionPages_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<qlonglong>("data");  // -1: none
    QTest::addColumn<quint32>("rolling");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("atEnd");

    const auto line = [](const char *bib, const char *rank) {
        return lnRow0(bib, 'D', "      12.34 ", rank);
    };
    QTest::newRow("327 position 3") << 327u << 3LL << 0u << 128 << 5 << line("103", "03") << false;
    QTest::newRow("327 beyond the ranking: blank") << 327u << 6LL << 0u << 128 << 5 << lnBlankRow0 << false;
    QTest::newRow("327 without data: nothing") << 327u << -1LL << 0u << 128 << 5 << QByteArray() << false;
    QTest::newRow("327 data 0: nothing") << 327u << 0LL << 0u << 128 << 5 << QByteArray() << false;
    QTest::newRow("327 data 1000: nothing") << 327u << 1000LL << 0u << 128 << 5 << QByteArray() << false;
    QTest::newRow("327 data above 32 bits: nothing") << 327u << 4294967299LL << 0u << 128 << 5 << QByteArray() << false;
    QTest::newRow("328 from 5, third step: 7") << 328u << 5LL << 3u << 128 << 9 << line("107", "07") << false;
    QTest::newRow("328 rolling 0 drawn as 1") << 328u << 5LL << 0u << 128 << 9 << line("105", "05") << false;
    QTest::newRow("328 step at the last row ends") << 328u << 5LL << 3u << 132 << 7 << line("107", "07") << true;
    QTest::newRow("328 step before the last row") << 328u << 5LL << 3u << 132 << 9 << line("107", "07") << false;
    QTest::newRow("328 clear") << 328u << 5LL << 3u << 64 << 9 << lnBlankRow0 << false;
}

void TestCatalogueLine::positionPages()
{
    QFETCH(unsigned, id);
    QFETCH(qlonglong, data);
    QFETCH(quint32, rolling);
    QFETCH(int, operation);
    QFETCH(int, rows);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, atEnd);
    for (int i = 0; i < rows; ++i)
        m_board->rankingNets << LnT1234;
    if (data >= 0)
        m_board->askedData = data;
    m_board->rotatingPosition = rolling;
    m_board->rotatingNextStart = 2;
    m_board->rotatingRestart = false;
    // The ranking count of the step is the model's; the fake has rows only.
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    m_board->catalogue.value(id)(lnCommand(operation, 1u), 0);
    QCOMPARE(lnSent(out), bytes);
    if (operation == 132 && !QByteArray(QTest::currentDataTag()).contains("before"))
        QCOMPARE(bool(m_board->rotatingRestart), atEnd);
    if (operation == 64)
        QCOMPARE(quint32(m_board->rotatingPosition), 1u);
}

void TestCatalogueLine::showJumpingStartLine()
{
    m_race->setProgramKind(4);
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    // No running race: the refresh does not start, the lines are blanked, and
    // a bib of four digits is never cut into the first line.
    m_board->catalogue.value(89)(lnCommand(512, 1234u), 1);
    QVERIFY(lnSent(out).endsWith(QByteArray("A") + QByteArray(22, ' ') + '\r'));
    out.clear();
    m_board->catalogue.value(89)(lnCommand(512, 12u), 1);
    QVERIFY(lnSent(out).endsWith(QByteArray("A012") + QByteArray(19, ' ') + '\r'));
    out.clear();
    m_board->catalogue.value(90)(lnCommand(64, 12u), 1);
    QCOMPARE(lnSent(out), lnBlankRow0);
}

void TestCatalogueLine::makersFrames_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("bib");
    QTest::addColumn<qint64>("time"); // -1: none
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray geminiClear("\x01\x02\x0c\x04", 4);
    QTest::newRow("Gemini result") << 325u << 1 << 128 << 7 << LnT10203
                                   << QByteArray("\x01\x14S03\x02\x08" "007\x02" "00:01:02.345\x04");
    QTest::newRow("Gemini bib 1000: blanks") << 325u << 1 << 128 << 1000 << LnT10203
                                            << QByteArray("\x01\x14S03\x02\x08" "   \x02" "00:01:02.345\x04");
    QTest::newRow("Gemini hundredths: two decimals") << 325u << 2 << 128 << 7 << LnT10203
                                                    << QByteArray("\x01\x14S02\x02\x08" "007\x02" "00:01:02.345\x04");
    QTest::newRow("Gemini without bib: clear") << 325u << 1 << 128 << 0 << LnT10203 << geminiClear;
    QTest::newRow("Gemini without time: clear") << 325u << 1 << 128 << 7 << qint64(-1) << geminiClear;
    QTest::newRow("Gemini clear") << 325u << 1 << 64 << 7 << qint64(-1) << geminiClear;
    QTest::newRow("Telecron result") << 326u << 2 << 128 << 123 << LnT1020345
                                     << QByteArray("\x1e\x00\x45\x03\x02\xa1\x3a\x12\xf0", 9);
    QTest::newRow("Telecron clear") << 326u << 2 << 66 << 123 << qint64(-1)
                                    << QByteArray("\x1e\x00\xaa\xaa\xaa\xaa\xaa\xaa\xf0", 9);
    QTest::newRow("VR975 clear") << 301u << 2 << 64 << 7 << qint64(-1) << QByteArray("\x02" "13        \n");
    QTest::newRow("VR975 names-kept clear") << 301u << 2 << 68 << 7 << qint64(-1) << QByteArray("\x02" "13        \n");
    QTest::newRow("Gemini names-kept clear: nothing") << 325u << 2 << 68 << 7 << qint64(-1) << QByteArray();
    // The clear carries the 'D' byte; its first check byte is 0x44 plus six blanks.
    QTest::newRow("Longines clear") << 323u << 2 << 64 << 7 << qint64(-1)
                                    << QByteArray("$CST>\x00\x07" "D      \x04\x03\x5e", 17);
    QTest::newRow("Omega seconds") << 324u << 5 << 128 << 7 << LnT10203
                                   << QByteArray("\x01\x13N F$\x02\x10" "0000") ;
}

void TestCatalogueLine::makersFrames()
{
    QFETCH(unsigned, id);
    QFETCH(int, precision);
    QFETCH(int, operation);
    QFETCH(int, bib);
    QFETCH(qint64, time);
    QFETCH(QByteArray, bytes);
    m_race->timePrecision = precision;
    if (time >= 0)
        m_board->runTimes.insert(quint32(bib), time);
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    DisplayboardCommand c = lnCommand(operation, quint32(bib));
    c.displayMode = 1;
    QVERIFY(!m_board->catalogue.value(id)(c, 0).isValid());
    const QByteArray sent = lnSent(out);
    if (id == 324) {
        // The seconds and the point, then three blanks before EOT.
        QVERIFY2(sent.startsWith(bytes), sent.toHex().constData());
        QVERIFY2(sent.contains("1:02.   \x04"), sent.constData());
        return;
    }
    QCOMPARE(sent.toHex(), bytes.toHex());
}

void TestCatalogueLine::osm6Tab()
{
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    // Line 9 is reached with nine line feeds; the blank line is 23 bytes besides.
    m_board->catalogue.value(222)(lnCommand(64, 5u), 9);
    QCOMPARE(lnSent(out).toHex(), (QByteArray("\x01\x14S02\x02\x08") + QByteArray(9, '\n') + "  \x02"
                                   + QByteArray(11, ' ') + " \x04")
                                      .toHex());
    // A result fills the tab: number and rank, time, name, then the ranking
    // positions 1 to 6 on lines 4 to 9 (blank lines past the ranking's end).
    out.clear();
    m_board->rankingNets = {LnT1234, LnT1234 + LnSecond};
    m_board->runTimes.insert(5u, LnT1234);
    DisplayboardCommand result = lnCommand(128, 5u);
    result.displayMode = 1;
    m_board->catalogue.value(222)(result, 0);
    QList<QByteArray> lines;
    QByteArray all = lnSent(out);
    while (!all.isEmpty()) {
        const int end = all.indexOf('\x04');
        QVERIFY(end > 0);
        lines << all.left(end + 1);
        all.remove(0, end + 1);
    }
    QCOMPARE(lines.size(), 9);
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(lines.at(i).count('\n'), i < 3 ? i : i + 1);
    // The line's first character stands before the text's STX.
    QVERIFY2(lines.at(3).endsWith("1 \x02N    12.34  \x04"), lines.at(3).toHex().constData());
    QVERIFY2(lines.at(4).contains("2 \x02N"), lines.at(4).toHex().constData());
    QCOMPARE(lines.at(5).mid(7 + 6), QByteArray("  \x02") + QByteArray(11, ' ') + " \x04");
    m_board->rankingNets.clear();
    // In a four-track dual timer the bib on the fourth track is written on tab line 3.
    out.clear();
    m_race->setProgramKind(6);
    m_race->otherProgramObjects[6] = &m_dual;
    m_dual.setProperty("bib4", 44u);
    m_board->runTimes.insert(44u, LnT1234);
    DisplayboardCommand c = lnCommand(128, 44u, 1);
    c.displayMode = 1;
    m_board->catalogue.value(123)(c, 0);
    const QByteArray sent = lnSent(out);
    QVERIFY2(sent.startsWith(QByteArray("\x01\x14S02\x02\x08\n\n\n")), sent.toHex().constData());
    // Ares writes no rank of an unranked competitor; a line is 23 bytes and three line feeds.
    QCOMPARE(sent.size(), 26);
}

// The swimming ranking page: a counter line per place on the swimming
// program's track, nothing on rows of 10 and above.
void TestCatalogueLine::swimmingRankingLines()
{
    m_race->setProgramKind(5);
    LnSwimming swimming;
    m_race->otherProgramObjects[5] = &swimming;
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    m_board->catalogue.value(308)(lnCommand(37, 1u, 1), 0);
    QCOMPARE(lnSent(out), QByteArray("A   C") + QByteArray(7, ' ') + "    0.00 " + "\r");
    out.clear();
    m_board->catalogue.value(308)(lnCommand(37, 1u, 1), 3);
    QCOMPARE(lnSent(out), QByteArray("D   C") + QByteArray(16, ' ') + "\r");
    out.clear();
    m_board->catalogue.value(308)(lnCommand(64, 1u, 1), 9);
    QCOMPARE(lnSent(out), QByteArray("J   C") + QByteArray(16, ' ') + "\r");
    out.clear();
    // A result of place 2 shows its lane and time; a place nobody holds nothing.
    m_board->rankingNets = {LnT1234, LnT1234, LnT1234};
    m_board->runTimes.insert(50u, LnT1234);
    m_board->catalogue.value(308)(lnCommand(128, std::nullopt, 1), 1);
    QCOMPARE(lnSent(out), QByteArray("B   C") + "     5 " + "   12.34 " + "\r");
    out.clear();
    m_board->catalogue.value(308)(lnCommand(128, std::nullopt, 1), 2);
    QCOMPARE(lnSent(out), QByteArray());
    for (int op : {37, 64, 128, 512})
        m_board->catalogue.value(308)(lnCommand(op, 1u, 1), 12);
    // A track-0 command draws nothing.
    m_board->catalogue.value(308)(lnCommand(37, 1u, 0), 0);
    QCOMPARE(lnSent(out), QByteArray());
    m_race->otherProgramObjects[5] = nullptr;
}

// The swimming ranking page with the swimming worker's lane states: the
// names-kept clear blanks only finished lanes of the row's place, and a
// lane's own laps decide its result channel.
void TestCatalogueLine::swimmingRankingLanes_data()
{
    QTest::addColumn<bool>("worker");
    QTest::addColumn<LnLanes>("lanes");
    QTest::addColumn<quint32>("totalLaps");
    QTest::addColumn<int>("operation");
    QTest::addColumn<unsigned>("row");
    QTest::addColumn<int>("bib"); // 0: none
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<qint32>>("channels");

    const LnLanes finished {{3, 1, 1, 30, 1, LnFinished}, {5, 2, 2, 50, 1, LnFinished}};
    const LnLanes twoAtPlace1 {{3, 1, 1, 30, 1, LnFinished}, {5, 2, 11, 50, 1, LnFinished}};
    const LnLanes swimming {{3, 1, 1, 30, 1, LnSwimmingLane}, {5, 2, 2, 50, 1, LnSwimmingLane}};
    const LnLanes lapOver {{3, 1, 1, 30, 1, LnFinished}, {5, 2, 2, 50, 1, LnFinished}};
    const LnLanes lastLap {{3, 1, 1, 30, 2, LnFinished}, {5, 2, 2, 50, 2, LnFinished}};
    const QByteArray place2 = QByteArray("B   C") + "     5 " + "   12.34 " + "\r";
    QTest::newRow("68, finished lane of the place") << true << finished << 1u << 68 << 0u << 0 << lnCounterClear('A')
                                                   << QList<qint32>();
    QTest::newRow("68, two finished lanes shown at the place")
        << true << twoAtPlace1 << 1u << 68 << 0u << 0 << lnCounterClear('A') + lnCounterClear('A') << QList<qint32>();
    QTest::newRow("68, lane still swimming: kept") << true << swimming << 1u << 68 << 0u << 0 << QByteArray()
                                                  << QList<qint32>();
    QTest::newRow("68, another bib: kept") << true << finished << 1u << 68 << 0u << 50 << QByteArray()
                                          << QList<qint32>();
    QTest::newRow("68 without worker clears") << false << swimming << 1u << 68 << 0u << 0 << lnCounterClear('A')
                                             << QList<qint32>();
    QTest::newRow("68 past the pool's lanes clears") << true << swimming << 1u << 68 << 9u << 0 << lnCounterClear('J')
                                                    << QList<qint32>();
    QTest::newRow("128, lap result of a swimming lane")
        << true << swimming << 2u << 128 << 1u << 0 << place2 << QList<qint32> {1};
    QTest::newRow("128, lap result of a finished lane: cleared")
        << true << lapOver << 2u << 128 << 1u << 0 << lnCounterClear('B') << QList<qint32>();
    QTest::newRow("128, last lap: the stop channel")
        << true << lastLap << 2u << 128 << 1u << 0 << place2 << QList<qint32> {0xFFFF};
    QTest::newRow("128 without worker: the heat's channel")
        << false << lapOver << 2u << 128 << 1u << 0 << place2 << QList<qint32> {1};
    QTest::newRow("128, the place's lane has another bib") << true << lastLap << 2u << 128 << 1u << 30 << QByteArray()
                                                          << QList<qint32>();
}

void TestCatalogueLine::swimmingRankingLanes()
{
    QFETCH(bool, worker);
    QFETCH(LnLanes, lanes);
    QFETCH(quint32, totalLaps);
    QFETCH(int, operation);
    QFETCH(unsigned, row);
    QFETCH(int, bib);
    QFETCH(QByteArray, bytes);
    QFETCH(QList<qint32>, channels);
    m_race->setProgramKind(5);
    LnSwimming swimming;
    swimming.hasWorker = worker;
    swimming.setLanes(lanes, 1, totalLaps);
    m_race->otherProgramObjects[5] = &swimming;
    m_board->rankingNets = {LnT1234, LnT1234, LnT1234};
    m_board->runTimes.insert(50u, LnT1234);
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    m_board->catalogue.value(308)(lnCommand(operation, bib ? std::optional<quint32>(quint32(bib)) : std::nullopt, 1),
                                  row);
    QCOMPARE(lnSent(out), bytes);
    QCOMPARE(m_board->resultChannels, channels);
}

// The OSM6/Ares tab in a pool: one place per tab line, "place lane time".
void TestCatalogueLine::osm6SwimmingTab_data()
{
    QTest::addColumn<bool>("worker");
    QTest::addColumn<LnLanes>("lanes");
    QTest::addColumn<quint32>("totalLaps");
    QTest::addColumn<int>("rankRows");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("bib"); // 0: none
    QTest::addColumn<QByteArray>("bytes");

    const LnLanes finished {{3, 1, 1, 30, 1, LnFinished}, {5, 2, 2, 50, 1, LnFinished}};
    const LnLanes lapOver {{3, 1, 1, 30, 1, LnFinished}, {5, 2, 2, 50, 1, LnFinished}};
    const LnLanes tenth {{3, 10, 10, 30, 1, LnFinished}};
    const QByteArray first = lnTab(0, "1 3    12.34");
    const QByteArray second = lnTab(1, "2 5    13.34");
    QByteArray allDigits;
    for (int line = 0; line < 10; ++line)
        allDigits += lnTab(line, line < 8 ? QByteArray::number(line + 1) : QByteArray());
    QTest::newRow("128: both places") << false << finished << 1u << 2 << 128 << 0 << first + second;
    QTest::newRow("130: both places") << false << finished << 1u << 2 << 130 << 0 << first + second;
    QTest::newRow("128, the command's bib: its place only") << false << finished << 1u << 2 << 128 << 50 << second;
    QTest::newRow("128, one ranked row: first place only") << false << finished << 1u << 1 << 128 << 0 << first;
    QTest::newRow("128, place 10 on line 9 shows its last digit") << false << tenth << 1u << 10 << 128 << 0
                                                                 << lnTab(9, "0 3    12.34");
    QTest::newRow("128 with worker, lap of finished lanes: lane digits")
        << true << lapOver << 2u << 2 << 128 << 0 << lnTab(0, "1") + lnTab(1, "2");
    QTest::newRow("68 with worker: finished places and those past the pool")
        << true << finished << 1u << 2 << 68 << 0 << lnTab(0, "1") + lnTab(1, "2") + lnTab(8, "") + lnTab(9, "");
    QTest::newRow("68 without worker: every line") << false << finished << 1u << 2 << 68 << 0 << allDigits;
    QTest::newRow("64: every line") << true << finished << 1u << 2 << 64 << 0 << allDigits;
}

void TestCatalogueLine::osm6SwimmingTab()
{
    QFETCH(bool, worker);
    QFETCH(LnLanes, lanes);
    QFETCH(quint32, totalLaps);
    QFETCH(int, rankRows);
    QFETCH(int, operation);
    QFETCH(int, bib);
    QFETCH(QByteArray, bytes);
    m_race->setProgramKind(5);
    LnSwimming swimming;
    swimming.hasWorker = worker;
    swimming.setLanes(lanes, 1, totalLaps);
    m_race->otherProgramObjects[5] = &swimming;
    for (int i = 0; i < rankRows; ++i)
        m_board->rankingNets << LnT1234;
    m_board->runTimes.insert(30u, LnT1234);
    m_board->runTimes.insert(50u, LnT1234 + LnSecond);
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    for (unsigned id : {222u, 123u}) {
        out.clear();
        m_board->catalogue.value(id)(lnCommand(operation, bib ? std::optional<quint32>(quint32(bib)) : std::nullopt, 1),
                                     0);
        QCOMPARE(lnSent(out).toHex(), bytes.toHex());
    }
}

// The display clock's page hands its texts to the race's clock link; without
// a clock they are only logged, and nothing reaches the board port directly.
void TestCatalogueLine::displayClockTexts_data()
{
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("operation");
    QTest::addColumn<qint64>("time"); // -1: none
    QTest::addColumn<QString>("text");

    const QChar gap(0xFF);
    QTest::newRow("hundredths") << 2 << 128 << LnT1234 << QString(QStringLiteral(" ") + gap + QStringLiteral("12.34"));
    // Six places: at thousandths the minutes do not fit.
    QTest::newRow("thousandths") << 1 << 128 << LnT10203 << QStringLiteral("02.345");
    QTest::newRow("seconds") << 5 << 128 << LnT10203 << QString(QStringLiteral(" ") + gap + QStringLiteral(" 1:02"));
    QTest::newRow("before start: zero") << 5 << 37 << LnT10203
                                        << QString(QStringLiteral(" ") + gap + QStringLiteral("  ") + gap
                                                   + QStringLiteral(" 0"));
    QTest::newRow("without time: clear") << 2 << 128 << qint64(-1) << QStringLiteral("      ");
    QTest::newRow("clear") << 2 << 64 << qint64(-1) << QStringLiteral("      ");
    QTest::newRow("names-kept clear") << 2 << 68 << qint64(-1) << QStringLiteral("      ");
}

void TestCatalogueLine::displayClockTexts()
{
    QFETCH(int, precision);
    QFETCH(int, operation);
    QFETCH(qint64, time);
    QFETCH(QString, text);
    QVERIFY(!m_race->getSema());
    m_race->timePrecision = precision;
    if (time >= 0)
        m_board->runTimes.insert(7u, time);
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    QTest::ignoreMessage(QtDebugMsg, QStringLiteral("Display clock text without a clock: %1").arg(text).toUtf8().constData());
    DisplayboardCommand c = lnCommand(operation, 7u);
    c.displayMode = 1;
    QVERIFY(!m_board->catalogue.value(300)(c, 0).isValid());
    QCOMPARE(out.count(), 0);
}

// The real program: a new stopwatch race shows its running time on the
// line-protocol board of its preset row; a peer reads the lines.
void TestCatalogueLine::lineBoardOfAStopwatchRace()
{
    if (qEnvironmentVariableIsEmpty("ORVIX_EXECUTABLE"))
        QSKIP("the end-to-end run needs the program (ORVIX_EXECUTABLE)");
    testsupport::ProcessHome home;
    // Releases only let time pass: the peer connects, then bib 1 starts,
    // passes a lap after two seconds and stops two seconds later.
    const QString tokens = QStringLiteral(
        "every=500,prg:startAutoSearch=1,prg:stopAutoSearch=1,prg:isStopAutoStore=true,prg:confirmTimeStart=0,"
        "prg:confirmTimeLap=0,prg:confirmTimeStop=0,prg:isLapModeAuto=true,prg:init,"
        "561R,561R,561R,561R,561R,561R,561R,561R,560F,561R,561R,561R,561R,563F,561R,561R,561R,561R,561F,561R,561R,"
        "561R,561R");
    auto process = home.start({{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")},
                               {QStringLiteral("ORVIX_TEST_RACE"), QStringLiteral("holdoff=0")},
                               {QStringLiteral("ORVIX_TEST_IMPULSES"), tokens}});
    QVERIFY(process->waitForStarted());
    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QStringLiteral("python3"), {testsupport::testPath("ZELK_PEER_SCRIPT"), QStringLiteral("127.0.0.1"),
                                           QStringLiteral("21967"), QStringLiteral("90")});
    QVERIFY(peer.waitForFinished(120000));
    ::kill(pid_t(process->processId()), SIGTERM);
    if (!process->waitForFinished(30000)) {
        process->kill();
        process->waitForFinished(10000);
    }
    QVERIFY2(peer.exitCode() == 0, qPrintable(home.log().right(3000)));
}

// The real program: board rows of the other makers' pages and of the display
// clock imported into a new stopwatch race; a peer splits their frames.
void TestCatalogueLine::makersBoardsOfAStopwatchRace()
{
    if (qEnvironmentVariableIsEmpty("ORVIX_EXECUTABLE"))
        QSKIP("the end-to-end run needs the program (ORVIX_EXECUTABLE)");
    testsupport::ProcessHome home;
    QTemporaryDir page;
    QVERIFY(page.isValid());
    // The import comes first; bib 1 starts six seconds in and stops three seconds later.
    const QString tokens = QStringLiteral(
        "every=500,prg:startAutoSearch=1,prg:stopAutoSearch=1,prg:isStopAutoStore=true,prg:confirmTimeStart=0,"
        "prg:confirmTimeLap=0,prg:confirmTimeStop=0,prg:isLapModeAuto=true,prg:init,"
        "561R,561R,561R,561R,561R,561R,561R,561R,561R,561R,561R,561R,560F,561R,561R,561R,561R,561R,561R,561F,"
        "561R,561R,561R,561R");
    auto process = home.start({{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")},
                               {QStringLiteral("ORVIX_TEST_RACE"), QStringLiteral("holdoff=0")},
                               {QStringLiteral("ORVIX_TEST_BOARD_PAGE"), page.path()},
                               {QStringLiteral("ORVIX_TEST_IMPULSES"), tokens}});
    QVERIFY(process->waitForStarted());
    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QStringLiteral("python3"), {testsupport::testPath("MAKERS_PEER_SCRIPT"), QStringLiteral("127.0.0.1"),
                                           QStringLiteral("21967"), page.path(), QStringLiteral("60")});
    QVERIFY(peer.waitForFinished(120000));
    ::kill(pid_t(process->processId()), SIGTERM);
    if (!process->waitForFinished(30000)) {
        process->kill();
        process->waitForFinished(10000);
    }
    QVERIFY2(peer.exitCode() == 0, qPrintable(home.log().right(3000)));
    QVERIFY(home.log().contains(QStringLiteral("board page visited with 1-makers.json, imported true")));
}

QTEST_GUILESS_MAIN(TestCatalogueLine)
#include "tst_catalogueline.moc"
