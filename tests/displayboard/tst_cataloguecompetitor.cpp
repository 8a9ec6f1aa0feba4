// The graphic-board entries of one competitor: what each answers of itself,
// the drawing calls and clears each operation makes (every drawing pass ends
// with an operation-0 call), and the same pages drawn by the emulator, on the
// graphic board and as their LED forms.

#include "availabledisplayboards.h"
#include "emulatordisplayboardthread.h"
#include "imageprovider.h"
#include "ranking.h"
#include "rankingslistmodelex.h"
#include "result.h"
#include "runningrace.h"
#include "tickclock.h"

#include <QTest>

#include <memory>

using namespace Vq::Kov3::UI;

namespace {

constexpr qint64 Second = 50000;
constexpr qint64 t1234 = 12 * Second + 34 * 500; // 12.34

using RankingPtr = FunctionDisplayboard::RankingPtr;

class FixedClock : public TickClock::Source
{
public:
    QDateTime wallClock() const override { return QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC); }
    qint64 monotonicNanoseconds() const override { return 0; }
};

RankingPtr rankingEntry(qint64 bib, qint64 net, qint64 lap = 0)
{
    RankingPtr row(new Vq::Kov3::Entities::Ranking());
    row->setBibNumber(bib);
    row->setRun(1);
    row->setNetTime(net);
    row->setLap(lap);
    return row;
}

// A program object of the race with settable state: the entries read it
// through its properties and invokable members.
class FakeProgram : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE char getTrackLetter(int track) { return track == 0 ? 'R' : 'B'; }
    Q_INVOKABLE QString getTrackColorString(int track) { return track == 0 ? QStringLiteral("Red") : QStringLiteral("Blue"); }
};

// The board with results, penalties and rankings answered by the test.
class Board : public AvailableDisplayboards
{
public:
    using AvailableDisplayboards::AvailableDisplayboards;
    Result runResult;
    qint64 penaltyTicks = 0;
    int penaltyPrecision = 2;
    bool overTimeLimit = false;
    QList<RankingPtr> ranking; // in ranking order

protected:
    void calcRunResultOf(const DisplayboardCommand &, bool, quint64, Result &result) override { result = runResult; }
    bool isOverTimeLimitOf(quint32, int) override { return overTimeLimit; }
    void getShowJumpingResult(const DisplayboardCommand &, Result &result, OptionalTicks *time, qint64 *penalty,
                              int *precision, double *) override
    {
        result = runResult;
        *time = runResult.RunTime;
        if (penalty)
            *penalty = penaltyTicks;
        if (precision)
            *precision = penaltyPrecision;
    }
    unsigned rankingRankingPosition(unsigned bib, unsigned, unsigned, const QVariant &, RankingPtr *row,
                                    RankingPtr *leader, RankingPtr *previous, RankingPtr *next) override
    {
        for (int i = 0; i < ranking.size(); ++i) {
            if (ranking.at(i)->getBibNumber() != qint64(bib))
                continue;
            if (row)
                *row = ranking.at(i);
            if (leader)
                *leader = ranking.first();
            if (previous)
                *previous = i > 0 ? ranking.at(i - 1) : RankingPtr();
            if (next)
                *next = i + 1 < ranking.size() ? ranking.at(i + 1) : RankingPtr();
            return unsigned(i + 1);
        }
        return 0;
    }
};

// Graphic drawings and clears of the board, in the order made.
struct CallRecorder
{
    explicit CallRecorder(DeviceDisplayboard *board)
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

QVariant ask(AvailableDisplayboards &board, unsigned id, int operation, int track = 0, int displayType = 255)
{
    DisplayboardCommand c;
    c.operation = operation;
    c.track = track;
    c.displayType = displayType;
    c.logicalChannel = 0xFFFB;
    return board.catalogue.value(id)(c, 0);
}

// The narrow blank of the graphic labels.
QString n(const char *text)
{
    return QString::fromLatin1(text).replace(QLatin1Char('|'), QChar(0xFF));
}

} // namespace

class TestCatalogueCompetitor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void offered();
    void describe_data();
    void describe();
    void drawings_data();
    void drawings();
    void rankAndGap_data();
    void rankAndGap();
    void holdWithoutTime_data();
    void holdWithoutTime();
    void emulatorDots_data();
    void emulatorDots();

private:
    void setProgram(uint kind);
    std::unique_ptr<RunningRace> m_race;
    std::unique_ptr<Board> m_board;
    std::shared_ptr<FixedClock> m_clock;
    FakeProgram m_program;
};

void TestCatalogueCompetitor::init()
{
    m_clock = std::make_shared<FixedClock>();
    TickClock::setSource(m_clock);
    m_race = std::make_unique<RunningRace>();
    m_race->timePrecision = 2;
    m_board = std::make_unique<Board>(m_race.get(), nullptr, false);
    m_board->buildFunctionTable();
    m_board->runResult.BibNumber = 12;
    m_board->runResult.RunTime = t1234;
}

void TestCatalogueCompetitor::cleanup()
{
    for (const QByteArray &name : m_program.dynamicPropertyNames())
        m_program.setProperty(name.constData(), QVariant());
    for (QObject *&slot : m_race->otherProgramObjects)
        slot = nullptr;
    m_board.reset();
    m_race.reset();
    TickClock::setSource(nullptr);
}

void TestCatalogueCompetitor::setProgram(uint kind)
{
    m_race->setProgramKind(kind);
    if (kind == 0)
        m_race->otherProgramObjects[RunningRace::SingleStartProgramSlot] = &m_program;
    else if (kind < 12 && kind != RunningRace::SingleStartProgramSlot)
        m_race->otherProgramObjects[kind] = &m_program;
}

void TestCatalogueCompetitor::offered()
{
    // The pages and their LED forms are drawn, so the catalogue list offers them.
    for (unsigned id : {7u, 4u, 13u, 223u, 44u, 155u, 113u, 201u, 114u, 202u, 228u, 218u, 229u, 219u, 76u, 178u, 77u,
                        179u, 112u, 200u, 38u, 40u, 100u, 191u, 220u, 215u, 309u, 310u, 79u, 180u, 80u, 181u, 99u,
                        190u, 118u, 203u, 119u, 204u, 96u, 187u, 97u, 188u, 102u, 192u, 133u, 213u, 134u, 214u})
        QVERIFY2(AvailableDisplayboards::isCatalogueIdBuilt(id), qPrintable(QString::number(id)));
}

void TestCatalogueCompetitor::describe_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<uint>("program");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("displayType");
    QTest::addColumn<QVariant>("answer");

    const QVariant none;
    const auto s = [](const char *text) { return QVariant(QString::fromUtf8(text)); };
    QTest::newRow("7 name") << 7u << 0u << 34 << 255 << s("Rank Num Time");
    QTest::newRow("7 name in swimming") << 7u << 5u << 34 << 255 << s("Rank Lane Time");
    QTest::newRow("7 sample in swimming") << 7u << 5u << 35 << 255 << s("R 123 L 45678");
    QTest::newRow("7 second sample") << 7u << 0u << 38 << 255 << s(" 12:34:56.78 ");
    QTest::newRow("7 programs") << 7u << 0u << 40 << 255 << QVariant(QVariantList {0, 10, 1, 2, 5, 4, 8});
    QTest::newRow("7 LED model") << 7u << 0u << 32 << 13 << s("nDorLED");
    QTest::newRow("7 for track 1") << 7u << 0u << 34 << 255 << none; // asked on track 1 below
    QTest::newRow("7 points name") << 7u << 2u << 34 << 255 << s("Points");
    QTest::newRow("7 points second sample") << 7u << 2u << 38 << 255 << s("");
    QTest::newRow("13 elements") << 13u << 0u << 33 << 255 << s("2");
    QTest::newRow("13 first sample") << 13u << 0u << 35 << 255 << s("R 123 N 45678  12:34:56.78 ");
    QTest::newRow("13 LED tab model") << 13u << 0u << 32 << 15 << s("nDorLED");
    QTest::newRow("113 LED model") << 113u << 0u << 32 << 13 << s("nDorLED");
    QTest::newRow("113 name in swimming") << 113u << 5u << 34 << 255 << s("Rank Lane Name TimeG2");
    QTest::newRow("113 programs") << 113u << 0u << 40 << 255 << QVariant(QVariantList {0, 10, 1, 2, 5, 8});
    QTest::newRow("44 name") << 44u << 0u << 34 << 255 << s("Time G");
    QTest::newRow("44 sample outside the dual programs") << 44u << 0u << 35 << 255 << s(" 12:34:56.78 ");
    QTest::newRow("44 sample in the dual timer") << 44u << 6u << 35 << 255 << s("Time R Track");
    QTest::newRow("228 sample in the dual timer") << 228u << 6u << 35 << 255 << s("Time B Track");
    QTest::newRow("229 name in the parallel slalom") << 229u << 3u << 34 << 255 << s("Time G2");
    QTest::newRow("228 in single start: no name") << 228u << 0u << 34 << 255 << none;
    QTest::newRow("228 in single start: no programs") << 228u << 0u << 40 << 255 << none;
    QTest::newRow("76 name in swimming") << 76u << 5u << 34 << 255 << s("Rank Lane Name Gap Time");
    QTest::newRow("76 sample in swimming stays Num") << 76u << 5u << 35 << 255 << s("R 123 Num/Gap 12:34:56.78 ");
    QTest::newRow("76 points") << 76u << 2u << 35 << 255 << s("Points");
    QTest::newRow("77 sample in swimming") << 77u << 5u << 35 << 255 << s("R 123 Lane/Gap");
    QTest::newRow("112 elements") << 112u << 0u << 33 << 255 << s("3");
    QTest::newRow("38 programs") << 38u << 4u << 40 << 255 << QVariant(QVariantList {4});
    QTest::newRow("38 second sample") << 38u << 4u << 38 << 255 << s("678     4:56.78      56.78");
    QTest::newRow("100 second sample at CEN") << 100u << 4u << 38 << 255 << s("    56.78            56.78");
    QTest::newRow("220 tag") << 220u << 4u << 47 << 255 << s("_bd_visual7C");
    QTest::newRow("220 no second sample") << 220u << 4u << 38 << 255 << none;
    QTest::newRow("220 kind") << 220u << 4u << 36 << 255 << s("Static");
    QTest::newRow("309 sample") << 309u << 4u << 35 << 255 << s("P 123 N 45678");
    QTest::newRow("309 LED model") << 309u << 4u << 32 << 13 << s("nDorLED");
    QTest::newRow("99 name") << 99u << 4u << 34 << 255 << s("Num Rider/Horse ");
    QTest::newRow("118 name in show jumping") << 118u << 4u << 34 << 255 << s("Rider Name");
    QTest::newRow("118 name elsewhere") << 118u << 0u << 34 << 255 << s("Athlete Name");
    QTest::newRow("118 quad skating: nothing offered") << 118u << 6u << 40 << 255 << QVariant(QVariantList());
    QTest::newRow("96 kind") << 96u << 0u << 36 << 255 << s("Static");
    QTest::newRow("97 elements") << 97u << 0u << 33 << 255 << s("5");
    QTest::newRow("97 sample") << 97u << 0u << 35 << 255 << s("1 123  34:56.78 Name");
    QTest::newRow("102 second sample") << 102u << 0u << 38 << 255 << s("1 123  34:56.78 Name");
    QTest::newRow("133 second sample") << 133u << 0u << 38 << 255 << s("Average Speed");
    QTest::newRow("134 programs") << 134u << 0u << 40 << 255 << QVariant(QVariantList {0, 10, 1, 8});
    QTest::newRow("214 model") << 214u << 0u << 32 << 255 << s("nDorLED");
    QTest::newRow("188 name") << 188u << 0u << 34 << 255 << s("Rank Num Time Name BIG");
}

void TestCatalogueCompetitor::describe()
{
    QFETCH(unsigned, id);
    QFETCH(uint, program);
    QFETCH(int, operation);
    QFETCH(int, displayType);
    QFETCH(QVariant, answer);
    setProgram(program);
    if (program == 2)
        m_program.setProperty("configuration", 6);
    if (QByteArray(QTest::currentDataTag()).contains("quad"))
        m_program.setProperty("configuration", 2);
    const bool track1 = QByteArray(QTest::currentDataTag()).contains("track 1");
    const QVariant got = ask(*m_board, id, operation, track1 ? 1 : 0, displayType);
    QCOMPARE(got.isValid(), answer.isValid());
    if (answer.isValid())
        QCOMPARE(got, answer);
}

void TestCatalogueCompetitor::drawings_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<uint>("program");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("displayType");
    QTest::addColumn<QStringList>("calls"); // every drawing and clear, in order

    // Row 2: the band from y 48, its lower half from y 60.
    const QString end = QStringLiteral("1 0,0 f0 op0 []");
    const QString end2 = QStringLiteral("1 0,0 f2 op0 []"); // the end of a name's pass
    const QString t = QStringLiteral("  \u00ff  \u00ff12.34");
    const QString R = n("R|   ");
    const QString N12 = n("N|   12|");
    // The time fitted to 90 pixels in fonts 4 and 6, and the penalty formats.
    const QString t4 = n(" |12.34");
    const QString t6 = n("  |12.34");

    QTest::newRow("7 result") << 7u << 1u << 128 << 255
                              << QStringList {"1 10,60 f2 op128 [" + t + "]", "1 0,48 f2 op128 [" + R + "]",
                                              "1 40,48 f2 op0 [" + N12 + "]"};
    QTest::newRow("7 LED result") << 4u << 1u << 128 << 255
                                  << QStringList {"13 14,80 f2 op128 [" + t + "]", "13 0,64 f2 op128 [" + R + "]",
                                                  "13 56,64 f2 op0 [" + N12 + "]"};
    QTest::newRow("7 no time") << 7u << 1u << 128 << 255
                               << QStringList {"clear 8,48 32x12 op128", "clear 48,48 42x12 op128",
                                               "clear 0,60 90x12 op0"};
    QTest::newRow("7 over the time limit") << 7u << 4u << 128 << 255
                                           << QStringList {"clear 0,60 90x12 op128", "1 15,60 f2 op0 [Deleted  ]"};
    QTest::newRow("7 lap passage") << 7u << 2u << 128 << 255
                                   << QStringList {"1 10,60 f2 op128 [" + t + "]", "1 0,48 f2 op128 [" + n("L|  7") + "]",
                                                   "1 40,48 f2 op0 [" + N12 + "]"};
    QTest::newRow("7 points") << 7u << 2u << 128 << 255
                              << QStringList {"1 43,49 f3 op128 [I]", "1 0,48 f6 op128 [  0]", "1 51,48 f6 op0 [  0]"};
    QTest::newRow("7 points follow-up") << 7u << 2u << 131 << 255
                                        << QStringList {"1 43,49 f3 op128 [I]", "1 0,48 f6 op128 [  0]",
                                                        "1 51,48 f6 op0 [  0]"};
    QTest::newRow("7 follow-up outside points") << 7u << 1u << 131 << 255 << QStringList {};
    QTest::newRow("7 penalty") << 7u << 4u << 134 << 255
                               << QStringList {"clear 10,60 90x12 op128", "1 6,60 f2 op0 [\u00ff\u00ff    P4]"};
    // Without a running race the refresh cannot start: the band is cleared first.
    QTest::newRow("7 start in group mode") << 7u << 1u << 512 << 255
                                           << QStringList {"clear 0,48 90x24 op128", "clear 0,48 90x12 op128"};
    QTest::newRow("7 clear") << 7u << 1u << 64 << 255 << QStringList {"clear 0,48 90x24 op0"};
    QTest::newRow("7 for track 1") << 7u << 1u << 128 << 255 << QStringList {};
    QTest::newRow("7 unknown operation") << 7u << 1u << 99 << 255 << QStringList {};

    QTest::newRow("44 result") << 44u << 1u << 128 << 255 << QStringList {"1 0,48 f4 op0 [" + t4 + "]"};
    QTest::newRow("114 result") << 114u << 1u << 128 << 255 << QStringList {"1 0,48 f6 op0 [" + t6 + "]"};
    QTest::newRow("44 no time") << 44u << 1u << 128 << 255 << QStringList {"clear 0,48 90x24 op0"};
    QTest::newRow("44 penalty") << 44u << 4u << 134 << 255
                                << QStringList {"clear 0,48 90x24 op128", "1 0,48 f4 op128 [    4]", "1 0,48 f3 op0 [P]"};
    QTest::newRow("44 clear in the dual timer, other track running") << 44u << 6u << 66 << 255
                                                                     << QStringList {"clear 0,48 90x24 op0"};
    QTest::newRow("228 result on track 1") << 228u << 6u << 128 << 255 << QStringList {"1 0,48 f4 op0 [" + t4 + "]"};
    QTest::newRow("228 result on track 0: nothing") << 228u << 6u << 128 << 255 << QStringList {};

    QTest::newRow("13 result") << 13u << 1u << 128 << 255
                               << QStringList {"1 90,48 f4 op128 [" + t4 + "]", "1 0,48 f2 op128 [" + R + "]",
                                               "1 40,48 f2 op0 [" + N12 + "]", "clear 0,60 90x12 op128", end2};
    QTest::newRow("113 result keeps the name") << 113u << 1u << 128 << 255
                                               << QStringList {"1 90,48 f6 op128 [" + t6 + "]", "1 0,48 f2 op128 [" + R + "]",
                                                               "1 40,48 f2 op0 [" + N12 + "]", "clear 0,60 90x12 op128",
                                                               end2};
    QTest::newRow("13 no time") << 13u << 1u << 128 << 255
                                << QStringList {"clear 8,48 32x12 op128", "clear 48,48 42x12 op128",
                                                "clear 0,60 90x12 op128", "clear 90,48 90x24 op0"};
    QTest::newRow("13 LED no time") << 223u << 1u << 128 << 255 << QStringList {"clear 0,64 256x32 op0"};
    QTest::newRow("13 clear") << 13u << 1u << 66 << 255 << QStringList {"clear 0,48 180x24 op0"};

    QTest::newRow("77 result without ranking") << 77u << 1u << 128 << 255
                                               << QStringList {"1 10,60 f2 op128 [" + t + "]",
                                                               "1 0,48 f2 op128 [" + R + "]",
                                                               "1 40,48 f2 op0 [" + N12 + "]"};
    QTest::newRow("77 no time") << 77u << 1u << 128 << 255
                                << QStringList {"clear 8,48 32x12 op128", "clear 48,48 42x12 op128",
                                                "clear 0,60 90x12 op0"};
    QTest::newRow("76 points: counters in font 4") << 76u << 2u << 128 << 255
                                                   << QStringList {"1 90,48 f4 op128 [0]", "1 180,48 f4 op0 [0]"};
    QTest::newRow("112 no time") << 112u << 1u << 128 << 255
                                 << QStringList {"clear 8,48 32x12 op128", "clear 48,48 42x12 op128",
                                                 "clear 0,60 90x12 op128", "clear 90,48 90x12 op128",
                                                 "clear 180,48 90x24 op0"};
    QTest::newRow("112 clear") << 112u << 1u << 64 << 255 << QStringList {"clear 0,48 270x24 op0"};

    QTest::newRow("40 result") << 40u << 4u << 128 << 255
                               << QStringList {"1 0,48 f4 op128 [12 ]", "1 54,48 f4 op128 [" + t4 + "]",
                                               "1 153,48 f2 op128 [Pen]", "1 147,60 f2 op0 [" + n("|  | 4") + "]"};
    QTest::newRow("40 over the time limit") << 40u << 4u << 128 << 255
                                            << QStringList {"1 0,48 f4 op128 [12 ]", "clear 54,48 90x24 op128",
                                                            "1 54,48 f3 op128 [ Elim.]", "1 153,48 f2 op128 [Pen]",
                                                            "1 147,60 f2 op0 [" + n("|  | 4") + "]"};
    QTest::newRow("40 points label") << 40u << 4u << 128 << 255
                                     << QStringList {"1 0,48 f4 op128 [12 ]", "1 54,48 f4 op128 [" + t4 + "]",
                                                     "1 153,48 f2 op128 [Pts]", "1 147,60 f2 op0 [" + n("|  | 4") + "]"};
    QTest::newRow("38 result") << 38u << 4u << 128 << 255
                               << QStringList {"1 0,48 f4 op128 [12 ]", "1 50,48 f4 op128 [" + t4 + "]",
                                               "1 141,60 f2 op128 [P]", "1 150,48 f4 op0 [ 4]"};
    QTest::newRow("100 result") << 100u << 4u << 128 << 255
                                << QStringList {"1 0,48 f6 op128 [" + t6 + "]", "1 88,60 f2 op128 [Pen.]",
                                                "1 108,48 f6 op0 [" + n("|  | 4") + "]"};
    QTest::newRow("220 result") << 220u << 4u << 128 << 255 << QStringList {"1 0,48 f4 op0 [" + n(" |  | 4") + "]"};
    QTest::newRow("220 penalty") << 220u << 4u << 134 << 255 << QStringList {"1 0,48 f4 op0 [" + n(" |  | 4") + "]"};
    QTest::newRow("309 result") << 309u << 4u << 128 << 255
                                << QStringList {"1 44,48 f2 op128 [P]", "1 50,48 f2 op128 [    4]",
                                                "1 0,48 f2 op128 [" + n("N| 12") + "]", "1 10,60 f2 op0 [" + t + "]"};
    QTest::newRow("309 over the time limit") << 309u << 4u << 128 << 255
                                             << QStringList {"1 44,48 f2 op128 [P]", "1 50,48 f2 op128 [    4]",
                                                             "1 0,48 f2 op128 [" + n("N| 12") + "]",
                                                             "clear 0,60 90x12 op128", "1 15,60 f2 op0 [Deleted  ]"};
    QTest::newRow("309 no time") << 309u << 4u << 128 << 255
                                 << QStringList {"clear 8,48 22x12 op128", "clear 38,48 42x12 op128",
                                                 "clear 0,60 90x12 op0"};

    QTest::newRow("80 result, no rank: horse over the whole width") << 80u << 4u << 128 << 255
                                                                    << QStringList {"clear 0,48 180x12 op128",
                                                                                    "clear 0,60 180x12 op128", end2};
    QTest::newRow("80 clear") << 80u << 4u << 66 << 255 << QStringList {"clear 0,48 180x24 op0"};
    QTest::newRow("79 clear") << 79u << 4u << 64 << 255 << QStringList {"clear 0,48 90x24 op0"};
    QTest::newRow("99 bib of 1000") << 99u << 4u << 128 << 255
                                    << QStringList {"1 0,48 f4 op128 [---]", "clear 46,48 134x12 op128",
                                                    "clear 46,60 134x12 op128", end2};

    QTest::newRow("96 without a leader") << 96u << 0u << 128 << 255 << QStringList {"clear 0,48 90x24 op0"};
    QTest::newRow("97 no time") << 97u << 0u << 128 << 255 << QStringList {"clear 0,48 450x24 op0"};
    QTest::newRow("97 result") << 97u << 0u << 128 << 255
                               << QStringList {"1 0,48 f4 op128 [---]", "1 56,48 f4 op128 [ 12]",
                                               "1 114,48 f4 op128 [" + n(" |12.  ") + "]", end};
    QTest::newRow("102 result without events") << 102u << 0u << 128 << 255
                                               << QStringList {"1 0,48 f1 op128 [  \u00ff 12]",
                                                               "1 42,48 f1 op128 [" + n("  |12.34") + "]",
                                                               "clear 0,56 180x16 op128", end};

    QTest::newRow("133 result with speed") << 133u << 0u << 128 << 255
                                           << QStringList {"1 0,48 f1 op128 [ 12]", "clear 24,48 66x8 op128",
                                                           "1 0,64 f1 op0 [Speed12.500kmh]"};
    QTest::newRow("133 result without speed") << 133u << 0u << 128 << 255
                                              << QStringList {"1 0,48 f1 op128 [ 12]", "clear 24,48 66x8 op128",
                                                              "1 0,64 f1 op0 [               ]"};
    QTest::newRow("134 result with speed") << 134u << 0u << 128 << 255
                                           << QStringList {"clear 0,48 90x24 op128", "1 0,48 f6 op128 [12.500]",
                                                           "1 83,48 f1 op128 [K]", "1 83,56 f1 op128 [M]",
                                                           "1 83,64 f1 op0 [H]"};
    QTest::newRow("134 result without speed") << 134u << 0u << 128 << 255 << QStringList {"clear 0,60 90x12 op0"};
    QTest::newRow("134 start") << 134u << 0u << 512 << 255 << QStringList {"clear 0,48 90x24 op0"};

    // The names pages without athletes: each name's clear, then its pass ends.
    QTest::newRow("79 result: rider and horse in 90 px") << 79u << 4u << 128 << 255
                                                        << QStringList {"clear 0,48 90x12 op128",
                                                                        "clear 0,60 90x12 op128", end2};
    QTest::newRow("118 result: the rider in font 3") << 118u << 4u << 128 << 255
                                                    << QStringList {"clear 0,48 180x24 op128", "1 0,0 f3 op0 []"};
    QTest::newRow("118 result: the athlete outside show jumping")
        << 118u << 1u << 128 << 255 << QStringList {"clear 0,48 180x24 op128", "1 0,0 f3 op0 []"};
    QTest::newRow("119 result: the horse in font 3") << 119u << 4u << 128 << 255
                                                    << QStringList {"clear 0,48 180x24 op128", "1 0,0 f3 op0 []"};
    QTest::newRow("96 without bib") << 96u << 0u << 128 << 255 << QStringList {"clear 0,48 90x24 op0"};
    // The refresh cannot start: the first line is cleared after the bib; no
    // arrivals without events.
    QTest::newRow("102 start") << 102u << 0u << 512 << 255
                               << QStringList {"1 0,48 f1 op128 [  \u00ff  12]", "clear 0,48 180x8 op128",
                                               "clear 0,56 180x16 op128", end};
    QTest::newRow("133 LED form with speed") << 213u << 0u << 128 << 255
                                             << QStringList {"13 0,64 f1 op128 [ 12]", "clear 34,64 93x11 op128",
                                                             "13 0,86 f1 op0 [Speed12.500kmh]"};
    QTest::newRow("134 LED form with speed") << 214u << 0u << 128 << 255
                                             << QStringList {"clear 0,64 128x32 op128", "13 0,64 f6 op128 [12.500]",
                                                             "13 118,64 f1 op128 [K]", "13 118,75 f1 op128 [M]",
                                                             "13 118,86 f1 op0 [H]"};
    QTest::newRow("7 result, precision 0") << 7u << 1u << 128 << 255
                                           << QStringList {"1 10,60 f2 op128 [  \u00ff  \u00ff12.3400]",
                                                           "1 0,48 f2 op128 [" + R + "]", "1 40,48 f2 op0 [" + N12 + "]"};
    QTest::newRow("7 result, precision 1") << 7u << 1u << 128 << 255
                                           << QStringList {"1 10,60 f2 op128 [  \u00ff  \u00ff12.340]",
                                                           "1 0,48 f2 op128 [" + R + "]", "1 40,48 f2 op0 [" + N12 + "]"};
    QTest::newRow("7 result, precision 3") << 7u << 1u << 128 << 255
                                           << QStringList {"1 10,60 f2 op128 [  \u00ff  \u00ff12.3]",
                                                           "1 0,48 f2 op128 [" + R + "]", "1 40,48 f2 op0 [" + N12 + "]"};
    QTest::newRow("44 result, precision 3") << 44u << 1u << 128 << 255 << QStringList {"1 0,48 f4 op0 [" + n("  |12.3") + "]"};
    QTest::newRow("13 result, precision 1") << 13u << 1u << 128 << 255
                                            << QStringList {"1 90,48 f4 op128 [" + n("|12.340") + "]",
                                                            "1 0,48 f2 op128 [" + R + "]", "1 40,48 f2 op0 [" + N12 + "]",
                                                            "clear 0,60 90x12 op128", end2};
}

void TestCatalogueCompetitor::drawings()
{
    QFETCH(unsigned, id);
    QFETCH(uint, program);
    QFETCH(int, operation);
    QFETCH(int, displayType);
    QFETCH(QStringList, calls);

    const QByteArray tag = QTest::currentDataTag();
    setProgram(program);
    if (tag.contains("points"))
        m_program.setProperty("configuration", 6);
    if (tag.contains("Pts") || tag.contains("points label"))
        m_race->penaltyPointVisualizationMode = 1;
    if (tag.contains("no time"))
        m_board->runResult.RunTime = boost::none;
    if (tag.contains("with speed"))
        m_board->runResult.AverageSpeedStSp = 12.5;
    m_board->overTimeLimit = tag.contains("time limit");
    m_board->penaltyTicks = 4 * Second;
    m_race->speedUnitText = {{0, QStringLiteral("m/s")}, {1, QStringLiteral("kmh")}};
    m_board->penaltyPrecision = 5;
    CallRecorder recorder(m_board.get());
    DisplayboardCommand c;
    c.operation = operation;
    c.bib = tag.contains("1000") ? 1000u : 12u;
    if (tag.contains("without bib"))
        c.bib = std::nullopt;
    if (const int at = tag.indexOf("precision "); at >= 0)
        m_race->timePrecision = tag.at(at + 10) - '0';
    c.run = 1;
    c.logicalChannel = tag.contains("lap") ? 7 : 0xFFFF;
    c.displayType = displayType;
    c.track = tag.contains("track 1") ? 1 : 0;
    if (tag.contains("other track running"))
        c.value2 = 1u;
    c.displayMode = tag.contains("group") ? 4 : 0;
    m_board->catalogue.value(id)(c, 2);
    QCOMPARE(recorder.calls.join(QLatin1Char('\n')), calls.join(QLatin1Char('\n')));
    // A drawing pass ends with its operation-0 call (a start leaves that to the refresh).
    if (!calls.isEmpty() && operation != 512)
        QVERIFY2(recorder.calls.last().contains(QLatin1String(" op0")), qPrintable(recorder.calls.last()));
}

void TestCatalogueCompetitor::rankAndGap_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<quint32>("bib");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QStringList>("calls");

    const QString end2 = QStringLiteral("1 0,0 f2 op0 []");
    const QString t4 = n(" |12.34");
    const QString R1 = n("R|  1");
    const QString R2 = n("R|  2");
    const QString t = QStringLiteral("  \u00ff  \u00ff12.34");
    QTest::newRow("7 second") << 7u << 12u << 1
                              << QStringList {"1 10,60 f2 op128 [" + t + "]", "1 0,48 f2 op128 [" + R2 + "]",
                                              "1 40,48 f2 op0 [" + n("N|   12|") + "]"};
    QTest::newRow("7 flag 0: no rank") << 7u << 12u << 0
                                       << QStringList {"1 10,60 f2 op128 [" + t + "]",
                                                       "1 0,48 f2 op128 [" + n("R|   ") + "]",
                                                       "1 40,48 f2 op0 [" + n("N|   12|") + "]"};
    QTest::newRow("13 second: rank, number, time, name") << 13u << 12u << 1
                                                        << QStringList {"1 90,48 f4 op128 [" + t4 + "]",
                                                                        "1 0,48 f2 op128 [" + R2 + "]",
                                                                        "1 40,48 f2 op0 [" + n("N|   12|") + "]",
                                                                        "clear 0,60 90x12 op128", end2};
    QTest::newRow("77 second: gap to the leader") << 77u << 12u << 1
                                                  << QStringList {"1 10,60 f2 op128 [" + t + "]",
                                                                  "1 0,48 f2 op128 [" + R2 + "]",
                                                                  "clear 40,48 50x12 op128", "1 10,48 f2 op3 [" + n("  |  |+2.00") + "]"};
    QTest::newRow("77 leader: gap to the second") << 77u << 7u << 1
                                                  << QStringList {"1 10,60 f2 op128 [" + t + "]",
                                                                  "1 0,48 f2 op128 [" + R1 + "]",
                                                                  "clear 40,48 50x12 op128", "1 10,48 f2 op3 [" + n("  |  |-2.00") + "]"};
    // Counting laps, a flagged second is no time gap: the leader reads "+0".
    QTest::newRow("77 leader, laps counted, flagged second") << 77u << 7u << 1
                                                             << QStringList {"1 10,60 f2 op128 [" + t + "]",
                                                                             "1 0,48 f2 op128 [" + R1 + "]",
                                                                             "clear 40,48 50x12 op128",
                                                                             "1 10,48 f2 op3 [" + n("  |  |+0.00") + "]"};
    QTest::newRow("77 leader, laps counted, second unflagged") << 77u << 7u << 1
                                                               << QStringList {"1 10,60 f2 op128 [" + t + "]",
                                                                               "1 0,48 f2 op128 [" + R1 + "]",
                                                                               "clear 40,48 50x12 op128",
                                                                               "1 10,48 f2 op3 [" + n("  |  |-2.00") + "]"};
    QTest::newRow("112 second") << 112u << 12u << 1
                                << QStringList {"1 180,48 f6 op128 [" + n("  |12.34") + "]", "clear 90,48 90x12 op128",
                                                "1 0,48 f2 op128 [" + R2 + "]",
                                                "1 100,48 f2 op128 [" + n("  |  |+2.00") + "]",
                                                "clear 0,60 180x12 op128", end2};
    QTest::newRow("80 second: horse and rank") << 80u << 12u << 1
                                               << QStringList {"clear 0,48 180x12 op128", "clear 0,60 130x12 op128",
                                                               "clear 140,60 40x12 op128",
                                                               "1 140,60 f2 op0 [" + R2 + "]"};
    QTest::newRow("99 ranked: horse, rank label, rider") << 99u << 12u << 1
                                                        << QStringList {"1 0,48 f4 op128 [12 ]", "clear 46,48 84x12 op128",
                                                                        "clear 140,48 40x12 op128",
                                                                        "1 140,48 f2 op128 [" + n("Rn|  2") + "]",
                                                                        "clear 46,60 134x12 op128", end2};
    QTest::newRow("79 ranked: no rank shown") << 79u << 12u << 1
                                              << QStringList {"clear 0,48 90x12 op128", "clear 0,60 90x12 op128", end2};
    QTest::newRow("119 ranked: no rank shown") << 119u << 12u << 1
                                               << QStringList {"clear 0,48 180x24 op128", "1 0,0 f3 op0 []"};
    QTest::newRow("96 leader's net time") << 96u << 12u << 1
                                          << QStringList {"clear 0,48 90x12 op128",
                                                          "1 10,60 f2 op0 [  \u00ff  \u00ff10.34]"};
}

void TestCatalogueCompetitor::rankAndGap()
{
    QFETCH(unsigned, id);
    QFETCH(quint32, bib);
    QFETCH(int, flag);
    QFETCH(QStringList, calls);

    const QByteArray tag = QTest::currentDataTag();
    const bool laps = tag.contains("laps counted");
    setProgram((id >= 79 && id <= 80) || id == 99 || id == 119 ? 4 : laps ? 0 : 1);
    if (laps)
        m_program.setProperty("lastLapsMode", 1);
    RankingsListModelEx model(m_race.get(), QVariant(), false, true);
    QList<QSharedPointer<Vq::Kov3::Entities::Ranking>> rows {rankingEntry(7, t1234 - 2 * Second),
                                                             rankingEntry(12, t1234)};
    if (tag.contains("flagged second"))
        rows.last()->setFlag(1);
    model.copyRank(rows);
    m_board->rankingModel = &model;
    m_board->ranking = rows;
    CallRecorder recorder(m_board.get());
    DisplayboardCommand c;
    c.operation = 128;
    c.bib = bib;
    c.run = 1;
    c.logicalChannel = 0xFFFF;
    c.flag = quint8(flag);
    m_board->catalogue.value(id)(c, 2);
    m_board->rankingModel = nullptr;
    QCOMPARE(recorder.calls.join(QLatin1Char('\n')), calls.join(QLatin1Char('\n')));
}

void TestCatalogueCompetitor::holdWithoutTime_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<uint>("program");
    QTest::addColumn<bool>("released");
    QTest::newRow("7 releases") << 7u << 4u << true;
    QTest::newRow("309 releases") << 309u << 4u << true;
    QTest::newRow("77 releases") << 77u << 1u << true;
    // The penalty pages keep showing the last result and hold the track.
    QTest::newRow("38 holds") << 38u << 4u << false;
    QTest::newRow("40 holds") << 40u << 4u << false;
    QTest::newRow("100 holds") << 100u << 4u << false;
    QTest::newRow("220 holds") << 220u << 4u << false;
}

void TestCatalogueCompetitor::holdWithoutTime()
{
    QFETCH(unsigned, id);
    QFETCH(uint, program);
    QFETCH(bool, released);
    setProgram(program);
    m_board->runResult.RunTime = boost::none;
    m_board->pauseTimer(0)->setCount(200);
    CallRecorder recorder(m_board.get());
    DisplayboardCommand c;
    c.operation = 128;
    c.bib = 12u;
    c.run = 1;
    c.logicalChannel = 0xFFFF;
    m_board->catalogue.value(id)(c, 1);
    QCOMPARE(m_board->pauseTimer(0)->count() == 0, released);
    if (!released)
        QVERIFY2(recorder.calls.isEmpty(), qPrintable(recorder.calls.join(QLatin1Char('\n'))));
}

void TestCatalogueCompetitor::emulatorDots_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<unsigned>("row");
    QTest::addColumn<int>("left");   // the drawn area in emulator dots
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("bottom");
    // LED forms: x scaled by 128 / 90, rows of 24 pixels onto rows of 32 dots.
    QTest::newRow("4 (LED of 7) on row 1") << 4u << 1u << 0 << 32 << 128 << 64;
    QTest::newRow("155 (LED of 44) on row 3") << 155u << 3u << 0 << 96 << 128 << 128;
    QTest::newRow("223 (LED of 13) on row 2") << 223u << 2u << 0 << 64 << 256 << 96;
}

void TestCatalogueCompetitor::emulatorDots()
{
    QFETCH(unsigned, id);
    QFETCH(unsigned, row);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, right);
    QFETCH(int, bottom);
    setProgram(1);
    m_race->emulatorDisplayboardType = 1; // the graphic emulator
    // The emulator worker of a 2 x 4 module layout, fed by the board's drawing calls.
    EmulatorDisplayboardThread worker(m_board.get());
    ImageProvider provider;
    worker.setImageProvider(&provider);
    worker.setModules(2, 4);
    QObject context;
    connect(m_board.get(), &DeviceDisplayboard::drawText, &context,
            [&worker](int type, int x, int y, const QString &text, uint op, uint font, bool unicode) {
                worker.onDrawText(type, x, y, text, op, font, unicode);
            });
    connect(m_board.get(), &DeviceDisplayboard::resetRect, &context,
            [&worker](int x, int y, int width, int height, uint op) { worker.onResetRect(x, y, width, height, op); });
    DisplayboardCommand c;
    c.operation = 128;
    c.bib = 12u;
    c.run = 1;
    c.logicalChannel = 0xFFFF;
    m_board->catalogue.value(id)(c, row);
    QVERIFY(worker.litDots() > 20);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 256; ++x) {
            if (worker.isDotLit(x, y))
                QVERIFY2(x >= left && x < right && y >= top && y < bottom,
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
    // A clear of the row leaves nothing lit.
    c.operation = 64;
    m_board->catalogue.value(id)(c, row);
    QCOMPARE(worker.litDots(), 0);
}

QTEST_MAIN(TestCatalogueCompetitor)
#include "tst_cataloguecompetitor.moc"
