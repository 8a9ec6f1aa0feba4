// The ranking pages of the catalogue: the rolling ranks step by step with the
// board's own rolling step, the positions an operator enters for a row, the
// time to beat shared with its worker, and their rows of the describe table.

#include "availabledisplayboards.h"
#include "event.h"
#include "ranking.h"
#include "result.h"
#include "runningrace.h"
#include "tickclock.h"
#include "timetobeatthread.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

using namespace Vq::Kov3::UI;

namespace {

constexpr qint64 Second = 50000;

using RankingPtr = FunctionDisplayboard::RankingPtr;

RankingPtr rankedRow(qint64 bib, int rank, qint64 net, qint64 lap = 0)
{
    RankingPtr row(new Vq::Kov3::Entities::Ranking());
    row->setBibNumber(bib);
    row->setRun(1);
    row->setNetTime(net);
    row->setLap(lap);
    row->setLogicalChannel(0xFFFF);
    row->setProperty("Rank", rank);
    return row;
}

class FixedClock : public TickClock::Source
{
public:
    QDateTime wallClock() const override { return QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC); }
    qint64 monotonicNanoseconds() const override { return 0; }
};

// The board with a ranking of the test's making; every look-up of a
// ranking position is recorded.
class Board : public AvailableDisplayboards
{
public:
    using AvailableDisplayboards::AvailableDisplayboards;
    QList<RankingPtr> ranking;
    QList<unsigned> asked;
    boost::optional<qlonglong> askedData;
    QList<unsigned> arrivalsAsked;
    Result runResult;

protected:
    bool rankingActive() override { return true; }
    bool rankingLapsMode() override { return false; }
    bool rankingGetNthRankData(unsigned position, bool, const QVariant &, RankingPtr *nth, RankingPtr *leader) override
    {
        asked << position;
        if (position == 0 || int(position) > ranking.size())
            return false;
        *nth = ranking.at(int(position) - 1);
        if (leader)
            *leader = ranking.first();
        return true;
    }
    void rankingRankTimes(const RankingPtr &row, const RankingPtr &, qint64 *netTime, qint64 *penaltyTicks,
                          int *penaltyPrecision, int *lapGap, bool) override
    {
        if (netTime)
            *netTime = row->getNetTime();
        if (penaltyTicks)
            *penaltyTicks = 0;
        if (penaltyPrecision)
            *penaltyPrecision = 3;
        if (lapGap)
            *lapGap = 0;
    }
    void calcRunResultOf(const DisplayboardCommand &, bool, quint64, Result &result) override { result = runResult; }
    boost::optional<qlonglong> rowAskedData(unsigned) override { return askedData; }
    int swimRankingCount() override { return int(ranking.size()); }
    QSharedPointer<Vq::Kov3::Entities::Event> lastArrival(unsigned n, quint64) override
    {
        arrivalsAsked << n;
        return {};
    }
};

DisplayboardCommand boardCommand(int operation, int track = 0)
{
    DisplayboardCommand c;
    c.operation = operation;
    c.track = track;
    c.bib = 12u;
    c.run = 1;
    c.logicalChannel = 0xFFFF;
    return c;
}

struct DescribeRow
{
    unsigned id;
    const char *name;
    const char *model;
    const char *kind;
};

// The ranking pages' rows of the describe table (outside the dual programs).
const DescribeRow rankingDescribeRows[] = {
    {19, "5&6 Num Time Name", "Dorgan", "Static"},
    {64, "Rolling rank from 1st (2 Pos)", "Dorgan", "Static"},
    {65, "Rolling rank from 3th (2 Pos)", "Dorgan", "Static"},
    {66, "Rolling rank from 5th (2 Pos)", "Dorgan", "Static"},
    {67, "Rolling rank from 1st (3 Pos)", "Dorgan", "Static"},
    {68, "Rolling rank from 4th (3 Pos)", "Dorgan", "Static"},
    {69, "Rolling rank from 1st (1 Pos)", "Sanvel", "Static"},
    {70, "Rolling rank from 2nd (1 Pos)", "Sanvel", "Static"},
    {71, "Rolling rank from 3th (1 Pos)", "Sanvel", "Static"},
    {72, "Time + prev + next", "Dorgan", "Dynamic"},
    {73, "Previous in rank", "Sanvel", "Static"},
    {74, "Next in rank", "Sanvel", "Static"},
    {75, "Rank Num Time Name", "Sanvel", "Static"},
    {91, "Time + Time To Beat", "Dorgan", "Dynamic"},
    {92, "Time + Next To Beat", "Dorgan", "Dynamic"},
    {98, "Next To Beat BIG", "Dorgan", "Dynamic"},
    {109, "1&2 Num Time Name", "Dorgan", "Static"},
    {129, "4&5&6 Num Time", "Dorgan", "Static"},
    {130, "1&2&3 Start list", "Dorgan", "Static"},
    {137, "1 Num Time Name", "Sanvel", "Static"},
    {138, "2 Num Time Name", "Sanvel", "Static"},
    {139, "3 Num Time Name", "Sanvel", "Static"},
    {172, "Rolling rank from 1st (2 Pos)", "nDorLED", "Static"},
    {177, "Time + prev + next", "nDorLED", "Dynamic"},
    {231, "nRank Num Time Name", "Sanvel", "Static"},
    {232, "Rolling rank from n (1 Pos)", "Sanvel", "Static"},
    {233, "nRank Num Time", "Sanvel", "Static"},
    {234, "Rolling rank from n (1 Pos)", "Sanvel", "Static"},
    {235, "Last n Arrived", "Sanvel", "Static"},
    {236, "Last n Arrived", "Sanvel", "Static"},
    {269, "Rolling rank from 1st (1 Pos)", "nSan LED", "Static"},
    {283, "1 Num Time Name", "nSan LED", "Static"},
    {304, "n/n+1 Rank Num Time Name", "Dorgan", "Static"},
    {315, "n/n+1 Rank Num Time", "Dorgan", "Static"},
};

} // namespace

class TestCatalogueRanking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void describeRows();
    void builtAndOffered();
    void rollingSequences_data();
    void rollingSequences();
    void rollingRestarts();
    void rankChangeRedraws();
    void textRollingSteps();
    void enteredPositions_data();
    void enteredPositions();
    void forwardersWithoutData();
    void pageOutput_data();
    void pageOutput();
    void timeToBeatPagesCount();
    void timeToBeatStress();

private:
    // Sends the operation to the id on the row; the positions the pages asked for.
    QList<unsigned> send(unsigned id, int operation, unsigned row = 2, int track = 0);
    // One rolling step over the board's ranking, then the step to every id.
    QList<unsigned> step(const QList<unsigned> &ids);

    std::unique_ptr<RunningRace> m_race;
    std::unique_ptr<Board> m_board;
    std::shared_ptr<FixedClock> m_clock;
};

void TestCatalogueRanking::init()
{
    m_clock = std::make_shared<FixedClock>();
    TickClock::setSource(m_clock);
    m_race = std::make_unique<RunningRace>();
    m_race->timePrecision = 2;
    m_board = std::make_unique<Board>(m_race.get(), nullptr, false);
    m_board->buildFunctionTable();
    for (int i = 1; i <= 10; ++i)
        m_board->ranking << rankedRow(100 + i, i, (60 + i) * Second);
}

void TestCatalogueRanking::cleanup()
{
    m_board.reset();
    m_race.reset();
    TickClock::setSource(nullptr);
}

QList<unsigned> TestCatalogueRanking::send(unsigned id, int operation, unsigned row, int track)
{
    m_board->asked.clear();
    m_board->catalogue.value(id)(boardCommand(operation, track), row);
    return m_board->asked;
}

QList<unsigned> TestCatalogueRanking::step(const QList<unsigned> &ids)
{
    m_board->advanceRolling(m_board->ranking.size(), m_board->property("byPage").toBool());
    QList<unsigned> asked;
    for (unsigned id : ids)
        asked << send(id, DisplayboardOperation::RotationStep);
    return asked;
}

void TestCatalogueRanking::describeRows()
{
    for (const DescribeRow &row : rankingDescribeRows) {
        const QString tag = QString::number(row.id);
        DisplayboardCommand c;
        c.logicalChannel = 0xFFFB;
        c.operation = DisplayboardOperation::Name;
        QCOMPARE(m_board->catalogue.value(row.id)(c, 0).toString() + tag, QString::fromLatin1(row.name) + tag);
        c.operation = DisplayboardOperation::BoardModel;
        QCOMPARE(m_board->catalogue.value(row.id)(c, 0).toString() + tag, QString::fromLatin1(row.model) + tag);
        c.operation = DisplayboardOperation::Kind;
        QCOMPARE(m_board->catalogue.value(row.id)(c, 0).toString() + tag, QString::fromLatin1(row.kind) + tag);
    }
    // The empty id answers nothing, even its model.
    DisplayboardCommand c;
    c.operation = DisplayboardOperation::BoardModel;
    QVERIFY(!m_board->catalogue.value(132)(c, 0).isValid());
}

void TestCatalogueRanking::builtAndOffered()
{
    for (unsigned id : {19u, 64u, 65u, 66u, 67u, 68u, 69u, 70u, 71u, 72u, 73u, 74u, 75u, 91u, 92u, 98u, 109u, 125u,
                        128u, 130u, 137u, 138u, 139u, 231u, 232u, 233u, 234u, 235u, 236u, 304u, 315u, 321u, 172u, 269u})
        QVERIFY2(AvailableDisplayboards::isCatalogueIdBuilt(id), qPrintable(QString::number(id)));
    QVERIFY(!AvailableDisplayboards::isCatalogueIdBuilt(132));
}

void TestCatalogueRanking::rollingSequences_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<uint>("maxIndex");
    QTest::addColumn<bool>("byPage");
    QTest::addColumn<QList<QList<unsigned>>>("drawn"); // the positions each step shows

    using L = QList<QList<unsigned>>;
    QTest::newRow("64 by position") << 64u << 0u << false
                                    << L {{2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {1, 2}, {2, 3}};
    QTest::newRow("64 by position, max 4") << 64u << 4u << false << L {{2, 3}, {3, 4}, {1, 2}, {2, 3}, {3, 4}, {1, 2}};
    QTest::newRow("64 by position, max 5") << 64u << 5u << false << L {{2, 3}, {3, 4}, {4, 5}, {1, 2}, {2, 3}};
    QTest::newRow("64 by page") << 64u << 0u << true << L {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {1, 2}};
    QTest::newRow("64 by page, max 5") << 64u << 5u << true << L {{1, 2}, {3, 4}, {1, 2}, {3, 4}};
    QTest::newRow("67 by position") << 67u << 0u << false
                                    << L {{2, 3, 4}, {3, 4, 5}, {4, 5, 6}, {5, 6, 7}, {6, 7, 8}, {7, 8, 9}, {8, 9, 10}, {1, 2, 3}};
    QTest::newRow("67 by page") << 67u << 0u << true << L {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {1, 2, 3}};
    QTest::newRow("67 by page, max 4") << 67u << 4u << true << L {{1, 2, 3}, {1, 2, 3}};
    QTest::newRow("65 by position, max 5") << 65u << 5u << false << L {{4, 5}, {3, 4}, {4, 5}};
    QTest::newRow("68 by page") << 68u << 0u << true << L {{4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {4, 5, 6}};
}

void TestCatalogueRanking::rollingSequences()
{
    QFETCH(unsigned, id);
    QFETCH(uint, maxIndex);
    QFETCH(bool, byPage);
    QFETCH(QList<QList<unsigned>>, drawn);

    m_board->maxScrollIndex = maxIndex;
    m_board->setProperty("byPage", byPage);
    send(id, DisplayboardOperation::RotationReset);
    QCOMPARE(m_board->rotatingPosition.load(), 1u);
    const unsigned lines = id == 67 || id == 68 ? 3 : 2;
    for (int i = 0; i < drawn.size(); ++i) {
        QList<unsigned> asked = step({id});
        // The last look-up is the end test, one position after the page's lines.
        QVERIFY(!asked.isEmpty());
        QCOMPARE(asked.takeLast(), drawn.at(i).last() + 1);
        // Lines above the maximum are cleared without a look-up.
        // A step to the position the page shows already draws nothing.
        QList<unsigned> expected;
        for (unsigned q : drawn.at(i)) {
            if ((maxIndex == 0 || q <= maxIndex) && (i == 0 || drawn.at(i - 1) != drawn.at(i)))
                expected << q;
        }
        QCOMPARE(asked, expected);
        QCOMPARE(unsigned(asked.size()) <= lines, true);
    }
}

void TestCatalogueRanking::rollingRestarts()
{
    namespace Op = DisplayboardOperation;
    send(64, Op::RotationReset);
    step({64});
    step({64});
    QCOMPARE(m_board->rotatingPosition.load(), 3u);
    // The board reset stops the roll; a page asked to draw before the rows
    // are started again draws from the top, never from position 0.
    m_board->rotatingPosition = 0;
    m_board->rotatingNextStart = 0;
    m_board->rotatingRestart = true;
    QCOMPARE(send(64, Op::Result), (QList<unsigned> {1, 2, 3}));
    QCOMPARE(send(69, Op::Result), (QList<unsigned> {1}));
    QCOMPARE(send(71, Op::Result), (QList<unsigned> {3}));
    // The next start begins at 1, then moves on.
    send(64, Op::RotationReset);
    QCOMPARE(step({64}), (QList<unsigned> {1, 2, 3}));
    QCOMPARE(step({64}), (QList<unsigned> {2, 3, 4}));
    // A clear while rolling goes back to the top.
    send(64, Op::Clear);
    QCOMPARE(m_board->rotatingPosition.load(), 1u);
    // A clear while nothing rolls leaves it stopped.
    m_board->rotatingPosition = 0;
    send(69, Op::Clear);
    QCOMPARE(m_board->rotatingPosition.load(), 0u);
}

void TestCatalogueRanking::rankChangeRedraws()
{
    namespace Op = DisplayboardOperation;
    send(64, Op::RotationReset);
    QCOMPARE(step({64}), (QList<unsigned> {2, 3, 4}));
    // The same position again: only the end test.
    QCOMPARE(send(64, Op::RotationStep), (QList<unsigned> {4}));
    // The ranking changed: the slots are emptied and the page draws again.
    m_board->ranking.swapItemsAt(1, 2);
    m_board->resetRotatingRank();
    QCOMPARE(send(64, Op::RotationStep), (QList<unsigned> {2, 3, 4}));
    // The ranking shrank under the roll: the page reaches its end and the next step starts again.
    m_board->ranking = m_board->ranking.mid(0, 3);
    m_board->resetRotatingRank();
    send(64, Op::RotationStep);
    QVERIFY(m_board->rotatingRestart.load());
    QCOMPARE(step({64}), (QList<unsigned> {1, 2, 3}));
}

void TestCatalogueRanking::textRollingSteps()
{
    namespace Op = DisplayboardOperation;
    m_board->ranking = m_board->ranking.mid(0, 5);
    send(69, Op::RotationReset);
    m_board->rotatingPosition = 4;
    m_board->rotatingNextStart = 1;
    // Position 4 adds one; 5 is the last row and 6 none: both end the roll.
    QCOMPARE(send(69, Op::RotationStep, 0), (QList<unsigned> {4}));
    QCOMPARE(m_board->rotatingNextStart.load(), 2);
    QVERIFY(!m_board->rotatingRestart.load());
    QCOMPARE(send(70, Op::RotationStep, 1), (QList<unsigned> {5}));
    QVERIFY(m_board->rotatingRestart.load());
    m_board->rotatingRestart = false;
    QCOMPARE(send(71, Op::RotationStep, 2), (QList<unsigned> {6}));
    QVERIFY(m_board->rotatingRestart.load());
    // A track-1 command is shown like one of track 0.
    QCOMPARE(send(70, Op::Result, 1, 1), (QList<unsigned> {5}));
}

void TestCatalogueRanking::enteredPositions_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<qlonglong>("data");
    QTest::addColumn<QList<unsigned>>("asked"); // ranking positions looked up (arrivals for 235, 236)
    QTest::addColumn<QString>("name");          // operation 49

    const qlonglong huge = qlonglong(1) << 40;
    struct Case
    {
        qlonglong data;
        bool valid;
    };
    const Case cases[] = {{-2, false}, {0, false}, {1, true}, {999, true}, {1000, false}, {huge, false}};
    for (const Case &c : cases) {
        const QByteArray d = QByteArray::number(c.data);
        const unsigned n = c.valid ? unsigned(c.data) : 0;
        QTest::newRow("231 " + d) << 231u << c.data << (c.valid ? QList<unsigned> {n} : QList<unsigned> {})
                                  << (c.valid ? QStringLiteral("%1 Num Time Name").arg(n)
                                              : QStringLiteral("nRank Num Time Name"));
        QTest::newRow("233 " + d) << 233u << c.data << (c.valid ? QList<unsigned> {n} : QList<unsigned> {})
                                  << (c.valid ? QStringLiteral("%1 Num Time").arg(n) : QStringLiteral("nRank Num Time"));
        // Rolling from n while the roll stands at 4.
        QTest::newRow("232 " + d) << 232u << c.data << (c.valid ? QList<unsigned> {n + 3} : QList<unsigned> {})
                                  << (c.valid ? QStringLiteral("Rolling rank from %1 (1 Pos)").arg(n)
                                              : QStringLiteral("Rolling rank from n (1 Pos)"));
        QTest::newRow("234 " + d) << 234u << c.data << (c.valid ? QList<unsigned> {n + 3} : QList<unsigned> {})
                                  << (c.valid ? QStringLiteral("Rolling rank from %1 (1 Pos)").arg(n)
                                              : QStringLiteral("Rolling rank from n (1 Pos)"));
        QTest::newRow("235 " + d) << 235u << c.data << (c.valid ? QList<unsigned> {n} : QList<unsigned> {})
                                  << (c.valid ? QStringLiteral("Last %1 Arrived").arg(n) : QStringLiteral("Last n Arrived"));
        QTest::newRow("236 " + d) << 236u << c.data << (c.valid ? QList<unsigned> {n} : QList<unsigned> {})
                                  << (c.valid ? QStringLiteral("Last %1 Arrived").arg(n) : QStringLiteral("Last n Arrived"));
        // The graphic pages of an entered position: without one they keep their own first position.
        QTest::newRow("304 " + d) << 304u << c.data << (c.valid ? QList<unsigned> {n, n + 1} : QList<unsigned> {7, 8})
                                  << (c.valid ? QStringLiteral("%1&%2 Num Time Name").arg(n).arg(n + 1)
                                              : QStringLiteral("n/n+1 Rank Num Time Name"));
        QTest::newRow("321 " + d) << 321u << c.data
                                  << (c.valid ? QList<unsigned> {n, n + 1, n + 2} : QList<unsigned> {0, 1, 2})
                                  << (c.valid ? QStringLiteral("%1&%2&%3 Num Time").arg(n).arg(n + 1).arg(n + 2)
                                              : QStringLiteral("n/n+1/n+2 Rank Num Time"));
    }
}

void TestCatalogueRanking::enteredPositions()
{
    QFETCH(unsigned, id);
    QFETCH(qlonglong, data);
    QFETCH(QList<unsigned>, asked);
    QFETCH(QString, name);

    m_board->askedData = data;
    m_board->rotatingPosition = 4;
    DisplayboardCommand describe;
    describe.operation = DisplayboardOperation::NameWithData;
    const QVariant answer = m_board->catalogue.value(id)(describe, 2);
    if (id == 304 || id == 321) {
        describe.operation = DisplayboardOperation::Name;
        QCOMPARE(m_board->catalogue.value(id)(describe, 2).toString(), name);
    } else {
        QCOMPARE(answer.toString(), name);
    }
    m_board->arrivalsAsked.clear();
    QList<unsigned> looked = send(id, DisplayboardOperation::Result);
    if (id == 235 || id == 236)
        looked = m_board->arrivalsAsked;
    QCOMPARE(looked, asked);
}

void TestCatalogueRanking::forwardersWithoutData()
{
    namespace Op = DisplayboardOperation;
    // Outside swimming the position pages serve both tracks.
    QCOMPARE(send(19, Op::Result, 2, 1), (QList<unsigned> {5, 6}));
    QCOMPARE(send(129, Op::Result), (QList<unsigned> {4, 5, 6}));
    // In swimming track 1 is not theirs.
    m_race->setProgramKind(5);
    QCOMPARE(send(19, Op::Result, 2, 1), QList<unsigned> {});
    QVERIFY(!m_board->catalogue.value(132)(boardCommand(Op::Result), 2).isValid());
}

void TestCatalogueRanking::pageOutput_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("bib"); // -1: none
    QTest::addColumn<int>("ranked");
    QTest::addColumn<QStringList>("contains"); // texts (row|column|text) and drawings expected
    QTest::addColumn<QStringList>("absent");

    const QString blanks36(36, QLatin1Char(' '));
    QTest::newRow("137 first line") << 137u << 128 << 0 << 12 << 10 << QStringList {"2|0|1    101 "} << QStringList {};
    QTest::newRow("138 on track 1") << 138u << 128 << 1 << 12 << 10 << QStringList {"2|0|2    102 "} << QStringList {};
    QTest::newRow("139 of two ranked") << 139u << 128 << 0 << 12 << 2 << QStringList {"2|0|" + blanks36}
                                       << QStringList {"103"};
    QTest::newRow("73 without bib") << 73u << 128 << 0 << -1 << 10 << QStringList {"2|0|" + blanks36} << QStringList {};
    QTest::newRow("74 on track 1") << 74u << 128 << 1 << 12 << 10 << QStringList {} << QStringList {"2|0|"};
    QTest::newRow("75 without time") << 75u << 128 << 0 << 12 << 10 << QStringList {"2|0|" + blanks36}
                                     << QStringList {};
    QTest::newRow("75 start") << 75u << 512 << 0 << 12 << 10 << QStringList {"2|0|      12 "} << QStringList {};
    QTest::newRow("75 start in group mode") << 75u << 512 << 0 << 12 << 10 << QStringList {"2|0|         "}
                                            << QStringList {"      12 "};
    QTest::newRow("72 start") << 72u << 512 << 0 << 12 << 10 << QStringList {"1 0,56 f1 op128 [  \u00ff  12]"}
                              << QStringList {};
    QTest::newRow("72 start of bib 9999") << 72u << 512 << 0 << 9999 << 10
                                          << QStringList {"1 0,56 f1 op128 [  \u00ff----]"} << QStringList {};
    QTest::newRow("91 start in group mode") << 91u << 512 << 0 << 12 << 10 << QStringList {"clear 0,60 40x12 op128"}
                                            << QStringList {"\u00ff"};
    QTest::newRow("92 start of bib 999") << 92u << 512 << 0 << 999 << 10
                                         << QStringList {"1 0,60 f2 op128 [  \u00ff   ]"} << QStringList {};
    QTest::newRow("98 clear") << 98u << 64 << 0 << 12 << 10 << QStringList {"clear 0,48 450x24 op0"} << QStringList {};
    QTest::newRow("72 keeps 65") << 72u << 65 << 0 << 12 << 10 << QStringList {} << QStringList {"clear"};
    QTest::newRow("64 clear") << 64u << 64 << 0 << 12 << 10 << QStringList {"clear 0,48 180x24 op0"} << QStringList {};
    QTest::newRow("69 on track 1") << 69u << 128 << 1 << 12 << 10 << QStringList {"2|0|1    101 "} << QStringList {};
}

void TestCatalogueRanking::pageOutput()
{
    QFETCH(unsigned, id);
    QFETCH(int, operation);
    QFETCH(int, track);
    QFETCH(int, bib);
    QFETCH(int, ranked);
    QFETCH(QStringList, contains);
    QFETCH(QStringList, absent);

    m_board->ranking = m_board->ranking.mid(0, ranked);
    QSignalSpy texts(m_board.get(), &DeviceDisplayboard::displayboardDataInternal);
    QSignalSpy drawn(m_board.get(), &DeviceDisplayboard::drawText);
    QSignalSpy cleared(m_board.get(), &DeviceDisplayboard::resetRect);
    DisplayboardCommand c = boardCommand(operation, track);
    c.bib = bib < 0 ? std::nullopt : std::optional<quint32>(quint32(bib));
    c.displayMode = QByteArray(QTest::currentDataTag()).contains("group") ? 4 : 0;
    m_board->catalogue.value(id)(c, 2);
    QStringList all;
    for (const QList<QVariant> &call : texts)
        all << QStringLiteral("%1|%2|%3").arg(call.at(0).toInt()).arg(call.at(1).toInt()).arg(call.at(2).toString());
    for (const QList<QVariant> &call : drawn)
        all << QStringLiteral("%1 %2,%3 f%4 op%5 [%6]")
                   .arg(call.at(0).toInt())
                   .arg(call.at(1).toInt())
                   .arg(call.at(2).toInt())
                   .arg(call.at(5).toUInt())
                   .arg(call.at(4).toUInt())
                   .arg(call.at(3).toString());
    for (const QList<QVariant> &call : cleared)
        all << QStringLiteral("clear %1,%2 %3x%4 op%5")
                   .arg(call.at(0).toInt())
                   .arg(call.at(1).toInt())
                   .arg(call.at(2).toInt())
                   .arg(call.at(3).toInt())
                   .arg(call.at(4).toUInt());
    const QString joined = all.join(QLatin1Char('\n'));
    for (const QString &expected : contains)
        QVERIFY2(std::any_of(all.cbegin(), all.cend(), [&expected](const QString &line) { return line.startsWith(expected); }),
                 qPrintable(expected + QStringLiteral(" not in\n") + joined));
    for (const QString &text : absent)
        QVERIFY2(!joined.contains(text), qPrintable(joined));
}

void TestCatalogueRanking::timeToBeatPagesCount()
{
    m_board->timeToBeatPageCount = 0;
    for (unsigned id : {72u, 73u, 74u, 91u, 92u, 98u, 137u, 64u})
        send(id, DisplayboardOperation::CapabilityQuery);
    QCOMPARE(m_board->timeToBeatPageCount.load(), 6);
    // Track 1 is not theirs.
    send(73, DisplayboardOperation::CapabilityQuery, 2, 1);
    QCOMPARE(m_board->timeToBeatPageCount.load(), 6);
    // 98 adds nothing to the width; 91 and 92 a two-position row.
    m_board->widthSum = 0;
    send(98, DisplayboardOperation::WidthQuery);
    QCOMPARE(m_board->widthSum, 0);
    send(91, DisplayboardOperation::WidthQuery);
    send(72, DisplayboardOperation::WidthQuery);
    QCOMPARE(m_board->widthSum, 154 + 231);
}

// A writer replaces the entries and raises the count while readers take
// snapshots as the refreshes of the pages do: every snapshot is one
// generation whole, no entry is freed under a reader, and every raise is
// taken exactly as often as the count says.
void TestCatalogueRanking::timeToBeatStress()
{
    constexpr int Generations = 10000;
    RunningRace &race = *m_race;
    std::atomic<int> taken {0};
    std::atomic<bool> done {false};
    std::atomic<int> torn {0};
    QList<int> perGeneration(Generations + 1, 0);
    QMutex countMutex;

    const auto reader = [&]() {
        while (!done.load()) {
            TimeToBeatState copy;
            if (!race.takeTimeToBeatRepeat(copy)) {
                QThread::yieldCurrentThread();
                continue;
            }
            const int g = copy.toBeat ? int(copy.toBeat->getBibNumber()) : 0;
            if (!copy.ahead || !copy.leader || int(copy.ahead->getBibNumber()) != g + 1
                || int(copy.leader->getBibNumber()) != g + 2 || int(copy.position) != g)
                ++torn;
            {
                QMutexLocker locker(&countMutex);
                if (g >= 0 && g <= Generations)
                    ++perGeneration[g];
            }
            ++taken;
        }
    };
    std::unique_ptr<QThread> first(QThread::create(reader));
    std::unique_ptr<QThread> second(QThread::create(reader));
    first->start();
    second->start();
    for (int g = 1; g <= Generations; ++g) {
        TimeToBeatState state;
        state.valid = true;
        state.position = uint(g);
        state.toBeat = rankedRow(g, 1, g);
        state.ahead = rankedRow(g + 1, 1, g);
        state.leader = rankedRow(g + 2, 1, g);
        const int before = taken.load();
        race.publishTimeToBeat(state);
        // Each raise is drawn its count of times before the next one.
        while (taken.load() < before + RunningRace::TimeToBeatRepeats)
            QThread::yieldCurrentThread();
    }
    done = true;
    first->wait();
    second->wait();
    QCOMPARE(torn.load(), 0);
    QCOMPARE(taken.load(), Generations * RunningRace::TimeToBeatRepeats);
    for (int g = 1; g <= Generations; ++g)
        QCOMPARE(perGeneration.at(g), RunningRace::TimeToBeatRepeats);
}

QTEST_MAIN(TestCatalogueRanking)
#include "tst_catalogueranking.moc"
