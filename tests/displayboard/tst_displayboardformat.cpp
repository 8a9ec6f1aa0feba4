// The displayboard's formatting layer: line-protocol lines and the other
// makers' frames byte for byte, the text-tab, graphic and LED time writers,
// the bib-and-time field, names and their cache, and the row look-ups.

#include "boardframes.h"
#include "functiondisplayboard.h"
#include "pendingcalls.h"
#include "ranking.h"
#include "result.h"
#include "rankingslistmodelex.h"
#include "runningrace.h"

#include <QSignalSpy>
#include <QTest>

#include <clocale>
#include <memory>

using namespace Vq::Kov3::UI;
namespace BF = Vq::Kov3::UI::BoardFrames;

namespace {

constexpr qint64 Second = 50000;
// 0:01:02.34 and the like, in ticks.
constexpr qint64 t6234 = 62 * Second + 34 * 500;
constexpr qint64 t1020345 = 3723 * Second + 45 * 500;

QByteArray checkedFrame(QByteArray bytes)
{
    bytes += '\x03';
    int sum = 0;
    for (const char c : bytes)
        sum += uchar(c);
    bytes += char(sum % 128);
    return bytes;
}

QByteArray sentBytes(const QSignalSpy &spy)
{
    QByteArray all;
    for (const QList<QVariant> &call : spy)
        all += call.at(0).toByteArray();
    return all;
}

// The texts the board frames carry, as the alphanumeric emulator reads them.
QStringList mirrored(const QSignalSpy &spy)
{
    QStringList result;
    for (const QList<QVariant> &call : spy)
        result << QStringLiteral("%1|%2|%3").arg(call.at(0).toInt()).arg(call.at(1).toInt()).arg(call.at(2).toString());
    return result;
}

// Graphic drawings: type, x, y, text, operation, font.
QStringList drawings(const QSignalSpy &spy)
{
    QStringList result;
    for (const QList<QVariant> &call : spy)
        result << QStringLiteral("%1 %2,%3 f%6 op%5 [%4]")
                      .arg(call.at(0).toInt())
                      .arg(call.at(1).toInt())
                      .arg(call.at(2).toInt())
                      .arg(call.at(3).toString())
                      .arg(call.at(4).toUInt())
                      .arg(call.at(5).toUInt());
    return result;
}

QByteArray bytesOf(const char *text) { return QByteArray(text); }

BF::TimeOptions optionsWith(int precision, unsigned mode = 0x2000, bool onlySeconds = false, bool withoutPoint = false,
                            bool withDecimal = false)
{
    BF::TimeOptions o;
    o.precision = precision;
    o.visualizationMode = mode;
    o.onlySeconds = onlySeconds;
    o.timeWithoutPoint = withoutPoint;
    o.runningWithDecimal = withDecimal;
    return o;
}

// A fake program object: what the board reads of the program is set by the test.
class FakeProgram : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE int getValueFromLaneNumber(int lane) { return lane == 0 ? 0 : lane - (fromZero ? 1 : 0); }
    Q_INVOKABLE int getLaneBib(int heat, int lane) { return laneBibs.value(heat * 100 + lane, -1); }
    Q_INVOKABLE int getAddPreviousRuns(int run) { return addPreviousRuns.value(run, 0); }
    bool fromZero = false;
    QMap<int, int> laneBibs;
    QMap<int, int> addPreviousRuns;
};

// The ranking look-ups answered by the test instead of a ranking model.
class BoardWithRanking : public FunctionDisplayboard
{
public:
    using FunctionDisplayboard::FunctionDisplayboard;
    QList<RankingPtr> rows;
    QList<DisplayboardCommand> resultAsked;
    QMap<quint32, qint64> results;
    Result runResult;

protected:
    bool rankingGetNthRankData(unsigned position, bool, const QVariant &, RankingPtr *nth, RankingPtr *leader) override
    {
        if (position == 0 || int(position) > rows.size())
            return false;
        *nth = rows.at(int(position) - 1);
        *leader = rows.first();
        return true;
    }

public:
    void displayResult(const DisplayboardCommand &command, OptionalTicks *time, int, const boost::optional<unsigned> &,
                       int, const boost::optional<unsigned> &, Result *result, qint64 *, int *, double *) override
    {
        resultAsked << command;
        *time = command.bib && results.contains(*command.bib) ? OptionalTicks(results.value(*command.bib))
                                                              : OptionalTicks();
        if (result)
            *result = runResult;
    }
};

FunctionDisplayboard::RankingPtr rankingRow(qint64 lap)
{
    FunctionDisplayboard::RankingPtr row(new Vq::Kov3::Entities::Ranking());
    row->setLap(lap);
    return row;
}

} // namespace

class TestDisplayboardFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void locale();
    void lineProtocol_data();
    void lineProtocol();
    void lineProtocolOnTheWire();
    void speedTrack();
    void speedTrackResults();
    void timeData();
    void twoTrackResultLine_data();
    void twoTrackResultLine();
    void makers_data();
    void makers();
    void makersOnTheWire();
    void pendrelText();
    void textTabTime_data();
    void textTabTime();
    void graphicTime_data();
    void graphicTime();
    void timeByType_data();
    void timeByType();
    void numberField_data();
    void numberField();
    void sampleTime_data();
    void sampleTime();
    void fitName_data();
    void fitName();
    void clearers();
    void nameCache();
    void namesOnTextTabs();
    void rankingPosition();
    void hasRankingPosition();
    void trackFlag();
    void swimmingLane();
    void osm6Rows();

private:
    std::unique_ptr<RunningRace> m_race;
    std::unique_ptr<BoardWithRanking> m_board;
};

void TestDisplayboardFormat::init()
{
    m_race = std::make_unique<RunningRace>();
    m_race->timePrecision = 2;
    m_board = std::make_unique<BoardWithRanking>(m_race.get(), nullptr, false);
    PendingCalls::take();
}

void TestDisplayboardFormat::cleanup()
{
    m_board.reset();
    m_race.reset();
}

void TestDisplayboardFormat::locale()
{
    // The second run of this executable sets a comma-decimal C locale; the
    // frames must not change with it.
    if (qEnvironmentVariable("ORVIX_EXPECT_COMMA") == QLatin1String("1"))
        QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(","));
}

// ---------------------------------------------------------------------------
// Line protocol

void TestDisplayboardFormat::lineProtocol_data()
{
    QTest::addColumn<QByteArray>("built");
    QTest::addColumn<QByteArray>("bytes");
    const BF::TimeOptions cen = optionsWith(2);

    // The 12-character field.
    QTest::newRow("field: minutes, CEN") << BF::lineProtocolDigits(cen, 'A', t6234, 7) << bytesOf("    1:02.34 ");
    QTest::newRow("field: seven blanks at most, 0:00:05.30")
        << BF::lineProtocolDigits(cen, 'A', 5 * Second + 30 * 500, 7) << bytesOf("       5.30 ");
    QTest::newRow("field: zero keeps its units digit, DMIL")
        << BF::lineProtocolDigits(optionsWith(0), 'A', 0, 7) << bytesOf("       0.000");
    QTest::newRow("field: MIL keeps three decimals")
        << BF::lineProtocolDigits(optionsWith(1), 'A', t6234, 7) << bytesOf("    1:02.340");
    QTest::newRow("field: DEC") << BF::lineProtocolDigits(optionsWith(3), 'A', t6234, 7) << bytesOf("    1:02.3  ");
    QTest::newRow("field: SEC blanks the point")
        << BF::lineProtocolDigits(optionsWith(5), 'A', t6234, 7) << bytesOf("    1:02    ");
    QTest::newRow("field: running '1' has no decimals")
        << BF::lineProtocolDigits(cen, '1', t6234, 7) << bytesOf("    1:02    ");
    QTest::newRow("field: running '2' has one")
        << BF::lineProtocolDigits(cen, '2', t6234, 7) << bytesOf("    1:02.3  ");
    QTest::newRow("field: hours stop the blanking")
        << BF::lineProtocolDigits(cen, 'A', t1020345, 7) << bytesOf(" 1:02:03.45 ");
    QTest::newRow("field: negative, sign before the first digit")
        << BF::lineProtocolDigits(cen, 'A', -t6234, 7) << bytesOf("   -1:02.34 ");
    QTest::newRow("field: negative below ten seconds")
        << BF::lineProtocolDigits(cen, 'A', -(5 * Second + 30 * 500), 7) << bytesOf("      -5.30 ");
    QTest::newRow("field: negative, blank limit at a colon")
        << BF::lineProtocolDigits(cen, 'A', -(12 * 60 * Second), 7) << bytesOf("-  12:00.00 ");
    QTest::newRow("field: negative without blanking shows the sign first")
        << BF::lineProtocolDigits(optionsWith(2, 0), 'A', -t6234, 7) << bytesOf("-0:01:02.34 ");
    QTest::newRow("field: mode other than running blanks nothing")
        << BF::lineProtocolDigits(optionsWith(2, 0x2000 | 2), 'A', t6234, 7) << bytesOf("00:01:02.34 ");
    QTest::newRow("field: only seconds, 4000 s, with colons")
        << BF::lineProtocolDigits(optionsWith(2, 0, true), 'A', 4000 * Second, 7) << bytesOf("00:40:00.00 ");
    QTest::newRow("field: only seconds without point")
        << BF::lineProtocolDigits(optionsWith(2, 0, true, true), 'A', 4000 * Second, 7) << bytesOf("  004000.00 ");
    QTest::newRow("field: only seconds blanked")
        << BF::lineProtocolDigits(optionsWith(2, 0x2000, true), 'A', 4000 * Second, 7) << bytesOf("   40:00.00 ");
    QTest::newRow("field: blank limit 0") << BF::lineProtocolDigits(cen, 'A', t6234, 0) << bytesOf("00:01:02.34 ");
    QTest::newRow("field: day wraps, magnitude only")
        << BF::lineProtocolDigits(cen, 'A', 86400 * Second + t6234, 7) << bytesOf("    1:02.34 ");

    // Time lines: 24 bytes, CR last.
    QTest::newRow("time row 0, bib 5, rank 1")
        << BF::lineProtocolTimeLine(cen, 0, 5, t6234, 1, 'A', 7) << bytesOf("005" "A" "    " "    1:02.34 " "01" " " "\r");
    QTest::newRow("time row 0, bib 999, rank 99")
        << BF::lineProtocolTimeLine(cen, 0, 999, t6234, 99, 'D', 7) << bytesOf("999" "D" "    " "    1:02.34 " "99" " " "\r");
    QTest::newRow("time row 0, bib 1000 and rank 100 are blank")
        << BF::lineProtocolTimeLine(cen, 0, 1000, t6234, 100, 'D', 7) << bytesOf("   " "D" "    " "    1:02.34 " "  " " " "\r");
    QTest::newRow("time row 0, bib 0 and rank 0 are blank")
        << BF::lineProtocolTimeLine(cen, 0, 0, t6234, 0, 'D', 7) << bytesOf("   " "D" "    " "    1:02.34 " "  " " " "\r");
    QTest::newRow("time row 0, state '0': a point, no rank, race precision")
        << BF::lineProtocolTimeLine(cen, 0, 12, t6234, 5, '0', 7) << bytesOf("012" "." "    " "    1:02.34 " "   " "\r");
    QTest::newRow("time row 0, running '1'")
        << BF::lineProtocolTimeLine(cen, 0, 1, t6234, 3, '1', 7) << bytesOf("001" "." "    " "    1:02    " "   " "\r");
    QTest::newRow("time row 0, negative unblanked")
        << BF::lineProtocolTimeLine(optionsWith(2, 0), 0, 0, -t6234, 0, 'D', 7) << bytesOf("   " "D" "    " "-0:01:02.34 " "   " "\r");
    QTest::newRow("time row 1, bib 1, rank 1")
        << BF::lineProtocolTimeLine(cen, 1, 1, t6234, 1, 'A', 7) << bytesOf("A" "001" "     " "    1:02.34 " "01" "\r");
    QTest::newRow("time row 3, bib 1000, rank 100")
        << BF::lineProtocolTimeLine(cen, 3, 1000, t6234, 100, 'A', 7) << bytesOf("C" "   " "     " "    1:02.34 " "  " "\r");
    QTest::newRow("time row 15, no bib, rank 2")
        << BF::lineProtocolTimeLine(cen, 15, 0, t6234, 2, 'A', 7) << bytesOf("O" "   " "     " "    1:02.34 " "02" "\r");
    QTest::newRow("time row 1, negative")
        << BF::lineProtocolTimeLine(cen, 1, 7, -(5 * Second + 30 * 500), 0, 'D', 7)
        << bytesOf("A" "007" "     " "      -5.30 " "  " "\r");
    QTest::newRow("time row 16 sends nothing") << BF::lineProtocolTimeLine(cen, 16, 1, t6234, 1, 'A', 7) << QByteArray();

    QTest::newRow("blank row 0") << BF::lineProtocolBlankLine(0) << QByteArray(23, ' ') + "\r";
    QTest::newRow("blank row 15") << BF::lineProtocolBlankLine(15) << "O" + QByteArray(22, ' ') + "\r";
    QTest::newRow("counter reset 2") << BF::lineProtocolClearLine(2u) << "C" "   " "C" + QByteArray(16, ' ') + "\r";
    QTest::newRow("counter reset, no index") << BF::lineProtocolClearLine(boost::none)
                                             << "L" "   " "C" + QByteArray(16, ' ') + "\r";
    QTest::newRow("counter 10 shows 0") << BF::lineProtocolCountLine(cen, 0, 10, t6234)
                                        << bytesOf("A" "   " "C" "     " "0" " " " 1:02.34 " "\r");
    QTest::newRow("counter 0 is blank") << BF::lineProtocolCountLine(cen, 1, 0, t6234)
                                        << bytesOf("B" "   " "C" "     " " " " " " 1:02.34 " "\r");
    QTest::newRow("counter 3") << BF::lineProtocolCountLine(cen, 1, 3, t6234) << bytesOf("B" "   " "C" "     " "3" " " " 1:02.34 " "\r");
    QTest::newRow("counter 11 has no digit") << BF::lineProtocolCountLine(cen, 1, 11, t6234)
                                             << bytesOf("B" "   " "C" "     " " " " " " 1:02.34 " "\r");
    QTest::newRow("lane without decimal") << BF::lineProtocolLaneLine(cen, 1, t6234) << bytesOf("B" "   " "." "       " " 1:02  " "\r");
    QTest::newRow("lane with decimal") << BF::lineProtocolLaneLine(optionsWith(2, 0x2000, false, false, true), 0, t6234)
                                       << bytesOf("A" "   " "." "       " " 1:02.3" "\r");
    QTest::newRow("value 123.4") << BF::lineProtocolValueLine(cen, 12, t6234, 123.4, 'A')
                                 << bytesOf("012" "A" "    " "    1:02.34 " "23" " " "\r");
    QTest::newRow("value, bib 1000 blank, state below A")
        << BF::lineProtocolValueLine(cen, 1000, t6234, 7.0, '1') << bytesOf("   " "." "    " "    1:02    " "07" " " "\r");
    QTest::newRow("value not a number is blank")
        << BF::lineProtocolValueLine(cen, 1, t6234, std::nan(""), 'A') << bytesOf("001" "A" "    " "    1:02.34 " "  " " " "\r");
    QTest::newRow("value negative is blank")
        << BF::lineProtocolValueLine(cen, 1, t6234, -3.0, 'A') << bytesOf("001" "A" "    " "    1:02.34 " "  " " " "\r");

    // Rank lines: 24 bytes each, a blank before each CR.
    QTest::newRow("rank, result: two lines")
        << BF::lineProtocolRankLines(cen, 7, t6234, qint64(4 * Second + 50 * 500), 'A', 3, 0)
        << "A" "007" + QByteArray(17, ' ') + "03" "\r"
               "  4" "     " "    1:02.34 " "50" " " "\r";
    QTest::newRow("rank, result, bib 1000 and rank 100 blank")
        << BF::lineProtocolRankLines(cen, 1000, t6234, boost::none, 'D', 100, 0)
        << "A" + QByteArray(22, ' ') + "\r"
               "  0" "     " "    1:02.34 " "00" " " "\r";
    QTest::newRow("rank, running: one line")
        << BF::lineProtocolRankLines(cen, 7, t6234, qint64(1234 * Second), '1', 3, 0)
        << bytesOf("234" "." "    " "    1:02    " "00" " " "\r");
    QTest::newRow("rank, show-jumping countdown runs")
        << BF::lineProtocolRankLines(cen, 7, t6234, boost::none, 'A', 3, 8)
        << bytesOf("  0" "." "    " "    1:02    " "00" " " "\r");
}

void TestDisplayboardFormat::lineProtocol()
{
    QFETCH(QByteArray, built);
    QFETCH(QByteArray, bytes);
    QCOMPARE(built, bytes);
    QVERIFY(!built.contains('\0'));
}

void TestDisplayboardFormat::lineProtocolOnTheWire()
{
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    m_race->timePrecision = 3;
    m_board->sendLineProtocolTime(2, 12, t6234, 4, 'A');
    m_board->clearLineProtocolRow(2);
    m_board->sendLineProtocolRank(7, t6234, boost::none, 'A', 3, 0);
    m_board->displayTimeByType(0, 4, 1, t6234, 2, 3, false);
    QCOMPARE(out.count(), 4);
    QCOMPARE(out.at(0).at(0).toByteArray(), bytesOf("B" "012" "     " "    1:02.3  " "04" "\r"));
    QCOMPARE(out.at(1).at(0).toByteArray(), "B" + QByteArray(22, ' ') + "\r");
    QCOMPARE(out.at(2).at(0).toByteArray(), "A" "007" + QByteArray(17, ' ') + "03" "\r"
                                                "  0" "     " "    1:02.3  " "00" " " "\r");
    // The time field of a result goes on its own row (0: no letter), the
    // line channel beside it as the rank.
    QCOMPARE(out.at(3).at(0).toByteArray(), bytesOf("   " "D" "    " "    1:02.3  " "03" " " "\r"));
}

void TestDisplayboardFormat::speedTrack()
{
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    SpeedTrackHalf a;
    a.bib = 12;
    a.runTime = t1020345;
    a.lapTime = qint64(5 * 500);
    a.finalTime = t6234;
    a.rank = 3;
    SpeedTrackHalf b;
    b.bib = BF::NoCompetitor;
    m_board->sendSpeedTrackRecord(&a, &b);
    QCOMPARE(out.count(), 1);
    // Blank, track A (bib and lap fields, run, lap and final times, rank), blank, track B, zero.
    const QByteArray record = QByteArray(" " "    " " 20345" " 0 5" " 102" "3 " " " "                    ")
        + QByteArray(1, '\0');
    QCOMPARE(record.size(), 43);
    QCOMPARE(out.at(0).at(0).toByteArray(), record + record + record);

    // Hidden hundredths and minutes of 0; a field not given keeps its text;
    // rank 100 has no room.
    a = SpeedTrackHalf();
    a.bib = 12;
    a.hideHundredths = true;
    a.runTime = t6234 - 60 * Second;
    a.rank = 100;
    m_board->sendSpeedTrackRecord(&a, nullptr);
    QCOMPARE(out.at(1).at(0).toByteArray().left(43),
             QByteArray(" " "    " "   2  " " 0 5" " 102" "  " " " "                    ") + QByteArray(1, '\0'));

    m_board->clearLineBuffer();
    QCOMPARE(out.at(2).at(0).toByteArray(), QByteArray(42, ' ') + QByteArray(1, '\0'));
}

void TestDisplayboardFormat::speedTrackResults()
{
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    DisplayboardCommand command;
    command.operation = 37;
    command.value3 = 12;
    command.value4 = BF::NoCompetitor;
    m_board->displayResultLine(command, 0);
    const QByteArray before = QByteArray(" " "    " "   000" "          " " " "                    ")
        + QByteArray(1, '\0');
    QCOMPARE(out.count(), 1);
    QCOMPARE(out.at(0).at(0).toByteArray(), before + before + before);

    // A stop result: run time, lap time, the result and the rank (none without a ranking).
    m_board->results.insert(12, t6234);
    m_board->runResult.RunTime = t1020345;
    m_board->runResult.LapNumber = 1;
    m_board->runResult.LapTime = qint64(5 * 500);
    m_board->runResult.BibNumber = 12;
    m_board->runResult.LogicalChannel = 65535;
    command.operation = 128;
    command.bib = 12;
    command.logicalChannel = 65535;
    m_board->displayResultLine(command, 0);
    const QByteArray after = QByteArray(" " "    " " 20345" " 0 5" " 102" "  " " " "                    ")
        + QByteArray(1, '\0');
    QCOMPARE(out.count(), 2);
    QCOMPARE(out.at(1).at(0).toByteArray(), after + after + after);

    // No result: nothing is sent.
    command.bib = 13;
    command.value3 = 13;
    m_board->displayResultLine(command, 0);
    QCOMPARE(out.count(), 2);
}

void TestDisplayboardFormat::timeData()
{
    FunctionDisplayboard::OptionalTicks base;
    qint64 penaltyTicks = -1;
    int precision = -1;
    double penaltySum = -1;
    DisplayboardCommand command;
    command.bib = 4;
    command.displayMode = 1;

    // No program, no events: the base time is present and 0.
    m_board->getTimeData(command, boost::none, &base, &penaltyTicks, &precision, &penaltySum);
    QCOMPARE(base, FunctionDisplayboard::OptionalTicks(0));
    QCOMPARE(penaltyTicks, qint64(-1));

    FakeProgram stopwatch;
    stopwatch.setProperty("state", 1);
    stopwatch.setProperty("timeValue", qint64(12345));
    m_race->otherProgramObjects[2] = &stopwatch;
    m_race->setProgramKind(2);
    m_board->getTimeData(command, boost::none, &base, nullptr, nullptr, nullptr);
    QCOMPARE(base, FunctionDisplayboard::OptionalTicks(12345));
    stopwatch.setProperty("state", 6);
    m_board->getTimeData(command, boost::none, &base, nullptr, nullptr, nullptr);
    QCOMPARE(base, FunctionDisplayboard::OptionalTicks(0));
    command.displayMode = 3; // the countdown shows the time in state 6 too
    m_board->getTimeData(command, boost::none, &base, nullptr, nullptr, nullptr);
    QCOMPARE(base, FunctionDisplayboard::OptionalTicks(12345));
    m_race->otherProgramObjects[2] = nullptr;

    FakeProgram jumping;
    jumping.setProperty("isFixedTime", true);
    jumping.setProperty("fixedTime", qint64(0));
    jumping.setProperty("currentTime", qint64(777));
    jumping.setProperty("currentPenalty1", 4.0);
    jumping.setProperty("currentPenalty2", 0.5);
    m_race->otherProgramObjects[4] = &jumping;
    m_race->setProgramKind(4);
    m_board->getTimeData(command, boost::none, &base, &penaltyTicks, &precision, &penaltySum);
    QCOMPARE(base, FunctionDisplayboard::OptionalTicks(777));
    QCOMPARE(penaltySum, 4.5);
    QCOMPARE(penaltyTicks, qint64(225000));
    jumping.setProperty("fixedTime", qint64(900));
    m_board->getTimeData(command, boost::none, &base, nullptr, nullptr, nullptr);
    QCOMPARE(base, FunctionDisplayboard::OptionalTicks(900));
    m_race->otherProgramObjects[4] = nullptr;
}

void TestDisplayboardFormat::twoTrackResultLine_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("stateA");
    QTest::addColumn<int>("stateB");
    QTest::addColumn<int>("bibB");
    QTest::addColumn<qint64>("timeA");
    QTest::addColumn<qint64>("timeB");
    QTest::addColumn<QByteArray>("bytes");

    const qint64 a = t6234;
    const qint64 b = t6234 + 50 * 500;
    QTest::newRow("128: the gap, with the bib of the slower")
        << 128 << 65535 << 2 << 2 << 9 << b << a << bytesOf("B" "005" "     " "       0.50 " "  " "\r");
    QTest::newRow("128: only track A, track B empty")
        << 128 << 65535 << 2 << 0 << int(BF::NoCompetitor) << a << qint64(-1)
        << bytesOf("B" "005" "     " "    1:02.34 " "  " "\r");
    QTest::newRow("129: the better time, equal shows track A")
        << 129 << 3 << 2 << 2 << 9 << a << a << "B" + QByteArray(22, ' ') + "\r" "B" "005" "     " "    1:02.34 " "  " "\r";
    QTest::newRow("130: the other time") << 130 << 1 << 2 << 2 << 9 << a << b
                                         << "B" + QByteArray(22, ' ') + "\r" "B" "009" "     " "    1:02.84 " "  " "\r";
    QTest::newRow("130: a track not finished sends nothing") << 130 << 1 << 2 << 1 << 9 << a << b << QByteArray();
    QTest::newRow("37 is not a result") << 37 << 1 << 2 << 2 << 9 << a << b << QByteArray();
}

void TestDisplayboardFormat::twoTrackResultLine()
{
    QFETCH(int, operation);
    QFETCH(int, channel);
    QFETCH(int, stateA);
    QFETCH(int, stateB);
    QFETCH(int, bibB);
    QFETCH(qint64, timeA);
    QFETCH(qint64, timeB);
    QFETCH(QByteArray, bytes);
    m_board->results.insert(5, timeA);
    if (timeB >= 0)
        m_board->results.insert(quint32(bibB), timeB);
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    DisplayboardCommand command;
    command.operation = operation;
    command.logicalChannel = channel;
    command.displayMode = 1;
    command.value1 = quint32(stateA);
    command.value2 = quint32(stateB);
    command.value3 = 5;
    command.value4 = quint32(bibB);
    m_board->sendLineProtocolResult(command, 2);
    QCOMPARE(sentBytes(out), bytes);
}

// ---------------------------------------------------------------------------
// Other makers

void TestDisplayboardFormat::makers_data()
{
    QTest::addColumn<QByteArray>("built");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("OSM6 row 0: 23 bytes")
        << BF::osm6Line(0, "ABCDEFGHIJKL") << QByteArray("\x01\x14S02\x02\x08" "A \x02" "BCDEFGHIJKL \x04");
    QTest::newRow("OSM6 row 10: ten line feeds, 33 bytes")
        << BF::osm6Line(10, "N") << QByteArray("\x01\x14S02\x02\x08\n\n\n\n\n\n\n\n\n\nN \x02            \x04");
    QTest::newRow("OSM6 long text is cut, control bytes blanked")
        << BF::osm6Line(1, QByteArray("X\x04yz\x02" "ABCDEFGHIJKLMNOP"))
        << QByteArray("\x01\x14S02\x02\x08\nX \x02 yz ABCDEFG \x04");
    QTest::newRow("OSM6 empty text") << BF::osm6Line(0, QByteArray())
                                     << QByteArray("\x01\x14S02\x02\x08  \x02            \x04");
    QTest::newRow("OSM6 row 11 sends nothing") << BF::osm6Line(11, "A") << QByteArray();

    QTest::newRow("Gemini clear: form feed") << BF::geminiClear() << QByteArray("\x01\x02\x0C\x04");
    QTest::newRow("Gemini result at CEN, bib 5")
        << BF::geminiTime(5, t6234 + 250, 2, 'S') << QByteArray("\x01\x14S02\x02\x08" "005\x02" "00:01:02.345\x04");
    QTest::newRow("Gemini running at DMIL: 03, last three blank")
        << BF::geminiTime(1, t6234, 0, 'R') << QByteArray("\x01\x14R03\x02\x08" "001\x02" "00:01:02.   \x04");
    QTest::newRow("Gemini bib 1000 is blank, 24 bytes kept")
        << BF::geminiTime(1000, t1020345, 2, 'S') << QByteArray("\x01\x14S02\x02\x08   \x02" "01:02:03.450\x04");
    QTest::newRow("Gemini bib 0 is blank")
        << BF::geminiTime(0, 0, 3, 'S') << QByteArray("\x01\x14S02\x02\x08   \x02" "00:00:00.000\x04");

    const BF::TimeOptions plain = optionsWith(2, 0);
    QTest::newRow("Telecron clear")
        << BF::telecronClear() << QByteArray("\x1E\x00\xAA\xAA\xAA\xAA\xAA\xAA\xF0", 9);
    QTest::newRow("Telecron 1:02:03.45, bib 7")
        << BF::telecronTime(plain, 7, t1020345, '1') << QByteArray("\x1E\x00\x45\x03\x02\x01\x7A\xAA\xF0", 9);
    QTest::newRow("Telecron bib 1000 is four blanks")
        << BF::telecronTime(plain, 1000, t1020345, '1') << QByteArray("\x1E\x00\x45\x03\x02\x01\xAA\xAA\xF0", 9);
    QTest::newRow("Telecron bib 123")
        << BF::telecronTime(plain, 123, t1020345, '1') << QByteArray("\x1E\x00\x45\x03\x02\x01\x3A\x12\xF0", 9);
    QTest::newRow("Telecron running blanks leading zeros and hundredths")
        << BF::telecronTime(optionsWith(2), 7, t6234, '0') << QByteArray("\x1E\x00\xAA\x02\xA1\xAA\x7A\xAA\xF0", 9);
    QTest::newRow("Telecron DEC blanks one digit")
        << BF::telecronTime(optionsWith(3, 0), 7, t6234, '1') << QByteArray("\x1E\x00\x3A\x02\x01\x00\x7A\xAA\xF0", 9);
    QTest::newRow("Telecron only seconds: 4000 s in pairs")
        << BF::telecronTime(optionsWith(2, 0, true), 7, 4000 * Second, '1')
        << QByteArray("\x1E\x00\x00\x00\x40\x00\x7A\xAA\xF0", 9);

    QTest::newRow("VR975 clear") << BF::vr975Clear() << QByteArray("\x02" "13        \n");
    QTest::newRow("VR975 CEN") << BF::vr975Time(t6234, 2, false, false) << QByteArray("\x02" "13 1:02.34\n");
    QTest::newRow("VR975 CEN running") << BF::vr975Time(t6234, 2, true, false) << QByteArray("\x02" "13 1:02.  \n");
    QTest::newRow("VR975 SEC") << BF::vr975Time(t1020345, 5, false, false) << QByteArray("\x02" "13 1:02:03\n");
    QTest::newRow("VR975 unknown precision is DEC") << BF::vr975Time(t6234, 9, false, false)
                                                    << QByteArray("\x02" "13" "  1:02.3" "\n");

    QTest::newRow("Longines clear: D byte and the trailer")
        << BF::longinesClear() << QByteArray("$CST>\x00\x07" "D      \x04", 15);
    QTest::newRow("Longines CEN 0:01:02.34: high-bit digits, checksum 0x4E")
        << BF::longinesTime(t6234, 2, false, false, false)
        << QByteArray("$CST>\x00\x07" "D0\xB0\xB0" "1\xB0" "234\x4E", 17);
    QTest::newRow("Longines SEC: no mark on the seconds")
        << BF::longinesTime(t6234, 5, false, false, false) << QByteArray("$CST>\x00\x07" "D0\xB0\xB0" "102  \xA7", 17);

    QTest::newRow("Omega clear: 25 bytes")
        << BF::omegaClear() << QByteArray("\x01\x13N F$\x02\x10" "0000            \x04");
    QTest::newRow("Omega CEN") << BF::omegaTime(t6234, 2, false, false, false)
                               << QByteArray("\x01\x13N F$\x02\x10" "0000    1:02.34 \x04");
    QTest::newRow("Omega running without decimal")
        << BF::omegaTime(t6234, 2, true, false, false) << QByteArray("\x01\x13R F$\x02\x10" "0000    1:02.   \x04");
    QTest::newRow("Omega running with decimal")
        << BF::omegaTime(t6234, 2, true, true, false) << QByteArray("\x01\x13R F$\x02\x10" "0000    1:02.3  \x04");
}

void TestDisplayboardFormat::makers()
{
    QFETCH(QByteArray, built);
    QFETCH(QByteArray, bytes);
    QCOMPARE(built.toHex(' '), bytes.toHex(' '));
}

void TestDisplayboardFormat::makersOnTheWire()
{
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    m_board->visualizationMode = 0;
    m_board->sendClearLongines();
    m_board->sendTimeLongines(t6234, 2, false, false);
    m_board->sendClearOmega();
    m_board->sendTimeOmega(t6234, 2, false, false);
    m_board->sendClearGemini();
    m_board->sendTimeTelecron(7, t1020345, '1');
    m_board->sendTimeVR975(t6234, 2, false, false);
    m_board->sendOsm6Line(0, "ABCDEFGHIJKL");
    QCOMPARE(out.count(), 8);
    // Clear frames carry the ETX trailer, time frames go without it.
    QCOMPARE(out.at(0).at(0).toByteArray(), checkedFrame(QByteArray("$CST>\x00\x07" "D      \x04", 15)));
    QCOMPARE(out.at(1).at(0).toByteArray(), QByteArray("$CST>\x00\x07" "D0\xB0\xB0" "1\xB0" "234\x4E", 17));
    QCOMPARE(out.at(2).at(0).toByteArray(), checkedFrame(QByteArray("\x01\x13N F$\x02\x10" "0000            \x04")));
    QCOMPARE(out.at(3).at(0).toByteArray(), QByteArray("\x01\x13N F$\x02\x10" "0000    1:02.34 \x04"));
    QCOMPARE(out.at(4).at(0).toByteArray(), QByteArray("\x01\x02\x0C\x04"));
    QCOMPARE(out.at(5).at(0).toByteArray(), QByteArray("\x1E\x00\x45\x03\x02\x01\x7A\xAA\xF0", 9));
    QCOMPARE(out.at(6).at(0).toByteArray(), QByteArray("\x02" "13 1:02.34\n"));
    QCOMPARE(out.at(7).at(0).toByteArray(), QByteArray("\x01\x14S02\x02\x08" "A \x02" "BCDEFGHIJKL \x04"));
}

void TestDisplayboardFormat::pendrelText()
{
    QCOMPARE(BF::pendrelClear(), QStringLiteral("      "));
    // A blanked colon becomes the narrow blank.
    QCOMPARE(BF::pendrelTime(t6234, 5, false, false), QString::fromUtf8(" \xC3\xBF 1:02"));
    QCOMPARE(BF::pendrelTime(t6234, 3, false, false), QStringLiteral(" 1:02.3"));
    QCOMPARE(BF::pendrelTime(t6234, 2, true, false), QStringLiteral("1:02.  "));
}

// ---------------------------------------------------------------------------
// Text-tab writers

void TestDisplayboardFormat::textTabTime_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<int>("precision");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("withoutPoint");
    QTest::addColumn<bool>("onlySeconds");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QStringList>("texts");

    const uint running = 8192;
    QTest::newRow("DMIL") << "time" << 0 << running << false << false << t6234 << QStringList{"0|0|1:02.3400"};
    QTest::newRow("MIL") << "time" << 1 << running << false << false << t6234 << QStringList{"0|0| 1:02.340"};
    QTest::newRow("CEN: a blank column, then eight characters")
        << "time" << 2 << running << false << false << t6234 << QStringList{"0|0| ", "0|1| 1:02.34"};
    QTest::newRow("CEN negative: nine characters from the hours' colon")
        << "time" << 2 << running << false << false << -t6234 << QStringList{"0|0| -1:02.34"};
    QTest::newRow("CEN only seconds: no blank column")
        << "time" << 2 << running << false << true << t6234 << QStringList{"0|0|    62.34"};
    QTest::newRow("CEN stopwatch mode") << "time" << 2 << uint(0x4020) << false << false << t6234
                                        << QStringList{"0|0| ", "0|1|01:02.34"};
    QTest::newRow("DEC") << "time" << 3 << running << false << false << t6234 << QStringList{"0|0|   1:02.3"};
    QTest::newRow("SEC: a blank column") << "time" << 5 << running << false << false << t1020345
                                         << QStringList{"0|0| ", "0|1| 1:02:03"};
    QTest::newRow("SEC without point: no blank column, six digits")
        << "time" << 5 << running << true << false << t1020345 << QStringList{"0|0|   010203"};
    QTest::newRow("running SEC without point") << "running" << 5 << running << true << false << t1020345
                                               << QStringList{"0|0|   010203"};
    QTest::newRow("precision 4: nine blanks") << "time" << 4 << running << false << false << t6234
                                              << QStringList{"0|0|         "};
    QTest::newRow("no time: the frame is empty") << "time" << 0 << running << false << false << qint64(-1)
                                                  << QStringList{"0|0|"};
    QTest::newRow("running DMIL without decimal")
        << "running" << 0 << running << false << false << t6234 << QStringList{"0|0|1:02.    "};
    QTest::newRow("running CEN shifted, no blank written")
        << "running" << 2 << running << false << false << t6234 << QStringList{"0|1| 1:02.  "};
    QTest::newRow("running CEN negative") << "running" << 2 << running << false << false << -t6234
                                          << QStringList{"0|0| -1:02.  "};
    QTest::newRow("running SEC shifted") << "running" << 5 << running << false << false << t1020345
                                         << QStringList{"0|1| 1:02:03"};
    QTest::newRow("running DEC") << "running" << 3 << running << false << false << t6234
                                 << QStringList{"0|0|   1:02. "};
    QTest::newRow("running precision 4") << "running" << 4 << running << false << false << t6234
                                         << QStringList{"0|0|         "};
}

void TestDisplayboardFormat::textTabTime()
{
    QFETCH(QString, writer);
    QFETCH(int, precision);
    QFETCH(uint, mode);
    QFETCH(bool, withoutPoint);
    QFETCH(bool, onlySeconds);
    QFETCH(qint64, time);
    QFETCH(QStringList, texts);
    m_board->visualizationMode = mode;
    m_board->isTimeWithoutPoint = withoutPoint;
    m_race->isOnlySeconds = onlySeconds;
    QSignalSpy mirror(m_board.get(), &DeviceDisplayboard::displayboardDataInternal);
    const FunctionDisplayboard::OptionalTicks value = time == -1 ? FunctionDisplayboard::OptionalTicks() : time;
    if (writer == QLatin1String("time"))
        m_board->displayTime(0, value, 9 * 256, precision, 0, boost::none, boost::none, false);
    else
        m_board->displayRunningTime(0, value, 9 * 256, precision, 0, boost::none);
    QCOMPARE(mirrored(mirror), texts);
}

// ---------------------------------------------------------------------------
// Graphic writers

void TestDisplayboardFormat::graphicTime_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("precision");
    QTest::addColumn<uint>("font");
    QTest::addColumn<bool>("onlySeconds");
    QTest::addColumn<int>("program");
    QTest::addColumn<QString>("drawn");

    QTest::newRow("graphic CEN") << "time" << 1 << 2 << 4u << false << 255
                                 << QString::fromUtf8("1 10,24 f4 op128 [  \xC3\xBF 1:02.34]");
    QTest::newRow("LED board maps the position") << "time" << 13 << 2 << 4u << false << 255
                                                 << QString::fromUtf8("13 14,32 f4 op128 [  \xC3\xBF 1:02.34]");
    QTest::newRow("text variant does not map") << "timeText" << 13 << 2 << 4u << false << 255
                                               << QString::fromUtf8("13 10,24 f4 op128 [  \xC3\xBF 1:02.34]");
    QTest::newRow("font 2 with only seconds moves 4 left") << "time" << 1 << 3 << 2u << true << 255
                                                           << QString::fromUtf8("1 6,24 f2 op128 [\xC3\xBF\xC3\xBF    62.3]");
    QTest::newRow("backup race is SEC") << "time" << 1 << 2 << 4u << false << 11
                                        << QString::fromUtf8("1 10,24 f4 op128 [  \xC3\xBF 1:02]");
    QTest::newRow("running CEN: no decimals, two blanks") << "running" << 1 << 2 << 4u << false << 255
                                                          << QString::fromUtf8("1 10,24 f4 op128 [  \xC3\xBF 1:02.  ]");
    QTest::newRow("running SEC") << "running" << 1 << 5 << 4u << false << 255
                                 << QString::fromUtf8("1 10,24 f4 op128 [  \xC3\xBF 1:02]");
    QTest::newRow("precision 4: nine blanks") << "time" << 1 << 4 << 4u << false << 255
                                              << QStringLiteral("1 10,24 f4 op128 [         ]");
}

void TestDisplayboardFormat::graphicTime()
{
    QFETCH(QString, writer);
    QFETCH(int, type);
    QFETCH(int, precision);
    QFETCH(uint, font);
    QFETCH(bool, onlySeconds);
    QFETCH(int, program);
    QFETCH(QString, drawn);
    m_race->setProgramKind(uint(program));
    QSignalSpy draw(m_board.get(), &DeviceDisplayboard::drawText);
    const boost::optional<quint8> only(quint8(onlySeconds ? 1 : 0));
    if (writer == QLatin1String("time"))
        m_board->drawGraphicTime(type, 10, 24, 128, precision, font, 0, t6234, 0, only);
    else if (writer == QLatin1String("timeText"))
        m_board->drawGraphicTimeText(type, 10, 24, 128, precision, font, 0, t6234, 0, only);
    else
        m_board->drawGraphicRunningTime(type, 10, 24, 128, precision, font, 0, t6234, 0, only);
    QCOMPARE(drawings(draw), QStringList{drawn});
}

// ---------------------------------------------------------------------------
// Time field by display type

void TestDisplayboardFormat::timeByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("precision");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("withDecimal");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("drawCount");
    QTest::addColumn<QString>("drawn");

    QTest::newRow("text tab CEN result: blank column, signed time")
        << 0 << 1 << 2 << false << false << QStringList{"2|0| ", "2|1|+1:02.34"} << 0 << QString();
    QTest::newRow("text tab DMIL result: the sign falls in the cut lead") << 0 << 1 << 0 << false << false << QStringList{"2|0|1:02.3400"} << 0
                                          << QString();
    QTest::newRow("text tab CEN running") << 0 << 1 << 2 << true << false << QStringList{"2|1|+1:02.  "} << 0
                                          << QString();
    QTest::newRow("text tab MIL running with decimal")
        << 0 << 1 << 1 << true << true << QStringList{"2|0|+1:02.3  "} << 0 << QString();
    QTest::newRow("text tab precision 4: nine blanks")
        << 0 << 1 << 4 << false << false << QStringList{"2|0|         "} << 0 << QString();
    QTest::newRow("line protocol") << 4 << 1 << 2 << false << false << QStringList{"2|0|" "   " "     " "    1:02.34 " "03"}
                                   << 0 << QString();
    QTest::newRow("graphic, two units") << 1 << 2 << 2 << false << false << QStringList{} << 1
                                       << QStringLiteral("1 0,48 f4 op128");
    QTest::newRow("graphic, three units: nothing") << 1 << 3 << 2 << false << false << QStringList{} << 0 << QString();
    QTest::newRow("LED graphic, two units, mapped") << 13 << 2 << 2 << true << false << QStringList{} << 1
                                                    << QStringLiteral("13 0,64 f4 op128");
    QTest::newRow("LED tab: nothing") << 15 << 1 << 2 << false << false << QStringList{} << 0 << QString();
}

void TestDisplayboardFormat::timeByType()
{
    QFETCH(int, type);
    QFETCH(int, units);
    QFETCH(int, precision);
    QFETCH(bool, running);
    QFETCH(bool, withDecimal);
    QFETCH(QStringList, texts);
    QFETCH(int, drawCount);
    QFETCH(QString, drawn);
    m_board->isRunningTimeWithDecimal = withDecimal;
    QSignalSpy mirror(m_board.get(), &DeviceDisplayboard::displayboardDataInternal);
    QSignalSpy draw(m_board.get(), &DeviceDisplayboard::drawText);
    m_board->displayTimeByType(2, type, units, t6234, precision, 3, running);
    QCOMPARE(mirrored(mirror), texts);
    QCOMPARE(draw.count(), drawCount);
    if (drawCount) {
        QVERIFY2(drawings(draw).first().startsWith(drawn), qPrintable(drawings(draw).first()));
        QVERIFY2(draw.first().at(3).toString().contains(QLatin1String("1:02")), qPrintable(drawings(draw).first()));
    }
}

// ---------------------------------------------------------------------------
// Bib and time field

void TestDisplayboardFormat::numberField_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<uint>("bib");
    QTest::addColumn<int>("precision");
    QTest::addColumn<bool>("gap");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<int>("fill");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("CEN") << 0 << t6234 << 12u << 2 << false << false << 0
                         << QByteArray("12 \xFF\xFF" "1\xFE" "02\xFD" "34  ");
    QTest::newRow("bib 1000 shows dashes") << 0 << t6234 << 1000u << 2 << false << false << 0
                                           << QByteArray("---\xFF\xFF" "1\xFE" "02\xFD" "34  ");
    QTest::newRow("below ten seconds: zero and colon blanked") << 0 << qint64(5 * Second + 30 * 500) << 7u << 2 << false
                                                                << false << 0
                                                                << QByteArray("7  \xFF\xFF \xFF 5\xFD" "30  ");
    QTest::newRow("cut decimals") << 0 << t6234 << 12u << 2 << false << true << 0
                                  << QByteArray("12 \xFF\xFF" "1\xFE" "02\xFD    ");
    QTest::newRow("MIL: a narrow blank first") << 0 << t6234 << 3u << 1 << false << false << 0
                                               << QByteArray("3  \xFF\xFF" "\xFF" "02\xFD" "340 ");
    QTest::newRow("LED tab") << 15 << t6234 << 12u << 2 << false << false << 0
                             << QByteArray("12  \xFF" "1\xFE" "02\xFD" "34  ");
}

void TestDisplayboardFormat::numberField()
{
    QFETCH(int, type);
    QFETCH(qint64, time);
    QFETCH(uint, bib);
    QFETCH(int, precision);
    QFETCH(bool, gap);
    QFETCH(bool, cut);
    QFETCH(int, fill);
    QFETCH(QByteArray, text);
    QSignalSpy mirror(m_board.get(), &DeviceDisplayboard::displayboardDataInternal);
    QSignalSpy draw(m_board.get(), &DeviceDisplayboard::drawText);
    m_board->displayNumberField(type, 1, time, bib, precision, gap, cut, char(fill));
    if (type == 15) {
        QCOMPARE(draw.count(), 1);
        QCOMPARE(draw.first().at(2).toInt(), 16);
        QCOMPARE(draw.first().at(5).toUInt(), 3u);
        QCOMPARE(draw.first().at(3).toString().toLatin1().toHex(' '), text.toHex(' '));
    } else {
        QCOMPARE(mirror.count(), 1);
        QCOMPARE(mirror.first().at(2).toString().toLatin1().toHex(' '), text.toHex(' '));
    }
}

// ---------------------------------------------------------------------------
// Sample times and names

void TestDisplayboardFormat::sampleTime_data()
{
    QTest::addColumn<uint>("width");
    QTest::addColumn<int>("precision");
    QTest::addColumn<bool>("digits");
    QTest::addColumn<QString>("text");
    QTest::newRow("width 9, DMIL") << 9u << 0 << false << "4:56.7890";
    QTest::newRow("width 9, CEN: a leading colon is blank") << 9u << 2 << false << " 34:56.78";
    QTest::newRow("width 12, SEC: padded both sides") << 12u << 5 << false << "  12:34:56  ";
    QTest::newRow("width 0, DEC, digits only") << 0u << 3 << true << "1234567";
    QTest::newRow("width capped at 29") << 40u << 0 << true << QString(10, QLatin1Char(' ')) + "1234567890"
                                                                  + QString(9, QLatin1Char(' '));
}

void TestDisplayboardFormat::sampleTime()
{
    QFETCH(uint, width);
    QFETCH(int, precision);
    QFETCH(bool, digits);
    QFETCH(QString, text);
    QCOMPARE(FunctionDisplayboard::getSampleTime(width, precision, digits), text);
}

void TestDisplayboardFormat::fitName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("shown");
    QTest::newRow("cut inside the first name after one letter") << "ROSSI MARIO" << 0 << 7 << "ROSSI  " << 7;
    QTest::newRow("cut inside a word") << "ROSSI MARIO" << 0 << 9 << "ROSSI MA." << 9;
    QTest::newRow("cut at a blank") << "ROSSI MARIO" << 0 << 5 << "ROSSI" << 5;
    QTest::newRow("fits: padded") << "BO" << 0 << 5 << "BO   " << 2;
    QTest::newRow("non-Latin name") << QString::fromUtf8("\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2 \xD0\x98")
                                    << 0 << 4 << QString::fromUtf8("\xD0\x98\xD0\xB2\xD0\xB0.") << 4;
    QTest::newRow("graphic: cut by dots, font 1") << "ABCDEFGHIJ" << 1 << 30 << "ABCD." << 10;
    QTest::newRow("zero width") << "ABC" << 0 << 0 << "" << 0;
}

void TestDisplayboardFormat::fitName()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(int, width);
    QFETCH(QString, out);
    QFETCH(int, shown);
    QString fitted;
    QCOMPARE(m_board->fitName(name, fitted, width, type, 1, false), shown);
    QCOMPARE(fitted, out);
}

void TestDisplayboardFormat::clearers()
{
    QSignalSpy mirror(m_board.get(), &DeviceDisplayboard::displayboardDataInternal);
    QSignalSpy rects(m_board.get(), &DeviceDisplayboard::resetRect);
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    m_board->clearTabRow(1);
    m_board->clearDoubleTabRow(2);
    m_board->clearWideTabRow(3);
    QCOMPARE(mirrored(mirror), (QStringList{"1|0|" + QString(9, ' '), "2|0|" + QString(18, ' '),
                                            "3|0|" + QString(36, ' ')}));
    m_board->clearRowByType(2, 1, 3);
    QCOMPARE(rects.count(), 0);
    m_board->clearRowByType(2, 13, 2);
    QCOMPARE(rects.count(), 1);
    // 180 wide and 24 high at y 48, in the LED board's dots.
    QCOMPARE(rects.first(), (QList<QVariant>{0, 64, 256, 32, 0u}));
    out.clear();
    m_board->clearRowByType(4, 4, 1);
    QCOMPARE(sentBytes(out), bytesOf("D                      \r"));
    m_board->clearRowByType(4, 15, 1);
    QCOMPARE(out.count(), 1);
}

void TestDisplayboardFormat::nameCache()
{
    QSignalSpy draw(m_board.get(), &DeviceDisplayboard::drawText);
    DisplayboardNameField field;
    field.subRow = 5 * 3 + 0;
    field.displayType = 1;
    field.font = 3;
    field.width = 200;
    m_board->displayName(7, boost::none, 1, field); // the forerunner, without a bib
    m_board->displayName(7, boost::none, 1, field);
    QCOMPARE(draw.count(), 1);
    QCOMPARE(draw.first().at(3).toString(), QStringLiteral("Forerunner"));
    QCOMPARE(draw.first().at(2).toInt(), 120);

    field.subRow = 5 * 3 + 2;
    m_board->displayName(7, boost::none, 1, field);
    field.subRow = 5 * 3 + 1;
    m_board->displayName(7, boost::none, 1, field);
    QCOMPARE(draw.count(), 3);
    m_board->dropRowNames(5, true, false, true);
    QVERIFY(m_board->cachedName(15).isEmpty());
    QCOMPARE(m_board->cachedName(16), QStringLiteral("Forerunner"));
    QVERIFY(m_board->cachedName(17).isEmpty());
    field.subRow = 15;
    m_board->displayName(7, boost::none, 1, field);
    QCOMPARE(draw.count(), 4);

    // A group display shows no name and forgets the cached one; an operation
    // below 128 ends with the empty drawing that publishes the changes.
    field.subRow = 16;
    field.op = 0;
    m_board->displayName(4, 3u, 1, field);
    QVERIFY(m_board->cachedName(16).isEmpty());
    QCOMPARE(draw.count(), 5);
    QCOMPARE(draw.last().at(3).toString(), QString());
}

void TestDisplayboardFormat::namesOnTextTabs()
{
    QSignalSpy mirror(m_board.get(), &DeviceDisplayboard::displayboardDataInternal);
    DisplayboardNameField field;
    field.subRow = 2 * 3;
    field.displayType = 0;
    field.x = 4;
    field.width = 6;
    field.clear = 1;
    field.clearWidth = 8;
    m_board->displayName(7, boost::none, 1, field);
    QCOMPARE(mirrored(mirror), (QStringList{"2|4|        ", "2|4|Forer."}));

    // Other types only give the text back.
    QString text;
    field.displayType = 12;
    field.out = &text;
    field.clear = 0;
    field.width = 12;
    m_board->displayName(7, boost::none, 1, field);
    QCOMPARE(text, QStringLiteral("Forerunner  "));
}

// ---------------------------------------------------------------------------
// Look-ups

void TestDisplayboardFormat::rankingPosition()
{
    m_race->setProgramKind(2);
    boost::optional<unsigned> kind;
    QCOMPARE(m_board->getRankingPosition(5, 65535, 1, QVariant(), boost::none, &kind, nullptr, nullptr, nullptr,
                                         nullptr),
             1u);
    QCOMPARE(kind, boost::optional<unsigned>(0u));
    QCOMPARE(m_board->getRankingPosition(5, 65535, 1, QVariant(), 4u, &kind, nullptr, nullptr, nullptr, nullptr), 4u);
    QCOMPARE(m_board->getRankingPosition(5, 3, 1, QVariant(), boost::none, &kind, nullptr, nullptr, nullptr, nullptr),
             3u);
    QCOMPARE(kind, boost::optional<unsigned>(1u));
    QCOMPARE(m_board->getRankingPosition(5, 0, 1, QVariant(), boost::none, &kind, nullptr, nullptr, nullptr, nullptr),
             0u);
    QVERIFY(!kind);

    // Without a ranking a lap shows its number and the stop shows nothing.
    m_race->setProgramKind(0);
    QCOMPARE(m_board->getRankingPosition(5, 2, 1, QVariant(), boost::none, &kind, nullptr, nullptr, nullptr, nullptr),
             2u);
    QCOMPARE(kind, boost::optional<unsigned>(1u));
    QCOMPARE(m_board->getRankingPosition(5, 65535, 1, QVariant(), boost::none, &kind, nullptr, nullptr, nullptr,
                                         nullptr),
             0u);
    QVERIFY(!kind);

    // A swimmer at the start without a ranking: no leader, nothing else.
    m_race->setProgramKind(5);
    FunctionDisplayboard::RankingPtr leader = rankingRow(1);
    FunctionDisplayboard::RankingPtr next = rankingRow(1);
    QCOMPARE(m_board->getRankingPosition(5, 0, 1, QVariant(), boost::none, &kind, nullptr, &leader, nullptr, &next),
             0u);
    QVERIFY(!leader);
    QVERIFY(!next);
}

void TestDisplayboardFormat::hasRankingPosition()
{
    // No ranking thread: the rows come from the board's stand-in look-up.
    RankingsListModelEx ranking(m_race.get(), QVariant(), true, true);
    m_board->rankingModel = &ranking;
    m_board->rows = {rankingRow(3), rankingRow(3), rankingRow(3), rankingRow(2)};
    ranking.isEnabled = false;
    QVERIFY(!m_board->hasRankingPosition(1, QVariant())); // not enabled
    ranking.isEnabled = true;
    QVERIFY(m_board->hasRankingPosition(4, QVariant()));
    QVERIFY(!m_board->hasRankingPosition(5, QVariant()));
    m_board->maxScrollIndex = 3;
    QVERIFY(!m_board->hasRankingPosition(4, QVariant()));
    QVERIFY(m_board->hasRankingPosition(3, QVariant()));
    // Swimming: a row counts only on the leader's lap.
    m_board->maxScrollIndex = 0;
    m_race->setProgramKind(5);
    QVERIFY(m_board->hasRankingPosition(3, QVariant()));
    QVERIFY(!m_board->hasRankingPosition(4, QVariant()));
    m_board->rankingModel = nullptr;
}

void TestDisplayboardFormat::trackFlag()
{
    constexpr int red = 0x20000000;
    constexpr int blue = 0x40000000;
    QCOMPARE(m_board->getTrackFlag(1u, 1u), 0);
    FakeProgram dual;
    dual.setProperty("leftTrackSideDisplayboard", red);
    m_race->otherProgramObjects[6] = &dual;
    m_race->setProgramKind(6);
    QCOMPARE(m_board->getTrackFlag(1u, 1u), red); // not reversed
    dual.setProperty("isReverseTrack", true);
    dual.setProperty("currentChannelA", 2);
    dual.setProperty("currentChannelB", 3);
    QCOMPARE(m_board->getTrackFlag(1u, 1u), blue); // n = 2: even swaps the sides
    dual.setProperty("currentChannelA", 1);
    QCOMPARE(m_board->getTrackFlag(1u, 1u), red);
    // Track A's display pause holds it one channel back.
    m_board->pauseTimer(0)->setCount(50);
    QCOMPARE(m_board->getTrackFlag(1u, 1u), blue);
    m_board->pauseTimer(0)->stop();
    dual.setProperty("isDeletedA", red);
    QCOMPARE(m_board->getTrackFlag(1u, 1u), red); // only track B: n = 3
    QCOMPARE(m_board->getTrackFlag(boost::none, 1u), red);
    dual.setProperty("isHandleHalfTurn", true);
    dual.setProperty("isDeletedA", 0);
    dual.setProperty("currentChannelA", 2);
    QCOMPARE(m_board->getTrackFlag(1u, 1u), red);
    m_race->otherProgramObjects[6] = nullptr;
}

void TestDisplayboardFormat::swimmingLane()
{
    FakeProgram swimming;
    swimming.laneBibs.insert(3 * 100 + 4, 21);
    swimming.setProperty("totalLanes", 6);
    m_race->otherProgramObjects[5] = &swimming;
    m_race->setProgramKind(5);
    QCOMPARE(m_board->findSwimmingLaneOf(21u, 3), boost::optional<quint32>(4u));
    QVERIFY(!m_board->findSwimmingLaneOf(22u, 3));
    QVERIFY(!m_board->findSwimmingLaneOf(boost::none, 3));

    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    swimming.fromZero = true;
    m_board->displaySwimmingLaneDigit(2);
    m_board->displaySwimmingLaneDigit(6);
    QCOMPARE(out.at(0).at(0).toByteArray(), QByteArray("\x01\x14S02\x02\x08\n\n" "2 \x02            \x04"));
    QCOMPARE(out.at(1).at(0).toByteArray(), QByteArray("\x01\x14S02\x02\x08\n\n\n\n\n\n  \x02            \x04"));
    m_race->otherProgramObjects[5] = nullptr;
}

void TestDisplayboardFormat::osm6Rows()
{
    // A dual-timer row without a swimming program labels lane l as l + 1.
    FakeProgram dual;
    dual.setProperty("lane1Bib", 5);
    dual.setProperty("lane2Bib", 9);
    m_race->otherProgramObjects[6] = &dual;
    m_race->setProgramKind(6);
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    m_board->displayNumberRankPenalty(0, 9, 1, 2, t6234, boost::none, 0, QVariant(), QVariant(), false);
    m_board->displayNumberRankPenalty(0, 5, 1, 0, t6234, boost::none, 1, QVariant(), QVariant(), false);
    m_board->displayNumberRankPenalty(0, 5, 1, 0, t6234, boost::none, 3, QVariant(), QVariant(), false);
    QCOMPARE(out.count(), 2);
    QCOMPARE(out.at(0).at(0).toByteArray(), QByteArray("\x01\x14S02\x02\x08\n" "2 \x02" " 2  1:02.34" " \x04"));
    QCOMPARE(out.at(1).at(0).toByteArray(), QByteArray("\x01\x14S02\x02\x08" "1 \x02" "    1:02.  " " \x04"));
    m_race->otherProgramObjects[6] = nullptr;

    // Other races: number and rank, time, name; ranking rows come from the renderers.
    m_race->setProgramKind(0);
    out.clear();
    m_board->displayNumberRankPenalty(7, 12, 1, 3, t6234, boost::none, 0, QVariant(), QVariant(), false);
    QCOMPARE(out.count(), 3);
    QCOMPARE(out.at(0).at(0).toByteArray(), QByteArray("\x01\x14S02\x02\x08" "N \x02   12 R   3 \x04"));
    QCOMPARE(out.at(1).at(0).toByteArray(), QByteArray("\x01\x14S02\x02\x08\n" "  \x02" "   1:02.34 " " \x04"));
    QCOMPARE(out.at(2).at(0).toByteArray(), QByteArray("\x01\x14S02\x02\x08\n\n" "F \x02" "orerunner   \x04"));
    QVERIFY(PendingCalls::take().contains(QStringLiteral("FunctionDisplayboard::displayOsm6RankingRows  ")));
}

QTEST_MAIN(TestDisplayboardFormat)
#include "tst_displayboardformat.moc"
