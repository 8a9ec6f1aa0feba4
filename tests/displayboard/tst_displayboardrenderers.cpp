// What results, rankings and running times put on the boards: the result
// engine by operation, display mode, program and board family, its serial
// path, the ranking rows over a ranking fixture, and the refresh members of
// the running displays under their guards at a fixed clock.

#include "boardframes.h"
#include "cyclicdisplayboard.h"
#include "event.h"
#include "kov3enum.h"
#include "ranking.h"
#include "result.h"
#include "runningrace.h"
#include "serial.h"
#include "tickclock.h"
#include "timetobeatthread.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using namespace Vq::Kov3::UI;
using K = Vq::Kov3::UI::Kov3Enum;

namespace {

constexpr qint64 Second = 50000;
constexpr qint64 t6234 = 62 * Second + 34 * 500; // 1:02.34
constexpr qint64 t7000 = 70 * Second;            // 1:10.00
constexpr qint64 t12500 = 125 * Second;          // 2:05.00

class FixedClock : public TickClock::Source
{
public:
    QDateTime wallClock() const override { return QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC); }
    qint64 monotonicNanoseconds() const override { return 0; }
};

// A program object of another program: what the board reads is set by the test.
class FakeProgram : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE int getTableRankMode(int) { return tableRankMode; }
    Q_INVOKABLE int getAddPreviousRuns(int) { return 0; }
    Q_INVOKABLE QString getTrackColorString(int track) { return track == 0 ? QStringLiteral("Red") : QStringLiteral("Blue"); }
    // The heat status: the lanes' flags (bit 0x2000: armed).
    Q_INVOKABLE QVariantMap getHeatStatus()
    {
        QVariantList lanes;
        for (uint flags : laneFlags)
            lanes << QVariantMap {{QStringLiteral("flags"), flags}};
        return {{QStringLiteral("lanes"), lanes}};
    }
    int tableRankMode = 0;
    QList<uint> laneFlags;
};

using RankingPtr = FunctionDisplayboard::RankingPtr;

RankingPtr rankingRow(qint64 bib, int rank, qint64 net, qint64 lap = 0, double penalty = 0)
{
    RankingPtr row(new Vq::Kov3::Entities::Ranking());
    row->setBibNumber(bib);
    row->setRun(1);
    row->setNetTime(net);
    row->setLap(lap);
    row->setPenalty(penalty);
    row->setProperty("Rank", rank);
    return row;
}

// The board with the events and ranking models answered by the test.
class Board : public CyclicDisplayboard
{
public:
    using CyclicDisplayboard::CyclicDisplayboard;
    Result runResult;
    QMap<quint32, qint64> runTimes;
    bool overTimeLimit = false;
    QList<RankingPtr> ranking;
    bool lapsMode = false;
    bool active = true;
    QString visualTag;

protected:
    void calcRunResultOf(const DisplayboardCommand &command, bool, quint64, Result &result) override
    {
        result = runResult;
        if (command.bib && runTimes.contains(*command.bib))
            result.RunTime = runTimes.value(*command.bib);
    }
    bool isOverTimeLimitOf(quint32, int) override { return overTimeLimit; }
    void getShowJumpingResult(const DisplayboardCommand &, Result &result, OptionalTicks *time, qint64 *, int *,
                              double *) override
    {
        result = runResult;
        *time = runResult.RunTime;
    }
    bool rankingActive() override { return active; }
    bool rankingLapsMode() override { return lapsMode; }
    bool rankingGetNthRankData(unsigned position, bool, const QVariant &, RankingPtr *nth, RankingPtr *leader) override
    {
        if (position == 0 || int(position) > ranking.size())
            return false;
        *nth = ranking.at(int(position) - 1);
        if (leader)
            *leader = ranking.first();
        return true;
    }
    unsigned rankingRankingPosition(unsigned bib, unsigned, unsigned, const QVariant &, RankingPtr *, RankingPtr *,
                                    RankingPtr *, RankingPtr *) override
    {
        for (const RankingPtr &r : ranking) {
            if (r->getBibNumber() == qint64(bib))
                return unsigned(r->property("Rank").toInt());
        }
        return 0;
    }
    void rankingRankTimes(const RankingPtr &row, const RankingPtr &leader, qint64 *netTime, qint64 *penaltyTicks,
                          int *penaltyPrecision, int *lapGap, bool gapToLeader) override
    {
        if (netTime)
            *netTime = gapToLeader && leader && leader != row ? row->getNetTime() - leader->getNetTime()
                                                              : row->getNetTime();
        if (penaltyTicks)
            *penaltyTicks = qint64(row->getPenalty() * Second);
        if (penaltyPrecision)
            *penaltyPrecision = 3;
        if (lapGap)
            *lapGap = leader ? int(leader->getLap() - row->getLap()) : 0;
    }
    QVariant rowVisualTag(unsigned) override { return visualTag; }
    boost::optional<qlonglong> rowAskedData(unsigned) override { return askedData; }
    QAbstractItemModel *startListModel() override { return startList; }

    int swimRankingCount() override { return swimCount; }
    int swimCurrentLane() override { return swimLane; }

public:
    int swimCount = 0;
    int swimLane = 0;
    boost::optional<qlonglong> askedData;
    QAbstractItemModel *startList = nullptr;
};

// The texts the text-tab frames carry, as the alphanumeric emulator reads them.
QStringList mirrored(const QSignalSpy &spy)
{
    QStringList result;
    for (const QList<QVariant> &call : spy)
        result << QStringLiteral("%1|%2|%3").arg(call.at(0).toInt()).arg(call.at(1).toInt()).arg(call.at(2).toString());
    return result;
}

// Graphic drawings: type, x, y, font, op and text.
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

QByteArray sent(const QSignalSpy &spy)
{
    QByteArray all;
    for (const QList<QVariant> &call : spy)
        all += call.at(0).toByteArray();
    return all;
}

DisplayboardCommand resultCommand(int operation, int mode, quint32 bib = 12)
{
    DisplayboardCommand c;
    c.operation = operation;
    c.displayMode = mode;
    c.bib = bib;
    c.run = 1;
    c.logicalChannel = 0xFFFF;
    return c;
}

} // namespace

class TestDisplayboardRenderers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void displayResult_data();
    void displayResult();
    void resultToSerial();
    void rankNumberLane_data();
    void rankNumberLane();
    void rankRows();
    void graphicRankRows();
    void lineProtocolRanksOnTheWire();
    void winnerRow();
    void refreshGuards_data();
    void refreshGuards();
    void refreshPlaces_data();
    void refreshPlaces();
    void refreshWithoutTicks();
    void visualTag();
    void dualTracks();
    void gapDisplays_data();
    void timeToBeatRepetition();
    void rotatingPages();
    void startList();
    void ledForms();
    void swimmingRunningRow_data();
    void swimmingRunningRow();
    void rankPrefixes();
    void twoTrackGapRow_data();
    void headerGaps_data();
    void headerGaps();
    void columnHeader();
    void osm6RankLines();
    void twoTrackGapRow();
    void gapDisplays();

private:
    // Text drawn by the same writer on a fresh board, for the expected bytes.
    QByteArray referenceTime(qint64 time, int column, unsigned format = 0x900);

    std::unique_ptr<RunningRace> m_race;
    std::unique_ptr<Board> m_board;
    std::shared_ptr<FixedClock> m_clock;
    FakeProgram m_program;
};

void TestDisplayboardRenderers::init()
{
    m_clock = std::make_shared<FixedClock>();
    TickClock::setSource(m_clock);
    m_race = std::make_unique<RunningRace>();
    m_race->timePrecision = 2;
    m_board = std::make_unique<Board>(m_race.get(), nullptr, false);
}

void TestDisplayboardRenderers::cleanup()
{
    for (QObject *&slot : m_race->otherProgramObjects)
        slot = nullptr;
    m_board.reset();
    m_race.reset();
    TickClock::setSource(nullptr);
}

QByteArray TestDisplayboardRenderers::referenceTime(qint64 time, int column, unsigned format)
{
    Board reference(m_race.get(), nullptr, false);
    QSignalSpy out(&reference, &DeviceDisplayboard::sendSocketData);
    reference.displayTime(2 * 256 + column, time, int(format), m_race->timePrecision, 0, boost::none, boost::none, false);
    return sent(out);
}

void TestDisplayboardRenderers::displayResult_data()
{
    QTest::addColumn<uint>("program");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("displayType");
    QTest::addColumn<quint32>("bib");
    QTest::addColumn<bool>("withTotal");
    QTest::addColumn<bool>("withLap");
    QTest::addColumn<bool>("withRun");
    QTest::addColumn<bool>("flag");        // run-block flag / over the time limit
    QTest::addColumn<qint64>("expected");  // -1: no time; -2: nothing written; -3: nine blanks
    QTest::addColumn<QString>("text");     // a fixed text instead of a time

    const qint64 none = -1;
    QTest::newRow("single run time") << 0u << 128 << int(K::SHOW_MANCHE) << 0 << 12u << true << true << true << false << t6234 << QString();
    QTest::newRow("total chosen") << 0u << 128 << int(K::SHOW_TOTAL) << 0 << 12u << true << true << true << false << t12500 << QString();
    QTest::newRow("total absent: run") << 0u << 128 << int(K::SHOW_TOTAL) << 0 << 12u << false << true << true << false << t6234 << QString();
    QTest::newRow("lap absent: run") << 0u << 129 << int(K::SHOW_LAP) << 0 << 12u << true << false << true << false << t6234 << QString();
    QTest::newRow("gap: lap time") << 0u << 130 << int(K::SHOW_GAP) << 0 << 12u << true << true << true << false << t7000 << QString();
    QTest::newRow("no run time: nothing") << 0u << 128 << int(K::SHOW_MANCHE) << 0 << 12u << true << true << false << false << qint64(-2) << QString();
    QTest::newRow("group: blanks") << 1u << 128 << int(K::SHOW_GROUP) << 0 << 12u << false << false << false << false << qint64(-3) << QString();
    QTest::newRow("before start, gap: zero") << 0u << 37 << int(K::SHOW_GAP) << 0 << 12u << false << false << false << false << qint64(0) << QString();
    QTest::newRow("dual timer, no competitor") << 6u << 128 << int(K::SHOW_MANCHE) << 0 << 64999u << true << true << true << false << qint64(-2) << QString();
    QTest::newRow("dual timer, run blocked: run in total") << 6u << 128 << int(K::SHOW_TOTAL) << 0 << 12u << true << true << true << true << t6234 << QString();
    QTest::newRow("parallel slalom, lap mode") << 3u << 131 << int(K::SHOW_LAP) << 0 << 12u << true << true << true << false << t7000 << QString();
    QTest::newRow("show jumping eliminated") << 4u << 128 << int(K::SHOW_MANCHE) << 0 << 12u << false << false << true << true << none << QStringLiteral("Eliminated");
    QTest::newRow("graphic: nothing written") << 0u << 128 << int(K::SHOW_MANCHE) << 1 << 12u << true << true << true << false << qint64(-2) << QString();
    QTest::newRow("swimming run time") << 5u << 134 << int(K::SHOW_MANCHE) << 0 << 12u << false << false << true << false << t6234 << QString();
    QTest::newRow("split, no bib") << 0u << 50 << int(K::SHOW_MANCHE) << 0 << 0u << true << true << true << false << qint64(-2) << QString();
}

void TestDisplayboardRenderers::displayResult()
{
    QFETCH(uint, program);
    QFETCH(int, operation);
    QFETCH(int, mode);
    QFETCH(int, displayType);
    QFETCH(quint32, bib);
    QFETCH(bool, withTotal);
    QFETCH(bool, withLap);
    QFETCH(bool, withRun);
    QFETCH(bool, flag);
    QFETCH(qint64, expected);
    QFETCH(QString, text);

    m_race->setProgramKind(program);
    m_race->otherProgramObjects[program == 0 ? RunningRace::SingleStartProgramSlot : program] = &m_program;
    m_program.setProperty("isRunBlocked", flag && (program == 3 || program == 6));
    m_board->overTimeLimit = flag && program == 4;
    if (withRun)
        m_board->runResult.RunTime = t6234;
    if (withTotal)
        m_board->runResult.TotalTime = t12500;
    if (withLap)
        m_board->runResult.LapTime = t7000;

    DisplayboardCommand command = resultCommand(operation, mode, bib);
    if (bib == 0)
        command.bib.reset();
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    FunctionDisplayboard::OptionalTicks time;
    Result result;
    m_board->displayResult(command, &time, displayType, 2u, 0, boost::none, &result, nullptr, nullptr, nullptr);

    if (expected == -2) {
        QVERIFY(out.isEmpty());
        if (bib == 64999 || bib == 0)
            QVERIFY(!time && !result.RunTime);
        if (displayType == 1)
            QCOMPARE(time, FunctionDisplayboard::OptionalTicks(t6234));
        return;
    }
    if (expected == -3) {
        QVERIFY(!time);
        QCOMPARE(sent(out), QByteArray("\x1b" "CS00" "         " "\x03" "4"));
        return;
    }
    if (!text.isEmpty()) {
        QVERIFY2(sent(out).contains(text.toLatin1()), sent(out).constData());
        return;
    }
    QCOMPARE(time, FunctionDisplayboard::OptionalTicks(expected));
    QCOMPARE(sent(out), referenceTime(expected, 0));
}

void TestDisplayboardRenderers::resultToSerial()
{
    Serial serial;
    m_board->serial = &serial;
    QSignalSpy line(&serial, &Serial::sendSocketData);
    m_board->runResult.RunTime = t6234;
    m_board->runResult.LogicalChannel = 3;
    m_board->ranking = {rankingRow(7, 1, t6234 - Second), rankingRow(12, 2, t6234)};

    // No port sends time lines: nothing leaves.
    m_board->displayResult(resultCommand(128, K::SHOW_MANCHE), nullptr, 255, boost::none, 0, boost::none, nullptr,
                           nullptr, nullptr, nullptr);
    QVERIFY(line.isEmpty());

    serial.setSerialTickType(1, 1);
    serial.setOutputProtocol(SerialEnum::ZELK_PROTOCOL);
    m_board->displayResult(resultCommand(128, K::SHOW_MANCHE), nullptr, 255, boost::none, 0, boost::none, nullptr,
                           nullptr, nullptr, nullptr);
    const SerialRunning record = serial.dynamicOutput(0);
    QCOMPARE(record.time(), boost::optional<qint64>(t6234));
    QCOMPARE(record.bib, boost::optional<uint>(12));
    QCOMPARE(record.secondNumber, boost::optional<uint>(3)); // the lap of the result
    // Mode "a" on the Zelk lines: the finish letter, the time and the rank.
    QVERIFY2(sent(line).startsWith("012C        1:02.34 "), sent(line).constData());

    // Display modes without a line of their own send no mode letter, so no line.
    line.clear();
    m_board->displayResult(resultCommand(128, K::SHOW_GROUP), nullptr, 255, boost::none, 0, boost::none, nullptr,
                           nullptr, nullptr, nullptr);
    QVERIFY(line.isEmpty());
    m_board->serial = nullptr;
}

void TestDisplayboardRenderers::rankNumberLane_data()
{
    QTest::addColumn<unsigned>("rank");
    QTest::addColumn<quint32>("bib");
    QTest::addColumn<bool>("labels");
    QTest::addColumn<QString>("text");
    QTest::newRow("rank and number") << 5u << 42u << false << QStringLiteral("5     42 ");
    QTest::newRow("labels, wide bib") << 5u << 1234u << true << QStringLiteral("R 5 N--- ");
    QTest::newRow("labels") << 12u << 42u << true << QStringLiteral("R12 N 42");
    QTest::newRow("no rank") << 0u << 42u << false << QStringLiteral("      42 ");
    QTest::newRow("no rank, huge bib") << 0u << 12345u << false << QStringLiteral("    ---- ");
    QTest::newRow("rank 99 with labels") << 99u << 42u << true << QStringLiteral("R   N 42");
    QTest::newRow("rank 99 without labels") << 99u << 42u << false << QStringLiteral("99    42 ");
    QTest::newRow("labels, no room") << 0u << 5000u << true << QStringLiteral("R-- N--- ");
}

void TestDisplayboardRenderers::rankNumberLane()
{
    QFETCH(unsigned, rank);
    QFETCH(quint32, bib);
    QFETCH(bool, labels);
    QFETCH(QString, text);
    QSignalSpy mirror(m_board.get(), &DeviceDisplayboard::displayboardDataInternal);
    m_board->displayRankNumberLane(bib, 0xFFFF, 1, QVariant(), 3, 0, rank, labels, false);
    QCOMPARE(mirrored(mirror), QStringList {QStringLiteral("3|0|%1").arg(text)});
}

void TestDisplayboardRenderers::rankRows()
{
    // A tie for second place, a competitor a lap behind, a disqualified one
    // without a rank.
    m_board->ranking = {rankingRow(7, 1, t6234), rankingRow(12, 2, t7000), rankingRow(15, 2, t7000),
                        rankingRow(21, 4, t12500, 0), rankingRow(30, 0, t12500)};
    m_board->ranking[3]->setLap(0);
    m_board->ranking[0]->setLap(1);
    m_board->ranking[1]->setLap(1);
    m_board->ranking[2]->setLap(1);
    m_board->ranking[4]->setLap(1);
    m_board->lapsMode = true;
    QSignalSpy mirror(m_board.get(), &DeviceDisplayboard::displayboardDataInternal);
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);

    QVERIFY(m_board->displayRankRow(3, 1, 2, QVariant()));
    QVERIFY2(mirrored(mirror).contains(QStringLiteral("1|0|2     15 ")), qPrintable(mirrored(mirror).join('\n')));
    mirror.clear();
    // A lap behind the leader in laps mode: the laps text in place of the time.
    QVERIFY(m_board->displayRankRow(4, 1, 2, QVariant()));
    QCOMPARE(mirrored(mirror).mid(0, 2),
             (QStringList {QStringLiteral("1|0|4     21 "), QStringLiteral("1|9| -1 lap  ")}));
    mirror.clear();
    // Disqualified: the number without a rank.
    QVERIFY(m_board->displayRankRow(5, 1, 2, QVariant()));
    QCOMPARE(mirrored(mirror).first(), QStringLiteral("1|0|      30 "));
    mirror.clear();
    // Missing positions: 18 blanks for two fields, 36 for four, 36 without a ranking.
    out.clear();
    QVERIFY(!m_board->displayRankRow(9, 1, 2, QVariant()));
    QVERIFY(sent(out).contains(QByteArray(18, ' ')) && !sent(out).contains(QByteArray(19, ' ')));
    out.clear();
    QVERIFY(!m_board->displayRankRow(9, 1, 4, QVariant()));
    QVERIFY(sent(out).contains(QByteArray(36, ' ')));
    out.clear();
    m_board->active = false;
    QVERIFY(!m_board->displayRankRow(1, 1, 2, QVariant()));
    QVERIFY(sent(out).contains(QByteArray(36, ' ')));

    // Gaps to the leader with '+' from the second position on.
    m_board->active = true;
    m_board->lapsMode = false;
    m_board->isRankingTimeInGap = true;
    mirror.clear();
    QVERIFY(m_board->displayRankRow(2, 1, 2, QVariant()));
    QVERIFY2(mirrored(mirror).join(',').contains(QStringLiteral("+")), qPrintable(mirrored(mirror).join(',')));
}

void TestDisplayboardRenderers::graphicRankRows()
{
    m_board->ranking = {rankingRow(7, 1, t6234), rankingRow(1234, 3, t7000)};
    QSignalSpy drawn(m_board.get(), &DeviceDisplayboard::drawText);
    QSignalSpy cleared(m_board.get(), &DeviceDisplayboard::resetRect);
    // Kind 1, rank 3 and bib 1234 on a graphic board: the bib has no room.
    m_board->displayRankLine(0, 1, m_board->ranking[1], 1, 1, {}, 128);
    QVERIFY2(drawings(drawn).first().startsWith(QStringLiteral("1 0,8 f1 op128 [3 \u00ff   ]")), qPrintable(drawings(drawn).join('\n')));
    QVERIFY(drawings(drawn).first().startsWith(QStringLiteral("1 0,8 f1 op128 [3 \u00ff   ]")));
    drawn.clear();
    // On the LED board the same bib is shown.
    m_board->displayRankLine(0, 1, m_board->ranking[1], 13, 1, {}, 128);
    QVERIFY2(drawings(drawn).first().contains(QStringLiteral("[3 \u00ff1234]")), qPrintable(drawings(drawn).join('\n')));
    // Two-line rows of the rotating pages: position 1 on sub-row 0, a missing
    // position beyond the highest clears its sub-row.
    drawn.clear();
    QVERIFY(m_board->displayRankPositionLane(1, 1, 2, 2, QVariant(), 0, 128, 0));
    QVERIFY(drawings(drawn).first().startsWith(QStringLiteral("1 0,48 f2 op128 [1 \u00ff  7]")));
    cleared.clear();
    QVERIFY(!m_board->displayRankPositionLane(1, 2, 2, 2, QVariant(), 1, 128, 1));
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(cleared.first().at(1).toInt(), 2 * 24 + 12);
    // Kind 4 in laps mode with two laps behind: the laps text at x 114.
    m_board->lapsMode = true;
    drawn.clear();
    m_board->displayLapsBehindNumber(1, 7, 1, 0, 2, t6234, 2, {});
    QVERIFY(drawings(drawn).contains(QStringLiteral("1 114,0 f4 op128 [-2 laps ]")));
}

void TestDisplayboardRenderers::lineProtocolRanksOnTheWire()
{
    Board served(m_race.get(), nullptr, true);
    QVERIFY(served.isListening());
    served.ranking = {rankingRow(7, 1, t6234)};
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, DeviceDisplayboard::Port);
    QVERIFY(peer.waitForConnected(5000));
    QTRY_COMPARE(served.clientCount(), 1);
    QVERIFY(served.displayLineProtocolRank(1, 2, QVariant()));
    QVERIFY(!served.displayLineProtocolRank(2, 3, QVariant()));
    // Row 2 is line "B": bib 7, the time, rank 1; row 3 ("C") is blanked.
    QByteArray expected;
    {
        QSignalSpy out(&served, &DeviceDisplayboard::sendSocketData);
        served.sendLineProtocolTime(2, 7, t6234, 1, 'D', 7);
        served.clearLineProtocolRow(3);
        expected = sent(out);
        expected = expected + expected; // what the peer gets: the renderers' lines, then these again
    }
    QByteArray received;
    QTRY_VERIFY((received += peer.readAll()).size() >= expected.size());
    QCOMPARE(received, expected);
    QVERIFY(received.startsWith("B007"));
    QVERIFY(received.contains("C" + QByteArray(22, ' ') + "\r"));
}

void TestDisplayboardRenderers::winnerRow()
{
    m_race->setProgramKind(3);
    m_race->otherProgramObjects[3] = &m_program;
    m_race->currentRun = 1;
    DisplayboardCommand command = resultCommand(128, K::SHOW_MANCHE, 12);
    command.value3 = 12;
    command.value4 = 15;
    QSignalSpy mirror(m_board.get(), &DeviceDisplayboard::displayboardDataInternal);
    // A faster: the winner text in A's half (column 9, the left side is not red here).
    m_board->displayWinner(command, 1, t6234, t7000);
    QVERIFY2(mirrored(mirror).contains(QStringLiteral("1|9| Winner  ")), qPrintable(mirrored(mirror).join('\n')));
    // Equal times without start presence: SAMETIME at column 4.
    mirror.clear();
    m_program.setProperty("startMode", 2);
    m_board->displayWinner(command, 1, t6234, t6234);
    QVERIFY(mirrored(mirror).contains(QStringLiteral("1|4|SAMETIME")));
}

// ---- the refresh members ----

namespace {
struct RowStart
{
    quint32 bib = 12;
    qint64 elapsed = t6234 + 5000; // the tick delay is taken off
    int track = 0;
    int displayType = 1;
};

void startRow(CyclicDisplayboard &board, unsigned row, const RowStart &start)
{
    RunningRowInfo info;
    info.bib = start.bib;
    info.start = TickClock::now() - start.elapsed;
    info.run = 1;
    info.track = start.track;
    info.displayType = start.displayType;
    board.setRunningRow(row, info);
}
} // namespace

void TestDisplayboardRenderers::refreshGuards_data()
{
    using R = CyclicDisplayboard::Refresh;
    QTest::addColumn<int>("member");
    QTest::addColumn<uint>("program");
    QTest::addColumn<bool>("flagA");
    QTest::addColumn<bool>("flagB");
    QTest::addColumn<bool>("timer0");
    QTest::addColumn<bool>("firstArrival");
    QTest::addColumn<bool>("draws");
    QTest::newRow("A member, flag A") << int(R::ShowTabRunningTime) << 0u << true << false << false << false << true;
    QTest::newRow("A member, no flag") << int(R::ShowTabRunningTime) << 0u << false << true << false << false << false;
    QTest::newRow("A member, timer 0 outside the dual programs") << int(R::ShowTabRunningTime) << 0u << true << false << true << false << true;
    QTest::newRow("A member, timer 0 in the dual timer") << int(R::ShowTabRunningTime) << 6u << true << false << true << false << false;
    QTest::newRow("B member, flag B") << int(R::ShowTabRunningTimeB) << 0u << false << true << false << false << true;
    QTest::newRow("B member, flag A only") << int(R::ShowTabRunningTimeB) << 0u << true << false << false << false << false;
    QTest::newRow("pixel tab, timer 0") << int(R::ShowPixNumTime) << 0u << true << false << true << false << false;
    QTest::newRow("line, flag A") << int(R::SendLineRunningTime) << 0u << true << false << false << false << true;
    QTest::newRow("swimming after the first arrival") << int(R::ShowTabTimeAfterName) << 5u << true << false << false << true << false;
    QTest::newRow("swimming before the first arrival") << int(R::ShowTabTimeAfterName) << 5u << true << false << false << false << true;
    QTest::newRow("display clock, timer 0") << int(R::SendPendrelRunningTime) << 0u << true << false << true << false << false;
    QTest::newRow("Gemini, flag A") << int(R::SendGeminiRunningTime) << 0u << true << false << false << false << true;
}

void TestDisplayboardRenderers::refreshGuards()
{
    QFETCH(int, member);
    QFETCH(uint, program);
    QFETCH(bool, flagA);
    QFETCH(bool, flagB);
    QFETCH(bool, timer0);
    QFETCH(bool, firstArrival);
    QFETCH(bool, draws);
    m_race->setProgramKind(program);
    m_race->otherProgramObjects[program == 0 ? RunningRace::SingleStartProgramSlot : program] = &m_program;
    m_program.setProperty("firstArrival", firstArrival ? 1 : 0);
    m_board->stopAfterFirstArrival = true;
    m_race->isRunningTimeShownA = flagA;
    m_race->isRunningTimeShownB = flagB;
    if (timer0)
        m_board->pauseTimer(0)->setCount(50);
    else
        m_board->pauseTimer(0)->stop();
    startRow(*m_board, 2, {});
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    m_board->refreshMember(CyclicDisplayboard::Refresh(member), 2);
    QCOMPARE(!out.isEmpty(), draws);
    m_board->pauseTimer(0)->stop();
}

void TestDisplayboardRenderers::refreshPlaces_data()
{
    using R = CyclicDisplayboard::Refresh;
    QTest::addColumn<int>("member");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("drawn"); // text tab: "row|column|"; graphic: "type x,y f<font>"
    // Text rows: "column format" of the running-time writer.
    QTest::newRow("number and time, hundredths") << int(R::ShowTabNumTime) << 2 << QStringLiteral("3 0x600");
    QTest::newRow("number and time, tenths") << int(R::ShowTabNumTime) << 3 << QStringLiteral("4 0x500");
    QTest::newRow("time after the name") << int(R::ShowTabTimeAfterName) << 2 << QStringLiteral("9 0x900");
    QTest::newRow("running time") << int(R::ShowTabRunningTime) << 3 << QStringLiteral("0 0x900");
    QTest::newRow("graphic row") << int(R::DrawGraphicRunningTimeRow) << 2 << QStringLiteral("1 10,60 f2");
    QTest::newRow("graphic top") << int(R::DrawGraphicRunningTimeTop) << 2 << QStringLiteral("1 10,51 f2");
    QTest::newRow("graphic big") << int(R::DrawGraphicTimeBig) << 2 << QStringLiteral("1 0,48 f4");
    QTest::newRow("graphic x 114") << int(R::DrawGraphicTimeX114) << 2 << QStringLiteral("1 114,48 f4");
    QTest::newRow("graphic small") << int(R::DrawGraphicTimeSmall) << 2 << QStringLiteral("1 12,48 f1");
}

void TestDisplayboardRenderers::refreshPlaces()
{
    QFETCH(int, member);
    QFETCH(int, precision);
    QFETCH(QString, drawn);
    m_race->timePrecision = uint(precision);
    m_race->isRunningTimeShownA = true;
    startRow(*m_board, 2, {});
    QSignalSpy mirror(m_board.get(), &DeviceDisplayboard::displayboardDataInternal);
    QSignalSpy graphic(m_board.get(), &DeviceDisplayboard::drawText);
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    m_board->refreshMember(CyclicDisplayboard::Refresh(member), 2);
    if (!drawn.contains(QLatin1Char(','))) {
        const QStringList place = drawn.split(QLatin1Char(' '));
        Board reference(m_race.get(), nullptr, false);
        QSignalSpy expected(&reference, &DeviceDisplayboard::sendSocketData);
        reference.displayRunningTime(2 * 256 + place.at(0).toInt(), t6234, place.at(1).toInt(nullptr, 16), precision,
                                     0, quint8(0));
        QCOMPARE(sent(out), sent(expected));
        return;
    }
    const QString all = mirrored(mirror).join('\n') + '\n' + drawings(graphic).join('\n');
    QVERIFY2(all.contains(drawn), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("1:02")), qPrintable(all));
}

void TestDisplayboardRenderers::refreshWithoutTicks()
{
    // A reference event without a time: nothing is drawn, no exception leaves.
    m_race->isRunningTimeShownA = true;
    RunningRowInfo info;
    info.bib = 12;
    info.startEvent = QSharedPointer<Vq::Kov3::Entities::Event>::create();
    m_board->setRunningRow(2, info);
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    for (int m = 0; m < int(CyclicDisplayboard::Refresh::PlanCount); ++m) {
        out.clear();
        m_board->refreshMember(CyclicDisplayboard::Refresh(m), 2);
        // The rank and number fields come before the time and need none.
        const bool numberFirst = m == int(CyclicDisplayboard::Refresh::ShowTabRankNumTime)
            || m == int(CyclicDisplayboard::Refresh::ShowTabRankLaneTime);
        QCOMPARE(out.count(), numberFirst ? 1 : 0);
    }
    // Each member is bound through a closure of its own.
    const auto a = m_board->boundMember(CyclicDisplayboard::Refresh::ShowTabRunningTime);
    const auto b = m_board->boundMember(CyclicDisplayboard::Refresh::ShowTabNumTime);
    QVERIFY(a.target_type() != b.target_type());
    QVERIFY(a.target_type() == m_board->boundMember(CyclicDisplayboard::Refresh::ShowTabRunningTime).target_type());
}

void TestDisplayboardRenderers::visualTag()
{
    m_race->isRunningTimeShownA = true;
    startRow(*m_board, 2, {});
    QSignalSpy mirror(m_board.get(), &DeviceDisplayboard::displayboardDataInternal);
    m_board->visualTag = QStringLiteral("_bd_visual7D");
    m_board->showTabTimePenalty(2);
    // Only the penalty, at column 0.
    QCOMPARE(mirror.count(), 1);
    QCOMPARE(mirror.first().at(1).toInt(), 0);
    mirror.clear();
    m_board->visualTag.clear();
    m_board->showTabTimePenalty(2);
    QStringList columns;
    for (const QList<QVariant> &call : mirror)
        columns << call.at(1).toString();
    QVERIFY2(columns.contains(QStringLiteral("12")), qPrintable(columns.join(',')));
}

void TestDisplayboardRenderers::dualTracks()
{
    // The dual timer: red running, blue stopped with a finish; the red track
    // shows its difference to blue's time with a sign.
    m_race->setProgramKind(6);
    m_race->otherProgramObjects[6] = &m_program;
    m_race->isRunningTimeShownA = true;
    m_race->isRunningTimeShownB = true;
    const qint64 now = TickClock::now();
    auto startA = QSharedPointer<Vq::Kov3::Entities::Event>::create();
    startA->setTicks(now - 5000 - t6234);
    auto startB = QSharedPointer<Vq::Kov3::Entities::Event>::create();
    startB->setTicks(now - 5000 - t7000);
    auto finishB = QSharedPointer<Vq::Kov3::Entities::Event>::create();
    finishB->setTicks(t6234 - Second); // B's recorded time: one second less than A's running time
    finishB->setLogicalChannel(0xFFFF);
    m_program.setProperty("startEventA", QVariant::fromValue(startA));
    m_program.setProperty("startEventB", QVariant::fromValue(startB));
    m_program.setProperty("lane1State", 1);
    m_program.setProperty("lane2State", 2);
    m_program.setProperty("recordB", QVariant::fromValue(finishB));
    QSignalSpy mirror(m_board.get(), &DeviceDisplayboard::displayboardDataInternal);
    m_board->showTabTwoLanesTime(1);
    QCOMPARE(mirror.count(), 1);
    QVERIFY2(mirror.first().at(2).toString().contains(QLatin1Char('+')), qPrintable(mirrored(mirror).join('\n')));
    QVERIFY2(mirror.first().at(2).toString().contains(QStringLiteral("1")), qPrintable(mirrored(mirror).join('\n')));

    // Neither start: nothing.
    mirror.clear();
    m_program.setProperty("startEventA", QVariant());
    m_program.setProperty("startEventB", QVariant());
    m_board->showTabTwoLanesTime(1);
    QVERIFY(mirror.isEmpty());
}

void TestDisplayboardRenderers::gapDisplays_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("stateB");
    QTest::addColumn<bool>("timer0");
    QTest::addColumn<bool>("timer1");
    QTest::addColumn<QString>("expected"); // "clear", "gap <bib>" or "none"
    QTest::newRow("text, both running, timers idle") << 0 << 1 << false << false << QStringLiteral("clear");
    QTest::newRow("line, both running, timers idle") << 4 << 1 << false << false << QStringLiteral("clear");
    QTest::newRow("graphic, both running, timers idle") << 1 << 1 << false << false << QStringLiteral("clear");
    QTest::newRow("text, blue finished") << 0 << 2 << false << false << QStringLiteral("gap 12");
    QTest::newRow("line, blue finished: red's bib") << 4 << 2 << false << false << QStringLiteral("gap 12");
    QTest::newRow("graphic, blue finished") << 1 << 2 << false << false << QStringLiteral("gap 12");
    QTest::newRow("line, red's result held: blue's bib") << 4 << 1 << true << false << QStringLiteral("gap 15");
    QTest::newRow("text, timer 1 running, nothing stopped") << 0 << 1 << false << true << QStringLiteral("none");
}

void TestDisplayboardRenderers::gapDisplays()
{
    QFETCH(int, family);
    QFETCH(int, stateB);
    QFETCH(bool, timer0);
    QFETCH(bool, timer1);
    QFETCH(QString, expected);
    m_race->setProgramKind(6);
    m_race->otherProgramObjects[6] = &m_program;
    m_race->isRunningTimeShownA = true;
    m_race->isRunningTimeShownB = false;
    const qint64 now = TickClock::now();
    auto startA = QSharedPointer<Vq::Kov3::Entities::Event>::create();
    startA->setTicks(now - 5000 - t7000);   // red runs 1:10.00
    auto startB = QSharedPointer<Vq::Kov3::Entities::Event>::create();
    startB->setTicks(now - 5000 - t12500);  // blue runs 2:05.00
    auto finish = QSharedPointer<Vq::Kov3::Entities::Event>::create();
    finish->setTicks(t6234);
    finish->setLogicalChannel(0xFFFF);
    m_program.setProperty("startEventA", QVariant::fromValue(startA));
    m_program.setProperty("startEventB", QVariant::fromValue(startB));
    m_program.setProperty("lane1State", 1);
    m_program.setProperty("lane2State", stateB);
    m_program.setProperty("lane1Bib", 12);
    m_program.setProperty("lane2Bib", 15);
    m_program.setProperty("isSideA", true);
    m_program.setProperty(timer0 ? "recordA" : "recordB", QVariant::fromValue(finish));
    if (timer0)
        m_board->pauseTimer(0)->setCount(50);
    if (timer1)
        m_board->pauseTimer(1)->setCount(50);
    RunningRowInfo info;
    info.displayType = 1;
    m_board->setRunningRow(2, info);
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    QSignalSpy drawn(m_board.get(), &DeviceDisplayboard::drawText);
    const auto member = family == 0 ? CyclicDisplayboard::Refresh::ShowTabGapRunningGap
        : family == 4               ? CyclicDisplayboard::Refresh::SendLineGapRunningGap
                                    : CyclicDisplayboard::Refresh::DrawGraphicGapRunningGap;
    m_board->refreshMember(member, 2);
    m_board->pauseTimer(0)->stop();
    m_board->pauseTimer(1)->stop();

    Board reference(m_race.get(), nullptr, false);
    QSignalSpy ref(&reference, &DeviceDisplayboard::sendSocketData);
    QSignalSpy refDrawn(&reference, &DeviceDisplayboard::drawText);
    // Red at 1:10.00 against blue's 1:02.34, or blue at 2:05.00 against red's 1:02.34.
    const qint64 gap = timer0 ? t12500 - t6234 : t7000 - t6234;
    if (expected == QLatin1String("none")) {
        QVERIFY(out.isEmpty() && drawn.isEmpty());
        return;
    }
    if (expected == QLatin1String("clear")) {
        if (family == 0)
            reference.clearTabRow(2);
        else if (family == 4)
            reference.clearLineProtocolRow(2);
        else
            reference.drawGraphicRunningTime(1, 10, 64, 0, 2, 1, 0, qint64(0), 0, boost::none);
    } else if (family == 0) {
        reference.displayRunningTime(2 * 256, gap, 0x900, 2, '+', boost::none);
    } else if (family == 4) {
        reference.sendLineProtocolTime(2, expected.mid(4).toUInt(), gap, 0, '1', 7);
    } else {
        reference.drawGraphicRunningTime(1, 10, 48, 0, 2, 1, 0, t7000, 0, boost::none);
        reference.drawGraphicRunningTime(1, 10, 64, 0, 2, 1, 0, gap, '+', boost::none);
    }
    QCOMPARE(sent(out), sent(ref));
    QCOMPARE(drawings(drawn), drawings(refDrawn));
}

void TestDisplayboardRenderers::timeToBeatRepetition()
{
    // The running competitor would rank between bib 7 (ahead) and bib 12 (to beat).
    TimeToBeatState state;
    state.valid = true;
    state.position = 2;
    state.ahead = rankingRow(7, 1, t6234);
    state.ahead->setLogicalChannel(0xFFFF);
    state.toBeat = rankingRow(12, 2, t7000);
    state.toBeat->setLogicalChannel(3); // a lap
    state.leader = state.ahead;
    m_race->publishTimeToBeat(state);
    m_race->isRunningTimeShownA = true;
    QSignalSpy mirror(m_board.get(), &DeviceDisplayboard::displayboardDataInternal);

    // The previous-in-rank line is re-sent on three refreshes, then no more.
    for (int i = 0; i < 5; ++i)
        m_board->repeatPreviousInRank(1);
    QStringList firstColumns;
    for (const QList<QVariant> &call : mirror) {
        if (call.at(1).toInt() == 0)
            firstColumns << call.at(2).toString();
    }
    QCOMPARE(firstColumns, QStringList(3, QStringLiteral("1      7 ")));

    // The next-in-rank entry is a lap: shown only when laps are ranked.
    m_race->publishTimeToBeat(TimeToBeatState());
    m_race->publishTimeToBeat(state);
    mirror.clear();
    m_board->repeatNextInRank(1);
    QVERIFY(mirror.isEmpty());
    m_board->isShowLapRank = true;
    m_board->repeatNextInRank(1);
    QVERIFY(mirrored(mirror).join('\n').contains(QStringLiteral("12")));

    // The gap to the entry to beat on a graphic board: 1:02.34 running against 1:10.00, as a running time.
    TimeToBeatState copy;
    while (m_race->takeTimeToBeatRepeat(copy)) {
    }
    startRow(*m_board, 2, {});
    QSignalSpy drawn(m_board.get(), &DeviceDisplayboard::drawText);
    m_board->drawGraphicGapTime(2);
    QVERIFY2(drawings(drawn).join(QLatin1Char(10)).contains(QStringLiteral("-7.")), qPrintable(drawings(drawn).join('\n')));
}

void TestDisplayboardRenderers::rotatingPages()
{
    DisplayboardCommand describe;
    describe.displayType = 1;
    describe.operation = 34;
    // Asked position without a value, swimming, two units.
    m_race->setProgramKind(5);
    QCOMPARE(m_board->displayRotatingRankTwo(describe, 3, 0, 2, 0, true).toString(),
             QStringLiteral("n/n+1 Rank Lane Time Name"));
    m_board->askedData = 5;
    QCOMPARE(m_board->displayRotatingRankTwo(describe, 3, 0, 2, 0, true).toString(), QStringLiteral("5&6 Lane Time Name"));
    // The three-position page's second sample row shows the number 1.
    m_race->setProgramKind(0);
    m_board->askedData = 7;
    describe.operation = 38;
    QVERIFY(m_board->displayRotatingRankThree(describe, 3, 0, 1, 0, true).toString().startsWith(QStringLiteral("1 123 ")));
    // Width: 84 for one unit, the widest row at least 154.
    describe.operation = 46;
    m_board->widthSum = 10;
    m_board->widthMax = 0;
    m_board->displayRotatingRankTwo(describe, 3, 1, 1, 0, false);
    QCOMPARE(m_board->widthSum, 94);
    QCOMPARE(m_board->widthMax, 154u);
    describe.operation = 32;
    describe.displayType = 13;
    QCOMPARE(m_board->displayRotatingRankTwo(describe, 3, 1, 1, 0, false).toString(), QStringLiteral("nDorLED"));

    // Drawing: positions 2 and 3 on the two 12-pixel lines; position 3 is missing.
    m_board->ranking = {rankingRow(7, 1, t6234), rankingRow(12, 2, t7000)};
    DisplayboardCommand draw;
    draw.operation = 128;
    draw.displayType = 1;
    m_board->askedData = 2;
    QSignalSpy drawn(m_board.get(), &DeviceDisplayboard::drawText);
    QSignalSpy cleared(m_board.get(), &DeviceDisplayboard::resetRect);
    m_board->displayRotatingRankTwo(draw, 1, 0, 2, 0, true);
    QVERIFY(drawings(drawn).first().startsWith(QStringLiteral("1 0,24 f2 op128 [2 \u00ff 12]")));
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(cleared.first().at(1).toInt(), 24 + 12);
}

void TestDisplayboardRenderers::startList()
{
    QStandardItemModel list;
    for (int bib : {101, 102, 1003, 104}) {
        auto *item = new QStandardItem();
        item->setData(bib, 258);
        list.appendRow(item);
    }
    m_board->startList = &list;
    DisplayboardCommand draw;
    draw.operation = 133;
    draw.displayType = 1;
    QSignalSpy drawn(m_board.get(), &DeviceDisplayboard::drawText);
    QSignalSpy cleared(m_board.get(), &DeviceDisplayboard::resetRect);
    // From index 3 the fourth row on the first sub-row, the others cleared.
    m_board->displayStartListThree(draw, 2, 3);
    QVERIFY(drawings(drawn).contains(QStringLiteral("1 0,48 f1 op128 [104]")));
    QCOMPARE(cleared.count() >= 2, true);
    QStringList ys;
    for (const QList<QVariant> &call : cleared)
        ys << call.at(1).toString();
    QVERIFY(ys.contains(QStringLiteral("56")) && ys.contains(QStringLiteral("64")));
    // A bib above 999 leaves its field blank.
    drawn.clear();
    m_board->displayStartListThree(draw, 2, 2);
    QVERIFY(drawings(drawn).contains(QStringLiteral("1 0,48 f1 op128 [   ]")));
    DisplayboardCommand describe;
    describe.operation = 34;
    QCOMPARE(m_board->displayStartListThree(describe, 2, 3).toString(), QStringLiteral("4&5&6 Start list"));
}

void TestDisplayboardRenderers::ledForms()
{
    int calls = 0;
    int typeSeen = -1;
    const DisplayboardFunction plain = [&](DisplayboardCommand c, unsigned) {
        ++calls;
        typeSeen = c.displayType;
        return QVariant(QStringLiteral("plain"));
    };
    DisplayboardCommand command;
    command.operation = 32;
    command.track = 0;
    QCOMPARE(FunctionDisplayboard::asNSanLED(command, 1, plain).toString(), QStringLiteral("nSan LED"));
    QCOMPARE(calls, 0);
    command.track = 1;
    QCOMPARE(FunctionDisplayboard::asNSanLED(command, 1, plain).toString(), QStringLiteral("plain"));
    QCOMPARE(typeSeen, 15);
    command.operation = 128;
    command.track = 0;
    FunctionDisplayboard::asNDorLED(command, 1, plain);
    QCOMPARE(typeSeen, 13);
    QCOMPARE(calls, 2);
}

void TestDisplayboardRenderers::swimmingRunningRow_data()
{
    QTest::addColumn<int>("ranked");
    QTest::addColumn<bool>("armed");
    QTest::addColumn<bool>("staticRanking");
    QTest::addColumn<int>("textRow");  // -1: on no row
    QTest::addColumn<int>("lineRow");
    QTest::newRow("empty ranking") << 0 << false << false << 1 << 0;
    QTest::newRow("three ranked, lanes swimming") << 3 << false << false << 4 << 3;
    QTest::newRow("three ranked, lane armed") << 3 << true << false << 1 << 0;
    QTest::newRow("all lanes ranked") << 8 << false << false << -1 << -1;
    QTest::newRow("static ranking, swimming on") << 3 << false << true << -1 << -1;
    QTest::newRow("static ranking, armed") << 3 << true << true << 1 << 0;
}

void TestDisplayboardRenderers::swimmingRunningRow()
{
    QFETCH(int, ranked);
    QFETCH(bool, armed);
    QFETCH(bool, staticRanking);
    QFETCH(int, textRow);
    QFETCH(int, lineRow);
    m_race->setProgramKind(5);
    m_race->otherProgramObjects[5] = &m_program;
    m_race->isRunningTimeShownA = true;
    m_program.setProperty("totalLanes", 8);
    m_program.setProperty("isStaticRankingOnDisplayboard", staticRanking);
    m_program.laneFlags = {0, 0, armed ? 0x2000u : 0u};
    m_board->swimCount = ranked;
    m_board->swimLane = 2;
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    QList<int> textRows, lineRows;
    for (unsigned row = 0; row < 10; ++row) {
        startRow(*m_board, row, {});
        out.clear();
        m_board->showSwimRunningRow(row);
        if (!out.isEmpty())
            textRows << int(row);
        out.clear();
        m_board->sendLineSwimRunningRow(row);
        if (!out.isEmpty())
            lineRows << int(row);
    }
    QCOMPARE(textRows, textRow < 0 ? QList<int>() : QList<int> {textRow});
    QCOMPARE(lineRows, lineRow < 0 ? QList<int>() : QList<int> {lineRow});
}

void TestDisplayboardRenderers::rankPrefixes()
{
    m_race->isRunningTimeShownA = false; // the number needs no flag
    QSignalSpy mirror(m_board.get(), &DeviceDisplayboard::displayboardDataInternal);
    RowStart start;
    start.bib = 42;
    startRow(*m_board, 1, start);
    m_board->showTabRankNumTime(1);
    QCOMPARE(mirrored(mirror), QStringList {QStringLiteral("1|0|      42 ")});
    mirror.clear();
    m_board->showTabRankLaneTime(1);
    QCOMPARE(mirrored(mirror), QStringList {QStringLiteral("1|0|R   N 42")});
    // From 1000 on, and in group display, no number fits.
    start.bib = 1000;
    startRow(*m_board, 1, start);
    mirror.clear();
    m_board->showTabRankLaneTime(1);
    QCOMPARE(mirrored(mirror), QStringList {QStringLiteral("1|0|R   N--- ")});
    start.bib = 12345;
    startRow(*m_board, 1, start);
    mirror.clear();
    m_board->showTabRankNumTime(1);
    QCOMPARE(mirrored(mirror), QStringList {QStringLiteral("1|0|         ")});
}

void TestDisplayboardRenderers::twoTrackGapRow_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<quint32>("bibB");
    QTest::addColumn<QString>("expected"); // a part of the text at column 0
    QTest::newRow("difference, red ahead") << 128 << 15u << QStringLiteral("R");
    QTest::newRow("best time: red's") << 129 << 15u << QStringLiteral("R1:02.34");
    QTest::newRow("second time: blue's") << 130 << 15u << QStringLiteral("B1:10.00");
    QTest::newRow("blue lane empty: red's result") << 128 << 64999u << QStringLiteral("1:02.34");
}

void TestDisplayboardRenderers::twoTrackGapRow()
{
    QFETCH(int, operation);
    QFETCH(quint32, bibB);
    QFETCH(QString, expected);
    m_race->setProgramKind(6);
    m_race->otherProgramObjects[6] = &m_program;
    m_race->currentRun = 1;
    m_board->runTimes = {{12u, t6234}, {15u, t7000}};
    DisplayboardCommand command = resultCommand(operation, K::SHOW_MANCHE, 12);
    command.value1 = 2;
    command.value2 = 2;
    command.value3 = 12;
    command.value4 = bibB;
    QSignalSpy mirror(m_board.get(), &DeviceDisplayboard::displayboardDataInternal);
    m_board->displayGapRunningGap(command, 1);
    QString text;
    for (const QList<QVariant> &call : mirror)
        text += call.at(2).toString();
    QVERIFY2(text.remove(QLatin1Char(' ')).contains(expected), qPrintable(text));
    if (operation == 128 && bibB == 15u)
        QVERIFY2(text.contains(QStringLiteral("7.66")), qPrintable(text));
}

void TestDisplayboardRenderers::headerGaps_data()
{
    QTest::addColumn<qint64>("gap");
    QTest::addColumn<int>("x");          // -1: the number header instead
    QTest::addColumn<QString>("digits"); // a part of the drawn gap
    QTest::newRow("5 minutes at thousandths: hundredths") << qint64(300 * Second) << 23 << QStringLiteral("5:00.00");
    QTest::newRow("12 minutes: tenths") << qint64(720 * Second) << 32 << QStringLiteral("12:00.0");
    QTest::newRow("11 hours: no room") << qint64(11 * 3600 * Second) << -1 << QString();
    QTest::newRow("3 seconds: the race's") << qint64(3 * Second) << 10 << QStringLiteral("3.000");
}

void TestDisplayboardRenderers::headerGaps()
{
    QFETCH(qint64, gap);
    QFETCH(int, x);
    QFETCH(QString, digits);
    m_race->timePrecision = 1;
    FunctionDisplayboard::RankHeader header;
    header.row = 1;
    header.position = 2;
    header.previous = rankingRow(7, 1, t6234);
    header.current = rankingRow(12, 2, t6234 + gap);
    QSignalSpy drawn(m_board.get(), &DeviceDisplayboard::drawText);
    m_board->displayRankHeaderRow(1, 12, 1, header);
    const QStringList all = drawings(drawn);
    QVERIFY2(all.first().startsWith(QStringLiteral("1 0,24 f2 op128 [R\u00ff  2]")), qPrintable(all.join('\n')));
    if (x < 0) {
        QVERIFY2(all.last().startsWith(QStringLiteral("1 40,24 f2 op128 [N\u00ff   12\u00ff]")), qPrintable(all.join('\n')));
        return;
    }
    QVERIFY2(all.last().startsWith(QStringLiteral("1 %1,24 f2 op131").arg(x)), qPrintable(all.join('\n')));
    QVERIFY2(all.last().contains(digits), qPrintable(all.join('\n')));
}

void TestDisplayboardRenderers::columnHeader()
{
    FunctionDisplayboard::RankHeader header;
    header.row = 0;
    header.position = 1;
    header.current = rankingRow(7, 1, t6234);
    header.previous = header.current;
    QSignalSpy drawn(m_board.get(), &DeviceDisplayboard::drawText);
    QSignalSpy cleared(m_board.get(), &DeviceDisplayboard::resetRect);
    // The first position without a third entry: no reference, the gap stays blank.
    m_board->displayColumnHeader(1, 7, 1, header);
    QCOMPARE(drawings(drawn).size(), 1);
    QCOMPARE(cleared.count(), 2);
    // With the third entry the gap to it is drawn at x 100 without a sign.
    header.third = rankingRow(12, 2, t7000);
    drawn.clear();
    m_board->displayColumnHeader(1, 7, 1, header);
    const QStringList all = drawings(drawn);
    QCOMPARE(all.size(), 3);
    QVERIFY2(all.at(1).startsWith(QStringLiteral("1 100,0 f2")) && !all.at(1).contains(QLatin1Char('+')),
             qPrintable(all.join('\n')));
    QVERIFY2(all.at(2).startsWith(QStringLiteral("1 40,0 f2 op128 [N\u00ff    7\u00ff]")), qPrintable(all.join('\n')));
}

void TestDisplayboardRenderers::osm6RankLines()
{
    m_board->ranking = {rankingRow(7, 1, t6234), rankingRow(12, 2, t7000)};
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    // Two lines a position: lines 1 and 2 are position 1, lines 3 and 4 position 2.
    for (unsigned line = 1; line <= 4; ++line)
        QVERIFY(m_board->displayOsm6RankLine(14, line, line, QVariant(), 2));
    QCOMPARE(out.count(), 4);
    // The frame puts its first character apart from the rest.
    QCOMPARE(out.at(0).at(0).toByteArray(), Vq::Kov3::UI::BoardFrames::osm6Line(1, "R1 "));
    QVERIFY(out.at(1).at(0).toByteArray().contains(" 7 ") && out.at(1).at(0).toByteArray().contains("1:02.34"));
    QCOMPARE(out.at(2).at(0).toByteArray(), Vq::Kov3::UI::BoardFrames::osm6Line(3, "R2 "));
    QVERIFY(out.at(3).at(0).toByteArray().contains("12 ") && out.at(3).at(0).toByteArray().contains("1:10.00"));
    // One line a position; a missing position writes the lane digit's blanks.
    out.clear();
    QVERIFY(m_board->displayOsm6RankLine(14, 2, 5, QVariant(), 1));
    QVERIFY2(out.first().at(0).toByteArray().contains("N12 "), out.first().at(0).toByteArray().toHex().constData());
    QVERIFY(!m_board->displayOsm6RankLine(14, 3, 6, QVariant(), 1));
}

QTEST_GUILESS_MAIN(TestDisplayboardRenderers)
#include "tst_displayboardrenderers.moc"
